// The "Properties" sheet of a model's exogenous variable: its override in
// the active scenario (with "Set Override = Actual") and its forecast
// standard error for stochastic solves.
#pragma once

struct ExogenousSheetRecord;

constexpr int kExogScenarioLabel = 2344;
constexpr int kExogActualLabel = 2350;
constexpr int kExogOverrideLabel = 2351;
constexpr int kExogOverrideCheck = 2352;
constexpr int kExogSetOverrideButton = 2353;
constexpr int kExogControlButton = 2360;
constexpr int kExogStandardErrorEdit = 2361;

// Registers the runner of "Properties", which it shares with the
// equation's sheet (see RunModelPropertiesSheet); the page's template is
// templates/model_exogenous_sheet.dlg.
void RegisterModelExogenousSheetWithTheKit();
// The sheet over the variable: kDialogOk on OK, kDialogCancel otherwise.
int RunExogenousSheet(ExogenousSheetRecord& record);
