// Likelihood objects: the statements of the specification and their
// errors, estimation against gretl, analytic and numeric derivatives, the
// options, the members, and record 44.
//
// The normal regression on 50 observations, t = 1..50, x = sin(t) + t/10,
// y = 1 + 2x + 0.5 cos(3t) + 0.3 sin(7t), from b = (0.5, 1.5, 1); gretl
// (gretlcli -b):
//   mle ll = log(dnorm((y - b0 - b1*x)/s)) - log(s) / params b0 b1 s / end mle
//   printf "%.12g": $coeff 0.996896909171 2.00343385616 0.418062089603
//   $stderr (OPG) 0.116871576315 0.0379814260008 0.0584336501941
//   $lnl -27.3407304358
// gretl's BFGS stops about 2e-6 short of the maximum in the coefficients;
// the maximum itself is least squares with s^2 = SSR/n, /usr/bin/python3:
//   X = column_stack([ones(50), x]); b = lstsq(X, y)[0]; r = y - X@b
//   s = sqrt(r@r/50); sum(scipy.stats.norm.logpdf(r/s) - log(s))
//   0.996898460609 2.00343323534 0.418062672079 -27.3407304356
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/objects/option_list.h"
#include "data/samples/sample.h"
#include "matrix/objects/scalar.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/logl_parallel.h"
#include "support/scoped_home.h"
#include "workfile/file/object_factory.h"
#include "output/table/table.h"
#include "output/views/group_spreadsheet.h"
#include "data/groups/series_list.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "ss_fixture.h"

namespace {

const char* kNormal = "@logl LL\r\nLL = log(@dnorm((Y - C(1) - C(2)*X)/C(3))) - log(C(3))\r\n";

class LoglTest : public StateSpaceTest {
protected:
    void SetUp() override {
        StateSpaceTest::SetUp();
        RegisterRecordHooks();
        RegisterLoglObjects();
        MakePage(50);
        std::vector<double> x, y, empty(50, NA);
        for (int t = 1; t <= 50; ++t) {
            x.push_back(std::sin(t) + t / 10.0);
            y.push_back(1 + 2 * x.back() + 0.5 * std::cos(3.0 * t) + 0.3 * std::sin(7.0 * t));
        }
        AddSeries("X", x);
        AddSeries("Y", y);
        AddSeries("LL", empty);
        Start();
    }
    static void Start() {
        Coef(1) = 0.5;
        Coef(2) = 1.5;
        Coef(3) = 1.0;
    }
    static std::unique_ptr<MLEobject> Logl(const std::string& text) {
        auto o = std::make_unique<MLEobject>();
        o->SetText(text.c_str());
        return o;
    }
    std::unique_ptr<MLEobject> RoundTrip(MLEobject& o, void (*patch)(std::vector<unsigned char>&, const RecordHeader&) = nullptr) {
        const std::string path = home_.Root() + "/logl.wf1";
        RecordHeader header;
        {
            workIOFile file;
            EXPECT_TRUE(file.CreateForWrite(path, 1, false));
            EXPECT_TRUE(WriteObjectRecord(&file, &o, &header)) << ErrorCode();
            file.SetLastPage(true);
            EXPECT_TRUE(file.EndPage());
            EXPECT_TRUE(file.Finish(false));
        }
        std::vector<unsigned char> bytes;
        FILE* in = std::fopen(path.c_str(), "rb");
        for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(in);
        if (patch) patch(bytes, header);
        workIOFile reading;
        EXPECT_TRUE(reading.OpenForReadFromBytes("logl.wf1", std::move(bytes)));
        std::unique_ptr<object> built(ReadObject(&reading, header, nullptr));
        return std::unique_ptr<MLEobject>(dynamic_cast<MLEobject*>(built.release()));
    }
    ScopedHome home_;
};

TEST_F(LoglTest, NormalRegressionEqualsGretl) {
    for (const char* order : {"", "@byeqn\r\n"}) {
        Start();
        auto o = Logl(std::string(kNormal) + order);
        // gretl iterates to a tolerance of 1.8e-12; the default 1e-4 on
        // the coefficient changes stops a few digits earlier.
        const std::vector<std::string> tight = {"C=1e-10"};
        o->EstimateWithOptions(&tight);
        ASSERT_TRUE(o->IsEstimated()) << order << " " << ErrorCode() << " " << CurrentError().detail.c_str();
        const double exact[3] = {0.996898460609, 2.00343323534, 0.418062672079};
        const double gretl[3] = {0.996896909171, 2.00343385616, 0.418062089603};
        const double se[3] = {0.116871576315, 0.0379814260008, 0.0584336501941};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(o->estimates[static_cast<size_t>(i)], exact[i], 1e-8) << order << i;
            EXPECT_NEAR(o->estimates[static_cast<size_t>(i)], gretl[i], 3e-6) << order << i;
            EXPECT_NEAR(std::sqrt(o->covariance[static_cast<size_t>(i * 3 + i)]), se[i], 1e-4) << order << i;
        }
        EXPECT_NEAR(o->logLikelihood, -27.3407304356, 1e-9);
        EXPECT_EQ(o->nobs, 50);
        EXPECT_EQ(o->messages[2], std::string("Evaluation order: By ") + (*order ? "equation" : "observation"));
    }
}

