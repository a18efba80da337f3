// The ARMA term structure: lag table, seasonal expansion, AR and MA
// filters with backcasting, and the inverted roots of the polynomials.
#include "estimation/equation/arma/arma_struct.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/complex_arithmetic.h"

// Keeps the terms of an ARMA model as slots of lags and values, and uses them to filter series,
// expand the polynomials and find inverted roots. SetTerms comes first: it lays out the slots and
// sizes the coefficients. The slots run AR, seasonal AR, their products, then MA, seasonal MA and
// their products, and the loops rely on that order. Values derive from the coefficients, so
// LoadLagPolynomials must run between a change of coefficients and ApplyARFilter. The backcast
// setting is kept as asked, apart from what the last FilterMA really did.
ARMAstruct::ARMAstruct(int backcast) : backcast_(backcast), backcastInEffect_(backcast) {}

std::unique_ptr<ARMAstruct> ARMAstruct::Clone() const { return std::make_unique<ARMAstruct>(*this); }

// The array lags holds blocks of 25: AR from 0, MA from 25, seasonal AR from 50 and seasonal MA
// from 75. Too many terms are refused before any member is written, so the earlier structure
// remains. Success sets the coefficients to zero.
bool ARMAstruct::SetTerms(int nAR, int nMA, int nSAR, int nSMA, const int* lags, int k) {
    assert(lags && nAR >= 0 && nMA >= 0 && nSAR >= 0 && nSMA >= 0);
    if (ErrorPending()) return false;
    // One AR term at lag 1 and one seasonal term at lag 4 need 3 slots, for the lags 1, 4 and 5.
    const long arSlots = nAR + nSAR + static_cast<long>(nAR) * nSAR;
    const long maSlots = nMA + nSMA + static_cast<long>(nMA) * nSMA;
    // One rule for terms, slots and coefficients: at most 24 of each, so
    // the value slots (and the 25-element coefficient vectors of the text
    // form) are never written past their end.
    if (nAR + nMA + nSAR + nSMA > kMaxSlots || arSlots + maSlots > kMaxSlots) {
        SetTooManyArmaTermsError(kMaxSlots);
        return false;
    }
    // A part with only seasonal terms has no products: its seasonal terms
    // are its ordinary ones.
    const int* arLags = lags;
    const int* sarLags = lags + 50;
    const int* maLags = lags + 25;
    const int* smaLags = lags + 75;
    // The slot counts taken above still hold after this move: no ordinary and 2 seasonal terms
    // make 2 slots either way.
    if (nAR == 0) {
        nAR = nSAR;
        nSAR = 0;
        arLags = sarLags;
    }
    if (nMA == 0) {
        nMA = nSMA;
        nSMA = 0;
        maLags = smaLags;
    }
    nAR_ = nAR;
    nSAR_ = nSAR;
    nMA_ = nMA;
    nSMA_ = nSMA;
    maStart_ = static_cast<int>(arSlots);
    sarStart_ = nAR_;
    smaStart_ = maStart_ + nMA_;
    std::copy(arLags, arLags + nAR_, lags_);
    std::copy(sarLags, sarLags + nSAR_, lags_ + sarStart_);
    std::copy(maLags, maLags + nMA_, lags_ + maStart_);
    std::copy(smaLags, smaLags + nSMA_, lags_ + smaStart_);
    firstCoefficient_ = k;
    const int total = ExpandSeasonalLags();
    if (ErrorPending()) return false;
    coefficients.assign(static_cast<size_t>(total), 0.0);
    return true;
}

// The order of the products, seasonal outside and ordinary inside, must match LoadLagPolynomials
// and ProductSlot, or values would meet the wrong lags. AR lags 1 and 2 with seasonal lag 12 give
// 13 and 14.
int ARMAstruct::ExpandSeasonalLags() {
    if (ErrorPending()) return 0;
    int slot = nAR_ + nSAR_;
    for (int i = 0; i < nSAR_; ++i)
        for (int j = 0; j < nAR_; ++j) lags_[slot++] = lags_[j] + lags_[sarStart_ + i];
    assert(slot == maStart_);
    slot = maStart_ + nMA_ + nSMA_;
    for (int i = 0; i < nSMA_; ++i)
        for (int j = 0; j < nMA_; ++j) lags_[slot++] = lags_[maStart_ + j] + lags_[smaStart_ + i];
    slotCount_ = slot;
    // The products count too, so these are the degrees of the full polynomials; a part without
    // terms has 0.
    largestAR_ = largestMA_ = 0;
    for (int s = 0; s < maStart_; ++s) largestAR_ = std::max(largestAR_, lags_[s]);
    for (int s = maStart_; s < slotCount_; ++s) largestMA_ = std::max(largestMA_, lags_[s]);
    const int total = TotalCoefficients();
    if (total > kMaxSlots) SetTooManyArmaTermsError(kMaxSlots);
    return total;
}

