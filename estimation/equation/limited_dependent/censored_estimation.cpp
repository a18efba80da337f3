// Estimation of censored and truncated regression (CENSORED, TOBIT) of a
// list specification by maximum likelihood: the censoring options and
// limits, starting values, the iterations, the summary statistics, the
// residuals and the index and expectation texts that forecasting reads.
#include "estimation/equation/limited_dependent/censored_estimation.h"

#include <cmath>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/limited_dependent/choice_estimation.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workfile.h"

namespace {

// sqrt(3)/pi: the logistic scale whose variance is one.
constexpr double kLogisticScaleFactor = 0.55132889542;

// The value of an option item "KEY=value" whose key is the letter, empty
// when there is none or it has no value.
std::string LimitOptionText(const EquationOptions& options, char letter) {
    // The first item with the key decides, even when its value is empty. An item without "=" is
    // passed over, so a bare "R", which EstimateCensored reads as a choice of optimizer, is not
    // taken for a right limit.
    for (const std::string& item : options.items) {
        const size_t sign = item.find('=');
        if (sign == std::string::npos || TrimmedBlanks(UpperAscii(item.substr(0, sign))) != std::string(1, letter)) continue;
        return TrimmedBlanks(item.substr(sign + 1));
    }
    return std::string();
}

// A limit text by page observation: a number everywhere, else the value
// of the series or expression it names; false with the error pending.
bool LimitValues(const std::string& text, int count, std::vector<double>& values) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // Only a text that strtod consumes to its end is a number: "10" fills the page with 10, while
    // "10*X" stops at the "*" and is compiled as an expression.
    if (end && end != text.c_str() && *end == '\0') {
        values.assign(static_cast<size_t>(count), number);
        return true;
    }
    RPNequation formula;
    formula.Compile(text.c_str(), 0);
    if (ErrorPending() || !formula.PrepareEvaluation(true)) return false;
    formula.SelectEvaluator(true);
    values.assign(static_cast<size_t>(count), NA);
    // Evaluation stops at the first error, and the values filled so far are then of no use because
    // the result is false.
    for (int t = 0; t < count && !ErrorPending(); ++t) values[static_cast<size_t>(t)] = formula.Evaluate(t);
    return !ErrorPending();
}

// A limit text is spliced into products and differences of a larger formula, so a compound one
// needs its own parentheses to keep its meaning there.
std::string Parenthesised(const std::string& text) {
    vstring v(text.c_str());
    ParenthesiseIfCompound(v);
    return v.c_str();
}

}  // namespace

// Builds the formula from three pieces: the probability P between the limits, the partial mean D
// of the standardised error between them, and the limits weighted by the probability of sitting on
// them. For a normal index I_A with scale C(3) and left limit 0, P is 1-@CNORM((0 - I_A)/C(3)) and
// D is (@DNORM((0 - I_A)/C(3))).
std::string CensoredExpectationFormula(IndexDistributionKind kind, const std::string& index, const std::string& scale,
                                       const std::string& leftText, const std::string& rightText, bool truncated) {
    const char* cdf = kind == IndexDistributionKind::kLogistic ? "@CLOGISTIC"
                      : kind == IndexDistributionKind::kExtreme ? "@CEXTREME" : "@CNORM";
    const bool hasLeft = !leftText.empty(), hasRight = !rightText.empty();
    const std::string L = hasLeft ? Parenthesised(leftText) : std::string();
    const std::string R = hasRight ? Parenthesised(rightText) : std::string();
    const std::string zL = "(" + L + " - " + index + ")/" + scale, zR = "(" + R + " - " + index + ")/" + scale;
    const std::string FL = std::string(cdf) + "(" + zL + ")";
    // Without a right limit the upper distribution value is the constant 1, and without a left
    // limit nothing is subtracted, so P reduces to 1 when neither is given.
    const std::string FR = hasRight ? std::string(cdf) + "(" + zR + ")" : std::string("1");
    const std::string P = FR + (hasLeft ? "-" + FL : std::string());
    std::string right, left;
    // Each case writes the integral of z times the density from zL to zR, as an upper part minus a
    // lower part. With no right limit the normal and logistic upper parts vanish and stay empty,
    // but the extreme value one tends to the full mean, @DIGAMMA(1), and must still be written.
    switch (kind) {
        case IndexDistributionKind::kNormal:
            if (hasRight) right = "-@DNORM(" + zR + ")";
            if (hasLeft) left = std::string(hasRight ? "+" : "") + "@DNORM(" + zL + ")";
            break;
        case IndexDistributionKind::kLogistic: {
            const std::string AR = "@CLOGISTIC(" + zR + ")", AL = "@CLOGISTIC(" + zL + ")";
            if (hasRight) right = "@LOG(" + AR + ") - " + zR + "*(1-" + AR + ")";
            if (hasLeft) left = "-(@LOG(" + AL + ") - " + zL + "*(1-" + AL + "))";
            break;
        }
        case IndexDistributionKind::kExtreme: {
            const std::string ER = "@EXP(" + zR + ")", EL = "@EXP(" + zL + ")";
            right = hasRight ? "@DIGAMMA(1)*@GAMMAINC(" + ER + ",1)+@GAMMAINCDER(" + ER + ",1,2)" : "@DIGAMMA(1)";
            if (hasLeft) left = "-(@DIGAMMA(1)*@GAMMAINC(" + EL + ",1)+@GAMMAINCDER(" + EL + ",1,2))";
            break;
        }
    }
    const std::string D = "(" + right + left + ")";
    // Under truncation the mean is conditional on lying between the limits, so D is divided by P
    // and no probability mass sits on the limits.
    if (truncated) return index + "+" + scale + "*" + D + "/(" + P + ")";
    std::string text;
    if (hasLeft) text += L + "*" + FL + " + ";
    if (hasRight) text += R + "*" + "(1 - " + FR + ") + ";
    // The factor (P>0) switches the interior term off where no probability is left between the
    // limits, leaving only the limit terms.
    return text + "(" + P + ">" + "0" + ")" + "*(" + index + "*(" + P + ")+" + scale + "*" + D + ")";
}

