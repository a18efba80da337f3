// The dialogs of the general commands (their templates are
// templates/command_dialogs.dlg).
#include "ui/shell/command_dialogs.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "command/commands/command_dialog_records.h"
#include "core/objects/type_codes.h"
#include "core/text/vstring.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/workfile/id_page_dialog.h"
#include "ui/workfile/link_manage_dialog.h"
#include "ui/workfile/page_sheets.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shared_edit_buffer.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/window_registry.h"
#include "ui/lists/holder_window.h"

namespace {

// Control ids, which have to match the dialog templates, stand here beside the constants ending in
// Length. Those are not ids but the text limits handed to Exchange, counted in chars.
constexpr int kAscendingRadio = 855;
constexpr int kDescendingRadio = 856;
constexpr int kSortKeysEdit = 854;
constexpr int kSortKeysLength = 256;
constexpr int kCopySourceEdit = 920;
constexpr int kCopyDestinationEdit = 921;
constexpr int kCopyNameLength = 128;
constexpr int kSampleRangeEdit = 490;
constexpr int kSampleConditionEdit = 491;
constexpr int kSampleSetPageCheck = 492;
constexpr int kSampleRangeLength = 400;
constexpr int kSampleConditionLength = 5000;
constexpr int kGenrEquationEdit = 778;
constexpr int kGenrSampleEdit = 779;
constexpr int kGenrEquationLength = 24056;
constexpr int kGenrSampleLength = 512;
constexpr int kNewTypeCombo = 332;
constexpr int kNewNameEdit = 333;
constexpr int kNewNameLength = 25;
constexpr int kMatrixRadio = 770;
constexpr int kVectorRadio = 771;
constexpr int kSymRadio = 772;
constexpr int kCoefRadio = 773;
constexpr int kColumnsEdit = 774;
constexpr int kRowsEdit = 775;
constexpr int kSizeLength = 6;

// Moves one edit's text between control and field: save true reads the control, save false fills
// it. Both directions cut at length, so a field of 130 chars shown with a limit of 128 loses its
// last two, and an OK then stores the short form.
void Exchange(TDialog& dialog, bool save, int id, std::string& field, int length) {
    if (save) {
        field = dialog.ControlText(id).substr(0, static_cast<size_t>(length));
    } else {
        dialog.SetControlTextLimit(id, length);
        dialog.SetControlText(id, field.substr(0, static_cast<size_t>(length)));
    }
}

// The fields of one dialog run, kept by the caller.
struct Fields {
    // The two edits' texts, in the order in which FieldsDialog takes its ids; RunSample and
    // RunGenr fill them by position.
    std::string first, second;
    int flag = 0;
};

// A dialog of two edits and, optionally, a check box over Fields.
class FieldsDialog : public TDialog {
public:
    // The dialog keeps the fields pointer and copies the caption. A null or empty caption leaves
    // the template's own in place, and a checkId of 0 means that there is no check box.
    FieldsDialog(const char* templateName, const char* caption, Fields* fields, int firstId, int firstLength,
                 int secondId, int secondLength, int checkId)
        : TDialog(nullptr, templateName), fields_(fields), caption_(caption ? caption : ""), firstId_(firstId),
          firstLength_(firstLength), secondId_(secondId), secondLength_(secondLength), checkId_(checkId) {}
    int OnInitDialog() override {
        if (!caption_.empty()) SetCaption(caption_);
        return TDialog::OnInitDialog();
    }
    bool DoDataExchange(bool save) override {
        Exchange(*this, save, firstId_, fields_->first, firstLength_);
        Exchange(*this, save, secondId_, fields_->second, secondLength_);
        // The second test lets one class serve templates with and without the check box. Where the
        // control is missing, flag keeps the value the caller gave it.
        if (checkId_ && HasControl(checkId_)) {
            if (save) fields_->flag = Control(checkId_).value;
            else SetControlValue(checkId_, fields_->flag);
        }
        return true;
    }

private:
    // Not owned: it points at a local of RunSample or RunGenr, which reads the result back after
    // the modal run has returned.
    Fields* fields_;
    std::string caption_;
    int firstId_, firstLength_, secondId_, secondLength_, checkId_;
};


// The names of up to limit numeric series and groups selected in the
// current workfile's window, blank-separated.
std::string SelectedSeriesAndGroups(int limit) {
    // Without a current workfile window the loop runs over an empty vector and the result is an
    // empty string.
    std::string names;
    TWFWindow* window = CurrentWorkfileWindow();
    int taken = 0;
    for (const HolderRow& row : window ? window->SelectedRows() : std::vector<HolderRow>{}) {
        // The limit counts names taken, not rows seen. With a limit of 1 and a table, series A and
        // series B selected, the table is skipped, A is taken and the loop stops at B.
        if (taken == limit) break;
        if (row.type != kTypeSeries && row.type != kTypeGroup) continue;
        names += (names.empty() ? "" : " ") + row.name;
        ++taken;
    }
    return names;
}

// The template asked for is the one-line input shown.
int AskArguments(const char* templateName, ArgumentsRecord& record) {
    // Text already in the record wins over the selection. An offerSelected of 0 or less turns the
    // offer off and the edit opens empty.
    if (record.text.IsEmpty() && record.offerSelected > 0)
        record.text.AssignFromChars(SelectedSeriesAndGroups(record.offerSelected).c_str());
    const int result =
        RunModalDialog(new OneEdit(nullptr, templateName, record.limit + 1, record.text.c_str(), 0), 1);
    // The entered text comes back through the shared buffer rather than the dialog object, so it
    // is read here before another dialog can run. An OK on an empty line counts as a cancel.
    const char* entered = SharedEditBuffer();
    if (result != kIdOk || entered[0] == 0) return kDialogCancel;
    record.text.AssignUpperOutsideQuotes(entered);
    return kDialogOk;
}

// The dialog edits local copies, and the record is written after kIdOk alone. A cancel therefore
// leaves the caller's keys and direction as they were.
int RunSort(SortKeysRecord& record) {
    std::string text(record.keys.c_str());
    int down = record.descending ? 1 : 0;
    if (RunModalDialog(new SortDialog(nullptr, &text, &down), 1) != kIdOk) return kDialogCancel;
    record.keys.AssignUpperOutsideQuotes(text.c_str());
    record.descending = down != 0;
    return kDialogOk;
}

constexpr int kDirectoryEdit = 1121;

// CD's folder browser: the folder, typed or pasted, that becomes the
// working directory.
class DirectoryDialog : public TDialog {
public:
    explicit DirectoryDialog(std::string* directory) : TDialog(nullptr, "DIR_CHOOSE"), directory_(directory) {}
    bool DoDataExchange(bool save) override {
        // The folder text is cut at 4095 chars; whether such a folder exists is not checked here.
        Exchange(*this, save, kDirectoryEdit, *directory_, 4095);
        return true;
    }

private:
    std::string* directory_;
};

// The same copy, run and write-back as in RunSort, but the text is stored as typed, since the case
// of letters can matter in a path.
int RunDirectoryChoice(DirectoryChoiceRecord& record) {
    std::string directory = record.directory;
    if (RunModalDialog(new DirectoryDialog(&directory), 1) != kIdOk) return kDialogCancel;
    record.directory = directory;
    return kDialogOk;
}

int RunCopy(CopyNamesRecord& record) {
    std::string from(record.source.c_str()), to(record.destination.c_str());
    if (RunModalDialog(new ObCopyDialog(nullptr, &from, &to), 1) != kIdOk) return kDialogCancel;
    record.source.AssignUpperOutsideQuotes(from.c_str());
    record.destination.AssignUpperOutsideQuotes(to.c_str());
    return kDialogOk;
}

// The template asked for tells the page's sample from a sample object's.
int RunSample(const char* templateName, SampleRecord& record) {
    // The order of the initializers matters: range goes to first, condition to second and setPage
    // to flag, matching the ids passed to the dialog below.
    Fields fields{record.range.c_str(), record.condition.c_str(), record.setPage};
    auto* dialog = new FieldsDialog(templateName, record.caption.c_str(), &fields, kSampleRangeEdit,
                                    kSampleRangeLength, kSampleConditionEdit, kSampleConditionLength,
                                    kSampleSetPageCheck);
    if (RunModalDialog(dialog, 1) != kIdOk) return kDialogCancel;
    // Range and condition are stored as entered, without the upper-casing assignment that RunGenr
    // uses for its texts.
    record.range.AssignFromChars(fields.first.c_str());
    record.condition.AssignFromChars(fields.second.c_str());
    record.setPage = fields.flag;
    return kDialogOk;
}

int RunGenr(GenrRecord& record) {
    // The closing 0 fills flag, which plays no part in this dialog because checkId is 0 too.
    Fields fields{record.equation.c_str(), record.sampleText.c_str(), 0};
    auto* dialog = new FieldsDialog("Genr", nullptr, &fields, kGenrEquationEdit, kGenrEquationLength,
                                    kGenrSampleEdit, kGenrSampleLength, 0);
    if (RunModalDialog(dialog, 1) != kIdOk) return kDialogCancel;
    // Reached after OK only, so a cancelled dialog leaves both the equation and the sample text of
    // the record alone.
    record.equation.AssignUpperOutsideQuotes(fields.first.c_str());
    record.sampleText.AssignUpperOutsideQuotes(fields.second.c_str());
    return kDialogOk;
}

// The new-object dialog over the caller's type index and name.
class NewObjectDialog : public TDialog {
public:
    // The type list is taken by value and moved into the dialog, while type and name stay the
    // caller's and must outlive the modal run.
    NewObjectDialog(std::vector<std::string> types, int* type, std::string* name)
        : TDialog(nullptr, "OBJ_NEW"), types_(std::move(types)), type_(type), name_(name) {}
    int OnInitDialog() override {
        // The list goes in before the position, as a position means nothing in an empty combo. The
        // combo is filled here and not in DoDataExchange, which merely reads the choice back when
        // saving.
        SetControlItems(kNewTypeCombo, types_);
        SetControlValue(kNewTypeCombo, *type_);
        return TDialog::OnInitDialog();
    }
    bool DoDataExchange(bool save) override {
        Exchange(*this, save, kNewNameEdit, *name_, kNewNameLength);
        if (save) *type_ = Control(kNewTypeCombo).value;
        return true;
    }

private:
    std::vector<std::string> types_;
    int* type_;
    std::string* name_;
};

int RunNewObject(NewObjectRecord& record) {
    std::string text(record.name.c_str());
    // The dialog gets the record's own type field but a local copy of the name. The type is thus
    // written by the saving exchange itself, whereas the name waits for the kIdOk test.
    if (RunModalDialog(new NewObjectDialog(record.typeNames, &record.type, &text), 1) != kIdOk) return kDialogCancel;
    record.name.AssignFromChars(text.c_str());
    return kDialogOk;
}

// The matrix dialog: one radio button per kind, rows and columns.
class MatrixDialog : public TDialog {
public:
    MatrixDialog(int* kind, std::string* rows, std::string* columns)
        : TDialog(nullptr, "OBJ_NEWMATRIX"), kind_(kind), rows_(rows), columns_(columns) {}
    bool DoDataExchange(bool save) override {
        // The position in this array is the kind, and it does not follow the id order: 0 matrix, 1
        // sym, 2 vector, 3 coef. A kind of 2 turns on radio 771, and reading that radio back gives
        // 2 again. Reordering the array would change what callers get.
        static const int kRadios[4] = {kMatrixRadio, kSymRadio, kVectorRadio, kCoefRadio};
        Exchange(*this, save, kRowsEdit, *rows_, kSizeLength);
        Exchange(*this, save, kColumnsEdit, *columns_, kSizeLength);
        for (int k = 0; k < 4; ++k) {
            // When no radio is on, the kind keeps its former value.
            if (save && Control(kRadios[k]).value) *kind_ = k;
            if (!save) SetControlValue(kRadios[k], *kind_ == k ? 1 : 0);
        }
        return true;
    }

private:
    int* kind_;
    std::string* rows_;
    std::string* columns_;
};

int RunMatrix(MatrixSizeRecord& record) {
    // The edits hold text, so the sizes travel as strings and turn back into numbers after OK.
    std::string rowText = std::to_string(record.rows), columnText = std::to_string(record.columns);
    if (RunModalDialog(new MatrixDialog(&record.kind, &rowText, &columnText), 1) != kIdOk) return kDialogCancel;
    // Text that does not start with a number gives 0, and "12x" gives 12. At most six chars come
    // back from the edit, so the largest result is 999999. No range is checked here: "-5" passes
    // on as -5.
    record.rows = std::atoi(rowText.c_str());
    record.columns = std::atoi(columnText.c_str());
    return kDialogOk;
}

}  // namespace

