// The lag text of a VAR (pairs of first and last lags) read into lag
// numbers and written back for display, and the matrices built from the
// lag coefficients of an estimated VAR: the long-run matrix and the
// companion matrix whose eigenvalues are the inverse AR roots.
#pragma once

#include <string>
#include <vector>

// The lag text "1 2 4 4" gives the pairs (1, 2), (4, 4) and the lags 1, 2,
// 4. A first word "0" gives no lags whatever follows. Words that are not
// numbers read as 0. Error 28 "Illegal lag specification" (false, outputs
// emptied) for an empty text, an odd count, a pair whose last lag is below
// its first, or a pair that does not start beyond the previous pair's end.
bool ParseLagPairs(const std::string& text, std::vector<int>* pairs, std::vector<int>* lags);

// "No lags" when the first word is "0", else every pair as "first to last",
// the pairs joined by ", ".
std::string FormatLagIntervals(const std::string& text);

// The coefficients of a VAR as the estimation lays them out: k equations
// (rows) by m regressors, row-major; the coefficient of variable v at lag
// entry l is column offset + v L + l for L lag entries.
struct VarLagLayout {
    int k = 0;
    int m = 0;
    int offset = 0;              // the error-correction terms of a VEC come first
    std::vector<int> lags;       // the lag number of each entry, ascending
    const double* coefficients = nullptr;

    double At(int equation, int variable, int entry) const {
        const size_t column = static_cast<size_t>(offset) + static_cast<size_t>(variable) * lags.size() +
                              static_cast<size_t>(entry);
        return coefficients[static_cast<size_t>(equation) * static_cast<size_t>(m) + column];
    }
    int MaximumLag() const { return lags.empty() ? 0 : lags.back(); }
};

// The companion matrix [[A_1 ... A_P], [I 0 ...], ...] of order k P,
// row-major, with A_p = 0 for lags not listed (A_p(e, v) is the coefficient
// of variable v at lag p in equation e). Empty without lags.
std::vector<double> CompanionMatrix(const VarLagLayout& layout);

// I - A_1 - ... - A_L, k x k row-major (row = equation).
std::vector<double> LongRunMatrix(const VarLagLayout& layout);

// The eigenvalues of a square row-major matrix of order n, ordered by
// decreasing modulus: false (error 122 with detail " (Eigenvalue
// Decomposition)") when they cannot be computed.
bool CompanionRoots(const std::vector<double>& matrix, int n, std::vector<double>* real, std::vector<double>* imaginary);

// The determinant of a square row-major matrix of order n by LU; NA when
// it cannot be factored.
double DeterminantOf(const std::vector<double>& a, int n);
// b' A^-1 b for the symmetric positive definite A of order n (row-major)
// through its Cholesky factor (relative pivot tolerance 1e-11); NA when A
// is not positive definite.
double InverseQuadraticForm(const std::vector<double>& a, int n, const std::vector<double>& b);

// The VAR in levels that an estimated VEC implies, k x k (P + 1)
// row-major in the variable-major layout of lags 1 .. P + 1 (variable v at
// lag q in column v (P + 1) + q - 1). The VEC's coefficients are k x m with
// the r error correction terms first and then the lagged differences of
// the lag entries `differences` (largest P); beta is r x betaColumns, its
// first k columns the endogenous levels. With Pi = alpha beta' and Gamma_q
// the coefficients of the difference at lag q (0 for lags not listed):
// A_1 = I + Pi + Gamma_1, A_q = Gamma_q - Gamma_(q-1), A_(P+1) = -Gamma_P.
std::vector<double> VecLevelsCoefficients(int k, int m, int r, const std::vector<int>& differences,
                                          const double* coefficients, const double* beta, int betaColumns);
