// The panel unit-root views, which the panel library shows: UROOT of a
// series on a panel page with more than one cross-section, and UROOT of a
// group over its members. Registered at start-up by the panel library;
// until then the views are error 9800 ("not available yet").
#pragma once

class series;
class series_list;
class viewObject;
struct OptionList;

struct PanelUnitRootAccess {
    // A new table owned by the caller, or null with the error pending (or
    // without one when a dialog was cancelled).
    viewObject* (*ViewPanelSeries)(series* shown, const OptionList& options) = nullptr;
    viewObject* (*ViewGroup)(series_list* group, const OptionList& options) = nullptr;
};
void RegisterPanelUnitRootAccess(const PanelUnitRootAccess& access);
const PanelUnitRootAccess& GetPanelUnitRootAccess();