// Both pointers are kept, not copied from, so their targets have to live until the modal run ends;
// RunSort passes the addresses of two locals.
SortDialog::SortDialog(TBaseWindow* owner, std::string* keys, int* descending)
    : TDialog(owner, "WF_Sort"), keys_(keys), descending_(descending) {}

bool SortDialog::DoDataExchange(bool save) {
    Exchange(*this, save, kSortKeysEdit, *keys_, kSortKeysLength);
    if (save) {
        *descending_ = Control(kDescendingRadio).value != 0 ? 1 : 0;
    } else {
        // Both radios are set explicitly so that exactly one is on. Any nonzero descending selects
        // the descending one; the saving branch reads that radio alone and stores plain 1 or 0.
        SetControlValue(kAscendingRadio, *descending_ ? 0 : 1);
        SetControlValue(kDescendingRadio, *descending_ ? 1 : 0);
    }
    return true;
}

// Source and destination are the caller's strings, written in place by the saving exchange.
// RunCopy passes locals and moves them to its record after OK.
ObCopyDialog::ObCopyDialog(TBaseWindow* owner, std::string* source, std::string* destination)
    : TDialog(owner, "OBJ_COPY"), source_(source), destination_(destination) {}

bool ObCopyDialog::DoDataExchange(bool save) {
    // Each name is limited on its own to 128 chars. Neither an empty name nor two equal ones are
    // turned away here.
    Exchange(*this, save, kCopySourceEdit, *source_, kCopyNameLength);
    Exchange(*this, save, kCopyDestinationEdit, *destination_, kCopyNameLength);
    return true;
}

