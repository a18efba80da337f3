// Pasted text tables: splitting into fields against Python's csv module,
// delimiter detection, column profiles and the header layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dates/clipboard_table.h"
#include "data/dates/date_value.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every line as its fields, as a reader of the whole text sees them; the
// empty line after a final line break is no row.
Rows ReadRows(ClipboardTable& table) {
    Rows rows;
    // An opened table already stands on its first line, so the fields are read before NextLine is
    // asked. A null field ends the line, while an empty field is a pointer with length 0, which
    // keeps "a,,b" at three fields.
    do {
        std::vector<std::string> fields;
        int length = 0;
        while (const char* field = table.NextField(&length)) fields.emplace_back(field, static_cast<size_t>(length));
        rows.push_back(fields);
    } while (table.NextLine());
    // At most one empty row goes, the one after the final line break. An empty line in the middle
    // stays as a row without fields.
    if (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

// The expected rows are Python's:
//   /usr/bin/python3 -c "import csv, io; print(list(csv.reader(io.StringIO(TEXT.encode().decode('utf-8-sig'), newline=''))))"
TEST(ClipboardTable, SplitsCommaTextAsThePythonCsvReaderDoes) {
    struct Case {
        const char* text;
        Rows expected;
    } cases[] = {
        {"a,,b\n", {{"a", "", "b"}}},
        {"\"x, y\",2\r\n3,4\r\n", {{"x, y", "2"}, {"3", "4"}}},
        {"\"say \"\"hi\"\"\",2\n", {{"say \"hi\"", "2"}}},
        {"a,b,\n\nc\n", {{"a", "b", ""}, {}, {"c"}}},
        {"\xEF\xBB\xBFname,value\nx,1\n", {{"name", "value"}, {"x", "1"}}},
        {"last,line", {{"last", "line"}}},
        {"\"\",\"\"\n", {{"", ""}}},
        {"p,\"q\"\"\",r\r\n", {{"p", "q\"", "r"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClipboardTable table;
        // The length -1 stands for a text that runs to its terminator, and the last argument opens
        // it as comma-separated.
        ASSERT_TRUE(table.Open(c.text, -1, true));
        EXPECT_EQ(ReadRows(table), c.expected);
    }
}

TEST(ClipboardTable, DelimiterModesSplitFields) {
    // The modes treat blanks and empty fields differently. In blank mode a run of blanks is one
    // delimiter, in double-blank mode a single blank stays inside its field, a semicolon drops the
    // blanks around it, and two tabs enclose an empty field.
    struct Case {
        const char* text;
        int mode;
        Rows expected;
    } cases[] = {
        {"a  b\n", kDelimitBlank, {{"a", "b"}}},
        {"one two  three\n", kDelimitDoubleBlank, {{"one two", "three"}}},
        {"a;b ; c\n", kDelimitSemicolon, {{"a", "b", "c"}}},
        {"a\t\tb\n", kDelimitTab, {{"a", "", "b"}}},
        {"whole, line\n", kDelimitNone, {{"whole, line"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClipboardTable table;
        table.Open(c.text, -1, false);
        // The mode is set after Open, which has chosen one of its own from its last argument:
        // comma for true, tab for false.
        table.SetDelimiters(c.mode);
        EXPECT_EQ(ReadRows(table), c.expected);
    }
    ClipboardTable csv, plain;
    csv.Open("a,b", -1, true);
    plain.Open("a\tb", -1, false);
    EXPECT_EQ(csv.DelimiterModeInUse(), kDelimitComma);
    EXPECT_EQ(plain.DelimiterModeInUse(), kDelimitTab);
}

TEST(ClipboardTable, DetectsTheDelimiter) {
    // In the first text no candidate splits the lines, and the answer is then the double blank,
    // which leaves single blanks inside a field.
    struct Case {
        const char* text;
        int mode;
    } cases[] = {
        {"abc\ndef\nghi\n", kDelimitDoubleBlank},
        {"a\tb\tc\n1\t2\t3\n4\t5\t6\n", kDelimitTab},
        {"a,b,c\n1,2,3\n4,5,6\n", kDelimitComma},
        {"a;b;c\n1;2;3\n4;5;6\n", kDelimitSemicolon},
        {"x 1\ny 2\nz 3\n", kDelimitBlank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClipboardTable table;
        table.Open(c.text, -1, false);
        EXPECT_EQ(table.DetectDelimiter(), c.mode);
    }
}

TEST(ClipboardTable, ProfilesDecideColumnTypes) {
    ColumnProfile numbers;
    for (const char* value : {"1", "2", "NA", "4"}) numbers.AddValue(value, -1, true, false);
    // Decide writes its verdict into the profile, so a copy is taken first and the same counts are
    // judged under two settings.
    ColumnProfile integers = numbers;
    // Three of the four values are numbers, a share of 0.75, yet the column passes at 0.95: the NA
    // does not count against it.
    ASSERT_TRUE(numbers.Decide(0.95, false, false));
    EXPECT_EQ(numbers.type, kColumnFloat);
    // With the second argument true, whole numbers get an integer type just wide enough, and 1, 2
    // and 4 fit in eight bits without a sign.
    ASSERT_TRUE(integers.Decide(0.95, true, false));
    EXPECT_EQ(integers.type, kColumnUInt8);

    ColumnProfile dates;
    for (int day = 1; day <= 19; ++day) {
        std::string text = (day < 10 ? "0" : "") + std::to_string(day) + "/02/2001";
        dates.AddValue(text.c_str(), -1, true, false);
    }
    // Even with this value counted, 19 of 20 are dates, exactly the share 0.95, and that still
    // passes.
    dates.AddValue("n/a", -1, true, false);
    ASSERT_TRUE(dates.Decide(0.95, false, false));
    EXPECT_EQ(dates.type, kColumnDate);

    ColumnProfile text;
    for (const char* value : {"red", "green", "blue", "red"}) text.AddValue(value, -1, true, false);
    text.Decide(0.95, false, false);
    EXPECT_EQ(text.type, kColumnText);
    // The width is the length of the longest value, "green".
    EXPECT_EQ(text.width, 5);
}

TEST(ClipboardTable, DayFirstDatesReadDayFirst) {
    // 13/02/2001 cannot be month first; and where the first part stays put
    // while the second changes, the second is the month. Either way the
    // first data row, 01/02/2001, is the first of February.
    const char* texts[] = {
        "date,x\n01/02/2001,2\n13/02/2001,1\n20/03/2001,3\n",
        "date,x\n01/02/2001,2\n01/03/2001,1\n01/04/2001,3\n",
    };
    int firstOfFebruary = 0;
    ASSERT_TRUE(YmdToDay(2001, 2, 1, false, &firstOfFebruary));
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ClipboardTable table;
        table.Open(text, -1, true);
        // Detection settles the column types and the order of day and month, on which the reading
        // below depends.
        table.DetectLayout(5, 2147483647, 0.95);
        ASSERT_EQ(table.Profile(0).type, kColumnDate);
        EXPECT_EQ(table.HeaderCode(), 2);
        // The table still stands on the header line after detection, so one step leads to the
        // first data row.
        table.NextLine();
        double value = 0;
        // Each read takes the next field of the line, so the date comes first and x second. Read
        // month first, the date would be 2 January.
        ASSERT_TRUE(table.ReadNumber(&value));
        EXPECT_EQ(value, DateValue(firstOfFebruary, 0).ToNumber());
        ASSERT_TRUE(table.ReadNumber(&value));
        EXPECT_EQ(value, 2.0);
    }
}

TEST(ClipboardTable, DecimalCommasReadAsDecimals) {
    ClipboardTable table;
    table.Open("x;y\n1,5;2\n2,25;3\n", -1, false);
    // The semicolon has to be set before the layout is detected. Otherwise the text would be split
    // at the tabs that Open chose, and the two columns would be read as one.
    table.SetDelimiters(kDelimitSemicolon);
    table.DetectLayout(5, 2147483647, 0.95);
    ASSERT_EQ(table.Profile(0).type, kColumnFloat);
    EXPECT_EQ(table.Profile(0).numberSetting, 0x8020u);
    table.NextLine();
    // The first step leaves the header and the second the row with 1,5, so the value read next is
    // 2,25.
    table.NextLine();
    double value = 0;
    ASSERT_TRUE(table.ReadNumber(&value));
    EXPECT_EQ(value, 2.25);
}

TEST(ClipboardTable, FortnightlyDatesGetAFortnightCalendar) {
    std::string text = "when\tvalue\n";
    for (int k = 0; k < 8; ++k) {
        int first = 0, year = 0, month = 0, day = 0;
        YmdToDay(2001, 1, 1, false, &first);
        // Adding 14 days to the day number and turning it back into year, month and day lets the
        // dates cross month ends, up to 9 April for k = 7.
        DayToYmd(first + 14 * k, &year, &month, &day);
        text += std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" +
                (day < 10 ? "0" : "") + std::to_string(day) + "\t" + std::to_string(k) + "\n";
    }
    ClipboardTable table;
    table.Open(text.c_str(), -1, false);
    table.DetectLayout(5, 2147483647, 0.95);
    ASSERT_EQ(table.Profile(0).type, kColumnDate);
    DateCalendar calendar;
    // The calendar is found from the pasted text of column 0, so it needs the column to have been
    // recognised as dates.
    ASSERT_TRUE(table.DetectColumnCalendar(0, &calendar));
    EXPECT_EQ(calendar.unit, kUnitFortnight);
}

TEST(ClipboardTable, HeaderCodes) {
    struct Case {
        const char* text;
        int headerMode;
        int code;
        int series;
    } cases[] = {
        {"x,y\n1,2\n3,4\n", 5, 2, 2},
        {"1,2\n3,4\n5,6\n", 5, 0, 2},
        // Names over at least three quarters of the series, the rest empty
        // at one end.
        {",w,y,z\n1,2,3,4\n4,5,6,7\n", 2, 3, 4},
        {",y,z\n1,2,3\n4,5,6\n", 2, 4, 3},
        {"x,12 apples\n1,2\n3,4\n", 5, 4, 2},
        {"1,12 apples\n1,2\n3,4\n", 5, 1, 2},
        {"1,2\n3,4\n5,6\n", 0, 0, 2},
        // A trailing column of nothing but empty values goes.
        {"a,b,c,\n1,2,3,\n3,4,5,\n", 5, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClipboardTable table;
        table.Open(c.text, -1, true);
        table.DetectLayout(c.headerMode, 2147483647, 0.95);
        // The share of named series decides between the two texts with an empty first name: 3 of 4
        // is exactly three quarters and gives code 3, while 2 of 3 falls short and gives 4.
        EXPECT_EQ(table.HeaderCode(), c.code);
        // A column without a name still counts as a series as long as it has data; the trailing
        // column without either does not.
        EXPECT_EQ(table.SeriesCount(), c.series);
    }
}

}  // namespace
