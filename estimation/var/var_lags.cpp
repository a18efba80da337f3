// Lag texts of VARs, and the companion and long-run matrices.
#include "estimation/var/var_lags.h"

#include <cstdlib>
#include <sstream>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/packed_factorisations.h"

namespace {

// Extraction skips whitespace, so blanks, tabs and line breaks all separate words and no word
// comes back empty. WordValue relies on that when it reads word[0].
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Decimal digits with an optional sign; anything else reads as 0.
int WordValue(const std::string& word) {
    // A lone sign has no digits after it and reads as 0, while "-2" reads as -2. ParseLagPairs
    // rejects both as a first lag.
    size_t at = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (at >= word.size()) return 0;
    for (size_t i = at; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return 0;
    return static_cast<int>(std::strtol(word.c_str(), nullptr, 10));
}

}  // namespace

// Either output pointer may be null. Both outputs are emptied first and filled only after the
// whole text has passed, so a failure at a later pair leaves no partial result behind.
bool ParseLagPairs(const std::string& text, std::vector<int>* pairs, std::vector<int>* lags) {
    if (pairs) pairs->clear();
    if (lags) lags->clear();
    if (ErrorPending()) return false;
    const std::vector<std::string> words = Words(text);
    if (words.empty()) {
        SetError(kErrorIllegalLag);
        return false;
    }
    // This must come before the parity check, because "0" alone is an odd count. The comparison is
    // on the text, so "00" does not match and goes on to the pair rules.
    if (words[0] == "0") return true;
    if (words.size() % 2 != 0) {
        SetError(kErrorIllegalLag);
        return false;
    }
    std::vector<int> readPairs, readLags;
    // Starting from 0 makes the first lag at least 1, which also turns away words that read as 0.
    // For "1 2 2 3" the second pair starts at 2, not beyond 2, and is refused.
    int previousLast = 0;
    for (size_t i = 0; i < words.size(); i += 2) {
        const int first = WordValue(words[i]), last = WordValue(words[i + 1]);
        if (last < first || first <= previousLast) {
            SetError(kErrorIllegalLag);
            return false;
        }
        readPairs.push_back(first);
        readPairs.push_back(last);
        for (int lag = first; lag <= last; ++lag) readLags.push_back(lag);
        previousLast = last;
    }
    if (pairs) *pairs = std::move(readPairs);
    if (lags) *lags = std::move(readLags);
    return true;
}

// The text is not validated here: words are copied as typed, an unpaired last word is dropped, and
// an empty text gives an empty string.
std::string FormatLagIntervals(const std::string& text) {
    const std::vector<std::string> words = Words(text);
    if (!words.empty() && words[0] == "0") return "No lags";
    std::string out;
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        if (!out.empty()) out += ", ";
        out += words[i] + " to " + words[i + 1];
    }
    return out;
}

std::vector<double> CompanionMatrix(const VarLagLayout& layout) {
    const size_t k = static_cast<size_t>(layout.k);
    const size_t p = static_cast<size_t>(layout.MaximumLag());
    const size_t n = k * p;
    std::vector<double> a(n * n, 0.0);
    for (size_t l = 0; l < layout.lags.size(); ++l) {
        // Lag p fills the k columns from (p - 1) k. With k = 2 and lags 1 and 3, n is 6, lag 3
        // starts at column 4, and columns 2 and 3 stay zero. The order n comes from the last lag
        // entry, so the entries must be ascending.
        const size_t block = static_cast<size_t>(layout.lags[l] - 1) * k;
        for (size_t e = 0; e < k; ++e)
            for (size_t v = 0; v < k; ++v)
                a[e * n + block + v] = layout.At(static_cast<int>(e), static_cast<int>(v), static_cast<int>(l));
    }
    // The identity below the first k rows moves each lag down one place.
    for (size_t i = k; i < n; ++i) a[i * n + (i - k)] = 1.0;
    return a;
}

std::vector<double> LongRunMatrix(const VarLagLayout& layout) {
    const size_t k = static_cast<size_t>(layout.k);
    std::vector<double> a(k * k, 0.0);
    for (size_t e = 0; e < k; ++e) {
        // Without lags the identity is the result. The sum runs over lag entries, so the lag
        // numbers themselves play no part.
        a[e * k + e] = 1.0;
        for (size_t l = 0; l < layout.lags.size(); ++l)
            for (size_t v = 0; v < k; ++v)
                a[e * k + v] -= layout.At(static_cast<int>(e), static_cast<int>(v), static_cast<int>(l));
    }
    return a;
}

