// The text of an auto-specified state-space model: signal equations with
// fixed coefficients, states for recursive and stochastic coefficients and
// for an ARMA error, then the state equations and, with named errors, the
// variance and covariance lines.
#include "estimation/statespace/ss_autospec.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "estimation/statespace/ss_specification.h"
#include "estimation/statespace/state_space.h"

namespace {

// A record of word lists and variance choices is turned into specification text by a writer that
// hands out coefficient, state and error numbers as it goes. The signal lines are written first,
// then the state lines, which count the states again in the same order, and last the variance
// lines when errors are named. The text depends on this order, since numbers are never looked up
// but only counted. Order texts are read by the function here: a text that is empty, missing or
// below 1 gives 0, and others are rounded, so 1.5 gives 2.
int Order(const std::string& text) {
    const std::string trimmed = TrimSpecText(text);
    if (trimmed.empty()) return 0;
    const double value = EvaluateExpressionAsNumber(trimmed.c_str());
    ClearError();
    return IsMissing(value) || value < 1 ? 0 : static_cast<int>(std::floor(value + 0.5));
}

// The values are those stored in the variance fields of the record, which are compared with them
// directly.
enum Kind { kIdentity = 0, kCommonDiagonal = 1, kDiagonal = 2, kUnrestricted = 3 };

// The counters are not reset, so a Writer serves a single Generate call. It holds a reference to
// the record, which must outlive it.
class Writer {
public:
    explicit Writer(const SSAutoSpecRecord& r) : r_(r) {
        // Covariance lines refer to errors by name, so an unrestricted block or a covariance
        // between the blocks switches all errors to names. Otherwise the variances are written
        // inline.
        named_ = r.signalVariance == kUnrestricted || r.stateVariance == kUnrestricted || r.covariance != 0;
    }

    // Each call uses up the next number, so the order of calls decides the numbering. With
    // basename "c" and the counter at 4, both flags give "[var = exp(c(4))]"; the exponential
    // keeps the variance positive whatever value the coefficient takes.
    std::string Coefficient(bool exp = false, bool var = false) {
        std::string text = r_.basename + "(" + std::to_string(coefficient_++) + ")";
        if (exp) text = "exp(" + text + ")";
        if (var) text = "[var = " + text + "]";
        return text;
    }
    std::string ErrorName() { return "[ename = e" + std::to_string(error_++) + "]"; }
    static std::string State(int j) { return "sv" + std::to_string(j); }

    // " + " after the first term, then the coefficient times the regressor;
    // a constant regressor leaves the coefficient alone.
    static void Term(std::string& line, bool& first, const std::string& coefficient, const std::string& regressor) {
        if (!first) line += " + ";
        first = false;
        const bool constant = regressor.empty() || regressor == "c" || regressor == "C";
        // The empty coefficient is tested first, so a state name or an error term passed as the
        // regressor is written as it stands.
        if (coefficient.empty()) line += regressor;
        else if (constant) line += coefficient;
        else line += coefficient + "*" + regressor;
    }

    // The error of a signal (signal true) or stochastic state.
    std::string Error(bool signal) {
        const int kind = signal ? r_.signalVariance : r_.stateVariance;
        if (named_) {
            (signal ? signalErrors_ : stateErrors_)++;
            // The variance is left to the @evar lines, which rely on the two counts to tell signal
            // errors from state errors.
            return ErrorName();
        }
        if (kind == kIdentity) return "[var = 1]";
        std::string& first = signal ? firstSignal_ : firstState_;
        // With a common diagonal the first text is reused, so all errors of the block share one
        // coefficient. With a diagonal each call makes a new one.
        if (first.empty() || kind != kCommonDiagonal) {
            const std::string made = Coefficient(true, true);
            if (first.empty()) first = made;
            return made;
        }
        return first;
    }

