// The program executor's run loop: the executors' stack, the
// classification of each line as it runs, the flow steps, and the command
// window's entry with its held continuation lines.
#include "command/program/program_executor.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>
#include <utility>

#include "command/command_processor.h"
#include "command/keyword_tables.h"
#include "command/eval/scalar_statement.h"
#include "command/parser/program_variable.h"
#include "command/program/call_scopes.h"
#include "command/program/execution_mode.h"
#include "command/program/program.h"
#include "command/program/program_executor_words.h"
#include "command/program/program_variables.h"
#include "command/program/statement_context.h"
#include "command/program/statement_services.h"
#include "command/program_lines.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "data/lists/var_list.h"
#include "matrix/objects/scalar.h"

using namespace program_words;

namespace {

// A FOR loop whose STEP is zero or NA (a row of error_codes.def).
constexpr int kErrorLoopStepZero = 9921;

ProgramExecutor* headExecutor = nullptr;
int haltCode = 0;

vstring heldLine;
bool continuationPending = false;

// The flow-of-control words that a typed line may not begin with.
constexpr const char* kTypedFlowWords[] = {"CALL", "ELSE", "ENDIF", "ENDSUB", "FOR",  "GOTO", "IF",
                                           "INCLUDE", "NEXT", "STOP", "SUBROUTINE", "WHILE", "WEND"};

template <size_t N>
bool IsOneOf(const vstring& word, const char* const (&words)[N]) {
    for (const char* candidate : words)
        if (word.EqualsChars(candidate)) return true;
    return false;
}

// A line that a declaration word begins is a declaration without a name
// when no word follows, or only one parenthesised group.
bool IsUnnamedDeclaration(const vstring& text) {
    command line(text.Trimmed());
    line.NextWord();
    vstring first(line.NextWord());
    if (first.IsEmpty()) return true;
    return first.IsParenthesised() && line.NextWord().IsEmpty();
}

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool IsLoopKind(int kind) { return kind == kStepFor || kind == kStepForString || kind == kStepWhile; }

}  // namespace

ProgramExecutor* HeadExecutor() { return headExecutor; }
int ProgramHaltCode() { return haltCode; }
void SetProgramHaltCode(int code) { haltCode = code; }

ProgramExecutor::ProgramExecutor() : previous_(headExecutor), statements_(std::make_unique<StatementContext>(1)) {
    ErrorLog::Reset();
    headExecutor = this;
}

ProgramExecutor::ProgramExecutor(const char* programName)
    : previous_(headExecutor),
      program_(true),
      programName_(programName ? programName : ""),
      statements_(std::make_unique<StatementContext>(257)) {
    ErrorLog::Reset();
    headExecutor = this;
}

ProgramExecutor::~ProgramExecutor() {
    if (program_) ErrorLog::Reset();
    while (!callStack_.empty()) PopCallFrame();
    for (Program* loaded : loadedPrograms_) delete loaded;
    headExecutor = previous_;
}

void ProgramExecutor::Reset() {
    while (!callStack_.empty()) PopCallFrame();
    flowStack_.clear();
    routines_.clear();
    currentRoutine_ = 0;
    lines_.clear();
    openFlow_.clear();
    includedPrograms_.clear();
    restarted_ = true;
}

void ProgramExecutor::ExecuteLine(const vstring& line) {
    haltCode = 0;
    lineText_ = line;
    // The comment of a typed line goes as a program line's does.
    lineText_.StripComment();
    ProgramLineRecord record;
    record.head = ReadLeadingName(lineText_);
    const LeadingName& head = record.head;
    bool push = true;
    if (head.delimiter == '.' || head.delimiter == '=') {
        record.type = ProgramLineRecord::kStatement;
    } else if (IsCommandKeyword(head.name.c_str())) {
        record.type = ProgramLineRecord::kCommand;
    } else if (IsOneOf(head.name, kTypedFlowWords)) {
        SetError(kErrorFlowFromCommandLine);
        push = false;
    }
    if (push) lines_.push_back(record);
    Run();
    if (ErrorPending()) ShowError();
    ErrorLog::Reset();
    lineText_.Clear();
}

