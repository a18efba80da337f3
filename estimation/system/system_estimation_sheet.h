// The record behind the "System Estimation" sheet, run through the dialog
// host: the method, sample, GMM and HAC settings, the ARCH term model and
// the iteration options, filled from a system and written back into its
// members and option strings on OK; and the re-reading of the ARCH order
// edits that the sheet's timer runs. Without the window kit the sheet is
// "not available yet".
#pragma once

#include <string>

#include "core/objects/dialog_host.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/system/mvarch_options.h"

class System;

struct SysEstimationDialogData : DialogRecord {
    int methodChoice = 0;  // index of the method list: 0 LS ... 6 FIML, 7 GMM White, 8 GMM HAC, 9 ARCH
    char sampleText[512] = {};
    int addLaggedRegressors = 1;
    int identityWeighting = 0;
    int prewhiten = 0, bartlett = 1, quadratic = 0, fixedBandwidth = 1, andrews = 0, variableNeweyWest = 0;
    char bandwidthText[5] = {};  // 4 characters
    int integrated = 0;
    int distribution = 0;  // 0 normal, 1 Student's t
    int archModel = 0;     // 0 diagonal VECH, 1 CCC, 2 diagonal BEKK
    char archOrder[26] = {}, tarchOrder[26] = {}, garchOrder[26] = {};
    char varianceRegressors[2049] = {};
    MVArchOptions terms;
    int iterateToConvergence = 1, simultaneous = 0, sequential = 0, updateOnce = 0;
    EqOptionsTran iteration;
    int startingChoice = 0;      // 0 program-supplied, 1 user-supplied, 2 FLEXM
    int bollerslevWooldridge = 0;
    int presampleChoice = 3;     // 0 unconditional, k the backcast parameter 1 - k/10
    char coefName[33] = {};
    // The system estimated, whose window owns the sheet.
    System* system = nullptr;
};

// The record from the system's settings (error 500 for a method code out of
// range). A non-GMM system left in identity weighting is set back to the
// default iteration mode.
void FillEstimationDialog(System& system, SysEstimationDialogData& data);
// OK: the record into the system's method, sample, GMM settings, iteration
// mode, ARCH text and its 20 option strings (written from the start).
void ApplyEstimationDialog(System& system, const SysEstimationDialogData& data);
// The timer tick and focus loss of the order edits: each order below 10
// grows or truncates the term model's lags, 10 or more reads "9" in the
// edit and changes nothing this time; a changed regressor text replaces the
// exogenous names. True when the terms changed.
bool ReadArchOrders(SysEstimationDialogData& data);
