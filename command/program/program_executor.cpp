// The program executor: line records, their classification, the pre-scan
// that links flow of control, the run loop with its flow steps, and the
// command window's entry with its held continuation lines.
#include "command/program/program_executor.h"

#include <chrono>
#include <cstring>
#include <utility>

#include "command/command_processor.h"
#include "command/keyword_tables.h"
#include "command/program/call_scopes.h"
#include "command/program/execution_mode.h"
#include "command/program/program.h"
#include "command/program/statement_services.h"
#include "command/program_lines.h"
#include "command/program/statement_context.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "data/lists/var_list.h"
#include "command/program/program_variables.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"

namespace {

ProgramExecutor* headExecutor = nullptr;
int haltCode = 0;

vstring heldLine;
bool continuationPending = false;

constexpr const char* kEncryptedLine = "Encrypted program line";

// The flow-of-control words that a typed line may not begin with.
constexpr const char* kTypedFlowWords[] = {"CALL", "ELSE", "ENDIF", "ENDSUB", "FOR",  "GOTO", "IF",
                                           "INCLUDE", "NEXT", "STOP", "SUBROUTINE", "WHILE", "WEND"};

template <size_t N>
bool IsOneOf(const vstring& word, const char* const (&words)[N]) {
    for (const char* candidate : words)
        if (word.EqualsChars(candidate)) return true;
    return false;
}

// The leading name of a line (trimmed, upper case), what ended it, and
// whether a parenthesised group followed it at once.
struct LeadingName {
    vstring name;
    char delimiter = 0;
    bool parenthesised = false;
};

LeadingName ReadLeadingName(const vstring& text) {
    command line(text.Trimmed());
    LeadingName head;
    int parens = 0;
    head.name = line.ReadStatementHead(&head.delimiter, &parens);
    head.name.Trim();
    head.name.MakeUpperAll();
    head.parenthesised = parens != 0;
    return head;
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

// The blank-delimited words of a line with their offsets; text in double
// quotes and in parentheses stays inside its word.
struct WordSpan {
    int start;
    int end;
};

std::vector<WordSpan> SplitWords(const char* text, int length) {
    std::vector<WordSpan> words;
    int i = 0;
    while (i < length) {
        while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= length) break;
        int start = i;
        bool quoted = false;
        int depth = 0;
        while (i < length) {
            char c = text[i];
            if (c == '"') quoted = !quoted;
            else if (!quoted && c == '(') ++depth;
            else if (!quoted && c == ')' && depth > 0) --depth;
            else if (!quoted && depth == 0 && (c == ' ' || c == '\t')) break;
            ++i;
        }
        words.push_back({start, i});
    }
    return words;
}

bool WordIs(const char* text, const WordSpan& word, const char* upper) {
    int n = static_cast<int>(std::strlen(upper));
    if (word.end - word.start != n) return false;
    for (int k = 0; k < n; ++k) {
        char c = text[word.start + k];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[k]) return false;
    }
    return true;
}

// The first word up to a blank or "(": IF(X>0) THEN begins with IF.
bool StartsWithWord(const char* text, const WordSpan& word, const char* upper) {
    int n = static_cast<int>(std::strlen(upper));
    if (word.end - word.start < n) return false;
    for (int k = 0; k < n; ++k) {
        char c = text[word.start + k];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[k]) return false;
    }
    return word.end - word.start == n || text[word.start + n] == '(';
}

// The 0-based offset of the character, -1 when absent.
int IndexOf(const vstring& text, char c) {
    const char* found = std::strchr(text.c_str(), c);
    return found && c ? static_cast<int>(found - text.c_str()) : -1;
}

// The text of a statement after its first word, trimmed.
vstring AfterFirstWord(const vstring& text) {
    command line(text.Trimmed());
    vstring word(line.NextWord());
    // A word such as IF(X>0) holds its argument.
    int paren = IndexOf(word, '(');
    vstring rest;
    if (paren > 0) {
        rest.AssignSubstring(word, paren, word.Length() - paren);
        rest.AppendChar(' ');
    }
    rest.Append(line.GetRest());
    rest.Trim();
    return rest;
}

