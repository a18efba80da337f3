// The spool's views and procedures as the command language reaches them
// (name.INSERT, name.APPEND, ...), the SPOOL declaration, and the class
// descriptor that carries the keyword table.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/commands/declaration_commands.h"
#include "command/option_lists.h"
#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/object_label.h"
#include "core/objects/object_names.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/commands/view_commands.h"
#include "output/spool/spool_name_dialog_records.h"
#include "output/spool/spool_object.h"
#include "output/table/table_measure_access.h"

namespace {

// RunProc treats 201 to 219 as one unbroken range, bounded by kSpoolInsert and kSpoolFlatten. A
// code added outside those bounds would go to RunCommonProc and miss the switch.
enum SpoolProcCode {
    kSpoolDisplay = 0,
    kSpoolInsert = 201,
    kSpoolRemove = 202,
    kSpoolExtract = 203,
    kSpoolPrint = 204,
    kSpoolName = 205,
    kSpoolDisplayName = 206,
    kSpoolComment = 207,
    kSpoolVertIndent = 208,
    kSpoolHorizIndent = 209,
    kSpoolVertSpacing = 210,
    kSpoolTopMargin = 211,
    kSpoolLeftMargin = 212,
    kSpoolOptions = 213,
    kSpoolAppend = 214,
    kSpoolMove = 215,
    kSpoolWidth = 216,
    kSpoolTableMode = 217,
    kSpoolGraphMode = 218,
    kSpoolFlatten = 219,
};

// Each word leads to its code, and the code selects the case in RunProc. The closing
// kEndOfKeywords entry has to stay last.
const KeywordEntry kSpoolKeywords[] = {
    {"DISPLAY", kSpoolDisplay},       {"INSERT", kSpoolInsert},         {"REMOVE", kSpoolRemove},
    {"EXTRACT", kSpoolExtract},       {"PRINT", kSpoolPrint},           {"NAME", kSpoolName},
    {"DISPLAYNAME", kSpoolDisplayName}, {"COMMENT", kSpoolComment},     {"VERTINDENT", kSpoolVertIndent},
    {"HORIZINDENT", kSpoolHorizIndent}, {"VERTSPACING", kSpoolVertSpacing}, {"TOPMARGIN", kSpoolTopMargin},
    {"LEFTMARGIN", kSpoolLeftMargin}, {"OPTIONS", kSpoolOptions},       {"APPEND", kSpoolAppend},
    {"MOVE", kSpoolMove},             {"WIDTH", kSpoolWidth},           {"TABLEMODE", kSpoolTableMode},
    {"GRAPHMODE", kSpoolGraphMode},   {"FLATTEN", kSpoolFlatten},       kEndOfKeywords,
};

const ObjectClassInfo& SpoolClassInfo() { return *KindClassInfo(kClassSpool, kSpoolKeywords); }

// The "Spool View" and "Spool Proc" menus of the object-menu resource.
constexpr int kSpoolViewMenu = 110;
constexpr int kSpoolProcMenu = 112;

// The argument words, each with one level of quotes removed.
std::vector<std::string> Words(const vstring& text) {
    // The test for an empty word comes before Unquote, so a word made of two quotes alone joins
    // the list as an empty string and does not end it. An error ends the reading early with the
    // words so far, which is why callers test ErrorPending before they trust the list.
    std::vector<std::string> words;
    command reader(text);
    while (!ErrorPending()) {
        vstring word(reader.NextWord());
        if (word.IsEmpty()) break;
        word.Unquote();
        words.push_back(word.c_str());
    }
    return words;
}

// The option value of the key, empty when absent.
std::string Option(const OptionList& options, const char* key) {
    return GetOptionValueInList(key, options.items, options.count).c_str();
}

// Accepts a text only if all of it is a finite number: "1.5" passes, while "1.5in", "inf" and an
// empty text do not. The value may be written even when the result is false, so callers must test
// the result first.
bool ToNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(*value);
}

// Inches to tenths, truncated toward zero.
int Tenths(double inches) { return static_cast<int>(std::trunc(inches * 10)); }

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// accented letters can have where char is signed.
std::string UpperText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Decides whether a procedure may ask the user. AcceptMemberName raises an error in place of its
// dialog when this is true.
bool ProgramRuns() { return IsProgramRunning() || (InCommand() && TheCommandProcessor().programRunning); }

}  // namespace

