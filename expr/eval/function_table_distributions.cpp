// The distribution and special-function rows of the built-in function
// table: each formula function calls the distributions library's routine
// with its arguments in formula order, after the dispatch has turned NA
// arguments into NA. The few rows that are not a plain call say why.
#include <cmath>

#include "expr/eval/builtin_functions.h"
#include "numerics/continuous/closed_form_distributions.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/beta_family.h"
#include "numerics/special/bivariate_normal.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/normal_family.h"

namespace {

template <double (*F)(double)>
double Call(const double* a) {
    return F(a[0]);
}
template <double (*F)(double, double)>
double Call(const double* a) {
    return F(a[0], a[1]);
}
template <double (*F)(double, double, double)>
double Call(const double* a) {
    return F(a[0], a[1], a[2]);
}

double Cnorm(const double* a) { return NormalCdf(a[0], 0); }
double Ctdist(const double* a) { return TDistCdf(a[0], a[1], 0); }
double Cchisq(const double* a) { return ChiSquareCdf(a[0], a[1], 0); }
double Betainc(const double* a) { return IncompleteBeta(a[0], a[1], a[2], 0); }
double Cfdist(const double* a) { return 1 - FDistProb(a[0], a[1], a[2]); }
// The derivative type is an integer: the written number truncated.
double Betader(const double* a) { return BetaDerivative(a[0], a[1], static_cast<int>(a[2])); }
double Betalogder(const double* a) { return LogBetaDerivative(a[0], a[1], static_cast<int>(a[2])); }
// The formula writes (x, a, k) while the routine takes (a, x, type).
double Gammaincder(const double* a) { return IncompleteGammaDerivative(a[1], a[0], static_cast<int>(a[2])); }
double Betaincder(const double* a) { return BetaCdfDerivative(a[0], a[1], a[2], static_cast<int>(a[3])); }
double Betaincinv(const double* a) { return IncompleteBetaInverse(a[0], a[1], a[2], nullptr); }
double Cbvnorm(const double* a) { return BivariateNormalCdf(a[0], a[1], a[2]); }

constexpr BuiltinFunction kDistributions[] = {
    {25079, "d_d", Cnorm, nullptr},
    {25080, "d_d", Call<NormalDensity>, nullptr},
    {25081, "d_d", Call<NormalQuantile>, nullptr},
    {25082, "d_d", Call<LogisticCdf>, nullptr},
    {25083, "d_d", Call<LogisticDensity>, nullptr},
    {25084, "d_d", Call<LogisticQuantile>, nullptr},
    {25085, "d_d", Call<ExtremeCdf>, nullptr},
    {25086, "d_d", Call<ExtremeDensity>, nullptr},
    {25087, "d_d", Call<ExtremeQuantile>, nullptr},
    {25089, "d_d", Call<LaplaceCdf>, nullptr},
    {25090, "d_d", Call<LaplaceDensity>, nullptr},
    {25091, "d_d", Call<LaplaceQuantile>, nullptr},
    {25092, "d_d", Call<Factorial>, nullptr},
    {25093, "d_d", Call<LogFactorial>, nullptr},
    {25094, "d_d", Call<GammaFunction>, nullptr},
    {25095, "d_d", Call<LogGamma>, nullptr},
    {25096, "d_d", Call<GammaDerivative>, nullptr},
    {25097, "d_d", Call<Digamma>, nullptr},
    {25098, "d_d", Call<Erf>, nullptr},
    {25099, "d_d", Call<Erfc>, nullptr},
    {25100, "d_d", Call<Trigamma>, nullptr},
    {25178, "d_dd", Call<TDistProb>, nullptr},
    {25179, "d_dd", Call<TDistDensity>, nullptr},
    {25180, "d_dd", Ctdist, nullptr},
    {25181, "d_dd", Call<TDistQuantile>, nullptr},
    {25182, "d_dd", Call<ChiSquareProb>, nullptr},
    {25183, "d_dd", Cchisq, nullptr},
    {25184, "d_dd", Call<ChiSquareDensity>, nullptr},
    {25185, "d_dd", Call<ChiSquareQuantile>, nullptr},
    {25186, "d_dd", Call<PoissonCdf>, nullptr},
    {25187, "d_dd", Call<PoissonDensity>, nullptr},
    {25188, "d_dd", Call<PoissonQuantile>, nullptr},
    {25189, "d_dd", Call<BinomialCoefficient>, nullptr},
    {25190, "d_dd", Call<LogBinomialCoefficient>, nullptr},
    {25191, "d_dd", Call<BetaFunction>, nullptr},
    {25192, "d_dd", Call<LogBetaFunction>, nullptr},
    {25193, "d_dd", Call<IncompleteGamma>, nullptr},
    {25194, "d_dd", Call<IncompleteGammaInverse>, nullptr},
    {25207, "d_dd", Call<ExponentialCdf>, nullptr},
    {25208, "d_dd", Call<ExponentialDensity>, nullptr},
    {25209, "d_dd", Call<ExponentialQuantile>, nullptr},
    {25211, "d_dd", Call<GEDCdf>, nullptr},
    {25212, "d_dd", Call<GEDDensity>, nullptr},
    {25213, "d_dd", Call<GEDQuantile>, nullptr},
    {25214, "d_dd", Call<LogGEDDensity>, nullptr},
    {25265, "d_ddd", Call<FDistProb>, nullptr},
    {25266, "d_ddd", Call<FDistDensity>, nullptr},
    {25267, "d_ddd", Cfdist, nullptr},
    {25268, "d_ddd", Call<FDistQuantile>, nullptr},
    {25269, "d_ddd", Call<WeibullCdf>, nullptr},
    {25270, "d_ddd", Call<WeibullDensity>, nullptr},
    {25271, "d_ddd", Call<WeibullQuantile>, nullptr},
    {25272, "d_ddd", Call<BinomialCdf>, nullptr},
    {25273, "d_ddd", Call<BinomialDensity>, nullptr},
    {25274, "d_ddd", Call<BinomialQuantile>, nullptr},
    {25275, "d_ddd", Call<NegBinomialCdf>, nullptr},
    {25276, "d_ddd", Call<NegBinomialDensity>, nullptr},
    {25277, "d_ddd", Call<NegBinomialQuantile>, nullptr},
    {25278, "d_ddd", Call<LognormalCdf>, nullptr},
    {25279, "d_ddd", Call<LognormalDensity>, nullptr},
    {25280, "d_ddd", Call<LognormalQuantile>, nullptr},
    {25281, "d_ddd", Betader, nullptr},
    {25282, "d_ddd", Betainc, nullptr},
    {25283, "d_ddd", Betaincinv, nullptr},
    {25284, "d_ddd", Betalogder, nullptr},
    {25285, "d_ddd", Call<BetaDensity>, nullptr},
    {25286, "d_ddd", Call<BetaCdf>, nullptr},
    {25287, "d_ddd", Call<BetaQuantile>, nullptr},
    {25288, "d_ddd", Gammaincder, nullptr},
    {25289, "d_ddd", Call<GammaDensity>, nullptr},
    {25290, "d_ddd", Call<GammaCdf>, nullptr},
    {25291, "d_ddd", Call<GammaQuantile>, nullptr},
    {25295, "d_ddd", Call<UniformDensity>, nullptr},
    {25296, "d_ddd", Call<UniformCdf>, nullptr},
    {25297, "d_ddd", Call<UniformQuantile>, nullptr},
    {25298, "d_ddd", Call<ParetoCdf>, nullptr},
    {25299, "d_ddd", Call<ParetoDensity>, nullptr},
    {25300, "d_ddd", Call<ParetoQuantile>, nullptr},
    {25308, "d_ddd", Cbvnorm, nullptr},
    {25309, "d_ddd", Call<BivariateNormalDensity>, nullptr},
    {25327, "d_dddd", Betaincder, nullptr},
};

}  // namespace

BuiltinFunctionRows DistributionFunctionRows() {
    return {kDistributions, static_cast<int>(sizeof kDistributions / sizeof kDistributions[0])};
}
