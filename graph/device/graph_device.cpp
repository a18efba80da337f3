// The graph drawing device: attachment, measurement and its log, drawing state, primitives, gradients and clipping.
#include "graph/device/graph_device.h"

#include <cassert>
#include <cmath>
#include <string>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/device/colour_conversion.h"
#include "graph/device/picture_writer.h"

using platform::BlueOf;
using platform::GreenOf;
using platform::RedOf;
using platform::Rgb;

namespace {

// Texts that the text engine can no longer measure or draw (Pango stopped
// by a fatal error of its own) fail the drawing with the engine's reason,
// once a command; the drawing stops at the pending error.
void ReportStoppedTexts() {
    // An error already pending keeps its own message; the engine's reason does not replace it.
    if (ErrorPending()) return;
    const std::string failure = platform::TextEngineFailure();
    if (!failure.empty()) SetErrorWithChars(kErrorTextsNotDrawn, "", failure.c_str());
}

}  // namespace

// Truncates towards zero, so 2.9 gives 2 and -2.9 gives -2. NaN becomes 0 and values beyond the
// limit are held at it before the cast, because converting a double that does not fit an int32_t
// is undefined behaviour.
int32_t DeviceCoord(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kDeviceCoordLimit) return kDeviceCoordLimit;
    if (value <= -kDeviceCoordLimit) return -kDeviceCoordLimit;
    return static_cast<int32_t>(value);
}

GraphDevice::~GraphDevice() { DetachDC(); }

void GraphDevice::AttachOwned(std::unique_ptr<platform::DeviceContext> context) {
    // Attach before taking ownership: AttachDC detaches first, which resets ownedDC and would
    // destroy the new context if it were already stored there.
    AttachDC(context.get());
    ownedDC = std::move(context);
}

void GraphDevice::AttachDC(platform::DeviceContext* context) {
    DetachDC();
    dc = context;
    // Only a window takes its frame from the size of the context; for other kinds frameRect stays
    // as it was set.
    if (dc && kind == kDeviceWindow) frameRect = Rect{0, 0, dc->Width(), dc->Height()};
}

void GraphDevice::DetachDC() {
    if (dc) {
        // Clipping is dropped and output flushed while the context still exists, as the reset
        // below may destroy it. A borrowed context is only let go of.
        dc->ClearClip();
        dc->Flush();
    }
    dc = nullptr;
    ownedDC.reset();
}

// Without colour each colour becomes a grey. Some callers convert a colour that is converted again
// further down; a grey of 5 or more passes through a second time unchanged.
ColorRef GraphDevice::ToDeviceColour(ColorRef c) const { return colour ? c : ColorToGray(c); }

// --- measurement --------------------------------------------------------------------

bool GraphDevice::ReplayNext(int32_t* value) {
    // False outside a replay sends the caller on to measure for itself. In a replay each success
    // uses up one entry, so the replayed drawing must ask for the same measurements in the same
    // order as the recorded one.
    if (measureMode != 2) return false;
    if (measureLog && measureCursor < measureLog->size()) {
        *value = (*measureLog)[measureCursor++];
        return true;
    }
    SetErrorWithText(kErrorMessageInSubject, "Graph measurement replay ran past its record", "");
    return false;
}

void GraphDevice::Record(int32_t value) {
    if (measureMode != 1 || !measureLog) return;
    if (measureLog->size() >= static_cast<size_t>(kMeasureLogCapacity)) {
        // Only the first overflow is reported; later values are measured and dropped.
        if (measureCursor == measureLog->size())
            SetErrorWithText(kErrorMessageInSubject, "Too many graph measurements to record", "");
        // While recording, the cursor equals the size of the log. Setting it one past the size
        // marks the overflow as reported, since nothing more is appended and the two cannot be
        // equal again.
        measureCursor = measureLog->size() + 1;
        return;
    }
    measureLog->push_back(value);
    measureCursor = measureLog->size();
}