// Follows the edit chain to its innermost spool and gives the member being edited there, or null
// when that spool is not in edit mode or still has an edited child. The class info, menu, stored
// object and view methods below use this result to let the member stand in for the spool.
viewObject* SpoolViewObject::GetEditedMember() const {
    // The edit chain is walked, not changed.
    SpoolViewObject* edit = const_cast<SpoolViewObject*>(this)->GetEditSpool();
    if (!edit->GetEditMode() || edit->GetEditedChild()) return nullptr;
    return edit->GetMember(edit->GetCurrentMember());
}

// While a member is edited, the result points to classInfoCopy_, which the spool owns and refills
// at every such call. A caller that keeps the pointer will see its contents change.
const ObjectClassInfo* SpoolViewObject::GetClassInfo() const {
    viewObject* edited = GetEditedMember();
    const ObjectClassInfo* own = &SpoolClassInfo();
    if (!edited || !edited->GetClassInfo()) return own;
    // The copy is made once and then reused, so the address stays the same for the life of the
    // spool.
    if (!classInfoCopy_) classInfoCopy_ = std::make_unique<ObjectClassInfo>();
    // The spool's words and settings with the member's bar, which stays the
    // member class's.
    *classInfoCopy_ = *own;
    classInfoCopy_->buttonBar = edited->GetClassInfo()->buttonBar;
    return classInfoCopy_.get();
}

int SpoolViewObject::GetViewMenuIndex() const {
    viewObject* edited = GetEditedMember();
    return edited ? edited->GetViewMenuIndex() : kSpoolViewMenu;
}

int SpoolViewObject::GetProcMenuIndex() const {
    viewObject* edited = GetEditedMember();
    return edited ? edited->GetProcMenuIndex() : kSpoolProcMenu;
}

// With a member in edit, the member is the object to store, not the spool around it.
nobject* SpoolViewObject::GetStoredObject() {
    viewObject* edited = GetEditedMember();
    return edited ? static_cast<nobject*>(edited) : this;
}

int SpoolViewObject::ViewCodeFromWord(const char* word) { return nobject::ViewCodeFromWord(word); }

// Opens the edited member's view when there is one. Otherwise the spool is its own view for a
// negative code or DISPLAY, and any other code gives null with no error set here.
viewObject* SpoolViewObject::MakeView(int viewCode, int flag) {
    if (viewObject* edited = GetEditedMember()) {
        // The member's view, shown in the spool's window in its place.
        edited->SetViewWindow(GetViewWindow());
        // A negative code means the view the member already has, so its present view code is
        // passed on.
        viewObject* view = edited->OpenView(viewCode < 0 ? edited->GetViewCode() : viewCode, flag);
        // A member with no views of its own (a text) is its view.
        if (!view && !ErrorPending() && viewCode <= 0) view = edited;
        substituteView_ = view;
        return view;
    }
    // Clears the view remembered from an earlier edit, so that it does not outlast the edit.
    substituteView_ = nullptr;
    if (viewCode < 0 || viewCode == kSpoolDisplay) return this;
    return nullptr;
}

// Codes outside the spool's range go to the common procedures with the code pointer itself. For
// the spool's own codes the results of the Proc methods are dropped and null is returned, so
// failure shows only as a pending error.
viewObject* SpoolViewObject::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    if (*code < kSpoolInsert || *code > kSpoolFlatten) return RunCommonProc(code, options, arguments);
    // The texts of names and comments keep the case they were typed in.
    vstring typed(arguments);
    if (InCommand()) {
        const CommandProcessor& processor = TheCommandProcessor();
        // The typed text is used only when the processor's arguments equal the ones passed in. A
        // call made with other arguments while a command runs keeps its own text.
        if (vstring(processor.arguments).EqualsChars(arguments.c_str())) typed = processor.typedArguments;
    }
    switch (*code) {
        case kSpoolInsert: ProcInsert(options, arguments, false); break;
        case kSpoolAppend: ProcInsert(options, arguments, true); break;
        case kSpoolRemove: ProcRemove(arguments); break;
        case kSpoolExtract: ProcExtract(options, arguments); break;
        case kSpoolPrint: ProcPrint(arguments); break;
        case kSpoolName: ProcName(arguments); break;
        case kSpoolDisplayName: ProcDisplayName(typed); break;
        case kSpoolComment: ProcComment(typed); break;
        case kSpoolVertIndent: ProcIndent(arguments, true); break;
        case kSpoolHorizIndent: ProcIndent(arguments, false); break;
        case kSpoolVertSpacing:
        case kSpoolTopMargin:
        case kSpoolLeftMargin: ProcSpacingOrMargin(options, arguments, *code); break;
        case kSpoolOptions: ProcOptions(arguments); break;
        case kSpoolMove: ProcMove(options, arguments); break;
        case kSpoolWidth: ProcWidth(options, arguments); break;
        case kSpoolTableMode: ProcTableMode(options, arguments); break;
        case kSpoolGraphMode: ProcGraphMode(options, arguments); break;
        case kSpoolFlatten: ProcFlatten(arguments); break;
        default: break;
    }
    return nullptr;
}

