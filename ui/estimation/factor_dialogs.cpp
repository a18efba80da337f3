// The factor object's dialogs: the estimation page of the specification
// sheet with the covariance page beside it, the rotation dialog, the
// eigenvalue display dialog and the names dialog (their templates are
// templates/factor_dialogs.dlg).
#include "ui/estimation/factor_dialogs.h"

#include <string>
#include <vector>

#include "stats/factor/factor_dialog_records.h"
#include "stats/factor/factor_rotate_spec.h"
#include "stats/factor/factor_score_spec.h"
#include "stats/factor/factor_spec.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/series/biplot_dialog_helper.h"
#include "ui/series/covariance_dialog.h"

namespace {

// Turns the factor records into dialogs and carries the user's choices back to them. Plain fields
// travel through DoDataExchange, while the method, counting rule, prior, rotation type, criterion
// and start are stored by change handlers, because they decide what other controls show. The show
// and enable rules read the record rather than the controls, so the record has to be brought up to
// date before they run. Initialisation fills the lists, runs the base class's step and then
// applies the same rules, so a dialog opens in the state a change would have left it in.
constexpr const char* kSpecTemplate = "FACT_SPEC";
constexpr const char* kDataTemplate = "FACT_DATA";
constexpr const char* kRotateTemplate = "FACT_ROTATE";
constexpr const char* kEigenTemplate = "FACT_EIGENDISPLAY";
constexpr const char* kNamesTemplate = "FACT_NAMES";

// The position in this list is the value stored in random.generator, for the estimation page and
// the rotation dialog alike, so reordering the labels would change what stored records mean.
const std::vector<std::string> kGenerators = {"Knuth (Ostrel 4)", "Mersenne (Ostrel 4)", "L'Ecuyer", "Knuth",
                                              "Mersenne"};
// The position is the value stored in the record's heywood field.
const std::vector<std::string> kHeywoodLabels = {"Stop and report final", "Stop and report last",
                                                 "Set to zero, continue", "Ignore and continue"};

constexpr const char* kScoreTemplate = "FACT_SCORE";
constexpr const char* kScoreSaveTemplate = "FACT_SCORE_SAVE";
constexpr const char* kLoadingsTemplate = "FACT_LOADINGS";

// Indexed by the record's output value, so the order must follow the output codes.
const char* const kScoreDescriptions[6] = {"Table summary of scores and coefficents.",
                                           "Spreadsheet view of scores.",
                                           "Line graphs of observation scores.",
                                           "Scatterplots of observation scores.",
                                           "Scatterplots of observation scores with loadings axes.",
                                           "Save scores to workfile."};

// Text exchange of an edit with a field cut to limit characters.
void ExchangeText(TDialog& dialog, int id, std::string& field, int limit, bool save) {
    // A control the template lacks leaves its field untouched, which lets one exchange routine
    // serve several templates.
    if (!dialog.HasControl(id)) return;
    if (save) {
        // The limit is applied again on saving: with a limit of 10, a text of 12 characters keeps
        // its first 10, and a shorter one is taken whole.
        field = dialog.ControlText(id).substr(0, static_cast<size_t>(limit));
    } else {
        dialog.SetControlTextLimit(id, limit);
        dialog.SetControlText(id, field);
    }
}

void ExchangeValue(TDialog& dialog, int id, int& field, bool save) {
    if (!dialog.HasControl(id)) return;
    if (save) {
        const int chosen = dialog.Control(id).value;
        // A negative value means that nothing is chosen in a list; the field then keeps what it
        // had.
        if (chosen >= 0) field = chosen;
    } else {
        dialog.SetControlValue(id, field);
    }
}

// Ids that the template lacks are skipped, so callers can name the controls of all the templates
// they serve.
void Show(TDialog& dialog, std::initializer_list<int> ids, bool visible) {
    for (int id : ids)
        if (dialog.HasControl(id)) dialog.ShowControl(id, visible ? kShowNormal : kShowHide);
}

void Enable(TDialog& dialog, std::initializer_list<int> ids, bool enabled) {
    for (int id : ids)
        if (dialog.HasControl(id)) dialog.EnableControl(id, enabled ? 1 : 0);
}

int RunSpecification(FactorSpecificationRecord& record) {
    // No copy is made here because the sheet function edits its own; this only turns its 1 or 0
    // into the kit's result codes.
    return RunFactorSpecificationSheet(record.spec, record.dataPage) == 1 ? kDialogOk : kDialogCancel;
}

int RunRotation(FactorRotationRecord& record) {
    // The dialog changes its record while it is open, even when a list selection merely moves, so
    // it gets a copy and Cancel leaves the caller's record as it was.
    FactRotateTran edited = record.spec;
    if (RunModalDialog(new FactRotateDialog(&edited), 1) != kIdOk) return kDialogCancel;
    record.spec = edited;
    return kDialogOk;
}

// The score view's, the save dialog's and the loadings graph's templates
// share one dialog class.
template <FactScoreDialog::Kind kind>
int RunScores(FactorScoreRecord& record) {
    // The kind is a template argument, so the lambda needs no capture, and each kind yields a
    // separate function that can itself be a template argument of TypedRunner.
    return RunDialogOnCopy(record.spec, [](FactScoreTran* edited) { return new FactScoreDialog(edited, kind); });
}

int RunEigen(FactorEigenvalueRecord& record) {
    return RunDialogOnCopy(record.spec, [](FactEigenTran* edited) { return new FactEigenvalDialog(edited); });
}

int RunNames(FactorNamesRecord& record) {
    return RunDialogOnCopy(record.names, [](std::string* edited) { return new FactNameDialog(edited); });
}

}  // namespace

