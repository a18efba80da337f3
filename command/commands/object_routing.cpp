// Object commands: name.word(options) arguments addresses a view or a
// procedure of an object (DO runs it without opening a window, DO_ is the
// program executor's road for typed object lines), and the view commands
// typed without an object (TEST, HIST, COR ...) are rewritten into object
// commands on the default equation, a series or a default group.
#include "command/commands/object_routing.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command/command_output_access.h"
#include "command/command_processor.h"
#include "command/commands/command_dialog_records.h"
#include "command/commands/declaration_commands.h"
#include "command/commands/graph_list_access.h"
#include "core/lists/object_list.h"
#include "core/numbers/number_parse.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_header.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kFirstProcedure = 200;

bool HasWildcards(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

// Keeps the automatic series of an expression member for the result: one
// reference of its own, so that the group that made it can go.
void TakeAutoSeries(series_list& group, ObjectCommandResult* result) {
    nobject* member = group.GetMember(0);
    member->EnableAutoDelete();
    member->TakeReference();
    result->autoSeries = member;
}

// The object of a list text: one named object, the automatic series of a
// single expression, or a temporary group of the list's series. Null with
// the error set.
nobject* MakeObjectFromList(const vstring& text, ObjectCommandResult* result) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!HasWildcards(text.c_str()) && command(text).CountWords() == 1) {
        vstring word(text.Trimmed());
        if (nobject* found = page->FindObject(word.c_str(), 0, false)) return found;
        if (ErrorPending()) ClearError();
    }
    auto group = std::make_unique<series_list>(30);
    group->AddItems(text.c_str(), false, true, kItemExpressions, true, nullptr);
    if (ErrorPending()) {
        const int code = CurrentError().code;
        if (code != kErrorWrongTypeExists && code != kErrorNotASeries) return nullptr;
        // A list of objects that are not series: they must share one type,
        // series counting as groups.
        ClearError();
        command words(text);
        words.SetCursor(0);
        std::vector<nobject*> found;
        auto kind = [](nobject* object) {
            const int type = object->GetTypeCode();
            return type == kTypeSeries || type == kTypeAlpha ? static_cast<int>(kTypeGroup) : type;
        };
        for (vstring word(words.NextWord()); !word.IsEmpty(); word = words.NextWord()) {
            nobject* object = page->FindObject(word.c_str(), 0, true);
            if (!object) return nullptr;
            if (!found.empty() && kind(object) != kind(found[0])) {
                SetError(kErrorMixedObjectTypes);
                return nullptr;
            }
            found.push_back(object);
        }
        if (found.size() > 1 && found[0]->GetTypeCode() == kTypeGraph) {
            // Several graphs make one multiple graph of their copies, made for this command.
            const GraphListAccess& graphs = GetGraphListAccess();
            if (!graphs.MergeGraphs) {
                SetErrorWithChars(kErrorNotAvailableYet, "A multiple graph of a list of graphs", nullptr);
                return nullptr;
            }
            nobject* merged = graphs.MergeGraphs(found);
            if (!merged) return nullptr;
            result->temporary.reset(merged);
            return merged;
        }
        return found.empty() ? nullptr : found[0];
    }
    if (group->Count() == 1 && group->GetMember(0)) {
        if (group->GetMemberLag(0) != 0 && group->GetMember(0)->IsSeries()) {
            // X(-1) alone is a series of its own: the shifted values, not X.
            auto shifted = std::make_unique<series_list>(*group, true);
            if (ErrorPending() || shifted->Count() != 1 || !shifted->GetMember(0)) return nullptr;
            nobject* member = shifted->GetMember(0);
            TakeAutoSeries(*shifted, result);
            return member;
        }
        nobject* member = group->GetMember(0);
        if (member->HasName()) return member;
        TakeAutoSeries(*group, result);
        return member;
    }
    result->temporary = std::move(group);
    return result->temporary.get();
}

