// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AboutDialog.h"

#include "Resource.h"
#include "dialogs/DialogLayout.h"

#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the whole About box in its constructor: a sunken frame fills the window, and
// TemplateLayout places the picture, the credits and the button on it from template rectangles.
// The widgets are made first and added afterwards, so the order of making can serve the focus
// while the order of adding serves the layout, which Finish closes.
CAboutDialog::CAboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("IDD_ABOUTBOX");
    setProperty("templateId", IDD_ABOUTBOX);
    setWindowTitle(QCoreApplication::translate("CAboutDialog", "О программе..."));
    setModal(true);

    // The client area has a sunken edge.
    auto* area = new QFrame(this);
    area->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The window takes the size its layout asks for and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->addWidget(area);

    TemplateLayout layout(*area, 235, 93);
    // The button is made first, so the box opens with the focus on it.
    QPushButton* ok = MakePushButton(this, "OK", IDOK);
    // Used both to make the label and to place it, so the two agree.
    const QRect creditsRect(45, 10, 170, 55);
    QLabel* credits = MakeStaticText(area,
                                     QCoreApplication::translate("CAboutDialog",
                                                                 "Quendo — список клиентов фирмы\n"
                                                                 "Автор: И. П. Соколов\n"
                                                                 "Рецензент: А. В. Ершова\n"
                                                                 "\n"
                                                                 "\n"
                                                                 "Томск, 2026"),
                                     Qt::AlignCenter, creditsRect);
    credits->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    credits->setLineWidth(2);
    auto* picture = new QLabel(area);
    picture->setObjectName("IDB_ABOUT_PICTURE");
    QIcon drawn(":/res/about.png");
    drawn.addFile(":/res/about@2x.png"); // for a scaled screen
    // The icon picks the drawing that suits the screen: at a ratio of 2 it looks for 132 pixels to
    // fill 66 logical ones.
    picture->setPixmap(drawn.pixmap(QSize(66, 66), picture->devicePixelRatioF()));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Measured in logical pixels; the raw pixel size would reserve too much room on a scaled
    // screen.
    picture->setMinimumSize(picture->pixmap().deviceIndependentSize().toSize());

    layout.Add(picture, {0, 10, 44, 41});
    layout.Add(credits, creditsRect);
    layout.NextRow();
    layout.Add(ok, {85, 75, 50, 14});
    layout.Finish();
}
