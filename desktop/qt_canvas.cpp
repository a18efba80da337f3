// Canvas calls as QPainter calls, with the canvas's pixel rules: fills
// leave out the right and bottom edge, lines their end pixel.
#include "desktop/qt_canvas.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

#include "desktop/qt_text.h"

namespace {

QColor ToColour(CanvasColour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

QRect ToRect(const UiRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

}  // namespace

void QtCanvas::FillRect(const UiRect& rect, CanvasColour colour) {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    painter_.fillRect(ToRect(rect), ToColour(colour));
}

void QtCanvas::Line(int x0, int y0, int x1, int y1, CanvasColour colour, int width) {
    if (x0 == x1 && y0 == y1) return;
    // The end pixel is left out: stop one step short along the longer axis.
    const int dx = x1 - x0, dy = y1 - y0;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const int endX = x0 + dx * (steps - 1) / steps;
    const int endY = y0 + dy * (steps - 1) / steps;
    QPen pen(ToColour(colour));
    pen.setWidth(std::max(1, width));
    pen.setCapStyle(Qt::SquareCap);
    painter_.setPen(pen);
    painter_.drawLine(x0, y0, endX, endY);
}

void QtCanvas::FrameRect(const UiRect& rect, CanvasColour colour, int width) {
    const int w = std::max(1, width);
    FillRect(UiRect{rect.left, rect.top, rect.right, rect.top + w}, colour);
    FillRect(UiRect{rect.left, rect.bottom - w, rect.right, rect.bottom}, colour);
    // The sides between, so that no pixel is drawn twice (a not-XOR frame
    // must undo itself).
    FillRect(UiRect{rect.left, rect.top + w, rect.left + w, rect.bottom - w}, colour);
    FillRect(UiRect{rect.right - w, rect.top + w, rect.right, rect.bottom - w}, colour);
}

void QtCanvas::FillTriangle(CanvasPoint a, CanvasPoint b, CanvasPoint c, CanvasColour colour) {
    QPolygon triangle;
    triangle << QPoint(a.x, a.y) << QPoint(b.x, b.y) << QPoint(c.x, c.y);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToColour(colour));
    painter_.drawPolygon(triangle);
    painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::FillCircle(int x, int y, int radius, CanvasColour colour) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToColour(colour));
    painter_.drawEllipse(QPoint(x, y), radius, radius);
    painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::SetFont(const UiFont& font) {
    QFont shown(QString::fromStdString(font.description.faceName));
    // Heights may come as a font record's negative character height.
    const int height = std::abs(font.pixelHeight ? font.pixelHeight : font.description.height);
    shown.setPixelSize(std::max(1, height));
    shown.setBold(font.description.weight >= 700);
    shown.setItalic(font.description.italic != 0);
    shown.setUnderline(font.description.underline != 0);
    painter_.setFont(shown);
}

void QtCanvas::Text(int x, int y, const std::string& text, CanvasColour colour, const UiRect& clip) {
    if (clip.Width() <= 0 || clip.Height() <= 0) return;
    painter_.save();
    painter_.setClipRect(ToRect(clip));
    painter_.setPen(ToColour(colour));
    painter_.drawText(QRect(x, y, 1 << 20, 1 << 16), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQt(text));
    painter_.restore();
}

void QtCanvas::XorFrame(const UiRect& rect, CanvasColour colour, int width) {
    painter_.save();
    painter_.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    FrameRect(rect, colour, width);
    painter_.restore();
}
