// Delimited text cut in place and among threads against the text reader's
// own cell-by-cell cut of the same file: every cell's text, emptiness,
// kind and number agree, with the file split at almost every line, so that
// a quote holding line breaks falls across the threads' shares.
#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/objects/type_codes.h"
#include "import/dset/decimal_number.h"
#include "import/dset/dset_internal.h"
#include "import/dset/dset.h"
#include "import/foreign_file_options.h"
#include "import/text_read_spec.h"

namespace {

struct DelimitedCase {
    const char* label;
    std::string text;
    const char* naText;
};

// Numbers down to the last lines, with more empty cells than a lean
// column keeps aside, lines of other lengths at the end and, when asked, a
// text late in a column of numbers.
std::string LateOddCells(bool lateText) {
    std::string text = "n,m,e,t\n";
    for (int i = 0; i < 3000; ++i) {
        text += std::to_string(i * 0.5) + "," + std::to_string(-i);
        text += i % 40 == 39 ? "," : "," + std::to_string(i % 9);
        text += lateText && i == 2990 ? ",late text\n" : "," + std::to_string(i) + "\n";
    }
    return text + "1,2\n3,4,5,6,7\n\n8\n";
}

std::string ManyLines() {
    std::string text = "a,b,c\n";
    for (int i = 0; i < 3000; ++i)
        text += std::to_string(i) + "," + std::to_string(i * 0.25) + (i % 7 ? ",x" : ",") + (i % 11 ? "\n" : "\r\n");
    return text;
}

const DelimitedCase kDelimitedCases[] = {
    {"quoted line breaks across the shares",
     "a,b\n1,\"x\ny\"\n2,\"p\r\nq, \"\"r\"\"\"\n3,z\n4,\"\n\n\n\"\n5,\"a\rb\"\n", ""},
    {"CR line ends and blanks around cells", "a ,  b\r1 , 2\r\r 3,4  \r", ""},
    {"a delimiter before the line end, empty cells", "x,y,z\n1,,3,\n,,\n4\n,\n", ""},
    {"a quote inside a text ends at the line", "a,b\n1,in\"ch\n2,3\n", ""},
    {"a quote after blanks holds line breaks", "a,b\n1,  \"m\nn\"\n2,\t\"o\"\n", ""},
    {"text after a closing quote", "a,b\n\"p\"q,\"r\"\" s\"\n\"\",\"1.5\"\n", ""},
    {"no final line end", "a,b\n1,2", ""},
    {"a delimiter at the very end", "a,b\n1,", ""},
    {"numbers, NA and the NA text", "v,w\nNA,-99\n1e400,-1e-400\n.5,+3\nna, 7 \ninf,nan\n1d2,0x10\n", "-99"},
    {"what ends a number", "a,b,c\n1e,2.5\"x\",-\n.,-.5,5.\r\n7,\r\n1e5,2E-3,\r8,9 ,10\t\n-0,1-2,3", ""},
    {"many lines, no quotes", ManyLines(), ""},
    {"empty cells late in columns of numbers", LateOddCells(false), ""},
    {"a text late in a column of numbers", LateOddCells(true), ""},
};

class DelimitedText : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ostrel-delimited-XXXXXX";
        folder_ = ::mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& text) {
        const std::string path = folder_ + "/cells.csv";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // With inPlace the cut must take the in-place road: a fault there must
    // not hide behind the reader it would hand the file back to.
    static int Cut(const std::string& path, const char* naText, dset::ColumnGrid& grid, bool inPlace, int threads,
                   size_t chunkBytes, bool lean = false) {
        grid.SetLean(lean);
        ForeignFileOptions options{ForeignFileOptions::NoReset()};
        options.targetType = kTypeMatrix;
        options.rectangular = 1;
        options.naText = *naText ? naText : "NA";
        options.comma = 1;
        bool cutInPlace = false;
        const int status = dset::CutDelimitedText(path, options, naText, grid, inPlace, threads, chunkBytes, &cutInPlace);
        EXPECT_EQ(cutInPlace, inPlace) << path;
        return status;
    }

    std::string folder_;
};

// A lean grid may lack the text of a filled number, and only of one.
void ExpectSameCells(const dset::ColumnGrid& expected, const dset::ColumnGrid& actual, const std::string& where) {
    ASSERT_EQ(actual.Rows(), expected.Rows()) << where;
    ASSERT_EQ(actual.Width(), expected.Width()) << where;
    for (size_t k = 0; k < expected.Width(); ++k)
        for (size_t r = 0; r < expected.Rows(); ++r) {
            const std::string at = where + " at row " + std::to_string(r) + ", column " + std::to_string(k);
            if (actual.TextKept(r, k)) EXPECT_EQ(actual.Text(r, k), expected.Text(r, k)) << at;
            else EXPECT_TRUE(expected.Numeric(r, k) && !expected.Empty(r, k)) << at;
            EXPECT_EQ(actual.Empty(r, k), expected.Empty(r, k)) << at;
            EXPECT_EQ(actual.Numeric(r, k), expected.Numeric(r, k)) << at;
            EXPECT_EQ(std::bit_cast<uint64_t>(actual.Value(r, k)), std::bit_cast<uint64_t>(expected.Value(r, k)))
                << at;
        }
}

