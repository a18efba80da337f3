// The read preview over the dataset library: one read per changed option
// string, display texts of numbers, dates and bytes, and header rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "import/dset/dset.h"
#include "import/text_read_preview.h"
#include "import/text_read_spec.h"
#include "tests/import/import_fixture.h"
#include "support/build_paths.h"

namespace {

// Tests get their datasets through Open, hand them to a preview, read with an option string or a
// spec, and check the display texts. The fixture owns the handles and closes them in TearDown. A
// preview is a local of the test body and is destroyed before that, so its dataset outlives it.
class TextReadPreviewTest : public ImportTest {
protected:
    DsDataset* Open(int code, const std::string& path) {
        DsDataset* dataset = nullptr;
        // EXPECT is used because a gtest ASSERT returns without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_EQ(DsOpenDataset(&dataset, code, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0);
        datasets_.push_back(dataset);
        return dataset;
    }
    void TearDown() override {
        for (DsDataset* dataset : datasets_) DsCloseDataset(dataset);
        ImportTest::TearDown();
    }
    std::vector<DsDataset*> datasets_;
};

std::string Fixture(const char* name) { return CheckoutPath("tests/import/data/dset/") + name; }

TEST_F(TextReadPreviewTest, UnchangedSpecIsReadOnce) {
    TextReadPreview preview(Open(kDsFormatText, Fixture("small.csv")));
    TextReadSpec spec;
    spec.Reset(kDsFormatText);
    preview.Refresh(spec, 0, 100);
    ASSERT_EQ(preview.GetState(), TextReadPreview::kReady) << GetErrorMessage().c_str();
    EXPECT_EQ(preview.ReadCount(), 1);
    // The library's settings came back into the spec.
    EXPECT_EQ(spec.unresolved, 0);
    EXPECT_EQ(spec.delimiterGiven, 1);
    EXPECT_EQ(spec.delimiterKind, 0);
    // The first refresh filled the spec in, so it no longer equals the spec first passed. The
    // count stays at 1 only if the preview compares with the settings that came back, not with the
    // first request.
    preview.Refresh(spec, 0, 100);
    EXPECT_EQ(preview.ReadCount(), 1);
    // A changed choice reads again; so do other flags.
    spec.naText = "-";
    preview.Refresh(spec, 0, 100);
    EXPECT_EQ(preview.ReadCount(), 2);
    // Flag 4 asks for raw fields, so the same spec now stands for another read.
    preview.Refresh(spec, 4, 100);
    EXPECT_EQ(preview.ReadCount(), 3);
}

TEST_F(TextReadPreviewTest, NumbersFitTwelveCharactersRightAligned) {
    const std::string path = Write("numbers.csv", "a,b\n1.23456789012345,x\n-1.2345678901e-300,yy\n123456789012345,z\n");
    TextReadPreview preview(Open(kDsFormatText, path));
    // An empty option string leaves the layout, header included, to the library.
    preview.Read(vstring(""), 0, 100, 0);
    ASSERT_EQ(preview.GetState(), TextReadPreview::kReady) << GetErrorMessage().c_str();
    EXPECT_EQ(preview.HeaderRows(), 2);
    EXPECT_EQ(preview.Rows(), 3);
    EXPECT_STREQ(preview.CellText(0, 0), "a");
    EXPECT_STREQ(preview.CellText(0, 1), "b");
    EXPECT_STREQ(preview.CellText(1, 0), "");
    for (int row = 0; row < 3; ++row) {
        // Cell rows count the header rows first, while Rows counts data rows only; data row 0 is
        // therefore cell row 2 here.
        const char* text = preview.CellText(row + 2, 0);
        ASSERT_NE(text, nullptr);
        EXPECT_LE(std::strlen(text), 12u) << text;
    }
    // Digits are dropped until the text fits. The sign, the point and the exponent count too:
    // -1.2346e-300 is exactly 12 characters and has room for five digits only.
    EXPECT_STREQ(preview.CellText(2, 0), "1.2345678901");
    EXPECT_STREQ(preview.CellText(3, 0), "-1.2346e-300");
    EXPECT_STREQ(preview.CellText(4, 0), "1.234568e+14");
    EXPECT_STREQ(preview.ColumnAlignment(0), "R");
    EXPECT_STREQ(preview.ColumnAlignment(1), "L");
    // The width comes from the longest text in the column, yy, and not from the one-letter name.
    EXPECT_EQ(preview.ColumnWidth(1), 2);
    // A row past the end gives null, unlike an empty cell, which gives an empty string.
    EXPECT_EQ(preview.CellText(9, 0), nullptr);
}

TEST_F(TextReadPreviewTest, BytesShowAsAHexadecimalDump) {
    // small.bin holds the bytes 41 00 7F 42 43 0A.
    TextReadPreview preview(Open(kDsFormatBinary, Fixture("small.bin")));
    // Records of 3 bytes cut the six bytes into two rows.
    preview.Read(vstring("ftype=binary, rectype=fixed, reclen=3"), 0, 100, 0);
    ASSERT_EQ(preview.GetState(), TextReadPreview::kReady) << GetErrorMessage().c_str();
    EXPECT_EQ(preview.Rows(), 2);
    // Two blanks part the hexadecimal bytes from the characters. Byte 00 becomes a dot, as a real
    // null would end the text early; 7F is kept as it is.
    EXPECT_EQ(std::string(preview.CellText(2, 0)), std::string("41 00 7F  A.\x7F"));
    EXPECT_EQ(std::string(preview.CellText(3, 0)), std::string("42 43 0A  BC."));
    EXPECT_STREQ(preview.ColumnAlignment(0), "R");
    const unsigned char nine[] = {1, 2, 3, 4, 5, 6, 7, 8, 'a'};
    // A second blank follows the eighth byte, so longer dumps fall into groups of eight.
    EXPECT_EQ(PreviewHexDump(nine, 9), "01 02 03 04 05 06 07 08  61  ........a");
}

TEST_F(TextReadPreviewTest, UndividedRecordsCountTheGivenHeaderRows) {
    TextReadPreview preview(Open(kDsFormatText, Fixture("small.csv")));
    // With colhead=0 the library reports no header, so the last argument, 2, tells the preview how
    // many leading records to count as header rows.
    preview.Read(vstring("fieldtype=undivided, emptylines=keep, colhead=0"), kTextReadUndivided, 100, 2);
    ASSERT_EQ(preview.GetState(), TextReadPreview::kReady) << GetErrorMessage().c_str();
    EXPECT_EQ(preview.HeaderRows(), 2);
    EXPECT_EQ(preview.Rows(), 3);
    // An undivided record keeps its commas and stands whole in column 0.
    EXPECT_STREQ(preview.CellText(0, 0), "x,n,name");
    EXPECT_STREQ(preview.CellText(1, 0), "1.5,1,alpha");
    EXPECT_STREQ(preview.ColumnAlignment(0), "L");
}

TEST_F(TextReadPreviewTest, DatesAndTablesOfAWorkbook) {
    TextReadPreview preview(Open(kDsFormatExcelXml, Fixture("small.xlsx")));
    // Tables can be listed before anything is read. Their indexes start at 0, so index 1 is the
    // second one.
    EXPECT_EQ(preview.TableCount(), 2);
    EXPECT_EQ(preview.DefaultTable(), 0);
    vstring name, description;
    ASSERT_TRUE(preview.TableInfo(1, name, description));
    EXPECT_STREQ(name.c_str(), "Second");
    preview.Read(vstring("range='Data 1'"), 0, 2, 0);
    ASSERT_EQ(preview.GetState(), TextReadPreview::kReady) << GetErrorMessage().c_str();
    EXPECT_EQ(preview.Rows(), 2);
    EXPECT_STREQ(preview.CellText(2, 3), "2001-01-01");
    EXPECT_STREQ(preview.CellText(3, 3), "1999-12-31");
}

// The wizard previews a text file with its fields raw; a column read as
// dates holds only day numbers, which a user must not be shown (1990-01-01
// appeared as 726467).
TEST_F(TextReadPreviewTest, RawFieldsShowADateColumnAsDates) {
    const std::string path = Write("dated.csv", "date,gdp,name\n1990-01-01,100,a\n1990-04-01,101.5,b\n");
    TextReadPreview preview(Open(kDsFormatText, path));
    preview.Read(vstring(""), kTextReadRawFields, 100, 0);
    ASSERT_EQ(preview.GetState(), TextReadPreview::kReady) << GetErrorMessage().c_str();
    ASSERT_EQ(preview.Rows(), 2);
    // The header count is asked for and not assumed, so the test holds whatever header the library
    // finds.
    const int first = preview.HeaderRows();
    EXPECT_STREQ(preview.CellText(first, 0), "1990-01-01");
    EXPECT_STREQ(preview.CellText(first + 1, 0), "1990-04-01");
    // Only the date column is turned into dates; a plain number beside it stays a number.
    EXPECT_STREQ(preview.CellText(first + 1, 1), "101.5");
    EXPECT_STREQ(preview.CellText(first, 2), "a");
}

TEST_F(TextReadPreviewTest, FailedReadLeavesTheLibrarysMessage) {
    TextReadPreview preview(Open(kDsFormatExcelXml, Fixture("small.xlsx")));
    preview.Read(vstring("range=Missing!A1"), 0, 100, 0);
    EXPECT_EQ(preview.GetState(), TextReadPreview::kFailed);
    EXPECT_EQ(ErrorCode(), kErrorDatasetLibrary);
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find("Missing"), std::string::npos);
    // Cleared so that the second failure below starts with no error pending.
    ClearError();
    // After a failed read the accessors can still be called and answer with null, -1 and left
    // alignment.
    EXPECT_EQ(preview.CellText(0, 0), nullptr);
    EXPECT_EQ(preview.ColumnWidth(0), -1);
    EXPECT_STREQ(preview.ColumnAlignment(0), "L");
    // The spec is changed only by a good refresh.
    TextReadSpec spec;
    spec.Reset(kDsFormatExcelXml);
    // Marked as resolved so that the range name is written into the option string and the read
    // really fails on it.
    spec.unresolved = 0;
    spec.rangeName = "Missing";
    preview.Refresh(spec, 0, 100);
    ClearError();
    EXPECT_STREQ(spec.rangeName.c_str(), "Missing");
    EXPECT_EQ(spec.HeaderGiven(), 0);
}

}  // namespace
