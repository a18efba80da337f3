// The print job: pages, geometry, the abort dialog and delivery.
#include "ui/print/printer_job.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "platform/event_queue.h"
#include "platform/folders.h"
#include "ui/kit/frontend.h"
#include "ui/kit/shell_frame.h"
#include "ui/print/print_settings.h"

namespace {

// The texts of the abort dialog (templates/printer_job.dlg).
constexpr int kPrintingText = 101;
constexpr int kPrinterText = 102;
constexpr int kPortText = 103;

// Letter paper: 8.5 by 11 inches.
constexpr double kPaperWidthInches = 8.5;
constexpr double kPaperHeightInches = 11;

// The orientation and colour the next job takes (the printer's device mode).
struct DeviceMode {
    bool prepared = false;
    bool landscape = false;
    bool colour = false;
};
// One mode shared by all jobs: PreparePrinter writes it, and StartJob and PlaceDocument read it
// right after, so it holds only the latest choice.
DeviceMode& TheDeviceMode() {
    static DeviceMode mode;
    return mode;
}

// The file name a document takes in the "PDF file" printer's folder: its
// name in lower case with every character but letters, digits, "-", "_"
// and "." made "_".
std::string FileStem(const std::string& documentName) {
    std::string stem;
    for (char c : documentName) {
        // The character tests of the C library take no negative values, so the byte is made
        // unsigned first. "Sales 1/A" gives "sales_1_a".
        const unsigned char u = static_cast<unsigned char>(c);
        stem += std::isalnum(u) || c == '-' || c == '_' || c == '.' ? static_cast<char>(std::tolower(u)) : '_';
    }
    while (!stem.empty() && stem[0] == '.') stem.erase(0, 1);
    // A title of nothing but dots has lost them all by now, and would leave a file called just
    // ".pdf".
    return stem.empty() ? std::string("untitled") : stem;
}

// A fresh file beside `folder`'s others, made so that no one else takes the
// name; "" when the folder cannot take it.
std::string MakeTemporaryFile(const std::string& folder, const std::string& stem) {
    // mkstemp writes its own letters over the six X in place, so they must stay at the end, and
    // afterwards `pattern` holds the real name. The leading dot keeps the unfinished file hidden.
    std::string pattern = folder + "/." + stem + ".pdf.XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return std::string();
    // Only the name is wanted: the empty file stays behind and keeps it taken until the PDF is
    // drawn into it.
    close(fd);
    return pattern;
}

// The name a job titled `title` goes by: "Untitled" without a title, at
// most 40 characters.
std::string NameOfDocument(const std::string& title) {
    return title.empty() ? std::string("Untitled") : title.substr(0, 40);
}

// Where a document is drawn: the "PDF file" printer's folder, so that only
// a whole document takes its name there; the temporary folder for the
// print system.
std::string DocumentFolder(const PrinterEntry& printer) {
    // For the "PDF file" printer the port is the folder itself. Drawing there also keeps both
    // names on one file system, without which the rename in DeliverDocument would fail.
    return IsPdfFilePrinter(printer) ? printer.port : std::string(GetProgramSettings().TempDirectory().c_str());
}

}  // namespace

// --- the abort dialog --------------------------------------------------------

std::string ReplaceStaticText(const std::string& format, const std::string& argument) {
    const std::string read = format.substr(0, 79);
    const size_t at = read.find("%s");
    if (at == std::string::npos) return read;
    // The argument goes in as it is and is not searched again, so a "%s" inside a document's name
    // is printed as such.
    return read.substr(0, at) + argument + read.substr(at + 2);
}

TPrtAbortDlg::TPrtAbortDlg(TBaseWindow* owner, const std::string& document, const std::string& printer,
                           const std::string& port)
    : TDialog(owner, "PRINTING"), document_(document), printer_(printer), port_(port) {}

int TPrtAbortDlg::OnInitDialog() {
    TDialog::OnInitDialog();
    // The template's text is the format, and the result is written over it, so the replacement
    // works once per dialog. StartJob makes a new dialog for each job.
    SetControlText(kPrintingText, ReplaceStaticText(ControlText(kPrintingText), document_));
    SetControlText(kPrinterText, ReplaceStaticText(ControlText(kPrinterText), printer_));
    SetControlText(kPortText, ReplaceStaticText(ControlText(kPortText), port_));
    return 1;
}

