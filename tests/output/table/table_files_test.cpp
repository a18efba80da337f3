// Tables leaving the program: the fixed-width text rendering (against a
// golden file written from the layout rules by hand) and table files with
// their options, checked by independent readers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/wait.h>
#include <string>

#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "core/text/cell_ranges.h"
#include "output/table/dense_table.h"
#include "support/scoped_home.h"
#include "support/build_paths.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Text(TextObject* text) {
    std::string s(text->Text(), text->Length());
    delete text;
    std::string out;
    for (char c : s)
        if (c != '\r') out.push_back(c);
    return out;
}

class TableFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// An estimation-style output table: the sample header with its rule, a
// header row with borders, a merged run, right-justified numbers, a partial
// double rule and a row hidden from text.
DenseTable* SampleTable() {
    auto* table = new DenseTable(3, 9, 100, 0);
    table->SetTitle(vstring("Results"));
    int row = 0;
    table->AddSampleHeader(vstring("1990 1999"), 10, row, 1);
    // The date line carries the clock; a fixed one keeps the golden file.
    table->SetTextAndFlags(0, 0, vstring("Date: 12/15/26   Time: 12:00"), 0);
    table->SetTextAndFlags(0, 4, vstring("Variable"), 0);
    table->SetTextChars(1, 4, "Coef");
    table->SetTextChars(2, 4, "Std.");
    table->SetJustification(1, 4, 1, 4, kCellJustifyRight, 1);
    table->SetJustification(2, 4, 2, 4, kCellJustifyCentre, 1);
    table->SetLines(0, 4, 2, 4, 0x4000 | 0x2000, 0, 0);
    table->SetHeaderRow(4);
    table->SetTextAndFlags(0, 5, vstring("C"), 0);
    table->SetTextChars(1, 5, "both");
    table->MergeCells(1, 2, 1, 5);
    table->SetJustification(1, 5, 1, 5, kCellJustifyCentre, 1);
    table->SetTextAndFlags(0, 6, vstring("X"), 0);
    table->SetTextChars(1, 6, "0.250");
    table->SetTextChars(2, 6, "0.125");
    table->SetJustification(1, 6, 2, 6, kCellJustifyRight, 1);
    table->SetRowLine(7, 1, 2);
    table->SetTextChars(0, 8, "not in text");
    table->SetRowStyle(8, kRowHiddenInText);
    return table;
}

TEST_F(TableFilesTest, SampleTablePrintsAsItsGoldenText) {
    std::unique_ptr<DenseTable> table(SampleTable());
    ASSERT_EQ(table->GetRowCount(), 9) << "the sample header takes rows 0 to 3";
    const std::string golden = ReadFile(CheckoutPath("tests/output/table/golden/sample_table.txt"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Text(table->ToText(-1, -1, -1, -1, 0)), golden);
}

TEST_F(TableFilesTest, TextWithoutTitleStartsWithTheRuleAndEndsOnOne) {
    DenseTable table(2, 2, 50, 0);
    table.SetTextAndFlags(0, 0, vstring("a"), 0);
    table.SetRowRule(1);
    EXPECT_EQ(Text(table.ToText(-1, -1, -1, -1, 0)), "==========\na\n==========\n");
}

// A column is laid out as wide as its widest text: numbers longer than
// their columns keep a blank before them and lose no digit, and the shorter
// numbers below them end on the same last digit (right-justified); a
// centred text is centred in the column's new width. Worked by hand: column
// 1 must start its "-0.0581" one blank after the "2" that ends at 5, so it
// ends at 13 and is 8 wide; column 2 likewise ends at 21, column 3 at 28.
TEST_F(TableFilesTest, ColumnsAreAsWideAsTheirWidestTextAndKeepTheirJustification) {
    DenseTable table(4, 3, 50, 0);
    const char* full[] = {"2", "-0.0581", "-0.0331", "1.5800"};
    const char* shortNumbers[] = {"1", "0.1", "0.2", "0.3"};
    for (int c = 0; c < 4; ++c) {
        table.SetTextChars(c, 0, full[c]);
        table.SetTextChars(c, 1, shortNumbers[c]);
        table.SetJustification(c, 0, c, 1, kCellJustifyRight, 1);
    }
    table.SetTextChars(0, 2, "label");
    table.SetTextChars(1, 2, "  Mean");
    table.SetJustification(1, 2, 1, 2, kCellJustifyCentre, 1);
    EXPECT_EQ(Text(table.ToText(-1, -1, -1, -1, 0)),
              "============================\n"
              "    2 -0.0581 -0.0331 1.5800\n"
              "    1     0.1     0.2    0.3\n"
              "label   Mean\n"
              "============================\n");
}

// A text may run over the empty cells after it (a heading over the
// table); one that runs into the next text of its row moves that column
// on, in every row, and the leading blanks of that text still place it
// after the overflow rather than erasing it (the roots row of an equation:
// ".01-.87i" once lost its "7i"). By hand: column 1's "   .01+.87i" must
// start its first digit at 12, one after ".01-.87i" ends at 11, so column 1
// starts at 9, four blanks after column 0; the centred "  x" of column 2
// then needs its column widened by twice the four it lacks.
TEST_F(TableFilesTest, OverflowingTextsMoveTheNextColumnInEveryRow) {
    DenseTable table(3, 3, 50, 0);
    table.SetTextChars(0, 0, "   .01-.87i");
    table.SetTextChars(1, 0, "   .01+.87i");
    table.SetTextChars(2, 0, "  x");
    table.SetTextChars(0, 1, "abcdefg");
    table.SetTextChars(1, 1, "       h");
    table.SetTextChars(0, 2, "a heading that runs over the empty cells");
    table.SetJustification(0, 0, 2, 2, kCellJustifyCentre, 1);
    EXPECT_EQ(Text(table.ToText(-1, -1, -1, -1, 0)),
              "===========================\n"
              "   .01-.87i .01+.87i x\n"
              "abcdefg         h\n"
              "a heading that runs over the empty cells\n"
              "===========================\n");
}

// A range of columns, with the labels of column 0 and the heading row, is
// as wide as those columns: its rules do not run on over the columns left
// out (a block of a wide sheet on an 80-column terminal once carried the
// rule of the whole sheet, and wrapped).
TEST_F(TableFilesTest, ARangeOfColumnsIsAsWideAsItsOwnColumns) {
    DenseTable table(4, 3, 50, 0);
    table.SetHeaderRow(0);
    const char* heading[] = {"obs", "A", "B", "C"};
    const char* values[] = {"row", "7", "8", "9"};
    for (int c = 0; c < 4; ++c) {
        table.SetTextChars(c, 0, heading[c]);
        table.SetTextChars(c, 1, values[c]);
    }
    const std::string text = Text(table.ToText(2, 2, 1, 1, 1));
    EXPECT_EQ(text.substr(0, text.find('\n')), std::string(10, '=')) << text;
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), std::string(10, '=') + "\n") << text;
    for (const char* shown : {"obs", "B", "row", "8"}) EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    for (const char* left : {"A", "C", "7", "9"}) EXPECT_EQ(text.find(left), std::string::npos) << left << "\n" << text;
}

