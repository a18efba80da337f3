// TFactAnalysisWindow, the window of one factor object: its Estimate
// command (the specification sheet and the estimation, again after each
// failure, the object put back on Cancel), and the start-up call that gives
// the factor type its window.
#pragma once

#include "ui/kit/nob_window.h"

class FactorAnalysis;

class TFactAnalysisWindow : public TNOBWindow {
public:
    TFactAnalysisWindow(FactorAnalysis* factor, workbook* book);

    // The window then shows its current view again (the estimation output
    // after a success) and stale windows are brought up to date; an error
    // that kept the sheet from opening is shown.
    void Estimate() override;

private:
    FactorAnalysis* factor_;
};

// Called once at start-up, after the window kit.
void RegisterFactorWindowServices();
