// The random-draw rows of the built-in function table: each draw of a
// formula owns one of its equation's draw cells and fills it from the
// current generator through the distributions library's draw routine, with
// its parameters in formula order. NA parameters give NA without a draw;
// invalid ones give the routine's NA.
#include "core/numbers/na.h"
#include "expr/eval/builtin_functions.h"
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
    {25038, "d_", nullptr, Draw0<UniformUnit>},
    {25039, "d_", nullptr, Draw0<StandardNormal>},
    {25044, "d_", nullptr, Draw0<ExtremeDraw>},
    {25045, "d_", nullptr, Draw0<LogisticDraw>},
    {25046, "d_", nullptr, Draw0<LaplaceDraw>},
    {25101, "d_d", nullptr, Draw1<TDistDraw>},
    {25102, "d_d", nullptr, Draw1<ExponentialDraw>},
    {25103, "d_d", nullptr, Draw1<PoissonDraw>},
    {25104, "d_d", nullptr, Draw1<ChiSquareDraw>},
    {25105, "d_d", nullptr, Draw1<GEDDraw>},
    {25198, "d_dd", nullptr, Draw2<FDistDraw>},
    {25199, "d_dd", nullptr, Draw2<BetaDraw>},
    {25200, "d_dd", nullptr, Draw2<GammaDraw>},
    {25201, "d_dd", nullptr, Draw2<WeibullDraw>},
    {25202, "d_dd", nullptr, Draw2<BinomialDraw>},
    {25203, "d_dd", nullptr, Draw2<NegBinomialDraw>},
    {25204, "d_dd", nullptr, Draw2<LognormalDraw>},
    {25205, "d_dd", nullptr, Draw2<CauchyDraw>},
    {25206, "d_dd", nullptr, Draw2<ParetoDraw>},
    {25210, "d_dd", nullptr, Draw2<UniformDraw>},
};

}  // namespace

BuiltinFunctionRows RandomDrawFunctionRows() {
    return {kDraws, static_cast<int>(sizeof kDraws / sizeof kDraws[0])};
}