void GraphDevice::BeginMeasureRecord() {
    if (!measureLog) measureLog = std::make_unique<std::vector<int32_t>>();
    measureLog->clear();
    // Room for the full capacity is set aside at once, so the log does not regrow while recording.
    measureLog->reserve(kMeasureLogCapacity);
    measureMode = 1;
    measureCursor = 0;
}

void GraphDevice::BeginMeasureReplay() {
    // The log is kept and only the cursor goes back to its start, so a replay has to follow a
    // recording and come before EndMeasureLog.
    measureMode = 2;
    measureCursor = 0;
}

void GraphDevice::EndMeasureLog() {
    // Mode 0 neither records nor replays: measurements go straight to the context again.
    measureMode = 0;
    measureLog.reset();
    measureCursor = 0;
}

int GraphDevice::GetLogPixelsX() {
    // Metafiles have a fixed resolution and leave the log alone, in recording and replay alike.
    if (kind == kDeviceEmf || kind == kDeviceWmf) return kMetafileResolution;
    int32_t value;
    if (ReplayNext(&value)) return value;
    // Without a context the answer is 1, not 0, and is not recorded.
    if (!dc) return 1;
    value = dc->LogPixelsX();
    Record(value);
    return value;
}

int GraphDevice::GetLogPixelsY() {
    if (kind == kDeviceEmf || kind == kDeviceWmf) return kMetafileResolution;
    int32_t value;
    if (ReplayNext(&value)) return value;
    if (!dc) return 1;
    value = dc->LogPixelsY();
    Record(value);
    return value;
}

int32_t GraphDevice::TextWidth(std::string_view text) {
    // Empty text takes no entry from the log and adds none, so both passes stay in step.
    if (text.empty()) return 0;
    int32_t value;
    if (ReplayNext(&value)) return value;
    if (!dc) return 0;
    value = dc->GetTextExtent(text).width;
    ReportStoppedTexts();
    Record(value);
    return value;
}

void GraphDevice::MeasureFontMetrics() {
    if (measureMode == 2) {
        // The order must match the list recorded at the end of this method, because the log holds
        // bare numbers without names.
        int32_t* fields[6] = {&lineHeight, &digitWidth, &externalLeading, &internalLeading, &aveCharWidth, &descent};
        for (int32_t* field : fields) {
            int32_t value;
            // If the log runs out, the remaining fields keep their earlier values and the error is
            // pending.
            if (!ReplayNext(&value)) break;
            *field = value;
        }
        return;
    }
    if (dc) {
        platform::TextMetrics metrics = dc->GetTextMetrics();
        internalLeading = metrics.internalLeading;
        externalLeading = metrics.externalLeading;
        lineHeight = metrics.height + metrics.externalLeading;
        // The average over ten digits, cut to whole units: a width of 73 gives 7.
        digitWidth = dc->GetTextExtent("0123456789").width / 10;
        if (digitWidth <= 0) digitWidth = metrics.aveCharWidth;
        aveCharWidth = metrics.aveCharWidth;
        descent = metrics.descent;
        ReportStoppedTexts();
    }
    // All six are recorded even without a context, with the values the fields already hold, so a
    // replay finds six entries in either case.
    for (int32_t value : {lineHeight, digitWidth, externalLeading, internalLeading, aveCharWidth, descent}) Record(value);
}

// --- drawing state ------------------------------------------------------------------

int GraphDevice::SetBkMode(int mode) {
    if (pictureWriter) pictureWriter->SetBkMode(mode);
    return dc ? dc->SetBkMode(mode) : 0;
}

void GraphDevice::SetTextColor(ColorRef c) {
    if (pictureWriter) pictureWriter->SetTextColor(ToDeviceColour(c));
    if (dc) dc->SetTextColor(ToDeviceColour(c));
}

