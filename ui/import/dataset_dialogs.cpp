// The dataset dialogs of reads: the read sheet with its column and filter
// pages and the table dialog with its preview (their templates are
// templates/dataset_dialogs.dlg).
#include "ui/import/dataset_dialogs.h"

#include <algorithm>

#include <strings.h>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "import/dataset_dialog_records.h"
#include "import/dataset_read.h"
#include "import/dataset_spec.h"
#include "import/dset/dset.h"
#include "import/text_read_preview.h"
#include "import/text_read_spec.h"
#include "ui/import/read_wizard.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/status_bar.h"
#include "workfile/pages/workfile.h"

namespace {

// The template asked for tells a read (DST_READTABLE) from a write.
int RunTableDialog(const char* name, DatasetTableRecord& record) {
    assert(record.dataset && "the table dialog lists an open dataset's tables");
    // Both table templates are registered with this one runner, so the name alone carries the
    // direction; the comparison ignores case, and a name other than DST_READTABLE counts as a
    // write.
    const int read = strcasecmp(name, "DST_READTABLE") == 0 ? 1 : 0;
    // The result lives in this function and the dialog writes into it by reference, so the chosen
    // text can still be read once the dialog has ended.
    DtableDialog::Result result;
    auto* dialog = new DtableDialog(nullptr, *record.dataset, result, read, record.table.c_str());
    const int code = RunModalDialog(dialog, 1);
    // The record is changed only after OK; a cancelled dialog leaves the caller's table text as it
    // was.
    if (code != kIdOk) return kDialogCancel;
    record.table = result.Text();
    return kDialogOk;
}

int RunReadSheet(DatasetReadSheetRecord& record) {
    assert(record.dataset && record.table && "the read sheet edits an open table of a dataset");
    Dataset_r& dataset = *record.dataset;
    Datatable_r& table = *record.table;
    // The pages work on the table's and the dataset's own fields through references, so no choices
    // are copied back after OK. Both objects have to outlive the sheet, because the filter page
    // still writes its text from its destructor.
    TPropertySheet sheet(nullptr, "Table read specification");
    sheet.AddPage(new Data_VarselPage(&sheet, table));
    if (!dataset.mapTableNames.empty()) sheet.AddPage(new Data_MapselPage(&sheet, dataset));
    sheet.AddPage(new Data_ObsselPage(&sheet, table, dataset.spec));
    const int code = sheet.DoModal();
    // The map page stores its choice in the specification the moment the combo changes, so the
    // value is current here whichever button closed the sheet.
    record.mapChoice = dataset.spec.mapChoice;
    return code == kIdOk ? kDialogOk : kDialogCancel;
}

int RunWriteSheet(DatasetWriteSheetRecord& record) {
    assert(record.items && record.spec && "the write sheet edits the items and the specification");
    WriteSheetItems& items = *record.items;
    DatasetSpec& spec = *record.spec;
    TPropertySheet sheet(nullptr, "Write specification");
    sheet.AddPage(new Data_SerselPage(&sheet, items));
    if (!items.mapNames.empty()) sheet.AddPage(new Data_ValMapselPage(&sheet, items, spec));
    sheet.AddPage(new Data_SmplPage(&sheet, spec));
    // The options page reads the map choice that the map page leaves in the same specification, so
    // the two are added under the same condition.
    if (!items.mapNames.empty()) sheet.AddPage(new Data_optionPage(&sheet, spec));
    return sheet.DoModal() == kIdOk ? kDialogOk : kDialogCancel;
}

int RunTextReadWizard(TextReadWizardRecord& record) {
    TextReadSpec spec;
    spec.Reset(record.format);
    TextReadPreview preview(record.dataset);
    if (!RunReadWizard(preview, spec, nullptr)) return kDialogCancel;
    // The options text is written only when the wizard is accepted; a cancelled wizard leaves the
    // record untouched.
    record.options = WriteTextReadSpec(spec, 0).c_str();
    return kDialogOk;
}

}  // namespace

// --- the column list -------------------------------------------------------------------

