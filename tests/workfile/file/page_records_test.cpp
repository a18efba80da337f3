// The page's records as they lie in the file (structure record, compressed
// series values, group record), and what a reader does with files that are
// not workfiles, are damaged, or hold objects it cannot build.
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "data/series/series.h"
#include "file_fixture.h"
#include "workfile/file/data_records.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/structure_record.h"
#include "workfile/file/workfile_save.h"
#include "workfile/links/series_link.h"

namespace {

int32_t Le32(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
int16_t Le16(const std::vector<unsigned char>& b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }
void PutLe32(std::vector<unsigned char>& b, size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<size_t>(k)] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * k));
}

// The directory entry of a name on the first page: its offset in the file.
size_t EntryOffset(const std::vector<unsigned char>& b, const char* name) {
    const size_t directory = static_cast<size_t>(Le32(b, 80));
    const int n = Le32(b, directory + 4) - Le32(b, directory) + 1;
    for (int k = 0; k < n; ++k) {
        const size_t entry = directory + 30 + 70 * static_cast<size_t>(k);
        if (std::strcmp(reinterpret_cast<const char*>(&b[entry + 18]), name) == 0) return entry;
    }
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

// The record of a page member: header fields from its directory entry.
struct Located {
    int type, total, bulk, position;
};
Located RecordOf(const std::vector<unsigned char>& b, const char* name) {
    const size_t entry = EntryOffset(b, name);
    return {Le16(b, entry), Le32(b, entry + 2), Le32(b, entry + 6), Le32(b, entry + 10)};
}

OptionList Options(const char* option) {
    OptionList options;
    options.Add(option);
    return options;
}

// An object of a class whose loader is not built yet: it stores itself as
// an equation record (type 19).
class StoredEquation : public nobject {
public:
    int GetTypeCode() const override { return kTypeEquation; }
    int Write(diskBuffer* stream, void*) override {
        const unsigned char bytes[4] = {1, 2, 3, 4};
        return stream->WriteRecord(19, bytes, 4);
    }
    std::vector<unsigned char> body;
};

// The reader an upper layer would register: the record's prefix.
object* ReadStoredEquation(workIOFile* file, const RecordHeader& header) {
    diskBuffer cursor(header, file);
    auto* made = new StoredEquation;
    made->body.assign(cursor.Bytes(), cursor.Bytes() + cursor.Capacity());
    return made;
}

TEST_F(WorkfileFileTest, TheStructureRecordHasItsExactPrefix) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "1990", "1999");
    CreatePage(book, kFrequencyAnnual, "2000", "2004", 2, "PANEL", nullptr);
    workIOFile file;
    ASSERT_TRUE(file.CreateForWrite(PathOf("s.wf1"), 1, false));
    RecordHeader plain, panel;
    ASSERT_TRUE(WriteStructureRecord(&file, *book->PageAt(0)->structure, &plain));
    ASSERT_TRUE(WriteStructureRecord(&file, *book->PageAt(1)->structure, &panel));
    file.SetLastPage(true);
    ASSERT_TRUE(file.EndPage());
    ASSERT_TRUE(file.Finish(false));
    // Without identifiers: two dates, the count, -1 and the unstructured flag.
    EXPECT_EQ(plain.total, 24);
    EXPECT_EQ(plain.bulk, 0);
    // A dated panel of two dimensions: 46 + 2 x 22 bytes, and a string
    // record for each dimension's name, written before it.
    EXPECT_EQ(panel.total, 90);
    const std::vector<unsigned char> b = Bytes(PathOf("s.wf1"));
    const size_t p = static_cast<size_t>(plain.position), q = static_cast<size_t>(panel.position);
    EXPECT_EQ(Le32(b, p + 16), 10);
    EXPECT_EQ(Le16(b, p + 20), -1);
    EXPECT_EQ(Le32(b, q + 16), 10);
    EXPECT_EQ(Le16(b, q + 20), 2);  // dimensions
    EXPECT_EQ(Le16(b, q + 22), 0);  // the date dimension
    std::vector<std::string> names;
    for (int d = 0; d < 2; ++d) {
        const size_t ref = q + 24 + 22 * static_cast<size_t>(d);
        EXPECT_EQ(Le16(b, ref), 3);
        EXPECT_LT(Le32(b, ref + 10), panel.position);
        names.emplace_back(reinterpret_cast<const char*>(&b[static_cast<size_t>(Le32(b, ref + 10))]));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DATEID", "CROSSID"}));
    EXPECT_EQ(Le16(b, q + 68), 1);  // has identifiers
}

