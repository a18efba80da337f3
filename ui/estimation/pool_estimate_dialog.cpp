// The pool estimation sheet: its two templates, the specification and
// instrument pages over the pool's option record, the run that stores the
// record into the pool, and the interactive estimation of a pool's window.
#include "ui/estimation/pool_estimate_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "command/program/execution_mode.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/panel/panel_options.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_handler.h"
#include "estimation/pool/pool_options.h"
#include "ui/equation/equation_dialog_items.h"
#include "ui/equation/panel_options_page.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/nob_window.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/status_bar.h"

using namespace pool_estimate;
using eq_dialog::DisplayCase;
using eq_dialog::EnableControls;
using eq_dialog::FillList;
using eq_dialog::SelectedIndex;

namespace {

constexpr int kNoId = 0xFFFF;
constexpr int kDependentLength = 511;
constexpr int kListLength = 4096;
constexpr int kSampleTextLength = 1024;

const char* const kMethodChoices[2] = {"LS  -  Least Squares (and AR)", "TSLS  -  Two-Stage Least Squares (and AR)"};

void Add(DialogTemplate& t, int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
    t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
}

void AddSpecifyTemplate() {
    DialogTemplate t;
    t.name = "POOL_EST";
    t.caption = "Specification";
    t.clientWidth = 420;
    t.clientHeight = 300;
    Add(t, kNoId, ControlKind::kStatic, "&Dependent variable", 8, 6, 200, 14);
    Add(t, kDependentEdit, ControlKind::kEdit, "", 8, 20, 200, 18);
    Add(t, kNoId, ControlKind::kStatic, "Estimation method", 216, 6, 196, 14);
    Add(t, kMethodList, ControlKind::kComboBox, "", 216, 20, 196, 20);
    Add(t, kNoId, ControlKind::kGroupBox, "Regressors and AR() terms", 8, 44, 200, 190);
    Add(t, kNoId, ControlKind::kStatic, "&Common coefficients:", 16, 58, 184, 14);
    Add(t, kCommonEdit, ControlKind::kEdit, "", 16, 72, 184, 40);
    Add(t, kNoId, ControlKind::kStatic, "Cross-section &specific coefficients:", 16, 116, 184, 14);
    Add(t, kCrossSectionEdit, ControlKind::kEdit, "", 16, 130, 184, 40);
    Add(t, kNoId, ControlKind::kStatic, "&Period specific coefficients:", 16, 174, 184, 14);
    Add(t, kPeriodEdit, ControlKind::kEdit, "", 16, 188, 184, 40);
    Add(t, kNoId, ControlKind::kGroupBox, "Effects specification", 216, 44, 196, 76);
    Add(t, kNoId, ControlKind::kStatic, "Cross-section:", 224, 60, 90, 14);
    Add(t, kCrossEffectList, ControlKind::kComboBox, "", 318, 58, 86, 20);
    Add(t, kNoId, ControlKind::kStatic, "Period:", 224, 86, 90, 14);
    Add(t, kPeriodEffectList, ControlKind::kComboBox, "", 318, 84, 86, 20);
    Add(t, kWeightingLabel, ControlKind::kStatic, "&Weights:", 216, 128, 90, 14);
    Add(t, kWeightingList, ControlKind::kComboBox, "", 216, 142, 196, 20);
    Add(t, kNoId, ControlKind::kStatic, "&Estimation sample:", 216, 170, 196, 14);
    Add(t, kSampleEdit, ControlKind::kEdit, "", 216, 184, 196, 18);
    Add(t, kBalanceCheck, ControlKind::kCheckBox, "&Balance Sample", 216, 208, 196, 16);
    RegisterDialogTemplate(t);

    DialogTemplate inst;
    inst.name = "POOL_INST";
    inst.caption = "Instruments";
    inst.clientWidth = 420;
    inst.clientHeight = 300;
    Add(inst, kNoId, ControlKind::kGroupBox, "Instrument list", 8, 6, 404, 200);
    Add(inst, kNoId, ControlKind::kStatic, "&Common:", 16, 20, 388, 14);
    Add(inst, kCommonEdit, ControlKind::kEdit, "", 16, 34, 388, 40);
    Add(inst, kNoId, ControlKind::kStatic, "Cross-section &specific:", 16, 80, 388, 14);
    Add(inst, kCrossSectionEdit, ControlKind::kEdit, "", 16, 94, 388, 40);
    Add(inst, kNoId, ControlKind::kStatic, "&Period specific:", 16, 140, 388, 14);
    Add(inst, kPeriodEdit, ControlKind::kEdit, "", 16, 154, 388, 40);
    Add(inst, kLaggedRegressorsCheck, ControlKind::kCheckBox, "&Include lagged regressors for equations with AR terms",
        8, 214, 404, 16);
    RegisterDialogTemplate(inst);
}

std::vector<std::string> Texts(const char* const* texts, int count) { return std::vector<std::string>(texts, texts + count); }

// A text of the record shown in the display case; what the page gives back
// is upper-cased outside quotes, as the pool stores its texts.
void ExchangeText(TDialog& page, bool save, int id, std::string& text, int limit) {
    if (save) {
        text = UpperAsciiOutsideQuotes(page.ControlText(id).substr(0, static_cast<size_t>(limit)));
        return;
    }
    std::string shown = DisplayCase(text, static_cast<size_t>(limit));
    ExchangeEditString(page, false, id, shown, limit);
}

}  // namespace

