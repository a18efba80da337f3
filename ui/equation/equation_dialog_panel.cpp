// The panel pages of the equation estimation sheet: the effects, weights
// and covariance of the panel record, the instruments, and the panel GMM
// specification page with the dynamic panel wizard's button.
#include <string>
#include <vector>

#include "estimation/panel/panel_options.h"
#include "ui/equation/equation_dialog.h"
#include "ui/equation/equation_dialog_items.h"
#include "ui/equation/dynamic_panel_wizard.h"

using namespace eq_dialog;

namespace {

// The entries of a list of codes with their labels; the selected entry is
// the one of the code, else the fallback position.
void FillCodeList(TDialog& dialog, int id, const std::vector<int>& codes, const char* const* labels, int code,
                  int fallback, std::vector<int>& shownCodes) {
    std::vector<std::string> texts;
    int selected = fallback;
    // Labels are looked up by code while the selection is a position. With codes 0, 2, 3, 5, 6, 7
    // and code 3, the label is labels[3] and the selected position is 2.
    for (size_t i = 0; i < codes.size(); ++i) {
        texts.push_back(labels[codes[i]]);
        if (codes[i] == code) selected = static_cast<int>(i);
    }
    // The caller keeps this copy as the key to the list on screen; SelectedCode needs it to turn a
    // position back into a code.
    shownCodes = codes;
    FillList(dialog, id, texts, selected);
}

// The code of a list's selected entry; current when none is selected.
int SelectedCode(const TDialog& dialog, int id, const std::vector<int>& codes, int current) {
    // The bounds test also covers a list that was not filled yet: its code vector is empty, so the
    // current code is returned.
    const int index = SelectedIndex(dialog, id, -1);
    return index >= 0 && index < static_cast<int>(codes.size()) ? codes[static_cast<size_t>(index)] : current;
}

std::vector<std::string> Labels(const char* const* labels, int count) {
    return std::vector<std::string>(labels, labels + count);
}

}  // namespace

// --- the panel options ------------------------------------------------------------------------

PanelEqSpecifyPage::PanelEqSpecifyPage(TPropertySheet* sheet, const char* templateName, PanelEstTran& record)
    : TPropertyPage(sheet, templateName), record_(record), gmm_(record.method == kPanelGMM) {}

// The list position is the effect code. Outside GMM the list stops after three entries, so a
// record with one of the two transformations is moved to fixed effects first; otherwise its
// selection would lie past the end.
void PanelEqSpecifyPage::FillCrossSectionList() {
    if (!gmm_ && (record_.crossEffect == kCrossFirstDifference || record_.crossEffect == kCrossOrthogonal))
        record_.crossEffect = kCrossFixed;
    FillList(*this, kEqCrossEffectsList, Labels(kPanelEffectChoices, gmm_ ? 5 : 3), record_.crossEffect);
}

// A transformation leaves two period choices, none and fixed, so random falls back to none before
// the list is filled. The level period check is open only for fixed period effects under a
// transformation.
void PanelEqSpecifyPage::FillPeriodList() {
    const bool transformed = record_.GetTransformation() != 0;
    if (transformed && record_.periodEffect == kPeriodRandom) record_.periodEffect = kPeriodNone;
    FillList(*this, kEqPeriodEffectsList, Labels(kPanelEffectChoices, transformed ? 2 : 3), record_.periodEffect);
    EnableControls(*this, {kEqLevelPeriodCheck}, transformed && record_.periodEffect == kPeriodFixed);
}

void PanelEqSpecifyPage::FillGmmWeightList() {
    // Templates without the weighting list leave gmmWeighting untouched.
    if (!HasControl(kEqGmmWeightsList)) return;
    const int transformation = record_.GetTransformation();
    if (transformation == 0) {
        // The plain list ends at code 7, so a larger code, left over from a transformed model,
        // returns to 0.
        if (record_.gmmWeighting > 7) record_.gmmWeighting = 0;
        FillCodeList(*this, kEqGmmWeightsList, {0, 1, 2, 3, 4, 5, 6, 7}, kPanelGmmWeightChoices, record_.gmmWeighting,
                     0, gmmCodes_);
        return;
    }
    // Under orthogonal deviations the first-difference weighting of
    // Arellano and Bond does not apply.
    std::vector<int> codes = {0, 2, 3, 5, 6, 7};
    // Transformation 1 puts the difference weighting in second place, giving seven entries instead
    // of six. The fallback position 1 below then points at it, while the other transformation
    // falls back to position 0.
    if (transformation == 1) codes.insert(codes.begin() + 1, kGmmDifferenceWeighting);
    FillCodeList(*this, kEqGmmWeightsList, codes, kPanelGmmWeightChoices, record_.gmmWeighting,
                 transformation == 1 ? 1 : 0, gmmCodes_);
    // The label table is shared, so the one wording that differs under a transformation is changed
    // in a copy of the list's items. The refill keeps the selection, and gmmCodes_ still fits
    // because the order is the same.
    std::vector<std::string> texts = Control(kEqGmmWeightsList).items;
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == 2) texts[i] = "White period (AB n-step)";
    FillList(*this, kEqGmmWeightsList, texts, Control(kEqGmmWeightsList).value);
}