// Finds a keyword (upper case, surrounded by blanks) outside quotes and
// parentheses; -1 when absent.
int FindKeyword(const vstring& text, const char* upper) {
    const char* chars = text.c_str();
    std::vector<WordSpan> words = SplitWords(chars, text.Length());
    for (const WordSpan& word : words)
        if (WordIs(chars, word, upper)) return word.start;
    return -1;
}

// Splits a list at commas outside quotes and parentheses.
std::vector<vstring> SplitCommas(const vstring& text) {
    std::vector<vstring> items;
    const char* chars = text.c_str();
    int depth = 0;
    bool quoted = false;
    int start = 0;
    for (int i = 0; i <= text.Length(); ++i) {
        char c = chars[i];
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '(') ++depth;
        else if (!quoted && c == ')') --depth;
        if (c == 0 || (!quoted && depth == 0 && c == ',')) {
            vstring item;
            item.AssignSubstring(text, start, i - start);
            item.Trim();
            items.push_back(item);
            start = i + 1;
        }
    }
    if (items.size() == 1 && items[0].IsEmpty()) items.clear();
    return items;
}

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

bool IsProgramVariableName(const vstring& name) {
    return name.Length() > 1 && (name[0] == '%' || name[0] == '!');
}

bool IsLoopKind(int kind) { return kind == kStepFor || kind == kStepForString || kind == kStepWhile; }

}  // namespace

const char* FlowKindName(int kind) {
    switch (kind) {
        case kStepExitloop: return "Exitloop";
        case kStepCall: return "Call";
        case kStepReturnFromCall: return "Return from call";
        case kStepElse: return "Else";
        case kStepEndif: return "Endif";
        case kStepEndsub: return "Endsub";
        case kStepFor: return "For";
        case kStepGoto: return "Goto";
        case kStepGotoSub: return "Goto (sub)";
        case kStepIf: return "If";
        case kStepNext: return "Next";
        case 12: return "Repeat";
        case kStepReturn: return "Return";
        case kStepStop: return "Stop";
        case kStepForString: return "For (string)";
        case kStepSubroutine: return "Subroutine";
        case 17: return "Until";
        case kStepWend: return "Wend";
        case kStepWhile: return "While";
        case kStepLabel: return "Label";
        default: return "";
    }
}

std::vector<vstring> SplitStatements(const vstring& line) {
    std::vector<vstring> statements;
    const char* text = line.c_str();
    std::vector<WordSpan> words = SplitWords(text, line.Length());
    if (words.empty()) return statements;
    if (!StartsWithWord(text, words[0], "IF") && !WordIs(text, words[0], "ELSE")) {
        statements.push_back(line);
        return statements;
    }
    auto emit = [&](size_t from, size_t to) {
        if (from >= to) return;
        vstring statement;
        statement.AssignSubstring(line, words[from].start, words[to - 1].end - words[from].start);
        statements.push_back(statement);
    };
    enum State { kNormal, kAfterThen, kAfterElse } state = kNormal;
    size_t i = 0;
    while (i < words.size()) {
        if (WordIs(text, words[i], "ELSE")) {
            emit(i, i + 1);
            state = kAfterElse;
            ++i;
            continue;
        }
        if (WordIs(text, words[i], "ENDIF")) {
            emit(i, i + 1);
            state = kNormal;
            ++i;
            continue;
        }
        size_t j = i + 1;
        if (StartsWithWord(text, words[i], "IF")) {
            while (j < words.size() && !WordIs(text, words[j], "THEN")) ++j;
            if (j < words.size()) ++j;
            emit(i, j);
            state = kAfterThen;
            i = j;
            continue;
        }
        while (j < words.size()) {
            if (state != kNormal && WordIs(text, words[j], "ENDIF")) break;
            if (state == kAfterThen && WordIs(text, words[j], "ELSE")) break;
            ++j;
        }
        emit(i, j);
        i = j;
    }
    return statements;
}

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

