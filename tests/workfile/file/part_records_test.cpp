// Records that are parts of other objects: a group's table-view settings
// (40, 41) travel with the group; arrays of doubles (16), texts (100) and
// observation-group labels (104) come back from their records; and records
// that cannot stand as page members (those parts, and the graph records of
// a later layer) are left out of a load that names them, while the other
// objects still load.
#include <cstring>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/modification_stamp.h"
#include "core/objects/option_list.h"
#include "core/objects/vmatrix.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "file_fixture.h"
#include "workfile/file/data_records.h"
#include "workfile/file/group_report_records.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/workfile_save.h"

namespace {

OptionList Double() {
    OptionList options;
    options.Add("2");
    return options;
}

// Writes with the file, closes it and opens it for reading.
struct RecordFile {
    workIOFile writing, reading;
    bool Reopen(const std::string& path) {
        writing.SetLastPage(true);
        return writing.EndPage() && writing.Finish(false) && reading.OpenForRead(path);
    }
};

TEST_F(WorkfileFileTest, AGroupKeepsItsTableSettingsAndTheRowsOfItsMembers) {
    // Opening stamps the objects with the clock: a stopped clock keeps a
    // second that ticks between the two saves out of the bytes compared.
    struct StoppedClock {
        UnixTimeSource previous = SetUnixTimeSource([]() -> uint32_t { return 1700000000u; });
        ~StoppedClock() { SetUnixTimeSource(previous); }
    } clock;
    workbook* book = NewWorkfile(kFrequencyQuarterly, "1990Q1", "1991Q4");
    new series("X", 1, 1, kSeriesStored);
    new series("Y", 1, 1, kSeriesStored);
    auto* group = new series_list(30);
    group->AddItems("X Y X(-1)", false, true, kItemExpressions, false, group);
    group->Rename("G", 1, 1);
    GroupReportSpec& table = group->GetReportSpecOrDefault();
    table.title = "Output";
    table.secondText = "";
    table.firstRowFlags = 0x1008;
    table.secondRowFormat = -3;
    table.firstFrequency = 0;
    table.secondFrequency = kReportNoFrequency;
    table.sampleMode = 2;
    table.observations = 6;
    table.yearsPerRow = 3;
    table.displayNamesAsLabels = false;
    table.missingText = "n.a.";
    group->SetMemberRowLabel("Level of x", 0, 0);
    group->SetMemberHeading("", 0);  // an empty heading still makes its row
    group->GetMemberRowSpec(2)->secondRowFlags = 0x0840;
    ASSERT_TRUE(SaveWorkfile(book, PathOf("g.wf1"), nullptr, false));
    delete book;
    SetCurrentWorkfile(nullptr);

    workbook* opened = OpenWorkfile(PathOf("g.wf1"));
    ASSERT_NE(opened, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << CurrentError().detail.c_str();
    auto* back = dynamic_cast<series_list*>(opened->PageAt(0)->FindObject("G", 0, false));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetReportSpec(), nullptr);
    const GroupReportSpec& read = *back->GetReportSpec();
    EXPECT_EQ(read.title, ReportText("Output"));
    EXPECT_EQ(read.secondText, ReportText(""));
    EXPECT_FALSE(read.heading.has_value());
    EXPECT_EQ(read.firstRowFlags, 0x1008);
    EXPECT_EQ(read.secondRowFlags, kReportSecondRowNone);
    EXPECT_EQ(read.firstRowFormat, kReportFormatAutomatic);
    EXPECT_EQ(read.secondRowFormat, -3);
    EXPECT_EQ(read.firstFrequency, 0);
    EXPECT_EQ(read.secondFrequency, kReportNoFrequency);
    EXPECT_EQ(read.sampleMode, 2);
    EXPECT_EQ(read.observations, 6);
    EXPECT_EQ(read.yearsPerRow, 3);
    EXPECT_FALSE(read.displayNamesAsLabels);
    EXPECT_EQ(read.missingText, "n.a.");
    const GroupMemberRowSpec* first = back->Entry(0).rowSpec.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->firstRowLabel, ReportText("Level of x"));
    EXPECT_FALSE(first->secondRowLabel.has_value());
    EXPECT_EQ(first->heading, ReportText(""));
    EXPECT_EQ(back->Entry(1).rowSpec, nullptr);
    ASSERT_NE(back->Entry(2).rowSpec, nullptr);
    EXPECT_EQ(back->Entry(2).rowSpec->secondRowFlags, 0x0840);
    EXPECT_EQ(back->Entry(2).rowSpec->firstRowFormat, kReportFormatOfTable);

