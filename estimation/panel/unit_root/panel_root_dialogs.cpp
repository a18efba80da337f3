// The hook of the panel unit-root and cointegration dialogs and the
// unit-root dialog's suggestions.
#include "estimation/panel/unit_root/panel_root_dialogs.h"

#include <cmath>

namespace {

PanelRootDialogAccess& Slot() {
    static PanelRootDialogAccess access;
    return access;
}

}  // namespace

int SuggestedPanelLag(int observations) {
    if (observations <= 0) return 0;
    return observations <= 60 ? 1 : observations <= 100 ? 2 : 4;
}

int SuggestedPanelBandwidth(int observations) {
    const int bandwidth = static_cast<int>(std::floor(4 * std::pow(observations / 100.0, 2.0 / 9.0)));
    return bandwidth < 3 ? 2 : bandwidth;
}

void RegisterPanelRootDialogAccess(const PanelRootDialogAccess& access) { Slot() = access; }

const PanelRootDialogAccess& GetPanelRootDialogAccess() { return Slot(); }