void CListCtrl_Dtable::Fill(Datatable_r& table, std::vector<unsigned char>* selection) {
    // Rows and types_ are built in step, one entry per column even when a column cannot be
    // described, because item numbers of the list index types_ later on.
    std::vector<std::vector<std::string>> rows;
    types_.clear();
    const int n = table.ColumnCount();
    for (int i = 0; i < n; ++i) {
        std::string name, label;
        DsVarFormat format{};
        if (!table.ColumnInfo(i, &name, &label, nullptr, &format)) {
            // A column that cannot be described keeps its cells unfilled.
            rows.push_back({"", "", ""});
            // Type 0 keeps the row out of SelectByPattern, which takes types 1 to 3 only.
            types_.push_back(0);
            continue;
        }
        int type = 0, width = 0;
        DsDecodeVarFormat(&type, &width, &format);
        // Long text is told from fixed text by the element type, not by the width. A fixed text of
        // width 12 shows as "Char(12)", one without a known width as "Char(?)", and a type that is
        // not text, number or date as "Binary".
        std::string typeText = type == kDsTypeText && format.type == kDsElemLongText ? "Text"
                               : type == kDsTypeText ? "Char(" + (width > 0 ? std::to_string(width) : std::string("?")) + ")"
                               : type == kDsTypeNumber ? "Num"
                               : type == kDsTypeDate   ? "Date"
                                                       : "Binary";
        rows.push_back({name, typeText, label});
        types_.push_back(type);
    }
    SetRows(std::move(rows));
    // The pointer is kept for SortOrder, so the table must stay alive until the list is refilled
    // or told to forget it. A negative column count gives an empty list with no table.
    table_ = n >= 0 ? &table : nullptr;
    // Resizing keeps the marks already made and adds zeros for new columns: marks {1, 0} over
    // three columns become {1, 0, 0}. It comes before SetChecks so that the vector has one byte
    // per row when the list receives it.
    if (selection) selection->resize(static_cast<size_t>(std::max(n, 0)), 0);
    // The test looks the type up in types_ when it is called, so types_ has to go on matching the
    // rows. Binary columns and columns that could not be described fail it.
    SetChecks(selection, [this](int item) {
        const int type = types_[static_cast<size_t>(item)];
        return type == kDsTypeText || type == kDsTypeNumber || type == kDsTypeDate;
    });
}

void CListCtrl_Dtable::FillRows(const std::vector<std::string>& names, const std::vector<int>& types,
                                const std::vector<std::string>& descriptions, std::vector<unsigned char>* selection) {
    // Types and descriptions may be shorter than the names; the missing cells stay blank.
    std::vector<std::vector<std::string>> rows;
    for (size_t k = 0; k < names.size(); ++k) {
        const int type = k < types.size() ? types[k] : 0;
        rows.push_back({names[k], type == kDsTypeText ? "Alpha" : type == kDsTypeDate ? "Date" : type ? "Num" : "",
                        k < descriptions.size() ? descriptions[k] : ""});
    }
    types_ = types;
    // Rows without a given type count as type 2, which answers to the numeric box in
    // SelectByPattern; types beyond the last name are dropped.
    types_.resize(names.size(), 2);
    // These rows have no table behind them, so SortOrder refuses them from here on.
    table_ = nullptr;
    SetRows(std::move(rows));
    if (selection) selection->resize(names.size(), 0);
    SetChecks(selection, nullptr);
}

bool CListCtrl_Dtable::SortOrder(int column, bool ascending, std::vector<int>* order) {
    // False means that no order was produced and the caller's vector is untouched: there is no
    // open table, or the column is not one of the three shown.
    if (!table_ || !table_->handle || column < 0 || column > 2) return false;
    order->assign(static_cast<size_t>(RowCount()), 0);
    if (DsGetVarSortOrder(table_->handle, order->data(), RowCount(), column, ascending ? 0 : 1) != 0) {
        // The library's complaint is told; the rows stay in the table's order.
        ReportDatasetError(-1);
        // The identity order replaces whatever the failed call may have left, so three rows come
        // back as 0, 1, 2 and the result is still usable.
        for (int k = 0; k < RowCount(); ++k) (*order)[static_cast<size_t>(k)] = k;
    }
    return true;
}

// The caption is lowered and gets an "s" only for a total of two or more, and only if it does not
// end in one: 2, 5 and "Variable" give "2 of 5 variables selected", while "Series" stays "series".
std::string SelectionCountText(int selected, int total, const std::string& caption) {
    std::string word = LowerAscii(caption);
    if (total >= 2 && (word.empty() || word.back() != 's')) word += "s";
    return std::to_string(selected) + " of " + std::to_string(total) + " " + word + " selected";
}