TEST_F(LoglTest, AnalyticDerivativesAgreeWithNumericOnes) {
    // d/db0 = z/s, d/db1 = z x/s, d/ds = (z^2 - 1)/s with z the residual / s.
    std::vector<double> empty(50, NA);
    for (const char* name : {"Z", "D1", "D2", "D3"}) AddSeries(name, empty);
    auto o = Logl(
        "@logl LL\r\nZ = (Y - C(1) - C(2)*X)/C(3)\r\nLL = log(@dnorm(Z)) - log(C(3))\r\n"
        "D1 = Z/C(3)\r\nD2 = Z*X/C(3)\r\nD3 = (Z^2 - 1)/C(3)\r\n@deriv C(1) D1 C(2) D2 C(3) D3\r\n");
    const std::vector<std::string> tight = {"C=1e-10"};
    o->EstimateWithOptions(&tight);
    ASSERT_TRUE(o->IsEstimated()) << ErrorCode();
    EXPECT_NEAR(o->estimates[0], 0.996898460609, 1e-8);
    EXPECT_NEAR(o->estimates[2], 0.418062672079, 1e-8);
    // Gradients at the start values: user and numeric agree.
    Start();
    MLEobjHandler handler(*o);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::vector<double> user, base, numeric;
    ASSERT_TRUE(handler.ComputeGradients(user));
    for (int t = 0; t < 50; ++t) base.push_back(handler.likelihood->Value(t));
    for (int i = 0; i < 3; ++i) {
        handler.NumericDerivative(i, base, numeric);
        for (int t = 0; t < 50; t += 7)
            EXPECT_NEAR(user[static_cast<size_t>(i * 50 + t)], numeric[static_cast<size_t>(t)],
                        1e-6 * (1 + std::fabs(numeric[static_cast<size_t>(t)])));
    }
}

TEST_F(LoglTest, SpecificationErrors) {
    std::vector<double> empty(50, NA);
    AddSeries("D1", empty);
    const struct {
        const char* text;
        int code;
        const char* subject;
        const char* detail;
    } cases[] = {
        {"LL = log(@dnorm(Y - C(1)))\r\n", 824, "", ""},
        {"@logl LL\r\n@byobs\r\n@byobs\r\nLL = log(@dnorm(Y - C(1)))\r\n", 826, "Evaluation order", "LOGL specification"},
        {"@logl LL\r\n@temp\r\nLL = log(@dnorm(Y - C(1)))\r\n", 825, "", "@TEMP statement"},
        {"@logl LL\r\n@derivstep(3) @all 1e-6 1e-9\r\nLL = log(@dnorm(Y - C(1)))\r\n", 825, "", "@DERIVSTEP statement"},
        {"@logl LL\r\n@derivstep @all 0 1e-8\r\nLL = log(@dnorm(Y - C(1)))\r\n", 825, "", "@DERIVSTEP statement"},
        {"@logl LL\r\n@deriv C(1) D1\r\n@deriv C(1) D1\r\nLL = log(@dnorm(Y - C(1)))\r\n", 826, "C(1)", "@DERIV statement"},
        {"@logl LL\r\n@deriv C(4) D1\r\nLL = log(@dnorm(Y - C(1)))\r\n", 825, "",
         "@DERIV statement: C(4) is an invalid coefficient"},
        {"@logl LL\r\n@deriv C(1) NOSUCH\r\nLL = log(@dnorm(Y - C(1)))\r\n", 6, "Error in @DERIV statement: NOSUCH", ""},
        {"@logl LL\r\nLL = log(@dnorm(Y - 1))\r\n", 24, "", ""},
        // log of a negative number at the first observation with x > 1.
        {"@logl LL\r\nLL = log(X - 1) + C(1)\r\n", 637, "", "at observation 1"},
        // ARMA terms of a residual that a later line computes: their
        // innovations follow that line only in a pass by equation.
        {"@logl LL\r\nRES = Y - F + [MA(1)=C(2)]\r\nF = C(1) + X\r\nLL = log(@dnorm(RES))\r\n", 474, "",
         "on a line that reads other lines' series in a likelihood evaluated by observation"},
    };
    for (const auto& c : cases) {
        ClearError();
        Start();
        auto o = Logl(c.text);
        o->EstimateWithOptions(nullptr);
        EXPECT_EQ(ErrorCode(), c.code) << c.text;
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject) << c.text;
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.text;
        EXPECT_FALSE(o->IsEstimated());
    }
    ClearError();
}

