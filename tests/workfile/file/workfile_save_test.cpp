// Saving and opening workfile files: every stored kind of object comes back,
// a second save of an opened file is the first byte for byte, and a failed
// save leaves the previous file as it was.
#include <cmath>
#include <cstring>
#include <limits>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/random_access_file.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/modification_stamp.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "file_fixture.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "platform/file_replacement.h"
#include "workfile/file/workfile_save.h"

namespace {

OptionList Options(const char* option) {
    OptionList options;
    if (option && *option) options.Add(option);
    return options;
}

series* NamedSeries(const char* name, const std::vector<double>& values) {
    auto* made = new series(name, 1, 1, kSeriesStored);
    for (size_t k = 0; k < values.size(); ++k) made->SetValue(static_cast<int>(k), values[k]);
    return made;
}

workfile* PageOf(workbook* book, int index = 0) { return book->PageAt(index); }

template <typename T>
T* Member(workfile* page, const char* name) {
    return dynamic_cast<T*>(page->FindObject(name, 0, false));
}

// A quarterly page of eight observations holding one object of each stored
// kind.
workbook* FillSamplePage(workbook* book) {
    NamedSeries("X", {1, 2.5, NA, -4, 1e-37, 6, 7, 8})->SetDescription("Output in 1990 prices");
    auto* names = new seriesAlpha(8, "NAMES", 1, 1);
    const char* texts[] = {"ab", "", "cd", "ab", "efgh", "", "x", "ab"};
    for (int k = 0; k < 8; ++k) names->SetString(k, texts[k], 1);
    auto* m = new Matrix(2, 3);
    m->Rename("M", 1, 1);
    for (int k = 0; k < 6; ++k) m->Data()[k] = 0.5 * k - 1;
    m->Data()[4] = NA;
    auto* v = new Vector(3, 0, 1);
    v->Rename("V", 1, 1);
    v->Data()[0] = 3;
    v->Data()[1] = 1e-37;
    v->Data()[2] = NA;
    Scalar* s = Scalar::ConstructValue(42.25);
    s->Rename("S", 1, 1);
    auto* text = new TextObject();
    text->SetText("line one\nline two");
    text->Rename("NOTES", 1, 1);
    auto* subset = new sample(book, "1990Q2 1990Q4 1991Q3 1991Q4");
    subset->Rename("SUB", 1, 1);
    // Display formats travel in the objects' auxiliary records and in the
    // group's own record.
    auto* x = dynamic_cast<series*>(book->FindObject("X", 0, false));
    x->cellFormat.part0.SetDigitsAndMode(4);
    m->cellFormat.part0.SetDigitsAndMode(-3);
    auto* group = new series_list(30);
    group->AddItems("X NAMES X(-1)", false, true, kItemExpressions, false, group);
    group->Rename("G", 1, 1);
    group->GetElementFormat(2).part0.SetDigitsAndMode(6);
    return book;
}

TEST_F(WorkfileFileTest, EveryStoredKindComesBackInEachSeriesStorage) {
    for (const char* storage : {"2", "1", "C"}) {
        SCOPED_TRACE(storage);
        workbook* book = FillSamplePage(NewWorkfile(kFrequencyQuarterly, "1990Q1", "1991Q4"));
        const std::string path = PathOf("kinds.wf1");
        const OptionList options = Options(storage);
        ASSERT_TRUE(SaveWorkfile(book, path, &options, false)) << ErrorCode();
        delete book;
        SetCurrentWorkfile(nullptr);

        workbook* opened = OpenWorkfile(path);
        ASSERT_NE(opened, nullptr) << ErrorCode() << " " << CurrentError().detail.c_str();
        workfile* page = PageOf(opened);
        EXPECT_EQ(page->obsCount, 8);
        EXPECT_EQ(page->GetFrequency(), kFrequencyQuarterly);
        EXPECT_EQ(page->FormatObsLabel(0), "1990Q1");

        auto* x = Member<series>(page, "X");
        ASSERT_NE(x, nullptr);
        const double expected[] = {1, 2.5, NA, -4, 1e-37, 6, 7, 8};
        for (int k = 0; k < 8; ++k) {
            if (IsMissing(expected[k])) {
                EXPECT_TRUE(IsMissing(x->Value(k))) << k;
            } else {
                // A stored 1e-37 is a number, never NA: at most one step away
                // in double precision, the float's own rounding in single.
                EXPECT_FALSE(IsMissing(x->Value(k))) << k;
                EXPECT_NEAR(x->Value(k), expected[k], std::fabs(expected[k]) * 2e-7) << k;
            }
        }
        EXPECT_STREQ(x->GetDescriptionText().c_str(), "Output in 1990 prices");
        auto* names = Member<seriesAlpha>(page, "NAMES");
        ASSERT_NE(names, nullptr);
        EXPECT_STREQ(names->GetString(4).c_str(), "efgh");
        EXPECT_STREQ(names->GetString(1).c_str(), "");
        EXPECT_STREQ(names->GetString(7).c_str(), "ab");

        auto* m = Member<Matrix>(page, "M");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetElementCount(), 6);
        EXPECT_DOUBLE_EQ(m->Data()[5], 1.5);
        EXPECT_TRUE(IsMissing(m->Data()[4]));
        auto* v = Member<Vector>(page, "V");
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(IsMissing(v->Data()[1]));
        EXPECT_TRUE(IsMissing(v->Data()[2]));
        auto* s = Member<Scalar>(page, "S");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetValue(), 42.25);
        auto* text = Member<TextObject>(page, "NOTES");
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->Text(), "line one\nline two");
        auto* subset = Member<sample>(page, "SUB");
        ASSERT_NE(subset, nullptr);
        EXPECT_EQ(subset->included, 5);

        EXPECT_EQ(x->cellFormat.part0.word, CellFormat(4).part0.word);
        EXPECT_EQ(m->cellFormat.part0.word, CellFormat(-3).part0.word);
        EXPECT_EQ(m->cellFormat.part0.word, CellFormat(-3).part0.word);
        auto* group = Member<series_list>(page, "G");
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->Count(), 3);
        EXPECT_EQ(group->Entry(0).object, x);
        EXPECT_EQ(group->Entry(1).object, names);
        EXPECT_EQ(group->Entry(2).object, x);
        EXPECT_EQ(group->Entry(2).shift, -1);
        EXPECT_EQ(group->GetElementFormat(2).part0.word, CellFormat(6).part0.word);
        delete opened;
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
}

