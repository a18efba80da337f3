// Impulse responses of the macrodata VAR(2) against statsmodels: the
// responses of each factorisation, accumulated and long-run responses, the
// variance decomposition, the analytic and Monte Carlo standard errors,
// the errors of the settings and record 51.
//
// The expected numbers come from /usr/bin/python3 with statsmodels 0.13.5:
//   d = statsmodels.api.datasets.macrodata.load_pandas().data
//   x = 100 * numpy.diff(numpy.log(d[['realgdp','realcons','realinv']].values), axis=0)
//   r = statsmodels.tsa.api.VAR(x).fit(2); ir = r.irf(5)
// Each array is [response][shock] at the period index named beside it
// (statsmodels' index 1 is our period 2).
#include <cmath>
#include <memory>
#include <string>

#include "core/files/object_record_access.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/var_record.h"
#include "graph/graph.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/random/rnd_gen.h"
#include "output/table/table.h"
#include "core/objects/text_object.h"
#include "support/scoped_home.h"
#include "workfile/file/object_factory.h"
#include "var_fixture.h"

namespace {

using Grid = double[3][3];

struct Responses {
    ImpulseMatrix r, e;
};

class ImpulseTest : public VarTest {
protected:
    void SetUp() override {
        VarTest::SetUp();
        var_ = Estimated("1 2 y1 y2 y3 @ c");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    // Responses (and errors by the method) of the settings over 5 periods.
    Responses Run(int factorisation, int accumulate, int method) {
        ImpRsp settings(var_.get(), 0);
        settings.factorisation = factorisation;
        settings.accumulate = accumulate;
        settings.errorMethod = method;
        settings.periods = 5;
        Responses out;
        std::vector<int> ordering;
        ImpulseMatrix sigma, impact;
        EXPECT_TRUE(settings.BuildOrdering(&ordering, &sigma));
        EXPECT_TRUE(settings.BuildImpulseMatrix(sigma, &impact));
        EXPECT_TRUE(settings.ComputeResponses(ordering, impact, &out.r));
        if (method != kImpulseErrorsNone) {
            out.e = ImpulseMatrix(out.r.rows, out.r.columns);
            EXPECT_TRUE(settings.ComputeStandardErrors(ordering, sigma, impact, &out.e)) << ErrorCode();
        }
        return out;
    }
    static void ExpectGrid(const ImpulseMatrix& values, int t, const Grid& expected, double tolerance,
                           double relative = 0) {
        for (int v = 0; v < 3; ++v)
            for (int k = 0; k < 3; ++k) {
                const double want = expected[v][k];
                EXPECT_NEAR(values(k * 3 + v, t), want, tolerance + relative * std::fabs(want))
                    << "response " << v << " shock " << k << " period " << t + 1;
            }
    }
    std::unique_ptr<VAR> var_;
};

// ir.irfs[1], ir.orth_irfs[1], ir.cum_effects[1], ir.orth_cum_effects[1], then [4].
constexpr Grid kUnit1 = {{-0.27943473587295364, 0.6750157517484701, 0.033219450793932924},
                         {-0.10046797808196709, 0.268639552522647, 0.0257387265221917},
                         {-1.970973673795707, 4.414162326990237, 0.22547895322388736}};
constexpr Grid kOrth1 = {{0.15408726821579447, 0.2993708993083349, 0.06890376065671966},
                         {0.10664916255202285, 0.09919369654706274, 0.053387247817407134},
                         {0.9235754899970222, 1.944550648252815, 0.46768828065345147}};
constexpr Grid kUnit4 = {{-0.08883245330824091, 0.1833053247497905, 0.016864134667976795},
                         {-0.05728563445872034, 0.11805267650027515, 0.010726834226057996},
                         {-0.39750493711832185, 0.8044831853162989, 0.07619671254153346}};
constexpr Grid kOrth4 = {{0.055370008683591834, 0.0687977593565572, 0.03497957585310788},
                         {0.03520396722562494, 0.044520878140442255, 0.022249591743750286},
                         {0.24372344590637832, 0.2984564610311744, 0.15804716569093835}};
constexpr Grid kCum4 = {{0.4656197617188012, 1.5106998239270881, 0.08349804275537337},
                        {-0.4064203062645374, 1.9136803021823918, 0.08389996155922272},
                        {-2.927481704270699, 7.866050648475846, 1.405063714193757}};
constexpr Grid kOrthCum4 = {{1.196563155326236, 0.6554139692721124, 0.17319157950593086},
                            {0.6978389517370441, 0.8650993548887046, 0.1740252391963231},
                            {5.069891001188926, 1.8664415006482522, 2.91438213325098}};
// Pesaran and Shin's generalised impulses at index 4 in numpy:
//   ir.irfs[4] @ r.sigma_u @ numpy.diag(1 / numpy.sqrt(numpy.diag(r.sigma_u)))
constexpr Grid kGeneralised4 = {{0.05537000868359184, 0.08827197825659634, 0.03220285439397664},
                                {0.03520396722562494, 0.056744616080074056, 0.020165747409981172},
                                {0.24372344590637832, 0.3850619456414804, 0.1456434075970236}};

TEST_F(ImpulseTest, ResponsesEqualThePeers) {
    const struct {
        int factorisation, accumulate, t;
        const Grid* expected;
    } cases[] = {
        {kImpulseUnit, 0, 1, &kUnit1},           {kImpulseUnit, 0, 4, &kUnit4},
        {kImpulseCholesky, 0, 1, &kOrth1},       {kImpulseCholesky, 0, 4, &kOrth4},
        {kImpulseUnit, 1, 4, &kCum4},            {kImpulseCholesky, 1, 4, &kOrthCum4},
        {kImpulseGeneralised, 0, 4, &kGeneralised4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "factorisation " << c.factorisation << " accumulate " << c.accumulate);
        const Responses out = Run(c.factorisation, c.accumulate, kImpulseErrorsNone);
        ExpectGrid(out.r, c.t, *c.expected, 1e-10);
    }
}

// sqrt(diag(ir.cov(orth=False|True)[t])) and of cum_effect_cov, reshaped
// (3, 3) in column order.
constexpr Grid kUnitSe1 = {{0.16966266708497435, 0.13128502534984093, 0.02619387125804539},
                           {0.14692411307869088, 0.11368992508162153, 0.02268331253308798},
                           {0.8888923913066902, 0.6878252130006424, 0.13723427351570605}};
constexpr Grid kUnitSe4 = {{0.0760990218139457, 0.07582279633556949, 0.011744847417250832},
                           {0.05548117994887588, 0.05732959231577538, 0.008323849918621812},
                           {0.31899120572896744, 0.33433042643755373, 0.05128956231288288}};
constexpr Grid kOrthSe0 = {{0.03778678609876172, 0.0, 0.0},
                           {0.04185426388395787, 0.02609628486337922, 0.0},
                           {0.2372700628497121, 0.1669134263290719, 0.10370996360557551}};
constexpr Grid kOrthSe1 = {{0.057629312683346215, 0.056113014539641376, 0.05444043006198828},
                           {0.04673434134240682, 0.04705599214543919, 0.04712537256236654},
                           {0.31418642337191044, 0.3002879001505071, 0.28561014284154346}};
constexpr Grid kOrthSe4 = {{0.029513615258672077, 0.02822410565911803, 0.02442385615072053},
                           {0.022655414856705296, 0.02192752117270072, 0.0173011272581178},
                           {0.12355084769448633, 0.12565736946134312, 0.10667786627802879}};
constexpr Grid kCumSe4 = {{0.41198672355962546, 0.33530187954918184, 0.06234244830566882},
                          {0.33998062770020265, 0.2779813240103811, 0.0514027837700477},
                          {1.8475461245042342, 1.5151780098807672, 0.2797838022923007}};
constexpr Grid kOrthCumSe4 = {{0.15101928575950754, 0.13223631709568695, 0.12960029062358422},
                              {0.1296204269242237, 0.11476362320597785, 0.1069740838743458},
                              {0.6854819582789446, 0.6172255265636398, 0.5983426290378214}};

TEST_F(ImpulseTest, AnalyticStandardErrorsEqualTheDeltaMethod) {
    const struct {
        int factorisation, accumulate, t;
        const Grid* expected;
    } cases[] = {
        {kImpulseUnit, 0, 1, &kUnitSe1},         {kImpulseUnit, 0, 4, &kUnitSe4},
        {kImpulseCholesky, 0, 0, &kOrthSe0},     {kImpulseCholesky, 0, 1, &kOrthSe1},
        {kImpulseCholesky, 0, 4, &kOrthSe4},     {kImpulseUnit, 1, 4, &kCumSe4},
        {kImpulseCholesky, 1, 4, &kOrthCumSe4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "factorisation " << c.factorisation << " accumulate " << c.accumulate);
        const Responses out = Run(c.factorisation, c.accumulate, kImpulseErrorsAnalytic);
        ExpectGrid(out.e, c.t, *c.expected, 1e-8);
    }
    // Unit impulses have no error at impact.
    const Responses unit = Run(kImpulseUnit, 0, kImpulseErrorsAnalytic);
    for (int r = 0; r < 9; ++r) EXPECT_EQ(unit.e(r, 0), 0.0);
}

// The spread of 100,000 draws of the same scheme in numpy (Sigma* the
// inverse of W = Z Z' / T with Z = chol(inv(Sigma)) N, the coefficients
// moved by chol(Sigma*) G chol(inv(X'X))'), rows k m + v by period, seeded
// numpy.random.default_rng(5); /tmp script:
//   zz = inv(r.endog_lagged.T @ r.endog_lagged); A = r.params.T
//   for each draw: B = A + L @ G @ Cx.T; Theta_t = Phi_t(B) @ L; sd over draws
// The analytic errors are not the target: this scheme's spread exceeds
// them by 2% at impact and up to 10% at the fourth period (the drawn
// covariance has mean T / (T - m - 1) Sigma, and the responses are not
// linear in the coefficients).
constexpr double kSimulated[4][9] = {
    {0.03852077883548885, 0.04273762809721336, 0.2412032427717452, 0.0, 0.026530187973705807, 0.16998321359023214,
     0.0, 0.0, 0.10467482445302119},
    {0.059445611045665904, 0.048077300387651886, 0.3228265370458217, 0.05724128910630131, 0.048189428857183234,
     0.3065824349234471, 0.055258441695966706, 0.04769668927133229, 0.29066877739409624},
    {0.05665078752741686, 0.04454996382856531, 0.30600580346789197, 0.06144477586547559, 0.049951778306499474,
     0.3330212277747924, 0.058910561090319793, 0.04786657978446055, 0.3230197681720495},
    {0.03833742674956164, 0.027696445532456208, 0.18868628042773405, 0.039951380289814035, 0.027475437877160835,
     0.22655390840766854, 0.03562637178793861, 0.02304623555457378, 0.1906182946519866}};

// Generalised and nonfactorised one-S.D. impulses have no statsmodels
// errors: the delta method in numpy, central differences (step 1e-6) of
// theta = Phi_t(A) P(Sigma) with respect to vec([A_1 A_2]) and vech(Sigma),
// J_a ir.cov_a J_a' + J_s ir.cov_sig J_s' / ir.T, rows k m + v.
constexpr struct {
    int factorisation, t;
    double expected[9];
} kGeneralErrors[] = {
    {kImpulseGeneralised, 0, {0.037786786097509, 0.041854263882398705, 0.2372700628888222, 0.04833179449206769,
                              0.03272252009597386, 0.2787527774079198, 0.045287677240929955, 0.0460747611195634,
                              0.19797158220306116}},
    {kImpulseGeneralised, 2, {0.054402889454756596, 0.04266167202123162, 0.29703716708388783, 0.05776826977326276,
                              0.04620602589073192, 0.31507608544117405, 0.054714405511751885, 0.04262384742695026,
                              0.2965217485110644}},
    {kImpulseNonorthogonal, 0, {0.03778678610067944, 0.0, 0.0, 0.0, 0.032722520098351436, 0.0, 0.0, 0.0,
                                0.19797158220306116}},
    {kImpulseNonorthogonal, 2, {0.14117682896156036, 0.1145800649953923, 0.7706166257304438, 0.0940348582471641,
                                0.07600793261713311, 0.5121875560244062, 0.11036155087206491, 0.08920318489108349,
                                0.604464809446038}},
};

TEST_F(ImpulseTest, GeneralisedAndNonfactorisedErrorsEqualTheDeltaMethod) {
    for (const auto& c : kGeneralErrors) {
        SCOPED_TRACE(testing::Message() << "factorisation " << c.factorisation << " period " << c.t + 1);
        const Responses out = Run(c.factorisation, 0, kImpulseErrorsAnalytic);
        for (int row = 0; row < 9; ++row) EXPECT_NEAR(out.e(row, c.t), c.expected[row], 1e-8) << row;
    }
}

TEST_F(ImpulseTest, MonteCarloErrorsFollowTheirDrawsAndLeaveTheCoefficients) {
    const std::vector<double> before = var_->coefficients.values;
    CurrentRndGen().Seed(20261216);
    ImpRsp settings(var_.get(), 0);
    settings.periods = 4;
    settings.replications = 20000;
    settings.errorMethod = kImpulseErrorsMonteCarlo;
    std::vector<int> ordering;
    ImpulseMatrix sigma, impact, simulated(9, 4);
    ASSERT_TRUE(settings.BuildOrdering(&ordering, &sigma));
    ASSERT_TRUE(settings.BuildImpulseMatrix(sigma, &impact));
    ASSERT_TRUE(settings.ComputeStandardErrors(ordering, sigma, impact, &simulated)) << ErrorCode();
    // 20,000 draws estimate a spread to about 0.5%.
    for (int t = 0; t < 4; ++t)
        for (int row = 0; row < 9; ++row)
            EXPECT_NEAR(simulated(row, t), kSimulated[t][row], 0.025 * kSimulated[t][row] + 1e-12) << row << " " << t;
    // Bitwise: the draws never write into the VAR.
    EXPECT_EQ(var_->coefficients.values, before);
    settings.errorMethod = kImpulseErrorsBootstrap;
    EXPECT_FALSE(settings.ComputeStandardErrors(ordering, sigma, impact, &simulated));
    EXPECT_EQ(ErrorCode(), 400);
    ClearError();
}

// 100 * r.fevd(5).decomp[:, 4, :], [variable][shock].
constexpr Grid kDecomposition4 = {{80.34609151388949, 18.50488509684012, 1.1490233892703847},
                                  {36.7196679859766, 61.49027648223764, 1.7900555317857565},
                                  {46.12110711957741, 33.035864785813665, 20.8430280946089}};
// ir.lr_effects and ir.orth_lr_effects, [response][shock].
constexpr Grid kLongRun = {{0.3396569333016927, 1.7782732869351472, 0.10723704471129891},
                           {-0.4953191782283347, 2.0990781906748976, 0.10075203162260359},
                           {-3.4753301648059924, 9.033757603636511, 1.5077215050731345}};
constexpr Grid kOrthLongRun = {{1.2775799639997087, 0.7572379261566573, 0.22243100008356523},
                               {0.7539491328097366, 0.93500850269964, 0.2089797906553598},
                               {5.422063686250341, 2.3123064812872625, 3.1273148483695596}};

TEST_F(ImpulseTest, DecompositionAndLongRunResponsesEqualThePeers) {
    ImpRsp settings(var_.get(), 1);
    settings.periods = 5;
    std::vector<int> ordering;
    ImpulseMatrix sigma, impact, r, f;
    ASSERT_TRUE(settings.BuildOrdering(&ordering, &sigma));
    ASSERT_TRUE(settings.BuildImpulseMatrix(sigma, &impact));
    ASSERT_TRUE(settings.ComputeResponses(ordering, impact, &r));
    settings.VarianceDecomposition(&r, &f, ordering);
    ExpectGrid(r, 4, kDecomposition4, 1e-10);
    // At impact the first variable is all its own shock.
    EXPECT_NEAR(r(0, 0), 100, 1e-12);
    for (const auto& [kind, expected] : {std::pair{kImpulseUnit, &kLongRun}, std::pair{kImpulseCholesky, &kOrthLongRun}}) {
        settings.factorisation = kind;
        ImpulseMatrix longRun;
        ASSERT_TRUE(settings.LongRunResponses(&longRun));
        for (int v = 0; v < 3; ++v)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(longRun(k, v), (*expected)[v][k], 1e-10) << v << " " << k;
    }
}

// sqrt(diag(ir.lr_effect_cov(orth=False))) reshaped (3, 3) in column
// order. For the Cholesky form statsmodels adds the covariance term
// without dividing it by T (its orth=True result is 1.2150694041037855 for
// the first element, several times the other periods' errors); the
// expected values divide it, as cov(orth=True) does:
//   lre = ir.lr_effects; F = np.kron(np.tile(lre.T, ir.lags), lre)
//   B = np.kron(ir.P.T, np.eye(3)) @ F; Bb = np.kron(np.eye(3), lre) @ ir.H
//   B @ ir.cov_a @ B.T + Bb @ ir.cov_sig @ Bb.T / ir.T
constexpr Grid kLongRunSe = {{0.5134785408262834, 0.49188442343227506, 0.07965573876633683},
                             {0.41687013686669316, 0.3993388440125267, 0.06466891229437853},
                             {2.281628305318007, 2.185675416234765, 0.3539481668656093}};
constexpr Grid kOrthLongRunSe = {{0.2111835659284258, 0.19076304869087737, 0.16559576375869609},
                                 {0.17511043755709693, 0.15900121645331794, 0.13454257479518333},
                                 {0.9421485972685087, 0.8646330930198837, 0.7506262231276826}};

TEST_F(ImpulseTest, LongRunErrorsEqualTheDeltaMethod) {
    ImpRsp settings(var_.get(), 0);
    for (const auto& [kind, expected] :
         {std::pair{kImpulseUnit, &kLongRunSe}, std::pair{kImpulseCholesky, &kOrthLongRunSe}}) {
        settings.factorisation = kind;
        ImpulseMatrix errors;
        ASSERT_TRUE(settings.LongRunErrors(&errors)) << ErrorCode();
        for (int v = 0; v < 3; ++v)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(errors(k, v), (*expected)[v][k], 1e-8) << v << " " << k;
    }
}

// The Cholesky ordering Y3 Y1 Y2 equals statsmodels on the reordered
// columns: r = VAR(x[:, [2, 0, 1]]).fit(2); ir = r.irf(5), index 2,
// [position][shock position].
constexpr Grid kReorderedOrth2 = {{0.06795939905682157, 0.8465300291747446, 0.6833026747737403},
                                  {0.04316580541056161, 0.19125144624379, 0.1778890844876991},
                                  {0.06241844948082122, 0.08879366952672109, 0.14505062051148399}};
constexpr Grid kReorderedOrthSe2 = {{0.2965217485096137, 0.32340648607311345, 0.32391297481156056},
                                    {0.05471440551202874, 0.05994217020705191, 0.05946866594763714},
                                    {0.042623847428459594, 0.04803907183230477, 0.048068242332003776}};

TEST_F(ImpulseTest, AReorderedCholeskyFactorEqualsThePeerOnReorderedData) {
    ImpRsp settings(var_.get(), 0);
    settings.orderingText = "y3 y1 y2";
    settings.periods = 5;
    std::vector<int> ordering;
    ImpulseMatrix sigma, impact, r, e;
    ASSERT_TRUE(settings.BuildOrdering(&ordering, &sigma));
    ASSERT_TRUE(settings.BuildImpulseMatrix(sigma, &impact));
    ASSERT_TRUE(settings.ComputeResponses(ordering, impact, &r));
    e = ImpulseMatrix(r.rows, r.columns);
    ASSERT_TRUE(settings.ComputeStandardErrors(ordering, sigma, impact, &e));
    ExpectGrid(r, 2, kReorderedOrth2, 1e-10);
    ExpectGrid(e, 2, kReorderedOrthSe2, 1e-8);
}

// A VAR with lags 1 and 3 only, by least squares and the delta method in
// numpy (no peer fits gapped lags): Y = x[3:], X = [x[2:-1], x[:-3], 1],
// B = lstsq(X, Y).T, S = E'E / (T - k), cov vec(B) = kron(inv(X'X), S);
// central differences of Phi_4(A_1, A_3) P(S), rows k m + v.
constexpr double kGappedUnit4[9] = {-0.25158225252020744, -0.1354927994505634, -1.4525346425000407,
                                    0.27630378358810515,  0.16627552737853218, 1.5375578521681401,
                                    0.03607600208713295,  0.023375713956774367, 0.19047561614777797};
constexpr double kGappedUnitSe4[9] = {0.09703791720970217, 0.07205148686156247, 0.5644640064053356,
                                      0.09559386429634187, 0.07689072886779011, 0.5250110142908639,
                                      0.015615954000200768, 0.011496453175574425, 0.08720959320115328};
constexpr double kGappedOrth4[9] = {0.0241743877108856,  0.03195929586786379, 0.062343644054786776,
                                    0.08494238403732757, 0.04854421550518166, 0.4885571632631781,
                                    0.07426251433721923, 0.04811894867576917, 0.39209439396584705};
constexpr double kGappedOrthSe4[9] = {0.034997672441129266, 0.024846537042320333, 0.186668266099366,
                                      0.03435774984411038,  0.027754374691057206, 0.20213041201473766,
                                      0.03236028066515834,  0.023788066487145442, 0.18059375024822227};

TEST_F(ImpulseTest, LagsWithAGapPropagateAndCarryTheirErrors) {
    var_ = Estimated("1 1 3 3 y1 y2 y3 @ c");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const struct {
        int factorisation;
        const double* responses;
        const double* errors;
    } cases[] = {{kImpulseUnit, kGappedUnit4, kGappedUnitSe4}, {kImpulseCholesky, kGappedOrth4, kGappedOrthSe4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factorisation);
        const Responses out = Run(c.factorisation, 0, kImpulseErrorsAnalytic);
        for (int row = 0; row < 9; ++row) {
            EXPECT_NEAR(out.r(row, 4), c.responses[row], 1e-10) << row;
            EXPECT_NEAR(out.e(row, 4), c.errors[row], 1e-8) << row;
        }
    }
}

// The ordering changes positions, not the responses: a Cholesky factor of
// Y2 Y1 Y3 puts Y2 first, and numbers in the response list name the
// endogenous variables, not positions.
TEST_F(ImpulseTest, AReorderedCholeskyFactorKeepsNumbersAsVariables) {
    ImpRsp settings(var_.get(), 0);
    settings.orderingText = "y2 y1 y3";
    std::vector<int> ordering, list;
    ImpulseMatrix sigma;
    ASSERT_TRUE(settings.BuildOrdering(&ordering, &sigma));
    EXPECT_EQ(ordering, (std::vector<int>{1, 0, 2}));
    EXPECT_DOUBLE_EQ(sigma(0, 0), var_->residualCovariance(1, 1));
    ASSERT_TRUE(settings.ParseVariableList("1 3", ordering, &list));
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    ASSERT_TRUE(settings.ParseVariableList("y1", ordering, &list));
    EXPECT_EQ(list, (std::vector<int>{1}));
}

std::string Rendered(viewObject* made) {
    std::unique_ptr<Table> table(dynamic_cast<Table*>(made));
    if (!table) delete made;
    if (!table) return std::string();
    std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
    return text->Text();
}

TEST_F(ImpulseTest, TheViewsCheckTheirSettings) {
    auto* taken = new Matrix(3, 3);
    ASSERT_NE(FinishNewObject(taken, "TAKEN", false, false, nullptr, nullptr, false), nullptr);
    const struct {
        const char* arguments;
        std::vector<const char*> options;
        int decomposition;
        int error;       // 0: the view succeeds
        int periods;     // kept settings when it does
        int replications;
    } cases[] = {
        {"y1 @ y2", {"1", "T"}, 0, 0, 2, 100},
        {"y1 @ y2", {"5000", "T", "REP=3"}, 0, 0, 1000, 10},
        {"", {"IMP=GEN"}, 1, 998, 0, 0},
        {"", {"IMP=STRUCT"}, 0, 635, 0, 0},
        {"", {"MATBYS=taken"}, 0, 8, 0, 0},
        {"y1 @ y2 @ y1 y1 y3", {"4"}, 0, 81, 0, 0},
        {"y1 @ y2 @ y1 y2", {"4"}, 0, 81, 0, 0},
        {"y9 @ y2", {"4"}, 0, 82, 0, 0},
        {"", {"SE=BOOT"}, 0, 400, 0, 0},
        {"", {"IMP=USER"}, 0, 998, 0, 0},
        {"", {"IMP=USER", "FNAME=nowhere"}, 0, 182, 0, 0},
        {"", {"REP=40000"}, 0, 998, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        OptionList options;
        for (const char* option : c.options) options.Add(option);
        viewObject* table = RunImpulseView(*var_, c.arguments, &options, c.decomposition);
        if (c.error) {
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(ErrorCode(), c.error);
            ClearError();
            continue;
        }
        ASSERT_NE(table, nullptr) << ErrorCode();
        delete table;
        EXPECT_EQ(var_->impulseSettings->periods, c.periods);
        EXPECT_EQ(var_->impulseSettings->replications, c.replications);
    }
}

TEST_F(ImpulseTest, TablesSaySettingsAndSaveMatrices) {
    OptionList options;
    for (const char* option : {"3", "T", "SE=A", "MATBYR=byr", "RMAT=sel"}) options.Add(option);
    const std::string out = Rendered(RunImpulseView(*var_, "y1 y3 @ y2", &options, 0));
    ASSERT_FALSE(out.empty()) << ErrorCode();
    EXPECT_NE(out.find("Effect of Cholesky (d.f. adjusted) One S.D. Y2 Innovation"), std::string::npos) << out;
    EXPECT_NE(out.find(" Cholesky Ordering: Y1 Y2 Y3"), std::string::npos);
    EXPECT_NE(out.find(" Standard Errors: Analytic"), std::string::npos);
    // The selection by response: Y1 then Y3 to the Y2 shock.
    auto* selection = dynamic_cast<Matrix*>(Page()->FindObject("SEL", 0, false));
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetRowCount(), 2);
    EXPECT_EQ(selection->GetColumnCount(), 3);
    EXPECT_NEAR(*selection->ElementAt(1, 0), kOrth1[0][1], 1e-10);
    EXPECT_NEAR(*selection->ElementAt(1, 1), kOrth1[2][1], 1e-10);
    auto* byResponse = dynamic_cast<Matrix*>(Page()->FindObject("BYR", 0, false));
    ASSERT_NE(byResponse, nullptr);
    EXPECT_EQ(byResponse->GetRowCount(), 9);
    // Row v m + k: response of Y3 (v = 2) to Y1's shock (k = 0).
    EXPECT_NEAR(*byResponse->ElementAt(1, 6), kOrth1[2][0], 1e-10);
    EXPECT_NE(Page()->FindObject("BYR_SE", 0, false), nullptr);

    OptionList decomposition;
    decomposition.Add("5");
    decomposition.Add("T");
    const std::string table = Rendered(RunImpulseView(*var_, "y3", &decomposition, 1));
    EXPECT_NE(table.find("Variance Decomposition of Y3"), std::string::npos) << table;
    EXPECT_NE(table.find("20.84303"), std::string::npos) << table;
    EXPECT_EQ(table.find("Standard Errors"), std::string::npos);
}

// A one-row user matrix is a single shock, named by its number; the row
// (1, 0, 0) is the unit shock in Y1.
TEST_F(ImpulseTest, AOneRowUserMatrixIsOneNumberedShock) {
    auto* user = new Matrix(3, 1);
    *user->ElementAt(0, 0) = 1;
    ASSERT_NE(FinishNewObject(user, "U", false, false, nullptr, nullptr, false), nullptr);
    OptionList options;
    for (const char* option : {"2", "T", "IMP=USER", "FNAME=u", "SE=A", "MATBYS=bys"}) options.Add(option);
    const std::string out = Rendered(RunImpulseView(*var_, "y2", &options, 0));
    ASSERT_FALSE(out.empty()) << ErrorCode();
    EXPECT_NE(out.find("Shock1"), std::string::npos) << out;
    EXPECT_NE(out.find("User Specified (U)"), std::string::npos) << out;
    auto* saved = dynamic_cast<Matrix*>(Page()->FindObject("BYS", 0, false));
    ASSERT_NE(saved, nullptr);
    for (int v = 0; v < 3; ++v) EXPECT_NEAR(*saved->ElementAt(1, v), kUnit1[v][0], 1e-10) << v;
    // The standard errors of a fixed impact are those of the unit responses.
    auto* errors = dynamic_cast<Matrix*>(Page()->FindObject("BYS_SE", 0, false));
    ASSERT_NE(errors, nullptr);
    for (int v = 0; v < 3; ++v) EXPECT_NEAR(*errors->ElementAt(1, v), kUnitSe1[v][0], 1e-8) << v;
}

// Multiple graphs (M) hold a line graph per response and impulse, each
// with its band of two standard errors; combined graphs (G) one per
// response with a line per impulse and no errors (the settings drop them);
// one graph alone is no multiple graph.
TEST_F(ImpulseTest, GraphDisplaysHoldALineGraphPerPair) {
    const struct {
        const char* arguments;
        const char* display;
        int members;  // 0: a single graph
        int seriesEach;
    } cases[] = {
        {"y1 y2 y3 @ y1 y2 y3", "M", 9, 3},
        {"y1 y3 @ y1 y2 y3", "M", 6, 3},
        {"y1 y2 y3 @ y1 y2 y3", "G", 3, 3},
        {"y1 y2 y3 @ y1 y2", "G", 3, 2},
        {"y1 y3 @ y2", "G", 2, 1},
        {"y3 @ y2", "M", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arguments << " " << c.display);
        OptionList options;
        for (const char* option : {"4", "SE=A", c.display}) options.Add(option);
        std::unique_ptr<viewObject> view(RunImpulseView(*var_, c.arguments, &options, 0));
        auto* graph = dynamic_cast<Graph*>(view.get());
        ASSERT_NE(graph, nullptr) << ErrorCode();
        EXPECT_EQ(graph->IsMultiple() != 0, c.members > 0);
        if (c.members == 0) {
            EXPECT_EQ(graph->SeriesTotal(), c.seriesEach);
            continue;
        }
        EXPECT_EQ(graph->CountLeafGraphs(), c.members);
        for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph())
            EXPECT_EQ(leaf->SeriesTotal(), c.seriesEach);
    }
}

class ImpulseRecordTest : public ImpulseTest {
protected:
    void SetUp() override {
        ImpulseTest::SetUp();
        RegisterRecordHooks();
        RegisterVarRecords();
    }
    ScopedHome home_;
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};

TEST_F(ImpulseRecordTest, SettingsComeBackWithTheVar) {
    OptionList options;
    for (const char* option : {"12", "A", "T", "IMP=MLECHOL", "SE=MC", "REP=250"}) options.Add(option);
    CurrentRndGen().Seed(7);
    delete RunImpulseView(*var_, "y2 @ y1 @ y3 y1 y2", &options, 0);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::string path = home_.Root() + "/imp.wf1";
    RecordHeader header;
    {
        workIOFile file;
        ASSERT_TRUE(file.CreateForWrite(path, 1, false));
        ASSERT_TRUE(WriteObjectRecord(&file, var_.get(), &header)) << ErrorCode();
        file.SetLastPage(true);
        ASSERT_TRUE(file.EndPage());
        ASSERT_TRUE(file.Finish(false));
    }
    workIOFile reading;
    ASSERT_TRUE(reading.OpenForRead(path));
    std::unique_ptr<object> built(ReadObject(&reading, header, nullptr));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* back = dynamic_cast<VAR*>(built.get());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->impulseSettings, nullptr);
    const ImpRsp& kept = *back->impulseSettings;
    EXPECT_EQ(kept.orderingText, "y3 y1 y2");
    EXPECT_EQ(kept.responsesText, "y2");
    EXPECT_EQ(kept.impulsesText, "y1");
    EXPECT_EQ(kept.variableNames, (std::vector<std::string>{"Y1", "Y2", "Y3"}));
    EXPECT_EQ(kept.factorisation, kImpulseCholeskyMle);
    EXPECT_EQ(kept.errorMethod, kImpulseErrorsMonteCarlo);
    EXPECT_EQ(kept.display, 2);
    EXPECT_EQ(kept.accumulate, 1);
    EXPECT_EQ(kept.periods, 12);
    EXPECT_EQ(kept.decomposition, 0);
    EXPECT_EQ(kept.replications, 250);
}

}  // namespace
