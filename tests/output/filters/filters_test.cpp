// The output filters: what each writes of a table, and that the files are
// read by independent readers as the same cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/filters/html_filter.h"
#include "output/filters/output_filter.h"
#include "output/filters/rtf_filter.h"
#include "output/filters/spool.h"
#include "output/table/dense_table.h"
#include "support/scoped_home.h"
#include "support/build_paths.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Contents(const RamSpool& spool) { return std::string(spool.Bytes(), static_cast<size_t>(spool.Length())); }

// The whole document of one table through a filter of the kind, in memory.
std::string Document(int kind, Table& table, TableWriteRequest request) {
    std::unique_ptr<OutputFilter> filter(CreateOutputFilter(kind));
    RamSpool spool(2000);
    filter->WriteHeader(spool);
    filter->WriteTable(spool, table, request);
    filter->WriteTrailer(spool);
    return Contents(spool);
}

TableWriteRequest Block(int firstRow, int rows, int firstColumn, int columns) {
    TableWriteRequest request;
    request.firstRow = firstRow;
    request.rowCount = rows;
    request.firstColumn = firstColumn;
    request.columnCount = columns;
    return request;
}

class FilterTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(FilterTest, FactoryMakesTheFourKindsOnly) {
    const char* extensions[] = {"txt", "rtf", "html", "csv"};
    for (int kind = 1; kind <= 4; ++kind) {
        std::unique_ptr<OutputFilter> filter(CreateOutputFilter(kind));
        ASSERT_NE(filter, nullptr);
        EXPECT_STREQ(filter->GetExtension(), extensions[kind - 1]);
    }
    EXPECT_EQ(CreateOutputFilter(0), nullptr);
    EXPECT_EQ(CreateOutputFilter(5), nullptr);
}

// The expected file comes from Python's csv writer (data/csv_cells.py); the
// same script checks that its reader gives these cells back.
TEST_F(FilterTest, CsvFileReadsBackAsTheSameCells) {
    const char* cells[4][3] = {
        {"name", "a,b", "say \"x\", then"},
        {"\"q\"", "5\" pipe", "two\nlines"},
        {"plain", "", nullptr},
        {"\", \"", "x\r\ny", "  padded"},
    };
    DenseTable table(3, 4, 100, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            if (cells[r][c]) table.SetTextChars(c, r, cells[r][c]);
            else table.SetNumber(c, r, NA, CellFormatFromDigits(3));
        }
    TableWriteRequest request = Block(0, 4, 0, 3);
    request.naText = "NA";
    const std::string expected = ReadFile(CheckoutPath("tests/output/filters/data/csv_cells.csv"));
    ASSERT_FALSE(expected.empty());
    // In memory the document ends with one NUL; a file never gets one.
    EXPECT_EQ(Document(kFilterCsv, table, request), expected + std::string(1, '\0'));
}

TEST_F(FilterTest, MissingNumbersFollowTheTextOrTheDisplay) {
    DenseTable table(1, 1, 100, 0);
    table.SetNumber(0, 0, NA, CellFormatFromDigits(3));
    struct Case {
        const char* naText;
        int fullPrecision;
        const char* line;
    } cases[] = {{"NA", 0, "NA\r\n"}, {"-", 1, "-\r\n"}, {nullptr, 0, "NA\r\n"}, {nullptr, 1, "\r\n"}};
    for (const Case& c : cases) {
        TableWriteRequest request = Block(0, 1, 0, 1);
        request.naText = c.naText;
        request.fullPrecision = c.fullPrecision;
        EXPECT_EQ(Document(kFilterCsv, table, request), std::string(c.line) + '\0') << (c.naText ? c.naText : "null");
    }
}

// Hidden rows are skipped and do not count; a merged run writes its anchor's
// text and empty fields; rows asked for past the end are empty.
TEST_F(FilterTest, TextFilterWalksVisibleRowsAndMergedRuns) {
    DenseTable table(3, 3, 100, 0);
    table.SetTextChars(0, 0, "a");
    table.SetTextChars(0, 1, "hidden");
    table.SetRowStyle(1, kRowHidden);
    table.SetTextChars(0, 2, "run");
    table.MergeCells(0, 2, 0, 2);
    EXPECT_EQ(Document(kFilterText, table, Block(0, 3, 0, 3)), std::string("a\t\t\r\nrun\t\t\r\n\t\t\r\n") + '\0');
}