void ProgramExecutor::PopCallFrame() {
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

void ProgramExecutor::Reset() {
    while (!callStack_.empty()) PopCallFrame();
    flowStack_.clear();
    routines_.clear();
    currentRoutine_ = 0;
    lines_.clear();
    includedPrograms_.clear();
    restarted_ = true;
}

bool ProgramExecutor::IsIncluded(const Program* program) const {
    for (const Program* included : includedPrograms_)
        if (included == program) return true;
    return false;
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

void ProgramExecutor::ExecuteLine(const vstring& line) {
    haltCode = 0;
    lineText_ = line;
    // The comment of a typed line goes as a program line's does.
    lineText_.StripComment();
    LeadingName head = ReadLeadingName(lineText_);
    ProgramLineRecord record;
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

// --- the pre-scan ----------------------------------------------------------------------

int ProgramExecutor::PushRecord(ProgramLineRecord record) {
    record.routine = currentRoutine_;
    lines_.push_back(std::move(record));
    return LineCount();
}

bool ProgramExecutor::PreScan(const Program& program) {
    ProgramLineReader reader = ProgramLineReader::OverText(std::string(program.Text(), program.Length()));
    return PreScan(reader, &program);
}

bool ProgramExecutor::PreScan(ProgramLineReader& reader, const Program* source) {
    if (source) {
        if (IsIncluded(source)) {
            SetErrorWithText(kErrorIncludedTwice, source->FilePath(), EmptyVString());
            return false;
        }
        includedPrograms_.push_back(source);
    }
    const int routineBefore = currentRoutine_;
    std::string physical;
    while (!ErrorPending() && reader.NextLine(&physical)) {
        vstring text(physical.c_str());
        text.StripComment();
        text.Trim();
        if (text.IsEmpty()) continue;
        for (const vstring& statement : SplitStatements(text)) {
            AddStatement(statement, reader.FirstLineNumber(), source);
            if (ErrorPending()) {
                if (CurrentError().context.IsEmpty()) {
                    bool encrypted = source && source->Encrypted();
                    CurrentError().context.AssignUpper(encrypted ? kEncryptedLine : statement.c_str());
                }
                break;
            }
        }
    }
    if (!ErrorPending() && currentRoutine_ != routineBefore) {
        const vstring& name = routines_[currentRoutine_ - 1].name;
        SetErrorWithText(kErrorSubroutineNotEnded, name.IsEmpty() ? vstring("Subroutine") : name, EmptyVString());
    }
    return !ErrorPending();
}

void ProgramExecutor::AddStatement(const vstring& text, int lineNumber, const Program* source) {
    ProgramLineRecord record;
    record.text = text;
    record.lineNumber = lineNumber;
    record.source = source;
    LeadingName head = ReadLeadingName(text);
    // A first word that holds a brace, or a "!" or "%" after its first
    // character, may name something else on every run.
    const char* first = head.name.c_str();
    record.reclassify = std::strchr(first, '{') || (head.name.Length() > 1 && std::strpbrk(first + 1, "!%")) ||
                        IndexOf(text, '{') >= 0;
    const int own = LineCount() + 1;
    auto flowRecord = [&](int kind, int type) {
        record.type = type;
        record.flow.kind = kind;
        record.flow.next = own + 1;
        record.flow.line = own;
    };

    if (head.delimiter == '.' || head.delimiter == '=') {
        PushRecord(record);
        return;
    }
    if (head.name.Length() > 1 && head.name[head.name.Length() - 1] == ':' && text.Trimmed().Length() == head.name.Length()) {
        // A label: the place a GOTO of the same routine continues at.
        flowRecord(kStepLabel, ProgramLineRecord::kStepWord);
        record.flow.target = own + 1;
        record.flow.matched = true;
        PushRecord(record);
        return;
    }
    if (IsCommandKeyword(head.name.c_str())) {
        record.type = ProgramLineRecord::kCommand;
        PushRecord(record);
        return;
    }
    const vstring& word = head.name;
    if (word.EqualsChars("CALL")) {
        flowRecord(kStepCall, ProgramLineRecord::kStatement);
        PushRecord(record);
        ProgramLineRecord back;
        back.text = text;
        back.lineNumber = lineNumber;
        back.source = source;
        back.type = ProgramLineRecord::kStepWord;
        back.flow.kind = kStepReturnFromCall;
        back.flow.target = own + 2;
        back.flow.line = own + 1;
        Link(PushRecord(back));
    } else if (word.EqualsChars("ELSE") || word.EqualsChars("ENDIF") || word.EqualsChars("NEXT") ||
               word.EqualsChars("WEND")) {
        int kind = word.EqualsChars("ELSE") ? kStepElse
                   : word.EqualsChars("ENDIF") ? kStepEndif
                   : word.EqualsChars("NEXT") ? kStepNext
                                              : kStepWend;
        flowRecord(kind, ProgramLineRecord::kStepWord);
        record.flow.target = own + 1;
        Link(PushRecord(record));
    } else if (word.EqualsChars("ENDSUB")) {
        if (currentRoutine_ == 0) {
            SetError(kErrorEndsubOutsideSubroutine);
            return;
        }
        flowRecord(kStepEndsub, ProgramLineRecord::kStepWord);
        record.flow.target = own + 1;
        Link(PushRecord(record));
    } else if (word.EqualsChars("EXITLOOP") || word.EqualsChars("RETURN")) {
        flowRecord(word.EqualsChars("EXITLOOP") ? kStepExitloop : kStepReturn, ProgramLineRecord::kStepWord);
        PushRecord(record);
    } else if (word.EqualsChars("FOR") || word.EqualsChars("GOTO") || word.EqualsChars("IF") ||
               word.EqualsChars("STOP") || word.EqualsChars("WHILE")) {
        int kind = word.EqualsChars("FOR") ? kStepFor
                   : word.EqualsChars("GOTO") ? kStepGoto
                   : word.EqualsChars("IF") ? kStepIf
                   : word.EqualsChars("STOP") ? kStepStop
                                              : kStepWhile;
        flowRecord(kind, ProgramLineRecord::kStatement);
        PushRecord(record);
    } else if (word.EqualsChars("INCLUDE")) {
        if (currentRoutine_ != 0) {
            SetError(kErrorNestedSubroutine);
            return;
        }
        IncludeProgram(text);
    } else if (word.EqualsChars("SUBROUTINE")) {
        if (currentRoutine_ != 0) {
            SetError(kErrorNestedSubroutine);
            return;
        }
        ProgramLineRecord jump = record;
        jump.type = ProgramLineRecord::kStepWord;
        jump.flow.kind = kStepGotoSub;
        jump.flow.next = own + 1;
        jump.flow.line = own;
        PushRecord(jump);
        command words(AfterFirstWord(text));
        words.ResetCursor();
        RoutineRecord routine;
        routine.name = words.NextWord();
        int paren = IndexOf(routine.name, '(');
        if (paren >= 0) routine.name.Truncate(paren);
        routine.name.MakeUpperAll();
        if (routine.name.EqualsChars("LOCAL")) {
            routine.local = true;
            routine.name = words.NextWord();
            paren = IndexOf(routine.name, '(');
            if (paren >= 0) routine.name.Truncate(paren);
            routine.name.MakeUpperAll();
        }
        routine.definition = own + 1;
        routine.first = own + 2;
        routines_.push_back(routine);
        record.type = ProgramLineRecord::kSubroutineDefinition;
        record.flow.kind = kStepSubroutine;
        record.flow.next = own + 2;
        record.flow.line = own + 1;
        PushRecord(record);
        currentRoutine_ = RoutineCount();
        lines_.back().routine = currentRoutine_;
    } else {
        PushRecord(record);
    }
}

int ProgramExecutor::Opener(int closerKind, vstring* subject) {
    for (int index = LineCount() - 1; index >= 1; --index) {
        const FlowRecord& flow = lines_[index - 1].flow;
        // A closer never pairs across the start or the end of a
        // subroutine definition.
        if (flow.kind == kStepEndsub || (flow.kind == kStepSubroutine && closerKind != kStepEndsub)) break;
        if (flow.kind == kStepNone || flow.matched) continue;
        bool fits = false;
        switch (closerKind) {
            case kStepElse: fits = flow.kind == kStepIf; break;
            case kStepEndif: fits = flow.kind == kStepIf || flow.kind == kStepElse; break;
            case kStepNext: fits = flow.kind == kStepFor || flow.kind == kStepForString; break;
            case kStepWend: fits = flow.kind == kStepWhile; break;
            case kStepEndsub: fits = flow.kind == kStepSubroutine; break;
            case kStepReturnFromCall: fits = flow.kind == kStepCall; break;
        }
        if (fits) return index;
    }
    subject->AssignFromChars(FlowKindName(closerKind));
    return 0;
}

void ProgramExecutor::Link(int closerIndex) {
    ProgramLineRecord& closer = lines_[closerIndex - 1];
    vstring subject;
    int openerIndex = Opener(closer.flow.kind, &subject);
    if (openerIndex == 0) {
        vstring detail;
        if (currentRoutine_ != 0) {
            detail.AssignFromChars("inside ");
            detail.Append(routines_[currentRoutine_ - 1].name);
        }
        SetErrorWithText(kErrorOutsideLoopOrIf, subject, detail);
        return;
    }
    FlowRecord& opener = lines_[openerIndex - 1].flow;
    opener.target = closer.flow.target;
    closer.flow.next = opener.next;
    opener.matched = true;
    closer.flow.matched = true;
    if (closer.flow.kind != kStepEndsub) closer.flow.line = opener.line;
    if (closer.flow.kind == kStepElse) {
        // The ENDIF that follows pairs with the ELSE, which thereby jumps
        // past it, while the IF keeps the line after the ELSE.
        closer.flow.matched = false;
    } else if (closer.flow.kind == kStepEndsub) {
        routines_[currentRoutine_ - 1].last = closerIndex;
        currentRoutine_ = 0;
    }
}

void ProgramExecutor::IncludeProgram(const vstring& text) {
    vstring name(AfterFirstWord(text));
    name.Dequote();
    name.Trim();
    if (name.Length() > 2 && name[0] == '.' && (name[1] == '\\' || name[1] == '/')) name.AssignFromChars(name.c_str() + 2);
    Program* program = FindOrLoadProgram(name, GetProgramDirectory());
    if (!program) return;
    if (program->LoadedHere()) {
        program->SetLoadedHere(false);
        loadedPrograms_.push_back(program);
    }
    if (PumpMessages() != 0) return;
    PreScan(*program);
}

bool ProgramExecutor::FinishLinks() {
    const int end = LineCount() + 1;
    for (int index = 1; index <= LineCount() && !ErrorPending(); ++index) {
        ProgramLineRecord& record = lines_[index - 1];
        FlowRecord& flow = record.flow;
        if (flow.kind == kStepStop) {
            flow.target = end;
        } else if (flow.kind == kStepGoto) {
            vstring label(AfterFirstWord(record.text));
            label.MakeUpperAll();
            flow.target = end;
            if (label.IsEmpty()) continue;
            label.AppendChar(':');
            bool found = false;
            for (int other = 1; other <= LineCount(); ++other) {
                const ProgramLineRecord& candidate = lines_[other - 1];
                if (candidate.flow.kind != kStepLabel || candidate.routine != record.routine) continue;
                vstring name(candidate.text.Trimmed());
                name.MakeUpperAll();
                if (name.Equals(label)) {
                    flow.target = other;
                    found = true;
                    break;
                }
            }
            if (!found) {
                label.Truncate(label.Length() - 1);
                SetErrorWithText(kErrorUndefinedLabel, label, EmptyVString());
                CurrentError().context.Assign(DescribeLine(index));
            }
        } else if (flow.kind == kStepGotoSub) {
            flow.target = index < LineCount() ? lines_[index].flow.target : end;
        } else if ((flow.kind == kStepElse || flow.kind == kStepEndif) && !flow.matched) {
            vstring detail("at \"");
            detail.Append(record.source && record.source->Encrypted() ? vstring(kEncryptedLine) : record.text);
            detail.AppendChar('"');
            SetErrorWithText(kErrorStatementUnterminated, vstring(FlowKindName(flow.kind)), detail);
        }
    }
    return !ErrorPending();
}

// --- running ---------------------------------------------------------------------------

void ProgramExecutor::Classify(ProgramLineRecord& record, const vstring& text) {
    vstring line(text);
    if (record.reclassify) StatementServices().Substitute(line, false, nullptr);
    LeadingName head = ReadLeadingName(line);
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
        // its index) is a formula over the sample: GENR computes it.
        vstring target(head.name);
        if (ProgramVariables::NeedsSubstitution(target.c_str(), true)) StatementServices().Substitute(target, true, nullptr);
        target.Trim();
        target.MakeUpperAll();
        nobject* found = !target.IsEmpty() && GetCurrentPage() && !ErrorPending() ? FindPageObject(target.c_str(), 0) : nullptr;
        if (found && ((found->IsSeries() && !head.parenthesised) || (found->GetTypeCode() == 38 && head.parenthesised))) {
            record.type = ProgramLineRecord::kCommand;
            record.prefix = ProgramLineRecord::kGenr;
            record.tree.reset();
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

void ProgramExecutor::RunStatement(ProgramLineRecord& record, const vstring& text) {
    // An empty statement (a blank or comment line) does nothing.
    vstring rest(text.Trimmed());
    if (rest.IsEmpty()) return;
    LeadingName head = ReadLeadingName(text);
    if (head.name.EqualsChars("MODE") && head.delimiter == '=') {
        // MODE takes words now, not an assignment.
        SetError(kErrorModeSyntax);
        return;
    }
    // A tree is kept only where the text it was read from stays the same:
    // a line holding braces or program variables reads anew each time, and
    // a subroutine's names may stand for the parameters of one call.
    bool keep = program_ && !record.reclassify && record.routine == 0;
    StatementServices().RunStatement(rest, keep ? &record.tree : nullptr);
}

void ProgramExecutor::RunCommand(ProgramLineRecord& record, const vstring& text) {
    vstring commandLine;
    if (record.prefix == ProgramLineRecord::kObjectCommand) commandLine.AssignFromChars("DO_ ");
    else if (record.prefix == ProgramLineRecord::kGenr) commandLine.AssignFromChars("GENR ");
    else if (record.prefix == ProgramLineRecord::kNew) commandLine.AssignFromChars("NEW ");
    vstring body(text.Trimmed());
    if (program_) {
        // SHELL substitutes its own text, quoting every value for the
        // shell; any other command line is substituted here.
        LeadingName head = ReadLeadingName(body);
        if (!head.name.EqualsChars("SHELL")) StatementServices().Substitute(body, true, nullptr);
        if (ErrorPending()) return;
        if (StatusOutputOn())
            ShowStatusText(record.source && record.source->Encrypted() ? kEncryptedLine : body.c_str());
    }
    commandLine.Append(body);
    ExecuteCommandLine(commandLine, true);
}

void ProgramExecutor::Run() {
    errorCount_ = 0;
    currentLine_ = 1;
    currentRoutine_ = 0;
    restarted_ = false;
    lastPump_ = Seconds();
    const int countBefore = ErrorLog::Count();
    while (!ErrorPending() && haltCode == 0 && currentLine_ <= LineCount()) {
        const int index = currentLine_;
        ProgramLineRecord& record = lines_[index - 1];
        vstring text(ReadLineText(record));
        if (record.flow.kind != kStepNone) {
            if (program_ && StatusOutputOn() && record.type != ProgramLineRecord::kStepWord)
                ShowStatusText(DescribeLine(index).c_str());
            FlowStep(record);
            // A failed step goes on with the next line while errors are
            // only logged.
            if (ErrorPending() && currentLine_ == index)
                currentLine_ = record.flow.kind == kStepCall ? record.flow.target : index + 1;
        } else {
            if (!record.classified || record.reclassify) Classify(record, text);
            if (record.type == ProgramLineRecord::kCommand) {
                RunCommand(record, text);
            } else {
                if (program_ && StatusOutputOn()) ShowStatusText(DescribeLine(index).c_str());
                RunStatement(record, text);
            }
            if (restarted_) {
                // RUN replaced the records: the new program starts here.
                restarted_ = false;
                currentLine_ = 1;
                continue;
            }
            ++currentLine_;
            // Between lines the user may break off a program.
            if (program_ && !ErrorPending()) PumpMessages();
        }
        if (ErrorPending()) {
            if (program_) CurrentError().context.Assign(DescribeLine(index));
            ShowError();
        }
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

// --- flow steps ------------------------------------------------------------------------

bool ProgramExecutor::Condition(const vstring& text, bool* truth) {
    double value = 0;
    if (!StatementServices().EvaluateNumber(text, &value)) return false;
    // A missing value counts as false, as 0 does.
    *truth = !(IsMissing(value) || value == 0);
    return true;
}

void ProgramExecutor::FlowStep(ProgramLineRecord& record) {
    const double now = Seconds();
    if (now - lastPump_ > 0.5) {
        lastPump_ = now;
        if (PumpMessages() != 0) return;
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
    double first = 0;
    ProgramStatementServices& services = StatementServices();
    if (!services.EvaluateNumber(start.Trimmed(), &first) || !services.EvaluateNumber(limit.Trimmed(), &entry.limit) ||
        !services.EvaluateNumber(step.Trimmed(), &entry.step))
        return;
    if (!services.AssignNumber(variable, first)) {
        if (!ErrorPending()) SetErrorWithText(kErrorIllegalLoopCounter, variable, EmptyVString());
        return;
    }
    entry.variable = variable;
    flowStack_.push_back(std::move(entry));
}

void ProgramExecutor::Advance(FlowEntry& entry) {
    ProgramStatementServices& services = StatementServices();
    if (entry.kind == kStepFor) {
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
        if (!StatementServices().ReadNumber(entry.variable, &value)) return;
        done = IsMissing(value) || (entry.step > 0 ? value > entry.limit : value < entry.limit);
    } else if (entry.kind == kStepForString) {
        done = !entry.valuesLeft;
    } else {
        bool truth = false;
        if (!Condition(entry.variable, &truth)) return;
        done = !truth;
    }
    const int target = entry.target;
    const int next = entry.next;
    const bool isIf = entry.kind == kStepIf;
    if (done || isIf) flowStack_.pop_back();
    currentLine_ = done ? target : next;
}

void ProgramExecutor::Call(ProgramLineRecord& record) {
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
    const RoutineRecord& definition = routines_[routine - 1];
    // The parameters: a parenthesised list of type words and names.
    vstring header(AfterFirstWord(lines_[definition.definition - 1].text));
    int open = IndexOf(header, '(');
    std::vector<vstring> parameters;
    if (open >= 0) {
        vstring list;
        list.AssignSubstring(header, open, header.Length() - open);
        StripParentheses(list);
        parameters = SplitCommas(list);
    }
    std::vector<vstring> arguments = SplitCommas(argumentText);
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
        command words(parameters[k]);
        words.ResetCursor();
        vstring type(words.NextWord());
        vstring parameter(words.NextWord());
        parameter.MakeUpperAll();
        if (parameter.IsEmpty()) parameter = type.MakeUpperAll();
        BoundParameter value{parameter, parameter[0] == '%', 0, vstring()};
        if (parameter[0] != '%' && parameter[0] != '!') {
            // An object parameter stands for the caller's object: an alias
            // of that name on the page while the call runs.
            if (!BindObjectParameter(*scope, type, parameter, arguments[k], static_cast<int>(k) + 1)) return;
            continue;
        }
        bool ok = value.isString ? services.EvaluateString(arguments[k], &value.text)
                                 : services.EvaluateNumber(arguments[k], &value.number);
        if (!ok) return;
        vstring argument(arguments[k]);
        argument.MakeUpperAll();
        argument.Trim();
        if (IsProgramVariableName(argument) && argument[0] == parameter[0]) {
            frame.passedBack.emplace_back(parameter, argument);
        } else if (parameter[0] == '!' && GetCurrentPage() && CheckObjectName(argument.c_str(), false) == 0) {
            // A scalar object given for a "!" parameter takes the value the
            // subroutine leaves in it.
            nobject* found = FindPageObject(argument.c_str(), 0);
            if (found && found->GetTypeCode() == 35) frame.passedBack.emplace_back(parameter, argument);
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
    vstring mismatch("at argument ");
    mismatch.AppendChars(std::to_string(position).c_str());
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
    if (auto* group = dynamic_cast<var_list*>(target); group && target->GetTypeCode() == 38) {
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
    if (continuationPending) {
        heldLine.AppendChar(' ');
        heldLine.Append(line);
    } else {
        heldLine = line;
    }
    heldLine.Trim();
    int length = heldLine.Length();
    if (length > 1 && heldLine[length - 2] == ' ' && heldLine[length - 1] == '_') {
        heldLine.Truncate(length - 2);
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