TsCxSpecSheet::TsCxSpecSheet(TBaseWindow* owner, const char* caption) : TPropertySheet(owner, caption) {
    SetNoApplyButton(true);
}

// --- the specification page --------------------------------------------------------------------

PoolEqSpecifyPage::PoolEqSpecifyPage(TPropertySheet* sheet, PoolEqTran& record)
    : TPropertyPage(sheet, "POOL_EST"), record_(record) {}

bool PoolEqSpecifyPage::DoDataExchange(bool save) {
    ExchangeText(*this, save, kDependentEdit, record_.dependent, kDependentLength);
    ExchangeText(*this, save, kCommonEdit, record_.commonRegressors, kListLength);
    ExchangeText(*this, save, kCrossSectionEdit, record_.crossSectionRegressors, kListLength);
    ExchangeText(*this, save, kPeriodEdit, record_.periodRegressors, kListLength);
    ExchangeText(*this, save, kSampleEdit, record_.sampleText, kSampleTextLength);
    ExchangeCheck(*this, save, kBalanceCheck, record_.balanced);
    return true;
}

void PoolEqSpecifyPage::StoreListChoices() {
    record_.crossEffect = SelectedIndex(*this, kCrossEffectList, record_.crossEffect);
    record_.periodEffect = SelectedIndex(*this, kPeriodEffectList, record_.periodEffect);
    record_.glsWeights = SelectedIndex(*this, kWeightingList, record_.glsWeights);
    if (record_.crossEffect != kCrossNone) record_.crossSectionFixedEffects = 1;
}

void PoolEqSpecifyPage::OnEffectsChanged() {
    record_.crossEffect = SelectedIndex(*this, kCrossEffectList, record_.crossEffect);
    record_.periodEffect = SelectedIndex(*this, kPeriodEffectList, record_.periodEffect);
    if (record_.crossEffect != kCrossNone) record_.crossSectionFixedEffects = 1;
    // Random effects carry their own weighting: GLS weights do not apply.
    const bool random = record_.crossEffect == kCrossRandom || record_.periodEffect == kPeriodRandom;
    EnableControls(*this, {kWeightingLabel, kWeightingList}, !random);
}

bool PoolEqSpecifyPage::OnSetActive() {
    FillList(*this, kCrossEffectList, Texts(kPanelEffectChoices, 3), record_.crossEffect);
    FillList(*this, kPeriodEffectList, Texts(kPanelEffectChoices, 3), record_.periodEffect);
    FillList(*this, kWeightingList, Texts(kPanelGlsWeightChoices, 5), record_.glsWeights);
    FillList(*this, kMethodList, Texts(kMethodChoices, 2), record_.method == kPanelTSLS ? 1 : 0);
    DoDataExchange(false);
    OnEffectsChanged();
    return TPropertyPage::OnSetActive();
}

bool PoolEqSpecifyPage::OnKillActive() {
    DoDataExchange(true);
    StoreListChoices();
    return true;
}