TEST_F(TableFilesTest, SaveOptionsAreCheckedBeforeAnythingIsWritten) {
    ScopedHome home;
    DenseSheet table(3, 3, 100, 0);
    table.SetTextChars(0, 0, "x");
    struct Case {
        const char* option;
        int code;
    } cases[] = {
        {"T=XLS", kErrorInvalidFileType}, {"S=4", kErrorScaleRange},    {"S=201", kErrorScaleRange},
        {"S=abc", kErrorInvalidScale},    {"Q", kErrorInvalidSaveOption}, {"R=Z99", kErrorInvalidCellRange},
    };
    const std::string path = home.Path("bad");
    for (const Case& c : cases) {
        ClearError();
        vstring options[2] = {vstring(c.option), vstring()};
        EXPECT_EQ(table.SaveToFile(options, 2, vstring(path.c_str())), 0) << c.option;
        EXPECT_EQ(CurrentError().code, c.code) << c.option;
        EXPECT_TRUE(ReadFile(path + ".csv").empty());
    }
    ClearError();
    vstring none[1];
    EXPECT_EQ(table.SaveToFile(none, 1, vstring()), 0);
    EXPECT_EQ(CurrentError().code, kErrorTableFileNameMissing);
    // The bounds of the scale are accepted.
    for (const char* scale : {"S=5", "S=200"}) {
        ClearError();
        vstring options[2] = {vstring(scale), vstring()};
        EXPECT_EQ(table.SaveToFile(options, 2, vstring(path.c_str())), 1) << scale;
    }
}

// The file gets the type's extension; the HTML passes tidy without errors.
TEST_F(TableFilesTest, HtmlFilePassesTidy) {
    ScopedHome home;
    std::unique_ptr<DenseTable> table(SampleTable());
    table->SetTextChars(0, 6, "a < b & \"c\" \xE9");
    vstring options[2] = {vstring("T=HTML"), vstring()};
    ASSERT_EQ(table->SaveToFile(options, 2, vstring(home.Path("OUT").c_str())), 1);
    const std::string html = ReadFile(home.Path("out.htm"));
    ASSERT_FALSE(html.empty());
    EXPECT_NE(html.find("a &lt; b &amp; \"c\" &#233;"), std::string::npos);
    if (std::system("command -v tidy > /dev/null 2>&1") != 0) GTEST_SKIP() << "tidy is not installed";
    const std::string command = "tidy -e -q " + home.Path("out.htm") + " > " + home.Path("tidy.txt") + " 2>&1";
    const int status = std::system(command.c_str());
    // tidy exits with 2 when it finds errors, 1 for warnings alone.
    EXPECT_LT(WEXITSTATUS(status), 2) << ReadFile(home.Path("tidy.txt"));
}