bool TPrtAbortDlg::OnCommand(int id) {
    if (id != kIdCancel) return false;
    // The job stops at the abort procedure's next test; the silent error
    // stops whatever loop is drawing its pages.
    ThePrinterJob().jobPrinting = false;
    SetError(kErrorSilent);
    return true;
}

// --- preparing the printer ----------------------------------------------------

int PreparePrinter(int kind) {
    LoadPrintSettings();
    PrintOptions& options = ThePrintOptions();
    DeviceMode& mode = TheDeviceMode();
    if (options.printer.name.empty()) {
        mode.prepared = false;
        SetError(kErrorNoPrinter);
        ShowError();
        return 0;
    }
    // A request decides for this one job, -1 giving landscape and 1 portrait; with 0 the settings
    // for texts or for graphs decide, by the kind.
    if (options.orientationRequest != 0) mode.landscape = options.orientationRequest < 0;
    else mode.landscape = kind == kPrintKindText ? options.textLandscape : options.graphLandscape;
    mode.colour = options.colorGraphs != 0;
    // The request is used up here, so that the next job goes back to the settings unless it asks
    // again.
    options.orientationRequest = 0;
    mode.prepared = true;
    return 1;
}

void ReportPrintError(int code) {
    // A code that is not listed gives the error without a detail.
    const char* detail = code == -1   ? "by user."
                         : code == -3 ? "from Print Manager."
                         : code == -4 ? "- Insufficient disk space."
                         : code == -5 ? "- Insufficient memory."
                                      : "";
    SetErrorWithChars(kErrorPrintingCancelled, "", detail);
}

int DeliverDocument(const PrinterEntry& printer, const std::string& drawnPath, const std::string& finalPath,
                    const std::string& title) {
    if (IsPdfFilePrinter(printer)) {
        // The rename replaces a file that already has the name, so a second document of the same
        // title takes the place of the first. A reader of the folder sees the old file or the
        // whole new one, not a part.
        if (std::rename(drawnPath.c_str(), finalPath.c_str()) == 0) return 1;
        std::remove(drawnPath.c_str());
        SetErrorWithChars(kErrorFileWrite, "", finalPath.c_str());
        return 0;
    }
    std::string why;
    const int job = ThePrinterSpooler().SubmitFile(printer, drawnPath, title, &why);
    // The spooler's contract lets the file go once SubmitFile has returned, so it is removed
    // whether the job was taken or refused.
    std::remove(drawnPath.c_str());
    if (job != 0) return 1;
    ReportPrintError(-3);
    // The reason is added to the error that ReportPrintError has just set, so the two calls must
    // keep this order.
    if (!why.empty()) AppendErrorText((" " + why).c_str());
    return 0;
}

void ShowPrinterProperties(TBaseWindow*) {
    LoadPrintSettings();
    if (ThePrintOptions().printer.name.empty()) {
        SetError(kErrorNoPrinter);
        ShowError();
    }
}

// --- the job ------------------------------------------------------------------------

PrinterJob& ThePrinterJob() {
    static PrinterJob job;
    return job;
}

PrinterJob::~PrinterJob() {
    if (printing_) EndJob(1);
}

bool PlaceDocument(int kind, const std::string& title, int orientation, DocumentPlace* place) {
    // The request has to be in place before PreparePrinter runs, since that call reads it into the
    // device mode and clears it.
    ThePrintOptions().orientationRequest = orientation;
    if (!PreparePrinter(kind)) return false;
    const PrinterEntry& printer = ThePrintOptions().printer;
    place->toFile = IsPdfFilePrinter(printer);
    place->printerName = printer.name;
    place->landscape = TheDeviceMode().landscape;
    // This only works out the name and makes no file. With the "PDF file" printer on folder /out,
    // the title "Sales Table" gives /out/sales_table.pdf.
    place->path = DocumentFolder(printer) + "/" + FileStem(NameOfDocument(title)) + ".pdf";
    return true;
}

