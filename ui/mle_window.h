// TMLEWindow, the window of one likelihood object: its width and its
// Estimate command; and the start-up call that gives the likelihood type
// its window.
#pragma once

#include "ui/nob_window.h"

class MLEobject;

class TMLEWindow : public TNOBWindow {
public:
    // Wide enough for 63 characters of the table font and a vertical
    // scroll bar.
    TMLEWindow(MLEobject* object, workbook* book);

    // The edits committed (the object may ask first), the options dialog
    // and the estimation; then the output view when the
    // object is estimated, else its specification. Stale windows are
    // brought up to date and an error left pending is shown.
    void Estimate() override;

private:
    MLEobject* object_;
};

// Called once at start-up, after the window kit: the window maker and the
// likelihood library's hook to the text edited in the window.
void RegisterMLEWindowMaker();
