// TPoolWindow, the window of a pool: its opening width, the identifier
// screen (view 0) shown in an editable pane whose typing the pool takes
// before any of its commands, and the estimate command of its button bar;
// and the start-up call that gives pools their window.
#pragma once

#include "ui/kit/nob_window.h"

class Pool;
class TTextSubWindow;

class TPoolWindow : public TNOBWindow {
public:
    // As wide as an equation's window: the scroll bar and 63 average
    // character widths of the table font.
    TPoolWindow(Pool* pool, workbook* book);

    // The pool's estimation from its window: the "Pool Estimation" sheet
    // until an estimate succeeds or the user cancels (the pool then as it
    // was); the window then shows the output (view 1) of an estimated
    // pool, else the identifier screen. Stale windows are brought up to
    // date.
    void Estimate() override;
    // The identifier screen gets an editable text pane.
    TSubWindow* MakeViewPane(viewObject* view) override;
    // As every object window's; the menu's DELETE of pool series (code 16)
    // then shows the identifier screen when the spreadsheet was shown.
    TSubWindow* ShowViewCode(int code, int keepOptions) override;

    // The pane of the pool's open identifier screen while the window shows
    // it, else null.
    TTextSubWindow* ScreenPane();
    Pool* GetPool() const { return pool_; }

private:
    Pool* pool_;
};

// Called once at start-up: pools open in a TPoolWindow, and the pool
// library's hook takes the screen's typing from it.
void RegisterPoolWindowWithTheKit();
