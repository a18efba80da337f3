// The measuring side of a display, as the window and dialog model needs it:
// fonts and text extents, system metrics, the screen and its monitors. The
// layout arithmetic of dialogs, message boxes, windows and the status bar is
// written over this interface, so it runs the same with or without a display.
#pragma once

#include <string>
#include <vector>

// A rectangle in pixels; right and bottom are exclusive.
struct UiRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return left > right || top > bottom; }
    bool operator==(const UiRect& other) const = default;
};

inline UiRect MakeRect(int left, int top, int width, int height) {
    return UiRect{left, top, left + width, top + height};
}

// A font as the settings and dialogs describe it: the height in points (a
// negative or positive size as the user chose it; fonts are made at
// -(pixels per inch x points / 72)), and the attributes that decide whether
// two descriptions name the same font.
struct FontDescription {
    std::string faceName = "Sans";
    int height = 8;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 400;
    int italic = 0;
    int underline = 0;
    int strikeOut = 0;
    int charSet = 0;
    int outPrecision = 0;
    int clipPrecision = 0;
    int quality = 0;
    int pitchAndFamily = 0;
};

// What text metrics of a made font tell.
struct FontTextMetrics {
    int height = 0;
    int externalLeading = 0;
    int averageCharWidth = 0;
};

enum class SystemMetric {
    kCaptionHeight,
    kFrameHeight,
    kDialogFrameWidth,
    kVerticalScrollWidth,
    kVerticalThumbHeight,
    kScreenWidth,
    kScreenHeight,
};

// A made font: its description and its pixel height (negative: character
// height, as the window system takes it).
struct UiFont {
    FontDescription description;
    int pixelHeight = 0;
};

class DeviceMetrics {
public:
    virtual ~DeviceMetrics() = default;

    virtual int LogicalPixelsPerInch() const = 0;
    virtual FontTextMetrics MeasureFont(const UiFont& font) const = 0;
    // Width of the first n characters of text in the font, in pixels.
    virtual int TextWidth(const UiFont& font, const char* text, int n) const = 0;
    // Height of a line of text in the font (the extent's height).
    virtual int TextHeight(const UiFont& font) const = 0;
    virtual int Metric(SystemMetric metric) const = 0;
    // The work area of the system (the screen less the task bar); false when
    // the query fails.
    virtual bool SystemWorkArea(UiRect* area) const = 0;
    // Whether monitors can be asked for; without them dialogs stay inside
    // the main frame.
    virtual bool HasMonitorFunctions() const = 0;
    // The work area of the monitor nearest to the rectangle; false when the
    // query fails.
    virtual bool MonitorWorkAreaNear(const UiRect& rect, UiRect* area) const = 0;

    // The font made from a description at -(pixels per inch x points / 72).
    UiFont MakeFont(const FontDescription& description) const;
};

// A fixed screen for tests and headless runs: 96 pixels per inch, fonts
// whose every character is half the character height wide (at least 1), an
// external leading of a fifth of the height, and a 1920 x 1080 screen whose
// work area leaves 40 pixels for the task bar. Monitors can be added.
class FixedMetrics96 : public DeviceMetrics {
public:
    struct Monitor {
        UiRect bounds;
        UiRect workArea;
    };

    int LogicalPixelsPerInch() const override { return 96; }
    FontTextMetrics MeasureFont(const UiFont& font) const override;
    int TextWidth(const UiFont& font, const char* text, int n) const override;
    int TextHeight(const UiFont& font) const override;
    int Metric(SystemMetric metric) const override;
    bool SystemWorkArea(UiRect* area) const override;
    bool HasMonitorFunctions() const override { return monitorFunctions; }
    bool MonitorWorkAreaNear(const UiRect& rect, UiRect* area) const override;

    // Character height in pixels of a made font.
    static int CharHeight(const UiFont& font);
    static int CharWidth(const UiFont& font);

    int captionHeight = 23;
    int frameHeight = 4;
    int dialogFrameWidth = 3;
    int verticalScrollWidth = 17;
    int verticalThumbHeight = 17;
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool workAreaAvailable = true;
    UiRect workArea{0, 0, 1920, 1040};
    bool monitorFunctions = true;
    // Without monitors listed, the one monitor is the screen with the work
    // area above.
    std::vector<Monitor> monitors;
};

// The metrics that the kit measures with (the screen's); a fixed 96-dpi set
// until a display registers its own. The registered object is not owned.
DeviceMetrics& ScreenMetrics();
void SetScreenMetrics(DeviceMetrics* metrics);