// Turns LOC and OFFSET into a holding spool and an index, where -1 means the end. The holder may
// be a nested spool, since FindMember sets it. On false an error has been set and the outputs are
// untouched.
bool SpoolViewObject::ResolvePosition(const OptionList& options, SpoolViewObject** destination, int* position) {
    const std::string location = Option(options, "LOC");
    const std::string offset = UpperText(Option(options, "OFFSET"));
    SpoolViewObject* holder = this;
    int index = -1;
    if (!location.empty()) {
        if (!FindMember(vstring(location.c_str()), &holder, &index)) {
            SetMemberNotFound(vstring(location.c_str()));
            return false;
        }
    }
    if (offset.empty() || offset == "BEFORE" || offset == "AFTER") {
        // Without LOC the offset reads against the whole spool: AFTER (and
        // no offset) appends at the end, BEFORE inserts at the top.
        *destination = holder;
        // With LOC naming the member at index 3, BEFORE or no offset gives 3 and AFTER gives 4,
        // since a member goes in ahead of the given index.
        if (index < 0) *position = offset == "BEFORE" ? 0 : -1;
        else *position = index + (offset == "AFTER" ? 1 : 0);
        return true;
    }
    if (offset == "FIRST" || offset == "LAST") {
        SpoolViewObject* target = holder;
        // FIRST and LAST look inside the member that LOC names, so it must itself be a spool.
        // Without LOC they mean the two ends of this spool.
        if (index >= 0) target = dynamic_cast<SpoolViewObject*>(holder->GetMember(index));
        if (!target) {
            SetError(kErrorSpoolInvalidOffset);
            return false;
        }
        *destination = target;
        *position = offset == "FIRST" ? 0 : -1;
        return true;
    }
    SetError(kErrorSpoolInvalidOffset);
    return false;
}

namespace {

// A name typed for a member of the spool (skipping the member at skip): a
// free valid name is accepted; a taken or invalid one is error 1587 or 1588
// in a program, and typed by a user the "SPOOL_NAME" dialog asks again
// (false on Cancel, with no error). The display name may change with it.
bool AcceptMemberName(const SpoolViewObject& spool, int skip, std::string* name, std::string* display) {
    // The dialog is used only when no program runs and the dialog exists. Without it a bad name
    // becomes an error at once and the loop does not repeat.
    const bool ask = !ProgramRuns() && HasDialog("SPOOL_NAME");
    for (;;) {
        // The skip index leaves the member being renamed out of the comparison, so its present
        // name does not clash with itself. A new member passes -1.
        const bool taken = !spool.IsMemberNameFree(*name, skip);
        const bool illegal = !taken && CheckObjectName(name->c_str(), false) != 0;
        if (!taken && !illegal) return true;
        if (name->empty() && ask) return true;  // the caller reports the missing name
        if (!ask) {
            if (taken) SetErrorWithChars(kErrorSpoolNameExists, name->c_str(), "");
            else SetErrorWithChars(kErrorSpoolIllegalName, ("\"" + *name + "\"").c_str(), "");
            return false;
        }
        const std::string prompt = "\"" + *name + "\"" +
                                   (taken ? " already exists. Please choose another name."
                                          : " is an illegal or reserved name. Please choose another name.");
        SpoolMemberNameRecord record;
        record.prompt = prompt;
        record.name = *name;
        record.displayName = *display;
        // On OK the typed name and display name replace the caller's strings and are checked again
        // from the top. On Cancel the function returns false, although the strings may hold
        // entries from earlier rounds.
        if (RunDialog("SPOOL_NAME", record) != kDialogOk) return false;
        *name = record.name;
        *display = record.displayName;
    }
}

}  // namespace

