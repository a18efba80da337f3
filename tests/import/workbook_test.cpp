// Workbooks written by hand into OLE compound files (with libgsf's
// writer): the shared string table across CONTINUE records, BIFF8 labels,
// the BIFF5 "Book" stream and a compound file without a workbook stream.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include "import_fixture.h"
#include "record_bytes.h"

namespace {

class WorkbookTest : public ImportTest {
protected:
    // A compound file holding one stream of that name.
    std::string WriteCompound(const char* file, const char* streamName, const std::string& bytes) {
        gsf_init();
        const std::string path = PathOf(file);
        GError* failure = nullptr;
        GsfOutput* output = gsf_output_stdio_new(path.c_str(), &failure);
        EXPECT_NE(output, nullptr);
        GsfOutfile* storage = gsf_outfile_msole_new(output);
        GsfOutput* stream = gsf_outfile_new_child(storage, streamName, FALSE);
        gsf_output_write(stream, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
        gsf_output_close(stream);
        g_object_unref(stream);
        gsf_output_close(GSF_OUTPUT(storage));
        g_object_unref(storage);
        g_object_unref(output);
        return path;
    }
    // Globals with one sheet named S and the table, then the sheet with
    // the cells; the sheet's offset is filled in.
    static std::string Workbook(int version, const RecordBytes& table, const RecordBytes& cells) {
        RecordBytes head;
        head.Record(0x0809, RecordBytes().U16(version).U16(0x0005).U32(0).U32(0));
        RecordBytes name = RecordBytes().U8(1);
        if (version == 0x0600) name.U8(0);
        name.Chars("S");
        const size_t boundSheetLength = 4 + 6 + name.Bytes().size();
        const size_t sheetOffset = head.Bytes().size() + boundSheetLength + table.Bytes().size() + 4;
        head.Record(0x0085, RecordBytes().U32(static_cast<uint32_t>(sheetOffset)).U16(0).Chars(name.Bytes()));
        std::string bytes = head.Bytes() + table.Bytes() + RecordBytes().Record(0x000A, RecordBytes()).Bytes();
        RecordBytes sheet;
        sheet.Record(0x0809, RecordBytes().U16(version).U16(0x0010).U32(0).U32(0));
        return bytes + sheet.Bytes() + cells.Bytes() + RecordBytes().Record(0x000A, RecordBytes()).Bytes();
    }
};

// A string that starts with 8-bit characters and goes on after a CONTINUE
// in 16-bit ones is read whole; the omega has no Windows-1252 character.
// A BIFF8 LABEL is a unicode string: its flags byte is not text.
TEST_F(WorkbookTest, StringsAcrossContinueAndLabels) {
    RecordBytes table;
    table.Record(0x00FC, RecordBytes().U32(2).U32(2).U16(7).U8(0).Chars("abc"));
    table.Record(0x003C, RecordBytes().U8(1).U16('d').U16(0x03A9).U16(0x20AC).U16('!')
                             .U16(2).U8(0).Chars("ok"));
    RecordBytes cells;
    cells.Record(0x00FD, RecordBytes().U16(1).U16(1).U16(0).U32(0));
    cells.Record(0x00FD, RecordBytes().U16(2).U16(1).U16(0).U32(1));
    cells.Record(0x0204, RecordBytes().U16(3).U16(1).U16(0).U16(3).U8(1).U16(0xE9).U16(0x2022).U16(0x4E2D));
    const std::string path = WriteCompound("strings.xls", "Workbook", Workbook(0x0600, table, cells));
    ASSERT_EQ(Run("WFCREATE U 3"), 0);
    ASSERT_EQ(Run("READ(nonames) \"" + path + "\" t $"), 0) << message;
    EXPECT_EQ(Texts("T"), (std::vector<std::string>{"abcd?\x80!", "ok", "\xE9\x95?"}));
}

// A BIFF5 workbook keeps its stream under "Book", its labels 8-bit.
TEST_F(WorkbookTest, Biff5Book) {
    RecordBytes cells;
    cells.Record(0x0204, RecordBytes().U16(1).U16(1).U16(0).U16(2).Chars("hi"));
    cells.Record(0x0203, RecordBytes().U16(2).U16(1).U16(0).F64(2.5));
    const std::string path = WriteCompound("old.xls", "Book", Workbook(0x0500, RecordBytes(), cells));
    ASSERT_EQ(Run("WFCREATE U 2"), 0);
    ASSERT_EQ(Run("READ(nonames) \"" + path + "\" t $"), 0) << message;
    EXPECT_EQ(Texts("T"), (std::vector<std::string>{"hi", "2.5"}));
}

TEST_F(WorkbookTest, NoWorkbookStream) {
    const std::string path = WriteCompound("other.xls", "Contents", "nothing here");
    ASSERT_EQ(Run("WFCREATE U 2"), 0);
    EXPECT_EQ(Run("READ \"" + path + "\" a"), kErrorUnexpectedEnd);
}

}  // namespace