// --- list pages ----------------------------------------------------------------------

Data_selPage::Data_selPage(TPropertySheet* sheet, const char* templateName, const std::string& caption)
    : TPropertyPage(sheet, templateName), caption_(caption) {}

// Derived pages insert their columns and fill list_ before calling this, since the list is
// displayed here. They adjust captions and visibility afterwards, because this method sets the
// caption and hides the map choice.
int Data_selPage::OnInitDialog() {
    TPropertyPage::OnInitDialog();
    SetControlText(kDsetCaption, caption_);
    SetControlText(kDsetPattern, "*");
    SetControlTextLimit(kDsetPattern, 2048);
    ShowControl(kDsetMapChoice, kShowHide);
    RefreshList();
    return 1;
}

// Type n owns bit n - 1, the layout SelectByPattern tests against: numeric and dates ticked
// together give 2 + 4 = 6.
int Data_selPage::TypeMask() const {
    int mask = 0;
    if (Control(kDsetAlphaBox).value) mask |= 1;
    if (Control(kDsetNumericBox).value) mask |= 2;
    if (Control(kDsetDatesBox).value) mask |= 4;
    return mask;
}

void Data_selPage::RefreshList() {
    SetControlItems(kDsetList, list_.DisplayLines());
    UpdateCountText();
}

void Data_selPage::UpdateCountText() {
    SetControlText(kDsetCount, SelectionCountText(list_.CheckedCount(), list_.RowCount(), caption_));
}

void Data_selPage::SelectByPattern(int mode) {
    const std::string patterns = ControlText(kDsetPattern);
    // A blank pattern changes nothing, rather than clearing or marking the whole list.
    if (patterns.find_first_not_of(' ') == std::string::npos) return;
    const int mask = TypeMask();
    for (int item = 0; item < list_.RowCount(); ++item) {
        const int type = list_.Types()[static_cast<size_t>(item)];
        // The range test comes first so that the shift is never negative. For a date, type 3, the
        // bit is 1 << 2 = 4, so the row is passed over unless the dates box is ticked.
        if (type < 1 || type > 3 || !(mask & (1 << (type - 1)))) continue;
        if (!MatchesPatternList(list_.Cell(item, 0), patterns)) continue;
        // Only matching rows are touched, so successive patterns add to or take from the marks
        // already there. Mode 1 marks and the other mode clears.
        list_.SetCheck(item, mode == 1);
    }
    RefreshList();
}

bool Data_selPage::OnCommand(int id) {
    if (id == kDsetSelect || id == kDsetUnselect) {
        SelectByPattern(id == kDsetSelect ? 1 : 2);
        return true;
    }
    return TPropertyPage::OnCommand(id);
}

void Data_selPage::OnControlChanged(const DialogControl& control) {
    // The reported value is a position in the displayed list, which ItemAt turns into the item
    // that is toggled. The range test drops a report without a selected row.
    if (control.id == kDsetList && control.value >= 0 && control.value < list_.RowCount()) {
        // A click on a row turns its box.
        list_.ToggleCheck(list_.ItemAt(control.value));
        RefreshList();
    } else if (control.id == kDsetPattern) {
        // The buttons follow the same blank test that makes SelectByPattern return early.
        const bool any = control.text.find_first_not_of(' ') != std::string::npos;
        EnableControl(kDsetSelect, any);
        EnableControl(kDsetUnselect, any);
    }
}

Data_VarselPage::Data_VarselPage(TPropertySheet* sheet, Datatable_r& table)
    : Data_selPage(sheet, "DST_VARIABLES", "Variable"), table_(table) {}

int Data_VarselPage::OnInitDialog() {
    list_.InsertColumn("Variable", 100);
    list_.InsertColumn("Type", 60);
    list_.InsertColumn("Description", 160);
    // The list marks the table's own selection vector, so the choice is in the table without a
    // copying step when the sheet closes.
    selection_ = &table_.selected;
    list_.Fill(table_, selection_);
    // Filling may leave an error pending from a column that could not be described; the page shows
    // what it has and drops the error.
    ClearError();
    Data_selPage::OnInitDialog();
    ShowControl(kDsetSeriesLink, kShowHide);
    ShowControl(kDsetAlphaLink, kShowHide);
    // With all three boxes ticked the mask is 7, so a pattern reaches text, numeric and date
    // columns until the user narrows it.
    SetControlValue(kDsetNumericBox, 1);
    SetControlValue(kDsetAlphaBox, 1);
    SetControlValue(kDsetDatesBox, 1);
    return 1;
}

