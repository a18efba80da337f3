// The dynamic panel data wizard's pages and its run: each page shows and
// reads its part of the wizard's record, Back and Next save the page and
// move one page, and Finish saves it and hands the record back.
#include "ui/equation/dynamic_panel_wizard.h"

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/dates/date_calendar.h"
#include "expr/eval/rpn_equation.h"
#include "ui/equation/dpd_wizard_state.h"
#include "ui/equation/equation_dialog_items.h"
#include "ui/kit/device_metrics.h"
#include "ui/kit/property_sheet.h"
#include "workfile/pages/workfile.h"

using namespace dpd_wizard;
using eq_dialog::DisplayCase;

namespace {

// Edits hand back at most this much text.
constexpr int kEditTextLimit = 8191;

// The order is the walking order, since Back and Next move to page_ - 1 and page_ + 1. The values
// also index kTemplates, so a page added or moved here needs its template at the same position
// there; kPageCount must stay last because it sizes that table and ends the loop that adds the
// pages.
enum WizardPage { kFirst, kYSpec, kRegrs, kTrans, kIVGmm, kIVReg, kEstim, kClose, kPageCount };

// The pages' templates (templates/dynamic_panel_wizard.dlg).
const char* const kTemplates[kPageCount] = {"DPDWIZ_PAGE_FIRST", "DPDWIZ_PAGE_YSPEC", "DPDWIZ_PAGE_REGRS",
                                            "DPDWIZ_PAGE_TRANS", "DPDWIZ_PAGE_IVGMM", "DPDWIZ_PAGE_IVREG",
                                            "DPDWIZ_PAGE_ESTIM", "DPDWIZ_PAGE_CLOSE"};
// The list position is itself the gmmIterations code (0, 1 or 2), stored and shown without
// conversion, so the texts cannot be reordered on their own.
const char* const kIterationChoices[3] = {"1-step (for i.i.d. innovations)", "2-step (update weights once)",
                                          "n-step (iterate to convergence)"};

// The wizard button flags of a page: Back 1, Next 2, Finish 4.
constexpr int kBackFlag = 1, kNextFlag = 2, kFinishFlag = 4;

// An edit's text, trimmed, as far as edits hand it back.
std::string EditText(const TDialog& page, int id) {
    // The cut comes before the trim, so the result can be shorter than the limit; a text already
    // below it passes through substr whole.
    return TrimmedBlanks(page.ControlText(id).substr(0, kEditTextLimit));
}

// The current specification as the instrument pages show it.
std::string SpecificationNote(const DpdWizardState& state) {
    // Built anew from the record at each call, so an instrument page reached again after going
    // Back shows the dependent variable, lags and regressors as they now stand.
    return "Current specification (dependent followed by regressors):\r\n" + LowerAscii(state.BuildSpecification());
}

// Whether the text compiles as a series expression of the current page;
// the compiler's error is cleared.
bool IsSeriesExpression(const std::string& text) {
    // An empty text is refused without compiling, which leaves no error behind. For other text the
    // verdict is whether an error is pending after Compile, so ErrorPending must be read before
    // ClearError.
    if (text.empty()) return false;
    SavedError kept;
    RPNequation formula;
    formula.Compile(text.c_str(), 0);
    const bool valid = !ErrorPending();
    ClearError();
    return valid;
}

// One class serves all eight pages: page_ selects the branch in ShowPage and SaveData. The pages
// do not talk to each other; what one saves into the shared record, a later one reads when it is
// shown. The dependent variable, for example, reaches the instrument pages' specification note
// this way.
class DpdWizPage : public TPropertyPage {
public:
    DpdWizPage(TPropertySheet* sheet, int page, DpdWizardState& state)
        : TPropertyPage(sheet, kTemplates[page]), page_(page), state_(state) {}