// Serves both INSERT and APPEND. APPEND skips the LOC, OFFSET and NAME options and adds at the end
// of this spool. Words are handled one by one, so members already inserted stay when a later word
// fails.
int SpoolViewObject::ProcInsert(const OptionList& options, const vstring& arguments, bool append) {
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending()) return 0;
    if (words.empty()) {
        SetError(kErrorSpoolNothingToAppend);
        return 0;
    }
    SpoolViewObject* destination = this;
    int position = -1;
    if (!append && !ResolvePosition(options, &destination, &position)) return 0;
    std::vector<std::string> names;
    if (!append) {
        // The names pair with the argument words by position. With NAME giving two names for three
        // words, the third member keeps the name it gets below.
        command nameReader(vstring(Option(options, "NAME").c_str()));
        for (;;) {
            vstring name(nameReader.NextWord());
            if (name.IsEmpty() || ErrorPending()) break;
            name.Unquote();
            names.push_back(UpperText(name.c_str()));
        }
    }
    for (size_t k = 0; k < words.size(); ++k) {
        viewObject* made = FreezeCommandText(vstring(words[k].c_str()));
        if (!made) return 0;
        // Owns the object until InsertMember takes it, so the early return after Cancel deletes
        // it.
        std::unique_ptr<viewObject> member(made);
        // A plain object name keeps its name in the spool; a view of an
        // object arrives untitled.
        const std::string word = UpperText(words[k]);
        // A word such as gdp names its member GDP. A word with a dot or a parenthesis, such as
        // gdp.line, or one that is not a valid object name, leaves the member without a name.
        if (word.find_first_of(".()") == std::string::npos && CheckObjectName(word.c_str(), false) == 0)
            member->SetNameText(word.c_str());
        else
            member->SetNameText("");
        if (k < names.size()) {
            std::string name = names[k];
            std::string display = member->GetDisplayNameField().c_str();
            // Cancel deletes the object and stops.
            if (!AcceptMemberName(*destination, -1, &name, &display)) return 0;
            member->SetNameText(name.c_str());
            if (display != member->GetDisplayNameField().c_str()) member->SetDisplayName(display.c_str());
        }
        if (!destination->InsertMember(member.release(), position, -1, true, true, nullptr)) return 0;
        // Keeps the members in the order typed: starting from 2 they go in at 2, 3 and 4. A
        // position of -1 stays as it is, because every insert then goes to the end.
        if (position >= 0) ++position;
    }
    MarkModified();
    return 1;
}

int SpoolViewObject::ProcRemove(const vstring& arguments) {
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending()) return 0;
    if (words.empty()) {
        SetError(kErrorSpoolNothingToRemove);
        return 0;
    }
    // Each word is looked up just before its removal, because removing a member shifts the indexes
    // after it. Members removed before an unknown name stay removed.
    for (const std::string& word : words) {
        SpoolViewObject* holder = nullptr;
        int index = -1;
        if (!FindMember(vstring(word.c_str()), &holder, &index)) {
            SetMemberNotFound(vstring(word.c_str()));
            return 0;
        }
        holder->RemoveMember(index, true, true, !ProgramRuns());
    }
    return 1;
}

// Moves the member named by the first word; further words are not read. The source and the
// destination may be different spools of the same tree.
int SpoolViewObject::ProcMove(const OptionList& options, const vstring& arguments) {
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending()) return 0;
    if (words.empty()) {
        SetError(kErrorSpoolNothingToMove);
        return 0;
    }
    SpoolViewObject* destination = this;
    int position = -1;
    if (!ResolvePosition(options, &destination, &position)) return 0;
    SpoolViewObject* holder = nullptr;
    int index = -1;
    if (!FindMember(vstring(words[0].c_str()), &holder, &index)) {
        SetMemberNotFound(vstring(words[0].c_str()));
        return 0;
    }
    // Taking the member out shifts the later ones down by one. In A B C D, moving A after C
    // resolves to position 3, which becomes 2 and gives B C A D. The end position, -1, is not
    // greater than any index and stays.
    if (holder == destination && position > index) --position;
    destination->MoveMember(index, holder, position);
    RebuildWindow();
    return ErrorPending() ? 0 : 1;
}

