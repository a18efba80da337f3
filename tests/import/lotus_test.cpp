// Lotus worksheets: the number conversions, the upper-left cell, WK1 and
// WK3 files written and read back, and hand-made records read.
#include <cstring>

#include "import/lotus_file.h"
#include "import/spreadsheet_file.h"
#include "import_fixture.h"
#include "record_bytes.h"

namespace {

class LotusTest : public ImportTest {};

TEST(ExtendedToDouble, EqualsNumpyLongDouble) {
    // Expected: /usr/bin/python3 -c 'import numpy as np; print(repr(float(np.frombuffer(B + bytes(6), dtype=np.longdouble)[0])))'
    // for the ten bytes B of each row (numpy 1.24.2, x86-64 long double).
    struct Case {
        unsigned char bytes[10];
        double value;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xFF, 0x3F}, 1.5},
        {{0x00, 0x68, 0xD5, 0xE7, 0x6A, 0x2B, 0x52, 0x9A, 0x09, 0xC0}, -1234.5678},
        {{0x00, 0xC8, 0x9A, 0xC7, 0x17, 0xFE, 0x70, 0xAB, 0x1A, 0x3C}, 1e-300},
        {{0x00, 0xB8, 0x28, 0xBE, 0x52, 0x2E, 0x0C, 0xFF, 0x4D, 0x40}, 6.02214076e23},
        {{0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}, 0.1},
        // 1 + 2^-63: the bits below a double's are dropped.
        {{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x3F}, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtendedToDouble(c.bytes), c.value) << c.value;
        unsigned char back[10];
        DoubleToExtended(c.value, back);
        EXPECT_EQ(ExtendedToDouble(back), c.value) << c.value;
    }
    unsigned char zero[10];
    DoubleToExtended(0.0, zero);
    for (unsigned char b : zero) EXPECT_EQ(b, 0);
}

TEST(DecodeLotusSmallNumber, IntegersAndScaledIntegers) {
    // The packed forms: 0x0064 is the integer 50; 0x0011 the 12-bit integer
    // 1 with factor 5000; 0xFFF1 the integer -1 with the same factor.
    struct Case {
        uint16_t word;
        double value;
    };
    const Case cases[] = {{0x0064, 50}, {0x0011, 5000}, {0xFFF1, -5000}, {0xFFFE, -1}, {0x0015, 0.05}};
    for (const Case& c : cases) EXPECT_EQ(DecodeLotusSmallNumber(c.word), c.value) << c.word;
}

TEST(ParseUpperLeftCell, LettersAndRow) {
    struct Case {
        const char* text;
        bool valid;
        int row, column;
    };
    const Case cases[] = {
        {"b2", true, 1, 1}, {"AA10", true, 9, 26}, {"IV1", true, 0, 255}, {"A1", true, 0, 0},
        {"2B", false, -1, -1}, {"", false, -1, -1}, {"B0", false, -1, -1},
    };
    for (const Case& c : cases) {
        int row = 0, column = 0;
        ClearError();
        EXPECT_EQ(SpreadSheetFile::ParseUpperLeftCell(c.text, &row, &column), c.valid) << c.text;
        EXPECT_EQ(ErrorCode(), c.valid ? 0 : kErrorInvalidUpperLeftCell) << c.text;
        if (c.valid) {
            EXPECT_EQ(row, c.row) << c.text;
            EXPECT_EQ(column, c.column) << c.text;
        }
        ClearError();
    }
}

void MakeSeries(const char* name, const std::vector<double>& values) {
    auto* made = new series(name, 1, 1, kSeriesStored);
    for (size_t k = 0; k < values.size(); ++k) made->SetValue(static_cast<int>(k), values[k]);
}

// By observation from B2 with names and dates, RANGE covers A1 to the
// last cell; without them it starts at B2. The data come back.
TEST_F(LotusTest, Wk1WrittenAndReadBack) {
    ASSERT_EQ(Run("WFCREATE A 2001 2003"), 0);
    MakeSeries("X", {1.5, NA, -3});
    MakeSeries("Y", {0, 1e10, 0.1});
    ASSERT_EQ(Run("WRITE \"" + PathOf("g.wk1") + "\" x y"), 0) << message;
    const std::string bytes = Read("g.wk1");
    ASSERT_GE(bytes.size(), 18u);
    EXPECT_EQ(Word16(bytes, 0), 0x0000);
    EXPECT_EQ(Word16(bytes, 4), 0x0406);
    EXPECT_EQ(Word16(bytes, 6), 0x0006);  // RANGE: A1 to C4
    EXPECT_EQ(Word16(bytes, 10), 0);
    EXPECT_EQ(Word16(bytes, 12), 0);
    EXPECT_EQ(Word16(bytes, 14), 2);
    EXPECT_EQ(Word16(bytes, 16), 3);
    ASSERT_EQ(Run("WRITE(nonames, nodates) \"" + PathOf("bare.wk1") + "\" x y"), 0) << message;
    const std::string bare = Read("bare.wk1");
    EXPECT_EQ(Word16(bare, 10), 1);
    EXPECT_EQ(Word16(bare, 12), 1);
    ASSERT_EQ(Run("READ \"" + PathOf("g.wk1") + "\" 2"), 0) << message;
    ExpectValues(Values("X"), {1.5, NA, -3}, "x");
    ExpectValues(Values("Y"), {0, 1e10, 0.1}, "y");
}

