// What an executor needs to run statement lines: its program variables, its
// scanner and its parser, and the road of one statement from text to tree
// to evaluation.
#pragma once

#include <memory>

#include "command/parser/parser.h"
#include "command/parser/scanner.h"
#include "command/program/program_variables.h"

class ParseNode;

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
    // the line is not parsed again.
    void Run(const vstring& text, ParseTree* kept);

private:
    ProgramVariables variables_;
    MyScan scanner_;
    mp_parse parser_;
};
