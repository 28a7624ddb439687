// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainFrm.h"

#include "CommandTable.h"
#include "app/LockKeys.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

#include <vector>

// Builds the main window out of the command tables and keeps its menus, bars and panes in step
// with the program's state. Create makes the actions first, because the menus, the toolbar and the
// status bar look them up by id in m_actions. Most commands start disabled and become usable once
// Serve attaches a handler. An application-wide event filter refreshes the lock key panes, and the
// window's layout is saved when a close is accepted, for RestoreWindowState to read back.
Q_LOGGING_CATEGORY(lcFrame, "quendo.frame")

namespace {

// Index i means the same key here, in kIndicatorTexts, in m_indicators and in the on array of
// UpdateIndicators; a change of order has to be made in all four.
constexpr int kIndicatorIds[] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
constexpr const char* kIndicatorTexts[] = {kIndicatorCaps, kIndicatorNum, kIndicatorScrl};
// The size of one button at 1x; the scale of a strip is worked out from this height.
constexpr QSize kButtonImage(16, 15);
// The mask matches this value exactly, so a slightly different gray in the picture would stay
// visible.
constexpr QRgb kButtonFace = 0xffc0c0c0;

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {}

bool CMainFrame::Create() {
    CreateActions();
    CreateMenus();
    if (!CreateToolBar()) {
        qCWarning(lcFrame).noquote() << tr("Ошибка создания панели инструментов");
        // The status bar's panes do not exist at this point, and SetCountText and SetListFormat
        // use them without a check.
        return false;
    }
    CreateStatusBar();
    // Comes last because the filter calls UpdateIndicators, which writes to the panes
    // CreateStatusBar makes.
    qApp->installEventFilter(this);
    return true;
}

void CMainFrame::CreateActions() {
    for (const CommandEntry& entry : Commands()) {
        auto* action = new QAction(this);
        action->setText(entry.menuText != nullptr ? ResourceText(entry.menuText) : QString());
        action->setStatusTip(ResourceText(entry.prompt));
        if (entry.toolTip != nullptr) {
            action->setToolTip(ResourceText(entry.toolTip));
        }
        if (entry.key != nullptr && entry.keyShown) {
            action->setShortcut(QKeySequence(entry.key));
        } else if (entry.key != nullptr) {
            // The key works everywhere in the window but the menu does not show it.
            auto* shortcut = new QShortcut(QKeySequence(entry.key), this);
            connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
        }
        // Stays gray until Serve attaches a handler, so a command that nothing serves cannot be
        // triggered.
        action->setEnabled(false);
        // Belonging to the window itself keeps the action's shortcut working even when no menu or
        // toolbar holds it.
        addAction(action);
        m_actions.insert(entry.id, action);
    }
    // take() removes the placeholder from the table, which frees its id for the first recent file.
    // Ids 57616 to 57619 then lead to the four recent actions, and Action() no longer finds the
    // placeholder.
    m_recentPlaceholder = m_actions.take(ID_FILE_MRU_FILE1);
    for (int i = 0; i < kRecentFileLimit; ++i) {
        m_recentActions[i] = new QAction(this);
        m_recentActions[i]->setVisible(false);
        m_actions.insert(ID_FILE_MRU_FILE1 + i, m_recentActions[i]);
    }
    // These two need no handler: their toggled signals are connected in CreateToolBar and
    // CreateStatusBar.
    for (const int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        Action(id)->setCheckable(true);
        Action(id)->setEnabled(true);
    }
    // close() goes through closeEvent, so leaving by the menu asks the same question as the
    // window's close button.
    Serve({ID_APP_EXIT, [this] { close(); }});
}

void CMainFrame::CreateMenus() {
    for (const MenuPopup& popup : MainMenu()) {
        FillMenu(*menuBar()->addMenu(ResourceText(popup.title)), popup);
    }
    // F10 opens the first menu, as in other desktop programs; Esc closes it again.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().value(0)); });
}

void CMainFrame::FillMenu(QMenu& menu, const MenuPopup& popup) {
    for (const int id : popup.items) {
        if (id == 0) {
            menu.addSeparator();
        } else if (id == ID_FILE_MRU_FILE1) {
            // The placeholder and the recent actions are added once; SetRecentFiles later changes
            // only their text and visibility, so the menu is not rebuilt.
            menu.addAction(m_recentPlaceholder);
            for (QAction* recent : m_recentActions) {
                menu.addAction(recent);
            }
        } else {
            menu.addAction(Action(id));
        }
    }
    if (popup.submenu != nullptr) {
        // A submenu goes last, after a separator; the recursion lets it have a submenu of its own.
        menu.addSeparator();
        FillMenu(*menu.addMenu(ResourceText(popup.submenu->title)), *popup.submenu);
    }
}

bool CMainFrame::CreateToolBar() {
    // The strip as drawn for 1x and 2x screens; its light gray background is the button face.
    std::vector<QPixmap> strips;
    for (const char* name : {":/res/toolbar.png", ":/res/toolbar@2x.png"}) {
        const QImage image(name);
        if (image.isNull()) {
            return false;
        }
        strips.push_back(QPixmap::fromImage(image));
        strips.back().setMask(
            QBitmap::fromImage(image.createMaskFromColor(kButtonFace, Qt::MaskInColor)));
    }
    m_toolBar = new QToolBar(this);
    // saveState and restoreState recognize a toolbar by its object name; another name would lose
    // the users' saved position.
    m_toolBar->setObjectName("ToolBar");
    // A window title shows '&' as it is, so the menu's mnemonic mark is removed.
    m_toolBar->setWindowTitle(ResourceText(FindCommand(ID_VIEW_TOOLBAR)->menuText).remove('&'));
    m_toolBar->setIconSize(kButtonImage);
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (const int id : ToolbarLayout()) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        const int place = FindCommand(id)->button - 1;
        QIcon icon;
        for (const QPixmap& strip : strips) {
            // A strip 30 pixels high gives scale 2. Button number 3 has place 2, so its picture
            // starts at x = 2 * 16 * 2 = 64 and is 32 by 30 pixels.
            const int scale = strip.height() / kButtonImage.height();
            icon.addPixmap(strip.copy(
                QRect(QPoint(place * kButtonImage.width() * scale, 0), kButtonImage * scale)));
        }
        Action(id)->setIcon(icon);
        m_toolBar->addAction(Action(id));
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    QAction* toggle = Action(ID_VIEW_TOOLBAR);
    toggle->setChecked(true);
    connect(toggle, &QAction::toggled, m_toolBar, &QWidget::setVisible);
    // The link works both ways, so hiding the bar by other means also clears the check mark. It
    // does not loop: setChecked with an unchanged value emits no toggled.
    connect(m_toolBar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
    return true;
}

void CMainFrame::CreateStatusBar() {
    m_statusBar = statusBar();
    // The message pane: a temporary message (a prompt) covers it while there is one.
    m_messagePane = new QLabel(ResourceText(kReady), m_statusBar);
    m_messagePane->setObjectName("MessagePane");
    m_messagePane->setAccessibleName(tr("Сообщение"));
    m_statusBar->addWidget(m_messagePane, 1);
    m_countPane = new QLabel(m_statusBar);
    m_countPane->setObjectName("CountPane");
    m_countPane->setFrameShape(QFrame::Panel);
    m_countPane->setFrameShadow(QFrame::Sunken);
    // Permanent widgets stay visible while a temporary message covers the message pane.
    m_statusBar->addPermanentWidget(m_countPane);
    // The open list's file format, between the count and the key indicators.
    m_formatPane = new QLabel(m_statusBar);
    m_formatPane->setObjectName("FormatPane");
    m_formatPane->setFrameShape(QFrame::Panel);
    m_formatPane->setFrameShadow(QFrame::Sunken);
    m_formatPane->setAlignment(Qt::AlignCenter);
    m_statusBar->addPermanentWidget(m_formatPane);
    // Gives the pane a text before any list is open. It also hides the БИК sort command, so the
    // actions must exist by now.
    SetListFormat(ClientFormat::One);
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        auto* pane = new QLabel(m_statusBar);
        pane->setObjectName(kIndicatorTexts[i]);
        // Empty while the key is off: the name says what the pane is for.
        pane->setAccessibleName(tr("Индикатор %1").arg(kIndicatorTexts[i]));
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        // Reserves the width of the text, so the panes do not shift when a key goes off and the
        // label becomes empty.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(kIndicatorTexts[i]) + 8);
        m_statusBar->addPermanentWidget(pane);
        m_indicators[i] = pane;
    }
    UpdateIndicators();

    QAction* toggle = Action(ID_VIEW_STATUS_BAR);
    toggle->setChecked(true);
    // One way only, as QStatusBar has no visibilityChanged signal: hiding the bar by other means
    // would leave the check mark set.
    connect(toggle, &QAction::toggled, m_statusBar, &QWidget::setVisible);
}

// Null for an unknown id. Callers in this class use the result unchecked, so their ids have to be
// in the command table.
QAction* CMainFrame::Action(int id) const {
    return m_actions.value(id, nullptr);
}

// Connections add up: serving the same id twice would run both handlers on one trigger.
void CMainFrame::Serve(const CommandHandler& handler) {
    QAction* action = Action(handler.id);
    // From the event loop: a command that opens a modal dialog would otherwise run the dialog
    // inside whatever triggered it, and an assistive tool's action would get no answer until the
    // dialog closed.
    connect(action, &QAction::triggered, action, handler.run, Qt::QueuedConnection);
    action->setEnabled(true);
}

void CMainFrame::Serve(const std::vector<CommandHandler>& handlers) {
    for (const CommandHandler& handler : handlers) {
        Serve(handler);
    }
}

void CMainFrame::SetListFormat(ClientFormat format) {
    const bool two = format == ClientFormat::Two;
    m_formatPane->setText(tr("Формат %1").arg(two ? 2 : 1));
    // A format-1 list has no БИК column to sort by.
    QAction* sortByBik = Action(ID_VIEW_SORT_BIK);
    sortByBik->setVisible(two);
    sortByBik->setEnabled(two);
}

QLabel* CMainFrame::IndicatorPane(int id) const {
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        if (kIndicatorIds[i] == id) {
            return m_indicators[i];
        }
    }
    return nullptr;
}

