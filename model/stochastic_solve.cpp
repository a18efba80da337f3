// Stochastic solves: the stochastic equations and their innovation
// covariance from residuals over the estimation sample, the innovation
// shift of each stochastic equation, the repetition loop with its failure
// limits and progress lines, the accumulation of means and variances (by
// Welford's update), the bounds trackers, the page of repetitions, and the
// finished mean, standard-deviation and bounds series.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <tuple>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "expr/eval/rpn_equation.h"
#include "expr/solvers/rpn_solver.h"
#include "model/model.h"
#include "model/quantile_filter.h"
#include "model/simulation_innov.h"
#include "model/stochastic_run.h"
#include "numerics/random/rnd_gen.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/identifier_structure.h"

namespace {

// Local wall-clock time for the log lines. "HH:MM:SS" takes eight characters and a terminator,
// well within the buffer.
std::string ClockText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
    return buffer;
}

// Taken from the steady clock, so a change of the system time cannot disturb the intervals
// measured with it. Only differences between two calls mean anything.
double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Here attempts and successes count what this one line covers, not the whole run, while last is
// the number of the latest repetition. With 25 attempts, 23 successes and last 50 the line reads
// "Repetitions 26-50: 2 failure(s)" and the time.
std::string FormatRepetitionRange(int attempts, int successes, int last) {
    std::string line = "\tRepetitions " + std::to_string(last - attempts + 1) + "-" + std::to_string(last);
    if (attempts == successes) return line + ": successful " + ClockText();
    return line + ": " + std::to_string(attempts - successes) + " failure(s) " + ClockText();
}

// Returns the number of failures at which the loop stops, the smaller of a limit for the whole run
// and one that grows with the attempts, so that a model that keeps failing ends early. With 1000
// repetitions and a fraction of 0.25 the whole-run limit is 250, while the early one is 27 up to
// 50 attempts and reaches 250 at 496.
int AllowedRepetitionFailures(int repetitions, int attempts, double failureFraction) {
    // At least 1 even for a fraction of zero: the caller stops once failures reach the limit, so a
    // limit of 0 would end the run before its first repetition.
    const int limit = std::max(1, static_cast<int>(std::ceil(repetitions * failureFraction)));
    const int early = static_cast<int>(2.0 * std::max(attempts, 50) * failureFraction + 2);
    return std::min(limit, early);
}

// Chooses the sample whose residuals drive the innovations: the user's text if given, else the
// observations from the start of the page to the one before the solve sample, else the whole page.
std::string Model::EstimationSampleText() const {
    if (!options.innovationSample.empty()) return options.innovationSample;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !solveSample_) return "@ALL";
    // k is the one-based position of the first solved observation. A first of 20 gives k = 21 and
    // a sample from label 0 to label 19, the observation just before the solve. With fewer than
    // nine earlier observations the whole page is used instead.
    const int k = solveSample_->first + 1;
    if (k >= 10) return page->FormatObsLabel(0) + "  " + page->FormatObsLabel(k - 2);
    return "@ALL";
}

