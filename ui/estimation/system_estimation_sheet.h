// The "System Estimation" sheet: the estimation page (method, sample, GMM
// and HAC settings, the ARCH variance terms) and the options page
// (iterations, optimisation, ARCH starting values), both over one
// SysEstimationDialogData.
#pragma once

#include <memory>

#include "ui/kit/property_sheet.h"

struct SysEstimationDialogData;
class System;

enum SysSheetControl : int {
    kSysSampleEdit = 757,
    kSysPrewhitenCheck = 760,
    kSysBartlettRadio = 761,
    kSysQuadraticRadio = 762,
    kSysFixedRadio = 763,
    kSysAndrewsRadio = 764,
    kSysVariableNwRadio = 765,
    kSysBandwidthEdit = 767,
    kSysSimultaneousRadio = 769,
    kSysSequentialRadio = 770,
    kSysConvergeRadio = 771,
    kSysUpdateOnceRadio = 772,
    kSysIdentityCheck = 773,
    kSysMethodCombo = 781,
    kSysLaggedRegressorsCheck = 782,
    kSysHacGroup = 783,
    kSysMaxIterationsEdit = 613,
    kSysConvergenceEdit = 614,
    kSysSpeedRadio = 617,
    kSysAccuracyRadio = 618,
    kSysNumericCheck = 619,
    kSysBhhhRadio = 627,
    kSysMarquardtRadio = 628,
    kSysDisplayCheck = 1714,
    kSysGarchOrderEdit = 6933,
    kSysArchOrderEdit = 6935,
    kSysModelCombo = 6936,
    kSysIntegratedCheck = 6937,
    kSysTermList = 6938,
    kSysStartingList = 6941,
    kSysPresampleList = 6943,
    kSysCoefNameEdit = 6944,
    kSysRestrictionLabel = 6948,
    kSysRegressorsEdit = 6951,
    kSysBollerslevCheck = 6960,
    kSysTarchLabel = 6965,
    kSysTarchOrderEdit = 6966,
    kSysRestrictionCombo = 6970,
    kSysDistributionCombo = 6975,
};

// The sheet owned by the system's window: 1 on OK with the record holding
// the choices, else the sheet's code (2 at once with an error pending).
int RunSystemEstimationDialog(SysEstimationDialogData& record, System& system);
// The same sheet, not yet shown (the caller runs it and deletes it).
std::unique_ptr<TPropertySheet> MakeSystemEstimationSheet(SysEstimationDialogData& record, System& system);

// The estimation page's timer: typing into (or entering) an ARCH order or
// the regressor edit starts it; a tick re-reads the orders and starts it
// again; leaving the edit re-reads at once and stops it. Tests and front
// ends tick it through the shown sheet.
bool SystemSheetTimerRunning(TPropertySheet& sheet);
void TickSystemSheetTimer(TPropertySheet& sheet);

// The runners of the sheet and of the "Make System" dialog (the templates
// "SYSTAB_PAGE_EST" and "SYSTAB_PAGE_ITR" are
// templates/system_estimation_sheet.dlg, "POOL_TOSYS"
// templates/make_system_dialog.dlg).
void RegisterSystemDialogsWithTheKit();
