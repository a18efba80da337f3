// The VAR specification sheet and its three pages.
#include "ui/estimation/var_spec_dialog.h"

#include <cassert>
#include <cstdio>
#include <string>

#include "estimation/var/johansen/coint_views.h"
#include "estimation/var/var.h"
#include "estimation/var/var_spec_dialog_record.h"
#include "estimation/var/var_text.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/property_sheet.h"

namespace {

// Runs a modal sheet of three pages that all edit one VarSpecDialogRecord in place. The basics
// page decides between an unrestricted VAR and a VEC and writes that choice into the record. The
// other two pages read it from there when they update their controls, which SharedRecordPage makes
// happen on each activation. So a change of kind reaches them through the record, not by a call
// between pages.
constexpr const char* kBasicsTemplate = "VAR_VECSpecPage";
constexpr const char* kCointegrationTemplate = "VAR_CointSpecPage";
constexpr const char* kRestrictionTemplate = "VAR_RestrictPage";
constexpr int kCointegrationControls[] = {3159, 3160, 3161, 3162, 3163, 3164, 3165, 3166, 3172, 3173, 3174, 3181};
// Enabled together by the impose box, except 3167, which UpdateControls treats apart.
constexpr int kRestrictionControls[] = {3153, 3154, 3155, 3167, 3168, 3169, 3170, 3171};

using VarOptPage = SharedRecordPage<VarSpecDialogRecord>;

class VarBasicsPage : public VarOptPage {
public:
    VarBasicsPage(TPropertySheet* sheet, VarSpecDialogRecord& record, int kind)
        : VarOptPage(sheet, kBasicsTemplate, record), kind_(kind) {}
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kVarUnrestrictedRadio, record_.unrestrictedVar);
        ExchangeCheck(*this, save, kVarVecRadio, record_.vectorErrorCorrection);
        ExchangeEditText(*this, save, kVarEndogenousEdit, record_.endogenous, sizeof record_.endogenous);
        ExchangeEditText(*this, save, kVarExogenousEdit, record_.exogenous, sizeof record_.exogenous);
        ExchangeEditText(*this, save, kVarLagEdit, record_.lags, sizeof record_.lags);
        ExchangeEditText(*this, save, kVarSampleEdit, record_.sample, sizeof record_.sample);
        return true;
    }
    // Only the radio being switched on counts; the value 0 written to its partner is ignored if it
    // comes back here. kind_ must change before UpdateControls, which derives both record flags
    // and the exogenous text from it.
    void OnControlChanged(const DialogControl& control) override {
        if (!control.value || (control.id != kVarUnrestrictedRadio && control.id != kVarVecRadio)) return;
        kind_ = control.id == kVarVecRadio ? 1 : 0;
        SetControlValue(control.id == kVarVecRadio ? kVarUnrestrictedRadio : kVarVecRadio, 0);
        UpdateControls();
    }
    // A VEC carries no constant among its exogenous terms: switching to it
    // drops C, switching back puts C first.
    void UpdateControls() override {
        // Saves the typed text first, since the load below would otherwise overwrite it with the
        // record's older content. The flags are then set from kind_, overriding what the radios
        // gave.
        DoDataExchange(true);
        record_.unrestrictedVar = kind_ == 0;
        record_.vectorErrorCorrection = kind_ == 1;
        // Removing C before adding it keeps repeated calls from piling up constants: for a VAR "X
        // C" becomes "C X" and stays so, and an empty list becomes "C".
        std::string exogenous = WithoutConstantWord(UpperVarText(record_.exogenous));
        if (kind_ == 0) exogenous = exogenous.empty() ? "C" : "C " + exogenous;
        // Text that outgrows the field is cut at its end, the terminator included in the size.
        std::snprintf(record_.exogenous, sizeof record_.exogenous, "%s", exogenous.c_str());
        DoDataExchange(false);
        SetControlText(kVarExogenousNote, kind_ == 1 ? "Do NOT include C or Trend in VEC's" : "");
        SetControlText(kVarLagGroup, kind_ == 1 ? "&Lag Intervals for D( Endogenous ):" : "&Lag Intervals for Endogenous:");
    }

