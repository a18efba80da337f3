// Names that stand for more than one series value in formulas: lags given by
// an expression of the data, groups (a member by position, a member chosen
// per observation, row statistics), sample objects read as 0/1, text
// series with their comparisons and concatenation, and @SEAS.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "expr/compiler/rpn_compiler.h"
#include "expr/eval/rpn_equation.h"
#include "tests/expr/formula_page.h"

namespace {

struct ValueCase {
    const char* text;
    std::vector<double> expected;
};

struct TextCase {
    const char* text;
    std::vector<const char*> expected;
};

struct ErrorCase {
    const char* text;
    int code;
    const char* subject;
    const char* detail;
};

// Expected values from
//   /usr/bin/python3 tests/expr/formula_references_reference.py
// which holds the data and the rules of these references.
const ValueCase kValueCases[] = {
    {"X(I)", {NA, 1.5, 4.0, 1.5, 3.0, NA, 10.0, NA}},
    {"X(I-1)*2", {NA, NA, 0.0, NA, 0.5, NA, 6.0, NA}},
    {"X(-I)+Y", {0.0, 2.0, -3.0, NA, 5.0, NA, 3.25, -4.0}},
    {"G(2)", {NA, 2.0, 2.0, -1.0, NA, 5.0, 0.5, 3.0}},
    {"G(I+2)", {1.5, -2.0, 2.0, NA, NA, NA, NA, NA}},
    {"@RSUM(G)", {2.0, 1.0, 4.0, 3.0, -3.0, 9.25, 3.5, 14.0}},
    {"@ROBS(G)", {2.0, 3.0, 3.0, 3.0, 1.0, 3.0, 2.0, 3.0}},
    {"@RMEAN(G)", {1.0, 0.3333333333333333, 1.3333333333333333, 1.0, -3.0, 3.0833333333333335, 1.75, 4.666666666666667}},
    {"@RVALCOUNT(G, 2)", {0.0, 1.0, 2.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {"@RMAX(@GRP(X, Z))", {1.5, 1.0, 2.0, 4.0, -3.0, 4.0, 3.0, 10.0}},
    {"S", {0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0}},
    {"S(-1)+2*S(1)", {0.0, 2.0, 2.0, 3.0, 3.0, 1.0, 1.0, 0.0}},
    {"@RECODE(S, X, -X)", {-1.5, 2.0, 0.0, 4.0, NA, 0.25, -3.0, -10.0}},
    {"A = \"a\"", {0.0, 1.0, NA, 0.0, 0.0, 1.0, 0.0, NA}},
    {"A < \"b\"", {0.0, 1.0, NA, 0.0, 1.0, 1.0, 0.0, NA}},
    {"A >= A(-1)", {NA, 0.0, NA, NA, 0.0, 0.0, 1.0, NA}},
    {"A = \"\"", {0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0}},
    {"@LEN(A + A(1))", {2.0, 1.0, 1.0, 3.0, 3.0, 2.0, 1.0, 0.0}},
    {"@LEN(A(I))", {0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0}},
};

// Text results assigned into a text series over the whole page.
const TextCase kTextCases[] = {
    {"A + \"-\" + A(-1)", {"b-", "a-b", "-a", "d-", "ab-d", "a-ab", "c-a", "-c"}},
    {"A(I)", {"", "b", "d", "b", "c", "", "", ""}},
    {"@RECODE(X > 0, A, \"none\")", {"b", "none", "none", "d", "", "a", "c", ""}},
};

class FormulaReferences : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        page.AddSeries("X", {1.5, -2, 0, 4, NA, 0.25, 3, 10});
        page.AddSeries("Y", {2, 2, -1, NA, 5, 0.5, 3, -4});
        page.AddSeries("Z", {0.5, 1, 2, 0, -3, 4, NA, 1});
        page.AddSeries("I", {-1, -1, 1, -3, 2, NA, 1.7, 5});
        r = page.AddSeries("R", {});
        a = AddText("A", {"b", "a", "", "d", "ab", "a", "c", ""});
        t = AddText("T", {});
        group = page.Add(new series_list(30), "G");
        for (const char* member : {"X", "Y(-1)", "Z"}) group->AddSeriesName(member, true);
        page.Add(new sample(GetCurrentPage(), "3 6"), "S");
        ASSERT_EQ(ErrorCode(), 0);
    }
    // The page deletes its objects from the end of its list: the group goes
    // first, while its members still stand.
    void TearDown() override {
        ClearError();
        if (GetCurrentPageAccess().RemoveObject(GetCurrentPage(), group)) delete group;
    }

    seriesAlpha* AddText(const char* name, const std::vector<const char*>& texts) {
        auto* made = page.Add(new seriesAlpha(1), name);
        for (size_t i = 0; i < texts.size(); ++i) made->SetText(static_cast<int>(i), texts[i], 1);
        return made;
    }

    FormulaTestPage page{8};
    TestSeries* r = nullptr;
    seriesAlpha* a = nullptr;
    seriesAlpha* t = nullptr;
    series_list* group = nullptr;
};

void ExpectValues(const std::vector<double>& want, const double* got) {
    for (size_t obs = 0; obs < want.size(); ++obs) {
        if (IsMissing(want[obs])) EXPECT_TRUE(IsMissing(got[obs])) << "obs " << obs << " gave " << got[obs];
        else EXPECT_NEAR(got[obs], want[obs], 1e-13) << "obs " << obs;
    }
}

// Each formula evaluated observation by observation, and assigned over the
// page, where observations may run a block at a time.
TEST_F(FormulaReferences, ValuesAgainstTheReference) {
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.text);
        RPNequation eq;
        eq.Compile(c.text, 0);
        ASSERT_EQ(ErrorCode(), 0) << CurrentError().detail.c_str();
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        eq.SelectEvaluator(true);
        std::vector<double> values;
        for (int obs = 0; obs < 8; ++obs) values.push_back(eq.Evaluate(obs));
        ExpectValues(c.expected, values.data());

