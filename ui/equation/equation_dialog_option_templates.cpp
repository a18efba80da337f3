// The dialog templates of the equation estimation sheet's options pages
// (general, quantile regression, stepwise) and of its panel pages.

#include "ui/equation/equation_dialog.h"
#include "ui/equation/equation_dialog_items.h"
#include "ui/kit/dialog_template.h"

namespace {

void Add(DialogTemplate& t, int id, ControlKind kind, const char* text, int x, int y, int w, int h,
         bool shown = true) {
    DialogControl control = MakeControl(id, kind, text, MakeRect(x, y, w, h));
    control.visible = shown;
    t.controls.push_back(control);
}

DialogTemplate Begin(const char* name, const char* caption, int height) {
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.clientWidth = 420;
    t.clientHeight = height;
    return t;
}

// The groups of the general options page; each template shows some of
// them, and holds the controls of the others hidden, so that every bound
// control exists on every form.
enum OptionGroup { kLsGroup = 1, kArmaGroup = 2, kIterationGroup = 4, kDerivativeGroup = 8, kArchGroups = 16,
                   kBinaryGroups = 32 };

void AddGeneralOptionsTemplate(const char* name, int groups) {
    DialogTemplate t = Begin(name, "Options", 300);
    const bool ls = groups & kLsGroup, arma = groups & kArmaGroup, iteration = groups & kIterationGroup,
               derivatives = groups & kDerivativeGroup, arch = groups & kArchGroups, binary = groups & kBinaryGroups;
    const bool covariance = ls || arch || binary;
    // Covariance.
    Add(t, 0xFFFF, ControlKind::kGroupBox, ls ? "LS && TSLS options" : "Covariance", 8, 6, 200, 150, ls || binary);
    Add(t, kEqCovarianceGroup, ControlKind::kGroupBox, "Coefficient covariance", 8, 6, 200, 60, arch);
    Add(t, kEqRobustCheck, ControlKind::kCheckBox,
        arch     ? "&Heteroskedasticity consistent covariance (Bollerslev-Wooldridge)"
        : binary ? "&Robust Covariances"
                 : "Heteroskedasticity consistent coefficient covariance",
        16, 22, 184, 28, covariance);
    Add(t, kEqWhiteRadio, ControlKind::kRadioButton, binary ? "&Huber/White " : "Wh&ite", 28, 52, 80, 16, ls || binary);
    Add(t, kEqNeweyWestRadio, ControlKind::kRadioButton, "&Newey-West", 110, 52, 90, 16, ls);
    Add(t, kEqGlmRadio, ControlKind::kRadioButton, "&GLM", 110, 52, 90, 16, binary);
    Add(t, kEqWeightedCheck, ControlKind::kCheckBox, "&Weighted LS/TSLS", 16, 78, 184, 16, ls);
    Add(t, 0xFFFF, ControlKind::kStatic, "(not available with ARMA)", 28, 96, 172, 14, ls);
    Add(t, kEqWeightLabel, ControlKind::kStatic, "W&eight:", 16, 118, 50, 14, ls);
    Add(t, kEqWeightEdit, ControlKind::kEdit, "", 70, 114, 130, 18, ls);
    // ARMA and backcasting.
    Add(t, 0xFFFF, ControlKind::kGroupBox, arch ? "Backcasting" : "ARMA options", 8, 162, 200, 80, arma || arch);
    Add(t, 0xFFFF, ControlKind::kStatic, "S&tarting coefficient values:", 16, 178, 184, 14, arma || arch || binary);
    Add(t, kEqStartingValuesList, ControlKind::kComboBox, "", 16, 194, 184, 20, arma || arch || binary);
    Add(t, kEqBackcastCheck, ControlKind::kCheckBox, arch ? "&Backcast presample MA terms" : "Bac&kcast MA terms", 16,
        218, 184, 16, arma || arch);
    Add(t, kEqPresampleVarianceLabel, ControlKind::kStatic, "Presample &variance:", 16, 236, 184, 14, arch);
    Add(t, kEqPresampleVarianceList, ControlKind::kComboBox, "", 16, 252, 184, 20, arch);
    // Iteration control.
    Add(t, 0xFFFF, ControlKind::kGroupBox, arch ? "Iterative process" : "Iteration control", 216, 6, 196, 100,
        iteration);
    Add(t, 0xFFFF, ControlKind::kStatic, "Max Iterations:", 224, 26, 90, 14, iteration);
    Add(t, kEqMaxIterationsEdit, ControlKind::kEdit, "", 318, 22, 86, 18, iteration);
    Add(t, 0xFFFF, ControlKind::kStatic, "Convergence:", 224, 54, 90, 14, iteration);
    Add(t, kEqConvergenceEdit, ControlKind::kEdit, "", 318, 50, 86, 18, iteration);
    Add(t, kEqDisplaySettingsCheck, ControlKind::kCheckBox, "&Display settings", 224, 76, 180, 16, iteration);
    // Algorithm.
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Optimization algorithm", 216, 112, 196, 80, arch || binary);
    Add(t, kEqMarquardtRadio, ControlKind::kRadioButton, binary ? "&Quadratic Hill Climbing" : "&Marquardt", 224, 128,
        180, 16, arch || binary);
    Add(t, kEqNewtonRaphsonRadio, ControlKind::kRadioButton, "Newton-&Raphson", 224, 146, 180, 16, binary);
    Add(t, kEqBhhhRadio, ControlKind::kRadioButton, "&Berndt-Hall-Hall-Hausman", 224, 164, 180, 16, arch || binary);
    // Derivatives.
    Add(t, 0xFFFF, ControlKind::kGroupBox, binary ? "Derivatives (for index)" : "Derivatives", 216, 198, 196, 80,
        derivatives);
    Add(t, kEqAccurateDerivativesRadio, ControlKind::kRadioButton, "&Accuracy", 224, 214, 80, 16, derivatives);
    Add(t, kEqFastDerivativesRadio, ControlKind::kRadioButton, "S&peed", 316, 214, 80, 16, derivatives);
    Add(t, kEqNumericDerivativesCheck, ControlKind::kCheckBox, "Use &numeric only", 224, 236, 180, 16, derivatives);
    RegisterDialogTemplate(t);
}

void AddQregOptionsTemplate() {
    DialogTemplate t = Begin("EQ_OPT_QREG", "Options", 320);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Quantile regression options", 8, 6, 200, 220);
    Add(t, 0xFFFF, ControlKind::kStatic, "Coefficient Covariance:", 16, 22, 184, 14);
    Add(t, kEqQregCovarianceList, ControlKind::kComboBox, "", 16, 38, 184, 20);
    Add(t, kEqWeightLabel, ControlKind::kStatic, "&Weight:", 16, 64, 50, 14);
    Add(t, kEqWeightEdit, ControlKind::kEdit, "", 70, 60, 130, 18);
    Add(t, 0xFFFF, ControlKind::kStatic, "Sparsity Estimation", 16, 86, 184, 14);
    Add(t, 0xFFFF, ControlKind::kStatic, "Method:", 16, 104, 60, 14);
    Add(t, kEqSparsityList, ControlKind::kComboBox, "", 80, 100, 120, 20);
    Add(t, 0xFFFF, ControlKind::kStatic, "Bandwidth Method:", 16, 128, 100, 14);
    Add(t, kEqBandwidthMethodList, ControlKind::kComboBox, "", 116, 124, 84, 20);
    Add(t, kEqBandwidthLabel, ControlKind::kStatic, "&Size Param:", 16, 152, 96, 14);
    Add(t, kEqBandwidthSizeEdit, ControlKind::kEdit, "", 116, 148, 84, 18);
    Add(t, kEqUserBandwidthEdit, ControlKind::kEdit, "", 116, 148, 84, 18);
    Add(t, kEqQuantileMethodLabel, ControlKind::kStatic, "Quantile Method:", 16, 176, 96, 14);
    Add(t, kEqQuantileMethodList, ControlKind::kComboBox, "", 116, 172, 84, 20);
    Add(t, kEqKernelLabel, ControlKind::kStatic, "Kernel:", 16, 200, 96, 14);
    Add(t, kEqKernelList, ControlKind::kComboBox, "", 116, 196, 84, 20);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Iteration control", 8, 232, 200, 80);
    Add(t, 0xFFFF, ControlKind::kStatic, "&Max Iterations:", 16, 250, 90, 14);
    Add(t, kEqMaxIterationsEdit, ControlKind::kEdit, "", 110, 246, 90, 18);
    Add(t, 0xFFFF, ControlKind::kStatic, "S&tarting values:", 16, 272, 90, 14);
    Add(t, kEqStartingValuesList, ControlKind::kComboBox, "", 110, 268, 90, 20);
    Add(t, kEqDisplaySettingsCheck, ControlKind::kCheckBox, "&Display settings", 16, 292, 180, 16);
    Add(t, kEqBootstrapGroup, ControlKind::kGroupBox, "Bootstrap settings", 216, 6, 196, 220);
    Add(t, kEqBootstrapMethodLabel, ControlKind::kStatic, "Method:", 224, 24, 80, 14);
    Add(t, kEqBootstrapMethodList, ControlKind::kComboBox, "", 308, 20, 96, 20);
    Add(t, kEqReplicationsLabel, ControlKind::kStatic, "&Replications:", 224, 48, 80, 14);
    Add(t, kEqReplicationsEdit, ControlKind::kEdit, "", 308, 44, 96, 18);
    Add(t, kEqBootstrapObservationsLabel, ControlKind::kStatic, "No. of o&bs:", 224, 70, 80, 14);
    Add(t, kEqBootstrapObservationsEdit, ControlKind::kEdit, "", 308, 66, 96, 18);
    Add(t, kEqBootstrapOutputLabel, ControlKind::kStatic, "Out&put:", 224, 92, 80, 14);
    Add(t, kEqBootstrapOutputEdit, ControlKind::kEdit, "", 308, 88, 96, 18);
    Add(t, kEqGeneratorLabel, ControlKind::kStatic, "Random generator:", 224, 114, 100, 14);
    Add(t, kEqGeneratorList, ControlKind::kComboBox, "", 224, 130, 180, 20);
    Add(t, kEqSeedLabel, ControlKind::kStatic, "S&eed:", 224, 158, 40, 14);
    Add(t, kEqSeedEdit, ControlKind::kEdit, "", 268, 154, 80, 18);
    Add(t, kEqClearSeedButton, ControlKind::kButton, "Clear", 352, 154, 52, 18);
    RegisterDialogTemplate(t);
}

void AddStepwiseOptionsTemplate() {
    DialogTemplate t = Begin("EQ_OPT_STEP", "Options", 300);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Selection Method", 8, 6, 200, 110);
    Add(t, kEqStepMethodList, ControlKind::kComboBox, "", 16, 22, 184, 20);
    Add(t, kEqForwardsRadio, ControlKind::kRadioButton, "&Forwards", 16, 48, 90, 16);
    Add(t, kEqBackwardsRadio, ControlKind::kRadioButton, "&Backwards", 110, 48, 90, 16);
    Add(t, kEqMaxR2Radio, ControlKind::kRadioButton, "Ma&x R-squared increment", 16, 48, 184, 16);
    Add(t, kEqMinR2Radio, ControlKind::kRadioButton, "Min R-s&quared increment", 16, 66, 184, 16);
    Add(t, kEqStoppingGroup, ControlKind::kGroupBox, "Stopping Criteria", 216, 6, 196, 150);
    Add(t, kEqSwapStoppingGroup, ControlKind::kGroupBox, "Stopping Criteria", 216, 6, 196, 60);
    Add(t, kEqPValueRadio, ControlKind::kRadioButton, "&p-value", 224, 22, 80, 16);
    Add(t, kEqTStatRadio, ControlKind::kRadioButton, "&t-stat", 308, 22, 80, 16);
    Add(t, kEqForwardsToleranceLabel, ControlKind::kStatic, "p-&value forwards:", 224, 46, 100, 14);
    Add(t, kEqForwardsToleranceEdit, ControlKind::kEdit, "", 328, 42, 76, 18);
    Add(t, kEqBackwardsToleranceLabel, ControlKind::kStatic, "p-v&alue backwards:", 224, 68, 100, 14);
    Add(t, kEqBackwardsToleranceEdit, ControlKind::kEdit, "", 328, 64, 76, 18);
    Add(t, kEqUseNumberCheck, ControlKind::kCheckBox, "&Use number of regressors", 224, 90, 180, 16);
    Add(t, kEqStepNumberLabel, ControlKind::kStatic, "&Number of regressors to select:", 224, 112, 120, 14);
    Add(t, kEqStepNumberEdit, ControlKind::kEdit, "", 348, 108, 56, 18);
    Add(t, kEqSwapNumberLabel, ControlKind::kStatic, "Nu&mber of regressors to select:", 224, 26, 120, 14);
    Add(t, kEqSwapNumberEdit, ControlKind::kEdit, "", 348, 22, 56, 18);
    Add(t, kEqCombNumberLabel, ControlKind::kStatic, "Number of regressors to &select:", 224, 26, 120, 14);
    Add(t, kEqCombNumberEdit, ControlKind::kEdit, "", 348, 22, 56, 18);
    Add(t, kEqMaxStepsGroup, ControlKind::kGroupBox, "Maximum steps", 8, 122, 200, 90);
    Add(t, kEqForwardsStepsLabel, ControlKind::kStatic, "Fo&rwards:", 16, 140, 80, 14);
    Add(t, kEqForwardsStepsEdit, ControlKind::kEdit, "", 100, 136, 100, 18);
    Add(t, kEqBackwardsStepsLabel, ControlKind::kStatic, "Bac&kwards:", 16, 162, 80, 14);
    Add(t, kEqBackwardsStepsEdit, ControlKind::kEdit, "", 100, 158, 100, 18);
    Add(t, kEqTotalStepsLabel, ControlKind::kStatic, "Tota&l:", 16, 184, 80, 14);
    Add(t, kEqTotalStepsEdit, ControlKind::kEdit, "", 100, 180, 100, 18);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Weights", 216, 200, 196, 70);
    Add(t, kEqStepWeightCheck, ControlKind::kCheckBox, "Use &weight series", 224, 216, 180, 16);
    Add(t, kEqStepWeightLabel, ControlKind::kStatic, "W&eight series:", 224, 238, 80, 14);
    Add(t, kEqStepWeightEdit, ControlKind::kEdit, "", 308, 234, 96, 18);
    RegisterDialogTemplate(t);
}

void AddPanelSpecifyTemplate(const char* name, bool gmm) {
    DialogTemplate t = Begin(name, "Panel Options", 240);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Effects specification", 8, 6, 404, 90);
    Add(t, 0xFFFF, ControlKind::kStatic, "Cr&oss-section:", 16, 24, 90, 14);
    Add(t, kEqCrossEffectsList, ControlKind::kComboBox, "", 110, 20, 150, 20);
    Add(t, 0xFFFF, ControlKind::kStatic, "P&eriod:", 16, 48, 90, 14);
    Add(t, kEqPeriodEffectsList, ControlKind::kComboBox, "", 110, 44, 150, 20);
    if (gmm) Add(t, kEqLevelPeriodCheck, ControlKind::kCheckBox, "&Do not transform period dummies", 16, 70, 240, 16);
    Add(t, kEqPanelWeightsGroup, ControlKind::kGroupBox, "Weights", 8, 102, 404, 64);
    if (gmm) {
        Add(t, kEqGmmWeightsLabel, ControlKind::kStatic, "G&MM Weights:", 16, 120, 90, 14);
        Add(t, kEqGmmWeightsList, ControlKind::kComboBox, "", 110, 116, 200, 20);
    }
    Add(t, kEqGlsWeightsLabel, ControlKind::kStatic, "&GLS Weights:", 16, 144, 90, 14);
    Add(t, kEqGlsWeightsList, ControlKind::kComboBox, "", 110, 140, 200, 20);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "C&oef covariance method", 8, 172, 404, 60);
    Add(t, kEqPanelCovarianceList, ControlKind::kComboBox, "", 16, 188, 200, 20);
    Add(t, kEqNoDfCorrectionCheck, ControlKind::kCheckBox, gmm ? "No &d.f. correction" : "No d.&f. correction", 224,
        190, 180, 16);
    RegisterDialogTemplate(t);
}

