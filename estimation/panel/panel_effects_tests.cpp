// The redundant fixed effects and correlated random effects tests of panel
// equations: the test equations re-estimated from copies, their statistics
// and the output tables that end with every test equation's output.
#include "estimation/panel/panel_effects_tests.h"

#include <cmath>
#include <functional>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/diagnostics/specification_tests.h"
#include "estimation/equation/views/output_table.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_options.h"
#include "estimation/panel/panel_support.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/normal_family.h"

namespace {

// Builds two specification test views for panel equations, each by estimating altered copies of
// the tested equation and comparing them with it. The redundancy test strips fixed effects from a
// copy and computes F and likelihood-ratio statistics; the Hausman test turns random effects into
// fixed ones and measures the distance between the common coefficients. Each view function checks
// the estimates and options, then hands a table builder a callback that estimates the copy for
// bits 1 (cross-section), 2 (period) or 3 (both). The builders estimate every wanted copy first,
// because the table's size depends on them, and then write the statistics and each copy's output.
// Failures travel through the pending error, and a view that fails returns null.
constexpr uint32_t kNumberFlags = 2;

// True means refuse. An error that is already pending also refuses and is kept as it is, so
// callers return null at once without setting their own.
bool RefuseWithoutPanelEstimates(const Equation& equation) {
    if (ErrorPending()) return true;
    if (!equation.estimated || !equation.estimates) {
        SetError(kErrorEstimatesNotValid);
        return true;
    }
    if (equation.estimates->panelMethodTitle.empty()) {
        SetErrorWithChars(kErrorPanelStructureRequired, "Ordinary equation views and procedures not available in a",
                          "");
        return true;
    }
    return false;
}

// A list specification without a constant term gets C as its second word,
// so that the test equation keeps an intercept.
std::string WithConstant(const std::string& specification) {
    // An explicit equation has no word list to extend, so it comes back unchanged.
    if (SpecificationAssignmentSign(specification) != std::string::npos) return specification;
    std::vector<std::string> words = SpecificationWords(specification);
    bool constant = false;
    for (const std::string& word : words) constant = constant || IsPanelConstantWord(UpperAscii(word));
    // The first word is the dependent variable, so C goes right behind it: "Y X1 X2" becomes "Y C
    // X1 X2". An empty list stays empty, which also keeps begin() + 1 valid.
    if (!constant && !words.empty()) words.insert(words.begin() + 1, "C");
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// Rewrites every option item KEY=FROM as KEY=TO (TO empty: clears it);
// returns whether one changed.
bool ReplaceOption(EquationOptions& options, const char* key, const char* from, const char* to) {
    bool changed = false;
    // Items are trimmed and upper-cased before the comparison but key and from are not, so both
    // must be passed in upper case. With CX, F and R, the item " cx=f" becomes "CX=R".
    const std::string wanted = std::string(key) + "=" + from;
    for (std::string& item : options.items) {
        if (UpperAscii(TrimmedBlanks(item)) != wanted) continue;
        // A cleared item stays in the list as an empty string, so the positions of the other items
        // do not shift.
        item = *to ? std::string(key) + "=" + to : std::string();
        changed = true;
    }
    return changed;
}

// Estimates the target with the tested equation's estimates standing in
// the coefficient objects, which get their own values back afterwards;
// the page's RESID keeps the tested equation's residuals.
void EstimateTestEquation(Equation& tested, Equation& target) {
    if (ErrorPending()) return;
    // Declared first, so it is destroyed last, after the coefficients have been restored at the
    // end of the function.
    ResidSeriesGuard resid;
    SavedCoefficients saved;
    // The current values are saved in the same call that puts the tested equation's estimates in
    // place; the restore below depends on that record.
    tested.UpdateCoefs(1, &saved);
    if (!ErrorPending()) target.Estimate();
    // Runs without an error check, so the coefficient objects are restored after a failed
    // estimation too.
    Equation::RestoreCoefs(saved);
}

std::string NameOf(Equation& equation) {
    return equation.HasName() ? std::string(equation.GetNameChars()) : std::string("Untitled");
}

// Writes three text rows and a rule row in column 0 and moves the caller's row past them: entered
// with 0, it leaves 4. Table calls take the column before the row.
void Header(DenseTable& table, int& row, const std::string& title, const std::string& name, const std::string& tested) {
    table.SetTextCharsAndFlags(0, row++, title.c_str(), 0);
    table.SetTextCharsAndFlags(0, row++, name.c_str(), 0);
    table.SetTextCharsAndFlags(0, row++, tested.c_str(), 0);
    table.SetRowRule(row++);
}

// Indexed by test number, 0 to 2; the same number plus one is the effect bits given to the
// estimation callbacks.
const char* const kTestLabels[3] = {"Cross-section", "Period", "Cross-Section/Period"};

}  // namespace

// Estimates a copy of the equation with the fixed effects in bits removed; the tested equation's
// own options and specification stay as they were. Effects outside bits survive: with CX=F and
// PER=F, bits 1 leaves a copy that still has period fixed effects. Target is filled for the
// caller, and success is read from the pending error.
void EstimateWithoutFixedEffects(Equation& equation, Equation& target, int bits) {
    if (ErrorPending()) return;
    equation.CopyInto(target);
    if (ErrorPending()) return;
    target.specification = WithConstant(TrimmedBlanks(equation.specification));
    bool changed = false;
    // ReplaceOption stands on the left of the || so that it runs whatever changed already holds;
    // the other way round, a first hit would skip the second replacement.
    if (bits & 1) changed = ReplaceOption(target.options, "CX", "F", "") || changed;
    if (bits & 2) changed = ReplaceOption(target.options, "PER", "F", "") || changed;
    // One replaced option is enough. With none, the copy would equal the tested equation and the
    // comparison would be empty, so it is refused before any estimation.
    if (!changed) {
        SetError(kErrorNoSuchEffects);
        return;
    }
    EstimateTestEquation(equation, target);
}

viewObject* TestRedundantFixedEffects(Equation& equation) {
    if (RefuseWithoutPanelEstimates(equation)) return nullptr;
    if (equation.coarseMethod == kMethodTSLS || equation.coarseMethod == kMethodGMM) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    PanelEqTran options(equation.coarseMethod);
    // Which effects the equation has is read from its options, not from the stored estimates.
    options.ParseOptions(&equation.options);
    if (ErrorPending()) return nullptr;
    const bool cross = options.crossEffect == kCrossFixed, period = options.periodEffect == kPeriodFixed;
    if (!cross && !period) {
        SetErrorWithChars(kErrorTestNeedsEstimation, "", "fixed effects. \n\nPlease re-estimate equation.");
        return nullptr;
    }
    // The callback captures equation by reference, which holds because the table builder calls it
    // during this call and does not store it. It returns the target even after a failed
    // estimation; the builder looks at the pending error before using it.
    return RedundantFixedEffectsTable(equation, "Equation", cross, period, [&equation](int bits) {
        auto target = std::make_unique<Equation>();
        EstimateWithoutFixedEffects(equation, *target, bits);
        return target;
    });
}

namespace {

// The output of a test equation cuts the table after itself: the rows the
// next one takes are shown again.
void ShowRowsFrom(Table& table, int row) {
    // Only hidden rows are reset to style 0; rows with another style keep it. A negative start
    // counts as row 0.
    for (int r = std::max(row, 0); r < table.GetRowCount(); ++r)
        if (table.GetRowStyle(r) == kRowHidden) table.SetRowStyle(r, 0);
}

}  // namespace

// Returns a table that the caller owns, or null after a failure. The callback receives bits 1, 2
// or 3 and hands over ownership of an estimated equation; kind is the word in front of the
// equation's name in the heading.
viewObject* RedundantFixedEffectsTable(Equation& equation, const char* kind, bool cross, bool period,
                                       const std::function<std::unique_ptr<Equation>(int)>& estimateWithout) {
    if (ErrorPending()) return nullptr;
    // The tests and their equations: cross-section, period, both.
    std::unique_ptr<Equation> tests[3];
    // The joint test needs both kinds of effects. An equation with both is estimated three more
    // times, one with a single kind once.
    const bool wanted[3] = {cross, period, cross && period};
    double f[3] = {NA, NA, NA}, lr[3] = {NA, NA, NA};
    int d1[3] = {0, 0, 0}, d2[3] = {0, 0, 0};
    // The table's constructor takes the number of extra rows, so all test equations have to be
    // estimated and counted before it is built.
    int extraRows = 10;
    for (int test = 0; test < 3; ++test) {
        if (!wanted[test]) continue;
        tests[test] = estimateWithout(test + 1);
        if (ErrorPending() || !tests[test]) return nullptr;
        // The tested equation is the unrestricted model and the copy without effects the
        // restricted one. d1 and d2 are the degrees of freedom of F; d1 also serves the chi-square
        // form.
        if (!ComputeNestedTestStats(equation, *tests[test], f[test], lr[test], d1[test], d2[test])) return nullptr;
        extraRows += ExtendedRegTable::CountRows(*tests[test]) + 50;
    }
    auto table = std::make_unique<ExtendedRegTable>(equation, extraRows);
    int row = 0;
    Header(*table, row, "Redundant Fixed Effects Tests", std::string(kind) + ": " + NameOf(equation),
           std::string(cross && period ? "Test cross-section and period" : cross ? "Test cross-section" : "Test period") +
               " fixed effects");
    table->SetTextCharsAndFlags(0, row, "Effects Test", 0);
    table->SetTextCharsAndFlags(2, row, "Statistic  ", kNumberFlags);
    table->SetTextCharsAndFlags(3, row, "d.f. ", kNumberFlags);
    table->SetTextCharsAndFlags(4, row, "Prob. ", kNumberFlags);
    // The rule takes the row below the headings and the body starts one further: headings in row
    // 4, rule in 5, first statistic in 6.
    table->SetRowRule(++row);
    ++row;
    for (int test = 0; test < 3; ++test) {
        if (!wanted[test]) continue;
        const std::string label = kTestLabels[test];
        // F and the likelihood ratio are shown independently of each other, so a test takes two
        // rows, one or none, and row advances just for what is printed.
        if (!IsMissing(f[test])) {
            table->SetTextCharsAndFlags(0, row, (label + " F").c_str(), 0);
            table->SetNumberSpecAndFlags(2, row, f[test], 9.6, kNumberFlags);
            const std::string df = "(" + std::to_string(d1[test]) + "," + std::to_string(d2[test]) + ")";
            table->SetTextCharsAndFlags(3, row, df.c_str(), kNumberFlags);
            table->SetNumberSpecAndFlags(4, row, FDistProb(f[test], d1[test], d2[test]), 9.4, kNumberFlags);
            ++row;
        }
        if (!IsMissing(lr[test])) {
            table->SetTextCharsAndFlags(0, row, (label + " Chi-square").c_str(), 0);
            table->SetNumberSpecAndFlags(2, row, lr[test], 9.6, kNumberFlags);
            table->SetNumberSpecAndFlags(3, row, d1[test], 9.0, kNumberFlags);
            table->SetNumberSpecAndFlags(4, row, ChiSquareProb(lr[test], d1[test]), 9.4, kNumberFlags);
            ++row;
        }
        // A test that removes no parameters has nothing to measure; one line of explanation takes
        // the place of its statistics.
        if (IsMissing(f[test]) && IsMissing(lr[test]) && d1[test] <= 0)
            table->SetTextCharsAndFlags(0, row++, "Unable to compute test statistic: test has no degrees-of-freedom",
                                        0);
    }
    table->SetRowRule(row++);
    static const char* const kEquationLabels[3] = {"Cross-section fixed effects", "Period fixed effects",
                                                   "Cross-section and period fixed effects"};
    for (int test = 0; test < 3; ++test) {
        if (!wanted[test]) continue;
        // Needed before each output, since the preceding one hid the rows after itself and the
        // next would be written into invisible rows.
        ShowRowsFrom(*table, row);
        ++row;
        table->SetTextCharsAndFlags(0, row++, (std::string(kEquationLabels[test]) + " test equation:").c_str(), 0);
        if (!MakeOutputTable(*tests[test], table.get(), row)) return nullptr;
    }
    // The row reservation is an allowance, so whatever lies beyond the last output is hidden.
    table->HideRowsFrom(row);
    // An error raised while the cells were being written still fails the view; the unique_ptr then
    // frees the half-written table.
    if (ErrorPending()) return nullptr;
    return table.release();
}

// Computes H = d' W^-1 d, with d the fixed less random coefficients and W the difference of their
// covariances. positions[0] is a count and the coefficient indices start at positions[1], counted
// in the fixed equation. NA comes with an error when estimates or common coefficients are lacking,
// but without one when W is not positive definite; the name, coefficient and variance lists are
// then filled all the same.
double HausmanStatistic(const Equation& randomEq, const Equation& fixedEq, std::vector<std::string>& names,
                        std::vector<double>& randomCoefficients, std::vector<double>& fixedCoefficients,
                        std::vector<double>& varianceDifferences, const std::vector<int>& positions) {
    // Cleared ahead of every check, so an early return cannot leave the lists of a previous
    // comparison behind.
    names.clear();
    randomCoefficients.clear();
    fixedCoefficients.clear();
    varianceDifferences.clear();
    if (ErrorPending()) return NA;
    if (!randomEq.coefficientListText || !randomEq.estimates || !fixedEq.estimates) {
        SetError(kErrorInternal);
        return NA;
    }
    // A single entry is just the count, so there is nothing to compare.
    if (positions.size() < 2) {
        SetError(kErrorTooFewCommonCoefficients);
        return NA;
    }
    const std::vector<std::string> fixedLabels = SplitLabelWords(fixedEq.CoefficientLabelText("", false));
    const std::vector<std::string> randomLabels = SplitLabelWords(randomEq.CoefficientLabelText("", false));
    // The compared coefficients in the fixed equation's order, each matched
    // to the random equation's coefficient of the same label.
    std::vector<int> fixedAt, randomAt;
    // The search resumes behind the last match, so each random coefficient is used at most once
    // and both index lists ascend. Fixed labels C X Z against random labels C X W Z with positions
    // {2, 1, 2} give fixedAt {1, 2} and randomAt {1, 3}. A label that is not found is left out and
    // does not move the start.
    size_t from = 0;
    for (size_t p = 1; p < positions.size(); ++p) {
        const int j = positions[p];
        if (j < 0 || j >= static_cast<int>(fixedLabels.size())) continue;
        for (size_t r = from; r < randomLabels.size(); ++r) {
            if (randomLabels[r] != fixedLabels[static_cast<size_t>(j)]) continue;
            fixedAt.push_back(j);
            randomAt.push_back(static_cast<int>(r));
            names.push_back(fixedLabels[static_cast<size_t>(j)]);
            from = r + 1;
            break;
        }
    }
    const int m = static_cast<int>(fixedAt.size());
    if (m < 1) {
        SetError(kErrorTooFewCommonCoefficients);
        return NA;
    }
    const EqEstimates& re = *randomEq.estimates;
    const EqEstimates& fe = *fixedEq.estimates;
    // The test variance: the difference of the compared coefficients'
    // covariances, fixed less random.
    PackedSymMatrix fixedCovariance, randomCovariance;
    if (!fixedCovariance.Allocate(m) || !randomCovariance.Allocate(m)) return NA;
    // Both matrices are filled for a >= b, the lower triangle, each pair once; symmetry supplies
    // the rest.
    for (int b = 0; b < m; ++b)
        for (int a = b; a < m; ++a) {
            *fixedCovariance.At(a, b) = fe.covariance(fixedAt[a], fixedAt[b]);
            *randomCovariance.At(a, b) = re.covariance(randomAt[a], randomAt[b]);
        }
    const PackedSymMatrix difference = PackedSymDifference(fixedCovariance, randomCovariance);
    if (ErrorPending()) return NA;
    std::vector<double> d(static_cast<size_t>(m)), w(static_cast<size_t>(m * m));
    for (int a = 0; a < m; ++a) {
        const double bF = fe.coefficients[static_cast<size_t>(fixedAt[a])];
        const double bR = re.coefficients[static_cast<size_t>(randomAt[a])];
        fixedCoefficients.push_back(bF);
        randomCoefficients.push_back(bR);
        d[static_cast<size_t>(a)] = bF - bR;
        for (int b = 0; b < m; ++b) w[static_cast<size_t>(a * m + b)] = difference(a, b);
        // The diagonal has to be saved here, because the factorization below overwrites w.
        varianceDifferences.push_back(w[static_cast<size_t>(a * m + a)]);
    }
    // Cholesky W = L L' in place (lower triangle); H = |L^-1 d|^2.
    for (int j = 0; j < m; ++j) {
        double pivot = w[static_cast<size_t>(j * m + j)];
        for (int l = 0; l < j; ++l) pivot -= w[static_cast<size_t>(j * m + l)] * w[static_cast<size_t>(j * m + l)];
        // In finite samples the difference of two covariances need not be positive definite. W =
        // [1 2; 2 1] has positive variances, yet its second pivot is 1 - 4 = -3, so no statistic
        // exists. The negated comparison also catches a NaN.
        if (!(pivot > 0) || IsMissing(pivot)) return NA;
        const double root = std::sqrt(pivot);
        w[static_cast<size_t>(j * m + j)] = root;
        for (int i = j + 1; i < m; ++i) {
            double sum = w[static_cast<size_t>(i * m + j)];
            for (int l = 0; l < j; ++l) sum -= w[static_cast<size_t>(i * m + l)] * w[static_cast<size_t>(j * m + l)];
            w[static_cast<size_t>(i * m + j)] = sum / root;
        }
    }
    double h = 0;
    std::vector<double> x(static_cast<size_t>(m));
    // Forward substitution solves L x = d and sums the squares, without forming an inverse. W = [4
    // 2; 2 5] gives L = [2 0; 1 2]; with d = (2, 3), x = (1, 1) and H = 2.
    for (int i = 0; i < m; ++i) {
        double sum = d[static_cast<size_t>(i)];
        for (int l = 0; l < i; ++l) sum -= w[static_cast<size_t>(i * m + l)] * x[static_cast<size_t>(l)];
        x[static_cast<size_t>(i)] = sum / w[static_cast<size_t>(i * m + i)];
        h += x[static_cast<size_t>(i)] * x[static_cast<size_t>(i)];
    }
    return h;
}

namespace {

// The target becomes the equation with the random effects of which (1
// cross-section, 2 period, 3 both: the period option alone decides) made
// fixed and C in the list, estimated; error 1738 when nothing changed.
void EstimateRandomAsFixed(Equation& equation, Equation& target, int which) {
    equation.CopyInto(target);
    if (ErrorPending()) return;
    // Fixed effects leave the intercept to be normalized, so C is added to the list when it has no
    // constant term.
    target.specification = WithConstant(TrimmedBlanks(equation.specification));
    bool changed = false;
    // The effect in the other dimension is kept: with CX=R and PER=R, which = 1 gives CX=F and
    // PER=R.
    if (which & 1) changed = ReplaceOption(target.options, "CX", "R", "F");
    // With both kinds asked for, the period option alone decides.
    if (which & 2) changed = ReplaceOption(target.options, "PER", "R", "F");
    if (!changed) {
        SetError(kErrorNoSuchEffects);
        return;
    }
    EstimateTestEquation(equation, target);
}

}  // namespace

// Estimates the fixed-effects counterpart into the caller's target and compares the two in one
// call. A failed estimation leaves its error pending, upon which the comparison returns NA with
// positions empty and the other lists as they were passed in.
double CompareWithFixedEffects(Equation& equation, Equation& target, int which, std::vector<std::string>& names,
                               std::vector<double>& fixedCoefficients, std::vector<double>& randomCoefficients,
                               std::vector<double>& varianceDifferences, std::vector<int>& positions) {
    positions.clear();
    if (ErrorPending()) return NA;
    EstimateRandomAsFixed(equation, target, which);
    return HausmanAgainstFixedEffects(equation, target, names, fixedCoefficients, randomCoefficients,
                                      varianceDifferences, positions);
}

// Selects the coefficients to compare from an estimated fixed-effects equation and passes them on
// to HausmanStatistic. Labels C, X1, X2, @ give positions {2, 1, 2}; if X1 was dropped from the
// fit, {1, 2}.
double HausmanAgainstFixedEffects(Equation& equation, Equation& target, std::vector<std::string>& names,
                                  std::vector<double>& fixedCoefficients, std::vector<double>& randomCoefficients,
                                  std::vector<double>& varianceDifferences, std::vector<int>& positions) {
    positions.clear();
    if (ErrorPending()) return NA;
    if (!target.coefficientListText || !target.estimates) {
        SetError(kErrorInternal);
        return NA;
    }
    // Every coefficient but the constant, which the fixed effects absorb.
    const std::vector<std::string> labels = SplitLabelWords(target.CoefficientLabelText("", false));
    // Reserves the leading slot for the count, which is known after the loop.
    positions.push_back(0);
    for (size_t j = 0; j < labels.size() && j < target.estimates->coefficients.size(); ++j) {
        // Estimated effects follow an "@" and are not compared.
        if (labels[j] == "@") break;
        // A regressor the fixed-effects fit dropped as collinear has
        // nothing to compare.
        if (IsMissing(target.estimates->coefficients[j])) continue;
        if (UpperAscii(labels[j]) != "C") positions.push_back(static_cast<int>(j));
    }
    positions[0] = static_cast<int>(positions.size()) - 1;
    // HausmanStatistic takes the random list before the fixed one, the reverse of this function's
    // own order. All of them have the same type, so the compiler would not notice a swap.
    return HausmanStatistic(equation, target, names, randomCoefficients, fixedCoefficients, varianceDifferences,
                            positions);
}

viewObject* TestCorrelatedRandomEffects(Equation& equation) {
    if (RefuseWithoutPanelEstimates(equation)) return nullptr;
    PanelEqTran options(equation.coarseMethod);
    options.ParseOptions(&equation.options);
    if (ErrorPending()) return nullptr;
    const bool cross = options.crossEffect == kCrossRandom, period = options.periodEffect == kPeriodRandom;
    if (!cross && !period) {
        SetErrorWithChars(kErrorTestNeedsEstimation, "", "random effects. \n\nPlease re-estimate equation.");
        return nullptr;
    }
    // Any covariance method other than 0 counts as robust, which adds a warning to the table and
    // leaves the computation alone.
    return CorrelatedRandomEffectsTable(equation, "Equation", cross, period, options.covarianceMethod != 0,
                                        [&equation](int which) {
                                            auto target = std::make_unique<Equation>();
                                            EstimateRandomAsFixed(equation, *target, which);
                                            return target;
                                        });
}

// Follows the same plan as the redundancy table: estimate and compare all wanted tests, size the
// table, write the summary, then a coefficient comparison and the output for each test. The caller
// owns the returned table; null means failure. estimateFixed receives 1, 2 or 3 and returns the
// equation with those random effects made fixed.
viewObject* CorrelatedRandomEffectsTable(Equation& equation, const char* kind, bool cross, bool period,
                                         bool robust, const std::function<std::unique_ptr<Equation>(int)>& estimateFixed) {
    if (ErrorPending()) return nullptr;
    // The record of one test. names, fixed, random and differences run in parallel, one entry for
    // each compared coefficient.
    struct Test {
        bool wanted = false;
        std::unique_ptr<Equation> equation;
        double h = NA;
        std::vector<std::string> names;
        std::vector<double> fixed, random, differences;
        std::vector<int> positions;
        bool invalid = false;
    } tests[3];
    tests[0].wanted = cross;
    tests[1].wanted = period;
    tests[2].wanted = cross && period;
    int extraRows = 20;
    for (int t = 0; t < 3; ++t) {
        Test& test = tests[t];
        if (!test.wanted) continue;
        test.equation = estimateFixed(t + 1);
        // A failed estimation can still return an equation. The comparison then gives NA at once
        // and the pending error ends the view below.
        if (!test.equation) return nullptr;
        test.h = HausmanAgainstFixedEffects(equation, *test.equation, test.names, test.fixed, test.random,
                                            test.differences, test.positions);
        // Too few common coefficients gives an invalid statistic, not a
        // failure of the view.
        if (ErrorPending() && ErrorCode() == kErrorTooFewCommonCoefficients) ClearError();
        if (ErrorPending()) return nullptr;
        // Marks a test without a usable statistic: W was not positive definite or no coefficients
        // were in common.
        test.invalid = IsMissing(test.h) || test.h < 0;
        extraRows += ExtendedRegTable::CountRows(*test.equation) + 20 + static_cast<int>(test.names.size());
    }
    auto table = std::make_unique<ExtendedRegTable>(equation, extraRows);
    int row = 0;
    Header(*table, row, "Correlated Random Effects - Hausman Test", std::string(kind) + ": " + NameOf(equation),
           std::string(cross && period ? "Test cross-section and period" : cross ? "Test cross-section" : "Test period") +
               " random effects");
    table->SetTextCharsAndFlags(0, row, "Test Summary", 0);
    table->SetTextCharsAndFlags(2, row, "Chi-Sq. Statistic", kNumberFlags);
    table->SetTextCharsAndFlags(3, row, "Chi-Sq. d.f.", kNumberFlags);
    table->SetTextCharsAndFlags(4, row, "Prob. ", kNumberFlags);
    table->SetRowRule(++row);
    ++row;
    static const char* const kSummaryLabels[3] = {"Cross-section random", "Period random",
                                                  "Cross-section and period random"};
    for (int t = 0; t < 3; ++t) {
        const Test& test = tests[t];
        if (!test.wanted) continue;
        // The degrees of freedom are the coefficients actually matched, not the regressors of
        // either equation.
        const int df = static_cast<int>(test.names.size());
        table->SetTextCharsAndFlags(0, row, kSummaryLabels[t], 0);
        // An invalid test is shown as statistic 0 with probability 1. With nothing compared, df is
        // 0 and the chi-square probability is not evaluated.
        table->SetNumberSpecAndFlags(2, row, test.invalid ? 0.0 : test.h, 9.6, kNumberFlags);
        table->SetNumberSpecAndFlags(3, row, df, 9.0, kNumberFlags);
        table->SetNumberSpecAndFlags(4, row, test.invalid || df < 1 ? 1.0 : ChiSquareProb(test.h, df), 9.4,
                                     kNumberFlags);
        ++row;
    }
    table->SetRowRule(row++);
    if (tests[0].wanted && tests[0].invalid)
        table->SetTextCharsAndFlags(0, row++, "* Cross-section test variance is invalid. Hausman statistic set to zero.",
                                    0);
    if (tests[1].wanted && tests[1].invalid)
        table->SetTextCharsAndFlags(0, row++, "* Period test variance is invalid. Hausman statistic set to zero.", 0);
    if (robust)
        table->SetTextCharsAndFlags(0, row++,
                                    "** WARNING: robust standard errors may not be consistent with assumptions of "
                                    "Hausman test variance calculation.",
                                    0);
    static const char* const kComparisonLabels[3] = {"Cross-section random effects", "Period random effects",
                                                     "Cross-section and period random effects"};
    for (int t = 0; t < 3; ++t) {
        const Test& test = tests[t];
        if (!test.wanted) continue;
        const std::string label = kComparisonLabels[t];
        ShowRowsFrom(*table, row);
        ++row;
        table->SetTextCharsAndFlags(0, row++, (label + " test comparisons:").c_str(), 0);
        table->SetTextCharsAndFlags(0, row, "Variable", 0);
        table->SetTextCharsAndFlags(1, row, "Fixed  ", kNumberFlags);
        table->SetTextCharsAndFlags(2, row, "Random ", kNumberFlags);
        table->SetTextCharsAndFlags(3, row, "Var(Diff.) ", kNumberFlags);
        table->SetTextCharsAndFlags(4, row, "Prob. ", kNumberFlags);
        table->SetRowRule(++row);
        ++row;
        for (size_t i = 0; i < test.names.size(); ++i) {
            const double difference = test.differences[i];
            // Each coefficient is tested by itself, so these rows can carry probabilities while
            // the joint statistic is invalid. Fixed 0.50, random 0.44 and a variance of 0.0009
            // give z = 0.06 / 0.03 = 2. A variance that is zero, negative or missing makes just
            // this row's probability NA.
            const double z = IsMissing(difference) || difference <= 0
                                 ? NA
                                 : (test.fixed[i] - test.random[i]) / std::sqrt(difference);
            table->SetTextCharsAndFlags(0, row, test.names[i].c_str(), 0);
            table->SetNumberSpecAndFlags(1, row, test.fixed[i], -9, kNumberFlags);
            table->SetNumberSpecAndFlags(2, row, test.random[i], -9, kNumberFlags);
            table->SetNumberSpecAndFlags(3, row, difference, 9.6, kNumberFlags);
            // The absolute value and the doubling make the probability two-sided, so the sign of
            // the difference does not matter.
            table->SetNumberSpecAndFlags(4, row, IsMissing(z) ? NA : 2.0 * NormalCdf(std::fabs(z), 1), 9.4,
                                         kNumberFlags);
            ++row;
        }
        table->SetRowRule(row++);
        ++row;
        table->SetTextCharsAndFlags(0, row++, (label + " test equation:").c_str(), 0);
        if (!MakeOutputTable(*test.equation, table.get(), row)) return nullptr;
    }
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}
