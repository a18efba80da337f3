// What an executor needs to run statement lines: its program variables, its
// scanner and its parser, and the road of one statement from text to tree
// to evaluation.
#pragma once

#include <memory>
#include <vector>

#include "command/parser/parser.h"
#include "command/parser/scanner.h"
#include "command/program/program_variables.h"

class ParseNode;
class nobject;
struct BoundParameter;
struct KeptStatement;
enum class ArgumentKind;

struct ParseTreeDeleter {
    void operator()(ParseNode* node) const;
};
using ParseTree = std::shared_ptr<ParseNode>;

class StatementContext {
public:
    // slots: 1 for a typed line, 257 for a program.
    explicit StatementContext(int slots);

    ProgramVariables& Variables() { return variables_; }

    // Scans and parses one statement line: the tree, or null with the
    // error pending.
    ParseTree ParseLine(const vstring& text);
    // A tree that is one bare name that nothing defines: error 169 with the
    // name, and true.
    bool IsUndefinedBareName(const ParseNode& tree);
    // Evaluates a tree and releases its value.
    void Evaluate(ParseNode& tree);
    // Parses and evaluates; the tree is kept in *kept when given, so that
    // the line is not parsed again, and with it the statement compiled to
    // scalar arithmetic when it is one, which later passes run instead
    // while its values allow. A line that does not parse and whose first
    // word is no flow word, object or variable gives error 169 with that
    // word: it was most likely meant as a command.
    void Run(const vstring& text, KeptStatement* kept);

    // Evaluates one expression (a condition, a bound, an argument): a
    // number (NA for a missing value), or a string. False with the error
    // pending when it does not evaluate to that kind.
    // With kept, the parse tree read from the text is kept there and taken
    // again while the text is the same.
    bool EvaluateNumber(const vstring& text, double* value, KeptStatement* kept = nullptr);
    bool EvaluateString(const vstring& text, vstring* value);
    // A call's argument as a number or a string (ProgramStatementServices).
    ArgumentKind EvaluateArgument(const vstring& text, BoundParameter* value);
    // The object an argument evaluates to (ProgramStatementServices).
    bool EvaluateObject(const vstring& text, nobject** value, bool* owned);

    // A subroutine call: a frame whose parameter table holds the
    // parameters, and for a LOCAL subroutine a table of its own; the
    // return drops it.
    bool EnterCall(bool local, const std::vector<BoundParameter>& parameters);
    void LeaveCall();

private:
    struct CallTables {
        std::unique_ptr<ProgramVariableTable> parameters;
        std::unique_ptr<ProgramVariableTable> routine;
    };
    // The tree of a statement line, or with expression of one expression.
    ParseTree ParseText(const vstring& text, bool expression);

    ProgramVariables variables_;
    std::vector<CallTables> calls_;
    MyScan scanner_;
    mp_parse parser_;
};
