// The tabulation dialog: the exchange of its controls with the option
// record, and the rule that enables the margin, label and limit controls by
// the layout and the limits chosen (its two templates are
// templates/tabulation_dialog.dlg).
#include "ui/series/tabulation_dialog.h"

#include <string>

#include "stats/tabulation_options.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// Lets the user edit a TabulationOptions record through one dialog class that serves two
// templates, chosen by a flag fixed at compile time. Opening loads the record and then enables the
// controls by the layout and limits; a change of a layout radio or limit check runs that rule
// again. Saving moves the controls back into the record and has the record validate itself; a
// failure refills the dialog and refuses the save.
constexpr int kLimitTextLength = 15;

// The controls a one-way tabulation has no use for; its template keeps them
// outside the visible area, and the dialog disables them.
constexpr int kCrossOnlyControls[] = {
    kXTabOverallPercentCheck, kXTabRowPercentCheck,   kXTabColumnPercentCheck, kXTabOverallExpectedCheck,
    kXTabTableExpectedCheck,  kXTabTestsCheck,        kXTabTableRadio,         kXTabListRadio,
    kXTabRowMarginsCheck,     kXTabColumnMarginsCheck, kXTabTableMarginsCheck, kXTabSubMarginsCheck,
    kXTabSparseCheck,
};

class XTabDialog : public TDialog {
public:
    XTabDialog(TabulationOptions* record, bool crossTabulation)
        : TDialog(nullptr, crossTabulation ? "STAT_XTAB_CROSS" : "STAT_XTAB_ONEWAY"),
          record_(record),
          cross_(crossTabulation) {}

    int OnInitDialog() override {
        // The base call comes first: UpdateControls reads the radios and checks, so they must
        // already hold the record's values.
        const int result = TDialog::OnInitDialog();
        UpdateControls();
        return result;
    }

    bool DoDataExchange(bool save) override {
        struct Flag {
            int id;
            int* field;
        };
        // The rows hold pointers into the record, so the load and save loops share one table; a
        // new check box needs a row here and an int field.
        const Flag flags[] = {{kXTabCountCheck, &record_->count},
                              {kXTabOverallPercentCheck, &record_->overallPercent},
                              {kXTabTablePercentCheck, &record_->tablePercent},
                              {kXTabRowPercentCheck, &record_->rowPercent},
                              {kXTabColumnPercentCheck, &record_->columnPercent},
                              {kXTabOverallExpectedCheck, &record_->overallExpected},
                              {kXTabTableExpectedCheck, &record_->tableExpected},
                              {kXTabTestsCheck, &record_->tests},
                              {kXTabKeepNACheck, &record_->keepNA},
                              {kXTabValuesCheck, &record_->valuesLimitOn},
                              {kXTabAverageCheck, &record_->averageLimitOn},
                              {kXTabTableRadio, &record_->tableLayout},
                              {kXTabListRadio, &record_->listLayout},
                              {kXTabRowMarginsCheck, &record_->rowMargins},
                              {kXTabColumnMarginsCheck, &record_->columnMargins},
                              {kXTabTableMarginsCheck, &record_->tableMargins},
                              {kXTabSubMarginsCheck, &record_->subMargins},
                              {kXTabSparseCheck, &record_->sparseLabels},
                              {kXTabCumulativeCheck, &record_->cumulative}};
        struct Text {
            int id;
            std::string* field;
        };
        const Text texts[] = {{kXTabValuesEdit, &record_->valuesLimit},
                              {kXTabAverageEdit, &record_->averageLimit},
                              {kXTabBinsEdit, &record_->maxBins}};
        // The cumulative columns belong to the one-way template only.
        if (!save) {
            // A flag whose control the template lacks is skipped here and in the save loop, so its
            // record field keeps its value. The texts have no such test: both templates need all
            // three edits.
            for (const Flag& flag : flags)
                if (HasControl(flag.id)) SetControlValue(flag.id, *flag.field);
            for (const Text& text : texts) {
                SetControlTextLimit(text.id, kLimitTextLength);
                SetControlText(text.id, *text.field);
            }
            return true;
        }
        for (const Flag& flag : flags)
            if (HasControl(flag.id)) *flag.field = Control(flag.id).value;
        for (const Text& text : texts) *text.field = ControlText(text.id);
        // Validate runs after every field is stored. The reload below takes the branch that
        // returns before this point, so the call to itself goes one level deep.
        if (!record_->Validate()) {
            // The texts reset to their defaults show again beside the
            // reason in the status bar.
            DoDataExchange(false);
            UpdateControls();
            return false;
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // The other radio is cleared before UpdateControls runs, so the rule sees one layout.
        // Testing the value keeps a radio being cleared from clearing its partner.
        if (control.id == kXTabTableRadio && control.value) SetControlValue(kXTabListRadio, 0);
        if (control.id == kXTabListRadio && control.value) SetControlValue(kXTabTableRadio, 0);
        switch (control.id) {
            case kXTabTableRadio:
            case kXTabListRadio:
            case kXTabValuesCheck:
            case kXTabAverageCheck: UpdateControls(); break;
            default: break;
        }
    }

private:
    void UpdateControls() {
        // Without cross_ both layouts count as off, so the margin and label controls end up
        // disabled in the one-way dialog whatever the record holds.
        const bool table = cross_ && Control(kXTabTableRadio).value != 0;
        const bool list = cross_ && Control(kXTabListRadio).value != 0;
        for (const int id : {kXTabRowMarginsCheck, kXTabColumnMarginsCheck, kXTabTableMarginsCheck})
            EnableControl(id, table);
        for (const int id : {kXTabSubMarginsCheck, kXTabSparseCheck}) EnableControl(id, list);
        if (!cross_)
            for (const int id : kCrossOnlyControls) EnableControl(id, 0);
        const bool values = Control(kXTabValuesCheck).value != 0;
        const bool average = Control(kXTabAverageCheck).value != 0;
        EnableControl(kXTabValuesEdit, values);
        EnableControl(kXTabAverageEdit, average);
        // The bin limit goes with either limit: with the values check off and the average check
        // on, the average and bins edits are enabled and the values edit is not.
        EnableControl(kXTabBinsEdit, values || average);
    }

    TabulationOptions* record_;
    bool cross_;
};

// The one-way and the cross tabulation's templates share one dialog class.
template <bool crossTabulation>
int RunTabulationDialog(TabulationDialogRecord& record) {
    return RunDialogOnCopy(record.options,
                           [](TabulationOptions* copy) { return new XTabDialog(copy, crossTabulation); });
}

}  // namespace

void RegisterTabulationDialogWithTheKit() {
    // The names must match those the XTabDialog constructor passes on for the same flag.
    RegisterDialogRunner("STAT_XTAB_ONEWAY", TypedRunner<TabulationDialogRecord, RunTabulationDialog<false>>);
    RegisterDialogRunner("STAT_XTAB_CROSS", TypedRunner<TabulationDialogRecord, RunTabulationDialog<true>>);
}