// Takes apart the two-block text that CensoredFinalStats writes. "I_A = C(1) + C(2)*X", a blank
// line and "Y = I_A+..." become "Y = (C(1) + C(2)*X)+...". A text without the blank line, or
// without an equals sign in the first block, comes back unchanged.
std::string InlineIndexEquation(const std::string& expectationText) {
    const size_t blank = expectationText.find("\r\n\r\n");
    if (blank == std::string::npos) return expectationText;
    const std::string first = expectationText.substr(0, blank);
    const size_t sign = first.find('=');
    if (sign == std::string::npos) return expectationText;
    const std::string name = TrimmedBlanks(first.substr(0, sign));
    // The parentheses keep the index one operand: the expectation subtracts it from the limits and
    // multiplies it by P.
    const std::string index = "(" + TrimmedBlanks(first.substr(sign + 1)) + ")";
    // Skips the four characters of the two line ends that separate the blocks.
    vstring rest(expectationText.substr(blank + 4).c_str());
    // The index name can occur many times in the expectation, so the replacement repeats until
    // ReplaceWord reports that nothing was left to replace. An empty name would give it no word to
    // look for.
    if (!name.empty())
        while (ReplaceWord(rest, name.c_str(), index.c_str())) {
        }
    return rest.c_str();
}

void Equation::RebuildIndexEquation() {
    if (expectationText.empty()) return;
    // The index equation is the dependent variable over the first block's
    // right side, as the stored texts of the other index models rebuild.
    forecastingEquation = expectationText;
    // RebuildEstimationCommand runs while forecastingEquation holds the two-block text; the single
    // inlined equation takes its place only afterwards, and the flag is cleared again so that its
    // final value does not depend on the call.
    forecastingIsEstimation = false;
    RebuildEstimationCommand();
    forecastingEquation = InlineIndexEquation(expectationText);
    forecastingIsEstimation = false;
}

// The result is a table of 8 rows stored row by row. Rows 0 to 3 hold the left-censored,
// uncensored, right-censored and all observations, with counts in column 0 and means after it;
// rows 4 to 7 hold the standard deviations in the same order, with column 0 left NA. With an
// intercept and two regressors there are 4 columns and 32 cells; with countsOnly there is one
// column and 8 cells.
std::vector<double> CensoredCategoryStats(const CensoredRun& run, bool countsOnly) {
    const int n = run.data.rows.n;
    // For a formula only the dependent variable is described, so its design columns are not
    // counted.
    const int regressors = run.formula ? 0 : run.data.rows.K();
    const int variables = countsOnly ? 0 : 1 + regressors - (run.interceptIndex >= 0 ? 1 : 0);
    const int columns = 1 + variables;
    std::vector<double> m(static_cast<size_t>(8 * columns), NA);
    auto at = [&](int row, int column) -> double& { return m[static_cast<size_t>(row * columns + column)]; };
    double counts[4] = {0, 0, 0, 0};
    for (int t = 0; t < n; ++t) {
        ++counts[run.category[static_cast<size_t>(t)]];
        ++counts[3];
    }
    for (int c = 0; c < 4; ++c) at(c, 0) = counts[c];
    int column = 1;
    // Index -1 stands for the dependent variable, which takes column 1; the intercept is skipped
    // without using up a column, in step with the count in variables.
    for (int j = -1; j < regressors && !countsOnly; ++j) {
        if (j >= 0 && j == run.interceptIndex) continue;
        const std::vector<double>& values = j < 0 ? run.dependent : run.data.rows.x[static_cast<size_t>(j)];
        // Two passes per category: the mean, then the squared deviations.
        double sum[4] = {0, 0, 0, 0}, squares[4] = {0, 0, 0, 0};
        for (int t = 0; t < n; ++t) {
            sum[run.category[static_cast<size_t>(t)]] += values[static_cast<size_t>(t)];
            sum[3] += values[static_cast<size_t>(t)];
        }
        double mean[4];
        // An empty category gets NA as its mean, and the second pass never reads that mean because
        // no row belongs to the category.
        for (int c = 0; c < 4; ++c) mean[c] = counts[c] > 0 ? sum[c] / counts[c] : NA;
        for (int t = 0; t < n; ++t) {
            const int c = run.category[static_cast<size_t>(t)];
            const double v = values[static_cast<size_t>(t)];
            squares[c] += (v - mean[c]) * (v - mean[c]);
            squares[3] += (v - mean[3]) * (v - mean[3]);
        }
        for (int c = 0; c < 4; ++c) {
            at(c, column) = mean[c];
            // The divisor is the count less one, so a category with a single row has no deviation.
            // Values 1 and 3 have mean 2 and squares summing to 2, which gives sqrt(2/1), about
            // 1.41.
            at(4 + c, column) = counts[c] >= 2 ? std::sqrt(squares[c] / (counts[c] - 1)) : NA;
        }
        ++column;
    }
    return m;
}

