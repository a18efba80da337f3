// The random-draw rows of the built-in function table: each draw of a
// formula owns one of its equation's draw cells and fills it from the
// current generator through the distributions library's draw routine, with
// its parameters in formula order. NA parameters give NA without a draw;
// invalid ones give the routine's NA.
#include "core/numbers/na.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/continuous/closed_form_distributions.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/special/normal_family.h"

namespace {

// The value of the draw that owns the equation's next draw cell: a new one
// when the equation draws afresh, else the one the cell holds.
template <class Fresh>
double CellDraw(RPNequation* eq, Fresh fresh) {
    const int cell = eq->drawCursor++;
    if (cell >= RPNequation::kMaxDraws) return fresh();
    if (eq->freshDraws) eq->drawCells[cell] = fresh();
    return eq->drawCells[cell];
}

double UniformUnit() { return CurrentRndGen().Uniform(); }
double StandardNormal() { return CurrentRndGen().Normal(); }

template <double (*F)()>
void Draw0(FormulaCell* a, int32_t, RPNequation* eq, int) {
    a[0].number = CellDraw(eq, [] { return F(); });
}
template <double (*F)(double)>
void Draw1(FormulaCell* a, int32_t, RPNequation* eq, int) {
    const double x = a[0].number;
    a[0].number = CellDraw(eq, [x] { return IsMissing(x) ? NA : F(x); });
}
template <double (*F)(double, double)>
void Draw2(FormulaCell* a, int32_t, RPNequation* eq, int) {
    const double x = a[0].number, y = a[1].number;
    a[0].number = CellDraw(eq, [x, y] { return IsMissing(x) || IsMissing(y) ? NA : F(x, y); });
}

constexpr BuiltinFunction kDraws[] = {
    {OP_RND, "d_", nullptr, Draw0<UniformUnit>},
    {OP_NRND, "d_", nullptr, Draw0<StandardNormal>},
    {OP_REXTREME, "d_", nullptr, Draw0<ExtremeDraw>},
    {OP_RLOGISTIC, "d_", nullptr, Draw0<LogisticDraw>},
    {OP_RLAPLACE, "d_", nullptr, Draw0<LaplaceDraw>},
    {OP_RTDIST, "d_d", nullptr, Draw1<TDistDraw>},
    {OP_REXP, "d_d", nullptr, Draw1<ExponentialDraw>},
    {OP_RPOISSON, "d_d", nullptr, Draw1<PoissonDraw>},
    {OP_RCHISQ, "d_d", nullptr, Draw1<ChiSquareDraw>},
    {OP_RGED, "d_d", nullptr, Draw1<GEDDraw>},
    {OP_RFDIST, "d_dd", nullptr, Draw2<FDistDraw>},
    {OP_RBETA, "d_dd", nullptr, Draw2<BetaDraw>},
    {OP_RGAMMA, "d_dd", nullptr, Draw2<GammaDraw>},
    {OP_RWEIB, "d_dd", nullptr, Draw2<WeibullDraw>},
    {OP_RBINOM, "d_dd", nullptr, Draw2<BinomialDraw>},
    {OP_RNEGBIN, "d_dd", nullptr, Draw2<NegBinomialDraw>},
    {OP_RLOGNORM, "d_dd", nullptr, Draw2<LognormalDraw>},
    {OP_RCAUCHY, "d_dd", nullptr, Draw2<CauchyDraw>},
    {OP_RPARETO, "d_dd", nullptr, Draw2<ParetoDraw>},
    {OP_RUNIF, "d_dd", nullptr, Draw2<UniformDraw>},
};

}  // namespace

BuiltinFunctionRows RandomDrawFunctionRows() {
    return {kDraws, static_cast<int>(sizeof kDraws / sizeof kDraws[0])};
}