// Codes 1 and 4 are not offered under a transformation. A record that holds one of them shows the
// first entry, code 0.
void PanelEqSpecifyPage::FillCovarianceList() {
    const std::vector<int> codes = record_.GetTransformation() != 0 ? std::vector<int>{0, 2, 3, 5, 6, 7}
                                                                     : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7};
    FillCodeList(*this, kEqPanelCovarianceList, codes, kPanelCovarianceChoices, record_.covarianceMethod, 0,
                 covarianceCodes_);
}

bool PanelEqSpecifyPage::DoDataExchange(bool save) {
    // Only the GMM form has the period dummies' check.
    if (HasControl(kEqLevelPeriodCheck)) ExchangeCheck(*this, save, kEqLevelPeriodCheck, record_.levelPeriod);
    ExchangeCheck(*this, save, kEqNoDfCorrectionCheck, record_.noDfCorrection);
    return true;
}

// The effects and GLS lists show their codes in order, so the position is the code. The other two
// lists leave codes out and go through the code vectors of the last fill.
void PanelEqSpecifyPage::StoreListChoices() {
    record_.crossEffect = SelectedIndex(*this, kEqCrossEffectsList, record_.crossEffect);
    record_.periodEffect = SelectedIndex(*this, kEqPeriodEffectsList, record_.periodEffect);
    record_.glsWeights = SelectedIndex(*this, kEqGlsWeightsList, record_.glsWeights);
    record_.gmmWeighting = SelectedCode(*this, kEqGmmWeightsList, gmmCodes_, record_.gmmWeighting);
    record_.covarianceMethod = SelectedCode(*this, kEqPanelCovarianceList, covarianceCodes_, record_.covarianceMethod);
}

// Runs in three stages: store what the controls say, derive what is open, then refill the
// dependent lists.
void PanelEqSpecifyPage::OnEffectsChanged() {
    DoDataExchange(true);
    // Both codes are read with the vectors of the lists still on screen. The refills below replace
    // those vectors, after which an old position could stand for another code: position 1 is code
    // 1 in the plain list but code 2 under orthogonal deviations.
    record_.gmmWeighting = SelectedCode(*this, kEqGmmWeightsList, gmmCodes_, record_.gmmWeighting);
    record_.covarianceMethod = SelectedCode(*this, kEqPanelCovarianceList, covarianceCodes_, record_.covarianceMethod);
    const int oldCross = record_.crossEffect;
    record_.crossEffect = SelectedIndex(*this, kEqCrossEffectsList, record_.crossEffect);
    record_.periodEffect = SelectedIndex(*this, kEqPeriodEffectsList, record_.periodEffect);
    // Moving to first differences proposes the difference weighting in place of code 0. The test
    // on the old effect lets a user who then picks code 0 again keep it on later calls.
    if (record_.crossEffect == kCrossFirstDifference && oldCross != kCrossFirstDifference && record_.gmmWeighting == 0)
        record_.gmmWeighting = kGmmDifferenceWeighting;
    const bool random = record_.crossEffect == kCrossRandom || record_.periodEffect == kPeriodRandom;
    EnableControls(*this, {kEqPanelWeightsGroup}, !random);
    // GLS weights need both no transformation and no random effect in either dimension.
    EnableControls(*this, {kEqGlsWeightsLabel, kEqGlsWeightsList}, record_.GetTransformation() == 0 && !random);
    EnableControls(*this, {kEqGmmWeightsLabel, kEqGmmWeightsList}, gmm_);
    FillPeriodList();
    FillGmmWeightList();
    FillCovarianceList();
    // The degrees of freedom check has no use with covariance code 0, so it is closed there.
    EnableControls(*this, {kEqNoDfCorrectionCheck}, record_.covarianceMethod != 0);
}