    bool OnSetActive() override {
        // ShowPage has to run while first_ still tells whether this is the page's first showing;
        // the flag drops only afterwards. The first page gets no Back and the closing page no
        // Next, which keeps page_ - 1 and page_ + 1 inside the page range.
        ShowPage();
        SetWizardButtons(page_ == kFirst ? kNextFlag : page_ == kClose ? kBackFlag | kFinishFlag : kBackFlag | kNextFlag);
        // Must follow SetWizardButtons, which has just enabled Next for a middle page; this takes
        // it away again while the dependent variable is empty.
        if (page_ == kYSpec) UpdateDependentButtons();
        first_ = false;
        return TPropertyPage::OnSetActive();
    }
    bool OnKillActive() override {
        // Leaving is never refused here: the page's controls go into the record and the answer is
        // always true. The check of the dependent variable sits in OnWizardNext instead.
        SaveData();
        return true;
    }
    void OnPageCancel() override { state_.result = 2; }

    bool OnCommand(int id) override {
        switch (id) {
            case kNext: OnWizardNext(); return true;
            case kBack:
                SaveData();
                Sheet()->SetActivePage(page_ - 1);
                return true;
            case kFinish:
                // The record must hold this page's values before the OK press ends the sheet,
                // because RunDynamicPanelWizard applies the record once DoModal has returned.
                SaveData();
                state_.result = 1;
                Sheet()->PressButton(kIdOk);
                return true;
            default: return TPropertyPage::OnCommand(id);
        }
    }

    void OnControlChanged(const DialogControl& control) override {
        switch (control.id) {
            case kDependentEdit:
                // Saving comes first because UpdateDependentButtons looks at the record, not at
                // the edit. Any change also hides the message of a failed check and offers Next
                // again, unless the trimmed text is empty.
                SaveData();
                ShowControl(kDependentError, kShowHide);
                UpdateDependentButtons();
                break;
            case kLagList: SaveData(); break;
            case kDifferencesRadio:
            case kOrthogonalRadio:
                // Only a button being switched on clears its partner. Without the test on the
                // value, a button reporting that it went off would clear the other one too,
                // leaving neither set.
                if (control.value) SetControlValue(control.id == kDifferencesRadio ? kOrthogonalRadio : kDifferencesRadio, 0);
                break;
            case kIterationList:
                // A negative value means no line is chosen; the record then keeps its earlier
                // iteration code.
                if (control.value >= 0) state_.gmmIterations = control.value;
                UpdateLayout();
                break;
            case kPeriodSurRadio:
            case kWhitePeriodRadio:
                // The partner is cleared before UpdateLayout, which reads the period SUR button
                // alone. Choosing White period while SUR is set therefore first turns SUR off, and
                // the layout then stores code 2 rather than 1.
                if (control.value) SetControlValue(control.id == kPeriodSurRadio ? kWhitePeriodRadio : kPeriodSurRadio, 0);
                UpdateLayout();
                break;
            case kNonRobustRadio:
            case kRobustSurRadio:
            case kRobustWhiteRadio:
                // Same rule as for the pairs above, over three buttons: the one switched on clears
                // the other two, and one going off changes nothing.
                if (control.value)
                    for (int other : {kNonRobustRadio, kRobustSurRadio, kRobustWhiteRadio})
                        if (other != control.id) SetControlValue(other, 0);
                break;
            default: break;
        }
    }

private:
    // Back, Next and Finish enabled by the flags.
    void SetWizardButtons(int flags) {
        EnableControl(kBack, (flags & kBackFlag) != 0);
        EnableControl(kNext, (flags & kNextFlag) != 0);
        EnableControl(kFinish, (flags & kFinishFlag) != 0);
    }
    // Next only once a dependent variable is given.
    void UpdateDependentButtons() { SetWizardButtons(state_.dependent.empty() ? kBackFlag : kBackFlag | kNextFlag); }

