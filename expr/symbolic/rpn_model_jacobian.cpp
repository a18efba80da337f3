// The sparse Jacobian of a model's equations: the analytic entries that the
// symbolic library can give, and numeric derivatives for the others.
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/identifier_classifier.h"
#include "expr/symbolic/math_expr.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "expr/symbolic/symbolic_codes.h"

// Takes the derivative of each equation with respect to the variables listed for its row and
// keeps, where possible, a text and on request a compiled formula. ModelJacobian fills the
// entries, passing their texts through CompileDerivativeText; NumericJacobianCells then takes the
// same columns and order and computes the remaining cells at one observation. Position ties the
// arrays together: entry k of row i belongs to variable k of columns[i] and to equation order[i].
// A pending error stops both passes.
JacobianEntryFormula::JacobianEntryFormula() = default;
JacobianEntryFormula::~JacobianEntryFormula() = default;
JacobianEntryFormula::JacobianEntryFormula(JacobianEntryFormula&&) noexcept = default;
JacobianEntryFormula& JacobianEntryFormula::operator=(JacobianEntryFormula&&) noexcept = default;

namespace {

// A row's variables as the library reads a vector: "{Y, X(-1)}".
std::string BraceList(const std::vector<JacobianColumn>& row) {
    std::string list = "{";
    for (size_t k = 0; k < row.size(); ++k) {
        if (k) list += ", ";
        list += row[k].name;
        if (row[k].lag != 0) list += "(" + std::to_string(row[k].lag) + ")";
    }
    return list + "}";
}

// The formula part of an equation's text: before an option list after "@".
std::string FormulaOf(const RPNequation& equation) {
    std::string text(equation.text.c_str());
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A quote flips the state, so "@" inside a text literal is ignored. The blank after "@"
        // tells an option list from a function name: "Y=@LOG(X) @ S" is cut before the second "@",
        // not the first.
        if (text[i] == '"') quoted = !quoted;
        else if (!quoted && text[i] == '@' && i + 1 < text.size() && text[i + 1] == ' ') return text.substr(0, i);
    }
    return text;
}

}  // namespace

std::unique_ptr<RPNequation> CompileDerivativeText(const std::string& text) {
    if (ErrorPending()) return nullptr;
    vstring upper;
    // Text in quotes keeps its case, because a string literal must still compare equal after
    // compiling.
    upper.AssignUpperOutsideQuotes(text.c_str());
    auto formula = std::make_unique<RPNequation>();
    formula->Compile(upper.c_str(), 0, 0);
    if (!ErrorPending()) return formula;
    // The error stays pending for the caller; at most 80 characters of the derivative are quoted,
    // as these texts can grow very long.
    AppendErrorText((" in \"" + text.substr(0, 80) + "\"").c_str());
    return nullptr;
}

bool RPNEquationList::ModelJacobian(const std::vector<std::vector<JacobianColumn>>& columns,
                                    const std::vector<int>& order, bool compile, JacobianEntryRows& entries) {
    entries.clear();
    const std::vector<std::string>* names = EnsureEndogenousList();
    if (!names) return false;
    mathsymtable table = mathsymtable_create(JacobianIdentifierClass, 1);
    // Only the part before "(" is declared, so "X(-1)" enters the table as "X". A name without "("
    // is taken whole, since find then gives npos.
    for (const std::string& name : *names)
        mathsymtable_add_ex(table, name.substr(0, name.find('(')).c_str(), kSymbolSeries, kSymbolDeclaredVariable);
    // Sized before the loop so that a row not reached after an error still exists, with no entries
    // in it.
    entries.resize(columns.size());
    for (size_t i = 0; i < columns.size() && !ErrorPending(); ++i) {
        if (PumpMessages() == kErrorUserBreak) break;
        const std::vector<JacobianColumn>& row = columns[i];
        entries[i].resize(row.size());
        if (row.empty()) continue;
        int e = order[i];
        ShowStatusText(("Analyzing Jacobian derivs for Eq: " + std::to_string(e + 1) + " (" + std::to_string(i) +
                        " of " + std::to_string(Count()) + ")")
                           .c_str());
        mathexpr equation = mathexpr_create_ex(table, FormulaOf(*At(e)).c_str(), kMathParseImplicit);
        mathexpr_make_implicit(equation);
        int equationSize = 0;
        // The size is read after the implicit form is made, as that is the expression
        // differentiated below and each derivative's size is weighed against it.
        mathexpr_get_attributes(equation, &equationSize, nullptr, nullptr);
        mathexpr variables = mathexpr_create(table, BraceList(row).c_str());
        mathexpr derivative = mathexpr_deriv(equation, variables);
        size_t k = 0;
        // Children come in the order of the brace list, so child k is the derivative for row[k].
        // The counter must advance on skipped children too, which is why it moves in the loop
        // header.
        for (mathexpr child = mathexpr_first_child(derivative); child && k < row.size() && !ErrorPending();
             mathexpr_next_child(&child), ++k) {
            int size = 0, classWord = -1, flags = kMathFlagFailed;
            mathexpr_get_attributes(child, &size, &classWord, &flags);
            // A skipped entry stays as resize built it, without a text, and is left to the numeric
            // pass. The attributes start out as failed, so a call that fills nothing in also leads
            // here.
            if (mathexpr_is_error(child) || (flags & kMathFlagFailed) || classWord < 0 ||
                (classWord & kMathClassNotDifferentiable) || !UseAnalyticDerivative(size, equationSize))
                continue;
            JacobianEntryFormula& entry = entries[i][k];
            if (!MathExprTextOf(child, entry.text)) continue;
            entry.classWord = classWord;
            entry.flags = flags;
            if (!compile) continue;
            // A failed compile leaves an error pending, which ends both loops; the handles and the
            // table are still released below.
            entry.formula = CompileDerivativeText(entry.text);
            if (entry.formula) ShareEquationContext(*entry.formula, *At(e));
        }
        for (mathexpr h : {derivative, variables, equation}) mathexpr_destroy(h);
    }
    mathsymtable_destroy(table);
    ClearStatusText();
    return !ErrorPending();
}

bool RPNEquationList::NumericJacobianCells(const std::vector<std::vector<JacobianColumn>>& columns,
                                           const std::vector<int>& order, const JacobianEntryRows& entries, int t,
                                           std::vector<std::vector<double>>& values) {
    if (ErrorPending()) return false;
    values.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::vector<JacobianColumn>& row = columns[i];
        // Only cells added by resize start as NA. Analytic cells are not written here, so in a
        // reused buffer they keep what they held.
        values[i].resize(row.size(), NA);
        for (size_t k = 0; k < row.size(); ++k) {
            // The bounds checks let entries be shorter than columns, even empty, in which case
            // every cell is computed numerically.
            bool analytic = i < entries.size() && k < entries[i].size() && entries[i][k].Analytic();
            if (analytic) continue;
            // The first failing cell ends the pass; cells already computed stay in values.
            if (!NumericCell(order[i], row[k].name, row[k].lag, t, &values[i][k])) return false;
        }
    }
    return true;
}
