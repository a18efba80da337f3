// The named-object interface of the base classes: view and procedure words,
// view completion, the common procedures (copy, display name, label),
// members, the list line, protection, windows, estimation defaults and
// models made from objects.
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/make_model.h"
#include "core/objects/model_maker_access.h"
#include "core/objects/nobject.h"
#include "core/objects/object_label.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/objects/view_services.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"

namespace {

// Turns a command word into a view or procedure code and runs it, with defaults for objects whose
// class adds nothing. RunCommand resolves the word, then sends codes below 200 through OpenView
// and FinishView, and the rest through RunProcWithReference to RunProc. FinishView is where a
// failed view is reported and replaced by the default one. Page, window and model services are
// reached through access tables whose entries are tested before use, so a missing service yields a
// default, no action or an error. MakeModel ends in FinishNewObject, which settles the new model's
// name and owner.
constexpr int kMemberName = 1327;
constexpr int kMemberNameToken = 264;
constexpr int kMemberNotFoundToken = 1401;
// Views are numbered below 200, procedures from 200 up.
constexpr int kFirstProcedureCode = 200;

constexpr KeywordEntry kNamedObjectMembers[] = {{"@NAME", kMemberNameToken, kMemberName}, kEndOfKeywords};

// The argument text in the letter case it was typed: the last n characters
// of the typed command line, n being the length of the upper-cased text.
vstring TypedTail(const vstring& arguments) {
    const ProgramExecutorAccess& program = GetProgramExecutorAccess();
    const char* typed = program.TypedCommandLine ? program.TypedCommandLine() : nullptr;
    if (!typed) return arguments;
    int typedLength = static_cast<int>(std::strlen(typed));
    int n = arguments.Length();
    // A longer argument text cannot be the tail of the typed line, and the subtraction below would
    // point before its start.
    if (n > typedLength) return arguments;
    // For a typed line "x.label My Title" and the arguments "MY TITLE", n is 8 and the last 8
    // characters give "My Title". Both match in upper case, so the typed form is returned.
    vstring tail(typed + typedLength - n);
    vstring upper(tail);
    upper.MakeUpperAll();
    vstring wanted(arguments);
    wanted.MakeUpperAll();
    // Only a tail that is the same text may lend its case.
    return upper.Equals(wanted) ? tail : arguments;
}

}  // namespace

// --- members ---------------------------------------------------------------------------

const KeywordEntry* nobject::GetMemberTable() const { return kNamedObjectMembers; }

vstring& nobject::EvaluateMember(const vstring& memberName) {
    vstring& result = NextTempString();
    result.Clear();
    if (ErrorPending()) return result;
    int subCode = 0;
    // The member is recognised by its subcode, not by the token that MemberToken returns. Starting
    // from 0 keeps an unset subcode from matching.
    LookupKeyword(GetMemberTable(), memberName.c_str(), &subCode);
    if (subCode == kMemberName) {
        result.AssignFromChars(GetNameChars());
        return result;
    }
    SetErrorWithText(kErrorNotAMember, memberName, GetNameText());
    result.Clear();
    return result;
}

// The extra table is searched first, so its words win over those of the common table. Both -1 and
// 0 count as not found, and an unknown word gives the not-found token without setting an error
// here.
int nobject::MemberToken(const char* word) {
    if (const KeywordEntry* extra = GetExtraMemberTable()) {
        int token = LookupKeyword(extra, word);
        if (token != -1 && token != 0) return token;
    }
    int token = LookupKeyword(GetMemberTable(), word);
    if (token != -1 && token != 0) return token;
    if (GetTypeCode() == kTypePool) {
        // Pools answer their own words through their extra table above.
    }
    return kMemberNotFoundToken;
}

// --- class, window and view state ------------------------------------------------------

const ObjectClassInfo* nobject::GetClassInfo() const { return &BaseClassInfo(); }

TBaseWindow* nobject::GetWindow() const {
    ObjectHeader* header = Header();
    return header ? header->window : nullptr;
}

int nobject::GetCurrentViewCode() const {
    ObjectHeader* header = Header();
    return header ? header->lastViewCode : 0;
}

int nobject::GetDisplayFlags() const {
    const CurrentPageAccess& pages = GetCurrentPageAccess();
    viewObject* page = GetCurrentPage();
    if (page && pages.SpecialDisplayFlags) {
        int special = pages.SpecialDisplayFlags(page, const_cast<nobject*>(this));
        // Zero is a valid answer from the page; only a negative one leaves the choice to the
        // object's own flag byte.
        if (special >= 0) return special;
    }
    return GetFlagByte(kDisplayFlagByte);
}