// title is the untranslated text from the menu table, '&' included; it is translated here before
// the comparison.
QMenu* CMainFrame::TopMenu(const char* title) const {
    for (QAction* entry : menuBar()->actions()) {
        if (entry->menu() != nullptr && entry->text() == ResourceText(title)) {
            return entry->menu();
        }
    }
    return nullptr;
}

void CMainFrame::SetCountText(const QString& text) {
    m_countPane->setText(text);
}

void CMainFrame::UpdateIndicators() {
    const LockKeyState state = QueryLockKeys();
    const std::optional<bool> on[] = {state.caps, state.num, state.scroll};
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        // An unknown state shows the same as a key that is off.
        m_indicators[i]->setText(on[i].value_or(false) ? kIndicatorTexts[i] : "");
    }
}

void CMainFrame::SetRecentFiles(const QStringList& paths) {
    // The placeholder stands in only for an empty list. Paths past the fourth are ignored.
    m_recentPlaceholder->setVisible(paths.isEmpty());
    for (int i = 0; i < kRecentFileLimit; ++i) {
        QAction* action = m_recentActions[i];
        action->setVisible(i < paths.size());
        if (i < paths.size()) {
            // A single '&' would be taken as a mnemonic mark: "A&B.qdo" in first place becomes "&1
            // A&&B.qdo". The name is filled in last, so a "%1" inside it is left alone.
            const QString name = QFileInfo(paths[i]).fileName().replace('&', "&&");
            action->setText(QString("&%1 %2").arg(i + 1).arg(name));
            action->setStatusTip(QDir::toNativeSeparators(paths[i]));
        }
    }
}

