// The AR, SAR, MA and SMA error terms of one equation: their lag table with
// the seasonal products multiplied out, the values of the expanded slots,
// the AR and MA filters that turn structural residuals into innovations
// (with backcasting of the pre-sample MA innovations), and the inverted
// roots of the estimated polynomials.
#pragma once

#include <memory>
#include <vector>

// The inverted roots of the lag polynomials: rows 0/1 the real and
// imaginary parts of the AR roots, rows 2/3 of the MA roots, each row in
// decreasing order of real part. Each row holds exactly its roots: a root
// whose real part is 0 is a root like any other.
struct ArmaRootsTable {
    std::vector<double> rows[4];
};

class ARMAstruct {
public:
    // Terms, slots and coefficients alike: at most this many of each.
    static constexpr int kMaxSlots = 24;
    // Squared modulus of an inverted MA root beyond which backcasting is
    // switched off for an evaluation (the backward recursion would not
    // die out).
    static constexpr double kBackcastRootLimit = 0.995;

    // backcast 1: backcast the pre-sample MA innovations; 0: zero.
    explicit ARMAstruct(int backcast);
    std::unique_ptr<ARMAstruct> Clone() const;

    // lags: 100 ints, AR lags at 0-24, MA at 25-49, SAR at 50-74, SMA at
    // 75-99, each in the order written; k the coefficients before the ARMA
    // terms. Error 30 (false, nothing stored) for more than 24 terms or more
    // than 24 expanded slots. A part with only seasonal terms takes them as
    // its ordinary terms (no product slots).
    bool SetTerms(int nAR, int nMA, int nSAR, int nSMA, const int* lags, int k);
    // Rebuilds the product slots and the largest lags; returns the number
    // of ARMA coefficients (error 30 above 24).
    int ExpandSeasonalLags();
    // The value slots from the coefficient values: the given coefficients
    // and, for each seasonal term (outer) and ordinary term (inner), the AR
    // product -phi_j*Phi_i and the MA product +theta_j*Theta_i.
    void LoadLagPolynomials();
    // ar = 1, then -a at each lag; ma = 1, then +b; slots of one lag add.
    void BuildLagPolynomials(std::vector<double>& ar, std::vector<double>& ma);

    // out[r] = u[t] - sum_s a_s u[t - lag_s] for t = rows[r]; u is indexed
    // by observation and every lagged observation must be present.
    void ApplyARFilter(const double* u, const int* rows, int n, double* out) const;
    // The MA filter of n consecutive values x into out: e_t = x_t -
    // sum_s b_s e_(t - lag_s), with the pre-sample innovations backcast or
    // zero. work holds n + 2q doubles (q the largest MA lag), or is null
    // for a temporary one. Backcasting is switched off for this call when an
    // inverted MA root has squared modulus above 0.995 or the roots cannot
    // be computed. NA in the backward pass counts as 0; in the forward pass
    // it stays NA and reaches every later innovation it touches.
    void FilterMA(const double* x, int n, double* out, double* work);
    // The starting value of ARMA coefficient c: 0.01 for a seasonal term
    // beside ordinary ones of its part, else 0.0025 (small enough to leave
    // the regression's start in charge, away from 0 so that no derivative
    // starts identically zero).
    double StartingValue(int c) const;
    // Whether the latest FilterMA backcast, and whether it turned
    // backcasting off because the MA roots were too large.
    bool BackcastInEffect() const { return backcastInEffect_ != 0; }
    bool RootsTooLarge() const { return rootsTooLarge_; }

    // The coefficient values, AR (ordinary, then seasonal) then MA
    // (ordinary, then seasonal), as the equation orders them.
    std::vector<double> coefficients;

    int nAR() const { return nAR_; }
    int nSAR() const { return nSAR_; }
    int nMA() const { return nMA_; }
    int nSMA() const { return nSMA_; }
    int ArCoefficients() const { return nAR_ + nSAR_; }
    int MaCoefficients() const { return nMA_ + nSMA_; }
    int ArSlots() const { return maStart_; }
    int MaSlots() const { return slotCount_ - maStart_; }
    int TotalCoefficients() const { return ArCoefficients() + MaCoefficients(); }
    int LargestArLag() const { return largestAR_; }
    int LargestMaLag() const { return largestMA_; }
    int FirstCoefficient() const { return firstCoefficient_; }
    int Backcast() const { return backcast_; }
    // Slot s: its lag and its value; AR slots first, then MA slots.
    int Lag(int slot) const { return lags_[slot]; }
    double Value(int slot) const { return values_[slot]; }
    // The slot of the product of seasonal term i and ordinary term j of
    // the AR (or MA) part, -1 when there is none.
    int ProductSlot(bool ar, int seasonal, int ordinary) const;

private:
    friend bool ComputeArmaRoots(ARMAstruct& arma, bool maOnly, ArmaRootsTable& table);
    int lags_[kMaxSlots] = {};
    double values_[kMaxSlots] = {};
    int sarStart_ = 0, maStart_ = 0, smaStart_ = 0, slotCount_ = 0;
    int nMA_ = 0, nSMA_ = 0, nAR_ = 0, nSAR_ = 0;
    int largestAR_ = 0, largestMA_ = 0;
    int backcast_ = 1, backcastInEffect_ = 1;
    bool rootsTooLarge_ = false;
    int firstCoefficient_ = 0;
    std::vector<double> ownWork_;
};

// The inverted AR and MA roots (MA only: the MA rows alone) from the
// current coefficient values, each factor polynomial solved on its own.
// False with no error pending when they cannot be computed (a factor of
// degree 100 or more, a root search that fails): the caller shows no roots.
bool ComputeArmaRoots(ARMAstruct& arma, bool maOnly, ArmaRootsTable& table);
