// The solve sheet's page record: what it shows of a model's options (the
// confidence level for the stored tail, presets of the tracking flags) and
// what it stores back (ranges refused with 294 and 295 while the rest is
// kept, clamped digits and zero threshold, ignored values out of range, the
// flags of a stochastic solve with the alternate); and the model's sheet,
// whose Cancel gives the scenarios back.
#include <string>

#include "model/model_dialogs.h"
#include "model/solve_page_data.h"
#include "model_fixture.h"
#include "support/scoped_dialogs.h"

namespace {

TEST(SolvePageData, ShowsTheOptionsAsThePagesDo) {
    ModelSolveSpec spec;
    OptionList list;
    list.Add("B=0.9");
    list.Add("D=F");
    ASSERT_TRUE(ParseSolveOptions(spec, list)) << ErrorCode();
    ASSERT_DOUBLE_EQ(spec.tailProbability, 0.1);
    spec.track[2] = 1;
    SolvePageData data;
    data.FromSpec(spec);
    EXPECT_EQ(data.confidence, "0.9");
    EXPECT_EQ(data.convergence, "1e-08");
    EXPECT_EQ(data.iterations, "5000");
    EXPECT_EQ(data.failurePercent, "2");
    EXPECT_EQ((std::vector<int>{data.dynamic, data.staticSolution, data.fit}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(data.deterministic, 1);
    // Deterministic: Std Dev preset for a switch to stochastic; the
    // alternate (not tracked) shows the active's statistics.
    EXPECT_EQ(data.track[1], 1);
    EXPECT_EQ(data.track[4], 1);
    EXPECT_EQ(data.track[5], 1);
    // Unchanged, the record gives the options back (the presets aside).
    ModelSolveSpec back = spec;
    ASSERT_TRUE(data.ToSpec(back));
    EXPECT_EQ(back.dynamic, 0);
    EXPECT_EQ(back.interactions, 0);
    EXPECT_DOUBLE_EQ(back.tailProbability, 0.1);
    EXPECT_DOUBLE_EQ(back.convergence, 1e-8);
    EXPECT_EQ(back.maxIterations, 5000);
    EXPECT_DOUBLE_EQ(back.failureFraction, 0.02);
}

TEST(SolvePageData, StoresThePagesValuesWithTheirRanges) {
    const struct {
        const char* name;
        void (*edit)(SolvePageData&);
        int error;
        bool (*holds)(const ModelSolveSpec&);
    } cases[] = {
        {"convergence above the sheet's limit", [](SolvePageData& d) { d.convergence = "0.02"; d.digits = "3"; },
         kErrorConvergenceRange, [](const ModelSolveSpec& s) { return s.convergence == 1e-8 && s.significantDigits == 3; }},
        {"convergence of the sheet", [](SolvePageData& d) { d.convergence = "0.01"; }, 0,
         [](const ModelSolveSpec& s) { return s.convergence == 0.01; }},
        {"too many iterations", [](SolvePageData& d) { d.iterations = "100001"; d.tracedList = "y z"; },
         kErrorIterationsRange, [](const ModelSolveSpec& s) { return s.maxIterations == 5000 && s.tracedList == "Y Z"; }},
        {"no digits", [](SolvePageData& d) { d.digits = "0"; }, 0,
         [](const ModelSolveSpec& s) { return s.significantDigits == 1; }},
        {"thirteen digits", [](SolvePageData& d) { d.digits = "13"; }, 0,
         [](const ModelSolveSpec& s) { return s.significantDigits == 12; }},
        {"zero threshold clamped", [](SolvePageData& d) { d.zeroThreshold = "0.5"; }, 0,
         [](const ModelSolveSpec& s) { return s.zeroThreshold == 0.1; }},
        {"confidence out of range kept", [](SolvePageData& d) { d.confidence = "1"; }, 0,
         [](const ModelSolveSpec& s) { return s.tailProbability == 0.05; }},
        {"confidence", [](SolvePageData& d) { d.confidence = "0.9"; }, 0,
         [](const ModelSolveSpec& s) { return std::abs(s.tailProbability - 0.1) < 1e-15; }},
        {"failure share of 100% kept", [](SolvePageData& d) { d.failurePercent = "100"; }, 0,
         [](const ModelSolveSpec& s) { return s.failureFraction == 0.02; }},
        {"multiplier of 0 kept", [](SolvePageData& d) { d.multiplier = "0"; }, 0,
         [](const ModelSolveSpec& s) { return s.covarianceMultiplier == 1.0; }},
        {"static solution", [](SolvePageData& d) { d.dynamic = 0; d.staticSolution = 1; }, 0,
         [](const ModelSolveSpec& s) { return s.dynamic == 0 && s.interactions == 1; }},
        {"alternate flags only with the alternate",
         [](SolvePageData& d) { d.track[3] = 0; d.track[4] = 1; }, 0,
         [](const ModelSolveSpec& s) { return s.track[4] == 0; }},
        {"a stochastic solve with the alternate tracks deviations",
         [](SolvePageData& d) { d.stochastic = 1; d.deterministic = 0; d.track[3] = 1; d.track[1] = 1; d.track[2] = 0;
                                d.track[4] = 0; d.track[5] = 0; },
         0,
         [](const ModelSolveSpec& s) {
             return s.stochastic == 1 && s.track[6] == 1 && s.track[7] == 1 && s.track[8] == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearError();
        ModelSolveSpec spec;
        SolvePageData data;
        data.FromSpec(spec);
        c.edit(data);
        EXPECT_EQ(data.ToSpec(spec), c.error == 0);
        EXPECT_EQ(ErrorCode(), c.error);
        EXPECT_TRUE(c.holds(spec));
        ClearError();
    }
}

// The sheet of these tests: it makes Scenario 1 active, drops the user
// scenarios' overrides, sets the iterations text, and answers as told.
int sheetAnswer = 1;
int AnswerSheet(SolveSheetRecord& record, bool solve) {
    if (!solve) return kDialogCancel;
    Model& model = *record.model;
    SolvePageData& data = *record.data;
    model.scenarios.active = model.scenarios.FindByName("Scenario 1");
    model.scenarios.active->overrides.clear();
    data.iterations = "77";
    return sheetAnswer ? kDialogOk : kDialogCancel;
}

TEST_F(ModelTest, TheSolveSheetSetsTheOptionsOnOKAndCancelGivesTheScenariosBack) {
    ScopedDialogs dialogs;
    dialogs.On<SolveSheetRecord>("Model Solution", [](SolveSheetRecord& record) { return AnswerSheet(record, true); });
    dialogs.On<SolveSheetRecord>("Scenario Specification",
                                 [](SolveSheetRecord& record) { return AnswerSheet(record, false); });
    Model model;
    model.scenarios.At(2)->overrides = "X";
    sheetAnswer = 0;
    EXPECT_EQ(model.RunSolveSheet(0, true), 0);
    EXPECT_EQ(model.scenarios.active->name, "Baseline");
    EXPECT_EQ(model.scenarios.At(2)->overrides, "X");
    EXPECT_EQ(model.options.maxIterations, 5000);
    sheetAnswer = 1;
    EXPECT_EQ(model.RunSolveSheet(0, true), 1);
    EXPECT_EQ(model.scenarios.active->name, "Scenario 1");
    EXPECT_EQ(model.scenarios.At(2)->overrides, "");
    EXPECT_EQ(model.options.maxIterations, 77);
    // The menu's solve: the sheet, then the solve of what it chose.
    MakeSeries("X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    auto solved = Compiled({"y = 2*x"});
    sheetAnswer = 0;
    solved->SolveWithDialog();
    EXPECT_EQ(Series("Y_1"), nullptr) << "Cancel solves nothing";
    sheetAnswer = 1;
    solved->SolveWithDialog();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_NE(Series("Y_1"), nullptr);
    EXPECT_DOUBLE_EQ(Series("Y_1")->Data()[4], 10);
}

}  // namespace
