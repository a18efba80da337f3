// What the estimation-sample and forecast-sample operations read of an
// equation: its ARMA specification and its compiled formula. The
// single-equation estimators implement both; the sample operations only ask.
#pragma once

class var_list;

// The AR and MA specification of an equation, after its ordinary and
// seasonal lags are combined.
class ARMAstruct {
public:
    virtual ~ARMAstruct() = default;
    // Builds the combined AR and MA lag lists (each ordinary lag, each
    // seasonal lag and their sums) and the largest lags; more than 24 terms
    // is error 30 and false.
    virtual bool ExpandSeasonalLags() = 0;
    // Terms, ordinary and seasonal together.
    virtual int ArTermCount() const = 0;
    virtual int MaTermCount() const = 0;
    // The combined AR lag list (valid after ExpandSeasonalLags).
    virtual const int* ArLags() const = 0;
    virtual int ArLagCount() const = 0;
    virtual int MaxArLag() const = 0;
    // Observation indices for the initialisation of MA terms.
    virtual int MaInitStart() const = 0;
    virtual int MaInitEnd() const = 0;
};

// An equation's compiled formula as the sample operations evaluate it.
class EstimationEquation {
public:
    virtual ~EstimationEquation() = default;
    // The variables; the first member is the dependent variable at its lag.
    virtual var_list& Variables() = 0;
    // Null without ARMA terms.
    virtual ARMAstruct* Arma() = 0;
    // Detaches the ARMA values (so that the formula uses no ARMA terms),
    // prepares the formula and selects its interpreted evaluator; End puts
    // back what Begin changed. Calls are paired.
    virtual void BeginEvaluation() = 0;
    virtual void EndEvaluation() = 0;
    // The formula's value at an observation of the page; NA when it has
    // none. An error it raises is the caller's to keep or clear.
    virtual double EvaluateAt(int observation) = 0;
};
