// The coefficient restriction (Wald) test: parsing, the delta method and
// the "Wald Test:" table.
#include "estimation/equation/diagnostics/wald_test.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/lists/coef_list.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/diagnostics/wald_dialog_records.h"
#include "command/command_processor.h"
#include "core/objects/option_list.h"
#include "expr/eval/numeric_derivative.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/identifier_classifier.h"
#include "expr/symbolic/math_expr.h"
#include "expr/symbolic/symbolic_codes.h"
#include "expr/symbolic/symbolic_matrix.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workfile.h"

namespace {

// Set while the restriction dialog's text is only being checked: no
// observation is asked for then.
bool probingRestrictions = false;

}  // namespace

namespace {

constexpr uint32_t kFlagNumber = 2;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The pieces of text between the top-level separators (outside round
// brackets and quotes).
std::vector<std::string> SplitTopLevel(const std::string& text, char separator) {
    std::vector<std::string> pieces(1);
    int depth = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (!quoted) {
            if (c == '(') ++depth;
            else if (c == ')' && depth > 0) --depth;
            else if (c == separator && depth == 0) {
                pieces.emplace_back();
                continue;
            }
        }
        pieces.back() += c;
    }
    return pieces;
}

// Owns the handles of one parse.
struct MathHandles {
    mathsymtable table = nullptr;
    std::vector<mathexpr> expressions;
    ~MathHandles() {
        for (mathexpr e : expressions) mathexpr_destroy(e);
        if (table) mathsymtable_destroy(table);
    }
    // Takes ownership at once and hands the same handle back, so a call can be wrapped around a
    // create. Handles that turn out to be errors are kept too, which lets the caller return early
    // without cleaning up.
    mathexpr Keep(mathexpr e) {
        expressions.push_back(e);
        return e;
    }
};

std::string TextOf(mathexpr e) {
    std::string text;
    MathExprTextOf(e, text);
    return text;
}

// Evaluates a formula text of coefficients (and data) at observation obs;
// NA with the error pending when it does not compile.
double EvaluateText(const std::string& text, int obs) {
    RPNequation formula;
    formula.Compile(text.c_str(), 0);
    if (ErrorPending() || !formula.PrepareEvaluation(true)) return NA;
    formula.SelectEvaluator(true);
    return formula.Evaluate(obs);
}

// Solves V x = r for the q x q symmetric V by Cholesky; false when a pivot
// is not above 1e-11 of its diagonal element (restrictions that are not
// unique).
bool SolveSymmetric(std::vector<double> v, int q, std::vector<double>& x) {
    std::vector<double> diagonal(static_cast<size_t>(q));
    // The original diagonal is kept because the factorisation overwrites it, and each pivot is
    // judged relative to it, whatever the scale of the restriction.
    for (int i = 0; i < q; ++i) diagonal[static_cast<size_t>(i)] = v[static_cast<size_t>(i * q + i)];
    for (int j = 0; j < q; ++j) {
        double d = v[static_cast<size_t>(j * q + j)];
        for (int p = 0; p < j; ++p) d -= v[static_cast<size_t>(j * q + p)] * v[static_cast<size_t>(j * q + p)];
        // Written as a negated comparison so that a NaN pivot fails as well. A restriction given
        // twice with variance 4 has V = [4 4; 4 4]: the first pivot is 4, the second is 4 - 2 * 2
        // = 0, which is not above 4e-11, so the system is refused.
        if (!(d > 1e-11 * std::fabs(diagonal[static_cast<size_t>(j)])) || !std::isfinite(d)) return false;
        const double l = std::sqrt(d);
        v[static_cast<size_t>(j * q + j)] = l;
        for (int i = j + 1; i < q; ++i) {
            double s = v[static_cast<size_t>(i * q + j)];
            for (int p = 0; p < j; ++p) s -= v[static_cast<size_t>(i * q + p)] * v[static_cast<size_t>(j * q + p)];
            v[static_cast<size_t>(i * q + j)] = s / l;
        }
    }
    // Forward substitution solves L y = r in place; the loop after it solves L' x = y from the
    // last row up, reading L' as the transposed lower triangle.
    for (int i = 0; i < q; ++i) {
        double s = x[static_cast<size_t>(i)];
        for (int p = 0; p < i; ++p) s -= v[static_cast<size_t>(i * q + p)] * x[static_cast<size_t>(p)];
        x[static_cast<size_t>(i)] = s / v[static_cast<size_t>(i * q + i)];
    }
    for (int i = q - 1; i >= 0; --i) {
        double s = x[static_cast<size_t>(i)];
        for (int p = i + 1; p < q; ++p) s -= v[static_cast<size_t>(p * q + i)] * x[static_cast<size_t>(p)];
        x[static_cast<size_t>(i)] = s / v[static_cast<size_t>(i * q + i)];
    }
    return true;
}

// The observation label of the page's observation obs.
std::string ObservationLabel(int obs) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    // Without a page there is no date to show, so the zero-based index is given as a one-based
    // number.
    if (!page) return std::to_string(obs + 1);
    sample range(page, -1, nullptr);
    const std::string label = range.FormatObsLabel(obs).c_str();
    return label;
}

}  // namespace

