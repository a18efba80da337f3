// @EXPAND: categories in the nested order of the classifiers, their
// condition texts and labels, the dropping options and the sample text, and
// the errors of bad specifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "data/lists/expand_item.h"
#include "data/lists/var_list.h"
#include "data/series/alpha_series.h"
#include "data/valmaps/valmap.h"
#include "list_test_page.h"
#include "../samples/fake_conditions.h"
#include "../series/fake_formulas.h"

namespace {

// The three vectors are parallel, one element per observation. All six pairs of SEX and REGION
// occur; 1 with W, 2 with S and 2 with W occur once each, at observations 8, 5 and 7, so a sample
// that leaves such an observation out loses the category.
const std::vector<double> kSex = {2, 1, 1, 2, 1, 2, 1, 2, 1, 1};
const std::vector<std::string> kRegion = {"N", "S", "N", "N", "S", "S", "N", "W", "W", "N"};
const std::vector<double> kAge = {25, 40, 35, 50, 31, 22, 60, 45, 29, 33};

std::vector<std::string> Texts(const var_list& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) texts.push_back(list.Entry(i).writtenText);
    return texts;
}

// The conditions that the dummies of these data can name, each computed
// from the data above.
std::map<std::string, FakeFormulas::Entry> Conditions() {
    // The keys are spelled as the members' written texts, spaces and quotes included.
    std::map<std::string, FakeFormulas::Entry> table;
    // Stands for X*@EXPAND(...) with the dummy replaced by 1, the factor that
    // AddSpecificationSeries keeps.
    table["X*(1)"] = {{"X"}, [](int t) { return t * 1.0; }};
    for (int sex : {1, 2}) {
        std::string name = "SEX=" + std::to_string(sex);
        // The functions run after this loop has ended, so they capture sex by copy.
        table[name] = {{"SEX"}, [sex](int t) { return kSex[static_cast<size_t>(t)] == sex ? 1.0 : 0.0; }};
        // X counts from 0, so its value at observation t is t itself.
        table["X*(" + name + ")"] = {{"SEX"}, [sex](int t) { return kSex[static_cast<size_t>(t)] == sex ? t * 1.0 : 0.0; }};
        for (const char* region : {"N", "S", "W"}) {
            std::string both = name + " AND REGION=\"" + region + "\"";
            std::string wanted = region;
            table[both] = {{"SEX", "REGION"}, [sex, wanted](int t) {
                               return kSex[static_cast<size_t>(t)] == sex && kRegion[static_cast<size_t>(t)] == wanted;
                           }};
        }
    }
    return table;
}

class ExpandDummies : public ::testing::Test {
protected:
    // page_ is declared before formulas_, so it is built first and destroyed last.
    ExpandDummies() : page_(10), formulas_(Conditions()) {
        sex_ = page_.Series("SEX", kSex);
        page_.Series("AGE", kAge);
        page_.Counting("X", 0);
        // A single value that is not whole, the 0.5 at observation 1, is enough for @EXPAND to
        // refuse the series.
        page_.Series("HALF", {1, 0.5, 2, 1, 1, 1, 1, 1, 1, 1});
        region_ = new seriesAlpha(4, "REGION", 1, 1);
        for (size_t t = 0; t < kRegion.size(); ++t) region_->SetText(static_cast<int>(t), kRegion[t].c_str(), 1);
    }
    ~ExpandDummies() override { ClearError(); }

    ListTestPage page_;
    FakeFormulas formulas_;
    series* sex_ = nullptr;
    seriesAlpha* region_ = nullptr;
};

