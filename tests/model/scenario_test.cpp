// Scenarios: the default list, numbering, the alias rule, the SCENARIO
// procedure, and the override, exclude, track and trace procedures.
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/error_codes.h"
#include "model_fixture.h"

namespace {

// A fresh list holds Actuals, Baseline and Scenario 1 at positions 0 to 2, and Baseline starts as
// both the active and the alternate scenario. Actuals has an empty suffix, so its series carry the
// plain variable names.
TEST(Scenarios, ANewListAndItsNumbering) {
    ScenarioList list(true);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(0)->name, "Actuals");
    EXPECT_EQ(list.At(0)->aliasSuffix, "");
    EXPECT_EQ(list.At(1)->aliasSuffix, "_0");
    EXPECT_EQ(list.At(2)->name, "Scenario 1");
    EXPECT_EQ(list.At(2)->aliasSuffix, "_1");
    EXPECT_EQ(list.active, list.At(1));
    EXPECT_EQ(list.alternate, list.At(1));
    // A renamed Scenario 1 keeps its suffix, so the next one is number 2.
    list.At(2)->name = "Low growth";
    Scenario* next = list.CreateNumbered();
    EXPECT_EQ(next->name, "Scenario 2");
    EXPECT_EQ(next->aliasSuffix, "_2");
    EXPECT_EQ(list.FindByName("low GROWTH"), list.At(2));
    // With _1 and _2 already in use, the loop takes every suffix up to _999. No number of three
    // digits is left after that, and NextFreeNumber falls back to _X instead of making a longer
    // suffix.
    for (int n = 3; n <= 999; ++n) list.CreateNumbered();
    EXPECT_EQ(list.NextFreeNumber(true), "_X");
}

TEST(Scenarios, RenamingTakesTheFirstFreeFormOfTheName) {
    ScenarioList list(true);
    Scenario* first = list.At(2);
    // This puts the name Low in use, so that the later row "low" collides with it.
    list.FindOrCreate("Low", "_2", false);
    const struct {
        const char* typed;
        const char* name;
        bool changed;
    } cases[] = {
        {"", "Scenario 1", false},
        {"High", "High", true},
        {"High", "High1", true},  // its own name is in use too
        {"low", "low1", true},    // names compare without regard to case
    };
    // The rows run in order on one scenario, so each starts from the name the previous row left.
    // The second "High" finds the name held by the scenario itself and moves on to High1. An empty
    // name returns false and changes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(list.RenameScenario(*first, c.typed), c.changed);
        EXPECT_EQ(first->name, c.name);
    }
    // Low2 to Low9 join Low and the scenario's own low1, so the plain name and the digits 1 to 9
    // are all taken. The shared suffix _x plays no part, because renaming looks at names alone.
    for (char digit = '2'; digit <= '9'; ++digit) list.FindOrCreate(std::string("Low") + digit, "_x", false);
    EXPECT_FALSE(list.RenameScenario(*first, "Low"));
    EXPECT_EQ(first->name, "low1") << "all nine forms in use: unchanged";
}

// DeleteSelected returns the entry to select next. An active scenario that is deleted passes its
// role to that entry, while a deleted alternate falls back to Baseline.
TEST(Scenarios, DeletingTheSelectionMovesItsRoles) {
    ScenarioList list(true);
    Scenario* two = list.CreateNumbered();
    Scenario* three = list.CreateNumbered();
    list.active = two;
    list.alternate = two;
    // The last entry is selected and active; the alternate goes to Baseline.
    EXPECT_EQ(list.DeleteSelected(two), three);
    EXPECT_EQ(list.active, three);
    EXPECT_EQ(list.alternate, list.At(1));
    ASSERT_EQ(list.Count(), 4);
    // A kept alternate stays.
    list.alternate = list.At(2);
    // Scenario 3 is now last at position 3, so the entry before it, Scenario 1 at position 2,
    // becomes the selection.
    EXPECT_EQ(list.DeleteSelected(three), list.At(2));
    EXPECT_EQ(list.alternate, list.At(2));
}

