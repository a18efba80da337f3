// CONTROL: the control values at which the solved target follows the
// trajectory, against the closed-form inverses of two small models.
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/error_codes.h"
#include "model_fixture.h"

namespace {

class ControlSearchTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        std::vector<double> y, g, yt;
        for (int t = 0; t < 12; ++t) {
            y.push_back(1 + 0.1 * t);
            g.push_back(1);
            yt.push_back(3 + 0.5 * t);
        }
        MakeSeries("Y", y);
        MakeSeries("G", g);
        MakeSeries("YT", yt);
        ASSERT_FALSE(ErrorPending());
    }
    static void Proc(Model& model, int code, const char* argument) {
        model.RunProc(&code, OptionList(), vstring(argument));
    }
};

// Solving y_t = h(g_t) + 0.5 y_{t-1} dynamically over 2..8:
// g_t = h^-1(yt_t - 0.5 yt_{t-1}) (yt_{t-1} replaced by y_1 = 1.1 at t = 2), by
// hand for h(g) = g and h(g) = exp(0.1 g).
TEST_F(ControlSearchTest, TheControlMakesTheTargetFollowTheTrajectory) {
    struct {
        const char* equation;
        double (*inverse)(double);
    } cases[] = {
        {"y = g + 0.5*y(-1)", [](double v) { return v; }},
        {"y = exp(0.1*g) + 0.5*y(-1)", [](double v) { return 10 * std::log(v); }},
    };
    for (const auto& c : cases) {
        auto model = Compiled({c.equation});
        SetSample(2, 8);
        Proc(*model, kModelProcControl, "g y yt");
        ASSERT_FALSE(ErrorPending()) << c.equation << " " << ErrorCode() << model->log.Text();
        for (int t = 2; t <= 8; ++t) {
            const double previous = t == 2 ? 1.1 : 3 + 0.5 * (t - 1);
            const double expected = c.inverse(3 + 0.5 * t - 0.5 * previous);
            EXPECT_NEAR(Series("G")->Data()[t], expected, 1e-8 * std::max(1.0, std::fabs(expected))) << c.equation << t;
        }
        // Outside the sample the control keeps its values; solving again
        // reproduces the trajectory.
        EXPECT_EQ(Series("G")->Data()[1], 1.0);
        model->SolveWithOptions(Options({"D=D", "G=N", "Z=N"}));
        ASSERT_FALSE(ErrorPending());
        for (int t = 2; t <= 8; ++t) EXPECT_NEAR(Series("Y_0")->Data()[t], 3 + 0.5 * t, 1e-8) << c.equation << t;
        for (int t = 0; t < 12; ++t) Series("G")->Data()[t] = 1;
    }
}

TEST_F(ControlSearchTest, MissingTrajectoryAndBadNames) {
    auto model = Compiled({"y = g + 0.5*y(-1)"});
    SetSample(2, 8);
    struct {
        const char* argument;
        int code;
    } cases[] = {
        {"g", kErrorIncompleteSpecificationPeriod},
        {"g y", kErrorIncompleteSpecificationPeriod},
        {"q y yt", kErrorNotFound},
        {"y y yt", kErrorControlEndogenous},
        {"g g yt", kErrorTargetExogenous},
    };
    for (const auto& c : cases) {
        Proc(*model, kModelProcControl, c.argument);
        EXPECT_EQ(ErrorCode(), c.code) << c.argument;
        ClearError();
    }
    // A trajectory missing at 5 leaves the control NA there, the rest found.
    Series("YT")->Data()[5] = NA;
    Proc(*model, kModelProcControl, "g y yt");
    ASSERT_FALSE(ErrorPending());
    EXPECT_TRUE(IsMissing(Series("G")->Data()[5]));
    EXPECT_NEAR(Series("G")->Data()[3], 4.5 - 0.5 * 4.0, 1e-8);
    EXPECT_NE(std::string(model->log.Text()).find("Trajectory has missing data"), std::string::npos);
}

