// The sort order, table file save, cell comment and new series dialogs of
// the spreadsheet views and tables.
#include "ui/views/table_view_dialogs.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/file_prompt_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph_templates.h"
#include "output/views/table_dialog_records.h"
#include "ui/graph/graph_sort_dialog.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/views/group_report_dialogs.h"

namespace {

// Stands first in the key lists of both sorts, so list position 0 means observation order and
// series names start at position 1.
constexpr const char* kObservationOrder = "<Observation Order>";
// The two direction values are positions in the list that Directions() returns, so the constants
// and that list must keep the same order.
constexpr int kDescending = 0;
constexpr int kAscending = 1;
constexpr int kNaTextLimit = 99;

std::vector<std::string> Directions() { return {"Descending", "Ascending"}; }

// --- the series sort ------------------------------------------------------------------

// The code is key * 2 + ascending: key 0 observation order, 1 the values.
class SeriesSortDialog : public TDialog {
public:
    // The name is copied into the dialog, but code points at the caller's integer, which must
    // outlive the dialog.
    SeriesSortDialog(const std::string& name, int* code) : TDialog(nullptr, "SERIES_SORT"), name_(name), code_(code) {}

    // The controls are filled here from *code_, which leaves the load pass of DoDataExchange
    // nothing to do.
    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        SetControlItems(kSortKeyCombo, {kObservationOrder, name_});
        SetControlItems(kSortDirectionCombo, Directions());
        // Code 3 is 1 * 2 + 1, so it shows the series name with Ascending; code 0 shows
        // observation order with Descending.
        SetControlValue(kSortKeyCombo, *code_ >= 2 ? 1 : 0);
        SetControlValue(kSortDirectionCombo, (*code_ & 1) ? kAscending : kDescending);
        return result;
    }

    bool DoDataExchange(bool save) override {
        if (!save) return true;
        // A combo without a selection (a negative value) counts as observation order.
        const int key = Control(kSortKeyCombo).value > 0 ? 1 : 0;
        *code_ = key * 2 + (Control(kSortDirectionCombo).value == kAscending ? 1 : 0);
        return true;
    }

private:
    std::string name_;
    int* code_;
};

// What RunDialogOnCopy answered, as the host's code.
int Ended(int ok) { return ok ? kDialogOk : kDialogCancel; }

int RunSeriesSortDialog(SeriesSortRecord& record) {
    const std::string& name = record.seriesName;
    // The dialog works through the edited pointer and writes to it in its save pass; Ended then
    // turns the outcome into the host's code.
    return Ended(RunDialogOnCopy(record.code, [&](int* edited) { return new SeriesSortDialog(name, edited); }));
}

// --- the group sort -----------------------------------------------------------------------

