// The "Properties" sheet of a model equation ("Equation", "Endogenous" and
// "Add Factors" pages over the state they share) and the line dialog that
// edits or inserts source lines.
#pragma once

#include "core/objects/dialog_host.h"

// "Equation" page.
constexpr int kEqEndogenousCombo = 2330;
constexpr int kEqGroupBox = 2331;
constexpr int kEqTextEdit = 2332;
constexpr int kEqLinkLabel = 2333;
constexpr int kEqStochasticRadio = 2339;
constexpr int kEqIdentityRadio = 2340;
constexpr int kEqEditLineButton = 2357;
constexpr int kEqScaleEdit = 2361;
// "Endogenous" page.
constexpr int kEqScenarioLabel = 2344;
constexpr int kEqActualLabel = 2355;
constexpr int kEqSolvedLabel = 2345;
constexpr int kEqExcludeSampleEdit = 2342;
constexpr int kEqNoExcludeRadio = 2362;
constexpr int kEqExcludeRadio = 2363;
constexpr int kEqExcludeHint = 2364;
constexpr int kEqTrackCheck = 2349;
constexpr int kEqTraceCheck = 2348;
// "Add Factors" page.
constexpr int kEqAddFactorLabel = 2346;
constexpr int kEqOverrideFactorLabel = 2347;
constexpr int kEqAddOverrideCheck = 2356;
constexpr int kEqInterceptRadio = 2337;
constexpr int kEqVariableShiftRadio = 2338;
constexpr int kEqNoAddFactorRadio = 2354;
constexpr int kEqInitAddFactorButton = 2359;
// The line dialog's edit.
constexpr int kLineEdit = 2300;

// Registers the runners of the sheet and the line dialog (their templates
// are templates/model_equation_sheet.dlg).
void RegisterModelEquationSheetWithTheKit();

// The runner of "Properties", the caption that the sheet of an equation and
// the sheet of an exogenous variable share: it runs the sheet of the record
// it is handed (an EquationSheetRecord or an ExogenousSheetRecord).
int RunModelPropertiesSheet(const char* name, DialogRecord& record);
