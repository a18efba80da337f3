// The heteroskedasticity test dialog and its custom-test wizard.
#include "ui/equation/het_test_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/diagnostics/auxiliary_regression.h"
#include "estimation/equation/diagnostics/het_test_dialog_records.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/message_box.h"
#include "ui/kit/property_sheet.h"

namespace {

// Lets the user choose a heteroskedasticity test and its auxiliary regressors, directly in
// HetTestDialog or through a wizard of nine pages. The dialog's type list decides which controls
// show, and its last entry starts RunWizard. The wizard pages share one HetWizardState:
// OnSetActive fills a page from it, and Next stores the page's input and picks the following page.
// When the wizard finishes, RunWizard translates the state into the dialog's controls, not into
// the caller's HetTestSpec; that is written only by DoDataExchange on saving.
const char* const kWizardCaption = "Tests for heteroskedasticity custom wizard";
const char* const kTestNames[] = {"Breusch-Pagan-Godfrey", "Harvey", "Glejser", "ARCH", "White"};
// Indexed by the test type, 0 for Breusch-Pagan-Godfrey to 4 for White, like kDependentTexts. The
// order must match the items OnInitDialog puts into the type list.
const char* const kDescriptions[] = {
    "The Breusch-Pagan-Godfrey Test regresses the squared residuals on the original regressors by default.",
    "The Harvey Test regresses the logs of the squared residuals on the original regressors by default.",
    "The Glejser Test regresses the absolute residuals on the original regressors by default.",
    "The ARCH Test regresses the squared residuals on lagged squared residuals and a constant.",
    "The White Test regresses the squared residuals on the the cross product of the original regressors and a "
    "constant."};
const char* const kDependentTexts[] = {"RESID^2", "log(RESID^2)", "abs(RESID)", "RESID^2", "RESID^2"};

// The value is at once the index into kPageTemplates and the page's position in the sheet, because
// RunWizard adds the pages in this order. A new page needs the same place in both lists.
enum WizardPage { kPage1, kWhiteIntro, kWhitePage, kBpgIntro, kBpgPage, kBpgWeighted, kArchIntro, kArchPage, kPageN };
const char* const kPageTemplates[] = {"EQ_HET_WIZ_PAGE1",     "EQ_HET_WIZ_WHITE_INTRO", "EQ_HET_WIZ_WHITE",
                                      "EQ_HET_WIZ_BPG_INTRO", "EQ_HET_WIZ_BPG",         "EQ_HET_WIZ_BPGW",
                                      "EQ_HET_WIZ_ARCH_INTRO", "EQ_HET_WIZ_ARCH",       "EQ_HET_WIZ_PAGEN"};

// Both text controls are set on every page through SetTexts, an empty string clearing the one a
// page does not use.
constexpr int kPageText1 = 301, kPageText2 = 302;

// The regressors of the equation as the dialog shows them: the words of a
// list specification after the dependent variable.
std::string EquationRegressors(const Equation& eq) {
    // An equation given by formula has no list to take words from and yields an empty text. For a
    // list such as "y c x" the first word is dropped, leaving "c x".
    if (SpecificationAssignmentSign(eq.specification) != std::string::npos) return std::string();
    std::vector<std::string> words = SplitLabelWords(eq.specification);
    std::string text;
    for (size_t i = 1; i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
    return text;
}

// Matches the start of an option without regard to case, so "w=pop" counts as a weight and
// "method=w" does not. The answer decides whether the wizard asks for one regressor list or two.
bool IsWeightedEquation(const Equation& eq) {
    for (const std::string& item : eq.options.items) {
        const std::string upper = UpperAscii(item);
        if (upper.compare(0, 2, "W=") == 0 || upper.compare(0, 7, "WEIGHT=") == 0) return true;
    }
    return false;
}

// A variable list of the wizard: @REGS and the gradient words are
// keywords; every other word must name a series or expression.
bool ValidateList(const std::string& text) {
    if (CheckHetRegressorWords(RemoveWord(text, "@REGS"))) return true;
    // The message is shown here, so a caller only has to return -1 to stay on its page.
    ShowMsgDialog("MSG_ERROR", "Variable or keyword not recognized", 0, 0);
    return false;
}

// One class serves all nine pages; kind_ selects the template and the branch taken in each switch.
// The state is a reference to a local of RunWizard and must outlive the pages.
class HetWizardPage : public TPropertyPage {
public:
    HetWizardPage(TPropertySheet* sheet, int kind, HetWizardState& state)
        : TPropertyPage(sheet, kPageTemplates[kind]), kind_(kind), state_(state) {}

    // Fills the controls from the shared state at each activation, so that a page reflects choices
    // made on earlier ones even after the user has gone back and changed them.
    bool OnSetActive() override {
        switch (kind_) {
            case kPage1:
                SetTexts("Specify dependent variable - Step 1 of 5", "");
                // The order matters beyond this page: the index, 0 to 2, selects the wording on
                // later pages and becomes the test type when RunWizard returns a list of
                // regressors.
                SetControlItems(kHetWizDependentList, {"RESID^2", "LOG(RESID^2)", "ABS(RESID)"});
                SetControlValue(kHetWizDependentList, state_.dependent);
                break;
            case kWhiteIntro:
                SetTexts(std::string("White's heteroskedasticity test (White 1980) tests a null hypothesis of no "
                                     "heteroskedasticity against heteroskedasticity of unknown general form. ") +
                             (state_.gradients ? ""
                                               : "The test performs an auxiliary regression which regresses squared "
                                                 "residuals on the cross products of the original equation's "
                                                 "regressors."),
                         "Specify White terms - Step 2 of 5");
                SetControlValue(kHetWizWhiteCheck, state_.includeWhite);
                break;
            case kWhitePage:
                SetTexts(std::string("Enter the list of variables to be included as White regressors in the "
                                     "auxiliary regression. The keyword @REGS may be used to specify every variable "
                                     "in the original regression") +
                             (state_.gradients ? " and the keyword @GRADS maybe used to specify their gradients."
                                               : "."),
                         "The Compatible Test regresses squared residuals on a constant, the levels and the "
                         "cross-products of the original equation regressors.  This is how versions of Ostrel prior "
                         "to version 5 performed the White Test.");
                // Next decodes the choice by position: 0 and 1 are the standard forms, 2 and 3 the
                // compatible ones, 4 the custom list. Reordering the entries changes the test that
                // is built.
                SetControlItems(kHetWizWhiteCombo,
                                {"Standard Test (cross terms)", "Standard Test (no cross terms)",
                                 "V5 Compatible Test (cross terms)", "V5 Compatible Test (no cross terms)",
                                 "Custom Test"});
                SetControlValue(kHetWizWhiteCombo, state_.whiteVariant);
                SetControlText(kHetAddButton, state_.gradients ? "&Add gradients" : "&Add regressors");
                break;
            case kBpgIntro: {
                // These three arrays have one entry for each dependent variable on the first page
                // and are indexed without a check; Next keeps the index from being negative.
                static const char* const leads[] = {
                    "The Breusch-Pagan (1980), Godfrey (1978) and the related Koenker (1981) tests perform",
                    "The Harvey (1976) test performs", "The Glejser (1969) test performs"};
                static const char* const middles[] = {" squared residuals ", " the logs of squared residuals ",
                                                      " the absolute values of the residuals "};
                static const char* const names[] = {"Breusch-Pagan", "Harvey", "Glejser"};
                const int d = state_.dependent;
                SetTexts(std::string(leads[d]) + " an auxiliary regresson which regresses" + middles[d] +
                             "on functions of other variables.",
                         "A common choice of variables is the levels of the regressors in the original equation.");
                SetControlText(kHetWizFunctionalCheck, std::string("Include ") + names[d] + " specification");
                SetControlValue(kHetWizFunctionalCheck, state_.includeFunctional);
                break;
            }
            case kBpgPage:
                SetTexts("Specify functional terms - Step 3 of 5", "");
                // With White terms included the edit starts empty instead of offering the stored
                // list, and a note appears. The stored list is replaced only when Next accepts the
                // edit.
                ShowControl(kHetWizFunctionalNote, state_.includeWhite ? kShowShow : kShowHide);
                SetControlText(kHetWizFunctionalEdit, state_.includeWhite ? std::string() : state_.functionalText);
                break;
            case kBpgWeighted:
                SetTexts("Specify functional terms - Step 3 of 5", "");
                SetControlText(kHetWizWeightedEdit, state_.functionalText);
                SetControlText(kHetWizUnweightedEdit, state_.unweightedText);
                break;
            case kArchIntro:
                SetTexts("One further possible specification of heteroskedasticity in the residuals involves "
                         "autoregressive conditional heteroskedasticity (ARCH, Engle 1982).",
                         "You can test for ARCH by including lagged squared residuals and a constant in the "
                         "regressor list of an auxiliary regression.");
                SetControlValue(kHetWizArchCheck, state_.includeArch);
                break;
            case kArchPage:
                SetTexts("You can specify a lag structure in the boxes below. To specify lags from 1 to N, simply "
                         "enter \"N\" in the Number of lags box. For more complex lag structures, enter lags in "
                         "pairs in the custom box.",
                         "");
                // Each activation returns to the simple lag box, even if pairs were entered
                // before. Their text then appears in that box, which loses nothing, as Next parses
                // both boxes with the same function.
                SetControlValue(kHetWizLagRadio, 1);
                SetControlValue(kHetWizPairRadio, 0);
                SetControlText(kHetWizLagEdit, state_.lagText);
                break;
            case kPageN: {
                static const char* const dependents[] = {" RESID^2 ", " LOG(RESID^2) ", " ABS(RESID) "};
                // The dialog's ARCH and White types both regress RESID^2. With the log or the
                // absolute value as dependent variable, the result has to go back as a regressor
                // list under type 1 or 2, so both shortcuts are dropped.
                if (state_.dependent != 0) state_.archOnly = state_.whiteOnly = false;
                std::string text;
                // The include flags must be tested because these texts start out with the dialog's
                // regressors, not empty. The trim removes the blank Next leaves after the ARCH
                // term. Lags of 2, the standard White test and the list "C X" give "@ARCH(2)
                // @WHITE C X ".
                if (state_.includeArch) text += TrimmedBlanks(state_.archText) + " ";
                if (state_.includeWhite) text += TrimmedBlanks(state_.whiteText) + " ";
                if (state_.includeFunctional) text += TrimmedBlanks(state_.functionalText) + " ";
                if (state_.weighted && !TrimmedBlanks(state_.unweightedText).empty())
                    text += "@UW(" + TrimmedBlanks(state_.unweightedText) + ") ";
                // The list is rebuilt at each visit, so changes typed on this page are replaced if
                // the user goes back and comes forward again.
                state_.finalText = text;
                SetTexts(std::string("The auxiliary regression you have specified regresses") +
                             dependents[state_.dependent] + "on the following regressors (and a constant):",
                         "You can modify the auxiliary regressors using the box above. Once you are finished you "
                         "can return to the main dialog by pressing the Finish button. Your specification will be "
                         "entered into that dialog.");
                SetControlText(kHetWizFinalEdit, text);
                break;
            }
            default: break;
        }
        // Back is there from the second page on, Finish only on the last.
        EnableControl(kHetWizBack, kind_ != kPage1);
        EnableControl(kHetWizNext, kind_ != kPageN);
        EnableControl(kHetWizFinish, kind_ == kPageN);
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Keeps the two radios exclusive by hand. Only a radio being turned on acts, so clearing
        // the other does not clear this one too.
        if (kind_ == kArchPage && control.value) {
            if (control.id == kHetWizLagRadio) SetControlValue(kHetWizPairRadio, 0);
            if (control.id == kHetWizPairRadio) SetControlValue(kHetWizLagRadio, 0);
        }
    }

    bool OnCommand(int id) override {
        if (id == kHetWizNext) {
            // Next stores this page's input before the sheet moves, since the following page fills
            // itself from the state. With -1 the page stays active and the state keeps its earlier
            // values for the rejected input.
            const int next = Next();
            if (next >= 0) Sheet()->SetActivePage(next);
            return true;
        }
        if (id == kHetWizBack) {
            // Going back stores nothing from the current page; only Next does.
            Sheet()->SetActivePage(Back());
            return true;
        }
        if (id == kHetWizFinish) {
            // Takes the list as the user left it in the box, which may differ from the one
            // composed on activation. It must be stored before the OK press, as RunWizard reads it
            // once the sheet has closed with kIdOk.
            state_.finalText = ControlText(kHetWizFinalEdit);
            Sheet()->PressButton(kIdOk);
            return true;
        }
        return TPropertyPage::OnCommand(id);
    }

private:
    void SetTexts(const std::string& first, const std::string& second) {
        SetControlText(kPageText1, first);
        SetControlText(kPageText2, second);
    }

    // The page Next leads to, -1 when this page's input does not validate.
    int Next() {
        switch (kind_) {
            case kPage1:
                // A list without a selection, with a negative value, counts as entry 0, RESID^2;
                // the value is later used as an array index.
                state_.dependent = std::max(0, Control(kHetWizDependentList).value);
                return kWhiteIntro;
            case kWhiteIntro:
                state_.includeWhite = Control(kHetWizWhiteCheck).value != 0;
                return state_.includeWhite ? kWhitePage : kBpgIntro;
            case kWhitePage: {
                state_.whiteVariant = std::max(0, Control(kHetWizWhiteCombo).value);
                const int v = state_.whiteVariant;
                // The custom list is checked before anything of it is stored. "x z" becomes
                // "@WHITE(X Z)", and an empty list plain "@WHITE". Only this variant takes the
                // cross terms from the check box; the others imply them.
                if (v == 4) {
                    const std::string custom = UpperAscii(TrimmedBlanks(ControlText(kHetWizCustomEdit)));
                    if (!ValidateList(custom)) return -1;
                    state_.whiteText = custom.empty() ? "@WHITE" : "@WHITE(" + custom + ")";
                    state_.whiteCross = Control(kHetWizCrossCheck).value != 0;
                } else {
                    // Variants 0 and 1 give "@WHITE", 2 and 3 "@WHITE(@COMP)"; the even ones have
                    // cross terms. Choice 2 thus stores "@WHITE(@COMP)" with whiteCross true.
                    state_.whiteText = v < 2 ? "@WHITE" : "@WHITE(@COMP)";
                    state_.whiteCross = v == 0 || v == 2;
                }
                // Provisional: including functional or ARCH terms later, or a dependent variable
                // other than RESID^2, clears it again.
                state_.whiteOnly = true;
                return kBpgIntro;
            }
            case kBpgIntro:
                state_.includeFunctional = Control(kHetWizFunctionalCheck).value != 0;
                if (state_.includeFunctional) state_.whiteOnly = false;
                // A weighted equation gets the page with two lists, one for weighted and one for
                // unweighted regressors. Back makes the same distinction.
                return state_.includeFunctional ? (state_.weighted ? kBpgWeighted : kBpgPage) : kArchIntro;
            case kBpgPage: {
                const std::string text = UpperAscii(TrimmedBlanks(ControlText(kHetWizFunctionalEdit)));
                if (!ValidateList(text)) return -1;
                state_.functionalText = text;
                return kArchIntro;
            }
            case kBpgWeighted: {
                const std::string weighted = UpperAscii(TrimmedBlanks(ControlText(kHetWizWeightedEdit)));
                const std::string unweighted = UpperAscii(TrimmedBlanks(ControlText(kHetWizUnweightedEdit)));
                // Both lists are checked before either is stored, so a bad second list does not
                // leave the first one half applied. The test stops at the first failure, which
                // keeps it to one message.
                if (!ValidateList(weighted) || !ValidateList(unweighted)) return -1;
                state_.functionalText = weighted;
                state_.unweightedText = unweighted;
                return kArchIntro;
            }
            case kArchIntro:
                state_.includeArch = Control(kHetWizArchCheck).value != 0;
                if (state_.includeArch) state_.whiteOnly = false;
                return state_.includeArch ? kArchPage : kPageN;
            case kArchPage: {
                const bool pairs = Control(kHetWizPairRadio).value != 0;
                // The radio decides which box counts; text left in the other one is ignored.
                const std::string lags = TrimmedBlanks(ControlText(pairs ? kHetWizPairEdit : kHetWizLagEdit));
                std::vector<int> expanded;
                bool single = false;
                // Used here as a check and to learn whether the lags form a single specification;
                // the expanded lags themselves are not kept, and the text goes on as typed. On
                // failure any pending error is cleared, so that only the message below reports it.
                if (!ExpandArchLags(lags, expanded, single)) {
                    ClearError();
                    ShowMsgDialog("MSG_ERROR", "Invalid ARCH Specification", 0, 0);
                    return -1;
                }
                // Two forms are kept: lags of "4" give "@ARCH(4) " for the regressor list and the
                // bare "4" for the dialog's lag box, which RunWizard fills when ARCH is the only
                // term.
                state_.archText = "@ARCH(" + lags + ") ";
                state_.lagText = lags;
                // The dialog's plain ARCH type can express only a single lag specification with no
                // other terms; anything more is returned as a regressor list.
                state_.archOnly = single && !state_.includeWhite && !state_.includeFunctional;
                return kPageN;
            }
            default: return -1;
        }
    }

    // Works out the previous page from the stored flags instead of remembering the path, so it
    // must mirror the routing in Next. From the last page with includeArch false, for example, it
    // returns kArchIntro, skipping the lag page that was never shown.
    int Back() const {
        switch (kind_) {
            case kWhiteIntro: return kPage1;
            case kWhitePage: return kWhiteIntro;
            case kBpgIntro: return state_.includeWhite ? kWhitePage : kWhiteIntro;
            case kBpgPage: case kBpgWeighted: return kBpgIntro;
            case kArchIntro:
                return state_.includeFunctional ? (state_.weighted ? kBpgWeighted : kBpgPage) : kBpgIntro;
            case kArchPage: return kArchIntro;
            case kPageN: return state_.includeArch ? kArchPage : kArchIntro;
            default: return kPage1;
        }
    }

    int kind_;
    HetWizardState& state_;
};

// The dialog holds references to the record's equation and spec, so OK changes the record in
// place. Every result but kIdOk is reported as cancel.
int RunHetTestDialog(HetTestDialogRecord& record) {
    auto* dialog = new HetTestDialog(nullptr, record.equation, record.spec);
    return RunModalDialog(dialog, 1) == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

HetTestDialog::HetTestDialog(TBaseWindow* owner, Equation& equation, HetTestSpec& spec)
    : TDialog(owner, "EQ_TEST_HET"), equation_(equation), spec_(spec) {}

int HetTestDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // These two members are set before the controls because the steps below use them, as do the
    // Add button and the wizard later on.
    regressors_ = EquationRegressors(equation_);
    // For a formula or an equation with ARMA terms the Add button offers gradients, one for each
    // coefficient, in place of the words of the specification.
    gradients_ = SpecificationAssignmentSign(equation_.specification) != std::string::npos ||
                 SpecificationHasArmaTerms(equation_.specification, nullptr);
    SetControlItems(kHetTypeList, {"Breusch-Pagan-Godfrey", "Harvey", "Glejser", "ARCH", "White",
                                   "Custom Test Wizard..."});
    SetControlValue(kHetTypeList, spec_.type);
    SetControlText(kHetLagEdit, std::to_string(spec_.lags));
    SetControlValue(kHetCrossCheck, spec_.cross ? 1 : 0);
    // Types 0 to 2 start from the equation's own regressors; the ARCH and White types do not use
    // this box.
    if (spec_.type <= 2) SetControlText(kHetRegressorEdit, regressors_);
    SetControlText(kHetAddButton, gradients_ ? "&Add equation gradients" : "&Add equation regressors");
    // The box already holds the equation's regressors, so there is nothing to add until the user
    // edits it; OnControlChanged then enables the button.
    if (!gradients_) EnableControl(kHetAddButton, 0);
    ShowForType(spec_.type);
    return 1;
}

// The type must be 0 to 4, as it indexes both text arrays unchecked; the wizard entry, 5, must
// never get here. Every control is either shown or hidden on each call, so nothing remains from
// the previous type.
void HetTestDialog::ShowForType(int type) {
    SetControlText(kHetDescription, kDescriptions[type]);
    SetControlText(kHetDependentText, std::string("Dependent variable: ") + kDependentTexts[type]);
    ShowControl(kHetLagEdit, type == 3 ? kShowShow : kShowHide);
    ShowControl(kHetCrossCheck, type == 4 ? kShowShow : kShowHide);
    ShowControl(kHetRegressorEdit, type <= 2 ? kShowShow : kShowHide);
    ShowControl(kHetAddButton, type <= 2 ? kShowShow : kShowHide);
}

void HetTestDialog::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kHetTypeList: {
            int type = control.value;
            if (type == 5) {
                RunWizard();
                // RunWizard leaves its outcome in the list, or type 0 when cancelled, so the value
                // is read again before the controls are arranged for it.
                type = Control(kHetTypeList).value;
            }
            if (type >= 0 && type <= 4) ShowForType(type);
            break;
        }
        case kHetRegressorEdit:
            // The comparison ignores case and outer blanks: " c x " equals "C X" and leaves the
            // button disabled. With gradients it stays enabled whatever the text.
            EnableControl(kHetAddButton,
                          gradients_ || UpperAscii(TrimmedBlanks(control.text)) != UpperAscii(regressors_) ? 1 : 0);
            // White terms can also be typed into the list of another test, and cross terms then
            // become a choice. The check is only shown here; ShowForType hides it at the next
            // change of type.
            if (UpperAscii(control.text).find("@WHITE") != std::string::npos) ShowControl(kHetCrossCheck, kShowShow);
            break;
        default: break;
    }
}