// Fills the run in a fixed order: groups, included periods, stochastic equations, their residuals
// at the actual values, then the generator, and last the shocked formulas and result series. The
// residuals must come before the formulas are replaced, as they are computed from the implicit
// forms without an added innovation. False means that the preparation stopped part way, possibly
// with some formulas already replaced; ReleaseStochasticSimulation puts those back.
bool Model::PrepareStochasticSimulation(StochasticRun& run) {
    if (ErrorPending()) return false;
    const bool diagonal = options.diagonalCovariance != 0;
    const bool bootstrap = options.bootstrap != 0;
    // An object whose coefficients cannot be drawn is named in the log,
    // once, rather than dropped quietly: an estimate without a covariance,
    // or a linked state space, whose estimates stand in its formulas as
    // numbers.
    if (options.coefficientUncertainty) {
        // Holds the objects dealt with so far, since several equations can share one source and it
        // should be named once.
        std::vector<std::string> named;
        for (ModEquation* equation : equations_) {
            const size_t k = equation->coefficients.size();
            // A usable factor is a full k by k matrix, the same test by which
            // DrawSimulationCoefficients decides whether to draw. A linked object without
            // coefficients is named as well.
            if (equation->sourceName.empty() || (k > 0 && equation->coefficientFactor.size() == k * k) ||
                std::find(named.begin(), named.end(), equation->sourceName) != named.end())
                continue;
            named.push_back(equation->sourceName);
            AddSolveNote("\tCoefficient covariance of " + equation->sourceName +
                         " not available - coefficients held at their estimates");
        }
    }
    run.solveAlternate = SolvesAlternateStochastically();
    run.group[1] = run.solveAlternate;
    // Deviations from an alternate that is the active scenario itself are
    // zero by construction: none are made.
    run.group[2] = options.track[6] && scenarios.alternate && scenarios.alternate != scenarios.active;
    AddSolveNote(std::string("Calculating") + (diagonal ? " Diagonal" : "") +
                 (bootstrap ? " Bootstrap Innovations" : " Innovation Covariance Matrix"));
    const std::string estimation = EstimationSampleText();
    AddSolveNote("\tSample: " + estimation);
    // The list is in ascending order, and the accumulators, the draws and the rows of the
    // repetition page are indexed by position in it, not by observation number.
    for (int t = solveSample_->first; t <= solveSample_->last; ++t)
        if (solveSample_->IsIncluded(t)) run.included.push_back(t);
    // The stochastic equations.
    for (ModEquation* equation : equations_) {
        // Reset for every equation first, so that identities and equations left out below do not
        // keep an index from an earlier solve.
        equation->innovationIndex = -1;
        if (!equation->endogenous) continue;
        // Comes before the identity test: an identity takes no innovation, but its variable varies
        // with the others and can be tracked.
        if (equation->tracked) run.tracked.push_back(equation);
        if (equation->identity) continue;
        // Without actuals there are no residuals, but an equation with a known innovation scale
        // can still be shocked: its residual row stays NA and EstimateInnovationCovariance puts
        // the squared scale on the diagonal.
        const bool actual = equation->endogenous->slots[kSlotActual] != nullptr;
        // A bootstrap has only the residuals to draw from.
        const bool scaled = !bootstrap && options.scaleToInnovationSD && !IsMissing(equation->innovationScale);
        if (actual || scaled) {
            // The index is the equation's position in run.stochastic, which is also its row in the
            // residuals and the covariance and its place in each period's draws. These must keep
            // the same order.
            equation->innovationIndex = static_cast<int>(run.stochastic.size());
            run.stochastic.push_back(equation);
            if (!actual && !diagonal)
                AddSolveNote("\tActuals for " + equation->endogenous->name + " not found - Cross equation covariances set to zero");
        } else {
            AddSolveNote("\tActuals for " + equation->endogenous->name + " not found - Equation treated as non-stochastic");
        }
    }
    const int n = static_cast<int>(run.stochastic.size());
    // Residuals at the actual values over the estimation sample.
    sample window(GetCurrentPage(), estimation.c_str());
    if (ErrorPending()) return false;
    // The start is clipped at zero because t indexes arrays below. An empty window gives zero
    // periods and an empty residual array.
    const int first = std::max(window.first, 0), last = window.last;
    const int periods = std::max(last - first + 1, 0);
    // One row of periods per equation, column 0 being observation first. Starting from NA means
    // that whatever is skipped below counts as missing, not as a residual of zero.
    std::vector<double> residuals(static_cast<size_t>(n) * periods, NA);
    // The implicit forms must read actual values while residuals are computed; the active binding
    // is put back after the loop, before the solve.
    BindAll(kSlotActual);
    for (int i = 0; i < n; ++i) {
        ModEquation& equation = *run.stochastic[static_cast<size_t>(i)];
        if (!equation.endogenous->slots[kSlotActual]) continue;
        // An ARMA equation is shocked by the innovations of its error.
        if (!equation.armaInnovations.empty()) {
            // These innovations are stored by observation number, so they are shifted by first
            // into the row, and observations beyond the end of the vector stay NA.
            for (int t = first; t <= last; ++t)
                if (window.IsIncluded(t) && static_cast<size_t>(t) < equation.armaInnovations.size())
                    residuals[static_cast<size_t>(i) * periods + (t - first)] = equation.armaInnovations[static_cast<size_t>(t)];
            continue;
        }
        if (!EnsureImplicitForm(equation)) return false;
        // A value left in this scalar by an earlier solve would otherwise enter every residual
        // computed below.
        if (equation.armaScalar >= 0 && static_cast<size_t>(equation.armaScalar) < equation.implicit.equation->scalarValues.size())
            equation.implicit.equation->scalarValues[static_cast<size_t>(equation.armaScalar)] = 0.0;
        // A form that cannot be prepared does not stop the run. Its row stays NA, and the routines
        // below treat the equation as one without residuals.
        if (!PrepareModFormula(equation.implicit)) {
            ClearError();
            continue;
        }
        CheckModFormulaLags(equation.implicit);
        for (int t = first; t <= last; ++t) {
            if (!window.IsIncluded(t)) continue;
            // The implicit form evaluated at the actual values is the residual of the period.
            const double e = equation.implicit.equation->Evaluate(t);
            // A failed evaluation costs only this observation, and its error must be cleared or
            // the next period would seem to fail too. A user break is the exception and ends the
            // preparation.
            if (ErrorPending()) {
                if (ErrorCode() == kErrorUserBreak) return false;
                ClearError();
                continue;
            }
            residuals[static_cast<size_t>(i) * periods + (t - first)] = e;
        }
    }
    BindAll(kSlotActive);
    if (bootstrap) {
        if (!CollectBootstrapResiduals(run, residuals, periods)) return false;
    } else if (!EstimateInnovationCovariance(run, residuals, periods)) {
        return false;
    }
    return FinishStochasticPreparation(run);
}

// Packs the usable residuals of each equation to the left of its row in kept, so that a draw can
// pick any position below the count. Take rows (0.1, NA, 0.3) and (NA, 0.2, 0.4). The diagonal
// case keeps two values for each equation; otherwise only the third period is complete, and one
// observation is too few.
bool Model::CollectBootstrapResiduals(StochasticRun& run, std::vector<double>& residuals, int periods) {
    const int n = static_cast<int>(run.stochastic.size());
    const bool diagonal = options.diagonalCovariance != 0;
    // M multiplies the residuals themselves, not their variance.
    const double multiplier = options.covarianceMultiplier;
    std::vector<int> counts(static_cast<size_t>(n), 0);
    // Sized for at least one period, so that the array is not empty when the sample is, provided
    // there are equations.
    std::vector<double> kept(static_cast<size_t>(n) * std::max(periods, 1), NA);
    int complete = 0;
    for (int t = 0; t < periods; ++t) {
        auto e = [&](int i) { return residuals[static_cast<size_t>(i) * periods + t]; };
        if (diagonal) {
            for (int i = 0; i < n; ++i)
                if (!IsMissing(e(i))) {
                    // The count doubles as the next free position of the row. Equations fill
                    // theirs at different speeds, so one column of kept no longer stands for one
                    // period.
                    int& c = counts[static_cast<size_t>(i)];
                    kept[static_cast<size_t>(i) * periods + c] = e(i) * multiplier;
                    ++c;
                }
            continue;
        }
        // An observation counts only when every equation has its residual:
        // a common index then draws one whole period.
        bool whole = n > 0;
        for (int i = 0; i < n && whole; ++i) whole = !IsMissing(e(i));
        if (!whole) continue;
        // All equations write to the same column, which keeps the residuals of one period together
        // and with them the correlation across equations.
        for (int i = 0; i < n; ++i) kept[static_cast<size_t>(i) * periods + complete] = e(i) * multiplier;
        ++complete;
    }
    if (!diagonal) std::fill(counts.begin(), counts.end(), complete);
    // The largest count decides whether a bootstrap is possible at all: the error comes only when
    // no equation has two residuals, which includes a model without stochastic equations.
    const int m = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    if (m < 2) {
        SetErrorWithChars(kErrorBootstrapResiduals, ("Residual count = " + std::to_string(m) + " - ").c_str(), "");
        return false;
    }
    if (diagonal) {
        int fewest = m;
        for (int i = 0; i < n; ++i) {
            int& c = counts[static_cast<size_t>(i)];
            if (c < 2) {
                // A count of zero tells the generator that the equation has nothing to draw from.
                // It is also kept out of the minimum, which describes the equations that remain.
                c = 0;
                AddSolveNote("\tInsufficient " + run.stochastic[static_cast<size_t>(i)]->endogenous->name +
                             " residuals - Equation treated as non-stochastic");
            } else {
                fewest = std::min(fewest, c);
            }
        }
        // The minimum equals the maximum only if all remaining equations have the same number, and
        // then one line says it.
        if (fewest == m) {
            AddSolveNote("\t" + std::to_string(m) + " residuals per equation calculated for bootstrap");
        } else {
            AddSolveNote("\tResiduals per equation calculated for bootstrap:");
            AddSolveNote("\t      Maximum = " + std::to_string(m));
            AddSolveNote("\t      Minimum = " + std::to_string(fewest));
        }
    } else {
        AddSolveNote("\t" + std::to_string(m) + " residuals per equation calculated for bootstrap");
    }
    AddSolveNote("");
    // A bootstrap estimates no covariance, so one kept from an earlier solve is dropped. The names
    // still follow the order of run.stochastic.
    innovationCovariance.clear();
    innovationNames.clear();
    for (ModEquation* equation : run.stochastic) innovationNames.push_back(equation->endogenous->name);
    run.generator.SetResiduals(diagonal, n, periods, counts, kept);
    return true;
}

