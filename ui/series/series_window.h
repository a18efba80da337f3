// TSeriesWindow, the object window of series: after a change it shows the
// series' current view made afresh from the data, where the plain object
// window would only repaint the view it made before.
#pragma once

#include "ui/kit/nob_window.h"

class nobject;

class TSeriesWindow : public TNOBWindow {
public:
    TSeriesWindow(nobject* shown, workbook* book);
    // The base update first. The spreadsheet and the label view repaint in
    // place; any other view of a numeric series is made again from the
    // series' current view code (the old graph codes 1 and 2 as the graph
    // view, 52).
    void Update() override;
    // The range of the window's page changed (oldRange is the page sample
    // before it). A series the page did not resize itself (an unnamed
    // series made from an expression is no object of the page) follows the
    // new range here, every value kept on its date; then the window is
    // marked out of date.
    void PageRangeChanged(const nobject& oldRange);
};

// Makes series open in a TSeriesWindow.
void RegisterSeriesWindowMaker();