// --- set-up -----------------------------------------------------------------------------------

bool EqHandler::SetupCensored(CensoredRun& run, bool atEstimates) {
    if (ErrorPending()) return false;
    Equation& eq = equation_;
    if (eq.fineMethod < kMethodCensoredNormal || eq.fineMethod > kMethodCensoredExtreme) {
        // The error names the D= option when there is one, otherwise the number of the method.
        const std::string distribution = eq.options.Value("D");
        SetErrorWithChars(kErrorIllegalErrorDistribution,
                          distribution.empty() ? std::to_string(eq.fineMethod).c_str() : distribution.c_str(), "");
        return false;
    }
    if (formulaArma_) {
        SetErrorWithChars(kErrorNotAvailableYet, "ARMA terms in a censored index", "");
        return false;
    }
    if (HasArmaTerms() || pdl_.TermCount() > 0) {
        SetErrorWithChars(kErrorNotAvailableYet, "ARMA and PDL terms in a censored index", "");
        return false;
    }
    // The likelihood has no weights; a weight series is refused rather
    // than left out.
    if (!eq.options.Value("W").empty() || !eq.options.Value("WEIGHT").empty()) {
        SetErrorWithChars(kErrorNotAvailableYet, "Weights in censored estimation", "");
        return false;
    }
    if (!page_) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    run.kind = IndexDistributionOfMethod(eq.fineMethod);
    run.indicator = eq.options.Has("I");
    run.truncated = eq.options.Has("T");
    // An indicator says that an observation is censored but not at what value, so it cannot supply
    // the bounds that truncation needs.
    if (run.indicator && run.truncated) {
        SetError(kErrorNotForIndicatorLimits);
        return false;
    }
    run.leftText = LimitOptionText(eq.options, 'L');
    run.rightText = LimitOptionText(eq.options, 'R');
    run.limitOptions = !run.leftText.empty() || !run.rightText.empty();
    // With neither limit given the left one is 0. Read as a value, that censors at zero; read as
    // an indicator, it marks no observation as left-censored. limitOptions remembers that the text
    // is a default, for the notes.
    if (!run.limitOptions) run.leftText = "0";

    // The index's columns by page observation (0 the dependent variable),
    // and for a formula the part without coefficients, which the model
    // takes off y and the limits.
    std::vector<std::vector<double>> columns;
    std::vector<double> offset;
    int intercept = -1;
    const int count = page_->ObservationCount();
    if (formula_) {
        run.formula = true;
        sample estimationSample(page_, sampleText_.c_str());
        if (ErrorPending()) return false;
        LinearFitData design;
        std::vector<int> rows;
        if (!PrepareIndexFormulaData(design, rows, estimationSample, "Unable to estimate equation. Index specification"))
            return false;
        const DesignColumns z = design.Design();
        // The design has one entry per usable row, while the code below works by page observation,
        // so the rows are spread out here. Observations outside the design stay NA and are dropped
        // by the test for missing values.
        columns.assign(static_cast<size_t>(z.Count()), std::vector<double>(static_cast<size_t>(count), NA));
        offset.assign(static_cast<size_t>(count), NA);
        for (size_t r = 0; r < rows.size(); ++r) {
            const size_t t = static_cast<size_t>(rows[r]);
            for (int j = 0; j < z.Count(); ++j) columns[static_cast<size_t>(j)][t] = z(static_cast<int>(r), j);
            offset[t] = design.offset.empty() ? 0.0 : design.offset[r];
        }
        for (const CoefficientSlot& slot : formulaCoefficients_) {
            auto* vector = dynamic_cast<nvMatrix*>(slot.vector);
            run.coefficientNames.push_back(UpperAscii(slot.vector->GetNameChars()) + "(" + std::to_string(slot.element + 1) + ")");
            // A coefficient whose vector is not an nvMatrix gets a null pointer; every reader of
            // coefficientValues must test for it.
            run.coefficientValues.push_back(vector ? vector->Data() + slot.element : nullptr);
        }
    } else {
        if (!PageColumns(columns, intercept)) return false;
        // Entry 0 is the dependent variable. A name that contains a blank is wrapped so that it
        // stays one factor in the index text: "X + Z" becomes "(X + Z)" and later C(2)*(X + Z).
        for (int i = 1; i < regressors_->Count(); ++i) {
            const std::string name = UpperAscii(regressors_->Entry(i).writtenText);
            run.names.push_back(name.find(' ') != std::string::npos ? "(" + name + ")" : name);
        }
    }
    const int k = static_cast<int>(columns.size()) - 1;
    if (k == 0) {
        SetError(kErrorNoCoefficients);
        return false;
    }
    run.interceptIndex = intercept;
    std::vector<double> left, right;
    if (!run.leftText.empty() && !LimitValues(run.leftText, count, left)) return false;
    if (!run.rightText.empty() && !LimitValues(run.rightText, count, right)) return false;
    // The dependent column is already net of the offset, so the limits must move with it to keep
    // their distance from y: with y 5, limit 0 and offset 2 the pair becomes 3 and -2, still 5
    // apart. Indicators are flags of 0 and 1, not values on the scale of y, and must not be
    // shifted.
    if (!offset.empty() && !run.indicator) {
        for (size_t t = 0; t < left.size(); ++t) left[t] -= offset[t];
        for (size_t t = 0; t < right.size(); ++t) right[t] -= offset[t];
    }

    // The rows where the sample holds and the data and the limits given
    // have values.
    sample estimationSample(page_, sampleText_.c_str());
    if (ErrorPending()) return false;
    for (int t = 0; t < count; ++t) {
        if (!estimationSample.IsIncluded(t)) continue;
        bool present = true;
        for (const std::vector<double>& column : columns) present = present && !IsMissing(column[static_cast<size_t>(t)]);
        if (!left.empty() && IsMissing(left[static_cast<size_t>(t)])) present = false;
        if (!right.empty() && IsMissing(right[static_cast<size_t>(t)])) present = false;
        // startRows keeps every row with data, in page order; the truncated case later drops the
        // rows on a limit from run.rows but not from here.
        if (present) run.startRows.push_back(t);
    }
    // Needs startRows complete, and fills run.rows, the categories and the limits by row that the
    // code below relies on.
    if (!PrepareCensoringLimits(run, columns[0], left, right)) return false;
    // The scale takes a free coefficient of the equation's coefficient
    // vector: after the list's, or the first one the formula leaves.
    const int p = k + 1;
    auto* c = dynamic_cast<nvMatrix*>(page_->FindObject("C", 0, false));
    if (run.formula) {
        auto* vector = dynamic_cast<nvMatrix*>(formulaCoefficients_.front().vector);
        // Looks for the lowest element of the first coefficient's vector that the formula does not
        // use: with C(1), C(2) and C(4) in use, i stops at 2 and the scale becomes C(3). When all
        // are taken, or the vector is not an nvMatrix, free stays -1 and the set-up fails.
        int free = -1;
        for (int i = 0; vector && i < vector->GetRowCount() && free < 0; ++i) {
            bool used = false;
            for (const CoefficientSlot& slot : formulaCoefficients_) used = used || (slot.vector == vector && slot.element == i);
            if (!used) free = i;
        }
        if (free < 0) {
            SetError(kErrorTooManyCoefficients);
            return false;
        }
        run.coefficientNames.push_back(UpperAscii(vector->GetNameChars()) + "(" + std::to_string(free + 1) + ")");
        run.coefficientValues.push_back(vector->Data() + free);
    } else {
        // A list uses C(1) to C(k) and the scale C(k+1), so three regressors need four rows in C.
        // When the page has no C the names are still given, with null pointers for the values.
        if (c && c->GetRowCount() < p) {
            SetErrorWithChars(kErrorTooManyCoefficients, "", (std::to_string(p) + ">" + std::to_string(c->GetRowCount())).c_str());
            return false;
        }
        for (int j = 0; j < p; ++j) {
            run.coefficientNames.push_back("C(" + std::to_string(j + 1) + ")");
            run.coefficientValues.push_back(c ? c->Data() + j : nullptr);
        }
    }
    const int n = static_cast<int>(run.rows.size());
    // At least k + 1 rows are required, one for each parameter with the scale included.
    if (n <= k) {
        SetErrorWithChars(kErrorInsufficientObservations, "", "");
        return false;
    }
    ChoiceData& data = run.data.rows;
    data.n = n;
    data.y.resize(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) data.y[static_cast<size_t>(r)] = columns[0][static_cast<size_t>(run.rows[static_cast<size_t>(r)])];
    // data.y is net of the offset for the likelihood, while run.dependent gets it added back,
    // because the summary statistics describe the variable itself.
    run.dependent = data.y;
    if (!offset.empty())
        for (int r = 0; r < n; ++r) run.dependent[static_cast<size_t>(r)] += offset[static_cast<size_t>(run.rows[static_cast<size_t>(r)])];
    // The limits of a row that sits on one keep y exactly on it.
    for (int r = 0; r < n; ++r) {
        const size_t u = static_cast<size_t>(r);
        if (run.category[u] == 0) run.data.left[u] = data.y[u];
        if (run.category[u] == 2) run.data.right[u] = data.y[u];
    }
    // Every observation of the page included: the page columns are the
    // rows' columns and move over whole (the truncated start still reads
    // them below, so they move only without truncation).
    const bool whole = n == count && !run.truncated;
    data.x.resize(static_cast<size_t>(k));
    for (int j = 0; j < k; ++j) {
        std::vector<double>& column = data.x[static_cast<size_t>(j)];
        if (whole) {
            // The rows are collected in ascending order without repeats, so as many rows as
            // observations means that row r is observation r and the column fits as it stands.
            column = std::move(columns[static_cast<size_t>(j + 1)]);
            continue;
        }
        column.reserve(static_cast<size_t>(n));
        for (int t : run.rows) column.push_back(columns[static_cast<size_t>(j + 1)][static_cast<size_t>(t)]);
    }
    // The least-squares start reads the rows before truncation drops any.
    run.start.n = static_cast<int>(run.startRows.size());
    // Without truncation the start rows and the estimation rows are the same, so only the
    // truncated case needs a second copy; CensoredStartingValues makes the same distinction.
    if (run.truncated) {
        run.start.y.reserve(run.startRows.size());
        for (int t : run.startRows) run.start.y.push_back(columns[0][static_cast<size_t>(t)]);
        run.start.x.resize(static_cast<size_t>(k));
        for (int j = 0; j < k; ++j)
            for (int t : run.startRows) run.start.x[static_cast<size_t>(j)].push_back(columns[static_cast<size_t>(j + 1)][static_cast<size_t>(t)]);
    }
    columns.clear();

    run.model = std::make_unique<CensoredModel>(run.data, run.kind, run.truncated);
    run.model->b.assign(static_cast<size_t>(p), 0.0);
    workfile* page = page_;
    // The label function keeps a pointer to run.rows, so the run must outlive its model and must
    // not be moved while the model is in use.
    const std::vector<int>* rows = &run.rows;
    run.model->rowLabel = [page, rows](int r) { return page->FormatObsLabel((*rows)[static_cast<size_t>(r)]); };
    // The stored estimates are used only if they cover all p parameters. Otherwise the present
    // values of the coefficient vectors are taken, and a parameter without a vector keeps the 0
    // assigned above.
    if (atEstimates) {
        if (eq.estimated && eq.estimates && static_cast<int>(eq.estimates->coefficients.size()) >= p)
            std::copy(eq.estimates->coefficients.begin(), eq.estimates->coefficients.begin() + p, run.model->b.begin());
        else
            for (int j = 0; j < p; ++j)
                if (double* value = run.coefficientValues[static_cast<size_t>(j)]) run.model->b[static_cast<size_t>(j)] = *value;
    }
    return true;
}

