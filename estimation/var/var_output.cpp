// The estimation output and the representations of a VAR, and its
// residual covariance and correlation tables.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/number_text.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/var.h"
#include "estimation/var/var_text.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr unsigned kLeft = 0, kRight = 2, kCentred = 4, kParenthesised = 0x44;

// Works on a copy of the name. The equation writers put the result after a "*", where a compound
// expression has to stay one factor.
std::string Parenthesised(const std::string& name) {
    vstring text(name.c_str());
    ParenthesiseIfCompound(text);
    return text.c_str();
}

// The t-statistic cell text "[value]", NA without a positive error.
vstring TStatisticText(double b, double se) {
    vstring text("[");
    // The comparison also fails for a NaN error, so that case takes the NA branch together with
    // zero and negative errors.
    text.AppendChars(FormatNumberText(se > 0 ? b / se : NA, -8, 0));
    text.AppendChar(']');
    return text;
}

// The lines of a restriction text that hold printable characters.
std::vector<std::string> PrintableLines(const std::string& text) {
    // MakeOutputTable counts with this same filter when it sizes the table, so the rows reserved
    // and the lines written by AddVecOutput agree.
    std::vector<std::string> lines;
    for (const std::string& line : SplitTextLines(text))
        for (char c : line)
            if (std::isgraph(static_cast<unsigned char>(c))) {
                lines.push_back(line);
                break;
            }
    return lines;
}

