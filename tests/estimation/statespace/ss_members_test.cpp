// The data members and output procedures of state-space objects: member
// names, shapes and values; MAKESIGNALS, MAKESTATES, MAKEGRADS and their
// refusals.
//
// Nile local level (H = 15098.577, Q = 1469.147) against statsmodels 0.13.5,
// /usr/bin/python3 with UnobservedComponents(y, 'llevel'),
// mod.ssm.initialize_known([0], [[1e6*max(1,H,Q)]]), loglikelihood_burn = 0,
// r = mod.smooth([H, Q]):
//   r.predicted_state[0, [0, 1, 99]]       0  1119.99888000112  819.635075194538
//   r.predicted_state_cov[0, 0, [1, 99]]   16567.70890299988  5501.294315269832
//   r.filtered_state[0, [1, 99]]           1140.92734991911  798.368146884211
//   r.forecasts_error[0, [1, 99]]          40.00111999888  -79.635075194538
//   r.forecasts_error_cov[0, 0, [1, 99]]   31666.28590299988  20599.871315269833
//   r.smoothed_state_disturbance[0, [0, 98, 99]]  -0.810598838624  -5.679435081233  0
//   r.smoothed_measurement_disturbance_cov[0, 0, [0, 99]]  4032.146239304293  4032.147315269569
//     (the variance of e given the data; @SM_SIGNALERRCOV is the variance
//     of the smoothed disturbance itself, H D H = H minus it:
//     python3 -c "print(15098.577-4032.146239304293, 15098.577-4032.147315269569)"
//     11066.430760695706  11066.42968473043)
//   r.scaled_smoothed_estimator[0, [0, 98, 99]]   -0.000551747945  -0.003865804498  0
//   r.filter_results.kalman_gain[0, 0, [1, 99]]   0.523197098446  0.267054790347
//     (the local level's transition is 1, so the prediction gain equals the
//     filtered-state gain P Z' F^-1)
#include <cmath>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "estimation/statespace/ss_output_selection.h"
#include "output/table/table.h"
#include "output/views/vstring_matrix_table.h"
#include "ss_fixture.h"