// ---- the estimation page ------------------------------------------------------------------------------

FactorSpecPage::FactorSpecPage(TPropertySheet* sheet, FactAnalysisTransfer& record)
    : TPropertyPage(sheet, kSpecTemplate), record_(record) {}

int FactorSpecPage::OnInitDialog() {
    std::vector<std::string> methods, rules, priors;
    for (int i = 0; i < 6; ++i) methods.push_back(FactAnalysisTransfer::MethodLabel(i));
    // A scratch object that serves only to produce the label of each rule in turn; the record's
    // own count is not touched.
    FactCountTran count;
    for (int i = 0; i < 9; ++i) {
        count.rule = i;
        rules.push_back(count.Label());
    }
    for (int i = 0; i < 6; ++i) priors.push_back(FactAnalysisTransfer::PriorLabel(i));
    SetControlItems(kFactMethodList, methods);
    SetControlItems(kFactRuleList, rules);
    SetControlItems(kFactPriorList, priors);
    SetControlItems(kFactHeywoodList, kHeywoodLabels);
    SetControlItems(kFactGeneratorList, kGenerators);
    // A principal-components record has no entry: the list shows none.
    SetControlValue(kFactMethodList, record_.method < 6 ? record_.method : -1);
    SetControlValue(kFactRuleList, record_.count.rule);
    SetControlValue(kFactPriorList, record_.prior);
    // The three handlers below begin by saving the controls into the record, so the controls must
    // already show the record when they run. Calling them earlier would overwrite fields with the
    // contents of controls not yet filled.
    const int result = TPropertyPage::OnInitDialog();
    OnMethodChanged();
    OnRuleChanged();
    OnPriorChanged();
    return result;
}

// The method, rule and prior lists are missing here on purpose of structure: their handlers read
// them. A redisplay through this function therefore does not move those three selections.
bool FactorSpecPage::DoDataExchange(bool save) {
    FactCountTran& count = record_.count;
    ExchangeValue(*this, kFactRescaleCheck, record_.rescale, save);
    ExchangeText(*this, kFactEigenLimitEdit, count.eigenvalueLimit, 510, save);
    ExchangeText(*this, kFactVarianceEdit, count.varianceFraction, 510, save);
    ExchangeText(*this, kFactReplicationsEdit, count.replications, 510, save);
    ExchangeText(*this, kFactQuantileEdit, count.quantile, 510, save);
    ExchangeValue(*this, kFactUnreducedCheck, count.unreduced, save);
    ExchangeValue(*this, kFactGeneratorList, count.random.generator, save);
    ExchangeText(*this, kFactSeedEdit, count.random.seedText, 10, save);
    ExchangeText(*this, kFactUserCountEdit, count.userCount, 510, save);
    ExchangeText(*this, kFactPriorFractionEdit, record_.priorFraction, 1022, save);
    ExchangeText(*this, kFactPriorUniqueEdit, record_.priorUnique, 1022, save);
    ExchangeValue(*this, kFactHeywoodList, record_.heywood, save);
    ExchangeText(*this, kFactMaxIterationsEdit, record_.iteration.maxIterations, 1022, save);
    ExchangeText(*this, kFactConvergenceEdit, record_.iteration.convergence, 1022, save);
    ExchangeValue(*this, kFactShowOptionsCheck, record_.iteration.showOptions, save);
    return true;
}