// The VEC part of the output: the restriction results, the cointegrating
// equations and the error correction coefficients, from row on.
void AddVecOutput(const VAR& var, Table& table, int& row) {
    // The specification may be null; the restriction block is then skipped. Cells are addressed
    // column first, then row, and row is advanced by reference so that the caller goes on below
    // the last block.
    const JohansenSpec* spec = var.cointegrationSpec.get();
    const int k = var.neq, r = var.rank;
    if (spec && spec->restrictFlag) {
        if (var.cointegrationRestrictions) {
            table.SetTextCharsAndFlags(0, row++, "Cointegration Restrictions: ", kLeft);
            for (const std::string& line : PrintableLines(*var.cointegrationRestrictions))
                table.SetTextCharsAndFlags(0, row++, ("      " + UpperAsciiOutsideQuotes(line)).c_str(), kLeft);
        }
        const std::string convergence =
            spec->converged ? "Convergence achieved after " + std::to_string(spec->iterationsUsed) + " iterations."
                            : "Maximum iterations (" + std::to_string(spec->iterationLimit) + ") reached.";
        table.WriteWrappedText(row, vstring(convergence.c_str()));
        ++row;
        table.SetTextCharsAndFlags(0, row++,
                                   spec->identified ? "Restrictions identify all cointegrating vectors"
                                                    : "Not all cointegrating vectors are identified",
                                   kLeft);
        // With no degrees of freedom there is nothing to test, and neither the statistic nor its
        // probability is written.
        if (spec->lrDegrees < 1) {
            table.SetTextCharsAndFlags(0, row++, "Restrictions are not binding (LR test not available)", kLeft);
        } else {
            table.WriteWrappedText(row, vstring(("LR test for binding restrictions (rank = " + std::to_string(r) + "): ").c_str()));
            ++row;
            table.SetTextCharsAndFlags(0, row, ("Chi-square(" + std::to_string(spec->lrDegrees) + ")").c_str(), kLeft);
            // The label and its number share a row, so the advance belongs to the second call of
            // each pair.
            table.SetNumberSpecAndFlags(1, row++, spec->lrStatistic, -9, kRight);
            table.SetTextCharsAndFlags(0, row, "Probability", kLeft);
            table.SetNumberSpecAndFlags(1, row++, ChiSquareProb(spec->lrStatistic, spec->lrDegrees), 9.6, kRight);
        }
        table.SetRowStyle(row++, kRowRule);
    }
    table.SetTextCharsAndFlags(0, row, "Cointegrating Eq: ", kLeft);
    for (int j = 1; j <= r; ++j) table.SetTextCharsAndFlags(j, row, ("CointEq" + std::to_string(j)).c_str(), kRight);
    // The headings take one row and the rule the next; the second increment moves to the first row
    // of the body.
    table.SetRowStyle(++row, kRowRule);
    ++row;
    // Without restrictions the vectors count as identified. When restrictions fail to identify
    // them, the errors and t-statistics are left out and the coefficients stand alone.
    const bool identified = !spec || !spec->restrictFlag || spec->identified;
    const std::vector<std::string> variables = SplitVarWords(var.cointegrationNames);
    const VarMatrix& vectors = var.cointegratingVectors;
    const VarMatrix& errors = var.cointegratingErrors;
    // The matrix holds one relation per row and one variable per column. The table turns this
    // round: relation j goes to column j + 1 and each variable gets its own row. The loop stops at
    // the shorter of the names and the columns.
    for (int v = 0; v < static_cast<int>(variables.size()) && v < vectors.columns; ++v) {
        table.SetTextCharsAndFlags(0, row, UpperAsciiOutsideQuotes(variables[static_cast<size_t>(v)]).c_str(), kLeft);
        bool anyError = false;
        for (int j = 0; j < r && j < vectors.rows; ++j) {
            table.SetNumberSpecAndFlags(j + 1, row, vectors(j, v), -9, kRight);
            // Presence is tested first, so an absent error matrix is never indexed. Once anyError
            // is true the matrix is known to exist, which the loop below depends on.
            anyError = anyError || (errors.Present() && errors(j, v) > 2.220446e-16);
        }
        ++row;
        // A variable without a usable error in any relation takes one row; otherwise it takes
        // three, for the value, the error and the t-statistic. There is no spacer row here, unlike
        // the blocks further down.
        if (identified && anyError) {
            for (int j = 0; j < r && j < vectors.rows; ++j) {
                // Relations whose own error is negligible keep blank cells below their
                // coefficient. The negated form skips a NaN as well.
                if (!(errors(j, v) > 2.220446e-16)) continue;
                table.SetNumberSpecAndFlags(j + 1, row, errors(j, v), -8, kParenthesised);
                table.SetTextAndFlags(j + 1, row + 1, TStatisticText(vectors(j, v), errors(j, v)), kCentred);
            }
            row += 2;
        }
    }
    table.SetRowStyle(row++, kRowRule);
    table.SetTextCharsAndFlags(0, row, "Error Correction:", kLeft);
    const std::vector<std::string> equations = SplitVarWords(var.endogenousNames);
    for (int i = 0; i < k && i < static_cast<int>(equations.size()); ++i)
        table.SetTextCharsAndFlags(i + 1, row, UpperAsciiOutsideQuotes(equations[static_cast<size_t>(i)]).c_str(), kRight);
    table.SetRowStyle(++row, kRowRule);
    ++row;
    const std::vector<std::string> names = SplitVarWords(var.regressorNames);
    // Each regressor takes four rows: coefficient, standard error, t-statistic and an empty one.
    // The caller later turns the last empty row into a rule.
    for (int t = 0; t < var.ncoef; ++t) {
        // A regressor beyond the list of names gets an empty label, but its numbers are still
        // printed.
        table.SetTextCharsAndFlags(0, row, t < static_cast<int>(names.size()) ? names[static_cast<size_t>(t)].c_str() : "",
                                   kLeft);
        for (int i = 0; i < k; ++i) {
            const double b = var.coefficients(i, t), se = var.standardErrors(i, t);
            table.SetNumberSpecAndFlags(i + 1, row, b, -9, kRight);
            table.SetNumberSpecAndFlags(i + 1, row + 1, se, -8, kParenthesised);
            table.SetTextAndFlags(i + 1, row + 2, TStatisticText(b, se), kCentred);
        }
        row += 4;
    }
}

}  // namespace