TEST_F(WorkfileFileTest, AValueThatSavingHadLeftInMemoryIsUntouched) {
    // The matrix writer used to turn its values into the stored NA and back,
    // which made a real 1e-37 in memory NA after a save.
    workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2003");
    auto* v = new Vector(2, 0, 1);
    v->Rename("V", 1, 1);
    v->Data()[0] = 1e-37;
    v->Data()[1] = NA;
    const OptionList options = Options("2");
    ASSERT_TRUE(SaveWorkfile(book, PathOf("v.wf1"), &options, false));
    EXPECT_EQ(v->Data()[0], 1e-37);
    EXPECT_TRUE(IsMissing(v->Data()[1]));
}

TEST_F(WorkfileFileTest, SinglePrecisionRefusesValuesBeyondItsRange) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2003");
    NamedSeries("BIG", {1, 1e39, 2, 3});
    const OptionList options = Options("1");
    const std::string path = PathOf("big.wf1");
    EXPECT_FALSE(SaveWorkfile(book, path, &options, false));
    EXPECT_EQ(ErrorCode(), kErrorSinglePrecisionRange);
    ClearError();
    // Neither the file nor its temporary is left behind.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                            std::filesystem::directory_iterator()),
              2);  // home and tmp of the scoped home
}

TEST_F(WorkfileFileTest, ASecondSaveOfAnOpenedFileIsTheFirstByteForByte) {
    // The pages stamp what they create and open with the clock; one stopped
    // clock keeps a second that ticks between the two saves out of the bytes.
    struct StoppedClock {
        UnixTimeSource previous = SetUnixTimeSource([]() -> uint32_t { return 1700000000u; });
        ~StoppedClock() { SetUnixTimeSource(previous); }
    } clock;
    for (const char* storage : {"2", "C"}) {
        SCOPED_TRACE(storage);
        workbook* book = FillSamplePage(NewWorkfile(kFrequencyQuarterly, "1990Q1", "1991Q4"));
        CreatePage(book, kFrequencyMonthly, "2001M01", "2001M06", 1, "MONTHS", nullptr);
        NamedSeries("Y", {1, 2, 3, 4, 5, 6});
        CreatePage(book, kFrequencyAnnual, "2000", "2002", 2, "PANEL", nullptr);
        NamedSeries("P", {1, 2, 3, 4, 5, 6});
        const OptionList options = Options(storage);
        // The page records name the file, so both copies bear one name.
        std::filesystem::create_directories(PathOf("one"));
        std::filesystem::create_directories(PathOf("two"));
        const std::string first = PathOf("one/data.wf1"), second = PathOf("two/data.wf1");
        ASSERT_TRUE(SaveWorkfile(book, first, &options, false)) << ErrorCode();
        delete book;
        SetCurrentWorkfile(nullptr);

        workbook* opened = OpenWorkfile(first);
        ASSERT_NE(opened, nullptr) << ErrorCode() << CurrentError().detail.c_str();
        ASSERT_EQ(opened->PageCount(), 3);
        workfile* panel = opened->FindPage("PANEL");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->IsPanel(), 1);
        EXPECT_EQ(panel->structure->CrossSectionCount(), 2);
        EXPECT_EQ(panel->FormatObsLabel(4), "2 - 2001");
        ASSERT_TRUE(SaveWorkfile(opened, second, &options, false)) << ErrorCode();
        const std::vector<unsigned char> a = Bytes(first), b = Bytes(second);
        EXPECT_EQ(a, b);
        delete opened;
        SetCurrentWorkfile(nullptr);
    }
}

