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
#include "ui/kit/dialog_template.h"
#include "ui/kit/property_sheet.h"
#include "workfile/pages/workfile.h"

using namespace dpd_wizard;
using eq_dialog::DisplayCase;

namespace {

constexpr int kNoId = 0xFFFF;
// Edits hand back at most this much text.
constexpr int kEditTextLimit = 8191;

enum WizardPage { kFirst, kYSpec, kRegrs, kTrans, kIVGmm, kIVReg, kEstim, kClose, kPageCount };

const char* const kTemplates[kPageCount] = {"DPDWIZ_PAGE_FIRST", "DPDWIZ_PAGE_YSPEC", "DPDWIZ_PAGE_REGRS",
                                            "DPDWIZ_PAGE_TRANS", "DPDWIZ_PAGE_IVGMM", "DPDWIZ_PAGE_IVREG",
                                            "DPDWIZ_PAGE_ESTIM", "DPDWIZ_PAGE_CLOSE"};
// The header line of each page; the first and last pages have none.
const char* const kHeaders[kPageCount] = {nullptr,
                                          "Specify dependent variable - Step 1 of 6",
                                          "Specify any other regressors - Step 2 of 6",
                                          "Select transformation method - Step 3 of 6",
                                          "Specify GMM level instruments - Step 4 of 6",
                                          "Specify regular instruments - Step 5 of 6",
                                          "Select estimation method - Step 6 of 6",
                                          nullptr};
const char* const kIterationChoices[3] = {"1-step (for i.i.d. innovations)", "2-step (update weights once)",
                                          "n-step (iterate to convergence)"};

// The wizard button flags of a page: Back 1, Next 2, Finish 4.
constexpr int kBackFlag = 1, kNextFlag = 2, kFinishFlag = 4;

using K = ControlKind;

void AddPage(int page, std::vector<DialogControl> controls) {
    if (kHeaders[page]) controls.insert(controls.begin(), MakeControl(kHeaderText, K::kStatic, kHeaders[page], 8, 4, 344, 14));
    controls.push_back(MakeControl(kBack, K::kButton, "< &Back", 120, 226, 70, 23));
    controls.push_back(MakeControl(kNext, K::kButton, "&Next >", 195, 226, 70, 23));
    controls.push_back(MakeControl(kFinish, K::kButton, "Finish", 270, 226, 70, 23));
    RegisterDialogTemplate(kTemplates[page], "Dynamic Panel Wizard", 360, 256, controls);
}

void RegisterTemplates() {
    AddPage(kFirst,
            {MakeControl(kWelcomeTitle, K::kStatic, "Welcome to the Dynamic Panel Data Model Wizard", 8, 8, 344, 24),
             MakeControl(kNoId, K::kStatic,
                         "This wizard helps you specify a dynamic panel data model with cross-section fixed "
                         "effects, estimated by GMM. Such models suit panels of many cross-sections observed over "
                         "a short time; static models are not specified here.",
                         8, 40, 344, 60),
             MakeControl(kUndatedWarning, K::kStatic,
                         "Warning: you are about to specify a dynamic model for an undated panel.", 8, 110, 344, 28)});
    AddPage(kYSpec, {MakeControl(kNoId, K::kStatic, "Dependent variable:", 8, 28, 160, 14),
                     MakeControl(kDependentEdit, K::kEdit, "", 8, 44, 200, 18),
                     MakeControl(kNoId, K::kStatic, "Lags of the dependent variable as regressors: From one up to", 8,
                                 72, 260, 14),
                     MakeControl(kLagList, K::kComboBox, "", 270, 70, 40, 20),
                     MakeControl(kNoId, K::kStatic, "lag(s)", 314, 72, 40, 14),
                     MakeControl(kDependentError, K::kStatic, "", 8, 100, 344, 28)});
    AddPage(kRegrs, {MakeControl(kPeriodDummiesCheck, K::kCheckBox,
                                 "&Include period dummy variables (period fixed effects)", 8, 28, 344, 16),
                     MakeControl(kNoId, K::kStatic, "Other regressors (not lags of the dependent variable):", 8, 52, 344, 14),
                     MakeControl(kRegressorsEdit, K::kEdit, "", 8, 68, 344, 60)});
    AddPage(kTrans, {MakeControl(kDifferencesRadio, K::kRadioButton, "&Differences", 8, 28, 200, 16),
                     MakeControl(kOrthogonalRadio, K::kRadioButton, "&Orthogonal deviations", 8, 48, 200, 16),
                     MakeControl(kDummiesQuestion, K::kStatic,
                                 "Should the period dummy variables be transformed as the other regressors are?", 8,
                                 80, 344, 28),
                     MakeControl(kNoTransformDummiesCheck, K::kCheckBox, "Do not &transform period dummy variables", 8,
                                 112, 344, 16)});
    AddPage(kIVGmm, {MakeControl(kNoId, K::kStatic, "GMM instruments (@DYN(series, first lag, last lag)):", 8, 28, 344, 14),
                     MakeControl(kGmmInstrumentsEdit, K::kEdit, "", 8, 44, 344, 50),
                     MakeControl(kGmmSpecificationText, K::kEdit, "", 8, 104, 344, 80)});
    AddPage(kIVReg, {MakeControl(kTransformLabel, K::kStatic, "", 8, 28, 344, 14),
                     MakeControl(kTransformedEdit, K::kEdit, "", 8, 44, 344, 34),
                     MakeControl(kNoId, K::kStatic, "No transformation:", 8, 84, 344, 14),
                     MakeControl(kUntransformedEdit, K::kEdit, "", 8, 100, 344, 34),
                     MakeControl(kDummiesNote, K::kStatic, "", 8, 138, 344, 14),
                     MakeControl(kRegularSpecificationText, K::kEdit, "", 8, 156, 344, 60)});
    AddPage(kEstim,
            {MakeControl(kNoId, K::kStatic, "GMM iterations:", 8, 28, 100, 14),
             MakeControl(kIterationList, K::kComboBox, "", 110, 26, 242, 20),
             MakeControl(kPeriodSurRadio, K::kRadioButton, "&Period SUR", 8, 56, 120, 16),
             MakeControl(kPeriodSurText, K::kStatic, "Weights robust to period heteroskedasticity and correlation",
                         130, 56, 222, 24),
             MakeControl(kWhitePeriodRadio, K::kRadioButton, "&White period", 8, 86, 120, 16),
             MakeControl(kWhitePeriodText, K::kStatic, "Weights robust to serial correlation and heteroskedasticity",
                         130, 86, 222, 24),
             MakeControl(kStandardErrorLabel, K::kStatic, "Standard errors:", 8, 120, 120, 14),
             MakeControl(kStandardErrorText, K::kStatic, "", 130, 120, 222, 28),
             MakeControl(kFixedWeightsText, K::kStatic, "", 8, 56, 344, 28),
             MakeControl(kRobustLabel, K::kStatic, "Standard errors:", 8, 90, 120, 14),
             MakeControl(kNonRobustRadio, K::kRadioButton, "Non-robust - &fixed weights from estimation", 8, 106, 344, 16),
             MakeControl(kRobustSurRadio, K::kRadioButton, "&Robust - period SUR weights", 8, 126, 200, 16),
             MakeControl(kRobustSurText, K::kStatic, "Robust to period heteroskedasticity and correlation", 210, 126,
                         142, 24),
             MakeControl(kRobustWhiteRadio, K::kRadioButton, "R&obust - White period weights", 8, 156, 200, 16),
             MakeControl(kRobustWhiteText, K::kStatic, "Robust to serial correlation and heteroskedasticity", 210,
                         156, 142, 24)});
    AddPage(kClose, {MakeControl(kNoId, K::kStatic,
                                 "Pressing Finish transfers the specification to the GMM estimation dialog, where "
                                 "it can be changed further and estimated with OK.",
                                 8, 8, 344, 60)});
}

// An edit's text, trimmed, as far as edits hand it back.
std::string EditText(const TDialog& page, int id) {
    return TrimmedBlanks(page.ControlText(id).substr(0, kEditTextLimit));
}

// The current specification as the instrument pages show it.
std::string SpecificationNote(const DpdWizardState& state) {
    return "Current specification (dependent followed by regressors):\r\n" + LowerAscii(state.BuildSpecification());
}

// Whether the text compiles as a series expression of the current page;
// the compiler's error is cleared.
bool IsSeriesExpression(const std::string& text) {
    if (text.empty()) return false;
    SavedError kept;
    RPNequation formula;
    formula.Compile(text.c_str(), 0);
    const bool valid = !ErrorPending();
    ClearError();
    return valid;
}

class DpdWizPage : public TPropertyPage {
public:
    DpdWizPage(TPropertySheet* sheet, int page, DpdWizardState& state)
        : TPropertyPage(sheet, kTemplates[page]), page_(page), state_(state) {}