TEST_F(ExpandDummies, CategoriesFollowTheNestedOrderOfTheClassifiers) {
    // /usr/bin/python3 -c "import pandas as pd; df = pd.DataFrame({'sex': [2,1,1,2,1,2,1,2,1,1],
    //   'region': list('NSNNSSNWWN'), 'age': [25,40,35,50,31,22,60,45,29,33]});
    //   k = df.sex.astype(str) + ',' + df.region; print(list(pd.get_dummies(k).columns));
    //   print(pd.get_dummies(k).astype(int).T.values.tolist());
    //   print(list(pd.get_dummies(df.sex, prefix='SEX', prefix_sep='=', drop_first=True).columns));
    //   d = df[df.age > 30]; print(list(pd.get_dummies(d.sex.astype(str) + ',' + d.region).columns))"
    const std::vector<std::string> columns = {"1,N", "1,S", "1,W", "2,N", "2,S", "2,W"};
    // Row i belongs to columns[i] and position t to observation t. The categories exclude each
    // other and cover the data, so each observation has a single 1 over the six rows.
    const std::vector<std::vector<int>> dummies = {
        {0, 0, 1, 0, 0, 0, 1, 0, 0, 1}, {0, 1, 0, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
        {1, 0, 0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}};
    var_list list(kListKindSeries, 30);
    list.AddItems("@EXPAND(SEX,REGION)", false, false, kItemExpressions, false, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(list.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        std::string sex = columns[static_cast<size_t>(i)].substr(0, 1);
        // The names have one digit, a comma and one letter, so the region starts at position 2.
        // For "2,W" the condition is SEX=2 AND REGION="W", while the label is SEX=2,REGION=W
        // without quotes.
        std::string region = columns[static_cast<size_t>(i)].substr(2);
        EXPECT_EQ(list.Entry(i).writtenText, "SEX=" + sex + " AND REGION=\"" + region + "\"");
        EXPECT_EQ(list.Entry(i).label, "SEX=" + sex + ",REGION=" + region);
        for (int t = 0; t < 10; ++t)
            EXPECT_EQ(*list.ElementAt(i, t), dummies[static_cast<size_t>(i)][static_cast<size_t>(t)]) << i << t;
    }
}

TEST_F(ExpandDummies, LabelsShowEachValueThroughTheClassifiersValueMap) {
    // SEX maps 1 (not 2) and REGION maps N and an empty text (not S and W):
    // the labels and the category descriptions show the map's texts, the
    // conditions keep the values, and an unmapped value shows itself.
    ValMap sexMap, regionMap;
    sexMap.Append("1 male", false, false);
    regionMap.Append("N north S \"\"", false, false);
    ASSERT_FALSE(ErrorPending());
    sex_->AttachValueMap(&sexMap);
    region_->AttachValueMap(&regionMap);
    var_list list(kListKindSeries, 30);
    list.AddItems("@EXPAND(SEX,REGION)", false, false, kItemExpressions, false, nullptr);
    std::string labels;
    DescribeExpandCategories("SEX REGION", "", &labels);
    // The maps are locals, so they are detached before the next ASSERT, which could leave the test
    // early; otherwise the series could keep pointers to maps that are gone.
    sex_->DetachValueMap();
    region_->DetachValueMap();
    ASSERT_EQ(ErrorCode(), 0);
    const struct {
        const char* condition;
        const char* label;
    } rows[] = {
        {"SEX=1 AND REGION=\"N\"", "SEX=male,REGION=north"}, {"SEX=1 AND REGION=\"S\"", "SEX=male,REGION=<blank>"},
        {"SEX=1 AND REGION=\"W\"", "SEX=male,REGION=W"},      {"SEX=2 AND REGION=\"N\"", "SEX=2,REGION=north"},
        {"SEX=2 AND REGION=\"S\"", "SEX=2,REGION=<blank>"},    {"SEX=2 AND REGION=\"W\"", "SEX=2,REGION=W"},
    };
    ASSERT_EQ(list.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list.Entry(i).writtenText, rows[i].condition);
        EXPECT_EQ(list.Entry(i).label, rows[i].label);
    }
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(labels.rfind("(SEX = male, REGION = north) (SEX = male, REGION = <blank>) (SEX = male, REGION = W) ", 0), 0u)
        << labels;
}

TEST_F(ExpandDummies, OptionsDropCategoriesAndTheSampleTextLimitsThem) {
    struct Case {
        const char* item;
        std::vector<std::string> members;
    };
    // Dropping works on the nested order: @DROP(*, N) removes both N categories, @DROP(1, "W") one
    // more, and three of six stay. With AGE>30, observations 8 (age 29) and 5 (age 22) fall out,
    // and with them SEX 1 in W and SEX 2 in S, whose only observations they were.
    const Case cases[] = {
        {"@EXPAND(SEX)", {"SEX=1", "SEX=2"}},
        {"@EXPAND(SEX, @DROPFIRST)", {"SEX=2"}},
        {"@EXPAND(SEX, @DROPLAST)", {"SEX=1"}},
        {"@EXPAND(SEX, @DROP(2))", {"SEX=1"}},
        {"X*@EXPAND(SEX)", {"X*(SEX=1)", "X*(SEX=2)"}},
        {"@EXPAND(SEX, REGION, @DROP(*, N), @DROP(1, \"W\"))",
         {"SEX=1 AND REGION=\"S\"", "SEX=2 AND REGION=\"S\"", "SEX=2 AND REGION=\"W\""}},
        {"@EXPAND(SEX, REGION, \"IF AGE>30\")",
         {"SEX=1 AND REGION=\"N\"", "SEX=1 AND REGION=\"S\"", "SEX=2 AND REGION=\"N\"", "SEX=2 AND REGION=\"W\""}},
        // Options after the sample text have no effect.
        {"@EXPAND(SEX, \"@ALL\", @DROPFIRST)", {"SEX=1", "SEX=2"}},
    };
    FakeConditions conditions({{"AGE>30", [](int t) { return kAge[static_cast<size_t>(t)] > 30 ? 1.0 : 0.0; }}});
    for (const Case& row : cases) {
        var_list list(kListKindSeries, 30);
        list.AddItems(row.item, false, false, kItemExpressions, false, nullptr);
        ASSERT_EQ(ErrorCode(), 0) << row.item;
        EXPECT_EQ(Texts(list), row.members) << row.item;
    }
}

TEST_F(ExpandDummies, BadSpecificationsGiveTheirErrors) {
    struct Case {
        const char* item;
        int code;
    };
    // AGE(-1 TO -8) is one argument but eight series, nine with SEX, so it fails on the number of
    // classifiers; the long row fails on the number of arguments. @DROP needs a value for each
    // classifier, hence the error of @DROP(1) with two.
    const Case cases[] = {
        {"@EXPAND(HALF)", kErrorExpandNonInteger},
        {"@EXPAND(SEX, AGE(-1 TO -8))", kErrorTooManyIndexSeries},
        {"@EXPAND(SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX,SEX)", kErrorTooManyArguments},
        {"@EXPAND(\"@ALL\")", kErrorExpandArguments},
        {"@EXPAND SEX", kErrorSyntax},
        {"@EXPAND(SEX, @DROP())", kErrorDropArguments},
        {"@EXPAND(SEX, REGION, @DROP(1))", kErrorDropArguments},
    };
    for (const Case& row : cases) {
        var_list list(kListKindSeries, 30);
        ListItemSettings settings;
        // AddItem takes the row as one item; AddItems would split "@EXPAND SEX" at the space.
        list.AddItem(row.item, settings);
        EXPECT_EQ(ErrorCode(), row.code) << row.item;
        ClearError();
    }
}

TEST_F(ExpandDummies, SpecificationSeriesAreTheClassifiersAndTheOtherFactors) {
    var_list list(kListKindSeries, 30);
    // The product gives its classifiers SEX and REGION and then X*(1), whatever @DROPFIRST
    // removes; AR(1) and SMA(4) add no series, and @LEV(AGE) gives its argument AGE.
    list.AddSpecificationSeries("X C X*@EXPAND(SEX,REGION,@DROPFIRST) AR(1) SMA(4) @LEV(AGE)");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"X", "C", "SEX", "REGION", "X*(1)", "AGE"}));
}

