// The string and date @-functions: substrings and search on texts with
// quotes and Windows-1252 letters, and date arithmetic against Python's
// dateutil.
#include "tests/command/eval/functions/function_call_fixture.h"

namespace {

using TextFunctionsTest = FunctionCallTest;
// A class of its own, not an alias like the text suite's, so that the date tests can share DateOf.
class DateFunctionsTest : public FunctionCallTest {
protected:
    // Gives the day number @DATEVAL reads from the text. Most expected values below start from it,
    // so a fault in @DATEVAL shows up as failures in the arithmetic tests too. It checks no error
    // code itself.
    static double DateOf(const char* text) { return CallWith(kFunctionDateval, Txt(text)).number; }
};

// One call and the text it must give. The numbers are passed in order and NA drops one, so a row
// with n2 but no n1 would send n2 as the first number. For the same reason a row cannot test a
// missing value as an argument.
struct TextCase {
    const char* what;
    int id;
    const char* text;
    double n1;  // NA: not given
    double n2;
    const char* expected;
};

// "\xE9" is e acute and "\xC9" E acute in Windows-1252, one byte each.
const TextCase kTexts[] = {
    {"left whole", kFunctionLeft, "abc", NA, NA, "abc"},
    {"left none", kFunctionLeft, "abc", 0, NA, ""},
    {"left of letters", kFunctionLeft, "caf\xE9 noir", 4, NA, "caf\xE9"},
    {"right beyond", kFunctionRight, "abc", 5, NA, "abc"},
    {"right quoted", kFunctionRight, "say \"hi\"", 4, NA, "\"hi\""},
    {"mid from 0", kFunctionMid, "abcdef", 0, 2, "ab"},
    {"mid past the end", kFunctionMid, "abcdef", 9, 2, ""},
    {"mid to the end", kFunctionMid, "\xE9t\xE9 \"x\"", 3, NA, "\xE9 \"x\""},
    {"upper", kFunctionUpper, "\xE9t\xE9", NA, NA, "\xC9T\xC9"},
    {"lower", kFunctionLower, "\xC9T\xC9", NA, NA, "\xE9t\xE9"},
    {"trim", kFunctionTrim, "  a b  ", NA, NA, "a b"},
    {"ltrim", kFunctionLtrim, "  a b  ", NA, NA, "a b  "},
    {"rtrim", kFunctionRtrim, "  a b  ", NA, NA, "  a b"},
};

TEST_F(TextFunctionsTest, SubstringsAndCase) {
    for (const TextCase& c : kTexts) {
        // The list is built at run time because the number of arguments differs by row: "left
        // whole" sends the text alone, "mid from 0" the text, 0 and 2.
        std::vector<FunctionValue> args;
        args.push_back(Txt(c.text));
        if (!IsMissing(c.n1)) args.push_back(Num(c.n1));
        if (!IsMissing(c.n2)) args.push_back(Num(c.n2));
        FunctionValue result = Call(c.id, args);
        ASSERT_EQ(ErrorCode(), 0) << c.what;
        ASSERT_TRUE(result.IsText()) << c.what;
        EXPECT_STREQ(result.text.c_str(), c.expected) << c.what;
    }
}

TEST_F(TextFunctionsTest, SearchReplaceAndConversions) {
    // The third argument is which occurrence to find, not where to start: "bc" stands at 2 and 5,
    // and a search starting at 2 would give 2. Positions count from 1, which leaves 0 to mean not
    // found.
    EXPECT_EQ(CallWith(kFunctionInstr, Txt("abcabc"), Txt("bc"), Num(2)).number, 5);
    EXPECT_EQ(CallWith(kFunctionInstr, Txt("abcabc"), Txt("x")).number, 0);
    // The accented letter counts as one position: c, a, f, e acute and the space take 1 to 5, so
    // the quote is at 6. In UTF-8 the letter would take two bytes and shift the result.
    EXPECT_EQ(CallWith(kFunctionInstr, Txt("caf\xE9 \"\xE9\""), Txt("\"\xE9")).number, 6);
    EXPECT_STREQ(CallWith(kFunctionReplace, Txt("\"a\" \xE9 \"a\""), Txt("\"a\""), Txt("\xC9")).text.c_str(),
                 "\xC9 \xE9 \xC9");
    EXPECT_EQ(CallWith(kFunctionLen, Txt("caf\xE9")).number, 4);
    // The two conversions treat missing values differently: a missing number becomes the text
    // "NA", while a text that is no number becomes a missing value.
    EXPECT_STREQ(CallWith(kFunctionStr, Num(NA)).text.c_str(), "NA");
    EXPECT_DOUBLE_EQ(CallWith(kFunctionVal, Txt("3.5")).number, 3.5);
    EXPECT_TRUE(IsMissing(CallWith(kFunctionVal, Txt("abc")).number));
}

TEST_F(TextFunctionsTest, WrongArgumentsGiveTheirErrors) {
    // A number in the text's place is refused, not turned into "3". The absent count is not the
    // cause, since @LEFT accepts a text alone.
    CallWith(kFunctionLeft, Num(3));
    EXPECT_EQ(ErrorCode(), kErrorInvalidArgument);
    ClearError();
    CallWith(kFunctionLeft, Txt("a"), Num(1), Num(2));
    EXPECT_EQ(ErrorCode(), kErrorTooManyArguments);
    ClearError();
    CallWith(kFunctionUpper, Own(MakeVector({1})));
    EXPECT_EQ(ErrorCode(), kErrorNotConvertibleToString);
}

TEST_F(DateFunctionsTest, DateTextRoundTrip) {
    // date(2024, 3, 1).toordinal() - 1: day numbers count from 1 January of year 1.
    EXPECT_DOUBLE_EQ(DateOf("2024-03-01"), 738945);
    FunctionValue text = CallWith(kFunctionDatestr, Num(DateOf("2024-03-01")), Txt("YYYY-MM-DD"));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(text.text.c_str(), "2024-03-01");
}

TEST_F(DateFunctionsTest, ArithmeticMatchesRelativedelta) {
    // /usr/bin/python3: from dateutil.relativedelta import relativedelta as rd;
    // (date(2024,1,31) + rd(months=1)).toordinal() - 1 and the rest alike.
    struct AddCase {
        // Months and years keep the day of the month, cut back to the length of the target month:
        // 31 January less two months is 30 November. Days and weeks are plain addition: 738915 +
        // 45 = 738960.
        const char* start;
        double n;
        const char* unit;
        double expected;
    } adds[] = {
        {"2024-01-31", 1, "mm", 738944},   // 2024-02-29, the month's last day
        {"2024-01-31", 1, "yy", 739281},   // 2025-01-31
        {"2024-02-29", 1, "yy", 739309},   // 2025-02-28
        {"2024-01-31", 45, "dd", 738960},  // 2024-03-16
        {"2024-01-31", 2, "ww", 738929},   // 2024-02-14
        {"2024-01-31", -2, "mm", 738853},  // 2023-11-30
    };
    for (const AddCase& c : adds) {
        FunctionValue result = CallWith(kFunctionDateadd, Num(DateOf(c.start)), Num(c.n), Txt(c.unit));
        ASSERT_EQ(ErrorCode(), 0) << c.start << c.unit;
        EXPECT_DOUBLE_EQ(result.number, c.expected) << c.start << " " << c.n << c.unit;
    }
    // r = rd(date(2024,3,1), date(2021,7,15)): r.years, 12 r.years + r.months;
    // (a - b).days and its whole weeks.
    struct DiffCase {
        // Completed units are counted, not calendar boundaries crossed. From 15 July 2021 to 1
        // March 2024 is 2 years, 7 months and some days, so 2 and 24 + 7 = 31; boundaries would
        // give 3 and 32. 960 days hold 137 whole weeks, and the reversed call must give -137, so
        // the remainder is dropped towards zero.
        const char* unit;
        double expected;
    } diffs[] = {{"yy", 2}, {"mm", 31}, {"dd", 960}, {"ww", 137}};
    for (const DiffCase& c : diffs) {
        FunctionValue result = CallWith(kFunctionDatediff, Num(DateOf("2024-03-01")), Num(DateOf("2021-07-15")), Txt(c.unit));
        ASSERT_EQ(ErrorCode(), 0) << c.unit;
        EXPECT_DOUBLE_EQ(result.number, c.expected) << c.unit;
        // The other way round the count is negative.
        EXPECT_DOUBLE_EQ(CallWith(kFunctionDatediff, Num(DateOf("2021-07-15")), Num(DateOf("2024-03-01")), Txt(c.unit)).number,
                         -c.expected)
            << c.unit;
    }
}

TEST_F(DateFunctionsTest, UnitsAndSteps) {
    CallWith(kFunctionDatefloor, Num(DateOf("2024-03-01")), Txt("xx"));
    EXPECT_EQ(ErrorCode(), kErrorBadDateFormat);
    EXPECT_STREQ(CurrentError().detail.c_str(), "'xx'");
    ClearError();
    // The third argument is the step, the number of units in a block; a step of 0 gives a missing
    // value.
    EXPECT_TRUE(IsMissing(CallWith(kFunctionDatefloor, Num(DateOf("2024-03-01")), Txt("mm"), Num(0)).number));
    // The quarter of 2024-03-01 starts on 2024-01-01: date(2024,1,1).toordinal() - 1.
    EXPECT_DOUBLE_EQ(CallWith(kFunctionDatefloor, Num(DateOf("2024-03-01")), Txt("q")).number, 738885);
    CallWith(kFunctionDateadd, Num(DateOf("2024-03-01")), Num(1), Txt("fortnights"));
    EXPECT_EQ(ErrorCode(), kErrorBadDateFormat);
    ClearError();
    CallWith(kFunctionNowstr);
    EXPECT_EQ(ErrorCode(), kErrorMoreArguments);
}

TEST_F(DateFunctionsTest, MakeDateFromFields) {
    // python3 -c "from datetime import date, timedelta; f=lambda d: d.toordinal()-1;
    //   print(f(date(2024,3,1)), f(date(2024,4,1)), f(date(2024,1,1)),
    //   f(date(2024,1,1)+timedelta(59)), f(date(2023,7,1)))"
    struct Case {
        double a, b, c;  // NA: not given
        const char* picture;
        double expected;
    } cases[] = {
        {2024, 3, 1, "yyyy mm dd", 738945},  {2024, 3, 1, "yyyymmdd", 738945},
        {20240301, NA, NA, "yyyymmdd", 738945}, {2024, 2, NA, "yyyy q", 738976},
        {2024, NA, NA, "YYYY", 738885},         {2024, 60, NA, "yyyy ddd", 738944},
        {2023, 2, NA, "yyyy s", 738701},        {2024, 3, NA, "yyyy mm", 738945},
    };
    for (const Case& c : cases) {
        std::vector<FunctionValue> args;
        // Fields not given are left out, so the count of numbers varies while the picture always
        // comes last. "yyyymmdd" takes either three numbers or the single 20240301. Fields the
        // picture lacks start at their first value: quarter 2 of 2024 is 1 April, and day 60 of
        // that leap year is 31 + 29, the last of February.
        for (double x : {c.a, c.b, c.c})
            if (!IsMissing(x)) args.push_back(Num(x));
        args.push_back(Txt(c.picture));
        FunctionValue date = Call(kFunctionMakedate, args);
        ASSERT_EQ(ErrorCode(), 0) << c.picture;
        EXPECT_EQ(date.number, c.expected) << c.picture;
    }
    // The date text of a built date.
    FunctionValue text = CallWith(kFunctionDatestr, Num(738945), Txt("YYYY-MM-DD"));
    EXPECT_STREQ(text.text.c_str(), "2024-03-01");
    // A missing field gives NA; a picture of no fields, or of other fields
    // than the numbers supplied, error 1083.
    EXPECT_TRUE(IsMissing(CallWith(kFunctionMakedate, Num(NA), Num(3), Txt("yyyy mm")).number));
    CallWith(kFunctionMakedate, Num(2024), Txt("xx"));
    EXPECT_EQ(ErrorCode(), kErrorBadDateFormat);
    ClearError();
    // Two numbers fit neither reading of this picture, which takes one packed number or all three
    // fields.
    CallWith(kFunctionMakedate, Num(2024), Num(3), Txt("yyyymmdd"));
    EXPECT_EQ(ErrorCode(), kErrorBadDateFormat);
    ClearError();
    // The picture is required: a lone number is reported as too few arguments, not as a bad date
    // format.
    CallWith(kFunctionMakedate, Num(2024));
    EXPECT_EQ(ErrorCode(), kErrorMoreArguments);
}

}  // namespace
