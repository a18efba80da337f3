// The "SVAR Options" sheet: the exchange of its two pages with the record
// and the controls that the text and matrix forms show (the pages'
// templates are templates/svar_dialog.dlg).
#include "ui/estimation/svar_dialog.h"

#include <cassert>

#include "estimation/var/svar_dialog_records.h"
#include "estimation/var/var.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/property_sheet.h"

namespace {

// Runs the structural VAR options as a sheet of two pages that write straight into the caller's
// record. The restriction page opens in the form that the given restriction type calls for and
// then switches between a text edit and named pattern matrices as its radio buttons change. The
// optimisation page exchanges the iteration settings and the choice of starting values. Both pages
// keep their radio buttons exclusive through SelectOnly, and DoDataExchange carries each button to
// its own field of the record.
constexpr const char* kRestrictTemplate = "VAR_SVARrestrict";
constexpr const char* kOptimTemplate = "VAR_SVARoptim";

// Clears the rest of the group but does not set the chosen button; the callers come here only once
// that button is set.
void SelectOnly(TDialog& dialog, int chosen, std::initializer_list<int> group) {
    for (int id : group)
        if (id != chosen) dialog.SetControlValue(id, 0);
}

// Modes: 1 short-run pattern, 2 long-run pattern, 3 text.
class RestrictPage : public TPropertyPage {
public:
    RestrictPage(TPropertySheet* sheet, SvarDialogRecord& record, int restrictionType)
        : TPropertyPage(sheet, kRestrictTemplate), record_(record), mode_(restrictionType) {}
    // The form is stored through the radio buttons; mode_ itself is not exchanged.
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
        // The buttons follow the restriction type given to the page, not the flags of the record.
        // They must be set before MatrixMode, which reads the long-run button to decide which
        // names to enable. With type 2 the long-run button gets 1, and MatrixMode then enables
        // only the long-run name.
        SetControlValue(kSvarLongRunRadio, mode_ == 2 ? 1 : 0);
        SetControlValue(kSvarShortRunRadio, mode_ == 2 ? 0 : 1);
        // Types 0, 3 and 4 open as text, and TextMode then makes the mode 3. Type 1 opens on the
        // short-run names and type 2 on the long-run name.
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
        // The clearing of a button is ignored, so the form changes only through the button that
        // becomes set.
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
    // Changes what is visible, not what is stored: DoDataExchange still exchanges the matrix names
    // and pattern buttons while they are hidden.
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
        // The pattern buttons keep their values while the text form is shown, so coming back
        // restores the pattern last chosen.
        PatternChoice(Control(kSvarLongRunRadio).value != 0);
    }
    // The short-run pattern takes the A and B names and the long-run pattern the single long-run
    // name, so exactly one of the two sets accepts input.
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
        // These controls take no input on this page, and DoDataExchange leaves them out.
        for (int id : {kSvarTraceCheck, kSvarALabel, kSvarBLabel, kSvarPatternGroup, kSvarImplicitAEdit,
                       kSvarImplicitBEdit})
            EnableControl(id, 0);
        return result;
    }
    void OnControlChanged(const DialogControl& control) override {
        if (!control.value) return;
        // One list serves both as the test for a start button and as the group to clear, so a
        // change of any other control passes through without effect.
        const std::initializer_list<int> starts = {kSvarStartFixedRadio, kSvarStartCurrentRadio,
                                                   kSvarStartUniformRadio, kSvarStartNormalRadio};
        for (int id : starts)
            if (id == control.id) SelectOnly(*this, id, starts);
    }

private:
    SvarDialogRecord& record_;
};

}  // namespace

// The restriction type only picks the form shown at opening. The record must outlive the modal
// run, as both pages hold a reference to it, and the sheet's code is returned unchanged.
int RunSvarSheet(SvarDialogRecord& record, VAR& /*var*/, int restrictionType) {
    TPropertySheet sheet(nullptr, "SVAR Options");
    sheet.AddPage(new RestrictPage(&sheet, record, restrictionType));
    sheet.AddPage(new OptimPage(&sheet, record));
    return sheet.DoModal();
}

namespace {

int RunSvarSheetOfRecord(SvarDialogRecord& record) {
    // The VAR is dereferenced on the next line, so the record must carry one.
    assert(record.var && "the sheet is shown for the structural estimation of a VAR");
    return RunSvarSheet(record, *record.var, record.restrictionType);
}

}  // namespace

void RegisterSvarDialogWithTheKit() {
    RegisterSheetRunner("SVAR Options", TypedRunner<SvarDialogRecord, RunSvarSheetOfRecord>);
}