// Sorts each row of startRows into category 0 (on the left limit), 1 (between the limits) or 2 (on
// the right limit), and stops with an error naming the first observation that breaks a rule.
bool EqHandler::PrepareCensoringLimits(CensoredRun& run, const std::vector<double>& dependent,
                                       const std::vector<double>& left, const std::vector<double>& right) {
    auto fail = [&](int code, int t) {
        SetErrorWithChars(code, "", page_->FormatObsLabel(t).c_str());
        return false;
    };
    for (int t : run.startRows) {
        const double y = dependent[static_cast<size_t>(t)];
        // A side without a limit gets a bound of plus or minus kNoCensoringLimit, so the model
        // finds a number on both sides of every row.
        double L = -kNoCensoringLimit, R = kNoCensoringLimit;
        int category = 1;
        if (run.indicator) {
            // A side without an indicator reads as 0, which means not censored on that side.
            const double l = left.empty() ? 0.0 : left[static_cast<size_t>(t)];
            const double r = right.empty() ? 0.0 : right[static_cast<size_t>(t)];
            if (l == 1.0 && r == 1.0) return fail(kErrorBothIndicatorsOne, t);
            // Both flags at 1 were refused just above, so after this test at most one side is 1
            // and the category is unambiguous.
            if ((l != 0.0 && l != 1.0) || (r != 0.0 && r != 1.0)) return fail(kErrorIndicatorNotBinary, t);
            // The limit of a censored row is its own y, since the indicator gives no other value;
            // the opposite side stays unbounded.
            if (l == 1.0) L = y, category = 0;
            if (r == 1.0) R = y, category = 2;
        } else {
            if (!left.empty()) L = left[static_cast<size_t>(t)];
            if (!right.empty()) R = right[static_cast<size_t>(t)];
            if (!left.empty() && !right.empty() && L >= R) return fail(kErrorLimitsCrossed, t);
            // An observation beyond its limit is an error and is not moved onto it: y of -1 with a
            // left limit of 0 is refused, with truncation as well.
            if (L > y || R < y) return fail(kErrorDependentOutsideLimits, t);
            if (!left.empty() && std::fabs(y - L) < 1e-32) category = 0;
            else if (!right.empty() && std::fabs(R - y) < 1e-32) category = 2;
        }
        // A truncated sample has no observations on its limits, so such rows leave the estimation,
        // though startRows still holds them.
        if (run.truncated && category != 1) continue;
        // The four vectors grow together, so one row number serves them all.
        run.rows.push_back(t);
        run.data.left.push_back(L);
        run.data.right.push_back(R);
        run.category.push_back(category);
    }
    return true;
}

