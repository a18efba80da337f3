// PrinterJob, the print job in progress on the chosen printer: its pages
// drawn through a device context on a PDF surface, the page geometry that
// tables, texts and graphs lay themselves out by, the modeless abort dialog
// whose Cancel stops the job, and the delivery of the finished document
// (renamed into the "PDF file" printer's folder, or sent to the print
// system). One job at a time; ThePrinterJob() is the program's one.
#pragma once

#include <memory>
#include <string>

#include "platform/device_context.h"
#include "ui/kit/dialog.h"
#include "ui/print/printer_spooler.h"

struct FontRecord;

// What a job prints: kind 0 texts and tables, other kinds graphs.
enum PrintJobKind { kPrintKindText = 0, kPrintKindGraph = 1 };

// The "Printing" dialog shown while a job runs: what prints (101), on which
// printer (102) and where that printer is connected (103), and Cancel.
class TPrtAbortDlg : public TDialog {
public:
    TPrtAbortDlg(TBaseWindow* owner, const std::string& document, const std::string& printer,
                 const std::string& port);
    int OnInitDialog() override;
    bool OnCommand(int id) override;

private:
    std::string document_, printer_, port_;
};

// A static text that is its own format: the first "%s" of the format (read
// up to 79 characters) replaced by the argument.
std::string ReplaceStaticText(const std::string& format, const std::string& argument);

// The printer's device mode for the next job (PreparePrinter): the
// settings loaded, the orientation and colour chosen. 1 when a printer is
// there; 0 with error 433, shown, otherwise.
int PreparePrinter(int kind);

class PrinterJob {
public:
    PrinterJob() = default;
    ~PrinterJob();
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;

    // Starts a job: 1 when it runs. A start flag of 0 only prepares the
    // printer and the page geometry, and draws nothing. The font is the
    // settings' print font when null. The document is named "Ostrel Doc",
    // or by the title's first 40 characters ("Untitled" for an empty one).
    int StartJob(int kind, const std::string* title, int startFlag, const FontRecord* font);
    // Ends the job, the last page first when endPage is set. A job the user
    // cancelled or the spooler stopped sets error 423 and leaves no file;
    // a finished document is delivered (error 48 when it cannot be).
    void EndJob(int endPage);
    // A job of texts and tables in a fixed-pitch face of the print font's
    // size times the text scale, so that columns stay aligned.
    int StartFixedPitchJob(const std::string& title);
    void NewPage();
    bool IsPrinting() const { return printing_; }

    // The area inside the margins, in device units: half an inch left and
    // right, 1 inch at the top and 0.8 at the bottom, or half an inch each
    // when compact; with compact and a page-scaled graph, shrunk about its
    // centre to the graph percent.
    platform::Rect GetPrintableRect(int compact) const;
    int LinesPerPage(int extra) const;
    double GetScale() const;
    double GetGraphScale() const;
    double GetSpoolScale() const;
    int TextWidth(const std::string& text);
    // Text at (x, y), the top of its line moved down by the external leading.
    void TextOut(int x, int y, const std::string& text);
    int PenWidth() const;
    void DrawShadedBox(const platform::Rect& rect);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawDot(const platform::Rect& rect);
    void DrawDoubleRule(int left, int right, int y);
    void DrawFramedBox(int left, int top, int right, int bottom, int ruleY);

    // The abort procedure, run between pages and lines: every pending event
    // is handled (a Cancel of the abort dialog among them) and the answer is
    // whether the job goes on.
    int AbortProcedure();
    // A spooler failure as the driver reports it (negative codes of
    // ReportPrintError); the job stops at the next test.
    void SetAbortCode(int code) { abortCode_ = code; }

    platform::DeviceContext* Context() const { return context_.get(); }
    TPrtAbortDlg* AbortDialog() const { return abortDialog_.get(); }
    const std::string& DocumentName() const { return documentName_; }
    const PrinterEntry& Printer() const { return printer_; }
    // Where the last delivered document went ("" for the print system).
    const std::string& DeliveredPath() const { return deliveredPath_; }
    bool FrameDisabled() const { return frameDisabled_; }
    int PageCount() const { return pages_; }
    int LogPixels() const { return kDotsPerInch; }

    // The job's geometry (device units).
    int printableWidth = 0;
    int printableHeight = 0;
    int lineHeight = 0;
    int charWidth = 0;
    int externalLeading = 0;
    int horizontalGap = 0;
    int verticalGap = 0;
    int rowInset = 0;

    // Printing flag of the abort dialog: cleared by its Cancel.
    bool jobPrinting = false;

private:
    static constexpr int kDotsPerInch = 300;
    void Discard();

    std::unique_ptr<platform::DeviceContext> context_;
    std::unique_ptr<TPrtAbortDlg> abortDialog_;
    PrinterEntry printer_;
    std::string documentName_;
    std::string drawnPath_;
    std::string finalPath_;
    std::string deliveredPath_;
    platform::FontSpec font_;
    platform::PenSpec pen_;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    int pages_ = 0;
    int abortCode_ = 0;
    bool printing_ = false;
    bool frameDisabled_ = false;
};

PrinterJob& ThePrinterJob();

// Error 423 "Printing cancelled" with the detail of a spooler code: -1 "by
// user.", -3 "from Print Manager.", -4 "- Insufficient disk space.", -5
// "- Insufficient memory.".
void ReportPrintError(int code);

// Where a document titled `title` of the given kind goes on the chosen
// printer, drawn by a layout of its own through the print manager (which
// hands the finished file to DeliverDocument): the "PDF file" printer's
// file, or a file in the temporary folder for the print system; and its
// orientation, the settings' for the kind unless `orientation` asks (-1
// landscape, 1 portrait). False, with the error shown, without a printer.
struct DocumentPlace {
    std::string path;
    bool landscape = false;
    bool toFile = false;
    std::string printerName;
};
bool PlaceDocument(int kind, const std::string& title, int orientation, DocumentPlace* place);

// A finished document drawn into `drawnPath` delivered to the printer:
// renamed to `finalPath` for the "PDF file" printer, or handed to the
// print system as a job titled `title`. The drawn file is gone afterwards
// either way. 1 on success; else 0 with error 48 (the file could not take
// its name) or 423 (the print system refused the job).
int DeliverDocument(const PrinterEntry& printer, const std::string& drawnPath, const std::string& finalPath,
                    const std::string& title);

// The printer's own properties for the configured printer: none that the
// program can show, so only the check that the printer is there (error
// 433, shown, when it is not).
void ShowPrinterProperties(TBaseWindow* owner);
