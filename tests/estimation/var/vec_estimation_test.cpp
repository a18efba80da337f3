// VEC estimation on the Danish money demand data: the unrestricted
// normalised estimates of the five trend cases against statsmodels, the
// restricted switching estimates and their test against urca, the
// restriction language, the output and the rollback of a failed estimation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/groups/series_list.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/johansen/coint_views.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/johansen/johansen_test.h"
#include "estimation/var/johansen/vec_restrictions.h"
#include "estimation/var/var.h"
#include "graph/graph.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/random/rnd_gen.h"
#include "output/table/table.h"
#include "denmark_page.h"

namespace {

// Relation 2 of this set is the zero vector.
const char* const kZeroSecondRelation = "B(1,1)=1, B(2,1)=0, B(2,2)=0, B(2,3)=0, B(2,4)=0";

class VecEstimation : public DenmarkPageTest {
protected:
    // EC with the options, lags 1 1 of the four series; the error, if any,
    // stays pending.
    static std::unique_ptr<VAR> Vec(std::initializer_list<const char*> options, const char* restrictions = nullptr) {
        auto var = std::make_unique<VAR>();
        if (restrictions) var->cointegrationRestrictions = std::make_unique<std::string>(restrictions);
        OptionList list;
        for (const char* option : options) list.Add(option);
        var->EstimateByProc(1, "1 1 LRM LRY IBO IDE", &list);
        return var;
    }
};

struct StatsmodelsCase {
    const char* letter;  // empty for case C
    const char* deterministic;
    double beta[4];
    double betaErrors[4];
    double alpha[4];
    double alphaErrors[4];
    double sigmaRow0[4];  // divisor T
    double logLikelihood;
    int deterministicColumns;  // beyond the four variables and the restricted term
};

// statsmodels 0.13.5 on denmark_data.h (x its four columns):
// VECM(x, k_ar_diff=1, coint_rank=1, deterministic=D).fit(): beta,
// stderr_beta, alpha, stderr_alpha, sigma_u[0], llf.
const StatsmodelsCase kStatsmodels[] = {
    {"A", "n",
     {1, -1.966730374160163, 20.875294470318785, -38.028862665733904},
     {0, 0.08774309393691383, 4.563813010561173, 10.08911461803372},
     {-0.02606724970430819, 0.00710744990419321, 0.00179583867387382, 0.00589025572949382},
     {0.01246708629671133, 0.00951024035275486, 0.00350900561822386, 0.00221092566721133},
     {8.572449204582768e-04, 3.409027384854081e-04, -7.546777733969606e-05, -4.901504381618973e-06},
     635.4976361435517, 0},
    {"B", "ci",
     {1, -0.9691164017067244, 5.402771873023373, -4.140325466433379},
     {0, 0.13606284735735097, 0.5196987528484491, 1.0707771411020874},
     {-0.2997842970091139, 0.02694302567538977, 0.00392135510587487, 0.020000888904657},
     {0.06822651199166894, 0.05861822922122131, 0.021604701873071, 0.01420087290783612},
     {6.801801753074915e-04, 3.438914991116622e-04, -7.709820741372651e-05, -4.348696537662473e-06},
     643.8519755954686, 0},
    {"", "co",
     {1, -0.9756548952928912, 5.408587667935798, -4.162443413469155},
     {0, 0.13595747495691834, 0.5192962777686282, 1.0699478893223635},
     {-0.2814694776296369, 0.03746943259610537, -0.00390215137287397, 0.01996040352437091},
     {0.07089235677052314, 0.06107647084446835, 0.02227999378678915, 0.01483899228755453},
     {6.7251269901445981e-04, 3.3951440993769877e-04, -7.3170449307032232e-05, -4.3464654991363301e-06},
     644.7542106845609, 1},
    {"D", "coli",
     {1, -0.6389887663548178, 5.062870258401335, -2.6705240849645606},
     {0, 0.23817850691804296, 0.5387555248229663, 1.2461334333383631},
     {-0.31947224267327334, -0.00076614203771051, -0.0007782399644202, 0.01447415650051279},
     {0.06615019108273658, 0.0602548441499672, 0.02190875403452227, 0.01470077308463548},
     {6.0589808592607529e-04, 3.1224722956221297e-04, -7.1046920277044698e-05, -6.4507867943218652e-06},
     645.4353356701891, 1},
    {"E", "colo",
     {1, -0.6293217171737407, 5.086377007575228, -2.680282320112352},
     {0, 0.23977765698045186, 0.5423727736767452, 1.2545000755827862},
     {-0.31814295757152383, -0.00554385735761581, -0.00206587235748677, 0.01504200667046843},
     {0.0665444160786188, 0.06057359411805615, 0.02202845760801888, 0.01478968205512932},
     {6.0501990992687521e-04, 3.1128913939982276e-04, -7.1089453810192722e-05, -6.3141131757471723e-06},
     645.6117820304638, 2},
};

TEST_F(VecEstimation, UnrestrictedEstimatesOfTheFiveTrendCasesMatchStatsmodels) {
    for (const StatsmodelsCase& c : kStatsmodels) {
        SCOPED_TRACE(c.deterministic);
        auto var = *c.letter ? Vec({c.letter}) : Vec({});
        ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().subject.c_str();
        ASSERT_TRUE(var->IsEstimated());
        const bool restrictedTerm = std::string(c.letter) == "B" || std::string(c.letter) == "D";
        const int m = 4 + (restrictedTerm ? 1 : 0);
        ASSERT_EQ(var->cointegratingVectors.rows, 1);
        EXPECT_EQ(var->cointegratingVectors.columns, m + c.deterministicColumns);
        const double T = var->nobs;
        EXPECT_EQ(var->nobs, 53);
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(var->cointegratingVectors(0, j), c.beta[j], 1e-8 * std::max(1.0, std::fabs(c.beta[j]))) << j;
            EXPECT_NEAR(var->cointegratingErrors(0, j), c.betaErrors[j], 1e-8 * std::max(1.0, c.betaErrors[j])) << j;
            EXPECT_NEAR(var->adjustment(0, j), c.alpha[j], 1e-10) << j;
            EXPECT_NEAR(var->adjustmentErrors(0, j), c.alphaErrors[j], 1e-10) << j;
            // The error correction regression reproduces alpha, and its
            // residual covariance (divisor T - m) is statsmodels' scaled.
            EXPECT_NEAR(var->coefficients(j, 0), c.alpha[j], 1e-10) << j;
            EXPECT_NEAR(var->residualCovariance(0, j) * (T - var->ncoef) / T, c.sigmaRow0[j], 1e-14) << j;
        }
        ASSERT_TRUE(var->cointegrationSpec);
        const JohansenSpec& spec = *var->cointegrationSpec;
        EXPECT_NEAR(spec.vecLogLikelihood, c.logLikelihood, 1e-8);
        EXPECT_EQ(spec.identified, 1);
        EXPECT_EQ(spec.iterationsUsed, 1);
        EXPECT_EQ(spec.lrDegrees, restrictedTerm ? -1 : 0);
        EXPECT_TRUE(IsNA(spec.lrStatistic));
    }
}

