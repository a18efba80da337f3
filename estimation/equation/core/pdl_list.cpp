// Polynomial distributed lag terms, their regressors and lag distributions.
#include "estimation/equation/core/pdl_list.h"

#include <cmath>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

double PowerOf(double base, int exponent) { return exponent == 0 ? 1.0 : std::pow(base, exponent); }

}  // namespace

// With the near end tied, i is lag + 1, so i is 0 at lag -1 and, as powers start at 1, the
// polynomial vanishes there. Otherwise i is centred on lags / 2 in integer division: lags 4 gives
// i from -2 to 2.
double PdlTerm::Weight(int power, int lag) const {
    const int c0 = NearEnd() ? 0 : lags / 2;
    const int j0 = NearEnd() ? 1 : 0;
    const double i = lag + j0 - c0;
    double w = PowerOf(i, power);
    if (FarEnd()) {
        const double m = lags + 1 + j0 - c0;
        // Subtracting this share makes the weight zero at i = m, whatever the power. With lags 4,
        // degree 2 and constraint 2, m is 3, and power 1 at lag 4 (i = 2) gives 2 - 4 * 3 / 9 =
        // 0.667.
        w -= PowerOf(i, degree) * PowerOf(m, power) / PowerOf(m, degree);
    }
    return w;
}

void PDL_list::AddTerm(const std::string& series, int lags, int degree, int constraint) {
    if (degree < 1 || lags < 1) {
        SetError(kErrorIncompletePdl);
        return;
    }
    PdlTerm term;
    term.lags = static_cast<short>(lags);
    term.degree = static_cast<short>(degree);
    term.constraint = static_cast<short>(constraint);
    // The count must equal the number of powers from FirstPower to LastPower, since BuildVariables
    // makes one series per power and ComputeLagDistribution reads one coefficient per power.
    // Degree 3 gives 4 without a constraint, 3 with one end and 2 with both.
    term.coefficientCount = static_cast<short>(degree - (constraint == 3 ? 1 : 0) + (constraint < 1 ? 1 : 0));
    terms_.push_back(term);
    series_.push_back(series);
    coefficientCount_ += term.coefficientCount;
    lagTermCount_ += lags + 1;
}

void PDL_list::AddTermFromArgs(const std::vector<std::string>& arguments) {
    auto integer = [&](size_t i) { return i < arguments.size() ? std::atoi(arguments[i].c_str()) : 0; };
    AddTerm(arguments.empty() ? std::string() : arguments[0], integer(1), integer(2), integer(3));
}

std::string PDL_list::VariableName(int listFlag, int number) {
    return "PDL" + std::to_string(listFlag) + std::to_string(number);
}

std::vector<std::vector<double>> PDL_list::BuildVariables(int index, const std::vector<double>& x) const {
    const PdlTerm& term = terms_[static_cast<size_t>(index)];
    const int n = static_cast<int>(x.size());
    std::vector<std::vector<double>> variables;
    for (int j = term.FirstPower(); j <= term.LastPower(); ++j) {
        std::vector<double> z(static_cast<size_t>(n), NA);
        // The first lags observations stay NA because their lags would reach before the start of
        // x.
        for (int t = term.lags; t < n; ++t) {
            double sum = 0.0;
            bool present = true;
            for (int lag = 0; lag <= term.lags && present; ++lag) {
                const double value = x[static_cast<size_t>(t - lag)];
                if (IsMissing(value)) present = false;
                else sum += term.Weight(j, lag) * value;
            }
            if (present) z[static_cast<size_t>(t)] = sum;
        }
        variables.push_back(std::move(z));
    }
    return variables;
}

// Each lag coefficient is the weighted sum of the term's estimated coefficients. The terms must
// occupy consecutive positions in b and v, in list order, from the first variable position, which
// has to be set beforehand.
bool PDL_list::ComputeLagDistribution(const RealVector& b, const PackedSymMatrix& v,
                                      std::vector<double>& lagCoefficients, std::vector<double>& data) const {
    lagCoefficients.clear();
    data.clear();
    int first = firstVariablePosition_;
    for (const PdlTerm& term : terms_) {
        if (term.FarEnd()) {
            const int j0 = term.NearEnd() ? 1 : 0, c0 = term.NearEnd() ? 0 : term.lags / 2;
            // Weight divides by this same power, so it is tested before any weight of the term is
            // formed. On false, the output vectors may already hold the results of earlier terms.
            if (PowerOf(term.lags + 1 + j0 - c0, term.degree) == 0) {
                SetError(kErrorDivisionByZero);
                return false;
            }
        }
        const int count = term.coefficientCount, j0 = term.FirstPower();
        std::vector<double> summed(static_cast<size_t>(count), 0.0);
        auto standardError = [&](const std::vector<double>& a) {
            double s = 0.0;
            for (int p = 0; p < count; ++p)
                for (int q = 0; q < count; ++q)
                    s += a[static_cast<size_t>(p)] * a[static_cast<size_t>(q)] * v(first + p, first + q);
            // The quadratic form a'Va can fall just below zero by rounding, and the floor keeps
            // the root defined.
            return std::sqrt(std::fmax(0.0, s));
        };
        double sum = 0.0;
        for (int lag = 0; lag <= term.lags; ++lag) {
            std::vector<double> a(static_cast<size_t>(count));
            double beta = 0.0;
            for (int p = 0; p < count; ++p) {
                a[static_cast<size_t>(p)] = term.Weight(j0 + p, lag);
                beta += a[static_cast<size_t>(p)] * b[first + p];
                // The sum of the lags is itself linear in the coefficients, with these summed
                // weights, so its standard error takes in the covariances between lags. Adding up
                // the single standard errors would not.
                summed[static_cast<size_t>(p)] += a[static_cast<size_t>(p)];
            }
            lagCoefficients.push_back(beta);
            data.push_back(standardError(a));
            sum += beta;
        }
        data.push_back(sum);
        data.push_back(standardError(summed));
        first += count;
    }
    return true;
}
