// The road of a statement line: scanner, parser and evaluator.
#include "command/program/statement_context.h"

#include "command/eval/statement_evaluator.h"
#include "command/parser/parse_node.h"
#include "command/parser/program_variable.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"

void ParseTreeDeleter::operator()(ParseNode* node) const { delete node; }

StatementContext::StatementContext(int slots) : variables_(slots), scanner_(kScannerLineLimit) {
    scanner_.SetVariables(&variables_);
}

ParseTree StatementContext::ParseLine(const vstring& text) {
    if (ErrorPending()) return nullptr;
    scanner_.Reset();
    scanner_.SetInput(text);
    if (ErrorPending()) return nullptr;
    ParseNode* root = nullptr;
    if (parser_.Parse(scanner_, &root) != 0) return nullptr;
    return ParseTree(root, ParseTreeDeleter());
}

bool StatementContext::IsUndefinedBareName(const ParseNode& tree) {
    if (tree.type != kNodeName || !tree.extra || tree.subCode != kNodeName || !tree.token) return false;
    const ProgramVariable& symbol = *tree.token;
    if (symbol.kind == kKindControlVariable || symbol.kind == kKindStringVariable) return false;
    vstring name(symbol.name);
    if (symbol.declaredType != 0 && !variables_.SubstituteName(name)) return true;
    name.MakeUpperAll();
    if (GetCurrentPage() && FindPageObject(name.c_str(), 0)) return false;
    SetErrorWithText(kErrorUndefinedOrIllegalCommand, name, EmptyVString());
    return true;
}

void StatementContext::Evaluate(ParseNode& tree) {
    StatementEvaluator evaluator(&variables_);
    EvalResult result = evaluator.Evaluate(tree);
    result.Release();
}

void StatementContext::Run(const vstring& text, ParseTree* kept) {
    ParseTree tree = kept && *kept ? *kept : ParseLine(text);
    if (!tree) return;
    if (kept) *kept = tree;
    if (!IsUndefinedBareName(*tree)) Evaluate(*tree);
}
