// The estimation output and the representations of a VAR, and its
// residual covariance and correlation tables.
#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/numbers/number_text.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"
#include "estimation/var/var.h"
#include "estimation/var/var_text.h"
#include "output/table/dense_table.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr unsigned kLeft = 0, kRight = 2, kCentred = 4, kParenthesised = 0x44;

std::string Upper(const std::string& text) { return UpperVarText(text); }

std::string Parenthesised(const std::string& name) {
    vstring text(name.c_str());
    ParenthesiseIfCompound(text);
    return text.c_str();
}

}  // namespace

Table* VAR::MakeOutputTable() {
    if (ErrorPending()) return nullptr;
    if (!estimated || !coefficients.Present()) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "VAR", "");
        return nullptr;
    }
    const int k = neq, m = ncoef;
    const double t = nobs;
    auto table = std::make_unique<DenseTable>(std::max(k + 1, 2), 4 * m + 50, 120, 0);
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
    const std::vector<std::string> equations = SplitVarWords(endogenousNames);
    const std::vector<std::string> names = SplitVarWords(regressorNames);
    for (int i = 0; i < k && i < static_cast<int>(equations.size()); ++i)
        table->SetTextCharsAndFlags(i + 1, row, Upper(equations[static_cast<size_t>(i)]).c_str(), kRight);
    row += 2;
    for (int r = 0; r < m; ++r) {
        const std::string name = r < static_cast<int>(names.size()) ? names[static_cast<size_t>(r)] : "";
        table->SetTextCharsAndFlags(0, row, (name.rfind("Coint", 0) == 0 ? name : Upper(name)).c_str(), kLeft);
        for (int i = 0; i < k; ++i) {
            const double b = coefficients(i, r), se = standardErrors(i, r);
            table->SetNumberSpecAndFlags(i + 1, row, b, -9, kRight);
            table->SetNumberSpecAndFlags(i + 1, row + 1, se, -8, kParenthesised);
            vstring tstat("[");
            tstat.AppendChars(FormatNumberText(se > 0 ? b / se : NA, -8, 0));
            tstat.AppendChar(']');
            table->SetTextAndFlags(i + 1, row + 2, tstat, kCentred);
        }
        row += 4;
    }
    table->SetRowStyle(row - 1, kRowRule);
    static const char* const kLabels[] = {" R-squared",      " Adj. R-squared", " Sum sq. resids", " S.E. equation",
                                          " F-statistic",    " Log likelihood", " Akaike AIC",     " Schwarz SC",
                                          " Mean dependent", " S.D. dependent"};
    for (int l = 0; l < 10; ++l) table->SetTextCharsAndFlags(0, row + l, kLabels[l], kLeft);
    for (int i = 0; i < k; ++i) {
        const double sy = equationSums(i, 0), syy = equationSums(i, 1), ssr = equationSums(i, 2);
        const double mean = sy / t, tss = syy - mean * sy;
        const int c = i + 1;
        table->SetNumberSpecAndFlags(c, row, 1 - ssr / tss, 9.6, kRight);
        table->SetNumberSpecAndFlags(c, row + 1, 1 - (ssr / (t - m)) / (tss / (t - 1)), 9.6, kRight);
        table->SetNumberSpecAndFlags(c, row + 2, ssr, -9, kRight);
        table->SetNumberSpecAndFlags(c, row + 3, std::sqrt(ssr / (t - m)), -9, kRight);
        table->SetNumberSpecAndFlags(c, row + 4, m > 1 ? ((tss - ssr) / ssr) * (t - m) / (m - 1) : NA, -9, kRight);
        if (ssr >= 1e-22) {
            const double logL = -t / 2 * (1 + std::log(kTwoPi) + std::log(ssr / t));
            table->SetNumberSpecAndFlags(c, row + 5, logL, -9, kRight);
            table->SetNumberSpecAndFlags(c, row + 6, -2 * logL / t + 2 * m / t, -9, kRight);
            table->SetNumberSpecAndFlags(c, row + 7, -2 * logL / t + m * std::log(t) / t, -9, kRight);
        }
        table->SetNumberSpecAndFlags(c, row + 8, mean, -9, kRight);
        table->SetNumberSpecAndFlags(c, row + 9, std::sqrt(tss / (t - 1)), -9, kRight);
    }
    row += 10;
    table->SetRowRule(row++);
    if (residualCovariance.Present() && k >= 2) {
        const double d = ResidualDeterminant();
        const double dml = d * std::pow((t - m) / t, k);
        const double parameters = ParameterCount();
        table->SetTextCharsAndFlags(0, row, " Determinant resid covariance (dof adj.)", kLeft);
        table->SetNumberSpecAndFlags(2, row++, d, -9, kRight);
        table->SetTextCharsAndFlags(0, row, " Determinant resid covariance", kLeft);
        table->SetNumberSpecAndFlags(2, row++, dml, -9, kRight);
        if (dml > 0) {
            const double logL = -t / 2 * (k * (1 + std::log(kTwoPi)) + std::log(dml));
            table->SetTextCharsAndFlags(0, row, " Log likelihood", kLeft);
            table->SetNumberSpecAndFlags(2, row++, logL, -9, kRight);
            table->SetTextCharsAndFlags(0, row, " Akaike information criterion", kLeft);
            table->SetNumberSpecAndFlags(2, row++, -2 * logL / t + 2 * parameters / t, -9, kRight);
            table->SetTextCharsAndFlags(0, row, " Schwarz criterion", kLeft);
            table->SetNumberSpecAndFlags(2, row++, -2 * logL / t + parameters * std::log(t) / t, -9, kRight);
        }
        table->SetRowRule(row++);
    }
    table->HideRowsFrom(row);
    return table.release();
}