void PoolEqSpecifyPage::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kCrossEffectList:
        case kPeriodEffectList: OnEffectsChanged(); break;
        case kMethodList: {
            const int method = control.value == 1 ? kPanelTSLS : kPanelLS;
            if (control.value < 0 || method == record_.method) break;
            // The page is committed and the sheet built again, with or
            // without the instrument page.
            record_.method = method;
            OnKillActive();
            Sheet()->EndSheet(kMethodChanged);
            break;
        }
        default: break;
    }
}

// --- the instrument page --------------------------------------------------------------------------

PoolEqInstrumentPage::PoolEqInstrumentPage(TPropertySheet* sheet, PoolEqTran& record)
    : TPropertyPage(sheet, "POOL_INST"), record_(record) {}

bool PoolEqInstrumentPage::DoDataExchange(bool save) {
    ExchangeText(*this, save, kCommonEdit, record_.commonInstruments, kListLength);
    ExchangeText(*this, save, kCrossSectionEdit, record_.crossSectionInstruments, kListLength);
    ExchangeText(*this, save, kPeriodEdit, record_.periodInstruments, kListLength);
    ExchangeCheck(*this, save, kLaggedRegressorsCheck, record_.laggedRegressorInstruments);
    return true;
}

bool PoolEqInstrumentPage::OnSetActive() {
    DoDataExchange(false);
    const bool tsls = record_.method == kPanelTSLS;
    EnableControls(*this, {kCommonEdit, kCrossSectionEdit, kPeriodEdit}, tsls);
    EnableControls(*this, {kLaggedRegressorsCheck}, tsls && record_.HasARTerms());
    return TPropertyPage::OnSetActive();
}

// --- the run ---------------------------------------------------------------------------------------

namespace {

// The sheet over the pool's record until OK or Cancel; confirmed tells OK,
// after which the record is stored (its error, if any, left pending).
void RunSheetOver(Pool& pool, bool& confirmed) {
    confirmed = false;
    if (ErrorPending()) return;
    PoolEqTran record(pool);
    record.ParseOptions(&pool.options);
    if (ErrorPending()) return;
    // A pool that has not been estimated over a sample is offered the
    // page's current one.
    if (TrimmedBlanks(record.sampleText).empty()) record.sampleText = CurrentPageSampleText();
    for (;;) {
        int result = 0;
        {
            TsCxSpecSheet sheet(ObjectWindowOf(&pool), "Pool Estimation");
            sheet.AddPage(new PoolEqSpecifyPage(&sheet, record));
            if (record.method == kPanelTSLS) sheet.AddPage(new PoolEqInstrumentPage(&sheet, record));
            sheet.AddPage(new TsCxEqOptionsPage(&sheet, "POOL_OPTS", record));
            result = sheet.DoModal();
        }
        if (result >= kMethodChanged) continue;
        if (result != kIdOk) {
            // Cancel leaves the status bar laid out as before the sheet.
            if (StatusOutputOn()) TheStatusBar().Refresh(false);
            return;
        }
        confirmed = true;
        TheFrame().RepaintMainFrame();
        StoreEstimationOptions(pool, record, true);
        return;
    }
}

}  // namespace

int RunPoolEstimationDialog(Pool& pool) {
    bool confirmed = false;
    RunSheetOver(pool, confirmed);
    return confirmed && !ErrorPending() ? 1 : 0;
}

bool EstimatePoolFromWindow(Pool& pool) {
    if (ErrorPending()) return false;
    // The whole estimated state, moved back when the user cancels; the
    // groups never leave the pool.
    std::unique_ptr<Pool> kept(pool.DuplicatePool(nullptr));
    for (;;) {
        bool confirmed = false;
        RunSheetOver(pool, confirmed);
        if (!confirmed) {
            // A sheet that could not open keeps its error for the caller.
            SavedError saved;
            kept->DuplicatePool(&pool);
            return false;
        }
        if (!ErrorPending()) EstimatePool(pool);
        if (!ErrorPending()) return true;
        // The failure is shown and the sheet opens again over what was
        // given, which the pool now holds.
        ShowError();
    }
}

void RegisterPoolEstimationTemplates() {
    if (FindDialogTemplate("POOL_EST")) return;
    AddSpecifyTemplate();
}
