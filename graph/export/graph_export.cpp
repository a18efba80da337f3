// The graph writers: the page-fit size, Encapsulated PostScript, enhanced and Windows metafiles, bitmap images and the clipboard copy.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/export/bitmap_encoders.h"
#include "graph/export/export_file.h"
#include "graph/export/export_settings.h"
#include "graph/export/metafile_writers.h"
#include "graph/export/postscript_writer.h"
#include "graph/graph.h"
#include "platform/clipboard.h"

namespace {

constexpr double kPageWidthInches = 7.5;
constexpr double kPageHeightInches = 9.5;
// Cairo's images hold at most this many pixels each way.
constexpr double kLargestImageSide = 32767;

// The graph's device lent to one export: the kind, colour flag, frame and
// context it had come back when the loan ends, whatever failed, and the
// graph is laid out again for its own device. A context the device owned
// itself is released by the loan (the exports of commands and dialogs draw
// copies, whose devices have none).
class DeviceLoan {
public:
    // Saves the device's state before changing it. A context the device owns is remembered as
    // null, because detaching gives it up and there is nothing to hand back at the end.
    DeviceLoan(Graph* graph, int kind, int colour) : graph_(graph), device_(graph->GetDevice()) {
        previousContext_ = device_->OwnsDC() ? nullptr : device_->GetDC();
        previousFrame_ = device_->frameRect;
        previousKind_ = device_->kind;
        previousColour_ = device_->colour;
        device_->DetachDC();
        previousKern_ = device_->metafileKern;
        device_->kind = kind;
        device_->colour = colour ? 1 : 0;
        // Metafiles and PostScript take the kerning choice from the settings; for bitmap kinds the
        // device keeps the value it had.
        if (kind == kDeviceEmf || kind == kDeviceWmf || kind == kDevicePostScript) device_->metafileKern = MetafileKernSetting();
    }
    ~DeviceLoan() {
        // The writer pointer goes first, so that the layout at the end of the loan cannot reach a
        // writer. The context is detached here too, before context_ frees it as a member once this
        // body has run.
        device_->pictureWriter = nullptr;
        device_->DetachDC();
        device_->kind = previousKind_;
        device_->colour = previousColour_;
        device_->metafileKern = previousKern_;
        if (previousContext_) device_->AttachDC(previousContext_);
        device_->frameRect = previousFrame_;
        // Comes last because the layout must see the restored kind, context and frame, not those
        // of the export.
        graph_->Relayout();
    }
    DeviceLoan(const DeviceLoan&) = delete;
    DeviceLoan& operator=(const DeviceLoan&) = delete;

    GraphDevice* Device() const { return device_; }
    // Attaches the context (kept by the loan) with the frame in device units.
    void Attach(std::unique_ptr<platform::DeviceContext> context, int32_t width, int32_t height) {
        // The loan owns the context while the device gets a bare pointer to it, so the context
        // lives exactly as long as the loan needs it. The frame starts at 0,0 and its size is in
        // the context's own units: 1/720 inch for metafiles and PostScript, pixels for images.
        context_ = std::move(context);
        device_->AttachDC(context_.get());
        device_->frameRect = Rect{0, 0, width, height};
    }
    platform::DeviceContext* Context() const { return context_.get(); }

private:
    Graph* graph_;
    GraphDevice* device_;
    std::unique_ptr<platform::DeviceContext> context_;
    platform::DeviceContext* previousContext_ = nullptr;
    Rect previousFrame_;
    int previousKind_ = kDeviceWindow;
    int previousColour_ = 1;
    int previousKern_ = 1;
};

void SetGraphicsFileError(const char* fileName) {
    // An error already pending is kept, since it names the first cause; the file error is set only
    // when there is none.
    if (!ErrorPending()) SetErrorWithChars(kErrorGraphicsFile, "", fileName ? fileName : "");
}

// NaN fails the comparison and infinity fails isfinite, so both give the fallback. The save dialog
// can pass an infinite stretch when one of its sizes is typed as 0.
double PositiveOr(double value, double fallback) { return value > 0 && std::isfinite(value) ? value : fallback; }

// Fractions of a unit are cut off, not rounded: 7.5 inches give 5400 units, and 1.0009 inches give
// 720.
int32_t DeviceUnits(double inches) { return DeviceCoord(std::trunc(inches * kMetafileResolution)); }

// Whether a picture of the size can be laid out in device units (1/720
// inch within the device's coordinate limit); error 1536 when not.
bool PictureSizeFits(double widthInches, double heightInches) {
    const double limit = kDeviceCoordLimit / static_cast<double>(kMetafileResolution);
    // Both sides must be strictly below the limit. NaN fails the comparison as well and so ends in
    // the error.
    if (widthInches < limit && heightInches < limit) return true;
    SetError(kErrorImageTooLarge);
    return false;
}

// The file name with its extension replaced (only the extension's case changes).
std::string WithExtension(const std::string& name, const char* extension) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    // A dot counts as the start of an extension only after the last slash: "plot.WMF" becomes
    // "plot.wmf", but "a.b/plot" keeps its folder and becomes "a.b/plot.wmf". Any other extension
    // is replaced too.
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot) : name;
    return stem + extension;
}

}  // namespace