TEST_F(DelimitedText, InPlaceCutsGiveTheReadersCells) {
    for (const DelimitedCase& c : kDelimitedCases) {
        const std::string path = Write(c.text);
        dset::ColumnGrid byReader;
        ASSERT_EQ(Cut(path, c.naText, byReader, false, 1, 1), 0) << c.label;
        // One share, then a share from almost every line on.
        dset::ColumnGrid whole, shared;
        ASSERT_EQ(Cut(path, c.naText, whole, true, 1, 1), 0) << c.label;
        ASSERT_EQ(Cut(path, c.naText, shared, true, 8, 1), 0) << c.label;
        ExpectSameCells(byReader, whole, std::string(c.label) + ", one thread");
        ExpectSameCells(byReader, shared, std::string(c.label) + ", eight threads");
        // The texts undone in place are the reader's copy of the file's
        // pages: the file itself keeps its quotes.
        std::ifstream file(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), c.text) << c.label;
    }
}

TEST_F(DelimitedText, LeanCutsKeepTheCellsAndTheTextsATableNeeds) {
    for (const DelimitedCase& c : kDelimitedCases) {
        const std::string path = Write(c.text);
        dset::ColumnGrid byReader;
        ASSERT_EQ(Cut(path, c.naText, byReader, false, 1, 1), 0) << c.label;
        for (int threads : {1, 8}) {
            const std::string where = std::string(c.label) + ", " + std::to_string(threads) + " threads";
            dset::ColumnGrid lean;
            ASSERT_EQ(Cut(path, c.naText, lean, true, threads, 1, true), 0) << where;
            ExpectSameCells(byReader, lean, where);
            // The table from the lean cells is the one from all the cells,
            // or none when it needs a text the lean cut let go.
            dset::ColumnGrid full;
            ASSERT_EQ(Cut(path, c.naText, full, true, threads, 1), 0) << where;
            TextReadSpec leanSpec, fullSpec;
            leanSpec.Reset(kDsFormatText);
            fullSpec.Reset(kDsFormatText);
            dset::Table fromLean, fromFull;
            ASSERT_TRUE(dset::TableFromGrid(full, fullSpec, fromFull)) << where;
            if (!dset::TableFromGrid(lean, leanSpec, fromLean)) {
                EXPECT_TRUE(fromLean.columns.empty()) << where;
                // Only a table that takes the text of a number: a header
                // line's, or that of a column of texts or written dates.
                const size_t headers = static_cast<size_t>(fullSpec.HeaderLines());
                bool takesNumberText = false;
                for (size_t k = 0; k < byReader.Width(); ++k)
                    for (size_t r = 0; r < byReader.Rows(); ++r)
                        if (byReader.Numeric(r, k) && !byReader.Empty(r, k) &&
                            (r < headers || fromFull.columns[k].format.type != kDsElemNumber))
                            takesNumberText = true;
                EXPECT_TRUE(takesNumberText) << where;
                continue;
            }
            ASSERT_EQ(fromLean.rows, fromFull.rows) << where;
            ASSERT_EQ(fromLean.columns.size(), fromFull.columns.size()) << where;
            for (size_t k = 0; k < fromFull.columns.size(); ++k) {
                const dset::Column& a = fromLean.columns[k];
                const dset::Column& b = fromFull.columns[k];
                EXPECT_EQ(a.name, b.name) << where;
                EXPECT_EQ(a.format.type, b.format.type) << where << ", column " << k;
                EXPECT_EQ(a.texts, b.texts) << where << ", column " << k;
                ASSERT_EQ(a.numbers.size(), b.numbers.size()) << where;
                for (size_t r = 0; r < a.numbers.size(); ++r)
                    EXPECT_EQ(std::bit_cast<uint64_t>(a.numbers[r]), std::bit_cast<uint64_t>(b.numbers[r]))
                        << where << ", column " << k << ", row " << r;
            }
        }
    }
}

TEST_F(DelimitedText, AColumnOfNumbersAndTextsIsCutAgainKeepingEveryText) {
    // The text comes in the last lines, in the last thread's share.
    const std::string path = Write(LateOddCells(true));
    for (int threads : {1, 8}) {
        dset::ColumnGrid grid;
        ASSERT_EQ(Cut(path, "", grid, true, threads, 1, true), 0);
        EXPECT_FALSE(grid.Lean()) << threads << " threads";
        for (size_t k = 0; k < grid.Width(); ++k)
            for (size_t r = 0; r < grid.Rows(); ++r) ASSERT_TRUE(grid.TextKept(r, k)) << r << ", " << k;
    }
}

