// The "SVAR Options" sheet: its two pages' templates, the exchange with
// the record and the controls that the text and matrix forms show.
#include "ui/estimation/svar_dialog.h"

#include <cassert>
#include <utility>
#include <vector>

#include "estimation/var/svar_dialog_records.h"
#include "estimation/var/var.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/property_sheet.h"

namespace {

constexpr const char* kRestrictTemplate = "VAR_SVARrestrict";
constexpr const char* kOptimTemplate = "VAR_SVARoptim";

DialogControl Row(int id, ControlKind kind, const char* text, int y) {
    return MakeControl(id, kind, text, MakeRect(8, y, 300, 16));
}

// Every template of these dialogs has one size.
void AddTemplate(const char* name, const char* caption, std::vector<DialogControl> controls) {
    RegisterDialogTemplate(name, caption, 420, 380, std::move(controls));
}

void RegisterTemplates() {
    using K = ControlKind;
    AddTemplate(kRestrictTemplate, "Identifying Restrictions",
                {Row(kSvarHelpEdit, K::kEdit, "", 8),
                 Row(kSvarTextRadio, K::kRadioButton, "&Text", 120),
                 Row(kSvarMatrixRadio, K::kRadioButton, "&Matrix", 138),
                 Row(kSvarTextEdit, K::kEdit, "", 156),
                 Row(kSvarPatternGroup, K::kGroupBox, "Identifying Restrictions  (Ae = Bu where E[u'u] is identity matrix)",
                     174),
                 Row(kSvarShortRunRadio, K::kRadioButton, "&Short-run pattern", 192),
                 Row(kSvarLongRunRadio, K::kRadioButton, "&Long-run pattern", 210),
                 Row(kSvarALabel, K::kStatic, "A:", 228),
                 Row(kSvarANameEdit, K::kEdit, "", 246),
                 Row(kSvarBLabel, K::kStatic, "B:", 264),
                 Row(kSvarBNameEdit, K::kEdit, "", 282),
                 Row(kSvarLrLabel, K::kStatic, "LR:", 300),
                 Row(kSvarLrNameEdit, K::kEdit, "", 318)});
    AddTemplate(kOptimTemplate, "Optimization Control",
                {Row(kSvarStartFixedRadio, K::kRadioButton, "&Fixed", 8),
                 Row(kSvarFixedStartEdit, K::kEdit, "", 26),
                 Row(kSvarStartCurrentRadio, K::kRadioButton, "User S&pecified", 44),
                 Row(kSvarStartUniformRadio, K::kRadioButton, "Draw from &Uniform (0,1)", 62),
                 Row(kSvarStartNormalRadio, K::kRadioButton, "Draw from Standard &Normal", 80),
                 Row(kSvarMaxIterationsEdit, K::kEdit, "", 98),
                 Row(kSvarConvergenceEdit, K::kEdit, "", 116),
                 Row(kSvarNormalizeCheck, K::kCheckBox, "Normalize &Sign", 134),
                 // Outside the visible page and disabled; no part of the
                 // exchange.
                 Row(kSvarTraceCheck, K::kCheckBox, "&Trace Iterations", 400),
                 Row(kSvarALabel, K::kStatic, "&A Matrix Name:", 418),
                 Row(kSvarBLabel, K::kStatic, "&B Matrix Name:", 436),
                 Row(kSvarPatternGroup, K::kStatic, "Implicit Form Parameters:", 454),
                 Row(kSvarImplicitAEdit, K::kEdit, "", 472),
                 Row(kSvarImplicitBEdit, K::kEdit, "", 490)});
}

void SelectOnly(TDialog& dialog, int chosen, std::initializer_list<int> group) {
    for (int id : group)
        if (id != chosen) dialog.SetControlValue(id, 0);
}

// Modes: 1 short-run pattern, 2 long-run pattern, 3 text.
class RestrictPage : public TPropertyPage {
public:
    RestrictPage(TPropertySheet* sheet, SvarDialogRecord& record, int restrictionType)
        : TPropertyPage(sheet, kRestrictTemplate), record_(record), mode_(restrictionType) {}
    bool DoDataExchange(bool save) override {
        ExchangeEditText(*this, save, kSvarTextEdit, record_.restrictionText, sizeof record_.restrictionText);
        ExchangeEditText(*this, save, kSvarHelpEdit, record_.helpText, sizeof record_.helpText);
        ExchangeCheck(*this, save, kSvarTextRadio, record_.byText);
        ExchangeCheck(*this, save, kSvarMatrixRadio, record_.byMatrix);
        ExchangeCheck(*this, save, kSvarLongRunRadio, record_.longRunPattern);
        ExchangeCheck(*this, save, kSvarShortRunRadio, record_.shortRunPattern);
        ExchangeEditText(*this, save, kSvarANameEdit, record_.aName, sizeof record_.aName);
        ExchangeEditText(*this, save, kSvarBNameEdit, record_.bName, sizeof record_.bName);
        ExchangeEditText(*this, save, kSvarLrNameEdit, record_.lrName, sizeof record_.lrName);
        return true;
    }
    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        EnableControl(kSvarHelpEdit, 0);
        SetControlValue(kSvarLongRunRadio, mode_ == 2 ? 1 : 0);
        SetControlValue(kSvarShortRunRadio, mode_ == 2 ? 0 : 1);
        if (mode_ == 0 || mode_ == 3 || mode_ == 4) {
            SetControlValue(kSvarTextRadio, 1);
            SetControlValue(kSvarMatrixRadio, 0);
            TextMode();
        } else {
            SetControlValue(kSvarTextRadio, 0);
            SetControlValue(kSvarMatrixRadio, 1);
            MatrixMode();
        }
        return result;
    }
    void OnControlChanged(const DialogControl& control) override {
        if (!control.value) return;
        switch (control.id) {
            case kSvarTextRadio:
                SelectOnly(*this, kSvarTextRadio, {kSvarTextRadio, kSvarMatrixRadio});
                TextMode();
                break;
            case kSvarMatrixRadio:
                SelectOnly(*this, kSvarMatrixRadio, {kSvarTextRadio, kSvarMatrixRadio});
                MatrixMode();
                break;
            case kSvarLongRunRadio:
                SelectOnly(*this, kSvarLongRunRadio, {kSvarLongRunRadio, kSvarShortRunRadio});
                PatternChoice(true);
                break;
            case kSvarShortRunRadio:
                SelectOnly(*this, kSvarShortRunRadio, {kSvarLongRunRadio, kSvarShortRunRadio});
                PatternChoice(false);
                break;
            default: return;
        }
    }

private:
    void TextMode() {
        mode_ = 3;
        ShowControl(kSvarTextEdit, kShowShow);
        for (int id : {kSvarPatternGroup, kSvarLongRunRadio, kSvarShortRunRadio, kSvarANameEdit, kSvarBNameEdit,
                       kSvarLrNameEdit, kSvarALabel, kSvarBLabel, kSvarLrLabel})
            ShowControl(id, kShowHide);
    }
    void MatrixMode() {
        ShowControl(kSvarTextEdit, kShowHide);
        for (int id : {kSvarPatternGroup, kSvarLongRunRadio, kSvarShortRunRadio, kSvarANameEdit, kSvarBNameEdit,
                       kSvarLrNameEdit, kSvarALabel, kSvarBLabel, kSvarLrLabel})
            ShowControl(id, kShowShow);
        PatternChoice(Control(kSvarLongRunRadio).value != 0);
    }
    void PatternChoice(bool longRun) {
        mode_ = longRun ? 2 : 1;
        EnableControl(kSvarANameEdit, longRun ? 0 : 1);
        EnableControl(kSvarBNameEdit, longRun ? 0 : 1);
        EnableControl(kSvarLrNameEdit, longRun ? 1 : 0);
    }
    SvarDialogRecord& record_;
    int mode_;
};

