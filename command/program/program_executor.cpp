// The program executor: line records, their classification, the run loop,
// and the command window's entry with its held continuation lines.
#include "command/program/program_executor.h"

#include <cstring>

#include "command/command_processor.h"
#include "command/keyword_tables.h"
#include "command/program_lines.h"
#include "command/program/statement_context.h"
#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"

namespace {

ProgramExecutor* headExecutor = nullptr;
int haltCode = 0;

vstring heldLine;
bool continuationPending = false;

// The flow-of-control words that a typed line may not begin with.
constexpr const char* kTypedFlowWords[] = {"CALL", "ELSE", "ENDIF", "ENDSUB", "FOR",  "GOTO", "IF",
                                           "INCLUDE", "NEXT", "STOP", "SUBROUTINE", "WHILE", "WEND"};
// The words that begin flow-of-control and subroutine statements of a
// program: the typed ones, and EXITLOOP and RETURN.
constexpr const char* kProgramFlowWords[] = {"CALL", "ELSE",  "ENDIF", "ENDSUB", "EXITLOOP", "FOR",
                                             "GOTO", "IF",    "INCLUDE", "NEXT", "RETURN", "STOP",
                                             "SUBROUTINE", "WHILE", "WEND"};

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
    headExecutor = previous_;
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

bool ProgramExecutor::PreScan(ProgramLineReader& reader) {
    std::string physical;
    while (!ErrorPending() && reader.NextLine(&physical)) {
        ProgramLineRecord record;
        record.text = physical.c_str();
        record.text.StripComment();
        record.text.Trim();
        record.lineNumber = reader.FirstLineNumber();
        if (record.text.IsEmpty()) continue;
        LeadingName head = ReadLeadingName(record.text);
        if (head.delimiter == '.' || head.delimiter == '=') {
            record.type = ProgramLineRecord::kStatement;
        } else if (IsCommandKeyword(head.name.c_str())) {
            record.type = ProgramLineRecord::kCommand;
        } else if (IsOneOf(head.name, kProgramFlowWords)) {
            SetErrorWithText(kErrorNotAvailableYet, head.name, EmptyVString());
            CurrentError().context.AssignUpper(record.text.c_str());
            break;
        }
        lines_.push_back(record);
    }
    return !ErrorPending();
}

void ProgramExecutor::Classify(ProgramLineRecord& record, const vstring& text) {
    LeadingName head = ReadLeadingName(text);
    if (head.delimiter == '.') {
        if (CheckObjectName(head.name.c_str(), false) == 0 || std::strncmp(head.name.c_str(), "::", 2) == 0) {
            record.type = ProgramLineRecord::kCommand;
            record.prefix = ProgramLineRecord::kObjectCommand;
        }
    } else if (head.delimiter == '=') {
        // An assignment to an existing series runs as GENR; the workfile
        // that would hold it is not built yet, so it stays a statement.
    } else if (IsCommandKeyword(head.name.c_str())) {
        record.type = ProgramLineRecord::kCommand;
    } else if (LookupKeyword(FlowKeywordTable, head.name.c_str()) == kTokenDeclaration && IsUnnamedDeclaration(text)) {
        record.type = ProgramLineRecord::kCommand;
        record.prefix = ProgramLineRecord::kNew;
    }
    record.classified = true;
}

ProgramVariables& ProgramExecutor::Variables() { return statements_->Variables(); }

void ProgramExecutor::RunStatement(ProgramLineRecord& record, const vstring& text) {
    // An empty statement (a blank or comment line) does nothing.
    if (text.Trimmed().IsEmpty()) return;
    std::shared_ptr<ParseNode> tree = record.tree;
    if (!tree) {
        tree = statements_->ParseLine(text);
        if (!tree) {
            // A line whose first word is no flow word, object or variable
            // was most likely meant as a command.
            if (ErrorCode() != kErrorSyntax) return;
            LeadingName head = ReadLeadingName(text);
            if (head.name.IsEmpty() || LookupKeyword(FlowKeywordTable, head.name.c_str()) != 0 ||
                FindPageObject(head.name.c_str(), 0) || std::strchr("!%{@", head.name[0]))
                return;
            ClearError();
            SetErrorWithText(kErrorUndefinedOrIllegalCommand, head.name, EmptyVString());
            return;
        }
        if (program_) record.tree = tree;
    }
    if (statements_->IsUndefinedBareName(*tree)) return;
    statements_->Evaluate(*tree);
}

void ProgramExecutor::Run() {
    errorCount_ = 0;
    currentLine_ = 1;
    const int countBefore = ErrorLog::Count();
    while (!ErrorPending() && haltCode == 0 && currentLine_ <= LineCount()) {
        ProgramLineRecord& record = lines_[currentLine_ - 1];
        vstring text(ReadLineText(record));
        if (!record.classified) Classify(record, text);
        if (record.type == ProgramLineRecord::kCommand) {
            vstring commandLine;
            if (record.prefix == ProgramLineRecord::kObjectCommand) commandLine.AssignFromChars("DO_ ");
            else if (record.prefix == ProgramLineRecord::kGenr) commandLine.AssignFromChars("GENR ");
            else if (record.prefix == ProgramLineRecord::kNew) commandLine.AssignFromChars("NEW ");
            vstring line(text.Trimmed());
            // A program's command lines have their variables put in, braces
            // first; typed commands run as typed.
            if (program_ && Variables().SubstituteBraces(line)) Variables().SubstitutePercent(line);
            commandLine.Append(line);
            if (!ErrorPending()) ExecuteCommandLine(commandLine, true);
        } else {
            RunStatement(record, text);
        }
        ++currentLine_;
        // Between lines the user may break off a program.
        if (program_ && !ErrorPending()) PumpMessages();
        if (ErrorPending()) {
            if (program_) CurrentError().context.Assign(DescribeLine(currentLine_ - 1));
            ShowError();
        }
        if (haltCode != 0) currentLine_ = LineCount() + 1;
    }
    errorCount_ = ErrorLog::Count() - countBefore;
    if (errorCount_ < 0) errorCount_ = 0;
    ErrorLog::Reset();
    currentLine_ = 0x7fffffff;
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
    text.Assign(ReadLineText(lines_[index - 1]));
    text.Trim();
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
