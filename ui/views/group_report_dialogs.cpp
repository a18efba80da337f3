// The row and table dialogs of a group's formatted table.
#include "ui/views/group_report_dialogs.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "data/lists/group_report_spec.h"
#include "output/views/table_dialog_records.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// Combo positions and the flags they stand for.
constexpr int kTransforms[8] = {0x20, 0x02, 0x40, 0x80, 0x04, 0x10, 0x08, 0x01};
// The names match kTransforms index by index. "Table default" must stay first and "No second row"
// last, because FillRow leaves them out by trimming the ends of the list.
const char* const kTransformNames[8] = {"Table default",        "Level (no transformation)",
                                        "1 Period Difference",  "1 Year Difference",
                                        "1 Period % Change",    "1 Period % Chg-Annual Rate",
                                        "1 Year % Change",      "No second row"};
// Conversions use the second byte and transforms the first, so one int holds both: "Average then
// Transform" with "Level" is 0x1000 | 0x02 = 0x1002.
constexpr int kConversions[6] = {0x4000, 0x1000, 0x0100, 0x0200, 0x0400, 0x0800};
const char* const kConversionNames[6] = {"Table default",      "Average then Transform", "Transform then Average",
                                         "Sum then Transform", "First period",           "Last period"};
// "None" stays last, so that the first row's list can leave it out by stopping after four entries.
constexpr int kFrequencies[5] = {kReportNativeFrequency, 0, 1, 2, kReportNoFrequency};
const char* const kFrequencyNames[5] = {"Native frequency", "Annual", "Quarterly", "Monthly", "None"};
// Applied three times: as the edit's limit, to the stored text when it is shown, and again on
// saving.
constexpr int kMissingTextLimit = 10;
// Number format entries: table's, automatic, fixed decimals, fixed characters.
enum FormatEntry { kFormatOfTable, kFormatAuto, kFormatDecimals, kFormatChars };

// Gives -1 for a value that is not in the table; the callers then show the first entry of the
// list.
int PositionOf(const int* values, int count, int value) {
    for (int i = 0; i < count; ++i)
        if (values[i] == value) return i;
    return -1;
}

// The fields of one row that both dialogs edit.
struct RowFields {
    // The pointers lead into the settings being edited, so SaveRow writes straight through them. A
    // null label means that the row has none.
    int* flags;
    int* format;
    ReportText* label;
};

// Fills and reads the two rows that both dialogs share. A derived class tells through Row where
// the fields of rows 0 and 1 live, and the table flag shifts list positions by one because the
// table's lists lack "Table default".
class GRentryDialog : public TDialog {
public:
    GRentryDialog(const char* templateName, bool table) : TDialog(nullptr, templateName), table_(table) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // Row is virtual, so the rows are filled here and not in the constructor, where the
        // derived class's version could not be called yet.
        for (int n = 0; n < 2; ++n) FillRow(n);
        return result;
    }

    bool DoDataExchange(bool save) override {
        // OnInitDialog has already filled the controls, so there is nothing to load here.
        if (!save) return true;
        for (int n = 0; n < 2; ++n) SaveRow(n);
        return true;
    }