TEST_F(WorkfileFileTest, FiftyFivesAndFiftySevensStoreInTwelveBytes) {
    // The worked example of the compressed form: decimal form, B = 5, codes
    // 0 and 2 in 2-bit fields with 3-digit repeat groups.
    NewWorkfile(kFrequencyUndated, "1", "100");
    auto* values = new series("FIVES", 1, 1, kSeriesStored);
    for (int k = 0; k < 100; ++k) values->SetValue(k, k < 50 ? 5 : 7);
    const OptionList options = Options("C");
    const std::string path = PathOf("c.wf1");
    ASSERT_TRUE(SaveWorkfile(GetCurrentWorkbook(), path, &options, false));
    const std::vector<unsigned char> b = Bytes(path);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data())), "Ostrel File V01");
    const Located record = RecordOf(b, "FIVES");
    EXPECT_EQ(record.type, 60);
    ASSERT_EQ(record.bulk, 12);
    const size_t bulk = static_cast<size_t>(record.position + record.total - record.bulk);
    EXPECT_EQ(static_cast<uint32_t>(Le32(b, bulk)), 0x00C20000u);
    EXPECT_EQ(Le32(b, bulk + 4), 5);
    EXPECT_EQ(static_cast<uint32_t>(Le32(b, bulk + 8)) & 0xFFFFFu, 0xC7B1Cu);
}

TEST_F(WorkfileFileTest, SubnormalAndExtremeValuesComeBackBitForBit) {
    const double values[] = {5e-324, -2.5e-310, 1e-37, 1.7976931348623157e308, -0.0, 2.2250738585072014e-308};
    for (const char* storage : {"2", "C"}) {
        SCOPED_TRACE(storage);
        workbook* book = NewWorkfile(kFrequencyUndated, "1", "6");
        auto* column = new series("TINY", 1, 1, kSeriesStored);
        for (int k = 0; k < 6; ++k) column->SetValue(k, values[k]);
        const OptionList options = Options(storage);
        ASSERT_TRUE(SaveWorkfile(book, PathOf("tiny.wf1"), &options, false)) << ErrorCode();
        delete book;
        SetCurrentWorkfile(nullptr);
        workbook* opened = OpenWorkfile(PathOf("tiny.wf1"));
        ASSERT_NE(opened, nullptr);
        auto* back = dynamic_cast<series*>(opened->PageAt(0)->FindObject("TINY", 0, false));
        ASSERT_NE(back, nullptr);
        for (int k = 0; k < 6; ++k) {
            // 1e-37 is the stored form of NA: a real one comes back one step
            // toward zero from a plain record (subnormals keep these values
            // out of the compressed form).
            if (values[k] == 1e-37) EXPECT_EQ(back->Value(k), std::nextafter(1e-37, 0.0));
            else EXPECT_EQ(DoubleBits(back->Value(k)), DoubleBits(values[k])) << k;
        }
        delete opened;
        SetCurrentWorkfile(nullptr);
    }
}