// Measures the graph and shrinks it, keeping its proportions, until it fits 7.5 by 9.5 inches; a
// smaller graph is not enlarged. An empty extent comes back as 0 with result 1, so callers test
// the sizes themselves.
int Graph::GetPageFitSize(double* widthInches, double* heightInches) {
    int32_t w = 0, h = 0;
    MeasureExtent(this, &w, &h, 1);
    // The extent is divided by 7200 to get inches: a width of 54000 is 7.5 inches.
    double width = w / 7200.0, height = h / 7200.0;
    if (width > kPageWidthInches) {
        height *= kPageWidthInches / width;
        width = kPageWidthInches;
    }
    // Tested on the height already reduced above. A graph of 10 by 30 inches first becomes 7.5 by
    // 22.5, then about 3.17 by 9.5. This step can only narrow the width, so the first limit still
    // holds.
    if (height > kPageHeightInches) {
        width *= kPageHeightInches / height;
        height = kPageHeightInches;
    }
    *widthInches = width;
    *heightInches = height;
    return 1;
}

int Graph::WriteEncapsulatedPostScript(const char* fileName, int colour, int landscape, int boundingBox,
                                       double widthInches, double heightInches, double scaleX, double scaleY) {
    if (ErrorPending()) return 0;
    // Zero, negative or NaN in either size replaces both by the page-fit size. The second test
    // catches a graph with no extent, which returns 0 without setting an error here.
    if (!(widthInches > 0) || !(heightInches > 0)) GetPageFitSize(&widthInches, &heightInches);
    if (!(widthInches > 0) || !(heightInches > 0)) return 0;
    scaleX = PositiveOr(scaleX, 1);
    scaleY = PositiveOr(scaleY, 1);
    // Both the layout size and the output size are checked, since a scale below 1 makes the layout
    // the larger one: 10 inches at scale 0.5 are laid out 20 inches wide, 14400 units.
    if (!PictureSizeFits(widthInches / scaleX, heightInches / scaleY) || !PictureSizeFits(widthInches, heightInches)) return 0;
    ExportFile target;
    if (!target.Begin(fileName)) {
        SetGraphicsFileError(fileName);
        return 0;
    }
    // Declared outside the loan's block because the trailer is written after the loan has ended;
    // the device's pointer to it is cleared by the loan.
    PostScriptWriter writer;
    writer.widthInches = widthInches;
    writer.heightInches = heightInches;
    writer.userScaleX = scaleX;
    writer.userScaleY = scaleY;
    writer.landscape = landscape ? 1 : 0;
    writer.boundingBox = boundingBox ? 1 : 0;
    {
        DeviceLoan loan(this, kDevicePostScript, colour);
        loan.Attach(platform::DeviceContext::CreateMeasuring(kMetafileResolution), DeviceUnits(widthInches / scaleX),
                    DeviceUnits(heightInches / scaleY));
        if (!writer.WriteHeader(target.TemporaryPath().c_str())) {
            SetGraphicsFileError(fileName);
            // Returning from inside the block still runs the loan's destructor, so the graph's
            // device is restored on this path too.
            return 0;
        }
        writer.BeginBuffer();
        writer.SetupPage();
        if (writer.boundingBox) writer.WriteBoundingBox();
        writer.WriteProlog();
        writer.WritePageTransform();
        writer.WriteScale();
        // The layout must follow Attach, which set the new frame and resolution, and comes before
        // the writer is connected, so that only the drawing runs with the writer in place.
        Relayout();
        loan.Device()->SetEnabled(1);
        loan.Device()->pictureWriter = &writer;
        Draw();
    }
    writer.WriteTrailer();
    if (ErrorPending()) return 0;
    // The commit is tried only when the writer reports success; on a failure before it the earlier
    // file stays as it was.
    if (!writer.Good() || !target.Commit()) {
        SetGraphicsFileError(fileName);
        return 0;
    }
    return 1;
}

