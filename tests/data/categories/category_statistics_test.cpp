// Statistics by category with pooled margins against R's tapply on the
// warpbreaks data, and the run statistics' missing-value modes and errors.
#include "data/categories/category_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/categories/category_dims.h"
#include "data/categories/category_source.h"

namespace {

// R's warpbreaks: breaks, wool (1 A, 2 B) and tension (1 L, 2 M, 3 H).
const std::vector<double> kBreaks = {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                                     36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                                     42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28};

// Gives the factor codes in the order of kBreaks. Wool is 1 for the first 27 observations and 2
// for the rest; tension goes through 1, 2, 3 in blocks of nine within each wool. Observation 40
// has wool 2 and tension (40 % 27) / 9 + 1 = 2.
std::vector<double> Codes(int wool) {
    std::vector<double> codes;
    for (int i = 0; i < 54; ++i) codes.push_back(wool ? (i < 27 ? 1 : 2) : ((i % 27) / 9 + 1));
    return codes;
}

// Wool first (stride 1), then tension, each with an All slot: cells in the
// order (A,L) (B,L) (All,L) (A,M) ... (A,All) (B,All) (All,All).
struct WarpbreaksTable {
    ArrayCategorySource wool{"WOOL", Codes(1)};
    ArrayCategorySource tension{"TENSION", Codes(0)};
    CategoryCoding coding{54};

