// The auxiliary regressions of the residual tests (heteroskedasticity,
// serial correlation): least squares of a transform of an equation's
// residuals on terms built from page-length columns, fitted straight from
// blocked cross products so that no design matrix of the whole sample is
// ever held, and returned as an estimated untitled equation whose standard
// output shows the regression under the names of its terms.
//
// The columns that the terms read (the squared residuals, their lags, the
// regressors or gradients) belong to the caller for the one test; they are
// no objects of the page, so nothing is left behind on any path.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Equation;

// One regressor: the product of its factor columns, each read `lag`
// observations back (a constant when there are no factors). With
// zeroMissing a lag before the first row or a missing lagged value reads 0
// (and an interior missing value is reported), else the row is left out.
struct AuxiliaryTerm {
    std::string label;
    std::vector<int> factors;
    int lag = 0;
    bool zeroMissing = false;
};

struct AuxiliaryRegression {
    // Page-length columns; column 0 is the dependent variable.
    std::vector<std::vector<double>> columns;
    std::string dependentName;
    // The regressors in coefficient order; a constant term first.
    std::vector<AuxiliaryTerm> terms;
    // The page observations a row may come from, in order (the base
    // estimation rows); a row is used when every value it needs is a number.
    std::vector<int> candidateRows;
    // Collinear terms are dropped (with the note of the test), else a
    // singular cross-product matrix is error 15.
    bool dropCollinear = true;
    // The text of the coefficient names ("C(1) C(2) ..." when empty).
    std::string coefficientNames;
    // The sample text the output describes the rows against.
    std::string sampleText;
    // Weighted least squares: a weight per page observation multiplying the
    // whole row (dependent and terms); a row with a missing weight is left
    // out. Empty: no weights. The statistics are then those of a weighted
    // estimation, with the unweighted set beside them.
    std::vector<double> rowWeights;
};

struct AuxiliaryResult {
    std::unique_ptr<Equation> equation;
    int droppedTerms = 0;
    // A lagged value inside the rows was missing and read as zero.
    bool interiorMissing = false;
    // Per kept term its index in the specification's terms.
    std::vector<int> keptTerms;
    // The auxiliary residuals by page observation (NA off the rows), the
    // weighted ones of a weighted fit.
    std::vector<double> residuals;
};

// Fits the regression. False with the error pending: 29 with no more rows
// than coefficients, 15 for a singular set without dropCollinear.
bool FitAuxiliaryRegression(const AuxiliaryRegression& spec, AuxiliaryResult& result);

// What the residual tests read of an estimated least-squares equation, by
// page observation: its residuals (NA off the estimation rows), the
// derivatives of its specification with respect to each coefficient (the
// regressors themselves for a linear specification), the estimation rows
// and the labels of the coefficients' regressors.
struct ResidualTestData {
    std::vector<double> residuals;
    std::vector<std::vector<double>> derivatives;
    std::vector<int> rows;
    std::vector<std::string> labels;
    // A list specification without ARMA terms: the derivatives are the
    // regressors as the list names them.
    bool linearList = false;
    // The position of the constant among the coefficients, -1 without one.
    int constantIndex = -1;
    // A weighted estimation's weights, as its rows are multiplied by them,
    // by page observation (NA off the rows); empty without weights.
    std::vector<double> weights;
    // Whether the equation has a constant among its coefficients (for a
    // list with ARMA terms its derivative need not be constant).
    bool hasConstant = false;
    // A list with ARMA terms: the derivatives are those of the innovations
    // in every coefficient, ARMA ones included, and the list's regressors
    // themselves (without C) are kept apart with their labels.
    bool armaList = false;
    std::vector<std::vector<double>> listRegressors;
    std::vector<std::string> listLabels;
};
// False with the error pending.
bool ReadResidualTestData(Equation& eq, ResidualTestData& data);
// The weight series an equation's options name (WEIGHT=, else W=), upper
// case; empty without one.
std::string WeightSeriesName(const Equation& eq);
// Whether a specification text has ARMA terms (AR, SAR, MA, SMA) and
// whether it has moving-average ones.
bool SpecificationHasArmaTerms(const std::string& specification, bool* movingAverage);
