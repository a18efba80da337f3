// TTableWindow, the object window of a table, with the arithmetic of its
// opening size; and the spool's measure of graphs, which the kit hands down
// because it sees both layers.
#pragma once

#include "ui/kit/device_metrics.h"
#include "ui/kit/nob_window.h"

class Table;
class TSubWindow;
class viewObject;
struct OutputFrontEndAccess;

// The size a table's window opens at, in pixels. The width holds the
// columns (widths in tenths of the character width cw) with the frame, a
// margin of three characters each side and the scroll bar, kept between 40
// and 80 characters; the height holds the visible rows and one more (at
// least four), each of the extra row height plus ch + 2, a title line when
// the table is edited or has a title, and the button bar. The horizontal
// frame and thumb take the vertical ones' sizes: the window system draws
// square frames and a thumb as wide as the bar.
struct TableWindowSize {
    int width = 0;
    int height = 0;
    int rows = 0;
};
TableWindowSize ComputeTableWindowSize(Table& table, const DeviceMetrics& metrics, int charWidth, int charHeight,
                                       int extraRowHeight, int barHeight);

class TTableWindow : public TNOBWindow {
public:
    // Opens at the table's width; the default height is lowered to the
    // table's height when that is smaller, never raised.
    TTableWindow(Table* table, workbook* book);
    ~TTableWindow() override;
    Table* GetTable() const { return table_; }
    int OpeningHeight() const { return height_; }
    // View 12, the cell formats, edits the table in this window through the
    // "Table Options" sheet, and views 9 and 13 turn its grid lines and
    // comment marks on or off; each keeps the pane. Other codes as every
    // object window shows them.
    TSubWindow* ShowViewCode(int code, int keepOptions) override;
    // The table's own View and Proc menus.
    int GetViewMenuIndex() override;
    int GetProcMenuIndex() override;

private:
    Table* table_;  // not owned: the TNOBWindow part holds the reference
};

// The table menu items of every object window whose pane shows a table:
// 481 edit mode on or off (the pane is made again), 482 the title, 483 the
// sort dialog, 484 and 485 sorting by the current column, 2900 and 2910 a
// group report's table and row options. false for another id, or when the
// window's pane shows no table.
bool RunTableWindowCommand(TBaseWindow* window, int id);

// Registers the table window as the window of tables (called by StartUi).
void RegisterTableWindowServices();
// Sets the graphs' measure and picture for spools in the output layer's
// OutputFrontEndAccess (StartUi registers the whole hook).
void FillSpoolGraphServices(OutputFrontEndAccess& graphs);