        std::string assignment = std::string("R = ") + c.text;
        RPNequation assign;
        assign.Assign(assignment.c_str(), nullptr);
        EXPECT_EQ(ErrorCode(), 0);
        ClearError();
        ExpectValues(c.expected, r->Data());
    }
}

TEST_F(FormulaReferences, TextAssignmentsStoreTheirTexts) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.text);
        std::string assignment = std::string("T = ") + c.text;
        RPNequation eq;
        eq.Assign(assignment.c_str(), nullptr);
        ASSERT_EQ(ErrorCode(), 0) << CurrentError().detail.c_str();
        EXPECT_EQ(eq.targetKind, kTargetAlphaSeries);
        for (int obs = 0; obs < 8; ++obs) EXPECT_STREQ(t->GetText(obs).c_str(), c.expected[obs]) << "obs " << obs;
    }
}

// A text series that reads itself while it widens reads its own new texts.
TEST_F(FormulaReferences, TextTargetReadsItselfAsItGrows) {
    RPNequation eq;
    eq.Assign("T = T(-1) + \"ab\"", nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(t->GetText(0).c_str(), "ab");
    EXPECT_STREQ(t->GetText(7).c_str(), "abababababababab");
}

// Texts longer than the settings allow are cut, and the cut is told once,
// after every observation is stored.
TEST_F(FormulaReferences, TextsPastTheMaximumLengthAreCutAndToldOnce) {
    const int saved = GlobalMaximumAlphaLength();
    SetGlobalMaximumAlphaLength(4);
    RPNequation eq;
    eq.Assign("T = A + \"xyz\"", nullptr);
    EXPECT_EQ(ErrorCode(), kErrorAlphaTruncated);
    ClearError();
    SetGlobalMaximumAlphaLength(saved);
    EXPECT_STREQ(t->GetText(0).c_str(), "bxyz");
    EXPECT_STREQ(t->GetText(4).c_str(), "abxy");
    EXPECT_STREQ(t->GetText(7).c_str(), "xyz");
}

// A missing target is made as the formula's result asks: a numeric series
// for numbers, a text series for text; a compile that fails leaves none.
TEST_F(FormulaReferences, NewTargetsTakeTheKindOfTheirFormula) {
    const int before = page.ObjectCount();
    RPNequation numeric;
    numeric.Assign("NEWN = X * 2", nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    nobject* made = FindPageObject("NEWN", 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeCode(), 44);

    RPNequation text;
    text.Assign("NEWT = \"<\" + A + \">\"", nullptr);
    ASSERT_EQ(ErrorCode(), 0) << CurrentError().detail.c_str();
    made = FindPageObject("NEWT", 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeCode(), 15);
    EXPECT_STREQ(static_cast<seriesAlpha*>(made)->GetText(4).c_str(), "<ab>");
    EXPECT_EQ(page.ObjectCount(), before + 2);

    for (const char* bad : {"NEWB = X +", "NEWB = NOSUCH", "NEWB = A + 1"}) {
        RPNequation failing;
        failing.Assign(bad, nullptr);
        EXPECT_NE(ErrorCode(), 0) << bad;
        ClearError();
        EXPECT_EQ(FindPageObject("NEWB", 0), nullptr) << bad;
    }
    EXPECT_EQ(page.ObjectCount(), before + 2);

    // Compiles that may create series make missing names of the formula:
    // every one (0x200), or only the first series name (0x100).
    RPNequation all;
    all.Compile("NEWA + NEWB * X", 0x200);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_NE(FindPageObject("NEWA", 0), nullptr);
    EXPECT_NE(FindPageObject("NEWB", 0), nullptr);
    for (const char* bad : {"NEWC + NEWD", "X + NEWC"}) {
        RPNequation first;
        first.Compile(bad, 0x100);
        EXPECT_EQ(ErrorCode(), kErrorNotDefined) << bad;
        ClearError();
        EXPECT_EQ(FindPageObject("NEWC", 0), nullptr) << bad;
    }
    RPNequation failing;
    failing.Compile("NEWE + NEWF *", 0x200);
    EXPECT_EQ(ErrorCode(), kErrorSyntax);
    ClearError();
    EXPECT_EQ(FindPageObject("NEWE", 0), nullptr);
    EXPECT_EQ(page.ObjectCount(), before + 4);
}

TEST_F(FormulaReferences, BadReferencesGiveTheirErrors) {
    const ErrorCase cases[] = {
        {"G", kErrorGroupIndexMissing, "", "G"},
        {"G(4)", kErrorBadGroupIndex, "", "G(4)"},
        {"G(0)+1", kErrorBadGroupIndex, "", "G(0)"},
        {"@RSUM(X)", kErrorNeedsGroupArgument, "@RSUM", ""},
        {"@RSUM(NOSUCH)", kErrorNotDefined, "NOSUCH", ""},
        {"S(1, 2)", kErrorIllegalLagOrIndex, "", "for sample S"},
        {"X(NA)", kErrorIllegalLagOrIndex, "", "for series X"},
        {"A + 1", kErrorNumericOperatorOnString, "", ""},
        {"LOG(A)", kErrorStringToNumericArgument, "", "LOG function"},
        {"R = A", kErrorStringToNumeric, "", ""},
        {"T = X", kErrorNumericToString, "", ""},
        {"@SEAS(1)", kErrorSeasonsNeedFrequency, "", ""},
        {"X(I", kErrorUnmatchedParenthesis, "", ""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        RPNequation eq;
        const bool assignment = std::strchr(c.text, '=') && c.text[0] != 'A';
        eq.Compile(c.text, assignment ? 0x9000 : 0);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject);
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
        ClearError();
    }
}

// Where a procedure lowers the permission, lags and group members chosen by
// the data are refused; constant ones still compile.
TEST_F(FormulaReferences, ObservationSpecificIndicesNeedThePermission) {
    ObservationFormulaScope lowered(-ObservationFormulaPermission());
    const ErrorCase cases[] = {
        {"X(I)", kErrorObservationLagNotAllowed, "", ""},
        {"A(I+1)", kErrorObservationLagNotAllowed, "", ""},
        {"G(I)", kErrorObservationGroupIndexNotAllowed, "", ""},
    };
    for (const ErrorCase& c : cases) {
        RPNequation eq;
        eq.Compile(c.text, 0);
        EXPECT_EQ(ErrorCode(), c.code) << c.text;
        ClearError();
    }
    RPNequation constant;
    constant.Compile("X(1+1) + G(3)", 0);
    EXPECT_EQ(ErrorCode(), 0);
    // A series assignment allows them whatever the procedure around it.
    RPNequation assignment;
    assignment.Assign("R = X(I)", nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(r->Data()[2], 4.0);
}

// Lag expressions nested past the parser's depth are refused, not followed
// down the stack.
TEST_F(FormulaReferences, DeeplyNestedLagExpressionsGiveAnError) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "X(";
    text += "I";
    text += std::string(1000, ')');
    RPNequation eq;
    eq.Compile(text.c_str(), 0);
    EXPECT_EQ(ErrorCode(), kErrorEquationTooComplex);
}

// Lags chosen by the data stop at cross-section ends as constant lags do.
TEST(FormulaReferencesPanel, ComputedLagsStayInTheirCrossSection) {
    ClearError();
    FormulaTestPage panel(6, {0, 3});
    panel.AddSeries("X", {1, 2, 3, 4, 5, 6});
    panel.AddSeries("K", {0, -1, 1, -1, 1, 2});
    TestSeries* out = panel.AddSeries("R", {});
    RPNequation eq;
    eq.Assign("R = X(K)", nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    // Observation 3 opens the second cross-section: X(-1) there is NA, and
    // observation 2 may not read observation 3.
    const std::vector<double> want = {1, 1, NA, NA, 6, NA};
    ExpectValues(want, out->Data());
}

// Counts within cross-sections on a panel of two sections of three.
// Expected values: numpy, np.tile(np.arange(3), 2) and its shifts, with NA
// where obs + lag leaves its cross-section.
TEST(FormulaReferencesPanel, ObservationCountsRestartInEachCrossSection) {
    ClearError();
    FormulaTestPage panel(6, {0, 3});
    TestSeries* out = panel.AddSeries("R", {});
    const ValueCase cases[] = {
        {"@OBSNUM", {1, 2, 3, 4, 5, 6}},
        {"@OBSID", {1, 2, 3, 1, 2, 3}},
        {"@CROSSID", {1, 1, 1, 2, 2, 2}},
        {"@TREND", {0, 1, 2, 0, 1, 2}},
        {"@TRENDC", {0, 1, 2, 0, 1, 2}},
        {"@CELLID(-1)", {NA, 1, 2, NA, 1, 2}},
        {"@OBSID(1)", {2, 3, NA, 2, 3, NA}},
        // np.diff of the trend within each section: the lag shifts too.
        {"D(@TREND)", {NA, 1, 1, NA, 1, 1}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string assignment = std::string("R = ") + c.text;
        RPNequation eq;
        eq.Assign(assignment.c_str(), nullptr);
        ASSERT_EQ(ErrorCode(), 0) << CurrentError().detail.c_str();
        ExpectValues(c.expected, out->Data());
    }
}

TEST(FormulaReferencesSeasons, SeasonDummiesOfAQuarterlyPage) {
    ClearError();
    FormulaTestPage quarterly(kFrequencyQuarterly, "2000Q1", 8);
    TestSeries* out = quarterly.AddSeries("R", {});
    // Expected values from formula_references_reference.py (pandas quarters).
    const ValueCase cases[] = {
        {"@SEAS(2)", {0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0}},
        {"@SEAS(1, -1)", {NA, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0}},
        // Trends count from a base date: np.arange(8) - 2, and with a lead
        // np.arange(8) - 2 + 1, NA where the lead leaves the page.
        {"@TREND(2000Q3)", {-2, -1, 0, 1, 2, 3, 4, 5}},
        {"@TREND(2000Q3, 1)", {-1, 0, 1, 2, 3, 4, 5, NA}},
        {"@TRENDC", {0, 1, 2, 3, 4, 5, 6, 7}},
        // A trend read outside the page is NA, as any lag there: the lags
        // of np.arange(8), its first difference and its rolling(3) mean.
        {"@TREND(2000Q1, -1)", {NA, 0, 1, 2, 3, 4, 5, 6}},
        {"@TREND(2000Q1, 1)", {1, 2, 3, 4, 5, 6, 7, NA}},
        {"D(@TREND)", {NA, 1, 1, 1, 1, 1, 1, 1}},
        {"@MOVAV(@TREND, 3)", {NA, NA, 1, 2, 3, 4, 5, 6}},
        // Season dummies move with their lag inside an expansion.
        {"@LAG(@SEAS(2), 1)", {NA, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string assignment = std::string("R = ") + c.text;
        RPNequation eq;
        eq.Assign(assignment.c_str(), nullptr);
        ASSERT_EQ(ErrorCode(), 0);
        ExpectValues(c.expected, out->Data());
    }
}

}  // namespace