void GraphDevice::SelectNullBrush() {
    if (pictureWriter) pictureWriter->SetBrush(platform::BrushSpec{});
    if (dc) dc->SelectBrush(platform::BrushSpec{});
}

void GraphDevice::SelectWhiteBrush() {
    if (pictureWriter) pictureWriter->SelectWhiteBrush();
    if (dc) dc->SelectBrush(platform::BrushSpec{platform::BrushSpec::kSolid, 0xFFFFFF, platform::kHatchNone});
}

void GraphDevice::SelectGreyPen() {
    if (pictureWriter) pictureWriter->SelectGreyPen();
    if (dc) dc->SelectPen(platform::PenSpec{platform::kPenSolid, 1, Rgb(128, 128, 128)});
}

void GraphDevice::SelectTextPen() {
    if (pictureWriter) pictureWriter->SelectTextPen();
    if (dc) dc->SelectPen(platform::PenSpec{platform::kPenSolid, 1, 0});
}

// --- primitives ------------------------------------------------------------------

void GraphDevice::MoveTo(int32_t x, int32_t y) {
    if (pictureWriter) return pictureWriter->MoveTo(x, y);
    if (dc) dc->MoveTo(x, y);
}

void GraphDevice::LineTo(int32_t x, int32_t y) {
    if (pictureWriter) return pictureWriter->LineTo(x, y);
    if (dc) dc->LineTo(x, y);
}

// A nonzero swap exchanges the coordinates, so one piece of code can draw along either axis.
void GraphDevice::MoveToSwapped(int32_t a, int32_t b, int swap) { swap ? MoveTo(b, a) : MoveTo(a, b); }
void GraphDevice::LineToSwapped(int32_t a, int32_t b, int swap) { swap ? LineTo(b, a) : LineTo(a, b); }

void GraphDevice::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (pictureWriter && kind == kDevicePostScript) return pictureWriter->Rectangle(left, top, right, bottom);
    if (pictureWriter) {
        // The right and bottom edges are exclusive in a rectangle but the corners of a polygon are
        // drawn, hence the 1 taken off: 0 to 10 becomes corners at 0 and 9.
        Point corners[4] = {{left, top}, {left, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top}};
        return pictureWriter->Polygon(corners, 4);
    }
    if (!dc) return;
    if (kind == kDeviceWindow || kind == kDevicePostScript) {
        dc->Rectangle(left, top, right, bottom);
        return;
    }
    // The polygon through the last column and row covers the same pixels.
    Point corners[4] = {{left, top}, {left, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top}};
    dc->Polygon(corners, 4);
}

void GraphDevice::Polygon(const Point* points, int count) {
    if (pictureWriter) return pictureWriter->Polygon(points, count);
    if (dc) dc->Polygon(points, count);
}

void GraphDevice::FillRect(const Rect& rect, ColorRef c) {
    if (pictureWriter) return pictureWriter->FillRect(rect, ToDeviceColour(c));
    if (dc) dc->FillRect(rect, ToDeviceColour(c));
}

void GraphDevice::EraseRect(const Rect& rect) {
    if (pictureWriter) return pictureWriter->EraseRect(rect);
    // Covers one row more than the rectangle at the bottom, in plain white without a colour
    // conversion.
    if (dc) dc->FillRect(Rect{rect.left, rect.top, rect.right, rect.bottom + 1}, 0xFFFFFF);
}