// Applies the combined effect of method, rule and prior, which is why the rule and prior handlers
// call it too. It stores pending input first, then derives each control's state from the record.
void FactorSpecPage::OnMethodChanged() {
    DoDataExchange(true);
    const int chosen = Control(kFactMethodList).value;
    // With no selection the record keeps its method, so a record whose method is 6, which has no
    // entry in the list, survives opening the page.
    if (chosen >= 0) record_.method = chosen;
    const int method = record_.method, rule = record_.count.rule;
    const bool iterative = method == 0 || method == 1 || method == 2 || method == 4;
    // Rules 5 and 6 also bring up the iteration and Heywood controls, whatever the method.
    const bool parallel = rule == 5 || rule == 6;
    const std::initializer_list<int> iteration = {kFactMaxIterationsLabel, kFactMaxIterationsEdit,
                                                  kFactConvergenceLabel, kFactConvergenceEdit, kFactShowOptionsCheck};
    // Visibility and enabling are decided separately. With method 5 and rule 5 the iteration
    // fields are shown but greyed; with method 5 and rule 0 they are hidden; with method 0 they
    // are shown and can be edited under either rule.
    Show(*this, iteration, iterative || parallel);
    Enable(*this, iteration, iterative);
    Show(*this, {kFactOptionsGroup, kFactRescaleCheck}, iterative || parallel || method == 5);
    Enable(*this, {kFactRescaleCheck}, method == 0 || method == 1 || method == 2 || method == 5);
    // Only method 4 can use the Heywood choice. Under a parallel rule the list stays visible for
    // other methods, but greyed.
    Show(*this, {kFactHeywoodLabel, kFactHeywoodList}, method == 4 || parallel);
    Enable(*this, {kFactHeywoodLabel, kFactHeywoodList}, method == 4);
    // Methods 5 and 6 take no prior. For the others each prior edit opens only for its own choice:
    // prior 3 enables the fraction and prior 5 the vector.
    const bool priors = method != 5 && method != 6;
    Enable(*this, {kFactPriorList, kFactPriorCaption}, priors);
    Enable(*this, {kFactPriorFractionEdit}, priors && record_.prior == 3);
    Enable(*this, {kFactPriorUniqueEdit}, priors && record_.prior == 5);
}

// Shows the inputs that belong to the chosen rule. The cutoff, replications and number edits share
// one caption, whose text is set at the end.
void FactorSpecPage::OnRuleChanged() {
    DoDataExchange(true);
    const int chosen = Control(kFactRuleList).value;
    if (chosen >= 0) record_.count.rule = chosen;
    const int rule = record_.count.rule;
    const bool parallel = rule == 5 || rule == 6;
    Show(*this, {kFactRuleCaption}, rule == 1 || rule == 2 || parallel || rule == 8);
    Show(*this, {kFactQuantileLabel, kFactQuantileEdit}, rule == 6);
    Show(*this, {kFactEigenLimitEdit}, rule == 1);
    Show(*this, {kFactVarianceEdit}, rule == 2);
    Show(*this, {kFactReplicationsEdit, kFactUnreducedCheck}, parallel);
    Show(*this, {kFactUserCountEdit}, rule == 8);
    Show(*this, {kFactGeneratorLabel, kFactGeneratorList, kFactSeedLabel, kFactSeedEdit, kFactClearButton}, parallel);
    // The iteration and Heywood controls depend on whether the rule is 5 or 6, so the method's
    // rules are applied again once the new rule is in the record.
    OnMethodChanged();
    // These cases must match those that show the caption above: rule 2 gives the cutoff text, rule
    // 6 the replications text, rule 8 the number text, and a rule with a hidden caption gets an
    // empty one.
    SetControlText(kFactRuleCaption, rule == 1 || rule == 2 ? "Cu&toff:"
                                     : parallel             ? "&Replications:"
                                     : rule == 8            ? "&Number:"
                                                            : "");
}

