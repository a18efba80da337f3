// The expression library's hook registrations.
#include "expr/expr_startup.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/expression_engine_access.h"
#include "core/text/vstring.h"
#include "data/samples/formula_evaluation_access.h"
#include "expr/eval/one_shot_evaluation.h"
#include "expr/eval/rpn_equation.h"
#include "expr/formula_dependency.h"
#include "expr/symbolic/math_expr.h"
#include "expr/symbolic/rpn_equation_list.h"

namespace {

// A condition is compiled once and evaluated at any observation of the page,
// so it runs in checked mode: lags at the page's ends give NA.
void* CompileCondition(const char* condition, const char* context, vstring* normalized) {
    RPNequation* equation = new RPNequation();
    equation->Compile(condition, 0);
    if (!ErrorPending()) equation->PrepareEvaluation(true);
    if (ErrorPending()) {
        if (context && *context) AppendErrorDetailIn(vstring(context));
        delete equation;
        return nullptr;
    }
    equation->SelectEvaluator(true);
    if (normalized) normalized->Assign(equation->text);
    return equation;
}

double EvaluateCondition(void* compiled, int observation) {
    return static_cast<RPNequation*>(compiled)->Evaluate(observation);
}

void ReleaseCondition(void* compiled) { delete static_cast<RPNequation*>(compiled); }

bool EvaluateIntegerText(const char* text, long long* value) {
    RPNequation equation;
    equation.Compile(text, 0);
    if (!ErrorPending()) equation.PrepareEvaluation(true);
    if (ErrorPending()) return false;
    equation.SelectEvaluator(true);
    double result = equation.Evaluate(0);
    if (ErrorPending()) return false;
    if (IsMissing(result) || result != std::floor(result)) {
        SetError(kErrorIllegalSample);
        return false;
    }
    *value = static_cast<long long>(result);
    return true;
}

// A typed value (a FILL item) as a formula: read in upper case outside its
// quotes, as GENR reads its text. An empty text is no value.
double EvaluateTypedNumber(const char* text) {
    vstring formula;
    formula.AssignUpperOutsideQuotes(text ? text : "");
    formula.Trim();
    if (formula.IsEmpty()) {
        SetErrorWithChars(kErrorSyntax, "", "");
        return NA;
    }
    return EvaluateTextAsNumber(formula.c_str());
}

// The symbolic library's text of an expression handle; its texts have one
// form, so the option is not read.
int SymbolicExpressionText(const void* expression, char* buffer, int size, int) {
    return mathexpr_as_text(static_cast<mathexpr>(const_cast<void*>(expression)), buffer, size);
}

}  // namespace

void StartExpr() {
    FormulaEvaluationAccess access;
    SetFormulaSeriesEvaluation(&access);
    access.Compile = CompileCondition;
    access.Evaluate = EvaluateCondition;
    access.Release = ReleaseCondition;
    access.EvaluateInteger = EvaluateIntegerText;
    RegisterFormulaEvaluationAccess(access);
    ExpressionEngineAccess engine;
    engine.EvaluateNumber = EvaluateTypedNumber;
    engine.SymbolicText = SymbolicExpressionText;
    engine.Compile = CompileDependencyFormula;
    RegisterExpressionEngineAccess(engine);
    RegisterRPNModelRecord();
}
