// The stored table record: a table written and read back is the same table,
// the bytes hold no addresses, and a record whose counts disagree with its
// size is refused before anything is sized by them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/table/dense_table.h"
#include "support/memory_record.h"

namespace {

class TableRecordTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

std::string CellText(Table& table, int column, int row) {
    vstring* text = table.GetCellText(column, row, 0);
    return text ? text->c_str() : "";
}

TEST_F(TableRecordTest, StoredTableRoundTrips) {
    MemoryRecord record;
    DenseSheet table(3, 4, 100, 0);
    table.SetTitle(vstring("Stored"));
    table.SetTextChars(0, 0, "ten chars!");   // a text object of its own
    table.SetTextChars(1, 0, "nine char");    // inside the cell
    table.SetNumber(2, 0, 0.1, CellFormatFromDigits(3));
    table.SetCellComment(1, 1, "a note");
    table.SetLines(0, 1, 2, 2, 1, 0, 0);
    table.SetColumnWidth(2, 150);
    table.SetRowStyle(3, kRowRule);
    LogFont bold;
    bold.weight = 700;
    bold.height = 11;
    std::strcpy(bold.faceName, "Serif");
    table.SetFont(0, 2, 1, 2, bold, 0, 63);
    ASSERT_EQ(table.SetTextColor(2, 2, 2, 2, 0x0000FF, 0), 1);
    ASSERT_FALSE(ErrorPending());

    const int written = table.WriteRecord(record.Sink());
    EXPECT_EQ(record.Type(), 57);
    EXPECT_EQ(written, static_cast<int>(record.Bytes().size()));
    std::unique_ptr<DenseSheet> back(DenseSheet::ConstructFromRecord(record.Cursor(), 0));
    ASSERT_NE(back, nullptr) << CurrentError().code;
    EXPECT_STREQ(back->GetTitle().c_str(), "Stored");
    // The outline's mirrored borders grew the table by a column.
    ASSERT_EQ(back->GetColumnCount(), table.GetColumnCount());
    ASSERT_EQ(back->GetRowCount(), table.GetRowCount());
    EXPECT_EQ(CellText(*back, 0, 0), "ten chars!");
    EXPECT_EQ(back->RecordAt(0, 0)->kind, kCellString);
    EXPECT_EQ(CellText(*back, 1, 0), "nine char");
    EXPECT_EQ(back->RecordAt(1, 0)->kind, kCellShortText);
    EXPECT_EQ(back->RecordAt(2, 0)->Value(), 0.1);
    EXPECT_STREQ(back->RecordAt(1, 1)->GetComment(), "a note");
    EXPECT_EQ(back->GetColumnWidth(2), 150);
    EXPECT_EQ(back->GetRowStyle(3), kRowRule);
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            EXPECT_EQ(back->GetCellFlags(c, r), table.GetCellFlags(c, r)) << c << "," << r;
    const LogFont font = back->GetCellLogFont(0, 2);
    EXPECT_EQ(font.weight, 700);
    EXPECT_STREQ(font.faceName, "Serif");
    EXPECT_EQ(back->GetCellTextColour(2, 2), 0x0000FFu);
    // The references are rebuilt: the font entry is held by its two cells.
    ASSERT_NE(back->GetFontTable(), nullptr);
    EXPECT_EQ(back->GetFontTable()->At(back->RecordAt(0, 2)->font)->references, 2);

    // Written again, the read table gives the same bytes: nothing in them
    // depends on where the records lived in memory.
    const std::vector<unsigned char> first = record.Bytes();
    ASSERT_EQ(back->WriteRecord(record.Sink()), static_cast<int>(first.size()));
    EXPECT_EQ(record.Bytes(), first);
}

// The cell count of a record is checked against its size: a forged count
// fails with error 502 and makes no table.
TEST_F(TableRecordTest, CountsBeyondTheRecordAreRefused) {
    MemoryRecord record;
    DenseSheet table(2, 2, 100, 0);
    table.SetTextChars(0, 0, "x");
    ASSERT_GT(table.WriteRecord(record.Sink()), 0);
    const std::vector<unsigned char> good = record.Bytes();
    // The column count follows the 4-byte title length (empty title) and the
    // 2-byte kind.
    struct Case {
        const char* what;
        uint32_t columns;
        size_t cut;
    } cases[] = {
        {"huge column count", 0x40000000u, 0},
        {"one column more", 3, 0},
        {"negative column count", 0xFFFFFFFFu, 0},
        {"record cut short", 2, 5},
    };
    for (const Case& c : cases) {
        ClearError();
        std::vector<unsigned char> bytes = good;
        std::memcpy(bytes.data() + 6, &c.columns, 4);
        bytes.resize(bytes.size() - c.cut);
        record.Load(bytes);
        EXPECT_EQ(DenseSheet::ConstructFromRecord(record.Cursor(), 0), nullptr) << c.what;
        EXPECT_EQ(CurrentError().code, kErrorRecordOverrun) << c.what;
    }
}

}  // namespace