// One caption serves both prior edits: prior 3 shows the fraction edit, prior 5 the vector edit,
// and any other choice hides all three controls.
void FactorSpecPage::OnPriorChanged() {
    DoDataExchange(true);
    const int chosen = Control(kFactPriorList).value;
    if (chosen >= 0) record_.prior = chosen;
    const int prior = record_.prior;
    Show(*this, {kFactPriorCaption}, prior == 3 || prior == 5);
    Show(*this, {kFactPriorFractionEdit}, prior == 3);
    Show(*this, {kFactPriorUniqueEdit}, prior == 5);
    SetControlText(kFactPriorCaption, prior == 3 ? "&Fraction:" : prior == 5 ? "V&ector:" : "");
    // Showing an edit does not enable it. The method handler does that from the prior just stored,
    // and keeps the edit greyed when the method takes no prior.
    OnMethodChanged();
}

void FactorSpecPage::OnControlChanged(const DialogControl& control) {
    if (control.id == kFactMethodList) OnMethodChanged();
    else if (control.id == kFactRuleList) OnRuleChanged();
    else if (control.id == kFactPriorList) OnPriorChanged();
}

bool FactorSpecPage::OnCommand(int id) {
    if (id != kFactClearButton) return TPropertyPage::OnCommand(id);
    // The page is saved first because the redisplay below rewrites every exchanged control;
    // without this step, text typed since the last save would be lost along with the seed.
    DoDataExchange(true);
    record_.count.random.seedText.clear();
    DoDataExchange(false);
    return true;
}

int RunFactorSpecificationSheet(FactAnalysisTransfer& record, bool dataPage) {
    // The pages work on this copy, which is declared before the sheet and so outlives it. The
    // caller's record changes only when the sheet ends with OK.
    FactAnalysisTransfer edited = record;
    TPropertySheet sheet("Factor Specification", nullptr, dataPage ? 1 : 0);
    // Both pages are added whatever dataPage says; the flag goes only to the sheet's constructor.
    sheet.AddPage(new FactorSpecPage(&sheet, edited));
    sheet.AddPage(new CovarCompPage(&sheet, kDataTemplate, edited.covariance));
    if (sheet.DoModal() != kIdOk) return 0;
    record = edited;
    return 1;
}

// ---- the rotation dialog --------------------------------------------------------------------------------

FactRotateDialog::FactRotateDialog(FactRotateTran* record) : TDialog(nullptr, kRotateTemplate), record_(record) {}

// Rebuilds the criterion list for the current rotation type. Since criteria not allowed for the
// type are left out, a list position is not a criterion code, and listed_ holds the code for each
// position.
void FactRotateDialog::FillMethodList() {
    listed_.clear();
    std::vector<std::string> labels;
    for (int c = 0; c < 22; ++c)
        if (record_->IsAllowed(c, record_->type)) {
            // If codes 0, 2 and 5 were the only ones allowed, listed_ would be {0, 2, 5} and
            // position 1 would stand for code 2.
            listed_.push_back(c);
            labels.push_back(FactRotateTran::MethodLabel(c));
        }
    // A criterion that the new type does not allow gives way to code 21. This comes before the
    // search below, which can select only a code present in listed_.
    if (!record_->IsAllowed(record_->method, record_->type)) record_->method = 21;
    SetControlItems(kRotMethodList, labels);
    for (size_t k = 0; k < listed_.size(); ++k)
        if (listed_[k] == record_->method) SetControlValue(kRotMethodList, static_cast<int>(k));
    // The generator list is refilled each time the type changes, so its selection is restored from
    // the record; the type handler saves the controls before coming here.
    SetControlItems(kFactGeneratorList, kGenerators);
    SetControlValue(kFactGeneratorList, record_->random.generator);
    UpdateCriterionControls();
}

