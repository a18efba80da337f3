// Text placement on the graph device: aligned and rotated texts, tab stops, and texts spaced out to a width.
#include <cmath>
#include <cstdlib>
#include <string>

#include "graph/device/graph_device.h"

namespace {

// Places text by splitting it into ever smaller pieces until each can go out through TextOut.
// DrawText moves the anchor for the alignment and passes stretched text to DrawStretchedText,
// which spreads the extra width over tabs, blanks and letters and draws each character through
// DrawTabbedText. DrawTabbedText in turn calls DrawStretchedText for a piece that has to be
// squeezed between tab stops. Widths come from the measurement log during a replay, so the calls
// that measure must keep the same order in both passes.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The characters from `cursor` to the next tab or the end. A tab that ends
// the piece sets `tabFollows` and is stepped over.
std::string_view NextTabPiece(std::string_view text, size_t* cursor, bool* tabFollows) {
    size_t start = *cursor;
    size_t tab = text.find('\t', start);
    if (tab == std::string_view::npos) {
        *cursor = text.size();
        *tabFollows = false;
        return text.substr(start);
    }
    *cursor = tab + 1;
    *tabFollows = true;
    // Text that ends in a tab yields one more, empty piece, so "a\t" gives "a" and then "".
    return text.substr(start, tab - start);
}

}  // namespace

void GraphDevice::DrawText(std::string_view text, int32_t x, int32_t y, int align, int angle, double stretch) {
    float a = static_cast<float>(angle * kRadiansPerDegree);
    int sigma = angle >= 0 ? 1 : -1;
    if (align == 1 || align == 2) {
        int32_t w = 0;
        // In a replay the recorded width is used and the context is not asked; otherwise the
        // stretched width is measured and recorded for a later replay.
        if (!ReplayNext(&w) && dc) {
            // A device without a context has no width to give: the text
            // then stays where it is, as if left-aligned.
            w = DeviceCoord(dc->GetTextExtent(text).width * stretch);
            Record(w);
        }
        if (align == 1) {
            // The anchor moves back by the whole width for 1 and by half for 2: at angle 0 a width
            // of 100 shifts x by 100 or 50.
            x -= DeviceCoord(std::cos(a) * w);
            y += DeviceCoord(std::sin(a) * sigma * w);
        } else {
            x += DeviceCoord(std::cos(a) * w * -0.5);
            y += DeviceCoord(std::sin(a) * sigma * w * 0.5);
        }
    }
    if (IsPostScript()) {
        TextOut(x, y, text);
        return;
    }
    if (!dc) return;
    if (stretch == 1) TextOut(x, y, text);
    else DrawStretchedText(x, y, text, 0, (angle < 0 ? angle + 360 : angle) * 10, stretch);
}

int32_t GraphDevice::MeasureTabbedText(std::string_view text, int tabUnits) {
    // Measuring runs the drawing loop with draw off, so both agree on where the tab stops fall.
    return DrawTabbedText(0, 0, text, tabUnits, 0, 0, 0);
}

int32_t GraphDevice::DrawTabbedText(int32_t x, int32_t y, std::string_view text, int tabUnits, int draw, int angleTenths,
                                    int tabExtra) {
    if (text.empty()) return 0;
    int d = angleTenths / 10;
    int c = ((d > 0 && d <= 90) || (d >= 270 && d < 360)) ? 1 : -1;
    int s = (d >= 180 && d < 360) ? 1 : -1;
    // At 0 degrees the pieces advance along x. At any other angle c is not zero and they advance
    // along y instead, towards smaller y below 180 degrees and larger y from there on.
    if (d == 0) c = s = 0;
    double a = d * kRadiansPerDegree;
    float ox = static_cast<float>(std::sin(a) * externalLeading);
    float oy = static_cast<float>(std::cos(a) * externalLeading);
    // Before the font is measured the digit width is 0: tab stops then
    // fall where each piece ends.
    int64_t step = static_cast<int64_t>(digitWidth) * (tabUnits > 1 ? tabUnits : 1);
    size_t cursor = 0;
    bool tabFollows = true;
    int64_t start = 0, end = 0, width = 0;
    while (tabFollows) {
        start = end;
        std::string_view piece = NextTabPiece(text, &cursor, &tabFollows);
        width = TextWidth(piece);
        end = start + width;
        // Rounds up to the next tab stop: with a step of 56 an end at 60 moves to 112, while an
        // end at 56 stays.
        if (step > 0) end = (end + step - 1) / step * step;
        // Added after the rounding, so a negative extra can leave a cell narrower than its text,
        // which the squeeze below handles.
        if (tabFollows) end += tabExtra;
        if (!draw || piece.empty()) continue;
        int32_t px = DeviceCoord(static_cast<double>(x) + (c == 0 ? start : 0) + ox);
        int32_t py = DeviceCoord(static_cast<double>(y) + static_cast<double>(start * s) + oy);
        if (width > 10 && end - start < width) {
            // The piece holds no tab, so the nested call passes a tab extra of 0 and cannot come
            // back to this branch.
            DrawStretchedText(px, py, piece, tabUnits, angleTenths, double(end - start) / double(width));
        } else {
            TextOut(px, py, piece);
        }
    }
    // The last piece counts with its natural width, not rounded up to a stop.
    return DeviceCoord(static_cast<double>(start + width));
}