    // The group's record grows by the references to the settings, and a
    // second save writes the same bytes.
    const std::vector<unsigned char> once = Bytes(PathOf("g.wf1"));
    ASSERT_TRUE(SaveWorkfile(opened, PathOf("g.wf1"), nullptr, false));
    EXPECT_EQ(Bytes(PathOf("g.wf1")), once);
}

TEST_F(WorkfileFileTest, MembersThatJoinedAfterTheWriteGetNoRowSettings) {
    NewWorkfile(kFrequencyAnnual, "2000", "2004");
    new series("X", 1, 1, kSeriesStored);
    new series("Y", 1, 1, kSeriesStored);
    new series("Z", 1, 1, kSeriesStored);
    RecordFile f;
    ASSERT_TRUE(f.writing.CreateForWrite(PathOf("r.wf1"), 1, false));
    GroupReportSpec table(1, true);
    GroupMemberRowSpec row;
    row.secondRowLabel = "dif";
    // Two members had settings when the record was written; the list text
    // names three.
    RecordHeader header;
    ASSERT_TRUE(WriteGroupRecord(&f.writing, "X Y Z", "X Y Z", CellFormat(), {CellFormat(), CellFormat()},
                                 &header, &table, {&row, nullptr}));
    EXPECT_EQ(header.total, 57 + 17 * 2 + 18 + 18 * 2);
    ASSERT_TRUE(f.Reopen(PathOf("r.wf1")));
    object* built = ReadObject(&f.reading, header, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* group = dynamic_cast<series_list*>(built);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Count(), 3);
    ASSERT_NE(group->GetReportSpec(), nullptr);
    EXPECT_EQ(group->GetReportSpec()->yearsPerRow, 5);
    ASSERT_NE(group->Entry(0).rowSpec, nullptr);
    EXPECT_EQ(group->Entry(0).rowSpec->secondRowLabel, ReportText("dif"));
    EXPECT_EQ(group->Entry(1).rowSpec, nullptr);
    EXPECT_EQ(group->Entry(2).rowSpec, nullptr);
    delete built;
}

