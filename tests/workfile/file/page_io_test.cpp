// What a page carries beside its objects (the workbook's description, the
// date order it was written under) and the reading of one object from a
// file into a page.
#include <cstring>

#include "core/files/record_layout.h"
#include "core/numbers/data_text_access.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "core/objects/object_header.h"
#include "data/series/series.h"
#include "file_fixture.h"
#include "support/scoped_hook.h"
#include "workfile/file/page_io.h"
#include "workfile/file/workfile_save.h"

namespace {

series* NamedSeries(const char* name, const std::vector<double>& values) {
    auto* made = new series(name, 1, 1, kSeriesStored);
    for (size_t k = 0; k < values.size(); ++k) made->SetValue(static_cast<int>(k), values[k]);
    return made;
}

bool DayFirst() { return true; }

class PageFileTest : public WorkfileFileTest {
protected:
    // An annual page of four observations with two series and a group of
    // one of them, saved at the path.
    std::string SaveSample(const char* name, const char* description = nullptr) {
        workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2003");
        NamedSeries("X", {1, 2, 3, 4});
        NamedSeries("Y", {10, NA, 30, 40});
        auto* group = new series_list(30);
        group->AddItems("Y Y(-1)", false, true, kItemExpressions, false, group);
        group->Rename("G", 1, 1);
        if (description) book->SetDescription(description);
        const std::string path = PathOf(name);
        OptionList options;
        EXPECT_TRUE(SaveWorkfile(book, path, &options, false)) << ErrorCode();
        delete book;
        SetCurrentWorkfile(nullptr);
        return path;
    }
};

TEST_F(PageFileTest, TheWorkbookDescriptionIsNamedByTheFirstHeaderAndComesBack) {
    const std::string path = SaveSample("described.wf1", "Annual accounts, revised");
    const std::vector<unsigned char> bytes = Bytes(path);
    const int32_t position = GetLE32(bytes.data() + PageHeader::kDescriptionPosition);
    const int32_t length = GetLE32(bytes.data() + PageHeader::kDescriptionLength);
    ASSERT_EQ(length, 24);
    // The page record names the file by its final name, not the temporary
    // one the save wrote first.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find(std::string("described.wf1") + '\0'), std::string::npos);
    EXPECT_EQ(text.find(".tmp-"), std::string::npos);
    EXPECT_EQ(std::string(bytes.begin() + position, bytes.begin() + position + length), "Annual accounts, revised");

    workbook* opened = OpenWorkfile(path);
    ASSERT_NE(opened, nullptr) << ErrorCode();
    EXPECT_STREQ(opened->GetDescriptionText().c_str(), "Annual accounts, revised");
    delete opened;
    SetCurrentWorkfile(nullptr);

    // Without a description the header says so with a length of -1.
    const std::vector<unsigned char> plain = Bytes(SaveSample("plain.wf1"));
    EXPECT_EQ(GetLE32(plain.data() + PageHeader::kDescriptionLength), -1);
}

TEST_F(PageFileTest, TheHeaderKeepsTheDateOrderOfTheWrite) {
    EXPECT_EQ(Bytes(SaveSample("month_first.wf1"))[PageHeader::kDateOrder], 0);
    DataTextAccess dayFirst = GetDataTextAccess();
    dayFirst.DayFirst = DayFirst;
    ScopedHook<RegisterDataTextAccess, GetDataTextAccess> hook(dayFirst);
    EXPECT_EQ(Bytes(SaveSample("day_first.wf1"))[PageHeader::kDateOrder], 1);
}

TEST_F(PageFileTest, OneObjectIsReadIntoAPageThatTakesTheFileObservations) {
    const std::string path = SaveSample("source.wf1");
    // A page with a range of its own must have the file's count.
    workbook* other = NewWorkfile(kFrequencyAnnual, "1990", "1991");
    EXPECT_EQ(LoadObjectFromFile(other->PageAt(0), path, "X"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorPageLengthDiffers);
    ClearError();
    delete other;
    SetCurrentWorkfile(nullptr);
    // A fresh page takes the file's four years.
    auto* book = new workbook();
    auto* page = new workfile;
    book->AddPage(page);
    nobject* x = LoadObjectFromFile(page, path.substr(0, path.size() - 4), "X");
    ASSERT_NE(x, nullptr) << ErrorCode() << " " << CurrentError().detail.c_str();
    EXPECT_EQ(page->obsCount, 4);
    EXPECT_EQ(page->FormatObsLabel(0), "2000");
    EXPECT_EQ(dynamic_cast<series*>(x)->Value(3), 4);
    EXPECT_EQ(page->FindObject("Y", 0, false), nullptr);

    // A group brings the series it names.
    nobject* group = LoadObjectFromFile(page, path, "G");
    ASSERT_NE(group, nullptr) << ErrorCode();
    auto* y = dynamic_cast<series*>(page->FindObject("Y", 0, false));
    ASSERT_NE(y, nullptr);
    EXPECT_TRUE(IsMissing(y->Value(1)));
    EXPECT_EQ(static_cast<series_list*>(group)->Count(), 2);

    struct Refused {
        std::string path;
        const char* name;
        int error;
    };
    WriteBytes(PathOf("notes.txt"), {'h', 'e', 'l', 'l', 'o'});
    const Refused refused[] = {
        {path, "NONE", kErrorNotFound},
        {path, "x", kErrorNotFound},  // the stored name, exactly
        {PathOf("notes.txt"), "X", kErrorNotWorkfile},
        {PathOf("absent.wf1"), "X", kErrorFileNotFound},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.path + " " + r.name);
        EXPECT_EQ(LoadObjectFromFile(page, r.path, r.name), nullptr);
        EXPECT_EQ(ErrorCode(), r.error);
        ClearError();
    }
    delete book;
    SetCurrentWorkfile(nullptr);
}

TEST_F(PageFileTest, AStoredNameThatIsNowReservedComesBackWithXAppended) {
    const std::string path = SaveSample("reserved.wf1");
    std::vector<unsigned char> bytes = Bytes(path);
    // The directory entry of X is renamed to the reserved word NA in place
    // (names are zero-terminated in their 30 bytes).
    const std::string text(bytes.begin(), bytes.end());
    size_t at = 0;
    bool renamed = false;
    while ((at = text.find(std::string("X") + '\0', at)) != std::string::npos && !renamed) {
        if (at >= 18 && GetLE16(bytes.data() + at - 18 + EntryField::kTypeCode) == 44) {
            bytes[at] = 'N';
            bytes[at + 1] = 'A';
            bytes[at + 2] = 0;
            renamed = true;
        }
        ++at;
    }
    ASSERT_TRUE(renamed);
    WriteBytes(path, bytes);
    workbook* opened = OpenWorkfile(path);
    ASSERT_NE(opened, nullptr) << ErrorCode();
    auto* x = dynamic_cast<series*>(opened->FindObject("NAX", 0, false));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Value(2), 3);
    delete opened;
    SetCurrentWorkfile(nullptr);
}

