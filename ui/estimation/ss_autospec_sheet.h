// The state-space auto-specification sheet: the "Basic Regression",
// "Stochastic Regressors" and "Variance Specification" pages.
#pragma once

// Control ids of the pages.
constexpr int kAutoSignalIdentity = 742, kAutoSignalDiagonal = 743, kAutoSignalUnrestricted = 744,
              kAutoSignalCommon = 746, kAutoStateIdentity = 747, kAutoStateDiagonal = 748,
              kAutoStateUnrestricted = 749, kAutoStateCommon = 751, kAutoCovarianceNone = 752,
              kAutoCovarianceUnrestricted = 753, kAutoDependents = 758, kAutoFixed = 759, kAutoBasename = 760,
              kAutoAROrder = 761, kAutoMAOrder = 762, kAutoRecursive = 763, kAutoConstantMean = 764, kAutoAR1 = 765,
              kAutoRandomWalk = 766, kAutoRandomWalkDrift = 767;

class TBaseWindow;
class nobject;

// The sheet's owner: the object's open window, else the command window.
TBaseWindow* AutoSpecSheetOwner(nobject* object);

// Registers the sheet's runner (the page templates are
// templates/ss_autospec_sheet.dlg).
void RegisterSSAutoSpecSheetWithTheKit();
