// EquationArmaTerms, what a compiled formula asks of the ARMA error
// structure an estimator attaches to it. The structure itself belongs to the
// estimation layer, which implements this interface; the expression engine
// only keeps it with the formula and relays the list operations.
#pragma once

class nobject;
class ObservationSample;

class EquationArmaTerms {
public:
    virtual ~EquationArmaTerms() = default;
    // Frees the innovations kept from the last computation (they are made
    // again by ComputeInnovations before they are read).
    virtual void ReleaseInnovations() = 0;
    // Recomputes the innovations over the sample; count is the caller's
    // observation count, passed on unchanged. False with the error pending.
    virtual bool ComputeInnovations(const ObservationSample* sample, int count) = 0;
    // The ARMA coefficients: how many, and coefficient i (0-based) as an
    // element of a coefficient vector.
    virtual int CoefficientCount() const = 0;
    virtual void GetCoefficient(int i, nobject** vector, int* element) const = 0;
};
