// The text-read option string: what a spec writes, what a string parses
// into, and strings that survive a parse and a write unchanged.
#include <gtest/gtest.h>

#include <string>

#include "import/dset/dset.h"
#include "import/text_read_spec.h"

namespace {

// Gives the tests a spec that writes its full option list. Reset leaves a spec unresolved, and
// such a spec writes only what the flags ask for; clearing the mark makes the writer put out the
// settings themselves. Tests change fields of this spec and compare the written string, parse
// strings over it and check the fields, or pass one spec's string to a second spec to see what
// survives.
TextReadSpec Resolved(int code) {
    TextReadSpec spec;
    spec.Reset(code);
    spec.unresolved = 0;
    return spec;
}

TEST(TextReadSpecTest, UnresolvedTextSpecWritesOnlyItsRequests) {
    TextReadSpec spec;
    spec.Reset(kDsFormatText);
    // Flags combine as bits: 6 is 2 for namepos=raw plus 4 for rawfields. Flag 1 asks for
    // undivided records, and without flags an unresolved spec writes nothing, which leaves each
    // choice to the library.
    EXPECT_STREQ(WriteTextReadSpec(spec, 6).c_str(), "namepos=raw, rawfields");
    EXPECT_STREQ(WriteTextReadSpec(spec, 1).c_str(), "fieldtype=undivided, emptylines=keep");
    EXPECT_STREQ(WriteTextReadSpec(spec, 0).c_str(), "");
}

TEST(TextReadSpecTest, ResolvedDefaultsWriteLineEndAndBadFieldItems) {
    // The whole string is compared, so the order of the items is fixed as well as their values.
    const TextReadSpec spec = Resolved(kDsFormatText);
    // Tab width 8, one line per record and quotes "both" write nothing.
    EXPECT_STREQ(WriteTextReadSpec(spec, 0).c_str(),
                 "ftype=ascii, rectype=crlf, fieldtype=delimited, eoltype=pad, badfield=NA");
}

TEST(TextReadSpecTest, WritesEachChoice) {
    struct Case {
        // Lambdas without captures convert to plain function pointers, so each case can carry its
        // own change to the spec.
        void (*set)(TextReadSpec&);
        const char* expected;
    };
    // Several fields take effect only together with another: header lines need HeaderGiven, the
    // custom delimiters need their two marks, and a name position of 0 needs names. Some choices
    // show as a missing item: lineEnd 1 drops eoltype, and fieldType 2 without a format text
    // writes no field type at all. Names are quoted only where they hold a blank.
    const Case cases[] = {
        {[](TextReadSpec& s) { s.tabWidth = 4; s.linesPerRecord = 2; },
         "ftype=ascii, rectype=crlf, reclines=2, tabwidth=4, fieldtype=delimited, eoltype=pad, badfield=NA"},
        {[](TextReadSpec& s) { s.fieldType = 2; s.quotes = 1; },
         "ftype=ascii, rectype=crlf, quotes=double, eoltype=pad, badfield=NA"},
        {[](TextReadSpec& s) {
             s.namesGiven = 1;
             s.names = {"a", "b c"};
             s.lineEnd = 1;
             s.badField = 0;
         },
         "ftype=ascii, rectype=crlf, fieldtype=delimited, names=(a,\"b c\"), badfield=error"},
        {[](TextReadSpec& s) {
             s.delimiterGiven = 1;
             s.customDelimiter = 1;
             s.customDelimiters = ";|";
             s.multipleAsOne = 1;
             s.HeaderGiven() = 1;
             s.HeaderLines() = 2;
             s.namePosition = 3;
         },
         "ftype=ascii, rectype=crlf, fieldtype=delimited, custom=\";|\", mult, colhead=2, namepos=last, "
         "eoltype=pad, badfield=NA"},
        {[](TextReadSpec& s) {
             s.HeaderGiven() = 1;
             s.HeaderLines() = 1;
             s.namePosition = 0;  // names only: written only with names given
             s.firstObservation = 3;
             s.lastObservation = 9;
         },
         "ftype=ascii, rectype=crlf, fieldtype=delimited, colhead=1, eoltype=pad, badfield=NA, firstobs=3, "
         "lastobs=9"},
        {[](TextReadSpec& s) { s.binary = 1; s.recordType = 1; s.recordLength = 12; s.floatFormat = 1; },
         "ftype=binary, endian=little, float=ibm, string=nullpad, rectype=fixed, reclen=12, eoltype=pad, "
         "badfield=NA"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new spec, so no change leaks into the next one.
        TextReadSpec spec = Resolved(kDsFormatText);
        c.set(spec);
        EXPECT_STREQ(WriteTextReadSpec(spec, 0).c_str(), c.expected);
    }
}

TEST(TextReadSpecTest, FixedWidthsCompressEqualNeighbours) {
    TextReadSpec spec = Resolved(kDsFormatText);
    // 3W10 expands to three widths of 10. The slash is kept as a mark on the column after it, here
    // index 4, so both lists always need the same length.
    ParseTextReadSpec(spec, "fieldtype=fixed, format=(W5,3W10 / W8)", 0);
    ASSERT_EQ(spec.columnWidths, (std::vector<int>{5, 10, 10, 10, 8}));
    EXPECT_EQ(spec.breakBefore, (std::vector<unsigned char>{0, 0, 0, 0, 1}));
    EXPECT_EQ(spec.widthsGiven, 1);
    // Writing folds the three equal widths back into 3W10 and turns the mark into a slash again.
    EXPECT_STREQ(WriteTextReadSpec(spec, 0).c_str(),
                 "ftype=ascii, rectype=crlf, fieldtype=fixed, format=(W5,3W10 / W8), eoltype=pad, badfield=NA");
    // With flag 1 the format key is ignored.
    TextReadSpec other = Resolved(kDsFormatText);
    other.fieldType = 1;
    ParseTextReadSpec(other, "format=(W5)", 1);
    EXPECT_TRUE(other.columnWidths.empty());
    // A list that breaks off keeps what came before.
    ParseTextReadSpec(other, "format=(2W3,X,W4)", 0);
    // 2W3 gives two widths of 3; X is not a width, so reading stops there and W4 is never reached.
    EXPECT_EQ(other.columnWidths, (std::vector<int>{3, 3}));
}

TEST(TextReadSpecTest, ParsesDelimitersEmptyLinesAndNumbers) {
    TextReadSpec spec = Resolved(kDsFormatText);
    // A value that is no known delimiter word is taken as the delimiter characters themselves.
    ParseTextReadSpec(spec, "delim=;", 0);
    EXPECT_EQ(spec.customDelimiter, 1);
    EXPECT_STREQ(spec.customDelimiters.c_str(), ";");
    EXPECT_EQ(spec.delimiterGiven, 1);
    // The same spec is parsed again, so a named delimiter has to undo the custom mark set just
    // before. The word is recognised in capitals too.
    ParseTextReadSpec(spec, "delim=TAB", 0);
    EXPECT_EQ(spec.customDelimiter, 0);
    EXPECT_EQ(spec.delimiterKind, 1);
    // The bare key means keep, so skipping is switched off.
    ParseTextReadSpec(spec, "emptylines", 0);
    EXPECT_EQ(spec.skipEmptyLines, 0);
    // The skip count drops the blanks, the dollar sign and the fraction: $1200.9 becomes 1200. An
    // unknown key does not stop the parse, and a tab width that is no number leaves the old 8.
    ParseTextReadSpec(spec, "emptylines=drop, skip= $1200.9 , unknown=3, tabwidth=x", 0);
    EXPECT_EQ(spec.skipEmptyLines, 1);
    EXPECT_EQ(spec.SkipCount(), 1200);
    EXPECT_EQ(spec.SkipGiven(), 1);
    EXPECT_EQ(spec.tabWidth, 8);
    EXPECT_EQ(spec.unresolved, 0);
}

// An explicit format survives a write and a parse with its language, so
// that the library sees it.
TEST(TextReadSpecTest, ExplicitFormatsSurviveARefresh) {
    struct Case {
        int binary;
        int kind;
        const char* key;
    };
    // The format language is carried by the key alone, and the key depends on the file type too:
    // kind 3 is rformat for text but nformat for binary.
    for (const Case& c : {Case{0, 1, "fformat="}, Case{0, 2, "cformat="}, Case{0, 3, "rformat="},
                          Case{1, 0, "format="}, Case{1, 3, "nformat="}}) {
        const int code = c.binary ? kDsFormatBinary : kDsFormatText;
        TextReadSpec spec = Resolved(code);
        spec.binary = c.binary;
        // An explicit format goes with field type 2 in a text file, while a binary file stays at
        // 0.
        spec.fieldType = c.binary ? 0 : 2;
        spec.formatKind = c.kind;
        spec.formatText = "x 1-5";
        const std::string written = WriteTextReadSpec(spec, 0).c_str();
        EXPECT_NE(written.find(c.key), std::string::npos) << written;
        TextReadSpec back = Resolved(code);
        back.binary = c.binary;
        ParseTextReadSpec(back, written.c_str(), 0);
        // If the kind were lost, the next write would use another key and the library would read
        // the format in the wrong language.
        EXPECT_EQ(back.formatKind, c.kind) << written;
        EXPECT_STREQ(back.formatText.c_str(), "x 1-5") << written;
        EXPECT_EQ(back.fieldType, c.binary ? 0 : 2) << written;
    }
}

TEST(TextReadSpecTest, FloatingPointChoiceSurvivesARefresh) {
    TextReadSpec spec = Resolved(kDsFormatBinary);
    spec.binary = 1;
    spec.floatFormat = 2;
    const std::string written = WriteTextReadSpec(spec, 0).c_str();
    TextReadSpec back = Resolved(kDsFormatBinary);
    ParseTextReadSpec(back, written.c_str(), 0);
    EXPECT_EQ(back.floatFormat, 2);
    // fpoint is accepted as a second spelling when parsing; the writer itself uses float.
    ParseTextReadSpec(back, "fpoint=ibm", 0);
    EXPECT_EQ(back.floatFormat, 1);
}

TEST(TextReadSpecTest, SpreadsheetAndHtmlItems) {
    TextReadSpec sheet = Resolved(kDsFormatExcelXml);
    sheet.rangeName = "My Range";
    sheet.HeaderGiven() = 1;
    sheet.HeaderLines() = 1;
    sheet.namePosition = 2;
    sheet.naText = ".";
    sheet.namesGiven = 1;
    sheet.names = {"a", "b c"};
    // A range name with a blank gets single quotes, while the NA text and the names get double
    // ones. No file or record type items are written for a workbook.
    EXPECT_STREQ(WriteTextReadSpec(sheet, 0).c_str(),
                 "range='My Range', colhead=1, namepos=first, na=\".\", names=(a, \"b c\")");
    // Turns the writer from the range name to the cell range, though the name is still set.
    sheet.rangeByName = 0;
    ASSERT_TRUE(sheet.cellRange.Parse("Data 1!B2:C9"));
    // Flag 1 drops colhead and namepos, although the header fields are still filled in.
    EXPECT_STREQ(WriteTextReadSpec(sheet, 1).c_str(), "range='Data 1'!$B$2:$C$9, na=\".\", names=(a, \"b c\")");

    TextReadSpec parsed = Resolved(kDsFormatExcel);
    ParseTextReadSpec(parsed, "range=Prices!$A$1:$C$5, colhead=1, na=\"-\"", 0);
    // The sheet part of the range also becomes the range name. The cells are zero-based, so row 5
    // is stored as 4.
    EXPECT_STREQ(parsed.rangeName.c_str(), "Prices");
    EXPECT_EQ(parsed.cellRange.lastRow, 4);
    EXPECT_EQ(parsed.HeaderLines(), 1);
    EXPECT_STREQ(parsed.naText.c_str(), "-");

    TextReadSpec html = Resolved(kDsFormatHtml);
    html.rangeName = "Table 2";
    // The count is written only when it is marked as given. For HTML the range name goes out under
    // the key table.
    html.SkipGiven() = 1;
    html.SkipCount() = 3;
    EXPECT_STREQ(WriteTextReadSpec(html, 4).c_str(), "table='Table 2', skip=3, rawfields");
}

TEST(TextReadSpecTest, LexerReadsQuotedAndGroupedValues) {
    struct Item {
        const char* key;
        const char* value;
    };
    // Commas inside quotes or parentheses do not end a value. Quotes are removed only when they
    // enclose the whole value: 'q'w keeps them because a letter follows. A key without an equals
    // sign gets an empty value, and outer blanks are trimmed.
    const char* text = " a=1 , b = \"x, y\" ,c='q'w, d=(1,(2)) ,e, f=  tail  ";
    const Item items[] = {{"a", "1"}, {"b", "x, y"}, {"c", "'q'w"}, {"d", "(1,(2))"}, {"e", ""}, {"f", "tail"}};
    size_t position = 0;
    std::string key, value;
    for (const Item& item : items) {
        // Each call moves the position on to the next pair. ASSERT ends the test at the first
        // miss, as later items would be compared with the wrong pairs.
        ASSERT_TRUE(NextOptionPair(key, value, text, position)) << item.key;
        EXPECT_EQ(key, item.key);
        EXPECT_EQ(value, item.value);
    }
    EXPECT_FALSE(NextOptionPair(key, value, text, position));
    position = 0;
    // A pair without a key is refused, even though a value follows.
    EXPECT_FALSE(NextOptionPair(key, value, ", =3", position));
}

// Strings the library may report, parsed and written back unchanged.
TEST(TextReadSpecTest, StringsRoundTrip) {
    struct Case {
        int code;
        const char* text;
    };
    // The texts have to be in the writer's own form, with its item order, quoting and folded
    // widths such as 2W3; another spelling would parse but come back changed.
    const Case cases[] = {
        {kDsFormatText, "ftype=ascii, rectype=crlf, fieldtype=delimited, eoltype=pad, badfield=NA"},
        {kDsFormatText, "ftype=ascii, rectype=crlf, skip=2, comment=\"#\", emptylines=keep, tabwidth=4, "
                        "fieldtype=delimited, quotes=single, na=\".\", delim=comma, colhead=1, namepos=first, "
                        "eoltype=pad, badfield=NA"},
        {kDsFormatText, "ftype=ascii, rectype=crlf, fieldtype=delimited, custom=\";\", mult, eoltype=pad, "
                        "badfield=NA, firstobs=2, lastobs=10"},
        {kDsFormatText, "ftype=ascii, rectype=fixed, reclen=40, fieldtype=undivided, eoltype=pad, badfield=NA"},
        {kDsFormatText, "ftype=ascii, rectype=streamed, recfields=3, fieldtype=delimited, delim=white, "
                        "eoltype=pad, badfield=NA"},
        {kDsFormatText, "ftype=ascii, rectype=crlf, fieldtype=fixed, format=(2W3 / W4,W5), colhead=2, "
                        "namepos=discard, eoltype=pad, badfield=NA"},
        {kDsFormatBinary, "ftype=binary, endian=big, float=msb, string=spacepad, rectype=fixed, reclen=16, "
                          "eoltype=pad, badfield=NA"},
        {kDsFormatExcel, "colhead=1, na=\"-\""},
        {kDsFormatHtml, "skip=1, colhead=2"},
    };
    for (const Case& c : cases) {
        TextReadSpec spec;
        // The spec is left unresolved here on purpose of the check: the parse itself must mark it
        // as resolved, or the write with flags 0 would give an empty string.
        spec.Reset(c.code);
        ParseTextReadSpec(spec, c.text, 0);
        EXPECT_STREQ(WriteTextReadSpec(spec, 0).c_str(), c.text);
    }
}

}  // namespace
