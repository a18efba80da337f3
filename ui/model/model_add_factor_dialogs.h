// The model's add-factor dialogs through the window kit: "Add Factor
// Assignment" (MOD_GLOBALAFASSIGN), "Set Add Factors" (MOD_GLOBALAFSET),
// "Add Factor Overrides" (MOD_GLOBALAFOVERRIDE) and "Add Factor
// Initialization" (Mod_FactorInit), with the control search's "Solve Control
// Variable" (Mod_LeverSearch), each on its record.
#pragma once

// Assignment.
constexpr int kAfAssignAll = 2610;
constexpr int kAfAssignStochastic = 2611;
constexpr int kAfAssignNone = 2612;
constexpr int kAfAssignIntercept = 2613;
constexpr int kAfAssignVariable = 2614;
constexpr int kAfAssignKeepTypes = 2615;
constexpr int kAfCreateSeries = 2619;
// Values.
constexpr int kAfSetZero = 2601;
constexpr int kAfSetActuals = 2602;
constexpr int kAfSetBaseline = 2603;
constexpr int kAfSetSample = 2604;
constexpr int kAfSetAllActive = 2605;
constexpr int kAfSetActiveOverrides = 2606;
constexpr int kAfSetAllBaseline = 2607;
constexpr int kAfSetActives = 2608;
// Overrides (with kAfCreateSeries).
constexpr int kAfOverrideNone = 2616;
constexpr int kAfOverrideAll = 2617;
// Initialisation.
constexpr int kAfInitGroup = 2500;
constexpr int kAfInitZero = 2501;
constexpr int kAfInitActuals = 2502;
constexpr int kAfInitTarget = 2503;
constexpr int kAfInitSample = 2504;
constexpr int kAfInitTargetEdit = 2505;
constexpr int kAfInitTrajectoryEdit = 2506;
constexpr int kAfInitActives = 2507;
constexpr int kAfInitBaseline = 2508;
// Control search.
constexpr int kLeverControlEdit = 2503;
constexpr int kLeverSampleEdit = 2504;
constexpr int kLeverTargetEdit = 2505;
constexpr int kLeverTrajectoryEdit = 2506;

// Registers the dialogs' entries of the model's hook (their templates are
// templates/model_add_factor_dialogs.dlg).
void RegisterModelAddFactorDialogsWithTheKit();
