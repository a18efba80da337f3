// Fitted curves with their poles and confidence ellipses over XY graphs.
#include "graph/layers/overlay_layers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "core/files/record_layout.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/axes/scale_objects.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/layers/layer_support.h"
#include "graph/pane/render_cancel.h"
#include "graph/record_bytes.h"
#include "matrix/dense/lapack_blas.h"
#include "numerics/sampling/sampling_distributions.h"

namespace {

// Draws three kinds of overlay on a graph whose first layer is XY: a curve from polynomial
// coefficients, a straight line through a point at an angle, and an ellipse from variances and a
// covariance. AssignAxes ties an overlay to axes the data use, and Draw then reads the scales of
// those axes and maps values to device coordinates. Copies are made by MakeBlank and filled by
// CopyKindFrom. StoreKindFields and LoadKindFields pass the same fields through kindFields, so
// their order and widths must change together. If the first layer is not XY, Draw leaves the
// device untouched.
bool FirstLayerIsXY(const Graph* graph) {
    const GraphLayer* first = graph->GetLayer(0);
    return first && (first->GetTypePair().type & 0xF) == kLayerXY;
}

// The value at a device coordinate of a scale (the inverse of ValueToCoord).
double CoordToValue(const AxisScaleState& scale, double coord) {
    // Divides by the slope, so callers must turn away a scale of slope 0 first. On a log scale the
    // linear step yields the logarithm of the value: slope 100, offset 50 and coordinate 50 give
    // 0, hence the value 1.
    const double v = (coord - scale.offset) / scale.slope;
    return scale.isLog ? std::exp(v) : v;
}

void MakeOverlayPainter(GraphLine* painter, Graph* graph, const GraphLayer* layer) {
    // The look comes from the overlay's first series element, so firstSeriesIndex must already
    // point at this layer's own entry.
    const GraphElementStyle* style = graph->GetElement(layer->firstSeriesIndex);
    // The element's line pattern, always drawn: an overlay is a line.
    painter->ConstructOnDevice(graph->GetDevice(), style->color, GetLineWidthPoints(style->lineWidth), style->linePattern & 0x7F,
                               0x80, 2, 0);
}

// An overlay series asks for a vertical axis that the data already use, else the other one.
void AssignOverlayAxis(GraphLayer* layer) {
    GrAttributes* attributes = layer->graph->GetAttributes();
    GraphElementStyle* style = attributes->GetElement(layer->firstSeriesIndex, 1);
    // Only 0 and 1 are vertical axes; a request of 2 or more names a horizontal one and falls back
    // to 0.
    int a = style->requestedAxis >= 2 ? 0 : style->requestedAxis;
    bool used = false;
    for (int l = 0; l < layer->graph->LayerCount(); ++l) {
        const GraphLayer* other = layer->graph->GetLayer(l);
        if (other == layer) continue;
        // Counts only displayed series. Curve and angle line layers set displayCount to 0, so they
        // never hold an axis in use for another overlay.
        for (int i = 0; i < other->displayCount && i < other->SeriesCount(); ++i)
            if (SeriesAxis(other, i) == a) used = true;
    }
    // With a request of 1 and all the data on axis 0, axis 1 is unused and the overlay moves to 0,
    // where a scale for the data exists.
    if (!used) a = a == 0 ? 1 : 0;
    // Storing the result as the request too makes a later call start from the axis chosen here.
    style->requestedAxis = style->effectiveAxis = static_cast<uint8_t>(a);
}

// Reads the little-endian fields of an overlay's record in order; every
// read past the end fails the reader, so a short record changes nothing.
class FieldReader {
public:
    // Keeps a reference, not a copy: the byte vector must outlive the reader and stay unchanged
    // while it is read.
    explicit FieldReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    // The position never passes the end, since a read advances only after this test; the unsigned
    // subtraction therefore cannot wrap.
    bool Has(size_t n) const { return bytes_.size() - at_ >= n; }
    double Double() {
        if (!Has(8)) return Fail();
        const uint64_t bits = GetLE64(&bytes_[at_]);
        at_ += 8;
        double v;
        // Copies the bit pattern; a numeric conversion from the integer would give a different
        // number.
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    int Byte() {
        if (!Has(1)) return static_cast<int>(Fail());
        return bytes_[at_++];
    }
    int Short() {
        if (!Has(2)) return static_cast<int>(Fail());
        const int v = GetLE16(&bytes_[at_]);
        at_ += 2;
        return v;
    }
    bool ok() const { return ok_; }

private:
    // Failure is sticky: the read returns 0 and the position stays put, but ok() remains false
    // even if a later, shorter read succeeds. Callers can read all the fields first and test once.
    double Fail() {
        ok_ = false;
        return 0;
    }
    const std::vector<unsigned char>& bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

XYLineLayer::XYLineLayer(Graph* graph, std::vector<double> coefficients_, int xKind_, double xParameter_, int yKind_,
                         double yParameter_)
    : GraphLayer(graph, kOverlayDrawPass), coefficients(std::move(coefficients_)), xKind(xKind_), yKind(yKind_),
      xParameter(xParameter_), yParameter(yParameter_) {
    // The single series gives the curve a style element of its own, while a displayCount of 0
    // marks that there are no observations to show.
    series.push_back(std::make_unique<GrSeries>());
    displayCount = 0;
}

// Transforms x by xKind, evaluates the polynomial, then undoes the y transform named by yKind.
// Anything outside a transform's domain, and any infinite or undefined result, becomes NA, which
// Draw turns into a gap. With coefficients {1, 2} and both kinds 1, the result is exp(1 + 2 log
// x), so x = 1 gives e.
double XYLineLayer::Evaluate(double x) const {
    if (IsNA(x)) return NA;
    switch (xKind) {
    case 1: x = x > 0 ? std::log(x) : NA; break;
    case 2: x = x != 0 ? 1 / x : NA; break;
    // A negative x is allowed only with a whole exponent: -2 to the power 2 is 4, but -2 to the
    // power 0.5 has no real value. Zero is also let through only for whole exponents, and 0 to a
    // negative power is infinite and caught below.
    case 3: x = x > 0 || xParameter == std::trunc(xParameter) ? std::pow(x, xParameter) : NA; break;
    case 4:
        if (!(x > 0)) x = NA;
        else x = xParameter == 0 ? std::log(x) : (std::pow(x, xParameter) - 1) / xParameter;
        break;
    default: break;
    }
    // Drops any pending error, even one set before the call, so a caller that cares must test for
    // it first, as Draw does.
    if (ErrorPending()) ClearError();
    if (IsNA(x) || !std::isfinite(x)) return NA;
    double p = 0, power = 1;
    for (double c : coefficients) {
        if (IsNA(c)) return NA;
        // Coefficients run from the constant upwards: {1, 2, 3} at x = 2 adds 1, 4 and 12 to give
        // 17.
        p += c * power;
        power *= x;
    }
    double y = p;
    switch (yKind) {
    case 1: y = std::exp(p); break;
    case 2: y = p != 0 ? 1 / p : NA; break;
    case 3: y = yParameter != 0 ? std::pow(p, 1 / yParameter) : NA; break;
    // Inverts the Box-Cox transform: with parameter 0.5, p = 2 gives (2 * 0.5 + 1) squared = 4. A
    // negative base under a fractional exponent yields NaN, which the return turns into NA.
    case 4: y = yParameter == 0 ? std::exp(p) : std::pow(p * yParameter + 1, 1 / yParameter); break;
    default: break;
    }
    return std::isfinite(y) ? y : NA;
}

void XYLineLayer::AssignAxes() { AssignOverlayAxis(this); }

// Blank copies: Clone copies the series and the kind's fields in.
std::unique_ptr<GraphLayer> XYLineLayer::MakeBlank(Graph* newGraph) const {
    auto blank = std::make_unique<XYLineLayer>(newGraph, std::vector<double>{}, 0, 0.0, 0, 0.0);
    // The constructor has already added a series; it is removed so that the copied ones do not
    // come on top of it.
    blank->series.clear();
    return blank;
}

std::unique_ptr<GraphLayer> XYAngleLineLayer::MakeBlank(Graph* newGraph) const {
    auto blank = std::make_unique<XYAngleLineLayer>(newGraph, 0.0, 0.0, 0.0);
    blank->series.clear();
    return blank;
}

std::unique_ptr<GraphLayer> XYEllipseLayer::MakeBlank(Graph* newGraph) const {
    // The numbers only have to be valid input for the constructor's quantile and square roots;
    // CopyKindFrom replaces the centre, radii and angle it derives from them.
    auto blank = std::make_unique<XYEllipseLayer>(newGraph, 0.0, 0.0, 1.0, 0.0, 1.0, 0.5, 0.0, style);
    blank->series.clear();
    return blank;
}

void XYLineLayer::CopyKindFrom(const GraphLayer& other) {
    // A layer of another kind leaves this one as it is.
    if (const auto* from = dynamic_cast<const XYLineLayer*>(&other)) {
        coefficients = from->coefficients;
        xKind = from->xKind;
        yKind = from->yKind;
        xParameter = from->xParameter;
        yParameter = from->yParameter;
        flag = from->flag;
    }
}

void XYLineLayer::StoreKindFields() {
    graph_records::RecordBytes bytes;
    bytes.Double(xParameter);
    bytes.Double(yParameter);
    bytes.Byte(static_cast<uint8_t>(xKind));
    bytes.Byte(static_cast<uint8_t>(yKind));
    bytes.Byte(static_cast<uint8_t>(flag));
    // A polynomial's degree is small; a count past 16 bits keeps its first terms.
    const size_t count = std::min<size_t>(coefficients.size(), 0x7FFF);
    // The count goes before the coefficients because the loader needs it to know how many to read.
    // The cap of 32767 keeps it positive as a signed 16-bit number.
    bytes.Short(static_cast<int16_t>(count));
    for (size_t k = 0; k < count; ++k) bytes.Double(coefficients[k]);
    kindFields = std::move(bytes.bytes);
    recordType = 83;
}

void XYLineLayer::LoadKindFields() {
    FieldReader in(kindFields);
    // Declarators in one declaration are evaluated from left to right, so these reads follow the
    // stored order. Passing them as arguments of a single call would not guarantee that.
    const double xp = in.Double(), yp = in.Double();
    const int xk = in.Byte(), yk = in.Byte(), f = in.Byte();
    const int count = in.Short();
    std::vector<double> c;
    // Stops at the first failed read, so a count larger than the record cannot grow the vector far
    // beyond the bytes present.
    for (int k = 0; k < count && in.ok(); ++k) c.push_back(in.Double());
    // Members are assigned only after this test, so a short record or a negative count keeps the
    // old curve whole.
    if (!in.ok() || count < 0) return;
    xParameter = xp;
    yParameter = yp;
    xKind = xk;
    yKind = yk;
    flag = f;
    coefficients = std::move(c);
}

void XYLineLayer::Draw() {
    if (ErrorPending() || RenderCancelled() || !FirstLayerIsXY(graph)) return;
    // Needs at least a constant and a slope, both known. A missing higher coefficient passes here,
    // but Evaluate then returns NA everywhere and no curve appears.
    if (coefficients.size() < 2 || IsNA(coefficients[0]) || IsNA(coefficients[1])) return;
    GraphLayer* first = graph->GetLayer(0);
    const int xSeries = first->FindRotatedSeries();
    if (xSeries < 0) return;
    // The fit's x is the first layer's series 0. When that series is not
    // the one on the horizontal axis, the x values run up the plot and the
    // fitted values across it: the walk follows the vertical scale and the
    // body computes in exchanged coordinates.
    const bool swapped = xSeries != 0;
    const AxisScaleState* horizontalScale = SeriesScale(first, xSeries);
    const AxisScaleState* verticalScale = SeriesScale(this, 0);
    const AxisScaleState* xScale = swapped ? verticalScale : horizontalScale;
    const AxisScaleState* yScale = swapped ? horizontalScale : verticalScale;
    if (!xScale || !yScale || xScale->slope == 0 || yScale->slope == 0) return;
    Rect plot = ExchangedPlot(graph, swapped ? 1 : 0);
    if (flag) {
        const int32_t h = DirectionInset(graph, !swapped), v = DirectionInset(graph, swapped);
        plot = Rect{plot.left + h, plot.top + v, plot.right - h, plot.bottom - v};
    }
    // Across the plot from edge to edge, a little beyond them.
    double xLow = CoordToValue(*xScale, plot.left), xHigh = CoordToValue(*xScale, plot.right);
    // A scale with a negative slope has its larger value at the left edge; the walk needs
    // ascending x.
    if (xLow > xHigh) std::swap(xLow, xHigh);
    // Widens by 0.4% of the range at each end: 0 to 100 becomes -0.4 to 100.4. On a log scale from
    // 0.001 to 1000 the low end falls to about -4, and coordOf answers NaN for the points at or
    // below 0.
    const double grow = 0.004 * (xHigh - xLow);
    xLow -= grow;
    xHigh += grow;
    // One step per device unit across the plot, between 1 and 500; the lower bound also keeps dx
    // from dividing by 0 in a plot without width.
    const int steps = std::clamp(plot.right - plot.left, 1, 500);
    const double dx = (xHigh - xLow) / steps;
    GraphLine painter;
    MakeOverlayPainter(&painter, graph, this);
    // The painter exchanges the coordinates back, so everything below can treat x as running from
    // left to right.
    painter.swapXY = swapped ? 1 : 0;
    painter.pen.Select(graph->GetDevice());
    const double yTop = plot.top, yBottom = plot.bottom;
    // Below the scale, inside it or above it: a jump from below to above is a pole.
    const auto classOf = [&](double y) { return y < yScale->firstTick ? -1 : (y > yScale->high ? 1 : 0); };
    const auto coordOf = [](const AxisScaleState& scale, double v) {
        if (scale.isLog && !(v > 0)) return static_cast<double>(NAN);
        return scale.slope * (scale.isLog ? std::log(v) : v) + scale.offset;
    };
    bool havePrevious = false, drawing = false;
    double previousX = 0, previousV = 0;
    int previousClass = 0;
    for (int k = 0; k <= steps; ++k) {
        const double x = xLow + k * dx;
        const double y = Evaluate(x);
        const double px = coordOf(*xScale, x);
        const double v = IsNA(y) || std::isnan(px) ? NAN : coordOf(*yScale, y);
        if (std::isnan(v)) {
            // Forgets the previous point, so the next valid one starts a new piece and the gap is
            // not bridged.
            havePrevious = drawing = false;
            continue;
        }
        const int cls = classOf(y);
        // Holds only for a jump straight from -1 to 1 or back. On a scale from -10 to 10, a
        // reciprocal fit stepping from -100 to 100 counts as a pole, while one that lands inside
        // on the way is drawn as a curve.
        if (havePrevious && cls != 0 && previousClass == -cls) {
            // A pole between the two steps: a line across the plot instead of joining the branches.
            const double middle = coordOf(*xScale, x - dx / 2);
            const int32_t at = static_cast<int32_t>(std::isnan(middle) ? px : middle);
            painter.MoveTo(at, plot.top);
            painter.LineTo(at, plot.bottom + 1);
            drawing = false;
        } else if (havePrevious) {
            const bool inNow = v >= yTop && v <= yBottom, inBefore = previousV >= yTop && previousV <= yBottom;
            if (inNow || inBefore) {
                double ax = previousX, ay = previousV, bx = px, by = v;
                // Slides an outside end along the segment to the plot edge. With the top edge at
                // 100, an inside point (10, 120) and an outside point (20, 80), the end moves
                // halfway, to (15, 100). The other end must lie inside, so the divisor is not 0.
                const auto clipTo = [&](double* cx, double* cy, double ox, double oy) {
                    const double edge = *cy < yTop ? yTop : yBottom;
                    *cx = ox + (*cx - ox) * (edge - oy) / (*cy - oy);
                    *cy = edge;
                };
                if (!inBefore) clipTo(&ax, &ay, bx, by);
                if (!inNow) clipTo(&bx, &by, ax, ay);
                // Moves only when the pen is not already at the segment's start; otherwise the
                // line continues unbroken, which keeps a dash pattern running.
                if (!drawing || !inBefore) painter.MoveTo(static_cast<int32_t>(ax), static_cast<int32_t>(ay));
                painter.LineTo(static_cast<int32_t>(bx), static_cast<int32_t>(by));
                // After leaving the plot the pen rests on the edge, so the next visible segment
                // has to begin with a move.
                drawing = inNow;
            } else {
                drawing = false;
            }
        }
        havePrevious = true;
        previousX = px;
        previousV = v;
        previousClass = cls;
    }
    // Errors raised while walking the curve must not outlive it, as a pending error makes the Draw
    // of these layers return at once.
    ClearError();
}

XYAngleLineLayer::XYAngleLineLayer(Graph* graph, double x0_, double y0_, double angle_)
    : GraphLayer(graph, kOverlayDrawPass), x0(x0_), y0(y0_) {
    // Takes away whole multiples of pi, since a line turned by half a circle is the same line:
    // -pi/4 becomes 3pi/4 and 3.5pi becomes 0.5pi. NA is kept, and Draw then shows nothing.
    angle = IsNA(angle_) ? NA : (angle_ / std::numbers::pi - std::floor(angle_ / std::numbers::pi)) * std::numbers::pi;
    series.push_back(std::make_unique<GrSeries>());
    displayCount = 0;
}

void XYAngleLineLayer::AssignAxes() { AssignOverlayAxis(this); }

void XYAngleLineLayer::CopyKindFrom(const GraphLayer& other) {
    if (const auto* from = dynamic_cast<const XYAngleLineLayer*>(&other)) {
        x0 = from->x0;
        y0 = from->y0;
        angle = from->angle;
        setting = from->setting;
    }
}

void XYAngleLineLayer::StoreKindFields() {
    graph_records::RecordBytes bytes;
    bytes.Double(x0);
    bytes.Double(y0);
    bytes.Double(angle);
    bytes.Byte(static_cast<uint8_t>(setting));
    kindFields = std::move(bytes.bytes);
    recordType = 84;
}

void XYAngleLineLayer::LoadKindFields() {
    FieldReader in(kindFields);
    const double x = in.Double(), y = in.Double(), a = in.Double();
    const int s = in.Byte();
    if (!in.ok()) return;
    x0 = x;
    y0 = y;
    // As stored: the angle was reduced into [0, pi) when the line was made.
    angle = a;
    setting = s;
}

void XYAngleLineLayer::Draw() {
    if (ErrorPending() || RenderCancelled() || !FirstLayerIsXY(graph) || IsNA(angle)) return;
    GraphLayer* first = graph->GetLayer(0);
    const int xSeries = first->FindRotatedSeries();
    if (xSeries < 0) return;
    // As for the fitted curve: x is the first layer's series 0, laid up the
    // plot when another series is the horizontal one.
    const bool swapped = xSeries != 0;
    const AxisScaleState* horizontalScale = SeriesScale(first, xSeries);
    const AxisScaleState* verticalScale = SeriesScale(this, 0);
    const AxisScaleState* xScale = swapped ? verticalScale : horizontalScale;
    const AxisScaleState* yScale = swapped ? horizontalScale : verticalScale;
    if (!xScale || !yScale || xScale->slope == 0 || yScale->slope == 0) return;
    const Rect plot = ExchangedPlot(graph, swapped ? 1 : 0);
    const auto range = [](const AxisScaleState& scale, double a, double b, double* low, double* high) {
        *low = CoordToValue(scale, a);
        *high = CoordToValue(scale, b);
        if (*low > *high) std::swap(*low, *high);
        const double grow = 0.004 * (*high - *low);
        *low -= grow;
        *high += grow;
    };
    double xLow, xHigh, yLow, yHigh;
    range(*xScale, plot.left, plot.right, &xLow, &xHigh);
    // Device coordinates grow downwards, so the bottom usually has the lower value; range swaps
    // the two if the scale runs the other way.
    range(*yScale, plot.bottom, plot.top, &yLow, &yHigh);
    const double dx = std::cos(angle), dy = -std::sin(angle);
    // Each end where the line meets the side of the X range, or, where that
    // lies beyond the Y range (or never comes), the bottom or top of it.
    const auto end = [&](double xEdge, double yEdge, double* x, double* y) {
        // The cosine of pi/2 is about 6e-17 in doubles, not 0; the threshold treats such a line as
        // vertical instead of dividing by that remnant.
        if (std::abs(dx) > 1e-12) {
            const double t = (xEdge - x0) / dx;
            *x = xEdge;
            *y = y0 + t * dy;
            if (*y >= yLow && *y <= yHigh) return;
        }
        const double t = std::abs(dy) > 1e-12 ? (yEdge - y0) / dy : 0;
        *x = x0 + t * dx;
        *y = yEdge;
    };
    double ax, ay, bx, by;
    end(xLow, yLow, &ax, &ay);
    end(xHigh, yHigh, &bx, &by);
    const int32_t a1 = xScale->ValueToCoord(ax), a2 = yScale->ValueToCoord(ay);
    const int32_t b1 = xScale->ValueToCoord(bx), b2 = yScale->ValueToCoord(by);
    // One end without a coordinate drops the whole line.
    if (a1 == OffScaleCoord || a2 == OffScaleCoord || b1 == OffScaleCoord || b2 == OffScaleCoord) return;
    GraphLine painter;
    MakeOverlayPainter(&painter, graph, this);
    painter.swapXY = swapped ? 1 : 0;
    painter.pen.Select(graph->GetDevice());
    painter.MoveTo(a1, a2);
    painter.LineTo(b1, b2);
}

XYEllipseLayer::XYEllipseLayer(Graph* graph, double cx, double cy, double varX, double covXY, double varY, double level,
                               double df, int style_)
    : GraphLayer(graph, kOverlayDrawPass), centreX(cx), centreY(cy), style(style_) {
    // The eigenvalues of the symmetric 2 x 2 matrix and the unit eigenvector
    // (c, s) of the one of larger magnitude, which for a covariance matrix
    // (no negative eigenvalue) is the larger.
    double larger = 0, smaller = 0, c = 1, s = 0;
    dlaev2_(&varX, &covXY, &varY, &larger, &smaller, &c, &s);
    // The squared distance that scales both radii: twice an F quantile with 2 and df degrees of
    // freedom, or its chi-square limit when df is very large or not positive.
    const double k = df > 0 && df < 100000 ? 2 * FDistQuantile(level, 2, df) : ChiSquareQuantile(level, 2);
    // Rounding can leave the smaller eigenvalue of a nearly singular matrix just below 0; the
    // floor keeps the square root defined and the ellipse collapses to a segment. Variances 4 and
    // 1 without covariance at level 0.95 give k = 5.99 and radii of about 2.45 and 4.90.
    radius1 = std::sqrt(k * std::max(0.0, smaller));
    radius2 = std::sqrt(k * std::max(0.0, larger));
    // Makes (sin(angle), cos(angle)) equal to (-c, -s), so radius2 in PointAt lies along the
    // eigenvector of the larger eigenvalue. For c = 1, s = 0 the angle is -pi/2 and the long axis
    // is horizontal.
    angle = -std::atan2(c, -s);
    series.push_back(std::make_unique<GrSeries>());
    series.push_back(std::make_unique<GrSeries>());
    displayCount = 2;
}

// The parameter t runs round the ellipse over 2 pi and is not the direction seen from the centre:
// t = 0 is an end of the radius1 axis, t = pi/2 an end of the radius2 axis.
void XYEllipseLayer::PointAt(double t, double* x, double* y) const {
    *x = centreX + radius1 * std::cos(angle) * std::cos(t) + radius2 * std::sin(angle) * std::sin(t);
    *y = centreY - radius1 * std::sin(angle) * std::cos(t) + radius2 * std::cos(angle) * std::sin(t);
}

void XYEllipseLayer::AssignAxes() {
    // With style 0 the axes already set for the two series stay as they are.
    if (!FirstLayerIsXY(graph) || style == 0) return;
    GraphLayer* first = graph->GetLayer(0);
    const int xIndex = std::max(0, first->FindRotatedSeries());
    GrAttributes* attributes = graph->GetAttributes();
    const int yIndex = xIndex == 0 ? 1 : 0;
    // Each ellipse series takes the axis of the first layer's series with the same index, so the
    // centre and radii are measured on the scales of the data they describe.
    attributes->GetElement(firstSeriesIndex + xIndex, 1)->effectiveAxis = static_cast<uint8_t>(SeriesAxis(first, xIndex));
    attributes->GetElement(firstSeriesIndex + yIndex, 1)->effectiveAxis = static_cast<uint8_t>(SeriesAxis(first, yIndex));
}

// Only widens the range passed in, so low and high must hold a valid start. The integer flag is
// cleared for every axis asked about, even one the ellipse does not use.
void XYEllipseLayer::UpdateAxisRange(int axis, double* low, double* high, int* allInteger) const {
    *allInteger = 0;
    if (!FirstLayerIsXY(graph)) return;
    const int xAxis = SeriesAxis(this, 0), yAxis = SeriesAxis(this, 1);
    if (axis != xAxis && axis != yAxis) return;
    const double ca = std::cos(angle), sa = std::sin(angle);
    // The extent of the ellipse along x (the orientation of series 0's axis) or y.
    if ((axis >= 2) == (xAxis >= 2)) {
        // The maximum over t of A cos t + B sin t is the root of A squared plus B squared, which
        // gives the exact half-width without walking the outline. Radii 2.45 and 4.90 at angle
        // -pi/2 reach 4.90 along x and 2.45 along y.
        const double d = std::sqrt(std::pow(radius1 * ca, 2) + std::pow(radius2 * sa, 2));
        *low = std::min(*low, centreX - d);
        *high = std::max(*high, centreX + d);
    } else {
        const double d = std::sqrt(std::pow(radius2 * ca, 2) + std::pow(radius1 * sa, 2));
        *low = std::min(*low, centreY - d);
        *high = std::max(*high, centreY + d);
    }
}

void XYEllipseLayer::CopyKindFrom(const GraphLayer& other) {
    if (const auto* from = dynamic_cast<const XYEllipseLayer*>(&other)) {
        centreX = from->centreX;
        centreY = from->centreY;
        radius1 = from->radius1;
        radius2 = from->radius2;
        angle = from->angle;
        style = from->style;
    }
}

void XYEllipseLayer::StoreKindFields() {
    graph_records::RecordBytes bytes;
    // Stores the derived radii and angle, not the variances, level and df, so a loaded ellipse
    // needs no quantile and cannot be rescaled to another level.
    for (double v : {centreX, centreY, radius1, radius2, angle}) bytes.Double(v);
    bytes.Byte(static_cast<uint8_t>(style));
    kindFields = std::move(bytes.bytes);
    recordType = 82;
}

void XYEllipseLayer::LoadKindFields() {
    FieldReader in(kindFields);
    double v[5];
    // Fills the array in stored order: centre x, centre y, radius1, radius2, angle.
    for (double& d : v) d = in.Double();
    const int s = in.Byte();
    if (!in.ok()) return;
    centreX = v[0];
    centreY = v[1];
    radius1 = v[2];
    radius2 = v[3];
    angle = v[4];
    style = s;
}

void XYEllipseLayer::Draw() {
    if (ErrorPending() || RenderCancelled() || !FirstLayerIsXY(graph)) return;
    const AxisScaleState* xScale = SeriesScale(this, 0);
    const AxisScaleState* yScale = SeriesScale(this, 1);
    if (!xScale || !yScale) return;
    // Series 0 on a vertical axis: its values run up the plot.
    const bool rotated = SeriesAxis(this, 0) < 2;
    GraphLine painter;
    MakeOverlayPainter(&painter, graph, this);
    painter.pen.Select(graph->GetDevice());
    const auto place = [&](double t, bool move) {
        double x, y;
        PointAt(t, &x, &y);
        int32_t a = xScale->ValueToCoord(x), b = yScale->ValueToCoord(y);
        // Exchanges the coordinates here, after each has been taken from its own scale, so this
        // painter's swapXY is left alone.
        if (rotated) std::swap(a, b);
        // A point off its scale is skipped without ending the outline.
        if (a == OffScaleCoord || b == OffScaleCoord) return;
        if (move) painter.MoveTo(a, b);
        else painter.LineTo(a, b);
    };
    place(0, true);
    // Steps of about one degree in radians, from 0 to 359; the first repeats the starting point.
    for (int k = 0; k < 360; ++k) place(k * 0.017453292522222223, false);
    // The last step stops one degree short, so a line back to t = 0 closes the outline.
    place(0, false);
}
