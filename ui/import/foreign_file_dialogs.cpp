// The import/export dialog and the text import dialog as models over a
// transfer's options: every template (templates/foreign_file_dialogs.dlg)
// holds every control of its dialog, and those a target or file kind does
// not use are disabled or hidden, so that one data exchange serves all of
// them.
#include "ui/import/foreign_file_dialogs.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/lists/var_list.h"
#include "data/samples/sample.h"
#include "import/foreign_dialog_records.h"
#include "import/foreign_file_options.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/workfile/page_sheets.h"
#include "workfile/pages/workfile.h"

namespace {

// The import/export dialog's controls.
constexpr int kByObservationRadio = 1795;
// This radio and kByDateRadio have no field of their own. Loading sets them to the opposite of
// their partner radio, and saving reads only the partner, so a new third choice would need a
// change in both directions.
constexpr int kByRowsRadio = 1794;
constexpr int kByCrossSectionRadio = 1790;
constexpr int kByDateRadio = 1791;
constexpr int kPoolNamesGroup = 1799;
constexpr int kSeriesNamesGroup = 1863;
constexpr int kNamesEdit = 1798;
constexpr int kSampleGroup = 1793;
constexpr int kSampleEdit = 1801;
constexpr int kCurrentSampleButton = 1537;
constexpr int kWorkfileRangeButton = 1808;
constexpr int kToEndButton = 1807;
constexpr int kNaGroup = 1800;
// One edit with two meanings: the missing-value text for a text file, the upper-left data cell for
// a spreadsheet. FillFromOptions picks the value and OnInitDialog titles the group above it by the
// same spreadsheet flag.
constexpr int kNaEdit = 1797;
constexpr int kSheetGroup = 100;
constexpr int kSheetEdit = 1792;
constexpr int kWriteDatesCheck = 1802;
// The number 1811 is also kAsciiNamesEdit in the text import dialog. The two dialogs use separate
// templates, so code shared between them must not address this id.
constexpr int kOwnDateRadio = 1811;
constexpr int kFirstDayRadio = 1809;
constexpr int kLastDayRadio = 1810;
constexpr int kWriteNamesCheck = 1803;
constexpr int kExportGroup = 101;
constexpr int kDelimiterLabel = 102;
constexpr int kTabRadio = 1804;
constexpr int kSpaceRadio = 1805;
constexpr int kCommaRadio = 1806;

// The text import dialog's own controls (names, sample and its buttons,
// orientation and grouping are shared with the numbers above).
constexpr int kAsciiNamesEdit = 1811;
constexpr int kHeaderLinesEdit = 1826;
constexpr int kManyAsOneCheck = 1850;
constexpr int kTabCheck = 1856;
constexpr int kCommaCheck = 1852;
constexpr int kSpaceCheck = 1855;
constexpr int kAlphaCheck = 1851;
constexpr int kCustomCheck = 1853;
constexpr int kCustomEdit = 1854;
constexpr int kRectangleCheck = 1847;
constexpr int kSkipColumnsEdit = 1824;
constexpr int kSkipRowsEdit = 1822;
constexpr int kCommentEdit = 1815;
constexpr int kSingleQuoteCheck = 1846;
constexpr int kDropStringsCheck = 1845;
constexpr int kNegativeParenCheck = 1843;
constexpr int kCommasCheck = 1842;
constexpr int kCurrencyEdit = 1817;
constexpr int kNaTextEdit = 1813;
constexpr int kPreviewEdit = 1857;

// These names are both the templates' names and the keys the dialogs are registered under at the
// end of the file, so they must match the template file exactly.
const char* const kTemplateOfPool = "IO_POOL";
const char* const kTemplateOfGroup = "IO_SERIES";
const char* const kTemplateOfMatrix = "IO_MATRIX";

// Null when there is no current page or when it is not a workfile, so callers test the result
// before asking for labels.
workfile* Page() { return dynamic_cast<workfile*>(GetCurrentPage()); }

// The returned string is built from the sample's text before the copy is destroyed at the end of
// the function. Without a current sample the text is empty.
std::string CurrentSampleText() {
    std::unique_ptr<sample> current = CurrentSampleCopy();
    return current ? current->GetText(false).c_str() : "";
}

// The series, groups and alphanumeric series selected in the workfile
// window, at most 128 names separated by blanks.
std::string SelectedSeriesNames() {
    std::string names;
    int count = 0;
    for (const std::string& name : SelectedObjectNames()) {
        // A selected name that the current page does not hold is passed over.
        nobject* object = FindObjectIn(GetCurrentPage(), name.c_str(), 0);
        if (!object) continue;
        const int type = object->GetTypeCode();
        if (type != kTypeSeries && type != kTypeGroup && type != kTypeAlpha) continue;
        // Counting follows the type test, so selected objects of other types do not use up the
        // limit. The 129th match ends the loop before its name is added.
        if (++count > 128) break;
        if (!names.empty()) names += ' ';
        names += name;
    }
    return names;
}

// Observations are numbered from 0, so a page with 40 observations gives the labels of 0 and 39.
// The test for an empty page keeps -1 from being asked for as a label.
std::string WorkfileRangeText() {
    workfile* page = Page();
    if (!page || page->ObservationCount() <= 0) return "";
    return page->FormatObsLabel(0) + " " + page->FormatObsLabel(page->ObservationCount() - 1);
}

// Starts at the first observation of the current sample but ends at the last of the page, not of
// the sample. With a sample starting at observation 10 on a page of 40, the labels are those of 10
// and 39.
std::string ToEndOfRangeText() {
    workfile* page = Page();
    std::unique_ptr<sample> current = CurrentSampleCopy();
    if (!page || !current || page->ObservationCount() <= 0) return "";
    return page->FormatObsLabel(current->first) + " " + page->FormatObsLabel(page->ObservationCount() - 1);
}

// The first word of the current sample, a blank and the last observation
// of the workfile: the sample a READ starts with.
std::string ReadSampleText() {
    workfile* page = Page();
    const std::string text = CurrentSampleText();
    // Only the starting point of the sample survives: on a page ending in 2010, "1990 2000 if x>0"
    // becomes "1990 2010". The second date and the condition are dropped, so that a read covers
    // everything up to the end of the page.
    const std::string first = text.substr(0, text.find(' '));
    if (!page || page->ObservationCount() <= 0) return text;
    return first + " " + page->FormatObsLabel(page->ObservationCount() - 1);
}

// Edits a transfer's options through a separate record: the constructor fills the record,
// DoDataExchange moves it to and from the controls, and RunImportExportDialog applies it after OK.
// The options are only read here. Both are held by reference and must outlive the dialog.
class ImportExportDialog : public TDialog {
public:
    // The values go to the record, which the caller keeps.
    ImportExportDialog(const ForeignFileOptions& options, const char* templateName, ImportExportRecord* record)
        : TDialog(nullptr, templateName), options_(options), record_(*record) {
        FillFromOptions();
    }

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        const bool write = options_.write != 0;
        const int type = options_.fileType;
        // All three date forms start disabled. A write opens the own-date form again, and a write
        // to kForeignFileExcel the first-day and last-day forms as well; a read leaves all three
        // off.
        EnableControl(kFirstDayRadio, 0);
        EnableControl(kLastDayRadio, 0);
        EnableControl(kOwnDateRadio, 0);
        // The word carries its own leading blank because it is appended to the file kind, as in
        // "ASCII Text" and " Import".
        std::string titleWord;
        if (write) {
            titleWord = " Export";
            SetControlText(kPoolNamesGroup, " &Series to write");
            SetControlText(kSampleGroup, " S&ample to export");
            if (options_.TargetIsGroup()) SetControlText(kSeriesNamesGroup, " &Series to export");
            EnableControl(kSheetEdit, 0);
            EnableControl(kSheetGroup, 0);
            EnableControl(kOwnDateRadio, 1);
            if (type == kForeignFileExcel) {
                EnableControl(kFirstDayRadio, 1);
                EnableControl(kLastDayRadio, 1);
            }
        } else {
            titleWord = " Import";
            // A delimiter matters only when writing text. Reads hide its controls here and
            // spreadsheets hide them below, which leaves them visible for a text export alone.
            for (int id : {kTabRadio, kSpaceRadio, kCommaRadio, kDelimiterLabel, kExportGroup}) ShowControl(id, kShowHide);
            EnableControl(kWriteNamesCheck, 0);
            EnableControl(kWriteDatesCheck, 0);
        }
        if (options_.spreadsheet) {
            SetControlText(kNaGroup, " &Upper-left data cell");
            // Two file types count as Excel for the caption; any other spreadsheet type is titled
            // Lotus.
            const bool excel = type == kForeignFileExcel || type == kForeignFileWorkbook;
            SetCaption(std::string(excel ? "Excel Spreadsheet" : "Lotus Spreadsheet") + titleWord);
            for (int id : {kTabRadio, kSpaceRadio, kCommaRadio, kDelimiterLabel, kExportGroup}) ShowControl(id, kShowHide);
            // This comes after the write and read branches, so its setting is the one that holds:
            // the sheet name can be edited only for kForeignFileWorkbook.
            EnableControl(kSheetEdit, type == kForeignFileWorkbook);
            EnableControl(kSheetGroup, type == kForeignFileWorkbook);
        } else {
            SetCaption("ASCII Text" + titleWord);
            EnableControl(kSheetEdit, 0);
            EnableControl(kSheetGroup, 0);
        }
        return result;
    }