// Estimates the n by n innovation covariance, adjusts it in two steps, first to the equations' own
// scales and then by the multiplier, and hands it to the generator. The order matters: scaling
// sets the diagonal outright and would cancel a multiplier applied before it.
bool Model::EstimateInnovationCovariance(StochasticRun& run, std::vector<double>& residuals, int periods) {
    const int n = static_cast<int>(run.stochastic.size());
    const bool diagonal = options.diagonalCovariance != 0;
    std::vector<int> counts;
    std::vector<double> s = InnovationCovariance(residuals, n, periods, diagonal, &counts);
    // Reported here only when no scaling follows. The scaling loop writes its own notes, because
    // there an equation with too few residuals may still get a variance from its scale.
    for (int i = 0; i < n; ++i)
        if (counts[static_cast<size_t>(i)] < 2 && !options.scaleToInnovationSD)
            AddSolveNote("\tInsufficient " + run.stochastic[static_cast<size_t>(i)]->endogenous->name +
                       " innovations - Equation treated as non-stochastic");
    if (options.scaleToInnovationSD) {
        // One factor per equation, 1 unless a usable estimated variance has to be brought to the
        // given scale.
        std::vector<double> h(static_cast<size_t>(n), 1.0);
        for (int i = 0; i < n; ++i) {
            ModEquation& equation = *run.stochastic[static_cast<size_t>(i)];
            // A reference into the matrix, so that the assignment below replaces the variance in
            // place.
            double& d = s[static_cast<size_t>(i) * n + i];
            const double scale = equation.innovationScale;
            const std::string& name = equation.endogenous->name;
            // A variance that is missing or practically zero cannot be rescaled, as the factor
            // would divide by its root. The squared scale is put in its place and the factor stays
            // 1.
            if (!IsMissing(scale) && (IsMissing(d) || d < 1e-10)) {
                d = scale * scale;
                if (!diagonal && equation.endogenous->slots[kSlotActual])
                    AddSolveNote("\tInsufficient " + name + " innovations - Cross equation covariances set to zero");
            } else if (!IsMissing(scale)) {
                // With an estimated variance of 4 and a scale of 3 the factor is 1.5, and the
                // variance becomes 4 x 1.5 x 1.5 = 9, the square of the scale.
                h[static_cast<size_t>(i)] = scale / std::sqrt(d);
            } else if (IsMissing(d) || d < 1e-10) {
                AddSolveNote("\tInsufficient " + name + " innovations - Equation treated as non-stochastic");
            }
        }
        // Multiplying by both factors leaves correlations as they were. A covariance of 2 between
        // two variances of 4 is a correlation of 0.5; with factors 1.5 and 1 it becomes 3 between
        // 9 and 4, again 0.5.
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k) s[static_cast<size_t>(i) * n + k] *= h[static_cast<size_t>(i)] * h[static_cast<size_t>(k)];
        AddSolveNote("\tMatrix scaled to equation specified variances");
    }
    const double m = options.covarianceMultiplier;
    // Here the multiplier acts on variances, so 4 doubles the standard deviations, whereas for a
    // bootstrap it multiplies the residuals directly. Zero or a negative value leaves the matrix
    // unchanged.
    if (m != 1.0 && m > 0) {
        for (double& value : s) value *= m;
        char text[64];
        std::snprintf(text, sizeof text, "\tMatrix multiplied by %.12g", m);
        AddSolveNote(text);
    }
    AddSolveNote("");
    // What is kept on the model is the matrix after scaling and multiplying, the same one the
    // generator receives. The names label its rows and columns.
    innovationCovariance = s;
    innovationNames.clear();
    for (ModEquation* equation : run.stochastic) innovationNames.push_back(equation->endogenous->name);
    return run.generator.SetCovariance(s, n);
}