class GrpSortDialog : public TDialog {
public:
    // The member names are copied, while keys stays the caller's object: it is read when the
    // dialog opens and written in the save pass.
    GrpSortDialog(const std::vector<std::string>& members, GroupSortKeys* keys)
        : TDialog(nullptr, "GROUP_SORT"), members_(members), keys_(keys) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // Item 0 is observation order, so a member's list position equals its key number, counted
        // from 1. The save pass relies on this when it takes combo values as keys.
        std::vector<std::string> items{kObservationOrder};
        items.insert(items.end(), members_.begin(), members_.end());
        const int keys[3] = {keys_->key1, keys_->key2, keys_->key3};
        for (int n = 0; n < 3; ++n) {
            SetControlItems(KeyCombo(n), items);
            SetControlItems(DirectionCombo(n), Directions());
            // The sign of a key holds its direction and the magnitude its member: 3 is the third
            // member descending, -3 the same member ascending.
            const int member = std::abs(keys[n]);
            // A key beyond the list falls back to observation order. With two members the list has
            // three items, so key 3 shows item 0.
            SetControlValue(KeyCombo(n), member < static_cast<int>(items.size()) ? member : 0);
            // Zero can't carry a sign, so a key of observation order takes its direction from the
            // separate observationAscending flag.
            const bool ascending = keys[n] < 0 || (keys[n] == 0 && keys_->observationAscending);
            SetControlValue(DirectionCombo(n), ascending ? kAscending : kDescending);
        }
        // Cleared once the combos have used it. The save pass sets it again just where a key is
        // observation order, so three member keys leave it 0.
        keys_->observationAscending = 0;
        return result;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Observation order as a key makes it the key of the ones after it.
        if (control.id == KeyCombo(0) && control.value == 0) {
            // Ties can't remain after observation order, so later keys would have no effect.
            // Choosing it as the first key with Ascending makes the other two show observation
            // order and Ascending as well. A change of direction alone copies nothing.
            for (int n : {1, 2}) {
                SetControlValue(KeyCombo(n), 0);
                SetControlValue(DirectionCombo(n), Control(DirectionCombo(0)).value);
            }
        } else if (control.id == KeyCombo(1) && control.value == 0) {
            // The same rule one step down: the third key follows the second, and the first is left
            // alone.
            SetControlValue(KeyCombo(2), 0);
            SetControlValue(DirectionCombo(2), Control(DirectionCombo(1)).value);
        }
    }

    bool DoDataExchange(bool save) override {
        if (!save) return true;
        int k[3];
        bool ascending[3];
        for (int n = 0; n < 3; ++n) {
            // A combo without a selection reads as 0, observation order.
            k[n] = Control(KeyCombo(n)).value < 0 ? 0 : Control(KeyCombo(n)).value;
            ascending[n] = Control(DirectionCombo(n)).value == kAscending;
        }
        // Walks the keys in order up to the first that is observation order: member keys before it
        // become negative when ascending, and its own direction goes to the flag. For example,
        // member 2 ascending followed by observation order descending gives key1 = -2, key2 = 0
        // and observationAscending = 0.
        if (k[0] != 0) {
            if (ascending[0]) k[0] = -k[0];
            if (k[1] != 0) {
                if (ascending[1]) k[1] = -k[1];
                if (k[2] != 0) {
                    if (ascending[2]) k[2] = -k[2];
                } else {
                    keys_->observationAscending = ascending[2] ? 1 : 0;
                }
                // Runs after the signs are applied, so it compares member and direction together.
                // Keys 2, 2, 5 become 2, 2, 2, while 2, -2, 5 stay as they are.
                if (k[0] == k[1]) k[2] = k[0];
            } else {
                keys_->observationAscending = ascending[1] ? 1 : 0;
            }
        } else {
            keys_->observationAscending = ascending[0] ? 1 : 0;
        }
        keys_->key1 = k[0];
        keys_->key2 = k[1];
        keys_->key3 = k[2];
        return true;
    }

private:
    // Key and direction ids alternate: the key combos are 1211, 1213 and 1215, and the direction
    // combos 1212, 1214 and 1216.
    static int KeyCombo(int n) { return kGroupSortKeyCombo + 2 * n; }
    static int DirectionCombo(int n) { return kGroupSortDirectionCombo + 2 * n; }

    std::vector<std::string> members_;
    GroupSortKeys* keys_;
};

int RunGroupSortDialog(GroupSortRecord& record) {
    const std::vector<std::string>& members = record.members;
    return Ended(RunDialogOnCopy(record.keys, [&](GroupSortKeys* edited) { return new GrpSortDialog(members, edited); }));
}

// --- the table file save -------------------------------------------------------------------

// List position 0 is CSV (type 4); positions 1 to 3 are types 1 to 3.
int TypeOfPosition(int position) { return position <= 0 ? 4 : position; }
// The inverse of TypeOfPosition for types 1 to 4; any other type shows as CSV at position 0.
int PositionOfType(int type) { return type == 4 ? 0 : (type >= 1 && type <= 3 ? type : 0); }
const char* ExtensionOfType(int type) {
    switch (type) {
        case 1: return ".txt";
        case 2: return ".rtf";
        case 3: return ".htm";
        default: return ".csv";
    }
}

