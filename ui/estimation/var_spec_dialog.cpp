// The VAR specification sheet and its three pages.
#include "ui/estimation/var_spec_dialog.h"

#include <cassert>
#include <cstdio>
#include <string>
#include <vector>

#include "estimation/var/johansen/coint_views.h"
#include "estimation/var/var.h"
#include "estimation/var/var_spec_dialog.h"
#include "estimation/var/var_text.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/property_sheet.h"

namespace {

constexpr const char* kBasicsTemplate = "VAR_VECSpecPage";
constexpr const char* kCointegrationTemplate = "VAR_CointSpecPage";
constexpr const char* kRestrictionTemplate = "VAR_RestrictPage";
constexpr int kCointegrationControls[] = {3159, 3160, 3161, 3162, 3163, 3164, 3165, 3166, 3172, 3173, 3174, 3181};
constexpr int kRestrictionControls[] = {3153, 3154, 3155, 3167, 3168, 3169, 3170, 3171};

void AddTemplate(const char* name, const char* caption, const std::vector<DialogControl>& controls) {
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.clientWidth = 360;
    t.clientHeight = 260;
    t.controls = controls;
    RegisterDialogTemplate(t);
}

void RegisterTemplates() {
    AddTemplate(kBasicsTemplate, "Basics",
                {MakeControl(kVarUnrestrictedRadio, ControlKind::kRadioButton, "&Unrestricted VAR", 8, 8, 160, 16),
                 MakeControl(kVarVecRadio, ControlKind::kRadioButton, "&Vector Error Correction", 8, 26, 160, 16),
                 MakeControl(0xFFFF, ControlKind::kStatic, "Endogenous Variables", 180, 8, 170, 14),
                 MakeControl(kVarEndogenousEdit, ControlKind::kEdit, "", 180, 24, 170, 60),
                 MakeControl(kVarLagGroup, ControlKind::kGroupBox, "&Lag Intervals for Endogenous:", 8, 50, 160, 44),
                 MakeControl(kVarLagEdit, ControlKind::kEdit, "", 16, 68, 140, 18),
                 MakeControl(0xFFFF, ControlKind::kStatic, "Exogenous Variables", 180, 92, 170, 14),
                 MakeControl(kVarExogenousEdit, ControlKind::kEdit, "", 180, 108, 170, 50),
                 MakeControl(kVarExogenousNote, ControlKind::kStatic, "", 180, 162, 170, 14),
                 MakeControl(0xFFFF, ControlKind::kStatic, "Estimation Sample", 8, 104, 160, 14),
                 MakeControl(kVarSampleEdit, ControlKind::kEdit, "", 8, 120, 160, 40)});
    std::vector<DialogControl> cointegration = {
        MakeControl(kVarNotApplicableNote, ControlKind::kStatic, "", 8, 8, 340, 14),
        MakeControl(0xFFFF, ControlKind::kStatic, "Deterministic Trend Specification", 8, 28, 220, 14)};
    const char* const trends[] = {"&1) No intercept or trend in CE or test VAR",
                                  "&2) Intercept (no trend) in CE - no intercept in VAR",
                                  "&3) Intercept (no trend) in CE and test VAR",
                                  "&4) Intercept and trend in CE - no trend in VAR",
                                  "&5) Intercept and trend in CE - linear trend in VAR"};
    for (int i = 0; i < 5; ++i)
        cointegration.push_back(MakeControl(kVarTrendFirstRadio + i, ControlKind::kRadioButton, trends[i], 8, 46 + 18 * i, 300, 16));
    for (int id : {3166, 3172, 3173, 3174}) cointegration.push_back(MakeControl(id, ControlKind::kStatic, "", 8, 140, 10, 10));
    cointegration.push_back(MakeControl(kVarRankGroup, ControlKind::kGroupBox, "Cointegrating Rank", 8, 160, 200, 44));
    cointegration.push_back(MakeControl(kVarRankLabel, ControlKind::kStatic, "&Number of cointegrating:", 16, 178, 120, 14));
    cointegration.push_back(MakeControl(kVarRankEdit, ControlKind::kEdit, "", 140, 176, 40, 18));
    AddTemplate(kCointegrationTemplate, "Cointegration", cointegration);
    std::vector<DialogControl> restrictions = {
        MakeControl(kVarImposeCheck, ControlKind::kCheckBox, "&Impose Restrictions", 8, 8, 160, 16),
        MakeControl(kVarRestrictionEdit, ControlKind::kEdit, "", 8, 28, 340, 60),
        MakeControl(kVarRestrictionHelp, ControlKind::kEdit, "", 8, 94, 340, 80),
        MakeControl(kVarIterationsEdit, ControlKind::kEdit, "", 8, 200, 60, 18),
        MakeControl(kVarConvergenceEdit, ControlKind::kEdit, "", 100, 200, 80, 18)};
    for (int id : {3167, 3168, 3169, 3170, 3171}) restrictions.push_back(MakeControl(id, ControlKind::kStatic, "", 200, 200, 10, 10));
    AddTemplate(kRestrictionTemplate, "VEC Restrictions", restrictions);
}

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
    void OnControlChanged(const DialogControl& control) override {
        if (!control.value || (control.id != kVarUnrestrictedRadio && control.id != kVarVecRadio)) return;
        kind_ = control.id == kVarVecRadio ? 1 : 0;
        SetControlValue(control.id == kVarVecRadio ? kVarUnrestrictedRadio : kVarVecRadio, 0);
        UpdateControls();
    }
    // A VEC carries no constant among its exogenous terms: switching to it
    // drops C, switching back puts C first.
    void UpdateControls() override {
        DoDataExchange(true);
        record_.unrestrictedVar = kind_ == 0;
        record_.vectorErrorCorrection = kind_ == 1;
        std::string exogenous = WithoutConstantWord(UpperVarText(record_.exogenous));
        if (kind_ == 0) exogenous = exogenous.empty() ? "C" : "C " + exogenous;
        std::snprintf(record_.exogenous, sizeof record_.exogenous, "%s", exogenous.c_str());
        DoDataExchange(false);
        SetControlText(kVarExogenousNote, kind_ == 1 ? "Do NOT include C or Trend in VEC's" : "");
        SetControlText(kVarLagGroup, kind_ == 1 ? "&Lag Intervals for D( Endogenous ):" : "&Lag Intervals for Endogenous:");
    }

private:
    int kind_;
};

