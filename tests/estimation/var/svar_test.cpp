// Structural VARs on the macrodata VAR(2): short-run text and pattern
// restrictions, long-run restrictions, the estimates against statsmodels
// and numpy, the structural impulse responses with their errors, the
// members and the errors of the restrictions and the procedure.
//
// The expected numbers come from /usr/bin/python3 with statsmodels 0.13.5:
//   d = statsmodels.api.datasets.macrodata.load_pandas().data
//   x = 100 * numpy.diff(numpy.log(d[['realgdp','realcons','realinv']].values), axis=0)
//   r = statsmodels.tsa.api.VAR(x).fit(2); S = r.sigma_u; T = r.nobs
// The information matrix of the standard errors is the formula
// I = 2 Jn (N^-1 x I)(I + K)(N^-1 x I)' Jn' written out in numpy with
// numpy.kron, the commutation matrix K and Jn the central difference of
// vec(B^-1 A) in the coefficients (step 1e-6); the errors are
// sqrt(diag(2 / T * inv(I))).
#include <cmath>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "estimation/var/impulse_dialog_records.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/svar_handler.h"
#include "estimation/var/svar_results.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "var_fixture.h"
#include "workfile/pages/workfile.h"

namespace {

// llu = -T/2 (3 log(2 pi) + log det S + 3): the log likelihood of every
// just-identified model.
constexpr double kJustIdentifiedLogL = -811.2194408414819;

class SvarTest : public VarTest {
protected:
    void SetUp() override {
        VarTest::SetUp();
        var_ = Estimated("1 2 y1 y2 y3 @ c");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void SetText(std::initializer_list<const char*> lines) {
        var_->ClearText("SVAR");
        for (const char* line : lines) var_->AppendText(line, "SVAR");
    }
    bool Run(std::initializer_list<const char*> options) {
        OptionList list;
        for (const char* option : options) list.Add(option);
        return var_->EstimateSVAR(&list);
    }
    const SVARresults& Results() const { return *var_->structuralResults; }
    // A 3 x 3 matrix object of the page, NA where the text says "NA".
    static void Pattern(const char* name, const double (&values)[3][3]) {
        auto* m = new Matrix(3, 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) *m->ElementAt(j, i) = values[i][j];
        m->Rename(name, 0, 1);
        Page()->AddObject(m);
    }
    std::unique_ptr<VAR> var_;
};

const char* const kRecursive[] = {"@e1 = c(1)*@u1", "@e2 = c(2)*@e1 + c(3)*@u2",
                                  "@e3 = c(4)*@e1 + c(5)*@e2 + c(6)*@u3"};

TEST_F(SvarTest, RecursiveTextGivesTheCholeskyFactor) {
    SetText({kRecursive[0], kRecursive[1], kRecursive[2]});
    ASSERT_TRUE(Run({"RTYPE=TEXT"})) << ErrorCode();
    const SVARresults& r = Results();
    EXPECT_EQ(r.status, kSvarConverged);
    EXPECT_EQ(r.restrictionType, kSvarShortRunText);
    EXPECT_EQ(r.coefficientNames, "C(2) C(4) C(5) C(1) C(3) C(6) ");
    EXPECT_EQ(r.overidDF, 0);
    EXPECT_TRUE(IsNA(r.lrStatistic));
    EXPECT_NEAR(r.logLikelihood, kJustIdentifiedLogL, 1e-7);
    // L = numpy.linalg.cholesky(S); B = diag(diag(L)), A = B inv(L):
    // C(2), C(4), C(5) = -A[1,0], -A[2,0], -A[2,1]; C(1), C(3), C(6) = diag(L).
    const double expected[6] = {0.5224582216847784, 5.528351451521756, -3.053230361553521,
                                0.7557357219752343, 0.521925697267584, 2.074199272111506};
    const double errors[6] = {0.0488341610812045,  0.2433512534531896, 0.2810132512232797,
                              0.03778678609828449, 0.0260962848627477, 0.10370996358504263};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(r.estimates[static_cast<size_t>(i)], expected[i], 1e-7) << i;
        EXPECT_NEAR(std::sqrt(r.coefCovariance(i, i)), errors[i], 1e-7) << i;
    }
    // A^-1 B = numpy.linalg.cholesky(S), up to the signs of its columns.
    const double chol[3][3] = {{0.7557357219752343, 0, 0},
                               {0.39484034136684293, 0.521925697267584, 0},
                               {2.972434157321227, -1.5935593853723788, 2.074199272111506}};
    for (int j = 0; j < 3; ++j) {
        const double sign = r.factorMatrix(j, j) < 0 ? -1 : 1;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(sign * r.factorMatrix(i, j), chol[i][j], 1e-7) << i << j;
    }
    EXPECT_EQ(r.aCellTexts, "1, 0, 0, (-C(2)), 1, 0, (-C(4)), (-C(5)), 1");
    EXPECT_EQ(r.bCellTexts, "C(1), 0, 0, 0, C(3), 0, 0, 0, C(6)");
}

// The over-identified AB model (A(3,1) = 0, B diagonal) typed as text and
// given as pattern matrices, against statsmodels
//   SVAR(x, svar_type='AB', A=[[1,0,0],['E',1,0],[0,'E',1]],
//        B=[['E',0,0],[0,'E',0],[0,0,'E']]).fit(maxlags=2, solver='bfgs', maxiter=100000)
// res.A[1,0] = -0.5224582390515209, res.A[2,1] = -0.798302640740629,
// |diag(res.B)| = 0.7557357222061031, 0.5219256866001576, 3.924810958731165,
// m.loglike(params) = -938.7680691766952 (statsmodels squares B's elements,
// which a diagonal B does not mind).
TEST_F(SvarTest, OverIdentifiedModelEqualsStatsmodels) {
    const double nan = NA;
    Pattern("PA", {{1, 0, 0}, {nan, 1, 0}, {0, nan, 1}});
    Pattern("PB", {{nan, 0, 0}, {0, nan, 0}, {0, 0, nan}});
    struct Case {
        const char* what;
        std::initializer_list<const char*> options;
        int type;
        double aSign;  // the text's A(2,1) is -C(2), the pattern's C(1)
    };
    const Case cases[] = {{"text", {"RTYPE=TEXT"}, kSvarShortRunText, -1},
                          {"pattern", {"RTYPE=PATSR", "ANAME=pa", "BNAME=pb"}, kSvarShortRunPattern, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetText({"@e1 = c(1)*@u1", "@e2 = c(2)*@e1 + c(3)*@u2", "@e3 = c(4)*@e2 + c(5)*@u3"});
        OptionList list;
        for (const char* option : c.options) list.Add(option);
        ASSERT_TRUE(var_->EstimateSVAR(&list)) << ErrorCode();
        const SVARresults& r = Results();
        EXPECT_EQ(r.restrictionType, c.type);
        EXPECT_EQ(r.overidDF, 1);
        EXPECT_NEAR(r.aMatrix(1, 0), -0.5224582390515209, 1e-6);
        EXPECT_NEAR(r.aMatrix(2, 1), -0.798302640740629, 1e-6);
        EXPECT_NEAR(r.aMatrix(2, 0), 0, 0);
        EXPECT_NEAR(c.aSign * r.estimates[0], -0.5224582390515209, 1e-6);
        const double b[3] = {0.7557357222061031, 0.5219256866001576, 3.924810958731165};
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.bMatrix(i, i), b[i], 1e-6) << i;
        EXPECT_NEAR(r.logLikelihood, -938.7680691766952, 1e-6);
        // The LR statistic is 2 (llu - ll).
        EXPECT_NEAR(r.lrStatistic, 2 * (kJustIdentifiedLogL - r.logLikelihood), 1e-8);
        EXPECT_NEAR(r.lrStatistic, 255.0972566704, 1e-5);
        // numpy: the information formula at statsmodels' estimates.
        const double errors[5] = {0.04883416006456726, 0.4240597053022565, 0.03778678610830521,
                                  0.02609628432907348, 0.19624054790132817};
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(std::sqrt(r.coefCovariance(i, i)), errors[i], 1e-6) << i;
        EXPECT_NEAR(Member(*var_, "@SVAROVERID"), r.lrStatistic, 1e-12);
        EXPECT_EQ(Member(*var_, "@SVARCVGTYPE"), 0);
    }
}

// Blanchard and Quah's restrictions: the long-run responses F^-1 B are
// lower triangular, LR = numpy.linalg.cholesky(Fi @ S @ Fi.T) with
// F = numpy.eye(3) - r.coefs.sum(axis=0), Fi = inv(F), and B = F LR.
TEST_F(SvarTest, LongRunTextGivesLowerTriangularLongRunResponses) {
    SetText({"@lr1(@u2) = 0", "@lr1(@u3) = 0", "@lr2(@u3) = 0"});
    ASSERT_TRUE(Run({"RTYPE=TEXT"})) << ErrorCode();
    const SVARresults& r = Results();
    EXPECT_EQ(r.restrictionType, kSvarLongRunText);
    EXPECT_EQ(r.aIsIdentity, 1);
    EXPECT_EQ(r.overidDF, 0);
    EXPECT_NEAR(r.logLikelihood, kJustIdentifiedLogL, 1e-7);
    const double b[3][3] = {{0.6429476072494, -0.3927276535562411, -0.05932828949085404},
                            {0.5990967154288916, 0.2380411646563581, -0.11280451289862832},
                            {2.0324898533453397, -2.7034461332848037, 2.0585098870838423}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(r.bMatrix(i, j), b[i][j], 1e-6) << i << j;
    ImpRsp settings(var_.get(), 0);
    settings.factorisation = kImpulseStructural;
    ASSERT_TRUE(settings.Validate()) << ErrorCode();
    EXPECT_EQ(settings.errorMethod, kImpulseErrorsNone);
    ImpulseMatrix longRun, errors;
    ASSERT_TRUE(settings.LongRunResponses(&longRun));
    const double lr[3][3] = {{1.5016975031682338, 0, 0},
                             {1.1438640509719757, 0.4218148655293173, 0},
                             {6.242067955187443, -0.5607794308099617, 2.2907963931333897}};
    // longRun(k, v): the response of variable v to shock k.
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(longRun(k, v), lr[v][k], 1e-6) << v << k;
    ASSERT_TRUE(settings.LongRunErrors(&errors));
    EXPECT_TRUE(IsNA(errors(0, 0)));
    EXPECT_EQ(r.lrCellTexts, "C(1), 0, 0, C(2), C(3), 0, C(4), C(5), C(6)");
}

// The structural responses of the recursive model are the Cholesky ones,
// and so are their errors: ir.orth_irfs[t] and sqrt(diag(ir.cov(orth=True)[t]))
// with ir = r.irf(5); numpy's delta method through (vec A, vec B) gives the
// same to 1e-9.
TEST_F(SvarTest, StructuralImpulsesUseTheFactorAndItsCovariance) {
    SetText({kRecursive[0], kRecursive[1], kRecursive[2]});
    ASSERT_TRUE(Run({"RTYPE=TEXT"})) << ErrorCode();
    ImpRsp settings(var_.get(), 0);
    settings.factorisation = kImpulseStructural;
    settings.errorMethod = kImpulseErrorsAnalytic;
    settings.periods = 5;
    ASSERT_TRUE(settings.Validate()) << ErrorCode();
    EXPECT_EQ(settings.errorMethod, kImpulseErrorsAnalytic);
    std::vector<int> ordering;
    ImpulseMatrix sigma, impact, responses;
    ASSERT_TRUE(settings.BuildOrdering(&ordering, &sigma));
    ASSERT_TRUE(settings.BuildImpulseMatrix(sigma, &impact));
    ASSERT_TRUE(settings.ComputeResponses(ordering, impact, &responses));
    ImpulseMatrix errors(responses.rows, responses.columns);
    ASSERT_TRUE(settings.ComputeStandardErrors(ordering, sigma, impact, &errors)) << ErrorCode();
    using Grid = double[3][3];
    const Grid orth1 = {{0.15408726821579447, 0.2993708993083349, 0.06890376065671966},
                        {0.10664916255202285, 0.09919369654706274, 0.053387247817407134},
                        {0.9235754899970222, 1.944550648252815, 0.46768828065345147}};
    const Grid se0 = {{0.03778678609876172, 0.0, 0.0},
                      {0.04185426388395787, 0.02609628486337922, 0.0},
                      {0.2372700628497121, 0.1669134263290719, 0.10370996360557551}};
    const Grid se1 = {{0.057629312683346215, 0.056113014539641376, 0.05444043006198828},
                      {0.04673434134240682, 0.04705599214543919, 0.04712537256236654},
                      {0.31418642337191044, 0.3002879001505071, 0.28561014284154346}};
    const Grid se4 = {{0.029513615258672077, 0.02822410565911803, 0.02442385615072053},
                      {0.022655414856705296, 0.02192752117270072, 0.0173011272581178},
                      {0.12355084769448633, 0.12565736946134312, 0.10667786627802879}};
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(responses(k * 3 + v, 1), orth1[v][k], 1e-7) << v << k;
            EXPECT_NEAR(errors(k * 3 + v, 0), se0[v][k], 1e-7) << v << k;
            EXPECT_NEAR(errors(k * 3 + v, 1), se1[v][k], 1e-7) << v << k;
            EXPECT_NEAR(errors(k * 3 + v, 4), se4[v][k], 1e-7) << v << k;
        }
    // The structural decomposition and long-run responses are the Cholesky
    // ones too: 100 * r.fevd(5).decomp[:, 4, :] and ir.orth_lr_effects.
    ImpRsp decomposition(var_.get(), 1);
    decomposition.factorisation = kImpulseStructural;
    decomposition.periods = 5;
    ASSERT_TRUE(decomposition.Validate()) << ErrorCode();
    ImpulseMatrix shares, forecastErrors, longRun;
    ASSERT_TRUE(decomposition.BuildImpulseMatrix(sigma, &impact));
    ASSERT_TRUE(decomposition.ComputeResponses(ordering, impact, &shares));
    decomposition.VarianceDecomposition(&shares, &forecastErrors, ordering);
    const Grid fevd4 = {{80.34609151388949, 18.50488509684012, 1.1490233892703847},
                        {36.7196679859766, 61.49027648223764, 1.7900555317857565},
                        {46.12110711957741, 33.035864785813665, 20.8430280946089}};
    const Grid orthLongRun = {{1.2775799639997087, 0.7572379261566573, 0.22243100008356523},
                              {0.7539491328097366, 0.93500850269964, 0.2089797906553598},
                              {5.422063686250341, 2.3123064812872625, 3.1273148483695596}};
    ASSERT_TRUE(settings.LongRunResponses(&longRun));
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(shares(k * 3 + v, 4), fevd4[v][k], 1e-6) << v << k;
            EXPECT_NEAR(longRun(k, v), orthLongRun[v][k], 1e-7) << v << k;
        }
    // The impulse sheet offers the structural choice once the factor exists.
    ImpulseDialogRecord record;
    settings.ToImpulseDialog(record);
    EXPECT_EQ(record.structural, 1);
    EXPECT_EQ(record.cholesky, 0);
    // @SVARRCOV = F'F for the factor with rows shocks: the residual
    // covariance S itself for a just-identified model.
    std::unique_ptr<object> member(var_->GetDataMember("@SVARRCOV"));
    auto* covariance = dynamic_cast<TriangularMatrix*>(member.get());
    ASSERT_NE(covariance, nullptr) << ErrorCode();
    EXPECT_NEAR(*covariance->At(2, 0), 2.2463746739070047, 1e-7);
    EXPECT_NEAR(*covariance->At(2, 2), 15.677098954746247, 1e-7);
}