namespace {

const char* kNileSpec =
    "@signal NILE = SV1 + [VAR = 15098.577]\r\n"
    "@state SV1 = SV1(-1) + [VAR = 1469.147]\r\n";

class SSMembersTest : public StateSpaceTest {
protected:
    void Nile() {
        MakePage(100);
        AddSeries("NILE", NileData());
        ss_ = Spec(kNileSpec);
        ss_->EstimateML(nullptr);
        ASSERT_TRUE(ss_->IsEstimated()) << ErrorCode();
    }
    // Two signals, three states, with fixed variances.
    void TwoByThree() {
        MakePage(40);
        std::vector<double> a, b;
        for (int t = 0; t < 40; ++t) {
            a.push_back(std::sin(t * 0.7) + 0.1 * t);
            b.push_back(std::cos(t * 0.3) - 0.05 * t);
        }
        AddSeries("Y1", a);
        AddSeries("Y2", b);
        ss_ = Spec(
            "@signal Y1 = SV1 + SV2 + [VAR = 1]\r\n@signal Y2 = SV3 + [VAR = 2]\r\n"
            "@state SV1 = SV1(-1) + [VAR = 1]\r\n@state SV2 = 0.5*SV2(-1) + [VAR = 0.5]\r\n"
            "@state SV3 = SV3(-1) + [VAR = 1]\r\n");
        ss_->EstimateML(nullptr);
        ASSERT_TRUE(ss_->IsEstimated()) << ErrorCode();
    }
    nvMatrix* Member(const char* name) {
        ClearError();
        object* value = ss_->GetDataMember(name);
        owned_.emplace_back(value);
        return dynamic_cast<nvMatrix*>(value);
    }
    double Value(const char* name, int t) {
        auto* s = dynamic_cast<series*>(Page()->FindObject(name, 0, false));
        EXPECT_NE(s, nullptr) << name;
        return s ? s->Value(t) : NA;
    }
    std::unique_ptr<StateSpace> ss_;
    std::vector<std::unique_ptr<object>> owned_;
};

TEST_F(SSMembersTest, NileMembersEqualStatsmodels) {
    Nile();
    const struct {
        const char* name;
        int t;
        double expected;
    } cases[] = {
        {"@PRED_STATE", 0, 0.0},
        {"@PRED_STATE", 1, 1119.99888000112},
        {"@PRED_STATE", 99, 819.635075194538},
        {"@PRED_STATECOV", 1, 16567.70890299988},
        {"@PRED_STATECOV", 99, 5501.294315269832},
        {"@CURR_STATE", 1, 1140.92734991911},
        {"@CURR_STATE", 99, 798.368146884211},
        {"@PRED_ERR", 1, 40.00111999888},
        {"@PRED_ERR", 99, -79.635075194538},
        {"@PRED_ERRCOV", 1, 31666.28590299988},
        {"@PRED_ERRCOV", 99, 20599.871315269833},
        {"@CURR_GAIN", 1, 0.523197098446},
        {"@CURR_GAIN", 99, 0.267054790347},
        {"@SM_STATEERR", 0, -0.810598838624},
        {"@SM_STATEERR", 98, -5.679435081233},
        {"@SM_STATEERR", 99, 0.0},
        {"@SM_SIGNALERRCOV", 0, 11066.430760695706},
        {"@SM_SIGNALERRCOV", 99, 11066.42968473043},
        {"@SM_R", 0, -0.000551747945},
        {"@SM_R", 98, -0.003865804498},
        {"@SM_R", 99, 0.0},
    };
    for (const auto& c : cases) {
        nvMatrix* value = Member(c.name);
        ASSERT_NE(value, nullptr) << c.name << " " << ErrorCode();
        // One value per observation: a vector of T elements.
        EXPECT_EQ(value->GetTypeCode(), 42) << c.name;
        EXPECT_EQ(value->GetRowCount(), 100) << c.name;
        const double tolerance = std::fabs(c.expected) > 1 ? 1e-8 * std::fabs(c.expected) : 1e-10;
        EXPECT_NEAR(*value->ElementAt(0, c.t), c.expected, tolerance) << c.name << " at " << c.t;
    }
}

TEST_F(SSMembersTest, ShapesOfTwoSignalsAndThreeStates) {
    TwoByThree();
    const struct {
        const char* name;
        int rows;
    } cases[] = {
        {"@PRED_ERRCOV", 3}, {"@CURR_GAIN", 6}, {"@SM_CROSSERRCOV", 6}, {"@SM_STATECOV", 6},
        {"@PRED_STATE", 3},  {"@PRED_SIGNAL", 2}, {"@SM_R", 3},         {"@SM_SIGNALSE", 2},
    };
    for (const auto& c : cases) {
        nvMatrix* value = Member(c.name);
        ASSERT_NE(value, nullptr) << c.name << " " << ErrorCode();
        EXPECT_EQ(value->GetRowCount(), c.rows) << c.name;
        // The predicted states keep T columns, not the engine's T + 1.
        EXPECT_EQ(value->GetColumnCount(), 40) << c.name;
    }
    // Column t holds observation t: the standard errors are the roots of
    // the variances in the packed triangle (elements 0 and 2 for two
    // signals).
    nvMatrix* se = Member("@SM_SIGNALSE");
    nvMatrix* cov = Member("@SM_SIGNALCOV");
    ASSERT_TRUE(se && cov);
    EXPECT_NEAR(*se->ElementAt(7, 0), std::sqrt(*cov->ElementAt(7, 0)), 1e-12);
    EXPECT_NEAR(*se->ElementAt(7, 1), std::sqrt(*cov->ElementAt(7, 2)), 1e-12);
}

TEST_F(SSMembersTest, RefusedMembers) {
    MakePage(100);
    AddSeries("NILE", NileData());
    ss_ = Spec(kNileSpec);
    // Never estimated: 635 even for quantities that need no estimates.
    for (const char* name : {"@SM_STATE", "@PRED_ERR", "@CURR_GAIN"}) {
        EXPECT_EQ(Member(name), nullptr);
        EXPECT_EQ(ErrorCode(), 635) << name;
        EXPECT_STREQ(CurrentError().subject.c_str(), "Sspace");
    }
    ClearError();
    ss_->EstimateML(nullptr);
    ASSERT_TRUE(ss_->IsEstimated());
    // The smoother never fills this block; it is refused, not read.
    EXPECT_EQ(Member("@SM_DERIV"), nullptr);
    EXPECT_EQ(ErrorCode(), 9800);
    EXPECT_STREQ(CurrentError().subject.c_str(), "@SM_DERIV");
}

TEST_F(SSMembersTest, MakeSignalsAndStates) {
    Nile();
    OptionList none;
    vstring empty("");
    // Defaults: the one-step-ahead predicted signal into NILEF.
    ss_->MakeSelectedSeries(false, &none, &empty);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NEAR(Value("NILEF", 1), 1119.99888000112, 1e-7);
    EXPECT_NEAR(Value("NILEF", 99), 819.635075194538, 1e-7);
    // RESIDSE of the states is the prediction standard error, as PREDSE.
    OptionList residse, predse;
    residse.Add("T=RESIDSE");
    predse.Add("T=PREDSE");
    vstring a("A"), b("B");
    ss_->MakeSelectedSeries(true, &residse, &a);
    ss_->MakeSelectedSeries(true, &predse, &b);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NEAR(Value("A", 99), std::sqrt(5501.294315269832), 1e-8);
    for (int t = 0; t < 100; ++t) EXPECT_EQ(Value("A", t), Value("B", t));
    // Smoothed states written at the estimation sample.
    OptionList smooth;
    smooth.Add("T=SMOOTH");
    smooth.Add("N=GS");
    vstring s("S");
    ss_->MakeSelectedSeries(true, &smooth, &s);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NEAR(Value("S", 0), 1111.66827949351887, 1e-8);
    EXPECT_NE(Page()->FindObject("GS", 0, false), nullptr);
}

TEST_F(SSMembersTest, OutputProcedureErrors) {
    TwoByThree();
    const struct {
        bool states;
        const char* option;
        const char* names;
        int code;
        const char* detail;
    } cases[] = {
        {false, "T=FILT", "", 194, "for state space series type"},
        {true, "T=STDRESID", "", 194, "for state space series type"},
        {false, "T=BOGUS", "", 194, "for state space series type BOGUS"},
        {false, "", "*", 715, "original signal series"},
        {true, "", "P1 P2", 716, "in state series procedure"},
        {false, "", "P1 P2 P3", 716, "in signal series procedure"},
        {false, "", "Q1 Q1", 717, "in list of series"},
        {false, "", "Q1(-1) Q2", 706, "in output series Q1(-1)"},
    };
    for (const auto& c : cases) {
        ClearError();
        OptionList options;
        if (*c.option) options.Add(c.option);
        vstring names(c.names);
        ss_->MakeSelectedSeries(c.states, &options, &names);
        EXPECT_EQ(ErrorCode(), c.code) << c.option << " " << c.names;
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.option << " " << c.names;
    }
}

TEST_F(SSMembersTest, WildcardsAndExpressionSignals) {
    MakePage(100);
    AddSeries("NILE", NileData());
    ss_ = Spec("@signal log(NILE) = SV1 + [VAR = 0.02]\r\n@state SV1 = SV1(-1) + [VAR = 0.002]\r\n");
    ss_->EstimateML(nullptr);
    ASSERT_TRUE(ss_->IsEstimated()) << ErrorCode();
    OptionList none;
    vstring names("*F");
    ss_->MakeSelectedSeries(false, &none, &names);
    EXPECT_EQ(ErrorCode(), 480);
}

TEST_F(SSMembersTest, MakeGradsAndMakeResids) {
    MakePage(100);
    AddSeries("NILE", NileData());
    ss_ = Spec("@signal NILE = SV1 + [VAR = exp(C(1))]\r\n@state SV1 = SV1(-1) + [VAR = exp(C(2))]\r\n"
               "@param C(1) 9 C(2) 7\r\n");
    OptionList none;
    ss_->MakeGradients("G1", none);
    EXPECT_EQ(ErrorCode(), 635);
    EXPECT_STREQ(CurrentError().detail.c_str(), ". Please initialize sspace.");
    ClearError();
    ss_->EstimateML(nullptr);
    ASSERT_TRUE(ss_->IsEstimated()) << ErrorCode();
    ss_->MakeGradients("G1", none);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The second parameter's series takes a free name made from "GRAD";
    // at the ML estimates each gradient sums to about zero.
    auto* g2 = dynamic_cast<series*>(Page()->FindObject("GRAD01", 0, false));
    ASSERT_NE(g2, nullptr);
    double sum1 = 0, sum2 = 0;
    for (int t = 0; t < 100; ++t) {
        sum1 += Value("G1", t);
        sum2 += g2->Value(t);
    }
    EXPECT_NEAR(sum1, 0.0, 1e-2);
    EXPECT_NEAR(sum2, 0.0, 1e-2);
    ss_->MakeGradients("G(-1)", none);
    EXPECT_EQ(ErrorCode(), 706);
    ClearError();
    ss_->RefuseMakeResiduals();
    EXPECT_NE(std::string(CurrentError().subject.c_str()).find("MAKESIGNALS(T=RESID)"), std::string::npos);
}

}  // namespace