// --- starting values --------------------------------------------------------------------------

double CensoredStartingScale(IndexDistributionKind kind, double scale, double fraction) {
    // A missing or non-positive scale falls back to a tiny positive one, because the scale has to
    // be above zero.
    double sigma = !IsMissing(scale) && scale > 0 ? scale : 1e-6;
    if (kind == IndexDistributionKind::kLogistic) sigma *= kLogisticScaleFactor;
    // Coefficients shrunk by the fraction explain less, so the scale grows by the same factor: a
    // logistic start with scale 2 and fraction 0.5 gives 2 * 0.5513 / 0.5, about 2.205. A fraction
    // of 0 is left out to avoid dividing by it.
    if (fraction != 1.0 && fraction != 0.0) sigma /= fraction;
    return sigma;
}

// StartingFraction chooses the start: below 0 the present coefficient values, 0 zeros with the
// spread of y as the scale, and otherwise least squares coefficients times the fraction. The
// likelihood is evaluated once at the start so that an unusable one is reported before any
// iteration.
bool EqHandler::CensoredStartingValues(CensoredRun& run) {
    if (ErrorPending()) return false;
    CensoredModel& model = *run.model;
    const ChoiceData& data = run.data.rows;
    const int k = data.K(), p = k + 1;
    std::vector<double>& b = model.b;
    const double s = StartingFraction(equation_.options);
    if (s < 0) {
        // The current coefficient values, the scale among them.
        for (int j = 0; j < p; ++j) {
            const double* value = run.coefficientValues[static_cast<size_t>(j)];
            if (!value) {
                SetErrorWithChars(kErrorMissingValue, "", "in coefficient vector");
                return false;
            }
            b[static_cast<size_t>(j)] = *value;
        }
        // Called for the error it may leave pending; given values are not adjusted, so a row
        // without likelihood ends the estimation here.
        model.LogLikelihood();
    } else {
        double scale = NA;
        if (s == 0) {
            // With all slopes at zero the whole variation of y is left to the scale, so it takes
            // the sample standard deviation, or NA for a single row, which CensoredStartingScale
            // replaces.
            std::fill(b.begin(), b.end(), 0.0);
            double mean = 0.0, squares = 0.0;
            for (double y : data.y) mean += y;
            mean /= data.n;
            for (double y : data.y) squares += (y - mean) * (y - mean);
            scale = data.n > 1 ? std::sqrt(squares / (data.n - 1)) : NA;
        } else {
            // Least squares over the rows with data and limits: only the
            // starting coefficients take its results; the run's sample,
            // options and settings are its own.
            const ChoiceData& rows = run.truncated ? run.start : data;
            LinearFitData start;
            // Column 0 of the design is the dependent variable, hence the k + 1 columns and the
            // shift by one below.
            if (!start.design.Allocate(rows.n, k + 1, CrtMatrixAllocator)) return false;
            for (int t = 0; t < rows.n; ++t) {
                start.design(t, 0) = rows.y[static_cast<size_t>(t)];
                for (int j = 0; j < k; ++j) start.design(t, j + 1) = rows.x[static_cast<size_t>(j)][static_cast<size_t>(t)];
            }
            LinearFit fit;
            if (!EstimateLinearFit(start, fit)) return false;
            for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] = fit.coefficients[j];
            scale = fit.statistics.GetStat(4);
        }
        if (s != 1.0)
            for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] *= s;
        b[static_cast<size_t>(k)] = CensoredStartingScale(run.kind, scale, s);
        // A start at which some row has no likelihood widens the scale.
        model.LogLikelihood();
        // Each try widens the scale by one percent, so 100 tries reach about 2.7 times the first
        // value. Only the non-positive likelihood error is cleared and retried; another error ends
        // the loop, and one that remains after the last try makes the function fail below.
        for (int tries = 0; tries < 100 && ErrorCode() == kErrorNonPositiveLikelihood; ++tries) {
            ClearError();
            b[static_cast<size_t>(k)] *= 1.01;
            model.LogLikelihood();
        }
    }
    if (ErrorPending()) return false;
    const double sigma = b[static_cast<size_t>(k)];
    // Also covers a scale taken from the present coefficient values, which may be zero or
    // negative. The negated comparison rejects NaN too.
    if (IsMissing(sigma) || !(sigma > 0.0)) {
        SetError(kErrorNonPositiveScale);
        return false;
    }
    return true;
}

