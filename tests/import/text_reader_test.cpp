// READ of text files into groups, compared with pandas.read_csv of the
// same bytes with the matching options; the cell reader's own edge cases;
// WRITE then READ.
#include <cmath>
#include <limits>

#include "import/ascii_file.h"
#include "import/foreign_file.h"
#include "import/foreign_file_options.h"
#include "import_fixture.h"

namespace {

struct TextCase {
    const char* name;
    const char* contents;
    const char* options;  // READ's option list
    const char* names;
    std::vector<double> a;  // the first series read, A
    std::vector<double> b;  // the second, B
};

// Expected: /usr/bin/python3 -c 'import io,pandas as pd; print(pd.read_csv(io.StringIO(TEXT), **KW))'
// with TEXT the contents and KW as given at each row (pandas 1.5.3).
const TextCase kTextCases[] = {
    // KW {}
    {"lf", "a,b\n1,2\n3,4\n", "", "2", {1, 3}, {2, 4}},
    // KW {}
    {"crlf", "a,b\r\n1,2\r\n3,4\r\n", "", "2", {1, 3}, {2, 4}},
    // KW lineterminator='\r'
    {"cr", "a,b\r1,2\r3,4\r", "", "2", {1, 3}, {2, 4}},
    // KW comment='#'
    {"comment", "a,b\n#note\n1,2\n#x,y\n3,4\n", "comment=#", "2", {1, 3}, {2, 4}},
    // KW sep=r'\s+' (the pre-scan finds the blank and takes runs of them as one)
    {"mult", "a  b\n1   2\n  3 4\n", "", "2", {1, 3}, {2, 4}},
    // KW skiprows=2, usecols=[1,2]
    {"rect", "junk\njunk\nid,a,b\nr1,1,2\nr2,3,4\n", "skiprow=2,skipcol=1", "2", {1, 3}, {2, 4}},
    // KW sep='\t', converters: s -> -float(s.strip('()').replace(',','')) for (..)
    {"negparen", "a\tb\n(1,234)\t5\n7\t(8)\n", "d=t,negparen,allowcomma", "2", {-1234, 7}, {5, -8}},
    // KW converters: s -> float(s.strip('$'))
    {"currency", "a,b\n$12,3\n4,$5.5\n", "currency=$", "2", {12, 4}, {3, 5.5}},
    // KW converters: s -> float(s.replace('D','E').replace('d','E'))
    {"dexp", "a,b\n1.5D3,2d-1\n3,4\n", "", "2", {1500, 3}, {0.2, 4}},
    // KW na_values=['.']
    {"natext", "a,b\n1,.\n.,4\nNA,5\n", "na=.", "2", {1, NA, NA}, {NA, 4, 5}},
};

class TextReaderTest : public ImportTest {};

TEST_F(TextReaderTest, ReadsLikePandas) {
    for (const TextCase& c : kTextCases) {
        ASSERT_EQ(Run("WFCREATE U 3"), 0);
        const std::string path = Write(std::string(c.name) + ".txt", c.contents);
        const std::string options = *c.options ? std::string("(") + c.options + ")" : "";
        ASSERT_EQ(Run("READ" + options + " \"" + path + "\" " + c.names), 0) << c.name << ": " << message;
        std::vector<double> a = c.a, b = c.b;
        a.resize(3, NA);
        b.resize(3, NA);
        ExpectValues(Values("A"), a, std::string(c.name) + " A");
        ExpectValues(Values("B"), b, std::string(c.name) + " B");
        Run("WFCLOSE(NOERR)");
    }
}

// Expected: pd.read_csv(io.StringIO('s,x\n"a""b",1\n"c,d",2\n')) gives
// s = ['a"b', 'c,d'] and x = [1, 2].
TEST_F(TextReaderTest, QuotedTextsIntoAnAlphaSeries) {
    ASSERT_EQ(Run("WFCREATE U 2"), 0);
    const std::string path = Write("q.csv", "s,x\n\"a\"\"b\",1\n\"c,d\",2\n");
    ASSERT_EQ(Run("READ \"" + path + "\" s $ x"), 0) << message;
    EXPECT_EQ(Texts("S"), (std::vector<std::string>{"a\"b", "c,d"}));
    ExpectValues(Values("X"), {1, 2}, "x");
}

// A quote that opens a cell holds line breaks, kept as the file has them;
// a quote inside a cell's text still ends at its line, so the next line
// keeps its cells.
// Expected: pd.read_csv(io.StringIO(TEXT)) of each TEXT below:
//   s ['first\nsecond', 'plain', 'a "q"\r\nb, c'], x [1, 2, 3] (the break after q is CR LF);
//   'n,x\n5" pipe,1\n2,3\n': the second row n 2, x 3.
TEST_F(TextReaderTest, QuotedLineBreaksStayInTheirCell) {
    ASSERT_EQ(Run("WFCREATE U 3"), 0);
    const std::string path = Write("multi.csv", "s,x\n\"first\nsecond\",1\n\"plain\",2\n\"a \"\"q\"\"\r\nb, c\",3\n");
    ASSERT_EQ(Run("READ \"" + path + "\" s $ x"), 0) << message;
    EXPECT_EQ(Texts("S"), (std::vector<std::string>{"first\nsecond", "plain", "a \"q\"\r\nb, c"}));
    ExpectValues(Values("X"), {1, 2, 3}, "x");
    const std::string inch = Write("inch.csv", "n,x\n5\" pipe,1\n2,3\n");
    ASSERT_EQ(Run("READ \"" + inch + "\" n x"), 0) << message;
    EXPECT_EQ(Values("N")[1], 2);
    EXPECT_EQ(Values("X")[1], 3);
}

// A quote that opens a cell and never closes would take the rest of the
// file into one text: error 102 with the line it opened in, as pandas
// refuses the file ("EOF inside string starting at row 1").
TEST_F(TextReaderTest, QuoteOpenToTheEndIsAnError) {
    ASSERT_EQ(Run("WFCREATE U 3"), 0);
    const std::string path = Write("open.csv", "n,s\n1,\"never closed\n2,lost\n");
    EXPECT_EQ(Run("READ \"" + path + "\" n s $"), kErrorUnmatchedQuotes);
    EXPECT_NE(message.find("Unmatched quotes (the quote opened in line 2 does not close)"), std::string::npos) << message;
    // Without a line break after it the quote only ends with the file.
    const std::string last = Write("last.csv", "n,s\n1,\"end");
    ASSERT_EQ(Run("READ \"" + last + "\" n s $"), 0) << message;
    EXPECT_EQ(Texts("S")[0], "end");
}

TEST_F(TextReaderTest, CellEdgeCases) {
    struct Case {
        const char* contents;
        const char* options;
        std::vector<double> a;
        std::vector<double> b;
    };
    const Case cases[] = {
        // A lone CR followed by text starts that text on the next line.
        {"1 2\r3 4", "nonames", {1, 3}, {2, 4}},
        // 1,,2: three cells, the empty middle one not stored.
        {"1,,2\n5,6,7\n", "nonames", {1, 5}, {NA, 6}},
        // Without the rectangle, line ends are delimiters: cells flow across lines.
        {"1 2 3\n4\n", "nonames,norect", {1, 3}, {2, 4}},
        // "x"y reads xy: a number text after the quotes end.
        {"\"1\"2,3\n", "nonames", {12}, {3}},
        // A comment character inside a line is an ordinary character (a text here).
        {"1,2#\n3,4\n", "nonames,comment=#", {1, 3}, {NA, 4}},
        // With drop strings the text leaves its column to the next cell.
        {"1,x,2\n3,4\n", "nonames,dropstrings", {1, 3}, {2, 4}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run("WFCREATE U 2"), 0);
        const std::string path = Write("e.txt", c.contents);
        ASSERT_EQ(Run(std::string("READ(") + c.options + ") \"" + path + "\" a b"), 0) << c.contents << message;
        std::vector<double> a = c.a, b = c.b;
        a.resize(2, NA);
        b.resize(2, NA);
        ExpectValues(Values("A"), a, c.contents);
        ExpectValues(Values("B"), b, c.contents);
        Run("WFCLOSE(NOERR)");
    }
}

TEST_F(TextReaderTest, PreScanChoosesOneDelimiter) {
    struct Case {
        const char* contents;
        int comma, tab, space, manyAsOne;
    };
    const Case cases[] = {
        {"1\t2,3 4\n", 1, 0, 0, 0},
        {"1\t2 3\n", 0, 1, 0, 0},
        {"1 2\n", 0, 0, 1, 1},
        {"", 0, 0, 0, 0},  // a file of 0 bytes sets none
    };
    for (const Case& c : cases) {
        ForeignFileOptions options(ForeignFileOptions::NoReset{});
        const std::string path = Write("scan.txt", c.contents);
        ScanTextFileDelimiters(options, path);
        EXPECT_EQ(options.comma, c.comma) << c.contents;
        EXPECT_EQ(options.tab, c.tab) << c.contents;
        EXPECT_EQ(options.space, c.space) << c.contents;
        EXPECT_EQ(options.manyAsOne, c.manyAsOne) << c.contents;
        EXPECT_EQ(options.preview, c.contents);
    }
}

// WRITE keeps every double (the %.12g form only when it reads back the
// same) and every text, quotes doubled; READ gives them back.
TEST_F(TextReaderTest, WriteThenReadGivesBackTheSameValues) {
    ASSERT_EQ(Run("WFCREATE U 4"), 0);
    series* x = new series("X", 1, 1, kSeriesStored);
    const double values[4] = {0.1 + 0.2, 1.0 / 3.0, -2.5e-300, 123456789012345.0};
    for (int k = 0; k < 4; ++k) x->SetValue(k, values[k]);
    ASSERT_EQ(Run("ALPHA S"), 0);
    Series("S")->SetText(0, "say \"hi\"", 1);
    Series("S")->SetText(1, "a,b", 1);
    const std::string path = PathOf("back.csv");
    ASSERT_EQ(Run("WRITE(d=c) \"" + path + "\" x s"), 0) << message;
    const std::string firstRows = "\"X\",\"S\"\n0.30000000000000004,\"say \"\"hi\"\"\"\n";
    EXPECT_EQ(Read("back.csv").substr(0, firstRows.size()), firstRows);
    ASSERT_EQ(Run("READ \"" + path + "\" y t $"), 0) << message;
    ExpectValues(Values("Y"), std::vector<double>(values, values + 4), "y");
    EXPECT_EQ(Texts("T")[0], "say \"hi\"");
    EXPECT_EQ(Texts("T")[1], "a,b");
}

TEST(FormatRoundTripNumber, TakesTwelveDigitsOnlyWhenTheyReadBack) {
    EXPECT_EQ(FormatRoundTripNumber(0.25), "0.25");
    EXPECT_EQ(FormatRoundTripNumber(1e20), "1e+20");
    EXPECT_EQ(FormatRoundTripNumber(0.1 + 0.2), "0.30000000000000004");
    const double third = 1.0 / 3.0;
    EXPECT_EQ(std::strtod(FormatRoundTripNumber(third).c_str(), nullptr), third);
}

}  // namespace
