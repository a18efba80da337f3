// The cointegrating relations of one rank normalised so that their first r
// columns form the identity, the matching adjustment coefficients, the
// residual covariance of the reduced-rank model and the asymptotic
// standard errors of both.
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/var/johansen/johansen_test.h"
#include "matrix/dense/dense_views.h"
#include "matrix/objects/object_linear_algebra.h"

namespace {

// The inverse of a small square row-major matrix; false with error 15.
bool Inverted(const VarMatrix& a, VarMatrix* out) {
    RealMatrix m;
    if (!m.Allocate(a.rows, a.rows)) return false;
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.rows; ++j) m(i, j) = a(i, j);
    if (!InvertGeneralInPlace(m)) return false;
    out->Reset(a.rows, a.rows);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.rows; ++j) (*out)(i, j) = m(i, j);
    return true;
}

}  // namespace

bool JohansenTest::NormalizeRank(int r, JohansenNormalized* out) {
    if (ErrorPending()) return false;
    if (r < 1 || r > k || vectors.rows < r) {
        SetErrorWithChars(kErrorInternal, "cointegration rank out of range", "");
        return false;
    }
    // beta~ = B1^-1 B over the first r vectors (rows).
    VarMatrix b1, b1Inverse;
    b1.Reset(r, r);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < r; ++j) b1(i, j) = vectors(i, j);
    if (!Inverted(b1, &b1Inverse)) return false;
    JohansenNormalized n;
    n.beta.Reset(r, p);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < p; ++j) {
            double sum = 0;
            for (int l = 0; l < r; ++l) sum += b1Inverse(i, l) * vectors(l, j);
            n.beta(i, j) = j < r ? (i == j ? 1.0 : 0.0) : sum;
        }
    // M = beta~ S11 beta~', alpha = S01 beta~' M^-1, Sigma = S00 - alpha M alpha'.
    VarMatrix m, mInverse, bs;
    bs.Reset(r, p);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < p; ++j) {
            double sum = 0;
            for (int l = 0; l < p; ++l) sum += n.beta(i, l) * S11(l, j);
            bs(i, j) = sum;
        }
    m.Reset(r, r);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < r; ++j) {
            double sum = 0;
            for (int l = 0; l < p; ++l) sum += bs(i, l) * n.beta(j, l);
            m(i, j) = sum;
        }
    if (!Inverted(m, &mInverse)) return false;
    VarMatrix s01b;
    s01b.Reset(k, r);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < r; ++j) {
            double sum = 0;
            for (int l = 0; l < p; ++l) sum += S10(l, i) * n.beta(j, l);
            s01b(i, j) = sum;
        }
    n.alpha.Reset(k, r);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < r; ++j) {
            double sum = 0;
            for (int l = 0; l < r; ++l) sum += s01b(i, l) * mInverse(l, j);
            n.alpha(i, j) = sum;
        }
    n.sigma.Reset(k, k);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            double sum = S00(i, j);
            for (int l = 0; l < r; ++l) sum -= n.alpha(i, l) * s01b(j, l);
            n.sigma(i, j) = sum;
        }
    // Var(alpha row i) = Sigma_ii M^-1 / T.
    n.alphaErrors.Reset(k, r);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < r; ++j) n.alphaErrors(i, j) = std::sqrt(n.sigma(i, i) * mInverse(j, j) / T);
    // Var(vec of the free part) = (T S11_22)^-1 kron (alpha' Sigma^-1 alpha)^-1.
    n.betaErrors.Reset(r, p);
    VarMatrix sigmaInverse, a, aInverse, s22, s22Inverse;
    if (!Inverted(n.sigma, &sigmaInverse)) return false;
    a.Reset(r, r);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < r; ++j) {
            double sum = 0;
            for (int u = 0; u < k; ++u)
                for (int v = 0; v < k; ++v) sum += n.alpha(u, i) * sigmaInverse(u, v) * n.alpha(v, j);
            a(i, j) = sum;
        }
    if (!Inverted(a, &aInverse)) return false;
    const int free = p - r;
    if (free > 0) {
        s22.Reset(free, free);
        for (int i = 0; i < free; ++i)
            for (int j = 0; j < free; ++j) s22(i, j) = T * S11(r + i, r + j);
        if (!Inverted(s22, &s22Inverse)) return false;
        for (int i = 0; i < r; ++i)
            for (int j = 0; j < free; ++j) n.betaErrors(i, r + j) = std::sqrt(s22Inverse(j, j) * aInverse(i, i));
    }
    n.logLikelihood = statistics.rows == 3 && statistics.columns == k + 1 ? statistics(2, k - r) : NA;
    *out = n;
    return true;
}
