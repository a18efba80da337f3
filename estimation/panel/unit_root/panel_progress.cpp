// The status-bar progress of the panel tests' loops over cross-sections.
#include <chrono>
#include <cstdio>

#include "core/objects/program_objects_access.h"
#include "estimation/panel/unit_root/panel_root_support.h"

// Ends early without a positive total or within 500 ms of the last shown text; start 20, done 20
// and total 100 give "40.0% done" after the text.
void PanelProgress::Report(double done) {
    if (total_ <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(500)) return;
    shown_ = true;
    last_ = now;
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f%% done", 100.0 * (start_ + done) / total_);
    ShowStatusText((text_ + percent).c_str());
}
