// Polynomial distributed lags: the terms PDL(series, lags, degree,
// constraint) of a list specification, the constructed regressors that
// replace them, and the lag coefficients recovered after estimation.
#pragma once

#include <string>
#include <vector>

#include "matrix/dense/dense_views.h"

// One term. Constraint 1 forces the polynomial to zero at lag -1 (near
// end), 2 or more at lag lags + 1 (far end), 3 both; below 1 none.
struct PdlTerm {
    short lags = 0;
    short degree = 0;
    short constraint = 0;
    // The number of constructed regressors: p + 1 without a constraint, p
    // with one end, p - 1 with both.
    short coefficientCount = 0;

    bool NearEnd() const { return constraint == 1 || constraint == 3; }
    bool FarEnd() const { return constraint >= 2; }
    int FirstPower() const { return NearEnd() ? 1 : 0; }
    int LastPower() const { return FarEnd() ? degree - 1 : degree; }
    // w_j(L) = i^j with i = L + j0 - c0, less i^p M^j / M^p with a far-end
    // constraint (0^0 is 1).
    double Weight(int power, int lag) const;
};

class PDL_list {
public:
    // Error 71 when lags or degree is below 1; nothing is counted then.
    void AddTerm(const std::string& series, int lags, int degree, int constraint);
    // The integer values of the 2nd to 4th arguments (missing ones read 0).
    void AddTermFromArgs(const std::vector<std::string>& arguments);

    int TermCount() const { return static_cast<int>(terms_.size()); }
    const PdlTerm& Term(int i) const { return terms_[static_cast<size_t>(i)]; }
    const std::string& Series(int i) const { return series_[static_cast<size_t>(i)]; }
    int CoefficientCount() const { return coefficientCount_; }
    int LagTermCount() const { return lagTermCount_; }
    int FirstVariablePosition() const { return firstVariablePosition_; }
    void SetFirstVariablePosition(int position) { firstVariablePosition_ = position; }

    // The constructed series of term i over a page of observations: one
    // vector per power, z_j(t) = sum over L of w_j(L) x(t - L) where x is
    // present at every lag 0..lags, NA elsewhere. x holds the term's series
    // over the page (NA for missing).
    std::vector<std::vector<double>> BuildVariables(int term, const std::vector<double>& x) const;
    // "PDL" + list flag + running number: PDL01, PDL02, ... for regressors.
    static std::string VariableName(int listFlag, int number);

    // After estimation: for each term the lag coefficients, their standard
    // errors, the sum of lags and its standard error from the estimated
    // coefficients b and covariance V of the whole regression. The lag
    // coefficients go to lagCoefficients in term and lag order; data
    // receives, per term, the standard error of each lag followed by the
    // sum and its standard error.
    bool ComputeLagDistribution(const RealVector& b, const PackedSymMatrix& v, std::vector<double>& lagCoefficients,
                                std::vector<double>& data) const;

private:
    std::vector<PdlTerm> terms_;
    std::vector<std::string> series_;
    int coefficientCount_ = 0;
    int lagTermCount_ = 0;
    int firstVariablePosition_ = 0;
};