// The caller owns the table returned. Null means that an error was already pending or has been set
// here. The table is made with room to spare, filled from the top by a running row, and its unused
// tail is hidden at the end.
Table* VAR::MakeOutputTable() {
    if (ErrorPending()) return nullptr;
    if (!estimated || !coefficients.Present()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        return nullptr;
    }
    const int k = neq, m = ncoef;
    // Held as a double so that the ratios below, such as (t - m) / t, are not integer divisions.
    const double t = nobs;
    // Four rows per regressor plus an allowance for headings and statistics: m = 5 gives 70. A VEC
    // with k = 2 and 4 columns in its vectors adds 4 * 4 + 23 = 39, and then its restriction
    // lines.
    int rows = 4 * m + 50;
    if (type == 1) {
        rows += 4 * std::max(k, cointegratingVectors.columns) + 23;
        if (cointegrationSpec && cointegrationSpec->restrictFlag && cointegrationRestrictions)
            rows += static_cast<int>(PrintableLines(*cointegrationRestrictions).size());
    }
    // One column for labels and one per equation, with a minimum of two.
    auto table = std::make_unique<DenseTable>(std::max(k + 1, 2), rows, 120, 0);
    // Returning here lets the unique_ptr free the table.
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 210);
    const char* title = type == 1 ? " Vector Error Correction Estimates" : " Vector Autoregression Estimates";
    table->SetTitle(vstring(title));
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, title, kLeft);
    vstring date(" ");
    date.Append(FormatDateTimeHeader(static_cast<time_t>(stamp)));
    table->SetTextAndFlags(0, row++, date, kLeft);
    for (const std::string& line : sampleLines) {
        if (line.empty()) continue;
        vstring text((" " + line).c_str());
        table->WriteWrappedText(row, text);
        ++row;
    }
    table->SetTextCharsAndFlags(0, row++, " Standard errors in ( ) & t-statistics in [ ]", kLeft);
    table->SetRowStyle(row++, kRowRule);
    // A VEC with rank 0 or without stored vectors takes the plain layout in the other branch.
    if (type == 1 && rank >= 1 && cointegratingVectors.Present()) {
        AddVecOutput(*this, *table, row);
    } else {
        const std::vector<std::string> equations = SplitVarWords(endogenousNames);
        const std::vector<std::string> names = SplitVarWords(regressorNames);
        for (int i = 0; i < k && i < static_cast<int>(equations.size()); ++i)
            table->SetTextCharsAndFlags(i + 1, row, UpperAsciiOutsideQuotes(equations[static_cast<size_t>(i)]).c_str(), kRight);
        // Skips the heading row and leaves an empty one below it.
        row += 2;
        for (int r = 0; r < m; ++r) {
            const std::string name = r < static_cast<int>(names.size()) ? names[static_cast<size_t>(r)] : "";
            // Names that begin with "Coint" keep their mixed case; the others are shown in
            // capitals outside quotes.
            table->SetTextCharsAndFlags(0, row, (name.rfind("Coint", 0) == 0 ? name : UpperAsciiOutsideQuotes(name)).c_str(), kLeft);
            for (int i = 0; i < k; ++i) {
                const double b = coefficients(i, r), se = standardErrors(i, r);
                table->SetNumberSpecAndFlags(i + 1, row, b, -9, kRight);
                table->SetNumberSpecAndFlags(i + 1, row + 1, se, -8, kParenthesised);
                table->SetTextAndFlags(i + 1, row + 2, TStatisticText(b, se), kCentred);
            }
            row += 4;
        }
    }
    // Both layouts leave row just past a spare row, and that spare row becomes the rule above the
    // statistics.
    table->SetRowStyle(row - 1, kRowRule);
    static const char* const kLabels[] = {" R-squared",      " Adj. R-squared", " Sum sq. resids", " S.E. equation",
                                          " F-statistic",    " Log likelihood", " Akaike AIC",     " Schwarz SC",
                                          " Mean dependent", " S.D. dependent"};
    // The labels are tied to the values only by position: label l sits at row + l, and the offsets
    // 0 to 9 below must follow the same order.
    for (int l = 0; l < 10; ++l) table->SetTextCharsAndFlags(0, row + l, kLabels[l], kLeft);
    for (int i = 0; i < k; ++i) {
        // The three sums are those of the dependent variable, of its squares and of the squared
        // residuals. For values 1, 2, 3 they start 6 and 14, so the mean is 2 and tss is 14 - 2 *
        // 6 = 2.
        const double sy = equationSums(i, 0), syy = equationSums(i, 1), ssr = equationSums(i, 2);
        const double mean = sy / t, tss = syy - mean * sy;
        const int c = i + 1;
        table->SetNumberSpecAndFlags(c, row, 1 - ssr / tss, 9.6, kRight);
        // The adjusted form divides each sum by its degrees of freedom. With ssr = 0.5, tss = 2, t
        // = 21 and m = 5, R-squared is 0.75 and this is 1 - 0.03125 / 0.1 = 0.6875.
        table->SetNumberSpecAndFlags(c, row + 1, 1 - (ssr / (t - m)) / (tss / (t - 1)), 9.6, kRight);
        table->SetNumberSpecAndFlags(c, row + 2, ssr, -9, kRight);
        table->SetNumberSpecAndFlags(c, row + 3, std::sqrt(ssr / (t - m)), -9, kRight);
        // Counts one of the m coefficients as the constant, leaving m - 1 slopes; the same numbers
        // give 3 * 16 / 4 = 12. A single coefficient has no slopes, and NA avoids the division by
        // zero.
        table->SetNumberSpecAndFlags(c, row + 4, m > 1 ? ((tss - ssr) / ssr) * (t - m) / (m - 1) : NA, -9, kRight);
        // The logarithm runs off to minus infinity as the residuals vanish, so for a practically
        // exact fit the three likelihood cells stay empty while their labels remain.
        if (ssr >= 1e-22) {
            // The Gaussian likelihood at its maximum uses ssr / t, without the degrees of freedom
            // correction of the standard error above.
            const double logL = -t / 2 * (1 + std::log(kTwoPi) + std::log(ssr / t));
            table->SetNumberSpecAndFlags(c, row + 5, logL, -9, kRight);
            // Both criteria are per observation. With logL = -50, t = 100 and m = 3, Akaike is 1 +
            // 0.06 = 1.06 and Schwarz about 1 + 0.138 = 1.138.
            table->SetNumberSpecAndFlags(c, row + 6, -2 * logL / t + 2 * m / t, -9, kRight);
            table->SetNumberSpecAndFlags(c, row + 7, -2 * logL / t + m * std::log(t) / t, -9, kRight);
        }
        table->SetNumberSpecAndFlags(c, row + 8, mean, -9, kRight);
        table->SetNumberSpecAndFlags(c, row + 9, std::sqrt(tss / (t - 1)), -9, kRight);
    }
    row += 10;
    table->SetRowRule(row++);
    // Two equations also guarantee that column 2, where the system statistics go, exists.
    if (residualCovariance.Present() && k >= 2) {
        const double d = ResidualDeterminant();
        // Changing the divisor from t - m to t scales the whole k x k matrix, so the determinant
        // changes by the k-th power. For t = 100, m = 10 and k = 2 the factor is 0.9 squared, or
        // 0.81.
        const double dml = d * std::pow((t - m) / t, k);
        const double parameters = ParameterCount();
        table->SetTextCharsAndFlags(0, row, " Determinant resid covariance (dof adj.)", kLeft);
        table->SetNumberSpecAndFlags(2, row++, d, -9, kRight);
        table->SetTextCharsAndFlags(0, row, " Determinant resid covariance", kLeft);
        table->SetNumberSpecAndFlags(2, row++, dml, -9, kRight);
        // The logarithm needs a positive determinant. Otherwise the three rows are not written and
        // the closing rule moves up.
        if (dml > 0) {
            // A VEC uses the likelihood stored with its cointegration results when there is one;
            // in other cases it is computed from the determinant.
            const double logL = type == 1 && cointegrationSpec && !IsNA(cointegrationSpec->vecLogLikelihood)
                                    ? cointegrationSpec->vecLogLikelihood
                                    : -t / 2 * (k * (1 + std::log(kTwoPi)) + std::log(dml));
            table->SetTextCharsAndFlags(0, row, " Log likelihood", kLeft);
            table->SetNumberSpecAndFlags(2, row++, logL, -9, kRight);
            table->SetTextCharsAndFlags(0, row, " Akaike information criterion", kLeft);
            table->SetNumberSpecAndFlags(2, row++, -2 * logL / t + 2 * parameters / t, -9, kRight);
            table->SetTextCharsAndFlags(0, row, " Schwarz criterion", kLeft);
            table->SetNumberSpecAndFlags(2, row++, -2 * logL / t + parameters * std::log(t) / t, -9, kRight);
        }
        table->SetRowRule(row++);
    }
    // By now row is the first one not written, so the spare rows of the estimate made at the start
    // disappear.
    table->HideRowsFrom(row);
    return table.release();
}