void GraphDevice::GradientFillRect(const Rect& rect, ColorRef c, int reverse, int horizontal) {
    // These kinds get a flat fill in the colour as given, which FillRect converts.
    if (kind == kDeviceWmf || kind == kDevicePostScript) {
        FillRect(rect, c);
        return;
    }
    // Even with a picture writer a context must be attached, or nothing is drawn.
    if (!dc) return;
    c = ToDeviceColour(c);
    int hue, lightness, saturation;
    ColorToHLS(c, &hue, &lightness, &saturation);
    // Dark colours are first moved halfway to the middle, so lightness 40 becomes 80 and leaves
    // room for a darker end.
    if (lightness < 120) {
        lightness = (lightness + 120) / 2;
        c = HLSToColor(hue, lightness, saturation);
    }
    int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    // What a weak channel cannot lose is added to the cut of all. For 10, 20, 100 the cut is 50 +
    // 10 = 60, and the channels lose 10, 20 and 60, together the same 90 as three cuts of 30.
    int e = r < 30 ? 60 - r : 30;
    if (g < 30) e += 30 - g;
    if (b < 30) e += 30 - b;
    ColorRef dark = Rgb(std::max(r - e, 0), std::max(g - e, 0), std::max(b - e, 0));
    // The light end lies 60 percent of the way to white: lightness 120 gives 192.
    ColorRef light = HLSToColor(hue, static_cast<int>(lightness + 0.6 * (240 - lightness)), saturation);
    int span = horizontal ? rect.Width() : rect.Height();
    double x = lightness > 200 ? 0.5 : 0.4;
    ColorRef first = reverse ? light : dark, last = reverse ? dark : light;
    // The two parts meet in the colour itself. The dark part takes about 40 percent of the span,
    // or half for a lightness above 200, whichever end it is on: unreversed, a height of 100 puts
    // some 40 rows of dark on top and 60 of light below.
    int offset = static_cast<int>(reverse ? x * span : (1 - x) * span);
    Rect near = rect, far = rect;
    if (horizontal) near.right = far.left = rect.right - offset;
    else near.bottom = far.top = rect.bottom - offset;
    if (pictureWriter) {
        pictureWriter->GradientFillRect(near, first, c, c, horizontal != 0);
        pictureWriter->GradientFillRect(far, c, c, last, horizontal != 0);
        return;
    }
    dc->GradientFillRect(near, first, c, horizontal != 0);
    dc->GradientFillRect(far, c, last, horizontal != 0);
}

void GraphDevice::FillFrameBackground(ColorRef c, int style, const Rect* inner) {
    if (!enabled || !dc) return;
    c = ToDeviceColour(c);
    if ((style & 0xFFFF) >= 0x4000) {
        // Bit 14 is the direction, so style 0x4000 runs from light to dark and 0x8000 from dark to
        // light.
        GradientFillRect(frameRect, c, (style >> 14) & 1, 0);
    } else if (inner) {
        const Rect& f = frameRect;
        // The side strips take the full height and the other two only the width between them, so
        // no strip overlaps another; the inner rectangle is then made white.
        FillRect(Rect{f.left, f.top, inner->left, f.bottom}, c);
        FillRect(Rect{inner->right, f.top, f.right, f.bottom}, c);
        FillRect(Rect{inner->left, f.top, inner->right, inner->top}, c);
        FillRect(Rect{inner->left, inner->bottom, inner->right, f.bottom}, c);
        EraseRect(*inner);
    } else {
        FillRect(frameRect, c);
    }
}

void GraphDevice::Pie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (pictureWriter) return pictureWriter->Pie(left, top, right, bottom, x1, y1, x2, y2);
    if (dc) dc->Pie(left, top, right, bottom, x1, y1, x2, y2);
}

void GraphDevice::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (pictureWriter) return pictureWriter->Ellipse(left, top, right, bottom);
    if (dc) dc->Ellipse(left, top, right, bottom);
}

void GraphDevice::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // This kind takes no clip, so its drawing is not cut at the rectangle.
    if (kind == kDeviceWmf) return;
    if (pictureWriter) return pictureWriter->ClipRect(left, top, right, bottom);
    if (!dc) return;
    // The arguments include the last column and row while the context's rectangle excludes them,
    // hence the 1 added to each. The picture writer gets them unchanged.
    dc->SetClipRect(Rect{left, top, right + 1, bottom + 1});
}