class OptimPage : public TPropertyPage {
public:
    OptimPage(TPropertySheet* sheet, SvarDialogRecord& record) : TPropertyPage(sheet, kOptimTemplate), record_(record) {}
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kSvarNormalizeCheck, record_.normalizeSigns);
        ExchangeEditText(*this, save, kSvarMaxIterationsEdit, record_.maxIterations, sizeof record_.maxIterations);
        ExchangeEditText(*this, save, kSvarConvergenceEdit, record_.convergence, sizeof record_.convergence);
        ExchangeCheck(*this, save, kSvarStartFixedRadio, record_.startFixed);
        ExchangeCheck(*this, save, kSvarStartCurrentRadio, record_.startCurrent);
        ExchangeCheck(*this, save, kSvarStartUniformRadio, record_.startUniform);
        ExchangeCheck(*this, save, kSvarStartNormalRadio, record_.startNormal);
        ExchangeEditText(*this, save, kSvarFixedStartEdit, record_.fixedStart, sizeof record_.fixedStart);
        return true;
    }
    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        for (int id : {kSvarTraceCheck, kSvarALabel, kSvarBLabel, kSvarPatternGroup, kSvarImplicitAEdit,
                       kSvarImplicitBEdit})
            EnableControl(id, 0);
        return result;
    }
    void OnControlChanged(const DialogControl& control) override {
        if (!control.value) return;
        const std::initializer_list<int> starts = {kSvarStartFixedRadio, kSvarStartCurrentRadio,
                                                   kSvarStartUniformRadio, kSvarStartNormalRadio};
        for (int id : starts)
            if (id == control.id) SelectOnly(*this, id, starts);
    }

private:
    SvarDialogRecord& record_;
};

}  // namespace

int RunSvarSheet(SvarDialogRecord& record, VAR& /*var*/, int restrictionType) {
    TPropertySheet sheet(nullptr, "SVAR Options");
    sheet.AddPage(new RestrictPage(&sheet, record, restrictionType));
    sheet.AddPage(new OptimPage(&sheet, record));
    return sheet.DoModal();
}

namespace {

int RunSvarSheetOfRecord(SvarDialogRecord& record) {
    assert(record.var && "the sheet is shown for the structural estimation of a VAR");
    return RunSvarSheet(record, *record.var, record.restrictionType);
}

}  // namespace

void RegisterSvarDialogWithTheKit() {
    RegisterTemplates();
    RegisterSheetRunner("SVAR Options", TypedRunner<SvarDialogRecord, RunSvarSheetOfRecord>);
}
