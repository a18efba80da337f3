// TTableWindow, the object window of a table, with the arithmetic of its
// opening size; and the spool's measure of graphs, which the kit hands down
// because it sees both layers.
#pragma once

#include "ui/device_metrics.h"
#include "ui/nob_window.h"

class Table;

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

private:
    Table* table_;  // not owned: the TNOBWindow part holds the reference
};

// Registers the table window as the window of tables, and the graphs'
// measure for spools (called by StartUi).
void RegisterTableWindowServices();