// A workfile of several pages opens with none of them changed: leaving
// straight after would otherwise ask to save what nobody touched.
TEST_F(WorkfileFileTest, AnOpenedWorkfileOfSeveralPagesHasNoChangedPage) {
    workbook* book = FillSamplePage(NewWorkfile(kFrequencyQuarterly, "1990Q1", "1991Q4"));
    CreatePage(book, kFrequencyAnnual, "2001", "2010", 4, "PANEL", nullptr);
    NamedSeries("P", std::vector<double>(40, 1.0));
    ASSERT_TRUE(SaveWorkfile(book, PathOf("pages.wf1"), nullptr, false)) << ErrorCode();
    delete book;
    SetCurrentWorkfile(nullptr);

    workbook* opened = OpenWorkfile(PathOf("pages.wf1"));
    ASSERT_NE(opened, nullptr) << ErrorCode();
    ASSERT_EQ(opened->PageCount(), 2);
    EXPECT_EQ(opened->changed, 0);
    for (int page = 0; page < opened->PageCount(); ++page)
        EXPECT_EQ(opened->PageAt(page)->changed, 0) << opened->PageAt(page)->GetNameChars();
}

TEST_F(WorkfileFileTest, ASavedFileKeepsNoRoomPastItsEnd) {
    // The writer reserves the file's room ahead of its writes (a long
    // series at once, small records a megabyte at a time); what was reserved
    // past the last byte must be given back, or every save would leave up
    // to an eighth of the file's size allocated on the disk for nothing.
    workbook* book = NewWorkfile(kFrequencyUndated, "1", "300000");
    auto* longSeries = new series("LONG", 1, 1, kSeriesStored);
    for (int k = 0; k < 300000; ++k) longSeries->Data()[k] = 0.5 * k;
    const OptionList options = Options("2");
    const std::string path = PathOf("room.wf1");
    ASSERT_TRUE(SaveWorkfile(book, path, &options, false)) << ErrorCode();
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_GT(info.st_size, 8 * 300000);
    const int64_t blockRounded = (static_cast<int64_t>(info.st_size) + 4095) / 4096 * 4096;
    EXPECT_LE(static_cast<int64_t>(info.st_blocks) * 512, blockRounded + 4096) << "size " << info.st_size;
}