// Turns each stochastic equation into one with an added innovation and then makes room for the
// results. The three saved vectors grow in step with run.stochastic, which lets
// ReleaseStochasticSimulation undo the replacement even when this method stops half way.
bool Model::FinishStochasticPreparation(StochasticRun& run) {
    // Each stochastic equation solves with its innovation added to the
    // right side, carried by a scalar of its own.
    for (ModEquation* equation : run.stochastic) {
        const std::string base = equation->solveText.empty() ? equation->text : equation->solveText;
        const size_t equals = TopLevelEquals(base);
        // Without an equals sign or a compiled formula there is nowhere to add an innovation.
        // Placeholders keep the vectors aligned, and the -1 makes RunRepetition skip the
        // equation's draw and the release leave its formula alone.
        if (equals == std::string::npos || !equation->formula.equation) {
            run.savedFormulas.emplace_back();
            run.savedSolveText.push_back(equation->solveText);
            run.innovationScalar.push_back(-1);
            continue;
        }
        // The first index beyond both the coefficients and the scalars already in use, so the
        // innovation overwrites neither. The index counts from zero but @COEF from one: with 2
        // coefficients and 3 scalars it is 3, and "Y=X+Z" becomes "Y= (X+Z) + @COEF(4)". The
        // brackets make the innovation an addition to the whole right side.
        const size_t scalar = std::max(equation->coefficients.size(), equation->formula.equation->scalarValues.size());
        const std::string shocked = base.substr(0, equals) + "= (" + base.substr(equals + 1) + ") + @COEF(" +
                                    std::to_string(scalar + 1) + ")";
        ModFormula formula;
        // Nothing has been saved or replaced for this equation yet, so a failure here leaves it as
        // it was.
        if (!CompileFormula(formula, shocked, true, equation)) return false;
        ScalarTable& values = formula.equation->scalarValues;
        // The table only ever grows here, and the coefficients are copied in again because the
        // newly compiled formula does not take them over from the old one.
        values.resize(std::max(values.size(), scalar + 1), 0.0);
        for (size_t k = 0; k < equation->coefficients.size(); ++k) values[k] = equation->coefficients[k];
        values[scalar] = 0.0;
        // The originals are saved before the implicit form is compiled below. If that compilation
        // fails, the release already has an entry for this equation and can put its formula and
        // text back.
        run.savedFormulas.push_back(std::move(equation->formula));
        run.savedSolveText.push_back(equation->solveText);
        run.innovationScalar.push_back(static_cast<int>(scalar));
        equation->formula = std::move(formula);
        equation->solveText = shocked;
        // The implicit form carries the innovation too (solvers of
        // simultaneous blocks read it): compiled now, so that every period
        // sets its scalar.
        equation->implicit = ModFormula();
        // Built from the shocked text, so that both forms hold the innovation at the same index
        // and RunRepetition can write one value to both.
        if (!CompileFormula(equation->implicit, ImplicitFormText(shocked), false, equation)) return false;
        ScalarTable& implicitValues = equation->implicit.equation->scalarValues;
        implicitValues.resize(std::max(implicitValues.size(), scalar + 1), 0.0);
        for (size_t k = 0; k < equation->coefficients.size(); ++k) implicitValues[k] = equation->coefficients[k];
        implicitValues[scalar] = 0.0;
    }
    // Accumulators, trackers and the result series of tracked variables,
    // per group: slots 6g + 1 (mean), 6g + 2 (s.d.), 6g + 3 and 6g + 4
    // (upper and lower bound).
    const size_t cells = run.tracked.size() * run.included.size();
    // The tail probability is split evenly: 0.05 leaves 0.025 beyond each bound.
    const double p = options.tailProbability / 2;
    for (int g = 0; g < StochasticRun::kGroups; ++g) {
        // A group that is off gets empty arrays. One that is on starts from zeros, which the
        // running update in AccumulateRepetition needs.
        run.mean[g].assign(run.group[g] ? cells : 0, 0.0);
        run.squares[g].assign(run.group[g] ? cells : 0, 0.0);
        run.trackers[g].clear();
        if (!run.group[g]) continue;
        // The options hold three switches per group, so that entries 3g + 1 and 3g + 2 ask for
        // standard deviations and bounds: 1 and 2 for the active scenario, 4 and 5 for the
        // alternate, 7 and 8 for the deviations.
        const bool deviation = options.track[3 * g + 1] != 0, bounds = options.track[3 * g + 2] != 0;
        for (ModEquation* equation : run.tracked) {
            ModSeries* variable = equation->endogenous;
            variable->FindSlotSeries(6 * g + 1, true, true);
            if (deviation) variable->FindSlotSeries(6 * g + 2, true, true);
            if (bounds) {
                variable->FindSlotSeries(6 * g + 3, true, true);
                variable->FindSlotSeries(6 * g + 4, true, true);
                // The tracker spans the whole range of the solve sample, gaps included, because
                // values are added to it by distance from the first observation and not by
                // position among the included ones.
                run.trackers[g].push_back(CreateQuantileTracker(!options.fullSampleQuantiles,
                                                                solveSample_->last - solveSample_->first + 1, p,
                                                                options.repetitions));
            } else {
                // An empty tracker keeps the vector aligned with run.tracked, so that it can be
                // indexed by equation even without bounds.
                run.trackers[g].emplace_back();
            }
            if (ErrorPending()) return false;
        }
    }
    CreateRepetitionPage(run);
    return !ErrorPending();
}

