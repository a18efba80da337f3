// The unit-root dialog's state: what it shows and remembers between runs,
// how that state is prepared for a series and how it fills the test record.
// The dialog itself ("SERIES_UROOT") belongs to the window kit, run through
// the dialog host over the state: OK edits it, anything else leaves it as
// it was. Without the dialog the view runs on its defaults.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

struct UnitRootTest;

// One record that lives as long as the program. Texts are the edits'
// 8-character buffers (7 characters and the terminating zero).
struct UnitRootDialogState : DialogRecord {
    // Radio states, each the 0-based index of the set button.
    int differenceOrder = 0;  // level, 1st difference, 2nd difference
    int deterministic = 0;    // intercept, trend and intercept, none
    int lagChoice = 0;        // automatic selection, user specified
    int bandwidthChoice = 0;  // automatic selection, user specified
    std::string userLag = "1";
    std::string maxLags;
    std::string spectralMaxLags;
    std::string userBandwidth = "1";
    // List positions.
    int test = 0;                // ADF, DF-GLS, PP, KPSS, ERS, Ng-Perron
    int lagCriterion = 1;        // Schwarz
    int spectralCriterion = 1;   // Schwarz
    int bandwidthMethod = 0;     // Newey-West, Andrews
    int spectralMethod = 0;      // default, then the six methods
    // What the default texts were last prepared for.
    int preparedCount = 0;
    std::string preparedName;
};

// The longest text an edit of the dialog keeps.
constexpr int kUnitRootEditLength = 7;

// Whether the dialog's spectral choice is an autoregression for the test
// at that list position (an explicit AR entry, or the default entry of ERS
// and Ng-Perron).
bool UnitRootDialogUsesSpectralAr(int testPosition, int spectralPosition);

// The state the next dialog starts from (program start: the initial values).
UnitRootDialogState& RememberedUnitRootDialogState();
