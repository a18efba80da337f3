// The program executor: runs a line typed into the command window, or all
// statements of a program, as a stack of line records, classifying each as
// a command for the command processor, an object command ("DO_ "), a
// declaration without a name ("NEW "), a statement or a flow-of-control
// step, and stopping a program on the halt code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command/program/statement_services.h"
#include "core/text/command.h"
#include "core/text/vstring.h"

class CallScope;
class ParseNode;
class Scalar;
class ProgramLineReader;
class Program;

// The kinds of flow records; the names are those that messages use.
enum FlowKind : int {
    kStepNone = 0,
    kStepExitloop = 1,
    kStepCall = 2,
    kStepReturnFromCall = 3,
    kStepElse = 4,
    kStepEndif = 5,
    kStepEndsub = 6,
    kStepFor = 7,
    kStepGoto = 8,
    kStepGotoSub = 9,
    kStepIf = 10,
    kStepNext = 11,
    // REPEAT and UNTIL have names for messages; no statement makes them yet.
    kStepRepeat = 12,
    kStepReturn = 13,
    kStepStop = 14,
    kStepForString = 15,
    kStepSubroutine = 16,
    kStepUntil = 17,
    kStepWend = 18,
    kStepWhile = 19,
    // A line "name:" that GOTO jumps to; running it does nothing.
    kStepLabel = 20,
};
const char* FlowKindName(int kind);

// Where the program line running now stands in its file, "bad.prg, line
// 4" (the file as it was opened, the statement's first physical line); ""
// for a typed line and outside program runs. A front end names the place
// of a program's error with its message.
const std::string& ProgramErrorPlace();

// The links of a flow-of-control statement, set once by the pre-scan so
// that every jump at run time is a stored line index.
struct FlowRecord {
    int kind = kStepNone;
    // The line to continue at when the statement jumps (1-based).
    int target = 0;
    // The line after the opening statement (the first line of a body).
    int next = 0;
    // The statement's own line, or for a closer the line of its opener.
    int line = 0;
    bool matched = false;
};
class ProgramVariables;
class StatementContext;

// The leading name of a line (trimmed, upper case), the character that
// ended it, and whether a parenthesised group followed it at once.
struct LeadingName {
    vstring name;
    char delimiter = 0;
    bool parenthesised = false;
};

// What a line keeps once it runs: its parse tree and compiled form, the
// substituted text of a line with braces, an assignment's target and a
// CALL's words. A record makes it the first time it asks, so that the lines
// of a program cost only their text and links until they run.
struct ProgramLineRun {
    // The statement's parse tree and compiled form, kept so that the line
    // is parsed once (a line with braces: once for each substituted text).
    // A subroutine's lines keep theirs in the call's frame instead, since
    // their names may stand for the variables of one call.
    KeptStatement kept;
    // A line with braces: its text as the last Classify substituted it,
    // and the leading name read from that text.
    vstring substituted;
    LeadingName substitutedHead;
    bool substitutedHeadRead = false;
    // An assignment's target name (upper case) when it holds no program
    // variable, read from the head it belongs to.
    bool targetRead = false;
    vstring target;
    // A CALL line: the routine's name (upper case) and the argument texts,
    // read from the text the first time it runs.
    bool callRead = false;
    vstring callName;
    std::vector<vstring> callArguments;
};

// The run state of a record, made on first use; a copy of the record
// copies it.
class LazyLineRun {
public:
    LazyLineRun() = default;
    LazyLineRun(const LazyLineRun& other) : run_(other.run_ ? new ProgramLineRun(*other.run_) : nullptr) {}
    LazyLineRun& operator=(const LazyLineRun& other) {
        if (this != &other) run_.reset(other.run_ ? new ProgramLineRun(*other.run_) : nullptr);
        return *this;
    }
    LazyLineRun(LazyLineRun&&) noexcept = default;
    LazyLineRun& operator=(LazyLineRun&&) noexcept = default;

