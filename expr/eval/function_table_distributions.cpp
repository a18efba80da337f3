// The distribution and special-function rows of the built-in function
// table: each formula function calls the distributions library's routine
// with its arguments in formula order, after the dispatch has turned NA
// arguments into NA. The few rows that are not a plain call say why.
#include <cmath>

#include "expr/eval/builtin_functions.h"
#include "expr/eval/rpn_code.h"
#include "numerics/continuous/closed_form_distributions.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/bessel_functions.h"
#include "numerics/special/beta_family.h"
#include "numerics/special/bivariate_normal.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/normal_family.h"

namespace {

// Adapts library routines of differing parameter lists to the one NumericBody form, so that the
// table can hold them as plain function pointers. Call takes the routine as a template argument
// and unpacks the argument array in order; the named wrappers serve routines that need a constant,
// another order, a conversion or a complement. A row joins an opcode and a signature to one of
// these bodies, and DistributionFunctionRows hands the rows to the common index. The bodies keep
// no state and read the array without a length check, so the signature must promise enough
// arguments.
template <double (*F)(double)>
double Call(const double* a) {
    return F(a[0]);
}
// The overloads share a name: the compiler drops those whose parameter type does not fit the
// routine, so Call<BetaFunction> in a row settles on this form without the row saying so.
template <double (*F)(double, double)>
double Call(const double* a) {
    return F(a[0], a[1]);
}
template <double (*F)(double, double, double)>
double Call(const double* a) {
    return F(a[0], a[1], a[2]);
}

// The routine takes one argument more than the formula writes, and a template argument cannot
// supply it, so the wrapper passes a constant 0. The next three wrappers do the same.
double Cnorm(const double* a) { return NormalCdf(a[0], 0); }
double Ctdist(const double* a) { return TDistCdf(a[0], a[1], 0); }
double Cchisq(const double* a) { return ChiSquareCdf(a[0], a[1], 0); }
double Betainc(const double* a) { return IncompleteBeta(a[0], a[1], a[2], 0); }
// The complement of the routine that OP_FDIST calls directly, with the same three arguments: where
// that gives 0.05, this gives 0.95.
double Cfdist(const double* a) { return 1 - FDistProb(a[0], a[1], a[2]); }
// The derivative type is an integer: the written number truncated.
double Betader(const double* a) { return BetaDerivative(a[0], a[1], static_cast<int>(a[2])); }
// The cast drops the fraction toward zero, so a written 1.9 selects type 1.
double Betalogder(const double* a) { return LogBetaDerivative(a[0], a[1], static_cast<int>(a[2])); }
// The formula writes (x, a, k) while the routine takes (a, x, type).
double Gammaincder(const double* a) { return IncompleteGammaDerivative(a[1], a[0], static_cast<int>(a[2])); }
// Four arguments are more than any Call overload takes, and the last must become an integer as
// well.
double Betaincder(const double* a) { return BetaCdfDerivative(a[0], a[1], a[2], static_cast<int>(a[3])); }
// The routine's fourth parameter is a pointer that a formula has no way to write, so it gets null.
double Betaincinv(const double* a) { return IncompleteBetaInverse(a[0], a[1], a[2], nullptr); }
// @GAMMAINC(x, a) and @GAMMAINCINV(p, a): the second argument is the shape.
double Gammainc(const double* a) { return IncompleteGamma(a[1], a[0]); }
// Both parameters are doubles, so a wrong order would still compile. @GAMMAINCINV(0.5, 2) must
// reach the routine as (2, 0.5).
double Gammaincinv(const double* a) { return IncompleteGammaInverse(a[1], a[0]); }
// @BESSELI(x, nu, scaled): the argument first, the order second.
double Besseli(const double* a) { return BesselI(a[1], a[0], a[2] != 0); }
// Swaps the first two arguments as Besseli does. The third number becomes a flag, true for any
// nonzero value: (2, 1, 0) in a formula calls BesselK(1, 2, false).
double Besselk(const double* a) { return BesselK(a[1], a[0], a[2] != 0); }
// The order is unchanged here. An ordinary call also accepts a routine whose type is not exactly
// three doubles giving a double, which Call would refuse.
double Cbvnorm(const double* a) { return BivariateNormalCdf(a[0], a[1], a[2]); }

// The count of letters after "_" must cover the highest index the body reads: Betaincder reads
// a[3] and so needs "d_dddd". The general body is null in each row because all of them are
// numeric. takesNA is left at its default of false, so the dispatch answers NA arguments itself
// and the casts and flag tests above see numbers only.
constexpr BuiltinFunction kDistributions[] = {
    {OP_CNORM, "d_d", Cnorm, nullptr},
    {OP_DNORM, "d_d", Call<NormalDensity>, nullptr},
    {OP_QNORM, "d_d", Call<NormalQuantile>, nullptr},
    {OP_CLOGISTIC, "d_d", Call<LogisticCdf>, nullptr},
    {OP_DLOGISTIC, "d_d", Call<LogisticDensity>, nullptr},
    {OP_QLOGISTIC, "d_d", Call<LogisticQuantile>, nullptr},
    {OP_CEXTREME, "d_d", Call<ExtremeCdf>, nullptr},
    {OP_DEXTREME, "d_d", Call<ExtremeDensity>, nullptr},
    {OP_QEXTREME, "d_d", Call<ExtremeQuantile>, nullptr},
    {OP_CLAPLACE, "d_d", Call<LaplaceCdf>, nullptr},
    {OP_DLAPLACE, "d_d", Call<LaplaceDensity>, nullptr},
    {OP_QLAPLACE, "d_d", Call<LaplaceQuantile>, nullptr},
    {OP_FACT, "d_d", Call<Factorial>, nullptr},
    {OP_FACTLOG, "d_d", Call<LogFactorial>, nullptr},
    {OP_GAMMA, "d_d", Call<GammaFunction>, nullptr},
    {OP_GAMMALOG, "d_d", Call<LogGamma>, nullptr},
    {OP_GAMMADER, "d_d", Call<GammaDerivative>, nullptr},
    {OP_DIGAMMA, "d_d", Call<Digamma>, nullptr},
    {OP_ERF, "d_d", Call<Erf>, nullptr},
    {OP_ERFC, "d_d", Call<Erfc>, nullptr},
    {OP_TRIGAMMA, "d_d", Call<Trigamma>, nullptr},
    {OP_TDIST, "d_dd", Call<TDistProb>, nullptr},
    {OP_DTDIST, "d_dd", Call<TDistDensity>, nullptr},
    {OP_CTDIST, "d_dd", Ctdist, nullptr},
    {OP_QTDIST, "d_dd", Call<TDistQuantile>, nullptr},
    {OP_CHISQ, "d_dd", Call<ChiSquareProb>, nullptr},
    {OP_CCHISQ, "d_dd", Cchisq, nullptr},
    {OP_DCHISQ, "d_dd", Call<ChiSquareDensity>, nullptr},
    {OP_QCHISQ, "d_dd", Call<ChiSquareQuantile>, nullptr},
    {OP_CPOISSON, "d_dd", Call<PoissonCdf>, nullptr},
    {OP_DPOISSON, "d_dd", Call<PoissonDensity>, nullptr},
    {OP_QPOISSON, "d_dd", Call<PoissonQuantile>, nullptr},
    {OP_BINOMIAL, "d_dd", Call<BinomialCoefficient>, nullptr},
    {OP_BINOMIALLOG, "d_dd", Call<LogBinomialCoefficient>, nullptr},
    {OP_BETA, "d_dd", Call<BetaFunction>, nullptr},
    {OP_BETALOG, "d_dd", Call<LogBetaFunction>, nullptr},
    {OP_GAMMAINC, "d_dd", Gammainc, nullptr},
    {OP_GAMMAINCINV, "d_dd", Gammaincinv, nullptr},
    {OP_CEXP, "d_dd", Call<ExponentialCdf>, nullptr},
    {OP_DEXP, "d_dd", Call<ExponentialDensity>, nullptr},
    {OP_QEXP, "d_dd", Call<ExponentialQuantile>, nullptr},
    {OP_CGED, "d_dd", Call<GEDCdf>, nullptr},
    {OP_DGED, "d_dd", Call<GEDDensity>, nullptr},
    {OP_QGED, "d_dd", Call<GEDQuantile>, nullptr},
    {OP_DLOGGED, "d_dd", Call<LogGEDDensity>, nullptr},
    {OP_FDIST, "d_ddd", Call<FDistProb>, nullptr},
    {OP_DFDIST, "d_ddd", Call<FDistDensity>, nullptr},
    {OP_CFDIST, "d_ddd", Cfdist, nullptr},
    {OP_QFDIST, "d_ddd", Call<FDistQuantile>, nullptr},
    {OP_CWEIB, "d_ddd", Call<WeibullCdf>, nullptr},
    {OP_DWEIB, "d_ddd", Call<WeibullDensity>, nullptr},
    {OP_QWEIB, "d_ddd", Call<WeibullQuantile>, nullptr},
    {OP_CBINOM, "d_ddd", Call<BinomialCdf>, nullptr},
    {OP_DBINOM, "d_ddd", Call<BinomialDensity>, nullptr},
    {OP_QBINOM, "d_ddd", Call<BinomialQuantile>, nullptr},
    {OP_CNEGBIN, "d_ddd", Call<NegBinomialCdf>, nullptr},
    {OP_DNEGBIN, "d_ddd", Call<NegBinomialDensity>, nullptr},
    {OP_QNEGBIN, "d_ddd", Call<NegBinomialQuantile>, nullptr},
    {OP_CLOGNORM, "d_ddd", Call<LognormalCdf>, nullptr},
    {OP_DLOGNORM, "d_ddd", Call<LognormalDensity>, nullptr},
    {OP_QLOGNORM, "d_ddd", Call<LognormalQuantile>, nullptr},
    {OP_BETADER, "d_ddd", Betader, nullptr},
    {OP_BETAINC, "d_ddd", Betainc, nullptr},
    {OP_BETAINCINV, "d_ddd", Betaincinv, nullptr},
    {OP_BETALOGDER, "d_ddd", Betalogder, nullptr},
    {OP_DBETA, "d_ddd", Call<BetaDensity>, nullptr},
    {OP_CBETA, "d_ddd", Call<BetaCdf>, nullptr},
    {OP_QBETA, "d_ddd", Call<BetaQuantile>, nullptr},
    {OP_GAMMAINCDER, "d_ddd", Gammaincder, nullptr},
    {OP_DGAMMA, "d_ddd", Call<GammaDensity>, nullptr},
    {OP_CGAMMA, "d_ddd", Call<GammaCdf>, nullptr},
    {OP_QGAMMA, "d_ddd", Call<GammaQuantile>, nullptr},
    {OP_DUNIF, "d_ddd", Call<UniformDensity>, nullptr},
    {OP_CUNIF, "d_ddd", Call<UniformCdf>, nullptr},
    {OP_QUNIF, "d_ddd", Call<UniformQuantile>, nullptr},
    {OP_CPARETO, "d_ddd", Call<ParetoCdf>, nullptr},
    {OP_DPARETO, "d_ddd", Call<ParetoDensity>, nullptr},
    {OP_QPARETO, "d_ddd", Call<ParetoQuantile>, nullptr},
    {OP_CBVNORM, "d_ddd", Cbvnorm, nullptr},
    {OP_DBVNORM, "d_ddd", Call<BivariateNormalDensity>, nullptr},
    {OP_BESSELI, "d_ddd", Besseli, nullptr},
    {OP_BESSELK, "d_ddd", Besselk, nullptr},
    {OP_BETAINCDER, "d_dddd", Betaincder, nullptr},
};

}  // namespace

// The pointer refers to the static table, so the caller frees nothing and may keep it. The count
// comes from the array's size, so a new row is included without further change.
BuiltinFunctionRows DistributionFunctionRows() {
    return {kDistributions, static_cast<int>(sizeof kDistributions / sizeof kDistributions[0])};
}
