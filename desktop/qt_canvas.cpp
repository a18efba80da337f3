// Canvas calls as QPainter calls, with the canvas's pixel rules: fills
// leave out the right and bottom edge, lines their end pixel; and the
// screen's measures in the same fonts.
#include "desktop/qt_canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "desktop/qt_text.h"

namespace {

// The lowest byte is red, then green, then blue: 0x00C86432 gives red 50, green 100 and blue 200.
// The top byte is ignored and the result is opaque.
QColor ToColour(CanvasColour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// Built from width and height because QRect counts its right and bottom as the last pixels inside,
// one less than UiRect's edges.
QRect ToRect(const UiRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

}  // namespace

void QtCanvas::FillRect(const UiRect& rect, CanvasColour colour) {
    // An empty or inverted rectangle draws nothing. FrameRect counts on this when its top and
    // bottom strips leave no room for the sides.
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    painter_.fillRect(ToRect(rect), ToColour(colour));
}

void QtCanvas::Line(int x0, int y0, int x1, int y1, CanvasColour colour, int width) {
    // A line without length has only its end pixel, so nothing is drawn; it would also make steps
    // zero and the divisions below fail.
    if (x0 == x1 && y0 == y1) return;
    // The end pixel is left out: stop one step short along the longer axis.
    const int dx = x1 - x0, dy = y1 - y0;
    // From (0,0) to (10,5) there are 10 steps, so the last point drawn is (9,4), since 5 * 9 / 10
    // is cut to 4.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const int endX = x0 + dx * (steps - 1) / steps;
    const int endY = y0 + dy * (steps - 1) / steps;
    QPen pen(ToColour(colour));
    pen.setWidth(std::max(1, width));
    // A square cap covers the last point; a flat one would stop short of it.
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
    // The brush is cleared, not put back to what the caller had, and the pen stays off. Line and
    // Text each set their own pen first.
    painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::FillCircle(int x, int y, int radius, CanvasColour colour) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToColour(colour));
    painter_.drawEllipse(QPoint(x, y), radius, radius);
    painter_.setBrush(Qt::NoBrush);
}

// Both SetFont and MetricsOf go through here, which keeps measured and drawn text alike. A further
// field used here must also join the comparison in MetricsOf, or a stale measure is returned.
QFont QtFontOf(const UiFont& font) {
    QFont shown(QString::fromStdString(font.description.faceName));
    // Heights may come as a font record's negative character height.
    const int height = std::abs(font.pixelHeight ? font.pixelHeight : font.description.height);
    // With no pixelHeight, a description height of -13 gives 13 pixels. Qt refuses a pixel size of
    // zero, hence the floor of 1.
    shown.setPixelSize(std::max(1, height));
    shown.setBold(font.description.weight >= 700);
    shown.setItalic(font.description.italic != 0);
    shown.setUnderline(font.description.underline != 0);
    shown.setStrikeOut(font.description.strikeOut != 0);
    // Whole-pixel advances: a width measured is the width drawn, so that
    // what the models fit into a cell or put a caret after lands there.
    shown.setHintingPreference(QFont::PreferFullHinting);
    shown.setStyleStrategy(QFont::PreferDefault);
    return shown;
}

void QtCanvas::SetFont(const UiFont& font) { painter_.setFont(QtFontOf(font)); }

void QtCanvas::Text(int x, int y, const std::string& text, CanvasColour colour, const UiRect& clip) {
    if (clip.Width() <= 0 || clip.Height() <= 0) return;
    painter_.save();
    painter_.setClipRect(ToRect(clip));
    painter_.setPen(ToColour(colour));
    // The point is the top left of the line, not its baseline. The box is far larger than a text
    // needs, so that the clip alone cuts it.
    painter_.drawText(QRect(x, y, 1 << 20, 1 << 16), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQt(text));
    painter_.restore();
}

void QtCanvas::XorFrame(const UiRect& rect, CanvasColour colour, int width) {
    painter_.save();
    // Each pixel becomes NOT (source XOR destination), so the same frame drawn again restores it:
    // source F0 over 3C gives 33, and F0 over 33 gives 3C.
    painter_.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    FrameRect(rect, colour, width);
    painter_.restore();
}

// --- the screen's measures ------------------------------------------------------------

namespace {

// Null when there is no screen; each caller has its own answer for that.
QScreen* Screen() { return QGuiApplication::primaryScreen(); }

UiRect ToUi(const QRect& rect) { return MakeRect(rect.x(), rect.y(), rect.width(), rect.height()); }

}  // namespace

int QtScreenMetrics::LogicalPixelsPerInch() const {
    QScreen* screen = Screen();
    return screen ? std::max(1, static_cast<int>(std::lround(screen->logicalDotsPerInchY()))) : 96;
}

FontTextMetrics QtScreenMetrics::MeasureFont(const UiFont& font) const {
    const QFontMetrics& metrics = MetricsOf(font);
    FontTextMetrics measured;
    measured.height = metrics.height();
    measured.externalLeading = std::max(0, metrics.leading());
    measured.averageCharWidth = std::max(1, metrics.averageCharWidth());
    return measured;
}

int QtScreenMetrics::TextWidth(const UiFont& font, const char* text, int n) const {
    if (!text || n <= 0) return 0;
    // n counts bytes, and exactly that many are read, so the text needs no closing zero.
    return MetricsOf(font).horizontalAdvance(ToQt(std::string(text, static_cast<size_t>(n))));
}

// The whole line: ascent and descent, so that a row of this height shows
// the descenders.
int QtScreenMetrics::TextHeight(const UiFont& font) const { return std::max(1, MetricsOf(font).height()); }

int QtScreenMetrics::Metric(SystemMetric metric) const {
    QScreen* screen = Screen();
    // Only the two screen sizes depend on this; the other measures are fixed pixel counts,
    // whatever the resolution.
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    switch (metric) {
        case SystemMetric::kCaptionHeight: return 23;
        case SystemMetric::kFrameHeight: return 4;
        case SystemMetric::kDialogFrameWidth: return 3;
        case SystemMetric::kVerticalScrollWidth:
        case SystemMetric::kVerticalThumbHeight: return 17;
        case SystemMetric::kScreenWidth: return geometry.width();
        case SystemMetric::kScreenHeight: return geometry.height();
    }
    return 0;
}

bool QtScreenMetrics::SystemWorkArea(UiRect* area) const {
    QScreen* screen = Screen();
    if (!screen) return false;
    *area = ToUi(screen->availableGeometry());
    return true;
}

bool QtScreenMetrics::MonitorWorkAreaNear(const UiRect& rect, UiRect* area) const {
    // The rectangle's centre decides: one from 1900 to 2100 across belongs to a screen that starts
    // at 1920. A centre off every screen falls back to the primary one.
    QScreen* screen = QGuiApplication::screenAt(QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    if (!screen) screen = Screen();
    if (!screen) return false;
    *area = ToUi(screen->availableGeometry());
    return true;
}

QtScreenMetrics::QtScreenMetrics() = default;

// Defined here, where QFontMetrics is a complete type, as the header only declares it and the
// unique_ptr must delete it.
QtScreenMetrics::~QtScreenMetrics() = default;

// The reference holds only until a call with a different font, which replaces the object behind
// it.
const QFontMetrics& QtScreenMetrics::MetricsOf(const UiFont& font) const {
    const FontDescription& d = font.description;
    const FontDescription& l = last_.description;
    if (!lastMetrics_ || l.faceName != d.faceName || last_.pixelHeight != font.pixelHeight || l.height != d.height ||
        l.weight != d.weight || l.italic != d.italic || l.underline != d.underline || l.strikeOut != d.strikeOut) {
        lastMetrics_ = std::make_unique<QFontMetrics>(QtFontOf(font));
        last_ = font;
    }
    return *lastMetrics_;
}

// The old metrics are noted before the new ones are registered. Scopes must end in reverse order,
// or a registration could outlast its object.
ScopedQtScreenMetrics::ScopedQtScreenMetrics() : previous_(&ScreenMetrics()) { SetScreenMetrics(&metrics_); }

// This runs before metrics_ is destroyed, so the registration moves off it in time.
ScopedQtScreenMetrics::~ScopedQtScreenMetrics() { SetScreenMetrics(previous_); }