    // Builds the coding one factor at a time. The order of the list fixes the strides: wool gets 1
    // and tension 3, the number of wool slots with its All slot, and the expected values below
    // rely on it.
    WarpbreaksTable() {
        std::vector<int> map(54);
        for (int i = 0; i < 54; ++i) map[static_cast<size_t>(i)] = i;
        // The casts give both pointers the base type, since a braced list needs one common element
        // type.
        for (const CategorySource* factor : {static_cast<const CategorySource*>(&wool), static_cast<const CategorySource*>(&tension)}) {
            // Positions and flags are made anew for each factor, so whatever the call does to them
            // cannot carry over to the next one.
            std::vector<int> positions = map;
            uint32_t flags = kDimAllSlot | kDimMissingNotApart;
            // An ASSERT macro returns from its function, which a constructor does not allow, so
            // this check is an EXPECT.
            EXPECT_TRUE(coding.AddSeriesDimension(*factor, positions, map.data(), kBinDistinct, 0, nullptr, &flags));
        }
    }
};

// One statistic with its values for all twelve cells, margins included. Only the quantile, code
// 10, has a p other than 0; peer is the R expression, printed when a value differs.
struct StatisticCase {
    int code;
    double p;
    std::vector<double> expected;
    const char* peer;
};

// Rscript: tapply(breaks, list(wool, tension), f), tapply(breaks, tension, f),
// tapply(breaks, wool, f) and f(breaks).
const StatisticCase kWarpbreaks[] = {
    {0, 0, {44.555555555555557, 28.222222222222221, 36.388888888888886, 24, 28.777777777777779, 26.388888888888889, 24.555555555555557, 18.777777777777779, 21.666666666666668, 31.037037037037038, 25.25925925925926, 28.148148148148149}, "mean"},
    {1, 0, {51, 29, 29.5, 21, 28, 27, 24, 17, 20.5, 26, 24, 26}, "median"},
    {2, 0, {70, 44, 70, 36, 42, 42, 43, 28, 43, 70, 44, 70}, "max"},
    {3, 0, {25, 14, 14, 12, 16, 12, 10, 13, 10, 10, 13, 10}, "min"},
    {4, 0, {401, 254, 655, 216, 259, 475, 221, 169, 390, 838, 682, 1520}, "sum"},
    {5, 0, {20487, 7946, 28433, 5784, 8165, 13949, 6271, 3365, 9636, 32542, 19476, 52018}, "sum(x^2)"},
    {6, 0, {291.1358024691358, 86.395061728395063, 255.45987654320984, 66.666666666666671, 79.061728395061721, 78.570987654320987, 93.802469135802468, 21.283950617283949, 65.888888888888886, 241.96159122085047, 83.303155006858717, 170.97805212620028}, "var(x)*(n-1)/n"},
    {7, 0, {18.097728525364108, 9.8587242807801676, 16.446486801276897, 8.6602540378443873, 9.4310362338634057, 9.1210092894107042, 10.27267140415665, 4.8933060853010657, 8.3525269159909286, 15.851429155372909, 9.3009205193422932, 13.198638305132597}, "sd"},
    {8, 0, {0.13336338598820813, 0.25148142129064649, 0.72012293804028793, 0.1775880063517804, 0.14769744950797062, 0.20771455050759113, 0.43226911880962887, 0.69229365627531758, 1.0182477380135901, 1.0253503349470918, 0.59610781299553195, 1.2719639104038152}, "e1071::skewness(type=1)"},
    {9, 0, {1.4602004725950939, 2.1050075467607985, 2.4095607012748603, 1.5777000000000001, 1.6339316542089364, 1.810083665719685, 2.3773733490359645, 2.3534232158526276, 3.6439205002715775, 3.2733302598911926, 2.2512590874511296, 4.499032240467308}, "e1071::kurtosis(type=1)+3"},
    {10, 0.3, {26.8, 21.4, 26, 18, 22, 18.9, 18.6, 15.2, 15.9, 21, 19, 19.7}, "quantile(x, 0.3, type=5)"},
    {11, 0, {9, 9, 18, 9, 9, 18, 9, 9, 18, 27, 27, 54}, "length"},
    {12, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "sum(is.na(x))"},
    {13, 0, {26, 27, 26, 18, 42, 18, 36, 20, 36, 26, 27, 26}, "x[1]"},
    {14, 0, {67, 44, 44, 36, 29, 29, 26, 28, 28, 26, 28, 28}, "x[length(x)]"},
};

TEST(CategoryStatisticsTest, CellsAndPooledMarginsMatchTapply) {
    WarpbreaksTable table;
    // Two wools and three tensions, each with an All slot: (2 + 1) * (3 + 1) = 12. The missing
    // values get no slot of their own.
    ASSERT_EQ(table.coding.dims.CellCount(), 12);
    for (const StatisticCase& c : kWarpbreaks) {
        std::vector<double> result;
        // A margin is computed from the pooled observations. For tension L the sums 401 and 254
        // give 655, and the margin mean is 655 / 18 = 36.39.
        ComputeCellStatistic(&result, kBreaks.data(), nullptr, table.coding, c.code, kNAModeSkip, c.p);
        // The loop below indexes both vectors by one counter, so a wrong size has to stop the test
        // here.
        ASSERT_EQ(result.size(), c.expected.size()) << c.peer;
        // The tolerance is relative for large values and absolute below 1: the sum of squares
        // 52018 may be off by about 5e-8, a skewness of 0.13 by 1e-12.
        for (size_t i = 0; i < result.size(); ++i)
            EXPECT_NEAR(result[i], c.expected[i], 1e-12 * std::max(1.0, std::fabs(c.expected[i]))) << c.peer << " cell " << i;
    }
    EXPECT_FALSE(ErrorPending());
}

TEST(CategoryStatisticsTest, UniqueAndSingleValueByCell) {
    // The factor codes themselves are unique within each cell of their own
    // table; the breaks are not, and a cell with more than one value is
    // error 1068 for code 16.
    WarpbreaksTable table;
    // Used as the values, the wool codes are constant within each cell of one wool, while a margin
    // over wool holds both 1 and 2.
    const std::vector<double> wool = Codes(1);
    std::vector<double> result;
    ComputeCellStatistic(&result, wool.data(), nullptr, table.coding, 15, kNAModeSkip, 0);
    EXPECT_EQ(result[0], 1);
    EXPECT_EQ(result[1], 2);
    EXPECT_TRUE(IsNA(result[2]));  // the margin over wool mixes both codes
    // Cell 9 is wool A at tension's All slot, 0 + 3 * 3. It pools three cells, but their values
    // are all 1, so the unique value survives.
    EXPECT_EQ(result[9], 1);
    // Code 15 answers NA where the values differ; code 16 also raises an error when a cell holds
    // more than one value, and here each has at least nine.
    ComputeCellStatistic(&result, kBreaks.data(), nullptr, table.coding, 16, kNAModeSkip, 0);
    EXPECT_EQ(ErrorCode(), kErrorNotContractible);
    EXPECT_TRUE(IsNA(result[0]));
    // The error state is shared beyond this test, and others here expect that no error is pending.
    ClearError();
}

// One run of values with its statistic code, missing-value mode, probability and result. Mode 1
// skips the NA values, mode 2 lets one of them make the result NA, and mode 0 takes them as
// ordinary values, so that {5, NA, 7} counts 3 values and 0 missing.
struct RunCase {
    std::vector<double> values;
    int code;
    int naMode;
    double p;
    double expected;
};

TEST(CategoryStatisticsTest, RunStatisticsByMissingValueMode) {
    // The squared deviations of 1 to 4 from 2.5 sum to 5, and the standard deviation divides by n
    // - 1 = 3.
    const double sd = std::sqrt(5.0 / 3.0);
    // The variance, code 6, divides by n: 5 / 4 = 1.25, and 0 for a single value, where the
    // standard deviation is NA. The quantile takes rank n * p + 0.5, so p = 0.25 gives 1.5,
    // halfway between 1 and 2. An empty run has sum and count 0, but no mean and no first value.
    const RunCase cases[] = {
        {{1, 2, 3, 4}, 0, 1, 0, 2.5},
        {{1, 2, 3, 4}, 1, 1, 0, 2.5},
        {{1, 2, 3, 4}, 6, 1, 0, 1.25},
        {{1, 2, 3, 4}, 7, 1, 0, sd},
        {{1, 2, 3, 4}, 8, 1, 0, 0},
        {{1, 2, 3, 4}, 9, 1, 0, 1.64},
        {{1, 2, 3, 4}, 10, 1, 0.25, 1.5},
        {{1, 2, 3, 4}, 10, 1, 0.1, NA},  // rank 0.9 lies below the first
        {{7}, 6, 1, 0, 0},
        {{7}, 7, 1, 0, NA},
        {{7}, 8, 1, 0, NA},
        {{5, NA, 7}, 0, 1, 0, 6},
        {{5, NA, 7}, 11, 1, 0, 2},
        {{5, NA, 7}, 12, 1, 0, 1},
        {{5, NA, 7}, 13, 1, 0, 5},
        {{NA, 5, 7}, 13, 1, 0, 5},
        {{NA, 5, 7}, 13, 2, 0, NA},
        {{5, NA, 7}, 0, 2, 0, NA},
        {{5, NA, 7}, 2, 2, 0, NA},
        {{5, NA, 7}, 4, 2, 0, NA},
        {{5, NA, 7}, 4, 1, 0, 12},
        {{5, NA, 7}, 0, 0, 0, NA},
        {{5, NA, 7}, 11, 0, 0, 3},
        {{5, NA, 7}, 12, 0, 0, 0},
        {{}, 4, 1, 0, 0},
        {{}, 11, 1, 0, 0},
        {{}, 0, 1, 0, NA},
        {{}, 13, 1, 0, NA},
        {{NA, NA}, 4, 1, 0, 0},
    };
    for (const RunCase& c : cases) {
        std::vector<int> positions(c.values.size()), work(c.values.size());
        // The positions list the run in its natural order; the statistic reads the values through
        // them.
        for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<int>(i);
        const double value = IndexedRunStatistic(static_cast<int>(c.values.size()), c.values.data(), positions.data(),
                                                 c.code, c.naMode, c.p, work.data());
        // NA is recognised with IsNA, not by distance from an expected number.
        if (IsNA(c.expected)) EXPECT_TRUE(IsNA(value)) << "code " << c.code << " mode " << c.naMode;
        else EXPECT_NEAR(value, c.expected, 1e-12) << "code " << c.code << " mode " << c.naMode;
    }
    // An NA result is not an error in itself: neither the empty runs nor the quantile below the
    // first rank leave one pending.
    EXPECT_FALSE(ErrorPending());
    const double one = 1;
    const int at = 0;
    int work = 0;
    // A code the function does not know gives NA and sets an error, which is how it differs from a
    // statistic that has no value.
    EXPECT_TRUE(IsNA(IndexedRunStatistic(1, &one, &at, 17, 1, 0, &work)));
    EXPECT_EQ(ErrorCode(), kErrorBadIndexedStatistic);
    ClearError();
}

TEST(CategoryStatisticsTest, MarginsPoolTheObservationsOfTheirCells) {
    // Cells {2, 4} and {6}: the margin mean is 12 / 3 = 4, not the mean of
    // the cell means; cells {1, 2} and {3, 100}: the margin median is 2.5.
    const struct {
        std::vector<double> values;
        int code;
        double margin;
    } cases[] = {{{2, 4, 6}, 0, 4}, {{1, 2, 3, 100}, 1, 2.5}};
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.values.size());
        std::vector<double> group;
        // The first two observations form group 1 and the rest group 2, which may hold one value
        // or two.
        for (int i = 0; i < n; ++i) group.push_back(i < 2 ? 1 : 2);
        ArrayCategorySource factor("G", group);
        CategoryCoding coding(n);
        std::vector<int> map(static_cast<size_t>(n)), positions;
        for (int i = 0; i < n; ++i) map[static_cast<size_t>(i)] = i;
        positions = map;
        uint32_t flags = kDimAllSlot | kDimMissingNotApart;
        ASSERT_TRUE(coding.AddSeriesDimension(factor, positions, map.data(), kBinDistinct, 0, nullptr, &flags));
        std::vector<double> result;
        ComputeCellStatistic(&result, c.values.data(), nullptr, coding, c.code, kNAModeSkip, 0);
        ASSERT_EQ(result.size(), 3u);
        // Slot 2 is the All slot after the two groups. Averaging the cell results would give (3 +
        // 6) / 2 = 4.5 for the mean and (1.5 + 51.5) / 2 = 26.5 for the median.
        EXPECT_DOUBLE_EQ(result[2], c.margin);
    }
}

}  // namespace