int PrinterJob::StartJob(int kind, const std::string* title, int startFlag, const FontRecord* font) {
    // A job still running is ended as usual, so its pages are delivered unless it was cancelled.
    if (printing_) EndJob(1);
    jobPrinting = false;
    abortCode_ = 0;
    if (!PreparePrinter(kind)) {
        SetError(kErrorNoPrinter);
        return 0;
    }
    // A copy, so that a printer chosen in the settings while the job runs does not change where
    // this document goes.
    printer_ = ThePrintOptions().printer;
    const DeviceMode& mode = TheDeviceMode();
    // At 300 dots per inch portrait is 2550 by 3300 dots; landscape swaps the two.
    pageWidth_ = static_cast<int>(std::lround((mode.landscape ? kPaperHeightInches : kPaperWidthInches) * kDotsPerInch));
    pageHeight_ = static_cast<int>(std::lround((mode.landscape ? kPaperWidthInches : kPaperHeightInches) * kDotsPerInch));
    printableWidth = pageWidth_;
    printableHeight = pageHeight_;

    documentName_ = "Ostrel Doc";
    if (title) documentName_ = NameOfDocument(*title);

    const FontRecord& record = font ? *font : GetProgramSettings().Font(kFontPrinter);
    font_ = platform::FontSpec{};
    font_.faceName = record.face;
    font_.weight = record.weight;
    font_.italic = record.italic != 0;
    const int points = record.height > 0 ? record.height : 10;
    // Points become dots in whole numbers: 12 points give 300 * 12 / 72 = 50, so the height is
    // -50, and 10 points give -41.
    font_.height = -(kDotsPerInch * points / 72);
    {
        // The geometry of a job that only prepares comes from the font as
        // measured for the printer.
        auto measuring = platform::DeviceContext::CreateMeasuring(kDotsPerInch);
        measuring->SelectFont(font_);
        const platform::TextMetrics metrics = measuring->GetTextMetrics();
        // The external leading is part of the line's height, and TextOut moves the text down by
        // the same amount, so both must come from the same metrics.
        lineHeight = metrics.height + metrics.externalLeading;
        charWidth = metrics.aveCharWidth;
        externalLeading = metrics.externalLeading;
    }
    const double scale = GetScale();
    // The first part is whole-number division, 316 / 32 = 9 dots. A scale of 1 keeps 9, and 80 %
    // gives 7.2, cut to 7.
    horizontalGap = static_cast<int>((kDotsPerInch + 16) / 32 * scale);
    verticalGap = horizontalGap;
    // This puts a double rule near the middle of a line: with a line of 50 dots, a gap of 9 and
    // scale 1, (50 - 9) / 2 = 20.5 is floored to 20, less 1 is 19. DrawFramedBox uses the same
    // distance around the text.
    rowInset = static_cast<int>(std::floor((scale * lineHeight - verticalGap) / 2)) - 1;
    // This 0 is no failure: the font and geometry are filled in and no error is set. There is no
    // context, so the drawing methods do nothing and TextWidth measures by itself.
    if (!startFlag) return 0;

    const bool toFile = IsPdfFilePrinter(printer_);
    const std::string stem = FileStem(documentName_);
    const std::string folder = DocumentFolder(printer_);
    // A job for the print system has no final file, which is why its delivered path stays empty.
    finalPath_ = toFile ? folder + "/" + stem + ".pdf" : std::string();
    drawnPath_ = MakeTemporaryFile(folder, stem);
    if (drawnPath_.empty()) {
        SetErrorWithChars(kErrorFileOpen, "", (toFile ? finalPath_ : folder).c_str());
        return 0;
    }
    context_ = platform::DeviceContext::CreatePdf(drawnPath_, pageWidth_, pageHeight_, kDotsPerInch);
    // Both flags are set before the dialog appears. Its Cancel clears `jobPrinting`, and setting
    // that flag later would lose an early Cancel.
    printing_ = true;
    jobPrinting = true;
    pages_ = 1;

    abortDialog_ = std::make_unique<TPrtAbortDlg>(TheFrame().commandWindow, documentName_, printer_.name, printer_.port);
    abortDialog_->Initialise();
    CurrentFrontend().ShowWorkDialog(*abortDialog_);
    frameDisabled_ = true;

    // Text must not paint a background of its own, or it would wipe out the shading of a box drawn
    // before it.
    context_->SetBkMode(platform::kBkTransparent);
    context_->SelectFont(font_);
    pen_ = platform::PenSpec{};
    pen_.width = PenWidth();
    context_->SelectPen(pen_);
    return 1;
}

