// The unit-root test dialog over the view's remembered dialog state.
#include "ui/series/unit_root_dialog.h"

#include <string>
#include <vector>

#include "stats/unit_root/unit_root_dialog.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// Runs the unit-root test dialog on a copy of the caller's UnitRootDialogState and writes the copy
// back only on OK. List choices go into the state as soon as they change, while edits and radio
// buttons go through DoDataExchange. After a change of test, list or automatic/user choice, Update
// works out from the state and the radio buttons which controls are shown, enabled and refilled.
// Lists are stored as positions, so the order of the name tables is also the meaning of the stored
// numbers.
constexpr int kTestList = 679;
constexpr int kCriterionList = 680;
constexpr int kLevelRadio = 685;
// First of three consecutive ids, 691 to 693. kNoneRadio is the last of them, position 2, so
// SetOne and ExchangeRadios reach it through this id.
constexpr int kInterceptRadio = 691;
constexpr int kNoneRadio = 693;
constexpr int kLagGroup = 695;
constexpr int kMaxLagsLabel = 698;
constexpr int kAutomaticLagRadio = 699;
constexpr int kUserLagRadio = 700;
constexpr int kUserLagEdit = 701;
constexpr int kMaxLagsEdit = 702;
constexpr int kSpectralGroup = 704;
constexpr int kTruncationGroup = 718;
constexpr int kSpectralList = 719;
constexpr int kAutomaticBandwidthRadio = 730;
constexpr int kUserBandwidthRadio = 731;
constexpr int kUserBandwidthEdit = 732;
constexpr int kTruncationList = 733;
constexpr int kSpectralMaxLagsEdit = 734;
constexpr int kSpectralMaxLagsLabel = 735;

// Shown for tests 0 and 1, while kSpectralControls are shown for the others. A new control of
// either part has to join its array, or Update will not switch it.
constexpr int kLagControls[] = {kLagGroup, kMaxLagsLabel, kAutomaticLagRadio, kCriterionList,
                                kUserLagRadio, kUserLagEdit, kMaxLagsEdit};
constexpr int kSpectralControls[] = {kSpectralGroup, kSpectralList, kTruncationGroup, kAutomaticBandwidthRadio,
                                     kUserBandwidthRadio, kUserBandwidthEdit, kTruncationList,
                                     kSpectralMaxLagsEdit, kSpectralMaxLagsLabel};

// The position in this list is the number kept in the state's test. Update and SpectralNames
// compare it with literals, for instance 4 for the point-optimal test, so reordering the names
// would change which rules apply.
const std::vector<std::string>& TestNames() {
    static const std::vector<std::string> names = {"Augmented Dickey-Fuller", "Dickey-Fuller GLS (ERS)",
                                                   "Phillips-Perron", "Kwiatkowski-Phillips-Schmidt-Shin",
                                                   "Elliott-Rothenberg-Stock Point-Optimal", "Ng-Perron"};
    return names;
}

// Serves two lists: the lag criterion, and the truncation list while the spectral method is an
// autoregressive one. Each keeps its position in a field of its own.
const std::vector<std::string>& CriterionNames() {
    static const std::vector<std::string> names = {"Akaike Info Criterion", "Schwarz Info Criterion",
                                                   "Hannan-Quinn Criterion", "Modified Akaike",
                                                   "Modified Schwarz", "Modified Hannan-Quinn"};
    return names;
}

// The spectral list, whose first entry names the test's default.
std::vector<std::string> SpectralNames(int test) {
    std::vector<std::string> names = {test == 4   ? "Default  (AR spectral OLS)"
                                      : test == 5 ? "Default  (AR GLS-detrended)"
                                                  : "Default  (Bartlett kernel)",
                                      "Bartlett kernel", "Parzen kernel", "Quadratic spectral kernel",
                                      "AR spectral - OLS", "AR spectral - OLS detrended", "AR spectral - GLS detrended"};
    return names;
}

// Works on the caller's state through a plain pointer, so the state must outlive the dialog. Picks
// in the lists change it before OK, which is why RunUnitRootSpecDialog passes a copy.
class UnitRootSpecDialog : public TDialog {
public:
    explicit UnitRootSpecDialog(UnitRootDialogState* state) : TDialog(nullptr, "SERIES_UROOT"), state_(state) {}

    int OnInitDialog() override {
        SetControlItems(kTestList, TestNames());
        SetControlValue(kTestList, state_->test);
        SetControlItems(kCriterionList, CriterionNames());
        SetControlValue(kCriterionList, state_->lagCriterion);
        const int result = TDialog::OnInitDialog();
        // Runs last because it reads the radio buttons besides the state; it also fills the
        // spectral and truncation lists, which are not filled above.
        Update();
        return result;
    }