TEST_F(WorkfileFileTest, FilesThatAreNoWorkfilesAreRefused) {
    struct Case {
        const char* content;
        int error;
    } cases[] = {
        {"", kErrorNotWorkfile},
        {"date,value\n1990,1\n", kErrorNotWorkfile},
        {"Ostrel File V02", kErrorIncompatibleWorkfile},
        {"OSTREL FILxxxxxxxxxx", kErrorIncompatibleWorkfile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::vector<unsigned char> bytes(c.content, c.content + std::strlen(c.content));
        if (!bytes.empty()) bytes.resize(200, 0);
        WriteBytes(PathOf("x.wf1"), bytes);
        EXPECT_EQ(OpenWorkfile(PathOf("x.wf1")), nullptr);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
    }
}

TEST_F(WorkfileFileTest, DamagedFilesGiveErrorsNotHangsOrHugeAllocations) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2004", 2);
    auto* values = new series("V", 1, 1, kSeriesStored);
    values->SetValue(0, 1);
    CreatePage(book, kFrequencyAnnual, "2010", "2011", 1, "SECOND", nullptr);
    const OptionList options = Options("2");
    const std::string path = PathOf("good.wf1");
    ASSERT_TRUE(SaveWorkfile(book, path, &options, false));
    delete book;
    SetCurrentWorkfile(nullptr);
    const std::vector<unsigned char> good = Bytes(path);
    const size_t pageEntry = static_cast<size_t>(Le32(good, 80)) + 30 + 70 * static_cast<size_t>(Le32(good, 114) - 1);

    struct Case {
        const char* what;
        void (*damage)(std::vector<unsigned char>&, size_t pageEntry);
    } cases[] = {
        {"a page chain that loops back",
         [](std::vector<unsigned char>& b, size_t) {
             const int32_t second = Le32(b, 144);
             PutLe32(b, static_cast<size_t>(second) + 144, second);
         }},
        {"a next page beyond the file", [](std::vector<unsigned char>& b, size_t) { PutLe32(b, 144, 1 << 30); }},
        {"a directory of a billion entries",
         [](std::vector<unsigned char>& b, size_t) { PutLe32(b, static_cast<size_t>(Le32(b, 80)) + 4, 1 << 30); }},
        {"a page record asking for 200 MB",
         [](std::vector<unsigned char>& b, size_t entry) { PutLe32(b, entry + 2, 200000000); }},
        {"a page record beyond the file",
         [](std::vector<unsigned char>& b, size_t entry) { PutLe32(b, entry + 10, 0x7FFFFF00); }},
        {"more members than the page record holds",
         [](std::vector<unsigned char>& b, size_t entry) { PutLe32(b, static_cast<size_t>(Le32(b, entry + 10)), 1 << 28); }},
        {"an identifier series that is gone",
         [](std::vector<unsigned char>& b, size_t) { b[EntryOffset(b, "DATEID") + 18] = 'X'; }},
        {"a series record shorter than the page",
         [](std::vector<unsigned char>& b, size_t) {
             const size_t entry = EntryOffset(b, "V");
             PutLe32(b, static_cast<size_t>(Le32(b, entry + 10)) + 16, 4);
         }},
        {"an observation count beyond the largest page",
         [](std::vector<unsigned char>& b, size_t) { PutLe32(b, 140, 15000001); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> damaged = good;
        c.damage(damaged, pageEntry);
        WriteBytes(PathOf("bad.wf1"), damaged);
        workbook* opened = OpenWorkfile(PathOf("bad.wf1"));
        EXPECT_EQ(opened, nullptr);
        EXPECT_TRUE(ErrorPending());
        ClearError();
        delete opened;
        SetCurrentWorkfile(nullptr);
    }
}

TEST_F(WorkfileFileTest, ObjectsOfClassesNotBuiltYetAreLeftOutAndNamed) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2004");
    auto* kept = new series("KEPT", 1, 1, kSeriesStored);
    kept->SetValue(2, 3.5);
    auto* equation = new StoredEquation;
    ASSERT_EQ(equation->Rename("EQ1", 1, 1), 1);
    const OptionList options = Options("2");
    ASSERT_TRUE(SaveWorkfile(book, PathOf("eq.wf1"), &options, false));
    delete book;
    SetCurrentWorkfile(nullptr);

    workbook* opened = OpenWorkfile(PathOf("eq.wf1"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorPartialLoad);
    EXPECT_NE(std::string(CurrentError().detail.c_str()).find("EQ1 (EQUATION)"), std::string::npos)
        << CurrentError().detail.c_str();
    ClearError();
    workfile* page = opened->PageAt(0);
    EXPECT_EQ(page->FindObject("EQ1", 0, false), nullptr);
    auto* back = dynamic_cast<series*>(page->FindObject("KEPT", 0, false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Value(2), 3.5);
    delete opened;
    SetCurrentWorkfile(nullptr);

    // Once its layer registers a reader, the record type loads.
    RegisterRecordTypeReader(19, ReadStoredEquation);
    opened = OpenWorkfile(PathOf("eq.wf1"));
    RegisterRecordTypeReader(19, nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(ErrorPending()) << ErrorCode() << CurrentError().detail.c_str();
    auto* loaded = dynamic_cast<StoredEquation*>(opened->PageAt(0)->FindObject("EQ1", 0, false));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->body, (std::vector<unsigned char>{1, 2, 3, 4}));
    delete opened;
    SetCurrentWorkfile(nullptr);
}

TEST_F(WorkfileFileTest, AFileOfAnOldVersionHoldsOnePage) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2004");
    CreatePage(book, kFrequencyAnnual, "2010", "2011", 1, "SECOND", nullptr);
    const OptionList options = Options("2");
    ASSERT_TRUE(SaveWorkfile(book, PathOf("two.wf1"), &options, false));
    delete book;
    SetCurrentWorkfile(nullptr);
    std::vector<unsigned char> b = Bytes(PathOf("two.wf1"));
    ASSERT_NE(Le32(b, 144), 0);
    b[36] = static_cast<unsigned char>(449 & 0xFF);  // version 8.449: no page links yet
    b[37] = static_cast<unsigned char>(449 >> 8);
    WriteBytes(PathOf("old.wf1"), b);
    workbook* opened = OpenWorkfile(PathOf("old.wf1"));
    ASSERT_NE(opened, nullptr) << ErrorCode();
    EXPECT_EQ(opened->PageCount(), 1);
}

TEST_F(WorkfileFileTest, AnyVersionWordReadsWithoutOverflow) {
    // Found by the fuzz target: a major version of -25971 overflowed the
    // version number.
    NewWorkfile(kFrequencyAnnual, "2000", "2004");
    const OptionList options = Options("2");
    ASSERT_TRUE(SaveWorkfile(GetCurrentWorkbook(), PathOf("v.wf1"), &options, false));
    for (int major : {-25971, 32767, -1}) {
        SCOPED_TRACE(major);
        std::vector<unsigned char> b = Bytes(PathOf("v.wf1"));
        b[34] = static_cast<unsigned char>(major & 0xFF);
        b[35] = static_cast<unsigned char>((major >> 8) & 0xFF);
        WriteBytes(PathOf("w.wf1"), b);
        workIOFile file;
        file.OpenForRead(PathOf("w.wf1"));
        EXPECT_EQ(file.GetVersion() < 0, major < 0);
        ClearError();
    }
}

TEST_F(WorkfileFileTest, AGroupRecordKeepsItsMemberListAndFormats) {
    workIOFile file;
    ASSERT_TRUE(file.CreateForWrite(PathOf("g.wf1"), 1, false));
    RecordHeader header;
    CellFormat group(4), member(-7);
    member.justification = 3;
    const std::vector<CellFormat> members{member, CellFormat(2), CellFormat(0)};
    ASSERT_TRUE(WriteGroupRecord(&file, "X Y  LOG(Z)", "X Y Z", group, members, &header));
    EXPECT_EQ(header.type, 30);
    EXPECT_EQ(header.total, 57 + 17 * 3);
    file.SetLastPage(true);
    ASSERT_TRUE(file.EndPage());
    ASSERT_TRUE(file.Finish(false));
    workIOFile reading;
    ASSERT_TRUE(reading.OpenForRead(PathOf("g.wf1")));
    StoredGroup stored;
    ASSERT_TRUE(ReadGroupRecord(&reading, header, &stored));
    EXPECT_EQ(stored.memberList, "X Y  LOG(Z)");
    EXPECT_EQ(stored.memberCount, 3);
    ASSERT_TRUE(stored.hasFormats);
    EXPECT_EQ(stored.groupFormat.part0.word, group.part0.word);
    ASSERT_EQ(stored.memberFormats.size(), 3u);
    EXPECT_EQ(stored.memberFormats[0].part0.word, member.part0.word);
    EXPECT_EQ(stored.memberFormats[0].justification, 3);
    EXPECT_EQ(stored.memberFormats[1].part1.word, CellFormat(2).part1.word);
}

}  // namespace

namespace {

double LeDouble(const std::vector<unsigned char>& b, size_t at) {
    uint64_t bits = 0;
    for (int k = 7; k >= 0; --k) bits = bits << 8 | b[at + static_cast<size_t>(k)];
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The text of the string record whose header lies at the offset.
std::string StringAt(const std::vector<unsigned char>& b, size_t header) {
    if (Le32(b, header + 2) == 0) return "";
    EXPECT_EQ(Le16(b, header), 3);
    return reinterpret_cast<const char*>(&b[static_cast<size_t>(Le32(b, header + 10))]);
}

}  // namespace

TEST_F(WorkfileFileTest, ALinkRecordHoldsItsSpecificationFieldByField) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2004");
    auto* link = new seriesLink("L", 1, 1);
    link->method = kLinkByMatchMerge;
    link->sourcePageName = "OTHER";
    link->sourceSeriesName = "GDP";
    link->sourceIdentifiers = command("ID @DATE");
    link->destinationIdentifiers = command("CODE @DATE");
    link->sampleText = "2001 2003";
    link->conversionCode = 0x0382;
    link->contraction = 10;
    link->naCategory = 1;
    link->valueType = kLinkValueNumeric;
    link->firstEvaluation = 0;
    link->quantile = 0.75;
    const OptionList options = Options("2");
    ASSERT_TRUE(SaveWorkfile(book, PathOf("link.wf1"), &options, false));
    delete book;
    SetCurrentWorkfile(nullptr);

    std::vector<unsigned char> b = Bytes(PathOf("link.wf1"));
    const Located record = RecordOf(b, "L");
    EXPECT_EQ(record.type, 67);
    ASSERT_EQ(record.total, 110);
    EXPECT_EQ(record.bulk, 0);
    const size_t at = static_cast<size_t>(record.position);
    EXPECT_EQ(Le16(b, at), 2);
    EXPECT_EQ(Le16(b, at + 2), 0x0382);
    EXPECT_EQ(Le16(b, at + 4), 10);
    EXPECT_EQ(StringAt(b, at + 6), "OTHER");
    EXPECT_EQ(StringAt(b, at + 24), "GDP");
    EXPECT_EQ(StringAt(b, at + 42), "ID @DATE");
    EXPECT_EQ(StringAt(b, at + 60), "CODE @DATE");
    EXPECT_EQ(StringAt(b, at + 78), "2001 2003");
    EXPECT_EQ(Le16(b, at + 96), 45);
    EXPECT_EQ(Le16(b, at + 98), 1);
    EXPECT_EQ(Le16(b, at + 100), 0);
    EXPECT_EQ(LeDouble(b, at + 102), 0.75);

    // Opened again, the link has the same specification (its source page
    // is missing, so it holds no values and its type is not known).
    workbook* opened = OpenWorkfile(PathOf("link.wf1"));
    ASSERT_NE(opened, nullptr);
    ClearError();
    auto* back = dynamic_cast<seriesLink*>(opened->PageAt(0)->FindObject("L", 0, false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->method, kLinkByMatchMerge);
    EXPECT_STREQ(back->sourcePageName.c_str(), "OTHER");
    EXPECT_STREQ(back->sourceSeriesName.c_str(), "GDP");
    EXPECT_STREQ(back->sourceIdentifiers.c_str(), "ID @DATE");
    EXPECT_STREQ(back->destinationIdentifiers.c_str(), "CODE @DATE");
    EXPECT_STREQ(back->sampleText.c_str(), "2001 2003");
    EXPECT_EQ(back->conversionCode, 0x0382);
    EXPECT_EQ(back->contraction, 10);
    EXPECT_EQ(back->naCategory, 1);
    EXPECT_EQ(back->firstEvaluation, 0);
    EXPECT_EQ(back->quantile, 0.75);
    EXPECT_EQ(back->DestinationPage(), opened->PageAt(0));
    delete opened;
    SetCurrentWorkfile(nullptr);

    // Files of 8.459 and older end the body at offset 96: the last four
    // fields take their defaults.
    b[36] = static_cast<unsigned char>(459 & 0xFF);
    b[37] = static_cast<unsigned char>(459 >> 8);
    WriteBytes(PathOf("old.wf1"), b);
    opened = OpenWorkfile(PathOf("old.wf1"));
    ASSERT_NE(opened, nullptr) << ErrorCode();
    ClearError();
    back = dynamic_cast<seriesLink*>(opened->PageAt(0)->FindObject("L", 0, false));
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->sampleText.c_str(), "2001 2003");
    EXPECT_EQ(back->valueType, kLinkValueUnknown);
    EXPECT_EQ(back->naCategory, 0);
    EXPECT_EQ(back->firstEvaluation, 1);
    EXPECT_EQ(back->quantile, 0.25);
    delete opened;
    SetCurrentWorkfile(nullptr);

    // A record shorter than its version's body is refused.
    b = Bytes(PathOf("link.wf1"));
    const size_t entry = EntryOffset(b, "L");
    PutLe32(b, entry + 2, 100);
    WriteBytes(PathOf("short.wf1"), b);
    opened = OpenWorkfile(PathOf("short.wf1"));
    EXPECT_TRUE(ErrorPending());
    ClearError();
    if (opened) {
        EXPECT_EQ(opened->PageAt(0)->FindObject("L", 0, false), nullptr);
    }
    delete opened;
    SetCurrentWorkfile(nullptr);
}

namespace {

TEST_F(WorkfileFileTest, PlainSeriesBulksHoldTheFieldByFieldEncoding) {
    // Every special value in turn over more than one write piece (1 MB):
    // the bulk must equal StoredDouble's value in little-endian bytes, and
    // read back, every missing pattern (NaNs of any payload, infinities)
    // becomes NA and the stored NA's real neighbour stays one step toward
    // zero.
    const double specials[] = {NA,
                               std::nan("7"),
                               -std::nan(""),
                               INFINITY,
                               -INFINITY,
                               kStoredNA,
                               -kStoredNA,
                               std::nextafter(kStoredNA, 0.0),
                               -0.0,
                               0.0,
                               5e-324,
                               1.7976931348623157e308,
                               3.25};
    // Dense: the specials in turn everywhere. Sparse: plain values with a
    // special only at a few places, so that the 1 MB write pieces take
    // every road: written from the series and found unchanged (the third),
    // written from the series and then converted over it (a special at the
    // end of the first piece, at the start of the fourth, in the tail), and
    // converted because the piece before changed, then found unchanged (the
    // second, the sixth) or not (the fifth). Each with the vector passes and
    // the plain ones.
    constexpr int piece = 131072;
    constexpr int sparseCount = 6 * piece + 5000;
    struct Special {
        int position;
        double value;
    };
    const Special sparseSpecials[] = {{piece - 1, std::nan("3")},
                                      {3 * piece, kStoredNA},
                                      {4 * piece + 255, INFINITY},
                                      {4 * piece + 700, -std::nan("")},
                                      {sparseCount - 1, -INFINITY}};
    struct Restore {
        ~Restore() { AllowWideStoredDoublePasses(true); }
    } restore;
    for (const bool wide : {true, false}) {
        for (const bool sparse : {false, true}) {
            SCOPED_TRACE(std::string(sparse ? "sparse" : "dense") + (wide ? ", vector passes" : ", plain passes"));
            AllowWideStoredDoublePasses(wide);
            const int n = sparse ? sparseCount : 150000;
            workbook* book = NewWorkfile(kFrequencyUndated, "1", std::to_string(n).c_str());
            auto* column = new series("EDGE", 1, 1, kSeriesStored);
            std::vector<double> written(n);
            for (int k = 0; k < n; ++k) {
                written[k] = sparse ? 0.25 * (k % 1000) - 7 : specials[k % std::size(specials)];
                column->Data()[k] = written[k];  // SetValue would fold the NaNs into NA
            }
            if (sparse) {
                for (const Special& special : sparseSpecials)
                    written[special.position] = column->Data()[special.position] = special.value;
            }
            const OptionList options = Options("2");
            const std::string path = PathOf("edge.wf1");
            ASSERT_TRUE(SaveWorkfile(book, path, &options, false)) << ErrorCode();
            const std::vector<unsigned char> b = Bytes(path);
            const Located record = RecordOf(b, "EDGE");
            ASSERT_EQ(record.type, 11);
            ASSERT_EQ(record.bulk, 8 * n);
            const size_t bulk = static_cast<size_t>(record.position + record.total - record.bulk);
            for (int k = 0; k < n; ++k) {
                const uint64_t expected = DoubleBits(StoredDouble(written[k]));
                uint64_t stored = 0;
                for (int i = 7; i >= 0; --i) stored = stored << 8 | b[bulk + 8 * static_cast<size_t>(k) + static_cast<size_t>(i)];
                ASSERT_EQ(stored, expected) << "value " << k;
            }
            delete book;
            SetCurrentWorkfile(nullptr);
            workbook* opened = OpenWorkfile(path);
            ASSERT_NE(opened, nullptr);
            auto* back = dynamic_cast<series*>(opened->PageAt(0)->FindObject("EDGE", 0, false));
            ASSERT_NE(back, nullptr);
            for (int k = 0; k < n; ++k) {
                const double x = written[k];
                const uint64_t expected = IsMissing(x) ? kNABits
                                          : x == kStoredNA ? DoubleBits(std::nextafter(kStoredNA, 0.0))
                                                           : DoubleBits(x);
                ASSERT_EQ(DoubleBits(back->Data()[k]), expected) << "value " << k;
            }
            delete opened;
            SetCurrentWorkfile(nullptr);
        }
    }
}

TEST_F(WorkfileFileTest, ASeriesReadInPartsComesBackWholeWithItsMissingValues) {
    // A series this long is read by several threads, each a range of whole
    // 256 KiB pieces: a missing value every 32,771 values lands in every
    // piece at a different place, and one sits at each end, so a range read
    // twice, left out or restored in the wrong place shows. Each with the
    // vector passes and the plain ones.
    constexpr int n = 4300003;
    constexpr int stride = 32771;
    struct Restore {
        ~Restore() { AllowWideStoredDoublePasses(true); }
    } restore;
    workbook* book = NewWorkfile(kFrequencyUndated, "1", std::to_string(n).c_str());
    auto* column = new series("LONG", 1, 1, kSeriesStored);
    for (int k = 0; k < n; ++k) column->Data()[k] = k % stride == 0 || k == n - 1 ? NA : 0.5 * k;
    const OptionList options = Options("2");
    const std::string path = PathOf("long.wf1");
    ASSERT_TRUE(SaveWorkfile(book, path, &options, false)) << ErrorCode();
    delete book;
    SetCurrentWorkfile(nullptr);
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "vector passes" : "plain passes");
        AllowWideStoredDoublePasses(wide);
        workbook* opened = OpenWorkfile(path);
        ASSERT_NE(opened, nullptr) << ErrorCode();
        auto* back = dynamic_cast<series*>(opened->PageAt(0)->FindObject("LONG", 0, false));
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->Count(), n);
        for (int k = 0; k < n; ++k) {
            const uint64_t expected = k % stride == 0 || k == n - 1 ? kNABits : DoubleBits(0.5 * k);
            ASSERT_EQ(DoubleBits(back->Data()[k]), expected) << "value " << k;
        }
        delete opened;
        SetCurrentWorkfile(nullptr);
    }
}