// The object an object command applies to. Null with the error set.
nobject* FindCommandTarget(CommandProcessor& processor, const vstring& text, ObjectCommandResult* result) {
    processor.handlerFlag = 0;
    const vstring& name = processor.objectName;
    if (name.Length() >= 2 && std::strcmp(name.c_str() + name.Length() - 2, "::") == 0) {
        // No database is open before databases exist.
        SetErrorWithText(kErrorNotOpenDatabase, name, EmptyVString());
        return nullptr;
    }
    if (CheckWorkfileAvailable(1)) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    nobject* found = nullptr;
    if (!processor.sourceName.IsEmpty()) {
        if (name.IsEmpty() && processor.target) {
            // ".WORD" for the object the command was given.
            found = processor.target;
        } else if (name.EqualsChars("DEFAULTEQ")) {
            // Without one chosen yet (a workfile just opened), the page's
            // first equation.
            found = page->defaultEquation ? page->defaultEquation : page->SetDefaultEquation(nullptr);
        } else if (name.EqualsChars("DEFAULTGROUP")) {
            found = page->defaultGroup;
        } else {
            vstring base(name);
            vstring index[1];
            const bool indexed = base.SplitArguments(index, 1) && !index[0].IsEmpty();
            if (ErrorPending()) return nullptr;
            found = page->FindObject(base.c_str(), 0, false);
            if (ErrorPending()) ClearError();
            // WF.STATS: a view of an open workfile by its name, when no
            // object of the page has that name; the workfile is selected
            // first, as WFSTATS selects the one it names.
            if (!found && !indexed) {
                if (workbook* book = LookupWorkbook(base.c_str())) {
                    if (book != GetCurrentWorkbook()) SetCurrentWorkfile(book);
                    found = book;
                }
            }
            if (found && indexed) {
                // G(2).WORD: the second member of the group G.
                nobject* member = nullptr;
                if (found->GetTypeCode() == kTypeGroup) {
                    auto* group = static_cast<series_list*>(found);
                    int i = 0;
                    if (ReadIntegerText(index[0].c_str(), &i) == kIntegerRead && i >= 1 && i <= group->Count())
                        member = group->GetMember(i - 1);
                }
                found = member;
            }
            if (!found) {
                // An expression or a lag: a series made for the command.
                series_list group(30);
                group.AddItems(name.c_str(), false, false, kItemExpressions, false, nullptr);
                if (ErrorPending()) {
                    const int code = CurrentError().code;
                    if (code != kErrorNotFound && code != kErrorDatabase) ClearError();
                } else if (group.Count() == 1 && group.GetMember(0)) {
                    found = group.GetMember(0);
                    if (!found->HasName()) TakeAutoSeries(group, result);
                }
            }
        }
    } else {
        found = MakeObjectFromList(text, result);
    }
    if (!found && !ErrorPending()) {
        if (name.IsEmpty()) SetError(kErrorNoObjectSpecified);
        else SetErrorWithText(kErrorNotDefined, name, EmptyVString());
    }
    return found;
}

OptionList OptionsOf(const CommandProcessor& processor) {
    OptionList options;
    for (int i = 0; i < CommandProcessor::kMaxOptions; ++i)
        if (!processor.options[i].IsEmpty()) options.Add(processor.options[i].c_str());
    return options;
}

// The display letters of the options from the first index on: "A" clears
// bit 0, "S" sets it, "L" clears bit 2, "N" sets it, "T" sets bit 3.
void ApplyDisplayOptions(CommandProcessor& processor, nobject* object, int first) {
    int flags = object->GetFlagByte(0);
    for (int i = first; i < first + 3 && i < CommandProcessor::kMaxOptions; ++i) {
        switch (processor.options[i].c_str()[0]) {
            case 'A': flags &= ~0x1; break;
            case 'S': flags |= 0x1; break;
            case 'L': flags &= ~0x4; break;
            case 'N': flags |= 0x4; break;
            case 'T': flags |= 0x8; break;
            default: break;
        }
    }
    object->SetFlagByte(0, flags);
}