Data_SerselPage::Data_SerselPage(TPropertySheet* sheet, WriteSheetItems& items)
    : Data_selPage(sheet, "DST_VARIABLES", "Series"), items_(items) {}

int Data_SerselPage::OnInitDialog() {
    list_.InsertColumn("Series", 100);
    list_.InsertColumn("Type", 60);
    list_.InsertColumn("Description", 160);
    // Dates are numeric series here.
    std::vector<int> types = items_.seriesTypes;
    // The dates box is hidden on this page, so dates have to answer to the numeric box. The change
    // is made on a copy, which leaves the caller's types as they were, and before FillRows takes
    // the types over.
    for (int& type : types)
        if (type == kDsTypeDate) type = kDsTypeNumber;
    list_.FillRows(items_.seriesNames, types, items_.seriesDescriptions, &items_.seriesMarks);
    Data_selPage::OnInitDialog();
    ShowControl(kDsetDatesBox, kShowHide);
    SetControlValue(kDsetNumericBox, 1);
    SetControlValue(kDsetAlphaBox, 1);
    SetControlText(kDsetCaption, "Series");
    SetControlText(kDsetHint,
                   "To update the selected series, enter a list of names or patterns (example: 'SER01 B*  C?  *D')");
    SetControlText(kDsetTypeGroup, "Apply the update to series that are:");
    return 1;
}

void Data_SerselPage::OnControlChanged(const DialogControl& control) { Data_selPage::OnControlChanged(control); }

Data_BaseMapselPage::Data_BaseMapselPage(TPropertySheet* sheet, std::vector<std::string>& names,
                                         std::vector<unsigned char>& marks, DatasetSpec& spec, bool read)
    : Data_selPage(sheet, "DST_MAPS", "Maps"), names_(names), marks_(marks), spec_(spec), read_(read) {}

// Read and write share this page; they differ in the vectors and specification passed in and in
// the caption. The marks go straight into the vector given to the constructor.
int Data_BaseMapselPage::OnInitDialog() {
    list_.InsertColumn("Name", 100);
    list_.InsertColumn("Description", 160);
    list_.FillRows(names_, std::vector<int>(names_.size(), 2), {}, &marks_);
    Data_selPage::OnInitDialog();
    // This follows the base initialisation, which hides the map choice that is shown again just
    // below.
    for (int id : {kDsetNumericBox, kDsetAlphaBox, kDsetDatesBox, kDsetSeriesLink, kDsetAlphaLink, kDsetTypeGroup})
        ShowControl(id, kShowHide);
    ShowControl(kDsetMapChoice, kShowNormal);
    SetControlText(kDsetCaption, read_ ? "Read maps:" : "Write maps:");
    SetControlItems(kDsetMapChoice, {"Attached to selected series", "None", "All", "Selected from list"});
    // The stored choice is the position in this list: 0 attached, 1 none, 2 all, 3 from the list.
    // Reordering the items would change the meaning of the specification, and ShowChoice and the
    // options page test the same numbers.
    SetControlValue(kDsetMapChoice, spec_.mapChoice);
    ShowChoice();
    return 1;
}

void Data_BaseMapselPage::ShowChoice() {
    const bool fromList = spec_.mapChoice == 3;
    ShowControl(kDsetList, fromList ? kShowNormal : kShowHide);
    EnableControl(kDsetCount, fromList);
    EnableControl(kDsetPattern, fromList);
    const bool any = ControlText(kDsetPattern).find_first_not_of(' ') != std::string::npos;
    // The buttons need both the list choice and a pattern that is not blank, so returning to the
    // list restores them according to the text still in the edit.
    EnableControl(kDsetSelect, fromList && any);
    EnableControl(kDsetUnselect, fromList && any);
}