TEST_F(WorkfileFileTest, ReadsSharedAmongThreadsReportTheirFailureOnTheCallingThread) {
    workbook* book = NewWorkfile(kFrequencyUndated, "1", "10");
    new series("X", 1, 1, kSeriesStored);
    const OptionList options = Options("2");
    const std::string path = PathOf("small.wf1");
    ASSERT_TRUE(SaveWorkfile(book, path, &options, false)) << ErrorCode();
    delete book;
    SetCurrentWorkfile(nullptr);
    const std::vector<unsigned char> b = Bytes(path);
    workIOFile file;
    ASSERT_TRUE(file.OpenForRead(path)) << ErrorCode();
    ASSERT_TRUE(file.ReadsFromAnyThread());
    std::vector<unsigned char> read(b.size());
    EXPECT_EQ(file.ReadFromAnyThread(0, read.data(), static_cast<int64_t>(b.size())), 0);
    EXPECT_EQ(read, b);
    // Past the end: the error is returned, not set, until it is reported.
    EXPECT_EQ(file.ReadFromAnyThread(4, read.data(), static_cast<int64_t>(b.size())), kErrorUnexpectedEnd);
    EXPECT_FALSE(ErrorPending());
    file.ReportReadFailure(kErrorUnexpectedEnd);
    EXPECT_EQ(ErrorCode(), kErrorUnexpectedEnd);
    ClearError();
    // Bytes in memory are read by their caller alone.
    workIOFile memory;
    ASSERT_TRUE(memory.OpenForReadFromBytes("small", b)) << ErrorCode();
    EXPECT_FALSE(memory.ReadsFromAnyThread());
}

