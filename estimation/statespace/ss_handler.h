// SSHandler, the work of one computation on a state-space object: it
// compiles the specification into the model structure, sets the estimation
// sample, reads the signal data, owns the Kalman filter and smoother, sets
// their initial conditions, and drives the maximum-likelihood estimation
// through the shared iterative optimiser.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "estimation/equation/core/iterative_optimizer.h"
#include "expr/symbolic/math_expr.h"

class Graph;
class StateSpace;
class SSModelStructure;
class SSKalmanFilter;
class SSKalmanSmoother;
class SSSystemDerivatives;
class workfile;

class SSHandler : public OptimizerClient {
public:
    // Builds the whole handler (ss_compiler.cpp); on failure the error is
    // pending and the handler is unusable. noData: every signal missing,
    // so that the filter projects (dynamic forecasts).
    SSHandler(StateSpace& object, bool noData);
    // The same over the page observations firstObs .. lastObs in place of
    // the object's sample text (forecasts).
    SSHandler(StateSpace& object, bool noData, int firstObs, int lastObs);
    ~SSHandler() override;
    SSHandler(const SSHandler&) = delete;
    SSHandler& operator=(const SSHandler&) = delete;

    bool Ready() const { return ready_; }

    // --- OptimizerClient ------------------------------------------------------------------
    std::vector<double*> Parameters() override { return coefficients_; }
    void ReportMessage(const std::string& text) override;

    // --- likelihood and estimation (ss_estimation.cpp) -------------------------------------
    // The initial conditions handed to the filter: the user's priors where
    // given, else the model's default (stationary where it can be).
    void ApplyInitialConditions();
    double LogLikelihood(std::vector<double>* contributions);
    // Per-observation numeric derivatives (T x k, observation-major).
    bool GradientsByObservation(std::vector<double>& dest, bool zeroNA);
    // The same by the filter's derivative recursions over the symbolic
    // derivatives of the system (ss_kalman_score.h), at the current
    // coefficients. False when the model does not allow them (a cell
    // without a derivative, one undefined here, user priors with a diffuse
    // state) or the filter fails; the error is then cleared unless it is a
    // break, so that the numeric derivatives can take over.
    bool AnalyticGradientsByObservation(std::vector<double>& dest);
    // Whether the model's cells all have symbolic derivatives.
    bool HasAnalyticGradients() const;
    void Estimate();

    // --- graphs (ss_graph_views.cpp); the caller has applied the initial
    // conditions with the estimates in the coefficients --------------------
    // The output and its standard-error companion (when it has one) in one
    // engine run, each T x stride by observation; the prefix and label of
    // its graph titles. 1 with a companion, 0 without, -1 with error 500
    // for a bit without a graph.
    int ComputeOutputPair(uint32_t bit, bool smoother, std::vector<double>* values, std::vector<double>* companion,
                          int* stride, std::string* prefix, std::string* label);
    // For each signal the one-step-ahead actual, predicted and standardized
    // residual graph: one graph for one signal, else a multiple graph of
    // them. The first d observations of a page are left out for d diffuse
    // priors. Null with the error pending.
    Graph* MakeActualFittedGraph();
    // The graph of one output for every signal or every state (the kind
    // the bit belongs to), with its band of two standard errors.
    Graph* MakeSeriesGraph(uint32_t bit, bool smoother);

    // --- parts ---------------------------------------------------------------------------------
    StateSpace& object;
    int n = 0, m = 0, k = 0;
    int first = 0;         // the sample's first page observation
    int observations = 0;  // T
    workfile* page = nullptr;
    std::vector<double> data;  // n x T, observation t at t x n
    std::unique_ptr<SSModelStructure> model;
    std::unique_ptr<SSKalmanFilter> filter;
    std::unique_ptr<SSKalmanSmoother> smoother;
    // The system's derivatives by coefficient (null without coefficients).
    std::unique_ptr<SSSystemDerivatives> derivatives;
    std::vector<double> initialMean, initialVariance;
    std::vector<double*> coefficients_;
    IterativeOptimizer* optimizer = nullptr;
    // Per signal, the symbols its right side and variance cells read.
    std::vector<std::vector<std::string>> signalSymbols;
    std::vector<double> coefficientCovariance;

private:
    void CompileSpecification();
    void AnalyseEquations();
    void BuildSystemMatrices();
    void SetEstimationSample();
    void LoadSignalData();
    void SetInitialStateFromPriors();
    void StoreResults();
    void ReportHeader();
    void ComputeSignalStatistics();
    void NumericDerivative(int index, bool fast, std::vector<double>& out, std::vector<double>& c0,
                           std::vector<double>& c1, std::vector<double>& c2, bool zeroNA);
    void FillGradient(BorderedMatrix& matrix);
    bool InitialConditionDerivatives(std::vector<double>& da0, std::vector<double>& dP0);

    bool ready_ = false;
    bool noData_ = false;
    mathsymtable table_ = nullptr;
    // Compilation intermediates.
    std::vector<std::string> states_, laggedStates_, signalVariables_, stateSeries_, signalSeries_;
    std::vector<std::string> errorLoadings_;  // (n + m) x r texts
    std::vector<std::string> errorCovariance_;  // r x r texts
    int errorCount_ = 0;
    std::vector<double> priorMean_, priorVariance_;
    bool hasPriorMean_ = false, hasPriorVariance_ = false;
    bool prepared_ = false;
    int rangeFirst_ = -1, rangeLast_ = -1;
};

// The estimates put into the coefficient objects for the life of one
// computation at the estimates, the coefficients' own values restored
// afterwards (a pending error is left as it is).
class SSEstimatesInCoefficients {
public:
    SSEstimatesInCoefficients(const StateSpace& ss, SSHandler& handler);
    ~SSEstimatesInCoefficients();
    SSEstimatesInCoefficients(const SSEstimatesInCoefficients&) = delete;
    SSEstimatesInCoefficients& operator=(const SSEstimatesInCoefficients&) = delete;

private:
    std::vector<double*> slots_;
    std::vector<double> saved_;
};