// --- running ---------------------------------------------------------------------------

void ProgramExecutor::Classify(ProgramLineRecord& record, const vstring& text) {
    // A line with braces is classified by its substituted text, which the
    // record keeps (RunStatement reads it anew when it changed) with the
    // leading name read from it; the same text has the same leading name.
    if (record.reclassify) {
        ProgramLineRun& run = record.run.Get();
        const vstring& fresh = StatementServices().SubstituteLine(&record, text, substitutionScratch_);
        if (!run.substitutedHeadRead || fresh.Differs(run.substituted)) {
            run.substituted.Assign(fresh);
            run.substitutedHead = ReadLeadingName(run.substituted);
            run.substitutedHeadRead = true;
            run.targetRead = false;
        }
    }
    const vstring& line = record.reclassify ? record.run.Get().substituted : text;
    const LeadingName& head = record.reclassify ? record.run.Get().substitutedHead : record.head;
    record.type = ProgramLineRecord::kStatement;
    record.prefix = ProgramLineRecord::kNoPrefix;
    if (head.delimiter == '.') {
        vstring copy(head.name);
        StatementServices().Substitute(copy, true, nullptr);
        if (CheckObjectName(copy.c_str(), false) == 0 || std::strncmp(copy.c_str(), "::", 2) == 0) {
            record.type = ProgramLineRecord::kCommand;
            record.prefix = ProgramLineRecord::kObjectCommand;
        }
    } else if (head.delimiter == '=') {
        // An assignment to an existing series (or to a group's member by
        // its index) is a formula over the sample: GENR computes it. A
        // target name without program variables is kept with the head it
        // was read from.
        vstring substitutedTarget;
        ProgramLineRun& run = record.run.Get();
        const vstring* target = &run.target;
        if (!run.targetRead) {
            substitutedTarget.Assign(head.name);
            const bool variable = ProgramVariables::NeedsSubstitution(substitutedTarget.c_str(), true);
            if (variable) StatementServices().Substitute(substitutedTarget, true, nullptr);
            substitutedTarget.Trim();
            substitutedTarget.MakeUpperAll();
            if (variable) {
                target = &substitutedTarget;
            } else {
                run.target.Assign(substitutedTarget);
                run.targetRead = true;
            }
        }
        nobject* found = !target->IsEmpty() && GetCurrentPage() && !ErrorPending() ? FindPageObject(target->c_str(), 0) : nullptr;
        if (found && ((found->IsSeries() && !head.parenthesised) || (found->GetTypeCode() == kTypeGroup && head.parenthesised))) {
            record.type = ProgramLineRecord::kCommand;
            record.prefix = ProgramLineRecord::kGenr;
            if (KeptStatement* kept = KeptFor(static_cast<int>(&record - lines_.data()) + 1, false)) *kept = KeptStatement();
        }
    } else if (IsCommandKeyword(head.name.c_str())) {
        record.type = ProgramLineRecord::kCommand;
    } else if (LookupKeyword(FlowKeywordTable, head.name.c_str()) == kTokenDeclaration && IsUnnamedDeclaration(line)) {
        record.type = ProgramLineRecord::kCommand;
        record.prefix = ProgramLineRecord::kNew;
    }
    record.classified = true;
}

ProgramVariables& ProgramExecutor::Variables() { return statements_->Variables(); }

KeptStatement* ProgramExecutor::KeptFor(int index, bool make) {
    if (!program_ || index < 1 || index > LineCount()) return nullptr;
    ProgramLineRecord& record = lines_[static_cast<size_t>(index - 1)];
    if (record.routine == 0) {
        if (make) return &record.run.Get().kept;
        return record.run.IfMade() ? &record.run.IfMade()->kept : nullptr;
    }
    // A routine's names are read in the scope of the call that runs it:
    // each call reads its lines anew, and keeps what it read for its own
    // passes.
    if (callStack_.empty()) return nullptr;
    CallFrame& frame = callStack_.back();
    if (frame.routine != record.routine) return nullptr;
    const RoutineRecord& routine = routines_[static_cast<size_t>(frame.routine - 1)];
    if (index < routine.first || index > routine.last) return nullptr;
    if (frame.kept.empty()) {
        // A call whose lines each run once would only pay for keeping.
        if (!make) return nullptr;
        if (record.seenInCall != frame.serial) {
            record.seenInCall = frame.serial;
            return nullptr;
        }
        frame.kept.resize(static_cast<size_t>(routine.last - routine.first + 1));
    }
    return &frame.kept[static_cast<size_t>(index - routine.first)];
}