// Each equation gives two entries, its text and an empty line. The result is empty when an error
// is pending or there are no coefficients, and the callers here test for that.
std::vector<std::string> VAR::SubstitutedEquations(bool placeholders) const {
    std::vector<std::string> lines;
    if (ErrorPending() || !coefficients.Present()) return lines;
    const std::vector<std::string> equations = SplitVarWords(endogenousNames);
    const std::vector<std::string> names = SplitVarWords(regressorNames);
    for (int e = 0; e < neq; ++e) {
        std::string line = (e < static_cast<int>(equations.size()) ? equations[static_cast<size_t>(e)] : "") + " = ";
        for (int j = 0; j < ncoef; ++j) {
            // A placeholder stands for the signed coefficient, so a value of 1 makes its term join
            // with a plus whatever the estimate is.
            const double value = placeholders ? 1.0 : coefficients(e, j);
            // Placeholders count from 1 across the equations, row by row: with three coefficients
            // each, the first one of the second equation is @COEF(4).
            const std::string number = placeholders ? "@COEF(" + std::to_string(e * ncoef + j + 1) + ")"
                                                    : VarNumberText(std::fabs(value));
            // The sign is written as the operator, which is why the number is an absolute value. A
            // first term that is not negative gets no operator.
            if (value < 0) line += " - ";
            else if (j > 0) line += " + ";
            line += number;
            const std::string name = j < static_cast<int>(names.size()) ? names[static_cast<size_t>(j)] : "";
            // The cointegrating relation is written out with its estimated numbers even when
            // placeholders are asked for. The constant C is left as a bare number with no factor.
            if (type == 1 && name.rfind("CointEq", 0) == 0) line += "*" + ExpandCointEqTerm(name);
            else if (name != "C") line += "*" + Parenthesised(name);
        }
        lines.push_back(line);
        lines.push_back("");
    }
    return lines;
}