// --- the estimation ---------------------------------------------------------------------------

void EqHandler::EstimateCensored() {
    if (ErrorPending()) return;
    Equation& eq = equation_;
    // Lives to the end of the function, because the optimizer works on the model that it owns.
    CensoredRun run;
    if (!SetupCensored(run, false)) return;
    CensoredModel& model = *run.model;
    const int k = run.data.rows.K(), p = k + 1;

    // The notes that describe the censoring come first in the output.
    std::vector<std::string> notes;
    if (run.truncated) notes.push_back("Truncated sample");
    const std::string suffix = run.indicator ? " (indicator)" : " (value)";
    for (const std::string& item : eq.options.items) {
        const size_t sign = item.find('=');
        // The "=" is required, so the bare "R" that selects the line search adds no note about
        // right censoring.
        if (item.empty() || (item[0] != 'L' && item[0] != 'R') || sign == std::string::npos) continue;
        const std::string value = TrimmedBlanks(item.substr(sign + 1));
        if (value.empty()) continue;
        notes.push_back(std::string(item[0] == 'L' ? "Left" : "Right") + " censoring" + suffix + " series: " + value);
    }
    if (!run.limitOptions) notes.push_back("Left censoring" + suffix + (run.indicator ? " is always zero" : " at zero"));

    if (!CensoredStartingValues(run)) return;
    EqOptionsTran options;
    options.ParseOptions(eq.options, kMethodCensored);
    if (ErrorPending()) return;
    const bool outer = eq.options.Has("B");
    // A trial step at which some row has no likelihood (an extreme value
    // density that vanishes far above the index, a tail probability that
    // underflows) is a step to reject, as one with a non-positive scale
    // is, not the end of the estimation.
    auto objective = [](OptimizerClient& client, double* value) {
        double l = static_cast<CensoredModel&>(client).LogLikelihood();
        if (ErrorCode() == kErrorNonPositiveLikelihood) {
            ClearError();
            l = -kNoCensoringLimit;
        }
        *value = l;
        // Only the non-positive likelihood is turned into a very low value; other errors stay
        // pending and are picked up after the optimizer returns.
        return l;
    };
    IterativeOptimizer optimizer(model, objective,
                                 [outer](OptimizerClient& c, BorderedMatrix& m) { ChoiceModel::Derivatives(c, m, !outer); },
                                 options.Iterations());
    // HasBare keeps the option word "R" apart from the right limit "R=". The B option forces the
    // line search as well, and also changes the last argument passed to Derivatives.
    if (eq.options.HasBare("R") || outer) optimizer.RunLineSearch(1.0);
    else optimizer.RunMarquardt(0.001, 0.0001);
    if (ErrorPending()) return;
    for (const std::string& message : model.messages) notes.push_back(message);
    const std::vector<double> covariance = FinishMLCovariance(model, eq.options, kMethodCensored, notes);
    if (ErrorPending()) return;

    LinearFit fit;
    fit.coefficients.Allocate(p);
    for (int j = 0; j < p; ++j) fit.coefficients[j] = model.b[static_cast<size_t>(j)];
    // The source is a full p by p matrix stored by rows, of which the lower triangle is enough:
    // with p of 3, element (2, 1) is read from position 7.
    fit.covariance.Allocate(p);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j <= i; ++j) fit.covariance(i, j) = covariance[static_cast<size_t>(i * p + j)];
    fit.notes = notes;
    // Must precede FinishResults, which takes the residuals and statistics from fit.
    CensoredFinalStats(run, fit);
    if (ErrorPending()) return;

    const int regressors = coefficientCount_;
    // The handler counts only the regressors, while the results have the scale as one more
    // coefficient. The count is raised just for FinishResults, say from 3 to 4, and put back
    // before the error test so that a failure does not leave it raised.
    coefficientCount_ = p;
    FinishResults(fit, run.rows);
    coefficientCount_ = regressors;
    if (ErrorPending() || !eq.estimates) return;
    const std::vector<double> counts = CensoredCategoryStats(run, true);
    // The first three counts are left-censored, uncensored and right-censored; the fourth is the
    // total and is not stored.
    eq.estimates->censoringCounts.assign(counts.begin(), counts.begin() + 3);
    if (run.indicator) ShowStatusText("RESID contains the generalized residuals");
}