void ProgramExecutor::RunStatement(ProgramLineRecord& record, int index, const vstring& text) {
    // A tree is kept only where the text it was read from stays the same:
    // a line holding braces or program variables is read anew whenever its
    // substituted text changes. A line that has its tree needs no more of
    // its text.
    KeptStatement* kept = KeptFor(index, true);
    if (kept && record.reclassify && kept->text.Differs(record.run.Get().substituted)) {
        *kept = KeptStatement();
        kept->text = record.run.Get().substituted;
    }
    if (kept && kept->tree) {
        StatementServices().RunStatement(text, kept);
        return;
    }
    // An empty statement (a blank or comment line) does nothing.
    vstring rest(text.Trimmed());
    if (rest.IsEmpty()) return;
    // The record's head is the head of this text, which is never
    // substituted before it runs.
    const LeadingName& head = record.head;
    if (head.name.EqualsChars("MODE") && head.delimiter == '=') {
        // MODE takes words now, not an assignment.
        SetError(kErrorModeSyntax);
        return;
    }
    StatementServices().RunStatement(rest, kept);
}

void ProgramExecutor::RunCommand(ProgramLineRecord& record, const vstring& text) {
    vstring commandLine;
    if (record.prefix == ProgramLineRecord::kObjectCommand) commandLine.AssignFromChars("DO_ ");
    else if (record.prefix == ProgramLineRecord::kGenr) commandLine.AssignFromChars("GENR ");
    else if (record.prefix == ProgramLineRecord::kNew) commandLine.AssignFromChars("NEW ");
    vstring body(text.Trimmed());
    if (program_) {
        // SHELL and SPAWN substitute their own text after the keyword,
        // quoting every value so that it stays the words it is; any other
        // command line is substituted here whole.
        if (record.head.name.EqualsChars("SHELL") || record.head.name.EqualsChars("SPAWN")) {
            command words(body);
            words.ResetCursor();
            words.NextWord();
            const int end = words.Cursor() < body.Length() ? words.Cursor() : body.Length();
            vstring keyword, rest;
            keyword.AssignSubstring(body, 0, end);
            rest.AssignSubstring(body, end, body.Length() - end);
            StatementServices().Substitute(keyword, true, nullptr);
            keyword.Append(rest);
            body = keyword;
        } else {
            StatementServices().Substitute(body, true, nullptr);
        }
        if (ErrorPending()) return;
        if (StatusOutputOn())
            ShowStatusText(record.source && record.source->Encrypted() ? kEncryptedLine : body.c_str());
    }
    commandLine.Append(body);
    ExecuteCommandLine(commandLine, true);
}

namespace {

// The program line running now (a pointer is all each line costs); null
// outside program files.
const ProgramLineRecord* runningRecord = nullptr;

// Restores the line of the run this one is nested in.
class RunningRecordScope {
public:
    RunningRecordScope() : saved_(runningRecord) {}
    ~RunningRecordScope() { runningRecord = saved_; }
    RunningRecordScope(const RunningRecordScope&) = delete;
    RunningRecordScope& operator=(const RunningRecordScope&) = delete;

private:
    const ProgramLineRecord* saved_;
};

}  // namespace

const std::string& ProgramErrorPlace() {
    static std::string place;
    place.clear();
    const ProgramLineRecord* record = runningRecord;
    if (record && record->source && record->lineNumber > 0 && !record->source->FilePath().IsEmpty())
        place = std::string(record->source->FilePath().c_str()) + ", line " + std::to_string(record->lineNumber);
    return place;
}

