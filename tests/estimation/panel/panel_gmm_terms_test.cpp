// The terms of panel GMM texts (level, dynamic and period-dummy marks with
// the dynamic windows) and the sample of a differenced specification with
// its pre-sample observations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/panel/panel_gmm_terms.h"

namespace {

constexpr int kMinusInf = kLagMinusInfinity;
constexpr int kPlusInf = kLagPlusInfinity;

TEST(PanelGmmTermsTest, DynamicWindows) {
    struct Case {
        const char* word;
        const char* series;
        int start, end;
    } const kCases[] = {
        {"@DYN(Y)", "Y", kMinusInf, -2},
        {"@DYN(Y,-3)", "Y", kMinusInf, -3},
        {"@DYN(Y,-2,-5)", "Y", -5, -2},
        {"@DYN(Y, -5, -2)", "Y", -5, -2},
        {"@DYN(Y,-2,-INF)", "Y", kMinusInf, -2},
        {"@DYN(Y,1,INF)", "Y", 1, kPlusInf},
        {"@DYN(Y,-INF,+INF)", "Y", kMinusInf, kPlusInf},
    };
    for (const Case& c : kCases) {
        std::vector<PanelTerm> terms;
        ASSERT_TRUE(ParsePanelTerms(c.word, true, terms)) << c.word;
        ASSERT_EQ(terms.size(), 1u);
        EXPECT_TRUE(terms[0].dynamic && terms[0].levels) << c.word;
        EXPECT_EQ(terms[0].text, c.series) << c.word;
        EXPECT_EQ(terms[0].lagStart, c.start) << c.word;
        EXPECT_EQ(terms[0].lagEnd, c.end) << c.word;
    }
}

TEST(PanelGmmTermsTest, MarksOfTheWords) {
    std::vector<PanelTerm> terms;
    ASSERT_TRUE(ParsePanelTerms("Y Y(-1) @LEV(X) @LEV(@SYSPER) @SYSPER", false, terms));
    ASSERT_EQ(terms.size(), 5u);
    const bool kLevels[] = {false, false, true, true, false};
    const bool kDummy[] = {false, false, false, true, true};
    const char* const kText[] = {"Y", "Y(-1)", "X", "C", "C"};
    for (size_t i = 0; i < terms.size(); ++i) {
        EXPECT_EQ(terms[i].levels, kLevels[i]) << i;
        EXPECT_EQ(terms[i].periodDummy, kDummy[i]) << i;
        EXPECT_FALSE(terms[i].dynamic) << i;
        EXPECT_EQ(terms[i].text, kText[i]) << i;
    }
}

TEST(PanelGmmTermsTest, RefusedWords) {
    struct Case {
        const char* text;
        bool instruments;
        int code;
    } const kCases[] = {
        {"X @CROSS(Z)", true, 3},
        {"X @PER(Z)", false, 3},
        {"X AR(1)", true, 474},
        {"X SMA(2)", true, 474},
        {"@DYN(Y,A)", true, 3},
    };
    for (const Case& c : kCases) {
        ClearError();
        std::vector<PanelTerm> terms;
        EXPECT_FALSE(ParsePanelTerms(c.text, c.instruments, terms)) << c.text;
        EXPECT_EQ(ErrorCode(), c.code) << c.text;
    }
    ClearError();
}

TEST(PanelGmmTermsTest, DifferencedSampleKeepsTheObservationBeforeEachCrossSection) {
    // Two cross-sections of four page rows each. The level sample starts at
    // row 1 in the first (row 0's lagged value is missing: no pre-sample
    // row) and at row 6 in the second, whose row 5 has data.
    const std::vector<int> crossKeys = {1, 1, 1, 1, 2, 2, 2, 2};
    const std::vector<double> x = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<double> lagged = {NA, 1, 2, 3, NA, 5, 6, 7};  // x(-1)
    const std::vector<int> rows = {1, 2, 3, 6, 7};
    std::vector<int> extended, estimation;
    DifferencedSampleRows(rows, crossKeys, {&x, &lagged}, {0, -1}, extended, estimation);
    EXPECT_EQ(extended, (std::vector<int>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(estimation, (std::vector<int>{2, 3, 6, 7}));

    // A lag that would reach into the previous cross-section keeps row 4
    // out even though its value there is not missing.
    const std::vector<double> spilled = {0, 1, 2, 3, 4, 5, 6, 7};
    DifferencedSampleRows({5, 6, 7}, crossKeys, {&spilled}, {-1}, extended, estimation);
    EXPECT_EQ(extended, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(estimation, (std::vector<int>{6, 7}));
}

}  // namespace
