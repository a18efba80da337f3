// The nearest-neighbour local regression engine: local weighted
// polynomials over windows of the k nearest abscissae (tricube distance
// weights, bisquare robustness passes, fits at points at least delta apart
// with linear interpolation between them), and the robust global
// polynomial that uses one window of every point without distance weights.
//
// order lists positions of x and y sorted by x; a window is a run of
// consecutive sorted positions. Vectors of unequal length are error 16; a
// range outside order, or an order longer than the data, error 33. Every
// routine returns at once while an error is pending.
#pragma once

#include <vector>

struct NeighbourWindow {
    int start = 0;
    int size = 0;
};

// The start of the k consecutive sorted positions nearest to x0 that hold
// sorted position i; on equal distances the window stays left.
int FindNeighbourWindow(const std::vector<double>& x, double x0, int k, const std::vector<int>& order, int i);
// That window widened by the points tied at its radius.
NeighbourWindow NeighbourWindowWithTies(const std::vector<double>& x, double x0, int k, const std::vector<int>& order,
                                        int i);
// The positions within floor(k / 2) - 1 of i on either side; k below 4
// (and so k = 1) gives the point alone.
NeighbourWindow SymmetricNeighbourWindow(int k, const std::vector<int>& order, int i);

// Fits one window by weighted least squares in powers of (x - x0), so that
// the fit at x0 is coef_0 and the moment matrix stays well conditioned far
// from the origin. Weights: the robustness weights, times the tricube of
// the distance over the window's radius with localWeighting (the
// robustness weights alone when the radius is 0). The highest powers are
// dropped while the centred cross products are near singular (pivot tests
// at 1e-12). coef (resized to d + 1) holds coef_0 and the kept slopes;
// coef_0 is NA when the weights sum to 0. Returns the number of
// coefficients estimated.
int LocalPolynomialFit(const std::vector<double>& y, std::vector<double>& coef, const std::vector<double>& x,
                       const std::vector<double>& robust, int d, bool localWeighting, double x0,
                       const std::vector<int>& order, int start, int count);
// Bisquare weights (1 - u^2)^2 of u = |residual| / s, s = 6 x the median
// absolute residual of the range (missing ones set aside); 0 where u >= 1
// or the residual is missing. Returns s; the weights are left alone when s
// is 0 or missing.
double BisquareRobustnessWeights(const std::vector<double>& residuals, std::vector<double>& robust,
                                 const std::vector<int>& order, int start, int count);
// With delta 0 returns count and leaves marks alone; else marks the first
// and last positions of the range and each position whose successor lies
// more than delta beyond the last marked abscissa, unmarks the others and
// returns the number marked.
int MarkDeltaPoints(const std::vector<double>& x, std::vector<unsigned char>& marks, double delta,
                    const std::vector<int>& order, int start, int count);
// Fills the unmarked positions by linear interpolation in x between the
// nearest marked ones before and after in sorted order; NA outside them.
// Between marked points of equal abscissa the earlier fit is kept.
void InterpolateUnmarked(std::vector<double>& fits, const std::vector<double>& x,
                         const std::vector<unsigned char>& marks, const std::vector<int>& order);

// Local fits at the marked positions (all positions when needAllFits, or
// when robustness passes need them, by interpolation), with `iterations`
// bisquare passes after the first. A pass whose residual scale is 0 (the
// fits already reproduce the data, as for a constant y) ends the passes
// and keeps its fits. A user break ends them, keeping the fits so far.
void LowessSmooth(const std::vector<double>& y, std::vector<double>& fits, const std::vector<double>& x,
                  const std::vector<int>& order, std::vector<unsigned char>& marks, int nMarked, bool needAllFits,
                  int d, int k, int iterations, bool localWeighting, bool symmetric);

// The global polynomial of degree d in raw powers of x with `iterations`
// bisquare passes (0: ordinary least squares); fits (optional) receives the
// fitted values. Returns the number of coefficients estimated.
int RobustPolynomialFit(const std::vector<double>& y, std::vector<double>& coef, const std::vector<double>& x, int d,
                        double x0, int iterations, const std::vector<int>& order, int start, int count,
                        std::vector<double>* fits);
int RobustPolynomialRegression(const std::vector<double>& y, std::vector<double>* fits, std::vector<double>& coef,
                               const std::vector<double>& x, int d, int iterations, const std::vector<int>& order);
