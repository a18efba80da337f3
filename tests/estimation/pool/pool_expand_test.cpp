// The words of pool lists: AR, MA and @EXPAND items, and @EXPAND's
// categories collected across the cross-sections.
#include <string>
#include <vector>

#include "data/series/alpha_series.h"
#include "data/valmaps/valmap.h"
#include "estimation/pool/pool_expand.h"
#include "pool_fixture.h"

namespace {

class PoolExpandTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        // KUS is 7 only where XUS is missing (row 1); KJP takes 4 and 2.
        const double kus[kRows] = {1, 7, 2, 3, 1, 2};
        const double kjp[kRows] = {4, 4, 2, 2, 4, 2};
        const double hus[kRows] = {0, 0, 1, 1, 0, 1};
        const double hjp[kRows] = {1, 1, 1, 0, 0, 0};
        const double fus[kRows] = {1, 1.5, 2, 1, 1, 2};
        AddSeries("KUS", kus);
        AddSeries("KJP", kjp);
        AddSeries("HUS", hus);
        AddSeries("HJP", hjp);
        AddSeries("FUS", fus);
        AddSeries("FJP", kjp);
        AddSeries("AUS", kus);
        auto* text = new seriesAlpha(1, "AJP", 1, 1);
        for (int i = 0; i < kRows; ++i) text->SetText(i, i % 2 ? "B" : "A", 1);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
};

std::vector<std::string> Expressions(const std::vector<PoolExpandCategory>& categories) {
    std::vector<std::string> out;
    for (const PoolExpandCategory& c : categories) out.push_back(c.expression);
    return out;
}

TEST_F(PoolExpandTest, CategoriesAcrossCrossSections) {
    Pool pool("US JP");
    const std::vector<std::string> none, x{"Y?", "X?", "C"};
    const struct {
        const char* item;
        const std::vector<std::string>* estimationWords;
        std::vector<std::string> expressions;
        int error;
    } cases[] = {
        // US gives 1, 2, 3, 7 in key order, JP adds 4 after them.
        {"@EXPAND(K?)", &none, {"K?=1", "K?=2", "K?=3", "K?=7", "K?=4"}, 0},
        // Where X? is missing the estimation has no observation: 7 goes.
        // YUS and YJP do not exist and exclude nothing.
        {"@EXPAND(K?)", &x, {"K?=1", "K?=2", "K?=3", "K?=4"}, 0},
        {"@EXPAND(K?, @DROPFIRST)", &x, {"K?=2", "K?=3", "K?=4"}, 0},
        {"@EXPAND(K?, @DROPLAST)", &x, {"K?=1", "K?=2", "K?=3"}, 0},
        {"@EXPAND(K?, @DROP(3))", &x, {"K?=1", "K?=2", "K?=4"}, 0},
        {"@EXPAND(K?, @DROP(*))", &x, {}, 0},
        // The quoted argument is the sample: rows 4 to 6 (1-based).
        {"@EXPAND(K?, \"4 6\")", &none, {"K?=1", "K?=2", "K?=3", "K?=4"}, 0},
        // Two keys: the combinations in key order, each a product of
        // conditions.
        {"@EXPAND(H?, K?, @DROP(0, *))", &x,
         {"(H?=1)*(K?=2)", "(H?=1)*(K?=3)", "(H?=1)*(K?=4)"}, 0},
        // A key without "?" is the same series in every cross-section.
        {"@EXPAND(HUS)", &none, {"HUS=0", "HUS=1"}, 0},
        // Text around the call stays around each dummy.
        {"X?*@EXPAND(HUS)", &none, {"X?*(HUS=0)", "X?*(HUS=1)"}, 0},
        {"@EXPAND(@DROPFIRST)", &none, {}, kErrorExpandArguments},
        {"@EXPAND(H?, K?, @DROP(1))", &none, {}, kErrorDropArguments},
        {"@EXPAND(F?)", &none, {}, kErrorExpandNonInteger},
        {"@EXPAND(A?)", &none, {}, kErrorInternal},
        {"@EXPAND(Q?)", &none, {}, kErrorNotDefined},
        // A formula key: K? + H? over US (1, 7, 3, 4, 1, 3) and JP (5, 5,
        // 3, 2, 4, 2).
        {"@EXPAND(K?+H?)", &none, {"K?+H?=1", "K?+H?=3", "K?+H?=4", "K?+H?=7", "K?+H?=2", "K?+H?=5"}, 0},
    };
    for (const auto& c : cases) {
        std::vector<PoolExpandCategory> categories;
        const bool made = PoolExpandCategories(pool, c.item, "", *c.estimationWords, 0, categories);
        EXPECT_EQ(ErrorCode(), c.error) << c.item;
        EXPECT_EQ(made, c.error == 0) << c.item;
        if (c.error == 0) {
            EXPECT_EQ(Expressions(categories), c.expressions) << c.item;
        }
        ClearError();
    }
}

