// SSModelStructure, the compiled system of a state-space model: the
// symbolic matrices d, T, Q, c, Z, H and G with their current values, the
// initial state mean and variance, evaluation by observation, the value
// checks and the default (stationary) initial conditions.
//
// The filter's form: y_t = c_t + Z_t a_t + e_t and a_{t+1} = d_t + T_t a_t
// + w_t, with Var(e_t) = H_t, Var(w_t) = Q_t and Cov(e_t, w_t) = G_t. The
// system evaluated at observation t serves the signal at t and the step
// from t to t+1: a state-equation cell that reads a series takes its value
// at the observation the step leaves.
#pragma once

#include <memory>
#include <vector>

#include "expr/symbolic/symbolic_matrix.h"

class SSModelStructure {
public:
    // Error 703 for m or n not positive (the structure is then unusable).
    SSModelStructure(int m, int n);
    ~SSModelStructure();
    SSModelStructure(const SSModelStructure&) = delete;
    SSModelStructure& operator=(const SSModelStructure&) = delete;

    // Every value NA, both flags 0.
    void Reset();
    // Unset cells become the constant 0; the has-variance flag is set when
    // a diagonal cell of H or Q is a formula or a nonzero constant.
    void FillUnsetCells();
    // Every formula cell at the first observation; whether any matrix has
    // one.
    bool EvaluateAll();
    // The observation formulas at t, the coefficient formulas at t = 0
    // only; whether any cell was evaluated. The dense values follow.
    bool EvaluateAt(int t);
    // Errors 704 and 705 of the current values (the order and details of
    // the filter's checks); strict 0 clears them. 1 when they pass.
    int CheckValues(bool strict, bool all);
    // The default initial conditions (stationary mean and variance where
    // the transition allows them); 0 when the model has no formula and
    // force is not set, else 1.
    int PrepareInitialState(bool force);

    bool IsInterceptConstant() const;
    bool IsCoefficientConstant() const;
    bool IsVarianceConstant() const;
    bool IsTimeInvariant() const;
    // Whether T, d and Q hold a cell that reads observations.
    bool TransitionReadsObservations() const;

    int n = 0;
    int m = 0;
    std::unique_ptr<SymbolicMatrix> d, T, Q, c, Z, H, G;
    // The initial state: mean (m) and variance (m x m, row-major, NA on the
    // diagonal for a diffuse state).
    std::vector<double> a0, P0;
    int hasCovariance = 0;
    int hasVariance = 0;

    // The current values as dense row-major arrays (Q and H full), kept in
    // step with the symbolic cells by EvaluateAll and EvaluateAt.
    std::vector<double> dv, Tv, Qv, cv, Zv, Hv, Gv;
    void LoadValues();

private:
    void ComputeStationaryMean();
    void ComputeStationaryVariance();
};

// The symmetric solution P of P = T P T' + Q (m x m, row-major) by the
// doubling recursion; false (P untouched) when T has an eigenvalue of
// modulus 1 or more, so that no stationary variance exists.
bool SolveStationaryVariance(const std::vector<double>& T, const std::vector<double>& Q, int m,
                             std::vector<double>& P);

// Solves A x = b in place (A n x n row-major, destroyed; b becomes x) by
// elimination with partial pivoting; false when a pivot vanishes against
// the matrix's scale.
bool SolveLinearInPlace(std::vector<double>& a, double* b, int n);