// Whether the result is to be printed as well: the option "P" (taken out
// of the list, so the view never sees it), PON, or redirected output that
// asks for it.
bool WantsPrint(CommandProcessor& processor) {
    if (processor.RemoveOption("P")) return true;
    if (PrintOnFlag()) return true;
    return GetCommandOutputAccess().RedirectionPrintsResults && GetCommandOutputAccess().RedirectionPrintsResults();
}

// The view the last procedure marked to be shown with its error.
const viewObject* keptView = nullptr;

void DropView(ObjectCommandResult* result) {
    if (result->view && result->view != static_cast<nobject*>(result->object)) delete result->view;
    result->view = nullptr;
}

// Lets go of the automatic series a result held. When the page's cache is
// the only other holder, the cache lets it go too, so that printing or
// freezing an expression leaves nothing behind.
void ReleaseAutoSeries(nobject* made) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    objectList* cache = page ? page->autoSeries : nullptr;
    const bool onlyCached = cache && cache->FindObject(made) && made->ReferenceCount() == 2;
    made->Release();
    if (!onlyCached) return;
    cache->RemoveObject(made);
    made->Release();
}

// The object made for this command goes; a view that was that object is
// forgotten with it.
void DropTemporaryTarget(ObjectCommandResult* result) {
    nobject* made = result->temporary ? result->temporary.get() : result->autoSeries;
    if (!made) return;
    if (result->view == static_cast<nobject*>(made)) result->view = nullptr;
    if (result->object == made) result->object = nullptr;
    result->temporary.reset();
    if (nobject* series = result->autoSeries) {
        result->autoSeries = nullptr;
        ReleaseAutoSeries(series);
    }
}

}  // namespace

void KeepViewWithPendingError(const viewObject* view) { keptView = view; }

ObjectCommandResult::ObjectCommandResult() = default;

ObjectCommandResult::~ObjectCommandResult() {
    if (autoSeries) ReleaseAutoSeries(autoSeries);
}

void ObjectCommandResult::GiveToWindow() {
    (void)temporary.release();
    nobject* made = autoSeries;
    autoSeries = nullptr;
    if (!made) return;
    // The window holds a reference of its own, so neither drop here frees
    // the series; the window follows the page's range changes itself.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    objectList* cache = page ? page->autoSeries : nullptr;
    if (cache && cache->FindObject(made)) {
        cache->RemoveObject(made);
        made->DropReference();
    }
    made->DropReference();
}