// Replaces each @COEF(n) by the n-th word of the coefficient names, counted from 1: with names
// "C(1) C(2) C(3)", "@COEF(2)=0" becomes "C(2)=0". The search matches upper case only, so callers
// pass upper-cased text. On failure the result is empty and an error is pending.
std::string ExpandCoefReferences(const std::string& input, const std::string& coefficientNames) {
    std::string text = input;
    const std::vector<std::string> names = SplitLabelWords(coefficientNames);
    for (size_t at = text.find("@COEF("); at != std::string::npos; at = text.find("@COEF(")) {
        // The 6 is the length of "@COEF(". The reference ends at the first closing bracket, so its
        // argument must be a plain number.
        const size_t close = text.find(')', at + 6);
        if (close == std::string::npos) {
            SetErrorWithChars(kErrorUnmatchedParenthesis, "", ("in " + input).c_str());
            return std::string();
        }
        const std::string reference = text.substr(at, close - at + 1);
        const int n = std::atoi(text.substr(at + 6, close - at - 6).c_str());
        // Text that does not start with a number reads as 0 and is rejected here together with
        // indexes past the last name.
        if (n < 1 || static_cast<size_t>(n) > names.size()) {
            SetErrorWithChars(kErrorNotACoefficient, reference.c_str(), "");
            return std::string();
        }
        text.replace(at, close - at + 1, names[static_cast<size_t>(n - 1)]);
    }
    return text;
}

// Commas separate restrictions, and a chain of equalities is tied to its last side: "C(1)=C(2)=0"
// becomes "C(1)=0" and "C(2)=0". Each chain of m sides therefore counts as m - 1 restrictions in
// the degrees of freedom.
std::vector<std::string> SplitCoefRestrictions(const std::string& text) {
    std::vector<std::string> restrictions;
    for (const std::string& piece : SplitTopLevel(text, ',')) {
        std::vector<std::string> sides = SplitTopLevel(piece, '=');
        if (sides.size() <= 2) {
            restrictions.push_back(TrimmedBlanks(piece, kSpacesAndTabs));
            continue;
        }
        const std::string last = TrimmedBlanks(sides.back(), kSpacesAndTabs);
        for (size_t i = 0; i + 1 < sides.size(); ++i) restrictions.push_back(TrimmedBlanks(sides[i], kSpacesAndTabs) + "=" + last);
    }
    return restrictions;
}