class VarCointegrationPage : public VarOptPage {
public:
    VarCointegrationPage(TPropertySheet* sheet, VarSpecDialogRecord& record)
        : VarOptPage(sheet, kCointegrationTemplate, record) {}
    bool DoDataExchange(bool save) override {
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
    void UpdateControls() override {
        const bool vec = record_.vectorErrorCorrection != 0;
        if (!vec) {
            SetControlText(kVarRestrictionHelp, "\r\n      Options do not apply to Unrestricted VARs");
            EnableControl(kVarImposeCheck, 0);
            for (int id : kRestrictionControls) EnableControl(id, 0);
            return;
        }
        std::string help;
        WriteCointRestrictionHelp(&help, record_.imposeRestrictions != 0, SplitVarWords(UpperVarText(record_.endogenous)));
        SetControlText(kVarRestrictionHelp, help);
        EnableControl(kVarImposeCheck, 1);
        for (int id : kRestrictionControls) EnableControl(id, record_.imposeRestrictions ? 1 : 0);
        EnableControl(3167, 1);
    }
};

}  // namespace

int RunVarSpecSheet(VarSpecDialogRecord& record, VAR& var) {
    TPropertySheet sheet(nullptr, "VAR Specification");
    sheet.AddPage(new VarBasicsPage(&sheet, record, var.type == 1 ? 1 : 0));
    sheet.AddPage(new VarCointegrationPage(&sheet, record));
    sheet.AddPage(new VarRestrictionPage(&sheet, record));
    return sheet.DoModal();
}

namespace {

int RunVarSpecSheetOfRecord(VarSpecDialogRecord& record) {
    assert(record.var && "the sheet specifies a VAR");
    return RunVarSpecSheet(record, *record.var);
}

}  // namespace

void RegisterVarSpecDialogWithTheKit() {
    RegisterTemplates();
    RegisterSheetRunner("VAR Specification", TypedRunner<VarSpecDialogRecord, RunVarSpecSheetOfRecord>);
}