// An independent RTF reader gets the cells back, escapes included:
// LibreOffice's converter when installed, else unrtf.
TEST_F(TableFilesTest, RtfFileReadsBackAsItsCells) {
    ScopedHome home;
    std::unique_ptr<DenseTable> table(SampleTable());
    table->SetTextChars(0, 6, "a\\b {c} caf\xE9");
    vstring options[2] = {vstring("T=RTF"), vstring()};
    ASSERT_EQ(table->SaveToFile(options, 2, vstring(home.Path("out").c_str())), 1);
    std::string command;
    std::string converted;
    if (std::system("command -v soffice > /dev/null 2>&1") == 0) {
        command = "cd " + home.Root() + " && soffice --headless --convert-to txt:Text out.rtf > /dev/null 2>&1";
        converted = home.Path("out.txt");
    } else if (std::system("command -v unrtf > /dev/null 2>&1") == 0) {
        command = "unrtf --text " + home.Path("out.rtf") + " > " + home.Path("out.txt") + " 2>/dev/null";
        converted = home.Path("out.txt");
    } else {
        GTEST_SKIP() << "neither LibreOffice (soffice) nor unrtf is installed";
    }
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = ReadFile(converted);
    for (const char* cell : {"Variable", "Coef", "Std.", "both", "0.250", "0.125"})
        EXPECT_NE(text.find(cell), std::string::npos) << cell << "\n" << text;
    EXPECT_NE(text.find("a\\b {c} caf"), std::string::npos) << text;
    // LibreOffice writes UTF-8, unrtf the Latin-1 byte.
    EXPECT_TRUE(text.find("caf\xC3\xA9") != std::string::npos || text.find("caf\xE9") != std::string::npos) << text;
    EXPECT_EQ(text.find("not in text"), std::string::npos) << text;
}

TEST_F(TableFilesTest, RangeOptionSavesTheBlockOnly) {
    ScopedHome home;
    DenseSheet table(3, 3, 100, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) table.SetTextChars(c, r, (ColumnLetters(c).c_str() + std::to_string(r + 1)).c_str());
    vstring options[3] = {vstring("t=txt"), vstring("r=b2:c3"), vstring()};
    ASSERT_EQ(table.SaveToFile(options, 3, vstring(home.Path("part").c_str())), 1);
    EXPECT_EQ(ReadFile(home.Path("part.txt")), "B2\tC2\r\nB3\tC3\r\n");
}

TEST_F(TableFilesTest, CellReferencesAndRanges) {
    struct Case {
        const char* o1;
        const char* o2;
        int ok;
        int range[4];
    } cases[] = {
        {"B", nullptr, 1, {1, -1, 1, -1}},
        {"B:D", nullptr, 1, {1, -1, 3, -1}},
        {"3:5", nullptr, 1, {-1, 2, -1, 4}},
        {"C5:A1", nullptr, 1, {0, 0, 2, 4}},
        {"R2C3", nullptr, 1, {2, 1, 2, 1}},
        {"R1C1:R2C3", nullptr, 1, {0, 0, 2, 1}},
        {"3", nullptr, 1, {-1, 2, -1, 2}},
        {"2", "C", 1, {2, 1, 2, 1}},
        {"A01", nullptr, 0, {}},
        {"A 1", nullptr, 0, {}},
        {"1A", nullptr, 0, {}},
        {"AA10", nullptr, 1, {26, 9, 26, 9}},
        // Row and column numbers past an int are references no table has.
        {"R99999999999C1", nullptr, 0, {}},
        {"R1C99999999999", nullptr, 0, {}},
        {"R1C1:R99999999999C1", nullptr, 0, {}},
        {"A2147483648", nullptr, 0, {}},
        {"A2147483647", nullptr, 1, {0, 2147483646, 0, 2147483646}},
        {"99999999999", nullptr, 0, {}},
        {"99999999999", "C", 0, {}},
    };
    for (const Case& c : cases) {
        ClearError();
        vstring options[2] = {vstring(c.o1), vstring(c.o2 ? c.o2 : "")};
        int range[4];
        EXPECT_EQ(ParseCellRange(options, c.o2 ? 2 : 1, range, 0), c.ok) << c.o1;
        if (!c.ok) {
            EXPECT_EQ(CurrentError().code, kErrorInvalidCellRange) << c.o1;
            continue;
        }
        for (int i = 0; i < 4; ++i) EXPECT_EQ(range[i], c.range[i]) << c.o1 << " part " << i;
    }
}

}  // namespace