    void OnWizardNext() {
        // The record must hold the edit's present text before it is checked and before the next
        // page is shown from it.
        SaveData();
        if (page_ == kYSpec) {
            // The upper-cased text stays in the record even when the check fails; the edit itself
            // is not rewritten here. On failure the page stays active with the message shown and
            // Next disabled until the edit changes.
            state_.dependent = UpperAscii(state_.dependent);
            if (!IsSeriesExpression(state_.dependent)) {
                SetControlText(kDependentError, state_.dependent + " is not a valid series expression.");
                ShowControl(kDependentError, kShowShow);
                SetWizardButtons(kBackFlag);
                return;
            }
        }
        Sheet()->SetActivePage(page_ + 1);
    }

    // The page's controls from the record; the first showing of a page
    // also sets what the record leaves open.
    void ShowPage() {
        switch (page_) {
            case kFirst:
                SetControlFont(kWelcomeTitle, TitleFont());
                ShowControl(kUndatedWarning, state_.undatedWarning ? kShowShow : kShowHide);
                break;
            case kYSpec:
                if (first_) {
                    // The list offers 1 to 5 and is set by position, lagCount - 1. A count outside
                    // that range has no line, so 0 or 7 becomes 1 before the list is set.
                    if (state_.lagCount < 1 || state_.lagCount > 5) state_.lagCount = 1;
                    SetControlItems(kLagList, {"1", "2", "3", "4", "5"});
                }
                SetControlValue(kLagList, state_.lagCount - 1);
                SetControlText(kDependentEdit, state_.dependent);
                ShowControl(kDependentError, kShowHide);
                break;
            case kRegrs:
                SetControlValue(kPeriodDummiesCheck, state_.periodDummies);
                SetControlText(kRegressorsEdit, state_.regressors);
                break;
            case kTrans:
                // The first showing decides the default from the regressor page's choice: with
                // period dummies the "no transform" box starts checked (0 here), without them the
                // value is 1. Later showings keep what was saved.
                if (first_) state_.transformPeriodDummies = state_.periodDummies ? 0 : 1;
                SetControlValue(kDifferencesRadio, state_.transformation == 0 ? 1 : 0);
                SetControlValue(kOrthogonalRadio, state_.transformation == 1 ? 1 : 0);
                ShowControl(kDummiesQuestion, state_.periodDummies ? kShowShow : kShowHide);
                ShowControl(kNoTransformDummiesCheck, state_.periodDummies ? kShowShow : kShowHide);
                // The box asks the opposite of what the record holds, so the value is inverted
                // here and inverted back in SaveData: transformPeriodDummies 0 shows as checked.
                if (state_.periodDummies) SetControlValue(kNoTransformDummiesCheck, state_.transformPeriodDummies ? 0 : 1);
                break;
            case kIVGmm:
                // The default needs the dependent variable, which is why it waits until this page
                // is shown. Being limited to the first showing, it does not refill a list the user
                // has emptied and left.
                if (first_) state_.DefaultGmmInstruments();
                if (!state_.gmmInstruments.empty()) SetControlText(kGmmInstrumentsEdit, state_.gmmInstruments);
                // The specification note is for reading only.
                SetControlText(kGmmSpecificationText, SpecificationNote(state_));
                EnableControl(kGmmSpecificationText, 0);
                break;
            case kIVReg:
                SetControlText(kTransformLabel, std::string("Transform ") + (state_.transformation == 1
                                                                                 ? "(orthogonal deviations):"
                                                                                 : "(differences):"));
                // The two lists are loaded once; on a later showing the edits keep their own text,
                // which SaveData copied into the record when the page was left.
                if (first_) {
                    SetControlText(kTransformedEdit, state_.transformedInstruments);
                    SetControlText(kUntransformedEdit, state_.untransformedInstruments);
                }
                ShowControl(kDummiesNote, state_.periodDummies ? kShowShow : kShowHide);
                // The list named follows the transformation page's answer, so the text is set
                // again at every showing.
                SetControlText(kDummiesNote, std::string("Note: the period dummies will automatically be added to the ") +
                                                 (state_.transformPeriodDummies ? "transform " : "no-transformation ") +
                                                 "list.");
                SetControlText(kRegularSpecificationText, SpecificationNote(state_));
                EnableControl(kRegularSpecificationText, 0);
                break;
            case kEstim:
                if (first_) SetControlItems(kIterationList, std::vector<std::string>(kIterationChoices, kIterationChoices + 3));
                // The buttons are set before UpdateLayout because it reads the period SUR button
                // back and, for 2-step and n-step, overwrites both the weighting and the
                // standard-error code from it.
                SetControlValue(kIterationList, state_.gmmIterations);
                SetControlValue(kNonRobustRadio, state_.standardErrors == 0 ? 1 : 0);
                SetControlValue(kRobustSurRadio, state_.standardErrors == 1 ? 1 : 0);
                SetControlValue(kRobustWhiteRadio, state_.standardErrors == 2 ? 1 : 0);
                SetControlValue(kPeriodSurRadio, state_.gmmWeights == 1 ? 1 : 0);
                // Everything but period SUR counts as White period. A record with fixed weights
                // (0) thus has this button set while hidden, and switching from 1-step to 2-step
                // yields code 2.
                SetControlValue(kWhitePeriodRadio, state_.gmmWeights == 1 ? 0 : 1);
                UpdateLayout();
                break;
            default: break;
        }
    }

