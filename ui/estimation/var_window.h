// TVARWindow, the window of one VAR: its Estimate command (the
// specification sheet and the estimation, again after each failure, the
// VAR put back on Cancel) and its refresh; and the start-up call that gives
// the VAR type its window.
#pragma once

#include "ui/kit/nob_window.h"

class VAR;

class TVARWindow : public TNOBWindow {
public:
    TVARWindow(VAR* var, workbook* book);

    // On success the window shows the estimation output (view 1) and stale
    // windows are brought up to date; a failure is shown and the sheet
    // opens again; Cancel leaves the VAR as it was.
    void Estimate() override;
    // The shown view repaints; the graphs of the endogenous series (view
    // 8), drawn from the series' values, are made again.
    void Update() override;

    VAR* GetVar() const { return var_; }

private:
    VAR* var_;
};

// Called once at start-up, after the window kit.
void RegisterVarWindowServices();
