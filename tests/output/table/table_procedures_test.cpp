// The TABLE procedures as object commands call them: ranges, lines,
// formats, comments, widths and table files of every type.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/table/dense_table.h"
#include "output/table/table_procedures.h"
#include "support/scoped_home.h"

namespace {

// Runs table commands by word, range and argument text and checks the cells, the return value and
// the current error. RunProcedure goes straight to ExecuteTableProcedure, while the last test
// enters through RunCommand as the command language does. Every test starts from Filled, a 3 by 3
// sheet whose values tell their cell. A failing command can leave its error pending, so the loops
// over failing cases that check a code clear it before each call. ReadFile reads saved files in
// binary so that their line ends are compared as written.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// word(options) arguments, as the command processor hands them over: the
// options and arguments upper-cased, the typed arguments as written.
int RunProcedure(Table& table, const char* word, std::initializer_list<const char*> options, const char* typed) {
    vstring list[20];
    int n = 0;
    for (const char* option : options) list[n++] = vstring(option).ToUpper();
    // ToUpper changes the string in place, so the typed text is passed again as a separate value.
    // The comment test depends on it: "checked" has to come back in lower case.
    vstring arguments(typed);
    arguments.ToUpper();
    return ExecuteTableProcedure(table, FindTableProcedure(word), list, n, arguments, vstring(typed));
}

class TableProceduresTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

DenseSheet* Filled() {
    auto* table = new DenseSheet(3, 3, 100, 0);
    // Column c, row r holds 10 * (r + 1) + c + 0.12345, shown with one digit: b2, which is (1, 1),
    // holds 21.12345 and reads 21.1. The caller owns the sheet.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) table->SetNumber(c, r, (r + 1) * 10 + c + 0.12345, CellFormatFromDigits(1));
    return table;
}

// setlines(a1:c3) +o, setformat(b2) f.3, then save in each type.
TEST_F(TableProceduresTest, LinedFormattedTableSavesInEveryType) {
    ScopedHome home;
    std::unique_ptr<DenseSheet> table(Filled());
    ASSERT_EQ(RunProcedure(*table, "setjust", {"@all"}, "right"), 1);
    ASSERT_EQ(RunProcedure(*table, "setlines", {"a1:c3"}, "+o"), 1);
    EXPECT_TRUE(table->GetCellFlags(0, 0) & kCellTopBorder);
    EXPECT_TRUE(table->GetCellFlags(2, 2) & kCellRightBorder);
    EXPECT_FALSE(table->GetCellFlags(1, 1) & kCellBorderMask);
    ASSERT_EQ(RunProcedure(*table, "setformat", {"b2"}, "f.3"), 1) << CurrentError().code;
    EXPECT_STREQ(table->GetCellText(1, 1, 0)->c_str(), "21.123");
    // Formats change the text and not the number: a2 reads 20.1 in the saved files and still holds
    // 20.12345.
    EXPECT_DOUBLE_EQ(table->RecordAt(0, 1)->Value(), 20.12345);

    struct Case {
        const char* type;
        const char* file;
        const char* mark;
    } cases[] = {{"t=html", "out.htm", "<td class=\"right bottom btop bleft "},
                 {"t=csv", "out.csv", "10.1,11.1,12.1\r\n20.1,21.123,22.1\r\n"},
                 {"t=rtf", "out.rtf", "\\clbrdrt\\brdrs "},
                 {"t=text", "out.txt", "20.1\t21.123\t22.1\r\n"}};
    for (const Case& c : cases) {
        ClearError();
        // The path has no extension; the type supplies it, so t=html writes out.htm. The files
        // hold the formatted text, hence 21.123 beside one-digit neighbours in the CSV.
        ASSERT_EQ(RunProcedure(*table, "save", {c.type}, home.Path("out").c_str()), 1) << c.type;
        const std::string contents = ReadFile(home.Path(c.file));
        EXPECT_NE(contents.find(c.mark), std::string::npos) << c.type << "\n" << contents;
    }
}

TEST_F(TableProceduresTest, CommentNeedsOneExistingCell) {
    std::unique_ptr<DenseSheet> table(Filled());
    ASSERT_EQ(RunProcedure(*table, "comment", {"b2"}, "\"checked\""), 1);
    EXPECT_STREQ(table->RecordAt(1, 1)->GetComment(), "checked");
    // An empty text removes the comment instead of storing an empty one.
    ASSERT_EQ(RunProcedure(*table, "comment", {"b2"}, ""), 1);
    EXPECT_FALSE(table->RecordAt(1, 1)->HasComment());
    struct Case {
        const char* range;
        const char* text;
        int code;
        const char* detail;
    } cases[] = {
        {"b2:c2", "\"x\"", kErrorInvalidCellRange, "more than 1 cell was specified."},
        {"b2", "unquoted", kErrorUnmatchedQuotes, "unquoted"},
        // One past the end passes the range check but is no cell.
        {"d1", "\"x\"", kErrorInvalidCellRange, "D1"},
        {"a4", "\"x\"", kErrorInvalidCellRange, "A4"},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_EQ(RunProcedure(*table, "comment", {c.range}, c.text), 0) << c.range;
        EXPECT_EQ(CurrentError().code, c.code) << c.range;
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.range;
    }
    // A refused address must not create the column D or row 4 it names.
    EXPECT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->GetRowCount(), 3);
}

