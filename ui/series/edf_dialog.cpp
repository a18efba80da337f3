// The EDF test dialog: one page with the list of distributions, the
// parameter edits and the estimation settings over the view's options.
#include "ui/series/edf_dialog.h"

#include <string>
#include <vector>

#include "stats/edf_test_view.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// The position in this array is the index of the parameter text in the options.
constexpr int kParamEdits[3] = {2501, 2502, 2503};
constexpr int kDistributionList = 2506;
constexpr int kUserStartRadio = 2507;
constexpr int kComputedStartRadio = 2508;
constexpr int kMaxIterationsEdit = 613;
constexpr int kConvergenceEdit = 614;
constexpr int kBhhhRadio = 627;
constexpr int kMarquardtRadio = 628;
constexpr int kShowSettingsCheck = 1714;
constexpr int kTextLength = 256;

// The list position is stored as the options' choice, so the order must match the numbering the
// test uses. The static vector is built at the first call and lives on, which makes returning a
// reference valid.
const std::vector<std::string>& DistributionNames() {
    static const std::vector<std::string> names = {"Normal", "Chi-Square", "Exponential", "Extreme (Max)",
                                                   "Extreme (Min)", "Gamma", "Logistic", "Pareto",
                                                   "Uniform", "Weibull"};
    return names;
}

class EdfDialog : public TDialog {
public:
    explicit EdfDialog(EDFOptions* options) : TDialog(nullptr, "EDF_Test"), options_(options) {}
    // The distribution is selected here because the loading branch of DoDataExchange does not set
    // it.
    int OnInitDialog() override {
        SetControlItems(kDistributionList, DistributionNames());
        SetControlValue(kDistributionList, options_->choice);
        return TDialog::OnInitDialog();
    }
    bool DoDataExchange(bool save) override {
        // The two arrays run in parallel: the text at position i belongs to the control at
        // position i, so a new edit needs an entry at the same place in both and a larger count.
        std::string* texts[5] = {&options_->param[0], &options_->param[1], &options_->param[2],
                                 &options_->iterations, &options_->convergence};
        const int ids[5] = {kParamEdits[0], kParamEdits[1], kParamEdits[2], kMaxIterationsEdit, kConvergenceEdit};
        for (int i = 0; i < 5; ++i) {
            // Saving cuts at the same 256 characters that loading sets as the edit's limit.
            if (save) {
                *texts[i] = ControlText(ids[i]).substr(0, kTextLength);
            } else {
                SetControlTextLimit(ids[i], kTextLength);
                SetControlText(ids[i], *texts[i]);
            }
        }
        if (save) {
            options_->choice = Control(kDistributionList).value;
            options_->showSettings = Control(kShowSettingsCheck).value != 0;
            // One radio of each pair is read, and the other is taken as its opposite. Loading sets
            // both, so exactly one of the pair is on: with bhhh false, the Marquardt radio is set.
            options_->bhhh = Control(kBhhhRadio).value != 0;
            options_->userStart = Control(kUserStartRadio).value != 0;
        } else {
            SetControlValue(kShowSettingsCheck, options_->showSettings);
            SetControlValue(kBhhhRadio, options_->bhhh);
            SetControlValue(kMarquardtRadio, !options_->bhhh);
            SetControlValue(kUserStartRadio, options_->userStart);
            SetControlValue(kComputedStartRadio, !options_->userStart);
        }
        return true;
    }

private:
    EDFOptions* options_;
};

// The dialog saves into a copy, which replaces the record's options after OK and is dropped on
// cancel.
int RunEdfDialog(EdfDialogRecord& record) {
    EDFOptions edited = record.options;
    if (RunModalDialog(new EdfDialog(&edited), 1) != kIdOk) return kDialogCancel;
    record.options = edited;
    return kDialogOk;
}

}  // namespace

void RegisterEdfDialogWithTheKit() {
    RegisterDialogRunner("EDF_Test", TypedRunner<EdfDialogRecord, RunEdfDialog>);
}