int SpoolViewObject::ProcExtract(const OptionList& options, const vstring& arguments) {
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending()) return 0;
    if (words.empty()) {
        SetError(kErrorSpoolNothingToCopy);
        return 0;
    }
    // The new object's name is the first option, as in EXTRACT(name). It is checked against the
    // page before the member is copied, so a clash costs no copy.
    const std::string name = options.count > 0 ? UpperText(options.items[0].c_str()) : std::string();
    if (!name.empty() && FindPageObject(name.c_str(), 0)) {
        SetErrorWithChars(kErrorExists, name.c_str(), "in the workfile. Please choose a different name.");
        return 0;
    }
    SpoolViewObject* holder = nullptr;
    int index = -1;
    if (!FindMember(vstring(words[0].c_str()), &holder, &index)) {
        SetMemberNotFound(vstring(words[0].c_str()));
        return 0;
    }
    std::unique_ptr<viewObject> copy(holder->CopyMember(index));
    if (!copy) return 0;
    if (!name.empty()) {
        copy->SetNameText("");
        // The old name is cleared before the new one is given. Ownership is released only after
        // Rename succeeds; on failure the copy is deleted on return.
        if (!copy->Rename(name.c_str(), 1, 1)) return 0;
        copy.release();
        return 1;
    }
    // Without a name the copy opens in a window of its own, untitled.
    copy->SetNameText("");
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    // The window takes the copy over. Where no ShowWindow function is set, the copy is still owned
    // here and is deleted on return.
    if (windows.ShowWindow) windows.ShowWindow(copy.release(), nullptr, 0);
    return 1;
}

// Prints each named member to a file of its own, called after the member in lower case, so TABLE01
// goes to "table01.pdf". The first error stops the list.
int SpoolViewObject::ProcPrint(const vstring& arguments) {
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending()) return 0;
    if (words.empty()) {
        SetError(kErrorSpoolNothingToPrint);
        return 0;
    }
    for (const std::string& word : words) {
        SpoolViewObject* holder = nullptr;
        int index = -1;
        if (!FindMember(vstring(word.c_str()), &holder, &index)) {
            SetMemberNotFound(vstring(word.c_str()));
            return 0;
        }
        viewObject* member = holder->GetMember(index);
        // The flag is raised just for the member's Print and lowered before the error test, so an
        // error does not leave the spool marked as printing.
        printFlag_ = 1;
        std::string file(member->GetNameChars());
        for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        member->Print((file + ".pdf").c_str(), 0);
        printFlag_ = 0;
        if (ErrorPending()) return 0;
    }
    return 1;
}

int SpoolViewObject::ProcName(const vstring& arguments) {
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending()) return 0;
    // The second word may be present but empty when it was typed as a pair of quotes, so both
    // cases are tested.
    if (words.size() < 2 || words[1].empty()) {
        SetError(kErrorSpoolNoNewName);
        return 0;
    }
    SpoolViewObject* holder = nullptr;
    int index = -1;
    if (!FindMember(vstring(words[0].c_str()), &holder, &index)) {
        SetMemberNotFound(vstring(words[0].c_str()));
        return 0;
    }
    std::string name = UpperText(words[1]);
    viewObject* member = holder->GetMember(index);
    std::string display = member->GetDisplayNameField().c_str();
    if (!AcceptMemberName(*holder, index, &name, &display)) return 0;
    // AcceptMemberName lets an empty name through when it can ask the user, and leaves it to the
    // caller to report. This is that report.
    if (name.empty()) {
        SetError(kErrorSpoolNoNewName);
        return 0;
    }
    holder->SetMemberName(index, name.c_str());
    // The display name differs from the stored one only if the user changed it in the dialog, so a
    // plain NAME leaves it alone.
    if (display != member->GetDisplayNameField().c_str()) member->SetDisplayName(display.c_str());
    RefreshPane();
    return 1;
}

// Receives the typed arguments, so the new text keeps its case. With one word and no text, the
// display name is cleared.
int SpoolViewObject::ProcDisplayName(const vstring& arguments) {
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending() || words.empty()) return 0;
    SpoolViewObject* holder = nullptr;
    int index = -1;
    if (!FindMember(vstring(words[0].c_str()), &holder, &index)) {
        SetMemberNotFound(vstring(words[0].c_str()));
        return 0;
    }
    holder->GetMember(index)->SetDisplayName(words.size() > 1 ? words[1].c_str() : "");
    holder->MarkModified();
    RefreshPane();
    return 1;
}