void ProgramExecutor::Run() {
    RunningRecordScope running;
    errorCount_ = 0;
    currentLine_ = 1;
    currentRoutine_ = 0;
    restarted_ = false;
    lastPump_ = Seconds();
    linesSincePump_ = 0;
    statusShown_ = -1;
    const int countBefore = ErrorLog::Count();
    while (!ErrorPending() && haltCode == 0 && currentLine_ <= LineCount()) {
        const int index = currentLine_;
        ProgramLineRecord& record = lines_[index - 1];
        runningRecord = program_ ? &record : nullptr;
        KeptStatement* kept = nullptr;
        try {
            if (record.flow.kind != kStepNone) {
                if (program_ && record.type != ProgramLineRecord::kStepWord && StatusOutputOn())
                    ShowStatusText(DescribeLine(index).c_str());
                FlowStep(record);
                // A failed step goes on with the next line while errors are
                // only logged.
                if (ErrorPending() && currentLine_ == index)
                    currentLine_ = record.flow.kind == kStepCall ? record.flow.target : index + 1;
            } else if (program_ && record.classified && !record.reclassify && record.type == ProgramLineRecord::kStatement &&
                       (kept = KeptFor(index, false)) && kept->tree) {
                // A statement read before runs from its kept form: its
                // text is needed only for the status line. The compiled
                // form comes from the services that made the tree, and
                // hands back what it cannot run.
                // Whether status text shows changes only with a command
                // (MODE) or an error, and neither comes between two such
                // statements: it is asked once for a run of them.
                if (statusShown_ < 0) statusShown_ = StatusOutputOn() ? 1 : 0;
                const bool statusShown = statusShown_ != 0;
                if (statusShown) ShowStatusText(DescribeLine(index).c_str());
                if (kept->scalar && kept->scalar->Run(statusShown)) {
                    // Ran whole, and set no error: unless events were asked
                    // for (a break is then shown below, as for any line),
                    // the next line follows at once.
                    ++currentLine_;
                    if (!PumpBetweenLines(false)) continue;
                } else {
                    statusShown_ = -1;
                    StatementServices().RunStatement(record.text, kept);
                    if (restarted_) {
                        restarted_ = false;
                        currentLine_ = 1;
                        continue;
                    }
                    ++currentLine_;
                    if (!ErrorPending()) PumpBetweenLines(false);
                }
            } else {
                statusShown_ = -1;
                // The record's own text: a command that replaces the records
                // (RUN) reads it before it runs, and nothing after.
                const vstring& text = program_ ? record.text : lineText_;
                if (!record.classified || record.reclassify) Classify(record, text);
                if (record.type == ProgramLineRecord::kCommand) {
                    RunCommand(record, text);
                } else {
                    if (program_ && StatusOutputOn()) ShowStatusText(DescribeLine(index).c_str());
                    RunStatement(record, index, text);
                }
                if (restarted_) {
                    // RUN replaced the records: the new program starts here.
                    restarted_ = false;
                    currentLine_ = 1;
                    continue;
                }
                ++currentLine_;
                if (program_ && !ErrorPending()) PumpBetweenLines(record.type == ProgramLineRecord::kCommand);
            }
        } catch (const std::bad_alloc&) {
            // The line ran out of heap memory: it fails with error 4, shown
            // at once without the line's description (which takes memory),
            // and the run goes on as after any error shown.
            ClearError();
            SetError(kErrorOutOfMemory);
            ShowError();
            if (currentLine_ == index) ++currentLine_;
        } catch (const std::exception& exception) {
            // No exception carries a program error, so one that reaches
            // here is a fault of the code the line ran: the line fails
            // with it, and the session goes on with its workfiles.
            ReportEscapedException(exception.what());
            if (currentLine_ == index) ++currentLine_;
        } catch (...) {
            ReportEscapedException(nullptr);
            if (currentLine_ == index) ++currentLine_;
        }
        if (ErrorPending()) ShowLineError(index);
        // A line that changed the current page hands the call's lists over
        // to the new page.
        if (!callStack_.empty() && callStack_.back().scope) callStack_.back().scope->Follow();
        if (haltCode != 0) currentLine_ = LineCount() + 1;
    }
    errorCount_ = ErrorLog::Count() - countBefore;
    if (errorCount_ < 0) errorCount_ = 0;
    ErrorLog::Reset();
    currentLine_ = 0x7fffffff;
}