// An A model (B the fixed identity): A S A' = I with A lower triangular, so
// that after the sign normalisation A^-1 is numpy.linalg.cholesky(S); a
// second estimation from the estimates (F0=S) has nothing left to do.
TEST_F(SvarTest, AnAModelWithBFixedGivesTheInverseFactor) {
    SetText({"c(1)*@e1 = @u1", "c(2)*@e1 + c(3)*@e2 = @u2", "c(4)*@e1 + c(5)*@e2 + c(6)*@e3 = @u3"});
    ASSERT_TRUE(Run({"RTYPE=TEXT"})) << ErrorCode();
    const SVARresults& r = Results();
    EXPECT_EQ(r.bIsIdentity, 1);
    EXPECT_EQ(r.bIsFixed, 1);
    EXPECT_EQ(r.overidDF, 0);
    const double chol[3][3] = {{0.7557357219752343, 0, 0},
                               {0.39484034136684293, 0.521925697267584, 0},
                               {2.972434157321227, -1.5935593853723788, 2.074199272111506}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(r.factorMatrix(i, j), chol[i][j], 1e-7) << i << j;
    ASSERT_TRUE(Run({"RTYPE=TEXT", "F0=S"})) << ErrorCode();
    EXPECT_LE(Results().iterations, 1);
    EXPECT_NEAR(Results().logLikelihood, kJustIdentifiedLogL, 1e-7);
}

TEST_F(SvarTest, FailuresLeaveThePreviousResults) {
    SetText({kRecursive[0], kRecursive[1], kRecursive[2]});
    ASSERT_TRUE(Run({"RTYPE=TEXT"}));
    const double before = Results().logLikelihood;
    const double nan = NA;
    Pattern("PA", {{1, 0, 0}, {nan, 1, 0}, {nan, nan, 1}});
    Pattern("SMALL", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    struct Case {
        const char* what;
        std::initializer_list<const char*> text;
        std::initializer_list<const char*> options;
        int code;
        const char* detail;
    };
    const Case cases[] = {
        {"constant term", {"@e1 = c(1)*@u1 + 1", kRecursive[1], kRecursive[2]}, {"RTYPE=TEXT"}, kErrorSyntax,
         " in \"@E1 = C(1)*@U1 + 1\". Constant term not allowed in SVAR restrictions."},
        {"nonlinear in the variables", {"@e1 = c(1)*@u1*@e2", kRecursive[1], kRecursive[2]}, {"RTYPE=TEXT"},
         kErrorSyntax, " in \"@E1 = C(1)*@U1*@E2\". SVAR restriction must be linear in the variables @e and @u."},
        {"no equals sign", {"@e1 c(1)*@u1", kRecursive[1], kRecursive[2]}, {"RTYPE=TEXT"}, kErrorSyntax,
         "in \"@E1 C(1)*@U1\": no equals sign found"},
        {"unknown name", {"@e1 = zz*@u1", kRecursive[1], kRecursive[2]}, {"RTYPE=TEXT"}, kErrorSyntax,
         "in \"@E1 = ZZ*@U1\". ZZ must be a coefficient or matrix object."},
        {"too few lines", {kRecursive[0], kRecursive[1]}, {"RTYPE=TEXT"}, kErrorSyntax,
         "- number of SR restrictions must be equal to number of endogenous variables in SVAR."},
        {"long-run twice", {"@lr1(@u1) = 0", "@lr1(@u1) = 0"}, {"RTYPE=TEXT"}, kErrorSyntax,
         " in \"@LR1(@U1) = 0\". Long-run restriction for element (1,1) is specified more than once."},
        {"long-run NA", {"@lr1(@u2) = NA"}, {"RTYPE=TEXT"}, kErrorSyntax,
         " in \"@LR1(@U2) = NA\". Long-run restriction must be a number, not NA."},
        {"long-run index", {"@lr4(@u1) = 0"}, {"RTYPE=TEXT"}, kErrorSyntax,
         " in \"@LR4(@U1) = 0\". Response index out of range."},
        {"long-run right side", {"@lr1(@u2) = c(1)"}, {"RTYPE=TEXT"}, kErrorSyntax,
         "in @LR1(@U2) = C(1). Right-hand side of equals sign must be a fixed number in long-run restriction "
         "specification."},
        {"mixed, long-run first", {"@lr1(@u2) = 0", kRecursive[0]}, {"RTYPE=TEXT"}, kErrorSyntax,
         "- cannot mix both long-run and short-run restrictions in an SVAR."},
        {"mixed, short-run first", {kRecursive[0], "@lr1(@u2) = 0"}, {"RTYPE=TEXT"}, kErrorSyntax,
         "- cannot mix both long-run and short-run restrictions in an SVAR."},
        {"duplicate coefficient", {"@e1 = c(1)*@u1", "@e2 = c(1)*@e1 + c(3)*@u2", kRecursive[2]}, {"RTYPE=TEXT"},
         kErrorIllegalSpecification, ". SVAR restrictions must be independent in A and B."},
        {"nonlinear cell", {"@e1 = c(1)*c(1)*@u1", kRecursive[1], kRecursive[2]}, {"RTYPE=TEXT"},
         kErrorNonlinearSpecification, ""},
        {"PATSR without B", {}, {"RTYPE=PATSR", "ANAME=PA"}, kErrorNoObjectName, "containing pattern for B matrix."},
        {"pattern not found", {}, {"RTYPE=PATSR", "ANAME=NOPE", "BNAME=PA"}, kErrorNotFound, ""},
        {"no type", {}, {"M=10"}, kErrorIllegalSpecification, ". Restriction type for SVAR not specified."},
        {"CONV=0", {kRecursive[0], kRecursive[1], kRecursive[2]}, {"RTYPE=TEXT", "CONV=0"},
         kErrorPositiveArgumentExpected, ""},
        {"MAXITER past 16 bits", {kRecursive[0], kRecursive[1], kRecursive[2]}, {"RTYPE=TEXT", "MAXITER=40000"},
         kErrorMessageInSubject, ""},
        {"B singular at the start", {kRecursive[0], kRecursive[1], kRecursive[2]}, {"RTYPE=TEXT", "F0=0"},
         kErrorMessageInSubject, ""},
        {"no text", {}, {"RTYPE=TEXT"}, kErrorNoSvarText, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearError();
        // A fresh copy each time, so that no settings carry over.
        var_->structuralResults->restrictionType = kSvarNotGiven;
        SetText(c.text);
        OptionList list;
        for (const char* option : c.options) list.Add(option);
        EXPECT_FALSE(var_->EstimateSVAR(&list));
        EXPECT_EQ(ErrorCode(), c.code);
        if (*c.detail) {
            EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
        }
        ASSERT_TRUE(var_->structuralResults);
        EXPECT_EQ(Results().logLikelihood, before);
    }
    ClearError();
}

// The restriction texts are stored with the VAR: appending or clearing one
// is a change of the VAR (and so of its workfile, which a save must write
// and leaving must ask about); a refused kind changes nothing.
TEST_F(SvarTest, EditingARestrictionTextIsAChangeOfTheVar) {
    ModificationStamp last = var_->GetModificationStamp();
    auto changed = [&]() {
        const ModificationStamp now = var_->GetModificationStamp();
        const bool newer = IsNewerStamp(now, last);
        last = now;
        return newer;
    };
    var_->AppendText("@e1 = c(1)*@u1", "SVAR");
    EXPECT_TRUE(changed()) << "append";
    var_->ClearText("SVAR");
    EXPECT_TRUE(changed()) << "clear";
    var_->AppendText("b(1,1) = 1", "COINT");
    EXPECT_TRUE(changed()) << "append coint";
    var_->ClearText("OTHER");
    EXPECT_TRUE(ErrorPending());
    ClearError();
    EXPECT_FALSE(changed()) << "a refused kind";
}

TEST_F(SvarTest, TheProcedureNeedsAnEstimatedVar) {
    VAR fresh;
    OptionList list;
    list.Add("RTYPE=TEXT");
    EXPECT_FALSE(fresh.EstimateSVAR(&list));
    EXPECT_EQ(ErrorCode(), kErrorObjectEstimatesNotValid);
    EXPECT_STREQ(CurrentError().subject.c_str(), "Unrestricted VAR");
    ClearError();
    // No structural results: the members say so, IMP=STRUCT is refused.
    std::unique_ptr<object> member(var_->GetDataMember("@SVARAMAT"));
    EXPECT_EQ(member, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorObjectEstimatesNotValid);
    ClearError();
    EXPECT_EQ(Member(*var_, "@SVARCVGTYPE"), 4);
}

TEST_F(SvarTest, HelpTextListsTheResidualsAndARecursiveExample) {
    EXPECT_EQ(SVARhandler::MakeHelpText({"Y1", "Y2", "Y3"}),
              "Endogenous variable list:\r\n@e1 for Y1 residuals\r\n@e2 for Y2 residuals\r\n@e3 for Y3 residuals\r\n"
              "\r\nShort-run example:\r\n@e1 = C(1)*@u1\r\n@e2 = C(2)*@e1 + C(3)*@u2\r\n"
              "@e3 = C(4)*@e1 + C(5)*@e2 + C(6)*@u3\r\n\r\nLong-run example:\r\n@LR2(@u1) = 0\r\n");
}

TEST_F(SvarTest, TheOutputTableShowsTheEstimates) {
    SetText({"@e1 = c(1)*@u1", "@e2 = c(2)*@e1 + c(3)*@u2", "@e3 = c(4)*@e2 + c(5)*@u3"});
    ASSERT_TRUE(Run({"RTYPE=TEXT"}));
    std::unique_ptr<Table> table(var_->MakeSVAROutput());
    ASSERT_NE(table, nullptr);
    std::string text;
    for (int row = 0; row < table->GetRowCount(); ++row)
        if (vstring* cell = table->GetCellText(0, row, 0)) text += std::string(cell->c_str()) + "\n";
    EXPECT_NE(text.find(" Structural VAR is over-identified (1 degrees of freedom)"), std::string::npos) << text;
    EXPECT_NE(text.find("LR test for over-identification: "), std::string::npos);
    EXPECT_NE(text.find("Chi-square(1) "), std::string::npos);
    EXPECT_NE(text.find("@e3 represents Y3 residuals"), std::string::npos);
    EXPECT_EQ(text.find("Iteration history:"), std::string::npos);

    // With TRACE=2 the optimiser's history of every second iteration
    // follows the estimates.
    ASSERT_TRUE(Run({"RTYPE=TEXT", "TRACE=2"}));
    table.reset(var_->MakeSVAROutput());
    ASSERT_NE(table, nullptr);
    text.clear();
    for (int row = 0; row < table->GetRowCount(); ++row)
        if (vstring* cell = table->GetCellText(0, row, 0)) text += std::string(cell->c_str()) + "\n";
    const size_t history = text.find("Iteration history:\nLogLikelihood Maximization by Marquardt\n");
    ASSERT_NE(history, std::string::npos) << text;
    EXPECT_GT(history, text.find("Estimated B matrix:"));
    EXPECT_NE(text.find("Iteration: 2\n", history), std::string::npos) << text;
    EXPECT_EQ(text.find("Iteration: 1\n", history), std::string::npos) << text;
    EXPECT_NE(text.find("Final objective function: ", history), std::string::npos) << text;
}

TEST_F(SvarTest, TheWindowMenusFollowTheStructuralEstimates) {
    EXPECT_EQ(var_->GetViewMenuIndex(), 6);
    EXPECT_EQ(var_->GetProcMenuIndex(), 7);
    SetText({"@e1 = c(1)*@u1", "@e2 = c(2)*@e1 + c(3)*@u2", "@e3 = c(4)*@e2 + c(5)*@u3"});
    ASSERT_TRUE(Run({"RTYPE=TEXT"})) << ErrorCode();
    EXPECT_EQ(var_->GetViewMenuIndex(), 86);
    EXPECT_EQ(var_->GetProcMenuIndex(), 7);
    VAR fresh;
    EXPECT_EQ(fresh.GetViewMenuIndex(), 30);
    EXPECT_EQ(fresh.GetProcMenuIndex(), 31);
}

}  // namespace