int nobject::IsProtected() const {
    const CurrentPageAccess& pages = GetCurrentPageAccess();
    return pages.IsProtected ? pages.IsProtected(const_cast<nobject*>(this)) : 0;
}

int nobject::CloseWindow() {
    ObjectHeader* header = Header();
    if (!header) return 0;
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    // Read before the window services run, because the result must tell whether there was a window
    // at the start.
    const bool hadWindow = header->window != nullptr;
    // ObjectGoing is told even when the object has no window, and it takes the place of
    // DestroyWindow. The object must outlive the call, since its header is written afterwards.
    if (windows.ObjectGoing) windows.ObjectGoing(this);
    else if (hadWindow && windows.DestroyWindow) windows.DestroyWindow(this, header->window);
    header->window = nullptr;
    return hadWindow ? 1 : 0;
}

void nobject::ShowWindow(TBaseWindow* window, int flag) {
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    if (windows.ShowWindow) windows.ShowWindow(this, window, flag);
}

void ReleaseShownObject(nobject* shown) {
    if (!shown) return;
    // A named object belongs to its page, so only the hold on it is released; an unnamed one has
    // no such owner and is disposed of.
    if (shown->HasName()) shown->Release();
    else shown->Dispose();
}

// --- views and procedures -----------------------------------------------------------------

viewObject* nobject::MakeView(int, int) { return nullptr; }

viewObject* nobject::RunProc(int* code, const OptionList& options, const vstring& arguments) {
    return RunCommonProc(code, options, arguments);
}

int nobject::ViewCodeFromWord(const char* word) {
    // A missing word asks for the default view, which also lets the class table give DEFAULT a
    // code of its own.
    if (!word || !*word) word = "DEFAULT";
    const ObjectClassInfo* info = GetClassInfo();
    if (info && info->keywords) {
        int token = LookupKeyword(info->keywords, word);
        // The class's words come before the common ones, so a class can redefine COPY or LABEL.
        // Only -1 means unknown here; 0 is a real code, that of the default view.
        if (token != -1) return token;
    }
    if (EqualsNoCase(word, "COPY")) return kProcCopy;
    if (EqualsNoCase(word, "LABEL")) return kProcLabel;
    if (EqualsNoCase(word, "LAST")) return GetCurrentViewCode();
    if (EqualsNoCase(word, "DEFAULT")) return 0;
    if (EqualsNoCase(word, "DNAME") || EqualsNoCase(word, "DISPLAYNAME")) return kProcDisplayName;
    SetErrorWithText(kErrorNotAView, vstring(word), GetNameText());
    return -1;
}

viewObject* nobject::RunCommand(const char* word, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    int code = ViewCodeFromWord(word);
    if (code < 0) return nullptr;
    // Code 0 up to 199 opens a view, which FinishView then completes or replaces. From 200 up a
    // procedure runs, and it may change the local code through the pointer without effect on this
    // caller.
    if (code < kFirstProcedureCode) return FinishView(code, OpenView(code, 1), nullptr, true);
    return RunProcWithReference(&code, options, arguments);
}

viewObject* nobject::OpenView(int viewCode, int flag) {
    // The extra reference holds the object while its view is being made, and it must be dropped on
    // the same path. RunProcWithReference does this for procedures.
    AddRef();
    viewObject* view = MakeView(viewCode, flag);
    DropReference();
    return view;
}

viewObject* nobject::RunProcWithReference(int* code, const OptionList& options, const vstring& arguments) {
    AddRef();
    viewObject* view = RunProc(code, options, arguments);
    DropReference();
    return view;
}

viewObject* nobject::FinishView(int viewCode, viewObject* view, ButtonBar* buttonBar, bool showError) {
    bool fallBack = false;
    if (!view) {
        if (!ErrorPending()) {
            // No view and no error is a quiet nothing, except for the label view, which is made
            // here for classes whose MakeView does not supply it.
            if (viewCode != kViewLabel) return nullptr;
            view = MakeObjectLabelView(this);
            if (!view) fallBack = true;
        } else {
            fallBack = true;
        }
    }
    // Past this test the view is not null. A bar passed in comes first, then the view's own, then
    // that of the class.
    if (!fallBack && !ErrorPending()) {
        // A view that names a bar of its own keeps it; else the kind's.
        if (!buttonBar) buttonBar = view->GetButtonBar();
        if (!buttonBar && GetClassInfo()) buttonBar = GetClassInfo()->buttonBar;
        view->SetButtonBar(buttonBar);
        view->SetViewCode(viewCode);
        return view;
    }
    // A view that came together with an error is not used, and nobody else holds it.
    if (view) delete view;
    // A user break asked for nothing more: the object's default view, which
    // another failure falls back to, can be as long to make as the one
    // broken off (the spreadsheet of millions of observations).
    const bool userBreak = ErrorCode() == kErrorUserBreak;
    if (showError) ShowError();
    else ClearError();
    if (userBreak) return nullptr;
    // A failed view other than 0 is replaced by the default view. If view 0 itself failed, trying
    // it again would be pointless, so the stored code is reset and no view is returned.
    if (viewCode != 0) return MakeView(0, 1);
    if (ObjectHeader* header = Header()) header->lastViewCode = 0;
    return nullptr;
}