// Where the file name part of a path starts.
size_t FileNameStart(const std::string& path) {
    // Just the forward slash separates directories; a path without one is all file name. A path
    // that ends in a slash gives its own length, which callers test to detect a missing name.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// The path with its file name's extension replaced (or added); the rest of
// the path, and its case, stay as given.
std::string WithExtension(const std::string& path, const char* extension) {
    const size_t name = FileNameStart(path);
    // An empty path or one that ends in a slash has no name to extend and comes back unchanged.
    if (name >= path.size()) return path;
    const size_t dot = path.find_last_of('.');
    // The dot must lie after the first character of the name. "/a.b/table" has its last dot in the
    // directory, so ".csv" is appended, and ".table" becomes ".table.csv" rather than just ".csv".
    const std::string stem = dot != std::string::npos && dot > name ? path.substr(0, dot) : path;
    return stem + extension;
}

// The type a chosen file's extension names, or 0.
int TypeOfExtension(const std::string& path) {
    const size_t name = FileNameStart(path);
    const size_t dot = path.find_last_of('.');
    // A dot in a directory name doesn't count as an extension. Unlike in WithExtension, a dot that
    // starts the name does, so a file called ".csv" gives type 4.
    if (dot == std::string::npos || dot < name) return 0;
    std::string extension = path.substr(dot);
    // Lowers a copy of the extension for the comparison, leaving the path alone. The cast to
    // unsigned char is needed because tolower is undefined for negative values other than EOF.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".csv") return 4;
    if (extension == ".txt") return 1;
    if (extension == ".rtf") return 2;
    if (extension == ".htm" || extension == ".html") return 3;
    return 0;
}

class TabFileOptDialog : public TDialog {
public:
    explicit TabFileOptDialog(TableFileSaveSettings* settings)
        : TDialog(nullptr, "TAB_FILESAVE"), settings_(settings) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        SetControlItems(kTableSaveTypeCombo, {"Comma Separated Value (*.csv)", "Tab Delimited Text-ASCII (*.*)",
                                         "Rich Text Format (*.rtf)", "Web page (*.htm)"});
        SetControlItems(kTableSaveRangeCombo, {"Save entire table", "Save selection"});
        SetControlItems(kTableSaveNumberCombo, {"As displayed", "Full precision"});
        SetControlText(kTableSaveNaEdit, settings_->naText.substr(0, kNaTextLimit));
        SetControlTextLimit(kTableSaveNaEdit, kNaTextLimit);
        Refresh();
        return result;
    }

    void OnControlChanged(const DialogControl& control) override {
        switch (control.id) {
            case kTableSaveTypeCombo:
                // The type is set first because the new extension and the scale below are derived
                // from it.
                settings_->fileType = TypeOfPosition(control.value);
                // Without a file name there is nothing to rename. Otherwise "/a/t.csv" becomes
                // "/a/t.rtf" when rich text is picked.
                if (FileNameStart(settings_->path) < settings_->path.size())
                    settings_->path = WithExtension(settings_->path, ExtensionOfType(settings_->fileType));
                // The text types take no scale. Resetting it to 1.0 puts 100 in the disabled scale
                // box, which passes the range check on save.
                if (settings_->fileType == 1 || settings_->fileType == 4) settings_->scale = 1.0;
                Refresh();
                break;
            // Stored on each change, so that a new type or Browse starts from the path as typed
            // and Refresh doesn't put back an older one.
            case kTableSavePathEdit: settings_->path = control.text; break;
            case kTableSaveRangeCombo: settings_->saveSelection = control.value > 0 ? 1 : 0; break;
            case kTableSaveNumberCombo: settings_->fullPrecision = control.value > 0 ? 1 : 0; break;
            default: break;
        }
    }

    // Browse is handled here without ending the dialog; other commands go to the base class.
    bool OnCommand(int id) override {
        if (id == kTableSaveBrowseButton) {
            Browse();
            return true;
        }
        return TDialog::OnCommand(id);
    }

    bool DoDataExchange(bool save) override {
        if (!save) return true;
        // The first three characters are read as a percentage: "75" gives 0.75. The accepted range
        // is 5 to 200 percent, both ends included. Text that isn't a number reads as 0 and is
        // refused.
        const std::string size = ControlText(kTableSaveScaleEdit).substr(0, 3);
        const double scale = std::atof(size.c_str()) / 100.0;
        if (scale > 2 || scale < 0.05) {
            SetError(kErrorScaleRange);
            ShowError();
            return false;
        }
        settings_->scale = scale;
        settings_->path = ControlText(kTableSavePathEdit);
        // Refuses an empty path or one that ends in a slash. The scale and path have been written
        // to the edited settings by this point, but the NA text has not.
        if (FileNameStart(settings_->path) >= settings_->path.size()) {
            SetError(kErrorTableFileNameMissing);
            ShowError();
            return false;
        }
        settings_->naText = ControlText(kTableSaveNaEdit).substr(0, kNaTextLimit);
        return true;
    }

private:
    // Shows the settings in the controls again after a change of type or a browse. The NA text is
    // left out because it isn't stored until the save pass, so what the user has typed there
    // stays.
    void Refresh() {
        SetControlValue(kTableSaveTypeCombo, PositionOfType(settings_->fileType));
        SetControlText(kTableSavePathEdit, settings_->path);
        SetControlValue(kTableSaveRangeCombo, settings_->saveSelection ? 1 : 0);
        SetControlValue(kTableSaveNumberCombo, settings_->fullPrecision ? 1 : 0);
        SetControlText(kTableSaveScaleEdit, std::to_string(static_cast<int>(settings_->scale * 100)));
        // Rich text and web pages are the types with a scale; for the others the edit and its two
        // labels are disabled.
        const bool picture = settings_->fileType == 2 || settings_->fileType == 3;
        for (int id : {kTableSaveScaleEdit, kTableSaveScaleLabel, kTableSavePercentLabel}) EnableControl(id, picture);
    }

    void Browse() {
        char chosen[1024] = "";
        int choiceKind = 0;
        // A dismissed prompt or an empty answer leaves the type and path untouched.
        if (!PromptForFile(kFilePromptSaveTable, settings_->path.c_str(), settings_->fileType, chosen, sizeof chosen,
                           &choiceKind) ||
            !*chosen)
            return;
        std::string path(chosen);
        // A known extension decides the type, so "t.RTF" switches to type 2 and keeps its
        // spelling. An unknown one gives way to the current type: "t.dat" with type 4 becomes
        // "t.csv".
        const int type = TypeOfExtension(path);
        if (type) settings_->fileType = type;
        else path = WithExtension(path, ExtensionOfType(settings_->fileType));
        // The path keeps its case: on this system another case names another
        // file.
        settings_->path = path;
        Refresh();
    }

    TableFileSaveSettings* settings_;
};