namespace {

constexpr int kAllLinksRadio = 4040;
constexpr int kListedLinksRadio = 4041;
constexpr int kUnlinkListEdit = 4042;
constexpr int kConvertLinksRadio = 4043;
constexpr int kUnlinkListLength = 65533;

// UNLINK's dialog: all links, or the listed ones (the list edit is open
// only then).
class UnlinkDialog : public TDialog {
public:
    // The listed flag points into the caller's UnlinkRecord, while the list points at a local
    // string of RunUnlink that is copied back after OK.
    UnlinkDialog(int* listed, std::string* list) : TDialog(nullptr, "WF_UNLINK"), listed_(listed), list_(list) {}
    bool DoDataExchange(bool save) override {
        Exchange(*this, save, kUnlinkListEdit, *list_, kUnlinkListLength);
        if (save) {
            *listed_ = Control(kListedLinksRadio).value ? 1 : 0;
        } else {
            SetControlValue(kAllLinksRadio, *listed_ ? 0 : 1);
            SetControlValue(kListedLinksRadio, *listed_ ? 1 : 0);
            SetControlValue(kConvertLinksRadio, 1);
            // Sets the edit's state for the opening choice; later changes of the radios are
            // followed by OnControlChanged.
            EnableControl(kUnlinkListEdit, *listed_);
        }
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        // Acts just on a radio that has turned on. Clearing the partner below gives it the value
        // 0, so a notice of that change would end here and not switch the pair back.
        if (control.kind != ControlKind::kRadioButton || control.value != 1) return;
        const bool listed = control.id == kListedLinksRadio;
        // Turning on 4041 clears 4040 and opens the list edit; turning on 4040 clears 4041 and
        // closes it.
        SetControlValue(listed ? kAllLinksRadio : kListedLinksRadio, 0);
        EnableControl(kUnlinkListEdit, listed ? 1 : 0);
    }

private:
    int* listed_;
    std::string* list_;
};

int RunUnlink(UnlinkRecord& record) {
    std::string text = record.list.c_str();
    if (RunModalDialog(new UnlinkDialog(&record.listed, &text), 1) != kIdOk) return kDialogCancel;
    record.list = text.c_str();
    return kDialogOk;
}

// The workfile's dialogs and sheets over their records; each answers 1 on OK.
int Ended(int ok) { return ok == 1 ? kDialogOk : kDialogCancel; }

// The manager runs to its end; its own codes but Cancel pass through.
int RunLinkManager(EmptyDialogRecord&) {
    const int code = RunLinkManageDialog();
    return code == kIdCancel ? kDialogCancel : code;
}

int RunIdPage(IdPageRecord& record) {
    // The record merely points at the request, so the caller has to set spec before asking for
    // this dialog: it is dereferenced in the next step.
    assert(record.spec && "the dialog fills a page request");
    return Ended(RunIdPageDialog(*record.spec));
}

int RunPageCopy(PageCopySheetRecord& record) {
    assert(record.spec && "the sheet edits PAGECOPY's settings");
    // The sheet is given the settings object itself, not a copy made here, together with the
    // record's observations and included.
    return Ended(RunPageCopySheet(*record.spec, record.observations, record.included));
}

int RunPageAppend(PageAppendSheetRecord& record) {
    assert(record.spec && "the sheet edits PAGEAPPEND's settings");
    return Ended(RunPageAppendSheet(*record.spec));
}

int RunPageStack(PageStackSheetRecord& record) {
    assert(record.spec && "the sheet edits PAGESTACK's settings");
    return Ended(RunPageStackSheet(*record.spec));
}

int RunPageUnstack(PageUnstackSheetRecord& record) {
    assert(record.spec && "the sheet edits PAGEUNSTACK's settings");
    return Ended(RunPageUnstackSheet(*record.spec));
}

}  // namespace