std::vector<std::string> VAR::SubstitutedEquations(bool placeholders) const {
    std::vector<std::string> lines;
    if (ErrorPending() || !coefficients.Present()) return lines;
    const std::vector<std::string> equations = SplitVarWords(endogenousNames);
    const std::vector<std::string> names = SplitVarWords(regressorNames);
    for (int e = 0; e < neq; ++e) {
        std::string line = (e < static_cast<int>(equations.size()) ? equations[static_cast<size_t>(e)] : "") + " = ";
        for (int j = 0; j < ncoef; ++j) {
            const double value = placeholders ? 1.0 : coefficients(e, j);
            const std::string number = placeholders ? "@COEF(" + std::to_string(e * ncoef + j + 1) + ")"
                                                    : VarNumberText(std::fabs(value));
            if (value < 0) line += " - ";
            else if (j > 0) line += " + ";
            line += number;
            const std::string name = j < static_cast<int>(names.size()) ? names[static_cast<size_t>(j)] : "";
            if (name != "C") line += "*" + Parenthesised(name);
        }
        lines.push_back(line);
        lines.push_back("");
    }
    return lines;
}

vstring* VAR::GetSpecificationText() {
    const std::vector<std::string> lines = SubstitutedEquations(false);
    if (lines.empty()) return nullptr;
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return new vstring(text.c_str());
}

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
        int ordinary = 0;
        for (int j = 0; j < ncoef; ++j) {
            const std::string name = j < static_cast<int>(names.size()) ? names[static_cast<size_t>(j)] : "";
            if (j > 0) equation += " + ";
            ++ordinary;
            equation += "C(" + std::to_string(i + 1) + "," + std::to_string(ordinary) + ")";
            if (name != "C") equation += "*" + Parenthesised(name);
        }
        line(equation);
        line("");
    }
    const std::vector<std::string> substituted = SubstitutedEquations(false);
    if (!substituted.empty()) {
        line("VAR Model - Substituted Coefficients:");
        line(rule);
        for (const std::string& chars : substituted) line(chars);
    }
    return text.release();
}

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
        const std::string label = i < static_cast<int>(names.size()) ? Upper(names[static_cast<size_t>(i)]) : "";
        table->SetTextCharsAndFlags(i + 1, 0, label.c_str(), kRight);
        table->SetTextCharsAndFlags(0, i + 1, label.c_str(), kLeft);
        for (int j = 0; j < k; ++j) {
            double value = residualCovariance(i, j);
            if (correlation) value /= std::sqrt(residualCovariance(i, i) * residualCovariance(j, j));
            table->SetNumberSpecAndFlags(j + 1, i + 1, value, -9, kRight);
        }
    }
    return table.release();
}
