// The unit-root dialog's suggestions of a lag and a bandwidth.
#include "estimation/panel/unit_root/panel_root_dialogs.h"

#include <cmath>

int SuggestedPanelLag(int observations) {
    if (observations <= 0) return 0;
    return observations <= 60 ? 1 : observations <= 100 ? 2 : 4;
}

int SuggestedPanelBandwidth(int observations) {
    const int bandwidth = static_cast<int>(std::floor(4 * std::pow(observations / 100.0, 2.0 / 9.0)));
    return bandwidth < 3 ? 2 : bandwidth;
}