private:
    // 1 for a VEC, 0 for an unrestricted VAR; it starts from the VAR's type, not from the record's
    // flags.
    int kind_;
};

class VarCointegrationPage : public VarOptPage {
public:
    VarCointegrationPage(TPropertySheet* sheet, VarSpecDialogRecord& record)
        : VarOptPage(sheet, kCointegrationTemplate, record) {}
    bool DoDataExchange(bool save) override {
        // Relies on the five radio ids being consecutive: trendCase[2] belongs to id 3161.
        for (int i = 0; i < 5; ++i) ExchangeCheck(*this, save, kVarTrendFirstRadio + i, record_.trendCase[i]);
        ExchangeEditText(*this, save, kVarRankEdit, record_.rank, sizeof record_.rank);
        return true;
    }
    void UpdateControls() override {
        const bool var = record_.unrestrictedVar != 0;
        SetControlText(kVarNotApplicableNote, var ? "Options do not apply to Unrestricted VAR" : "");
        ShowControl(kVarNotApplicableNote, var ? 1 : 0);
        for (int id : {kVarRankGroup, kVarRankEdit, kVarRankLabel}) ShowControl(id, var ? 0 : 1);
        for (int id : kCointegrationControls) EnableControl(id, var ? 0 : 1);
    }
};

class VarRestrictionPage
    : public RestrictionRecordPage<VarSpecDialogRecord, &VarSpecDialogRecord::maximumIterations> {
public:
    VarRestrictionPage(TPropertySheet* sheet, VarSpecDialogRecord& record)
        : RestrictionRecordPage(sheet, kRestrictionTemplate, record) {}
    // Works from the record alone, so the impose box must be saved before this runs, as the base
    // page's OnControlChanged does.
    void UpdateControls() override {
        const bool vec = record_.vectorErrorCorrection != 0;
        if (!vec) {
            SetControlText(kVarRestrictionHelp, "\r\n      Options do not apply to Unrestricted VARs");
            EnableControl(kVarImposeCheck, 0);
            for (int id : kRestrictionControls) EnableControl(id, 0);
            return;
        }
        std::string help;
        // The help is built again from the current endogenous names and the impose state, so it
        // follows edits on the basics page.
        WriteCointRestrictionHelp(&help, record_.imposeRestrictions != 0, SplitVarWords(UpperVarText(record_.endogenous)));
        SetControlText(kVarRestrictionHelp, help);
        EnableControl(kVarImposeCheck, 1);
        for (int id : kRestrictionControls) EnableControl(id, record_.imposeRestrictions ? 1 : 0);
        // Must follow the loop, which disables 3167 when the box is clear; in a VEC this control
        // stays usable either way.
        EnableControl(3167, 1);
    }
};

}  // namespace

int RunVarSpecSheet(VarSpecDialogRecord& record, VAR& var) {
    TPropertySheet sheet(nullptr, "VAR Specification");
    // The pages keep a reference to the record and a pointer to this local sheet, so neither may
    // be used after DoModal has returned and the sheet is gone.
    sheet.AddPage(new VarBasicsPage(&sheet, record, var.type == 1 ? 1 : 0));
    sheet.AddPage(new VarCointegrationPage(&sheet, record));
    sheet.AddPage(new VarRestrictionPage(&sheet, record));
    return sheet.DoModal();
}

namespace {

// Adapts the sheet to a runner that passes only a record: the VAR comes from record.var, which
// must be set.
int RunVarSpecSheetOfRecord(VarSpecDialogRecord& record) {
    assert(record.var && "the sheet specifies a VAR");
    return RunVarSpecSheet(record, *record.var);
}

}  // namespace

void RegisterVarSpecDialogWithTheKit() {
    RegisterSheetRunner("VAR Specification", TypedRunner<VarSpecDialogRecord, RunVarSpecSheetOfRecord>);
}
