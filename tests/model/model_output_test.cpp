// MAKEGROUP: the series each request collects, in order, from the options
// and the variable words, with the types a request cannot have dropped,
// and its dated table on dated pages; the series that the selection of
// the store, fetch and delete commands names.
#include <optional>
#include <string>
#include <vector>

#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/lists/group_report_spec.h"
#include "model/model_dialogs.h"
#include "model/model_output.h"
#include "model_fixture.h"
#include "support/scoped_dialogs.h"

namespace {

class ModelOutputTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        std::vector<double> x, y, y0, y1, z0, z1;
        for (int t = 0; t < 12; ++t) {
            x.push_back(1 + 0.5 * t);
            y.push_back(2 + t);
            y0.push_back(2.5 + t);
            y1.push_back(3 + 0.5 * t);
            z0.push_back(10 + t);
            z1.push_back(8 + 2 * t);
        }
        MakeSeries("X", x);
        MakeSeries("Y", y);
        MakeSeries("Z", y);
        // Solutions of Baseline (_0) and Scenario 1 (_1), as a solve leaves
        // them.
        MakeSeries("Y_0", y0);
        MakeSeries("Y_1", y1);
        MakeSeries("Z_0", z0);
        MakeSeries("Z_1", z1);
        ASSERT_FALSE(ErrorPending());
    }
    static std::vector<std::string> Members(const char* name) {
        std::vector<std::string> members;
        auto* group = dynamic_cast<series_list*>(Page()->FindObject(name, 0, false));
        if (!group) return members;
        for (int i = 0; i < group->Count(); ++i) members.push_back(group->GetMemberName(i).c_str());
        return members;
    }
};

