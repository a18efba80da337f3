// The random-draw rows of the built-in function table: each call draws a
// new value from the current generator through the distributions library's
// draw routine, with its parameters in formula order. NA parameters give NA
// without a draw (the dispatch sees to it); invalid ones give the routine's
// NA.
#include "expr/eval/builtin_functions.h"
#include "stats/distributions/continuous/closed_form_distributions.h"
#include "stats/distributions/discrete/discrete_distributions.h"
#include "stats/distributions/sampling/sampling_distributions.h"
#include "stats/distributions/special/normal_family.h"

namespace {

template <double (*F)(double)>
double Draw(const double* a) {
    return F(a[0]);
}
template <double (*F)(double, double)>
double Draw(const double* a) {
    return F(a[0], a[1]);
}

constexpr BuiltinFunction kDraws[] = {
    {25101, "d_d", Draw<TDistDraw>, nullptr},
    {25102, "d_d", Draw<ExponentialDraw>, nullptr},
    {25103, "d_d", Draw<PoissonDraw>, nullptr},
    {25104, "d_d", Draw<ChiSquareDraw>, nullptr},
    {25105, "d_d", Draw<GEDDraw>, nullptr},
    {25198, "d_dd", Draw<FDistDraw>, nullptr},
    {25199, "d_dd", Draw<BetaDraw>, nullptr},
    {25200, "d_dd", Draw<GammaDraw>, nullptr},
    {25201, "d_dd", Draw<WeibullDraw>, nullptr},
    {25202, "d_dd", Draw<BinomialDraw>, nullptr},
    {25203, "d_dd", Draw<NegBinomialDraw>, nullptr},
    {25204, "d_dd", Draw<LognormalDraw>, nullptr},
    {25205, "d_dd", Draw<CauchyDraw>, nullptr},
    {25206, "d_dd", Draw<ParetoDraw>, nullptr},
    {25210, "d_dd", Draw<UniformDraw>, nullptr},
};

}  // namespace

BuiltinFunctionRows RandomDrawFunctionRows() {
    return {kDraws, static_cast<int>(sizeof kDraws / sizeof kDraws[0])};
}