// Translates the selected position back to a criterion code and shows the inputs that this
// criterion takes.
void FactRotateDialog::UpdateCriterionControls() {
    const int position = Control(kRotMethodList).value;
    // A position outside listed_, such as -1 for no selection, leaves the record's criterion
    // alone.
    if (position >= 0 && position < static_cast<int>(listed_.size())) record_->method = listed_[static_cast<size_t>(position)];
    const int method = record_->method;
    // Asked only after the criterion is stored, so that the count belongs to the new one.
    const bool parameters = record_->ParameterCount() > 0;
    // Both labels describe the same edit: criterion 6 has the vector label and other criteria with
    // parameters the ordinary one.
    Show(*this, {kRotParameterLabel}, parameters && method != 6);
    Show(*this, {kRotVectorLabel}, method == 6);
    Show(*this, {kRotParameterEdit}, parameters);
    // Criteria 8 and 15 have a second parameter, for the rotation that precedes them.
    Show(*this, {kRotPreParameterLabel, kRotPreParameterEdit, kRotPreRotationNote}, method == 8 || method == 15);
    Show(*this, {kRotTargetLabel, kRotTargetEdit}, method == 20);
}

int FactRotateDialog::OnInitDialog() {
    SetControlItems(kRotTypeList, {"Orthogonal", "Oblique"});
    SetControlValue(kRotTypeList, record_->type);
    SetControlItems(kRotWeightList, {"None", "Kaiser", "Cureton-Mulaik"});
    std::vector<std::string> starts = {"Unrotated", "Random", "User-specified"};
    // This entry must stay last: it takes position 3 when present, and the stored start codes 0 to
    // 2 mean the same with or without it.
    if (record_->previousAvailable) starts.push_back("Previous");
    SetControlItems(kRotStartList, starts);
    SetControlValue(kRotStartList, record_->start);
    SetControlItems(kRotRandomTypeList, {"Orthogonal", "Oblique"});
    FillMethodList();
    const int result = TDialog::OnInitDialog();
    // Replays a type change to set up the dependent controls. It goes through the type case and
    // not the criterion case, so the parameters already in the record are not replaced by
    // defaults.
    OnControlChanged(Control(kRotTypeList));
    OnStartChanged();
    return result;
}

bool FactRotateDialog::DoDataExchange(bool save) {
    ExchangeText(*this, kRotParameterEdit, record_->parameter, 510, save);
    ExchangeText(*this, kRotPreParameterEdit, record_->preParameter, 510, save);
    ExchangeText(*this, kRotTargetEdit, record_->target, 23, save);
    ExchangeValue(*this, kRotWeightList, record_->weights, save);
    ExchangeText(*this, kFactConvergenceEdit, record_->iteration.convergence, 1022, save);
    ExchangeText(*this, kFactMaxIterationsEdit, record_->iteration.maxIterations, 1022, save);
    ExchangeValue(*this, kFactShowOptionsCheck, record_->iteration.showOptions, save);
    ExchangeText(*this, kRotStartsEdit, record_->starts, 254, save);
    ExchangeValue(*this, kRotRandomTypeList, record_->randomType, save);
    ExchangeValue(*this, kFactGeneratorList, record_->random.generator, save);
    ExchangeText(*this, kFactSeedEdit, record_->random.seedText, 10, save);
    ExchangeText(*this, kRotStartMatrixEdit, record_->startMatrix, 24, save);
    return true;
}

// Stores the chosen start and shows its inputs: the generator, seed and repetition controls for a
// random start, the matrix name for a user-specified one.
void FactRotateDialog::OnStartChanged() {
    const int chosen = Control(kRotStartList).value;
    if (chosen >= 0) record_->start = chosen;
    const bool random = record_->start == kStartRandom;
    Show(*this, {kRotStartsLabel, kRotStartsEdit, kRotRandomTypeLabel, kRotRandomTypeList, kFactGeneratorLabel,
                 kFactGeneratorList, kFactSeedLabel, kFactSeedEdit, kFactClearButton},
         random);
    Show(*this, {kRotStartMatrixLabel, kRotStartMatrixEdit}, record_->start == kStartUser);
    // Type 1 is Oblique. Under Orthogonal with a random start the random type stays visible but
    // greyed.
    Enable(*this, {kRotRandomTypeLabel, kRotRandomTypeList}, record_->type == 1);
}