bool CompanionRoots(const std::vector<double>& matrix, int n, std::vector<double>* real, std::vector<double>* imaginary) {
    real->clear();
    imaginary->clear();
    if (ErrorPending()) return false;
    // Order 0 is what CompanionMatrix yields without lags. It succeeds with no roots.
    if (n <= 0) return true;
    RealMatrix a;
    RealVector re, im;
    if (!a.Allocate(n, n) || !re.Allocate(n) || !im.Allocate(n)) return false;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a(i, j) = matrix[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)];
    const int info = GeneralEigenvalues(re, im, a);
    if (info != 0) {
        SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return false;
    }
    // The roots keep the order in which GeneralEigenvalues returned them; nothing is sorted here.
    for (int i = 0; i < n; ++i) {
        real->push_back(re[i]);
        imaginary->push_back(im[i]);
    }
    return true;
}

double DeterminantOf(const std::vector<double>& a, int n) {
    if (n <= 0) return NA;
    std::vector<double> lu(a);
    std::vector<int> pivots(static_cast<size_t>(n));
    int info = 0;
    // LAPACK reads the array by columns and so factors the transpose, whose determinant is the
    // same. It overwrites its input, hence the copy.
    dgetrf_(&n, &n, lu.data(), &n, pivots.data(), &info);
    // A positive info means an exactly zero pivot. The factors are still complete and the product
    // below comes out as 0, so only a negative info gives NA.
    if (info < 0) return NA;
    double determinant = 1.0;
    for (int i = 0; i < n; ++i) {
        determinant *= lu[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(i)];
        // Pivots count from 1, and each one off its own place is a row swap that flips the sign.
        // For the rows (0, 1) and (1, 0) the pivots are 2, 2: one swap, determinant -1.
        if (pivots[static_cast<size_t>(i)] != i + 1) determinant = -determinant;
    }
    return determinant;
}

double InverseQuadraticForm(const std::vector<double>& a, int n, const std::vector<double>& b) {
    PackedSymMatrix factor;
    RealVector x;
    if (n <= 0 || !factor.Allocate(n) || !x.Allocate(n)) return NA;
    // Only the lower triangle of a is read.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *factor.At(i, j) = a[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)];
    if (PackedCholeskyWithTolerance(factor, 0, false, 1e-11) != 0) return NA;
    for (int i = 0; i < n; ++i) x[i] = b[static_cast<size_t>(i)];
    // With A = L L', solving L x = b makes x'x equal to b' A^-1 b. For A = 4 and b = 6, L is 2, x
    // is 3 and the sum is 9.
    PackedLowerSolve(x, factor);
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += x[i] * x[i];
    return sum;
}

std::vector<double> VecLevelsCoefficients(int k, int m, int r, const std::vector<int>& differences,
                                          const double* coefficients, const double* beta, int betaColumns) {
    const size_t K = static_cast<size_t>(k), M = static_cast<size_t>(m), L = differences.size();
    const size_t P = differences.empty() ? 0 : static_cast<size_t>(differences.back());
    const size_t width = K * (P + 1);
    std::vector<double> a(K * width, 0.0);
    for (size_t e = 0; e < K; ++e)
        for (size_t v = 0; v < K; ++v) {
            double pi = 0;
            // A null beta drops the error correction part, but r still shifts the columns of the
            // differences below.
            for (size_t j = 0; j < static_cast<size_t>(r) && beta; ++j)
                pi += coefficients[e * M + j] * beta[j * static_cast<size_t>(betaColumns) + v];
            double* block = &a[e * width + v * (P + 1)];
            block[0] += (e == v ? 1.0 : 0.0) + pi;
            for (size_t l = 0; l < L; ++l) {
                const size_t p = static_cast<size_t>(differences[l]);
                const double g = coefficients[e * M + static_cast<size_t>(r) + v * L + l];
                // A difference at lag p is level p minus level p + 1. With pi = -0.2 and g = 0.5
                // at lag 1, an own variable gets 1.3 and -0.5. Neighbouring differences share a
                // slot, so the terms accumulate.
                block[p - 1] += g;
                block[p] -= g;
            }
        }
    return a;
}