// The lists are rebuilt at every activation because the record can change while the page is
// hidden, for instance through the dynamic panel wizard.
bool PanelEqSpecifyPage::OnSetActive() {
    FillCrossSectionList();
    FillPeriodList();
    FillList(*this, kEqGlsWeightsList, Labels(kPanelGlsWeightChoices, 5), record_.glsWeights);
    FillGmmWeightList();
    FillCovarianceList();
    // The load has to come before OnEffectsChanged, which starts by saving the check boxes;
    // without it, stale boxes would overwrite the record.
    DoDataExchange(false);
    OnEffectsChanged();
    return TPropertyPage::OnSetActive();
}

// DoDataExchange covers the check boxes alone, so the lists are stored separately before the page
// is left.
bool PanelEqSpecifyPage::OnKillActive() {
    DoDataExchange(true);
    StoreListChoices();
    return true;
}

void PanelEqSpecifyPage::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kEqCrossEffectsList:
        case kEqPeriodEffectsList: OnEffectsChanged(); break;
        case kEqGmmWeightsList:
            record_.gmmWeighting = SelectedCode(*this, kEqGmmWeightsList, gmmCodes_, record_.gmmWeighting);
            break;
        case kEqPanelCovarianceList:
            DoDataExchange(true);
            record_.covarianceMethod =
                SelectedCode(*this, kEqPanelCovarianceList, covarianceCodes_, record_.covarianceMethod);
            // The check follows the covariance choice at once; the lists do not depend on it and
            // need no refill.
            EnableControls(*this, {kEqNoDfCorrectionCheck}, record_.covarianceMethod != 0);
            break;
        case kEqGlsWeightsList: record_.glsWeights = SelectedIndex(*this, kEqGlsWeightsList, record_.glsWeights); break;
        default: break;
    }
}

// --- the instruments --------------------------------------------------------------------------

PanelInstSpecifyPage::PanelInstSpecifyPage(TPropertySheet* sheet, PanelEstTran& record, EqDialogWorkArea& area)
    : TPropertyPage(sheet, "PANEL_INST"), record_(record), area_(area) {}

bool PanelInstSpecifyPage::DoDataExchange(bool save) {
    // The instruments live in the work area's methodArea, the same text that LSEstDialogWithWizard
    // hands to the wizard.
    ExchangeEditString(*this, save, kEqInstrumentEdit, area_.methodArea, kInstrumentLength);
    ExchangeCheck(*this, save, kEqIncludeLaggedCheck, record_.laggedRegressorInstruments);
    return true;
}

bool PanelInstSpecifyPage::OnSetActive() {
    DoDataExchange(false);
    // The notes and the lagged check are set at each activation, since they depend on choices made
    // on other pages: the effects for the transformation, the specification for the AR terms.
    ShowControls(*this, {kEqNonGmmTagsNote}, record_.method == kPanelTSLS);
    ShowControls(*this, {kEqNoTransformTagsNote}, record_.method == kPanelGMM && record_.GetTransformation() == 0);
    EnableControls(*this, {kEqIncludeLaggedCheck}, record_.HasARTerms());
    return TPropertyPage::OnSetActive();
}

// --- panel GMM ----------------------------------------------------------------------------------

LSEstDialogWithWizard::LSEstDialogWithWizard(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area)
    : LSEstDialog(sheet, equation, area, "EQ_SPEC_PANGMM") {}

bool LSEstDialogWithWizard::OnCommand(int id) {
    if (id != kEqPanelWizardButton) return LSEstDialog::OnCommand(id);
    // Saved first, so that the wizard starts from what is typed and not from the last stored
    // specification.
    DoDataExchange(true);
    if (!area_.panel) return true;
    // A result other than 1 leaves the pages as they are. The command still counts as handled.
    if (RunDynamicPanelWizard(*area_.panel, area_.specification, area_.methodArea, Sheet()->Owner()) != 1) return true;
    // Pages shown before write their controls back on OK: they show what
    // the wizard wrote first, or OK would undo it.
    for (int index = 0; index < Sheet()->PageCount(); ++index)
        if (Sheet()->Page(index)->IsInitialised()) Sheet()->Page(index)->DoDataExchange(false);
    return true;
}
