// The quantile process of a QREG equation and its two Wald tests: the
// re-estimation at a list of quantiles with the joint covariance of every
// quantile's coefficients, the slope equality test and the symmetric
// quantiles test, and their tables.
#pragma once

#include <string>
#include <vector>

#include "estimation/equation/quantile/quantile_bootstrap.h"
#include "estimation/equation/quantile/quantile_fit.h"

class Equation;
class Graph;
class Table;
class viewObject;
struct OptionList;

enum class QregProcessView { kProcess, kSlope, kSymmetry };

// The options of the three views.
struct QregProcessOptions {
    QregProcessView view = QregProcessView::kProcess;
    int output = 0;  // 0 table, 1 graph
    int choice = 0;  // 0 a number of quantiles, 1 a user list, 2 the equation's quantile only
    std::string userList;
    std::string numberText;
    std::string sizeText = ".95";
    bool interceptOnly = false;
    std::string saveNames[3];  // quantile vector, coefficient matrix, covariance matrix

    // The defaults of the view, the list from the argument text (choice 1
    // when it is not empty), then the option items: "n" (0 means the
    // equation's quantile only), "size" and "graph" for the process view,
    // "INCPT", "QUANTOUT", "COEFOUT", "COVOUT". Any other option is error
    // 1014 "is an unrecognized option for" with the option as subject and
    // the view's keyword as detail, and the result false.
    bool Init(QregProcessView kind, const std::string& arguments, const OptionList& options);
    // -1 for a user list, 0 for the equation's quantile only, else the number.
    int NumberOfQuantiles() const;
    double ConfidenceSize() const;
    // Error 1912 "Invalid specification" with the detail of the first
    // invalid choice; without raise, that detail in the status bar instead
    // ("Please enter a valid value " or "Please enter valid values ").
    bool Validate(bool raise = true) const;
};

// Sorts the list, drops values within 1e-8 of their predecessor and checks
// the rest: 711 for an empty list, 704 for a missing value, 1310 (subject
// "Quantile values") for one outside (0, 1).
bool ValidateQuantileList(std::vector<double>& list);

// The quantiles of the view for the equation's tau: checked, sorted and
// without repeats; 1325 for fewer than 2 (3 for the symmetry test), 631
// when k times their number exceeds 1000.
// A user list holds numbers and the names of the page's scalars, vectors
// and matrices.
bool BuildQuantileList(std::vector<double>& list, const QregProcessOptions& options, double tau, int k);

// The joint estimates: one fit per quantile, each from the previous one's
// estimates (the first from start); coefficients nq x k row-major and the
// joint covariance (nq k square, column-major, quantile-major order) by
// the settings' method. A quantile whose fit does not succeed gives error
// 53 ("for specification (tau=...)"); a user break ends with the break.
bool EstimateQuantileProcess(std::vector<double>& coefficients, std::vector<double>& covariance,
                             const std::vector<double>& taus, const std::vector<double>& start,
                             const QregProblem& problem, const QregSettings& settings,
                             const QregBootstrapSpec& bootstrap);

// R b = 0 with covariance V (columns of R as long as b): Rb, C = R V R' and
// W = Rb' C^-1 Rb with its chi-square probability on q d.f.; W and the
// probability are NA when C does not factor (tolerance 1e-12).
struct WaldResult {
    std::vector<double> rb, c;
    double statistic = 0.0, probability = 0.0;
};
WaldResult WaldTestOfRestrictions(const std::vector<double>& r, int q, const std::vector<double>& b,
                                  const std::vector<double>& v);

// The restriction matrices (q x nq k, row-major): consecutive quantiles'
// slopes equal, and b(tau) + b(1 - tau) - 2 b(0.5) = 0 for all
// coefficients or the intercept alone.
std::vector<double> SlopeRestrictions(int nq, int k, int interceptIndex, int* q);
std::vector<double> SymmetryRestrictions(int nq, int k, int interceptIndex, bool interceptOnly, int* q);

// The process as graphs, one per coefficient (members of one multiple
// graph when there are several): the estimates across the quantiles with
// the band of the confidence size (z = Qnorm((size + 1) / 2) standard
// errors either side), the quantile on the bottom axis from 0 to 1. The
// coefficients are nq x k row-major, the covariance nq k square; a missing
// variance leaves that quantile's band out. The caller owns the graph.
Graph* MakeQuantileProcessGraph(const std::vector<double>& taus, const std::vector<double>& coefficients,
                                const std::vector<double>& covariance, const std::vector<std::string>& labels,
                                double size);

// The views: a table or (the process view with "graph") a graph, or null
// with the error pending (186 without estimates, 77 for another method,
// 1308 without the intercept the test needs, and those above). From the
// menu, or with options that do not validate or no texts at all where a
// dialog may open, the options sheet is shown first (until its options
// validate); Cancel gives null with no error.
viewObject* ShowQuantileProcess(Equation& equation, const std::string& arguments, const OptionList& options,
                                bool fromMenu = false);
viewObject* TestQuantileSlopes(Equation& equation, const std::string& arguments, const OptionList& options,
                               bool fromMenu = false);
viewObject* TestQuantileSymmetry(Equation& equation, const std::string& arguments, const OptionList& options,
                                 bool fromMenu = false);

// The gradients view of a QREG equation: per coefficient the left and
// right partial derivatives of the (weighted) check-function objective,
// at the estimates of an estimated equation and at the coefficients'
// current values otherwise. Null with the error pending (29 without
// observations).
Table* ShowQregGradients(Equation& equation);
