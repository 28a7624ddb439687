// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures into the folder named on the command line: the main icon, the
// document icon, the toolbar strip and the About picture, at their sizes and colour depths, and
// each again at twice (and the main icon four times) the size for scaled screens, drawn
// afresh at that size rather than enlarged.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>

namespace {

// The sixteen colours of the small pictures.
enum Vga {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Gray,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White
};
const QRgb kVga[16] = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                       0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                       0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};

QColor C(Vga colour) {
    return QColor::fromRgb(kVga[colour]);
}

// A small picture is drawn without smoothing, so that it holds only the sixteen colours.
QImage SixteenColours(const QImage& drawn) {
    QList<QRgb> table(std::begin(kVga), std::end(kVga));
    return drawn.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

void Box(QPainter& p, const QRect& r, Vga fill, Vga line) {
    p.fillRect(r, C(fill));
    p.setPen(C(line));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// A person's head and shoulders, in a box of w by h at x, y.
void Person(QPainter& p, int x, int y, int w, int h, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRect(x + w / 4, y, w / 2, h / 2));
    p.drawChord(QRect(x, y + h / 2, w, h), 0, 180 * 16);
}

// An index card with ruled lines.
void Card(QPainter& p, const QRect& r, const QColor& paper, const QColor& ink, int lines) {
    p.setPen(ink);
    p.setBrush(paper);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int step = r.height() / (lines + 1);
    for (int i = 1; i <= lines; ++i) {
        p.drawLine(r.left() + 3, r.top() + i * step, r.right() - 3, r.top() + i * step);
    }
}

void QuestionMark(QPainter& p, const QRectF& r, const QColor& colour, qreal width) {
    QPainterPath hook;
    const qreal cx = r.center().x();
    hook.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.3);
    hook.arcTo(QRectF(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.5), 180,
               -230);
    hook.lineTo(cx, r.top() + r.height() * 0.7);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPath(hook);
    p.fillRect(QRectF(cx - width / 2, r.bottom() - width, width, width), colour);
}

QImage MainIcon(int scale) {
    QImage image(QSize(64, 64) * scale, QImage::Format_RGB888);
    image.fill(QColor(0x2d, 0x5f, 0x9e));
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    // The card box, open at the top, with cards standing in it.
    for (int i = 0; i < 3; ++i) {
        Card(p, QRect(12 + i * 4, 8 + i * 5, 40, 30), QColor(0xfb, 0xf7, 0xe8),
             QColor(0x9a, 0x8f, 0x70), 3);
    }
    p.setPen(QPen(QColor(0x5a, 0x35, 0x18), 2));
    p.setBrush(QColor(0x9c, 0x62, 0x2c));
    p.drawRoundedRect(QRectF(6, 34, 52, 24), 3, 3);
    p.setBrush(QColor(0xe0, 0xc0, 0x60));
    p.drawRoundedRect(QRectF(26, 42, 12, 6), 2, 2);
    Person(p, 36, 16, 14, 14, QColor(0x2d, 0x5f, 0x9e));
    return image;
}

QImage DocumentIcon(int scale) {
    QImage image(QSize(32, 32) * scale, QImage::Format_RGB32);
    image.fill(C(White));
    QPainter p(&image);
    p.scale(scale, scale); // pens too: a line is as many pixels wide as the scale
    // A page with a folded corner, ruled like a list, and a client's head on it.
    const QPoint page[] = {{5, 1}, {21, 1}, {27, 7}, {27, 30}, {5, 30}};
    p.setPen(C(Black));
    p.setBrush(C(White));
    p.drawPolygon(page, 5);
    p.drawPolyline(QPolygon({{21, 1}, {21, 7}, {27, 7}}));
    for (int y = 12; y <= 27; y += 3) {
        p.setPen(C(y == 12 ? Navy : Gray));
        p.drawLine(8, y, 24, y);
    }
    Person(p, 8, 3, 8, 8, C(Teal));
    return SixteenColours(image);
}

void DrawNew(QPainter& p) {
    p.setPen(C(Black));
    p.setBrush(C(White));
    p.drawPolygon(QPolygon({{3, 1}, {9, 1}, {12, 4}, {12, 14}, {3, 14}}));
    p.drawPolyline(QPolygon({{9, 1}, {9, 4}, {12, 4}}));
}

void DrawOpen(QPainter& p) {
    p.setPen(C(Black));
    p.setBrush(C(Olive));
    p.drawPolygon(QPolygon({{1, 3}, {5, 3}, {6, 4}, {11, 4}, {11, 13}, {1, 13}}));
    p.setBrush(C(Yellow));
    p.drawPolygon(QPolygon({{1, 13}, {4, 7}, {15, 7}, {12, 13}}));
}

