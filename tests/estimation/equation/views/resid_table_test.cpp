// The residual table of an equation: fitted values against R, plot
// positions on the residuals' scale with the standard-error marks, hidden
// rows outside the sample, missing residuals, a perfect fit and the left
// side of a formula specification as the actual values.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/equation/views/resid_table.h"
#include "output/table/cells.h"
#include "../regression_page_fixture.h"

namespace {

// R 4, over the fixture's data:
//   s <- 11:190; fit <- lm(y[s] ~ x1[s])
//   sigma(fit); max(abs(resid(fit))); fitted(fit)[i - 10]; resid(fit)[i - 10]
constexpr double kSigma = 0.44278820141150366;
constexpr double kLargest = 1.1692813608194941;
const struct {
    int t;
    double fitted;
    double residual;
} kRows[] = {{11, 1.5201801519804838, 1.0232281958301404},
             {12, 1.2674318568191159, 0.65995101834633252},
             {50, 0.75452531489587371, 0.90528584781334853},
             {100, 1.4660476238761491, 0.17537727718800405},
             {190, 1.3689760288399881, -0.38956372149954183}};

double Value(Table& table, int column, int row) {
    auto* number = dynamic_cast<numCell*>(table.GetCell(column, row));
    return number ? number->GetValue() : NA;
}

class ResidTableTest : public RegressionPageTest {};

TEST_F(ResidTableTest, FittedValuesAndPlotPositions) {
    Equation eq;
    Estimate(eq, "Y C X1", nullptr, "11 190");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<ResidTable> table(MakeResidTable(eq));
    ASSERT_NE(table, nullptr) << ErrorCode();
    EXPECT_EQ(table->GetRowCount(), kObservations + 1);
    EXPECT_EQ(std::string(table->GetCell(0, 0)->GetText(0, "").c_str()), "obs");
    EXPECT_EQ(std::string(table->GetCell(4, 0)->GetText(0, "").c_str()), "Residual Plot");
    const double scale = 233 / (2 * kLargest);
    EXPECT_NEAR(table->PlotScale(), scale, 1e-9);
    EXPECT_NEAR(table->PlotCentre(), 128.5, 1e-9);
    for (const auto& row : kRows) {
        EXPECT_NEAR(Value(*table, 2, row.t), row.fitted, 1e-10) << row.t;
        EXPECT_NEAR(Value(*table, 3, row.t), row.residual, 1e-10) << row.t;
        auto* plot = dynamic_cast<graphCell*>(table->GetCell(4, row.t));
        ASSERT_NE(plot, nullptr) << row.t;
        const uint8_t* p = plot->Record().payload;
        EXPECT_EQ(p[0], static_cast<int>(row.residual * scale + 128.5)) << row.t;
        EXPECT_EQ(p[3], 128) << "the zero line at the centre";
        EXPECT_EQ(p[4], static_cast<int>(kSigma * scale + 128.5));
        EXPECT_EQ(p[5], static_cast<int>(-kSigma * scale + 128.5));
    }
    // The neighbours' positions; none before the sample's first row.
    auto* first = dynamic_cast<graphCell*>(table->GetCell(4, 11));
    EXPECT_EQ(first->Record().payload[1], 255);
    EXPECT_EQ(first->Record().payload[2], static_cast<int>(kRows[1].residual * scale + 128.5));
    // Rows outside the sample are hidden; the header and the last row carry
    // a line below.
    EXPECT_NE(table->GetRowStyle(10) & kRowHidden, 0);
    EXPECT_EQ(table->GetRowStyle(11) & kRowHidden, 0);
    EXPECT_NE(table->GetRowStyle(191) & kRowHidden, 0);
    EXPECT_NE(table->GetRowStyle(190) & kRowLineUnder, 0);
    EXPECT_NE(table->GetRowStyle(0) & kRowLineUnder, 0);
}

TEST_F(ResidTableTest, FormulaSpecificationShowsItsLeftSide) {
    // lm(2 * y ~ x1) fits 2 * fitted(lm(y ~ x1)) with 2 * its residuals, so
    // the rows above scale by 2; the actual is the left side 2 * Y.
    Equation eq;
    Estimate(eq, "2*Y = C(1) + C(2)*X1", nullptr, "11 190");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<ResidTable> table(MakeResidTable(eq));
    ASSERT_NE(table, nullptr) << ErrorCode();
    for (const auto& row : kRows) {
        EXPECT_NEAR(Value(*table, 1, row.t), 2 * (row.fitted + row.residual), 1e-9) << row.t;
        EXPECT_NEAR(Value(*table, 2, row.t), 2 * row.fitted, 1e-9) << row.t;
        EXPECT_NEAR(Value(*table, 3, row.t), 2 * row.residual, 1e-9) << row.t;
    }
    EXPECT_NEAR(table->PlotScale(), 233 / (4 * kLargest), 1e-9);
    EXPECT_NE(table->GetRowStyle(10) & kRowHidden, 0);
}

TEST(ResidTableAlone, MissingResidualAndPerfectFit) {
    // A missing residual has no plot cell.
    ResidTable gaps({1, 2, 3}, {0.5, NA, -0.5}, {1, 1, 1}, 0.25, nullptr);
    EXPECT_EQ(dynamic_cast<graphCell*>(gaps.GetCell(4, 2)), nullptr);
    EXPECT_TRUE(gaps.GetCell(4, 2)->IsEmpty());
    EXPECT_TRUE(IsNA(Value(gaps, 2, 2)));
    auto* next = dynamic_cast<graphCell*>(gaps.GetCell(4, 1));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Record().payload[2], 255) << "a missing neighbour";
    // Every residual 0: each point sits at the centre, not at the edge.
    ResidTable perfect({1, 2, 3}, {0, 0, 0}, {1, 1, 1}, 0, nullptr);
    for (int row = 1; row <= 3; ++row) {
        auto* plot = dynamic_cast<graphCell*>(perfect.GetCell(4, row));
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->Record().payload[0], 128) << row;
        EXPECT_EQ(plot->Record().payload[4], 255) << "no bands without a standard error";
    }
}

}  // namespace