TEST_F(LoglTest, TheSeriesTheLinesAssignAreMadeWhenMissing) {
    // -(y - c1)^2 is largest at the mean of y; /usr/bin/python3 on the
    // fixture's y: y.mean() = 6.101681492511716, -((y - m)**2).sum() =
    // -488.56310281085433. None of the assigned series exists before: the
    // likelihood series, a residual made on an earlier line, and one that
    // an earlier line reads at its previous observation before a later line
    // makes it.
    const char* texts[] = {
        "@logl CONTRIB\r\nCONTRIB = -(Y - C(1))^2\r\n",
        "@logl CONTRIB\r\nRESID = Y - C(1)\r\nCONTRIB = -RESID^2\r\n",
        "@logl CONTRIB\r\nCONTRIB = -(Y - C(1))^2 + 0*@nan(LATER(-1), 0)\r\nLATER = CONTRIB\r\n",
    };
    for (const char* text : texts) {
        for (const char* name : {"CONTRIB", "RESID", "LATER"}) {
            if (Page()->FindObject(name, 0, false)) Page()->RemoveObject(name, kTypeSeries, false);
            ClearError();
        }
        Coef(1) = 0;
        auto o = Logl(text);
        const std::vector<std::string> tight = {"C=1e-10"};
        o->EstimateWithOptions(&tight);
        ASSERT_TRUE(o->IsEstimated()) << text << " " << ErrorCode() << " " << CurrentError().subject.c_str();
        EXPECT_NEAR(o->estimates[0], 6.101681492511716, 1e-7) << text;
        EXPECT_NEAR(o->logLikelihood, -488.56310281085433, 1e-7) << text;
        auto* contributions = dynamic_cast<series*>(Page()->FindObject("CONTRIB", 0, false));
        ASSERT_NE(contributions, nullptr) << text << ": the likelihood series stays in the page";
        EXPECT_NEAR(contributions->Value(0), -std::pow(1 + 2 * (std::sin(1.0) + 0.1) + 0.5 * std::cos(3.0) +
                                                           0.3 * std::sin(7.0) - o->estimates[0], 2), 1e-9)
            << text;
    }
    // A name on the @LOGL line that no line assigns is still refused.
    ClearError();
    auto o = Logl("@logl NOSUCH\r\nCONTRIB = -(Y - C(1))^2\r\n");
    o->EstimateWithOptions(nullptr);
    EXPECT_EQ(ErrorCode(), 6);
    EXPECT_STREQ(CurrentError().subject.c_str(), "NOSUCH");
    EXPECT_FALSE(o->IsEstimated());
    ClearError();
}

TEST_F(LoglTest, DerivativeStepsInEitherOrder) {
    for (const char* line : {"@derivstep @all 1e-6 1e-9 C(2) 1e-4 1e-7", "@derivstep C(2) 1e-4 1e-7 @all 1e-6 1e-9"}) {
        auto o = Logl(std::string(kNormal) + line + "\r\n");
        MLEobjHandler handler(*o);
        ASSERT_FALSE(ErrorPending()) << line << " " << ErrorCode();
        EXPECT_EQ(handler.relativeSteps, (std::vector<double>{1e-6, 1e-4, 1e-6})) << line;
        EXPECT_EQ(handler.minimumSteps, (std::vector<double>{1e-9, 1e-7, 1e-9})) << line;
        EXPECT_FALSE(handler.oneSided);
    }
    auto o = Logl(std::string(kNormal) + "@derivstep(1) @all 1e-6 1e-9\r\n");
    MLEobjHandler handler(*o);
    EXPECT_TRUE(handler.oneSided);
}

TEST_F(LoglTest, OptionsAreReplacedByEachEstimation) {
    auto o = Logl(kNormal);
    const std::vector<std::string> first = {"B", "M=200", "C=1e-7", "SHOWOPTS"};
    o->EstimateWithOptions(&first);
    ASSERT_TRUE(o->IsEstimated()) << ErrorCode();
    EXPECT_EQ(o->bhhh, 1);
    EXPECT_EQ(o->maxIterations, 200);
    EXPECT_EQ(o->messages[3].rfind("Estimation settings: tol=1e-07, derivs=", 0), 0u) << o->messages[3];
    Start();
    const std::vector<std::string> none;
    o->EstimateWithOptions(&none);
    ASSERT_TRUE(o->IsEstimated());
    EXPECT_EQ(o->bhhh, 0);
    for (const std::string& option : o->options) EXPECT_TRUE(option.empty());
}

TEST_F(LoglTest, FewerObservationsThanCoefficients) {
    auto o = Logl(
        "@logl LL\r\nLL = log(@dnorm((Y - C(1) - C(2)*X - C(3)*X^2 - C(4)*X^3)/C(5))) - log(C(5))\r\n");
    // Two observations, five coefficients: still estimated, with the line.
    Page()->pageSample->SetFromText("1 2", 0, false);
    Coef(4) = 0;
    Coef(5) = 1;
    o->EstimateWithOptions(nullptr);
    bool found = false;
    for (const std::string& line : o->messages) found |= line == "Number of coefficients exceeds number of observations";
    EXPECT_TRUE(found) << ErrorCode();
    ClearError();
}

TEST_F(LoglTest, AFailedEvaluationSaysWhereAndWhy) {
    // Defined only within 0.001 of 1 and rising: every step towards the
    // maximum leaves the domain, and the run fails to improve.
    auto o = Logl("@logl LL\r\nLL = C(1) + 0*log(0.001 - @abs(C(1) - 1)) + 0*X\r\n");
    Coef(1) = 1;
    o->EstimateWithOptions(nullptr);
    bool found = false;
    for (const std::string& line : o->messages)
        found |= line.rfind("Likelihood could not be evaluated at observation 1: ", 0) == 0;
    EXPECT_TRUE(found);
    ClearError();
}