TEST_F(PageFileTest, SamplesThatNoLongerEvaluateAreLeftOutOrFallBackToThePage) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2003");
    NamedSeries("X", {1, 2, 3, 4});
    auto* subset = new sample(book, "2001 2002");
    subset->Rename("SUB", 1, 1);
    book->ActivePage()->pageSample->SetFromText("2000 2002", 0, false);
    const std::string path = PathOf("stale.wf1");
    OptionList options;
    ASSERT_TRUE(SaveWorkfile(book, path, &options, false)) << ErrorCode();
    delete book;
    SetCurrentWorkfile(nullptr);
    // The stored text becomes one that names nothing of the page.
    std::vector<unsigned char> bytes = Bytes(path);
    const std::string text(bytes.begin(), bytes.end());
    for (const char* stored : {"2001 2002", "2000 2002"}) {
        size_t at = text.find(std::string(stored) + '\0');
        ASSERT_NE(at, std::string::npos) << stored;
        for (; at != std::string::npos; at = text.find(std::string(stored) + '\0', at + 1))
            std::memcpy(bytes.data() + at, "QQQQ", 4);
    }
    WriteBytes(path, bytes);

    workbook* opened = OpenWorkfile(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorPartialLoad);
    EXPECT_NE(std::string(CurrentError().detail.c_str()).find("SUB"), std::string::npos)
        << CurrentError().detail.c_str();
    ClearError();
    EXPECT_EQ(opened->FindObject("SUB", 0, false), nullptr);
    EXPECT_NE(opened->FindObject("X", 0, false), nullptr);
    // The page sample falls back to the whole page.
    EXPECT_EQ(opened->ActivePage()->pageSample->included, 4);
    delete opened;
    SetCurrentWorkfile(nullptr);
}