int ApplyObjectCommand(CommandProcessor& processor, int mode, ObjectCommandResult* result) {
    if (ErrorPending()) return 0;
    vstring text(processor.arguments.Trimmed());
    processor.arguments.ResetCursor();
    processor.typedArguments.ResetCursor();
    processor.objectName.Clear();
    processor.sourceName.Clear();
    SplitObjectCommand(processor);
    if (ErrorPending()) return 0;
    const bool print = WantsPrint(processor);
    nobject* object = FindCommandTarget(processor, text, result);
    if (!object) return 0;
    result->object = object;
    result->previousCode = object->GetCurrentViewCode();
    int code = object->ViewCodeFromWord(processor.sourceName.c_str());
    if (code < 0) return 0;
    // `ran` is the result, a procedure ran; a view that reads its own
    // arguments (a unit root test, an EDF test) runs through RunProc too but
    // stays a view, shown where it was typed even without a window.
    int ran = 0;
    bool runsProc = false;
    vstring arguments(processor.typedArguments.GetRest().Trimmed());
    if (code == kProcLabel) {
        if (arguments.IsEmpty() && processor.options[0].IsEmpty()) code = kViewLabel;
        else ran = 1;
    } else if (code >= kFirstProcedure) {
        ran = 1;
    } else if (object->ViewTakesArguments(code)) {
        runsProc = true;
    } else if (code == 0 && object->GetTypeCode() > kTypeAnyMatrix) {
        // FREEZE's first option may be the new object's name.
        ApplyDisplayOptions(processor, object, mode == kObjectCommandFreeze ? 1 : 0);
    }
    // FREEZE's first option may be the new object's name, which is no
    // spreadsheet option: the display letters above took the others.
    const bool freezesSheet = code == 0 && mode == kObjectCommandFreeze;
    if (ran) runsProc = true;
    if (!runsProc && !freezesSheet && object->ViewReadsOptions(code)) {
        OptionList options = OptionsOf(processor);
        object->TakeReference();
        viewObject* none = object->RunProcWithReference(&code, options, arguments);
        object->DropReference();
        if (none && none != static_cast<nobject*>(object)) delete none;
        if (ErrorPending()) return ran;
    }
    if (runsProc) {
        OptionList options = OptionsOf(processor);
        object->TakeReference();
        keptView = nullptr;
        result->view = object->RunProcWithReference(&code, options, arguments);
        object->DropReference();
        if (ErrorPending() && result->view && result->view == keptView) {
            result->heldError.Capture();
            ClearError();
        }
        keptView = nullptr;
        if (ErrorPending()) {
            DropView(result);
            return ran;
        }
        // One that made no view (MAKEPCOMP, MAKEMAP: they make objects) was
        // a procedure after all.
        if (!result->view) ran = 1;
        // The code a view came back with (0 for one made with its options,
        // so that a refresh repaints it rather than making it again) is the
        // object's current view.
        else if (code >= 0 && code < kFirstProcedure)
            if (ObjectHeader* header = object->Header()) header->lastViewCode = static_cast<uint8_t>(code);
    } else if (ObjectHeader* header = object->Header()) {
        header->lastViewCode = static_cast<uint8_t>(code);
    }
    result->viewCode = code;
    // The label view is every object's own, made by the output layer when
    // the object's class has none: SHOW, FREEZE and PRINT take that table.
    if (!result->view && code == kViewLabel) {
        result->view = object->OpenView(kViewLabel, 0);
        if (!result->view && !ErrorPending()) result->view = object->FinishView(kViewLabel, nullptr, nullptr, false);
        if (ErrorPending()) {
            DropView(result);
            return ran;
        }
    }
    const bool printing = mode == kObjectCommandPrint || (print && mode != kObjectCommandFreeze);
    // A workfile's window shows the workfile itself, so a view other than
    // its object list (WF.STATS) is made here for the window to show.
    if (!result->view && code != 0 && dynamic_cast<workbook*>(object)) {
        result->view = object->OpenView(code, 0);
        if (ErrorPending()) {
            DropView(result);
            return ran;
        }
    }
    if (!result->view) {
        if (mode != kObjectCommandFreeze && !printing) return ran;
        result->view = object->OpenView(code, 0);
        if (ErrorPending()) {
            DropView(result);
            return ran;
        }
        // A text object is its own view: what is frozen (a copy of its
        // text), printed or put in a spool is the text itself.
        if (auto* text = dynamic_cast<TextObject*>(object); !result->view && code == 0 && text) result->view = text;
        if (!result->view && (mode == kObjectCommandPrint || mode == kObjectCommandFreeze)) {
            // Nothing to print or freeze: the object's subsystem has no such
            // view yet.
            std::string detail = "(the view of a " + std::string(object->GetTypeName().c_str()) + ")";
            SetErrorWithChars(kErrorNotAvailableYet, mode == kObjectCommandPrint ? "PRINT" : "FREEZE",
                              detail.c_str());
        }
    }
    if (mode == kObjectCommandFreeze) {
        viewObject* view = result->view;
        result->view = nullptr;
        if (!GetCommandOutputAccess().MakeFrozenObject) {
            if (view != static_cast<nobject*>(object)) delete view;
            SetErrorWithChars(kErrorNotAvailableYet, "FREEZE", nullptr);
        } else if (view) {
            result->view = GetCommandOutputAccess().MakeFrozenObject(object, view);
        }
    } else if (printing && result->view) {
        if (!PrintObjectView(object, result->view)) SetErrorWithChars(kErrorNotAvailableYet, "PRINT", nullptr);
    }
    // The printed view goes before the object made for the command, which
    // it may still look at.
    if (mode == kObjectCommandPrint || ErrorPending()) {
        if (mode == kObjectCommandFreeze) {
            delete result->view;
            result->view = nullptr;
        } else {
            DropView(result);
        }
    }
    if (mode == kObjectCommandFreeze || mode == kObjectCommandPrint) DropTemporaryTarget(result);
    return ran;
}