// Coefficients are counted AR, seasonal AR, MA, seasonal MA. With one of each, 0 and 2 start at
// 0.0025, 1 and 3 at 0.01. A part with only seasonal terms was stored as ordinary and starts at
// 0.0025.
double ARMAstruct::StartingValue(int c) const {
    const bool seasonal = (c >= nAR_ && c < ArCoefficients()) || c >= ArCoefficients() + nMA_;
    return seasonal ? 0.01 : 0.0025;
}

// Indexes count from 0, and -1 means that there is no such product. With two AR terms and one
// seasonal, seasonal 0 and ordinary 1 give slot 4.
int ARMAstruct::ProductSlot(bool ar, int seasonal, int ordinary) const {
    if (ar) return seasonal < nSAR_ && ordinary < nAR_ ? nAR_ + nSAR_ + seasonal * nAR_ + ordinary : -1;
    return seasonal < nSMA_ && ordinary < nMA_ ? maStart_ + nMA_ + nSMA_ + seasonal * nMA_ + ordinary : -1;
}

void ARMAstruct::LoadLagPolynomials() {
    if (coefficients.empty() || ErrorPending()) return;
    const int arCoefs = ArCoefficients();
    int slot = 0;
    for (int c = 0; c < arCoefs; ++c) values_[slot++] = coefficients[static_cast<size_t>(c)];
    // The AR factors have the form 1 - a L. (1 - 0.5 L)(1 - 0.4 L^4) contains +0.2 L^5, which is
    // held as -0.2 because the filter subtracts the values. MA factors have plus signs, so their
    // products keep theirs.
    for (int i = 0; i < nSAR_; ++i)
        for (int j = 0; j < nAR_; ++j) values_[slot++] = -(values_[j] * values_[sarStart_ + i]);
    for (int c = 0; c < MaCoefficients(); ++c) values_[slot++] = coefficients[static_cast<size_t>(arCoefs + c)];
    for (int i = 0; i < nSMA_; ++i)
        for (int j = 0; j < nMA_; ++j) values_[slot++] = values_[maStart_ + j] * values_[smaStart_ + i];
}

void ARMAstruct::BuildLagPolynomials(std::vector<double>& ar, std::vector<double>& ma) {
    ExpandSeasonalLags();
    LoadLagPolynomials();
    ar.assign(static_cast<size_t>(largestAR_ + 1), 0.0);
    ma.assign(static_cast<size_t>(largestMA_ + 1), 0.0);
    ar[0] = ma[0] = 1.0;
    // Slots that share a lag must add up: AR lags 1 and 5 with seasonal lag 4 put a product on lag
    // 5 as well.
    for (int s = 0; s < maStart_; ++s) ar[static_cast<size_t>(lags_[s])] -= values_[s];
    for (int s = maStart_; s < slotCount_; ++s) ma[static_cast<size_t>(lags_[s])] += values_[s];
}

// Lags count back in u, not in the list of rows, so u must reach largestAR_ elements before each
// listed position. Results are packed into out in the order of the list.
void ARMAstruct::ApplyARFilter(const double* u, const int* rows, int n, double* out) const {
    for (int r = 0; r < n; ++r) {
        const int t = rows[r];
        double v = u[t];
        for (int s = 0; s < maStart_; ++s) v -= values_[s] * u[t - lags_[s]];
        out[r] = v;
    }
}