// Draws into memory first and delivers the bytes to the clipboard or a file only after the drawing
// ended without an error. The file name is not used for the clipboard and may then be null.
int Graph::WriteEnhancedMetafile(const char* fileName, int colour, int toClipboard, double widthInches,
                                 double heightInches, double scaleX, double scaleY) {
    if (ErrorPending()) return 0;
    if (!(widthInches > 0) || !(heightInches > 0)) GetPageFitSize(&widthInches, &heightInches);
    if (!(widthInches > 0) || !(heightInches > 0)) return 0;
    scaleX = PositiveOr(scaleX, 1);
    scaleY = PositiveOr(scaleY, 1);
    if (!PictureSizeFits(widthInches / scaleX, heightInches / scaleY) || !PictureSizeFits(widthInches, heightInches)) return 0;
    const int dpi = ScreenDotsPerInch();
    // The graph is laid out at the unstretched size and the metafile's viewport takes the full
    // size, so playback does the stretching. A width of 8 inches with scale 2 is laid out at 4
    // inches.
    const double layoutWidth = widthInches / scaleX, layoutHeight = heightInches / scaleY;
    std::vector<uint8_t> bytes;
    {
        DeviceLoan loan(this, kDeviceEmf, colour);
        loan.Attach(platform::DeviceContext::CreateMeasuring(kMetafileResolution), DeviceUnits(layoutWidth),
                    DeviceUnits(layoutHeight));
        EmfWriter writer(loan.Context(), DeviceUnits(layoutWidth), DeviceUnits(layoutHeight),
                         // The output's own size: the stretch cancels out,
                         // and rounding keeps 7.5 inches at 96 dpi 720 pixels
                         // when the quotient and product fall just short.
                         static_cast<int32_t>(std::lround(dpi * widthInches)),
                         static_cast<int32_t>(std::lround(dpi * heightInches)), dpi);
        Relayout();
        loan.Device()->SetEnabled(1);
        loan.Device()->pictureWriter = &writer;
        // Must come after the writer is attached and before Draw, so that the erased background
        // lies under the drawing.
        loan.Device()->EraseRect(loan.Device()->frameRect);
        Draw();
        // The writer is declared after the loan and is destroyed before it, so the device has to
        // let go of it here.
        loan.Device()->pictureWriter = nullptr;
        bytes = writer.Finish();
    }
    if (ErrorPending()) return 0;
    if (toClipboard) {
        if (!platform::SetClipboardEnhancedMetafile(bytes)) {
            SetError(kErrorClipboardUnavailable);
            return 0;
        }
        return 1;
    }
    if (!WriteWholeFile(fileName, bytes)) {
        SetGraphicsFileError(fileName);
        return 0;
    }
    return 1;
}

int Graph::WriteWindowsMetafile(const char* fileName, int colour, int toClipboard, double widthInches,
                                double heightInches) {
    if (ErrorPending()) return 0;
    if (!(widthInches > 0) || !(heightInches > 0)) {
        int32_t w = 0, h = 0;
        MeasureExtent(this, &w, &h, 1);
        widthInches = w / 7200.0;
        heightInches = h / 7200.0;
        // Only the width is limited here, unlike in GetPageFitSize: a graph of 15 by 30 inches
        // becomes 7.5 by 15, with no further cut to 9.5.
        if (widthInches > kPageWidthInches) {
            heightInches *= kPageWidthInches / widthInches;
            widthInches = kPageWidthInches;
        }
    }
    if (!(widthInches > 0) || !(heightInches > 0)) return 0;
    const int32_t right = DeviceUnits(widthInches), bottom = DeviceUnits(heightInches);
    // A picture whose frame does not fit 16-bit coordinates cannot be drawn
    // faithfully: refused before anything is written.
    if (right > INT16_MAX || bottom > INT16_MAX) {
        SetError(kErrorImageTooLarge);
        return 0;
    }
    std::vector<uint8_t> bytes;
    bool overflow = false;
    {
        DeviceLoan loan(this, kDeviceWmf, colour);
        loan.Attach(platform::DeviceContext::CreateMeasuring(kMetafileResolution), right, bottom);
        WmfWriter writer(loan.Context(), right, bottom);
        Relayout();
        loan.Device()->SetEnabled(1);
        loan.Device()->pictureWriter = &writer;
        Draw();
        loan.Device()->pictureWriter = nullptr;
        // The clipboard takes the bare metafile, as its size travels in the picture record filled
        // in below; a file gets the placeable header in front.
        bytes = toClipboard ? writer.FinishBare() : writer.Finish();
        overflow = writer.overflow;
    }
    if (ErrorPending()) return 0;
    // The writer leaves out a record whose coordinates exceed 16 bits and raises this flag, so a
    // picture with missing parts is refused as a whole.
    if (overflow) {
        SetError(kErrorImageTooLarge);
        return 0;
    }
    if (toClipboard) {
        platform::MetafilePicture picture;
        picture.mappingMode = 8;
        // Extents in hundredths of a millimetre, 2540 to the inch: 7.5 inches give 19050. Mapping
        // mode 8 is the anisotropic one, which the metafile itself also sets.
        picture.extentX = static_cast<int32_t>(widthInches * 2540);
        picture.extentY = static_cast<int32_t>(heightInches * 2540);
        picture.bytes = std::move(bytes);
        if (!platform::SetClipboardMetafilePicture(picture)) {
            SetError(kErrorClipboardUnavailable);
            return 0;
        }
        return 1;
    }
    const std::string target = WithExtension(fileName ? fileName : "", ".wmf");
    if (!WriteWholeFile(target.c_str(), bytes)) {
        SetGraphicsFileError(fileName);
        return 0;
    }
    return 1;
}