    bool OnSetActive() override {
        ShowPage();
        SetWizardButtons(page_ == kFirst ? kNextFlag : page_ == kClose ? kBackFlag | kFinishFlag : kBackFlag | kNextFlag);
        if (page_ == kYSpec) UpdateDependentButtons();
        first_ = false;
        return TPropertyPage::OnSetActive();
    }
    bool OnKillActive() override {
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
                SaveData();
                ShowControl(kDependentError, kShowHide);
                UpdateDependentButtons();
                break;
            case kLagList: SaveData(); break;
            case kDifferencesRadio:
            case kOrthogonalRadio:
                if (control.value) SetControlValue(control.id == kDifferencesRadio ? kOrthogonalRadio : kDifferencesRadio, 0);
                break;
            case kIterationList:
                if (control.value >= 0) state_.gmmIterations = control.value;
                UpdateLayout();
                break;
            case kPeriodSurRadio:
            case kWhitePeriodRadio:
                if (control.value) SetControlValue(control.id == kPeriodSurRadio ? kWhitePeriodRadio : kPeriodSurRadio, 0);
                UpdateLayout();
                break;
            case kNonRobustRadio:
            case kRobustSurRadio:
            case kRobustWhiteRadio:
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
        SaveData();
        if (page_ == kYSpec) {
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
                if (first_) state_.transformPeriodDummies = state_.periodDummies ? 0 : 1;
                SetControlValue(kDifferencesRadio, state_.transformation == 0 ? 1 : 0);
                SetControlValue(kOrthogonalRadio, state_.transformation == 1 ? 1 : 0);
                ShowControl(kDummiesQuestion, state_.periodDummies ? kShowShow : kShowHide);
                ShowControl(kNoTransformDummiesCheck, state_.periodDummies ? kShowShow : kShowHide);
                if (state_.periodDummies) SetControlValue(kNoTransformDummiesCheck, state_.transformPeriodDummies ? 0 : 1);
                break;
            case kIVGmm:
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
                if (first_) {
                    SetControlText(kTransformedEdit, state_.transformedInstruments);
                    SetControlText(kUntransformedEdit, state_.untransformedInstruments);
                }
                ShowControl(kDummiesNote, state_.periodDummies ? kShowShow : kShowHide);
                SetControlText(kDummiesNote, std::string("Note: the period dummies will automatically be added to the ") +
                                                 (state_.transformPeriodDummies ? "transform " : "no-transformation ") +
                                                 "list.");
                SetControlText(kRegularSpecificationText, SpecificationNote(state_));
                EnableControl(kRegularSpecificationText, 0);
                break;
            case kEstim:
                if (first_) SetControlItems(kIterationList, std::vector<std::string>(kIterationChoices, kIterationChoices + 3));
                SetControlValue(kIterationList, state_.gmmIterations);
                SetControlValue(kNonRobustRadio, state_.standardErrors == 0 ? 1 : 0);
                SetControlValue(kRobustSurRadio, state_.standardErrors == 1 ? 1 : 0);
                SetControlValue(kRobustWhiteRadio, state_.standardErrors == 2 ? 1 : 0);
                SetControlValue(kPeriodSurRadio, state_.gmmWeights == 1 ? 1 : 0);
                SetControlValue(kWhitePeriodRadio, state_.gmmWeights == 1 ? 0 : 1);
                UpdateLayout();
                break;
            default: break;
        }
    }