bool HetTestDialog::OnCommand(int id) {
    if (id != kHetAddButton) return TDialog::OnCommand(id);
    std::string text = ControlText(kHetRegressorEdit);
    // The blanks at both ends make the search below match whole words, including the first and the
    // last. With "C X1" in the box and regressors "C X", C is found but X is not, giving "C X1 X".
    const std::string upper = " " + UpperAscii(text) + " ";
    const std::vector<std::string> words = SplitLabelWords(regressors_);
    // Without estimates there are no coefficients, so the count is zero and the button adds no
    // gradients.
    const int count = gradients_ ? (equation_.estimates ? static_cast<int>(equation_.estimates->coefficients.size()) : 0)
                                 : static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        // Gradient numbers start at 1, so the first coefficient gives @GRAD(1).
        const std::string word = gradients_ ? "@GRAD(" + std::to_string(i + 1) + ")" : words[static_cast<size_t>(i)];
        if (upper.find(" " + UpperAscii(word) + " ") == std::string::npos) text += (text.empty() ? "" : " ") + word;
    }
    SetControlText(kHetRegressorEdit, text);
    return true;
}

bool HetTestDialog::DoDataExchange(bool save) {
    // Loading needs nothing here, as OnInitDialog has already filled the controls from the spec.
    if (!save) return true;
    const int type = Control(kHetTypeList).value;
    // No selection, or the wizard entry itself, is stored as type 0, so the spec never receives a
    // type outside 0 to 4.
    spec_.type = type >= 0 && type <= 4 ? type : 0;
    // The lag box is read for every type, even while hidden, and text that does not start with a
    // number gives 0.
    spec_.lags = std::atoi(ControlText(kHetLagEdit).c_str());
    // For ARCH and White the regressors are composed here and the regressor box is ignored; 4 lags
    // give "@ARCH(4)".
    if (spec_.type == 3) {
        spec_.regressors = "@ARCH(" + std::to_string(spec_.lags) + ")";
    } else if (spec_.type == 4) {
        spec_.cross = Control(kHetCrossCheck).value != 0;
        spec_.regressors = "@WHITE(@KEEP(@REGS))";
    } else {
        // The cross setting is kept for types 0 to 2 as well, since their list may contain a
        // @WHITE term.
        spec_.cross = Control(kHetCrossCheck).value != 0;
        spec_.regressors = ControlText(kHetRegressorEdit);
    }
    return true;
}