    std::string Generate() {
        const std::vector<std::string> dependents = SplitSpecWords(r_.dependents), fixed = SplitSpecWords(r_.fixedRegressors),
                                       recursive = SplitSpecWords(r_.recursiveRegressors), mean = SplitSpecWords(r_.constantMean),
                                       ar1 = SplitSpecWords(r_.ar1), walk = SplitSpecWords(r_.randomWalk), drift = SplitSpecWords(r_.randomWalkDrift);
        const int p = r_.GetAROrder(), q = r_.GetMAOrder(), L = r_.GetStateLagCount();
        const bool arma = p > 0 || q > 0;
        std::vector<std::string> lines;
        int state = 1;
        for (const std::string& y : dependents) {
            std::string line = "@signal " + y + " = ";
            bool first = true;
            for (const std::string& x : fixed) Term(line, first, Coefficient(), x);
            for (const std::vector<std::string>* list : {&recursive, &mean, &ar1, &walk, &drift})
                for (const std::string& x : *list) Term(line, first, State(state++), x);
            if (arma) {
                // The ARMA error is the first state of a block of L plus q weighted lags. L is at
                // least q + 1, so State(a + q) stays inside the block. With p = 1, q = 1 and no
                // regressors the line ends "sv1 + c(1)*sv2".
                const int a = state;
                Term(line, first, "", State(a));
                for (int i = 1; i <= q; ++i) Term(line, first, Coefficient(), State(a + i));
                state += L;
            } else {
                Term(line, first, "", Error(true));
            }
            lines.push_back(line);
        }
        lines.emplace_back();
        // The state count starts again, and the loops below must visit the lists in the order of
        // the signal pass. Otherwise a state would get the equation of another regressor.
        state = 1;
        for (size_t d = 0; d < dependents.size(); ++d) {
            for (size_t i = 0; i < recursive.size(); ++i, ++state)
                lines.push_back("@state " + State(state) + " = " + State(state) + "(-1)");
            for (size_t i = 0; i < mean.size(); ++i, ++state) {
                // The error is made in a statement of its own because the operands of + have no
                // fixed order of evaluation. Here the variance coefficient is numbered before the
                // mean.
                const std::string error = Error(false);
                lines.push_back("@state " + State(state) + " = " + Coefficient() + " + " + error);
            }
            for (size_t i = 0; i < ar1.size(); ++i, ++state) {
                const std::string error = Error(false);
                // Level and slope are separate statements for the same reason: the level gets the
                // lower number.
                const std::string level = Coefficient();
                const std::string slope = Coefficient();
                lines.push_back("@state " + State(state) + " = " + level + " + " + slope + "*" + State(state) + "(-1)" +
                                " + " + error);
            }
            for (size_t i = 0; i < walk.size(); ++i, ++state) {
                const std::string error = Error(false);
                lines.push_back("@state " + State(state) + " = " + State(state) + "(-1)" + " + " + error);
            }
            for (size_t i = 0; i < drift.size(); ++i, ++state) {
                const std::string error = Error(false);
                lines.push_back("@state " + State(state) + " = " + Coefficient() + " + " + State(state) + "(-1)" +
                                " + " + error);
            }
            if (arma) {
                const int a = state;
                const std::string error = Error(false);
                std::string line = "@state " + State(a) + " = ";
                bool first = true;
                // The autoregression runs over the lags held in the block. Continuing the example
                // with p = 1, q = 1 and diagonal variances, the error takes c(2) and the line is
                // "@state sv1 = c(3)*sv1(-1) + [var = exp(c(2))]".
                for (int i = 0; i < p; ++i) Term(line, first, Coefficient(), State(a + i) + "(-1)");
                Term(line, first, "", error);
                lines.push_back(line);
                // The other states of the block shift the first one along, each being its
                // predecessor one period earlier: "@state sv2 = sv1(-1)".
                for (int i = 1; i < L; ++i)
                    lines.push_back("@state " + State(a + i) + " = " + State(a + i - 1) + "(-1)");
                state += L;
            }
        }
        if (named_) {
            lines.emplace_back();
            const int total = signalErrors_ + stateErrors_;
            std::string firstSignalVariance, firstStateVariance;
            for (int i = 1; i <= total; ++i) {
                // Signal errors were named before the state errors, so the numbers up to
                // signalErrors_ belong to signals. With an ARMA error the signals have none and
                // the numbering starts with the states.
                const bool signal = i <= signalErrors_;
                const int kind = signal ? r_.signalVariance : r_.stateVariance;
                std::string& firstOfBlock = signal ? firstSignalVariance : firstStateVariance;
                std::string variance;
                if (kind == kIdentity) variance = "1";
                else if (firstOfBlock.empty() || kind != kCommonDiagonal) variance = "exp(" + Coefficient() + ")";
                else variance = firstOfBlock;
                if (firstOfBlock.empty()) firstOfBlock = variance;
                const std::string ei = "e" + std::to_string(i);
                lines.push_back("@evar var(" + ei + ") = " + variance);
                // Pairs are visited with j above i, so a covariance is written once: three errors
                // give (1, 2), (1, 3) and (2, 3).
                for (int j = i + 1; j <= total; ++j) {
                    const bool signalJ = j <= signalErrors_;
                    bool covaried;
                    if (signal && signalJ) covaried = r_.signalVariance == kUnrestricted || r_.covariance != 0;
                    else if (signal) covaried = r_.covariance != 0 || r_.stateVariance == kUnrestricted;
                    else covaried = r_.stateVariance == kUnrestricted;
                    if (covaried)
                        lines.push_back("@evar cov(" + ei + ", e" + std::to_string(j) + ") = " + Coefficient());
                }
            }
        }
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }

private:
    const SSAutoSpecRecord& r_;
    bool named_ = false;
    int coefficient_ = 1, error_ = 1;
    int signalErrors_ = 0, stateErrors_ = 0;
    std::string firstSignal_, firstState_;
};

}  // namespace

int SSAutoSpecRecord::GetAROrder() const { return Order(arOrder); }
int SSAutoSpecRecord::GetMAOrder() const { return Order(maOrder); }

int SSAutoSpecRecord::GetStateLagCount() const {
    const int p = GetAROrder(), q = GetMAOrder();
    if (p <= 0 && q <= 0) return 0;
    // The block must hold p lags for the autoregression and the current value plus q lags for the
    // moving average: p = 3, q = 1 gives 3, and p = 0, q = 2 gives 3.
    return std::max(p, q + 1);
}

std::string GenerateAutoSpecificationText(const SSAutoSpecRecord& record) { return Writer(record).Generate(); }

// With an error already pending neither the estimates nor the text are touched.
void StateSpace::GenerateAutoSpecification(const SSAutoSpecRecord& record) {
    if (ErrorPending()) return;
    ClearEstimates();
    text = GenerateAutoSpecificationText(record);
}

int StateSpace::AutoSpecify() {
    if (ErrorPending() || !HasDialog("Auto-Specification")) return 0;
    // A fresh record with the defaults for every run.
    SSAutoSpecRecord record;
    SSAutoSpecSheetRecord sheet(record);
    sheet.object = this;
    // Any answer other than OK leaves the object as it was, since the pages edit the local record.
    if (RunSheet("Auto-Specification", sheet) != kDialogOk) return 0;
    GenerateAutoSpecification(record);
    return ErrorPending() ? 0 : 1;
}