void ShowViewResult(ObjectCommandResult& result) {
    if (GetObjectWindowAccess().ShowObjectWindow && !ErrorPending() && result.object) {
        // The window takes the view it shows, and a temporary object.
        if (GetObjectWindowAccess().ShowObjectWindow(result.object, result.view, 1)) {
            result.view = nullptr;
            result.GiveToWindow();
        } else if (!result.view && result.previousCode >= -8 && result.previousCode <= 199) {
            // The view could not be made: the window keeps the view it
            // showed, and the object the code of that view.
            if (ObjectHeader* header = result.object->Header())
                header->lastViewCode = static_cast<uint8_t>(result.previousCode);
        }
    }
    RepaintStaleObjectWindows();
}

void DisposeViewResult(ObjectCommandResult& result) {
    DropView(&result);
    if (result.autoSeries) {
        nobject* series = result.autoSeries;
        result.autoSeries = nullptr;
        if (result.object == series) result.object = nullptr;
        ReleaseAutoSeries(series);
    } else if (result.object && result.previousCode >= -8 && result.previousCode <= 199) {
        if (ObjectHeader* header = result.object->Header())
            header->lastViewCode = static_cast<uint8_t>(result.previousCode);
    }
    result.temporary.reset();
}

bool ObjectHasWindow(nobject* object) {
    if (!object) return false;
    if (GetObjectWindowAccess().WindowOf) return GetObjectWindowAccess().WindowOf(object) != nullptr;
    return object->GetWindow() != nullptr;
}

