// Numeric derivatives of a compiled formula with respect to one data value
// it reads, by perturbing the value in place: a central difference with an
// optional Richardson extrapolation.
#pragma once

class RPNequation;

// The value perturbed for observation obs is data[obs + offset].
struct DerivativeElement {
    double* data = nullptr;
    int offset = 0;
};

// d formula(obs) / d data[obs + offset] with the step |c| r (at least m).
// NA at once while an error is pending; NA with error 704 "in computation of
// numeric derivative" when the value is NA; NA when an evaluation fails (its
// error stays pending). The value is always restored.
double NumericDerivative(RPNequation* equation, DerivativeElement element, int obs, double relativeStep,
                         double minimumStep, bool centralOnly);
// The formula at obs with the value moved up or down by step, the value
// restored afterwards; NA at once while an error is pending.
double NumericDerivativeStep(RPNequation* equation, double step, DerivativeElement element, int obs, bool up);