namespace {

class SSViewsTest : public SSMembersTest {};

TEST_F(SSViewsTest, ViewsOfAnObjectNeverEstimated) {
    MakePage(100);
    AddSeries("NILE", NileData());
    ss_ = Spec(kNileSpec);
    for (int code : {1, 10, 11, 22}) {
        ClearError();
        EXPECT_EQ(ss_->MakeView(code, 0), nullptr) << code;
        EXPECT_EQ(ErrorCode(), 635) << code;
    }
    ClearError();
    // The initial state comes from the defaults: a diffuse level.
    std::unique_ptr<Table> initial(ss_->MakeStateTable(true, true));
    EXPECT_NE(initial, nullptr) << ErrorCode();
    // No coefficients: the covariance view refuses.
    EXPECT_EQ(ss_->MakeView(6, 0), nullptr);
    EXPECT_EQ(ErrorCode(), 24);
    ClearError();
}

TEST_F(SSViewsTest, GradientOptionsAndResidualMoments) {
    TwoByThree();
    OptionList both;
    both.Add("G");
    both.Add("T");
    int code = 8;
    EXPECT_EQ(ss_->RunProc(&code, both, vstring("")), nullptr);
    EXPECT_EQ(ErrorCode(), 14);
    EXPECT_STREQ(CurrentError().detail.c_str(), "in options");
    ClearError();
    // The residual correlation of standardized residuals has a unit
    // diagonal.
    std::unique_ptr<Table> correlation(ss_->MakeResidualMomentTable(true));
    ASSERT_NE(correlation, nullptr) << ErrorCode();
    std::unique_ptr<Table> final(ss_->MakeStateTable(false, false));
    EXPECT_NE(final, nullptr);
}

}  // namespace