void Data_BaseMapselPage::OnControlChanged(const DialogControl& control) {
    if (control.id == kDsetMapChoice && control.value >= 0) {
        // The choice is stored at once, so the options page finds it as soon as it is activated.
        spec_.mapChoice = control.value;
        ShowChoice();
        return;
    }
    Data_selPage::OnControlChanged(control);
}

Data_MapselPage::Data_MapselPage(TPropertySheet* sheet, Dataset_r& dataset)
    : Data_BaseMapselPage(sheet, dataset.mapTableNames, dataset.mapSelected, dataset.spec, true) {}

Data_ValMapselPage::Data_ValMapselPage(TPropertySheet* sheet, WriteSheetItems& items, DatasetSpec& spec)
    : Data_BaseMapselPage(sheet, items.mapNames, items.mapMarks, spec, false) {}

Data_SmplPage::Data_SmplPage(TPropertySheet* sheet, DatasetSpec& spec) : TPropertyPage(sheet, "DST_SAMPLE"), spec_(spec) {}

Data_SmplPage::~Data_SmplPage() {
    // Only an initialised page has the text in its control; without the test, a page that was
    // never set up could replace the stored sample with an empty one. The specification has to
    // outlive the page.
    if (IsInitialised()) spec_.sampleText.AssignFromChars(ControlText(kDsetSampleEdit).c_str());
}

int Data_SmplPage::OnInitDialog() {
    TPropertyPage::OnInitDialog();
    SetControlTextLimit(kDsetSampleEdit, 5096);
    SetControlText(kDsetSampleEdit, spec_.sampleText.c_str());
    return 1;
}

Data_optionPage::Data_optionPage(TPropertySheet* sheet, DatasetSpec& spec)
    : TPropertyPage(sheet, "DST_OPTIONS"), spec_(spec) {}

int Data_optionPage::OnInitDialog() {
    TPropertyPage::OnInitDialog();
    // One stored flag drives a pair of opposite buttons, and the map type drives three: 0 numeric,
    // 1 character, 2 both.
    SetControlValue(kDsetWriteLabels, spec_.writeLabels != 0);
    SetControlValue(kDsetWriteValues, spec_.writeLabels == 0);
    SetControlValue(kDsetMapNumeric, spec_.mapType == 0);
    SetControlValue(kDsetMapCharacter, spec_.mapType == 1);
    SetControlValue(kDsetMapBoth, spec_.mapType == 2);
    return 1;
}

bool Data_optionPage::OnSetActive() {
    // The test is repeated on each activation because the choice may have changed on the map page
    // meanwhile. Only "All" and "Selected from list" enable these controls.
    const bool maps = spec_.mapChoice == 2 || spec_.mapChoice == 3;
    for (int id : {kDsetWriteLabels, kDsetWriteValues, kDsetMapNumeric, kDsetMapCharacter, kDsetMapBoth})
        EnableControl(id, maps);
    return true;
}

bool Data_optionPage::OnKillActive() {
    spec_.writeLabels = Control(kDsetWriteLabels).value ? 1 : 0;
    // Numeric is the fallback when neither of the other two buttons is set, so a value from 0 to 2
    // is always stored.
    spec_.mapType = Control(kDsetMapCharacter).value ? 1 : Control(kDsetMapBoth).value ? 2 : 0;
    return true;
}

Data_ObsselPage::Data_ObsselPage(TPropertySheet* sheet, Datatable_r& table, DatasetSpec& spec)
    : TPropertyPage(sheet, "DST_OBS"), table_(table), spec_(spec) {}

// The text goes back into the specification when the page goes, so the
// filter holds after the sheet closes.
Data_ObsselPage::~Data_ObsselPage() {
    if (IsInitialised()) spec_.selection.AssignFromChars(ControlText(kDsetFilterEdit).c_str());
}

int Data_ObsselPage::OnInitDialog() {
    TPropertyPage::OnInitDialog();
    SetControlTextLimit(kDsetFilterEdit, 5096);
    SetControlText(kDsetFilterEdit, spec_.selection.c_str());
    preview_.InsertColumn("Name", 100);
    preview_.InsertColumn("Type", 60);
    preview_.InsertColumn("Description", 160);
    // No selection vector is passed, so this list is for viewing only and leaves the table's marks
    // alone.
    preview_.Fill(table_, nullptr);
    ClearError();
    SetControlItems(kDsetFilterPreview, preview_.DisplayLines());
    return 1;
}