// A valid alias is an underscore and at most three characters, stored in upper case. A lone digit
// is enough, but a lone letter is not.
TEST(Scenarios, TheAliasRule) {
    struct {
        const char* input;
        bool valid;
        const char* stored;
    } cases[] = {
        {"1", true, "_1"}, {"a1b", true, "_A1B"}, {"_9$", true, "_9$"}, {"_ABCD", false, nullptr},
        {"_A", false, nullptr}, {"_", false, nullptr}, {"_A-", false, nullptr}, {"", false, nullptr},
    };
    for (const auto& c : cases) {
        // ValidateAliasSuffix rewrites its argument into the stored form, for example "a1b" into
        // "_A1B", so each row works on its own string.
        std::string text = c.input;
        EXPECT_EQ(ValidateAliasSuffix(text, true), c.valid) << c.input;
        // Refused rows hold a null stored form, which must not reach the string comparison.
        if (c.valid) {
            EXPECT_EQ(text, c.stored) << c.input;
        }
    }
    // With false as the second argument a missing underscore is not supplied, so the "1" accepted
    // above is refused here.
    std::string plain = "1";
    EXPECT_FALSE(ValidateAliasSuffix(plain, false));
}

// The model has Y and W as equations and X and Z as inputs. Only X gets a series here; Z stays
// without data unless a test makes it.
class ScenarioProcTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        MakeSeries("X", {1, 2, 3});
        model_ = Compiled({"y = x + z", "w = y"});
        ASSERT_TRUE(model_->EnsureCompiled()) << ErrorCode();
    }
    std::unique_ptr<Model> model_;
};