// Fills out with the normalised formulas, their values r, the q x k Jacobian D stored by rows, and
// the covariance D V D'. Returns 0 on success, the code of the pending error on failure, or -1
// without an error when the observation dialog is cancelled; callers must test for nonzero, not
// just for an error. allowBare accepts an expression without an equals sign.
int ParseCoefRestrictions(const std::string& input, const PackedSymMatrix& v, const std::string& coefficientNames,
                          int derivativeBits, bool allowBare, CoefRestrictions& out) {
    if (ErrorPending()) return ErrorCode();
    out = CoefRestrictions();
    const std::string text = ExpandCoefReferences(input, coefficientNames);
    if (ErrorPending()) return ErrorCode();
    if (TrimmedBlanks(text, kSpacesAndTabs).empty()) {
        SetErrorWithChars(kErrorIncompleteSpecificationPeriod, "", "Restriction has not been specified.");
        return ErrorCode();
    }
    // Bit 1 of derivativeBits asks for fast numeric derivatives, bit 2 turns analytic derivatives
    // off. A value of 3 gives fast numeric derivatives throughout.
    out.analytic = (derivativeBits & 2) == 0;
    out.fast = (derivativeBits & 1) != 0;
    const std::vector<std::string> names = SplitLabelWords(UpperAscii(coefficientNames));
    const int k = v.order;
    const std::vector<std::string> restrictions = SplitCoefRestrictions(text);
    const int q = static_cast<int>(restrictions.size());

    MathHandles handles;
    handles.table = mathsymtable_create(JacobianIdentifierClass, 1);
    // The coefficients are written as one list, "{C(1), C(2)}". Its order sets the order of the
    // derivatives and so of the Jacobian columns, which must match the rows of v.
    std::string listText = "{";
    for (int j = 0; j < k && static_cast<size_t>(j) < names.size(); ++j) listText += (j ? ", " : "") + names[static_cast<size_t>(j)];
    listText += "}";
    mathexpr coefficientList = handles.Keep(mathexpr_create(handles.table, listText.c_str()));
    if (mathexpr_is_error(coefficientList)) {
        SetError(kErrorSyntax);
        return ErrorCode();
    }
    // The symbols of the list in the library's own spelling.
    std::vector<std::string> listSymbols;
    for (mathexpr child = mathexpr_first_child(coefficientList); child; mathexpr_next_child(&child))
        listSymbols.push_back(UpperAscii(TextOf(child)));

    // Grows in step with out.texts, so index i means the same restriction in both: the expression
    // is differentiated and the text is evaluated.
    std::vector<mathexpr> parsed;
    for (int i = 0; i < q && !ErrorPending(); ++i) {
        const std::string& restriction = restrictions[static_cast<size_t>(i)];
        std::vector<std::string> sides = SplitTopLevel(restriction, '=');
        std::string normalised;
        if (sides.size() == 2) {
            // The right side is bracketed so that the minus applies to all of it: "C(1)=C(2)+1"
            // becomes "C(1) - (C(2)+1)", which is zero under the null hypothesis.
            normalised = TrimmedBlanks(sides[0], kSpacesAndTabs) + " - (" + TrimmedBlanks(sides[1], kSpacesAndTabs) + ")";
        } else if (allowBare) {
            normalised = restriction;
        } else {
            SetErrorWithChars(kErrorSyntax, "", ("in restriction " + Quoted(restriction)).c_str());
            break;
        }
        mathexpr e = handles.Keep(mathexpr_create(handles.table, normalised.c_str()));
        if (mathexpr_is_error(e)) {
            SetError(kErrorSyntax);
            break;
        }
        // Simplifies before the text is taken, so the simplified form is what is evaluated and
        // shown in the table.
        mathexpr_evaluate(e, kMathSimplify);
        // A coefficient of a coefficient vector that is not the object's.
        mathexpr symbols = handles.Keep(mathexpr_symlist(e));
        // Only names with a bracket whose base is a coefficient vector are checked. With a list of
        // C(1) to C(3), C(9) is an error: it has no Jacobian column, so its variance could not
        // enter the test.
        for (mathexpr s = mathexpr_first_child(symbols); s; mathexpr_next_child(&s)) {
            const std::string symbol = UpperAscii(TextOf(s));
            const size_t open = symbol.find('(');
            if (open == std::string::npos) continue;
            if (JacobianIdentifierClass(symbol.substr(0, open).c_str()) != kSymbolCoefficientVector) continue;
            if (std::find(listSymbols.begin(), listSymbols.end(), symbol) == listSymbols.end()) {
                SetErrorWithChars(kErrorNotPartOfEquation, symbol.c_str(), "");
                break;
            }
        }
        if (ErrorPending()) break;
        // One nonlinear restriction is enough to clear the flag for the whole set.
        out.linear = out.linear && mathexpr_is_linear(e, coefficientList);
        const std::string formula = TextOf(e);
        // A random formula is refused because its value and its derivatives come from separate
        // evaluations, which would not see the same draw.
        if (GetFormulaPriority(formula.c_str(), handles.table) == kPriorityRandom) {
            SetErrorWithChars(kErrorRandomNotAllowed, "", ("in restriction " + Quoted(restriction)).c_str());
            break;
        }
        if (GetFormulaPriority(formula.c_str(), handles.table) == kPriorityObservations) out.observationDependent = true;
        out.texts.push_back(formula);
        parsed.push_back(e);
    }
    if (ErrorPending()) return ErrorCode();

    // Restrictions that read data are evaluated at the first observation
    // of the current sample.
    int obs = 0;
    // obs stays 0 when there is no page or the sample gives no bounds. The error of a failed
    // lookup is dropped, and it can only stem from this block, since earlier errors have already
    // returned.
    if (workfile* page = ActivePageOf(GetCurrentWorkfile())) {
        sample current(page, CurrentPageSampleText().c_str());
        int first = 0, last = -1;
        if (!ErrorPending() && current.GetBounds(0, &first, &last)) obs = first;
        ClearError();
    }
    // Interactively the user names the observation (Cancel: no test and no
    // error).
    if (out.observationDependent && CanAskObservation() && !probingRestrictions && CanShowDialog()) {
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        for (;;) {
            std::string label = ObservationLabel(obs);
            // Nonzero without a pending error: ComputeWaldTest stops on it and returns null
            // quietly.
            if (!AskObservationLabel(label)) return -1;
            if (!page) break;
            const std::string text = TrimmedBlanks(label, kSpacesAndTabs);
            // The label is given twice to form a sample that starts and ends at it; the first
            // observation of that range is the one used. An unreadable label is reported and asked
            // for again.
            sample chosen(page, (text + " " + text).c_str());
            int first = 0, last = -1;
            const bool found = !text.empty() && !ErrorPending() && chosen.GetBounds(0, &first, &last);
            ClearError();
            if (found) {
                obs = first;
                break;
            }
            SetError(kErrorIllegalSample);
            ShowError();
        }
    }
    out.evaluationText = "Restrictions evaluated at observation ";
    if (out.observationDependent) out.evaluationText += "(t = " + ObservationLabel(obs) + ")";

    // The coefficient values the names refer to, for numeric derivatives.
    command listCommand(UpperAscii(coefficientNames).c_str());
    listCommand.ResetCursor();
    // Gives access to the stored coefficient elements themselves, which the numeric derivatives
    // below need by address.
    coef_list coefficients(listCommand);
    if (ErrorPending()) return ErrorCode();

    // Values and derivatives start as NA, so an entry that was not computed cannot pass for a
    // zero.
    out.values.assign(static_cast<size_t>(q), NA);
    out.jacobian.assign(static_cast<size_t>(q) * static_cast<size_t>(k), NA);
    for (int i = 0; i < q && !ErrorPending(); ++i) {
        const std::string& formula = out.texts[static_cast<size_t>(i)];
        out.values[static_cast<size_t>(i)] = EvaluateText(formula, obs);
        if (ErrorPending()) break;
        // Marks the derivatives already found for this row. The analytic pass fills what it can,
        // and the numeric pass below computes just the gaps.
        std::vector<bool> set(static_cast<size_t>(k), false);
        if (out.analytic) {
            // Differentiates by the whole list at once; child j is the derivative by coefficient
            // j. For C(1)*C(2) - 1 at C(1) = 2 and C(2) = 0.5 the first two entries are 0.5 and 2.
            mathexpr derivative = handles.Keep(mathexpr_deriv(parsed[static_cast<size_t>(i)], coefficientList));
            if (!mathexpr_is_error(derivative)) {
                int j = 0;
                for (mathexpr child = mathexpr_first_child(derivative); child && j < k; mathexpr_next_child(&child), ++j) {
                    int size = 0, classWord = 0, flags = 0;
                    mathexpr_get_attributes(child, &size, &classWord, &flags);
                    if (classWord < 0 || (classWord & kMathClassNotDifferentiable)) continue;
                    const double value = mathexpr_is_number(child) ? mathexpr_as_number(child)
                                                                   : EvaluateText(TextOf(child), obs);
                    // A derivative that cannot be evaluated here is no failure yet: its error is
                    // cleared and the entry is left to the numeric pass.
                    if (ErrorPending()) ClearError();
                    else if (!IsMissing(value)) {
                        out.jacobian[static_cast<size_t>(i * k + j)] = value;
                        set[static_cast<size_t>(j)] = true;
                    }
                }
            }
        }
        if (std::all_of(set.begin(), set.end(), [](bool b) { return b; })) continue;
        // Set as soon as one entry needs the numeric pass; the table uses it to say that analytic
        // derivatives were not enough.
        out.numericUsed = true;
        RPNequation compiled;
        compiled.Compile(formula.c_str(), 0);
        if (ErrorPending() || !compiled.PrepareEvaluation(true)) break;
        compiled.SelectEvaluator(true);
        for (int j = 0; j < k; ++j) {
            if (set[static_cast<size_t>(j)]) continue;
            double* element = j < coefficients.Count() ? coefficients.ElementAt(j, 0) : nullptr;
            double value = NA;
            if (element) {
                // The element is addressed like a series: data is moved back by obs, so that
                // counting obs places forward arrives at the coefficient itself.
                DerivativeElement where;
                where.data = element - obs;
                where.offset = 0;
                value = NumericDerivative(&compiled, where, obs, 1e-6, 1e-9, out.fast);
            }
            if (IsMissing(value)) {
                // The general error is cleared first so that the message can name the restriction
                // as typed and the coefficient. The error then ends the outer loop too.
                ClearError();
                SetErrorWithChars(kErrorCannotComputeDerivative, "",
                                  ("of " + Quoted(restrictions[static_cast<size_t>(i)]) + " with respect to " +
                                   names[static_cast<size_t>(j)])
                                      .c_str());
                break;
            }
            out.jacobian[static_cast<size_t>(i * k + j)] = value;
        }
    }
    if (ErrorPending()) return ErrorCode();

    // V_r = D V D'.
    out.covariance.assign(static_cast<size_t>(q) * static_cast<size_t>(q), 0.0);
    std::vector<double> dv(static_cast<size_t>(k));
    // dv is row i of D V. For C(1) - C(2) with variances 4 and 9 and covariance 1, dv is (3, -8)
    // and the variance is 3 + 8 = 11. Only r up to i is computed and then mirrored, which keeps
    // the matrix exactly symmetric.
    for (int i = 0; i < q; ++i) {
        for (int b = 0; b < k; ++b) {
            double s = 0;
            for (int a = 0; a < k; ++a) s += out.jacobian[static_cast<size_t>(i * k + a)] * v(a, b);
            dv[static_cast<size_t>(b)] = s;
        }
        for (int r = 0; r <= i; ++r) {
            double s = 0;
            for (int b = 0; b < k; ++b) s += dv[static_cast<size_t>(b)] * out.jacobian[static_cast<size_t>(r * k + b)];
            out.covariance[static_cast<size_t>(i * q + r)] = s;
            out.covariance[static_cast<size_t>(r * q + i)] = s;
        }
    }
    return 0;
}