void ProgramExecutor::ShowLineError(int index) {
    // The line's description takes memory, which a failed line may have
    // left none of: the error is then the lack of memory, shown without it.
    try {
        if (program_ && ErrorCode() != kErrorOutOfMemory) CurrentError().context.Assign(DescribeLine(index));
        ShowError();
    } catch (const std::bad_alloc&) {
        ClearError();
        SetError(kErrorOutOfMemory);
        ShowError();
    }
}

// --- flow steps ------------------------------------------------------------------------

bool ProgramExecutor::Condition(const vstring& text, bool* truth, KeptStatement* kept) {
    double value = 0;
    if (!StatementServices().EvaluateCondition(text, &value, kept)) return false;
    // A missing value counts as false, as 0 does.
    *truth = !(IsMissing(value) || value == 0);
    return true;
}

bool ProgramExecutor::PumpBetweenLines(bool command) {
    // Asking for events costs more than a cheap statement does: they are
    // asked for once every 16 lines, unless those lines ran for less than
    // 20 ms (a tight loop asks some fifty times a second, a slow line at
    // most 16 lines late).
    constexpr int kLinesPerCheck = 16;
    constexpr double kSecondsPerPump = 0.02;
    if (!command && ++linesSincePump_ < kLinesPerCheck) return false;
    linesSincePump_ = 0;
    const double now = Seconds();
    if (!command && now - lastPump_ < kSecondsPerPump) return false;
    lastPump_ = now;
    PumpMessages();
    return true;
}

void ProgramExecutor::FlowStep(ProgramLineRecord& record) {
    if (program_) {
        PumpBetweenLines(false);
        if (ErrorPending()) return;
    }
    FlowRecord& flow = record.flow;
    switch (flow.kind) {
        case kStepExitloop: {
            while (!flowStack_.empty() && flowStack_.back().kind == kStepIf) flowStack_.pop_back();
            if (flowStack_.empty() || !IsLoopKind(flowStack_.back().kind)) {
                SetError(kErrorBreakOutsideLoop);
                return;
            }
            currentLine_ = flowStack_.back().target;
            flowStack_.pop_back();
            return;
        }
        case kStepCall:
        case kStepSubroutine: Call(record); return;
        case kStepReturnFromCall: SetErrorWithChars(kErrorInternal, "", "Return from call"); return;
        case kStepElse:
        case kStepEndif:
        case kStepGotoSub:
        case kStepStop:
        case kStepLabel: currentLine_ = flow.target; return;
        case kStepGoto: Goto(record); return;
        case kStepEndsub:
        case kStepReturn: Return(); return;
        case kStepFor:
        case kStepForString:
        case kStepIf:
        case kStepWhile:
            Enter(record);
            if (!ErrorPending()) Test();
            return;
        case kStepWend: Test(); return;
        case kStepNext:
            if (flowStack_.empty() || (flowStack_.back().kind != kStepFor && flowStack_.back().kind != kStepForString)) {
                SetErrorWithChars(kErrorOutsideLoopOrIf, "Next", "");
                return;
            }
            Advance(flowStack_.back());
            if (!ErrorPending()) Test();
            return;
        default: SetErrorWithChars(kErrorInternal, "", "unknown flow record"); return;
    }
}

void ProgramExecutor::Goto(ProgramLineRecord& record) {
    const int target = record.flow.target;
    // Loops and IFs whose bodies do not hold the label are left.
    while (!flowStack_.empty()) {
        const FlowEntry& top = flowStack_.back();
        if (top.kind == kStepCall) break;
        if (target > top.line && target < top.target) break;
        flowStack_.pop_back();
    }
    currentLine_ = target;
}