namespace {

TEST_F(SSViewsTest, StructureOfATimeVaryingModel) {
    MakePage(20);
    std::vector<double> x, y;
    for (int t = 0; t < 20; ++t) {
        x.push_back(1.0 + t);
        y.push_back(std::sin(t * 0.5));
    }
    AddSeries("X", x);
    AddSeries("Y", y);
    ss_ = Spec("@signal Y = X*SV1 + [VAR = 2]\r\n@state SV1 = 0.5*SV1(-1) + [VAR = 1]\r\n");
    // The loading reads X: its value at the observation typed (5: X = 5).
    std::unique_ptr<Table> values(ss_->MakeStructureView(true, false, "5"));
    ASSERT_NE(values, nullptr) << ErrorCode();
    EXPECT_NE(std::string(values->GetTitle().c_str()).find("(t = 5)"), std::string::npos) << values->GetTitle().c_str();
    // Row 2 (the state), column 2 (the signal): Z = X at t = 5; row 2,
    // column 1: the transition 0.5.
    auto cellText = [&](int column, int row) {
        vstring* text = values->GetCellText(column, row, 0);
        return text ? std::string(text->c_str()) : std::string();
    };
    EXPECT_DOUBLE_EQ(std::atof(cellText(2, 2).c_str()), 5.0) << cellText(2, 2);
    EXPECT_DOUBLE_EQ(std::atof(cellText(1, 2).c_str()), 0.5) << cellText(1, 2);
    // An observation outside the page: 41.
    EXPECT_EQ(ss_->MakeStructureView(true, false, "30"), nullptr);
    EXPECT_EQ(ErrorCode(), 41);
    ClearError();
    // The covariances are constant: no observation in the title.
    std::unique_ptr<Table> covariance(ss_->MakeStructureView(false, false, ""));
    ASSERT_NE(covariance, nullptr) << ErrorCode();
    EXPECT_EQ(std::string(covariance->GetTitle().c_str()), "Structural Covariance Values ");
    std::unique_ptr<Table> text(ss_->MakeStructureView(true, true, ""));
    ASSERT_NE(text, nullptr) << ErrorCode();
    // The description holds the formulas: the loading of the signal on the
    // state is the series X, the transition the constant.
    auto* grid = dynamic_cast<VStringMatrixTable*>(text.get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Text(1, 1), "X");
    EXPECT_EQ(grid->Text(1, 0), "0.5");
    EXPECT_EQ(grid->Text(0, 1), "0");
}

}  // namespace
