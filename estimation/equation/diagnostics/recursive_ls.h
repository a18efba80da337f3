// Recursive least squares of an equation: the recursion on growing samples,
// its residual, CUSUM, CUSUM of squares, forecast-test and coefficient
// graphs, and the saved series (the RLS view).
#pragma once

#include <string>
#include <vector>

class Equation;
class Graph;
struct OptionList;

// What the recursion leaves, one entry per recursive observation (the rows
// after the initial window): the recursive residual w(t), its standard
// error s(t) and, when asked, the coefficients b(t) and their standard
// errors (k per observation, row-major).
struct RecursiveLSResult {
    std::vector<int> rows;        // page observations of the recursive residuals
    std::vector<double> residuals;
    std::vector<double> standardErrors;
    std::vector<double> coefficients;
    std::vector<double> coefficientErrors;
    int windowEnd = -1;           // index into the rows given of the window's last observation
};

// Runs the recursion over `rows` (ascending page observations) of the
// page-length columns (0 the dependent, then the k regressors). The first
// k rows form the initial window, which grows one row at a time while its
// moment matrix is near singular (a Cholesky pivot not above 1e-11 of its
// diagonal). With each further row t: f = P x, L = 1 / (1 + x'f),
// P = P - L f f', w = sqrt(L) (y - x'b), S = S + w^2, s = sqrt(S / (n - k)),
// b = b + (y - x'b) P x. False with error 15 when the rows end before the
// window is nonsingular, or with error 29 with fewer than k + 1 rows.
bool RunRecursiveLS(const std::vector<std::vector<double>>& columns, const std::vector<int>& rows, int k,
                    bool withCoefficients, RecursiveLSResult& result);

// The 5% CUSUM-of-squares band half-width c0 for N recursive residuals.
double CusumOfSquaresBand(int n);

// The graphs of the view, by their option letters R, Q, V, O, N and C.
enum class RlsMode { kNone, kResiduals, kCusum, kCusumSquares, kOneStep, kNStep, kCoefficients };

// What one graph plots over the page observations first..last: 3 series
// (4 for the forecast tests), one value per observation of the span, and
// which observations are points of the graph.
struct RlsGraphColumns {
    int first = 0;
    int last = 0;
    std::vector<std::vector<double>> columns;
    std::vector<unsigned char> included;
};
// Fills `data` (first and last set by the caller) from the recursive rows
// from `start` on: residuals w, -2s, +2s; CUSUM W, -c, +c; CUSUM of squares
// Q, m - c0, m + c0; coefficient h's b, b - 2 se, b + 2 se; the forecast
// tests' probability (NA above 0.15), w, +2s, -2s, from the fit's sum of
// squared residuals, observation count and coefficient count. A point
// without a residual is NA in every series.
void FillRlsGraphColumns(RlsMode mode, const RecursiveLSResult& result, size_t start, int coefficient, int k,
                         double ssr, double observations, double coefficientCount, RlsGraphColumns& data);

// The RLS view: the option letters R, Q, V, O, N, C (C takes the
// coefficient names of `arguments`, all when empty) and S to save; a graph
// owned by the caller, or null with the error pending (402 for equations
// other than unweighted least squares by list without ARMA terms, 80 in a
// program without a letter) or without one when the dialog was cancelled.
// Without a letter the dialog asks for the graph when the command may open
// it or `fromMenu` is set (the window's View menu).
Graph* ShowRecursiveLS(Equation& eq, const OptionList& options, const std::string& arguments, bool fromMenu = false);