    ProgramLineRun& Get() {
        if (!run_) run_.reset(new ProgramLineRun);
        return *run_;
    }
    // Null until Get made it.
    ProgramLineRun* IfMade() const { return run_.get(); }

private:
    std::unique_ptr<ProgramLineRun> run_;
};

// One statement of a typed line or a program. A program of a million lines
// holds a million of these, so the record keeps what every line needs, and
// what a line keeps once it runs waits in `run`.
struct ProgramLineRecord {
    enum Type : unsigned char { kStepWord = 0, kStatement = 1, kCommand = 2, kSubroutineDefinition = 3 };
    enum Prefix : unsigned char { kNoPrefix = 0, kObjectCommand = 1, kGenr = 2, kNew = 3 };

    // The statement's text with its comment cut off (program lines only;
    // a typed line's text is the executor's lineText).
    vstring text;
    // The leading name of the text, read once when the record is made;
    // a line that reclassifies reads its substituted text anew to classify.
    LeadingName head;
    // The program whose text holds the line (null when typed).
    const Program* source = nullptr;
    LazyLineRun run;
    FlowRecord flow;
    // 1-based number of the statement's first physical line in its file;
    // 0 when typed.
    int lineNumber = 0;
    // The 1-based routine that the line belongs to, 0 for the main text.
    int routine = 0;
    // The serial number of the last call in which this subroutine line was
    // asked to keep its statement: a call keeps statements only once one
    // of its lines runs again (a loop), so a routine that runs each line
    // once per call reads them as it did without keeping any.
    unsigned seenInCall = 0;
    Type type = kStatement;
    Prefix prefix = kNoPrefix;
    bool classified = false;
    // The statement's words hold "{" (or its first word "!" or "%" after
    // the first character): its kind is decided anew each time it runs.
    bool reclassify = false;
};

// A subroutine defined by the pre-scan.
struct RoutineRecord {
    vstring name;
    // The first line of the body and the line of the ENDSUB.
    int first = 0;
    int last = 0;
    // The SUBROUTINE line (its parameters).
    int definition = 0;
    bool local = false;
    // The parameters as written ("scalar !x"), read from the SUBROUTINE
    // line at the first call.
    std::vector<vstring> parameters;
    bool parametersRead = false;
};

class ProgramExecutor {
public:
    // The most subroutine calls that may be open at once; one more fails
    // with error 9802 naming the routine.
    static constexpr int kMaxCallDepth = 5000;

    // An executor for one typed line.
    ProgramExecutor();
    // An executor for a program; the name is the program's file.
    explicit ProgramExecutor(const char* programName);
    ~ProgramExecutor();
    ProgramExecutor(const ProgramExecutor&) = delete;
    ProgramExecutor& operator=(const ProgramExecutor&) = delete;

    // Classifies and runs one typed line: a flow-of-control word sets error
    // 224 and runs nothing. A pending error is shown at the end.
    void ExecuteLine(const vstring& line);
    // Reads the program's statements into line records, splitting a
    // one-line IF ... THEN ... ELSE ... ENDIF into its statements and
    // linking every flow-of-control statement to its partner; INCLUDE reads
    // the included program's statements in its place. Blank and comment
    // lines make none. false with the error set (its context the
    // statement) when the text does not link.
    bool PreScan(ProgramLineReader& reader, const Program* source = nullptr);
    bool PreScan(const Program& program);
    // The links that need the whole program: STOP and GOTO targets, the
    // jumps over subroutine definitions, unmatched ELSE and ENDIF. false
    // with the error set.
    bool FinishLinks();
    // PreScan and FinishLinks of a program that is about to run. A program
    // too large for the memory left fails with error 4 and leaves no line
    // records, so that the session goes on with the memory they held.
    bool Prepare(const Program& program);
    // Runs the records from the first while no error is pending and the
    // halt code is 0. An error of a program line is shown with the line as
    // context; the run goes on while the error log only logs it.
    void Run();
    // Empties the flow and call stacks, the routines and the line records
    // (a program run from the running one takes its place).
    void Reset();
    // Takes over a program that was loaded for this run: it is deleted
    // with the executor.
    void AdoptProgram(Program* program) { loadedPrograms_.push_back(program); }
    // Defines "%0", "%1", ... from the words of the text.
    void SetArguments(const vstring& arguments);

