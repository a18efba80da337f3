// The executor's calls: CALL binds arguments to a subroutine's parameters
// in a scope of its own, RETURN hands the values of variable parameters
// back to the caller, and a program's arguments become "%0", "%1", ...
#include "command/program/program_executor.h"

#include <memory>
#include <utility>
#include <vector>

#include "command/program/call_scopes.h"
#include "command/program/program_executor_words.h"
#include "command/program/program_variables.h"
#include "command/program/statement_services.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/lists/var_list.h"

using namespace program_words;

namespace {

// "(a, b)" becomes "a, b".
void StripParentheses(vstring& text) {
    text.Trim();
    int n = text.Length();
    if (n >= 2 && text[0] == '(' && text[n - 1] == ')') {
        vstring inner;
        inner.AssignSubstring(text, 1, n - 2);
        text = inner;
    }
}

// The detail of a type mismatch: which argument it was.
vstring MismatchDetail(int position) {
    vstring detail("at argument ");
    detail.AppendChars(std::to_string(position).c_str());
    return detail;
}

bool IsProgramVariableName(const vstring& name) {
    return name.Length() > 1 && (name[0] == '%' || name[0] == '!');
}

}  // namespace

void ProgramExecutor::PopCallFrame() {
    // The kept trees point at the records of the call's tables.
    callStack_.back().kept.clear();
    StatementServices().LeaveCall();
    callStack_.pop_back();
    if (!callStack_.empty() && callStack_.back().scope) callStack_.back().scope->Install();
    else CallScope::InstallNone();
}

std::vector<CallScope*> ProgramExecutor::CallScopes() const {
    std::vector<CallScope*> scopes;
    for (const CallFrame& frame : callStack_)
        if (frame.scope) scopes.push_back(frame.scope.get());
    return scopes;
}

void ProgramExecutor::SetArguments(const vstring& arguments) {
    command words(arguments);
    words.ResetCursor();
    for (int index = 0;; ++index) {
        vstring word(words.NextWord());
        if (word.IsEmpty()) break;
        vstring name(("%" + std::to_string(index)).c_str());
        if (!StatementServices().AssignString(name, word)) return;
    }
}

void ProgramExecutor::Call(ProgramLineRecord& record) {
    // The line's text never changes: its name and arguments are read once.
    ProgramLineRun& run = record.run.Get();
    if (!run.callRead) {
        vstring rest(AfterFirstWord(record.text));
        vstring name(rest);
        vstring argumentText;
        int paren = IndexOf(name, '(');
        if (paren >= 0) {
            argumentText.AssignSubstring(rest, paren, rest.Length() - paren);
            StripParentheses(argumentText);
            name.Truncate(paren);
        } else {
            command words(rest);
            words.ResetCursor();
            name = words.NextWord();
            argumentText = words.GetRest();
        }
        name.Trim();
        name.MakeUpperAll();
        run.callName = name;
        run.callArguments = SplitCommas(argumentText);
        run.callRead = true;
    }
    const vstring& name = run.callName;
    int routine = 0;
    for (int index = RoutineCount(); index >= 1; --index) {
        if (routines_[index - 1].name.Equals(name)) {
            routine = index;
            break;
        }
    }
    if (routine == 0) {
        SetErrorWithText(kErrorUndefinedSubroutine, name, EmptyVString());
        return;
    }
    if (static_cast<int>(callStack_.size()) >= kMaxCallDepth) {
        // A routine that calls itself without end would take memory until
        // there is none: the call fails instead, naming the routine, and
        // the calls already open return as they would after any failed
        // statement (or are dropped with the run when it halts).
        vstring limit("(at most ");
        limit.AppendChars(std::to_string(kMaxCallDepth).c_str());
        limit.AppendChar(')');
        SetErrorWithText(kErrorCallsTooDeep, name, limit);
        return;
    }
    RoutineRecord& definition = routines_[routine - 1];
    // The parameters: a parenthesised list of type words and names.
    if (!definition.parametersRead) {
        vstring header(AfterFirstWord(lines_[definition.definition - 1].text));
        int open = IndexOf(header, '(');
        if (open >= 0) {
            vstring list;
            list.AssignSubstring(header, open, header.Length() - open);
            StripParentheses(list);
            definition.parameters = SplitCommas(list);
        }
        definition.parametersRead = true;
    }
    const std::vector<vstring>& parameters = definition.parameters;
    const std::vector<vstring>& arguments = run.callArguments;
    if (arguments.size() < parameters.size()) {
        SetError(kErrorMoreArguments);
        return;
    }
    if (arguments.size() > parameters.size()) {
        SetError(kErrorTooManyArguments);
        return;
    }
    // The arguments are evaluated in the caller's scope, then bound in the
    // routine's.
    ProgramStatementServices& services = StatementServices();
    std::vector<BoundParameter> bound;
    CallFrame frame;
    auto scope = std::make_shared<CallScope>(definition.local);
    for (size_t k = 0; k < parameters.size(); ++k) {
        const int position = static_cast<int>(k) + 1;
        command words(parameters[k]);
        words.ResetCursor();
        vstring type(words.NextWord());
        vstring parameter(words.NextWord());
        parameter.MakeUpperAll();
        const bool typed = !parameter.IsEmpty();
        if (!typed) parameter = type.MakeUpperAll();
        BoundParameter value{parameter, parameter[0] == '%', 0, vstring()};
        if (parameter[0] != '%' && parameter[0] != '!') {
            // An object parameter stands for the caller's object: an alias
            // of that name on the page while the call runs.
            if (!BindObjectParameter(*scope, type, parameter, arguments[k], position)) return;
            continue;
        }
        // A "%" parameter takes a string and a "!" parameter a number, and
        // its type word must say the same; nothing is converted, so that a
        // number given for a string is not quietly made its text.
        const int wanted = value.isString ? kDeclarationString : kDeclarationScalar;
        const ArgumentKind kind = services.EvaluateArgument(arguments[k], &value);
        if (kind == ArgumentKind::kFailed) return;
        const int given = kind == ArgumentKind::kString   ? kDeclarationString
                          : kind == ArgumentKind::kNumber ? kDeclarationScalar
                                                          : kDeclarationNone;
        if (given != wanted || (typed && DeclaredTypeOfTypeWord(type.c_str()) != wanted)) {
            SetErrorWithText(kErrorTypeMismatch, EmptyVString(), MismatchDetail(position));
            return;
        }
        vstring argument(arguments[k]);
        argument.MakeUpperAll();
        argument.Trim();
        if (IsProgramVariableName(argument) && argument[0] == parameter[0]) {
            frame.passedBack.emplace_back(parameter, argument);
        } else if (parameter[0] == '!' && GetCurrentPage() && CheckObjectName(argument.c_str(), false) == 0) {
            // A scalar object given for a "!" parameter takes the value the
            // subroutine leaves in it.
            nobject* found = FindPageObject(argument.c_str(), 0);
            if (found && found->GetTypeCode() == kTypeScalar) frame.passedBack.emplace_back(parameter, argument);
        }
        bound.push_back(std::move(value));
    }
    FlowEntry entry;
    entry.kind = kStepCall;
    entry.target = record.flow.target;
    entry.next = record.flow.next;
    entry.line = record.flow.line;
    flowStack_.push_back(std::move(entry));
    frame.routine = routine;
    frame.serial = ++callSerial_;
    frame.savedRoutine = currentRoutine_;
    frame.returnLine = record.flow.target;
    services.EnterCall(definition.local, bound);
    frame.scope = std::move(scope);
    frame.scope->Install();
    callStack_.push_back(std::move(frame));
    currentRoutine_ = routine;
    currentLine_ = definition.first;
}