void FactRotateDialog::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kRotTypeList: {
            // Saved first because refilling the lists below sets the generator selection from the
            // record, and an unsaved choice would be lost.
            DoDataExchange(true);
            if (control.value >= 0) record_->type = control.value;
            FillMethodList();
            Enable(*this, {kRotRandomTypeLabel, kRotRandomTypeList}, record_->type == 1);
            Show(*this, {kRotRandomTypeLabel, kRotRandomTypeList}, record_->start == kStartRandom);
            break;
        }
        case kRotMethodList:
            // A new criterion brings its default parameters, and every
            // control shows the record again.
            UpdateCriterionControls();
            // The criterion must already be in the record: the call above stores it, and the
            // defaults are then chosen for the new code rather than the old one.
            record_->SetDefaultParameters(record_->method);
            DoDataExchange(false);
            break;
        case kRotStartList:
            DoDataExchange(true);
            OnStartChanged();
            break;
        default: break;
    }
}

bool FactRotateDialog::OnCommand(int id) {
    if (id != kFactClearButton) return TDialog::OnCommand(id);
    // Saving before the redisplay keeps the other edits; only the seed is emptied.
    DoDataExchange(true);
    record_->random.seedText.clear();
    DoDataExchange(false);
    return true;
}

// ---- the score dialogs ----------------------------------------------------------------------------------------

FactScoreDialog::FactScoreDialog(FactScoreTran* record, Kind kind)
    : TDialog(nullptr, kind == kView ? kScoreTemplate : kind == kSave ? kScoreSaveTemplate : kLoadingsTemplate),
      record_(record), kind_(kind) {}

// Fills whichever controls the template has. The three kinds differ in their controls, so most
// blocks are guarded by HasControl or by the kind.
int FactScoreDialog::OnInitDialog() {
    FactScoreTran& r = *record_;
    if (HasControl(kScoreOutputList)) {
        const std::vector<std::string> all = {"Table summary", "Spreadsheet", "Line graph", "Scatterplot",
                                              "Biplot graph"};
        // With fewer than two factors only the table and the spreadsheet are offered. A record
        // with one factor and output 3 therefore falls back to the table, since position 3 would
        // lie beyond the shortened list.
        offered_ = r.factors < 2 ? 2 : 5;
        if (r.output >= offered_) r.output = kScoreOutTable;
        SetControlItems(kScoreOutputList, std::vector<std::string>(all.begin(), all.begin() + offered_));
        SetControlValue(kScoreOutputList, r.output);
    }
    if (HasControl(kScoreTypeList)) {
        Show(*this, {kScoreMomentsLabel, kScoreMomentsList}, r.momentsOffered);
        Show(*this, {kScoreOwnMomentsText}, !r.momentsOffered);
        std::vector<std::string> types = {"Exact coefficients", "Coarse coefficients", "Coarse loadings"};
        // Appended last, so positions 0 to 2 keep their meaning when the structure type is not
        // offered.
        if (r.rotated && r.structureOffered) types.push_back("Coarse structure");
        SetControlItems(kScoreTypeList, types);
        SetControlValue(kScoreTypeList, r.coefType);
        SetControlItems(kScoreCoarseList, {"Unrestricted", "Unique - recode", "Unique - drop"});
        SetControlValue(kScoreCoarseList, r.coarseMethod);
        std::vector<std::string> methods;
        for (int i = 0; i < 5; ++i) methods.push_back(FactScoreTran::CoefMethodLabel(i));
        SetControlItems(kScoreCoefList, methods);
        SetControlValue(kScoreCoefList, r.coefMethod);
        SetControlItems(kScoreMomentsList, {"Estimation", "Observables"});
        SetControlValue(kScoreMomentsList, r.moments);
    }
    if (kind_ != kSave) BiplotDlgHelper(*this, r.graph).Fill();
    if (kind_ == kLoadings) Show(*this, {kScoreUnrotatedCheck}, r.rotated);
    // The rules below run after the base class's step and read the record, so they have the final
    // say on what is visible when the dialog opens.
    const int result = TDialog::OnInitDialog();
    if (HasControl(kScoreTypeList)) {
        ApplyTypeRule();
        ApplyMomentsRule();
    }
    if (kind_ == kView) OnOutputChanged();
    // Output 4 is the biplot entry of the output list; the loadings graph has no such list and
    // uses that layout throughout.
    if (kind_ == kLoadings) BiplotDlgHelper(*this, r.graph).ShowForOutput(4);
    return result;
}

