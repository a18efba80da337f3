// The dynamic panel data wizard: eight pages that lead from the dependent
// variable and its lags through the other regressors, the transformation,
// the GMM and ordinary instruments to the GMM weighting, and write the
// specification, the instruments and the option codes of the panel GMM
// estimation dialog when the user finishes.
#pragma once

#include <string>

class PanelEstTran;
class TBaseWindow;

// Control ids of the "DPDWIZ_PAGE_..." templates.
namespace dpd_wizard {
// The header line of the six step pages.
constexpr int kHeaderText = 6400;
constexpr int kUndatedWarning = 6420;
constexpr int kDependentEdit = 6421;
constexpr int kLagList = 6422;
constexpr int kPeriodDummiesCheck = 6423;
constexpr int kRegressorsEdit = 6424;
constexpr int kDependentError = 6426;
constexpr int kDifferencesRadio = 6428;
constexpr int kOrthogonalRadio = 6429;
constexpr int kNoTransformDummiesCheck = 6430;
constexpr int kDummiesQuestion = 6431;
constexpr int kTransformLabel = 6432;
constexpr int kGmmSpecificationText = 6433;
constexpr int kGmmInstrumentsEdit = 6434;
constexpr int kTransformedEdit = 6435;
constexpr int kUntransformedEdit = 6436;
constexpr int kRegularSpecificationText = 6438;
constexpr int kDummiesNote = 6439;
constexpr int kIterationList = 6447;
constexpr int kFixedWeightsText = 6452;
constexpr int kPeriodSurRadio = 6453;
constexpr int kPeriodSurText = 6454;
constexpr int kWhitePeriodRadio = 6455;
constexpr int kWhitePeriodText = 6456;
constexpr int kNonRobustRadio = 6457;
constexpr int kRobustSurRadio = 6459;
constexpr int kRobustSurText = 6460;
constexpr int kRobustWhiteRadio = 6461;
constexpr int kRobustWhiteText = 6462;
constexpr int kStandardErrorText = 6463;
constexpr int kRobustLabel = 6464;
constexpr int kStandardErrorLabel = 6465;
constexpr int kWelcomeTitle = 6466;
// The wizard buttons every page carries.
constexpr int kBack = 12323;
constexpr int kNext = 12324;
constexpr int kFinish = 12325;
}  // namespace dpd_wizard

// Runs the wizard ("Dynamic Panel Wizard") from the estimation dialog's
// panel record and its specification and instrument texts: 1 when the
// user finished, the texts and the record then rewritten (in the display
// case), 2 when cancelled, everything left as it was. Nothing (2) while an
// error is pending.
int RunDynamicPanelWizard(PanelEstTran& record, std::string& specification, std::string& instruments,
                          TBaseWindow* owner);
