// Stepwise least squares: the search text, the options and their errors,
// the step history of the search, the life of the search settings with the
// equation (re-estimation, other methods, copies) and their record.
#include <string>

#include "core/files/disk_buffer.h"
#include "core/files/object_record_access.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "core/objects/program_objects_access.h"
#include "estimation/equation/core/equation_record.h"
#include "estimation/equation/least_squares/stepwise.h"
#include "support/scoped_home.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/workfile_save.h"
#include "../equation_fixture.h"

namespace {

TEST(StepwiseSpecText, SplitAndJoin) {
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    } cases[] = {
        {"Y C @ X1 X2", "Y C", "X1 X2"},
        {"  Y C X  ", "Y C X", ""},       // no marker: no search list
        {"Y @X1 X2 @ Z", "Y @X1 X2", "Z"},  // the marker is "@" and a blank
        {"Y @ ", "Y", ""},
    };
    for (const Case& c : cases) {
        std::string first, second;
        SplitStepwiseSpec(c.text, first, second);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
    EXPECT_EQ(JoinStepwiseSpec(" Y C ", " X1 X2 "), "Y C @ X1 X2");
    EXPECT_EQ(JoinStepwiseSpec("Y C ", "  "), "Y C");
}

class StepwiseTest : public EquationTest {
protected:
    // STEPLS over the whole page with the options given.
    static void Stepls(Equation& eq, const char* text, std::initializer_list<const char*> items = {}) {
        EquationOptions options;
        int i = 0;
        for (const char* item : items) options.items[i++] = item;
        const std::string sample("1 40");
        eq.EstimateByProc(17, text, &options, nullptr, &sample);
    }
};

// The default search goes forwards by p-values of 0.5: X enters, then Z
// (p 0.368 beside X, against 0.537 for WT), and WT stays out (0.587).
// The step history holds the search R-squared after each step:
//   d <- read.csv("d.csv")   # the data of equation_data.h
//   summary(lm(y ~ x, d))$r.squared        0.5351358034421044
//   summary(lm(y ~ x + z, d))$r.squared    0.5453389908428636
TEST_F(StepwiseTest, ForwardsSearchKeepsItsSteps) {
    Equation eq;
    Stepls(eq, "Y C @ X Z WT");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(eq.specification, "Y C X Z");
    ASSERT_TRUE(eq.stepwiseSearchText);
    EXPECT_EQ(*eq.stepwiseSearchText, "Y C @ X Z WT");
    ASSERT_TRUE(eq.stepwiseSettings);
    const StepwiseSearchSpec& spec = *eq.stepwiseSettings;
    EXPECT_EQ(spec.searchNames, "X Z WT ");
    EXPECT_EQ(spec.direction, (std::vector<unsigned char>{1, 1}));
    EXPECT_EQ(spec.variable, (std::vector<int>{0, 1}));
    ASSERT_EQ(spec.r2Values.size(), 2u);
    EXPECT_NEAR(spec.r2Values[0], 0.5351358034421044, 1e-12);
    EXPECT_NEAR(spec.r2Values[1], 0.5453389908428636, 1e-12);
    EXPECT_NEAR(spec.r2Changes[1], 0.0102031874007592, 1e-12);
    EXPECT_EQ(spec.tStatistics.size(), 2u);
    const std::string out = RenderOutput(eq);
    EXPECT_NE(out.find("Prob.*"), std::string::npos) << out;
    EXPECT_NE(out.find("Added X\nAdded Z\n"), std::string::npos) << out;
    EXPECT_NE(out.find("*Note: p-values and subsequent tests"), std::string::npos);
    // The representations show the command of the search.
    std::unique_ptr<TextObject> shown(eq.ShowRepresentations());
    ASSERT_TRUE(shown);
    EXPECT_NE(std::string(shown->Text()).find("STEPLS Y C @ X Z WT"), std::string::npos) << shown->Text();
}

// The stopping rules and methods on the same search. By the p-values of
// lm (d <- read.csv("d.csv")): X alone 8.2e-08 (t 6.61), Z beside X 0.368
// (t 0.91), WT beside X 0.537; of the pairs X Z has the largest R-squared
// (summary(lm(y ~ x + z, d))$r.squared 0.5453, y ~ x + wt 0.5400, and
// y ~ z + wt 0.3158).
TEST_F(StepwiseTest, OptionsChangeTheSearch) {
    const struct {
        std::vector<const char*> options;
        const char* chosen;
    } cases[] = {
        {{}, "Y C X Z"},
        {{"TSTAT", "FTOL=2"}, "Y C X"},  // Z's t of 0.91 is below 2
        {{"FTOL=0.1"}, "Y C X"},
        {{"NVARS=1"}, "Y C X"},
        {{"FMAXSTEP=0"}, "Y C"},
        {{"TMAXSTEP=1"}, "Y C X"},
        {{"METHOD=COMB", "NVARS=2"}, "Y C X Z"},
        {{"METHOD=SWAP", "NVARS=2"}, "Y C X Z"},
    };
    for (const auto& c : cases) {
        Equation eq;
        EquationOptions options;
        for (size_t i = 0; i < c.options.size(); ++i) options.items[i] = c.options[i];
        const std::string sample("1 40");
        eq.EstimateByProc(17, "Y C @ X Z WT", &options, nullptr, &sample);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(eq.specification, c.chosen) << (c.options.empty() ? "" : c.options[0]);
    }
}

// A rejected search regressor missing inside the estimation sample: the
// search ran on fewer observations than the final equation, and the output
// says so; a missing value of a chosen one says nothing.
TEST_F(StepwiseTest, LargerFinalSampleIsNoted) {
    SetValue("WT", 4, NA);
    const char* note = "Note: final equation sample is larger than stepwise sample";
    Equation rejected;
    Stepls(rejected, "Y C @ X WT", {"FTOL=0.01"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(rejected.specification, "Y C X");
    EXPECT_NE(RenderOutput(rejected).find(note), std::string::npos);
    Equation chosen;
    Stepls(chosen, "Y C WT @ X", {"FTOL=0.01"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(RenderOutput(chosen).find(note), std::string::npos);
}

// A polynomial lag of as high a degree as lags spans the same regressors as
// the lags themselves: always included, it leaves the search the same
// steps, and the final equation keeps the term as written.
TEST_F(StepwiseTest, PolynomialLagsAmongTheAlwaysIncluded) {
    Equation lags, pdl;
    Stepls(lags, "Y C X X(-1) X(-2) @ Z WT", {"FTOL=0.9", "BTOL=0.95"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    Stepls(pdl, "Y C PDL(X,2,2) @ Z WT", {"FTOL=0.9", "BTOL=0.95"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_FALSE(lags.stepwiseSettings->direction.empty());
    EXPECT_EQ(pdl.stepwiseSettings->direction, lags.stepwiseSettings->direction);
    EXPECT_EQ(pdl.stepwiseSettings->variable, lags.stepwiseSettings->variable);
    ASSERT_EQ(pdl.stepwiseSettings->r2Values.size(), lags.stepwiseSettings->r2Values.size());
    for (size_t i = 0; i < pdl.stepwiseSettings->r2Values.size(); ++i)
        EXPECT_NEAR(pdl.stepwiseSettings->r2Values[i], lags.stepwiseSettings->r2Values[i], 1e-10);
    EXPECT_EQ(pdl.specification.rfind("Y C PDL(X,2,2) ", 0), 0u) << pdl.specification;
    EXPECT_NEAR(pdl.GetEstimateStat(0, false), lags.GetEstimateStat(0, false), 1e-10);  // R-squared
}

// Uni-directional backwards starts from every candidate and only removes:
// WT goes (p 0.587 in the full model), Z stays (0.368 beside X).
TEST_F(StepwiseTest, BackwardsSearchRemoves) {
    Equation eq;
    Stepls(eq, "Y C @ X Z WT", {"METHOD=UNI", "BACK"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(eq.stepwiseSettings->direction, (std::vector<unsigned char>{0}));
    EXPECT_EQ(eq.stepwiseSettings->SearchName(eq.stepwiseSettings->variable[0]), "WT");
    // summary(lm(y ~ x + z, d))$r.squared: the search R-squared after it.
    EXPECT_NEAR(eq.stepwiseSettings->r2Values[0], 0.5453389908428636, 1e-12);
    const std::vector<std::string> words = SplitLabelWords(eq.specification);
    EXPECT_EQ(words.size(), 4u) << eq.specification;
    EXPECT_EQ(eq.specification.find("WT"), std::string::npos) << eq.specification;
}

TEST_F(StepwiseTest, NothingChosen) {
    Equation eq;
    Stepls(eq, "Y C @ WT", {"FTOL=0.01"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(eq.specification, "Y C");
    EXPECT_NE(RenderOutput(eq).find("No regressors were chosen by the stepwise routine"), std::string::npos);

    // With nothing always included there is no equation left.
    Equation none;
    Stepls(none, "Y @ WT", {"FTOL=1e-30"});
    EXPECT_EQ(ErrorCode(), kErrorStepwiseNothingChosen);
    EXPECT_FALSE(none.estimated);
}

TEST_F(StepwiseTest, SearchErrors) {
    Page()->AddObject(new series("X2", 1, 1, kSeriesStored));
    for (int i = 0; i < 40; ++i) SetValue("X2", i, 2 * kEquationData[i][1]);
    struct Case {
        const char* text;
        const char* option;
        int code;
        const char* subject;
        const char* detail;
    } cases[] = {
        {"Y C @ X", "FTOL=-1", kErrorMustBeNonNegative, "Tolerances", ""},
        {"Y C @ X", "BTOL=ABC", kErrorMustBeNonNegative, "Tolerances", ""},
        {"Y C @ X", "TMAXSTEP=-2", kErrorMustBeNonNegative, "Maximum steps", ""},
        {"Y C @ X", "NVARS=-1", kErrorMustBeNonNegative, "Number of search regressors", ""},
        {"Y", nullptr, kErrorIncompleteSpecification, "", ""},
        {"Y C @ PDL(X,3,2)", nullptr, kErrorIllegalSpecification, "",
         "(PDL terms not allowed in stepwise search regessors)"},
        {"Y C AR(1) @ X", nullptr, kErrorArmaNotAllowed, "", "in procedure"},
        {"Y C X X2 @ Z", nullptr, kErrorStepwiseCollinearIncluded, "", ""},
    };
    for (const Case& c : cases) {
        ClearError();
        Equation eq;
        if (c.option) Stepls(eq, c.text, {c.option});
        else Stepls(eq, c.text);
        EXPECT_EQ(ErrorCode(), c.code) << c.text << " " << (c.option ? c.option : "");
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject) << c.text;
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.text;
        EXPECT_FALSE(eq.estimated);
    }
}

// The search settings live with the results: a new STEPLS replaces them,
// any other method clears them, a failed re-estimation gives the old ones
// back, a duplicate takes them over and a copy has its own.
TEST_F(StepwiseTest, SettingsLifeCycle) {
    Equation eq;
    Stepls(eq, "Y C @ X Z WT");
    ASSERT_FALSE(ErrorPending());

    Stepls(eq, "Y C @ Z WT");
    ASSERT_FALSE(ErrorPending());
    ASSERT_TRUE(eq.stepwiseSettings);
    EXPECT_EQ(eq.stepwiseSettings->searchNames, "Z WT ");
    // Estimating the chosen regression again as a stepwise equation keeps
    // the search that chose it.
    eq.SetSpecAndEstimate(17, eq.specification, &eq.options, nullptr, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(eq.stepwiseSettings);
    EXPECT_EQ(eq.stepwiseSettings->searchNames, "Z WT ");

    // A failing search (a bad tolerance) leaves the last results in place.
    Stepls(eq, "Y C @ X", {"FTOL=-1"});
    EXPECT_EQ(ErrorCode(), kErrorMustBeNonNegative);
    ClearError();
    EXPECT_TRUE(eq.estimated);
    ASSERT_TRUE(eq.stepwiseSearchText);
    EXPECT_EQ(*eq.stepwiseSearchText, "Y C @ Z WT");
    ASSERT_TRUE(eq.stepwiseSettings);
    EXPECT_EQ(eq.stepwiseSettings->searchNames, "Z WT ");

    Equation copy;
    eq.CopyInto(copy);
    ASSERT_TRUE(copy.stepwiseSettings);
    EXPECT_NE(copy.stepwiseSettings.get(), eq.stepwiseSettings.get());
    EXPECT_EQ(copy.stepwiseSettings->direction, eq.stepwiseSettings->direction);
    EXPECT_EQ(RenderOutput(copy), RenderOutput(eq));

    std::unique_ptr<Equation> parked(eq.Duplicate(nullptr));
    EXPECT_FALSE(eq.stepwiseSettings);
    ASSERT_TRUE(parked->stepwiseSettings);
    ASSERT_TRUE(parked->stepwiseSearchText);

    const std::string sample("1 40");
    copy.EstimateByProc(1, "Y C X", nullptr, nullptr, &sample);
    ASSERT_FALSE(ErrorPending());
    EXPECT_FALSE(copy.stepwiseSettings);
    EXPECT_FALSE(copy.stepwiseSearchText);
    EXPECT_EQ(RenderOutput(copy).find("Selection Summary"), std::string::npos);
}

std::string askedQuestion;
int AnswerNo(const char*, const char* text) {
    askedQuestion = text;
    return 7;
}

// A combinatorial search of more than 500,000,000 regressions (C(40, 10)
// is 847,660,528) asks before it starts; any answer but yes is a user
// break.
TEST_F(StepwiseTest, HugeCombinatorialSearchAsksFirst) {
    std::string search;
    for (int j = 1; j <= 40; ++j) {
        const std::string name = "S" + std::to_string(j);
        Page()->AddObject(new series(name.c_str(), 1, 1, kSeriesStored));
        for (int i = 0; i < 40; ++i) SetValue(name.c_str(), i, (i * j) % 7);
        search += " " + name;
    }
    ObjectWindowAccess access = GetObjectWindowAccess();
    access.AskQuestion = &AnswerNo;
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> hook(access);
    Equation eq;
    Stepls(eq, ("Y C @" + search).c_str(), {"METHOD=COMB", "NVARS=10"});
    EXPECT_EQ(ErrorCode(), kErrorUserBreak);
    EXPECT_EQ(askedQuestion,
              "You have chosen to perform 8.4766053e+08 regressions. This may take a long time to complete. Continue?");
    EXPECT_FALSE(eq.estimated);
}

class StepwiseRecordTest : public StepwiseTest {
protected:
    void SetUp() override {
        StepwiseTest::SetUp();
        RegisterRecordHooks();
        RegisterEquationRecords();
        setenv("TZ", "UTC", 1);
    }
    std::string PathOf(const char* name) const { return home_.Root() + "/" + name; }

private:
    ScopedHome home_;
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};

TEST_F(StepwiseRecordTest, StepwiseEquationComesBackWithItsSearch) {
    auto* eq = new Equation;
    eq->Rename("STEP", 1, 1);
    Stepls(*eq, "Y C @ X Z WT");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::string table = RenderOutput(*eq);
    const std::vector<double> r2 = eq->stepwiseSettings->r2Values;
    const std::string path = PathOf("step.wf1");
    ASSERT_TRUE(SaveWorkfile(GetCurrentWorkbook(), path, nullptr, false)) << ErrorCode();
    delete GetCurrentWorkbook();
    SetCurrentWorkfile(nullptr);
    ASSERT_NE(OpenWorkfile(path), nullptr) << ErrorCode();
    auto* after = dynamic_cast<Equation*>(Page()->FindObject("STEP", 0, false));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->fineMethod, 17);
    ASSERT_TRUE(after->stepwiseSearchText);
    EXPECT_EQ(*after->stepwiseSearchText, "Y C @ X Z WT");
    ASSERT_TRUE(after->stepwiseSettings);
    EXPECT_EQ(after->stepwiseSettings->r2Values, r2);
    EXPECT_EQ(RenderOutput(*after), table);
}

}  // namespace