    // With save true the controls go to the record, otherwise the record goes to the controls. A
    // field added to one half needs its counterpart in the other.
    bool DoDataExchange(bool save) override {
        if (save) {
            record_.byObservation = Control(kByObservationRadio).value != 0;
            record_.byCrossSection = Control(kByCrossSectionRadio).value != 0;
            // The cuts repeat the text limits set in the loading half, so a length changed here
            // must be changed there too, and for the names also in FillFromOptions.
            record_.names = ControlText(kNamesEdit).substr(0, 2047);
            record_.sampleText = ControlText(kSampleEdit).substr(0, 1023);
            record_.naOrCell = ControlText(kNaEdit).substr(0, 63);
            record_.sheetName = ControlText(kSheetEdit).substr(0, 63);
            record_.writeDates = Control(kWriteDatesCheck).value != 0;
            record_.writeNames = Control(kWriteNamesCheck).value != 0;
            // Codes 0, 1 and 2 stand for tab, space and comma; tab is what remains when neither
            // other radio is set. The date form below works alike, with own date as 0, first day 1
            // and last day 2. The loading half must use the same codes.
            record_.delimiter = Control(kSpaceRadio).value ? 1 : Control(kCommaRadio).value ? 2 : 0;
            record_.dateForm = Control(kFirstDayRadio).value ? 1 : Control(kLastDayRadio).value ? 2 : 0;
            return true;
        }
        SetControlValue(kByObservationRadio, record_.byObservation);
        SetControlValue(kByRowsRadio, !record_.byObservation);
        SetControlValue(kByCrossSectionRadio, record_.byCrossSection);
        SetControlValue(kByDateRadio, !record_.byCrossSection);
        SetControlTextLimit(kNamesEdit, 2047);
        SetControlText(kNamesEdit, record_.names);
        SetControlTextLimit(kSampleEdit, 1023);
        SetControlText(kSampleEdit, record_.sampleText);
        SetControlTextLimit(kNaEdit, 63);
        SetControlText(kNaEdit, record_.naOrCell);
        SetControlTextLimit(kSheetEdit, 63);
        SetControlText(kSheetEdit, record_.sheetName);
        SetControlValue(kWriteDatesCheck, record_.writeDates);
        SetControlValue(kWriteNamesCheck, record_.writeNames);
        SetControlValue(kTabRadio, record_.delimiter == 0);
        SetControlValue(kSpaceRadio, record_.delimiter == 1);
        SetControlValue(kCommaRadio, record_.delimiter == 2);
        SetControlValue(kOwnDateRadio, record_.dateForm == 0);
        SetControlValue(kFirstDayRadio, record_.dateForm == 1);
        SetControlValue(kLastDayRadio, record_.dateForm == 2);
        return true;
    }