TEST_F(WorkfileFileTest, RowSettingsOfOldFilesHaveNoHeading) {
    NewWorkfile(kFrequencyAnnual, "2000", "2004");
    RecordFile f;
    ASSERT_TRUE(f.writing.CreateForWrite(PathOf("old.wf1"), 1, false));
    // The older row record: layout word, two rows of flags, format and
    // label, and no heading reference.
    diskBuffer builder(&f.writing, 41, kMemberRowRecordBytes - kRecordHeaderBytes);
    builder.AppendShort(2);
    builder.AppendInt(0x1004);
    builder.AppendInt(3);
    builder.AppendStringRecord("pct");
    builder.AppendInt(kReportRowTableDefault);
    builder.AppendInt(kReportFormatOfTable);
    builder.AppendRecordRef(RecordHeader());
    RecordHeader header;
    builder.Flush(&header, nullptr, 0);
    ASSERT_TRUE(f.Reopen(PathOf("old.wf1")));
    // Files of 8.422 and before lack the heading; later ones must hold it.
    EXPECT_EQ(ReadMemberRowRecord(&f.reading, header), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
    ClearError();
    std::vector<unsigned char> b = Bytes(PathOf("old.wf1"));
    b[36] = static_cast<unsigned char>(422 & 0xFF);
    b[37] = static_cast<unsigned char>(422 >> 8);
    WriteBytes(PathOf("old2.wf1"), b);
    workIOFile old;
    ASSERT_TRUE(old.OpenForRead(PathOf("old2.wf1")));
    auto row = ReadMemberRowRecord(&old, header);
    ASSERT_NE(row, nullptr) << ErrorCode();
    EXPECT_EQ(row->firstRowFlags, 0x1004);
    EXPECT_EQ(row->firstRowFormat, 3);
    EXPECT_EQ(row->firstRowLabel, ReportText("pct"));
    EXPECT_FALSE(row->heading.has_value());
}

TEST_F(WorkfileFileTest, ArraysStoredAsPartsComeBackFromTheirRecords) {
    NewWorkfile(kFrequencyAnnual, "2000", "2004");
    RecordFile f;
    ASSERT_TRUE(f.writing.CreateForWrite(PathOf("a.wf1"), 1, false));
    dblArray doubles(4);
    doubles.Values()[0] = 1.5;
    doubles.Values()[1] = NA;
    doubles.Values()[2] = 1e-37;  // a real value that must not turn into NA
    doubles.Values()[3] = -2;
    fstringArray texts(3, 4);
    texts.SetString(0, "ab", 0);
    texts.SetString(2, "full", 0);  // fills its width: no terminator stored
    fstringArray groups(2, 5);
    groups.SetString(0, "East", 0);
    groups.SetString(1, "West", 0);
    const std::vector<int32_t> ends{3, 7};
    // An array inside another record: its header is embedded in the prefix.
    diskBuffer owner(&f.writing, 13, 2 * kRecordHeaderBytes);
    const RecordHeader embeddedDoubles = owner.AppendObjectRecord(&doubles);
    const RecordHeader embeddedTexts = AppendTextArrayRecord(owner, &texts);
    RecordHeader labels;
    ASSERT_TRUE(WriteObsGroupLabelRecord(&f.writing, groups, ends, &labels));
    EXPECT_EQ(embeddedDoubles.type, 16);
    EXPECT_EQ(embeddedDoubles.total, 32);
    EXPECT_EQ(embeddedTexts.total, 6 + 12);
    EXPECT_EQ(labels.total, 6 + 8 + 10);
    ASSERT_TRUE(f.Reopen(PathOf("a.wf1")));

    object* built = ReadObject(&f.reading, embeddedDoubles, nullptr);
    auto* readDoubles = dynamic_cast<dblArray*>(built);
    ASSERT_NE(readDoubles, nullptr) << ErrorCode();
    ASSERT_EQ(readDoubles->Count(), 4);
    EXPECT_EQ(readDoubles->Values()[0], 1.5);
    EXPECT_TRUE(IsNA(readDoubles->Values()[1]));
    EXPECT_FALSE(IsNA(readDoubles->Values()[2]));
    EXPECT_NEAR(readDoubles->Values()[2], 1e-37, 1e-50);
    delete built;
    fstringArray* readTexts = ReadTextArrayPartRecord(&f.reading, embeddedTexts);
    ASSERT_NE(readTexts, nullptr) << ErrorCode();
    EXPECT_EQ(readTexts->Width(), 4);
    EXPECT_STREQ(readTexts->GetString(0).c_str(), "ab");
    EXPECT_TRUE(readTexts->IsEmpty(1));
    EXPECT_STREQ(readTexts->GetString(2).c_str(), "full");
    delete readTexts;
    std::vector<int32_t> values;
    fstringArray* readGroups = ReadObsGroupLabelRecord(&f.reading, labels, &values);
    ASSERT_NE(readGroups, nullptr) << ErrorCode();
    EXPECT_EQ(values, ends);
    EXPECT_STREQ(readGroups->GetString(1).c_str(), "West");
    delete readGroups;

    // A damaged directory entry whose total and bulk are far apart (their
    // difference passes the 32-bit range) is refused, not read.
    RecordHeader apart = embeddedDoubles;
    apart.total = INT32_MAX - 7;
    apart.bulk = -INT32_MAX;
    EXPECT_EQ(apart.PrefixLength(), INT32_MAX);
    EXPECT_EQ(ReadObject(&f.reading, apart, nullptr), nullptr);
    EXPECT_TRUE(ErrorPending());
    ClearError();

    // A record whose lengths disagree with its count is refused.
    RecordHeader damaged = labels;
    damaged.bulk -= 1;
    damaged.total -= 1;
    EXPECT_EQ(ReadObsGroupLabelRecord(&f.reading, damaged, &values), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
    ClearError();
}

// A page member that stores itself as a record of the given type (with a
// body of the given length), as a damaged or foreign file could hold it.
class StoredAs : public nobject {
public:
    StoredAs(int type, int bytes) : type_(type), bytes_(static_cast<size_t>(bytes), 0) {}
    int GetTypeCode() const override { return kTypeGraph; }
    int Write(diskBuffer* stream, void*) override {
        return stream->WriteRecord(type_, bytes_.data(), static_cast<int>(bytes_.size()));
    }

private:
    int type_;
    std::vector<unsigned char> bytes_;
};

TEST_F(WorkfileFileTest, RecordsThatCannotStandAsPageMembersAreLeftOutAndNamed) {
    struct Case {
        int type;
        const char* named;  // what the load reports for the object OBJ
    };
    // Parts of other objects, then the graph records of a later layer.
    const Case cases[] = {
        {16, "OBJ (dblArray record)"},       {40, "OBJ (GroupReportSpec record)"},
        {41, "OBJ (GroupReportSpec record)"}, {100, "OBJ (fstringArray record)"},
        {104, "OBJ (ObsGrpLabel record)"},   {22, "OBJ (GRAPH)"},
        {24, "OBJ (GRAPH)"},                 {46, "OBJ (GRAPH)"},
        {47, "OBJ (GRAPH)"},                 {48, "OBJ (GRAPH)"},
        {56, "OBJ (GRAPH)"},                 {69, "OBJ (GRAPH)"},
        {70, "OBJ (GRAPH)"},                 {71, "OBJ (GRAPH)"},
        {78, "OBJ (GRAPH)"},                 {79, "OBJ (GRAPH)"},
        {106, "OBJ (GRAPH)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2004");
        auto* kept = new series("KEPT", 1, 1, kSeriesStored);
        kept->SetValue(1, 2.5);
        auto* odd = new StoredAs(c.type, 24);
        ASSERT_EQ(odd->Rename("OBJ", 1, 1), 1);
        new series("AFTER", 1, 1, kSeriesStored);
        const OptionList options = Double();
        ASSERT_TRUE(SaveWorkfile(book, PathOf("p.wf1"), &options, false)) << ErrorCode();
        delete book;
        SetCurrentWorkfile(nullptr);

        workbook* opened = OpenWorkfile(PathOf("p.wf1"));
        ASSERT_NE(opened, nullptr) << ErrorCode() << CurrentError().detail.c_str();
        EXPECT_EQ(ErrorCode(), kErrorPartialLoad);
        EXPECT_NE(std::string(CurrentError().detail.c_str()).find(c.named), std::string::npos)
            << CurrentError().detail.c_str();
        ClearError();
        workfile* page = opened->PageAt(0);
        EXPECT_EQ(page->FindObject("OBJ", 0, false), nullptr);
        auto* back = dynamic_cast<series*>(page->FindObject("KEPT", 0, false));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Value(1), 2.5);
        EXPECT_NE(page->FindObject("AFTER", 0, false), nullptr);
        delete opened;
        SetCurrentWorkfile(nullptr);
    }
}

TEST_F(WorkfileFileTest, GraphAttributesInAChainAreLeftOutAndTheObjectStillLoads) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2004");
    auto* x = new series("X", 1, 1, kSeriesStored);
    x->SetValue(0, 4.5);
    x->cellFormat.part0.SetDigitsAndMode(5);
    const auto format = x->cellFormat.part0.word;
    const OptionList options = Double();
    ASSERT_TRUE(SaveWorkfile(book, PathOf("c.wf1"), &options, false));
    delete book;
    SetCurrentWorkfile(nullptr);
    // The series' record gets a chain of two links: one of a type nothing
    // reads, then a graph attribute set.
    std::vector<unsigned char> b = Bytes(PathOf("c.wf1"));
    const size_t directory = static_cast<size_t>(b[80] | b[81] << 8 | b[82] << 16 | b[83] << 24);
    size_t entry = 0;
    for (size_t at = directory + 30; at + 70 <= b.size(); at += 70)
        if (std::strcmp(reinterpret_cast<const char*>(&b[at + 18]), "X") == 0) {
            entry = at;
            break;
        }
    ASSERT_NE(entry, 0u);
    auto append = [&b](int type, uint32_t chain) {
        const uint32_t at = static_cast<uint32_t>(b.size());
        unsigned char link[kRecordHeaderBytes] = {};
        RecordHeader header;
        header.type = static_cast<int16_t>(type);
        header.chain = static_cast<int32_t>(chain);
        PutRecordHeader(link, header);
        b.insert(b.end(), link, link + kRecordHeaderBytes);
        return at;
    };
    const uint32_t graph = append(47, 0);
    const uint32_t first = append(99, graph);
    PutLE32(&b[entry + 14], first);
    WriteBytes(PathOf("c2.wf1"), b);

    workbook* opened = OpenWorkfile(PathOf("c2.wf1"));
    ASSERT_NE(opened, nullptr) << ErrorCode();
    EXPECT_EQ(ErrorCode(), kErrorPartialLoad);
    EXPECT_NE(std::string(CurrentError().detail.c_str()).find("X's graph attributes"), std::string::npos)
        << CurrentError().detail.c_str();
    ClearError();
    auto* back = dynamic_cast<series*>(opened->PageAt(0)->FindObject("X", 0, false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Value(0), 4.5);
    // Its auxiliary record (the display format) is still read.
    EXPECT_EQ(back->cellFormat.part0.word, format);
    delete opened;
    SetCurrentWorkfile(nullptr);
}

}  // namespace