namespace {

// DO: runs a view or procedure; only an object that has a window shows it.
void DoObjectCommand(CommandProcessor& processor) {
    ObjectCommandResult result;
    ApplyObjectCommand(processor, kObjectCommandRun, &result);
    if (!ErrorPending() && ObjectHasWindow(result.object)) ShowViewResult(result);
    else DisposeViewResult(result);
}

// DO_: a procedure of an object without a window shows only the view it
// made (a forecast's graph or evaluation), as the output of the command;
// every other result is shown in the object's window.
void ShowObjectCommand(CommandProcessor& processor) {
    ObjectCommandResult result;
    const int ran = ApplyObjectCommand(processor, kObjectCommandRun, &result);
    if (ErrorPending() || (ran && !ObjectHasWindow(result.object))) {
        const CommandOutputAccess& output = GetCommandOutputAccess();
        // A procedure that hands back its object made no view of its own.
        const bool madeView = result.view && result.view != static_cast<nobject*>(result.object);
        if (!ErrorPending() && ran && result.object && madeView && output.ShowProcedureView) {
            viewObject* view = result.view;
            result.view = nullptr;
            if (output.ShowProcedureView(result.object, view)) result.GiveToWindow();
        }
        DisposeViewResult(result);
        return;
    }
    // A view whose dialog was cancelled made nothing; the window that shows
    // that view already keeps it, and making it again would ask again.
    const int named = ran && !result.view && result.object ? result.object->ViewCodeFromWord(processor.sourceName.c_str()) : -1;
    if (ErrorPending()) ClearError();
    if (named >= 0 && named < kFirstProcedure && named == result.previousCode && result.viewCode == named) {
        DisposeViewResult(result);
        RepaintStaleObjectWindows();
        return;
    }
    ShowViewResult(result);
}

// The one-line input of a command that lacks its arguments: false, with
// error 80 when no dialog may be shown, or silently on Cancel.
bool AskForArguments(const char* templateName, int limit, vstring* text) {
    if (!CanShowDialog() || !HasDialog(templateName)) {
        SetError(kErrorIncompleteInBatch);
        return false;
    }
    text->Clear();
    ArgumentsRecord asked;
    asked.limit = limit;
    if (RunDialog(templateName, asked) != kDialogOk) return false;
    *text = asked.text;
    return !text->Trimmed().IsEmpty();
}

// name.KEYWORD(options,) rest: the object command of a rewritten view
// command, built from the typed texts.
vstring BuildObjectCommand(const char* object, const CommandProcessor& processor, int firstOption, int lastOption,
                           const vstring& rest) {
    vstring text(object);
    text.AppendChar('.');
    text.Append(processor.keyword);
    text.AppendChar('(');
    for (int i = firstOption; i <= lastOption && i < CommandProcessor::kMaxOptions; ++i) {
        if (processor.typedOptions[i].IsEmpty()) continue;
        text.Append(processor.typedOptions[i]);
        text.AppendChar(',');
    }
    text.AppendChars(") ");
    text.Append(rest);
    return text;
}

// Runs the built object command as DO in a program, as SHOW otherwise.
void RunRewritten(const CommandProcessor& processor, const vstring& objectCommand, bool alwaysShow) {
    vstring line(processor.programRunning && !alwaysShow ? "DO " : "SHOW ");
    line.Append(objectCommand);
    ExecuteCommand(line, nullptr, false);
}

// ADD, TEST, WALD ...: the view of the page's default equation.
void RunEquationView(CommandProcessor& processor) {
    vstring rest(processor.typedArguments.Trimmed());
    RunRewritten(processor, BuildObjectCommand("DefaultEq", processor, 0, CommandProcessor::kMaxOptions - 1, rest),
                 false);
}

// HIST, IDENT, UROOT ...: the view of the series named first.
void RunSeriesView(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    command typed(processor.typedArguments);
    typed.SetCursor(0);
    vstring name(typed.NextWord());
    vstring rest(typed.GetRest().Trimmed());
    if (name.IsEmpty() && !AskForArguments("Series", 64, &name)) return;
    RunRewritten(processor, BuildObjectCommand(name.c_str(), processor, 0, CommandProcessor::kMaxOptions - 1, rest),
                 false);
}

// COR, COV, STATS ...: the view of a default group of the list, or of the
// one group the list names; shown in programs too.
void RunGroupView(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    command words(processor.typedArguments);
    words.SetCursor(0);
    vstring list, trailing;
    const bool coint = processor.IsKeyword("COINT");
    for (vstring word(words.NextWord()); !word.IsEmpty(); word = words.NextWord()) {
        bool integer = coint;
        for (const char* p = word.c_str(); *p && integer; ++p)
            if (*p < '0' || *p > '9') integer = false;
        if (integer) {
            trailing.Append(word);
            trailing.AppendChar(' ');
        } else {
            list.Append(word);
            list.AppendChar(' ');
        }
    }
    if (coint) {
        const char* at = std::strstr(processor.typedArguments.c_str(), "@ ");
        if (at) trailing.AppendChars(at);
    }
    if (list.Trimmed().IsEmpty() && !AskForArguments("SeriesList", 24576, &list)) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    // The list is read before the old group goes: its windows close first
    // and what they showed stays whole until then.
    auto group = std::make_unique<series_list>(30);
    group->AddItems(list.c_str(), false, true, kItemExpressions, false, nullptr);
    if (ErrorPending()) return;
    std::string target = "DefaultGroup";
    if (command(list).CountWords() == 1) {
        vstring only(list.Trimmed());
        if (nobject* found = page->FindObject(only.c_str(), kTypeGroup, false)) {
            group.reset();
            target = found->GetNameChars();
        }
        if (ErrorPending()) ClearError();
    }
    if (group) page->ReplaceDefaultGroup(group.release());
    RunRewritten(processor, BuildObjectCommand(target.c_str(), processor, 0, CommandProcessor::kMaxOptions - 1,
                                               trailing),
                 true);
}

// The object of a name and type in the current page. Absent, it is
// loaded into the page from its single-object file, as FETCH(I) reads one:
// the name as typed with .DBL for a model or .DBS for a system when it has
// no extension, else the file of that name that FETCH finds first (where
// STORE(I) puts it); present with another type it is error 72.
nobject* FindOrLoadObject(const vstring& word, int typeCode, const char* commandWord) {
    (void)commandWord;
    if (word.IsEmpty()) return nullptr;
    vstring name(word);
    name.StripDirectory();
    name.StripExtension();
    name.MakeUpperAll();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    nobject* found = page->FindObject(name.c_str(), 0, false);
    if (ErrorPending()) ClearError();
    if (!found) {
        std::string typed(word.c_str());
        const bool hasExtension = typed.find('.', typed.find_last_of('/') + 1) != std::string::npos;
        const auto fetch = [&](const std::string& file) {
            const std::string quoted = file.find(' ') == std::string::npos ? file : "\"" + file + "\"";
            ExecuteCommandText(("FETCH(I) " + quoted).c_str(), false);
        };
        if (!hasExtension) {
            fetch(typed + (typeCode == 8 ? ".DBL" : ".DBS"));  // 8 models, 9 systems
            if (ErrorPending()) {
                ClearError();
                fetch(typed);
            }
        } else {
            fetch(typed);
        }
        if (ErrorPending()) return nullptr;
        found = page->FindObject(name.c_str(), 0, false);
        if (ErrorPending()) ClearError();
        if (!found) {
            SetErrorWithText(kErrorNotDefined, name, EmptyVString());
            return nullptr;
        }
    }
    if (found->GetTypeCode() != typeCode) {
        SetErrorWithText(kErrorDifferentType, name, EmptyVString());
        return nullptr;
    }
    return found;
}

// SOLVE(options) model and SYS(method) system: the object command
// model.SOLVE(options,) or system.METHOD(options,), run as DO.
void RunOnNamedObject(CommandProcessor& processor, int typeCode, const char* word, int firstOption) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    command arguments(processor.typedArguments);
    arguments.SetCursor(0);
    vstring name(arguments.NextWord());
    if (name.IsEmpty()) {
        SetError(kErrorIncompleteInBatch);
        return;
    }
    nobject* object = FindOrLoadObject(name, typeCode, processor.keyword.c_str());
    if (!object) return;
    vstring text(object->GetNameChars());
    text.AppendChar('.');
    text.AppendChars(word);
    text.AppendChar('(');
    // The options up to the ninth go on.
    for (int i = firstOption; i < 9; ++i) {
        if (processor.typedOptions[i].IsEmpty()) continue;
        text.Append(processor.typedOptions[i]);
        text.AppendChar(',');
    }
    text.AppendChars(") ");
    vstring line("DO ");
    line.Append(text);
    ExecuteCommand(line, nullptr, false);
}