int SpoolViewObject::ProcComment(const vstring& arguments) {
    command reader(arguments);
    vstring reference(reader.NextWord());
    if (ErrorPending() || reference.IsEmpty()) return 0;
    reference.Unquote();
    // Everything after the member's name is the comment, so it may contain spaces without being
    // quoted. Trim runs before Unquote so that outer quotes stand at the two ends.
    vstring rest(reader.GetRest());
    rest.Trim();
    rest.Unquote();
    SpoolViewObject* holder = nullptr;
    int index = -1;
    if (!FindMember(reference, &holder, &index)) {
        SetMemberNotFound(reference);
        return 0;
    }
    viewObject* member = holder->GetMember(index);
    // The new comment replaces the old one: history and remarks are both cleared before the lines
    // are added.
    member->ClearHistory();
    member->ClearRemarks();
    // "\n" and "\r" end a line; a doubled backslash stands for one.
    std::vector<std::string> lines(1);
    const std::string text(rest.c_str());
    for (size_t i = 0; i < text.size(); ++i) {
        // The test for a following character leaves a lone backslash at the end as plain text. The
        // typed text a\nb\\c gives two lines, "a" and "b\c".
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            // An escape closes the current line and opens another, so \r\n typed together gives an
            // empty line between the two.
            if (next == 'n' || next == 'r' || next == 'N' || next == 'R') {
                lines.emplace_back();
                ++i;
                continue;
            }
            if (next == '\\') {
                lines.back().push_back('\\');
                ++i;
                continue;
            }
        }
        lines.back().push_back(text[i]);
    }
    ObjectLabel* label = member->GetLabel(1);
    if (label) {
        // The remarks list may not exist yet, and it is made before the first Add. An empty
        // comment still adds one empty line, because the list of lines starts with one entry.
        if (label->remarks.IsNull()) label->remarks.Make();
        for (const std::string& line : lines) label->remarks.Add(line.c_str());
    }
    // The layout, the sizes and the modified mark belong to the spool that holds the member, which
    // may be nested, while the window is rebuilt from the spool that ran the command.
    holder->ResetLayout();
    holder->InvalidateSizes();
    holder->MarkModified();
    RebuildWindow();
    return 1;
}

int SpoolViewObject::ProcIndent(const vstring& arguments, bool vertical) {
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending() || words.empty()) return 0;
    SpoolViewObject* holder = nullptr;
    int index = -1;
    if (!FindMember(vstring(words[0].c_str()), &holder, &index)) {
        SetMemberNotFound(vstring(words[0].c_str()));
        return 0;
    }
    double inches = 0;
    if (words.size() < 2 || !ToNumber(words[1], &inches)) {
        SetError(kErrorSpoolInvalidIndent);
        return 0;
    }
    // Indents are stored in whole tenths, cut toward zero: 0.25 becomes 2, and -0.25 becomes -2.
    const int tenths = Tenths(inches);
    const int done = vertical ? holder->SetMemberVertIndent(index, tenths) : holder->SetMemberHorizIndent(index, tenths);
    if (done) RebuildWindow();
    return done;
}

// Works on this spool unless OBJ names a nested one. A table, graph or text named there is
// refused, because spacing and margins belong to a spool.
int SpoolViewObject::ProcSpacingOrMargin(const OptionList& options, const vstring& arguments, int which) {
    SpoolViewObject* target = this;
    const std::string objectOption = Option(options, "OBJ");
    if (!objectOption.empty()) {
        SpoolViewObject* holder = nullptr;
        int index = -1;
        if (!FindMember(vstring(objectOption.c_str()), &holder, &index)) {
            SetMemberNotFound(vstring(objectOption.c_str()));
            return 0;
        }
        target = dynamic_cast<SpoolViewObject*>(holder->GetMember(index));
        if (!target) {
            SetError(kErrorSpoolMarginsOnMember);
            return 0;
        }
    }
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending()) return 0;
    double inches = 0;
    if (words.empty() || !ToNumber(words[0], &inches)) {
        SetError(which == kSpoolVertSpacing ? kErrorSpoolInvalidSpacing : kErrorSpoolInvalidMargin);
        return 0;
    }
    const int tenths = Tenths(inches);
    int done = 0;
    // The three words share the parsing and part only here. The window is rebuilt only if the
    // setter reports that it did its work.
    if (which == kSpoolVertSpacing) done = target->SetVerticalSpacing(tenths);
    else if (which == kSpoolTopMargin) done = target->SetMargins(-99, tenths);
    else done = target->SetMargins(tenths, -99);
    if (done) RebuildWindow();
    return done;
}