void CMainFrame::SetDocumentTitle(const QString& title) {
    // Qt shows a star in place of [*] while the window is marked as modified. Passing both texts
    // in one arg call keeps a "%2" in the title from being replaced.
    setWindowTitle(QString("%1[*] - %2").arg(title, ResourceText(kWindowTitle)));
}

void CMainFrame::SaveWindowState() const {
    // A default QSettings takes its place from the application's organization and name, which must
    // be set before this runs.
    QSettings settings;
    settings.setValue("MainFrame/Geometry", saveGeometry());
    settings.setValue("MainFrame/State", saveState());
}

void CMainFrame::RestoreWindowState() {
    const QSettings settings;
    if (!restoreGeometry(settings.value("MainFrame/Geometry").toByteArray())) {
        // The first run: most of the screen, as a new window on the desktop would get.
        resize(screen()->availableSize() * 3 / 4);
    }
    restoreState(settings.value("MainFrame/State").toByteArray());
    // isHidden, not isVisible: until the window is shown, its children are not visible, but only a
    // bar the saved state hid is hidden explicitly.
    Action(ID_VIEW_TOOLBAR)->setChecked(!m_toolBar->isHidden());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Without an m_canClose callback the window simply closes. A refused close returns before the
    // layout is saved.
    if (m_canClose && !m_canClose()) {
        event->ignore();
        return;
    }
    SaveWindowState();
    event->accept();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // Each key reaches its window first and then several widgets: look once, at the window.
    const bool keyAtWindow =
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWindowType();
    // The lock keys may have changed while another program had the keyboard, with no key event
    // here.
    const bool focusBack = event->type() == QEvent::ApplicationActivate ||
                           (event->type() == QEvent::WindowActivate && watched == this);
    if (keyAtWindow || focusBack) {
        UpdateIndicators();
    }
    // The filter only looks: the event goes on to its receiver unless the base class stops it.
    return QMainWindow::eventFilter(watched, event);
}
