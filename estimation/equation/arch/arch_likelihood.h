// The ARCH and GARCH likelihood of a mean equation's residuals: the variance
// specification read from the option items, the presample variance, the
// variance recursions of the GARCH, threshold, nonlinear asymmetric,
// exponential, power and component models and the log density of normal,
// Student's t and generalized error distributions.
#pragma once

#include <string>
#include <vector>

struct EquationOptions;

// The variance model of one ARCH estimation, as the option items give it.
struct ArchSpec {
    int model = 0;       // 0 GARCH/TARCH, 1 EGARCH, 2 component, 4 power, 8 NGARCH
    int q = 1;           // ARCH order
    int p = 1;           // GARCH order
    int r = 0;           // threshold order
    int a = 1;           // asymmetric order
    int inMean = 0;      // 0 none, 1 standard deviation, 2 variance, 3 log variance
    bool fixedPower = false;
    double power = 2;
    bool fixedParameter = false;
    double parameter = 0;  // the fixed t degrees of freedom or GED parameter
    double lambda = 0.7;   // presample backcast weight
    bool integrated = false, targeting = false;
    bool zeroMaBackcast = false;  // "Z" without BACKCAST=
    int m = 0;             // variance regressors (the words of the variance specification but C;
                           // for the component model those after "@", in its transitory equation)
    int mp = 0;            // regressors of the component model's permanent equation (before "@")

    // The items in order (the first two are the orders); the checks of the
    // orders, the weight and the fixed parameters. False with the error
    // pending (1403, 1404, 1405, 1406, 1407, 1421, and for IGARCH and
    // variance targeting 1413, 1416, 1419, 1420, 1436, 1437).
    bool Read(const EquationOptions& options);
    // Coefficients of the variance block. GARCH/TARCH: omega, then per lag
    // alpha_i (i <= q) and gamma_i (i <= r), then beta_1 .. beta_p.
    // EGARCH: omega, alpha_1 .. alpha_q, gamma_1 .. gamma_a, beta_1 ..
    // beta_p. PARCH and NGARCH: omega, per lag alpha_i and (i <= a) gamma_i
    // or kappa_i, beta_1 .. beta_p. All end with theta_1 .. theta_m of the
    // variance regressors. The component model: omega, rho, phi, the
    // permanent regressors' coefficients, alpha, gamma (threshold), beta,
    // the transitory regressors' coefficients.
    int VarianceCoefficients() const {
        switch (model) {
            case 1: return 1 + q + a + p + m;
            case 2: return 3 + mp + 2 + (r > 0 ? 1 : 0) + m;
            case 4: case 8: return 1 + q + a + p + m;
            default: return 1 + q + r + p + m;
        }
    }
    // The second coefficient of a lag (threshold gamma, PARCH gamma, NGARCH
    // kappa) follows alpha_i for i up to this order.
    int PairedOrder() const { return model == 0 ? r : model == 4 || model == 8 ? a : 0; }
    // The power of PARCH is a coefficient after the variance block unless fixed.
    bool EstimatedPower() const { return model == 4 && !fixedPower; }
    // Position in the block of the component model's alpha (gamma and beta
    // follow it).
    int ComponentAlpha() const { return 3 + mp; }
    // IGARCH drops omega and beta_p from the estimated block, variance
    // targeting drops omega: both are implied by the other coefficients.
    bool Restricted() const { return integrated || targeting; }
    int EstimatedVarianceCoefficients() const {
        return VarianceCoefficients() - (Restricted() ? 1 : 0) - (integrated ? 1 : 0);
    }
};

// S of the restricted models: the ARCH coefficients of the estimated block
// and its GARCH coefficients (all p under variance targeting, the first
// p - 1 under IGARCH). The threshold terms do not enter.
double ArchRestrictedSum(const ArchSpec& spec, const double* reduced);
// The positions in the estimated block of the coefficients that S sums.
std::vector<int> ArchRestrictedPositions(const ArchSpec& spec);
// The whole variance block (in the order of VarianceCoefficients) from the
// estimated one: under variance targeting omega = (1 - S) sigma2, under
// IGARCH omega = 0 and beta_p = 1 - S.
void ExpandRestrictedBlock(const ArchSpec& spec, const double* reduced, double sigma2, std::vector<double>& full);

// The texts that write out the variance equation, upper-cased, with the
// coefficients numbered from v (the first variance coefficient): the
// variance equation, the permanent equation of the component model (empty
// for the others) and the labels of the variance coefficients' rows.
// names are the variance regressors (the component model's permanent ones
// first); sigma2 is the residual mean square a variance target uses.
struct ArchVarianceTexts {
    std::string variance, permanent, labels;
};
ArchVarianceTexts WriteArchVarianceTexts(const ArchSpec& spec, int v, const std::vector<std::string>& names,
                                         bool estimatedParameter, int fine, double sigma2);

// The starting values of the variance block (and of an estimated t or
// GED parameter) from the residual mean square sigma2, for the fine
// method code.
std::vector<double> ArchVarianceStartingValues(const ArchSpec& spec, int fine, double sigma2);

// The distribution of the errors: 0 normal, 1 Student's t, 2 GED.
enum class ArchErrorKind { kNormal, kStudentT, kGed };

// The component model's ordering: when alpha + beta > rho, alpha + beta < 1
// and rho < 1 the two components swap (rho = alpha + beta, phi = alpha,
// alpha = phi, beta = rho - phi), so that the permanent one is the more
// persistent. block is the component model's variance block; true when it
// swapped.
bool OrderComponentCoefficients(const ArchSpec& spec, double* block);