// One exchange for the three templates: a field whose control is absent keeps its value. The names
// and the graph options are further restricted by kind.
bool FactScoreDialog::DoDataExchange(bool save) {
    FactScoreTran& r = *record_;
    BiplotSpec& graph = r.graph;
    ExchangeValue(*this, kScoreOutputList, r.output, save);
    ExchangeValue(*this, kScoreTypeList, r.coefType, save);
    ExchangeValue(*this, kScoreCoefList, r.coefMethod, save);
    ExchangeValue(*this, kScoreCoarseList, r.coarseMethod, save);
    ExchangeText(*this, kScoreCutoffEdit, r.cutoff, 1022, save);
    ExchangeValue(*this, kScoreUnrotatedCheck, r.unrotated, save);
    ExchangeText(*this, kScoreCoefOutEdit, r.coefOut, 23, save);
    ExchangeText(*this, kScoreObservablesEdit, r.observables, 8190, save);
    ExchangeValue(*this, kScoreMomentsList, r.moments, save);
    ExchangeValue(*this, kScoreDfCheck, r.dfCorrected, save);
    ExchangeText(*this, kScoreSampleEdit, r.sample, 8190, save);
    if (kind_ == kSave) {
        ExchangeText(*this, kNamesEdit, r.names, 2046, save);
        ExchangeText(*this, kScoreAppendEdit, r.append, 8, save);
    }
    if (kind_ != kSave) BiplotDlgHelper(*this, graph).Exchange(save);
    return true;
}

// The coarse method and cutoff are hidden for exact coefficients. The coefficient method is greyed
// for coarse loadings and coarse structure, and the unrotated choice appears only for a rotated
// solution and not for coarse structure.
void FactScoreDialog::ApplyTypeRule() {
    const int type = record_->coefType;
    Show(*this, {kScoreCoarseList, kScoreCoarseLabel, kScoreCutoffEdit, kScoreCutoffLabel}, type != kCoefExact);
    Enable(*this, {kScoreCoefList, kScoreCoefLabel}, type != kCoefCoarseLoadings && type != kCoefCoarseStructure);
    Show(*this, {kScoreUnrotatedCheck}, type != kCoefCoarseStructure && record_->rotated);
}

// Moments value 1 is the Observables entry; the degrees-of-freedom check can be used only there.
void FactScoreDialog::ApplyMomentsRule() { Enable(*this, {kScoreDfCheck}, record_->moments == 1); }

void FactScoreDialog::OnOutputChanged() {
    const int output = record_->output;
    // An output outside 0 to 5 gets the first description instead of reading past the array.
    SetControlText(kScoreDescription, kScoreDescriptions[output >= 0 && output < 6 ? output : 0]);
    // Outputs that are not graphs pass 0. The hiding for line graphs at the end comes after this
    // call, so it prevails over what the helper shows.
    BiplotDlgHelper(*this, record_->graph).ShowGraphControls(record_->IsGraphOutput() ? output : 0);
    // A line graph asks for one or more factor indices, other outputs for two or more.
    SetControlText(kBiplotComponentsPrompt, std::string("&Enter list and/or vector of ") +
                                                (output == kScoreOutLine ? "one" : "two") + " or more factor indices:");
    // A line graph of each factor needs no pairing and no centring.
    if (output == kScoreOutLine)
        Show(*this, {kBiplotArrangementLabel, kBiplotArrangementCombo, kBiplotCentreCheck}, false);
}

void FactScoreDialog::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kScoreTypeList:
            // The rule reads the type from the record, so the new selection has to be saved first.
            DoDataExchange(true);
            ApplyTypeRule();
            break;
        case kScoreMomentsList:
            DoDataExchange(true);
            ApplyMomentsRule();
            break;
        // The scaling decides whether the weight and sample-size controls
        // show, as the labels decide the probability's.
        case kScoreOutputList:
        case kBiplotScalingCombo:
        case kBiplotLabelsCombo:
        case kBiplotAxisCombo:
            // These four controls share one path: the new choice is saved, then the visible graph
            // controls are worked out afresh from the record. The save dialog only stores.
            DoDataExchange(true);
            if (kind_ == kView) OnOutputChanged();
            // The loadings graph's axis sign follows its scaling choice.
            else if (kind_ == kLoadings) BiplotDlgHelper(*this, record_->graph).ShowForOutput(4);
            break;
        default: break;
    }
}