void SolveModel(CommandProcessor& processor) { RunOnNamedObject(processor, 8, "SOLVE", 0); }

// The system method of the first option: S SUR, W WLS, 2 TSLS, J WTSLS,
// 3 3SLS, F FIML, anything else LS.
void EstimateSystem(CommandProcessor& processor) {
    const char* method = "LS";
    const vstring& first = processor.options[0];
    if (first.EqualsChars("S")) method = "SUR";
    else if (first.EqualsChars("W")) method = "WLS";
    else if (first.EqualsChars("2")) method = "TSLS";
    else if (first.EqualsChars("J")) method = "WTSLS";
    else if (first.EqualsChars("3")) method = "3SLS";
    else if (first.EqualsChars("F")) method = "FIML";
    RunOnNamedObject(processor, 9, method, 1);
}

}  // namespace

void RegisterObjectRouting() {
    RegisterCommandHandler(kHandlerDoObjectCommand, DoObjectCommand);
    RegisterCommandHandler(kHandlerShowObjectCommand, ShowObjectCommand);
    RegisterCommandHandler(kHandlerRunEquationView, RunEquationView);
    RegisterCommandHandler(kHandlerRunSeriesView, RunSeriesView);
    RegisterCommandHandler(kHandlerRunGroupView, RunGroupView);
    RegisterCommandHandler(kHandlerSolveModel, SolveModel);
    RegisterCommandHandler(kHandlerEstimateSystem, EstimateSystem);
    RegisterCommandHandler(kHandlerForecast, [](CommandProcessor& processor) { RunEquationView(processor); });
}