TEST_F(PageFileTest, OlderFilesKeptTheLastViewElsewhere) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2003");
    NamedSeries("X", {1, 2, 3, 4})->Header()->lastViewCode = 3;
    const std::string path = PathOf("views.wf1");
    OptionList options;
    ASSERT_TRUE(SaveWorkfile(book, path, &options, false)) << ErrorCode();
    delete book;
    SetCurrentWorkfile(nullptr);
    const std::vector<unsigned char> saved = Bytes(path);
    const std::string text(saved.begin(), saved.end());
    const size_t name = text.find(std::string("X") + '\0');
    ASSERT_NE(name, std::string::npos);
    const size_t entry = name - EntryField::kName;
    ASSERT_EQ(GetLE16(saved.data() + entry + EntryField::kTypeCode), 44);
    ASSERT_EQ(saved[entry + EntryField::kOldView], 0);  // 3 is not kept there
    // Bytes 70-81 of the entries follow all their first 70 bytes.
    const RecordHeader directory = GetRecordHeader(saved.data() + PageHeader::kDirectoryRecord);
    const size_t heads = static_cast<size_t>(directory.position) + kDirectoryHeadBytes;
    const size_t count = static_cast<size_t>(GetLE32(saved.data() + directory.position + 4) -
                                             GetLE32(saved.data() + directory.position) + 1);
    const size_t slot = (entry - heads) / kDirectoryEntryHeadBytes;
    const size_t tail = heads + kDirectoryEntryHeadBytes * count + 12 * slot - kDirectoryEntryHeadBytes;
    ASSERT_EQ(saved[tail + EntryField::kView], 3);
    struct Case {
        int version;
        int byte65;
        int byte71;
        int view;
    };
    const Case cases[] = {
        {800551, 1, 1, 3},  // as stored
        {900000, 0, 0, 0},  // a later major version: cleared
        {800470, 1, 1, 3},  // byte 71 serves only estimation objects
        {800467, 1, 0, 1},  // byte 65 below 8.468
        {800467, 2, 0, 3},  // ... when it holds 0 or 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<unsigned char> bytes = saved;
        PutLE16(bytes.data() + PageHeader::kVersionMajor, c.version / 100000);
        PutLE16(bytes.data() + PageHeader::kVersionMinor, c.version % 100000);
        bytes[entry + EntryField::kOldView] = static_cast<unsigned char>(c.byte65);
        bytes[tail + EntryField::kViewSource] = static_cast<unsigned char>(c.byte71);
        WriteBytes(PathOf("old_views.wf1"), bytes);
        workbook* opened = OpenWorkfile(PathOf("old_views.wf1"));
        ASSERT_NE(opened, nullptr) << ErrorCode() << " " << CurrentError().detail.c_str();
        ClearError();
        nobject* x = opened->FindObject("X", 0, false);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->GetCurrentViewCode(), c.view);
        delete opened;
        SetCurrentWorkfile(nullptr);
    }
}

// A page record whose member count is more than the record holds (one
// byte of a saved file changed): the open fails naming the file as
// damaged, with what was wrong, not as an internal error.
TEST_F(PageFileTest, ADamagedPageRecordNamesTheFile) {
    const std::string path = SaveSample("members.wf1");
    std::vector<unsigned char> bytes = Bytes(path);
    const RecordHeader directory = GetRecordHeader(bytes.data() + PageHeader::kDirectoryRecord);
    const size_t heads = static_cast<size_t>(directory.position) + kDirectoryHeadBytes;
    const int32_t first = GetLE32(bytes.data() + directory.position);
    const int32_t pageIndex = GetLE32(bytes.data() + PageHeader::kPageRecordIndex);
    const size_t entry = heads + kDirectoryEntryHeadBytes * static_cast<size_t>(pageIndex - first);
    const RecordHeader page = GetRecordHeader(bytes.data() + entry + EntryField::kRecord);
    ASSERT_EQ(page.type, kRecordPage);
    ASSERT_LT(static_cast<size_t>(page.position) + 4, bytes.size());
    // The member count's high byte: 2^30 and more members.
    bytes[static_cast<size_t>(page.position) + 3] = 0x40;
    const std::string damaged = PathOf("damaged.wf1");
    WriteBytes(damaged, bytes);
    EXPECT_EQ(OpenWorkfile(damaged), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorDamagedFile);
    vstring message;
    TakeErrorMessage(message);
    const std::string text = message.c_str();
    EXPECT_NE(text.find("\"" + damaged + "\" is damaged and cannot be read:"), std::string::npos) << text;
    EXPECT_NE(text.find("more page members than the page record holds"), std::string::npos) << text;
    EXPECT_EQ(text.find("Internal Error"), std::string::npos) << text;
    ClearError();
}

}  // namespace