int SpoolViewObject::ProcOptions(const vstring& arguments) {
    static const struct {
        const char* word;
        unsigned bit;
    } kOptionWords[] = {
        {"TREE", kSpoolTree},         {"BORDERS", kSpoolBorders},           {"TITLES", kSpoolNames},
        {"COMMENTS", kSpoolComments}, {"DISPLAYNAMES", kSpoolDisplayNames}, {"MARGINS", kSpoolMargins},
    };
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending()) return 0;
    bool recognised = false;
    // The word is taken by value because the sign is cut off and the rest turned to upper case.
    for (std::string word : words) {
        bool set = true;
        // A leading + or no sign turns an option on, and - turns it off: "-borders titles" clears
        // the border bit and sets the title bit. Words that match no option are passed over
        // without an error.
        if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
            set = word[0] == '+';
            word.erase(0, 1);
        }
        word = UpperText(word);
        for (const auto& option : kOptionWords) {
            if (word != option.word) continue;
            recognised = true;
            // Display names go through their own setter, while the other options are plain bits in
            // flags_.
            if (option.bit == kSpoolDisplayNames) SetDisplayNamesFlag(set);
            else if (set) flags_ |= option.bit;
            else flags_ &= ~option.bit;
        }
    }
    if (recognised) {
        InvalidateSizes();
        ResetLayout();
        MarkModified();
        RebuildWindow();
    }
    return 1;
}

int SpoolViewObject::ProcWidth(const OptionList& options, const vstring& arguments) {
    int type = 0;
    const std::string typeText = UpperText(Option(options, "TYPE"));
    if (!typeText.empty()) {
        // The codes match those used by the mode procedures below: 5 for tables and 4 for graphs.
        // Without TYPE the code stays 0.
        if (typeText == "TABLE") type = 5;
        else if (typeText == "GRAPH") type = 4;
        else if (typeText == "TEXT") type = 6;
        else {
            SetError(kErrorSpoolInvalidType);
            return 0;
        }
    }
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending()) return 0;
    double inches = -1;
    // Widths from 1 to 30 inches are accepted, both ends included. With no argument -1 is passed
    // on as the width. Unlike indents and margins, the value goes on in inches and is not cut to
    // tenths.
    if (!words.empty() && (!ToNumber(words[0], &inches) || inches < 1 || inches > 30)) {
        SetError(kErrorSpoolInvalidWidth);
        return 0;
    }
    const std::string objectOption = Option(options, "OBJ");
    if (objectOption.empty()) {
        SetWidthAll(type, inches, true);
    } else {
        SpoolViewObject* holder = nullptr;
        int index = -1;
        if (!FindMember(vstring(objectOption.c_str()), &holder, &index)) {
            SetMemberNotFound(vstring(objectOption.c_str()));
            return 0;
        }
        holder->SetMemberWidth(index, type, inches, true);
    }
    if (ErrorPending()) return 0;
    RebuildWindow();
    return 1;
}

namespace {

// A limit argument in inches as tenths; -1 for none, false with error 1568
// for a text that is no number or lies outside 0.5 to 20 inches.
bool LimitArgument(const vstring& arguments, double* tenths) {
    const std::vector<std::string> words = Words(arguments);
    *tenths = -1;
    // No argument is a valid case that leaves -1 for the caller's default, but an error while
    // reading the words also gives an empty list, so the two are told apart here.
    if (words.empty()) return !ErrorPending();
    double inches = 0;
    // The limits are checked in tenths, the unit that is handed back, so 8 inches is tested and
    // returned as 80.
    if (!ToNumber(words[0], &inches) || !IsWidthLimitInRange(inches * 10)) {
        SetError(kErrorSpoolInvalidWidthLimit);
        return false;
    }
    *tenths = inches * 10;
    return true;
}

}  // namespace