    // The estimation page shows the weighting choice of 2-step and n-step,
    // or the fixed weights and the standard-error choice of 1-step.
    void UpdateLayout() {
        // Besides showing and hiding, this writes to the record: 1-step forces fixed weights,
        // while the other two tie the standard errors to the weighting. gmmIterations must
        // therefore be up to date before the call.
        const bool oneStep = state_.gmmIterations == 0;
        for (int id : {kPeriodSurRadio, kPeriodSurText, kWhitePeriodRadio, kWhitePeriodText, kStandardErrorLabel,
                       kStandardErrorText})
            ShowControl(id, oneStep ? kShowHide : kShowShow);
        for (int id : {kFixedWeightsText, kRobustLabel, kNonRobustRadio, kRobustSurRadio, kRobustSurText,
                       kRobustWhiteRadio, kRobustWhiteText})
            ShowControl(id, oneStep ? kShowShow : kShowHide);
        if (oneStep) {
            state_.gmmWeights = 0;
            SetControlText(kFixedWeightsText, state_.transformation == 1
                                                  ? "Fixed identity weights for i.i.d. innovations"
                                                  : "Fixed weights for first difference of i.i.d. innovations");
            return;
        }
        const bool sur = Control(kPeriodSurRadio).value != 0;
        // One choice sets both codes: period SUR gives weights 1 and standard errors 1, White
        // period gives 2 and 2.
        state_.gmmWeights = state_.standardErrors = sur ? 1 : 2;
        SetControlText(kStandardErrorText,
                       std::string("Robust - ") + (sur ? "period SUR" : "White period") + " weights from final iteration");
    }

