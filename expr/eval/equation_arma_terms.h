// EquationArmaTerms, what a compiled formula asks of the ARMA error
// structure an estimator attaches to it. The structure itself belongs to the
// estimation layer, which implements this interface; the expression engine
// only keeps it with the formula and relays the list operations.
#pragma once

#include <memory>

class nobject;
class ObservationSample;
class RPNequation;

class EquationArmaTerms {
public:
    virtual ~EquationArmaTerms() = default;
    // The term vector that the formula's bracket (OP_PUSH_ARMA) reads:
    // values[t - first] for observations first ... last, NA outside them,
    // 0 at every observation while values is null (before the first
    // computation and while the innovations are being computed).
    struct TermVector {
        int first = 0;
        int last = -1;
        const double* values = nullptr;
    };
    const TermVector& Terms() const { return terms_; }
    // The value the bracket stands for at observation obs.
    double TermAt(int obs) const;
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

protected:
    TermVector terms_;
};

// Makes the ARMA error terms of an equation from the text inside its
// bracket ("AR(1)=C(3), MA(1)=C(4)"), backcasting the pre-sample MA
// innovations when asked: the estimator that compiles the equation gives
// it (RPNEquationList::SetArmaTermsMaker), since the terms belong to the
// estimation layer. Null with the error pending when the text is no list
// of terms.
using ArmaTermsMaker = std::unique_ptr<EquationArmaTerms> (*)(RPNequation& equation, const char* bracket,
                                                               bool backcast);