void ProgramExecutor::Enter(ProgramLineRecord& record) {
    FlowRecord& flow = record.flow;
    if (!flow.matched) {
        SetErrorWithText(kErrorStatementUnterminated, vstring(FlowKindName(flow.kind == kStepForString ? kStepFor : flow.kind)),
                         EmptyVString());
        return;
    }
    FlowEntry entry;
    entry.target = flow.target;
    entry.next = flow.next;
    entry.line = flow.line;
    entry.kind = flow.kind;
    vstring rest(AfterFirstWord(record.text));
    // A condition is read once, as a statement is, where its text cannot
    // change: without braces (in a subroutine, once per call).
    if ((flow.kind == kStepIf || flow.kind == kStepWhile) && program_ && IndexOf(rest, '{') < 0 &&
        &record >= lines_.data() && &record < lines_.data() + lines_.size())
        entry.keptLine = static_cast<int>(&record - lines_.data()) + 1;
    if (flow.kind == kStepIf) {
        int then = FindKeyword(rest, "THEN");
        if (then >= 0) rest.Truncate(then);
        rest.Trim();
        entry.variable = rest;
        flowStack_.push_back(std::move(entry));
        return;
    }
    if (flow.kind == kStepWhile) {
        entry.variable = rest;
        flowStack_.push_back(std::move(entry));
        return;
    }
    if (rest.Length() > 0 && rest[0] == '%') {
        // A string FOR: the leading "%" words are the loop variables, the
        // rest of the line the values.
        entry.kind = kStepForString;
        flow.kind = kStepForString;
        command words(rest);
        words.ResetCursor();
        for (;;) {
            int before = words.Cursor();
            vstring word(words.NextWord());
            if (word.IsEmpty() || word[0] != '%') {
                words.SetCursor(before);
                break;
            }
            word.MakeUpperAll();
            entry.variables.push_back(word);
        }
        vstring values(words.GetRest());
        values.Trim();
        StatementServices().Substitute(values, true, nullptr);
        entry.values = values;
        entry.values.ResetCursor();
        flowStack_.push_back(std::move(entry));
        Advance(flowStack_.back());
        return;
    }
    // A numeric FOR: variable = start TO limit [STEP step].
    entry.kind = kStepFor;
    flow.kind = kStepFor;
    int equals = IndexOf(rest, '=');
    int to = FindKeyword(rest, "TO");
    if (equals <= 0 || to < equals) {
        SetErrorWithText(kErrorSyntax, EmptyVString(), EmptyVString());
        return;
    }
    vstring variable, start, limit, step("1");
    variable.AssignSubstring(rest, 0, equals);
    variable.Trim();
    variable.MakeUpperAll();
    start.AssignSubstring(rest, equals + 1, to - equals - 1);
    vstring tail;
    tail.AssignSubstring(rest, to + 2, rest.Length() - to - 2);
    int stepAt = FindKeyword(tail, "STEP");
    if (stepAt >= 0) {
        step.AssignSubstring(tail, stepAt + 4, tail.Length() - stepAt - 4);
        tail.Truncate(stepAt);
    }
    limit = tail;
    // The counter is a control variable or a scalar object; any other
    // object of that name cannot count.
    if (variable.Length() > 0 && variable[0] != '!' && GetCurrentPage()) {
        nobject* counter = FindPageObject(variable.c_str(), 0);
        if (counter && counter->GetTypeCode() != kTypeScalar) {
            SetError(kErrorIllegalLoopCounter);
            return;
        }
    }
    double first = 0;
    ProgramStatementServices& services = StatementServices();
    if (!services.EvaluateNumber(start.Trimmed(), &first) || !services.EvaluateNumber(limit.Trimmed(), &entry.limit) ||
        !services.EvaluateNumber(step.Trimmed(), &entry.step))
        return;
    // A counter that never moves never passes its limit.
    if (entry.step == 0 || IsMissing(entry.step)) {
        SetError(kErrorLoopStepZero);
        return;
    }
    if (!services.AssignNumber(variable, first)) {
        if (!ErrorPending()) SetError(kErrorIllegalLoopCounter);
        return;
    }
    entry.variable = variable;
    entry.counter = services.CounterRecord(variable);
    entry.counterDepth = callStack_.size();
    flowStack_.push_back(std::move(entry));
}

Scalar* ProgramExecutor::CounterValue(const FlowEntry& entry) const {
    if (!entry.counter || entry.counterDepth != callStack_.size() || !entry.counter->HoldsNumber()) return nullptr;
    return entry.counter->ScalarValue();
}