// Works at the final coefficients in model.b: first the residuals and the statistics based on
// them, then the likelihood statistics, and last the texts of the equation. The texts are written
// only when the statistics raised no error.
void EqHandler::CensoredFinalStats(CensoredRun& run, LinearFit& fit) {
    Equation& eq = equation_;
    CensoredModel& model = *run.model;
    const ChoiceData& data = run.data.rows;
    const int n = data.n, k = data.K(), p = k + 1;
    // With indicators only the generalized residuals exist.
    const std::vector<double> residuals = model.Residuals(run.indicator ? 2 : 0);
    if (ErrorPending()) return;
    fit.residuals.Allocate(n);
    for (int t = 0; t < n; ++t) fit.residuals[t] = residuals[static_cast<size_t>(t)];
    if (run.indicator) {
        double mean = 0.0, squares = 0.0;
        for (double y : run.dependent) mean += y;
        mean /= n;
        for (double y : run.dependent) squares += (y - mean) * (y - mean);
        fit.statistics.SetStat(mean, 1);
        fit.statistics.SetStat(n > 1 ? std::sqrt(squares / (n - 1)) : NA, 3);
    } else {
        RegressionStatsInput input;
        input.dependent = run.dependent.data();
        input.residuals = residuals.data();
        input.rows = n;
        // The scale counts as a coefficient here, so it costs a degree of freedom.
        input.coefficientCount = p;
        input.interceptIndex = run.interceptIndex;
        // The least squares formulas are applied to the model's own residuals.
        input.method = kMethodLS;
        input.secondStageSSR = NA;
        ComputeRegressionStats(fit.statistics, input);
    }
    const double logL = model.LogLikelihood();
    if (ErrorPending()) return;
    // Set after the regression statistics so that the censored likelihood is the value that stays
    // under this code.
    fit.statistics.SetStat(logL, 8);
    // Clears what the regression statistics may have left under these codes before the likelihood
    // statistics are computed.
    for (int code : {10, 12, 11}) fit.statistics.RemoveStat(code);
    MLSummaryStats(fit.statistics, kMethodCensored, p, n, run.interceptIndex >= 0, p, NA);

    // The coefficients C(1) ... with the scale last under its own label;
    // the index equation and the expectation that forecasts read.
    std::string list, index;
    for (const std::string& coefficient : run.coefficientNames) list += coefficient + " ";
    const std::string scale = run.coefficientNames.back();
    const std::string dependent = eq.dependentText ? *eq.dependentText : std::string();
    if (run.formula) {
        // The specification is the index equation; coefficients are shown
        // by name.
        const size_t sign = SpecificationAssignmentSign(eq.specification);
        index = TrimmedBlanks(eq.specification.substr(sign + 1));
        eq.labelText.reset();
        eq.estimationIsSpecification = true;
    } else {
        std::string labels;
        for (int j = 0; j < k; ++j) {
            const std::string& name = run.names[static_cast<size_t>(j)];
            labels += name + " ";
            // The intercept's coefficient stands alone and the others multiply their name: the
            // names C and X, with the intercept first, give "C(1) + C(2)*X".
            if (j > 0) index += " + ";
            index += run.coefficientNames[static_cast<size_t>(j)];
            if (j != run.interceptIndex) index += "*" + name;
        }
        eq.labelText = std::make_unique<std::string>(labels);
        eq.estimationEquation = dependent + " = " + index;
        eq.estimationIsSpecification = false;
    }
    eq.SetCoefficientList(list);
    eq.trailingLabelText = std::make_unique<std::string>("SCALE:" + scale + " ");
    // The index is named after the equation, cut to 12 characters: EQ01 gives I_EQ01, and an
    // unnamed equation just I_.
    const std::string name = "I_" + (eq.HasName() ? UpperAscii(eq.GetNameChars()).substr(0, 12) : std::string());
    // Indicators carry no limit values, so no expectation can be written for them and the text is
    // NA.
    const std::string expectation =
        run.indicator ? std::string("NA")
                      : CensoredExpectationFormula(run.kind, name, scale, run.leftText, run.rightText, run.truncated);
    // This layout, the index equation, a blank line and then the dependent variable with its
    // expectation, is what InlineIndexEquation splits; a change here must be made there too.
    eq.expectationText = name + " = " + index + "\r\n\r\n" + TrimmedBlanks(dependent + " =") + " " + expectation;
    eq.forecastingEquation = InlineIndexEquation(eq.expectationText);
    eq.forecastingIsEstimation = false;
    eq.hasEquationTexts = true;
    RewriteRepresentations();
}

// Sets the run up again from the equation's options and sample and evaluates it at the stored
// estimates, without iterating. Types 2 and 3 are passed on to the model and any other type is
// treated as 0.
bool EqHandler::CensoredResiduals(std::vector<double>& residuals, int type) {
    if (ErrorPending()) return false;
    if (equation_.coarseMethod != kMethodCensored) {
        SetError(kErrorNotWithThisMethod);
        return false;
    }
    CensoredRun run;
    if (!SetupCensored(run, true)) return false;
    // With indicators only the generalized residuals exist, so every type but 2 is refused.
    if (run.indicator && type != 2) {
        SetError(kErrorNotForIndicatorLimits);
        return false;
    }
    const std::vector<double> e = run.model->Residuals(type == 2 ? 2 : type == 3 ? 3 : 0);
    if (ErrorPending()) return false;
    // The result has one entry for each page observation; those outside the estimation, including
    // rows dropped by truncation, stay NA.
    residuals.assign(static_cast<size_t>(page_->ObservationCount()), NA);
    for (size_t r = 0; r < run.rows.size(); ++r) residuals[static_cast<size_t>(run.rows[r])] = e[r];
    return true;
}
