// The value map record: a page with maps and the series that name them
// saves and opens with every entry as it was and the series bound again,
// the record's bytes as they lie in the file, and damaged records.
#include <cstring>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"
#include "file_fixture.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/valmap_record.h"
#include "workfile/file/workfile_save.h"

namespace {

int32_t Le32(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

double LeDouble(const std::vector<unsigned char>& b, size_t at) {
    uint64_t bits = 0;
    for (int k = 7; k >= 0; --k) bits = bits << 8 | b[at + static_cast<size_t>(k)];
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

// The text of the string record whose 18-byte header starts at the offset:
// its position at bytes 10 to 13 of the header, its length at 2 to 5.
std::string StringAt(const std::vector<unsigned char>& b, size_t header) {
    const size_t position = static_cast<size_t>(Le32(b, header + 10));
    const size_t total = static_cast<size_t>(Le32(b, header + 2));
    return std::string(reinterpret_cast<const char*>(&b[position]), total > 0 ? total - 1 : 0);
}

TEST_F(WorkfileFileTest, ValueMapsAndTheSeriesNamingThemComeBack) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2003");
    // A is stored before the map and Z after it: both must find it again.
    auto* a = new seriesAlpha(4, "A", 1, 1);
    a->SetText(0, "m", 1);
    auto* z = new series("Z", 1, 1, kSeriesStored);
    z->SetValue(0, 17);
    auto* map = new ValMap();
    map->Append("17 seventeen \"[0,10)\" low [5,6] overlapping m male", false, false);
    map->Append("\"\" nothing", true, false);
    // Value texts that hold the separator, quotes and backslashes, and a
    // label that holds the separator.
    for (const char* text : {"a\",\"b", "\",\"", "x\\q\"\\\",\"\\", "\\q"}) {
        ValLabel separated;
        separated.valueText = text;
        separated.label = "sep\",\"label";
        map->AddEntry(separated);
    }
    map->Reindex();
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(map->Rename("M", 1, 1), 1);
    ASSERT_EQ(a->SetValueMap("M", 1), 0);
    ASSERT_EQ(z->SetValueMap("M", 1), 0);
    std::vector<ValLabel> saved;
    for (int i = 0; i < map->Count(); ++i) saved.push_back(map->Entry(i));
    ASSERT_TRUE(SaveWorkfile(book, PathOf("vm.wf1"), nullptr, false));
    delete book;
    SetCurrentWorkfile(nullptr);

    workbook* opened = OpenWorkfile(PathOf("vm.wf1"));
    ASSERT_NE(opened, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << CurrentError().detail.c_str();
    workfile* page = opened->PageAt(0);
    auto* back = dynamic_cast<ValMap*>(page->FindObject("M", 0, false));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Count(), static_cast<int>(saved.size()));
    for (size_t i = 0; i < saved.size(); ++i) {
        const ValLabel& e = back->Entry(static_cast<int>(i));
        EXPECT_STREQ(e.valueText.c_str(), saved[i].valueText.c_str()) << i;
        EXPECT_STREQ(e.label.c_str(), saved[i].label.c_str()) << i;
        EXPECT_EQ(DoubleBits(e.low), DoubleBits(saved[i].low)) << i;
        EXPECT_EQ(DoubleBits(e.high), DoubleBits(saved[i].high)) << i;
        EXPECT_EQ(e.kind, saved[i].kind) << i;
    }
    // The indexes are rebuilt: lookups answer as before the save.
    EXPECT_EQ(back->Lookup(NA), 1);
    EXPECT_STREQ(back->Entry(back->Lookup(3)).label.c_str(), "low");
    // The overlapping [5,6] takes no part: 5.5 stays in [0,10).
    EXPECT_STREQ(back->Entry(back->Lookup(5.5)).label.c_str(), "low");
    EXPECT_STREQ(back->Entry(back->LookupText("")).label.c_str(), "nothing");
    auto* aBack = dynamic_cast<series*>(page->FindObject("A", 0, false));
    auto* zBack = dynamic_cast<series*>(page->FindObject("Z", 0, false));
    ASSERT_NE(aBack, nullptr);
    ASSERT_NE(zBack, nullptr);
    EXPECT_EQ(aBack->GetValueMap(), back);
    EXPECT_EQ(zBack->GetValueMap(), back);
    EXPECT_STREQ(aBack->GetMappedText(0).c_str(), "male");
    EXPECT_STREQ(zBack->GetMappedText(0).c_str(), "seventeen");
}

TEST_F(WorkfileFileTest, TheValueMapRecordHoldsItsEntriesFieldByField) {
    NewWorkfile(kFrequencyUndated, "1", "3");
    ValMap map;
    map.Append("[1,2) one", false, false);
    ValLabel separated;
    separated.valueText = "a\",\"b\\";
    separated.label = "x\",\"y";
    map.AddEntry(separated);
    workIOFile file;
    ASSERT_TRUE(file.CreateForWrite(PathOf("r.wf1"), 1, false));
    RecordHeader header;
    ASSERT_TRUE(WriteValMapRecord(&file, &map, &header));
    EXPECT_EQ(header.type, 58);
    EXPECT_EQ(header.total, 4 + 36 * 4);
    file.SetLastPage(true);
    ASSERT_TRUE(file.EndPage());
    ASSERT_TRUE(file.Finish(false));
    const std::vector<unsigned char> bytes = Bytes(PathOf("r.wf1"));
    const size_t body = static_cast<size_t>(header.position);
    EXPECT_EQ(Le32(bytes, body), 4);
    struct Entry {
        const char* text;
        double low, high;
        int kind;
    } const entries[] = {
        {"\",\"", kValNoValue, kValNoValue, kValText},
        {"XXXXXXXX\",\"NA", 1e-37, 1e-37, kValSingle},  // NA is stored as 1e-37
        {"[1,2)\",\"one", 1, 2, kValClosedOpen},
        // A value text with the separator is escaped and flagged in the
        // kind's high byte; the label after the first separator is as typed.
        {"a\\q,\\qb\\\\\",\"x\",\"y", kValNoValue, kValNoValue, 0x100 | kValText},
    };
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = body + 4 + 36 * i;
        EXPECT_EQ(StringAt(bytes, at), entries[i].text) << i;
        EXPECT_EQ(LeDouble(bytes, at + 18), entries[i].low) << i;
        EXPECT_EQ(LeDouble(bytes, at + 26), entries[i].high) << i;
        EXPECT_EQ(bytes[at + 34] | bytes[at + 35] << 8, entries[i].kind) << i;
    }

    // Read back, the flagged value text is as it was; without the flag (a
    // record of a file that knows no escapes) the text splits at its first
    // separator and is taken as it lies.
    auto readEntry = [&](const std::vector<unsigned char>& image, int entry) {
        WriteBytes(PathOf("e.wf1"), image);
        workIOFile reading;
        EXPECT_TRUE(reading.OpenForRead(PathOf("e.wf1")));
        std::unique_ptr<object> made(ReadValMapRecord(&reading, header));
        auto* read = dynamic_cast<ValMap*>(made.get());
        EXPECT_NE(read, nullptr);
        return read ? std::pair<std::string, std::string>(read->Entry(entry).valueText.c_str(),
                                                          read->Entry(entry).label.c_str())
                    : std::pair<std::string, std::string>();
    };
    EXPECT_EQ(readEntry(bytes, 3), (std::pair<std::string, std::string>("a\",\"b\\", "x\",\"y")));
    std::vector<unsigned char> unflagged = bytes;
    unflagged[body + 4 + 36 * 3 + 35] = 0;
    EXPECT_EQ(readEntry(unflagged, 3), (std::pair<std::string, std::string>("a\\q,\\qb\\\\", "x\",\"y")));
    EXPECT_FALSE(ErrorPending());

    // A count the record cannot hold, or one without the built-in entries,
    // is a damaged record, never a read past it.
    for (int32_t count : {5, 1, -1, 0x7FFFFFFF}) {
        std::vector<unsigned char> damaged = bytes;
        for (int k = 0; k < 4; ++k)
            damaged[body + static_cast<size_t>(k)] = static_cast<unsigned char>(static_cast<uint32_t>(count) >> (8 * k));
        WriteBytes(PathOf("d.wf1"), damaged);
        workIOFile reading;
        ASSERT_TRUE(reading.OpenForRead(PathOf("d.wf1")));
        object* made = ReadValMapRecord(&reading, header);
        EXPECT_EQ(made, nullptr) << count;
        EXPECT_EQ(ErrorCode(), kErrorRecordOverrun) << count;
        ClearError();
    }
}

}  // namespace
