// The stored table record: a table written and read back is the same table,
// the bytes hold no addresses, and a record whose counts disagree with its
// size is refused before anything is sized by them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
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

// The older record (type 29), laid out by hand as such files hold it: the
// title and the cell texts are string records named in the prefix (empty
// headers here), the cells 16 bytes each at the record's end.
class OlderTableRecord {
public:
    OlderTableRecord(int columns, int rows) : columns_(columns), rows_(rows) {
        Zeros(18);  // the title's header
        U16(12);
        U32(columns);
        U32(rows);
        U32(columns);  // display columns
        // header columns, header rows, unused, grid lines, sample, label
        // view, edit mode, first output row, header row
        for (int v : {0, 1, 0, 1, 0, 0, 1, 0, 0}) U16(v);
    }
    void U16(int v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void Zeros(int n) { bytes.insert(bytes.end(), static_cast<size_t>(n), 0); }
    // One cell: the flag byte, the kind, the bytes from 6 to 15.
    void Cell(int flag, int kind, const unsigned char (&rest)[10]) {
        Zeros(4);
        bytes.push_back(static_cast<unsigned char>(flag));
        bytes.push_back(static_cast<unsigned char>(kind));
        bytes.insert(bytes.end(), rest, rest + 10);
    }
    static void NumberBytes(unsigned char (&rest)[10], int byte6, int byte7, double value) {
        rest[0] = static_cast<unsigned char>(byte6);
        rest[1] = static_cast<unsigned char>(byte7);
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i) rest[2 + i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    std::vector<unsigned char> bytes;

private:
    int columns_, rows_;
};

TEST_F(TableRecordTest, OlderRecordIsReadAsAStoredTable) {
    OlderTableRecord older(2, 3);
    older.U16(120);  // column widths
    older.U16(80);
    older.U16(0);  // row styles
    older.U16(kRowRule);
    older.U16(0);
    older.U16(7);       // settings word C
    older.Zeros(50);    // no table font of its own
    older.Zeros(18);    // the header of the one text cell's text
    const unsigned char none[10] = {};
    unsigned char fiveCharacters[10], threeDecimals[10];
    OlderTableRecord::NumberBytes(fiveCharacters, 0xFB, 9, 2.5);  // -5 at byte 6: byte 7 unused
    OlderTableRecord::NumberBytes(threeDecimals, 0, 3, -0.125);
    const unsigned char shortText[10] = {'a', 'b', 'c'};
    older.Cell(0x21, 1, none);
    older.Cell(0x00, 3, fiveCharacters);
    older.Cell(0x02, 3, threeDecimals);
    older.Cell(0x00, 5, shortText);
    older.Cell(0x10, 9, none);  // an unknown kind is an empty cell
    older.Cell(0x08, 0, none);

    MemoryRecord record;
    record.Sink()->WriteRecord(29, older.bytes.data(), static_cast<int>(older.bytes.size()));
    std::unique_ptr<DenseSheet> table(DenseSheet::ConstructFromRecord(record.Cursor(), 1));
    ASSERT_NE(table, nullptr) << CurrentError().code;
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(table->GetColumnWidth(0), 120);
    EXPECT_EQ(table->GetColumnWidth(1), 80);
    EXPECT_EQ(table->GetRowStyle(1), kRowRule);
    EXPECT_EQ(table->GetHeaderRowCount(), 1);
    EXPECT_EQ(table->GetGridLines(), 1);
    EXPECT_EQ(table->GetEditMode(), 1);
    EXPECT_EQ(table->GetStoredSettings(), 7);

    const struct {
        int column, row, kind;
        uint32_t flags;
    } cells[] = {{0, 0, kCellString, 0x21}, {1, 0, kCellNumber, 0x00},  {0, 1, kCellNumber, 0x02},
                 {1, 1, kCellShortText, 0}, {0, 2, kCellEmpty, 0x14},   {1, 2, kCellEmpty, 0x0C}};
    for (const auto& c : cells) {
        const CellRecord* cell = table->RecordAt(c.column, c.row);
        EXPECT_EQ(cell->kind, c.kind) << c.column << "," << c.row;
        EXPECT_EQ(cell->flags, c.flags) << c.column << "," << c.row;
        EXPECT_EQ(cell->indent, 1) << c.column << "," << c.row;
        EXPECT_EQ(cell->font, -1) << c.column << "," << c.row;
    }
    EXPECT_EQ(table->RecordAt(1, 0)->Value(), 2.5);
    EXPECT_EQ(table->RecordAt(1, 0)->numberFormat, CellFormatFromDigits(-5));
    EXPECT_EQ(table->RecordAt(0, 1)->Value(), -0.125);
    EXPECT_EQ(table->RecordAt(0, 1)->numberFormat, CellFormatFromDigits(3));
    EXPECT_STREQ(table->RecordAt(1, 1)->ShortText(), "abc");
    EXPECT_EQ(CellText(*table, 0, 0), "");

    // Cells that the record cannot hold, and a text cell whose text header
    // is missing, are refused.
    for (size_t cut : {size_t{16}, size_t{18 + 6 * 16}}) {
        ClearError();
        std::vector<unsigned char> shorter = older.bytes;
        shorter.erase(shorter.end() - static_cast<long>(cut), shorter.end() - static_cast<long>(cut) + 16);
        MemoryRecord damaged;
        damaged.Sink()->WriteRecord(29, shorter.data(), static_cast<int>(shorter.size()));
        EXPECT_EQ(DenseSheet::ConstructFromRecord(damaged.Cursor(), 1), nullptr) << cut;
        EXPECT_EQ(CurrentError().code, kErrorRecordOverrun) << cut;
    }
}

// An older record as a file holds it, its title and the texts of its text
// cells in string records of their own that headers in the prefix name:
// the texts land in their cells in the order of the cells, and the title
// is the table's.
TEST_F(TableRecordTest, OlderRecordTakesItsTextsFromTheirStringRecords) {
    workIOFile file;
    const std::string path = ::testing::TempDir() + "/older_table.wf1";
    ASSERT_TRUE(file.CreateForWrite(path, 1, false));
    constexpr int kColumns = 2, kRows = 2;
    constexpr int kPrefix = 18 + 2 + 4 + 4 + 4 + 9 * 2 + 2 * kColumns + 2 * kRows + 2 + 50 + 2 * 18;
    diskBuffer record(&file, 29, kPrefix);
    record.AppendStringRecord("Older title");
    record.AppendShort(12);
    record.AppendInt(kColumns);
    record.AppendInt(kRows);
    record.AppendInt(kColumns);
    for (int v : {0, 1, 0, 1, 0, 0, 1, 0, 0}) record.AppendShort(static_cast<int16_t>(v));
    for (int width : {100, 90}) record.AppendShort(static_cast<int16_t>(width));
    for (int style = 0; style < kRows; ++style) record.AppendShort(0);
    record.AppendShort(0);  // settings word C
    const unsigned char noFont[50] = {};
    record.Append(noFont, sizeof noFont);
    // The texts in the order of the cells: (0,0), then (1,1).
    record.AppendStringRecord("first cell's text");
    record.AppendStringRecord("a text of the last cell, longer than a short text holds");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    OlderTableRecord cells(kColumns, kRows);
    cells.bytes.clear();
    const unsigned char none[10] = {};
    unsigned char number[10];
    OlderTableRecord::NumberBytes(number, 0, 2, 42.5);
    cells.Cell(0x01, kCellString, none);
    cells.Cell(0x00, kCellNumber, number);
    cells.Cell(0x00, kCellEmpty, none);
    cells.Cell(0x01, kCellString, none);
    RecordHeader header;
    record.Flush(&header, cells.bytes.data(), static_cast<int64_t>(cells.bytes.size()));
    file.SetLastPage(true);
    ASSERT_TRUE(file.EndPage());
    ASSERT_TRUE(file.Finish(false));

    workIOFile reading;
    ASSERT_TRUE(reading.OpenForRead(path));
    diskBuffer cursor(diskBuffer::Whole{}, header, &reading);
    std::unique_ptr<DenseSheet> table(DenseSheet::ConstructFromRecord(&cursor, 1));
    ASSERT_NE(table, nullptr) << CurrentError().code;
    EXPECT_STREQ(table->GetTitle().c_str(), "Older title");
    EXPECT_EQ(CellText(*table, 0, 0), "first cell's text");
    EXPECT_EQ(CellText(*table, 1, 1), "a text of the last cell, longer than a short text holds");
    EXPECT_EQ(table->RecordAt(1, 0)->Value(), 42.5);
    EXPECT_EQ(table->RecordAt(0, 1)->kind, kCellEmpty);
}

}  // namespace
