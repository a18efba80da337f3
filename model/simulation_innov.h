// The innovation generator of a stochastic solve: a factor F of the
// innovation covariance (F F' = S on its numerically positive part), or the
// residuals a bootstrap draws from, and the draws of one repetition, all
// its periods at once.
#pragma once

#include <vector>

class RndGen;

class SimulationInnov {
public:
    // The factor of the n x n symmetric covariance (row-major, full): the
    // eigenvectors of the eigenvalues not below n x largest x 2.22e-16,
    // each scaled by the root of its eigenvalue. False with error 500
    // ("Matrix has rank 0") when none is left, or the decomposition's error.
    bool SetCovariance(const std::vector<double>& covariance, int n);
    // The bootstrap: row i of the n x m residuals (row-major) holds
    // counts[i] usable residuals first. Independent rows draw an index each
    // (a row with count 0 draws 0); otherwise one index of counts[0] per
    // period serves every row, so that the draws keep the residuals' cross
    // correlation.
    void SetResiduals(bool independent, int n, int m, const std::vector<int>& counts,
                      const std::vector<double>& residuals);
    bool IsBootstrap() const { return bootstrap_; }
    int Size() const { return n_; }
    int Rank() const { return r_; }
    // The draws of `periods` periods, column t the innovations of period t
    // (n x periods, column-major): r standard normal deviates per period in
    // the generator's order, multiplied by F in one matrix product; for the
    // bootstrap, uniform deviates per period choosing residuals,
    // floor(U count). Several repetitions follow one another in out, each
    // drawn as if alone (one product serves them all).
    void DrawRepetition(RndGen& generator, int periods, std::vector<double>& out, int repetitions = 1);

private:
    int n_ = 0;
    int r_ = 0;
    bool bootstrap_ = false;
    bool independent_ = false;
    int m_ = 0;
    std::vector<int> counts_;
    std::vector<double> residuals_;  // n x m, row-major
    std::vector<double> factor_;  // n x r, column-major
    std::vector<double> z_;
};

// The innovation covariance of residual rows: e (n x T, row-major, NA
// allowed) gives S(i,k) = sum over t of e_i e_k (pairs with a missing value
// left out) / max(c_i, c_k), c the count of each row's numbers, 0 when that
// maximum is below 2; only the diagonal when diagonal is set. Residuals are
// taken as mean zero: no mean is subtracted.
std::vector<double> InnovationCovariance(const std::vector<double>& residuals, int n, int periods, bool diagonal,
                                         std::vector<int>* counts);
