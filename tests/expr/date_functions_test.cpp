// The date functions of formulas: date numbers read, written, built,
// moved, floored and differenced. Expected day numbers from Python:
//   python3 -c "from datetime import date; print(date(2001,3,15).toordinal()-1)"
// (day 0 is 1 January of year 1), one call per date named in a comment.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"
#include "expr/expr_startup.h"
#include "tests/expr/formula_page.h"

namespace {

struct DateCase {
    const char* text;
    double expected;
};

// D = 2001-03-15 (730558), a Thursday.
const DateCase kDates[] = {
    {"@DATEVAL(\"2001-03-15\")", 730558},
    {"@DATEVAL(\"15/03/2001\", \"DD/MM/YYYY\")", 730558},
    {"@DATEVAL(\"not a date\")", NA},
    {"@DATEVAL(\"2001-03-15 12:00\") - @DATEVAL(\"2001-03-15\")", 0.5},
    {"@DATEPART(730558, \"MM\")", 3},
    {"@DATEPART(730558, \"DD\")", 15},
    {"@DATEPART(730558, \"YYYY\")", 2001},
    {"@DATESTR(730558, \"YYYY-MM-DD\") = \"2001-03-15\"", 1},
    // The default picture follows the day order and pads no field.
    {"@DATESTR(730558) = \"3/15/2001\"", 1},
    {"@MAKEDATE(20010315, \"YYYYMMDD\")", 730558},
    {"@MAKEDATE(2001, 3, 15, \"YYYY MM DD\")", 730558},
    // 2001-04-15, 2000-03-15
    {"@DATEADD(730558, 1, \"MM\")", 730589},
    {"@DATEADD(730558, -1, \"YY\")", 730193},
    // 2001-12-25 minus 2001-03-15 in days
    {"@DATEDIFF(@DATEVAL(\"2001-12-25\"), 730558, \"DD\")", 285},
    // 2001-03-01, 2001-01-01 and Monday 2001-03-12
    {"@DATEFLOOR(730558, \"MM\")", 730544},
    {"@DATEFLOOR(730558, \"Q\")", 730485},
    {"@DATEFLOOR(730558, \"W\")", 730555},
    {"@DATEFLOOR(730558, \"MM\", 1)", NA},
    {"@DATEADD(NA, 1, \"MM\")", NA},
    // A month end the target month lacks becomes its last day, as in a
    // statement: 2021-01-31 (737820) to 2021-02-28, 2020-02-29 and
    // 2021-04-30.
    {"@DATEADD(@DATEVAL(\"2021-01-31\"), 1, \"MM\")", 737848},
    {"@DATEADD(@DATEVAL(\"2021-01-31\"), -11, \"MM\")", 737483},
    {"@DATEADD(737820, 1, \"Q\")", 737909},
    // Moves no calendar holds.
    {"@DATEADD(737820, 1e300, \"MM\")", NA},
    {"@DATEADD(737820, -1e18, \"S\")", NA},
};

double Value(const char* text, int* code) {
    ClearError();
    RPNequation eq;
    eq.Compile(text, 0);
    double value = NA;
    if (!ErrorPending() && eq.PrepareEvaluation(true)) {
        eq.SelectEvaluator(true);
        value = eq.Evaluate(0);
    }
    *code = ErrorCode();
    ClearError();
    return value;
}

TEST(DateFunctions, AgainstPythonDates) {
    StartExpr();
    FormulaTestPage page(3);
    for (const DateCase& c : kDates) {
        int code = 0;
        double got = Value(c.text, &code);
        EXPECT_EQ(code, 0) << c.text;
        if (IsMissing(c.expected)) EXPECT_TRUE(IsMissing(got)) << c.text << " gave " << got;
        else EXPECT_NEAR(got, c.expected, 1e-9) << c.text;
    }
}

TEST(DateFunctions, BadUnitsAndFormatWordsAreErrors) {
    StartExpr();
    FormulaTestPage page(3);
    for (const char* text : {"@DATEADD(730558, 1, \"XYZ\")", "@DATEDIFF(730558, 730558, \"XYZ\")",
                             "@DATEFLOOR(730558, \"XYZ\")", "@MAKEDATE(1, \"QQQ\")"}) {
        int code = 0;
        Value(text, &code);
        EXPECT_EQ(code, 1083) << text;
    }
}

// The observation functions read the page's own dates: a quarterly page
// from 2001Q1.
TEST(DateFunctions, ObservationDatesOfAQuarterlyPage) {
    StartExpr();
    TestPage page(kFrequencyQuarterly, "2001Q1", 6);
    struct Case {
        const char* text;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"@DATEPART(\"YYYY\")", {2001, 2001, 2001, 2001, 2002, 2002}},
        {"@DATEPART(\"MM\")", {1, 4, 7, 10, 1, 4}},
        {"@STRDATE(\"YYYY-MM-DD\") = \"2001-07-01\"", {0, 0, 1, 0, 0, 0}},
        {"@ISPERIOD(\"2001Q4\")", {0, 0, 0, 1, 0, 0}},
        {"@ISPERIOD(\"xyz\")", {NA, NA, NA, NA, NA, NA}},
        {"@YEAR", {2001, 2001, 2001, 2001, 2002, 2002}},
        {"@QUARTER", {1, 2, 3, 4, 1, 2}},
        {"@MONTH(-1)", {NA, 1, 4, 7, 10, 1}},
        // Python's isoweekday of each quarter's first day.
        {"@WEEKDAY", {1, 7, 7, 1, 2, 1}},
        // The first days of the quarters, by toordinal() - 1.
        {"@DATE", {730485, 730575, 730666, 730758, 730850, 730940}},
        {"@DATE(1) - @DATE", {90, 91, 92, 92, 90, NA}},
        // The last millisecond of each quarter's last day (2001-03-31 is
        // 730574, the others follow by toordinal()).
        {"@ENDDATE - 730574 - 86399999 / 86400000", {0, 91, 183, 275, 365, 456}},
        {"@OBSSMPL", {6, 6, 6, 6, 6, 6}},
    };
    for (const Case& c : cases) {
        ClearError();
        RPNequation eq;
        eq.Compile(c.text, 0);
        ASSERT_EQ(ErrorCode(), 0) << c.text << " " << GetErrorMessage().c_str();
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        eq.SelectEvaluator(true);
        for (int t = 0; t < 6; ++t) {
            double got = eq.Evaluate(t);
            if (IsMissing(c.expected[t])) EXPECT_TRUE(IsMissing(got)) << c.text << " at " << t;
            else EXPECT_NEAR(got, c.expected[t], 1e-9) << c.text << " at " << t;
        }
    }
    ClearError();
    // The present moment lies between two readings of the clock.
    std::time_t before = std::time(nullptr);
    int code = 0;
    double now = Value("@NOW", &code);
    std::time_t after = std::time(nullptr);
    EXPECT_EQ(code, 0);
    // Day numbers from 1 January of year 1 to 1 January 1970: 719162.
    EXPECT_GE(now, 719162 + std::floor(static_cast<double>(before) / 86400) - 1);
    EXPECT_LE(now, 719162 + static_cast<double>(after) / 86400 + 1);
}

// An undated page has positions, not dates.
TEST(DateFunctions, UndatedPagesHaveNoObservationDates) {
    StartExpr();
    FormulaTestPage page(3);
    int code = 0;
    EXPECT_TRUE(IsMissing(Value("@YEAR", &code)));
    EXPECT_TRUE(IsMissing(Value("@DATE", &code)));
    EXPECT_EQ(code, 0);
    page.SetSample("2 3");
    EXPECT_EQ(Value("@OBSSMPL", &code), 2);
    EXPECT_EQ(Value("@OBSRANGE", &code), 3);
}

}  // namespace
