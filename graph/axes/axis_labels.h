// Where axis labels stand when their text is turned: angles, the room a turned label takes across and along its axis, and its drawing point.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

class GraphDevice;

// Axes are numbered 0 left, 1 right, 2 bottom, 3 top; angles are degrees
// from -90 to 90, counter-clockwise as the label is read on the bottom and
// right axes (the left and top axes turn their text the other way).

// The degrees of an angle code (1 is 90, 7 level, 13 -90; 0 automatic, level).
int AngleCodeDegrees(int code);
// The angle of a label's text against the direction across the axis: |a|
// on the bottom and top axes, 90 - |a| on the left and right (radians).
double LabelAngleRadians(int degrees, int axis);
// How far a label's cell (textWidth by textHeight) turned by `degrees`
// reaches across the axis.
double LabelDepth(double textWidth, double textHeight, int degrees, int axis);
// The room a label takes along the axis when labels are thinned: its width
// and a little when its text runs along the axis, else the letters' height
// over the sine of its angle against the axis.
double LabelExtentAlong(const GraphDevice& device, double textWidth, int degrees, int axis);
// The point (its cell's top-left corner before turning) from which a label
// of `textWidth` in the device's selected font is drawn so that it stands
// at `pos` along the axis, beyond `edge` across it (the frame edge moved
// out by the label's offset); rounded to whole device units.
std::pair<double, double> PlaceAxisLabel(const GraphDevice& device, double textWidth, int degrees, int axis, double pos,
                                         double edge);

// Squeezes observation labels into the room the axis measured for them:
// `labelCharacters` digit widths (the widest label, rounded up), with half a
// blank and a unit of slack when no group row stands beside them. A label
// wider than that is drawn narrowed, never clipped.
class TextFitter {
public:
    void Setup(int labelCharacters, bool hasGroupLabels, int32_t digitWidth, GraphDevice* device);
    // The factor (at most 1) that brings `text`, in the device's selected
    // font, within the available width; 1 for empty text.
    double Shrink(std::string_view text) const;
    double AvailableWidth() const { return available; }

private:
    GraphDevice* device = nullptr;
    double available = 0;
};
