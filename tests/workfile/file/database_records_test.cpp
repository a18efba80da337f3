// Objects stored as named records of a database (an in-memory store stands
// for the database here): the size-only pass measures exactly what the
// record then holds, the record carries the object's entry in its header,
// and the object comes back from it into a page.
#include <map>
#include <string>
#include <vector>

#include "core/files/positional_io_specification.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/groups/series_list.h"
#include "data/lists/var_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "file_fixture.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/file/database_records.h"
#include "workfile/file/group_spec_record.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/workfile_save.h"

namespace {

// Records of a fixed size by name; a write past the size is refused as a
// database would refuse it.
class MemoryStore : public DatabaseRecordStore {
public:
    bool CreateRecord(const std::string& name, int64_t size) override {
        records[name].assign(static_cast<size_t>(size), 0);
        return true;
    }
    bool HasRecord(const std::string& name) const override { return records.count(name) != 0; }
    bool ReadRecord(const std::string& name, int64_t position, void* buffer, int64_t n) override {
        const std::vector<unsigned char>& bytes = records.at(name);
        if (position < 0 || n < 0 || position + n > static_cast<int64_t>(bytes.size())) {
            SetError(kErrorUnexpectedEnd);
            return false;
        }
        std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(n));
        return true;
    }
    bool WriteRecord(const std::string& name, int64_t position, const void* buffer, int64_t n) override {
        std::vector<unsigned char>& bytes = records.at(name);
        if (position < 0 || n < 0 || position + n > static_cast<int64_t>(bytes.size())) {
            SetError(kErrorFileWrite);
            return false;
        }
        std::memcpy(bytes.data() + position, buffer, static_cast<size_t>(n));
        return true;
    }
    int64_t RecordSize(const std::string& name) const override {
        return static_cast<int64_t>(records.at(name).size());
    }
    void RecordWritten(const std::string& name) override { written.push_back(name); }

    std::map<std::string, std::vector<unsigned char>> records;
    std::vector<std::string> written;
};

int32_t Le32(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST_F(WorkfileFileTest, AStoredObjectTakesExactlyTheMeasuredSizeAndComesBack) {
    NewWorkfile(kFrequencyAnnual, "2001", "2006");
    auto* x = new series("X", 1, 1, kSeriesStored);
    for (int k = 0; k < 6; ++k) x->SetValue(k, k == 3 ? NA : 1.25 * k);
    x->SetDescription("Exports");
    auto* m = new Matrix(2, 2);
    m->Rename("M", 1, 1);
    for (int k = 0; k < 4; ++k) m->Data()[k] = k - 1.5;
    MemoryStore store;
    for (nobject* stored : std::vector<nobject*>{x, m}) {
        SCOPED_TRACE(stored->GetNameChars());
        const int64_t size = MeasureStoredSize(stored, true);
        ASSERT_GT(size, kPageHeaderBytes);
        ASSERT_TRUE(StoreObjectInRecord(&store, std::string("REC_") + stored->GetNameChars(), stored))
            << ErrorCode();
        const std::vector<unsigned char>& bytes = store.records.at(std::string("REC_") + stored->GetNameChars());
        EXPECT_EQ(static_cast<int64_t>(bytes.size()), size);
        // The database variant: its magic and flag, the object's type code,
        // and its entry's name in the header.
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), "Ostrel File");
        EXPECT_EQ(bytes[33], 1);
        EXPECT_EQ(bytes[46] | bytes[47] << 8, stored->GetTypeCode());
        EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[66]), stored->GetNameChars());
        EXPECT_EQ(Le32(bytes, 98), kDirectoryEntryConstant);
    }
    EXPECT_EQ(store.written, (std::vector<std::string>{"REC_X", "REC_M"}));
    // The label's tagged text is named by the header: position and length
    // ("[Description] Exports", 21 characters without the terminator).
    const std::vector<unsigned char>& recX = store.records.at("REC_X");
    ASSERT_EQ(Le32(recX, 42), 21);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&recX[static_cast<size_t>(Le32(recX, 38))]), 21),
              "[Description] Exports");

    // Whatever index is asked for, the one entry is the header's copy.
    {
        workIOFile reading;
        ASSERT_TRUE(reading.OpenRecordForRead(&store, "REC_X"));
        ASSERT_TRUE(reading.InDatabase());
        const unsigned char* entry = reading.GetDirectoryEntry(7);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(entry + EntryField::kName), "X");
        EXPECT_EQ(GetLE16(entry + EntryField::kTypeCode), kTypeSeries);
        EXPECT_EQ(entry[EntryField::kState], 1);
        EXPECT_EQ(GetLE32(entry + EntryField::kConstant), kDirectoryEntryConstant);
        EXPECT_EQ(GetRecordHeader(entry).type, kRecordSeriesDouble);
        // The auxiliary chain (the display format) is found from the copy.
        EXPECT_NE(GetLE32(entry + EntryField::kAuxiliary), 0);
    }

    // Fetched into another page of the same length.
    NewWorkfile(kFrequencyAnnual, "2001", "2006");
    auto* back = dynamic_cast<series*>(FetchObjectFromRecord(&store, "REC_X"));
    ASSERT_NE(back, nullptr) << ErrorCode() << CurrentError().detail.c_str();
    EXPECT_STREQ(back->GetNameChars(), "X");
    EXPECT_STREQ(back->GetDescriptionText().c_str(), "Exports");
    EXPECT_EQ(back->Value(5), 6.25);
    EXPECT_TRUE(IsNA(back->Value(3)));
    auto* matrix = dynamic_cast<Matrix*>(FetchObjectFromRecord(&store, "REC_M"));
    ASSERT_NE(matrix, nullptr) << ErrorCode();
    EXPECT_EQ(matrix->Data()[3], 1.5);
    EXPECT_EQ(GetCurrentWorkbook()->FindObject("M", 0, false), matrix);
}

