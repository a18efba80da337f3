// The fixed 96-dpi measuring device and the choice of the screen's metrics.
#include "ui/kit/device_metrics.h"

#include <algorithm>
#include <cstdlib>

// Answers the kit's questions about fonts, system metrics and work areas from plain numbers, so
// that layouts come out the same without a display. MakeFont turns points into a negative pixel
// height with integer arithmetic: 8 points at 96 pixels per inch give -(768 / 72) = -10. The
// measuring methods of FixedMetrics96 work from that height through CharHeight and CharWidth, and
// its screen answers come from public fields that a caller may change. ScreenMetrics picks the
// registered device or a built-in fixed one.
UiFont DeviceMetrics::MakeFont(const FontDescription& description) const {
    UiFont font;
    font.description = description;
    font.pixelHeight = -(LogicalPixelsPerInch() * description.height / 72);
    return font;
}

// Drops the sign of the made height. A height of 0 counts as 1, so no character gets an empty
// extent.
int FixedMetrics96::CharHeight(const UiFont& font) {
    int height = std::abs(font.pixelHeight);
    return height > 0 ? height : 1;
}

int FixedMetrics96::CharWidth(const UiFont& font) { return std::max(1, CharHeight(font) / 2); }

FontTextMetrics FixedMetrics96::MeasureFont(const UiFont& font) const {
    FontTextMetrics metrics;
    metrics.height = CharHeight(font);
    metrics.externalLeading = CharHeight(font) / 5;
    metrics.averageCharWidth = CharWidth(font);
    return metrics;
}

int FixedMetrics96::TextWidth(const UiFont& font, const char* text, int n) const {
    if (!text || n <= 0) return 0;
    // The characters themselves are not looked at: four of them at pixel height -10 give 4 * 5 =
    // 20.
    return n * CharWidth(font);
}

int FixedMetrics96::TextHeight(const UiFont& font) const { return CharHeight(font); }

int FixedMetrics96::Metric(SystemMetric metric) const {
    switch (metric) {
        case SystemMetric::kCaptionHeight: return captionHeight;
        case SystemMetric::kFrameHeight: return frameHeight;
        case SystemMetric::kDialogFrameWidth: return dialogFrameWidth;
        case SystemMetric::kVerticalScrollWidth: return verticalScrollWidth;
        case SystemMetric::kVerticalThumbHeight: return verticalThumbHeight;
        case SystemMetric::kScreenWidth: return screenWidth;
        case SystemMetric::kScreenHeight: return screenHeight;
    }
    return 0;
}

bool FixedMetrics96::SystemWorkArea(UiRect* area) const {
    if (!workAreaAvailable) return false;
    *area = workArea;
    return true;
}

namespace {

int Overlap(const UiRect& a, const UiRect& b) {
    int width = std::min(a.right, b.right) - std::max(a.left, b.left);
    int height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides must be positive, since two negative ones would multiply to a positive area.
    return (width > 0 && height > 0) ? width * height : 0;
}

// Distance between the rectangles along both axes (0 when they touch).
long long Distance(const UiRect& a, const UiRect& b) {
    long long dx = std::max({0, b.left - a.right, a.left - b.right});
    long long dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

}  // namespace

bool FixedMetrics96::MonitorWorkAreaNear(const UiRect& rect, UiRect* area) const {
    if (!monitorFunctions) return false;
    if (monitors.empty()) {
        *area = workArea;
        return true;
    }
    // The monitor that holds most of the rectangle, or else the nearest.
    const Monitor* best = &monitors.front();
    // Starting at -1 lets the first monitor win even with no overlap, so bestDistance is real
    // before it is compared.
    int bestOverlap = -1;
    long long bestDistance = -1;
    for (const Monitor& monitor : monitors) {
        int overlap = Overlap(rect, monitor.bounds);
        long long distance = Distance(rect, monitor.bounds);
        // Distance decides just between monitors that miss the rectangle; on a tie the earlier one
        // stays.
        if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = &monitor;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    *area = best->workArea;
    return true;
}

namespace {

FixedMetrics96& DefaultScreen() {
    static FixedMetrics96 screen;
    return screen;
}

// Borrowed, so it must stay alive while registered; null brings back the default screen.
DeviceMetrics* registeredScreen = nullptr;

}  // namespace

DeviceMetrics& ScreenMetrics() { return registeredScreen ? *registeredScreen : DefaultScreen(); }

void SetScreenMetrics(DeviceMetrics* metrics) { registeredScreen = metrics; }
