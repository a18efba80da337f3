// The program executor: runs a line typed into the command window, or all
// statements of a program, as a stack of line records, classifying each as
// a command for the command processor, an object command ("DO_ "), a
// declaration without a name ("NEW ") or a statement, and stopping a
// program on the halt code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/text/vstring.h"

class ParseNode;
class ProgramLineReader;
class ProgramVariables;
class StatementContext;

// One statement of a typed line or a program.
struct ProgramLineRecord {
    enum Type { kFlowWord = 0, kStatement = 1, kCommand = 2, kSubroutineDefinition = 3 };
    enum Prefix { kNoPrefix = 0, kObjectCommand = 1, kGenr = 2, kNew = 3 };

    // The statement's text with its comment cut off (program lines only;
    // a typed line's text is the executor's lineText).
    vstring text;
    // 1-based number of the statement's first physical line; 0 when typed.
    int lineNumber = 0;
    int type = kStatement;
    bool classified = false;
    int prefix = kNoPrefix;
    // The statement's parse tree, kept so that the line is parsed once.
    std::shared_ptr<ParseNode> tree;
};

class ProgramExecutor {
public:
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
    // Reads the program's statements into line records: blank and comment
    // lines make none; a command keyword makes a command. Flow of control
    // and subroutines are not built yet: their words set error
    // kErrorNotAvailableYet with the word as subject and the statement as
    // context, and the scan stops. false when an error is pending.
    bool PreScan(ProgramLineReader& reader);
    // Runs the records from the first while no error is pending and the
    // halt code is 0. An error of a program line is shown with the line as
    // context; the run goes on while the error log only logs it.
    void Run();

    // The text that error messages show as the place of the line at the
    // 1-based index: the line, upper case. A temporary.
    vstring& DescribeLine(int index) const;
    // The statement's text. A temporary.
    vstring& ReadLineText(const ProgramLineRecord& record) const;

    int CurrentLine() const { return currentLine_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    const ProgramLineRecord& Line(int index) const { return lines_[index - 1]; }
    bool RunsProgram() const { return program_; }
    // How many errors the last Run showed or logged.
    int ErrorCount() const { return errorCount_; }
    ProgramExecutor* Previous() const { return previous_; }
    // The program's string and control variables (the arguments among them).
    ProgramVariables& Variables();

private:
    void Classify(ProgramLineRecord& record, const vstring& text);
    // Parses the statement (once) and evaluates it.
    void RunStatement(ProgramLineRecord& record, const vstring& text);

    ProgramExecutor* previous_ = nullptr;
    bool program_ = false;
    std::string programName_;
    std::vector<ProgramLineRecord> lines_;
    int currentLine_ = 0;
    vstring lineText_;
    int errorCount_ = 0;
    std::unique_ptr<StatementContext> statements_;
};

// The executor that is running now (the newest alive), or null.
ProgramExecutor* HeadExecutor();

// The halt code: nonzero ends the running program after the current line.
// A typed line sets it to 0, EXIT to 1, and an error shown in a message box
// (rather than only logged) to its code.
int ProgramHaltCode();
void SetProgramHaltCode(int code);

// Entry of the command window for each entered line. A line ending in
// " _" is held and the next entered line is appended after one blank;
// otherwise the held text runs as one typed line.
void ExecuteCommandWindowLine(const vstring& line);
// Whether a line ending in " _" waits for its continuation.
bool CommandWindowLineHeld();
