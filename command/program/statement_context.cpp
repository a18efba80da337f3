// The road of a statement line: scanner, parser and evaluator.
#include "command/program/statement_context.h"

#include <cstring>

#include "command/eval/scalar_statement.h"
#include "command/eval/statement_evaluator.h"
#include "command/keyword_tables.h"
#include "command/parser/parse_node.h"
#include "command/program/statement_services.h"
#include "command/parser/program_variable.h"
#include "command/program/execution_mode.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "matrix/objects/scalar.h"

// Defined here, where parse_node.h makes ParseNode a complete type. The header only declares the
// class, and deleting through an incomplete type would not run its destructor.
void ParseTreeDeleter::operator()(ParseNode* node) const { delete node; }

// The scanner is given the address of this context's own variables, which are declared before it
// and so are built first and destroyed last.
StatementContext::StatementContext(int slots) : variables_(slots), scanner_(kScannerLineLimit) {
    scanner_.SetVariables(&variables_);
}

ParseTree StatementContext::ParseLine(const vstring& text) { return ParseText(text, false); }

ParseTree StatementContext::ParseText(const vstring& text, bool expression) {
    // A pending error stops the parse before the scanner is touched. The second test, after
    // SetInput, keeps a text the scanner rejected from reaching the parser.
    if (ErrorPending()) return nullptr;
    scanner_.Reset();
    if (expression) scanner_.BeginExpression();
    scanner_.SetInput(text);
    if (ErrorPending()) return nullptr;
    ParseNode* root = nullptr;
    const int failed = expression ? parser_.ParseExpression(scanner_, &root) : parser_.Parse(scanner_, &root);
    if (failed != 0) return nullptr;
    return ParseTree(root, ParseTreeDeleter());
}