TEST_F(FilterTest, TextFilterPutsHeadingsInFrontOfAnInnerBlock) {
    DenseTable table(4, 7, 100, 1);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 4; ++c) table.SetTextChars(c, r, (std::string(1, static_cast<char>('a' + c)) + std::to_string(r)).c_str());
    TableWriteRequest request = Block(5, 2, 3, 1);
    request.includeHeaders = 1;
    EXPECT_EQ(Document(kFilterText, table, request), std::string("a0\td0\r\na5\td5\r\na6\td6\r\n") + '\0');
}

TEST_F(FilterTest, RtfEscapesReservedAndHighCharacters) {
    DenseTable table(1, 1, 100, 0);
    table.SetTextChars(0, 0, "a\\b{c}\xE9");
    const std::string rtf = Document(kFilterRtf, table, Block(0, 1, 0, 1));
    EXPECT_NE(rtf.find("{\\ul0 a\\\\b\\{c\\}\\'e9}\\cell"), std::string::npos) << rtf;
    // The braces of the document balance once the text's are escaped.
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{') ++depth;
        if (rtf[i] == '}') --depth;
        EXPECT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(rtf.back(), '\0');
}

// A rule row writes two table rows: 40 and 60 percent of the row height,
// exact, the double border in the first pass only.
TEST_F(FilterTest, RtfRuleRowTakesTwoPasses) {
    DenseTable table(1, 3, 100, 0);
    table.SetTextChars(0, 0, "x");
    table.SetRowRule(1);
    table.SetTextChars(0, 2, "y");
    const std::string rtf = Document(kFilterRtf, table, Block(0, 3, 0, 1));
    // Under the fixed measure: 10 tenths x 15 twips x 11 pixels / 10 = 165.
    EXPECT_NE(rtf.find("\\trrh-66"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\trrh-99"), std::string::npos);
    EXPECT_EQ(rtf.find("\\brdrdb"), rtf.rfind("\\brdrdb"));
}

TEST_F(FilterTest, RtfReopenedDocumentEndsWithOneBrace) {
    ScopedHome home;
    const std::string path = home.Path("out.rtf");
    RTFFilter filter;
    {
        DiskSpool spool(path.c_str(), "wb+");
        filter.WriteHeader(spool);
        filter.WriteLine(spool, vstring("first"));
        filter.WriteTrailer(spool);
    }
    {
        DiskSpool spool(path.c_str(), "rb+");
        ASSERT_TRUE(spool.IsOpen());
        filter.ReopenDocument(spool);
        spool.WriteChars("\r\n");
        filter.WriteLine(spool, vstring("second"));
        filter.WriteTrailer(spool);
    }
    const std::string rtf = ReadFile(path);
    EXPECT_NE(rtf.find("first"), std::string::npos);
    EXPECT_NE(rtf.find("second"), std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
}

TEST_F(FilterTest, HtmlEscapesAndKeepsBlanks) {
    struct Case {
        const char* text;
        bool leading, trailing;
        const char* html;
    } cases[] = {
        {"a < b & c", false, false, "a &lt; b &amp; c"},
        {"\xE9", false, false, "&#233;"},
        {"\x80", false, false, "&#8364;"},
        {"  x", true, false, "&nbsp;&nbsp;x"},
        {"x  ", false, true, "x&nbsp;&nbsp;"},
        {" a b ", true, true, "&nbsp;a b&nbsp;"},
    };
    for (const Case& c : cases) {
        RamSpool spool(0);
        EscapeHtmlText(spool, c.text, static_cast<int>(std::strlen(c.text)), c.leading, c.trailing);
        EXPECT_EQ(Contents(spool), c.html) << c.text;
    }
}

// Without a colour list every cell names bgcolor0 and ftcolor0, which no
// rule matches; a rule row gets no row of its own.
TEST_F(FilterTest, HtmlRuleRowIsDrawnByTheRowAbove) {
    DenseTable table(2, 3, 100, 0);
    table.SetTextChars(0, 0, "top");
    table.SetRowRule(1);
    table.SetTextChars(0, 2, "bottom");
    const std::string html = Document(kFilterHtml, table, Block(0, 3, 0, 2));
    size_t rows = 0;
    for (size_t at = html.find("<tr "); at != std::string::npos; at = html.find("<tr ", at + 1)) ++rows;
    EXPECT_EQ(rows, 2u);
    EXPECT_NE(html.find("top<hr class=\"width100 black\" size=\"2\">"), std::string::npos) << html;
    EXPECT_NE(html.find("bgcolor0 ftcolor0"), std::string::npos);
    EXPECT_NE(html.find("td.bgcolor {background-color:#000000}"), std::string::npos);
}

}  // namespace