TEST_F(WorkfileFileTest, SinglePrecisionBulksHoldTheFieldByFieldEncoding) {
    // Each value's four stored bytes, little-endian, over more than one
    // write piece (1 MB = 262,144 floats). Expected bits from numpy 1.24.2:
    //   np.float64(v).astype(np.float32).view(np.uint32)
    // with every missing pattern stored as the float NA 0x02081CEA and a
    // value whose float has those bits moved one step toward zero.
    const float clash = std::bit_cast<float>(0x02081CEAu);
    struct Case {
        double value;
        uint32_t stored;
    };
    const Case cases[] = {
        {NA, 0x02081CEAu},
        {std::nan("7"), 0x02081CEAu},
        {-std::nan(""), 0x02081CEAu},
        {std::numeric_limits<double>::signaling_NaN(), 0x02081CEAu},
        {INFINITY, 0x02081CEAu},
        {-INFINITY, 0x02081CEAu},
        {static_cast<double>(clash), 0x02081CE9u},
        {1e-37, 0x02081CE9u},  // rounds to the float NA's bits
        {-static_cast<double>(clash), 0x82081CEAu},
        {3.4028234663852886e38, 0x7F7FFFFFu},
        {1e-46, 0x00000000u},
        {-1e-46, 0x80000000u},
        {1.4e-45, 0x00000001u},
        {-0.0, 0x80000000u},
        {3.25, 0x40500000u},
        {0.1, 0x3DCCCCCDu},
        {-123456.789, 0xC7F12065u},
    };
    const int n = 300000;
    workbook* book = NewWorkfile(kFrequencyUndated, "1", std::to_string(n).c_str());
    auto* column = new series("FLOATS", 1, 1, kSeriesStored);
    for (int k = 0; k < n; ++k) column->Data()[k] = cases[k % std::size(cases)].value;
    const OptionList options = Options("1");
    const std::string path = PathOf("floats.wf1");
    // No NaN goes through the conversion: the save raises no invalid flag
    // that a later check of the floating-point status would report.
    std::feclearexcept(FE_ALL_EXCEPT);
    ASSERT_TRUE(SaveWorkfile(book, path, &options, false)) << ErrorCode();
    EXPECT_FALSE(std::fetestexcept(FE_INVALID));
    const std::vector<unsigned char> b = Bytes(path);
    const Located record = RecordOf(b, "FLOATS");
    ASSERT_EQ(record.type, 10);
    ASSERT_EQ(record.bulk, 4 * n);
    const size_t bulk = static_cast<size_t>(record.position + record.total - record.bulk);
    for (int k = 0; k < n; ++k) {
        const unsigned char* p = b.data() + bulk + 4 * static_cast<size_t>(k);
        const uint32_t stored = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
        ASSERT_EQ(stored, cases[k % std::size(cases)].stored) << "value " << k;
    }
    delete book;
    SetCurrentWorkfile(nullptr);
}

}  // namespace