protected:
    virtual RowFields Row(int n) = 0;

    // The second row repeats the first row's controls at a fixed distance in the ids, so one base
    // id serves both.
    int Id(int base, int n) const { return base + n * kReportRowStep; }
    // The table dialog leaves the "Table default" entries out.
    int First() const { return table_ ? 1 : 0; }

    void FillRow(int n) {
        RowFields row = Row(n);
        // The table's first row always shows: its list ends before "No
        // second row".
        const int transformEnd = table_ && n == 0 ? 7 : 8;
        // The table's first row gets six entries and its second seven; a member's rows get all
        // eight.
        std::vector<std::string> transforms(kTransformNames + First(), kTransformNames + transformEnd);
        std::vector<std::string> conversions(kConversionNames + First(), kConversionNames + 6);
        SetControlItems(Id(kReportTransformCombo, n), transforms);
        SetControlItems(Id(kReportConversionCombo, n), conversions);
        std::vector<std::string> formats{"Table default", "Auto", "Fixed decimal", "Fixed chars"};
        if (table_) formats.erase(formats.begin());
        SetControlItems(Id(kReportFormatCombo, n), formats);
        // The whole byte must equal one flag. A byte with two flags set matches nothing and gives
        // -1.
        const int transform = PositionOf(kTransforms, 8, *row.flags & 0xFF);
        const int conversion = PositionOf(kConversions, 6, *row.flags & 0xFF00);
        // Flag 0x40 is at index 2, which is position 2 in a member's list and 1 in the table's. An
        // unknown flag, or "Table default" in the table dialog, selects the first entry.
        SetControlValue(Id(kReportTransformCombo, n), transform < First() ? 0 : transform - First());
        SetControlValue(Id(kReportConversionCombo, n), conversion < First() ? 0 : conversion - First());
        // One int carries both format and digits: 0 to 12 are fixed decimals, and -1 to -15 a
        // fixed number of characters. So -8 shows as "Fixed chars" with 8, and a value outside
        // these ranges that is not the table's marker shows as "Auto".
        int entry = kFormatAuto, digits = 0;
        if (*row.format == kReportFormatOfTable) entry = table_ ? kFormatAuto : kFormatOfTable;
        else if (*row.format >= 0 && *row.format <= 12) entry = kFormatDecimals, digits = *row.format;
        else if (*row.format >= -15 && *row.format <= -1) entry = kFormatChars, digits = -*row.format;
        // The enum follows the order of the list, so the same shift applies as for the other
        // combos.
        SetControlValue(Id(kReportFormatCombo, n), entry - First());
        SetControlText(Id(kReportDigitsEdit, n), entry >= kFormatDecimals ? std::to_string(digits) : "");
        if (row.label) SetControlText(Id(kReportLabelEdit, n), row.label->value_or(""));
        else ShowControl(Id(kReportLabelEdit, n), kShowHide);
    }

    void SaveRow(int n) {
        RowFields row = Row(n);
        // Adding First() turns a list position back into a table index: position 1 in the table
        // dialog is index 2, flag 0x40. The flags are then rebuilt whole from the two lists.
        const int transform = Control(Id(kReportTransformCombo, n)).value + First();
        const int conversion = Control(Id(kReportConversionCombo, n)).value + First();
        *row.flags = kTransforms[transform < 0 || transform > 7 ? 0 : transform] |
                     kConversions[conversion < 0 || conversion > 5 ? 0 : conversion];
        const int entry = Control(Id(kReportFormatCombo, n)).value + First();
        const std::string& text = ControlText(Id(kReportDigitsEdit, n));
        const int digits = std::atoi(text.c_str());
        // Automatic remains when the digits do not fit, as with "Fixed decimal" and 13 or "Fixed
        // chars" and 16. The test for empty text matters for decimals, because atoi turns it into
        // 0, a valid count there; for characters 0 is out of range anyway.
        int format = kReportFormatAutomatic;
        if (entry == kFormatOfTable) format = kReportFormatOfTable;
        else if (entry == kFormatDecimals && !text.empty() && digits >= 0 && digits <= 12) format = digits;
        else if (entry == kFormatChars && digits >= 1 && digits <= 15) format = -digits;
        *row.format = format;
        if (!row.label) return;
        const std::string& label = ControlText(Id(kReportLabelEdit, n));
        // An empty label is stored as no label, unlike a heading, where the tick box decides.
        if (label.empty()) row.label->reset();
        else *row.label = label;
    }

    bool table_;
};

class GRrowDialog : public GRentryDialog {
public:
    explicit GRrowDialog(GroupMemberRowSpec* row) : GRentryDialog("TAB_GRS_ENTRY", false), row_(row) {}

    int OnInitDialog() override {
        const int result = GRentryDialog::OnInitDialog();
        SetControlValue(kReportHeadingCheck, row_->heading ? 1 : 0);
        SetControlText(kReportHeadingEdit, row_->heading.value_or(""));
        // The edit is open just while the box is ticked; OnControlChanged keeps it so after the
        // dialog has opened.
        EnableControl(kReportHeadingEdit, row_->heading ? 1 : 0);
        return result;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kReportHeadingCheck) EnableControl(kReportHeadingEdit, control.value);
    }

    bool DoDataExchange(bool save) override {
        if (!GRentryDialog::DoDataExchange(save)) return false;
        if (!save) return true;
        // A ticked box makes a heading row, even an empty one.
        if (Control(kReportHeadingCheck).value) row_->heading = ControlText(kReportHeadingEdit);
        else row_->heading.reset();
        return true;
    }

private:
    RowFields Row(int n) override {
        return n == 0 ? RowFields{&row_->firstRowFlags, &row_->firstRowFormat, &row_->firstRowLabel}
                      : RowFields{&row_->secondRowFlags, &row_->secondRowFormat, &row_->secondRowLabel};
    }
    // Not owned: it points at the row settings that RunRowDialog has edited.
    GroupMemberRowSpec* row_;
};

class GRtableDialog : public GRentryDialog {
public:
    explicit GRtableDialog(GroupReportSpec* spec) : GRentryDialog("TAB_GRS_TABLE", true), spec_(spec) {}

