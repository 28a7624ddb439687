// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/ListPreviewDialog.h"

#include "view/ClientListPrinter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Zoom steps multiply, and SetZoom clamps the result. From 1.0, six steps up give about 3.81 and
// the seventh stops at 4.0; a step down from there gives 3.2, not 3.81.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// In widget pixels on each side of the page, so it does not grow with the zoom.
constexpr int kPaperMargin = 12;

} // namespace

// The page shown, drawn once into an image at the zoom in force and kept until either changes.
class ListPreviewDialog::PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}

    void SetImage(QImage image) {
        m_image = std::move(image);
        setFixedSize(m_image.size() + QSize(2 * kPaperMargin, 2 * kPaperMargin));
        // Needed because a new page at the same zoom leaves the size unchanged, and setFixedSize
        // alone would then cause no repaint.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().dark());
        painter.drawImage(kPaperMargin, kPaperMargin, m_image);
    }

private:
    QImage m_image;
};

ListPreviewDialog::ListPreviewDialog(ClientListPrinter& pages, QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_printer(printer) {
    setWindowTitle(tr("Предварительный просмотр"));
    const int dpi = m_printer.resolution();
    // Comes before the widgets are built, since the page box's range, the "of N" label and the
    // first Redraw all depend on the pages being counted.
    m_pages.Paginate(m_printer.pageLayout().paintRectPixels(dpi).size(), dpi);

    auto* tools = new QHBoxLayout;
    const auto addButton = [&](const QString& text, const QKeySequence& keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setShortcut(keys);
        // The action belongs to the dialog as well as to its button, so its shortcut works
        // wherever in the dialog the focus is.
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        // A click on a button does not take the focus, so the scroll area keeps the arrow keys.
        button->setFocusPolicy(Qt::TabFocus);
        tools->addWidget(button);
        return button;
    };
    addButton(tr("&Печать..."), QKeySequence::Print, [this] { OnPrint(); });
    tools->addSpacing(12);
    addButton(tr("Первая"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { ShowPage(0); });
    addButton(tr("Предыдущая"), QKeySequence(Qt::Key_PageUp), [this] { ShowPage(m_page - 1); });
    m_pPageBox = new QSpinBox(this);
    m_pPageBox->setRange(1, PageCount());
    // Typing 12 reports one value when the entry is finished, instead of drawing page 1 on the
    // way.
    m_pPageBox->setKeyboardTracking(false);
    // Its label is "of N" after it; a screen reader needs what the number is.
    m_pPageBox->setAccessibleName(tr("Страница"));
    if (auto* line = m_pPageBox->findChild<QLineEdit*>()) {
        line->setAccessibleName(m_pPageBox->accessibleName());
    }
    tools->addWidget(m_pPageBox);
    m_pPageCount = new QLabel(tr("из %1").arg(PageCount()), this);
    tools->addWidget(m_pPageCount);
    addButton(tr("Следующая"), QKeySequence(Qt::Key_PageDown), [this] { ShowPage(m_page + 1); });
    addButton(tr("Последняя"), QKeySequence(Qt::CTRL | Qt::Key_End),
              [this] { ShowPage(PageCount() - 1); });
    tools->addSpacing(12);
    addButton(tr("Уменьшить"), QKeySequence::ZoomOut, [this] { ZoomBy(1 / kZoomStep); });
    m_pZoomLabel = new QLabel(this);
    tools->addWidget(m_pZoomLabel);
    addButton(tr("Увеличить"), QKeySequence::ZoomIn, [this] { ZoomBy(kZoomStep); });
    tools->addStretch();
    addButton(tr("Закрыть"), QKeySequence(), [this] { reject(); });

    m_pView = new PageView(this);
    m_pScroll = new QScrollArea(this);
    m_pScroll->setWidget(m_pView);
    m_pScroll->setAlignment(Qt::AlignHCenter);
    m_pScroll->setBackgroundRole(QPalette::Dark);
    m_pScroll->setAccessibleName(tr("Страницы"));
    auto* column = new QVBoxLayout(this);
    column->addLayout(tools);
    column->addWidget(m_pScroll, 1);
    // The box counts from 1, ShowPage and m_page from 0.
    connect(m_pPageBox, &QSpinBox::valueChanged, this, [this](int value) { ShowPage(value - 1); });

    resize(900, 800);
    m_pScroll->setFocus();
    // Called directly because ShowPage(0) would return at once: m_page is already 0.
    Redraw();
}

ListPreviewDialog::~ListPreviewDialog() = default;

int ListPreviewDialog::PageCount() const {
    return m_pages.PageCount();
}

void ListPreviewDialog::ShowPage(int page) {
    // Clamping lets the buttons ask for m_page - 1 or m_page + 1 without checking; at either end
    // the page stays the same and nothing is redrawn.
    page = std::clamp(page, 0, PageCount() - 1);
    if (page == m_page) {
        return;
    }
    m_page = page;
    Redraw();
    // A new page starts at its top left corner, even if the last one was scrolled down.
    m_pScroll->ensureVisible(0, 0);
}

void ListPreviewDialog::SetZoom(double zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // An exact comparison is enough: at a limit the clamp yields the very same constant again, so
    // further zooming there draws nothing.
    if (zoom != m_zoom) {
        m_zoom = zoom;
        Redraw();
    }
}

void ListPreviewDialog::ZoomBy(double factor) {
    SetZoom(m_zoom * factor);
}

void ListPreviewDialog::OnPrint() {
    // The dialog writes the user's choices into the caller's printer, which is how they reach the
    // printing that follows acceptance. Cancelling leaves the preview open.
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() == QDialog::Accepted) {
        accept();
    }
}

void ListPreviewDialog::Redraw() {
    const int dpi = m_printer.resolution();
    const QRect paper = m_printer.pageLayout().fullRectPixels(dpi);
    const QRect printable = m_printer.pageLayout().paintRectPixels(dpi);
    // Turns printer pixels into screen pixels. At 1200 dpi on a 96 dpi screen with zoom 1 the
    // scale is 0.08, so paper 9900 pixels wide becomes an image of 792.
    const double scale = m_zoom * logicalDpiX() / dpi;
    QImage image(QSize(static_cast<int>(std::lround(paper.width() * scale)),
                       static_cast<int>(std::lround(paper.height() * scale))),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    // Moves the origin from the paper's corner to that of the printable area, for which the pages
    // were laid out. Coming after the scaling, the offset is in printer pixels.
    painter.translate(printable.topLeft() - paper.topLeft());
    m_pages.PaintPage(painter, m_page);
    // The painter must let go of the image before the image is moved away below.
    painter.end();
    ++m_pagesDrawn;
    m_pView->SetImage(std::move(image));

    // Setting the box here only reflects m_page and must not come back through valueChanged as a
    // request from the user.
    const QSignalBlocker quiet(m_pPageBox);
    m_pPageBox->setValue(m_page + 1);
    m_pZoomLabel->setText(QString("%1 %").arg(std::lround(m_zoom * 100)));
}