// Writes the n innovations of x to out. A caller's work buffer must hold n elements plus twice the
// largest MA lag; null uses the object's own, which grows as needed.
void ARMAstruct::FilterMA(const double* x, int n, double* out, double* work) {
    backcastInEffect_ = backcast_;
    rootsTooLarge_ = false;
    const int q = largestMA_;
    if (backcast_) {
        ArmaRootsTable table;
        // This call also loads the values, even when no roots are found, so only the other branch
        // loads them itself.
        if (n > 0 && ComputeArmaRoots(*this, true, table)) {
            for (size_t i = 0; i < table.rows[2].size(); ++i) {
                const double re = table.rows[2][i], im = table.rows[3][i];
                // The squared modulus is compared. Large inverted roots make the recursions grow
                // rather than die out, so backcasting is dropped for this call while the setting
                // stays.
                if (re * re + im * im > kBackcastRootLimit) {
                    backcastInEffect_ = 0;
                    rootsTooLarge_ = true;
                }
            }
        } else {
            ClearError();
            backcastInEffect_ = 0;
        }
    } else {
        LoadLagPolynomials();
    }
    const size_t length = static_cast<size_t>(n) + 2 * static_cast<size_t>(q);
    if (!work) {
        if (ownWork_.size() < length) ownWork_.resize(length);
        work = ownWork_.data();
    }
    // w[-q .. -1] the pre-sample innovations, w[0 .. n-1] the sample.
    std::fill(work, work + length, 0.0);
    double* w = work + q;
    const int first = maStart_, last = slotCount_;
    // With x = 2, 2 and one MA value 0.5 at lag 1, the backward innovations are 1 and 2, the
    // backcast is 0.5, and the final innovations are 1.75 and 1.125. Without backcasting they
    // would be 2 and 1.
    if (backcastInEffect_) {
        // Backward innovations of the reversed process, zero beyond the end.
        for (int t = n - 1; t >= 0; --t) {
            double u = x[t];
            for (int s = first; s < last; ++s) {
                const int at = t + lags_[s];
                if (at < n) u -= values_[s] * w[at];
            }
            // A gap counts as zero, so it does not spread back over the earlier periods.
            w[t] = IsMissing(u) ? 0.0 : u;
        }
        // The series backcast before the sample from them.
        for (int t = -1; t >= -q; --t) {
            double v = 0.0;
            for (int s = first; s < last; ++s)
                if (t + lags_[s] >= 0) v += values_[s] * w[t + lags_[s]];
            w[t] = v;
        }
        // The pre-sample innovations of the backcast series.
        for (int t = -q; t <= -1; ++t) {
            double v = w[t];
            for (int s = first; s < last; ++s)
                if (t - lags_[s] >= -q) v -= values_[s] * w[t - lags_[s]];
            w[t] = v;
        }
        if (ErrorPending()) {
            ClearError();
            std::fill(work, w, 0.0);
            backcastInEffect_ = 0;
        }
    }
    // Overwrites the backward innovations in rising order, so each lag finds a final innovation or
    // a pre-sample one, which is zero without backcasting.
    for (int t = 0; t < n; ++t) {
        double e = x[t];
        for (int s = first; s < last; ++s) e -= values_[s] * w[t - lags_[s]];
        w[t] = e;
        out[t] = e;
    }
}

namespace {

// Inverts the roots of 1 + sum c_l z^l (degree d) into the row pair,
// keeping the rows in decreasing order of real part (a tie goes before).
bool AppendPolynomialRoots(std::vector<ComplexValue>& c, int degree, std::vector<double>& re, std::vector<double>& im) {
    if (degree == 0) return true;
    if (degree >= 100) {
        SetError(kErrorPolynomialDegree);
        return false;
    }
    c[0] = ComplexValue{1.0, 0.0};
    std::vector<ComplexValue> roots(static_cast<size_t>(degree));
    if (!PolynomialRoots(c.data(), degree, roots.data(), true)) return false;
    for (const ComplexValue& z : roots) {
        // The factor 1 - 0.5 z has the root 2 and gives 0.5. A zero root has no reciprocal and is
        // entered as NA.
        ComplexValue inverse{NA, NA};
        if (z.re != 0 || z.im != 0) ComplexReciprocal(z, &inverse);
        size_t at = 0;
        while (at < re.size() && re[at] > inverse.re) ++at;
        re.insert(re.begin() + static_cast<ptrdiff_t>(at), inverse.re);
        im.insert(im.begin() + static_cast<ptrdiff_t>(at), inverse.im);
    }
    // The next factor adds its terms into the same array and must find zeros.
    std::fill(c.begin(), c.end(), ComplexValue{});
    return !ErrorPending();
}

}  // namespace

// Ordinary and seasonal factors are solved apart, as the roots of a product are those of its
// factors, and are merged into one ordered row pair. Rows 0 and 1 take the real and imaginary AR
// parts, 2 and 3 the MA parts. On false the rows are empty and no error is left pending.
bool ComputeArmaRoots(ARMAstruct& arma, bool maOnly, ArmaRootsTable& table) {
    for (auto& row : table.rows) row.clear();
    arma.LoadLagPolynomials();
    std::vector<ComplexValue> c(static_cast<size_t>(std::max(arma.largestAR_, arma.largestMA_) + 1));
    // One factor: sign * value at each of its lags.
    auto factor = [&](int from, int count, double sign, int row) {
        int degree = 0;
        for (int s = from; s < from + count; ++s) {
            c[static_cast<size_t>(arma.lags_[s])].re += sign * arma.values_[s];
            degree = std::max(degree, arma.lags_[s]);
        }
        return AppendPolynomialRoots(c, degree, table.rows[row], table.rows[row + 1]);
    };
    bool ok = true;
    if (!maOnly && arma.ArCoefficients() > 0) {
        ok = factor(0, arma.nAR_, -1.0, 0);
        if (ok && arma.nSAR_ > 0) ok = factor(arma.sarStart_, arma.nSAR_, -1.0, 0);
    }
    if (ok && arma.MaCoefficients() > 0) {
        ok = factor(arma.maStart_, arma.nMA_, 1.0, 2);
        if (ok && arma.nSMA_ > 0) ok = factor(arma.smaStart_, arma.nSMA_, 1.0, 2);
    }
    if (!ok || ErrorPending()) {
        ClearError();
        for (auto& row : table.rows) row.clear();
        return false;
    }
    return true;
}
