// The exact score of the Kalman filter's log likelihood: the derivatives of
// the compiled system matrices with respect to the coefficients, formed
// symbolically, and the filter's derivative recursions that carry them
// through the predictions, so that each observation's score costs one pass
// rather than two to four trial passes of the filter per coefficient.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "expr/symbolic/math_expr.h"

class SSKalmanFilter;
class SSModelStructure;
class SymbolicMatrix;

class SSSystemDerivatives {
public:
    // The derivatives of every cell of d, T, Q, c, Z, H and G with respect
    // to the named coefficients (texts such as "C(1)" in the table the
    // cells were compiled with). Available() is false when a cell has no
    // derivative the library can form (a step such as @RECODE, a random
    // draw): the caller then differentiates numerically. Leaves no error.
    SSSystemDerivatives(SSModelStructure& model, const std::vector<std::string>& coefficients, mathsymtable table);
    ~SSSystemDerivatives();
    SSSystemDerivatives(const SSSystemDerivatives&) = delete;
    SSSystemDerivatives& operator=(const SSSystemDerivatives&) = delete;

    bool Available() const { return available_; }
    // Whether a derivative cell reads observations (then it is evaluated at
    // every observation, else once at the first).
    bool TimeVarying() const { return varying_; }
    // The derivative formulas at observation t (those of the coefficients
    // alone at t = 0 only) into the dense arrays; false when a value is NA
    // (a derivative undefined at the current point). Leaves no error.
    bool EvaluateAt(int t);

    int k = 0;
    // Coefficient j's derivative of a matrix at j x (its dense size), laid
    // out as the model's dense values (row-major, Q and H full).
    std::vector<double> dd, dT, dQ, dc, dZ, dH, dG;

private:
    struct Part {
        std::unique_ptr<SymbolicMatrix> cells;  // k rows, one column per position
        std::vector<double>* dense = nullptr;
        int rows = 0, columns = 0;
        bool symmetric = false;
    };
    void Load(const Part& part);

    std::vector<Part> parts_;
    bool available_ = false;
    bool varying_ = false;
};

// Each observation's score (T x k, observation-major; 0 where every signal
// is missing) and log-likelihood term by the filter's derivative recursions
// from the filter's initial conditions and their derivatives da0 (k x m)
// and dP0 (k x m x m, row-major). The model and the derivatives must be
// evaluated at the first observation; later ones are evaluated here when
// the system varies. False with the error pending for the filter's own
// failures (a missing value, a singular innovation variance, a break).
bool ComputeLikelihoodScores(SSKalmanFilter& filter, SSSystemDerivatives& derivatives, const std::vector<double>& da0,
                             const std::vector<double>& dP0, std::vector<double>& scores,
                             std::vector<double>* terms = nullptr);

// The derivatives of the stationary initial conditions a0 = (I - T)^-1 d
// and P0 = T P0 T' + Q for coefficient j (the model at its current values,
// with a0 and P0 the stationary ones): da0 = (I - T)^-1 (dd + dT a0) and the
// solution of dP0 = T dP0 T' + dT P0 T' + T P0 dT' + dQ. False when either
// cannot be solved.
bool StationaryInitialDerivatives(const SSModelStructure& model, const SSSystemDerivatives& derivatives, int j,
                                  const std::vector<double>& a0, const std::vector<double>& P0, bool mean,
                                  bool variance, double* da0, double* dP0);