// Computes W = r' (D V D')^-1 r and F = W / q, and writes the table, which the caller owns. n is
// the observation count; k, the number of coefficients, falls back to the order of v when it is
// not positive. Null means a pending error or a cancelled dialog.
DenseTable* ComputeWaldTest(const std::string& text, const PackedSymMatrix& v, const std::string& coefficientNames,
                            double n, const std::string& title, int k, int derivativeBits) {
    if (ErrorPending()) return nullptr;
    if (k <= 0) k = v.order;
    CoefRestrictions parsed;
    if (ParseCoefRestrictions(text, v, coefficientNames, derivativeBits, false, parsed) != 0) return nullptr;
    const int q = static_cast<int>(parsed.values.size());
    // A copy, because the solver overwrites its right side while r itself is still needed for W
    // and for the table.
    std::vector<double> solved = parsed.values;
    const bool singular = !SolveSymmetric(parsed.covariance, q, solved);
    double w = NA;
    if (!singular) {
        w = 0;
        // For one restriction W is the squared t-ratio: r = 2 with variance 0.25 gives 2 * 8 = 16.
        for (int i = 0; i < q; ++i) w += parsed.values[static_cast<size_t>(i)] * solved[static_cast<size_t>(i)];
    }
    const double chiProb = IsMissing(w) ? NA : ChiSquareProb(w, q);
    // Without residual degrees of freedom the F row is left out altogether; with a singular
    // variance the row stays and shows NA.
    const bool withF = n > k;
    const double f = withF && !singular ? w / q : NA;
    const double fProb = IsMissing(f) ? NA : FDistProb(f, q, n - k);

    // Besides the q restriction rows, the longest report fills exactly 18 rows, counting the
    // title, F, singularity, second derivative note and observation lines. Adding a line means
    // raising this number.
    auto table = std::make_unique<DenseTable>(4, q + 18, 110, 0);
    table->SetColumnWidth(0, 150);
    table->SetColumnWidth(2, 120);
    table->SetColumnWidth(3, 100);
    int row = 0;
    // Both helpers share row by reference: textCell writes at the current row and leaves it there,
    // while rule also moves on to the next.
    auto textCell = [&](int column, const std::string& chars) { table->SetTextChars(column, row, chars.c_str()); };
    auto rule = [&] { table->SetRowRule(row++); };
    textCell(0, "Wald Test:");
    ++row;
    if (!title.empty()) {
        textCell(0, title);
        ++row;
    }
    rule();
    textCell(0, "Test Statistic");
    textCell(1, "Value  ");
    textCell(2, "df    ");
    textCell(3, "Probability");
    ++row;
    rule();
    if (withF) {
        textCell(0, "F-statistic");
        table->SetNumberSpecAndFlags(1, row, f, -9, kFlagNumber);
        textCell(2, "(" + std::to_string(q) + ", " + std::to_string(static_cast<long long>(n - k)) + ")  ");
        table->SetNumberSpecAndFlags(3, row, fProb, 6.4, kFlagNumber);
        ++row;
    }
    textCell(0, "Chi-square");
    table->SetNumberSpecAndFlags(1, row, w, -9, kFlagNumber);
    textCell(2, std::to_string(q) + "  ");
    table->SetNumberSpecAndFlags(3, row, chiProb, 6.4, kFlagNumber);
    ++row;
    rule();
    // The report goes on after this message, since the values of the restrictions and their
    // standard errors do not need the inverse.
    if (singular) {
        table->WriteWrappedText(row, vstring("Restriction variance cannot be computed. Restrictions may not be unique."));
        ++row;
    }
    ++row;
    textCell(0, "Null Hypothesis Summary:");
    ++row;
    rule();
    textCell(0, "Normalized Restriction (= 0)");
    textCell(2, "Value  ");
    textCell(3, "Std. Err.");
    ++row;
    rule();
    for (int i = 0; i < q; ++i) {
        std::string label = UpperAscii(parsed.texts[static_cast<size_t>(i)]);
        // Drops leading blanks; the minimum turns the "not found" position of an all-blank label
        // into its full length.
        label.erase(0, std::min(label.size(), label.find_first_not_of(' ')));
        textCell(0, label);
        table->SetNumberSpecAndFlags(2, row, parsed.values[static_cast<size_t>(i)], -9, kFlagNumber);
        const double variance = parsed.covariance[static_cast<size_t>(i * q + i)];
        // A variance that rounding made negative, or that is NaN, shows as NA.
        table->SetNumberSpecAndFlags(3, row, variance >= 0 ? std::sqrt(variance) : NA, -9, kFlagNumber);
        ++row;
    }
    rule();
    // Linear restrictions get no delta method note, whichever way their derivatives were computed.
    if (parsed.linear) {
        textCell(0, "Restrictions are linear in coefficients.");
        ++row;
    } else if (parsed.analytic) {
        table->WriteWrappedText(row, vstring("Delta method computed using analytic derivatives."));
        ++row;
        if (parsed.numericUsed) {
            textCell(0, std::string(parsed.fast ? "Fast" : "Accurate") + " numeric derivatives used where necessary.");
            ++row;
        }
    } else {
        table->WriteWrappedText(row, vstring(("Delta method computed using " + std::string(parsed.fast ? "Fast" : "Accurate") +
                                              " numeric derivatives.")
                                                 .c_str()));
        ++row;
    }
    if (parsed.observationDependent) {
        textCell(0, parsed.evaluationText);
        ++row;
    }
    table->SetJustification(1, 0, 3, row, 0, 2);
    // Hides the rows that were allocated for optional lines but not used.
    table->HideRowsFrom(row);
    return table.release();
}

