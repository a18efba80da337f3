// SolverModel, what a model solver needs of its model: the equations at
// one observation, their variables' values, the per-variable answers of
// the active scenario, the block structure and the sinks for the message
// log and the trace table. The models implement it; the solvers hold none
// of the model's objects themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "expr/solvers/block_decomposition.h"
#include "expr/solvers/sparse_jacobian.h"

// The block structure a model keeps for its solvers: the solution order
// (position p holds an equation index), the first position of each block
// followed by the total, the feedback count of each block (0: recursive)
// and the sparse Jacobian of the simultaneous blocks, rows and columns in
// block order.
struct ModelBlockStructure {
    std::vector<int> order;
    std::vector<int> blockStarts;
    std::vector<int> feedbackCounts;
    int blockCount = 0;
    std::unique_ptr<SparseJacobian> jacobian;
    // The model's analytic derivatives have been put into the Jacobian.
    bool analyticBuilt = false;
};

// The structure of a model from its incidence (own variables kept; the
// feedback reduction skips them): decomposition, the block-ordered
// incidence, and the Jacobian holding the diagonal blocks of the
// simultaneous blocks. selfLoops (one flag per equation, or null) marks
// the equations that read their own variable in the period solved
// (u = 0.5*u + 1): each such equation that would stand in a recursive run
// becomes a simultaneous block of its own with itself as the feedback
// variable, since one evaluation does not satisfy it.
std::unique_ptr<ModelBlockStructure> AnalyzeBlockStructure(const ModelIncidence& incidence,
                                                           const std::vector<char>* selfLoops = nullptr);

// The trace table of traced variables: a grid of text and number cells.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    // Empties the table to rows x columns of blank cells.
    virtual void Reset(int rows, int columns) = 0;
    virtual int RowCount() = 0;
    virtual void AddRows(int rows) = 0;
    virtual void SetText(int row, int column, const std::string& text) = 0;
    virtual void SetNumber(int row, int column, double value) = 0;
};

class SolverModel {
public:
    virtual ~SolverModel() = default;

    virtual int EquationCount() = 0;
    // The block structure, analysed on first call; null with an error.
    virtual ModelBlockStructure* BlockStructure() = 0;
    // Puts the analytic derivatives the model has into the structure's
    // Jacobian (once); false with an error pending.
    virtual bool BuildAnalyticJacobian(ModelBlockStructure& /*structure*/) { return true; }

    // Equation i is normalised on variable i. The variable's values, one
    // per page observation.
    virtual double* VariableData(int i) = 0;
    virtual int ObservationCount() = 0;
    virtual std::string VariableName(int i) = 0;
    virtual std::string EquationText(int i) = 0;
    // Whether equation i must be solved numerically for its variable (it is
    // not written with the variable alone on the left).
    virtual bool IsImplicit(int i) = 0;
    // Binds equation i (and its implicit form "left-(right)", compiled on
    // first need, with implicitForm) for evaluation; false with an error.
    virtual bool PrepareEquation(int i, bool implicitForm) = 0;
    // The bounds-checking (checked) or fast evaluator for equation i and its
    // implicit form.
    virtual void SelectEvaluators(int i, bool checked) = 0;
    // The longest lag (negative or 0) and the longest lead of equation i.
    virtual void LagRange(int i, int* smallestLag, int* largestLead) = 0;
    // Whether obs + offset is an observation of the page, in obs's
    // cross-section.
    virtual bool InPage(int obs, int offset) = 0;
    // Equation i's value at obs: the new value of its variable for an
    // explicit equation.
    virtual double Evaluate(int i, int obs) = 0;
    // The implicit form left - (right) of equation i at obs.
    virtual double EvaluateImplicit(int i, int obs) = 0;

    // The active scenario's answers for variable i.
    virtual bool IsFixed(int /*i*/, int /*obs*/) { return false; }
    virtual bool IsTraced(int /*i*/) { return false; }
    virtual int LeadCount(int /*i*/) { return 0; }

    // The observation's label (its date text).
    virtual std::string ObsLabel(int obs) = 0;
    // The last observation of the solution sample.
    virtual int LastSampleObservation() = 0;
    // Appends a line to the model's message log (at most 128 characters).
    virtual void LogMessage(const std::string& /*line*/) {}
    // The trace table, null when the model keeps none.
    virtual TraceSink* Trace() { return nullptr; }
    // Shows the summary of a solve in the status bar.
    virtual void ShowStatus(const std::string& /*text*/) {}
};