void ProgramExecutor::Advance(FlowEntry& entry) {
    ProgramStatementServices& services = StatementServices();
    if (entry.kind == kStepFor) {
        if (Scalar* counter = CounterValue(entry)) {
            counter->SetValue(counter->GetValue() + entry.step);
            return;
        }
        double value = 0;
        if (services.ReadNumber(entry.variable, &value)) services.AssignNumber(entry.variable, value + entry.step);
        return;
    }
    for (const vstring& variable : entry.variables) {
        if (entry.values.AtEnd()) {
            entry.valuesLeft = false;
            return;
        }
        vstring item(entry.values.NextListItem());
        if (item.IsEmpty() && entry.values.AtEnd()) {
            entry.valuesLeft = false;
            return;
        }
        services.Substitute(item, false, nullptr);
        if (!services.AssignString(variable, item)) return;
    }
}

void ProgramExecutor::Test() {
    if (flowStack_.empty()) return;
    FlowEntry& entry = flowStack_.back();
    bool done = false;
    if (entry.kind == kStepFor) {
        double value = 0;
        if (Scalar* counter = CounterValue(entry)) value = counter->GetValue();
        else if (!StatementServices().ReadNumber(entry.variable, &value)) return;
        done = IsMissing(value) || (entry.step > 0 ? value > entry.limit : value < entry.limit);
    } else if (entry.kind == kStepForString) {
        done = !entry.valuesLeft;
    } else {
        bool truth = false;
        KeptStatement* kept = entry.keptLine > 0 ? KeptFor(entry.keptLine, true) : nullptr;
        if (!Condition(entry.variable, &truth, kept)) return;
        done = !truth;
    }
    const int target = entry.target;
    const int next = entry.next;
    const bool isIf = entry.kind == kStepIf;
    if (done || isIf) flowStack_.pop_back();
    currentLine_ = done ? target : next;
}

vstring& ProgramExecutor::ReadLineText(const ProgramLineRecord& record) const {
    vstring& text = NextTempString();
    text.Assign(program_ ? record.text : lineText_);
    return text;
}

vstring& ProgramExecutor::DescribeLine(int index) const {
    vstring& text = NextTempString();
    if (index < 1 || index > LineCount()) {
        text.Clear();
        return text;
    }
    const ProgramLineRecord& record = lines_[index - 1];
    if (record.source && record.source->Encrypted()) {
        text.AssignFromChars(kEncryptedLine);
        return text;
    }
    vstring line(ReadLineText(record));
    line.Trim();
    if (program_) {
        // The part after the first "=" or "(" shows the values it used.
        int equals = IndexOf(line, '=');
        int paren = IndexOf(line, '(');
        int at = equals < 0 ? paren : paren < 0 ? equals : (equals < paren ? equals : paren);
        if (at >= 0) {
            vstring tail;
            tail.AssignSubstring(line, at + 1, line.Length() - at - 1);
            StatementServices().Substitute(tail, true, nullptr);
            line.Truncate(at + 1);
            line.Append(tail);
        }
    }
    text.Assign(line);
    text.MakeUpperAll();
    return text;
}

void ExecuteCommandWindowLine(const vstring& line) {
    if (ErrorPending()) {
        ShowError();
        return;
    }
    // A held line already ends in the blank that its underscore followed.
    if (continuationPending) heldLine.Append(line);
    else heldLine = line;
    heldLine.Trim();
    if (EndsInLineContinuation(std::string_view(heldLine.c_str(), static_cast<size_t>(heldLine.Length())))) {
        heldLine.Truncate(heldLine.Length() - 1);
        continuationPending = true;
        return;
    }
    ProgramExecutor executor;
    ClearStatusText();
    vstring text(heldLine);
    heldLine.Clear();
    continuationPending = false;
    executor.ExecuteLine(text);
}

bool CommandWindowLineHeld() { return continuationPending; }

bool CurrentLineIsEncrypted() {
    const ProgramExecutor* executor = headExecutor;
    if (!executor || !executor->RunsProgram()) return false;
    int line = executor->CurrentLine();
    if (line < 1 || line > executor->LineCount()) return false;
    const Program* source = executor->Line(line).source;
    return source && source->Encrypted();
}