TEST_F(ModelOutputTest, MakeGroupCollectsTheRequestedSeries) {
    using Names = std::vector<std::string>;
    const struct {
        std::vector<const char*> options;
        const char* argument;
        bool compare;  // Scenario 1 the alternate
        bool actualsActive;
        Names members;
        int error;
    } cases[] = {
        {{}, "G1 @ENDOG", false, false, Names{"Y_0", "Z_0"}, 0},
        {{"A"}, "G2 y", false, false, Names{"Y", "Y_0"}, 0},
        // A scenario compared with itself has no deviations.
        {{"A", "D"}, "G3 @ENDOG", false, false, Names{"Y", "Y_0", "Z", "Z_0"}, 0},
        {{"C", "D"}, "G4 y z", true, false, Names{"Y_0", "Y_1", "Y_0 - Y_1", "Z_0", "Z_1", "Z_0 - Z_1"}, 0},
        {{"N", "C", "R", "G=S"}, "G5 y z", true, false,
         Names{"Y_1", "Z_1", "100*(Y_0 - Y_1)/Y_1", "100*(Z_0 - Z_1)/Z_1"}, 0},
        // Actuals as the active scenario would repeat the actual series.
        {{"A"}, "G6 y", false, true, Names{"Y"}, 0},
        {{}, "G7 @EXOG", false, false, Names{"X"}, 0},
        {{}, "G8 q", false, false, Names{}, kErrorNotDefined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        auto model = Compiled({"y = 0.5*y(-1) + x", "@IDENTITY z = y + x"});
        ASSERT_FALSE(ErrorPending());
        if (c.compare) model->scenarios.alternate = model->scenarios.FindByName("Scenario 1");
        if (c.actualsActive) model->scenarios.active = model->scenarios.FindByName("Actuals");
        std::vector<const char*> options = c.options;
        int code = kModelProcMakeGroup;
        OptionList list;
        for (const char* option : options) list.Add(option);
        model->RunProc(&code, list, vstring(c.argument));
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
        const std::string name = std::string(c.argument).substr(0, 2);
        EXPECT_EQ(Members(name.c_str()), c.members);
    }
    // A deviation member holds the difference of the two solutions.
    auto* group = dynamic_cast<series_list*>(Page()->FindObject("G4", 0, false));
    ASSERT_NE(group, nullptr);
    auto* deviation = dynamic_cast<series*>(group->GetMember(2));
    ASSERT_NE(deviation, nullptr);
    deviation->BringUpToDate();
    const series* values = deviation->GetValueHolder();
    for (int t = 0; t < 12; ++t) EXPECT_NEAR(values->Data()[t], (2.5 + t) - (3 + 0.5 * t), 1e-14) << t;
}

// What a request keeps of its types: percent deviations need the
// deterministic solutions, actuals beside an Actuals scenario would repeat
// them, a scenario compared with itself has no deviations, no type at all
// is the active one; and the label mode that follows.
TEST(ModOutputRequestNormalise, TypesDroppedAndTheLabelMode) {
    const struct {
        const char* what;
        // actuals, active, alternate, deviations, percent deviations
        int in[5];
        int statistic, activePosition, alternatePosition;
        bool bySeriesType, graph;
        int out[5];
        int typeCount, labelMode;
    } cases[] = {
        {"S=M drops % deviations", {0, 1, 1, 0, 1}, 1, 1, 2, false, false, {0, 1, 1, 0, 0}, 2, 1},
        {"deterministic keeps them", {0, 1, 1, 0, 1}, 0, 1, 2, true, false, {0, 1, 1, 0, 1}, 3, 2},
        {"actuals beside Actuals", {1, 1, 0, 0, 0}, 0, 0, 1, false, false, {0, 1, 0, 0, 0}, 1, 0},
        {"compared with itself", {1, 0, 1, 1, 1}, 0, 2, 2, false, false, {1, 1, 0, 0, 0}, 2, 1},
        {"no type", {0, 0, 0, 0, 0}, 0, 1, 2, false, false, {0, 1, 0, 0, 0}, 1, 0},
        {"graph by series type", {1, 1, 0, 1, 0}, 0, 1, 2, true, true, {1, 1, 0, 1, 0}, 3, 2},
        {"graph by variable", {1, 1, 0, 0, 0}, 0, 1, 2, false, true, {1, 1, 0, 0, 0}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModOutputRequest request;
        int* flags[5] = {&request.actuals, &request.active, &request.alternate, &request.deviations,
                         &request.percentDeviations};
        for (int k = 0; k < 5; ++k) *flags[k] = c.in[k];
        request.statistic = c.statistic;
        request.activePosition = c.activePosition;
        request.alternatePosition = c.alternatePosition;
        request.groupBySeriesType = c.bySeriesType ? 1 : 0;
        request.groupByVariable = c.bySeriesType ? 0 : 1;
        request.names = "y z";
        request.Normalise(c.graph);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(*flags[k], c.out[k]) << k;
        EXPECT_EQ(request.typeCount, c.typeCount);
        EXPECT_EQ(request.labelMode, c.labelMode);
        EXPECT_EQ(request.names, "Y Z");
    }
}

TEST_F(ModelOutputTest, AGroupOnAnAnnualQuarterlyOrMonthlyPageOpensAsItsDatedTable) {
    const struct {
        int frequency;
        const char *start, *end;
        int view;
    } cases[] = {
        {kFrequencyQuarterly, "1990Q1", "1992Q4", kGroupViewDatedTable},
        {kFrequencyAnnual, "1990", "2001", kGroupViewDatedTable},
        {kFrequencySemiannual, "1990S1", "1995S2", 0},
        // A weekly page lays no table out by year: the spreadsheet.
        {kFrequencyWeekly, "1/1/1990", "3/19/1990", 0},
        {kFrequencyUndated, nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        if (c.start) {
            ASSERT_NE(CreatePage(nullptr, c.frequency, c.start, c.end, 1, nullptr, nullptr), nullptr) << ErrorCode();
            MakeSeries("X", std::vector<double>(12, 1.0));
            MakeSeries("Y", std::vector<double>(12, 2.0));
            MakeSeries("Y_0", std::vector<double>(12, 2.5));
        }
        auto model = Compiled({"y = 0.5*y(-1) + x"});
        int code = kModelProcMakeGroup;
        model->RunProc(&code, OptionList(), vstring("GROUPED y"));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        auto* group = dynamic_cast<series_list*>(Page()->FindObject("GROUPED", 0, false));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Header()->lastViewCode, c.view);
    }
}

// The dated table's labels: row labels and headings by variable or by
// block, a title for a single type with the transform's suffix, and none
// of them on an undated page.
TEST_F(ModelOutputTest, DatedTablesCarryRowLabelsHeadingsAndTitles) {
    using Texts = std::vector<std::string>;
    const struct {
        bool quarterly;
        std::vector<const char*> options;
        const char* argument;
        Texts labels;    // the members' first-row labels ("-" for none)
        Texts headings;  // the members' headings ("-" for none)
        const char* title;
        int rowFlags;
    } cases[] = {
        {false, {"A", "D"}, "G4 y", Texts{"-", "-", "-"}, Texts{"-", "-", "-"}, "-", 0},
        {true, {"A", "D"}, "G1 @ENDOG", Texts{"      Actuals", "      Baseline", "      Deviation"}, Texts{"Y", "-", "-"},
         "-", 4098},
        {true, {"C", "G=S"}, "G2 y", Texts{"      Y", "      Y"}, Texts{"Baseline", "Scenario 1"}, "-", 4098},
        {true, {"T=PCH"}, "G3 y", Texts{"Y"}, Texts{"-"}, "Baseline (% ch.)", 4100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        if (c.quarterly) {
            ASSERT_NE(CreatePage(nullptr, kFrequencyQuarterly, "1990Q1", "1992Q4", 1, nullptr, nullptr), nullptr);
            MakeSeries("X", std::vector<double>(12, 1.0));
            MakeSeries("Y", std::vector<double>(12, 2.0));
            MakeSeries("Y_0", std::vector<double>(12, 2.5));
            MakeSeries("Y_1", std::vector<double>(12, 3.0));
        }
        auto model = Compiled({"y = 0.5*y(-1) + x"});
        model->scenarios.alternate = model->scenarios.FindByName("Scenario 1");
        int code = kModelProcMakeGroup;
        OptionList list;
        for (const char* option : c.options) list.Add(option);
        model->RunProc(&code, list, vstring(c.argument));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const std::string name = std::string(c.argument).substr(0, 2);
        auto* group = dynamic_cast<series_list*>(Page()->FindObject(name.c_str(), 0, false));
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->Count(), static_cast<int>(c.labels.size()));
        const GroupReportSpec* spec = group->GetReportSpec();
        if (!c.rowFlags) {
            EXPECT_EQ(spec, nullptr);
            continue;
        }
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->firstRowFlags, c.rowFlags);
        EXPECT_EQ(spec->title.value_or("-"), c.title);
        for (int i = 0; i < group->Count(); ++i) {
            const GroupMemberRowSpec* row = group->GetMemberRowSpec(i);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->firstRowLabel.value_or("-"), c.labels[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(row->heading.value_or("-"), c.headings[static_cast<size_t>(i)]) << i;
        }
    }
}

// The dialog's answer in these tests: the fields it sets, or Cancel.
struct SelectionAnswer {
    int ok = 1;
    int actuals = 0, active = 1, alternate = 0, deviations = 0;
    const char* names = nullptr;  // listed variables; null for all
    int variableClass = 0;
    int statistic = 0;
};
SelectionAnswer answer;
int seenMode = -1;

int AnswerSelection(SeriesSelectRecord& record) {
    ModOutputRequest& request = *record.request;
    seenMode = request.mode;
    if (!answer.ok) return kDialogCancel;
    request.actuals = answer.actuals;
    request.active = answer.active;
    request.alternate = answer.alternate;
    request.deviations = answer.deviations;
    request.allVariables = answer.names ? 0 : 1;
    request.names = answer.names ? answer.names : "";
    request.variableClass = answer.variableClass;
    request.statistic = answer.statistic;
    return kDialogOk;
}

TEST_F(ModelOutputTest, TheSelectionNamesTheChosenSeriesAndOnlyThoseThePageHoldsForStoreAndDelete) {
    std::optional<ScopedDialogs> dialogs(std::in_place);
    dialogs->On<SeriesSelectRecord>("MOD_SER_SELECT", AnswerSelection);
    MakeSeries("Y_0M", std::vector<double>(12, 1.0));
    MakeSeries("Y_0H", std::vector<double>(12, 1.0));
    // Baseline (_0) active, Scenario 1 (_1) compared, X overridden in both.
    // The names follow the slot naming rule (X_0M, X_0S, X_0H, X_0L, X_0_1).
    const struct {
        SelectionAnswer answer;
        const char* existing;  // store and delete
        const char* any;       // fetch
    } cases[] = {
        {{}, "Y_0 Z_0 ", "Y_0 X_0 Z_0 "},  // the variables in the order the source names them
        {{.actuals = 1, .names = "y"}, "Y Y_0 ", "Y Y_0 "},
        {{.active = 0, .alternate = 1, .variableClass = 5}, "", "X_1 "},
        {{.variableClass = 1, .statistic = 3}, "Y_0M Y_0H ", "Y_0M Y_0H Y_0L Z_0M Z_0H Z_0L "},
        {{.names = "y", .statistic = 2}, "Y_0M ", "Y_0M Y_0S "},
        {{.active = 0, .deviations = 1, .names = "y", .statistic = 1}, "", "Y_0_1M "},
        {{.names = "y", .statistic = 5}, "Y_0 Y_0M Y_0H ", "Y_0 Y_0M Y_0S Y_0H Y_0L "},
        {{.ok = 0}, "", ""},
        {{.names = "q"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.any);
        auto model = Compiled({"y = 0.5*y(-1) + x", "@IDENTITY z = y + x"});
        model->scenarios.alternate = model->scenarios.FindByName("Scenario 1");
        model->scenarios.active->overrides = "X";
        model->scenarios.alternate->overrides = "X";
        model->CompileSource();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        answer = c.answer;
        seenMode = -1;
        EXPECT_EQ(model->SelectSeriesNames(true), c.existing);
        EXPECT_EQ(seenMode, kOutputModeSelection);
        const bool unknownName = c.answer.names && std::string(c.answer.names) == "q";
        EXPECT_EQ(ErrorCode(), unknownName ? kErrorNotDefined : 0);
        ClearError();
        EXPECT_EQ(model->SelectSeriesNames(false), c.any);
        ClearError();
    }
    dialogs.reset();
    // Without a dialog nothing is chosen.
    if (!HasDialog("MOD_SER_SELECT")) {
        auto model = Compiled({"y = x"});
        EXPECT_EQ(model->SelectSeriesNames(false), "");
    }
}

}  // namespace