    // The sample buttons change only the edit. The record gets the new text at the next saving
    // exchange, so cancelling the dialog discards it.
    bool OnCommand(int id) override {
        switch (id) {
        case kCurrentSampleButton: SetControlText(kSampleEdit, CurrentSampleText()); return true;
        case kWorkfileRangeButton: SetControlText(kSampleEdit, WorkfileRangeText()); return true;
        case kToEndButton: SetControlText(kSampleEdit, ToEndOfRangeText()); return true;
        default: return TDialog::OnCommand(id);
        }
    }

private:
    void FillFromOptions() {
        record_.byObservation = options_.byObservation;
        record_.byCrossSection = options_.byCrossSection;
        record_.naOrCell = options_.spreadsheet ? options_.upperLeftCell : options_.naText;
        record_.sheetName = options_.sheetName;
        record_.names = options_.names;
        // A group WRITE without names offers what the workfile window has
        // selected.
        if (options_.write && options_.TargetIsGroup() && record_.names.empty()) record_.names = SelectedSeriesNames();
        // Up to 128 selected names can be longer than the edit allows, so the list is cut to the
        // edit's limit here too.
        record_.names = record_.names.substr(0, 2047);
        record_.sampleText = options_.sampleText;
        // Options that already name a sample keep it. Otherwise a write offers the current sample
        // unchanged, while a read stretches it to the end of the page.
        if (record_.sampleText.empty()) record_.sampleText = options_.write ? CurrentSampleText() : ReadSampleText();
        // For a read these fields keep the values the record was created with.
        if (options_.write) {
            record_.writeDates = options_.dates;
            record_.writeNames = options_.namesInFile != 0;
            // Space wins over comma when both flags are set: space 1 and comma 1 give code 1. With
            // neither set the code is 0, tab.
            if (!options_.spreadsheet) record_.delimiter = options_.space ? 1 : options_.comma ? 2 : 0;
            // Other file types get form 0, in step with OnInitDialog, which enables the first-day
            // and last-day radios for kForeignFileExcel alone.
            record_.dateForm = options_.fileType == kForeignFileExcel ? options_.dateForm : 0;
        }
    }

