// Label geometry of turned axis labels.
#include "graph/axes/axis_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/device/graph_device.h"

// The degrees of an angle code (1 is 90, 7 level, 13 -90; 0 automatic, level).
int AngleCodeDegrees(int code) { return code == 0 ? 0 : 105 - 15 * code; }

// The angle of the label's text against the axis' direction across the
// frame: |a| on the bottom and top axes, 90 - |a| on the left and right.
double LabelAngleRadians(int degrees, int axis) {
    const int a = std::abs(degrees);
    return (axis >= 2 ? a : 90 - a) * M_PI / 180;
}

// How far a label's cell turned by `degrees` reaches across the axis.
double LabelDepth(double textWidth, double textHeight, int degrees, int axis) {
    const double r = std::abs(degrees) * M_PI / 180;
    return axis >= 2 ? textWidth * std::sin(r) + textHeight * std::cos(r) : textWidth * std::cos(r) + textHeight * std::sin(r);
}

// The room a label takes along the axis when labels are thinned: its width
// (and a little) when its text runs along the axis, else its height over
// the sine of its angle against the axis.
double LabelExtentAlong(const GraphDevice& device, double textWidth, int degrees, int axis) {
    const bool along = axis >= 2 ? degrees == 0 : std::abs(degrees) == 90;
    if (along) return textWidth + 0.4 * device.digitWidth;
    const double height = device.lineHeight - 2.0 / 3 * (device.internalLeading + device.externalLeading);
    return height / std::sin(LabelAngleRadians(degrees, axis));
}

// Where a label turned by `degrees` (-90 to 90) is drawn from (its cell's
// top-left corner before turning) so that it stands at `pos` along the
// axis, beyond `edge` (the frame edge moved out by the label offset) across
// it. Half the letters' height above the descent brings the label's middle
// onto `pos`; the internal leading, which sits above the letters, is
// stepped across.
std::pair<double, double> PlaceAxisLabel(const GraphDevice& device, double textWidth, int degrees, int axis, double pos,
                                         double edge) {
    const double r = LabelAngleRadians(degrees, axis);
    const double w = textWidth;
    const double h = device.lineHeight - device.internalLeading - device.externalLeading;
    const double A = w * std::cos(r), B = h * std::sin(r), C = w * std::sin(r), D = h * std::cos(r);
    const double d = axis < 2 && degrees == 0 ? 0.6 : 0.5;
    double t = (h - device.descent) * (1 - d);
    if ((axis < 2 && degrees >= 0) || (axis == 2 && degrees != 90) || (axis == 3 && degrees == 90)) t += device.descent;
    const double u = r == 0 ? w * (1 - d) : t * std::sin(r);
    const int column = degrees == 0 ? 0 : degrees == 90 ? 2 : degrees == -90 ? 4 : degrees > 0 ? 1 : 3;
    double x = 0, y = 0;
    switch (axis) {
    case 0: {
        const double xs[] = {edge - w, edge - C, edge, edge - D - C, edge - h};
        const double ys[] = {pos - (h - u), pos - (B + A - u), pos - (w - u), pos - u + A, pos + u};
        x = xs[column];
        y = ys[column];
        break;
    }
    case 1: {
        const double xs[] = {edge, edge, edge, edge + D, edge + h};
        const double ys[] = {pos - (h - u), pos - (B - u), pos + u, pos - u, pos - (w - u)};
        x = xs[column];
        y = ys[column];
        break;
    }
    case 2: {
        const double xs[] = {pos - u, pos - (B + A - u), pos - u, pos + B - u, pos + h - u};
        const double ys[] = {edge, edge + C, edge + w, edge, edge};
        x = xs[column];
        y = ys[column];
        break;
    }
    default: {
        const double xs[] = {pos - u, pos + u - A, pos + h - u, pos - u, pos - u};
        const double ys[] = {edge - h, edge - D - C, edge - w, edge - D, edge};
        x = xs[column];
        y = ys[column];
        break;
    }
    }
    const int rounded = (degrees + 7 * (degrees > 0 ? 1 : degrees < 0 ? -1 : 0)) / 15 * 15;
    const double m = std::abs(rounded) * M_PI / 180;
    double dx = std::sin(m) * device.internalLeading, dy = std::cos(m) * device.internalLeading;
    if (std::abs(rounded) > 0 && std::abs(rounded) < 90) {
        dx /= 2;
        dy /= 2;
    }
    if (rounded == -90 && axis < 2) dx /= 2;
    if (rounded == 0) dy -= 1;
    if ((rounded < 0 && (axis == 0 || axis == 3)) || (rounded > 0 && (axis == 1 || axis == 2))) dx = -dx;
    return {std::round(x + dx), std::round(y - dy)};
}

void TextFitter::Setup(int labelCharacters, bool hasGroupLabels, int32_t digitWidth, GraphDevice* target) {
    device = target;
    available = static_cast<double>(labelCharacters) * digitWidth;
    if (hasGroupLabels || !device) return;
    // A blank narrower than 4 units would round its half away: one unit then.
    const int32_t blank = device->TextWidth(" ");
    available += (blank < 4 ? 1 : blank / 2.0) + 1;
}

double TextFitter::Shrink(std::string_view text) const {
    if (!device || text.empty()) return 1;
    const double width = device->TextWidth(text);
    return width > available && width > 0 ? std::max(0.0, available / width) : 1;
}