// --- the table dialog -----------------------------------------------------------------

DtableDialog::DtableDialog(TBaseWindow* owner, Dataset& dataset, Result& result, int read, const char* table)
    : TDialog(owner, read ? "DST_READTABLE" : "DST_WRITETABLE"), dataset_(dataset), result_(result), read_(read) {
    std::string text = table ? table : "";
    // The placeholder text stands for no table name and must not reach the edit or be opened as a
    // table.
    if (text == "<data table>") text.clear();
    result_.editText = text;
}

DtableDialog::~DtableDialog() = default;

int DtableDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    previewList_.InsertColumn(read_ ? "Name" : "Column", 100);
    previewList_.InsertColumn("Type", 60);
    previewList_.InsertColumn("Description", read_ ? 180 : 165);
    tables_.clear();
    std::vector<int> indices;  // of the listed tables among all the dataset's
    const int shown = std::min(dataset_.tableCount, 32767);
    for (int i = 0; i < shown; ++i) {
        std::string name, description;
        int kind = 0;
        // Listing stops at the first table that cannot be described; those before it stay
        // available.
        if (!dataset_.GetTableInfo(i, &name, &description, &kind)) break;
        if (kind == 0 || kind == 2) {
            tables_.push_back(name);
            indices.push_back(i);
        }
    }
    ClearError();
    std::string status = "Dataset contains " + std::to_string(dataset_.tableCount) + " table" +
                         (dataset_.tableCount > 1 ? "s" : "");
    if (dataset_.tableCount > 32767) status += ": displaying first 32767tables";
    ShowStatusMessage(status.c_str());
    SetControlItems(kDtableCombo, tables_);
    int defaultTable = 0;
    // If the library cannot name a default, table 0 is looked for instead.
    if (dataset_.handle && DsGetDefaultTable(dataset_.handle, &defaultTable) != 0) defaultTable = 0;
    if (!tables_.empty()) {
        // The default table is counted among all tables, maps included.
        const auto at = std::find(indices.begin(), indices.end(), defaultTable);
        // The combo counts listed tables only, so the default has to be translated. With tables 0
        // to 3 and table 1 left out, indices is {0, 2, 3}, and default 2 selects entry 1. A
        // default that is not listed selects the first entry.
        SetControlValue(kDtableCombo, at == indices.end() ? 0 : static_cast<int>(at - indices.begin()));
        // The result is filled here directly, so that the first preview and an immediate OK have a
        // table name without any change of the combo.
        result_.comboText = tables_[static_cast<size_t>(Control(kDtableCombo).value)];
        SetControlText(kDtableCombo, result_.comboText);
    }
    SetControlTextLimit(kDtableEdit, 8192);
    // A read starts from the list of existing tables, a write from a typed name.
    result_.listMode = read_ ? 1 : 0;
    // A write without a given name proposes the active page's name in lower case; with no page the
    // name stays empty.
    if (!read_ && result_.editText.empty()) {
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        if (page) result_.editText = LowerAscii(page->GetNameChars());
    }
    SetControlText(kDtableEdit, result_.editText);
    SetControlValue(kDtableListMode, result_.listMode);
    SetControlValue(kDtableTextMode, !result_.listMode);
    // This comes last because it enables the controls by the mode and previews the text, both of
    // which must be settled by then.
    ApplyMode();
    return 1;
}

void DtableDialog::ApplyMode() {
    EnableControl(kDtableCombo, result_.listMode);
    EnableControl(kDtableEdit, !result_.listMode);
    // Calling with no buffer only asks whether a query can be built, and 0 means it can. In list
    // mode, or without a handle, the library is not asked.
    EnableControl(kDtableBuildQuery,
                  !result_.listMode && dataset_.handle && DsBuildSqlQuery(dataset_.handle, nullptr, 0) == 0);
    // A refused probe may leave its message in the library, and RefreshPreview would otherwise be
    // able to show it as the reason a table did not open.
    DsClearError();
    RefreshPreview();
}