// Creates an optional page that holds every successful repetition, the included periods of the
// first one followed by those of the second, and so on. The page is active only while it is built.
// Without a page name, or without a workbook and an active page, nothing is made and the solve
// goes on.
void Model::CreateRepetitionPage(StochasticRun& run) {
    if (ErrorPending() || options.repetitionPage.empty()) return;
    auto* book = dynamic_cast<workbook*>(GetCurrentWorkfile());
    workfile* previous = ActivePageOf(GetCurrentWorkfile());
    if (!book || !previous) return;
    const int n = static_cast<int>(run.included.size());
    const int r = options.repetitions;
    // The product is formed in 64 bits, as it could overflow an int. Below the limit the plain n *
    // r passed to the page creation fits.
    if (static_cast<long long>(n) * r > 100000000LL) {
        SetErrorWithChars(kErrorInternal, "", "Repetition page too large");
        return;
    }
    // The page being solved on is never deleted, even if its name differs only in case from the
    // one asked for. An error from the deletion, such as for a page that does not exist, is
    // cleared.
    if (options.replacePage && !EqualsNoCase(previous->GetNameChars() ? previous->GetNameChars() : "", options.repetitionPage)) {
        SavedError kept;
        book->DeletePage(options.repetitionPage.c_str());
        ClearError();
    }
    workfile* page = CreateUndatedPage(book, n * r, options.repetitionPage.c_str(), nullptr);
    if (ErrorPending() || !page) return;
    workfile* made = ActivePageOf(book);
    const bool dated = previous->HasDates() != 0 && !previous->IsPanel();
    auto* obsid = new series("OBSID", 1, 1, kSeriesStored);
    auto* repid = new series("REPID", 1, 1, kSeriesStored);
    for (int rep = 0; rep < r && !ErrorPending(); ++rep)
        for (int k = 0; k < n; ++k) {
            // With 4 included periods, the second period of the third repetition is row 2 x 4 + 1
            // = 9, with REPID 3 and, on an undated page, OBSID 2. AccumulateRepetition uses the
            // same layout.
            const int row = rep * n + k;
            repid->Data()[row] = rep + 1;
            obsid->Data()[row] = dated ? previous->GetObservationDate(run.included[static_cast<size_t>(k)], false) : k + 1;
        }
    // The repetitions are the cross-sections of a panel dated by OBSID, or,
    // undated, the page is indexed by both identifiers. One observation a
    // repetition is no panel: REPID alone indexes the page.
    // Dates the page's structure cannot take (gaps of an irregular
    // calendar, say) leave it undated: the repetitions are kept either way.
    if (!ErrorPending()) {
        int structured = 0;
        if (n == 1) structured = ApplyIdentifiers(made, "REPID", "", kFrequencyNone, false);
        else if (dated) structured = ApplyIdentifiers(made, "REPID", "OBSID", previous->GetFrequency(), false);
        else structured = ApplyIdentifiers(made, "REPID OBSID", "", kFrequencyNone, false);
        // A user break is left pending so that the cleanup below removes the page.
        if (!structured && ErrorCode() != kErrorUserBreak) ClearError();
    }
    // Two series per variable need two different scenarios; with one and the same they would share
    // a name.
    const bool alternateList = (run.solveAlternate || run.group[2]) && scenarios.alternate != scenarios.active;
    for (ModEquation* equation : run.tracked) {
        const std::string name = equation->endogenous->name + (scenarios.active ? scenarios.active->aliasSuffix : "");
        run.repetitionSeries.push_back(new series(name.c_str(), 1, 1, kSeriesStored));
        if (!alternateList) continue;
        // An alternate "Actuals" keeps the actual values under the
        // variable's own name.
        const std::string other = equation->endogenous->name + scenarios.alternate->aliasSuffix;
        run.alternateRepetitionSeries.push_back(new series(other.c_str(), 1, 1, kSeriesStored));
    }
    // A half-built page is removed and the earlier page made active again. The series vectors are
    // emptied because their pointers refer to the deleted page.
    if (ErrorPending()) {
        SavedError kept;
        book->DeletePage(made->GetNameChars());
        book->SetActivePage(previous);
        run.repetitionSeries.clear();
        run.alternateRepetitionSeries.clear();
        return;
    }
    // Set only once the page is complete, so that a non-null pointer means its series can be
    // written and marked.
    run.repetitionPage = made;
    // The solve must find its own page active again.
    book->SetActivePage(previous);
}

// Replaces the coefficients in both forms of each equation by one random draw around the
// estimates. The estimates themselves stay in equation->coefficients, so every repetition starts
// from the same centre and RestoreEstimatedCoefficients can return to them.
void Model::DrawSimulationCoefficients() {
    RndGen& generator = CurrentRndGen();
    std::vector<double> z;
    // The equations of one linked object (the cross-sections of a pool)
    // read one coefficient vector: one draw serves them all, so that a
    // repetition moves every one of them by the same coefficients. The
    // draws are kept by object and coefficient set.
    std::map<std::tuple<std::string, int, long, int>, std::vector<double>> drawn;
    for (ModEquation* equation : equations_) {
        const std::vector<double>& centre = equation->coefficients;
        const size_t k = centre.size();
        // Equations without a full covariance factor keep their estimates and take no numbers from
        // the generator.
        if (k == 0 || equation->coefficientFactor.size() != k * k || !equation->formula.equation) continue;
        const auto key = std::make_tuple(equation->sourceName, equation->sourceType, equation->estimationTime,
                                         equation->coefficientSet);
        // An equation without a source name gets a draw of its own, since an empty name says
        // nothing about sharing. A stored draw of another length is not reused either.
        auto found = equation->sourceName.empty() ? drawn.end() : drawn.find(key);
        if (found == drawn.end() || found->second.size() != k) {
            z.resize(k);
            for (double& value : z) value = generator.Normal();
            // value = centre + L z, L lower triangular.
            std::vector<double> values(k);
            // The factor is stored by rows. With centre (10, 5), rows (2, 0) and (1, 3) and z =
            // (1, -1), the values are 10 + 2 = 12 and 5 + 1 - 3 = 3; the shared z gives the
            // coefficients their covariance.
            for (size_t i = 0; i < k; ++i) {
                double sum = centre[i];
                for (size_t j = 0; j <= i; ++j) sum += equation->coefficientFactor[i * k + j] * z[j];
                values[i] = sum;
            }
            found = drawn.insert_or_assign(key, std::move(values)).first;
        }
        const std::vector<double>* shared = &found->second;
        // Only the leading scalars are written. The innovation's scalar lies behind the
        // coefficients and is not touched.
        for (ModFormula* formula : {&equation->formula, &equation->implicit})
            if (formula->equation)
                for (size_t i = 0; i < k && i < formula->equation->scalarValues.size(); ++i)
                    formula->equation->scalarValues[i] = (*shared)[i];
    }
}

// Writes the estimates back to the positions that DrawSimulationCoefficients overwrites, in both
// forms of every equation.
void Model::RestoreEstimatedCoefficients() {
    for (ModEquation* equation : equations_)
        for (ModFormula* formula : {&equation->formula, &equation->implicit})
            if (formula->equation)
                for (size_t i = 0; i < equation->coefficients.size() && i < formula->equation->scalarValues.size(); ++i)
                    formula->equation->scalarValues[i] = equation->coefficients[i];
}