// True tells Run to stop with an error already set. Variables are let through, and so is a name
// that matches an object on the current page.
bool StatementContext::IsUndefinedBareName(const ParseNode& tree) {
    if (tree.type != kNodeName || !tree.extra || tree.subCode != kNodeName || !tree.token) return false;
    const ProgramVariable& symbol = *tree.token;
    if (symbol.kind == kKindControlVariable || symbol.kind == kKindStringVariable) return false;
    vstring name(symbol.name);
    // A failed substitution also answers true, with its own error left pending instead of 169.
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

namespace {

// The first word of a line, upper case.
vstring FirstWord(const vstring& text) {
    command line(text.Trimmed());
    char delimiter = 0;
    int parens = 0;
    vstring word(line.ReadStatementHead(&delimiter, &parens));
    word.Trim();
    word.MakeUpperAll();
    return word;
}

constexpr int kCallTableSlots = 17;

}  // namespace

// Tries the compiled scalar form first, then the kept tree, then a fresh parse. The text is not
// compared with the one a kept tree came from, so a KeptStatement passed here must stay with one
// line.
void StatementContext::Run(const vstring& text, KeptStatement* kept) {
    // A false answer from the scalar form is no failure: the same pass goes on to evaluate the
    // tree.
    if (kept && kept->scalar && !ErrorPending() && kept->scalar->Run(StatusOutputOn())) return;
    ParseTree tree = kept && kept->tree ? kept->tree : nullptr;
    if (!tree) {
        tree = ParseLine(text);
        if (!tree) {
            // Only a syntax error is reworded; other errors stay as the scanner or parser set
            // them.
            if (ErrorCode() != kErrorSyntax) return;
            vstring head(FirstWord(text));
            // These heads keep the plain syntax error. The empty test must come before strchr,
            // which would also find the terminating zero of its list.
            if (head.IsEmpty() || LookupKeyword(FlowKeywordTable, head.c_str()) != 0 ||
                FindPageObject(head.c_str(), 0) || std::strchr("!%{@", head[0]))
                return;
            ClearError();
            SetErrorWithText(kErrorUndefinedOrIllegalCommand, head, EmptyVString());
            return;
        }
        if (kept) {
            // The tree is kept even when Compile refuses it, so later passes still save the parse.
            kept->tree = tree;
            auto scalar = std::make_shared<ScalarStatement>();
            if (scalar->Compile(*tree)) kept->scalar = std::move(scalar);
        }
    }
    // Asked on each pass that uses the tree, kept or new, since the page's objects can change
    // between passes.
    if (IsUndefinedBareName(*tree)) return;
    // The name of a page object alone opens its window, as SHOW does;
    // numbers and texts have none.
    if (tree->type == kNodeName && tree->extra && tree->subCode == kNodeName && tree->token) {
        // Evaluated here and not through Evaluate, which would release the value before its window
        // could be shown.
        StatementEvaluator evaluator(&variables_);
        EvalResult result = evaluator.Evaluate(*tree);
        auto* object = dynamic_cast<nobject*>(result.value);
        if (!ErrorPending() && object && object->HasName() && !result.AsScalar() && !result.AsString())
            object->ShowWindow(nullptr, 1);
        result.Release();
        return;
    }
    Evaluate(*tree);
}

bool StatementContext::EvaluateNumber(const vstring& text, double* value, KeptStatement* kept) {
    // A kept tree serves only the same text: if a bound reads "3" on one pass and "4" on the next,
    // the second is parsed anew.
    ParseTree tree = kept && kept->tree && !kept->text.Differs(text) ? kept->tree : nullptr;
    if (!tree) {
        tree = ParseText(text, true);
        if (!tree) return false;
        if (kept) {
            kept->tree = tree;
            // A compiled form belongs to the tree it was made from, so it goes when that tree is
            // replaced; Run would otherwise prefer it.
            kept->scalar.reset();
            kept->text = text;
        }
    }
    StatementEvaluator evaluator(&variables_);
    EvalResult result = evaluator.Evaluate(*tree);
    // On an earlier error *value stays untouched. The test at the end also catches an error raised
    // by the conversion itself.
    if (!ErrorPending()) *value = result.ToNumber();
    result.Release();
    return !ErrorPending();
}

bool StatementContext::EvaluateString(const vstring& text, vstring* value) {
    ParseTree tree = ParseText(text, true);
    if (!tree) return false;
    StatementEvaluator evaluator(&variables_);
    EvalResult result = evaluator.Evaluate(*tree);
    if (!ErrorPending()) {
        // The value is copied out before Release, as the pointer belongs to the result. A number
        // is accepted too and becomes its substituted text; anything else is a type mismatch.
        if (vstring* string = result.AsString()) value->Assign(*string);
        else if (Scalar* number = result.AsScalar()) value->Assign(ControlValueText(number->GetValue()));
        else SetErrorWithText(kErrorTypeMismatch, text, EmptyVString());
    }
    result.Release();
    return !ErrorPending();
}

ArgumentKind StatementContext::EvaluateArgument(const vstring& text, BoundParameter* value) {
    ParseTree tree = ParseText(text, true);
    if (!tree) return ArgumentKind::kFailed;
    StatementEvaluator evaluator(&variables_);
    EvalResult result = evaluator.Evaluate(*tree);
    ArgumentKind kind = ArgumentKind::kFailed;
    if (!ErrorPending()) {
        if (vstring* string = result.AsString()) {
            value->isString = true;
            value->text.Assign(*string);
            kind = ArgumentKind::kString;
        } else if (Scalar* number = result.AsScalar()) {
            value->isString = false;
            value->number = number->GetValue();
            kind = ArgumentKind::kNumber;
        } else {
            // Neither string nor number: *value is left alone and no error is set, so the caller
            // can tell this from kFailed.
            kind = ArgumentKind::kOther;
        }
    }
    result.Release();
    return ErrorPending() ? ArgumentKind::kFailed : kind;
}

bool StatementContext::EvaluateObject(const vstring& text, nobject** value, bool* owned) {
    *value = nullptr;
    *owned = false;
    ParseTree tree = ParseText(text, true);
    if (!tree) return false;
    StatementEvaluator evaluator(&variables_);
    EvalResult result = evaluator.Evaluate(*tree);
    if (ErrorPending()) {
        result.Release();
        return false;
    }
    if (ScalarRing::Contains(result.value)) {
        // A ring scalar is overwritten by the next numbers: the call keeps
        // a scalar of its own.
        *value = Scalar::ConstructValue(result.AsScalar()->GetValue());
        *owned = true;
        return true;
    }
    auto* named = dynamic_cast<nobject*>(result.value);
    if (!named) {
        // A text is no object: the caller reports the mismatch with the
        // argument's position.
        result.Release();
        // True with a null *value means that the text evaluated but gave no object.
        return true;
    }
    *value = named;
    *owned = result.owned;
    // The result is not released here, because the object goes out to the caller; *owned carries
    // over whether the result owned it.
    return true;
}

// The tables are filled before the frame is pushed. If a record cannot be made, they are freed on
// return and no frame exists, so a failed call needs no LeaveCall.
bool StatementContext::EnterCall(bool local, const std::vector<BoundParameter>& parameters) {
    CallTables tables;
    tables.parameters = std::make_unique<ProgramVariableTable>(kCallTableSlots);
    if (local) tables.routine = std::make_unique<ProgramVariableTable>(kCallTableSlots);
    for (const BoundParameter& parameter : parameters) {
        ProgramVariable* record = tables.parameters->Create(
            parameter.name.c_str(), parameter.isString ? kKindStringVariable : kKindControlVariable);
        if (!record) return false;
        if (parameter.isString) {
            if (record->TextValue()) record->TextValue()->Assign(parameter.text);
        } else if (record->ScalarValue()) {
            record->ScalarValue()->SetValue(parameter.number);
            record->flags |= ProgramVariable::kHoldsNumber;
        }
    }
    // The frame holds plain pointers. They stay valid when the tables move into calls_ and when
    // that vector grows, since only the unique_ptr moves, not the table it points to.
    variables_.PushFrame(tables.parameters.get(), tables.routine.get());
    calls_.push_back(std::move(tables));
    return true;
}

void StatementContext::LeaveCall() {
    if (calls_.empty()) return;
    // The frame goes first, because it points into the tables that pop_back destroys. Calls
    // therefore end in the reverse order of their start.
    variables_.PopFrame();
    calls_.pop_back();
}