bool DtableDialog::OnCommand(int id) {
    // OK takes the edit as it stands, though the typing never rested.
    if (id == kIdOk) FireTimer();
    if (id == kDtableBuildQuery) {
        char query[8192] = {};
        if (DsBuildSqlQuery(dataset_.handle, query, sizeof query) == 0) {
            // The query replaces the typed text and is previewed at once, without waiting for the
            // timer. If building fails, the edit keeps its contents.
            result_.editText = query;
            SetControlText(kDtableEdit, query);
            RefreshPreview();
        } else {
            DsClearError();
        }
        return true;
    }
    return TDialog::OnCommand(id);
}

void DtableDialog::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kDtableListMode:
        case kDtableTextMode:
            // Either button may report being set or cleared, so both cases reduce to one flag: the
            // text button at 1 gives list mode 0, at 0 it gives list mode 1. Both buttons are then
            // rewritten to stay opposite.
            result_.listMode = control.id == kDtableListMode ? control.value : !control.value;
            SetControlValue(kDtableListMode, result_.listMode);
            SetControlValue(kDtableTextMode, !result_.listMode);
            ApplyMode();
            break;
        case kDtableCombo:
            if (control.value >= 0 && control.value < static_cast<int>(tables_.size())) {
                result_.comboText = tables_[static_cast<size_t>(control.value)];
                RefreshPreview();
            }
            break;
        case kDtableEdit:
            // The preview follows once the typing rests.
            timerPending_ = true;
            break;
        default: break;
    }
}

void DtableDialog::FireTimer() {
    // Without pending typing the stored text stands, so OK can call this at any time.
    if (!timerPending_) return;
    timerPending_ = false;
    result_.editText = ControlText(kDtableEdit).substr(0, 8192);
    RefreshPreview();
}

void DtableDialog::RefreshPreview() {
    // The list must drop its pointer before the table it points to is destroyed on the next line.
    previewList_.ForgetTable();
    preview_.reset();
    const std::string text = result_.Text();
    auto table = std::make_unique<Datatable_r>(dataset_);
    // Empty text is not opened; it takes the path below that clears the preview, without a status
    // message.
    bool opened = !text.empty() && table->Open(text, 0, 0);
    if (opened) {
        previewList_.Fill(*table, nullptr);
        // A table that opens but fails while its columns are read counts as not opened.
        opened = !ErrorPending();
    }
    if (!opened) {
        if (!text.empty()) {
            // The library's message, at most 100 characters, to the status bar.
            char message[256] = {};
            int code = 0;
            DsGetErrMsg(message, sizeof message, &code);
            std::string shown = message;
            if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z') shown[0] = static_cast<char>(shown[0] - 32);
            // A message of 120 characters becomes its first 97 and three dots, exactly 100; one of
            // 100 or fewer is shown whole.
            if (shown.size() > 100) shown = shown.substr(0, 97) + "...";
            ShowStatusMessage(shown.c_str());
        }
        // The program's error and the library's are separate states, and both are cleared so that
        // a failed preview is not reported again by a later operation.
        ClearError();
        DsClearError();
        previewList_.DeleteAllItems();
        SetControlItems(kDtablePreview, {});
        EnableControl(kDtableGroup, 0);
        SetControlText(kDtableCount, "");
        return;
    }
    // The dialog takes ownership because the list still points to this table. Moving the pointer
    // leaves the table at the same address.
    preview_ = std::move(table);
    SetControlItems(kDtablePreview, previewList_.DisplayLines());
    const int n = previewList_.RowCount();
    SetControlText(kDtableCount, n > 0 ? std::to_string(n) + " columns found" : "");
    EnableControl(kDtableGroup, 1);
}

void RegisterDatasetDialogsWithTheKit() {
    // Both names lead to one runner, which is handed the name and works out the direction from it;
    // the sheets below each have a runner of their own.
    RegisterDialogRunner("DST_READTABLE", NamedRunner<DatasetTableRecord, RunTableDialog>);
    RegisterDialogRunner("DST_WRITETABLE", NamedRunner<DatasetTableRecord, RunTableDialog>);
    RegisterSheetRunner("Table read specification", TypedRunner<DatasetReadSheetRecord, RunReadSheet>);
    RegisterSheetRunner("ASCII Read", TypedRunner<TextReadWizardRecord, RunTextReadWizard>);
    RegisterSheetRunner("Write specification", TypedRunner<DatasetWriteSheetRecord, RunWriteSheet>);
}
