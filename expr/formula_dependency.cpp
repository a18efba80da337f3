// The expression engine behind formula series: the formula compiler of the
// core's expression engine hook (the formula as the dependency machinery
// sees it) and the series' part of the data layer's evaluation hook.
#include "expr/formula_dependency.h"

#include <vector>

#include "core/numbers/na.h"
#include "core/objects/dependency_spec.h"
#include "core/text/current_error.h"
#include "data/samples/formula_evaluation_access.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "expr/eval/special_functions.h"

namespace {

// A compiled formula whose result decides its kind (number or text),
// evaluated in checked mode at any observation. The bindings are renewed at
// observation 0 of every pass, so a resized source is read where it now is.
class EngineFormula : public DependencyFormula {
public:
    EngineFormula(const char* text, int kind) {
        // Keywords and function names are matched in upper case.
        vstring upper;
        upper.AssignUpperOutsideQuotes(text);
        equation_.Compile(upper.c_str(), kind == 4 ? 0 : kCompileResultDecidesKind);
        if (!ErrorPending()) {
            // The series the code reads (expressions under long windows
            // included), then the objects its special functions are
            // computed from.
            equation_.CollectReadSeries(references_);
            RPNSpecialFunction::CollectDependencies(equation_, references_);
            RPNSpecialFunction::WriteFrozenSamples(equation_);
        }
    }
    const char* Text() const override { return equation_.text.c_str(); }
    bool IsStringValued() const override { return equation_.targetKind == kTargetAlphaSeries; }
    int ReferenceCount() const override { return static_cast<int>(references_.size()); }
    const char* ReferenceName(int index) const override { return references_[index]->GetNameChars(); }
    object* ReferenceObject(int index) const override { return references_[index]; }

    bool Prepare(int observation) {
        if (observation == 0 || !prepared_) {
            // Each pass computes the statistics afresh from their sources.
            prepared_ = RPNSpecialFunction::ComputeAll(equation_) && equation_.PrepareEvaluation(true);
            equation_.SelectEvaluator(true);
        }
        return prepared_;
    }
    RPNequation& Equation() { return equation_; }

private:
    RPNequation equation_;
    std::vector<nobject*> references_;
    bool prepared_ = false;
};

DependencyFormula* CompileFormula(const char* text, int kind, nobject*, viewObject*) {
    if (ErrorPending()) return nullptr;
    EngineFormula* formula = new EngineFormula(text, kind);
    if (ErrorPending()) {
        delete formula;
        return nullptr;
    }
    return formula;
}

EngineFormula* Engine(const DependencyFormula* formula) {
    return const_cast<EngineFormula*>(static_cast<const EngineFormula*>(formula));
}

double EvaluateNumber(const DependencyFormula* formula, int observation) {
    EngineFormula* engine = Engine(formula);
    if (!engine->Prepare(observation)) return NA;
    return engine->Equation().Evaluate(observation);
}

void EvaluateText(const DependencyFormula* formula, int observation, vstring* text) {
    text->Clear();
    EngineFormula* engine = Engine(formula);
    if (!engine->Prepare(observation)) return;
    engine->Equation().Evaluate(observation);
    if (!ErrorPending()) text->Assign(LastStringResult());
}

bool UsesObservationLags(const DependencyFormula* formula) {
    return (Engine(formula)->Equation().codeFlags & kCodeObservationLag) != 0;
}

int LastOperation(const DependencyFormula* formula) {
    const std::vector<int32_t>& code = Engine(formula)->Equation().code;
    if (code.size() <= static_cast<size_t>(kCodeHeaderWords)) return 0;
    const int end = code[0];
    int last = 0;
    for (int at = kCodeHeaderWords; at < end && at < static_cast<int>(code.size()); at += 1 + OperandWordCount(code[at]))
        last = code[at];
    return last;
}

// The operations whose result is a date.
bool EndsInDate(const DependencyFormula* formula) {
    switch (LastOperation(formula)) {
    case OP_DATE: case OP_ENDDATE: case OP_NOW: case OP_DATEVAL: case OP_DATEVAL2: case OP_MAKEDATE:
    case OP_DATEFLOOR: case OP_DATEADD: case OP_MAKEDATE3: case OP_DATEFLOOR3: case OP_MAKEDATE4:
        return true;
    default:
        return false;
    }
}

}  // namespace

DependencyFormula* CompileDependencyFormula(const char* text, int kind, nobject* owner, viewObject* page) {
    return CompileFormula(text, kind, owner, page);
}

void SetFormulaSeriesEvaluation(FormulaEvaluationAccess* evaluation) {
    evaluation->EvaluateNumber = EvaluateNumber;
    evaluation->EvaluateText = EvaluateText;
    evaluation->UsesObservationLags = UsesObservationLags;
    evaluation->EndsInDate = EndsInDate;
    evaluation->IsSyntaxError = IsFormulaSyntaxError;
}
