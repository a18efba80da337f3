// The records of the panel unit-root and panel cointegration dialogs,
// which the views run through the dialog host, with the lag and bandwidth
// the unit-root dialog suggests. Without the window kit the views open no
// dialog and run their options as they stand.
#pragma once

#include <functional>
#include <string>

#include "core/objects/dialog_host.h"

struct PanelUnitRootOptions;
struct PanelCointOptions;

// What the panel unit-root dialog asks of the tested object.
struct PanelUnitRootDialogContext {
    // The object is a series of a panel page (its first opening then
    // offers user-specified lags).
    bool isSeries = false;
    // The smallest count of non-missing observations over the
    // cross-sections or members of the object of that name in the current
    // sample (0 when there are too many cross-sections to count), or -1
    // when the name names no valid object; the suggestions are made from it.
    std::function<int(const std::string& objectName)> observationCount;
};

// The user lag suggested for b observations: 1 up to 60, 2 up to 100, 4
// above, 0 for none.
int SuggestedPanelLag(int observations);
// The user bandwidth suggested for b observations: floor(4 (b/100)^(2/9)),
// or 2 when that is below 3.
int SuggestedPanelBandwidth(int observations);

// The unit-root dialogs "PANEL_UROOT", "POOL_UROOT" and "GROUP_UROOT" over
// the options, which keep the edits only on OK.
struct PanelUnitRootDialogRecord : DialogRecord {
    explicit PanelUnitRootDialogRecord(PanelUnitRootOptions& edited) : options(edited) {}
    PanelUnitRootOptions& options;
    PanelUnitRootDialogContext context;
};

// The same for a COINT record: "POOL_COINT" or "PANEL_COINT" (a group).
struct PanelCointDialogRecord : DialogRecord {
    explicit PanelCointDialogRecord(PanelCointOptions& edited) : options(edited) {}
    PanelCointOptions& options;
};
