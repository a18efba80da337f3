// The factor object: its specification, the estimation driver with the
// covariance input, the notes of the output, and the rollback of a failed
// procedure.
#include "stats/factor/factor_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "matrix/objects/matrix_objects.h"
#include "stats/covariance/covariance_engine.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_routines.h"
#include "stats/factor/factor_spec.h"

namespace {

// Prints twelve significant digits without trailing zeros, so a count of 100 appears as "100" and
// not "100.000000". The longest such text is about twenty characters, which fits the buffer.
std::string G12(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// True when strtod consumes the whole text: "100" passes, while "2*50" stops at the asterisk and
// fails. The empty text is refused first because strtod would leave end on its terminator and make
// it look like a number.
bool IsPlainNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// A symmetric matrix (or a square matrix's lower triangle) of the page as
// a packed copy; the lookup's error gets "or is the wrong type of object".
bool FindSymmetric(const std::string& name, PackedSymMatrix* out) {
    nobject* found = FindPageObject(name.c_str(), 0);
    // dynamic_cast gives null for a null pointer, so a name that is not found and an object of
    // another type end in the same error below.
    auto* symmetric = dynamic_cast<TriangularMatrix*>(found);
    auto* matrix = symmetric ? nullptr : dynamic_cast<Matrix*>(found);
    if (!symmetric && !matrix) {
        SetErrorWithChars(kErrorNotFound, name.c_str(), "or is the wrong type of object");
        return false;
    }
    const int n = symmetric ? symmetric->Order() : matrix->GetRowCount();
    if (matrix && matrix->GetColumnCount() != n) {
        SetErrorWithChars(kErrorSizeMismatch, name.c_str(), "");
        return false;
    }
    if (!out->Allocate(n)) return false;
    // Only the elements with i >= j are filled. ElementAt takes the column first, so (j, i) is row
    // i of column j, the lower triangle; the upper triangle of a square matrix is not read.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *out->At(i, j) = symmetric ? *symmetric->At(i, j) : *matrix->ElementAt(j, i);
    return true;
}

}  // namespace

FactorAnalysis::FactorAnalysis() { Reset(); }

// Empties the specification and the results together, so that no estimates stay behind without the
// text they came from. The reserved byte is left as it is.
void FactorAnalysis::Reset() {
    source.clear();
    sample.clear();
    for (std::string& option : options) option.clear();
    estimated = 0;
    results = FactorEstResults();
}

// Serves both Copy and the rollback in EstimateByProcedure. It takes over the data members
// declared in this class and does not touch the base object. A new data member has to be added
// here too, or a rollback would leave it at its changed value.
void FactorAnalysis::CopyFrom(const FactorAnalysis& other) {
    reserved = other.reserved;
    source = other.source;
    sample = other.sample;
    for (int i = 0; i < kOptionCount; ++i) options[i] = other.options[i];
    estimated = other.estimated;
    results = other.results;
}

// The object keeps text, not the transfer record, and Estimate rebuilds the record from that text.
// Whatever must survive until the next estimation therefore has to pass through here.
void FactorAnalysis::StoreSpecification(const FactAnalysisTransfer& spec) {
    if (ErrorPending()) return;
    std::string arguments, sampleText;
    spec.covariance.PrintArguments(&arguments, &sampleText);
    // When the covariance part prints no arguments, the source text of the specification is kept
    // instead; the sample on the next line falls back in the same way.
    source = arguments.empty() ? spec.source : arguments;
    sample = sampleText.empty() ? spec.covariance.sampleText : sampleText;
    // The method is not among the option items. It is kept in the results, and Estimate reads it
    // from there.
    results.method = spec.method;
    std::string printed[kOptionCount];
    spec.FormatOptions(printed, 0);
    // The list ends at its first empty entry: later ones would be lost when
    // it is read back, so none is left in the middle.
    int kept = 0;
    // Closes the gaps: printed items "a", "", "b" become entries 0 and 1. Both arrays have
    // kOptionCount entries, so kept cannot run past the end.
    for (const std::string& item : printed)
        if (!item.empty()) options[kept++] = item;
    // Clears what a longer earlier list left behind, since those entries would otherwise be read
    // as part of the new one.
    for (int i = kept; i < kOptionCount; ++i) options[i].clear();
}

int FactorAnalysis::CheckFactors(int n, bool requireEstimates) {
    // An error that is already pending counts as "not usable" and is kept, not replaced by a later
    // one.
    if (ErrorPending()) return 1;
    if (!estimated) {
        // Without estimates there is no factor count to compare, so a caller that does not require
        // them gets 0 whatever n is.
        if (!requireEstimates) return 0;
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Factor analysis", "");
        return 1;
    }
    if (results.FactorCount() >= n) return 0;
    std::string detail = "at least ";
    // Builds the end of the message: n = 1 gives "at least one retained factor", n = 3 gives "at
    // least 3 retained factors".
    detail += n == 1 ? "one retained factor" : n == 2 ? "two retained factors" : std::to_string(n) + " retained factors";
    SetErrorWithChars(kErrorProcedureRequires, "", detail.c_str());
    return 1;
}

// Fills the results with what the estimator needs: the covariance, the observation count or
// pairwise counts, the conditioning count and the variable names. The input is either a matrix of
// the page or a list of series. Failure is reported through the pending error, which Estimate
// tests right after the call.
void FactorAnalysis::PrepareCovariance(FactAnalysisTransfer& spec) {
    if (ErrorPending()) return;
    CovarSpecTran& covariance = spec.covariance;
    results.ResizeVariables(0, false);
    results.ResizeLoadings(0);
    results.Reset();
    // Estimate hands the counts to the estimator whenever their order is at least 1, so a matrix
    // from an earlier run must not remain when the new input has a single count.
    results.pairwiseCounts = PackedSymMatrix();
    // n is the count common to all pairs and stays NA when it is unknown or differs between pairs.
    // smallest is the lowest count, set when a count matrix was read or series were used.
    double n = NA, smallest = NA;
    if (covariance.statistic == CovarSpecTran::kUserMatrix) {
        const std::string name = UpperAscii(covariance.userMatrix);
        PackedSymMatrix s;
        if (!FindSymmetric(name, &s)) return;
        const int p = s.order;
        results.ResizeVariables(p, false);
        results.Reset();
        results.covariance.CopyFrom(s);
        results.AddNote("User matrix: " + name);
        std::string note;
        const std::string typed = covariance.observationsText;
        if (typed.empty()) {
            note = "User observations: Not specified";
        } else {
            // The text may be a numeric expression or the name of a matrix of counts. The number
            // is tried first.
            const double value = EvaluateExpressionAsNumber(UpperAscii(typed).c_str());
            if (!ErrorPending() && !IsMissing(value)) {
                n = value;
                note = "User observations: " + UpperAscii(typed);
                // An expression is shown with its value: "2*50" gives "User observations: 2*50 =
                // 100", while a typed "100" is not repeated.
                if (!IsPlainNumber(typed)) note += " = " + G12(value);
            } else {
                // Failing as a number is not yet an error here, so it is cleared before the text
                // is looked up as a matrix. The lookup would otherwise start with an error
                // pending.
                ClearError();
                PackedSymMatrix counts;
                if (!FindSymmetric(UpperAscii(typed), &counts)) return;
                // The counts are matched to the covariance element by element, so both matrices
                // need the same order.
                if (counts.order != p) {
                    SetErrorWithChars(kErrorSizeMismatch, "", "in user-specified observation matrix");
                    return;
                }
                if (counts.HasNA()) {
                    SetErrorWithChars(kErrorMissingValue, "", "in user-specified observation matrix");
                    return;
                }
                double largest = counts.data[0];
                smallest = counts.data[0];
                for (int64_t k = 0; k < counts.ElementCount(); ++k) {
                    if (counts.data[k] != std::floor(counts.data[k])) {
                        SetErrorWithChars(kErrorNotAllowed, "Non-integer numbers of observations are", "");
                        return;
                    }
                    smallest = std::min(smallest, counts.data[k]);
                    largest = std::max(largest, counts.data[k]);
                }
                // Equal counts collapse to one number: a matrix filled with 50 gives n = 50 and no
                // pairwise matrix. Counts from 48 to 50 are kept as a matrix, n stays NA and
                // smallest is 48.
                if (largest == smallest) n = smallest;
                else results.pairwiseCounts = counts.Clone();
                note = "User observation matrix: " + UpperAscii(typed);
            }
        }
        // The d.f. adjustment of a user matrix: its text, -1 when empty.
        int k = -1;
        // Text that cannot be evaluated, or gives a missing value, is ignored and leaves k at -1.
        // A fractional value is rounded down, so 2.7 becomes 2.
        if (!covariance.dfAdjustment.empty()) {
            const double value = EvaluateExpressionAsNumber(UpperAscii(covariance.dfAdjustment).c_str());
            if (ErrorPending()) ClearError();
            else if (!IsMissing(value)) k = static_cast<int>(std::floor(value));
        }
        // The stored count is never negative: the -1 for "nothing given" and negative input become
        // 0.
        results.conditioningCount = std::max(k, 0);
        if (!IsMissing(smallest)) {
            if (k > 0) note += " (d.f. adjustment: " + std::to_string(k) + ")";
            // With a count matrix the lowest count decides: if it is 48, an adjustment of 47 is
            // accepted and 48 is refused.
            if (k >= smallest) {
                SetError(kErrorInsufficientDegreesOfFreedom);
                return;
            }
        } else if (!IsMissing(n) && k >= n) {
            // Checked for a plain count too: no estimate rests on fewer than
            // one degree of freedom.
            SetError(kErrorInsufficientDegreesOfFreedom);
            return;
        }
        if (!note.empty()) results.AddNote(note);
        // Counts the names separated by blanks and fills up the rest by position: "X Y" for four
        // variables becomes "X Y V3 V4".
        if (!covariance.columnNamesText.empty()) {
            std::string names = UpperAscii(covariance.columnNamesText);
            int given = 0;
            for (size_t i = 0; i < names.size();) {
                while (i < names.size() && names[i] == ' ') ++i;
                if (i < names.size()) ++given;
                while (i < names.size() && names[i] != ' ') ++i;
            }
            for (int i = given; i < p; ++i) names += " V" + std::to_string(i + 1);
            results.hasVariableNames = true;
            results.variableNames = names;
        }
    } else {
        results.AddNote(std::string("Covariance Analysis: ") + covariance.GetMethodLabel() +
                        (covariance.method >= kCovarMethodKendall
                             ? ""
                             : covariance.statistic == CovarSpecTran::kCorrelation ? " Correlation" : " Covariance"));
        series_list list;
        list.AddItems(UpperAscii(spec.source).c_str(), false, true, kItemExpressions, false, nullptr);
        if (ErrorPending()) return;
        if (list.Count() == 0) {
            SetErrorWithChars(kErrorIllegalVariableList, "", "for covariance computation");
            return;
        }
        CovarResults covarianceResults;
        std::vector<std::string> lines;
        // The returned data set is owned here and released at the end of the branch. It is only
        // tested for null; the figures come from covarianceResults.
        std::unique_ptr<CovarDataSet> data(ComputeCovarianceOfGroup(covarianceResults, list, covariance, &lines));
        if (!data) {
            // A null result without an error still has to stop the estimation, so an internal
            // error is set for Estimate to find.
            if (!ErrorPending()) SetError(kErrorInternal);
            return;
        }
        const int p = list.Count();
        results.ResizeVariables(p, covariance.method < kCovarMethodKendall);
        results.Reset();
        std::string names;
        for (int i = 0; i < p; ++i) names += (i ? " " : "") + std::string(list.GetMemberName(i).c_str());
        results.hasVariableNames = true;
        results.variableNames = names;
        PackedSymMatrix s = covarianceResults.GetAnalysisBlock(covariance.GetBareStatisticCode(), covariance.GetAdjustFlags());
        // The block must cover exactly the listed series, because the names, means and counts
        // below are indexed by the same p positions.
        if (ErrorPending() || s.order != p) {
            if (!ErrorPending()) SetError(kErrorInternal);
            return;
        }
        results.covariance.CopyFrom(s);
        // The analysis variables follow the conditioning ones.
        const int offset = covarianceResults.m;
        // The size is tested because the reads start at the offset: with two conditioning
        // variables and p = 3, elements 2 to 4 are read, so at least five are needed.
        if (results.hasMoments && static_cast<int>(covarianceResults.means.size()) >= offset + p)
            for (int i = 0; i < p; ++i) {
                results.means[static_cast<size_t>(i)] = covarianceResults.means[static_cast<size_t>(offset + i)];
                results.variances[static_cast<size_t>(i)] = covarianceResults.variances[static_cast<size_t>(offset + i)];
            }
        // With pairwise counts n stays NA. The rows and columns of the conditioning variables are
        // cut off before the minimum is taken, so smallest refers to the analysis variables alone.
        if (covarianceResults.pairwiseCounts) {
            PackedSymMatrix all = covarianceResults.GetObservationMatrix();
            PackedSymMatrix block;
            all.GetBlock(offset, offset, block);
            results.pairwiseCounts = block.Clone();
            smallest = block.data[0];
            for (int64_t k = 0; k < block.ElementCount(); ++k) smallest = std::min(smallest, block.data[k]);
        } else {
            n = smallest = covarianceResults.observations;
        }
        const int position = covarianceResults.FindStatistic(covariance.GetBareStatisticCode());
        // A statistic that is not found has a negative position and gives a conditioning count of
        // 0.
        results.conditioningCount = position >= 0 ? covarianceResults.dfCount[static_cast<size_t>(position)] : 0;
        for (const std::string& line : lines) results.AddNote(line);
        if (covariance.dfCorrection && covariance.statistic == CovarSpecTran::kCovariance)
            results.AddNote("Degree-of-freedom corrected covariances");
    }
    results.observations = n;
    // The note appears when the counts differ between pairs. With one common count n is set, and
    // with a user matrix without observations smallest is missing too.
    if (IsMissing(n) && !IsMissing(smallest)) results.AddNote("Minimum pairwise obs: " + G12(smallest));
}

// Works from the stored text alone, in a fixed order: covariance, priors, number of factors,
// estimation, then the independence model used as the baseline of the fit.
void FactorAnalysis::Estimate() {
    if (ErrorPending()) return;
    // The method is read from the results here, before PrepareCovariance resets them, and is
    // written back after the estimator has run.
    FactAnalysisTransfer spec(source, options, sample, results.method);
    // Cleared before any work, so that a return on an error in the steps that follow leaves the
    // object marked as not estimated.
    estimated = 0;
    PrepareCovariance(spec);
    if (ErrorPending()) return;
    const int p = results.VariableCount();
    FactorEstimator estimator(results.covariance, results.observations,
                              results.pairwiseCounts.order >= 1 ? &results.pairwiseCounts : nullptr);
    if (ErrorPending()) return;
    const int method = spec.method;
    // These two methods start from full variances, so the prior chosen in the specification is not
    // used for them.
    if (method == kFactorPACE || method == kFactorPC) {
        estimator.SetFullVariancePriors(method);
    } else if (spec.prior != kPriorUser) {
        estimator.SetPriors(spec.prior, spec.GetPriorFraction());
    } else {
        const std::string name = UpperAscii(spec.priorUnique);
        nobject* found = FindPageObject(name.c_str(), 0);
        auto* vector = dynamic_cast<Matrix*>(found);
        if (!vector || vector->GetColumnCount() * vector->GetRowCount() == 0) {
            SetErrorWithChars(kErrorNotFound, name.c_str(), "or is the wrong type of object");
            return;
        }
        const int length = vector->GetColumnCount() * vector->GetRowCount();
        // A coefficient vector may be longer than needed, and its first p elements are used; a
        // shorter one is an error. Any other vector is passed on at its full length.
        if (found->GetTypeCode() == kTypeCoef && length < p) {
            SetErrorWithChars(kErrorTooFewCoefficients, "", ("in " + name).c_str());
            return;
        }
        RealVector values;
        if (!values.Allocate(found->GetTypeCode() == kTypeCoef ? p : length)) return;
        for (int i = 0; i < values.length; ++i)
            values[i] = vector->GetColumnCount() == 1 ? *vector->ElementAt(0, i) : *vector->ElementAt(i, 0);
        estimator.SetUserUniquenesses(values);
    }
    if (ErrorPending()) return;
    const int rule = spec.count.rule;
    // The seed stays at -1 for the rules that make no random draws.
    long long seed = -1;
    if (rule == kCountParallelMean || rule == kCountParallelQuantile) {
        // The seed drawn now stays with the object, so that estimating it
        // again repeats the same draws.
        spec.count.random.EnsureSeed(DrawRandomSeed);
        // spec is a local record, so the seed outlasts this call only once it is printed back into
        // the option texts.
        StoreSpecification(spec);
        seed = spec.count.random.GetSeed();
    }
    const int m = estimator.SelectFactorCount(rule, nullptr, spec.count.GetValue(), spec.covariance.dfCorrection != 0,
                                              spec.count.GetReplications(), spec.count.random.generator, seed,
                                              spec.count.unreduced != 0);
    // Zero factors is a valid outcome and is carried through below; only a negative count means
    // failure.
    if (ErrorPending() || m < 0) {
        if (!ErrorPending()) SetError(kErrorInternal);
        return;
    }
    results.AddNote("Number of factors: " + spec.count.Describe());
    // These priors depend on the number of factors, so they can be set only after the selection.
    if (spec.prior == kPriorPace && method != kFactorPACE && method != kFactorPC) estimator.SetPacePriors(m);
    if (ErrorPending()) return;
    results.ResizeLoadings(m);
    if (m >= 1) {
        std::string note = std::string("Prior communalities: ") + FactAnalysisTransfer::PriorLabel(spec.prior);
        if (spec.prior == kPriorFraction) note += " = " + spec.priorFraction;
        results.AddNote(note);
    }
    if (estimator.inverseReady && estimator.generalizedInverse)
        results.AddNote("Note: Calculations employ generalized inverse of covariance matrix");
    double objective = NA, criterion = NA;
    int iterations = -1;
    // An adjustment of 1 means that a row is not rescaled. The test for the rescaling note further
    // down measures the distance from these ones.
    results.rowAdjustment.Fill(1);
    const double tolerance = spec.iteration.GetConvergence();
    const int limit = spec.GetIterationLimit();
    const int status = estimator.Estimate(m, method, spec.rescale != 0, spec.heywood, tolerance, limit, &objective,
                                          &criterion, &iterations, &results.rowAdjustment);
    results.method = method;
    if (ErrorPending() || status < 0) {
        if (!ErrorPending()) SetError(kErrorInternal);
        return;
    }
    const bool iterative = method == kFactorML || method == kFactorGLS || method == kFactorULS;
    // Convergence is reported only where there was something to iterate: for the three iterative
    // methods, and for kFactorIPF when its limit allows at least two steps.
    if (m >= 1 && (iterative || (method == kFactorIPF && limit >= 2))) {
        // A Heywood solution, like missing convergence below, is not an error. The estimates are
        // kept and the note tells the user how they ended.
        if (status == kFactorHeywoodFinal || status == kFactorHeywoodLast) {
            results.AddNote(std::string("Heywood solution encountered - results are from ") +
                                (status == kFactorHeywoodFinal ? "final iteration" : "previous iteration"),
                            true);
        } else {
            // One text serves both outcomes, such as "Convergence achieved after 1 iteration" or
            // "Convergence not achieved after 25 iterations".
            results.AddNote(std::string("Convergence ") + (status != kFactorConverged ? "not " : "") +
                                "achieved after " + std::to_string(iterations) + " iteration" +
                                (iterations == 1 ? "" : "s"),
                            true);
            if (spec.iteration.showOptions) {
                char text[40];
                std::snprintf(text, sizeof text, "%.8g", tolerance);
                results.AddNote(std::string("Estimation settings: tol=") + text, true);
            }
        }
    }
    double deviation = 0;
    for (int i = 0; i < p; ++i) deviation += (results.rowAdjustment[i] - 1) * (results.rowAdjustment[i] - 1);
    // The threshold ignores rounding: one row off by 1e-7 adds 1e-14 and gives no note, while one
    // off by 1e-5 adds 1e-10 and does.
    if (deviation > 1e-12) results.AddNote("Estimates have been rescaled to match observed variances", true);
    estimated = 1;
    results.statistic = spec.covariance.statistic;
    results.covarianceMethod = spec.covariance.method;
    results.estimationTime = static_cast<int>(std::time(nullptr));
    results.initialUniqueness.CopyFrom(estimator.initialUniqueness);
    results.uniqueness.CopyFrom(estimator.uniqueness);
    // The range includes both ends, so m = 2 takes columns 0 and 1. With m = 0 it would end at -1,
    // hence the test.
    if (m >= 1) results.loadings.CopyFrom(estimator.loadings.ColumnSlice(IndexRange(0, m - 1)));
    double independence = NA;
    // The baseline is the model without common factors, measured with the objective that belongs
    // to the method so that the two values can be compared.
    if (m >= 1) {
        switch (method) {
            case kFactorML:
                // The inverse must be ready before MLObjective reads it on the next lines. The
                // variances serve as uniquenesses, with 0 factors.
                estimator.EnsureInverse();
                results.independenceUniqueness.CopyFrom(estimator.variances);
                independence = MLObjective(estimator.variances, estimator.inverse, 0, p);
                break;
            case kFactorGLS:
                independence = GLSIndependenceModel(results.independenceUniqueness, estimator.inverse);
                break;
            // No baseline is computed for this method, so the independence objective stays NA.
            case kFactorPACE: break;
            default: {
                results.independenceUniqueness.CopyFrom(estimator.variances);
                PackedSymMatrix diagonal;
                if (!diagonal.Allocate(p)) return;
                diagonal.Fill(0);
                // A diagonal matrix of the variances stands for variables without any covariance
                // between them, and is compared with the estimator's covariance matrix.
                for (int i = 0; i < p; ++i) *diagonal.At(i, i) = estimator.variances[i];
                independence = ULSObjective(diagonal, estimator.covariance);
            }
        }
    } else {
        // With no factors the estimated model is itself the independence model, so its objective
        // and uniquenesses are used for both.
        independence = objective;
        results.independenceUniqueness.CopyFrom(estimator.uniqueness);
    }
    results.objectives[0] = objective;
    results.objectives[1] = independence;
    // An error still pending here, for example from the baseline computation, withdraws the mark
    // set above.
    if (ErrorPending()) estimated = 0;
    else if (ObjectHeader* header = Header()) header->lastViewCode = kFactorViewOutput;
}

void FactorAnalysis::EstimateByProcedure(int methodCode, const std::string& arguments, const OptionList& list) {
    if (ErrorPending()) return;
    std::unique_ptr<FactorAnalysis> backup;
    // Only an object with estimates is backed up. One without them keeps the new specification
    // even when its estimation fails.
    if (estimated) {
        backup = std::make_unique<FactorAnalysis>();
        backup->CopyFrom(*this);
    }
    // Without arguments the procedure runs again on the stored input, with the method of the
    // command.
    const std::string text = arguments.empty() ? source : arguments;
    FactAnalysisTransfer spec(text.c_str(), &list, sample.empty() ? nullptr : sample.c_str());
    spec.SetMethod(methodCode);
    // The specification has to be stored before the estimation, because Estimate takes no record
    // and reads the object's own texts.
    if (spec.Validate(true)) {
        StoreSpecification(spec);
        Estimate();
    }
    if (ErrorPending() && backup) {
        // The error is saved and cleared before the object is put back, then set again, so the
        // caller sees why the new estimation failed while the old estimates are in place.
        const int code = ErrorCode();
        const vstring subject(CurrentError().subject), detail(CurrentError().detail);
        ClearError();
        CopyFrom(*backup);
        SetErrorWithText(code, subject, detail);
    }
}

int FactorAnalysis::GetParameterCount() {
    if (!estimated) {
        SetError(kErrorInternal);
        return 0;
    }
    return FactorParameterCount(results.FactorCount(), results.VariableCount());
}

// With p = 6 and m = 2 this is (16 - 8) / 2 = 4. The difference is always even, so the division
// loses nothing. Many factors on few variables give a negative number: p = 3 and m = 2 give -2.
int FactorAnalysis::GetDegreesOfFreedom() {
    const int p = results.VariableCount(), m = results.FactorCount();
    return ((p - m) * (p - m) - p - m) / 2;
}

// The copy is a new object handed to the caller. It carries the estimates as well as the
// specification, so an estimated object gives an estimated copy.
nobject* FactorAnalysis::Copy(const vstring& /*nameCommand*/) {
    if (ErrorPending()) return nullptr;
    auto* copy = new FactorAnalysis();
    copy->CopyFrom(*this);
    return copy;
}
