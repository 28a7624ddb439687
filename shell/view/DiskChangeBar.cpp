// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/DiskChangeBar.h"

#include "document/QuendoDoc.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Keeps a bar in step with the document through two signals: DiskFileChanged sets the text and
// then shows or hides the bar, while ModifiedChanged only rewords it. The text is worked out
// afresh from the document's modified state each time, so no copy of that state is kept here. The
// reload button merely emits ReloadRequested; the bar loads nothing itself.
DiskChangeBar::DiskChangeBar(CQuendoDoc& document, QWidget* parent)
    : QFrame(parent), m_document(document), m_pMessage(new QLabel(this)) {
    setFrameShape(QFrame::StyledPanel);
    // The colours of a tool tip: a note to the user, apart from the list's own.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);

    auto* reload = new QPushButton(tr("Загрузить заново"), this);
    auto* hide = new QPushButton(tr("Скрыть"), this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pMessage, 1);
    layout->addWidget(reload);
    layout->addWidget(hide);
    connect(reload, &QPushButton::clicked, this, &DiskChangeBar::ReloadRequested);
    connect(hide, &QPushButton::clicked, this, &QWidget::hide);
    connect(&document, &CQuendoDoc::DiskFileChanged, this, &DiskChangeBar::OnDiskFileChanged);
    connect(&document, &CQuendoDoc::ModifiedChanged, this, &DiskChangeBar::ShowMessage);
    // Hidden explicitly, or showing the parent would show the bar with it, still without a
    // message.
    setVisible(false);
}

QString DiskChangeBar::Message() const {
    return m_pMessage->text();
}

void DiskChangeBar::OnDiskFileChanged(bool changed) {
    ShowMessage();
    setVisible(changed);
}

void DiskChangeBar::ShowMessage() {
    m_pMessage->setText(m_document.IsModified()
                            ? tr("Файл изменён на диске; ваши изменения не сохранены.")
                            : tr("Файл изменён на диске."));
}