void DrawSave(QPainter& p) {
    Box(p, QRect(1, 1, 14, 14), Navy, Black);
    p.fillRect(QRect(4, 2, 8, 5), C(White));
    p.fillRect(QRect(4, 10, 8, 4), C(Gray));
    p.fillRect(QRect(9, 11, 2, 2), C(Navy));
}

// A card with a client on it, and the sign of what the command does to it.
void DrawClientCard(QPainter& p) {
    Box(p, QRect(0, 2, 12, 10), White, Black);
    Person(p, 2, 4, 5, 6, C(Teal));
    p.setPen(C(Gray));
    p.drawLine(8, 5, 10, 5);
    p.drawLine(8, 8, 10, 8);
}

void DrawInput(QPainter& p) {
    DrawClientCard(p);
    p.fillRect(QRect(12, 8, 2, 7), C(Green));
    p.fillRect(QRect(10, 10, 6, 2), C(Green)); // plus
}

void DrawDelete(QPainter& p) {
    DrawClientCard(p);
    p.setPen(QPen(C(Red), 2));
    p.drawLine(10, 8, 15, 13);
    p.drawLine(15, 8, 10, 13); // cross
}

void DrawSearch(QPainter& p) {
    DrawClientCard(p);
    p.setPen(QPen(C(Navy), 1));
    p.setBrush(C(Aqua));
    p.drawEllipse(QRect(8, 6, 5, 5));
    p.setPen(QPen(C(Black), 2));
    p.drawLine(13, 11, 15, 13); // a magnifier's handle
}

void DrawPrint(QPainter& p) {
    Box(p, QRect(4, 1, 8, 6), White, Black);
    Box(p, QRect(1, 6, 14, 6), Gray, Black);
    Box(p, QRect(4, 10, 8, 4), White, Black);
    p.fillRect(QRect(12, 8, 2, 1), C(Lime));
}

void DrawAbout(QPainter& p) {
    QuestionMark(p, QRectF(3, 1, 10, 13), C(Navy), 2);
}

// Light gray is the strip's background, shown as the button face; no image uses it otherwise.
QImage ToolbarStrip(int scale) {
    QImage image(QSize(128, 15) * scale, QImage::Format_RGB32);
    image.fill(C(Silver));
    void (*const draw[])(QPainter&) = {DrawNew,    DrawOpen,   DrawSave,  DrawInput,
                                       DrawDelete, DrawSearch, DrawPrint, DrawAbout};
    for (int i = 0; i < 8; ++i) {
        QPainter p(&image);
        p.scale(scale, scale);
        p.setClipRect(QRect(i * 16, 0, 16, 15));
        p.translate(i * 16, 0);
        draw[i](p);
    }
    return SixteenColours(image);
}

QImage AboutPicture(int scale) {
    QImage image(QSize(66, 66) * scale, QImage::Format_RGB888);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 66);
    sky.setColorAt(0, QColor(0x3d, 0x7f, 0xce));
    sky.setColorAt(1, QColor(0x1b, 0x3a, 0x66));
    p.fillRect(image.rect(), sky);
    for (int i = 0; i < 3; ++i) {
        Card(p, QRect(10 + i * 5, 8 + i * 6, 40, 30), QColor(0xfb, 0xf7, 0xe8),
             QColor(0x9a, 0x8f, 0x70), 3);
    }
    Person(p, 37, 22, 13, 13, QColor(0x2d, 0x5f, 0x9e));
    p.setPen(QPen(QColor(0x5a, 0x35, 0x18), 2));
    p.setBrush(QColor(0x9c, 0x62, 0x2c));
    p.drawRoundedRect(QRectF(5, 40, 56, 20), 3, 3);
    QuestionMark(p, QRectF(26, 42, 14, 16), QColor(0xff, 0xe0, 0x80), 3);
    return image;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: draw-pictures FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + '/';
    const struct {
        const char* name;
        QImage image;
    } pictures[] = {{"quendo.png", MainIcon(1)},
                    {"quendo@2x.png", MainIcon(2)},
                    {"quendo@4x.png", MainIcon(4)},
                    {"quendo-document.png", DocumentIcon(1)},
                    {"quendo-document@2x.png", DocumentIcon(2)},
                    {"toolbar.png", ToolbarStrip(1)},
                    {"toolbar@2x.png", ToolbarStrip(2)},
                    {"about.png", AboutPicture(1)},
                    {"about@2x.png", AboutPicture(2)}};
    for (const auto& picture : pictures) {
        if (!picture.image.save(folder + picture.name, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", picture.name);
            return 1;
        }
    }
    return 0;
}