// Brings the model to the same starting point before each repetition, apart from the random draws.
// Coefficients are drawn first, then exogenous shocks, and RunRepetition draws the innovations
// after that; this order fixes which numbers of the generator go where. The lag polynomials are
// loaded after the coefficients because they are read from the scalars just drawn.
void Model::ResetRepetition(StochasticRun& run) {
    if (options.coefficientUncertainty) DrawSimulationCoefficients();
    // A dynamic solve filters each ARMA equation's draws from a fresh
    // history, with the lag polynomials of the coefficients drawn.
    for (ModEquation* equation : run.stochastic) {
        if (!equation->arma || equation->armaComponent.empty() || !options.dynamic) continue;
        equation->arma->LoadLagPolynomials(equation->formula.equation->scalarValues);
        // Room for the current period and the longest lag, all zero. RunRepetition takes a
        // non-empty history as the sign that the equation's draws are to be filtered.
        const size_t places = static_cast<size_t>(equation->arma->MaxLag()) + 1;
        equation->armaErrors.assign(places, 0.0);
        equation->armaShocks.assign(places, 0.0);
    }
    // Shocked exogenous variables: base + z se at every period of the solve
    // sample whose standard error is a positive number.
    for (auto& variable : variables) {
        series* working = variable->slots[kSlotActive];
        const series* base = variable->slots[1];
        const series* deviation = variable->slots[2];
        // If the active series is the base itself, shocking it would overwrite the values that
        // later repetitions start from.
        if (variable->kind != kModExogenous || !working || !base || !deviation || working == base) continue;
        // The alternate is shocked only where it has a temporary series of its own.
        series* alternate = run.solveAlternate && variable->temporarySlot[kSlotAlternate] ? variable->slots[kSlotAlternate] : nullptr;
        const series* alternateBase = alternate ? variable->slots[kSlotAlternate + 1] : nullptr;
        for (int t = solveSample_->first; t <= solveSample_->last; ++t) {
            const double se = t < deviation->GetLength() ? deviation->Data()[t] : NA;
            if (IsMissing(se) || !(se > 0)) continue;
            const double z = CurrentRndGen().Normal();
            // Always computed from the base, so shocks do not build up over repetitions. Both
            // scenarios share z and se: bases of 100 and 110 with se 2 and z = -0.5 give 99 and
            // 109.
            working->Data()[t] = z * se + base->Data()[t];
            if (alternate && alternateBase) alternate->Data()[t] = z * se + alternateBase->Data()[t];
        }
    }
    // Endogenous variables go back to their actuals over the whole common length, so that neither
    // starting values nor lags carry over from the previous repetition.
    for (ModEquation* equation : equations_) {
        ModSeries* variable = equation->endogenous;
        if (!variable) continue;
        series* working = variable->slots[kSlotActive];
        const series* actual = variable->slots[kSlotActual];
        // When the active slot is the actual series itself there is no separate copy to reset.
        if (!working || !actual || working == actual) continue;
        const sample* excluded = equation->exclusion[0].get();
        const int length = std::min(working->GetLength(), actual->GetLength());
        for (int t = 0; t < length; ++t)
            if (!excluded || options.initExcludedFromActuals || !excluded->IsIncluded(t)) working->Data()[t] = actual->Data()[t];
        series* alternate = run.solveAlternate ? variable->slots[kSlotAlternate] : nullptr;
        if (alternate && alternate != actual)
            std::copy(actual->Data(), actual->Data() + std::min(alternate->GetLength(), actual->GetLength()),
                      alternate->Data());
    }
}

// Solves the included periods once under new draws. It reports failure only through the pending
// error, and SolveStochastic decides whether that ends the run.
void Model::RunRepetition(StochasticRun& run, RPNsolver& solver) {
    if (ErrorPending()) return;
    ResetRepetition(run);
    const int periods = static_cast<int>(run.included.size());
    const int n = run.generator.Size();
    // The draws are laid out by repetition, then by visited period, then by equation. With 3
    // equations and 8 periods a repetition takes 24 numbers, and the fourth of a batch starts at
    // 72.
    const size_t perRepetition = static_cast<size_t>(n) * static_cast<size_t>(std::max(periods, 0));
    if (run.batchDraws) {
        // The planned size is read only when the previous batch is used up; changes of it in
        // between have no effect on draws already made.
        if (run.batchLeft <= 0) {
            run.batchLeft = std::max(run.plannedBatch, 1);
            run.batchAt = 0;
            run.generator.DrawRepetition(CurrentRndGen(), periods, run.draws, run.batchLeft);
        }
        --run.batchLeft;
    } else {
        run.batchAt = 0;
        run.generator.DrawRepetition(CurrentRndGen(), periods, run.draws);
    }
    const double* repetitionDraws = run.draws.data() + run.batchAt * perRepetition;
    // Moved on only after the pointer above has been taken, as it names the current repetition's
    // block.
    if (run.batchDraws) ++run.batchAt;
    std::vector<int> order(static_cast<size_t>(periods));
    // With three periods a dynamic solve visits 0, 1, 2, so that each period finds the solved
    // values before it, and a static one visits 2, 1, 0.
    for (int k = 0; k < periods; ++k) order[static_cast<size_t>(k)] = options.dynamic ? k : periods - 1 - k;
    // The scalar tables stay where they are while the periods are solved.
    run.innovationTargets.assign(2 * static_cast<size_t>(n), nullptr);
    run.armaFiltered.assign(static_cast<size_t>(n), nullptr);
    for (int i = 0; i < n && i < static_cast<int>(run.innovationScalar.size()); ++i) {
        const int scalar = run.innovationScalar[static_cast<size_t>(i)];
        if (scalar < 0) continue;
        ModEquation& equation = *run.stochastic[static_cast<size_t>(i)];
        const size_t at = static_cast<size_t>(scalar);
        // These point into the scalar tables, which may be replaced between solves, so they are
        // gathered anew and are valid only while no table is resized.
        run.innovationTargets[2 * static_cast<size_t>(i)] = &equation.formula.equation->scalarValues[at];
        if (equation.implicit.equation && equation.implicit.equation->scalarValues.size() > at)
            run.innovationTargets[2 * static_cast<size_t>(i) + 1] = &equation.implicit.equation->scalarValues[at];
        if (!equation.armaErrors.empty()) run.armaFiltered[static_cast<size_t>(i)] = &equation;
    }
    // The periods take the draws in the order they are visited (a static
    // solve runs from the last period down), as if each drew its own.
    for (int visited = 0; visited < periods; ++visited) {
        const int k = order[static_cast<size_t>(visited)];
        // Tested in every period, so that a user can break off in the middle of a long repetition.
        if (PumpMessages() == kErrorUserBreak || ErrorPending()) return;
        const double* draws = repetitionDraws + static_cast<size_t>(visited) * n;
        for (int i = 0; i < n; ++i) {
            double* const* target = run.innovationTargets.data() + 2 * static_cast<size_t>(i);
            // The draw of an equation without a target is passed over but keeps its place, so the
            // other equations still read their own column.
            if (!target[0]) continue;
            double value = draws[i];
            // The filter updates the equation's history, so it runs once per period and its result
            // goes to both forms. Calling it for each form would advance the history twice.
            if (ModEquation* filtered = run.armaFiltered[static_cast<size_t>(i)])
                value = FilterArmaInnovation(*filtered->arma, filtered->armaErrors, filtered->armaShocks, value);
            *target[0] = value;
            if (target[1]) *target[1] = value;
        }
        const int t = run.included[static_cast<size_t>(k)];
        if (!run.solveAlternate) {
            solver.Solve(t, 1, 0);
            continue;
        }
        // Both scenarios see the same draws at every period.
        BindAll(kSlotActive);
        solver.Solve(t, 1, 0);
        if (ErrorPending()) return;
        BindAll(kSlotAlternate);
        solver.Solve(t, 1, 0);
    }
}