std::string VAR::ExpandCointEqTerm(const std::string& term) const {
    // Skips the seven letters of "CointEq", a prefix that SubstitutedEquations checks before
    // calling. "CointEq2" gives index 1. A term without digits gives -1 and, like a number beyond
    // the stored vectors, comes back unchanged.
    const int j = std::atoi(term.c_str() + 7) - 1;
    if (j < 0 || j >= cointegratingVectors.rows) return term;
    const std::vector<std::string> variables = SplitVarWords(cointegrationNames);
    std::string text = "( ";
    for (int v = 0; v < cointegratingVectors.columns && v < static_cast<int>(variables.size()); ++v) {
        const double value = cointegratingVectors(j, v);
        // The opening bracket already ends in a blank, so a leading minus is written without
        // spaces around it.
        if (value < 0) text += v > 0 ? " - " : "-";
        else if (v > 0) text += " + ";
        text += VarNumberText(std::fabs(value));
        if (variables[static_cast<size_t>(v)] != "C") text += "*" + Parenthesised(variables[static_cast<size_t>(v)]);
    }
    return text + " )";
}

// The caller owns the string. Null means there were no equations to write; otherwise every line,
// the empty ones included, ends in a carriage return and line feed.
vstring* VAR::GetSpecificationText() {
    const std::vector<std::string> lines = SubstitutedEquations(false);
    if (lines.empty()) return nullptr;
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return new vstring(text.c_str());
}