TEST_F(TableProceduresTest, WidthsHeightsAndTheirErrors) {
    std::unique_ptr<DenseSheet> table(Filled());
    // A bare number is a column counted from 1, so 3 is index 2; 12 characters are stored as 120
    // tenths.
    ASSERT_EQ(RunProcedure(*table, "setwidth", {"3"}, "12"), 1);
    EXPECT_EQ(table->GetColumnWidth(2), 120);
    // Some ranges fail by their shape: b2 is one cell where a whole column or row is wanted, and
    // a1:b2 spans two rows where a merge needs one. In the colour, 256 is one more than a byte
    // holds.
    struct Case {
        const char* word;
        const char* range;
        const char* value;
        int code;
    } cases[] = {
        {"setwidth", "b2", "12", kErrorInvalidCellRange},
        {"setwidth", "@all", "0", kErrorInvalidColumnWidth},
        {"setheight", "b2", "1.5", kErrorInvalidCellRange},
        {"setjust", "a1", "sideways", kErrorInvalidJustification},
        {"settextcolor", "a1", "@rgb(256,0,0)", kErrorIllegalColour},
        {"settextcolor", "a1", "", kErrorIllegalColour},
        {"setlines", "a1", "q", kErrorInvalidLineOption},
        {"setmerge", "a1:b2", "", kErrorInvalidRow},
        {"setindent", "a1", "31", kErrorInvalidIndentation},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_EQ(RunProcedure(*table, c.word, {c.range}, c.value), 0) << c.word << " " << c.range;
        EXPECT_EQ(CurrentError().code, c.code) << c.word << " " << c.range;
    }
    for (int c = 0; c < 2; ++c) EXPECT_EQ(table->GetColumnWidth(c), 100);
    ClearError();
    ASSERT_EQ(RunProcedure(*table, "settextcolor", {"a1"}, "@rgb(255, 0, 0)"), 1);
    // Red sits in the lowest byte of the colour, so 255, 0, 0 becomes 0x0000FF.
    EXPECT_EQ(table->GetCellTextColour(0, 0), 0x0000FFu);
    ASSERT_EQ(RunProcedure(*table, "setjust", {"a1"}, "right top"), 1);
    EXPECT_EQ(table->GetCellFlags(0, 0) & (kCellJustifyMask | kCellVerticalMask), kCellJustifyRight | kCellTopAligned);
}

TEST_F(TableProceduresTest, SetFontAppliesTheGivenPartsAndRaisesTheRows) {
    std::unique_ptr<DenseSheet> table(Filled());
    ASSERT_EQ(RunProcedure(*table, "setfont", {"a1:b2"}, "\"Courier New\" 12pt +b"), 1) << CurrentError().code;
    const LogFont font = table->GetCellLogFont(1, 1);
    EXPECT_STREQ(font.faceName, "Courier New");
    EXPECT_EQ(font.height, 12);
    EXPECT_EQ(font.weight, 700);
    // c3 is outside a1:b2, so it still follows the table font, and its row keeps the height of 10.
    EXPECT_EQ(table->GetCellLogFont(2, 2).weight, table->GetTableFont().weight);
    EXPECT_GT(table->GetRowHeight(0), 10);
    EXPECT_GT(table->GetRowHeight(1), 10);
    EXPECT_EQ(table->GetRowHeight(2), 10);
    // Only the parts given change: italic alone keeps face, size and weight.
    ASSERT_EQ(RunProcedure(*table, "setfont", {"b2"}, "i"), 1);
    EXPECT_EQ(table->GetCellLogFont(1, 1).italic, 1);
    EXPECT_EQ(table->GetCellLogFont(1, 1).height, 12);
    EXPECT_STREQ(table->GetCellLogFont(1, 1).faceName, "Courier New");
    const int heightBefore = table->GetRowHeight(1);
    ASSERT_EQ(RunProcedure(*table, "setfont", {"b2"}, "6"), 1);
    EXPECT_EQ(table->GetRowHeight(1), heightBefore);  // rows never shrink here

    struct Case {
        const char* text;
        int code;
        const char* detail;
    } cases[] = {
        {"", kErrorInvalidFontOption, ""},
        {"nothing", kErrorInvalidFontOption, "nothing"},
        {"60", kErrorInvalidFontSize, ""},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_EQ(RunProcedure(*table, "setfont", {"c3"}, c.text), 0) << c.text;
        EXPECT_EQ(CurrentError().code, c.code) << c.text;
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail) << c.text;
        EXPECT_EQ(table->GetCellLogFont(2, 2).height, table->GetTableFont().height) << c.text;
    }
    // A bad size is reported while the other parts still apply.
    ClearError();
    // A result of 0 does not mean an unchanged cell here: the size is refused, yet the bold stays.
    EXPECT_EQ(RunProcedure(*table, "setfont", {"c3"}, "60 +b"), 0);
    EXPECT_EQ(CurrentError().code, kErrorInvalidFontSize);
    EXPECT_EQ(table->GetCellLogFont(2, 2).weight, 700);
}

