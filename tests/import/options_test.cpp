// The option words of READ and WRITE, the choice of the file's kind by
// letter and extension, and the transfer road's refusals.
#include "import/foreign_file_options.h"
#include "import_fixture.h"
#include "support/build_paths.h"

namespace {

TEST(ForeignFileOptions, OptionWords) {
    struct Case {
        const char* options;
        int targetType;
        int write;
        int error;
        int namesInFile;
    };
    const Case cases[] = {
        {"NAMES,LABEL=2", kTypeGroup, 0, kErrorNamesDisagree, 1},
        {"LABEL=-3", kTypeGroup, 0, 0, 3},
        {"NONAMES,NAMES", kTypeGroup, 0, kErrorNamesDisagree, 0},
        {"LABEL=1,NAMES", kTypeGroup, 0, 0, 1},
        {"NAMES", kTypeMatrix, 0, kErrorMatrixReadNames, 0},
        {"LABEL=1", kTypeVector, 1, kErrorMatrixReadNames, 0},
        {"SKIPCOL=-1", kTypeGroup, 0, kErrorNegativeSkip, 0},
        {"SKIPROW=2,SKIPCOL=1", kTypeGroup, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ForeignFileOptions options(ForeignFileOptions::NoReset{});
        options.targetType = c.targetType;
        options.write = c.write;
        options.optionList = SplitOptionText(c.options);
        ClearError();
        EXPECT_EQ(options.ParseOptionList(), c.error == 0) << c.options;
        EXPECT_EQ(ErrorCode(), c.error) << c.options;
        if (!c.error) {
            EXPECT_EQ(options.namesInFile, c.namesInFile) << c.options;
        }
        ClearError();
    }
}

TEST(ForeignFileOptions, DelimitersTextsAndCells) {
    ForeignFileOptions options(ForeignFileOptions::NoReset{});
    options.tab = 1;
    options.write = 1;
    options.spreadsheet = 1;
    options.optionList = SplitOptionText("d=s, d=c, NA=n/a, comment=#;, custom=|, T, dates=last, c3, cell=d4");
    ASSERT_TRUE(options.ParseOptionList());
    EXPECT_EQ(options.tab, 0);
    EXPECT_EQ(options.space, 1);
    EXPECT_EQ(options.comma, 1);
    EXPECT_EQ(options.naText, "n/a");
    EXPECT_EQ(options.commentChars, "#;");
    EXPECT_EQ(options.custom, 1);
    EXPECT_EQ(options.customChars, "|");
    EXPECT_EQ(options.byObservation, 0);
    EXPECT_EQ(options.dates, 1);
    EXPECT_EQ(options.dateForm, 2);
    EXPECT_EQ(options.upperLeftCell, "C3");  // the first cell given counts
}

TEST(ForeignFileOptions, CellAddressesAndExtensions) {
    EXPECT_TRUE(LooksLikeCellAddress("B12"));
    EXPECT_TRUE(LooksLikeCellAddress("ABCD123456"));
    EXPECT_FALSE(LooksLikeCellAddress("ABCDE1"));
    EXPECT_FALSE(LooksLikeCellAddress("B"));
    EXPECT_FALSE(LooksLikeCellAddress("12"));
    EXPECT_FALSE(LooksLikeCellAddress("B1C"));
    EXPECT_EQ(ForeignFileTypeOfPath("/a/b.wk3"), kForeignFileLotus3);
    EXPECT_EQ(ForeignFileTypeOfPath("/a/b.WKS"), kForeignFileLotus);
    EXPECT_EQ(ForeignFileTypeOfPath("/a/b.csv"), kForeignFileText);
    EXPECT_EQ(ForeignFileTypeOfPath("/a.xls/b"), kForeignFileText);
    EXPECT_EQ(ForeignFileTypeOfPath("/nowhere/new.xls"), kForeignFileExcel);
    EXPECT_EQ(ForeignFileTypeOfPath(CheckoutPath("tests/import/data/workbook.xls")), kForeignFileWorkbook);
}

// The dialog's values read back: a READ whose names box holds a count
// takes the names from one header row; the sheet name counts only for a
// workbook; WRITE takes the two switches and the delimiter.
TEST(ForeignFileOptions, FromImportExportDialog) {
    ImportExportRecord record;
    record.names = " 3 ";
    record.naOrCell = "C4";
    record.sheetName = "Data";
    record.byObservation = 0;
    ForeignFileOptions read(ForeignFileOptions::NoReset{});
    read.spreadsheet = 1;
    read.fileType = kForeignFileExcel;
    read.FromImportExportDialog(record);
    EXPECT_EQ(read.namesFromFile, 1);
    EXPECT_EQ(read.namesInFile, 1);
    EXPECT_EQ(read.upperLeftCell, "C4");
    EXPECT_EQ(read.sheetName, "");
    EXPECT_EQ(read.byObservation, 0);
    read.fileType = kForeignFileWorkbook;
    read.FromImportExportDialog(record);
    EXPECT_EQ(read.sheetName, "Data");
    ForeignFileOptions write(ForeignFileOptions::NoReset{});
    write.write = 1;
    record.names = "x y";
    record.naOrCell = ".";
    record.writeNames = 0;
    record.writeDates = 1;
    record.delimiter = 2;
    write.FromImportExportDialog(record);
    EXPECT_EQ(write.naText, ".");
    EXPECT_EQ(write.namesInFile, 0);
    EXPECT_EQ(write.dates, 1);
    EXPECT_EQ(write.comma, 1);
    EXPECT_EQ(write.tab, 0);
}

class TransferRoadTest : public ImportTest {
protected:
    void MakeX() {
        ASSERT_EQ(Run("WFCREATE U 3"), 0);
        ASSERT_EQ(Run("SERIES X = @TREND + 1"), 0);
    }
};

// The extension decides the kind; a letter only gives a name without one
// its extension (and the F, X and Z forms their orientation).
TEST_F(TransferRoadTest, KindByLetterAndExtension) {
    MakeX();
    ASSERT_EQ(Run("WRITE(y) \"" + PathOf("l.wk3") + "\" x"), 0) << message;
    ASSERT_EQ(Run("READ(e) \"" + PathOf("l.wk3") + "\" a"), 0) << message;
    ExpectValues(Values("A"), {1, 2, 3}, "wk3 read with E");
    ASSERT_EQ(Run("WRITE(w) \"" + PathOf("noext") + "\" x"), 0) << message;
    EXPECT_FALSE(Read("noext.WK1").empty());
    ASSERT_EQ(Run("WRITE(t=wks) \"" + PathOf("typed") + "\" x"), 0) << message;
    EXPECT_FALSE(Read("typed.WK1").empty());
    // Series in rows, broken after every value.
    ASSERT_EQ(Run("WRITE(t, breakrowwrite) \"" + PathOf("rows.txt") + "\" x"), 0) << message;
    EXPECT_EQ(Read("rows.txt"), "\"X\"\n1\n2\n3\n");
    ASSERT_EQ(Run("WRITE(t) \"" + PathOf("row.txt") + "\" x"), 0) << message;
    EXPECT_EQ(Read("row.txt"), "\"X\"\t1\t2\t3\n");
    ASSERT_EQ(Run("WRITE(e) \"" + PathOf("t.csv") + "\" x"), 0) << message;
    EXPECT_EQ(Read("t.csv"), "\"X\"\n1\n2\n3\n");
    ASSERT_EQ(Run("READ(e) \"" + PathOf("t.csv") + "\" b"), 0) << message;
    ExpectValues(Values("B"), {1, 2, 3}, "csv read with E as text");
}

TEST_F(TransferRoadTest, Refusals) {
    MakeX();
    EXPECT_EQ(Run("READ"), kErrorFileDescriptionIncomplete);
    EXPECT_EQ(Run("READ \"" + PathOf("missing.txt") + "\" a"), kErrorFileNotFound);
    EXPECT_EQ(Run("READ(skiprow=-1) \"" + Write("x.txt", "1\n") + "\" a"), kErrorNegativeSkip);
    EXPECT_EQ(Run("READ \"" + Write("y.txt", "1\n") + "\" a(-1)"), kErrorLagsNotAllowed);
    EXPECT_EQ(Run("READ \"" + Write("z.txt", "1\n") + "\" c"), kErrorOverwriteC);
    // Without names there is nothing to read into, and WRITE needs the
    // series by name: only a dialog could ask.
    EXPECT_EQ(Run("READ \"" + Write("w.txt", "1\n") + "\""), kErrorIncompleteInBatch);
    EXPECT_EQ(Run("WRITE \"" + PathOf("out.txt") + "\" 2"), kErrorIncompleteInBatch);
}

// A count of series read from a file without data leaves no series.
TEST_F(TransferRoadTest, CountReadOfAnEmptyFileLeavesNothing) {
    MakeX();
    ASSERT_EQ(Run("READ \"" + Write("empty.txt", "") + "\" 3"), 0) << message;
    EXPECT_EQ(Series("SER01"), nullptr);
    ASSERT_EQ(Run("READ(nonames) \"" + Write("one.txt", "5\n6\n") + "\" 2"), 0) << message;
    ExpectValues(Values("SER01"), {5, 6, NA}, "ser01");
    ExpectValues(Values("SER02"), {NA, NA, NA}, "ser02");
}

// A header name equal to an existing series reads into that series,
// cleared over the sample first; a name after data in its column, or one
// that cannot be a name, leaves the column to the next free SER name.
TEST_F(TransferRoadTest, HeaderNames) {
    MakeX();
    ASSERT_EQ(Run("READ \"" + Write("h.txt", "x,y,c\n7,8,9\n") + "\" 3"), 0) << message;
    ExpectValues(Values("X"), {7, NA, NA}, "x");
    ExpectValues(Values("Y"), {8, NA, NA}, "y");
    ExpectValues(Values("SER01"), {9, NA, NA}, "the C column");
}

// A formula series of what was read follows the values read.
TEST_F(TransferRoadTest, DependentsFollowTheRead) {
    MakeX();
    ASSERT_EQ(Run("FRML Y = X * 2"), 0) << message;
    ASSERT_EQ(Run("READ \"" + Write("x.txt", "4\n5\n6\n") + "\" x"), 0) << message;
    ExpectValues(Values("Y"), {8, 10, 12}, "y");
}

}  // namespace