TEST_F(LotusTest, Wk3WrittenAndReadBack) {
    ASSERT_EQ(Run("WFCREATE U 3"), 0);
    MakeSeries("X", {0, 1.5, -2e-7});
    ASSERT_EQ(Run("WRITE \"" + PathOf("g.wk3") + "\" x"), 0) << message;
    ASSERT_EQ(Run("READ \"" + PathOf("g.wk3") + "\" z"), 0) << message;
    ExpectValues(Values("Z"), {0, 1.5, -2e-7}, "z");
}

// Hand-made WK1 records: names with their alignment prefixes, the NA
// pattern, a magnitude below 1e-100, an INTEGER and no EOF at the end.
TEST_F(LotusTest, Wk1RecordsRead) {
    ASSERT_EQ(Run("WFCREATE U 3"), 0);
    RecordBytes file;
    file.Record(0x0000, RecordBytes().U16(0x0406));
    file.Record(0x000F, RecordBytes().U8(0xFF).U16(1).U16(0).Chars("'GDP").U8(0));
    file.Record(0x000F, RecordBytes().U8(0xFF).U16(2).U16(0).Chars("^Total").U8(0));
    file.Record(0x000E, RecordBytes().U8(0xFF).U16(1).U16(1).Raw({0x12, 0, 0, 0, 0, 0, 0xF0, 0xFF}));
    file.Record(0x000E, RecordBytes().U8(0xFF).U16(2).U16(1).F64(1e-120));
    file.Record(0x000D, RecordBytes().U8(0xFF).U16(1).U16(2).U16(static_cast<uint16_t>(-12)));
    file.Record(0x000C, RecordBytes().U8(0xFF).U16(2).U16(2));
    file.Record(0x0010, RecordBytes().U8(0xFF).U16(2).U16(3).F64(2.5).Raw({1, 2, 3}));
    const std::string path = Write("h.wk1", file.Bytes());
    ASSERT_EQ(Run("READ \"" + path + "\" 2"), 0) << message;
    ExpectValues(Values("GDP"), {NA, -12, NA}, "gdp");
    ExpectValues(Values("TOTAL"), {0, NA, 2.5}, "total");
}

// A label under a numeric series is read as a number; it is never
// evaluated over the page, so A-B is no difference of two series, while a
// constant expression is evaluated. Values: python3 -c "print(1/4,
// (1+2)*3/4, 2**10, 1.5e1/3)".
TEST_F(LotusTest, LabelsIntoNumericSeriesAreNumbersOrConstantExpressions) {
    struct Case {
        const char* label;
        double value;
    } cases[] = {
        {"A-B", NA},   {"\" 7 \"", 7},        {"1e3", 1000},     {"1/4", 0.25},       {"(1+2)*3/4", 2.25},
        {"2^10", 1024}, {"1.5e1 / 3", 5},      {"1 2", NA},       {"1/0", NA},         {"@SQRT(4)", NA},
        {"A/4", NA},   {"\"1/4\"", 0.25},     {"e/2", NA},
    };
    const int n = static_cast<int>(sizeof cases / sizeof cases[0]);
    ASSERT_EQ(Run("WFCREATE U " + std::to_string(n)), 0);
    ASSERT_EQ(Run("SERIES A = 10"), 0);
    ASSERT_EQ(Run("SERIES B = 3"), 0);
    RecordBytes file;
    for (int k = 0; k < n; ++k) {
        const std::string text = std::string("'") + cases[k].label;
        file.Record(0x000F, RecordBytes().U8(0xFF).U16(1).U16(1 + k).Chars(text).U8(0));
    }
    file.Record(0x0001, RecordBytes());
    ASSERT_EQ(Run("READ \"" + Write("l.wk1", file.Bytes()) + "\" v"), 0) << message;
    const std::vector<double> values = Values("V");
    ASSERT_EQ(values.size(), static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        if (IsMissing(cases[k].value)) EXPECT_TRUE(IsMissing(values[k])) << cases[k].label << " = " << values[k];
        else EXPECT_EQ(values[k], cases[k].value) << cases[k].label;
    }
}

TEST_F(LotusTest, Wk3SmallNumbers) {
    ASSERT_EQ(Run("WFCREATE U 3"), 0);
    RecordBytes file;
    file.Record(0x0000, RecordBytes().U16(0x1000).U16(4).Raw({0, 0, 0, 0, 0, 0, 0, 0}));
    const uint16_t words[3] = {0x0064, 0x0011, 0xFFF1};
    for (int k = 0; k < 3; ++k) file.Record(0x0018, RecordBytes().U16(1 + k).U8(0).U8(1).U16(words[k]));
    file.Record(0x0001, RecordBytes());
    const std::string path = Write("s.wk3", file.Bytes());
    ASSERT_EQ(Run("READ \"" + path + "\" v"), 0) << message;
    ExpectValues(Values("V"), {50, 5000, -5000}, "v");
}

TEST_F(LotusTest, TooManyRowsIsRefusedBeforeWriting) {
    ASSERT_EQ(Run("WFCREATE U 8194"), 0);
    MakeSeries("X", {1});
    EXPECT_EQ(Run("WRITE(nonames, nodates, cell=a1) \"" + PathOf("big.wk1") + "\" x"), kErrorSpreadsheetTooLarge);
    EXPECT_NE(message.find("(8194 > 8193 rows)"), std::string::npos) << message;
    EXPECT_TRUE(Read("big.wk1").empty());
}

}  // namespace