int RunTableFileSaveDialog(TableFileSaveRecord& record) {
    return Ended(RunDialogOnCopy(record.settings, [&](TableFileSaveSettings* edited) { return new TabFileOptDialog(edited); }));
}

// --- the cell comment ----------------------------------------------------------------------

class CellCommentDialog : public TDialog {
public:
    explicit CellCommentDialog(std::string* text) : TDialog(nullptr, "TAB_CELLCOMMENT"), text_(text) {}

    // Called with save false to fill the edit and with save true to read it back. The text is cut
    // to the limit both ways, so a longer stored comment comes back shortened on save.
    bool DoDataExchange(bool save) override {
        if (!save) {
            SetControlTextLimit(kCommentEdit, kCellCommentLimit);
            SetControlText(kCommentEdit, text_->substr(0, kCellCommentLimit));
            return true;
        }
        *text_ = ControlText(kCommentEdit).substr(0, kCellCommentLimit);
        return true;
    }

private:
    std::string* text_;
};

int RunCellCommentDialog(CellCommentRecord& record) {
    return Ended(RunDialogOnCopy(record.text, [&](std::string* edited) { return new CellCommentDialog(edited); }));
}

// --- the series to insert --------------------------------------------------------------------

class InsSeriesDialog : public TDialog {
public:
    explicit InsSeriesDialog(std::string* text) : TDialog(nullptr, "GROUP_INSERTSERIES"), text_(text) {}

    bool DoDataExchange(bool save) override {
        // The helper is given the save flag, so one call serves both loading and storing.
        ExchangeEditString(*this, save, kInsertSeriesEdit, *text_, 0);
        return true;
    }

private:
    std::string* text_;
};

int RunInsertSeriesDialog(InsertSeriesRecord& record) {
    return Ended(RunDialogOnCopy(record.text, [&](std::string* edited) { return new InsSeriesDialog(edited); }));
}

