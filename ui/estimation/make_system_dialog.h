// The "Make System" dialog (template "POOL_TOSYS") over the pool-style
// lists from which a system's equations are generated: in its system form
// (a group or a system's MAKESYSTEM) it offers a transformation of the
// dependent variables; in its pool form the fixed effects and the
// instruments of AR terms.
#pragma once

struct PoolEqTran;

enum MakeSystemControl : int {
    kMakeSysDependentEdit = 934,
    kMakeSysCommonEdit = 935,
    kMakeSysEquationEdit = 936,
    kMakeSysFixedEffectsCheck = 938,
    kMakeSysCoefNameEdit = 947,
    kMakeSysExpandArCheck = 955,
    kMakeSysCommonInstEdit = 956,
    kMakeSysEquationInstEdit = 957,
    kMakeSysTransformCombo = 6935,
    kMakeSysTransformLabel = 6936,
    kMakeSysDependentLabel = 1002,
    kMakeSysEquationLabel = 1003,
    kMakeSysEquationInstLabel = 1004,
    kMakeSysOptionLabel = 1005,
};

// The dialog over the settings, group mode 1 the system form and 0 the pool
// form: 1 on OK with the settings edited, else 0 (they stay unchanged).
int RunMakeSystemDialog(PoolEqTran& settings, int groupMode);
