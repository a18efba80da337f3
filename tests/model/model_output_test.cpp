// MAKEGROUP: the series each request collects, in order, from the options
// and the variable words, with the types a request cannot have dropped.
#include <string>
#include <vector>

#include "data/groups/series_list.h"
#include "model_fixture.h"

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

}  // namespace