    const ForeignFileOptions& options_;
    ImportExportRecord& record_;
};

// The template asked for is the form of the target's kind.
int RunImportExportDialog(const char* name, ForeignFileDialogRecord& asked) {
    assert(asked.options && "the dialog edits a transfer's options");
    ForeignFileOptions& options = *asked.options;
    ImportExportRecord record;
    // The runner deletes the dialog; its values stay in the record.
    if (RunModalDialog(new ImportExportDialog(options, name, &record), 1) != kIdOk) return kDialogCancel;
    // Reached only after OK; a cancelled dialog returns earlier and the transfer's options stay as
    // they were.
    options.FromImportExportDialog(record);
    return kDialogOk;
}

// --- the text import dialog ------------------------------------------------------------

class AsciiImportDialog : public TDialog {
public:
    // The values go to the edited copy of the options, which the caller keeps.
    AsciiImportDialog(const ForeignFileOptions& options, const char* templateName, ForeignFileOptions* edited)
        : TDialog(nullptr, templateName), options_(options), edited_(*edited) {
        // Fills the edited copy, not the options themselves, so the default sample is lost with
        // the copy if the user cancels.
        if (edited_.sampleText.empty()) edited_.sampleText = ReadSampleText();
    }

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        SetCaption("ASCII Text Import");
        // The preview is only displayed: it is missing from the exchange tables, so nothing typed
        // there comes back.
        SetControlText(kPreviewEdit, options_.preview);
        // UpdateEnabled looks at the check boxes, not at the options, so it has to follow the
        // loading of their values.
        UpdateEnabled();
        return result;
    }

    bool DoDataExchange(bool save) override {
        // Each table pairs a control with the field it edits, and both directions of the exchange
        // walk the same tables. A new check, text or count therefore needs just one row.
        struct Check {
            int id;
            int* field;
        };
        const Check checks[] = {
            {kManyAsOneCheck, &edited_.manyAsOne}, {kTabCheck, &edited_.tab},
            {kCommaCheck, &edited_.comma},         {kSpaceCheck, &edited_.space},
            {kAlphaCheck, &edited_.letters},       {kCustomCheck, &edited_.custom},
            {kRectangleCheck, &edited_.rectangular}, {kSingleQuoteCheck, &edited_.singleQuote},
            {kDropStringsCheck, &edited_.dropStrings}, {kNegativeParenCheck, &edited_.parenNegate},
            {kCommasCheck, &edited_.allowCommas},
        };
        struct Text {
            int id;
            std::string* field;
        };
        const Text texts[] = {
            {kAsciiNamesEdit, &edited_.names}, {kSampleEdit, &edited_.sampleText},
            {kCustomEdit, &edited_.customChars}, {kCommentEdit, &edited_.commentChars},
            {kNaTextEdit, &edited_.naText}, {kCurrencyEdit, &edited_.currencyChars},
        };
        struct Count {
            int id;
            int* field;
        };
        const Count counts[] = {
            {kSkipColumnsEdit, &edited_.skipColumns}, {kSkipRowsEdit, &edited_.skipRows},
            {kHeaderLinesEdit, &edited_.namesInFile},
        };
        if (!save) {
            SetControlValue(kByObservationRadio, edited_.byObservation);
            SetControlValue(kByRowsRadio, !edited_.byObservation);
            SetControlValue(kByCrossSectionRadio, edited_.byCrossSection);
            SetControlValue(kByDateRadio, !edited_.byCrossSection);
            for (const Check& c : checks) SetControlValue(c.id, *c.field != 0);
            for (const Text& t : texts) SetControlText(t.id, *t.field);
            for (const Count& c : counts) SetControlText(c.id, std::to_string(*c.field));
            return true;
        }
        edited_.byObservation = Control(kByObservationRadio).value != 0;
        edited_.byCrossSection = Control(kByCrossSectionRadio).value != 0;
        // Saving reduces a flag to 0 or 1, so a field that held another nonzero value comes back
        // as 1.
        for (const Check& c : checks) *c.field = Control(c.id).value != 0;
        for (const Text& t : texts) *t.field = ControlText(t.id);
        // An empty edit or one without a leading number gives 0, and trailing text is ignored:
        // "12abc" gives 12.
        for (const Count& c : counts) *c.field = std::atoi(ControlText(c.id).c_str());
        // Names upper-cased; the sample upper-cased outside quotes.
        edited_.names = UpperAscii(edited_.names);
        // Quoted text may be compared with data by case, so it is kept: if name="abc" becomes IF
        // NAME="abc".
        vstring sampleText;
        sampleText.AssignUpperOutsideQuotes(edited_.sampleText.c_str());
        edited_.sampleText = sampleText.c_str();
        // A negative header count is taken by its size, -2 becoming 2. This must precede the test
        // for namesFromFile below, which asks for a count above 0.
        if (edited_.namesInFile < 0) edited_.namesInFile = -edited_.namesInFile;
        // Tells a number of series from a list of names. With one header line, "12" sets
        // namesFromFile, while "GDP CPI" or an empty edit does not.
        bool count = !edited_.names.empty();
        for (char c : edited_.names)
            if (!std::isdigit(static_cast<unsigned char>(c)) && c != ' ') count = false;
        edited_.namesFromFile = edited_.namesInFile > 0 && count;
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Only these two checks control the state of other edits; changes elsewhere need no
        // refresh.
        if (control.id == kCustomCheck || control.id == kRectangleCheck) UpdateEnabled();
    }

    bool OnCommand(int id) override {
        switch (id) {
        case kCurrentSampleButton: SetControlText(kSampleEdit, CurrentSampleText()); return true;
        case kWorkfileRangeButton: SetControlText(kSampleEdit, WorkfileRangeText()); return true;
        case kToEndButton: SetControlText(kSampleEdit, ToEndOfRangeText()); return true;
        default: return TDialog::OnCommand(id);
        }
    }