// Runs the wizard to its end before returning. The state is declared ahead of the sheet, so it is
// destroyed after it and the pages' references stay valid throughout.
int HetTestDialog::RunWizard() {
    HetWizardState state;
    const std::string text = ControlText(kHetRegressorEdit);
    state.archText = text;
    state.finalText = text;
    state.unweightedText = text;
    std::string functional;
    // Leaves out the ARCH and White terms, which have pages of their own, so "@ARCH(2) C X" offers
    // "C X" as functional terms. If nothing remains, the equation's regressors are offered
    // instead.
    for (const std::string& word : SplitTopLevelWords(text)) {
        const std::string upper = UpperAscii(word);
        if (upper.compare(0, 5, "@ARCH") != 0 && upper.compare(0, 6, "@WHITE") != 0)
            functional += (functional.empty() ? "" : " ") + word;
    }
    state.functionalText = functional.empty() ? regressors_ : functional;
    state.lagText = std::to_string(spec_.lags);
    state.weighted = IsWeightedEquation(equation_);
    state.gradients = gradients_;

    TPropertySheet sheet(kWizardCaption, nullptr, kPage1);
    // The loop adds the pages in enum order, which lets the pages pass a WizardPage value to
    // SetActivePage as an index.
    for (int kind = kPage1; kind <= kPageN; ++kind) sheet.AddPage(new HetWizardPage(&sheet, kind, state));
    const int result = sheet.DoModal();
    if (result != kIdOk) {
        // Moves the list off the wizard entry, which is not a test type of its own.
        SetControlValue(kHetTypeList, 0);
        return kIdCancel;
    }
    SetControlValue(kHetCrossCheck, state.whiteCross ? 1 : 0);
    // The simplest form that can express the result is chosen: ARCH alone becomes type 3 with its
    // lags, White alone type 4, and everything else a list under the type of the dependent
    // variable. LOG(RESID^2), index 1, thus comes back as Harvey with the final list.
    if (state.archOnly) {
        SetControlValue(kHetTypeList, 3);
        SetControlText(kHetLagEdit, state.lagText);
    } else if (state.whiteOnly && !state.includeArch && !state.includeFunctional) {
        SetControlValue(kHetTypeList, 4);
        SetControlValue(kHetCrossCheck, state.whiteCross ? 1 : 0);
    } else {
        SetControlValue(kHetTypeList, state.dependent);
        SetControlText(kHetRegressorEdit, state.finalText);
    }
    return kIdOk;
}

void RegisterHetTestDialogWithTheKit() {
    RegisterDialogRunner("EQ_TEST_HET", TypedRunner<HetTestDialogRecord, RunHetTestDialog>);
}