    // The estimation page shows the weighting choice of 2-step and n-step,
    // or the fixed weights and the standard-error choice of 1-step.
    void UpdateLayout() {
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
        state_.gmmWeights = state_.standardErrors = sur ? 1 : 2;
        SetControlText(kStandardErrorText,
                       std::string("Robust - ") + (sur ? "period SUR" : "White period") + " weights from final iteration");
    }

    void SaveData() {
        switch (page_) {
            case kYSpec: {
                state_.dependent = EditText(*this, kDependentEdit);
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
        font.height = -(ScreenMetrics().LogicalPixelsPerInch() / 6);
        return font;
    }

    int page_;
    DpdWizardState& state_;
    bool first_ = true;
};

// A dynamic model on a page numbered 1 ... n without dates has no time
// order the lags can rely on.
bool IsUndatedPage() {
    const workfile* page = ActivePageOf(GetCurrentWorkfile());
    return page && page->GetFrequency() == kFrequencyUndated && !page->HasDates();
}

}  // namespace

int RunDynamicPanelWizard(PanelEstTran& record, std::string& specification, std::string& instruments,
                          TBaseWindow* owner) {
    if (ErrorPending()) return 2;
    RegisterDynamicPanelWizardTemplates();
    DpdWizardState state(record, specification, instruments);
    state.undatedWarning = IsUndatedPage() ? 1 : 0;
    {
        TPropertySheet sheet("Dynamic Panel Wizard", owner, kFirst);
        for (int page = kFirst; page < kPageCount; ++page) sheet.AddPage(new DpdWizPage(&sheet, page, state));
        // A front end that walks the pages and offers OK (the terminal's)
        // finishes the wizard as Finish does.
        state.result = sheet.DoModal() == kIdOk ? 1 : 2;
    }
    if (state.result != 1) return 2;
    std::string newSpecification = specification, newInstruments = instruments;
    state.ApplyToOptions(record, newSpecification, newInstruments);
    if (ErrorPending()) return 2;
    specification = DisplayCase(newSpecification, newSpecification.size());
    instruments = DisplayCase(newInstruments, newInstruments.size());
    return 1;
}

void RegisterDynamicPanelWizardTemplates() {
    if (FindDialogTemplate(kTemplates[kFirst])) return;
    RegisterTemplates();
}