TEST_F(WorkfileFileTest, AWriteThatFailsHalfWayLeavesTheOldFileIntact) {
    workbook* book = FillSamplePage(NewWorkfile(kFrequencyQuarterly, "1990Q1", "1991Q4"));
    const std::string path = PathOf("keep.wf1");
    const OptionList options = Options("2");
    ASSERT_TRUE(SaveWorkfile(book, path, &options, false));
    const std::vector<unsigned char> before = Bytes(path);
    NamedSeries("MORE", {1, 2, 3, 4, 5, 6, 7, 8});
    SetWriteFaultAfter(static_cast<int64_t>(before.size() / 2));
    EXPECT_FALSE(SaveWorkfile(book, path, &options, true));
    SetWriteFaultAfter(-1);
    EXPECT_EQ(ErrorCode(), kErrorFileWrite);
    ClearError();
    EXPECT_EQ(Bytes(path), before);
    // Nothing of the failed save stays beside the file.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".keep.wf1.tmp-"), std::string::npos) << entry.path();
}

TEST_F(WorkfileFileTest, AKillBetweenTheBackupAndTheRenameLeavesTheOldWorkfileUnderItsName) {
    workbook* book = FillSamplePage(NewWorkfile(kFrequencyQuarterly, "1990Q1", "1991Q4"));
    const std::string path = PathOf("kept.wf1");
    const OptionList options = Options("2");
    ASSERT_TRUE(SaveWorkfile(book, path, &options, true));
    const std::vector<unsigned char> before = Bytes(path);
    NamedSeries("MORE", {1, 2, 3, 4, 5, 6, 7, 8});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The save is stopped as a kill would stop it, at the worst instant.
        platform::SetReplacementStepHook([](platform::ReplacementStep step) {
            if (step == platform::ReplacementStep::kBackupMade) ::_exit(0);
        });
        SaveWorkfile(book, path, &options, true);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not reach its backup step";
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(Bytes(PathOf("kept.~f1")), before);

    // The next save finds the dead process's temporary and removes it.
    ASSERT_TRUE(SaveWorkfile(book, path, &options, true)) << ErrorCode();
    EXPECT_EQ(Bytes(PathOf("kept.~f1")), before);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".kept.wf1.tmp-"), std::string::npos) << entry.path();
    delete book;
    SetCurrentWorkfile(nullptr);
    workbook* opened = OpenWorkfile(path);
    ASSERT_NE(opened, nullptr) << ErrorCode();
    EXPECT_NE(opened->FindObject("MORE", 0, false), nullptr);
    delete opened;
    SetCurrentWorkfile(nullptr);
}

TEST_F(WorkfileFileTest, ARecordThatWouldPassTwoGigabytesIsRefused) {
    workIOFile file;
    ASSERT_TRUE(file.CreateForWrite(PathOf("huge.wf1"), 1, false));
    RecordHeader header;
    const char byte = 0;
    // The length is refused before a byte is written or read.
    EXPECT_EQ(file.WriteRecord(&header, 11, &byte, 22, &byte, std::numeric_limits<int32_t>::max()), 0);
    EXPECT_EQ(ErrorCode(), kErrorWorkfileTooLarge);
    ClearError();
}

}  // namespace