TEST_F(TableProceduresTest, InsertAndDeleteRowsAndColumns) {
    std::unique_ptr<DenseSheet> table(Filled());
    // Insertion goes before the named row: with two rows put in at 2, the old index 1 moves to 3
    // and the new cells have no text.
    ASSERT_EQ(RunProcedure(*table, "insertrow", {"2"}, "2"), 1);
    EXPECT_EQ(table->GetRowCount(), 5);
    EXPECT_DOUBLE_EQ(table->RecordAt(0, 3)->Value(), 20.12345);
    EXPECT_EQ(table->GetCellText(0, 1, 0), nullptr);
    ASSERT_EQ(RunProcedure(*table, "deleterow", {"2"}, "2"), 1);
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_DOUBLE_EQ(table->RecordAt(0, 1)->Value(), 20.12345);
    // Columns can be named by letter or number, b and 2 being the same one, and an empty count
    // means one.
    ASSERT_EQ(RunProcedure(*table, "insertcol", {"b"}, ""), 1);
    EXPECT_EQ(table->GetColumnCount(), 4);
    EXPECT_DOUBLE_EQ(table->RecordAt(2, 0)->Value(), 11.12345);
    ASSERT_EQ(RunProcedure(*table, "deletecol", {"2"}, ""), 1);
    EXPECT_EQ(table->GetColumnCount(), 3);
    EXPECT_DOUBLE_EQ(table->RecordAt(1, 0)->Value(), 11.12345);
    // Appending: one past the end is a place to insert at.
    ASSERT_EQ(RunProcedure(*table, "insertrow", {"4"}, ""), 1);
    EXPECT_EQ(table->GetRowCount(), 4);

    // A missing place and a bad count are shown at once, not left pending.
    for (const char* word : {"insertrow", "deletecol"}) {
        EXPECT_EQ(RunProcedure(*table, word, {}, ""), 0) << word;
        EXPECT_FALSE(ErrorPending()) << word;
    }
    EXPECT_EQ(RunProcedure(*table, "insertrow", {"2"}, "0"), 0);
    EXPECT_FALSE(ErrorPending());
    // Nine rows from row 1 are more than the four there are. The call is refused whole and not cut
    // down, so the count stays 4.
    EXPECT_EQ(RunProcedure(*table, "deleterow", {"1"}, "9"), 0);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(table->GetRowCount(), 4);
    // A column letter is no row. This error stays pending, unlike the ones above, so its code can
    // be read.
    EXPECT_EQ(RunProcedure(*table, "insertrow", {"b"}, ""), 0);
    EXPECT_EQ(CurrentError().code, kErrorInvalidCellRange);

    // Other tables keep their structure.
    ClearError();
    DenseTable view(2, 2, 100, 0);
    // A DenseTable that is not a DenseSheet answers 1 but gains no row, so 1 is no proof that the
    // structure changed.
    EXPECT_EQ(RunProcedure(view, "insertrow", {"1"}, ""), 1);
    EXPECT_EQ(view.GetRowCount(), 2);
}

// The object commands as the command language reaches them: the word after
// the dot, the option list as typed and the text after it.
TEST_F(TableProceduresTest, ObjectCommandsReachTheProceduresAndViews) {
    ScopedHome home;
    std::unique_ptr<DenseSheet> table(Filled());
    // Nothing is upper-cased here, unlike in RunProcedure; the commands must cope with a1:c3 in
    // lower case and keep the case of a title.
    const auto run = [&](const char* word, std::initializer_list<const char*> typedOptions, const char* arguments) {
        OptionList options;
        for (const char* option : typedOptions) options.Add(option);
        return table->RunCommand(word, options, vstring(arguments));
    };
    // The result is the view a command opens, so null is the normal answer of one that opens none.
    // It says nothing about success, which is why the error is checked after these commands.
    EXPECT_EQ(run("setlines", {"a1:c3"}, "+o"), nullptr);
    EXPECT_TRUE(table->GetCellFlags(0, 0) & kCellTopBorder);
    EXPECT_EQ(run("setformat", {"b2"}, "f.3"), nullptr);
    EXPECT_EQ(run("title", {}, "Mixed Case Title"), nullptr);
    EXPECT_STREQ(table->GetTitle().c_str(), "Mixed Case Title");
    EXPECT_EQ(run("save", {"t=html"}, home.Path("out").c_str()), nullptr);
    EXPECT_FALSE(ErrorPending()) << CurrentError().code;
    EXPECT_NE(ReadFile(home.Path("out.htm")).find("21.123"), std::string::npos);

    // The sheet command returns the table itself, which must not be freed a second time, whereas
    // MakeView gives an object the test owns.
    EXPECT_EQ(run("sheet", {}, ""), table.get());
    std::unique_ptr<viewObject> text(table->MakeView(14, 0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(run("nosuchword", {}, ""), nullptr);
    EXPECT_EQ(CurrentError().code, kErrorNotAView);
}

}  // namespace
