// TValMapWindow, the object window of value maps: a TNOBWindow sized for
// the value and label columns, whose button bar inserts and deletes rows of
// the editing table and updates the map from it.
#pragma once

#include "ui/kit/nob_window.h"

class ValMapTable;

class TValMapWindow : public TNOBWindow {
public:
    TValMapWindow(nobject* map, workbook* book);
    // The editing table shown, null while the window shows another view.
    ValMapTable* ShownTable();
    // A command of the table (7 insert, 8 delete, 9 update), after the cell
    // edit in progress is committed; the pane repaints. 0 when the window
    // shows no editing table.
    int RunTableCommand(int code);
};

// The opening width: 63 average character widths of the dialog font and a
// vertical scroll bar.
int ValMapWindowWidth(const DeviceMetrics& metrics);

// The button bar's commands of the map's window: Ins, Del and Update.
constexpr int kValMapInsertButton = 1217;
constexpr int kValMapDeleteButton = 1218;
constexpr int kValMapUpdateButton = 1219;

// Makes value maps open in a TValMapWindow.
void RegisterValMapWindowMaker();
