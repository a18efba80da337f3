// The dialogs of systems that the window kit above this library runs: the
// "System Estimation" sheet and the "Make System" dialog over the pool-style
// lists from which equations are generated. The kit registers them at its
// start-up; without them the sheet is "not available yet" and the lists are
// taken as given.
#pragma once

class System;
struct PoolEqTran;
struct SysEstimationDialogData;

struct SystemDialogAccess {
    // The sheet over the record, owned by the system's window: 1 on OK
    // (the record holds the choices), else the sheet's code.
    int (*RunEstimationSheet)(SysEstimationDialogData& record, System& system) = nullptr;
    // "Make System" over the settings: group mode 1 is the system form (a
    // transformation of the dependent variables, no fixed effects), 0 the
    // pool form. 1 on OK with the settings edited.
    int (*RunMakeSystemDialog)(PoolEqTran& settings, int groupMode) = nullptr;
};
void RegisterSystemDialogAccess(const SystemDialogAccess& access);
const SystemDialogAccess& GetSystemDialogAccess();