// The presample variance: sigma2 for lambda = 1; otherwise, over the n
// consecutive non-missing residuals from the first, v = sigma2 and then
// v = (1 - lambda) e_j^2 + lambda v for j from the last down to the first.
double ArchBackcastVariance(const double* residuals, int n, double sigma2, double lambda);

// The derivative of that presample variance (its sigma2 the residuals'
// mean square) in a coefficient b of linear residuals e = y - ... - b x
// (x the regressor, or 1 when regressor is null): d sigma2/db = -2
// mean(e x), then d <- (1 - lambda)(-2 e_j x_j) + lambda d for j from the
// last down to the first.
double ArchBackcastMeanDerivative(const double* residuals, const double* regressor, int n, double lambda);

// E|z| of the standardised error (sqrt(2/pi) for normal errors); NA for an
// invalid parameter (t: nu <= 2, GED: r <= 0).
double ArchAbsoluteMoment(ArchErrorKind kind, double parameter);

// Half the expected |z|^delta of the standardised error, the PARCH
// presample and forecast term; NA for an invalid power or parameter (t
// also needs nu > delta).
double ArchHalfPowerMoment(ArchErrorKind kind, double parameter, double delta);

// The log density constant and, for GED, the scale g = Gamma(3/r)/Gamma(1/r).
struct ArchDensity {
    ArchErrorKind kind = ArchErrorKind::kNormal;
    double parameter = 0;
    double constant = 0;
    double scale = 1;
    // False for an invalid parameter (every contribution then fails).
    bool Set(ArchErrorKind errorKind, double value);
    // The contribution of a residual e with variance h.
    double Contribution(double e, double h) const;
};

// The ARCH-in-mean term of a pass: e_t is corrected by the coefficient
// times m(h_t) (sqrt h, h or log h by kind; the floor itself where h is
// below it) right after h_t, so the arrays hold the residuals without
// the term on entry and with it on return. meanTerm (optional) receives
// m(h_t).
// With ARMA terms in the mean equation the term passes the residuals'
// filters as well: f_t = m_t - sum_s a_s m_(t - arLag_s) and g_t = f_t -
// sum_s b_s g_(t - maLag_s), and e_t loses coefficient * g_t (the lagged
// terms those of the same pass, m before the first residual the term at
// the presample variance, g there 0). meanTerm and filtered (n values,
// receiving g) must then be given.
struct ArchInMean {
    int kind = 0;
    double coefficient = 0;
    double* meanTerm = nullptr;
    int arSlots = 0, maSlots = 0;
    const int* arLags = nullptr;
    const double* arValues = nullptr;
    const int* maLags = nullptr;
    const double* maValues = nullptr;
    double presampleTerm = 0;
    double* filtered = nullptr;
    // The term at variance v.
    double Term(double v, double floor) const;
};

// The GARCH/TARCH recursion over n consecutive residuals: the conditional
// variances into h and, when contributions is given, each observation's
// log-likelihood contribution. coefficients is the variance block in the
// order of ArchSpec::VarianceCoefficients. Returns the log likelihood, or
// -1e100 when a variance is missing, above 1e150 or below floor (failed
// set then).
// regressors holds the m variance regressors' values from the first
// residual's observation on (null when m is 0); their terms theta_l x_l(t)
// add to h_t (to log h_t for EGARCH).
// The same pass runs NGARCH (model 8): alpha_i (e_(t-i) - kappa_i
// sqrt(h_(t-i)))^2 for i <= a, alpha_i sigma0^2 before the sample.
double GarchPass(const ArchSpec& spec, const double* coefficients, double* residuals, int n, double presample,
                 double floor, const ArchDensity& density, double* h, double* contributions, bool* failed,
                 const double* const* regressors = nullptr, const ArchInMean* inMean = nullptr);
// The power ARCH recursion h_t^(d/2) = omega + sum alpha_i (|e| - gamma_i
// e)^d + sum beta_j h^(d/2) + theta x, the gammas in natural form; before
// the sample alpha_i halfMoment ((1 + gamma_i)^d + (1 - gamma_i)^d)
// sigma0^d and sigma0^d for the GARCH terms.
double PowerPass(const ArchSpec& spec, const double* coefficients, double delta, double* residuals, int n,
                 double presample, double halfMoment, double floor, const ArchDensity& density, double* h,
                 double* contributions, bool* failed, const double* const* regressors = nullptr,
                 const ArchInMean* inMean = nullptr);
// The component recursion: q_t = omega + rho (q_(t-1) - omega) + phi
// (e_(t-1)^2 - h_(t-1)) + permanent terms, h_t = q_t + (alpha + gamma
// [e_(t-1) < 0]) (e_(t-1)^2 - q_(t-1)) + beta (h_(t-1) - q_(t-1)) +
// transitory terms; before the sample q is sigma0^2 in the rho term and
// the other lagged terms are 0. permanent receives q (may be null);
// regressors holds the mp permanent ones, then the m transitory ones.
double ComponentPass(const ArchSpec& spec, const double* coefficients, double* residuals, int n, double presample,
                     double floor, const ArchDensity& density, double* h, double* permanent, double* contributions,
                     bool* failed, const double* const* regressors = nullptr, const ArchInMean* inMean = nullptr);
// The EGARCH recursion, log h_t = omega + sum alpha_i |z_(t-i)| + sum
// gamma_i z_(t-i) + sum beta_j log h_(t-j) with z = e / sqrt(h) (the
// absolute term not centred); before the sample |z| is absoluteMoment, z
// is 0 and h the presample variance. Results as GarchPass.
double EgarchPass(const ArchSpec& spec, const double* coefficients, double* residuals, int n, double presample,
                  double absoluteMoment, double floor, const ArchDensity& density, double* h, double* contributions,
                  bool* failed, const double* const* regressors = nullptr, const ArchInMean* inMean = nullptr);