TEST_F(LoglTest, MembersAndCoefficientReferences) {
    auto o = Logl(kNormal);
    EXPECT_EQ(o->GetDataMember("@LOGL"), nullptr);
    EXPECT_EQ(ErrorCode(), 635);
    EXPECT_STREQ(CurrentError().subject.c_str(), "LogL");
    ClearError();
    o->EstimateWithOptions(nullptr);
    ASSERT_TRUE(o->IsEstimated());
    std::unique_ptr<object> c2(o->GetDataMember("C(2)"));
    ASSERT_NE(dynamic_cast<Scalar*>(c2.get()), nullptr);
    EXPECT_NEAR(dynamic_cast<Scalar*>(c2.get())->GetValue(), 2.00343385616, 1e-6);
    EXPECT_EQ(o->GetDataMember("@NCOEF(1)"), nullptr);
    EXPECT_EQ(ErrorCode(), 638);
    ClearError();
    std::unique_ptr<object> aic(o->GetDataMember("@AIC"));
    // gretl's AIC (60.68146) over n.
    EXPECT_NEAR(dynamic_cast<Scalar*>(aic.get())->GetValue(), 60.68146 / 50, 1e-6);
    // UPDATECOEF writes the estimates into C.
    int code = 9;
    OptionList options;
    o->RunProc(&code, options, vstring(""));
    EXPECT_NEAR(Coef(2), 2.00343385616, 1e-6);
}

TEST_F(LoglTest, MakeGradsNamesAndLags) {
    auto o = Logl(kNormal);
    OptionList options;
    o->MakeGradients("G1", options);
    EXPECT_EQ(ErrorCode(), 635);
    ClearError();
    o->EstimateWithOptions(nullptr);
    o->MakeGradients("G1", options);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NE(Page()->FindObject("G1", 0, false), nullptr);
    EXPECT_NE(Page()->FindObject("GRAD01", 0, false), nullptr);
    EXPECT_NE(Page()->FindObject("GRAD02", 0, false), nullptr);
    o->MakeGradients("G(-1)", options);
    EXPECT_EQ(ErrorCode(), 706);
    ClearError();
}

TEST_F(LoglTest, GradientViewsWaldEllipseAndModelText) {
    auto o = Logl(kNormal);
    // Never estimated: the gradients at the coefficients' own values
    // (0.5, 1.5, 1) over the page's sample: d/db0 = z / s with z the
    // residual over s, here y - 0.5 - 1.5 x.
    std::unique_ptr<viewObject> graphs(o->MakeGradientView(false));
    auto* graph = dynamic_cast<Graph*>(graphs.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    int leaves = 0;
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph()) ++leaves;
    EXPECT_EQ(leaves, 3);
    const double x1 = std::sin(1.0) + 0.1, y1 = 1 + 2 * x1 + 0.5 * std::cos(3.0) + 0.3 * std::sin(7.0);
    EXPECT_NEAR(Graph::FirstLeafGraph(graph)->GetLayer(0)->series[0]->GetExactValue(0), y1 - 0.5 - 1.5 * x1, 1e-6);
    const std::vector<std::string> tight = {"C=1e-10"};
    o->EstimateWithOptions(&tight);
    ASSERT_TRUE(o->IsEstimated()) << ErrorCode();
    std::unique_ptr<viewObject> table(o->MakeGradientView(true));
    auto* sheet = dynamic_cast<GroupDisplaySheet*>(table.get());
    ASSERT_NE(sheet, nullptr) << ErrorCode();
    EXPECT_STREQ(sheet->GetTitle().c_str(), "Gradients at estimated parameters");
    ASSERT_EQ(sheet->Group()->Count(), 3);
    // At the estimates: d/ds = (z^2 - 1) / s.
    const double b0 = o->estimates[0], b1 = o->estimates[1], sd = o->estimates[2];
    const double z = (y1 - b0 - b1 * x1) / sd;
    EXPECT_NEAR(sheet->Group()->GetMemberSeries(0)->Value(0), z / sd, 1e-5);
    EXPECT_NEAR(sheet->Group()->GetMemberSeries(2)->Value(0), (z * z - 1) / sd, 1e-5);
    // Wald C(2) = 1.9 on the OPG covariance: ((b1 - 1.9) / se)^2 with the
    // exact b1 and gretl's OPG error, python3 -c
    // "print(((2.00343323534-1.9)/0.0379814260008)**2)" 7.4161360176734545.
    const double before = Coef(2);
    std::unique_ptr<Table> wald(o->MakeWaldView("c(2)=1.9"));
    ASSERT_NE(wald, nullptr) << ErrorCode();
    double statistic = NA;
    for (int row = 0; row < wald->GetRowCount(); ++row) {
        vstring* label = wald->GetCellText(0, row, 0);
        if (label && std::string(label->c_str()) == "Chi-square") statistic = std::atof(wald->GetCellText(1, row, 0)->c_str());
    }
    EXPECT_NEAR(statistic, 7.4161360176734545, 1e-3 * 7.42);
    EXPECT_EQ(Coef(2), before);  // the view leaves the coefficient objects as they were
    OptionList none;
    std::unique_ptr<viewObject> ellipse(o->MakeEllipseView(none, "c(1), c(2)"));
    EXPECT_NE(ellipse, nullptr) << ErrorCode();
    // The formula with the estimates; the @LOGL statement stays out.
    std::unique_ptr<vstring> text(o->GetSpecificationText());
    ASSERT_NE(text, nullptr) << ErrorCode();
    char expected[200];
    std::snprintf(expected, sizeof expected, "LL = LOG(@DNORM((Y - %.12g - %.12g*X)/%.12g)) - LOG(%.12g)\r\n\r\n", b0, b1,
                  sd, sd);
    EXPECT_STREQ(text->c_str(), expected);
    auto fresh = Logl(kNormal);
    EXPECT_EQ(fresh->GetSpecificationText(), nullptr);
    EXPECT_EQ(ErrorCode(), 635);
    ClearError();
}