TEST_F(PoolExpandTest, DisplayNamesAndTextValues) {
    Pool pool("JP");
    std::vector<PoolExpandCategory> categories;
    ASSERT_TRUE(PoolExpandCategories(pool, "@EXPAND(A?, H?)", "", {}, 0, categories)) << ErrorCode();
    ASSERT_EQ(categories.size(), 4u);
    EXPECT_EQ(categories[0].expression, "(A?=\"A\")*(H?=0)");
    EXPECT_EQ(categories[0].display, "A?=A,H?=0");
    EXPECT_EQ(categories[3].expression, "(A?=\"B\")*(H?=1)");
    // A value map's labels name the values it maps; the others stay.
    ValMap map;
    map.Append("1 yes", false, false);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    Series("HUS")->AttachValueMap(&map);
    ASSERT_TRUE(PoolExpandCategories(pool, "@EXPAND(HUS)", "", {}, 0, categories)) << ErrorCode();
    Series("HUS")->DetachValueMap();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].display, "HUS=0");
    EXPECT_EQ(categories[1].display, "HUS=yes");
    EXPECT_EQ(categories[1].expression, "HUS=1");
}

TEST_F(PoolExpandTest, ArMaAndExpandWordsOfAList) {
    Pool pool("US JP");
    std::string tooMany;
    for (int lag = 1; lag <= 25; ++lag) tooMany += "AR(" + std::to_string(lag) + ") ";
    const struct {
        std::string text;
        bool estimationMode;
        std::vector<std::string> items;
        std::vector<int> lags;
        int error;
    } cases[] = {
        {"x? ar(1) AR(2) c", false, {"X?", "C"}, {1, 2}, 0},
        {"X? AR(1) @EXPAND(H?)", true, {"X?"}, {}, 0},
        {"X? @EXPAND(H?)", false, {"X?", "H?=0", "H?=1"}, {}, 0},
        {tooMany, false, {}, {}, kErrorTooManyArmaTerms},
        {"X? MA(1)", false, {}, {}, kErrorSystemArmaTerms},
        {"SAR(4)", true, {}, {}, kErrorSystemArmaTerms},
        {"AR(0)", false, {}, {}, kErrorNonPositiveArmaTerm},
        {"AR(X)", false, {}, {}, kErrorNonPositiveArmaTerm},
    };
    for (const auto& c : cases) {
        PoolListWords words;
        ParsePoolListWords(pool, c.text, c.estimationMode, words);
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
        if (c.error == 0) {
            EXPECT_EQ(words.items, c.items) << c.text;
            EXPECT_EQ(words.arLags, c.lags) << c.text;
        }
        ClearError();
    }
    Pool none;
    PoolListWords words;
    EXPECT_FALSE(ParsePoolListWords(none, "X?", false, words));
    EXPECT_EQ(ErrorCode(), kErrorNoPoolIdentifiers);
    ClearError();
}

}  // namespace