// Takes one successful repetition into the statistics without storing it, except on the repetition
// page. The argument is the number of successes before this one, so the first call has success 0
// and divides by 1.
void Model::AccumulateRepetition(StochasticRun& run, int success) {
    const size_t periods = run.included.size();
    const double count = success + 1;
    for (size_t e = 0; e < run.tracked.size(); ++e) {
        ModSeries* variable = run.tracked[e]->endogenous;
        const series* level = variable->slots[kSlotActive];
        // The alternate's level: solved, or the actual values.
        const series* other = run.solveAlternate ? variable->slots[kSlotAlternate] : variable->slots[kSlotActual];
        series* keep = e < run.repetitionSeries.size() ? run.repetitionSeries[e] : nullptr;
        series* keepOther = e < run.alternateRepetitionSeries.size() ? run.alternateRepetitionSeries[e] : nullptr;
        for (size_t k = 0; k < periods; ++k) {
            const int t = run.included[k];
            const double x = level->Data()[t];
            const double y = other && t < other->GetLength() ? other->Data()[t] : NA;
            // In the order of the groups. A deviation exists only where both levels do.
            const double values[StochasticRun::kGroups] = {x, y, IsMissing(x) || IsMissing(y) ? NA : x - y};
            for (int g = 0; g < StochasticRun::kGroups; ++g) {
                if (!run.group[g]) continue;
                const double v = values[g];
                double& mean = run.mean[g][e * periods + k];
                // The difference is taken from the old mean, but the squares use it times the
                // difference from the new one. For values 2 and 4 the mean goes 2, 3 and the
                // squares 0, then 2 x (4 - 3) = 2; divided by two repetitions the variance is 1.
                const double delta = v - mean;
                mean += delta / count;
                run.squares[g][e * periods + k] += delta * (v - mean);
                if (run.trackers[g][e]) run.trackers[g][e]->Add(t - solveSample_->first, v);
            }
            // Rows follow successes and not attempts, so a failed repetition leaves no gap on the
            // page.
            const size_t row = static_cast<size_t>(success) * periods + k;
            if (keep) keep->Data()[row] = x;
            if (keepOther) keepOther->Data()[row] = y;
        }
    }
}

// Writes the accumulated statistics into the result series. With zero successes all included
// periods become NA, so that results of an earlier solve do not remain there.
void Model::FinishStochasticStatistics(StochasticRun& run, int successes) {
    SavedError kept;
    const size_t periods = run.included.size();
    for (int g = 0; g < StochasticRun::kGroups; ++g) {
        if (!run.group[g]) continue;
        const int base = 6 * g;
        for (size_t e = 0; e < run.tracked.size(); ++e) {
            ModSeries* variable = run.tracked[e]->endogenous;
            series* mean = variable->slots[base + 1];
            series* deviation = options.track[3 * g + 1] ? variable->slots[base + 2] : nullptr;
            series* upper = options.track[3 * g + 2] ? variable->slots[base + 3] : nullptr;
            series* lower = options.track[3 * g + 2] ? variable->slots[base + 4] : nullptr;
            // Before the solve sample the mean of a level takes the actual values, so that the
            // series runs on from history. Deviations, group 2, get no such history.
            if (const series* actual = variable->slots[kSlotActual]; actual && mean && g < 2)
                for (int t = 0; t < solveSample_->first && t < mean->GetLength(); ++t) mean->Data()[t] = actual->Data()[t];
            QuantileFilter* tracker = run.trackers[g][e].get();
            for (size_t k = 0; k < periods; ++k) {
                const int t = run.included[k];
                const bool any = successes > 0;
                if (mean) mean->Data()[t] = any ? run.mean[g][e * periods + k] : NA;
                if (deviation) {
                    // The divisor is the number of successes, not one less, so a single repetition
                    // gives a standard deviation of 0 and not NA.
                    const double v = any ? run.squares[g][e * periods + k] / successes : NA;
                    deviation->Data()[t] = !IsMissing(v) && v >= 0 ? std::sqrt(v) : NA;
                }
                if (upper && lower) {
                    double high = NA, low = NA;
                    if (any && tracker) tracker->GetBounds(t - solveSample_->first, &high, &low);
                    upper->Data()[t] = high;
                    lower->Data()[t] = low;
                }
            }
            // Temporary series are not marked as modified.
            for (int slot = base + 1; slot <= base + 4; ++slot)
                if (variable->slots[slot] && !variable->temporarySlot[slot]) variable->slots[slot]->MarkModified();
        }
    }
}

// Tells whether a repetition takes nothing but innovation draws from the generator, the condition
// for drawing several repetitions at once. Any other use would come between the draws of two
// repetitions, and batching would change which numbers each receives.
bool Model::DrawsOnlyInnovations(const StochasticRun& run) const {
    if (run.generator.IsBootstrap() || options.coefficientUncertainty) return false;
    for (const auto& variable : variables) {
        // An exogenous variable shocked by its standard error, as a
        // repetition's reset draws it.
        const series* working = variable->slots[kSlotActive];
        if (variable->kind == kModExogenous && working && variable->slots[1] && variable->slots[2] &&
            working != variable->slots[1])
            return false;
    }
    // Both forms are checked, because a random function in either takes numbers during the solve.
    for (const ModEquation* equation : equations_)
        for (const ModFormula* formula : {&equation->formula, &equation->implicit})
            if (formula->equation && formula->equation->drawCount > 0) return false;
    return true;
}