TEST_F(WorkfileFileTest, TheSizePassOfTheFileVariantIsTheLengthOfTheFile) {
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1999Q4");
    auto* x = new series("Y", 1, 1, kSeriesStored);
    x->SetDescription("a longer description of the series");
    const int64_t size = MeasureStoredSize(x, false);
    workIOFile file;
    ASSERT_TRUE(file.CreateForWrite(PathOf("one.wf1"), 1, false));
    file.SetStoredObject(x->GetTypeCode(), 0);
    ASSERT_GT(WriteWithEntry(&file, x), 0);
    file.SetLastPage(true);
    ASSERT_TRUE(file.EndPage());
    ASSERT_TRUE(file.Finish(false));
    EXPECT_EQ(static_cast<int64_t>(Bytes(PathOf("one.wf1")).size()), size);
    // With an error pending there is no size.
    SetError(kErrorFileWrite);
    EXPECT_EQ(MeasureStoredSize(x, true), -1);
    ClearError();
}

TEST_F(WorkfileFileTest, RecordsThatAreMissingOrNoStoredObjectsAreRefused) {
    NewWorkfile(kFrequencyAnnual, "2001", "2006");
    auto* x = new series("X", 1, 1, kSeriesStored);
    MemoryStore store;
    EXPECT_EQ(FetchObjectFromRecord(&store, "NONE"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorFileNotFound);
    ClearError();
    store.records["JUNK"] = std::vector<unsigned char>(200, 'x');
    EXPECT_EQ(FetchObjectFromRecord(&store, "JUNK"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotWorkfile);
    ClearError();
    // A database record is no workfile file.
    ASSERT_TRUE(StoreObjectInRecord(&store, "REC", x));
    WriteBytes(PathOf("rec.wf1"), store.records.at("REC"));
    EXPECT_EQ(OpenWorkfile(PathOf("rec.wf1")), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotWorkfile);
    ClearError();
    // Nor is a workfile file a stored object.
    ASSERT_TRUE(SaveWorkfile(GetCurrentWorkbook(), PathOf("wf.wf1"), nullptr, false));
    store.records["FILE"] = Bytes(PathOf("wf.wf1"));
    EXPECT_EQ(FetchObjectFromRecord(&store, "FILE"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotWorkfile);
    ClearError();
    // The size-only name is no record to store in.
    EXPECT_FALSE(StoreObjectInRecord(&store, kSizePassRecordName, x));
    EXPECT_TRUE(ErrorPending());
    ClearError();
}

// A group of A, N (alpha) and A(-1) over the current page, with A
// described and holding a missing value.
series_list* MakeGroupWithSeries() {
    auto* a = new series("A", 1, 1, kSeriesStored);
    for (int k = 0; k < a->Count(); ++k) a->SetValue(k, k == 1 ? NA : 0.1 * (k + 1));
    a->SetDescription("Exports");
    auto* n = new seriesAlpha(1, "N", 1, 1);
    for (int k = 0; k < n->Count(); ++k) n->SetText(k, k == 0 ? "" : ("t" + std::to_string(k)).c_str(), 1);
    auto* group = new series_list(30);
    group->AddItems("a n a(-1)", false, true, kItemExpressions, false, nullptr);
    group->Rename("G", 1, 1);
    return group;
}

// Overwrites width bytes at a position with value, little-endian, as a
// damaged record would hold it.
void PutLittleEndian(std::vector<unsigned char>* bytes, size_t at, int width, int32_t value) {
    for (int k = 0; k < width; ++k)
        (*bytes)[at + static_cast<size_t>(k)] = static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * k));
}

// The position of the main record's prefix in a stored record: the header
// copy of the entry names it.
size_t MainPrefixOf(const std::vector<unsigned char>& bytes) {
    return static_cast<size_t>(Le32(bytes, PageHeader::kDatabaseEntry + EntryField::kRecord + 10));
}

TEST_F(WorkfileFileTest, AGroupStoredAsOneObjectBringsItsSeriesBack) {
    NewWorkfile(kFrequencyAnnual, "2001", "2004");
    series_list* group = MakeGroupWithSeries();
    MemoryStore store;
    ASSERT_TRUE(StoreObjectInRecord(&store, "G", group, false, true)) << ErrorCode();
    const std::vector<unsigned char>& bytes = store.records.at("G");
    EXPECT_EQ(GetRecordHeader(&bytes[PageHeader::kDatabaseEntry]).type, kRecordGroupWithMembers);
    EXPECT_EQ(bytes[46] | bytes[47] << 8, kTypeGroup);
    // A appears twice in the group and once among the stored members.
    EXPECT_EQ(Le32(bytes, MainPrefixOf(bytes) + kRecordHeaderBytes), 2);

    // Into a page that has none of the members.
    NewWorkfile(kFrequencyAnnual, "2001", "2004");
    auto* back = dynamic_cast<series_list*>(FetchObjectFromRecord(&store, "G"));
    ASSERT_NE(back, nullptr) << ErrorCode() << CurrentError().detail.c_str();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    auto* a = dynamic_cast<series*>(page->FindObject("A", 0, false));
    auto* n = dynamic_cast<series*>(page->FindObject("N", 0, false));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(back->Count(), 3);
    EXPECT_EQ(back->Entry(0).object, a);
    EXPECT_EQ(back->Entry(2).object, a);
    EXPECT_EQ(back->Entry(2).shift, -1);
    EXPECT_STREQ(a->GetDescriptionText().c_str(), "Exports");
    EXPECT_TRUE(IsNA(a->Value(1)));
    for (int k : {0, 2, 3}) EXPECT_EQ(a->Value(k), 0.1 * (k + 1)) << k;
    EXPECT_STREQ(n->GetText(0).c_str(), "");
    EXPECT_STREQ(n->GetText(3).c_str(), "t3");
}

TEST_F(WorkfileFileTest, AGroupWithoutSeriesIsNotStoredAsOneObject) {
    NewWorkfile(kFrequencyAnnual, "2001", "2004");
    // (A group of a formula alone, which holds no series either, is the
    // store program's case.)
    auto* group = new series_list(30);
    group->Rename("F", 1, 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    MemoryStore store;
    EXPECT_FALSE(StoreObjectInRecord(&store, "F", group, false, true));
    EXPECT_EQ(ErrorCode(), kErrorEmptyGroupStore);
    ClearError();
    // The definition alone stores as before.
    EXPECT_TRUE(StoreObjectInRecord(&store, "F", group)) << ErrorCode();
}

TEST_F(WorkfileFileTest, ADamagedGroupRecordIsRefusedBeforeAnythingIsMade) {
    NewWorkfile(kFrequencyAnnual, "2001", "2004");
    MemoryStore store;
    ASSERT_TRUE(StoreObjectInRecord(&store, "G", MakeGroupWithSeries(), false, true)) << ErrorCode();
    const std::vector<unsigned char> stored = store.records.at("G");
    const size_t prefix = MainPrefixOf(stored);
    const size_t count = prefix + kRecordHeaderBytes, firstMember = count + 4;
    struct Case {
        const char* what;
        size_t at;
        int width;
        int32_t value;
    } cases[] = {
        {"a count far beyond the record", count, 4, INT32_MAX},
        {"a negative count", count, 4, -1},
        {"no members", count, 4, 0},
        {"one member more than stored", count, 4, 3},
        {"the group's own record of another type", prefix, 2, kRecordSeriesDouble},
        {"a member that is the group record again", firstMember + 30, 2, kRecordGroupWithMembers},
        {"a member without a name", firstMember, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes = stored;
        PutLittleEndian(&bytes, c.at, c.width, c.value);
        store.records["BAD"] = bytes;
        NewWorkfile(kFrequencyAnnual, "2001", "2004");
        EXPECT_EQ(FetchObjectFromRecord(&store, "BAD"), nullptr);
        EXPECT_EQ(ErrorCode(), kErrorRecordDamaged) << CurrentError().subject.c_str();
        ClearError();
    }
}

// The stored form of a group of A, N and A(-1) as its definition only, with
// its record type set to code (an older database holds the same layout as
// type 30), stored from the current page.
std::vector<unsigned char> DefinitionRecordOfType(int code) {
    MemoryStore store;
    EXPECT_TRUE(StoreObjectInRecord(&store, "G", MakeGroupWithSeries())) << ErrorCode();
    std::vector<unsigned char> bytes = store.records.at("G");
    bytes[PageHeader::kDatabaseEntry] = static_cast<unsigned char>(code);
    bytes[PageHeader::kDatabaseEntry + 1] = static_cast<unsigned char>(code >> 8);
    return bytes;
}

TEST_F(WorkfileFileTest, AGroupStoredAsItsDefinitionIsResolvedInThePageItComesTo) {
    NewWorkfile(kFrequencyAnnual, "2001", "2004");
    MemoryStore written;
    ASSERT_TRUE(StoreObjectInRecord(&written, "G", MakeGroupWithSeries())) << ErrorCode();
    const std::vector<unsigned char>& bytes = written.records.at("G");
    EXPECT_EQ(GetRecordHeader(&bytes[PageHeader::kDatabaseEntry]).type, kRecordGroupDefinition);
    // The definition form names itself a group in the page header too.
    EXPECT_EQ(bytes[46] | bytes[47] << 8, kTypeGroup);

    for (int code : {kRecordGroupDefinition, static_cast<int>(kRecordGroup)}) {
        SCOPED_TRACE(code);
        NewWorkfile(kFrequencyAnnual, "2001", "2004");
        MemoryStore store;
        store.records["G"] = DefinitionRecordOfType(code);
        // The definition brings no series: those of the page it comes to
        // are the members.
        NewWorkfile(kFrequencyAnnual, "2001", "2004");
        auto* a = new series("A", 1, 1, kSeriesStored);
        auto* n = new seriesAlpha(1, "N", 1, 1);
        auto* back = dynamic_cast<series_list*>(FetchObjectFromRecord(&store, "G"));
        ASSERT_NE(back, nullptr) << ErrorCode() << CurrentError().detail.c_str();
        ASSERT_EQ(back->Count(), 3);
        EXPECT_EQ(back->Entry(0).object, a);
        EXPECT_EQ(back->Entry(1).object, n);
        EXPECT_EQ(back->Entry(2).object, a);
        EXPECT_EQ(back->Entry(2).shift, -1);
    }
}

TEST_F(WorkfileFileTest, ADamagedGroupDefinitionRecordIsRefused) {
    NewWorkfile(kFrequencyAnnual, "2001", "2004");
    const std::vector<unsigned char> stored = DefinitionRecordOfType(kRecordGroupDefinition);
    const size_t prefix = MainPrefixOf(stored);
    struct Case {
        const char* what;
        size_t at;
        int width;
        int32_t value;
        int error;
    } cases[] = {
        {"more report settings than the record holds", prefix + kRecordHeaderBytes, 2, INT16_MAX,
         kErrorRecordDamaged},
        {"a member list text longer than the record", prefix + 2, 4, INT32_MAX, kErrorRecordLength},
        {"a member list text that starts past the record", prefix + 10, 4, INT32_MAX, kErrorRecordLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes = stored;
        PutLittleEndian(&bytes, c.at, c.width, c.value);
        MemoryStore store;
        store.records["BAD"] = bytes;
        NewWorkfile(kFrequencyAnnual, "2001", "2004");
        EXPECT_EQ(FetchObjectFromRecord(&store, "BAD"), nullptr);
        EXPECT_EQ(ErrorCode(), c.error) << CurrentError().detail.c_str();
        ClearError();
    }
}

}  // namespace