// Hands back a text object even without estimates, in which case it holds a single message. The
// caller owns it.
TextObject* VAR::MakeSpecificationText() {
    auto text = std::make_unique<TextObject>(5000);
    auto line = [&](const std::string& chars) { text->AppendLineChars(chars.c_str()); };
    if (!estimated) {
        line("VAR does not have estimates");
        return text.release();
    }
    const std::string rule(31, '=');
    line("Estimation Proc:");
    line(rule);
    std::string commandLine = "LS ";
    if (type == 1) {
        // Each entry carries its own comma, so trend case 2 with rank 1 reads "EC(E,1) ". A case
        // outside 0 to 4 takes the first entry, which keeps the index within the array.
        static const char* const kLetters[] = {"C,", "D,", "E,", "A,", "B,"};
        commandLine = std::string("EC(") + kLetters[trendCase >= 0 && trendCase <= 4 ? trendCase : 0] +
                      std::to_string(rank) + ") ";
    }
    commandLine += lagText + " " + endogenousText;
    if (!exogenousText.empty()) commandLine += " @ " + exogenousText;
    line(commandLine);
    line("");
    line("VAR Model:");
    line(rule);
    const std::vector<std::string> equations = SplitVarWords(endogenousNames);
    const std::vector<std::string> names = SplitVarWords(regressorNames);
    for (int i = 0; i < neq; ++i) {
        std::string equation = (i < static_cast<int>(equations.size()) ? equations[static_cast<size_t>(i)] : "") + " = ";
        // Counts only the regressors that are not cointegrating terms, starting afresh in each
        // equation. With rank 1, the first equation opens with A(1,1) and its next term is C(1,1),
        // not C(1,2).
        int ordinary = 0;
        const std::vector<std::string> variables = SplitVarWords(cointegrationNames);
        for (int j = 0; j < ncoef; ++j) {
            const std::string name = j < static_cast<int>(names.size()) ? names[static_cast<size_t>(j)] : "";
            if (j > 0) equation += " + ";
            if (type == 1 && name.rfind("CointEq", 0) == 0) {
                // The digits after "CointEq" are used as text, as the second index of A and the
                // first index of B, so an adjustment coefficient and its relation carry the same
                // number.
                const std::string relation = name.substr(7);
                equation += "A(" + std::to_string(i + 1) + "," + relation + ")*(";
                for (size_t v = 0; v < variables.size(); ++v) {
                    if (v > 0) equation += " + ";
                    equation += "B(" + relation + "," + std::to_string(v + 1) + ")";
                    if (variables[v] != "C") equation += "*" + Parenthesised(variables[v]);
                }
                equation += ")";
                // Leaves before the counter is raised, which keeps the C numbers free of gaps.
                continue;
            }
            ++ordinary;
            equation += "C(" + std::to_string(i + 1) + "," + std::to_string(ordinary) + ")";
            if (name != "C") equation += "*" + Parenthesised(name);
        }
        line(equation);
        line("");
    }
    const std::vector<std::string> substituted = SubstitutedEquations(false);
    // The heading is left out as well when there is nothing to substitute, for example while an
    // error is pending.
    if (!substituted.empty()) {
        line("VAR Model - Substituted Coefficients:");
        line(rule);
        for (const std::string& chars : substituted) line(chars);
    }
    return text.release();
}

// Needs only the residual covariance, not the coefficients, and takes the order k from that
// matrix. The caller owns the table.
Table* VAR::MakeResidualMatrixTable(bool correlation) {
    if (ErrorPending()) return nullptr;
    if (!residualCovariance.Present()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        return nullptr;
    }
    const int k = residualCovariance.rows;
    const std::vector<std::string> names = SplitVarWords(endogenousText);
    auto table = std::make_unique<DenseTable>(k + 1, k + 2, 120, 0);
    table->SetTitle(vstring(correlation ? "Residual Correlation Matrix" : "Residual Covariance Matrix"));
    for (int i = 0; i < k; ++i) {
        // Labels are matched to rows by position in endogenousText; a row beyond the last name
        // gets an empty label.
        const std::string label = i < static_cast<int>(names.size()) ? UpperAsciiOutsideQuotes(names[static_cast<size_t>(i)]) : "";
        table->SetTextCharsAndFlags(i + 1, 0, label.c_str(), kRight);
        table->SetTextCharsAndFlags(0, i + 1, label.c_str(), kLeft);
        for (int j = 0; j < k; ++j) {
            double value = residualCovariance(i, j);
            // Scales by both standard deviations: a covariance of 2 with variances 4 and 9 becomes
            // 2 / 6, about 0.333. The stored covariance is not changed, so either table can be
            // made afterwards.
            if (correlation) value /= std::sqrt(residualCovariance(i, i) * residualCovariance(j, j));
            table->SetNumberSpecAndFlags(j + 1, i + 1, value, -9, kRight);
        }
    }
    return table.release();
}