// statsmodels: det_coef_coint of deterministic="ci" (the restricted
// constant) and "coli" (the restricted trend), stderr_det_coef_coint.
TEST_F(VecEstimation, RestrictedDeterministicTermsAndTheirErrorsMatchStatsmodels) {
    auto b = Vec({"B"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NEAR(b->cointegratingVectors(0, 4), -6.478051134742055, 1e-8);
    EXPECT_NEAR(b->cointegratingErrors(0, 4), 0.8425033147208397, 1e-8);
    auto d = Vec({"D"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NEAR(d->cointegratingVectors(0, 4), -0.00154279329676956, 1e-12);
    EXPECT_NEAR(d->cointegratingErrors(0, 4), 0.00101453738355025, 1e-12);
}

// statsmodels VECM(x, 1, coint_rank=2, deterministic="co"): beta, alpha,
// stderr_alpha, llf. Its stderr_beta holds the errors of the free block
// transposed at r = 2 (relation 1 of variable 3 against relation 2 of
// variable 3 ...); gretl's $jvbeta (vecm 2 2 ..., vec by relation) agrees
// with the layout here once its factor sqrt(53/45) is taken out, and so
// does the Kronecker form (alpha' Omega^-1 alpha)^-1 (x) (T S22)^-1.
TEST_F(VecEstimation, RankTwoHasAnIdentityBlockAndMatchesStatsmodels) {
    auto var = Vec({"2"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const double beta[2][4] = {{1, 0, 19.277391389672108, -35.923330549330053},
                               {0, 1, 14.214866125970596, -32.553403143973654}};
    const double betaErrors[2][4] = {{0, 0, 4.131163810358781, 9.156565831346041},
                                     {0, 0, 4.060845131145468, 9.000707181109153}};
    const double alpha[4][2] = {{-0.306602584783441, 0.3091966346988587},
                                {0.03772075184666845, -0.0369030146820059},
                                {-0.01453205104399354, 0.01843237477680114},
                                {-0.0066481399091105, 0.01713508487128823}};
    const double alphaErrors[4][2] = {{0.08279072600889399, 0.09097016743150906},
                                      {0.07155542796490043, 0.07862486025187154},
                                      {0.02595172378021949, 0.02851566559724605},
                                      {0.01590668675231348, 0.01747821316342936}};
    for (int j = 0; j < 2; ++j)
        for (int v = 0; v < 4; ++v) {
            if (v < 2) {
                EXPECT_EQ(var->cointegratingVectors(j, v), beta[j][v]);
            }
            EXPECT_NEAR(var->cointegratingVectors(j, v), beta[j][v], 1e-8 * std::max(1.0, std::fabs(beta[j][v])));
            EXPECT_NEAR(var->cointegratingErrors(j, v), betaErrors[j][v], 1e-8 * std::max(1.0, betaErrors[j][v]));
        }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j) {
            EXPECT_NEAR(var->adjustment(j, i), alpha[i][j], 1e-10);
            EXPECT_NEAR(var->adjustmentErrors(j, i), alphaErrors[i][j], 1e-10);
            EXPECT_NEAR(var->coefficients(i, j), alpha[i][j], 1e-10);
        }
    EXPECT_NEAR(var->cointegrationSpec->vecLogLikelihood, 649.8268524867445, 1e-8);
}

struct PeerRestriction {
    const char* text;
    int rank;
    double lr;
    int degrees;
    double logLikelihood;
    std::vector<double> beta;   // relation by relation
    std::vector<double> alpha;  // equation by equation
};

// urca 1.3-3 on denmark_data.h (x its four columns), j = ca.jo(x, K=2,
// spec="transitory", ecdet="none", type="trace"):
//   b <- blrtest(j, H, r) with H = cbind(c(1,-1,0,0), c(0,0,1,0), c(0,0,0,1))
//     (r = 1) or cbind(c(1,0,0,0), c(0,1,0,0), c(0,0,1,-1)) (r = 2), and
//   a <- alrtest(j, A=cbind(c(1,0,0,0), c(0,0,1,0), c(0,0,0,1)), r=1):
//   @teststat; beta = V %*% solve(V[1:r,1:r]), alpha = W %*% t(V[1:r,1:r])
//   (V, W their first r columns). The log likelihood is gretl's unrestricted
//   $lnl (vecm 2 r ...) less half the statistic. gretl's `restrict` blocks
//   give the same statistics to 2e-8 but stop their switching earlier: at
//   r = 2 their beta is 3e-5 away and their log likelihood 1e-6 lower.
const PeerRestriction kPeers[] = {
    {"B(1,1) = 1, B(1,1) + B(1,2) = 0", 1, 0.021239289784346967, 1, 644.7542106845609 - 0.021239289784346967 / 2,
     {1, -1, 5.3378594003284245, -4.1099842582516928},
     {-0.2836583269968080967, 0.0416252076246140870, -0.0039090308452060223, 0.0197936859103377237}},
    {"B(1,1) = 1\r\nA(2,1) = 0", 1, 0.31648200128534792, 1, 644.7542106845609 - 0.31648200128534792 / 2,
     {1, -0.93958394957139046, 5.50974171724937456, -4.17152489472515420},
     {-0.2984246322998928003, 0, -0.0041926631639234262, 0.0206460588007865015}},
    {"b(1,1)=1, b(1,2)=0, b(2,1)=0, b(2,2)=1\nb(1,3) + b(1,4) = 0, B(2,3) = -B(2,4)", 2, 4.6033945916600505, 2,
     649.8268524867445 - 4.6033945916600505 / 2,
     {1, 0, 10.422815861674229, -10.422815861674229, 0, 1, 4.3991774869640929, -4.3991774869640929},
     {-0.1662250567691857805, 0.0923734213745734251, 0.1511312839788238049, -0.2763116244852483194,
      0.0060982741793737258, -0.0125200222663162126, 0.0113220332413767697, 0.0045448910290250824}},
};

TEST_F(VecEstimation, RestrictedEstimatesAndTheirTestMatchUrca) {
    for (const PeerRestriction& c : kPeers) {
        SCOPED_TRACE(c.text);
        const std::string rank = std::to_string(c.rank);
        auto var = Vec({rank.c_str(), "RESTRICT", "CVG=1e-12", "MAXITER=10000"}, c.text);
        ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().subject.c_str() << " "
                                     << CurrentError().detail.c_str();
        const JohansenSpec& spec = *var->cointegrationSpec;
        EXPECT_EQ(spec.restrictFlag, 1);
        EXPECT_EQ(spec.converged, 1);
        EXPECT_EQ(spec.identified, 1);
        EXPECT_EQ(spec.lrDegrees, c.degrees);
        EXPECT_NEAR(spec.lrStatistic, c.lr, 1e-6);
        EXPECT_NEAR(spec.vecLogLikelihood, c.logLikelihood, 1e-6);
        for (int j = 0; j < c.rank; ++j)
            for (int v = 0; v < 4; ++v) {
                const double expected = c.beta[static_cast<size_t>(4 * j + v)];
                EXPECT_NEAR(var->cointegratingVectors(j, v), expected, 1e-6 * std::max(1.0, std::fabs(expected)));
            }
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < c.rank; ++j)
                EXPECT_NEAR(var->adjustment(j, i), c.alpha[static_cast<size_t>(c.rank * i + j)], 1e-6);
    }
}

struct RestrictedFit {
    const char* text;
    double alpha[4];
    double alphaErrors[4];
    double gamma[20];        // equation by equation: D(LRM(-1)) .. D(IDE(-1)), C
    double gammaErrors[20];
    double ssr[4];
    double logLikelihood;
};

// The error correction regressions under the restrictions, from urca 1.3-3
// on denmark_data.txt (x its four columns) and base R, j = ca.jo(x, K=2,
// spec="transitory", ecdet="none"), A = matrix(c(1,0,0,0), 4, 1), H =
// cbind(c(1,-1,0,0), c(0,0,1,0), c(0,0,0,1)); f = alrtest(j, A=A, r=1),
// blrtest(j, H=H, r=1) or ablrtest(j, H=H, A=A, r=1); beta = f@V[,1] /
// f@V[1,1], alpha = f@W[,1] * f@V[1,1]; with Y = D(y)[3..55], Z =
// cbind(D(y)[2..54], 1), ecm = y[2..54] %*% beta centred over the rows:
//   G = t(solve(crossprod(Z), crossprod(Z, Y - ecm %*% t(alpha)))),
//   U = Y - ecm %*% t(alpha) - Z %*% t(G), Sig = crossprod(U) / (53 - 6),
//   logl = -53/2 * (4 * (1 + log(2*pi)) + log(det(crossprod(U) / 53))),
//   C = crossprod(ecm) - crossprod(ecm, Z) %*% solve(crossprod(Z), crossprod(Z, ecm)),
//   Va = Ha %*% solve(t(Ha) %*% kronecker(solve(Sig), C) %*% Ha) %*% t(Ha)
//     (Ha = A, or diag(4) when alpha is free), Dt = solve(crossprod(Z), crossprod(Z, ecm)),
//   seG = sqrt(outer(diag(Sig), diag(solve(crossprod(Z)))) + outer(diag(Va), Dt[,1]^2)),
//   alpha errors sqrt(diag(Va)), SSR colSums(U^2).
const RestrictedFit kRestrictedFits[] = {
    {"B(1,1) = 1, A(2,1) = 0, A(3,1) = 0, A(4,1) = 0",
     {-0.34238733073454, 0, 0, 0},
     {0.0570732240570377, 0, 0, 0},
     {-0.242968472941961, 0.0401628989503283, 0.193243037676431, -1.26429255263366, 0.00921615498581268,
      0.250841642135312, -0.0281629073855209, -0.0314511258755904, -0.80575441576971, 0.0012055532339047,
      0.0109713972470092, 0.149553539149997, 0.371482084195581, 0.0464145953503727, -0.00137196168905139,
      0.0201624460551902, 0.0286329208922113, 0.366390662620078, 0.126925860417545, -0.000324068870890476},
     {0.142016569992798, 0.173284519286284, 0.458573690959883, 0.615969973576017, 0.0038800460304982,
      0.122941043572747, 0.149576942752, 0.364738173901303, 0.534585426436405, 0.00335974224997245,
      0.0447020165225186, 0.0543869709575973, 0.132620737569073, 0.194378100842436, 0.00122162012949567,
      0.0302677632268539, 0.0368254519064275, 0.0897975840013686, 0.131613533134923, 0.000827159750480318},
     {0.0353739212172057, 0.0266439434849925, 0.0035225644085776, 0.00161497338408041},
     643.712690947973},
    {"B(1,1) = 1, B(1,2) = -1",
     {-0.283658326996808, 0.0416252076246141, -0.00390903084520602, 0.0197936859103377},
     {0.0766314764887717, 0.0658245600192234, 0.0240289985041692, 0.01601647963099},
     {-0.232788305421312, 0.0746494691782653, 0.105444366152532, -1.37737531697977, 0.00893396299502712,
      0.25823383829869, -0.0173877173774296, -0.180095093566539, -0.789483070795064, 0.00101675824596827,
      0.0102771947561278, 0.148541639089715, 0.385441266331026, 0.0448865503740571, -0.00135423191727657,
      0.0236775951053778, 0.0337567566353933, 0.295707243200898, 0.1346632366409, -0.000413844968258215},
     {0.143168462210486, 0.174529031270585, 0.503652917755263, 0.620445131952934, 0.00391028038614397,
      0.122978199891723, 0.149916160047508, 0.432625511508916, 0.532947160855696, 0.00335883500831985,
      0.044892711480041, 0.0547263086070053, 0.157928253008865, 0.194550279215885, 0.00122612959915111,
      0.029923144690164, 0.0364777086706835, 0.105266752879253, 0.129677089277108, 0.000817274167558434},
     {0.0358061408416827, 0.0264191632626461, 0.0035205820442882, 0.00156414589918192},
     644.743591039775},
    {"B(1,1) = 1, B(1,2) = -1\nA(2,1) = 0, A(3,1) = 0, A(4,1) = 0",
     {-0.347122744828249, 0, 0, 0},
     {0.0578892510913815, 0, 0, 0},
     {-0.239145666793852, 0.0336306322673801, 0.19501324153648, -1.27971626214474, 0.00920259666661424,
      0.250841642135312, -0.0281629073855209, -0.0314511258755904, -0.80575441576971, 0.0012055532339047,
      0.0109713972470092, 0.149553539149997, 0.371482084195581, 0.0464145953503727, -0.00137196168905139,
      0.0201624460551902, 0.0286329208922113, 0.366390662620078, 0.126925860417545, -0.000324068870890476},
     {0.142375866461463, 0.173890177560248, 0.459823497422207, 0.617729517697104, 0.00389091200671309,
      0.122941043572747, 0.149576942752, 0.364738173901303, 0.534585426436405, 0.00335974224997245,
      0.0447020165225186, 0.0543869709575973, 0.132620737569073, 0.194378100842436, 0.00122162012949567,
      0.0302677632268539, 0.0368254519064275, 0.0897975840013686, 0.131613533134923, 0.000827159750480318},
     {0.0355758632683043, 0.0266439434849925, 0.0035225644085776, 0.00161497338408041},
     643.699788017497},
};

TEST_F(VecEstimation, ErrorCorrectionRegressionsKeepTheRestrictedAdjustmentAndMatchR) {
    for (const RestrictedFit& c : kRestrictedFits) {
        SCOPED_TRACE(c.text);
        auto var = Vec({"1", "RESTRICT", "CVG=1e-12", "MAXITER=10000"}, c.text);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_EQ(var->ncoef, 6);
        const int n = var->nobs, k = var->ncoef;
        for (int e = 0; e < 4; ++e) {
            // A restricted adjustment is exactly 0 with error 0.
            EXPECT_NEAR(var->coefficients(e, 0), c.alpha[e], 1e-7);
            EXPECT_NEAR(var->standardErrors(e, 0), c.alphaErrors[e], 1e-7);
            if (c.alpha[e] == 0) {
                EXPECT_EQ(var->coefficients(e, 0), 0.0);
            }
            for (int j = 0; j < 5; ++j) {
                EXPECT_NEAR(var->coefficients(e, 1 + j), c.gamma[5 * e + j], 1e-7) << e << " " << j;
                EXPECT_NEAR(var->standardErrors(e, 1 + j), c.gammaErrors[5 * e + j], 1e-7) << e << " " << j;
            }
            EXPECT_NEAR(var->equationSums(e, 2), c.ssr[e], 1e-10);
            EXPECT_NEAR(var->residualCovariance(e, e), c.ssr[e] / (n - k), 1e-12);
        }
        // The system likelihood of the output and the one the residual
        // covariance gives agree with the restricted fit.
        EXPECT_NEAR(var->cointegrationSpec->vecLogLikelihood, c.logLikelihood, 1e-6);
        const double dml = var->ResidualDeterminant() * std::pow((n - k) / static_cast<double>(n), 4);
        EXPECT_NEAR(-n / 2.0 * (4 * (1 + std::log(2 * M_PI)) + std::log(dml)), c.logLikelihood, 1e-6);
    }
}

TEST_F(VecEstimation, JustIdentifyingRestrictionsGiveTheUnrestrictedFitWithoutATest) {
    auto free = Vec({"2"});
    auto var = Vec({"2", "RESTRICT", "CVG=1e-12"}, "B(1,1)=1, B(1,2)=0, B(2,1)=0, B(2,2)=1");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const JohansenSpec& spec = *var->cointegrationSpec;
    EXPECT_EQ(spec.lrDegrees, 0);
    EXPECT_TRUE(IsNA(spec.lrStatistic));
    EXPECT_EQ(spec.identified, 1);
    EXPECT_NEAR(spec.vecLogLikelihood, free->cointegrationSpec->vecLogLikelihood, 1e-8);
    for (int j = 0; j < 2; ++j)
        for (int v = 0; v < 4; ++v)
            EXPECT_NEAR(var->cointegratingVectors(j, v), free->cointegratingVectors(j, v), 1e-6);
}

TEST_F(VecEstimation, OutputShowsTheRelationsAndTheRestrictionTest) {
    auto var = Vec({"RESTRICT"}, "B(1,1) = 1, B(1,1) + B(1,2) = 0");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<Table> table(var->MakeOutputTable());
    ASSERT_NE(table, nullptr);
    const std::string text = TableText(*table);
    for (const char* expected :
         {" Vector Error Correction Estimates", "Cointegration Restrictions: ", "      B(1,1) = 1, B(1,1) + B(1,2) = 0",
          "Restrictions identify all cointegrating vectors", "LR test for binding restrictions (rank = 1): ",
          "Chi-square(1) | 0.021239", "Cointegrating Eq:  | CointEq1", "LRM(-1) | 1", "Error Correction: | D(LRM)",
          "CointEq1 | -0.283642", "D(LRM(-1)) |", "C | "})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The restricted coefficients carry no error: no bracket row follows them.
    const size_t lrm = text.find("LRM(-1) | 1");
    const size_t next = text.find('\n', lrm);
    EXPECT_EQ(text.compare(next + 1, 8, "LRY(-1) "), 0) << text.substr(lrm, 200);
}

TEST_F(VecEstimation, AFailedEstimationKeepsThePreviousResults) {
    auto var = Vec({});
    ASSERT_FALSE(ErrorPending());
    const double alpha = var->adjustment(0, 0);
    var->cointegrationRestrictions = std::make_unique<std::string>("B(1,1)=1, B(2,1)=0, B(3,1)=0");
    OptionList list;
    list.Add("2");
    list.Add("RESTRICT");
    var->EstimateByProc(1, "1 1 LRM LRY IBO IDE", &list);
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    EXPECT_STREQ(CurrentError().subject.c_str(),
                 "Restrictions not consistent with specified number of cointegrating relations.");
    ClearError();
    EXPECT_TRUE(var->IsEstimated());
    EXPECT_EQ(var->rank, 1);
    EXPECT_EQ(var->adjustment(0, 0), alpha);
    EXPECT_EQ(var->cointegrationSpec->restrictFlag, 0);

    // The iteration limit is kept in 16 bits: a larger one is refused
    // before anything is estimated.
    OptionList limit;
    limit.Add("MAXITER=40000");
    var->EstimateByProc(1, "1 1 LRM LRY IBO IDE", &limit);
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    EXPECT_STREQ(CurrentError().subject.c_str(), "Invalid iteration limit: 40000");
    ClearError();
    EXPECT_TRUE(var->IsEstimated());
    EXPECT_EQ(var->adjustment(0, 0), alpha);
}

struct ParserCase {
    const char* text;
    int m;                  // relation variables (k = 4)
    const char* subject;    // "" when accepted
    const char* detail;
    int code;
};

const ParserCase kParserCases[] = {
    {"B(1,1)=1, B(1,2)=-A(1,1)", 4, "Joint restriction on alpha and beta not allowed.", "", kErrorMessageInSubject},
    {"B(1,1) = 1 B(1,2) = 0", 4, "Restriction syntax error:", "comma expected between restrictions",
     kErrorMessageInSubject},
    {"B(1,1) = 1\nB(1,2) = 0", 4, "", "", 0},
    {"B(1,1) = 1, B(1,2) = 0,", 4, "", "", 0},
    {"2*B(1,1) + (B(1,2) - 3)/2 = 0", 4, "", "", 0},
    {"B(1,1)*B(1,2) = 0", 4, "Restriction syntax error:", "expression is not linear", kErrorMessageInSubject},
    {"1/B(1,1) = 0", 4, "Restriction syntax error:", "expression is not linear", kErrorMessageInSubject},
    {"B(1,1) = B(1,1)", 4, "Restriction syntax error:", "restriction is an identity", kErrorMessageInSubject},
    {"B(1,1) + 1 = B(1,1)", 4, "Restriction syntax error:", "restriction is an inequality", kErrorMessageInSubject},
    {"1+(1+(1+(1+(1+(1+B(1,1)))))) = 0", 4, "Restriction syntax error:",
     "expression too complex (stack depth exceeded)", kErrorMessageInSubject},
    {"1+(1+(1+(1+(1+B(1,1))))) = 0", 4, "", "", 0},
    {"((((((B(1,1)))))))=1", 4, "", "", 0},
    {"b( 1 , 2 ) = 0", 4, "", "", 0},
    {"B(1,5) = 1", 5, "", "", 0},
    {"B(5, 1) = 1", 5, "Restriction syntax error:", "'B(5, 1)' is not a valid coefficient index", kErrorMessageInSubject},
    {"B(1,5) = 1", 4, "Restriction syntax error:", "'B(1, 5)' is not a valid coefficient index", kErrorMessageInSubject},
    {"A(1,1) = 1", 4, "Restrictions on alpha must be homogeneous (normalization free).", "", kErrorMessageInSubject},
    {"A(1,1) = 0", 4, "", "", 0},
    {"A(1,1)=0, A(2,1)=0, A(3,1)=0, A(4,1)=0", 4,
     "Adjustment matrix cannot be restricted to a null matrix (beta not identified).", "", kErrorMessageInSubject},
    {"B(4,1) = 1", 4, "Restrictions contain invalid indices given specified number of cointegrating equations.", "",
     kErrorMessageInSubject},
    {"", 4, "Restrictions contain invalid indices given specified number of cointegrating equations.", "",
     kErrorMessageInSubject},
    {"B(1,1)=1, B(1,2)=0, B(1,3)=0, B(1,4)=0, B(1,1)+B(1,2)=1", 4,
     "Too many restrictions. Restrictions must be linearly independent.", "", kErrorMessageInSubject},
    {"B(1,1)=1, 2*B(1,1)=2", 4, "", "", kErrorRestrictionsDependent},
    {"B(1,1) = ", 4, "Restriction syntax error:", "expression ends unexpectedly", kErrorMessageInSubject},
    {"B(1,1) 1", 4, "Restriction syntax error:", "missing '='", kErrorMessageInSubject},
    {"B 1,1) = 1", 4, "Restriction syntax error:", "missing '('", kErrorMessageInSubject},
    {"B(1 1) = 1", 4, "Restriction syntax error:", "missing comma between coefficient indices", kErrorMessageInSubject},
    {"B(1,x) = 1", 4, "Restriction syntax error:", "missing coefficient index", kErrorMessageInSubject},
    {"B(1,1) = 1 ; ", 4, "Restriction syntax error:", "unrecognised character", kErrorMessageInSubject},
};

TEST(CointRestrictionText, ParserCases) {
    for (const ParserCase& c : kParserCases) {
        SCOPED_TRACE(c.text);
        ClearError();
        CointRestrictions restrictions;
        const bool parsed = ParseCointRestrictions(c.text, 4, c.m, &restrictions);
        EXPECT_EQ(parsed, c.code == 0);
        EXPECT_EQ(ErrorCode(), c.code);
        if (c.code == kErrorMessageInSubject) {
            EXPECT_STREQ(CurrentError().subject.c_str(), c.subject);
            EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
        }
    }
    ClearError();
}

TEST(CointRestrictionText, FreeFormsSatisfyTheRestrictions) {
    // Two relations of five variables: a normalisation, a homogeneity and
    // a restriction on the restricted constant; alpha of one equation zero.
    CointRestrictions restrictions;
    ASSERT_TRUE(ParseCointRestrictions("B(1,1)=1, B(1,2)+B(1,3)=0, B(2,5)=2*B(2,1)\nA(3,2)=0", 4, 5, &restrictions));
    EXPECT_EQ(restrictions.relations, 2);
    EXPECT_EQ(restrictions.beta.Free(), 10 - 3);
    EXPECT_EQ(restrictions.alpha.Free(), 8 - 1);
    // Every point of the free form satisfies them: phi = 1, 2, 3, ...
    std::vector<double> beta = restrictions.beta.h;
    for (int f = 0; f < restrictions.beta.Free(); ++f)
        for (int j = 0; j < 10; ++j) beta[static_cast<size_t>(j)] += restrictions.beta.H(f, j) * (f + 1);
    EXPECT_NEAR(beta[0], 1, 1e-14);
    EXPECT_NEAR(beta[1] + beta[2], 0, 1e-14);
    EXPECT_NEAR(beta[5 + 4], 2 * beta[5 + 0], 1e-14);
    // A(3,2) is element 1 + 2 * 2 of vec(alpha') over two relations.
    for (int f = 0; f < restrictions.alpha.Free(); ++f) EXPECT_EQ(restrictions.alpha.H(f, 1 + 2 * 2), 0);
    // Widened by one more relation, the new coefficients are free.
    ASSERT_TRUE(ExtendCointRestrictions(&restrictions, 1, 4, 5));
    EXPECT_EQ(restrictions.beta.Parameters(), 15);
    EXPECT_EQ(restrictions.beta.Free(), 12);
    EXPECT_EQ(restrictions.alpha.Parameters(), 12);
    EXPECT_EQ(restrictions.alpha.Free(), 11);
    EXPECT_FALSE(ExtendCointRestrictions(&restrictions, 1, 4, 5));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}


TEST_F(VecEstimation, RelationsAreTheErrorCorrectionTermsWithoutProjectionOnTheirDeterministicTerms) {
    auto var = Vec({"E", "2"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::vector<std::vector<double>> values;
    std::vector<int> rows;
    ASSERT_TRUE(var->MakeCointegrationSeries(&values, &rows));
    ASSERT_EQ(values.size(), 2u);
    ASSERT_EQ(rows.size(), 53u);
    const char* names[4] = {"LRM", "LRY", "IBO", "IDE"};
    for (int j = 0; j < 2; ++j) {
        // beta' y(-1) + trend and constant terms, row by row.
        double sum = 0, trendSum = 0;
        for (size_t t = 0; t < rows.size(); ++t) {
            double expected = var->cointegratingVectors(j, 4) * rows[t] + var->cointegratingVectors(j, 5);
            for (int v = 0; v < 4; ++v) {
                auto* s = dynamic_cast<series*>(Page()->FindObject(names[v], 0, false));
                expected += var->cointegratingVectors(j, v) * s->Value(rows[t] - 1);
            }
            EXPECT_NEAR(values[static_cast<size_t>(j)][t], expected, 1e-11);
            sum += values[static_cast<size_t>(j)][t];
            trendSum += values[static_cast<size_t>(j)][t] * rows[t];
        }
        EXPECT_NEAR(sum, 0, 1e-9);
        EXPECT_NEAR(trendSum, 0, 1e-7);
    }
}

TEST_F(VecEstimation, CointegrationGraphAndGroup) {
    auto vec = Vec({"2"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<Graph> graph(vec->MakeCointegrationGraph());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    ASSERT_EQ(graph->GetChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* member = dynamic_cast<Graph*>(graph->GetChild(i));
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->GetElement(0)->name, "Cointegrating relation " + std::to_string(i + 1));
    }
    std::unique_ptr<nobject> made(vec->MakeCointegrationGroup("RELATIONS"));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* group = dynamic_cast<series_list*>(Page()->FindObject("RELATIONS", 0, false));
    ASSERT_NE(group, nullptr);
    made.release();  // the page owns it
    ASSERT_EQ(group->Count(), 2);
    std::vector<std::vector<double>> values;
    std::vector<int> rows;
    ASSERT_TRUE(vec->MakeCointegrationSeries(&values, &rows));
    EXPECT_STREQ(group->GetMemberSeries(1)->GetNameChars(), "COINTEQ02");
    EXPECT_EQ(group->GetMemberSeries(1)->Value(rows[5]), values[1][5]);
    EXPECT_TRUE(IsNA(group->GetMemberSeries(0)->Value(0)));

    // A VAR: no group, and a graph only after a test.
    auto var = std::make_unique<VAR>();
    OptionList none;
    var->EstimateByProc(0, "1 2 LRM LRY IBO IDE", &none);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(var->MakeCointegrationGroup("X"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorObjectEstimatesNotValid);
    EXPECT_STREQ(CurrentError().subject.c_str(), "VEC");
    ClearError();
    EXPECT_EQ(var->MakeCointegrationGraph(), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    ClearError();
    OptionList coint;
    coint.Add("C");
    std::unique_ptr<Table> test(var->ShowCointegrationTest("1 1", &coint, true));
    ASSERT_NE(test, nullptr) << ErrorCode();
    graph.reset(var->MakeCointegrationGraph());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_EQ(graph->GetChildCount(), 4);
    auto unestimated = std::make_unique<VAR>();
    EXPECT_EQ(unestimated->MakeCointegrationGraph(), nullptr);
    EXPECT_STREQ(CurrentError().subject.c_str(), "VAR/VEC");
    ClearError();
}

// urca: blrtest(j, H, r=1) with H = cbind(c(1,-1,0,0), c(0,0,1,0),
// c(0,0,0,1)): @teststat 0.021239289784346967; at r = 2, 0.25554999110967991
// on 2 degrees of freedom (both relations in the span of H, identified
// here by a zero in each).
TEST_F(VecEstimation, CointegrationViewTestsTheRestrictionsOfEveryRank) {
    VAR var;
    var.endogenousText = "LRM LRY IBO IDE";
    var.lagText = "1 1";
    OptionList options;
    for (const char* option : {"C", "R", "CVG=1e-12", "MAXITER=10000", "SAVE=JR"}) options.Add(option);
    var.cointegrationRestrictions = std::make_unique<std::string>("B(1,1) = 1, B(1,1) + B(1,2) = 0\r\n\r\n");
    std::unique_ptr<Table> table(var.ShowCointegrationTest("1 1", &options, true));
    ASSERT_NE(table, nullptr) << ErrorCode() << CurrentError().subject.c_str();
    const std::string text = TableText(*table);
    for (const char* expected : {"Restrictions:  |", "B(1,1) = 1, B(1,1) + B(1,2) = 0 |",
                                 "Tests of cointegration restrictions:", "1 | 644.7436 | 0.021239 | 1 | 0.884129",
                                 "2 Cointegrating Equation(s):  |  | Convergence achieved after",
                                 "Restricted cointegrating coefficients (not all coefficients are identified)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    auto* saved = dynamic_cast<Matrix*>(Page()->FindObject("JR", 0, false));
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->GetRowCount(), 5);
    EXPECT_NEAR(*saved->ElementAt(0, 4), 644.7542106845609 - 0.021239289784346967 / 2, 1e-7);
    EXPECT_TRUE(IsNA(*saved->ElementAt(3, 4)));

    ClearError();
    var.cointegrationRestrictions =
        std::make_unique<std::string>("B(1,1)=1, B(1,1)+B(1,2)=0, B(1,4)=0\nB(2,3)=1, B(2,1)=0, B(2,2)=0");
    OptionList again;
    for (const char* option : {"C", "R", "CVG=1e-12", "MAXITER=10000"}) again.Add(option);
    table.reset(var.ShowCointegrationTest("1 1", &again, true));
    ASSERT_NE(table, nullptr) << ErrorCode();
    const std::string second = TableText(*table);
    EXPECT_NE(second.find("2 | 649.6991 | 0.255550 | 2 |"), std::string::npos) << second;
    EXPECT_EQ(second.find("\n1 | "), std::string::npos) << second;
}

// statsmodels VECM(x, k_ar_diff=1, coint_rank=1, deterministic="co").fit()
// .irf(10): irfs[t][:, 0] (unit shock to LRM) and orth_irfs[t][:, 0]; its
// factor is that of sigma_u (divisor T), ours of the d.f.-adjusted
// covariance, so the orthogonal ones differ by sqrt(T / (T - m)).
TEST_F(VecEstimation, ResponsesAreThoseOfTheLevelsForm) {
    auto var = Vec({});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const struct {
        int t;
        double unit[4];
        double orthogonal[4];
    } peers[] = {
        {1, {0.481963953415953, 0.2955199608216023, 0.00631849618819969, 0.04396310723364304},
         {2.1151694661376754e-02, 2.0086112439958448e-02, -1.7010004556702748e-03, 1.2776669054328972e-05}},
        {2, {0.5561219337135297, 0.12198758958131178, 0.04918147650299908, 0.05006538893591153},
         {0.0248860086416496, 0.01810031584428289, -0.00024025364602865, 0.00033224603263637}},
        {9, {0.2739602308468509, 0.09197021408282716, 0.01898966394542219, 0.06548412388544414},
         {2.114523957336817e-02, 1.733431580393701e-02, 3.421016549871130e-05, 1.053969587786300e-03}},
    };
    const double scale = std::sqrt(53.0 / (53.0 - var->ncoef));
    for (int factorisation : {kImpulseUnit, kImpulseCholesky}) {
        ImpRsp settings(var.get(), 0);
        settings.factorisation = factorisation;
        settings.errorMethod = kImpulseErrorsNone;
        settings.periods = 10;
        std::vector<int> ordering;
        ImpulseMatrix sigma, impact, r;
        ASSERT_TRUE(settings.BuildOrdering(&ordering, &sigma));
        ASSERT_TRUE(settings.BuildImpulseMatrix(sigma, &impact));
        ASSERT_TRUE(settings.ComputeResponses(ordering, impact, &r)) << ErrorCode();
        for (const auto& peer : peers)
            for (int v = 0; v < 4; ++v) {
                const double expected = factorisation == kImpulseUnit ? peer.unit[v] : peer.orthogonal[v] * scale;
                EXPECT_NEAR(r(v, peer.t), expected, 1e-10) << factorisation << " " << peer.t << " " << v;
            }
    }
}

TEST(CointRestrictionHelp, PatternLinesBreakPastFortyCharacters) {
    std::string text;
    WriteCointRestrictionHelp(&text, false, {"LONGNAME_ONE", "LONGNAME_TWO", "LONGNAME_THREE"});
    const std::string expected =
        "Cointegration restrictions are not applied, and cannot be edited,\r\nuntil \"Impose Restrictions\" is "
        "checked below.\r\n\r\n"
        "Restrictions may be placed on the coefficients B(r,k) of the r-th\r\n"
        "cointegrating relation:\r\n\r\n"
        "   B(r,1)*LONGNAME_ONE + B(r,2)*LONGNAME_TWO + \r\n"
        "   B(r,3)*LONGNAME_THREE\r\n\r\n"
        "Restrictions may also be put on the adjustment coefficients, where\r\n"
        "A(k,r) is the coefficient of the r-th cointegrating relation in the k-th\r\n"
        "VEC equation, and where:\r\n\r\n"
        "   k = 1     D(LONGNAME_ONE)  equation\r\n"
        "   k = 2     D(LONGNAME_TWO)  equation\r\n"
        "   k = 3     D(LONGNAME_THREE)  equation\r\n";
    EXPECT_EQ(text, expected);
}


// With relation 2's beta fixed at zero, beta'S11 beta is singular and the
// first alpha step's solve fails: the adjustment of that relation (one
// element per equation) is drawn from the current generator, and the
// switching steps go on from there. The test view estimates rank 2 (four
// draws) and rank 3, whose added free relation also starts at zero, the
// start nearest the unrestricted space having no part in it (eight draws),
// and both converge; a VEC of rank 2 takes its four draws before its
// regressions refuse the zero relation (error 15).
TEST_F(VecEstimation, ASingularFirstAlphaStepIsPerturbedByTheCurrentGenerator) {
    auto drawAfter = [](int count) {
        CurrentRndGen().Seed(20261217);
        double draw = 0;
        for (int i = 0; i <= count; ++i) draw = CurrentRndGen().Uniform();
        return draw;
    };
    VAR var;
    var.endogenousText = "LRM LRY IBO IDE";
    var.lagText = "1 1";
    var.cointegrationRestrictions = std::make_unique<std::string>(kZeroSecondRelation);
    OptionList options;
    for (const char* option : {"C", "R", "CVG=1e-10"}) options.Add(option);
    CurrentRndGen().Seed(20261217);
    std::unique_ptr<Table> table(var.ShowCointegrationTest("1 1", &options, true));
    ASSERT_NE(table, nullptr) << ErrorCode();
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    const double afterView = CurrentRndGen().Uniform();
    EXPECT_EQ(afterView, drawAfter(12));
    const std::string text = TableText(*table);
    EXPECT_NE(text.find("2 Cointegrating Equation(s):  |  | Convergence achieved after"), std::string::npos) << text;
    EXPECT_NE(text.find("3 Cointegrating Equation(s):  |  | Convergence achieved after"), std::string::npos) << text;

    CurrentRndGen().Seed(20261217);
    auto vec = Vec({"2", "RESTRICT", "CVG=1e-10", "MAXITER=200"}, kZeroSecondRelation);
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    ClearError();
    const double afterVec = CurrentRndGen().Uniform();
    EXPECT_EQ(afterVec, drawAfter(4));
}

}  // namespace