int PrinterJob::StartFixedPitchJob(const std::string& title) {
    // The scale comes from this job's settings.
    LoadPrintSettings();
    // A copy, so that the changed face and size stay out of the program's settings.
    FontRecord font = GetProgramSettings().Font(kFontPrinter);
    std::snprintf(font.face, sizeof font.face, "%s", "Liberation Mono");
    const int points = font.height > 0 ? font.height : 10;
    // A 10 point font at 80 % becomes 8 points. The result is kept at 1 or more because StartJob
    // reads a height of 0 as 10 points.
    font.height = std::max(1, static_cast<int>(std::lround(points * GetScale())));
    return StartJob(kPrintKindText, &title, 1, &font);
}

void PrinterJob::NewPage() {
    if (!printing_) return;
    context_->EndPage();
    ++pages_;
    // The new page starts with the job's own font and pen, whatever the caller had selected on the
    // page before.
    context_->SelectFont(font_);
    context_->SelectPen(pen_);
}

void PrinterJob::Discard() {
    // The context is let go first, so that nothing still holds the file when it is removed.
    context_.reset();
    if (!drawnPath_.empty()) std::remove(drawnPath_.c_str());
    drawnPath_.clear();
}

void PrinterJob::EndJob(int) {
    if (!printing_) return;
    // The abort procedure has the last word on a job the user cancelled.
    AbortProcedure();
    // Cancel only clears the flag, and here that becomes -1, "by user.". A code the spooler has
    // already set is kept, so its own reason is the one reported.
    if (!jobPrinting && abortCode_ == 0) abortCode_ = -1;
    deliveredPath_.clear();
    if (abortCode_ < 0) {
        Discard();
        ReportPrintError(abortCode_);
    } else {
        // The PDF must be complete and its context closed before DeliverDocument renames it or
        // hands it on; otherwise the printer could get a cut-off file.
        context_->Finish();
        context_.reset();
        if (DeliverDocument(printer_, drawnPath_, finalPath_, documentName_) && IsPdfFilePrinter(printer_))
            deliveredPath_ = finalPath_;
        // DeliverDocument has renamed or removed the drawn file whatever its answer, so the name
        // is dropped and a later Discard does not touch it.
        drawnPath_.clear();
    }
    {
        ModalDepthScope depth;
        frameDisabled_ = false;
        if (abortDialog_) CurrentFrontend().CloseWorkDialog(*abortDialog_);
        abortDialog_.reset();
        printing_ = false;
    }
    jobPrinting = false;
}

int PrinterJob::AbortProcedure() {
    platform::Event event;
    // This takes what is waiting and goes on when the queue is empty. Long drawing loops must call
    // it often, since a Cancel is noticed only here.
    while (platform::TakeEvent(&event)) {
        // Escape counts as Cancel whichever window the key was meant for. Without an abort dialog
        // both events are dispatched like the others.
        const bool cancel = (event.message == platform::kMsgCommand && event.wParam == kIdCancel) ||
                            (event.message == platform::kMsgKeyDown && event.wParam == platform::kKeyEscape);
        if (cancel && abortDialog_) abortDialog_->Click(kIdCancel);
        else platform::DispatchEvent(event);
    }
    return jobPrinting && abortCode_ == 0;
}

// --- geometry --------------------------------------------------------------------------

platform::Rect PrinterJob::GetPrintableRect(int compact) const {
    // A PDF page has no unprintable border: the margins are measured from
    // the paper's edge as they are.
    const int dpi = kDotsPerInch;
    // On portrait paper the text area runs from (150, 300) to (2400, 3060); the compact one is 150
    // dots in on each side, 2250 by 3000.
    const int left = dpi / 2;
    const int right = dpi / 2;
    const int top = compact ? dpi / 2 : dpi;
    const int bottom = compact ? dpi / 2 : dpi * 8 / 10;
    platform::Rect rect{left, top, printableWidth - right, printableHeight - bottom};
    if (compact && ThePrintOptions().graphScaleMode == kGraphScalePage) {
        // f × size / 2 with f = 1 − percent / 100, in whole numbers so that
        // 80 % of 3000 loses no dot to rounding.
        const long shrink = 100 - std::lround(PercentFactor(ThePrintOptions().graphScalePercent) * 100);
        // Half of the shrinkage goes to each side, hence 200: at 80 % a height of 3000 gives 20 *
        // 3000 / 200 = 300 at the top and at the bottom, leaving 2400. Multiplying comes before
        // dividing to keep the dots.
        const int dy = static_cast<int>(shrink * rect.Height() / 200);
        const int dx = static_cast<int>(shrink * rect.Width() / 200);
        rect.top += dy;
        rect.bottom -= dy;
        rect.left += dx;
        rect.right -= dx;
    }
    return rect;
}

