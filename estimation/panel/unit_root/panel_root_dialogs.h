// The dialogs of the panel unit-root and panel cointegration views belong
// to the window kit; this is the hook through which the views run them,
// with the lag and bandwidth the unit-root dialog suggests.
#pragma once

#include <functional>
#include <string>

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

struct PanelRootDialogAccess {
    // 1 on OK with the record edited; anything else leaves it as it was.
    // The templates: "PANEL_UROOT", "POOL_UROOT", "GROUP_UROOT".
    int (*RunPanelUnitRootDialog)(PanelUnitRootOptions& record, const char* templateName,
                                  const PanelUnitRootDialogContext& context) = nullptr;
    // The same for a COINT record; "POOL_COINT" or "PANEL_COINT" (a group).
    int (*RunPanelCointDialog)(PanelCointOptions& record, const char* templateName) = nullptr;
};
// Without a registration the views open no dialog and run the record as
// it stands.
void RegisterPanelRootDialogAccess(const PanelRootDialogAccess& access);
const PanelRootDialogAccess& GetPanelRootDialogAccess();
