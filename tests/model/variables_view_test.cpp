// The variables view: the variables it lists by name pattern or by their
// dependency on a reference variable, their order under the sort keys, and
// the header lines that say what is shown.
#include <string>
#include <vector>

#include "core/objects/text_object.h"
#include "model_fixture.h"

namespace {

using Names = std::vector<std::string>;

class VariablesViewTest : public ModelTest {};

TEST_F(VariablesViewTest, FiltersSortKeysAndDependencies) {
    const struct {
        const char* filter;
        int sortWord;
        int mode;
        const char* reference;
        Names names;
        const char* filterLine;
        const char* countLine;
    } cases[] = {
        {"*", 16, 0, "", Names{"CONS", "CX", "X", "Y", "Y_A", "Z"}, "All Model Variables",
         "Variables: 6  (Endog = 3 , Exog = 2 , Adds = 1)"},
        {"C*", 16, 0, "", Names{"CONS", "CX"}, "All Variables with Names Matching C*",
         "Variables: 2  (Endog = 1 , Exog = 1 , Adds = 0)"},
        // Kind first (endogenous, exogenous, add factors), then names.
        {"*", 0x01, 0, "", Names{"CONS", "Y", "Z", "CX", "X", "Y_A"}, "All Model Variables",
         "Variables: 6  (Endog = 3 , Exog = 2 , Adds = 1)"},
        // Equation numbers (an add factor has its equation's); variables
        // without an equation last, by name.
        {"*", 0x02, 0, "", Names{"Y", "Y_A", "Z", "CONS", "CX", "X"}, "All Model Variables",
         "Variables: 6  (Endog = 3 , Exog = 2 , Adds = 1)"},
        // What Y's equation reads, with its add factor.
        {"*", 16, 1, "Y", Names{"CX", "X", "Y", "Y_A"}, "Variables in the Y Equation",
         "Variables: 4  (Endog = 1 , Exog = 2 , Adds = 1)"},
        {"*", 16, 2, "Z", Names{"CONS"}, "Endogenous that Depend On Z",
         "Variables: 1  (Endog = 1 , Exog = 0 , Adds = 0)"},
        // A reference that is no variable shows everything again.
        {"*", 16, 2, "Q", Names{"CONS", "CX", "X", "Y", "Y_A", "Z"}, "All Model Variables",
         "Variables: 6  (Endog = 3 , Exog = 2 , Adds = 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + std::to_string(c.sortWord) + " " + c.reference);
        auto model = Compiled({"y = 0.5*y(-1) + x + cx", "@IDENTITY z = y + x", "cons = 2*z", "@ADD y y_a"});
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        model->variableFilter = c.filter;
        model->variableSortWord = c.sortWord;
        model->variableDependencyMode = c.mode;
        model->variableReference = c.reference;
        const std::vector<ModSeries*> list = model->VariableDisplayList();
        Names names;
        for (const ModSeries* variable : list) names.push_back(variable->name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(model->DescribeVariableFilter(), c.filterLine);
        EXPECT_EQ(Model::DescribeVariableCounts(list), c.countLine);
        // The view's text starts with the two header lines.
        std::unique_ptr<viewObject> view(model->BuildView(kModelViewVariables));
        auto* text = dynamic_cast<TextObject*>(view.get());
        ASSERT_NE(text, nullptr);
        const std::string shown = text->Text();
        EXPECT_EQ(shown.rfind(std::string(c.filterLine) + "\r\n" + c.countLine + "\r\n", 0), 0u) << shown;
    }
}

}  // namespace