// --- the new series kind ----------------------------------------------------------------------

class GroupExpandTypeDialog : public TDialog {
public:
    // One class serves two templates. HasControl tells whether the template in use has the name
    // edit, and the text is left alone where it doesn't.
    GroupExpandTypeDialog(const char* templateName, std::string* text, int* kind)
        : TDialog(nullptr, templateName), text_(text), kind_(kind) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // The name travels in a buffer of 128 characters.
        if (HasControl(kNewSeriesNameEdit)) {
            SetControlTextLimit(kNewSeriesNameEdit, kNewSeriesNameLimit);
            SetControlText(kNewSeriesNameEdit, text_->substr(0, kNewSeriesNameLimit));
        }
        // A negative kind means none was chosen yet and selects the numeric button.
        SetControlValue(RadioOf(*kind_ < 0 ? kNewSeriesNumeric : *kind_), 1);
        return result;
    }

    // Reacts just to a button that is switched on. The zeros it sets on the other two don't meet
    // the condition, so clearing them can't clear the chosen one.
    void OnControlChanged(const DialogControl& control) override {
        // The three kinds are one group.
        if (control.kind == ControlKind::kRadioButton && control.value)
            for (int id : {kNewSeriesNumericRadio, kNewSeriesDatesRadio, kNewSeriesAlphaRadio})
                if (id != control.id) SetControlValue(id, 0);
    }

    bool OnCommand(int id) override {
        if (id == kCancelAllButton) {
            // Ends with the button's own id, which lets RunNewSeriesDialog tell Cancel All from a
            // plain cancel.
            EndDialog(kCancelAllButton);
            return true;
        }
        return TDialog::OnCommand(id);
    }

    bool DoDataExchange(bool save) override {
        if (!save) return true;
        int kind = kNewSeriesNumeric;
        if (Control(kNewSeriesDatesRadio).value) kind = kNewSeriesDates;
        if (Control(kNewSeriesAlphaRadio).value) kind = kNewSeriesAlpha;
        // A corrected text is added as it stands.
        if (HasControl(kNewSeriesNameEdit) &&
            ControlText(kNewSeriesNameEdit).substr(0, kNewSeriesNameLimit) != text_->substr(0, kNewSeriesNameLimit)) {
            *text_ = ControlText(kNewSeriesNameEdit).substr(0, kNewSeriesNameLimit);
            // An edited name overrides the radio buttons. Both sides are cut to the limit before
            // comparing, so a 130 character text shown as its first 127 doesn't count as edited.
            kind = kNewSeriesKeepText;
        }
        *kind_ = kind;
        return true;
    }

private:
    // Any kind other than dates or alpha maps to the numeric button.
    static int RadioOf(int kind) {
        return kind == kNewSeriesAlpha ? kNewSeriesAlphaRadio
                                       : (kind == kNewSeriesDates ? kNewSeriesDatesRadio : kNewSeriesNumericRadio);
    }

    std::string* text_;
    int* kind_;
};

// Cancel All answers its own button's code.
int RunNewSeriesDialog(const char* templateName, NewSeriesRecord& record) {
    // The dialog edits these locals, and the record is written just on OK, so both ways of
    // cancelling leave it unchanged.
    std::string editedText = record.text;
    int editedKind = record.kind;
    const int answer = RunModalDialog(new GroupExpandTypeDialog(templateName, &editedText, &editedKind), 1);
    if (answer == kIdOk) {
        record.text = editedText;
        record.kind = editedKind;
        return kDialogOk;
    }
    return answer == kCancelAllButton ? kCancelAllButton : kDialogCancel;
}

// --- inserting and deleting observations ---------------------------------------------------

class InsDelObsDialog : public TDialog {
public:
    InsDelObsDialog(const char* templateName, InsertDeleteObsRequest* request)
        : TDialog(nullptr, templateName), request_(request) {}