// Every window of the workfile goes without a question, before the
// workfile does: an untitled group shown from it would otherwise keep
// members that go with the pages, and the workfile's own window would be
// refreshed over a workfile that is gone.
void CloseWorkbookWindows(workbook* book) {
    // The registry is shared and Collect prepares the list that Count and At then walk, so the
    // collecting call has to come first.
    WindowRegistry& registry = TheWindowRegistry();
    registry.Collect(book, kWindowBase);
    // The pointers are copied out before anything is destroyed, because DestroyAndUnregister
    // alters the registry and indexes read during the closing could skip a window.
    std::vector<TBaseWindow*> windows;
    for (int index = 0; index < registry.Count(); ++index) windows.push_back(registry.At(index));
    // The workfile is compared again for each window, and the command window is spared even if it
    // belongs to this workfile.
    for (TBaseWindow* window : windows)
        if (window->Workbook() == book && window != TheFrame().commandWindow) window->DestroyAndUnregister();
}

void RegisterCommandDialogsWithTheKit() {
    // The three one-line inputs share a runner. NamedRunner fits functions that take the template
    // name as well as the record, and AskArguments needs that name to open the right template.
    for (const char* name : {"SeriesList", "Series", "WF_Contract"})
        RegisterDialogRunner(name, NamedRunner<ArgumentsRecord, AskArguments>);
    RegisterDialogRunner("WF_Sort", TypedRunner<SortKeysRecord, RunSort>);
    RegisterDialogRunner("OBJ_COPY", TypedRunner<CopyNamesRecord, RunCopy>);
    RegisterDialogRunner("DIR_CHOOSE", TypedRunner<DirectoryChoiceRecord, RunDirectoryChoice>);
    // Both sample dialogs use RunSample with the same control ids; the name passed on picks the
    // template, and a template without the check box is handled in FieldsDialog.
    RegisterDialogRunner("Sample", NamedRunner<SampleRecord, RunSample>);
    RegisterDialogRunner("SampleOb", NamedRunner<SampleRecord, RunSample>);
    RegisterDialogRunner("Genr", TypedRunner<GenrRecord, RunGenr>);
    RegisterDialogRunner("OBJ_NEW", TypedRunner<NewObjectRecord, RunNewObject>);
    RegisterDialogRunner("OBJ_NEWMATRIX", TypedRunner<MatrixSizeRecord, RunMatrix>);
    RegisterDialogRunner("WF_UNLINK", TypedRunner<UnlinkRecord, RunUnlink>);
    RegisterDialogRunner("LINK_MANAGE", TypedRunner<EmptyDialogRecord, RunLinkManager>);
    RegisterDialogRunner("WF_INDEX_CREATE", TypedRunner<IdPageRecord, RunIdPage>);
    // RunPageCopy has no name parameter, so it cannot tell the two copy sheets apart by the name
    // asked for; a difference between them has to come in through the record.
    RegisterSheetRunner("Workfile Copy By Link", TypedRunner<PageCopySheetRecord, RunPageCopy>);
    RegisterSheetRunner("Workfile Copy By Value", TypedRunner<PageCopySheetRecord, RunPageCopy>);
    RegisterSheetRunner("Workfile Append", TypedRunner<PageAppendSheetRecord, RunPageAppend>);
    RegisterSheetRunner("Workfile Stack", TypedRunner<PageStackSheetRecord, RunPageStack>);
    RegisterSheetRunner("Workfile Unstack", TypedRunner<PageUnstackSheetRecord, RunPageUnstack>);
}