bool ProgramExecutor::BindObjectParameter(CallScope& scope, const vstring& typeWord, const vstring& parameter,
                                          const vstring& argument, int position) {
    const vstring mismatch(MismatchDetail(position));
    const int declared = DeclaredTypeOfTypeWord(typeWord.c_str());
    if (declared == 0) {
        SetErrorWithText(kErrorTypeMismatch, typeWord, mismatch);
        return false;
    }
    nobject* target = nullptr;
    bool owned = false;
    if (!StatementServices().EvaluateObject(argument, &target, &owned)) return false;
    if (owned) scope.KeepArgument(target);
    if (!target || ObjectTypeToDeclaredType(target) != declared) {
        SetErrorWithText(kErrorTypeMismatch, EmptyVString(), mismatch);
        return false;
    }
    if (!GetCurrentPage()) return true;
    if (!scope.AddParameterAlias(parameter, target, true)) return false;
    // A group brings its members under their own names.
    if (auto* group = dynamic_cast<var_list*>(target); group && target->GetTypeCode() == kTypeGroup) {
        for (int member = 0; member < group->Count(); ++member) {
            nobject* series = group->GetMember(member);
            if (series && series->HasName() && !scope.AddParameterAlias(vstring(series->GetNameChars()), series, false))
                return false;
        }
    }
    return true;
}

void ProgramExecutor::Return() {
    if (callStack_.empty()) {
        SetError(kErrorInvalidReturn);
        return;
    }
    ProgramStatementServices& services = StatementServices();
    const CallFrame& frame = callStack_.back();
    // Values of parameters that stood for the caller's variables go back.
    std::vector<std::pair<vstring, double>> numbers;
    std::vector<std::pair<vstring, vstring>> strings;
    for (const auto& [parameter, argument] : frame.passedBack) {
        if (parameter[0] == '%') {
            vstring value;
            if (services.EvaluateString(parameter, &value)) strings.emplace_back(argument, value);
        } else {
            double value = 0;
            if (services.ReadNumber(parameter, &value)) numbers.emplace_back(argument, value);
        }
    }
    const int savedRoutine = frame.savedRoutine;
    const int returnLine = frame.returnLine;
    PopCallFrame();
    for (const auto& [name, value] : numbers) services.AssignNumber(name, value);
    for (const auto& [name, value] : strings) services.AssignString(name, value);
    currentRoutine_ = savedRoutine;
    currentLine_ = returnLine;
    while (!flowStack_.empty()) {
        bool call = flowStack_.back().kind == kStepCall;
        flowStack_.pop_back();
        if (call) break;
    }
}