TEST_F(LoglTest, Record44RoundTrips) {
    auto fresh = Logl(kNormal);
    auto back = RoundTrip(*fresh);
    ASSERT_NE(back, nullptr) << ErrorCode();
    EXPECT_FALSE(back->IsEstimated());
    EXPECT_TRUE(IsMissing(back->logLikelihood));
    EXPECT_STREQ(back->Text(), kNormal);
    auto o = Logl(kNormal);
    o->EstimateWithOptions(nullptr);
    ASSERT_TRUE(o->IsEstimated());
    back = RoundTrip(*o);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsEstimated());
    EXPECT_EQ(back->messages, o->messages);
    EXPECT_EQ(back->coefficientNames, o->coefficientNames);
    EXPECT_EQ(back->estimates, o->estimates);
    EXPECT_EQ(back->covariance, o->covariance);
    EXPECT_EQ(back->estimationTime, o->estimationTime);
    EXPECT_DOUBLE_EQ(back->logLikelihood, o->logLikelihood);
    // A damaged option or message count is refused, never read past.
    for (int at : {24, 386}) {
        ClearError();
        static int offset;
        offset = at;
        RoundTrip(*o, [](std::vector<unsigned char>& bytes, const RecordHeader& header) {
            bytes[static_cast<size_t>(header.position) + offset] = 0x30;
            bytes[static_cast<size_t>(header.position) + offset + 1] = 0x75;
        });
        EXPECT_EQ(ErrorCode(), kErrorRecordOverrun) << at;
    }
    ClearError();
}

}  // namespace

namespace {

TEST_F(LoglTest, OutputTableOfAnEstimatedObject) {
    auto o = Logl(kNormal);
    o->EstimateWithOptions(nullptr);
    ASSERT_TRUE(o->IsEstimated());
    std::unique_ptr<Table> table(o->MakeOutputTable());
    ASSERT_NE(table, nullptr) << ErrorCode() << " " << GetErrorMessage().c_str();
}

}  // namespace

