// Stepwise least squares: the search text of a stepwise equation (the
// dependent variable and the regressors always included, "@", then the
// search regressors), its options, the search over the candidates on one
// scaled cross-product matrix with the sweep operator, and the notes of
// its output; the step history it leaves is the equation's
// (core/stepwise_search_spec.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/stepwise_search_spec.h"

class Equation;

// The text before the first "@ " and the text after it, both trimmed; the
// whole text and an empty second part without the marker.
void SplitStepwiseSpec(const std::string& text, std::string& first, std::string& second);
// The trimmed first part, with " @ " and the trimmed second part when that
// is not empty.
std::string JoinStepwiseSpec(const std::string& first, const std::string& second);

// The options of a stepwise search, read from an equation's option items.
struct StepwiseOptions {
    int method = kStepwiseStep;
    std::string ftolText = "0.5", btolText = "0.5", nvarsText = "1";
    std::string fmaxText = "1000", bmaxText = "1000", tmaxText = "2000";
    double ftol = 0.5, btol = 0.5;
    int fmaxStep = 1000, bmaxStep = 1000, tmaxStep = 2000, nvars = 1;
    bool nvarsGiven = false, back = false, tstat = false, minR2 = false, force = false;

    // Reads METHOD=, FTOL=, BTOL=, FMAXSTEP=, BMAXSTEP=, TMAXSTEP=, NVARS=
    // and the words BACK, TSTAT, MINR2 and FORCE (any case).
    void Parse(const EquationOptions& options);
    // The tolerances, step limits and the number of regressors as numbers:
    // false with error 1901 naming what is wrong (a tolerance or step
    // limit below 0, or not a number), or error 37 when the two lists
    // together name fewer than two words or the first none.
    bool Validate(const std::string& first, const std::string& second);
    // Writes what differs from the defaults, from index first on: METHOD=
    // unless stepwise, FTOL= and BTOL= unless 0.5, the step limits unless
    // 1000, 1000 and 2000, NVARS= when it counts (swapwise, combinatorial,
    // or given), BACK and TSTAT for the two directed methods, MINR2 for
    // swapwise, FORCE; values upper-cased. Returns the next free index.
    int FormatOptions(EquationOptions& options, int first) const;
};

// The stepwise record of the estimation dialog: the options with the two
// lists of the search text (the dependent variable and the regressors
// always included, and the search regressors), and what the equation held
// when the record was loaded, so that a page can tell an edited list from
// the one it was given.
struct StepwiseOptionsTran : StepwiseOptions {
    // The defaults; the lists split from the equation's search text when
    // it has one; the specification when loaded is the equation's; then
    // the options of its items.
    void LoadFromEquation(const Equation& equation);
    // The parts of the search text before and after its first "@ " become
    // the two lists (32,767 characters each, in the display case) and the
    // first list when loaded.
    void SplitSearchSpec(const std::string& searchText);
    // The lists joined with " @ " (the first alone when the second is empty).
    std::string JoinSearchSpec() const;

    std::string firstList, secondList;
    std::string loadedSpecification, loadedFirstList;
};

// Builds the equation's stepwise settings from the search text, the sample
// text and the options (the items "N" and "H" are dropped from the
// options, which the caller then stores), runs the search and gives the
// specification to estimate: the first part as written followed by the
// chosen search regressors. The search text and the sample become the
// equation's. False with the error pending.
bool SetupStepwiseSearch(Equation& equation, const std::string& searchText, const std::string& sampleText,
                         EquationOptions& options, std::string& specification);

// The lines that describe a stepwise search in the estimation output (the
// counts of the lists, the method and its stopping rule), for the
// equation's stored search text and options, and the note that the search
// ran on fewer observations when a rejected search regressor is missing at
// one of the rows (page observations) of the final estimation.
std::vector<std::string> StepwiseNotes(const Equation& equation, const std::vector<int>& rows);
