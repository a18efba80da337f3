// Central differences with Richardson extrapolation over a formula.
#include "expr/eval/numeric_derivative.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"

double NumericDerivativeStep(RPNequation* eq, double step, DerivativeElement element, int obs, bool up) {
    if (ErrorPending()) return NA;
    double& cell = element.data[obs + element.offset];
    const double saved = cell;
    cell = up ? saved + step : saved - step;
    // The perturbed formula sees the draws of the observation's own
    // evaluation, so that only the element's change moves the value.
    const int fresh = eq->freshDraws;
    eq->freshDraws = 0;
    double value = eq->Evaluate(obs);
    eq->freshDraws = fresh;
    cell = saved;
    return value;
}

double NumericDerivative(RPNequation* eq, DerivativeElement element, int obs, double r, double m, bool centralOnly) {
    if (ErrorPending()) return NA;
    const double c = element.data[obs + element.offset];
    if (IsMissing(c)) {
        SetErrorWithChars(kErrorMissingValue, "", "in computation of numeric derivative");
        return NA;
    }
    double h = std::fabs(c) * r;
    if (!(h > m)) h = m;
    double f1 = NumericDerivativeStep(eq, h, element, obs, true);
    double f2 = ErrorPending() ? NA : NumericDerivativeStep(eq, h, element, obs, false);
    double d1 = IsMissing(f1) || IsMissing(f2) ? NA : (f1 - f2) / (2 * h);
    if (centralOnly || ErrorPending()) return d1;
    double g1 = NumericDerivativeStep(eq, h / 2, element, obs, true);
    double g2 = NumericDerivativeStep(eq, h / 2, element, obs, false);
    double d2 = IsMissing(g1) || IsMissing(g2) ? NA : (g1 - g2) / h;
    if (IsMissing(d2)) return d1;
    if (IsMissing(d1)) return d2;
    return (4 * d2 - d1) / 3;
}