namespace {

TEST_F(LoglTest, RepeatablePassesAreThoseThatReadOnlyWhatThePassHasWritten) {
    std::vector<double> ones(50, 1.0);
    AddSeries("Z", ones);
    AddSeries("W", ones);
    const char* ll = "LL = log(@dnorm(Z)) - log(C(2))\r\n";
    const struct {
        std::string text;
        bool repeatable;
    } cases[] = {
        {kNormal, true},
        // Z written before it is read, at the observation or at a lag.
        {std::string("@logl LL\r\nZ = (Y - C(1))/C(2)\r\n") + ll, true},
        {"@logl LL\r\nZ = (Y - C(1))/C(2)\r\nLL = log(@dnorm(Z(-1))) - log(C(2))\r\n", true},
        // Read before it is written: the previous pass's values.
        {std::string("@logl LL\r\n") + ll + "Z = (Y - C(1))/C(2)\r\n", false},
        {std::string("@logl LL\r\n@byeqn\r\n") + ll + "Z = (Y - C(1))/C(2)\r\n", false},
        // By equation an earlier formula has written every observation,
        // leads included; by observation a lead is still the previous pass.
        {"@logl LL\r\n@byeqn\r\nZ = (Y - C(1))/C(2)\r\nLL = log(@dnorm(Z(1))) - log(C(2))\r\n", true},
        {"@logl LL\r\nZ = (Y - C(1))/C(2)\r\nLL = log(@dnorm(Z(1))) - log(C(2))\r\n", false},
        // A recursion on its own earlier observations, and on its own value.
        {"@logl LL\r\nW = 0.5*W(-1) + Y - C(1)\r\nLL = log(@dnorm(W/C(2))) - log(C(2))\r\n", true},
        {"@logl LL\r\nLL = log(@dnorm((Y - C(1))/C(2))) - log(C(2)) + 0*LL\r\n", false},
        // Draws, a whole-sample statistic and a dynamic lag.
        {"@logl LL\r\nLL = log(@dnorm((Y - C(1) + 0*@nrnd)/C(2))) - log(C(2))\r\n", false},
        {"@logl LL\r\nLL = log(@dnorm((Y - C(1) - @mean(X))/C(2))) - log(C(2))\r\n", false},
        {"@logl LL\r\nZ = (Y - C(1))/C(2)\r\nLL = log(@dnorm(Z(0*X - 1))) - log(C(2))\r\n", false},
    };
    // Inside the page's ends, so that the lags and leads exist.
    Page()->pageSample->SetFromText("2 49", 0, false);
    for (const auto& c : cases) {
        Start();
        Coef(2) = 1.0;
        auto o = Logl(c.text);
        MLEobjHandler handler(*o);
        ASSERT_FALSE(ErrorPending()) << c.text << " " << ErrorCode() << " " << GetErrorMessage().c_str();
        EXPECT_EQ(handler.RepeatablePasses(), c.repeatable) << c.text;
    }
}

TEST_F(LoglTest, AKeptPassIsNotUsedOnceItsDataHaveChanged) {
    auto o = Logl(kNormal);
    MLEobjHandler handler(*o);
    ASSERT_TRUE(handler.RepeatablePasses()) << ErrorCode();
    const double before = handler.EvaluateObjective();
    // The same point after Y has moved by 1 at the first observation:
    // contribution -(z^2)/2 changes with z = y - 0.5 - 1.5 x.
    auto* y = dynamic_cast<series*>(Page()->FindObject("Y", 0, false));
    const double z = y->Value(0) - 0.5 - 1.5 * (std::sin(1.0) + 0.1);
    y->SetValue(0, y->Value(0) + 1);
    y->MarkModified();
    const double after = handler.EvaluateObjective();
    EXPECT_NEAR(after - before, -0.5 * ((z + 1) * (z + 1) - z * z), 1e-12);
}

TEST_F(LoglTest, DrawsAreDrawnAgainAtTheSamePoint) {
    std::vector<double> empty(50, NA);
    AddSeries("E", empty);
    auto o = Logl("@logl LL\r\nE = @nrnd\r\nLL = log(@dnorm((Y - C(1) - C(2)*X - E)/C(3))) - log(C(3))\r\n");
    MLEobjHandler handler(*o);
    ASSERT_FALSE(handler.RepeatablePasses()) << ErrorCode();
    auto* e = dynamic_cast<series*>(Page()->FindObject("E", 0, false));
    handler.EvaluateObjective();
    const double first = e->Value(3);
    handler.EvaluateObjective();
    EXPECT_NE(e->Value(3), first);
}

TEST_F(LoglTest, CheckDerivShowsUserAndNumericSums) {
    std::vector<double> empty(50, NA);
    for (const char* name : {"Z", "D1", "D2", "D3"}) AddSeries(name, empty);
    auto o = Logl(
        "@logl LL\r\nZ = (Y - C(1) - C(2)*X)/C(3)\r\nLL = log(@dnorm(Z)) - log(C(3))\r\n"
        "D1 = Z/C(3)\r\nD2 = Z*X/C(3)\r\n@deriv C(1) D1 C(2) D2\r\n");
    std::unique_ptr<viewObject> view(o->MakeView(4, 0));
    auto* table = dynamic_cast<Table*>(view.get());
    ASSERT_NE(table, nullptr) << ErrorCode();
    auto cell = [&](int column, int row) {
        vstring* text = table->GetCellText(column, row, 0);
        return text ? std::string(text->c_str()) : std::string();
    };
    auto trimmed = [&](int column, int row) {
        std::string s = cell(column, row);
        s.erase(0, s.find_first_not_of(' '));
        return s;
    };
    EXPECT_EQ(cell(0, 0), "Log-Likelihood derivative testing");
    EXPECT_EQ(cell(0, 2), "Two-sided accurate numeric derivatives");
    EXPECT_EQ(cell(0, 3), "Evaluated at current parameters (invalid estimates)");
    // Coefficient rows: the derivative series' name, or none.
    EXPECT_EQ(trimmed(1, 6), "D1");
    EXPECT_EQ(trimmed(1, 8), "");
    // The sums over the observations at (0.5, 1.5, 1): d/db0 = z, whose sum
    // is sum(y - 0.5 - 1.5 x); the numeric and user columns agree, C(3)
    // has no user sum.
    double sum = 0;
    for (int t = 1; t <= 50; ++t) {
        const double x = std::sin(t) + t / 10.0;
        sum += 1 + 2 * x + 0.5 * std::cos(3.0 * t) + 0.3 * std::sin(7.0 * t) - 0.5 - 1.5 * x;
    }
    int first = -1;
    for (int row = 9; row < table->GetRowCount() && first < 0; ++row)
        if (trimmed(0, row) == "C(1)") first = row;
    ASSERT_GT(first, 0);
    EXPECT_NEAR(std::atof(cell(1, first).c_str()), sum, 1e-6 * std::fabs(sum));
    EXPECT_NEAR(std::atof(cell(2, first).c_str()), sum, 1e-6 * std::fabs(sum));
}

TEST_F(LoglTest, UpdateCoefNeedsEstimatesAndACopyOwnsThem) {
    auto o = Logl(kNormal);
    int code = 9;
    OptionList options;
    o->RunProc(&code, options, vstring(""));
    EXPECT_EQ(ErrorCode(), 635);
    ClearError();
    // The window's menu shows the error and the text instead.
    std::unique_ptr<viewObject> text(o->MakeView(9, 0));
    EXPECT_FALSE(ErrorPending());
    EXPECT_NE(dynamic_cast<TextObject*>(text.get()), nullptr);
    o->EstimateWithOptions(nullptr);
    ASSERT_TRUE(o->IsEstimated());
    // From the menu of an estimated object it writes the estimates.
    Coef(2) = 0;
    std::unique_ptr<viewObject> output(o->MakeView(9, 0));
    EXPECT_EQ(Coef(2), o->estimates[1]) << ErrorCode();
    std::unique_ptr<nobject> copied(o->Copy(vstring("")));
    auto* copy = dynamic_cast<MLEobject*>(copied.get());
    ASSERT_NE(copy, nullptr) << ErrorCode();
    const std::vector<double> estimates = o->estimates;
    o->ClearEstimates();
    EXPECT_TRUE(copy->IsEstimated());
    EXPECT_EQ(copy->estimates, estimates);
    std::unique_ptr<object> c2(copy->GetDataMember("C(2)"));
    ASSERT_NE(dynamic_cast<Scalar*>(c2.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Scalar*>(c2.get())->GetValue(), estimates[1]);
}

}  // namespace

namespace {

TEST_F(LoglTest, ARecursionThroughALaterFormulaIsEvaluatedByObservation) {
    // By observation Z_t = 0.5 Z_(t-1) + y_t - c1 through W = Z; by
    // equation Z would read the W of the previous pass (here 1).
    std::vector<double> ones(50, 1.0);
    AddSeries("Z", ones);
    AddSeries("W", ones);
    Page()->pageSample->SetFromText("2 50", 0, false);
    auto o = Logl("@logl LL\r\nZ = 0.5*W(-1) + Y - C(1)\r\nW = Z\r\nLL = log(@dnorm(Z/C(3))) - log(C(3))\r\n");
    MLEobjHandler handler(*o);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    handler.EvaluateObjective();
    auto* z = dynamic_cast<series*>(Page()->FindObject("Z", 0, false));
    auto* y = dynamic_cast<series*>(Page()->FindObject("Y", 0, false));
    double expected = 1.0;  // Z at the first observation, outside the sample
    for (int t = 1; t < 50; ++t) {
        expected = 0.5 * expected + y->Value(t) - 0.5;
        ASSERT_NEAR(z->Value(t), expected, 1e-12) << t;
    }
}

}  // namespace

namespace {

TEST_F(LoglTest, MLGivesTheOutputForAnOpenWindow) {
    auto o = Logl(kNormal);
    int code = 201;
    OptionList options;
    std::unique_ptr<viewObject> view(o->RunProc(&code, options, vstring("")));
    ASSERT_TRUE(o->IsEstimated()) << ErrorCode();
    EXPECT_EQ(code, 1);
    auto* table = dynamic_cast<Table*>(view.get());
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetCellText(0, 1, 0)->c_str(), "Method: Maximum Likelihood (Marquardt)");
    // A failed estimation gives no view.
    auto bad = Logl("@logl LL\r\nLL = log(X - 1) + C(1)\r\n");
    code = 201;
    std::unique_ptr<viewObject> none(bad->RunProc(&code, options, vstring("")));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(code, -1);
    ClearError();
}

}  // namespace

