// @MAP, @UNMAP and @UNMAPTXT against hand-built value maps: numbers and
// texts to labels, labels back to numbers and value texts, the map a
// series names, lags, and the errors of their arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/series/alpha_series.h"
#include "data/valmaps/valmap.h"
#include "expr/eval/rpn_equation.h"
#include "tests/expr/formula_page.h"

namespace {

class ValueMapFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        x = page.AddSeries("X", {1, 2, 3, 7.5, NA, 12});
        a = page.Add(new seriesAlpha(1), "A");
        const char* const texts[] = {"one", "two", "two", "", "none", "ONE"};
        for (int i = 0; i < 6; ++i) a->SetText(i, texts[i], 1);
        // The map: single values, an interval, a text value and one label
        // that two values share.
        m = page.Add(new ValMap(), "M");
        m->Append("1 one 2 two 3 two [5,10) mid abc letters", false, false);
        ASSERT_FALSE(ErrorPending());
        // The same labels the other way round: labels that are values.
        n = page.Add(new ValMap(), "N");
        n->Append("1 one -4 two xyz none", false, false);
        ASSERT_FALSE(ErrorPending());
    }
    void TearDown() override { ClearError(); }

    std::vector<std::string> Texts(const char* assignment) {
        RPNequation eq;
        eq.Assign(assignment, nullptr);
        EXPECT_EQ(ErrorCode(), 0) << assignment << ": " << GetErrorMessage().c_str();
        ClearError();
        std::vector<std::string> out;
        auto* target = dynamic_cast<seriesAlpha*>(FindPageObject("T", 0));
        if (!target) return out;
        for (int i = 0; i < 6; ++i) out.push_back(target->GetText(i).c_str());
        return out;
    }
    std::vector<double> Numbers(const char* text) {
        RPNequation eq;
        eq.Compile(text, 0);
        std::vector<double> values(6, -999);
        if (!ErrorPending() && eq.PrepareEvaluation(true)) {
            eq.SelectEvaluator(true);
            for (int t = 0; t < 6; ++t) values[static_cast<size_t>(t)] = eq.Evaluate(t);
        }
        EXPECT_EQ(ErrorCode(), 0) << text << ": " << GetErrorMessage().c_str();
        ClearError();
        return values;
    }

    FormulaTestPage page{6};
    series* x = nullptr;
    seriesAlpha* a = nullptr;
    ValMap* m = nullptr;
    ValMap* n = nullptr;
};

TEST_F(ValueMapFunctions, MapGivesTheLabelsOfValuesAndTexts) {
    page.Add(new seriesAlpha(1), "T");
    struct Case {
        const char* assignment;
        std::vector<std::string> expected;
    } const cases[] = {
        // A value without entry maps to the empty text; NA to the label of
        // the missing value.
        {"T = @MAP(X, M)", {"one", "two", "two", "mid", "NA", ""}},
        {"T = @MAP(X * 2, M)", {"two", "", "mid", "", "NA", ""}},
        {"T = @MAP(X(-1), M)", {"NA", "one", "two", "two", "mid", "NA"}},
        // Texts are looked up among the value texts, without regard to case.
        {"T = @MAP(A, N)", {"", "", "", "", "", ""}},
        {"T = @MAP(A, M) + \"|\"", {"|", "|", "|", "|", "|", "|"}},
        {"T = @UNMAPTXT(A, N)", {"1", "-4", "-4", "", "xyz", ""}},
        {"T = @UNMAPTXT(A, M)", {"1", "", "", "", "", ""}},
        // Text expressions, lags included, are mapped as alpha series are.
        {"T = @UNMAPTXT(@LOWER(A), N)", {"1", "-4", "-4", "", "xyz", "1"}},
        {"T = @UNMAPTXT(A(1), N)", {"-4", "-4", "", "xyz", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts(c.assignment), c.expected) << c.assignment;

    m->Append("one first", false, false);
    EXPECT_EQ(Texts("T = @MAP(A, M)"), (std::vector<std::string>{"first", "", "", "", "", "first"}));
}

TEST_F(ValueMapFunctions, UnmapGivesTheValueOfAUniqueLabel) {
    const std::vector<double> fromN = Numbers("@UNMAP(A, N)");
    const std::vector<double> wantN = {1, -4, -4, NA, NA, NA};
    // "two" belongs to two values of M, and "none" to a text entry of N.
    const std::vector<double> fromM = Numbers("@UNMAP(A, M) + 0");
    const std::vector<double> wantM = {1, NA, NA, NA, NA, NA};
    for (size_t t = 0; t < 6; ++t) {
        if (IsMissing(wantN[t])) EXPECT_TRUE(IsMissing(fromN[t])) << t;
        else EXPECT_EQ(fromN[t], wantN[t]) << t;
        if (IsMissing(wantM[t])) EXPECT_TRUE(IsMissing(fromM[t])) << t;
        else EXPECT_EQ(fromM[t], wantM[t]) << t;
    }
}

TEST_F(ValueMapFunctions, WithoutAMapArgumentMapUsesTheSeriesOwnMap) {
    page.Add(new seriesAlpha(1), "T");
    ASSERT_EQ(x->SetValueMap("M", 1), 0);
    EXPECT_EQ(Texts("T = @MAP(X)"), (std::vector<std::string>{"one", "two", "two", "mid", "NA", ""}));
    // A change of the map shows in the next computation.
    m->Append("(10,20] high", false, false);
    EXPECT_EQ(Texts("T = @MAP(X)")[5], "high");
}

TEST_F(ValueMapFunctions, ArgumentErrors) {
    struct Case {
        const char* text;
        int code;
    } const cases[] = {
        {"@MAP(X)", kErrorValueMapNotFound},        // X names no map
        {"@MAP(X, NOSUCH)", kErrorValueMapNotFound},
        {"@MAP(X, A)", kErrorValueMapNotFound},     // A is no value map
        {"@UNMAP(X, M)", kErrorNumericToStringArgument},
        {"@UNMAPTXT(X + 1, M)", kErrorNumericToStringArgument},
        {"@MAP(NOSUCH, M)", kErrorNotDefined},
        {"@MAP(X, M, N)", kErrorArgumentCount},
        {"@MAP()", kErrorArgumentCount},
    };
    for (const Case& c : cases) {
        ClearError();
        RPNequation eq;
        eq.Compile(c.text, 0);
        EXPECT_EQ(ErrorCode(), c.code) << c.text;
    }
    ClearError();
}

}  // namespace