int PrinterJob::LinesPerPage(int extra) const {
    const platform::Rect rect = GetPrintableRect(0);
    const int h = lineHeight > 0 ? lineHeight : 1;
    // A last line that lacks up to a quarter of its height still counts. With 2740 dots free and
    // lines of 50, (2740 + 12) / 50 gives 55, where 54.8 would be cut to 54. The guard above keeps
    // an unprepared job from dividing by zero.
    return (rect.bottom - rect.top - extra + h / 4) / h;
}

double PrinterJob::GetScale() const {
    const PrintOptions& options = ThePrintOptions();
    // The percent counts only while text scaling is on; a percent left in the settings has no
    // effect otherwise.
    return options.textScaling ? PercentFactor(options.textScalePercent) : 1.0;
}

double PrinterJob::GetGraphScale() const { return PercentFactor(ThePrintOptions().graphScalePercent); }
double PrinterJob::GetSpoolScale() const { return PercentFactor(ThePrintOptions().spoolScalePercent); }

int PrinterJob::TextWidth(const std::string& text) {
    // A running job measures in whatever font its context has selected. Otherwise the job's font
    // is measured for the same 300 dots per inch, so StartJob must have set it, for which a start
    // flag of 0 is enough.
    if (context_) return context_->GetTextExtent(text).width;
    auto measuring = platform::DeviceContext::CreateMeasuring(kDotsPerInch);
    measuring->SelectFont(font_);
    return measuring->GetTextExtent(text).width;
}

void PrinterJob::TextOut(int x, int y, const std::string& text) {
    if (context_) context_->TextOut(x, y + externalLeading, text);
}

// Whole-number division: 300 / 250 + 1 is 2 dots.
int PrinterJob::PenWidth() const { return kDotsPerInch / 250 + 1; }

void PrinterJob::DrawShadedBox(const platform::Rect& rect) {
    if (context_) context_->FillRect(rect, platform::Rgb(192, 192, 192));
}

void PrinterJob::DrawLine(int x1, int y1, int x2, int y2) {
    if (!context_) return;
    context_->MoveTo(x1, y1);
    context_->LineTo(x2, y2);
}

void PrinterJob::DrawDot(const platform::Rect& rect) {
    if (!context_) return;
    platform::BrushSpec black;
    black.kind = platform::BrushSpec::kSolid;
    black.colour = 0;
    context_->SelectBrush(black);
    context_->Ellipse(rect.left, rect.top, rect.right, rect.bottom);
    // The default brush is put back so that the shapes drawn next are not filled with black.
    context_->SelectBrush(platform::BrushSpec{});
}

void PrinterJob::DrawDoubleRule(int left, int right, int y) {
    // With an inset of 19 and a gap of 9 the lines lie 19 and 28 dots below `y`.
    DrawLine(left, y + rowInset, right, y + rowInset);
    DrawLine(left, y + rowInset + verticalGap, right, y + rowInset + verticalGap);
}

void PrinterJob::DrawFramedBox(int left, int top, int right, int bottom, int ruleY) {
    if (!context_ || !ThePrintOptions().borderBox) return;
    context_->SelectBrush(platform::BrushSpec{});
    // A `ruleY` of 0 means no rule, so a rule cannot be asked for at the very top edge of the
    // paper.
    if (ruleY) DrawDoubleRule(left, right, ruleY);
    context_->Rectangle(left, top - rowInset, right, bottom + rowInset);
    // The outer frame lies one gap outside the inner one on every side: with a gap of 9, a left
    // edge at 150 is drawn again at 141.
    context_->Rectangle(left - horizontalGap, top - rowInset - verticalGap, right + horizontalGap,
                        bottom + rowInset + verticalGap);
}