void GraphDevice::ClipToRect(const Rect& rect, int grow) {
    // Any positive grow widens the clip by one unit on each side; the amount itself does not
    // count.
    int g = grow > 0 ? 1 : 0;
    SetClipRect(rect.left - g, rect.top - g, rect.right + g, rect.bottom + g);
}

void GraphDevice::ClearClip() {
    if (pictureWriter) return pictureWriter->ResetClip();
    if (dc) dc->ClearClip();
}

void GraphDevice::TextOut(int32_t x, int32_t y, std::string_view text) {
    if (pictureWriter) return pictureWriter->TextOut(x, y, text);
    if (!dc) return;
    dc->TextOut(x, y, text);
    // Checked after each text on the context, so that an engine that has stopped leaves an error
    // pending instead of a drawing that silently lacks its texts.
    ReportStoppedTexts();
}

// --- wrappers ------------------------------------------------------------------

void GraphPen::Create(int style, int width_, ColorRef colour_, GraphDevice* device_) {
    if (device_) colour_ = device_->ToDeviceColour(colour_);
    colour = colour_;
    width = width_;
    isNull = (style & platform::kPenStyleMask) == platform::kPenNull;
    ColorRef drawn = colour_;
    // In this kind black is drawn as 1, 1, 1, while the colour field still says 0.
    if (device_ && device_->kind == kDeviceEmf && drawn == 0) drawn = Rgb(1, 1, 1);
    // End caps are removed before the next test, so that they do not turn the pen into a geometric
    // one on this device.
    if (device_ && device_->kind == kDeviceWmf) style &= ~platform::kPenEndCapMask;
    if (style & platform::kPenEndCapMask) style |= platform::kPenGeometric;
    pen = platform::PenSpec{style, width_, drawn};
    created = true;
    // A pen created with a device is selected on it at once; without one it waits for a call to
    // Select.
    if (device_) Select(device_);
}

void GraphPen::Select(GraphDevice* device_) {
    if (created && device_ && device_->pictureWriter) device_->pictureWriter->SetPen(pen);
    // A device that has only a picture writer has received the pen above, but is not remembered as
    // the pen's device.
    if (!created || !device_ || !device_->GetDC()) return;
    device_->GetDC()->SelectPen(pen);
    device = device_;
}

void GraphBrush::CreateSolid(ColorRef colour_) {
    // The colour is converted only if the device field is already set, so set it before creating
    // the brush. Unlike a pen, a brush is not selected by its creation.
    if (device) colour_ = device->ToDeviceColour(colour_);
    colour = colour_;
    hatch = platform::kHatchNone;
    brush = platform::BrushSpec{platform::BrushSpec::kSolid, colour_, platform::kHatchNone};
    created = true;
}

void GraphBrush::CreateHatched(int hatch_, ColorRef colour_) {
    if (device) colour_ = device->ToDeviceColour(colour_);
    colour = colour_;
    hatch = hatch_;
    brush = platform::BrushSpec{platform::BrushSpec::kHatched, colour_, hatch_};
    created = true;
}

void GraphBrush::Select(GraphDevice* device_) {
    if (created && device_ && device_->pictureWriter) device_->pictureWriter->SetBrush(brush);
    if (!created || !device_ || !device_->GetDC()) return;
    device_->GetDC()->SelectBrush(brush);
    device = device_;
}

void GraphDeviceFont::Create(const platform::FontSpec& font_, ColorRef colour, GraphDevice* device_) {
    font = font_;
    textColour = device_ ? device_->ToDeviceColour(colour) : colour;
    created = true;
    if (device_) Select(device_);
}

void GraphDeviceFont::Select(GraphDevice* device_) {
    if (created && device_ && device_->pictureWriter) device_->pictureWriter->SetFont(font);
    if (!created || !device_ || !device_->GetDC()) return;
    device_->GetDC()->SelectFont(font);
    // The text colour travels with the font, so selecting a font also replaces the text colour set
    // before.
    device_->SetTextColor(textColour);
    device = device_;
}