int Graph::WriteBitmapImage(const char* path, int format, int useColour, double widthInches, double heightInches,
                            int dpi) {
    if (ErrorPending()) return 0;
    if (format < kGraphFileBmp || format > kGraphFilePng) return 0;
    if (!(widthInches > 0) || !(heightInches > 0)) GetPageFitSize(&widthInches, &heightInches);
    if (dpi < 1) dpi = ScreenDotsPerInch();
    // The size test in doubles: a 9999-dpi request of a large graph is
    // refused here rather than overflowing an integer product.
    // Truncated, allowing for the rounding of the unit factors: 400 pixels
    // at 1/96 inch each come back as 400, not 399.
    const double pixelWidth = std::trunc(dpi * widthInches + 1e-6), pixelHeight = std::trunc(dpi * heightInches + 1e-6);
    // The negated comparisons reject NaN along with sizes under one pixel. At 4 bytes a pixel the
    // total must also fit a signed 32-bit integer: 23170 by 23170 passes, 23171 by 23171 does not,
    // although both sides are below the limit for one side.
    if (!(pixelWidth >= 1) || !(pixelHeight >= 1) || pixelWidth > kLargestImageSide || pixelHeight > kLargestImageSide ||
        4.0 * pixelWidth * pixelHeight > 2147483647.0) {
        SetError(kErrorImageTooLarge);
        return 0;
    }
    const int width = static_cast<int>(pixelWidth), height = static_cast<int>(pixelHeight);
    std::unique_ptr<platform::DeviceContext> image = platform::DeviceContext::CreateImage(width, height, dpi);
    if (!image) {
        SetError(kErrorImageTooLarge);
        return 0;
    }
    ImagePixels pixels;
    {
        // The device kind is found by offset, so the bitmap device kinds must stay in the same
        // order as the bitmap file types.
        DeviceLoan loan(this, kDeviceBmp + (format - kGraphFileBmp), useColour);
        loan.Attach(std::move(image), width, height);
        Relayout();
        loan.Device()->SetEnabled(1);
        Draw();
        pixels.width = width;
        pixels.height = height;
        // The pixels are copied out before the block ends, because the image context is freed
        // together with the loan.
        pixels.pixels = loan.Context()->CopyPixels();
    }
    if (ErrorPending()) return 0;
    ExportFile target;
    if (!target.Begin(path)) {
        SetGraphicsFileError(path);
        return 0;
    }
    const std::string& temporary = target.TemporaryPath();
    bool written = false;
    switch (format) {
    case kGraphFileBmp: written = WriteBmpFile(temporary, pixels, dpi); break;
    case kGraphFileGif: written = WriteGifFile(temporary, pixels); break;
    case kGraphFileJpeg: written = WriteJpegFile(temporary, pixels, dpi); break;
    // The range check at the top leaves PNG as the one format that reaches this case.
    default: written = WritePngFile(temporary, pixels, dpi); break;
    }
    if (!written || !target.Commit()) {
        SetGraphicsFileError(path);
        return 0;
    }
    return 1;
}

void Graph::CopyAsMetafile() {
    if (ErrorPending()) return;
    MetafileCopySettings settings;
    settings.Load();
    if (settings.showDialog) {
        // Without the dialog the stored choices are used as they are. With it, any answer but OK
        // ends the copy with nothing changed.
        if (HasDialog("GR_CopyMeta")) {
            MetafileCopyDialogRecord chosen;
            chosen.settings = settings;
            if (RunDialog("GR_CopyMeta", chosen) != kDialogOk) return;
            // Stored only when the choice differs from the one loaded; the colour and format
            // chosen here are not written back by this method.
            if (chosen.settings.showDialog != settings.showDialog) chosen.settings.StoreShowDialog();
            settings = chosen.settings;
        }
    }
    // The clone is drawn instead of this graph, so the loan's device changes and layouts fall on
    // the copy, which is freed on return.
    std::unique_ptr<GraphObject> copy(CloneInto(nullptr));
    Graph* graph = GraphObject::CastToGraph(copy.get());
    if (ErrorPending() || !graph) return;
    // The sizes of -1 make each writer work out its own from the graph's extent, and the null name
    // goes with the clipboard flag.
    if (settings.emf) graph->WriteEnhancedMetafile(nullptr, settings.useColour, 1, -1, -1, 1, 1);
    else graph->WriteWindowsMetafile(nullptr, settings.useColour, 1, -1, -1);
}
