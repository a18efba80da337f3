// The window models' Canvas over a QPainter: what a pane model paints on
// the recording canvas in tests, it paints here on the screen. And the
// screen's measures: the models lay their text out in the fonts that the
// canvas then draws, so that what they measure is what shows.
#pragma once

#include <QFont>

#include <memory>

#include "ui/kit/canvas.h"
#include "ui/kit/device_metrics.h"

class QFontMetrics;
class QPainter;

// The Qt font that draws a made font: its face, its character height in
// pixels, its weight and slant.
QFont QtFontOf(const UiFont& font);

class QtCanvas : public Canvas {
public:
    // The painter stays the caller's and must outlive the canvas.
    explicit QtCanvas(QPainter& painter) : painter_(painter) {}

    void FillRect(const UiRect& rect, CanvasColour colour) override;
    void Line(int x0, int y0, int x1, int y1, CanvasColour colour, int width) override;
    void FrameRect(const UiRect& rect, CanvasColour colour, int width) override;
    void FillTriangle(CanvasPoint a, CanvasPoint b, CanvasPoint c, CanvasColour colour) override;
    void FillCircle(int x, int y, int radius, CanvasColour colour) override;
    void SetFont(const UiFont& font) override;
    void Text(int x, int y, const std::string& text, CanvasColour colour, const UiRect& clip) override;
    void XorFrame(const UiRect& rect, CanvasColour colour, int width) override;

private:
    QPainter& painter_;
};

// The screen as Qt sees it: text measured in the fonts QtCanvas draws, at
// the primary screen's logical resolution; the style's caption, frame and
// scroll bar sizes; the screens' work areas. Needs the application object.
class QtScreenMetrics : public DeviceMetrics {
public:
    QtScreenMetrics();
    ~QtScreenMetrics() override;
    int LogicalPixelsPerInch() const override;
    FontTextMetrics MeasureFont(const UiFont& font) const override;
    int TextWidth(const UiFont& font, const char* text, int n) const override;
    int TextHeight(const UiFont& font) const override;
    int Metric(SystemMetric metric) const override;
    bool SystemWorkArea(UiRect* area) const override;
    bool HasMonitorFunctions() const override { return true; }
    bool MonitorWorkAreaNear(const UiRect& rect, UiRect* area) const override;

private:
    // The metrics of the font measured last: a table or a text window
    // measures one font many times over.
    const QFontMetrics& MetricsOf(const UiFont& font) const;
    mutable UiFont last_;
    mutable std::unique_ptr<QFontMetrics> lastMetrics_;
};

// Registers Qt's screen as the metrics the models measure with for the
// scope's life, and the one registered before it again at the end.
class ScopedQtScreenMetrics {
public:
    ScopedQtScreenMetrics();
    ~ScopedQtScreenMetrics();
    ScopedQtScreenMetrics(const ScopedQtScreenMetrics&) = delete;
    ScopedQtScreenMetrics& operator=(const ScopedQtScreenMetrics&) = delete;

private:
    QtScreenMetrics metrics_;
    DeviceMetrics* previous_;
};