TEST_F(ScenarioProcTest, CopyingAScenarioReplacesOrMergesItsWordsAndItsSeries) {
    Model& m = *model_;
    // These handles stay in use while further scenarios are added, so the list must keep its
    // entries at fixed addresses as it grows.
    Scenario& one = *m.scenarios.At(2);  // Scenario 1, suffix _1
    Scenario* two = m.scenarios.CreateNumbered();  // Scenario 2, suffix _2
    MakeSeries("X_1", {7, 8, 9});
    // A merge keeps the destination's words in their order and appends only the new ones: "Y Z"
    // with "X Y" gives "Y Z X". For a name on both sides the destination's form wins, so its plain
    // A stays and the source's A(@NONE) is dropped.
    const struct {
        const char* name;
        const char *sourceOverrides, *sourceExcludes, *ownOverrides, *ownExcludes;
        bool replace;
        const char *overrides, *excludes;
    } cases[] = {
        {"replace", "X Y", "A(@NONE) B", "Q", "C", true, "X Y", "A(@NONE) B"},
        {"merge", "X Y", "A(@NONE) B", "Y Z", "A", false, "Y Z X", "A B"},
        {"merge into nothing", "X", "", "", "", false, "X", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        one.overrides = c.sourceOverrides;
        one.excludes = c.sourceExcludes;
        two->overrides = c.ownOverrides;
        two->excludes = c.ownExcludes;
        // The first two arguments are positions in the list, source then destination. The last one
        // says whether the override series are copied along with the words; here only the words
        // are.
        m.CopyScenario(2, 3, c.replace, false);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(two->overrides, c.overrides);
        EXPECT_EQ(two->excludes, c.excludes);
    }
    // The series: X_1 into X_2, made for it; Z has no series of the source
    // but is a model variable without an actual series either: skipped.
    one.overrides = "X Z";
    m.CopyScenario(2, 3, true, true);
    ASSERT_NE(Series("X_2"), nullptr);
    // The 9 is the last value of X_1; the actual X would have given 3.
    EXPECT_DOUBLE_EQ(Series("X_2")->Data()[2], 9);
    EXPECT_EQ(Series("Z_2"), nullptr);
    // Baseline (no X_0) into a new scenario: the actual X stands in.
    m.scenarios.At(1)->overrides = "X";
    // Count() is 4 here, one past the last position, and a destination there makes a new numbered
    // scenario.
    m.CopyScenario(1, m.scenarios.Count(), true, true);
    ASSERT_EQ(m.scenarios.Count(), 5);
    EXPECT_EQ(m.scenarios.At(4)->name, "Scenario 3");
    ASSERT_NE(Series("X_3"), nullptr);
    EXPECT_DOUBLE_EQ(Series("X_3")->Data()[0], 1);
    // Refusals stop before anything changes; the same scenario wins.
    two->writeProtected = 1;
    two->overrides = "KEPT";
    m.CopyScenario(2, 3, true, false);
    EXPECT_EQ(ErrorCode(), kErrorScenarioDestinationProtected);
    ClearError();
    // The destination is still write protected, so this also fixes the order of the two checks.
    m.CopyScenario(3, 3, true, false);
    EXPECT_EQ(ErrorCode(), kErrorScenarioCopySame);
    ClearError();
    EXPECT_EQ(two->overrides, "KEPT");
    // Apply to the actuals: X takes X_1's values; a word without an
    // override series is skipped.
    one.overrides = "X W";
    m.ApplyOverridesToActuals(one);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_DOUBLE_EQ(Series("X")->Data()[0], 7);
    EXPECT_EQ(Series("W"), nullptr);
}

TEST_F(ScenarioProcTest, TheScenarioProcedureAndItsErrors) {
    Model& m = *model_;
    // Every row must fail without leaving a trace. The two "Fresh" rows fail on the alias and on
    // the source scenario, and the count of 3 below shows that no half-made scenario stays in the
    // list.
    struct {
        const char* name;
        std::vector<const char*> options;
        int code;
    } errors[] = {
        {"", {}, kErrorNoScenario},
        {"Nowhere", {}, kErrorScenarioNotFound},
        {"Baseline", {"D"}, kErrorScenarioWriteProtected},
        {"Baseline", {"A=_7"}, kErrorScenarioWriteProtected},
        {"Scenario 1", {"N"}, kErrorScenarioExists},
        {"Fresh", {"N", "A=_TOOLONG"}, kErrorIllegalScenarioAlias},
        {"Fresh", {"N", "I=Nowhere"}, kErrorScenarioNotFound},
    };
    for (const auto& c : errors) {
        OptionList list;
        for (const char* option : c.options) list.Add(option);
        m.ScenarioProc(c.name, list);
        EXPECT_EQ(ErrorCode(), c.code) << c.name;
        ClearError();
    }
    EXPECT_EQ(m.scenarios.Count(), 3);
    m.scenarios.At(2)->excludes = "Y";
    m.scenarios.At(2)->overrides = "X";
    m.ScenarioProc("\"High\"", Options({"N", "I=Scenario 1"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    Scenario* high = m.scenarios.FindByName("HIGH");
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->aliasSuffix, "_2");
    EXPECT_EQ(high->excludes, "Y");
    EXPECT_EQ(high->overrides, "X");
    EXPECT_EQ(m.scenarios.active, high);
    // Bit 0 marks an override by the active scenario. The slot name is built from the variable and
    // the suffix, without a series X_2 having to exist.
    EXPECT_EQ(m.FindVariable("X")->overrideBits & 1, 1);
    EXPECT_EQ(m.FindVariable("X")->SlotName(kSlotActive), "X_2");
    m.ScenarioProc("Scenario 1", Options({"C"}));
    EXPECT_EQ(m.scenarios.alternate, m.scenarios.At(2));
    // Deleting the active scenario makes Baseline active.
    m.ScenarioProc("High", Options({"D"}));
    ASSERT_FALSE(ErrorPending());
    // DeleteSelected would have handed the role to a neighbouring entry; the procedure goes back
    // to Baseline.
    EXPECT_EQ(m.scenarios.active, m.scenarios.At(1));
    EXPECT_EQ(m.scenarios.FindByName("High"), nullptr);
}

TEST_F(ScenarioProcTest, OverrideExcludeTrackAndTrace) {
    Model& m = *model_;
    // Baseline is still active at this point, and a built-in scenario takes no overrides.
    m.OverrideProc("X", Options({}));
    EXPECT_EQ(ErrorCode(), kErrorOverrideBuiltIn);
    ClearError();
    m.ScenarioProc("Scenario 1", Options({}));
    m.scenarios.active->overrides = "Y Z";
    m.OverrideProc("x y", Options({"M"}));
    EXPECT_EQ(m.scenarios.active->overrides, "Y Z X");
    // Z was written straight into the field, so its bit shows that the procedure refreshes the
    // flags for the whole list and not just for the words it was given.
    EXPECT_EQ(m.FindVariable("Z")->overrideBits & 1, 1);
    // Without M the given list replaces the old one, so an empty list clears it.
    m.OverrideProc("", Options({}));
    EXPECT_EQ(m.scenarios.active->overrides, "");
    m.scenarios.active->excludes = "Y(\"2 3\")";
    // Y is already listed with its own sample "2 3", which the merge keeps over the new @NONE;
    // only W is added.
    m.ExcludeProc("y(@none) w", Options({"M", "ACTEXIST=T"}));
    EXPECT_EQ(m.scenarios.active->excludes, "Y(\"2 3\") W");
    EXPECT_EQ(m.scenarios.active->excludeWhereActuals, 1);
    m.ExcludeProc("", Options({"ACTEXIST=F"}));
    EXPECT_EQ(m.scenarios.active->excludes, "");
    EXPECT_EQ(m.scenarios.active->excludeWhereActuals, 0);
    m.scenarios.active->writeProtected = 1;
    m.ExcludeProc("y", Options({}));
    EXPECT_EQ(ErrorCode(), kErrorActiveScenarioProtected);
    ClearError();
    m.options.trackedList = "Y";
    // @ALL anywhere in the list switches to tracking everything and leaves the stored list alone,
    // even with W beside it.
    m.TrackProc("W @ALL");
    EXPECT_EQ(m.options.trackAll, 1);
    EXPECT_EQ(m.options.trackedList, "Y");
    // A list of names ends tracking of all and replaces the old list, so Y loses its flag.
    m.TrackProc("w");
    EXPECT_EQ(m.options.trackAll, 0);
    EXPECT_EQ(m.FindVariable("W")->equation->tracked, 1);
    EXPECT_EQ(m.FindVariable("Y")->equation->tracked, 0);
    m.SetTraceProc("y ' a comment");
    EXPECT_EQ(m.options.tracedList, "Y");
    EXPECT_EQ(m.FindVariable("Y")->equation->traced, 1);
    int code = kModelViewTrace;
    // Naming a variable with the trace view yields no view but kErrorTraceChanged, even though Y
    // is already the traced one.
    EXPECT_EQ(m.RunProc(&code, Options({}), vstring("y")), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorTraceChanged);
    ClearError();
}

// An excluded variable keeps its actual values over the exclusion sample;
// "@NONE" excludes no period.
TEST_F(ScenarioProcTest, ExcludedVariablesKeepTheirValues) {
    // With Z at 1 the equation gives Y = 2, 3, 4, so an actual value of 7 is easy to tell from a
    // solved one.
    MakeSeries("Z", {1, 1, 1});
    MakeSeries("Y", {7, 7, 7});
    Model& m = *model_;
    SetSample(0, 2);
    // The sample "2 2" is the second period alone, index 1 in the data.
    m.scenarios.active->excludes = "Y(\"2 2\")";
    m.SolveWithOptions(Options({"G=N", "Z=N"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_DOUBLE_EQ(Series("Y_0")->Data()[0], 2);
    EXPECT_DOUBLE_EQ(Series("Y_0")->Data()[1], 7);
    // W = Y reads the value Y was held at, so an exclusion carries on into the equations that
    // depend on it.
    EXPECT_DOUBLE_EQ(Series("W_0")->Data()[1], 7);
    EXPECT_DOUBLE_EQ(Series("Y_0")->Data()[2], 4);
    // X has no equation of its own, and listing it among the excludes raises no error.
    m.scenarios.active->excludes = "Y(@NONE) X";
    m.SolveWithOptions(Options({}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_DOUBLE_EQ(Series("Y_0")->Data()[1], 3);
}

}  // namespace

namespace {

// A copy takes the text, the user scenarios with their roles and the
// options; Actuals and Baseline are its own, so an active Actuals becomes
// Baseline.
TEST_F(ScenarioProcTest, ACopyTakesUserScenariosAndOptions) {
    Model& m = *model_;
    m.scenarios.active = m.scenarios.At(0);
    m.scenarios.alternate = m.scenarios.FindOrCreate("Extra", "_E", false);
    m.scenarios.alternate->overrides = "X";
    m.options.maxIterations = 9;
    m.options.structural = 1;
    std::unique_ptr<nobject> made(m.Copy(vstring()));
    auto* copy = dynamic_cast<Model*>(made.get());
    ASSERT_NE(copy, nullptr);
    // The copy's text is the source regenerated from the equations, not necessarily the text as it
    // was typed.
    EXPECT_EQ(std::string(copy->Text()), m.WriteSource());
    ASSERT_EQ(copy->scenarios.Count(), 4);
    EXPECT_EQ(copy->scenarios.active, copy->scenarios.At(1));
    // The roles are carried over by position and point into the copy's own list.
    EXPECT_EQ(copy->scenarios.alternate, copy->scenarios.At(3));
    EXPECT_EQ(copy->scenarios.At(3)->overrides, "X");
    EXPECT_EQ(copy->options.maxIterations, 9);
    // The structural setting is not carried over, unlike the iteration limit above.
    EXPECT_EQ(copy->options.structural, 0);
    EXPECT_FALSE(copy->IsCompiled());
}

TEST(ModelDeclaration, EachNameBecomesALinkLine) {
    Model model("EQ1 EQ2");
    EXPECT_STREQ(model.Text(), ":EQ1\r\n:EQ2\r\n");
}

}  // namespace

namespace {

// INNOV X 0.5 Y IDENTITY Z -1 on three equations: X stochastic with s.d.
// 0.5, Y an identity, Z stochastic with its s.d. unchanged.
TEST_F(ModelTest, InnovationSettingsOfEquations) {
    MakeSeries("Q", {1, 2, 3});
    auto model = Compiled({"@identity x = q", "y = x", "z = y"});
    ASSERT_TRUE(model->EnsureCompiled());
    // A value set by hand beforehand shows that -1 leaves the s.d. alone instead of resetting it.
    model->FindVariable("Z")->equation->innovationScale = 3;
    model->InnovProc("X 0.5 Y IDENTITY Z -1");
    ASSERT_FALSE(ErrorPending());
    // X began as an identity through its @identity line; giving it an s.d. also clears that mark.
    EXPECT_EQ(model->FindVariable("X")->equation->identity, 0);
    EXPECT_DOUBLE_EQ(model->FindVariable("X")->equation->innovationScale, 0.5);
    EXPECT_EQ(model->FindVariable("Y")->equation->identity, 1);
    EXPECT_EQ(model->FindVariable("Z")->equation->identity, 0);
    EXPECT_DOUBLE_EQ(model->FindVariable("Z")->equation->innovationScale, 3);
}

// With "Solve for Alternate along with Active" the alternate scenario's
// overrides give its own solution series.
TEST_F(ModelTest, TheAlternateIsSolvedAlongWithTheActive) {
    MakeSeries("X", {1, 2, 3});
    MakeSeries("X_1", {10, 20, 30});
    auto model = Compiled({"y = 2*x"});
    model->ScenarioProc("Scenario 1", Options({"C"}));
    model->scenarios.alternate->overrides = "X";
    // The override was written straight into the alternate's field, without OverrideProc, so the
    // flags are refreshed here before solving.
    model->SetEquationFlags();
    SetSample(0, 2);
    model->SolveWithOptions(Options({"A=T", "G=N", "Z=N"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << model->log.Text();
    // The active solution uses X, 2 x 3 = 6, and the alternate uses X_1, 2 x 30 = 60.
    EXPECT_DOUBLE_EQ(Series("Y_0")->Data()[2], 6);
    EXPECT_DOUBLE_EQ(Series("Y_1")->Data()[2], 60);
    EXPECT_NE(std::string(model->log.Text()).find("Scenario: Scenario 1"), std::string::npos);
}

}  // namespace

namespace {

// "Exclude for periods where actuals exist": an endogenous variable is
// taken from its data where the data has a value.
TEST_F(ModelTest, ExcludeWhereActualsKeepsTheData) {
    MakeSeries("X", {1, 2, 3});
    // The solved values would be 2, 4, 6. Only the middle period lacks an actual, so Y_0 becomes
    // 7, 4, 7 and W_0 follows it with 5 in the middle and 8 at the end.
    MakeSeries("Y", {7, NA, 7});
    auto model = Compiled({"y = 2*x", "w = y + 1"});
    model->scenarios.active->excludeWhereActuals = 1;
    SetSample(0, 2);
    model->SolveWithOptions(Options({"G=N", "Z=N"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_DOUBLE_EQ(Series("Y_0")->Data()[0], 7);
    EXPECT_DOUBLE_EQ(Series("Y_0")->Data()[1], 4);
    EXPECT_DOUBLE_EQ(Series("Y_0")->Data()[2], 7);
    EXPECT_DOUBLE_EQ(Series("W_0")->Data()[1], 5);
    EXPECT_DOUBLE_EQ(Series("W_0")->Data()[2], 8);
    // A new solution series is labelled after its actual series.
    EXPECT_STREQ(Series("Y_0")->GetDisplayNameField().c_str(), "Y (Baseline)");
}

}  // namespace