    // Covers edits and radio buttons only; the four lists reach the state through
    // OnControlChanged.
    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kUserLagEdit, state_->userLag, kUnitRootEditLength);
        ExchangeEditString(*this, save, kMaxLagsEdit, state_->maxLags, kUnitRootEditLength);
        ExchangeEditString(*this, save, kSpectralMaxLagsEdit, state_->spectralMaxLags, kUnitRootEditLength);
        ExchangeEditString(*this, save, kUserBandwidthEdit, state_->userBandwidth, kUnitRootEditLength);
        ExchangeRadios(save, kLevelRadio, 3, state_->differenceOrder);
        ExchangeRadios(save, kInterceptRadio, 3, state_->deterministic);
        ExchangePair(save, kAutomaticLagRadio, kUserLagRadio, state_->lagChoice);
        ExchangePair(save, kAutomaticBandwidthRadio, kUserBandwidthRadio, state_->bandwidthChoice);
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        switch (control.id) {
            case kTestList: state_->test = control.value; break;
            case kCriterionList: state_->lagCriterion = control.value; break;
            case kSpectralList: state_->spectralMethod = control.value; break;
            case kTruncationList:
                // The truncation list shows either criteria or bandwidth methods. The same test as
                // in Update picks the field, so a position is stored for the items it was chosen
                // from.
                if (UnitRootDialogUsesSpectralAr(state_->test, state_->spectralMethod))
                    state_->spectralCriterion = control.value;
                else
                    state_->bandwidthMethod = control.value;
                break;
            case kAutomaticLagRadio: SetPair(kAutomaticLagRadio, kUserLagRadio, 0); break;
            case kUserLagRadio: SetPair(kAutomaticLagRadio, kUserLagRadio, 1); break;
            case kAutomaticBandwidthRadio: SetPair(kAutomaticBandwidthRadio, kUserBandwidthRadio, 0); break;
            case kUserBandwidthRadio: SetPair(kAutomaticBandwidthRadio, kUserBandwidthRadio, 1); break;
            default:
                // The position in a run comes from the id: 692 gives 692 - 691 = 1. A button
                // turned off is ignored, so clearing the neighbours starts nothing new.
                if (control.value && control.id >= kLevelRadio && control.id < kLevelRadio + 3)
                    SetOne(kLevelRadio, 3, control.id - kLevelRadio);
                else if (control.value && control.id >= kInterceptRadio && control.id < kInterceptRadio + 3)
                    SetOne(kInterceptRadio, 3, control.id - kInterceptRadio);
                // Neither these radio runs nor the edits decide what Update shows or enables, so
                // it is skipped.
                return;
        }
        Update();
    }

private:
    // A run of radio buttons with consecutive ids: exactly one is set.
    void SetOne(int first, int count, int index) {
        for (int i = 0; i < count; ++i) SetControlValue(first + i, i == index);
    }
    // The two buttons of a choice whose ids are apart.
    void SetPair(int first, int second, int index) {
        SetControlValue(first, index == 0);
        SetControlValue(second, index == 1);
    }

    void ExchangeRadios(bool save, int first, int count, int& index) {
        if (save) {
            // With no button set, index keeps its former value.
            for (int i = 0; i < count; ++i)
                if (Control(first + i).value) index = i;
        } else {
            SetOne(first, count, index);
        }
    }

    void ExchangePair(bool save, int first, int second, int& index) {
        // Only the second button is read, so a pair with neither button set is saved as 0, the
        // automatic choice.
        if (save) index = Control(second).value ? 1 : 0;
        else SetPair(first, second, index);
    }

    // Shows, hides, enables and refills the controls for the test and the
    // choices made.
    void Update() {
        const int test = state_->test;
        const bool lagTest = test == 0 || test == 1;
        for (int id : kLagControls) ShowControl(id, lagTest ? kShowShow : kShowHide);
        for (int id : kSpectralControls) ShowControl(id, lagTest ? kShowHide : kShowShow);
        // No deterministic terms only for the ADF and Phillips-Perron tests.
        const bool noneAllowed = test == 0 || test == 2;
        EnableControl(kNoneRadio, noneAllowed);
        // A choice of None made under an allowed test must not survive a change of test. Going
        // from test 0 to test 1 with 693 set moves the choice back to 691, position 0.
        if (!noneAllowed && Control(kNoneRadio).value) SetOne(kInterceptRadio, 3, 0);
        // Refilled on each update because the first entry depends on the test; the position is
        // then set again from the state.
        SetControlItems(kSpectralList, SpectralNames(test));
        SetControlValue(kSpectralList, state_->spectralMethod);
        // The test counts besides the method, since method 0 is a default that differs between
        // tests.
        const bool ar = UnitRootDialogUsesSpectralAr(test, state_->spectralMethod);
        if (ar) {
            SetControlItems(kTruncationList, CriterionNames());
            SetControlValue(kTruncationList, state_->spectralCriterion);
        } else {
            SetControlItems(kTruncationList, {"Newey-West Bandwidth", "Andrews Bandwidth"});
            SetControlValue(kTruncationList, state_->bandwidthMethod);
        }
        SetControlText(kTruncationGroup, ar ? "Lag length" : "Bandwidth");
        if (lagTest) {
            const bool automatic = Control(kAutomaticLagRadio).value != 0;
            EnableControl(kCriterionList, automatic);
            EnableControl(kMaxLagsLabel, automatic);
            EnableControl(kMaxLagsEdit, automatic);
            EnableControl(kUserLagEdit, !automatic);
        } else {
            const bool automatic = Control(kAutomaticBandwidthRadio).value != 0;
            EnableControl(kTruncationList, automatic);
            EnableControl(kUserBandwidthEdit, !automatic);
            // A maximum lag applies only when an autoregressive method chooses its lag length
            // automatically; with a user value or a kernel method both controls disappear.
            ShowControl(kSpectralMaxLagsEdit, automatic && ar ? kShowShow : kShowHide);
            ShowControl(kSpectralMaxLagsLabel, automatic && ar ? kShowShow : kShowHide);
        }
    }

    UnitRootDialogState* state_;
};

int RunUnitRootSpecDialog(UnitRootDialogState& state) {
    // Cancel drops this copy, and with it the list picks already written into it.
    UnitRootDialogState edited = state;
    if (RunModalDialog(new UnitRootSpecDialog(&edited), 1) != kIdOk) return 0;
    state = edited;
    return 1;
}

}  // namespace

void RegisterUnitRootDialogWithTheKit() {
    RegisterDialogRunner("SERIES_UROOT", TypedRunner<UnitRootDialogState, RunUnitRootSpecDialog>);
}