TEST_F(ExpandDummies, EstimationDummiesUseTheEstimationSample) {
    struct Case {
        const char* sampleText;
        std::vector<std::string> members;
    };
    // Observations 2 and 3 of the undated page both have SEX 1.
    const Case cases[] = {{"", {"X", "SEX=1", "SEX=2"}}, {"2 3", {"X", "SEX=1"}}};
    for (const Case& row : cases) {
        var_list list(kListKindSeries, 30);
        list.AddItems("X", false, false, kItemExpressions, false, nullptr);
        list.AddEstimationExpandDummies("@EXPAND(SEX)", "", 0, row.sampleText);
        ASSERT_EQ(ErrorCode(), 0) << row.sampleText;
        EXPECT_EQ(Texts(list), row.members) << row.sampleText;
    }
}

TEST_F(ExpandDummies, CategoriesAreDescribedWithoutDummies) {
    std::string labels;
    std::string conditions = DescribeExpandCategories("SEX REGION", "", &labels);
    ASSERT_EQ(ErrorCode(), 0);
    // These conditions have a space before the equals sign, unlike the written texts of the
    // dummies, so the two are not interchangeable as strings.
    EXPECT_EQ(conditions.rfind("(SEX =1 AND REGION =\"N\") (SEX =1 AND REGION =\"S\") ", 0), 0u) << conditions;
    EXPECT_EQ(labels.rfind("(SEX = 1, REGION = N) (SEX = 1, REGION = S) ", 0), 0u) << labels;
    EXPECT_EQ(std::count(conditions.begin(), conditions.end(), '('), 6);
    // On an error the function returns an empty text, and labels may be null.
    EXPECT_EQ(DescribeExpandCategories("HALF", "", nullptr), "");
    EXPECT_EQ(ErrorCode(), kErrorExpandNonInteger);
}

TEST(ExpandItem, PrefixAndSuffixPutTheDummyInParentheses) {
    struct Case {
        const char* item;
        const char* specification;
        const char* prefix;
        const char* suffix;
    };
    // Text on either side of the dummy brings in both parentheses, so "@EXPAND(A)*2" has the
    // prefix "(" though nothing stands before it. They keep a condition with AND together as one
    // factor. The bare item gets none.
    const Case cases[] = {
        {"@EXPAND(A)", "@EXPAND(A)", "", ""},
        {"X*@EXPAND(A,B)", "@EXPAND(A,B)", "X*(", ")"},
        {"LOG(@EXPAND(A))", "@EXPAND(A)", "LOG(", ")"},
        {"@EXPAND(A)*2", "@EXPAND(A)", "(", ")*2"},
    };
    for (const Case& row : cases) {
        std::string specification, prefix, suffix;
        ASSERT_TRUE(SplitExpandItem(row.item, &specification, &prefix, &suffix)) << row.item;
        EXPECT_EQ(specification, row.specification);
        EXPECT_EQ(prefix, row.prefix);
        EXPECT_EQ(suffix, row.suffix);
    }
}

}  // namespace