    int OnInitDialog() override {
        const int result = GRentryDialog::OnInitDialog();
        SetControlItems(kReportFirstFrequencyCombo, std::vector<std::string>(kFrequencyNames, kFrequencyNames + 4));
        SetControlItems(kReportSecondFrequencyCombo, std::vector<std::string>(kFrequencyNames, kFrequencyNames + 5));
        SetControlItems(kReportSampleEndCombo, {" last", " first"});
        // Searching four entries keeps "None" from matching for the first row, which then shows
        // "Native frequency".
        const int first = PositionOf(kFrequencies, 4, spec_->firstFrequency);
        const int second = PositionOf(kFrequencies, 5, spec_->secondFrequency);
        SetControlValue(kReportFirstFrequencyCombo, first < 0 ? 0 : first);
        SetControlValue(kReportSecondFrequencyCombo, second < 0 ? 0 : second);
        // The mode packs two controls into one number: 0 is the whole sample, 1 annual with "
        // last" and 2 annual with " first". DoDataExchange puts it together again the same way.
        const bool annual = spec_->sampleMode == 1 || spec_->sampleMode == 2;
        SetControlValue(kReportSampleAllRadio, annual ? 0 : 1);
        SetControlValue(kReportSampleAnnualRadio, annual ? 1 : 0);
        SetControlValue(kReportSampleEndCombo, spec_->sampleMode == 2 ? 1 : 0);
        SetControlText(kReportObservationsEdit, std::to_string(spec_->observations));
        SetControlText(kReportYearsEdit, std::to_string(spec_->yearsPerRow));
        SetControlText(kReportTitleEdit, spec_->title.value_or(""));
        SetControlTextLimit(kReportMissingEdit, kMissingTextLimit);
        SetControlText(kReportMissingEdit, spec_->missingText.substr(0, kMissingTextLimit));
        SetControlValue(kReportDisplayNamesCheck, spec_->displayNamesAsLabels ? 1 : 0);
        return result;
    }

    void OnControlChanged(const DialogControl& control) override {
        // The two sample modes are one group.
        if (control.id == kReportSampleAllRadio && control.value) SetControlValue(kReportSampleAnnualRadio, 0);
        // Just a button switched on clears the other one, so the change to 0 that follows has no
        // further effect.
        if (control.id == kReportSampleAnnualRadio && control.value) SetControlValue(kReportSampleAllRadio, 0);
    }

    bool DoDataExchange(bool save) override {
        if (!GRentryDialog::DoDataExchange(save)) return false;
        if (!save) return true;
        const int first = Control(kReportFirstFrequencyCombo).value;
        const int second = Control(kReportSecondFrequencyCombo).value;
        // The upper bounds, 3 here and 4 for the second row, follow the lengths of the two lists;
        // a position outside them means native frequency.
        spec_->firstFrequency = kFrequencies[first < 0 || first > 3 ? 0 : first];
        spec_->secondFrequency = kFrequencies[second < 0 || second > 4 ? 0 : second];
        spec_->sampleMode =
            Control(kReportSampleAnnualRadio).value ? (Control(kReportSampleEndCombo).value == 1 ? 2 : 1) : 0;
        // Counts below 2 are taken as 1.
        const int observations = std::atoi(ControlText(kReportObservationsEdit).c_str());
        // Text that is not a number becomes 0 in atoi, and so ends up as 1 below.
        const int years = std::atoi(ControlText(kReportYearsEdit).c_str());
        spec_->observations = observations < 2 ? 1 : observations;
        spec_->yearsPerRow = years < 2 ? 1 : years;
        const std::string& title = ControlText(kReportTitleEdit);
        if (title.empty()) spec_->title.reset();
        else spec_->title = title;
        spec_->missingText = ControlText(kReportMissingEdit).substr(0, kMissingTextLimit);
        spec_->displayNamesAsLabels = Control(kReportDisplayNamesCheck).value != 0;
        return true;
    }

private:
    RowFields Row(int n) override {
        // The table's rows have no labels: each member has its own.
        return n == 0 ? RowFields{&spec_->firstRowFlags, &spec_->firstRowFormat, nullptr}
                      : RowFields{&spec_->secondRowFlags, &spec_->secondRowFormat, nullptr};
    }
    GroupReportSpec* spec_;
};

// The dialog writes straight into the settings it is given, so it gets a copy and a cancelled
// dialog leaves the member's rows alone. The assert vanishes when NDEBUG is defined, so the caller
// must see to a row that is not null.
int RunRowDialog(ReportRowRecord& record) {
    assert(record.row && "the row dialog edits a member's rows");
    const int ok = RunDialogOnCopy(*record.row, [&](GroupMemberRowSpec* edited) { return new GRrowDialog(edited); });
    return ok ? kDialogOk : kDialogCancel;
}

int RunTableDialog(ReportTableRecord& record) {
    assert(record.spec && "the table dialog edits the table's settings");
    // Both rows and the table-wide settings lie in the one spec, so a single copy covers
    // everything this dialog edits.
    const int ok = RunDialogOnCopy(*record.spec, [&](GroupReportSpec* edited) { return new GRtableDialog(edited); });
    return ok ? kDialogOk : kDialogCancel;
}

}  // namespace

// The names equal the template names that the two dialogs pass to TDialog. Each is tied to one
// record type, so a caller must send the record that belongs to the name.
void RegisterGroupReportDialogRunners() {
    RegisterDialogRunner("TAB_GRS_ENTRY", TypedRunner<ReportRowRecord, RunRowDialog>);
    RegisterDialogRunner("TAB_GRS_TABLE", TypedRunner<ReportTableRecord, RunTableDialog>);
}