// Tables have no fixed mode, and a missing TYPE is an error like any unknown word. The type is
// checked first, so a bad one changes nothing.
int SpoolViewObject::ProcTableMode(const OptionList& options, const vstring& arguments) {
    const std::string typeText = UpperText(Option(options, "TYPE"));
    int mode = 0;
    if (typeText == "VARIABLELIMIT") mode = kWidthVariableLimit;
    else if (typeText == "VARIABLE") mode = kWidthVariable;
    else {
        SetErrorWithChars(kErrorSpoolInvalidTableMode, ("\"" + typeText + "\"").c_str(), "");
        return 0;
    }
    if (mode == kWidthVariableLimit) {
        double tenths = -1;
        if (!LimitArgument(arguments, &tenths)) return 0;
        // A limit that was not given becomes 80 tenths, which is 8 inches. It is set before the
        // mode that uses it.
        SetWidthLimit(5, tenths < 0 ? 80 : tenths, true);
    }
    SetDisplayMode(5, mode);
    MarkModified();
    RebuildWindow();
    return 1;
}

int SpoolViewObject::ProcGraphMode(const OptionList& options, const vstring& arguments) {
    const std::string typeText = UpperText(Option(options, "TYPE"));
    int mode = 0;
    if (typeText == "FIXED") mode = kWidthFixed;
    else if (typeText == "VARIABLELIMIT") mode = kWidthVariableLimit;
    else if (typeText == "VARIABLE") mode = kWidthVariable;
    else {
        SetErrorWithChars(kErrorSpoolInvalidGraphMode, ("\"" + typeText + "\"").c_str(), "");
        return 0;
    }
    // VARIABLE has no width to read, so its arguments are ignored and the stored limit is left
    // alone.
    if (mode != kWidthVariable) {
        double tenths = -1;
        if (!LimitArgument(arguments, &tenths)) return 0;
        // The fixed width and the limit have different defaults: 61 average table characters
        // converted by HorizontalFactor for the first, and 80 tenths for the second.
        if (mode == kWidthFixed)
            SetFixedGraphWidth(tenths < 0 ? 61.0 * TableAverageCharWidth() / HorizontalFactor() : tenths);
        else
            SetWidthLimit(4, tenths < 0 ? 80 : tenths, true);
    }
    SetDisplayMode(4, mode);
    MarkModified();
    RebuildWindow();
    return 1;
}

int SpoolViewObject::ProcFlatten(const vstring& arguments) {
    const std::vector<std::string> words = Words(arguments);
    if (ErrorPending()) return 0;
    // With no words the whole spool is flattened through -1, and the result of Flatten is
    // returned. With words, each named member must be a spool, and the ones before a wrong word
    // stay flattened.
    if (words.empty()) return Flatten(-1);
    for (const std::string& word : words) {
        SpoolViewObject* holder = nullptr;
        int index = -1;
        if (!FindMember(vstring(word.c_str()), &holder, &index)) {
            SetMemberNotFound(vstring(word.c_str()));
            return 0;
        }
        if (!dynamic_cast<SpoolViewObject*>(holder->GetMember(index))) {
            SetErrorWithChars(kErrorSpoolNotASpoolToFlatten, ("\"" + word + "\"").c_str(), "");
            return 0;
        }
        // Flattening changes the holder's members, so the next word is looked up afresh and no
        // index is carried over.
        holder->Flatten(index);
    }
    return 1;
}

// --- declaration and registration -------------------------------------------------------------------

namespace {

// Gives the processor its target for a SPOOL declaration. Naming an existing spool makes that
// spool the target with its members kept, an object of another kind under that name is an error,
// and an absent name goes on to make an unnamed spool.
void DeclareSpool(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    const vstring& name = processor.objectName;
    if (!name.IsEmpty()) {
        if (CheckObjectName(name.c_str(), true) != 0) return;
        if (nobject* found = FindPageObject(name.c_str(), 0)) {
            if (!dynamic_cast<SpoolViewObject*>(found)) {
                SetErrorWithText(kErrorWrongTypeExists, name, vstring());
                return;
            }
            processor.target = found;
            return;
        }
    }
    processor.target = FinishNewObject(new SpoolViewObject(), name.c_str(), false, true, nullptr, nullptr, true);
}

}  // namespace

// DeclareSpool is private to this source, so this registration is what connects it to the SPOOL
// declaration. It has to run before such a declaration is carried out.
void RegisterSpoolDeclaration() { RegisterDeclaration(kDeclarationSpool, &DeclareSpool); }