TEST_F(DelimitedText, AQuoteThatNeverClosesFailsAsTheReaderFails) {
    // The quote opened in line 2 takes the rest of the file.
    const std::string path = Write("a,b\n1,\"open\n2,3\n4,5\n");
    dset::ColumnGrid byReader, shared;
    ForeignFileOptions options{ForeignFileOptions::NoReset()};
    options.targetType = kTypeMatrix;
    options.comma = 1;
    const int expected = dset::CutDelimitedText(path, options, "", byReader, false, 1, 1);
    EXPECT_NE(expected, 0);
    // The in-place road hands the file to the reader, which reports it.
    bool cutInPlace = true;
    EXPECT_EQ(dset::CutDelimitedText(path, options, "", shared, true, 8, 1, &cutInPlace), expected);
    EXPECT_FALSE(cutInPlace);
}

TEST_F(DelimitedText, ANulByteInAnyShareLeavesTheFileToTheReader) {
    // The NUL lies in the last share, far from the first thread's.
    std::string text = ManyLines();
    text.insert(text.size() - 20, 1, '\0');
    const std::string path = Write(text);
    ForeignFileOptions options{ForeignFileOptions::NoReset()};
    options.targetType = kTypeMatrix;
    options.rectangular = 1;
    options.comma = 1;
    dset::ColumnGrid byReader, shared;
    const int expected = dset::CutDelimitedText(path, options, "", byReader, false, 1, 1);
    bool cutInPlace = true;
    EXPECT_EQ(dset::CutDelimitedText(path, options, "", shared, true, 8, 1, &cutInPlace), expected);
    EXPECT_FALSE(cutInPlace);
    ExpectSameCells(byReader, shared, "a NUL byte");
}

// The quick read of plain decimals gives from_chars' double to the bit and
// stops where it stops, on the texts either side of where the quick read
// gives up (2^53, 19 digits, 10^22, signs, points and exponents without
// digits) and on numbers printed every way at random: each alone, where
// the read cannot look eight bytes ahead, and followed by more of a line,
// where it reads its digits a word at a time.
TEST(DecimalNumberTest, ReadsAsFromCharsToTheBit) {
    std::vector<std::string> texts = {
        "0", "-0", "-0.0", "007", "1.", ".5", "-.5", "1.e5", "+1", "-", "e5", "1e", "1e+", "1e-x", "1E5",
        "1.5e-3,", "2.5E+22", "1e22", "1e23", "1e-22", "1e-23", "0.1234567891", "-1.234567891e-05",
        "9007199254740992", "9007199254740993", "9007199254740993e-3", "1234567890123456789",
        "12345678901234567890", "0.0000000000000000000001", "0.00000000000000000000001", "1e0001", "1e00001",
        "5e-324", "1e-400", "1e400", "inf", "nan", "3.14 ", "2.5\n", "1e5e5", "--1", "1..2",
        "12345678", "1234567/", "1234567:", "-0.12345678,9", "99999999999.99999999", "0.000000001234567891e-5"};
    std::mt19937_64 random(154);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-30, 30), precision(1, 17), form(0, 2);
    char buffer[64];
    for (int i = 0; i < 200000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, exponent(random));
        const char* format = form(random) == 0 ? "%.*g" : form(random) == 1 ? "%.*e" : "%.*f";
        std::snprintf(buffer, sizeof buffer, format, precision(random), x);
        texts.emplace_back(buffer);
    }
    int quick = 0;
    const size_t given = texts.size();
    for (size_t k = 0; k < given; ++k) {
        texts.push_back(texts[k] + ",9876543210");
        texts.push_back(texts[k] + "\n-0.25,7");
    }
    for (const std::string& text : texts) {
        const char* begin = text.data();
        const char* end = begin + text.size();
        double expected = 0.125, read = 0.125, quickValue = 0;
        const auto want = std::from_chars(begin, end, expected);
        const auto got = dset::ReadDecimal(begin, end, read);
        ASSERT_EQ(got.ec, want.ec) << text;
        ASSERT_EQ(got.ptr - begin, want.ptr - begin) << text;
        if (want.ec == std::errc()) {
            ASSERT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(expected)) << text;
        }
        const char* stop = nullptr;
        quick += dset::decimal_detail::QuickDecimal(begin, end, &quickValue, &stop) ? 1 : 0;
    }
    // The quick read takes most of them, or the comparison above says little.
    EXPECT_GT(quick, static_cast<int>(texts.size()) / 2);
}

}  // namespace