viewObject* nobject::RunCommonProc(int* code, const OptionList& options, const vstring& arguments) {
    switch (*code) {
        case kProcCopy: {
            command reader(arguments);
            vstring newName = reader.NextWord();
            nobject* copy = Copy(newName);
            // A copy that got a name is left to the list that holds it. An unnamed one needs a
            // window to own it, or is deleted if an error is pending.
            if (copy && !copy->HasName()) {
                if (ErrorPending()) delete copy;
                else copy->ShowWindow(nullptr, 1);
            }
            return nullptr;
        }
        case kProcDisplayName:
            SetDisplayName(TypedTail(arguments).c_str());
            return nullptr;
        case kProcLabel: {
            vstring text = arguments.IsEmpty() ? vstring() : TypedTail(arguments);
            // Tells a caller that keeps the code that the procedure stands for the label view.
            if (arguments.IsEmpty()) *code = kViewLabel;
            // Only a label view that the procedure asked for is shown: a
            // label set or cleared by an option shows nothing.
            viewObject* view = ApplyLabelProc(text, options);
            return view ? FinishView(kViewLabel, view, nullptr, true) : nullptr;
        }
        default:
            return nullptr;
    }
}

// The options are tested in a fixed order and the first one present decides, so C together with D
// clears the label and ignores the text. Without these options, text is added as a comment, and
// only an empty text leads to the label view.
viewObject* nobject::ApplyLabelProc(const vstring& text, const OptionList& options) {
    if (options.Has("C")) {
        SetLabel(nullptr);
        // SetLabel does not mark the object modified, unlike the setters used by the other
        // branches that add text.
        MarkModified();
        return nullptr;
    }
    if (options.Has("D")) {
        SetDescription(text.c_str());
        return nullptr;
    }
    if (options.Has("S")) {
        SetSource(text.c_str());
        return nullptr;
    }
    if (options.Has("U")) {
        SetUnits(text.c_str());
        return nullptr;
    }
    if (options.Has("R")) {
        if (text.IsEmpty()) ClearRemarks();
        else AddRemark(text.c_str());
        return nullptr;
    }
    if (!text.IsEmpty()) {
        AddComment(text.c_str());
        return nullptr;
    }
    return MakeObjectLabelView(this);
}

nobject* nobject::Copy(const vstring&) {
    // Only a status text is shown and no error is set, so RunCommonProc simply finds no copy to
    // show.
    ShowStatusText("This object can not be copied");
    return nullptr;
}

void nobject::ApplySortArgument(const vstring& arguments) {
    constexpr int kSortArgumentRoom = 3;
    command words(arguments);
    while (!ErrorPending()) {
        vstring word = words.NextWord();
        if (word.IsEmpty() || ErrorPending()) break;
        // Drops a leading sign: "+SORT(A)" has 8 characters, and the 7 from the second on are
        // "SORT(A)".
        if (word[0] == '+' || word[0] == '-') word = word.Mid(2, word.Length() - 1);
        // Made anew for each word, so keys left from an earlier word cannot be counted with this
        // one.
        vstring table[kSortArgumentRoom];
        word.SplitArguments(table, kSortArgumentRoom);
        if (ErrorPending()) break;
        // The word is typed in any case; only its keys keep theirs.
        vstring name = word;
        if (!name.ToUpper().EqualsChars("SORT")) continue;
        int count = 0;
        while (count < kSortArgumentRoom && !table[count].IsEmpty()) ++count;
        // The keys end at the first empty entry: SORT(A,B) fills two of the three places and
        // passes a count of 2. Words other than SORT never get here.
        SetSortKeys(table, count);
    }
    MarkModified();
}

// --- the list line ------------------------------------------------------------------------