// ---- the eigenvalue display and the names ----------------------------------------------------------------

FactEigenvalDialog::FactEigenvalDialog(FactEigenTran* record) : TDialog(nullptr, kEigenTemplate), record_(record) {}

int FactEigenvalDialog::OnInitDialog() {
    SetControlItems(kEigFormatList, {"Table", "Graph"});
    SetControlValue(kEigFormatList, record_->format);
    std::vector<std::string> sources;
    for (int i = 0; i < 4; ++i) sources.push_back(FactEigenTran::SourceShortLabel(i));
    SetControlItems(kEigSourceList, sources);
    SetControlValue(kEigSourceList, record_->source);
    const int result = TDialog::OnInitDialog();
    // Runs after the base class's step so that the checks of the format not chosen end up hidden.
    OnFormatChanged();
    return result;
}

// Hidden checks are exchanged as well, so the choices made for graphs are kept while the table
// format is selected, and the reverse. Format and source are stored by the change handlers
// instead.
bool FactEigenvalDialog::DoDataExchange(bool save) {
    ExchangeValue(*this, kEigScreeCheck, record_->scree, save);
    ExchangeValue(*this, kEigDifferenceCheck, record_->differences, save);
    ExchangeValue(*this, kEigCumulativeCheck, record_->cumulative, save);
    ExchangeValue(*this, kEigVectorsCheck, record_->eigenvectors, save);
    ExchangeValue(*this, kEigMatrixCheck, record_->matrix, save);
    return true;
}

void FactEigenvalDialog::OnFormatChanged() {
    const int chosen = Control(kEigFormatList).value;
    if (chosen >= 0) record_->format = chosen;
    // Format 1 is Graph. The two sets of checks replace each other under a single caption, which
    // is reworded to match.
    const bool graph = record_->format == 1;
    SetControlText(kEigCaption, graph ? "Display graphs of:" : "Additional output:");
    Show(*this, {kEigScreeCheck, kEigDifferenceCheck, kEigCumulativeCheck}, graph);
    Show(*this, {kEigVectorsCheck, kEigMatrixCheck}, !graph);
}

void FactEigenvalDialog::OnControlChanged(const DialogControl& control) {
    // A cleared source selection is ignored, leaving the last valid source in the record.
    if (control.id == kEigSourceList && control.value >= 0) record_->source = control.value;
    else if (control.id == kEigFormatList) OnFormatChanged();
}

FactNameDialog::FactNameDialog(std::string* names) : TDialog(nullptr, kNamesTemplate), names_(names) {}

bool FactNameDialog::DoDataExchange(bool save) {
    // Edits the caller's string directly, cut to 8190 characters on saving; RunNames passes the
    // string that RunDialogOnCopy hands it.
    ExchangeText(*this, kNamesEdit, *names_, 8190, save);
    return true;
}

void RegisterFactorDialogsWithTheKit() {
    // The sheet is registered under its title and the dialogs under their template names, so these
    // strings are the keys and must agree with what callers ask for. The three score templates
    // take the same record type and differ only in the kind bound to the runner.
    RegisterSheetRunner("Factor Specification", TypedRunner<FactorSpecificationRecord, RunSpecification>);
    RegisterDialogRunner(kRotateTemplate, TypedRunner<FactorRotationRecord, RunRotation>);
    RegisterDialogRunner(kScoreTemplate, TypedRunner<FactorScoreRecord, RunScores<FactScoreDialog::kView>>);
    RegisterDialogRunner(kScoreSaveTemplate, TypedRunner<FactorScoreRecord, RunScores<FactScoreDialog::kSave>>);
    RegisterDialogRunner(kLoadingsTemplate, TypedRunner<FactorScoreRecord, RunScores<FactScoreDialog::kLoadings>>);
    RegisterDialogRunner(kEigenTemplate, TypedRunner<FactorEigenvalueRecord, RunEigen>);
    RegisterDialogRunner(kNamesTemplate, TypedRunner<FactorNamesRecord, RunNames>);
}
