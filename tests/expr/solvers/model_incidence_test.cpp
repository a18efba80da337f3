// The incidence of a compiled equation list: the variables each equation
// reads in the period it is solved, through a given variable list or the
// list's own dependent variables.
#include <gtest/gtest.h>

#include <vector>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "expr/formula_page.h"
#include "expr/solvers/block_decomposition.h"
#include "expr/symbolic/rpn_equation_list.h"

namespace {

std::vector<std::vector<int>> Rows(const ModelIncidence& graph) {
    std::vector<std::vector<int>> rows(static_cast<size_t>(graph.rows));
    for (int i = 0; i < graph.rows; ++i)
        for (int p = graph.rowStarts[static_cast<size_t>(i)]; p < graph.rowStarts[static_cast<size_t>(i) + 1]; ++p)
            rows[static_cast<size_t>(i)].push_back(graph.columnIndex[static_cast<size_t>(p)]);
    return rows;
}

TEST(ModelIncidenceTest, FromAnEquationList) {
    FormulaTestPage page(5);
    nobject* y1 = page.AddSeries("Y1", {1, 2, 3, 4, 5});
    nobject* y2 = page.AddSeries("Y2", {1, 2, 3, 4, 5});
    nobject* y3 = page.AddSeries("Y3", {1, 2, 3, 4, 5});
    page.AddSeries("X", {1, 2, 3, 4, 5});
    RPNEquationList list;
    // A variable read twice and at a lag counts once, and only in the
    // period solved; the last line has no target of its own (implicit).
    for (const char* line : {"Y1 = 0.5*Y2 + X + Y2(-1) + Y2", "Y2 = Y1*Y3 + 0.1*Y2", "Y3 = X + Y3(-1)"})
        ASSERT_NE(list.AddEquation(vstring(line), kSystemEquationFlags), nullptr) << GetErrorMessage().c_str();
    ASSERT_NE(list.AddEquation(vstring("Y3 + LOG(Y3) - Y1"), kEquationNoEqualsNeeded), nullptr);
    const std::vector<nobject*> inOrder = {y1, y2, y3}, reversed = {y3, y2, y1};
    using Table = std::vector<std::vector<int>>;
    const struct {
        const std::vector<nobject*>* variables;
        bool excludeOwn;
        Table rows;
    } cases[] = {
        {&inOrder, false, Table{{0, 1}, {0, 1, 2}, {2}, {0, 2}}},
        {&inOrder, true, Table{{1}, {0, 2}, {}, {0, 2}}},
        // Numbered Y3, Y2, Y1: Y1's own variable is 2.
        {&reversed, true, Table{{1}, {0, 2}, {}, {0, 2}}},
        {&reversed, false, Table{{1, 2}, {0, 1, 2}, {0}, {0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.excludeOwn);
        ModelIncidence graph = ModelIncidence::FromEquations(list, c.variables, c.excludeOwn);
        ASSERT_EQ(ErrorCode(), 0);
        EXPECT_EQ(graph.rows, 4);
        EXPECT_EQ(graph.columns, 3);
        EXPECT_EQ(Rows(graph), c.rows);
    }
    // Without a list: the dependent variables of the first three lines,
    // equation i solving for variable i.
    RPNEquationList explicitOnly;
    for (const char* line : {"Y1 = 0.5*Y2 + X + Y2(-1) + Y2", "Y2 = Y1*Y3 + 0.1*Y2", "Y3 = X + Y3(-1)"})
        ASSERT_NE(explicitOnly.AddEquation(vstring(line), kSystemEquationFlags), nullptr);
    EXPECT_EQ(Rows(ModelIncidence::FromEquations(explicitOnly, nullptr, true)), (Table{{1}, {0, 2}, {}}));
    EXPECT_EQ(Rows(ModelIncidence::FromEquations(explicitOnly, nullptr, false)), (Table{{0, 1}, {0, 1, 2}, {2}}));
}

}  // namespace