// Attempts repetitions until the wanted number has succeeded, the allowed failures are used up or
// an error ends the run, then writes the statistics from whatever succeeded. The since counters
// cover the repetitions after the last progress line, the others the whole run.
void Model::SolveStochastic(RPNsolver& solver, StochasticRun& run) {
    if (ErrorPending()) return;
    const int r = options.repetitions;
    // Progress every 25 repetitions up to 5000, every 50 up to 25 thousand,
    // else every 100.
    constexpr int kFiftyIntervalFrom = 5000, kHundredIntervalFrom = 5 * kFiftyIntervalFrom;
    int interval = r <= kFiftyIntervalFrom ? 25 : r <= kHundredIntervalFrom ? 50 : 100;
    if (options.WithAlternate() && scenarios.alternate && scenarios.alternate != scenarios.active)
        LogMessage("Scenarios: " + scenarios.active->name + " & " + scenarios.alternate->name);
    else
        LogMessage("Scenario: " + scenarios.active->name);
    LogMessage("Solve begin " + ClockText());
    int attempts = 0, successes = 0, sinceAttempts = 0, sinceSuccesses = 0;
    double lastStatus = 0, lastLine = Seconds();
    // Decided after the preparation, since it looks at the compiled formulas and the generator's
    // kind, both of which are set there.
    run.batchDraws = DrawsOnlyInnovations(run);
    run.batchLeft = 0;
    for (;;) {
        if (successes >= r) break;
        // Computed anew in each round, as the early limit grows with the attempts.
        const int allowed = AllowedRepetitionFailures(r, attempts, options.failureFraction);
        if (attempts - successes >= allowed || ErrorPending()) break;
        // As many repetitions as will surely be attempted: all could fail
        // without ending the loop early, or succeed without passing R.
        constexpr int kDrawBatch = 10;
        // With 5 successes still wanted and plenty of failures allowed the batch is 5; with 27
        // failures allowed and 20 used it is at most 7. It stays at least 1, because both loop
        // tests above have passed.
        run.plannedBatch = std::min({kDrawBatch, r - successes, allowed - (attempts - successes)});
        ++attempts;
        ++sinceAttempts;
        // Limits the status line to about ten updates a second, so that short repetitions are not
        // slowed by it.
        if (Seconds() - lastStatus > 0.1) {
            ShowStatusText(("Repetiton = " + std::to_string(attempts)).c_str());
            lastStatus = Seconds();
        }
        RunRepetition(run, solver);
        if (!ErrorPending()) {
            // Called before the counter moves on, as it expects the number of earlier successes.
            AccumulateRepetition(run, successes);
            ++successes;
            ++sinceSuccesses;
        } else if (ErrorCode() == kErrorUserBreak || ErrorCode() == kErrorMissingData) {
            break;
        } else {
            vstring message;
            // Takes the error over into the log; the loop goes on only if none is still pending.
            TakeErrorMessage(message);
            LogMessage("\tError in repetition " + std::to_string(attempts) + ": " + message.c_str());
        }
        if (sinceAttempts == interval) {
            // When lines would come less than five seconds apart the interval doubles and the
            // counts run on, so that the next line covers the longer range. With 1000 repetitions
            // it can go 25, 50, 100, 200 and stops there, since 200 is not below 1000 / 5.
            if (interval < r / 5 && Seconds() - lastLine < 5) {
                interval *= 2;
            } else {
                LogMessage(FormatRepetitionRange(sinceAttempts, sinceSuccesses, attempts));
                sinceAttempts = sinceSuccesses = 0;
                lastLine = Seconds();
            }
        }
    }
    // Covers the repetitions after the last full interval.
    if (sinceAttempts > 0) LogMessage(FormatRepetitionRange(sinceAttempts, sinceSuccesses, attempts));
    if (!LogTerminated()) LogMessage("Solve complete " + ClockText());
    if (successes < r) LogMessage("Simulation terminated before specified successful repetitions");
    LogMessage(std::to_string(successes) + " successful repetitions,  " + std::to_string(attempts - successes) +
               " failure(s)");
    // After a break by the user the completed repetitions still give valid statistics. Any other
    // pending error discards them, and the results are set to NA.
    const bool usable = successes > 0 && (!ErrorPending() || ErrorCode() == kErrorUserBreak);
    FinishStochasticStatistics(run, usable ? successes : 0);
    if (run.repetitionPage) {
        SavedError kept;
        for (series* s : run.repetitionSeries) s->MarkModified();
        for (series* s : run.alternateRepetitionSeries) s->MarkModified();
    }
}

// Undoes what preparation and repetitions changed in the model. The loop runs over the innovation
// scalars and not the stochastic equations, because a preparation that stopped early has saved
// only some of them.
void Model::ReleaseStochasticSimulation(StochasticRun& run) {
    for (size_t i = 0; i < run.innovationScalar.size(); ++i) {
        if (run.innovationScalar[i] < 0) continue;
        ModEquation& equation = *run.stochastic[i];
        equation.formula = std::move(run.savedFormulas[i]);
        // The implicit form still contains the innovation, so it is emptied, leaving
        // EnsureImplicitForm to build it again when it is next needed.
        equation.implicit = ModFormula();
        equation.solveText = run.savedSolveText[i];
    }
    // After the formulas are back, because equations whose formula was never replaced, such as
    // those without actuals, also had their scalars overwritten by the draws.
    if (options.coefficientUncertainty) RestoreEstimatedCoefficients();
    // Shocked exogenous variables read their base values again.
    for (auto& variable : variables) {
        series* working = variable->slots[kSlotActive];
        const series* base = variable->slots[1];
        // Nothing to copy where the variable has no deviation series or the active slot is the
        // base itself.
        if (variable->kind != kModExogenous || !working || !base || !variable->slots[2] || working == base) continue;
        const int length = std::min(working->GetLength(), base->GetLength());
        std::copy(base->Data(), base->Data() + length, working->Data());
    }
    run.stochastic.clear();
}