private:
    // The custom characters only while Custom is checked; the rectangle's
    // edits only while the rectangle is.
    void UpdateEnabled() {
        // Disabling an edit does not exclude it from the exchange: DoDataExchange still saves its
        // text while the check is off.
        EnableControl(kCustomEdit, Control(kCustomCheck).value != 0);
        const int rectangle = Control(kRectangleCheck).value != 0;
        for (int id : {kSkipColumnsEdit, kSkipRowsEdit, kCommentEdit}) EnableControl(id, rectangle);
    }

    const ForeignFileOptions& options_;
    ForeignFileOptions& edited_;
};

int RunAsciiImportDialog(const char* name, ForeignFileDialogRecord& asked) {
    assert(asked.options && "the dialog edits a transfer's options");
    ForeignFileOptions& options = *asked.options;
    // The dialog works on a full copy, which replaces the options in one assignment after OK.
    // Fields without a control pass through unchanged, and a cancelled dialog leaves the original
    // untouched.
    ForeignFileOptions edited = options;
    if (RunModalDialog(new AsciiImportDialog(options, name, &edited), 1) != kIdOk) return kDialogCancel;
    options = edited;
    return kDialogOk;
}

}  // namespace

void RegisterForeignFileDialogsWithTheKit() {
    // The three forms differ only in their template, so one runner serves them; the name it
    // receives selects the template for the dialog.
    for (const char* name : {kTemplateOfPool, kTemplateOfGroup, kTemplateOfMatrix})
        RegisterDialogRunner(name, NamedRunner<ForeignFileDialogRecord, RunImportExportDialog>);
    for (const char* name : {"IO_AsciiImportPanel", "IO_AsciiImport", "IO_AsciiImportMatrix"})
        RegisterDialogRunner(name, NamedRunner<ForeignFileDialogRecord, RunAsciiImportDialog>);
}