namespace {

TEST_F(LoglTest, KeptAndPartialPassesGiveTheValuesOfFullOnes) {
    // The same formulas, once with a zero times a draw: the draw makes
    // every pass a full one, and the gradients and estimates must not see
    // the difference. Z follows C(1) and C(2), S only C(3), and Q follows
    // C(2) without reaching the likelihood.
    std::vector<double> empty(50, NA);
    for (const char* name : {"Z", "S", "Q"}) AddSeries(name, empty);
    const std::string rest = "S = C(3) + 0*X\r\nQ = C(2)*X^2\r\nLL = log(@dnorm(Z/S)) - log(S)\r\n";
    for (const char* order : {"", "@byeqn\r\n"}) {
        std::vector<double> gradients[2], estimates[2];
        for (int full = 0; full < 2; ++full) {
            Start();
            auto o = Logl(std::string("@logl LL\r\n") + order + "Z = Y - C(1) - C(2)*X" + (full ? " + 0*@nrnd" : "") +
                          "\r\n" + rest);
            {
                MLEobjHandler handler(*o);
                ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << GetErrorMessage().c_str();
                EXPECT_EQ(handler.RepeatablePasses(), full == 0) << order;
                ASSERT_TRUE(handler.ComputeGradients(gradients[full]));
            }
            o->EstimateWithOptions(nullptr);
            ASSERT_TRUE(o->IsEstimated()) << ErrorCode();
            estimates[full] = o->estimates;
            estimates[full].push_back(o->logLikelihood);
        }
        EXPECT_EQ(gradients[0], gradients[1]) << order;
        EXPECT_EQ(estimates[0], estimates[1]) << order;
    }
}

// The values of a run as bits, so that NA and NaN compare too.
std::vector<uint64_t> Bits(const std::vector<double>& values) {
    std::vector<uint64_t> bits(values.size());
    if (!values.empty()) std::memcpy(bits.data(), values.data(), values.size() * sizeof(double));
    return bits;
}

TEST_F(LoglTest, GradientPassesOnThreadsGiveTheValuesOfOnePassAfterAnother) {
    std::vector<double> empty(50, NA);
    for (const char* name : {"Z", "S", "Q", "D1"}) AddSeries(name, empty);
    const std::string partial = "Z = Y - C(1) - C(2)*X\r\nS = C(3) + 0*X\r\nQ = C(2)*X^2\r\nLL = log(@dnorm(Z/S)) - log(S)\r\n";
    struct Case {
        std::string text;
        std::vector<std::string> options;
        bool threads;  // whether the passes can run apart from the page
        std::string sampleText = "";  // the gradients alone over a sample of its own
    } cases[] = {
        {kNormal, {}, true},
        {std::string(kNormal) + "@byeqn\r\n", {}, true},
        {std::string(kNormal) + "@derivstep(1) @all 1e-6 1e-9\r\n", {}, true},
        {kNormal, {"DERIV=F"}, true},
        // Formulas that follow only some coefficients, by equation and by
        // observation, and one coefficient with its own derivative.
        {"@logl LL\r\n@byeqn\r\n" + partial, {}, true},
        {"@logl LL\r\n" + partial, {}, true},
        {"@logl LL\r\n" + partial + "D1 = Z/S^2\r\n@deriv C(1) D1\r\n", {}, true},
        // Rows with gaps between them.
        {"@logl LL\r\n@byeqn\r\n" + partial, {}, true, "3 17 21 21 30 48"},
        // A series read at a lag: the passes stay on the page.
        {"@logl LL\r\nZ = Y - C(1) - C(2)*@nan(X(-1), 0)\r\nLL = log(@dnorm(Z/C(3))) - log(C(3))\r\n@byeqn\r\n", {}, false},
    };
    for (const Case& c : cases) {
        std::vector<double> gradients[2], estimates[2];
        for (int threads : {1, 3}) {
            SetLoglGradientThreads(threads);
            Start();
            auto o = Logl(c.text);
            o->sampleText = c.sampleText;
            const size_t run = threads == 1 ? 0 : 1;
            {
                MLEobjHandler handler(*o);
                ASSERT_FALSE(ErrorPending()) << c.text << ErrorCode() << " " << GetErrorMessage().c_str();
                ASSERT_TRUE(handler.ComputeGradients(gradients[run])) << c.text;
                EXPECT_EQ(handler.gradientsOnThreads, threads > 1 && c.threads) << c.text;
                if (!c.sampleText.empty()) {
                    EXPECT_EQ(handler.rows.size(), 35u);
                }
            }
            if (!c.sampleText.empty()) continue;
            o->EstimateWithOptions(&c.options);
            ASSERT_TRUE(o->IsEstimated()) << c.text << ErrorCode();
            estimates[run] = o->estimates;
            estimates[run].insert(estimates[run].end(), o->covariance.begin(), o->covariance.end());
            estimates[run].push_back(o->logLikelihood);
        }
        SetLoglGradientThreads(0);
        EXPECT_EQ(Bits(gradients[0]), Bits(gradients[1])) << c.text;
        EXPECT_EQ(Bits(estimates[0]), Bits(estimates[1])) << c.text;
    }
}

TEST_F(LoglTest, APassThatFailsOnAThreadIsEvaluatedAgainOnThePage) {
    // At C(1) just above the largest X every contribution exists, but the
    // pass below it takes the log of a negative number at that observation:
    // the gradient is the one of passes on the page, NA for the failed
    // difference, and no error is left behind.
    double largest = -1e300;
    for (int t = 1; t <= 50; ++t) largest = std::max(largest, std::sin(t) + t / 10.0);
    const char* text = "@logl LL\r\nLL = log(C(1) - X)\r\n";
    std::vector<double> gradients[2];
    for (int threads : {1, 3}) {
        SetLoglGradientThreads(threads);
        Coef(1) = largest + 1e-12;
        auto o = Logl(text);
        MLEobjHandler handler(*o);
        ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << GetErrorMessage().c_str();
        ASSERT_TRUE(handler.ComputeGradients(gradients[threads == 1 ? 0 : 1]));
        EXPECT_FALSE(handler.gradientsOnThreads);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
    }
    SetLoglGradientThreads(0);
    ASSERT_EQ(gradients[0].size(), 50u);
    EXPECT_TRUE(IsMissing(gradients[0][0]));
    EXPECT_EQ(Bits(gradients[0]), Bits(gradients[1]));
}

}  // namespace