// Runs the test on this equation: reads the derivative options, sets the coefficients up, settles
// the text with the user where a dialog may open, and has ComputeWaldTest build the table. Without
// the dialog a faulty text gives null with its error pending.
viewObject* Equation::ShowWaldTest(const std::string& typed, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    // Both are needed: the covariance and the statistics are read from estimates further down.
    if (!estimated || !estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    // The derivative options of the command ("DERIV="), over the user's
    // defaults.
    EquationOptions items;
    for (int i = 0; i < options.count && i < kEquationOptionCount; ++i) items.items[i] = options.items[i].c_str();
    EqOptionsTran derivatives;
    derivatives.ParseIterationOptions(&items);
    if (ErrorPending()) return nullptr;
    // Packed in the layout ParseCoefRestrictions unpacks: 1 for fast, 2 for numeric only.
    const int bits = (derivatives.fast ? 1 : 0) | (derivatives.numericOnly ? 2 : 0);
    const std::string title = "Equation: " + std::string(HasName() ? GetNameChars() : "Untitled");
    SavedCoefficients saved;
    // From here on each way out must pass saved to RestoreCoefs, as the cancel branch and the end
    // of the method do; otherwise the test would leave coefficient values changed.
    UpdateCoefs(1, &saved);
    const std::string names = coefficientListText ? *coefficientListText : std::string();
    std::string restrictions = typed;
    // Where the command may open its dialog, an empty or unreadable text
    // opens the restriction dialog, and a text that does not parse brings
    // it back after "Invalid specification"; Cancel ends with no table and
    // no error.
    if (HasDialog("EQ_TEST_WALD") && CanShowDialog()) {
        auto parses = [&](const std::string& text) {
            if (TrimmedBlanks(text, kSpacesAndTabs).empty()) return false;
            std::string expanded = ExpandCoefReferences(UpperAscii(text), names);
            if (ErrorPending()) return false;
            CoefRestrictions probe;
            // Only the parse is asked for: the observation comes later.
            probingRestrictions = true;
            // This is the full computation, not just the syntax, so a restriction whose derivative
            // cannot be computed also counts as unreadable. The results are discarded.
            const int code = ParseCoefRestrictions(expanded, estimates->covariance, names, bits, false, probe);
            probingRestrictions = false;
            return code == 0;
        };
        bool ready = parses(restrictions);
        // The error of a failed check is replaced by the dialog, and must be gone before parsing
        // is tried again.
        ClearError();
        while (!ready) {
            WaldRestrictionRecord record;
            record.text = restrictions;
            if (RunDialog("EQ_TEST_WALD", record) != kDialogOk) {
                RestoreCoefs(saved);
                return nullptr;
            }
            restrictions = record.text;
            // The edited text is upper-cased first so that @COEF( is recognised in any case. If
            // the dialog opens again, it shows the text with the references already expanded.
            restrictions = ExpandCoefReferences(UpperAscii(restrictions), names);
            ready = parses(restrictions);
            ClearError();
            if (!ready) {
                MessageRecord message;
                message.text = "Invalid specification";
                RunDialog("MSG_ERROR", message);
            }
        }
    }
    // Parses the settled text once more, now with the observation dialog allowed. Statistic 16 is
    // passed as the observation count n and statistic 15 as the coefficient count k.
    DenseTable* table = ComputeWaldTest(UpperAscii(restrictions), estimates->covariance,
                                        coefficientListText ? *coefficientListText : std::string(),
                                        estimates->statistics.GetStat(16), title,
                                        static_cast<int>(estimates->statistics.GetStat(15)), bits);
    // Runs whether or not a table came back, so a failed or cancelled test restores the
    // coefficients as well.
    RestoreCoefs(saved);
    return table;
}
