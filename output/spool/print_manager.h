// PrintManager, the print job of printed output: pages of a PDF document on
// cairo in place of a printer, with the page state that views print into
// (current position, end position, fresh-page flag, spool scale) and the
// spool options of the print dialog. The shell's printers, when registered
// (OutputFrontEndAccess), take the manager's finished documents; without
// them a job writes the path it was given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/table/table_entries.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
class TextObject;
class nobject;
class viewObject;

// How a printed graph is sized on its page. With the size setting on, the
// mode asks for a scale (0 three quarters of the graph's size, 1 its size,
// 2 six fifths of it, 3 the percentage text of its size, 4 as large as the
// page allows) and the vertical placement puts it at the page's top (0),
// centre (1) or where the job's output stands (any other); with it off an
// alternative scale of 1 asks for the stored factor of the graph's size.
// The bottom the graph used on its page is written back.
struct GraphPrintSizing {
    int sizeSettingOn = 0;
    int sizeMode = 4;
    std::string percentText = "100";
    int alternativeScale = 0;
    double alternativeFactor = 1;
    int verticalPlacement = 1;
    int bottomUsed = 0;
};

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
    // The same in the job's font at a scale of its size.
    void WriteText(int x, int y, const std::string& text, double scale);
    // The extent of that many characters in the job's font at a scale (its
    // every character advances alike).
    static int TextExtent(int characters, double scale);
    // The printed lines of a text at a width in device units in the job's
    // font at a scale: a line takes the characters estimated from the
    // extent of six, fewer while they pass the width, and the rest of the
    // line continues as the next printed line, no character lost.
    static std::vector<std::string> LayoutTextLines(const std::string& text, int width, double scale);
    // Prints a text from the current position at the left edge currentX to
    // the right margin, in the job's font at memberScale, a new page (the
    // text going on at its top) whenever the next line would pass the
    // bottom; the position after the last line becomes the current and the
    // end position.
    void PrintTextLines(const std::string& text);
    // The outline of a box, for what the job cannot draw itself.
    void DrawBox(int x, int y, int width, int height);
    // A picture of pictureWidth x pictureHeight pixels (row by row,
    // 0x00RRGGBB) stretched over the box at (x, y) of width x height units.
    void DrawPicture(int x, int y, int width, int height, const std::vector<uint32_t>& pixels, int pictureWidth,
                     int pictureHeight);
    int PageCount() const { return pages_; }
    int LogPixelsX() const { return 72; }
    int LogPixelsY() const { return 72; }
    int PageTop() const { return 36; }
    int PageLeft() const { return 36; }
    int PageBottom() const { return pageHeight_ - 36; }
    int PageRight() const { return pageWidth_ - 36; }
    // The printable width in device units.
    int GetPrintableWidth() const { return PageRight() - PageLeft(); }

    GraphPrintSizing graphSizing;

    // Page state.
    int currentX = 0;
    int currentY = 0;
    int endY = 0;
    int freshPage = 1;
    double spoolScale = 1;
    // The scale of the spool member printing now, set by the spool print
    // for each member (1 outside a spool print).
    double memberScale = 1;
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

    // --- the printer device of table layouts --------------------------------------
    // Table layouts work in printer pixels at printerDpi (600: the job's
    // 72-unit pages carry them scaled) and start from the print options
    // below.
    int printerDpi = 600;
    int DeviceFromUnits(int units) const { return static_cast<int>(static_cast<long long>(units) * printerDpi / 72); }
    int UnitsFromDevice(int pixels) const { return static_cast<int>(static_cast<long long>(pixels) * 72 / printerDpi); }
    // A job of its own for a table: StartJob, then the print font (the
    // table's default font at the print scale) with its metrics, the
    // double-line gaps and the rule offset; printerOutput is set. 0 when
    // the file cannot be made.
    int StartJob(const std::string& path, int landscape, const std::string& title, const LogFont& font);
    // The page inside the margins in printer pixels.
    void GetPrintableRect(int* left, int* top, int* right, int* bottom) const;
    // The custom percent / 100 with the custom text size, else 1.
    double GetScale() const;
    // How many print lines fit below a used height of the page.
    int LinesPerPage(int used) const;
    // Selects a font at a scale for TextOut and TextWidth; its average
    // digit width ((width of "0123456789" + 9) / 10), text height with the
    // external leading and text height come back in printer pixels. Works
    // without a job too (measuring only).
    void SelectPrintFont(const LogFont& font, double scale, int* digitWidth, int* lineHeight, int* textHeight);
    // The line height and average character width of the font at the
    // scale on the printer (the wider of "Coefficien" / 8.5 and the digits'
    // width / 10 taken up).
    void MeasurePrintFont(const LogFont& font, double scale, int* lineHeight, int* charWidth);
    // Text at (x, y), y the top of its line, in the selected font and the
    // text colour (0x00BBGGRR).
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    void SetTextColour(uint32_t colour);
    // Lines of the print pen (black, a printer pixel per 600 dpi wide).
    void DrawLine(int x1, int y1, int x2, int y2);
    // Two lines from x1 to x2, at y + the rule offset and a vertical gap
    // lower.
    void DrawDoubleRule(int x1, int x2, int y);
    // The double box of a band: the inner rectangle reaches the rule offset
    // above and below, the outer one the gaps further out; a nonzero
    // headerRuleY adds a double rule there.
    void DrawBox(int left, int top, int right, int bottom, int headerRuleY);
    void FillRect(int left, int top, int right, int bottom, uint32_t colour);
    void FillGreyRect(int left, int top, int right, int bottom);
    void FillBlackEllipse(int left, int top, int right, int bottom);
    // Clips drawing to the rectangle until ResetClip.
    void ClipTo(int left, int top, int right, int bottom);
    void ResetClip();

    // Print options of tables.
    int boxAroundTables = 1;
    int printRange = 0;  // 0 entire table, 1 current selection
    int includeHeaders = 0;
    int textSize = 0;    // 0 normal, 1 custom
    std::string customPercent = "80";
    // Set for a job that a table started itself; otherwise the layout
    // works within a caller's page at scaleFactor from its current place.
    int printerOutput = 0;
    double scaleFactor = 1.0;
    // The print font's measure and the figures derived from it (printer
    // pixels).
    int printCharWidth = 0;
    int printCharHeight = 0;
    int horizontalGap = 0;
    int verticalGap = 0;
    int ruleOffset = 0;
    std::string jobTitle;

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

// A text object's own print (TextObject::Print through the view services):
// inside a running job from the manager's place at its member scale,
// wrapped at the right margin; otherwise in a job of its own written to the
// PDF file of the printer text (the text's name in lower case with ".pdf"
// when it names none; flag bit 1 landscape). Error 46 when that job cannot
// start.
void PrintTextObject(TextObject* text, const char* printerText, int flags);
