// TEquationWindow, the window of one equation: its initial width, the views
// an equation without estimates shows, the page's current equation that
// follows the window, and its Estimate command; and the start-up call that
// gives the equation layer its window and its estimation dialog.
#pragma once

#include "ui/kit/nob_window.h"

class Equation;

// The vertical scroll bar's width and 63 average character widths of the
// table font.
int EquationWindowWidth();

class TEquationWindow : public TNOBWindow {
public:
    // Makes the equation the current equation of the window's page.
    TEquationWindow(Equation* equation, workbook* book);
    // When the equation is still the page's current equation, the page
    // chooses another.
    ~TEquationWindow() override;

    // An equation without estimates shows its representations (view 0) in
    // place of every view but the label view (199) and the derivative and
    // gradient views (37 to 41).
    TSubWindow* ShowViewCode(int code, int keepOptions) override;
    // The estimation dialog and estimation; on success the window shows the
    // estimation output (view 1). Stale windows are brought up to date
    // after it, and an error left pending is shown.
    void Estimate() override;
    // The focus makes the equation the page's current equation.
    void OnFocus() override;

    Equation* GetEquation() const { return equation_; }

private:
    void MakeCurrentEquation();
    Equation* equation_;
};

// Called once at start-up, after the window kit: the equation window for
// the equation type, and the sheet's runner for the equation layer's
// interactive estimation (its busy cursor comes with the estimation
// windows' hook, RegisterEstimationTextWindows).
void RegisterEquationWindowServices();