void AddPanelInstrumentsTemplate() {
    DialogTemplate t = Begin("PANEL_INST", "Instruments", 200);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "Instrument list", 8, 6, 404, 120);
    Add(t, kEqInstrumentEdit, ControlKind::kEdit, "", 16, 22, 388, 70);
    Add(t, kEqIncludeLaggedCheck, ControlKind::kCheckBox,
        "&Include lagged regressors for linear equations with AR terms", 16, 100, 388, 16);
    Add(t, kEqNonGmmTagsNote, ControlKind::kStatic,
        "Level '@lev' and dynamic '@dyn' tags will be ignored (in non-GMM estimation).", 8, 134, 404, 28);
    Add(t, kEqNoTransformTagsNote, ControlKind::kStatic,
        "Level '@lev' and dynamic '@dyn' tags will be ignored (specification does not involve a first difference "
        "or orthogonal deviation transformation).",
        8, 134, 404, 40);
    RegisterDialogTemplate(t);
}

}  // namespace

namespace eq_dialog {

void RegisterEquationOptionTemplates() {
    AddGeneralOptionsTemplate("EQ_OPT_LS_P", kLsGroup | kArmaGroup | kIterationGroup | kDerivativeGroup);
    AddGeneralOptionsTemplate("EQ_OPT_ARCH_P", kArchGroups | kIterationGroup | kDerivativeGroup);
    AddGeneralOptionsTemplate("EQ_OPT_Base_P", kIterationGroup | kDerivativeGroup);
    AddGeneralOptionsTemplate("EQ_OPT_Binary_P", kBinaryGroups | kIterationGroup | kDerivativeGroup);
    AddQregOptionsTemplate();
    AddStepwiseOptionsTemplate();
    AddPanelSpecifyTemplate("PANEL_EST_LS", false);
    AddPanelSpecifyTemplate("PANEL_EST_GMM", true);
    AddPanelInstrumentsTemplate();
}

}  // namespace eq_dialog