void nobject::FormatListEntry(char* nameBuffer, int* typeCodeOut, char* textBuffer, int textWidth) {
    if (nameBuffer) std::strcpy(nameBuffer, GetNameChars());
    if (typeCodeOut) *typeCodeOut = GetTypeCode();
    // The text buffer needs room for textWidth characters plus the closing zero, which is written
    // after the last one. The name buffer must hold the whole name and its zero, as the name is
    // copied without a limit.
    if (!textBuffer || textWidth <= 0) return;
    int length = 0;
    textBuffer[0] = '\0';
    if (ObjectHeader* header = Header()) {
        time_t t = static_cast<time_t>(header->modified.time);
        std::tm broken{};
        if (localtime_r(&t, &broken)) {
            char stamp[64];
            // The stamp takes 19 characters: 8 for the date, 2 blanks, 5 for the time and 4
            // blanks. A narrower column keeps only its first characters, and the label text
            // follows with whatever width is left.
            size_t n = std::strftime(stamp, 51, "%m/%d/%y  %H:%M    ", &broken);
            if (static_cast<int>(n) > textWidth) n = textWidth;
            std::memcpy(textBuffer, stamp, n);
            length = static_cast<int>(n);
        }
    }
    ObjectLabel* label = GetLabel(0);
    vstring tagged = label ? label->ToText(true) : vstring();
    const char* chars = tagged.c_str();
    for (int index = 0; chars[index] && length < textWidth; ++index) {
        // Taken as unsigned so that characters above 127 are copied as text; as negative values
        // they would pass for control characters.
        unsigned char c = static_cast<unsigned char>(chars[index]);
        if (c >= ' ') {
            textBuffer[length++] = static_cast<char>(c);
            continue;
        }
        // A new item starts only if at least 26 characters are left. With a width of 60 and 40
        // used, 20 remain, so one blank is added and the line ends there.
        if (textWidth - length < 26) {
            textBuffer[length++] = ' ';
            break;
        }
        // A tab or other control character becomes blanks before a bracketed tag and a dash before
        // plain text.
        const char* replacement = chars[index + 1] == '[' ? "   " : "  -- ";
        for (const char* p = replacement; *p && length < textWidth; ++p) textBuffer[length++] = *p;
    }
    textBuffer[length] = '\0';
}

// --- estimation results -----------------------------------------------------------------

int nobject::GetEstimationMethod() {
    // An object without estimation results answers these calls with an internal error, and the
    // returned number is only a filler. Callers must check for the error before using it.
    SetError(kErrorInternal);
    return 0;
}
void nobject::SaveCoefficients() { SetError(kErrorInternal); }
void nobject::RestoreCoefficients() { SetError(kErrorInternal); }
void nobject::GetSpecification(command&) { SetError(kErrorInternal); }
int nobject::GetObservationCount() {
    SetError(kErrorInternal);
    return 0;
}
int nobject::GetParameterCount() {
    SetError(kErrorInternal);
    return 0;
}
int nobject::IsLikelihoodBased() {
    SetError(kErrorInternal);
    return 1;
}
// With 100 observations and 4 parameters this gives 96. If either count fails, the error stays
// pending and the difference means nothing.
int nobject::GetDegreesOfFreedom() { return GetObservationCount() - GetParameterCount(); }
void* nobject::GetResultsRecord() {
    SetError(kErrorInternal);
    return nullptr;
}

nobject* nobject::MakeGraph(int, const vstring&) { return nullptr; }

// --- models ----------------------------------------------------------------------------------

nobject* RunMakeModelProc(nobject& object, const OptionList& options) {
    // The first option is taken as the model's name; without options the model is made unnamed.
    return object.MakeModel(options.count > 0 ? options.items[0].c_str() : "");
}

nobject* nobject::MakeModel(const char* modelName) {
    if (ErrorPending() || !CanMakeModel()) return nullptr;
    const ModelMakerAccess& maker = GetModelMakerAccess();
    if (!maker.NewModelFromText) {
        SetErrorWithChars(kErrorNotAvailableYet, "Models", nullptr);
        return nullptr;
    }
    // A named object is merged by reference, so the model follows its
    // later estimates; an unnamed one can only hand over its text.
    std::string text;
    if (HasName()) {
        // An object named EQ1 gives the single line ":EQ1".
        text = std::string(":") + GetNameChars() + "\r\n";
    } else {
        // The specification text is owned here and freed when the block ends, also on the early
        // return.
        std::unique_ptr<vstring> specification(GetSpecificationText());
        if (ErrorPending()) return nullptr;
        if (specification) text = specification->c_str();
    }
    nobject* model = maker.NewModelFromText(text.c_str());
    if (!model) return nullptr;
    vstring name(modelName ? modelName : "");
    name.MakeUpperAll();
    // A failed store is shown and leaves the model unnamed. A program keeps
    // no unnamed model: no window would own it, so it is dropped.
    return FinishNewObject(model, name.c_str(), true, true, nullptr, this, true);
}
