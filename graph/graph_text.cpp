// Text objects on graphs: auto size, lines, the block's place beside the frame, and drawing, turned beside the frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/text/current_error.h"
#include "graph/graph.h"

namespace {

constexpr size_t kMaxTextLines = 30;

int EscapementOf(int positionCode, int current) {
    switch (positionCode) {
    case 0: return 900;
    case 1: return 2700;
    case 2: case 3: return 0;
    default: return current;
    }
}

// A line's width on the device: with tabs, as its pieces stand at the tab
// stops of tabUnits digit widths.
double LineWidth(GraphDevice* device, const std::string& line, int tabUnits) {
    if (line.find('\t') == std::string::npos) return device->TextWidth(line);
    return device->MeasureTabbedText(line, tabUnits);
}

}  // namespace

int AutoSizedPoints(int points, bool outermostMultiple, int leafGraphs) {
    const int c = std::max(points, 9);
    int d = std::max(c / 6, 2);
    if (outermostMultiple) d += 2 + 2 * ((leafGraphs > 25 ? 1 : 0) + (leafGraphs > 9 ? 1 : 0));
    const int size = c + d;
    return c < 13 ? size : size - size % 2;
}

std::vector<std::string> GrTextObject::Lines() const {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size() && lines.size() < kMaxTextLines; ++i) {
        const char ch = text[i];
        if (ch == '\0') break;
        if (ch == '\r') {
            lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
            line.clear();
            ++i;  // the line feed after it
            continue;
        }
        line += ch;
    }
    if (lines.size() < kMaxTextLines && !line.empty()) lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return lines;
}

void GrTextObject::Remove() {
    Graph* graph = GetParentGraph();
    if (graph && (graph->GetAttributes()->Pair(0).type & 0xF) == 1 &&
        (graph->GetChild(kBottomAxisTitleEntry) == this || graph->GetChild(kLeftAxisTitleEntry) == this))
        graph->SetOption(13, 0);
    RemoveFromParent();
}

void GrTextObject::Measure() {
    Graph* graph = GetParentGraph();
    if (!graph || ErrorPending()) return;
    if (autoSize == 1) {
        autoSize = 2;
        const GraphFont* own = GetOwnFont() ? GetOwnFont() : GetFont();
        const int points = own ? std::abs(own->height) * 72 / 7200 : 10;
        Graph* root = graph->GetRootGraph();
        const bool outermost = graph->IsMultiple() && root == graph;
        Graph::SetTextFontSize(this, AutoSizedPoints(points, outermost, outermost ? graph->CountLeafGraphs() : 0));
    }
    const double sx = graph->horizontalScale, sy = graph->verticalScale;
    if (sx <= 0 || sy <= 0) return;
    const int escapement = EscapementOf(positionCode, font ? font->escapement : 0);
    if (font) font->escapement = static_cast<int16_t>(escapement);
    const int rotation = escapement == 900 ? -1 : escapement == 2700 ? 1 : 0;
    GraphDevice* device = graph->GetDevice();
    // Upright on the device: the lines are turned as they are drawn.
    SelectDeviceFont(0, 0);
    const double lineHeight = device->lineHeight;
    const std::vector<std::string> lines = Lines();
    double widest = 0;
    size_t characters = 1;
    for (const std::string& line : lines)
        if (!line.empty()) {
            const double w = LineWidth(device, line, format);
            if (w > widest) {
                widest = w;
                characters = line.size();
            }
        }
    double blockHeight = lines.size() * lineHeight / sy;
    double blockWidth = widest / sx;
    if (textWidth > 0 && !(textWidth <= 0.2 * blockWidth || textWidth > 4 * blockWidth)) blockWidth = textWidth;
    else textWidth = -static_cast<int32_t>(blockWidth * (1 + 0.001 / static_cast<double>(characters)));
    if (rotation != 0) std::swap(blockWidth, blockHeight);
    double gapFromFrame = std::trunc(graph->GetSizeFactor() * graph->GetAttributes()->frameHeight * 72 / 18);
    if (boxed) {
        double m1 = 0.0625 * lineHeight / sy + 300, m2 = 0.25 * lineHeight / sy + 300;
        if (rotation != 0) std::swap(m1, m2);
        gapFromFrame += m1 / 4;
        blockHeight += 2 * m1;
        blockWidth += 2 * m2;
    }
    width = static_cast<int32_t>(blockWidth);
    height = static_cast<int32_t>(blockHeight);
    if (lines.empty()) width = height = 0;
    // The outer edges of the frame with its axis labels.
    int32_t left = 0, top = 0, right = graph->width, bottom = graph->height;
    for (int n = 0; n < kFixedChildCount - 1 && n < graph->GetChildCount(); ++n)
        if (const GraphObject* child = graph->GetChild(n)) {
            if (child == this || (child->width == 0 && child->height == 0)) continue;
            left = std::min(left, child->x);
            top = std::min(top, child->y);
            right = std::max(right, child->x + child->width);
            bottom = std::max(bottom, child->y + child->height);
        }
    if (graph->IsMultiple()) {
        // A multiple graph's edges are its members' with their own titles
        // and labels, so that its title stands clear of the first row's.
        for (int n = 0; n < graph->GetChildCount(); ++n) {
            const Graph* member = GraphObject::CastToGraph(graph->GetChild(n));
            if (!member) continue;
            for (int m = 0; m < member->GetChildCount(); ++m) {
                GraphObject* part = member->GetChild(m);
                if (!part || (part->width == 0 && part->height == 0) || GraphObject::CastToGraph(part)) continue;
                left = std::min(left, member->x + part->x);
                top = std::min(top, member->y + part->y);
                right = std::max(right, member->x + part->x + part->width);
                bottom = std::max(bottom, member->y + part->y + part->height);
            }
        }
    }
    const int32_t g = static_cast<int32_t>(gapFromFrame);
    switch (positionCode) {
    case 3:
        y = static_cast<int32_t>(std::min<double>(top, -0.3 * lineHeight / sy)) - g - height;
        x = (graph->width - width) / 2;
        break;
    case 2:
        y = bottom + g;
        x = (graph->width - width) / 2;
        break;
    case 0:
        x = left - g - width;
        y = (graph->height - height) / 2;
        break;
    case 1:
        x = right + g;
        y = (graph->height - height) / 2;
        break;
    default: break;
    }
}