    // The text that error messages show as the place of the line at the
    // 1-based index: the line, upper case, with program variables
    // substituted after its first "=" or "("; "Encrypted program line"
    // for a line of an encrypted program. A temporary.
    vstring& DescribeLine(int index) const;
    // The statement's text. A temporary.
    vstring& ReadLineText(const ProgramLineRecord& record) const;

    int CurrentLine() const { return currentLine_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    const ProgramLineRecord& Line(int index) const { return lines_[index - 1]; }
    bool RunsProgram() const { return program_; }
    // The object scopes of the running calls, the innermost last.
    std::vector<CallScope*> CallScopes() const;
    // Whether the program was pre-scanned in this run (the main program or
    // an included one).
    bool IsIncluded(const Program* program) const;
    // How many errors the last Run showed or logged.
    int ErrorCount() const { return errorCount_; }
    ProgramExecutor* Previous() const { return previous_; }
    int RoutineCount() const { return static_cast<int>(routines_.size()); }
    const RoutineRecord& Routine(int index) const { return routines_[index - 1]; }
    // The program's string and control variables (the arguments among them).
    ProgramVariables& Variables();
    StatementContext& Statements() { return *statements_; }

private:
    struct FlowEntry {
        int kind = kStepNone;
        int target = 0;
        int next = 0;
        int line = 0;
        // Numeric FOR: the loop variable, limit and step.
        vstring variable;
        double limit = 0;
        double step = 1;
        // The loop variable's record when the services give one, and the
        // call depth it was found at: only there does the record stand
        // for the name.
        ProgramVariable* counter = nullptr;
        size_t counterDepth = 0;
        // IF and WHILE: the 1-based line whose kept statement (KeptFor)
        // holds the condition's parse tree, 0 where it is read each time.
        int keptLine = 0;
        // String FOR: the loop variables and the values not yet taken.
        std::vector<vstring> variables;
        command values;
        bool valuesLeft = true;
    };
    struct CallFrame {
        int routine = 0;
        int savedRoutine = 0;
        int returnLine = 0;
        // Parameters whose argument was a bare program variable: the value
        // goes back to it on return.
        std::vector<std::pair<vstring, vstring>> passedBack;
        // What the routine's lines keep of their statements for this call,
        // one slot per line from the routine's first body line, made when
        // a line first keeps one. The trees point at the symbol records of
        // the call's own tables, so they go before those do.
        std::vector<KeptStatement> kept;
        // The call's serial number (from 1), unique within the run.
        unsigned serial = 0;
        // The page lists of the call: its parameters' aliases and, for a
        // LOCAL routine, its own objects.
        std::shared_ptr<CallScope> scope;
    };
    // Pops the top call frame with its variables and objects, and gives the
    // page the lists of the frame that is then on top.
    void PopCallFrame();
    // Binds one object parameter (declared with a type word) to the object
    // its argument evaluates to; error 227 "at argument N" when the types
    // differ.
    bool BindObjectParameter(CallScope& scope, const vstring& typeWord, const vstring& parameter,
                             const vstring& argument, int position);

    void Classify(ProgramLineRecord& record, const vstring& text);
    // Where the statement of the line at the 1-based index keeps its parse
    // tree: the record of a main-program line, the running call's slot for
    // a line of the routine that call runs; null where nothing is kept (a
    // typed line, a routine line reached outside a call of its routine, a
    // routine line in a call that has kept nothing yet). With make, a call
    // makes its slots when one of its lines asks a second time.
    KeptStatement* KeptFor(int index, bool make);
    // Parses the statement (once in the main program, once per call in a
    // subroutine) and evaluates it.
    void RunStatement(ProgramLineRecord& record, int index, const vstring& text);
    void RunCommand(ProgramLineRecord& record, const vstring& text);
    // Shows the pending error of the line, with its description as the
    // place in a program; out of memory is shown without it.
    void ShowLineError(int index);

    // Pre-scan of one statement.
    void AddStatement(const vstring& text, int lineNumber, const Program* source);
    int PushRecord(ProgramLineRecord record);
    int Opener(int closerKind, vstring* subject);
    void Link(int closerIndex);
    void IncludeProgram(const vstring& text);

    // Flow steps.
    void FlowStep(ProgramLineRecord& record);
    void Enter(ProgramLineRecord& record);
    void Test();
    void Advance(FlowEntry& entry);
    // The counter of a numeric FOR when it may be used without its name.
    Scalar* CounterValue(const FlowEntry& entry) const;
    // Between lines the user may break off a program: asks for events once
    // every few lines, and then only when the last ask is long enough ago
    // (a command line asks at once, and every flow step counts). Whether
    // it asked.
    bool PumpBetweenLines(bool command);
    void Call(ProgramLineRecord& record);
    void Return();
    void Goto(ProgramLineRecord& record);
    bool Condition(const vstring& text, bool* truth, KeptStatement* kept);

    ProgramExecutor* previous_ = nullptr;
    bool program_ = false;
    std::string programName_;
    std::vector<ProgramLineRecord> lines_;
    // During the pre-scan, the indices of the records a closer may still
    // pair with or must not pair across: unmatched IF, ELSE, FOR, WHILE
    // and CALL records, and every SUBROUTINE and ENDSUB. A closer looks
    // through these alone, so that linking stays linear in the number of
    // lines however deep the blocks nest.
    std::vector<int> openFlow_;
    std::vector<FlowEntry> flowStack_;
    std::vector<CallFrame> callStack_;
    std::vector<RoutineRecord> routines_;
    std::vector<const Program*> includedPrograms_;
    std::vector<Program*> loadedPrograms_;
    // The routine being defined during the pre-scan, or run.
    int currentRoutine_ = 0;
    int currentLine_ = 0;
    // Set when a RUN inside the run replaced the records: the loop starts
    // again at the first line.
    bool restarted_ = false;
    vstring lineText_;
    // Classify's substitution of a line with braces, kept for its storage.
    vstring substitutionScratch_;
    int errorCount_ = 0;
    unsigned callSerial_ = 0;
    double lastPump_ = 0;
    int linesSincePump_ = 0;
    // StatusOutputOn for a run of kept statements: -1 when it must be asked.
    int statusShown_ = -1;
    std::unique_ptr<StatementContext> statements_;
};

// The executor that is running now (the newest alive), or null.
ProgramExecutor* HeadExecutor();

// The halt code: nonzero ends the running program after the current line.
// A typed line and the start of a program run set it to 0, EXIT to 1, and
// an error shown in a message box (rather than only logged) to its code.
int ProgramHaltCode();
void SetProgramHaltCode(int code);

// Whether the line that the running program executes now belongs to an
// encrypted program (its text is never shown or echoed).
bool CurrentLineIsEncrypted();

// Entry of the command window for each entered line. A line ending in
// " _" is held without its underscore and the next entered line is appended
// after the blank before it; otherwise the held text runs as one typed line.
void ExecuteCommandWindowLine(const vstring& line);
// Whether a line ending in " _" waits for its continuation.
bool CommandWindowLineHeld();

// Splits one program line into statements: a line that begins with IF and
// holds THEN followed by more words gives the IF with its condition and
// THEN, then the statements of each branch with ELSE and ENDIF on their
// own; a line that begins with ELSE gives ELSE and the rest. Any other
// line is one statement. Words in double quotes are never split.
std::vector<vstring> SplitStatements(const vstring& line);