    bool DoDataExchange(bool save) override {
        if (!save) {
            SetControlText(kInsDelStartLabel, request_->startLabel);
            SetControlTextLimit(kInsDelCountEdit, kInsDelCountLimit);
            SetControlText(kInsDelCountEdit, request_->countText.substr(0, kInsDelCountLimit));
            // The button at offset i stands for method code i, so the ids must stay consecutive.
            // HasControl lets a template leave out methods it doesn't offer.
            for (int i = 0; i < kInsDelMethodCount; ++i)
                if (HasControl(kInsDelMethodRadio + i))
                    SetControlValue(kInsDelMethodRadio + i, i == request_->method ? 1 : 0);
            return true;
        }
        // The count goes back as typed; the caller reads it.
        request_->countText = ControlText(kInsDelCountEdit).substr(0, kInsDelCountLimit);
        // With no button on, the method keeps the value it came with.
        for (int i = 0; i < kInsDelMethodCount; ++i)
            if (HasControl(kInsDelMethodRadio + i) && Control(kInsDelMethodRadio + i).value) request_->method = i;
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // The methods are one choice.
        if (!control.value || control.id < kInsDelMethodRadio || control.id >= kInsDelMethodRadio + kInsDelMethodCount)
            return;
        // Clears the other methods that the template has. A button that goes off is filtered out
        // above, so this doesn't undo the new choice.
        for (int i = 0; i < kInsDelMethodCount; ++i)
            if (kInsDelMethodRadio + i != control.id && HasControl(kInsDelMethodRadio + i))
                SetControlValue(kInsDelMethodRadio + i, 0);
    }

private:
    InsertDeleteObsRequest* request_;
};

int RunInsertDeleteObsDialog(const char* templateName, InsertDeleteObsRecord& record) {
    return Ended(RunDialogOnCopy(record.request, [&](InsertDeleteObsRequest* edited) {
        return new InsDelObsDialog(templateName, edited);
    }));
}

// These templates share InsDelObsDialog and its control ids; registration loops over the list, so
// a further template of this shape needs just its name here.
constexpr const char* kInsertDeleteTemplates[] = {"SERIES_INSERTOBS",  "SERIES_DELETEOBS",  "GROUP_INSERTOBS",
                                                  "GROUP_DELETEOBS",   "TABLE_INSERTCELLS", "TABLE_DELETECELLS",
                                                  "TABLE_DELETEROWS"};

}  // namespace

int RunSortOrderDialog(const char*, DialogRecord& record) {
    // The record's type, not the name, picks the dialog, so the name parameter is unused. A graph
    // record is tried first; anything else goes to the group's typed runner.
    if (auto* graph = dynamic_cast<GraphSortRecord*>(&record)) {
        assert(graph->graph && "the sort order dialog lists a graph's series");
        return RunGraphSortDialog(graph->graph, graph->keys, graph->orders) ? kDialogOk : kDialogCancel;
    }
    return TypedRunner<GroupSortRecord, RunGroupSortDialog>("GROUP_SORT", record);
}

void RegisterTableViewDialogsWithTheKit() {
    RegisterDialogRunner("SERIES_SORT", TypedRunner<SeriesSortRecord, RunSeriesSortDialog>);
    // Registered through RunSortOrderDialog rather than a TypedRunner because two record types
    // arrive under this name.
    RegisterDialogRunner("GROUP_SORT", RunSortOrderDialog);
    RegisterDialogRunner("TAB_FILESAVE", TypedRunner<TableFileSaveRecord, RunTableFileSaveDialog>);
    RegisterDialogRunner("TAB_CELLCOMMENT", TypedRunner<CellCommentRecord, RunCellCommentDialog>);
    // This name and the next share a runner that takes the template name, since the same dialog
    // class runs over either template.
    RegisterDialogRunner("TAB_GRP_NEWSER", NamedRunner<NewSeriesRecord, RunNewSeriesDialog>);
    RegisterDialogRunner("TAB_GRP_INVLD_NAME", NamedRunner<NewSeriesRecord, RunNewSeriesDialog>);
    RegisterDialogRunner("GROUP_INSERTSERIES", TypedRunner<InsertSeriesRecord, RunInsertSeriesDialog>);
    for (const char* name : kInsertDeleteTemplates)
        RegisterDialogRunner(name, NamedRunner<InsertDeleteObsRecord, RunInsertDeleteObsDialog>);
    RegisterGroupReportDialogRunners();
}