    // The first and the closing page have nothing to save and fall to the default. Saving the same
    // page twice gives the same record, so Back, Next and Finish may save even if leaving the page
    // saves again.
    void SaveData() {
        switch (page_) {
            case kYSpec: {
                state_.dependent = EditText(*this, kDependentEdit);
                // Positions count from 0, lags from 1: choosing "3" reads 2 and stores 3. A
                // negative position, with nothing chosen, leaves the count alone.
                const int lag = Control(kLagList).value;
                if (lag >= 0) state_.lagCount = lag + 1;
                break;
            }
            case kRegrs:
                state_.regressors = UpperAscii(EditText(*this, kRegressorsEdit));
                state_.periodDummies = Control(kPeriodDummiesCheck).value ? 1 : 0;
                break;
            case kTrans:
                state_.transformation = Control(kDifferencesRadio).value ? 0 : 1;
                // Without period dummies the box is hidden and its value means nothing, so the
                // record's answer is kept.
                if (state_.periodDummies) state_.transformPeriodDummies = Control(kNoTransformDummiesCheck).value ? 0 : 1;
                break;
            case kIVGmm: state_.gmmInstruments = EditText(*this, kGmmInstrumentsEdit); break;
            case kIVReg:
                state_.transformedInstruments = EditText(*this, kTransformedEdit);
                state_.untransformedInstruments = EditText(*this, kUntransformedEdit);
                break;
            case kEstim: {
                const int choice = Control(kIterationList).value;
                if (choice >= 0) state_.gmmIterations = choice;
                const bool sur = Control(kPeriodSurRadio).value != 0;
                // Repeats the rule of UpdateLayout for the codes, except that 1-step here also
                // takes the standard errors from its three buttons. With neither robust button set
                // the result is 0, non-robust.
                if (state_.gmmIterations == 0) {
                    state_.gmmWeights = 0;
                    state_.standardErrors = Control(kRobustSurRadio).value ? 1 : Control(kRobustWhiteRadio).value ? 2 : 0;
                } else {
                    state_.gmmWeights = state_.standardErrors = sur ? 1 : 2;
                }
                break;
            }
            default: break;
        }
    }

    // Bold Verdana of 12 points on the screen.
    static FontDescription TitleFont() {
        FontDescription font;
        font.faceName = "Verdana Bold";
        font.weight = 700;
        // Twelve points are 12/72 of an inch, hence the division by 6: 96 pixels per inch give
        // -16. The negative sign asks for character height rather than cell height.
        font.height = -(ScreenMetrics().LogicalPixelsPerInch() / 6);
        return font;
    }

    int page_;
    // The same record for all pages, held by reference: it belongs to RunDynamicPanelWizard and
    // must outlive the sheet.
    DpdWizardState& state_;
    // Kept per page, so each page has its own first showing, whichever pages were visited before.
    bool first_ = true;
};

// A dynamic model on a page numbered 1 ... n without dates has no time
// order the lags can rely on.
bool IsUndatedPage() {
    const workfile* page = ActivePageOf(GetCurrentWorkfile());
    // Without an active page the answer is false and no warning appears; an undated frequency
    // alone is not enough if the page does carry dates.
    return page && page->GetFrequency() == kFrequencyUndated && !page->HasDates();
}

}  // namespace

int RunDynamicPanelWizard(PanelEstTran& record, std::string& specification, std::string& instruments,
                          TBaseWindow* owner) {
    if (ErrorPending()) return 2;
    // The wizard works on this record rather than on the caller's data, so cancelling needs no
    // undoing. It is declared before the sheet, whose pages refer to it.
    DpdWizardState state(record, specification, instruments);
    // Set before the sheet runs, because the welcome page reads it when it is shown.
    state.undatedWarning = IsUndatedPage() ? 1 : 0;
    {
        TPropertySheet sheet("Dynamic Panel Wizard", owner, kFirst);
        for (int page = kFirst; page < kPageCount; ++page) sheet.AddPage(new DpdWizPage(&sheet, page, state));
        // A front end that walks the pages and offers OK (the terminal's)
        // finishes the wizard as Finish does.
        state.result = sheet.DoModal() == kIdOk ? 1 : 2;
    }
    // The value tested comes from how the sheet ended, which replaces whatever the pages' Finish
    // or cancel handlers stored in result.
    if (state.result != 1) return 2;
    // The texts are applied to copies, so an error raised by ApplyToOptions leaves the caller's
    // specification and instruments unchanged; they are replaced only after the error test.
    std::string newSpecification = specification, newInstruments = instruments;
    state.ApplyToOptions(record, newSpecification, newInstruments);
    if (ErrorPending()) return 2;
    specification = DisplayCase(newSpecification, newSpecification.size());
    instruments = DisplayCase(newInstruments, newInstruments.size());
    return 1;
}