int32_t GraphDevice::DrawStretchedText(int32_t x, int32_t y, std::string_view text, int tabUnits, int angleTenths,
                                       double stretch) {
    const int length = static_cast<int>(text.size());
    // Cases with nothing to spread are drawn plainly. Ruling out texts shorter than two characters
    // also keeps the number of gaps at 1 or more.
    if ((kind != kDeviceWindow && metafileKern == 0) || stretch == 0 || (stretch == 1 && kind == kDeviceWindow) ||
        (stretch == 1 && length < 4) || length < 2)
        return DrawTabbedText(x, y, text, tabUnits, 1, angleTenths, 0);

    const int32_t natural = MeasureTabbedText(text, tabUnits);
    double rawExtra = (stretch - 1) * natural;
    // Rounds away from zero, so that a fraction of a unit still counts: 1.9 becomes 2 and -1.9
    // becomes -2.
    float extra = static_cast<float>(rawExtra > 0 ? std::ceil(rawExtra) : std::floor(rawExtra));
    const int sigma = extra >= 0 ? 1 : -1;
    const int gaps = length - 1;
    int blanks = 0, tabs = 0;
    for (char ch : text) {
        blanks += ch == ' ';
        tabs += ch == '\t';
    }
    if (tabs > 0)
        return DrawTabbedText(x, y, text, tabUnits, 1, angleTenths, static_cast<int>(extra / tabs));

    int blankStep = 0, letterStep = 0;
    // Once there is a unit for every gap, each gap gets one first: 25 extra units over 10 gaps
    // leave 15.
    if (std::fabs(extra) >= gaps) {
        blankStep = letterStep = 1;
        extra -= static_cast<float>(gaps * sigma);
    }
    int blankUnits = 0;  // single units still owed to blanks, from the first on
    bool letterPass = true;
    if (blanks > 0 && extra != 0) {
        // A blank may change by just under half its width: a blank 8 wide by 3 units.
        int cap = TextWidth(" ") / 2 - 1;
        if (cap < 0) cap = 0;
        int share = static_cast<int>(std::fabs(extra) / blanks);
        if (blankStep + share > cap) share = cap > blankStep ? cap - blankStep : 0;
        blankStep += share;
        extra -= static_cast<float>(blanks * sigma * share);
        // Blanks still below the cap take the whole rest as single units and the letters get no
        // more. With 15 units left, 2 blanks and a cap of 9, each blank goes from 1 to 8 and the
        // first takes the last unit.
        if (blankStep < cap) {
            blankUnits = static_cast<int>(std::fabs(extra));
            extra = 0;
            letterPass = false;
        }
    }
    int leftover = 0, period = 0;
    const int letters = gaps - blanks;
    if (letterPass && extra != 0 && letters > 0) {
        letterStep += static_cast<int>(std::fabs(extra) / letters);
        leftover = std::abs(static_cast<int>(extra)) % letters;
        // The period is in tenths of a letter. With 11 units for 8 letters each gets 1, and the 3
        // left over give a period of 26; as the counter grows by 10 a letter, the third, sixth and
        // eighth letters take them if none is held.
        if (leftover > 0) period = letters * 10 / leftover;
    }

    const double a = (angleTenths / 10) * kRadiansPerDegree;
    const float cosA = static_cast<float>(std::cos(a)), sinA = static_cast<float>(std::sin(a));
    // The position is kept in floating point, so that truncation to device units does not add up
    // from character to character.
    float px = static_cast<float>(x), py = static_cast<float>(y);
    int counter = 0;
    bool afterWidenedBlank = false;
    for (int i = 0; i < length; ++i) {
        int32_t drawn = DrawTabbedText(DeviceCoord(px), DeviceCoord(py), text.substr(static_cast<size_t>(i), 1), tabUnits, 1,
                                       angleTenths, 0);
        px += drawn * cosA;
        py -= drawn * sinA;
        int moved;
        if (text[static_cast<size_t>(i)] == ' ') {
            moved = blankStep;
            if (blankUnits > 0) {
                ++moved;
                --blankUnits;
            }
            afterWidenedBlank = moved > 0;
        } else {
            moved = letterStep;
            counter += 10;
            // A letter right after a widened blank is passed over when extra units are sparse; the
            // counter keeps its value, so a following letter takes the unit.
            bool held = afterWidenedBlank && period >= 15;
            if (period > 0 && counter >= period && leftover > 0 && !held) {
                counter -= period;
                --leftover;
                ++moved;
            }
            afterWidenedBlank = false;
        }
        px += sigma * moved * cosA;
        py -= sigma * moved * sinA;
    }
    return DeviceCoord(natural * stretch);
}
