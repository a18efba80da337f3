// PrintManager, the print job of printed output: pages of a PDF document on
// cairo in place of a printer, with the page state that views print into
// (current position, end position, fresh-page flag, spool scale) and the
// spool options of the print dialog.
#pragma once

#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
class nobject;
class viewObject;

// The printers of the shell, which it registers at start-up. Without them
// a printed view is a PDF file named after its object and a job writes the
// path it was given.
struct PrinterAccess {
    // Prints a view of the object on the chosen printer (orientation:
    // negative landscape, positive portrait, 0 as the settings say). 1 when
    // printed or failed with the error pending; 0 for a view the printers
    // leave to the caller.
    int (*PrintView)(nobject* object, viewObject* view, int orientation) = nullptr;
    // The file a job meant for `path` draws into, so that only a whole
    // document reaches its destination; "" when none can be made.
    std::string (*BeginDocument)(const std::string& path) = nullptr;
    // The drawn file delivered to `path` (or to the chosen printer) when
    // complete, else removed; 1 on success, else 0 with the error set.
    int (*EndDocument)(const std::string& drawnPath, const std::string& path, int complete) = nullptr;
};
void RegisterPrinterAccess(const PrinterAccess& access);
const PrinterAccess& GetPrinterAccess();

class PrintManager {
public:
    PrintManager() = default;
    ~PrintManager();
    PrintManager(const PrintManager&) = delete;
    PrintManager& operator=(const PrintManager&) = delete;

    // Starts a job writing the PDF file: US Letter pages at 72 device units
    // per inch with half-inch margins. 0 when the file cannot be made.
    int StartJob(const std::string& path, int landscape);
    // Ends the last page and the document; the page state is reset.
    void EndJob();
    bool InJob() const { return context_ != nullptr; }
    void NewPage();
    // Text in the job's font at (x, y), y the top of the line.
    void WriteText(int x, int y, const std::string& text);
    // The outline of a box, for what the job cannot draw itself.
    void DrawBox(int x, int y, int width, int height);
    int PageCount() const { return pages_; }
    int LogPixelsX() const { return 72; }
    int LogPixelsY() const { return 72; }
    int PageTop() const { return 36; }
    int PageLeft() const { return 36; }
    int PageBottom() const { return pageHeight_ - 36; }
    int PageRight() const { return pageWidth_ - 36; }
    // The printable width in device units.
    int GetPrintableWidth() const { return PageRight() - PageLeft(); }

    // Page state.
    int currentX = 0;
    int currentY = 0;
    int endY = 0;
    int freshPage = 1;
    double spoolScale = 1;
    int lineHeight = 12;
    // The spool's print options.
    int printMode = 0;  // 0 continuous, 1 print to fit, 2 individual
    int applyToChildren = 0;
    int printTitles = 0;
    int printComments = 0;
    int childSize = 0;  // 0 native, 1 screen proportional
    int customSize = 0;
    // Percent × 0.01 of the custom size.
    static double ScaleFromPercentText(const char* text);

private:
    cairo_surface_t* surface_ = nullptr;
    std::string requestedPath_;
    std::string drawnPath_;
    cairo_t* context_ = nullptr;
    int pages_ = 0;
    int pageWidth_ = 612;
    int pageHeight_ = 792;
};

// The one print manager of the program.
PrintManager& ThePrintManager();