// A control that acts with a lag is searched one period ahead: for
// y_t = g_{t-1} + 0.5 y_{t-1} over 2..8, g_i = yt_{i+1} - 0.5 yt_i, except
// g_2 = yt_3 - 0.5 (g_1 + 0.5 y_1) = 4.5 - 0.775 (by hand). A control with
// no values at all starts its search at 0.01 and is found all the same.
TEST_F(ControlSearchTest, LaggedControlsAndControlsWithoutValues) {
    struct {
        const char* equation;
        bool noValues;
        const char* lagNote;  // in the log, or "" for none
        double (*expected)(int t);
        int lastTarget;
    } cases[] = {
        {"y = g(-1) + 0.5*y(-1)", false, "Control influences Target with a 1 period lag.",
         [](int t) { return t == 2 ? 4.5 - 0.775 : 2 + 0.25 * t; }, 9},
        {"y = g + 0.5*y(-1)", true, "", [](int t) { return 3 + 0.5 * t - 0.5 * (t == 2 ? 1.1 : 3 + 0.5 * (t - 1)); },
         8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.equation);
        for (int t = 0; t < 12; ++t) Series("G")->Data()[t] = c.noValues ? NA : 1.0;
        auto model = Compiled({c.equation});
        SetSample(2, 8);
        Proc(*model, kModelProcControl, "g y yt");
        ASSERT_FALSE(ErrorPending()) << ErrorCode() << model->log.Text();
        for (int t = 2; t <= 8; ++t) EXPECT_NEAR(Series("G")->Data()[t], c.expected(t), 1e-8) << t;
        const std::string log = model->log.Text();
        if (*c.lagNote) {
            EXPECT_NE(log.find(c.lagNote), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("period lag"), std::string::npos) << log;
        }
        // Solving again reproduces the trajectory up to the last target.
        if (!c.noValues) {
            SetSample(2, c.lastTarget);
            model->SolveWithOptions(Options({"D=D", "G=N", "Z=N"}));
            ASSERT_FALSE(ErrorPending());
            for (int t = 3; t <= c.lastTarget; ++t) EXPECT_NEAR(Series("Y_0")->Data()[t], 3 + 0.5 * t, 1e-8) << t;
        }
    }
}

// Interactively a lagged control is confirmed first: the box states the
// lag, and Cancel leaves the control as it was.
TEST_F(ControlSearchTest, CancelOnTheLagQuestionSolvesNothing) {
    static std::string asked;
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.AskQuestion = [](const char* templateName, const char* text) {
        asked = std::string(templateName) + "|" + text;
        return 2;
    };
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> hook(windows);
    auto model = Compiled({"y = g(-1) + 0.5*y(-1)"});
    SetSample(2, 8);
    Proc(*model, kModelProcControl, "g y yt");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(asked.rfind("MSG_EXCLAMATION_OC|Control influences Target with a 1 period lag.", 0), 0u) << asked;
    EXPECT_NE(asked.find("Solving for 'Baseline G' over 3-9, to set 'Baseline Y' = YT over 4-10"), std::string::npos)
        << asked;
    for (int t = 0; t < 12; ++t) EXPECT_EQ(Series("G")->Data()[t], 1.0) << t;
}

// Interactively, missing data that leaves the control NA is told in a box
// once the search ends, whether some values were found or none, and no
// error stays; a program stops with error 52 only when none was found.
// The status bar ends with the control's series initialized.
TEST_F(ControlSearchTest, MissingDataIsToldAtTheEnd) {
    static std::string shown, status;
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.AskQuestion = [](const char* templateName, const char* text) {
        shown = std::string(templateName) + "|" + text;
        return 1;
    };
    windows.SetStatusMessage = [](const char* text) { status = text; };
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> hook(windows);
    const std::string because = " because of missing data in the target, trajectory, or exogenous variables.";
    const struct {
        bool allMissing;
        const char* box;
    } cases[] = {
        {false, "MSG_EXCLAMATION|G patially computed.\r\n\r\nSome observations were not solved"},
        {true, "MSG_EXCLAMATION|Unable to compute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto model = Compiled({"y = g + 0.5*y(-1)"});
        SetSample(2, 8);
        for (int t = 0; t < 12; ++t) Series("YT")->Data()[t] = c.allMissing || t == 5 ? NA : 3 + 0.5 * t;
        shown.clear();
        Proc(*model, kModelProcControl, "g y yt");
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        ClearError();
        EXPECT_EQ(shown, c.box + because);
        EXPECT_EQ(status, "G initialized");
        for (int t = 0; t < 12; ++t) Series("G")->Data()[t] = 1;
    }
}

}  // namespace