void GrTextObject::Draw() {
    Graph* graph = GetParentGraph();
    if (!graph || ErrorPending()) return;
    GraphDevice* device = graph->GetDevice();
    const std::vector<std::string> lines = Lines();
    if (!device->GetDC() || lines.empty()) return;
    const double sx = graph->horizontalScale, sy = graph->verticalScale;
    // The side sets the turn as it does for the layout, for a text of no
    // font of its own too.
    const int escapement = EscapementOf(positionCode, font ? font->escapement : 0);
    const int rotation = escapement == 900 ? -1 : escapement == 2700 ? 1 : 0;
    // Upright on the device: the lines are turned as they are drawn.
    SelectDeviceFont(0, 0);
    const double lineHeight = device->lineHeight;
    std::vector<double> widths;
    double widest = 0;
    for (const std::string& line : lines) {
        widths.push_back(line.empty() ? 0 : LineWidth(device, line, format));
        widest = std::max(widest, widths.back());
    }
    // The run of the lines: the stored width when the user set one. Tab
    // stops fall on whole digit widths of this device, which can lay a line
    // out wider than it measured: such a block is held to its measured width.
    bool tabbed = false;
    for (const std::string& line : lines) tabbed = tabbed || line.find('\t') != std::string::npos;
    double run = textWidth > 0 ? std::round(textWidth * sx) : widest;
    if (textWidth < 0 && tabbed) run = std::min(run, std::floor(-textWidth * sx));
    const double factor = widest > 0 && (textWidth > 0 || run < widest) ? run / widest : 1;
    int32_t absoluteX, absoluteY;
    GetAbsolutePosition(&absoluteX, &absoluteY);
    double x0 = absoluteX * sx, y0 = absoluteY * sy;
    if (boxed) {
        const double m1 = std::floor((0.0625 * lineHeight / sy + 300) * sy), m2 = std::floor((0.25 * lineHeight / sy + 300) * sx);
        const Rect box{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x0 + width * sx) + 1,
                       static_cast<int32_t>(y0 + height * sy) + 1};
        device->FillRect(box, boxFillColor);
        GraphPen pen(platform::kPenSolid, graph->frameLineDeviceWidth, boxFrameColor, device);
        pen.Select(device);
        device->MoveTo(box.left, box.top);
        device->LineTo(box.right, box.top);
        device->LineTo(box.right, box.bottom);
        device->LineTo(box.left, box.bottom);
        device->LineTo(box.left, box.top);
        x0 += rotation == 0 ? m2 : m1;
        y0 += rotation == 0 ? m1 : m2;
    }
    if (rotation == -1) y0 += run;
    device->SetTextColor(textColor);
    // The widths were taken along the lines; a text beside the frame is
    // drawn in its font turned by its escapement, so that it reads up (or
    // down) the side instead of running across the plot.
    if (rotation != 0) SelectDeviceFont(0, escapement);
    if (deviceFont) deviceFont->Select(device);
    for (size_t k = 0; k < lines.size(); ++k) {
        if (widths[k] <= 0) continue;
        const double f = factor < 1 && lines.size() >= 2 && widths[k] < widest ? std::min(1.0, run / widths[k]) : factor;
        const double offset = justification == 0 ? 0 : justification == 1 ? run - f * widths[k] : (run - f * widths[k]) / 2;
        const double step = static_cast<double>(k) * lineHeight;
        double px = x0 + offset, py = y0 + step;
        if (rotation == -1) {
            px = x0 + step;
            py = y0 - offset;
        } else if (rotation == 1) {
            px = x0 + width * sx - step;
            py = y0 + offset;
        }
        const int angle = rotation == 0 ? 0 : rotation == -1 ? 90 : -90;
        if (lines[k].find('\t') == std::string::npos) {
            device->DrawText(lines[k], static_cast<int32_t>(px), static_cast<int32_t>(py), 0, angle, f);
        } else {
            // A tab moves what follows it to the next stop of the text's
            // tab step, so that columns of labels and values line up.
            const int tenths = (angle < 0 ? angle + 360 : angle) * 10;
            if (f == 1) device->DrawTabbedText(static_cast<int32_t>(px), static_cast<int32_t>(py), lines[k], format, 1, tenths, 0);
            else device->DrawStretchedText(static_cast<int32_t>(px), static_cast<int32_t>(py), lines[k], format, tenths, f);
        }
    }
}
