// The tabulation dialog: its two templates, the exchange of its controls
// with the option record, and the rule that enables the margin, label and
// limit controls by the layout and the limits chosen.
#include "ui/series/tabulation_dialog.h"

#include <string>

#include "stats/tabulation_options.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

constexpr int kNoId = 0xFFFF;
constexpr int kLimitTextLength = 15;

struct TemplateBuilder {
    DialogTemplate t;
    void Add(int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    }
};

// The controls a one-way tabulation has no use for; its template keeps them
// outside the visible area, disabled.
constexpr int kCrossOnlyControls[] = {
    kXTabOverallPercentCheck, kXTabRowPercentCheck,   kXTabColumnPercentCheck, kXTabOverallExpectedCheck,
    kXTabTableExpectedCheck,  kXTabTestsCheck,        kXTabTableRadio,         kXTabListRadio,
    kXTabRowMarginsCheck,     kXTabColumnMarginsCheck, kXTabTableMarginsCheck, kXTabSubMarginsCheck,
    kXTabSparseCheck,
};

void AddLimitControls(TemplateBuilder& b, const char* values, const char* average, const char* bins, const char* na,
                      int x, int y) {
    b.Add(kXTabKeepNACheck, ControlKind::kCheckBox, na, x, y, 200, 16);
    b.Add(kNoId, ControlKind::kGroupBox, "Group into bins if", x, y + 22, 200, 86);
    b.Add(kXTabValuesCheck, ControlKind::kCheckBox, values, x + 8, y + 38, 110, 16);
    b.Add(kXTabValuesEdit, ControlKind::kEdit, "", x + 120, y + 38, 70, 18);
    b.Add(kXTabAverageCheck, ControlKind::kCheckBox, average, x + 8, y + 60, 110, 16);
    b.Add(kXTabAverageEdit, ControlKind::kEdit, "", x + 120, y + 60, 70, 18);
    b.Add(kNoId, ControlKind::kStatic, bins, x + 8, y + 84, 110, 14);
    b.Add(kXTabBinsEdit, ControlKind::kEdit, "", x + 120, y + 82, 70, 18);
}

void AddOneWayTemplate() {
    TemplateBuilder b;
    b.t.name = "STAT_XTAB_ONEWAY";
    b.t.caption = "Tabulate Series";
    b.t.clientWidth = 230;
    b.t.clientHeight = 230;
    b.Add(kNoId, ControlKind::kGroupBox, "Output", 10, 8, 200, 70);
    b.Add(kXTabCountCheck, ControlKind::kCheckBox, "Show &Count", 18, 24, 180, 16);
    b.Add(kXTabTablePercentCheck, ControlKind::kCheckBox, "Show &Percentages", 18, 40, 180, 16);
    b.Add(kXTabCumulativeCheck, ControlKind::kCheckBox, "Show Cu&mulatives", 18, 56, 180, 16);
    AddLimitControls(b, "# of values >", "Avg. count <", "Max # of bins: ", "Treat &NAs as category", 10, 86);
    int y = 0;
    for (const int id : kCrossOnlyControls) {
        b.Add(id, ControlKind::kCheckBox, "", b.t.clientWidth + 20, y, 10, 10);
        y += 12;
    }
    b.Add(1, ControlKind::kDefaultButton, "&OK", 60, 200, 70, 23);
    b.Add(2, ControlKind::kButton, "&Cancel", 140, 200, 70, 23);
    RegisterDialogTemplate(b.t);
}

void AddCrossTemplate() {
    TemplateBuilder b;
    b.t.name = "STAT_XTAB_CROSS";
    b.t.caption = "Crosstabulation";
    b.t.clientWidth = 440;
    b.t.clientHeight = 300;
    b.Add(kNoId, ControlKind::kGroupBox, "Output", 10, 8, 200, 170);
    const struct {
        int id;
        const char* text;
    } outputs[] = {{kXTabCountCheck, "Count"},
                   {kXTabOverallPercentCheck, "Overall %"},
                   {kXTabTablePercentCheck, "Table %"},
                   {kXTabRowPercentCheck, "Row %"},
                   {kXTabColumnPercentCheck, "Column %"},
                   {kXTabOverallExpectedCheck, "Expected (Overall)"},
                   {kXTabTableExpectedCheck, "Expected (Table)"},
                   {kXTabTestsCheck, "Chi-square tests"}};
    int y = 24;
    for (const auto& output : outputs) {
        b.Add(output.id, ControlKind::kCheckBox, output.text, 18, y, 180, 16);
        y += 18;
    }
    AddLimitControls(b, "Number of values  >", "Average count     < ", "Maximum number of bins: ",
                     "Treat &NA as category", 10, 184);
    b.Add(kNoId, ControlKind::kGroupBox, "Layout", 220, 8, 210, 130);
    b.Add(kXTabTableRadio, ControlKind::kRadioButton, "&Table", 228, 24, 90, 16);
    b.Add(kXTabListRadio, ControlKind::kRadioButton, "&List", 320, 24, 90, 16);
    b.Add(kXTabRowMarginsCheck, ControlKind::kCheckBox, "Show Ro&w Margins", 228, 44, 194, 16);
    b.Add(kXTabColumnMarginsCheck, ControlKind::kCheckBox, "Show Colu&mn Margins", 228, 62, 194, 16);
    b.Add(kXTabTableMarginsCheck, ControlKind::kCheckBox, "Show Table Mar&gins", 228, 80, 194, 16);
    b.Add(kXTabSubMarginsCheck, ControlKind::kCheckBox, "S&how Sub-Margins", 228, 98, 194, 16);
    b.Add(kXTabSparseCheck, ControlKind::kCheckBox, "S&parse Labels", 228, 116, 194, 16);
    b.Add(1, ControlKind::kDefaultButton, "&OK", 270, 270, 75, 23);
    b.Add(2, ControlKind::kButton, "&Cancel", 355, 270, 75, 23);
    RegisterDialogTemplate(b.t);
}

class XTabDialog : public TDialog {
public:
    XTabDialog(TabulationOptions* record, bool crossTabulation)
        : TDialog(nullptr, crossTabulation ? "STAT_XTAB_CROSS" : "STAT_XTAB_ONEWAY"),
          record_(record),
          cross_(crossTabulation) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        UpdateControls();
        return result;
    }

    bool DoDataExchange(bool save) override {
        struct Flag {
            int id;
            int* field;
        };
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
    AddOneWayTemplate();
    AddCrossTemplate();
    RegisterDialogRunner("STAT_XTAB_ONEWAY", TypedRunner<TabulationDialogRecord, RunTabulationDialog<false>>);
    RegisterDialogRunner("STAT_XTAB_CROSS", TypedRunner<TabulationDialogRecord, RunTabulationDialog<true>>);
}
