// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <Qt>

#include <vector>

class QFont;
class QLabel;
class QLayout;
class QLayoutItem;
class QDialog;
class QPushButton;
class QWidget;

// Buttons 1 and 2 of a dialog: its OK and its cancel.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// The property that carries a control's id, for the controls the program addresses.
inline constexpr char kControlIdProperty[] = "controlId";

// A dialog's template, here, is its design on paper: the dialog's size and each control's
// rectangle, in dialog units, and the order of the controls (which is the tab order).

// Dialog units in pixels of a font: a horizontal unit is a quarter of the font's
// average character width, a vertical one an eighth of its height. Sizes taken from them keep
// a dialog's proportions under any font and on any screen.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const { return (units * m_baseX + 2) / 4; }
    int Y(int units) const { return (units * m_baseY + 4) / 8; }

private:
    int m_baseX;
    int m_baseY;
};

// Lays controls out the way a dialog template places them: rows from top to bottom, in each
// row the controls from left to right, each at least its template size, and the template's
// gaps as space of the same proportions. The widget ends up exactly as large as its contents
// need, so no text is clipped, and the user cannot resize it.
class TemplateLayout {
public:
    // size: the template's width and height in dialog units.
    TemplateLayout(QWidget& widget, int width, int height);

    const DialogUnits& Units() const { return m_units; }

    // The controls added after this stand in a new row below the previous ones.
    void NextRow();
    // A control at its template rectangle, in dialog units.
    void Add(QWidget* control, const QRect& rect);
    void Add(QLayout* controls, const QRect& rect);
    // Builds the layout; call once, after the last control.
    void Finish();

private:
    struct Placed {
        QLayoutItem* item;
        QRect rect;
    };

    QWidget& m_widget;
    DialogUnits m_units;
    int m_width;
    int m_height;
    std::vector<std::vector<Placed>> m_rows;
};

// A static text of a template: one line when its template height holds one line, otherwise
// wrapped at its template width (widened to its longest word).
QLabel* MakeStaticText(QWidget* parent, const QString& text, Qt::Alignment alignment,
                       const QRect& rect);

// Button IDOK, the default button, accepts the dialog; IDCANCEL rejects it.
QPushButton* MakePushButton(QDialog* dialog, const QString& text, int id);
