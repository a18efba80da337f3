// The pool estimation sheet: the specification and instrument pages over
// the pool's option record (their templates are
// templates/pool_estimate_dialog.dlg), the run that stores the record into
// the pool, and the interactive estimation of a pool's window.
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

constexpr int kDependentLength = 511;
constexpr int kListLength = 4096;
constexpr int kSampleTextLength = 1024;

const char* const kMethodChoices[2] = {"LS  -  Least Squares (and AR)", "TSLS  -  Two-Stage Least Squares (and AR)"};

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
