// The window of a text object: its text is edited in place, in a text pane
// over the object, so that the bar's Cut, Copy, Paste, Find and Replace
// work on it; the edits reach the object when the pane commits them.
#pragma once

#include "ui/kit/nob_window.h"

class TTextObjectWindow : public TNOBWindow {
public:
    TTextObjectWindow(nobject* text, workbook* book);
    // The object's own text view is an edit pane; other views as every
    // object window shows them.
    TSubWindow* MakeViewPane(viewObject* view) override;
};

// Registers the window as the window of text objects (called by StartUi).
void RegisterTextObjectWindowMaker();
