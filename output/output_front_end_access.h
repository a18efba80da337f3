// What the output library asks of the front end above it: the object
// windows that SHOW and EDIT open, the output that commands make about
// objects, the shell's printers, the size and a picture of the graphs that
// spools and their output hold (the graph library lives in a layer above),
// and the display's measure of the text of tables. The window kit
// registers it at start-up. Until then SHOW and EDIT make their views and
// let them go, and so does a command's output; a printed view is a PDF file
// named after its object and a job writes the path it was given; a graph
// measures by its print size in pixels, prints as the outline of its box and
// writes no picture; and a fixed measure serves tables, in which every
// character is as wide as the average character (7 pixels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/table/table_entries.h"

class nobject;
class Table;
class viewObject;
class workbook;
class workfile;

struct OutputFrontEndAccess {
    // Opens (or brings up) the object's window on the view; null: the
    // object's current view. The window takes the view whatever the answer:
    // 1 when shown, 0 with the error set.
    int (*ShowObjectView)(nobject* object, viewObject* view) = nullptr;
    // The output a command made about the object for the user to read (an
    // estimation's table), shown the current front end's way: in the
    // object's window on the desktop, written out by a terminal or a batch
    // run, which open no window for it. The front end takes the view. 1 when
    // the object's window now holds the object, else 0 (with the error set
    // when the view could not be shown).
    int (*ShowCommandOutput)(nobject* object, viewObject* view) = nullptr;
    // The view a procedure made about an object that has no window (a
    // forecast's graph or evaluation), shown if the current front end shows
    // such views; it takes the view. 1 when the object's window now holds
    // the object, else 0.
    int (*ShowProcedureView)(nobject* object, viewObject* view) = nullptr;
    // SHOW of a workfile or of one of its pages: the workfile's window on
    // that page (null: its active page), its list of objects; a front end
    // without windows writes the list. 0 with the error set when it cannot.
    int (*ShowWorkfileWindow)(workbook* book, workfile* page) = nullptr;

    // The printers of the shell.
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

    // The graph library's side, for spools.
    // The size of a graph at scale 1, in inches.
    void (*MeasureGraph)(viewObject* graph, double* widthInches, double* heightInches) = nullptr;
    // Draws the graph into a picture of width x height pixels at dpi, row
    // by row, each pixel 0x00RRGGBB. False (the picture untouched) for a
    // member that is no graph or a picture under 4 pixels a side.
    bool (*DrawGraph)(viewObject* graph, int width, int height, int dpi, std::vector<uint32_t>* pixels) = nullptr;

    // What tables ask of the display (the answers reach them through the
    // functions of output/table/table_measure_access.h).
    // The average character width of the program's table font, in pixels.
    int (*AverageCharWidth)() = nullptr;
    // Width in pixels of the first n characters of the text in the font,
    // made at the given pixel height (negative: character height).
    int (*TextWidth)(const LogFont& font, int pixelHeight, const char* text, int n) = nullptr;
    // Vertical pixels per inch of the main frame's device.
    int (*PixelsPerInch)() = nullptr;
    // The global default table font.
    LogFont (*DefaultFont)() = nullptr;
    // Text height plus external leading, in pixels, of the font made at the
    // pixel height (negative: character height).
    int (*FontLineHeight)(const LogFont& font, int pixelHeight) = nullptr;
    // The line height (text height plus external leading) and average
    // character width of the font at a scale of its point size on the
    // screen: the width is the wider of "Coefficien" / 8.5 (truncated) and
    // the width of "0123456789" / 10 taken up.
    void (*MeasureFontAtScale)(const LogFont& font, double scale, int* lineHeight, int* charWidth) = nullptr;
    // Whether frozen copies start in edit mode.
    bool (*FrozenTablesEditable)() = nullptr;

    // The "Table Options" sheet over the selection of the table's window
    // (the cell formats view of tables): error 1526 is shown when the
    // window has no current cell, and outside edit mode the user is asked
    // to switch it on first.
    void (*EditTableCellFormats)(Table* table) = nullptr;
};
void RegisterOutputFrontEndAccess(const OutputFrontEndAccess& access);
const OutputFrontEndAccess& GetOutputFrontEndAccess();

// Screen pixels per inch (the registered display's, else 96).
inline int ScreenPixelsPerInch() {
    auto perInch = GetOutputFrontEndAccess().PixelsPerInch;
    return perInch ? perInch() : 96;
}
