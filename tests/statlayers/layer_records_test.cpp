// Records of statistical layer lists and options: non-default options of
// every kind saved and reloaded equal, a second save byte-identical, the
// reference distribution of a theoretical Q-Q option kept, and the fields
// as an independent dumper reads them.
#include "statlayers/layer_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "graph/stat_layer_records.h"
#include "statlayers/layer_lists.h"
#include "layer_test_support.h"
#include "workfile/workfile_startup.h"
#include "support/build_paths.h"
#include "support/process_output.h"

namespace {

// TempDir ends in a path separator, so the name is simply appended.
std::string TempPath(const char* name) { return ::testing::TempDir() + name; }

// Stream buffer iterators take the bytes raw, without skipping white space. A file that cannot be
// opened gives an empty vector, so it is SaveList that reports a failed write.
std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes one list as the sole record of a new file and returns the header that LoadList needs to
// find it again. The checks are EXPECT because ASSERT needs a void function, so a header comes
// back even after a failure.
RecordHeader SaveList(const StatGraphLayerList& list, const std::string& path) {
    workIOFile file;
    EXPECT_TRUE(file.CreateForWrite(path, 1, false));
    const RecordHeader header = WriteLayerListRecord(&file, list);
    // The page is marked as the last one before EndPage closes it; Finish runs only if EndPage
    // succeeds.
    file.SetLastPage(true);
    EXPECT_TRUE(file.EndPage() && file.Finish(false));
    return header;
}

// Null means that the file did not open or that the record could not be read; callers check for it
// before using the list.
std::unique_ptr<StatGraphLayerList> LoadList(const std::string& path, const RecordHeader& header) {
    workIOFile file;
    if (!file.OpenForRead(path)) return nullptr;
    return ReadLayerListRecord(header, &file);
}

// Lists of the three kinds holding non-default options of every class.
std::vector<std::unique_ptr<StatGraphLayerList>> SampleLists() {
    // The order is scatter, distribution, quantile. Tests pick lists by index, and the expected
    // dump follows the same order, so a new list or option has to be placed with both in mind.
    std::vector<std::unique_ptr<StatGraphLayerList>> lists;
    auto scatter = std::make_unique<ScatplotLayerList>();
    const char* scatterWords[] = {"yb=0.5,xd=3,m=7,lgnd=none", "k=n,b=0.5,b,x,d=3,ngrid=64,ends=2,lgnd=short",
                                  "b=0.45,d=2,x,u,s,m=3,lgnd=det", "lgnd=sm", "size=\"0.5 0.9 0.99\",c"};
    // The array index is also the element kind, so the texts must stay in the order regression,
    // kernel fit, nearest neighbour, orthogonal, ellipse.
    for (int kind = 0; kind < 5; ++kind) {
        OptionWordList words(scatterWords[kind]);
        scatter->AddElement(kind, words.Words());
    }
    lists.push_back(std::move(scatter));
    auto dist = std::make_unique<DistribLayerList>();
    const std::pair<int, const char*> distWords[] = {
        {0, "anchor=1.5,binw=0.25,scale=dens,rightclosed,nofill,lgnd=none"},
        {3, "nshifts=40,binw=freedman,fill"},
        {4, "k=t,b=0.3,ngrid=300,fill"},
        {5, "dist=weibull,p1=0,p2=1.5,c=1e-6,m=99,b,s,+showopts,fill,lgnd=det"},
        {8, "noci,q=v"},
        {9, "ci=0.9,q=g"},
    };
    // Appended as made: adding through AddElement would align the
    // histograms' scalings with the densities', and the records should show each as written.
    for (const auto& [kind, text] : distWords) {
        OptionWordList words(text);
        // A throwaway list of one element, so there is nothing to align with. It is destroyed at
        // the end of the pass, which is why the option is cloned into the real list.
        DistribLayerList one;
        one.AddElement(kind, words.Words());
        dist->Append(one.At(0)->Clone());
    }
    // Entry 2 is the kernel density. Matrix mode is set by a call and not by a word of the text,
    // and it shows in the dump as matrix=1 and ends=NA.
    dist->At(2)->SetMatrixMode();
    lists.push_back(std::move(dist));
    auto qq = std::make_unique<QuantileLayerList>();
    OptionWordList student("dist=tdist,p1=1,p2=2,p3=5,q=b,noline,lgnd=short");
    OptionWordList empirical("q=t,noline");
    qq->AddElement(0, student.Words(), 0);
    qq->AddElement(1, empirical.Words(), 1);
    lists.push_back(std::move(qq));
    return lists;
}

// Returns void so that ASSERT can be used. The counts must agree before the loop, which indexes
// both lists up to the count of the first. A failed ASSERT leaves this helper but not the calling
// test.
void ExpectSameList(const StatGraphLayerList& a, const StatGraphLayerList& b) {
    ASSERT_EQ(a.RecordType(), b.RecordType());
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        SCOPED_TRACE(a.At(i)->GetName(0));
        EXPECT_TRUE(a.At(i)->Equals(*b.At(i)));
        // An orthogonal fit has only its legend labels, so it is always default.
        if (a.At(i)->RecordType() != 90) {
            // Guards the samples themselves: if they were default, a reader that dropped every
            // field would still produce equal options.
            EXPECT_FALSE(a.At(i)->IsDefault());
        }
        // Compared on its own because Equals takes no account of the legend labels.
        EXPECT_EQ(a.At(i)->legendLabels, b.At(i)->legendLabels);
        EXPECT_EQ(a.At(i)->ToOptionText(), b.At(i)->ToOptionText());
    }
}

class LayerRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartWorkfile();
        // Comes after the startup call, so each test begins with no error pending from it or from
        // an earlier test.
        ClearError();
    }
};

TEST_F(LayerRecordsTest, ListsSaveAndReloadEqualAndASecondSaveIsIdentical) {
    auto lists = SampleLists();
    ASSERT_FALSE(ErrorPending()) << TakeError();
    int n = 0;
    for (const auto& list : lists) {
        SCOPED_TRACE(list->RecordType());
        const std::string first = TempPath(("layers_first" + std::to_string(n) + ".wf1").c_str());
        const std::string second = TempPath(("layers_second" + std::to_string(++n) + ".wf1").c_str());
        const RecordHeader header = SaveList(*list, first);
        ASSERT_EQ(header.type, list->RecordType());
        auto back = LoadList(first, header);
        ASSERT_NE(back, nullptr) << TakeError();
        ExpectSameList(*list, *back);
        SaveList(*back, second);
        // Comparing whole files also covers bytes that Equals does not look at. It needs the
        // writer to produce the same bytes for equal lists, with nothing in the file that changes
        // between two saves.
        EXPECT_EQ(FileBytes(first), FileBytes(second));
        std::remove(first.c_str());
        std::remove(second.c_str());
    }
}

TEST_F(LayerRecordsTest, TheoreticalQuantilePlotKeepsItsReferenceDistribution) {
    QuantileLayerList list;
    OptionWordList student("dist=tdist,p1=1,p2=2,p3=5");
    list.AddElement(0, student.Words(), 0);
    // Goes through the stored form in memory, without a file, so that single fields can be edited
    // before reading back.
    auto stored = ListToStored(list);
    ASSERT_NE(stored, nullptr);
    auto back = ListFromStored(*stored);
    ASSERT_NE(back, nullptr);
    const auto& reference = static_cast<QuantileTheoryOptions*>(back->At(0))->referenceDist;
    EXPECT_EQ(reference.distribution, 10);
    EXPECT_EQ(reference.param1, 1);
    EXPECT_EQ(reference.param3, 5);
    // A record of the short form, without the reference, reads as a
    // default normal distribution.
    stored->options[0]->vectorType = 0;
    // Changed together with the vector type above: the two edits turn the long record into the
    // short form.
    stored->options[0]->vectorPrefix.clear();
    auto older = ListFromStored(*stored);
    ASSERT_NE(older, nullptr);
    EXPECT_TRUE(static_cast<QuantileTheoryOptions*>(older->At(0))->referenceDist.Equals(TheoryDistOptions()));
}

TEST_F(LayerRecordsTest, EmptyEntriesAreSkippedAndShortRecordsFail) {
    auto lists = SampleLists();
    auto stored = ListToStored(*lists[1]);
    ASSERT_NE(stored, nullptr);
    // Leaves a hole at the second of six entries; the reader passes over it and returns five
    // options.
    stored->options[1].reset();
    auto back = ListFromStored(*stored);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Count(), 5);
    // One record with too few fields fails the whole list: the result is null with a file-read
    // error, although the other entries are intact.
    stored->options[0]->fields.resize(3);
    EXPECT_EQ(ListFromStored(*stored), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorFileRead);
    ClearError();
    // A vector of sizes whose count runs past its elements.
    auto scatter = ListToStored(*lists[0]);
    // Entry 4 is the ellipse with three sizes. Cut to 8 bytes, the bulk has room for one double
    // while the stored count still says three.
    scatter->options[4]->vectorBulk.resize(8);
    EXPECT_EQ(ListFromStored(*scatter), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorFileRead);
    ClearError();
}

TEST_F(LayerRecordsTest, AnIndependentDumperReadsTheFields) {
    // A non-zero status means that the shell found no python3, and the test is then skipped and
    // not failed.
    if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    auto lists = SampleLists();
    // Fragments expected in this order in the joined listing. Words map to codes:
    // "yb=0.5,xd=3,m=7,lgnd=none" reads as ykind=4 with yparam=0.5, xkind=5 with xparam=3,
    // robust=7 and legend=1. The Q-Q option is followed by an indented line for its reference
    // distribution.
    const char* expected[] = {
        "list 86 count=5",
        "  option 87 robust=7 yparam=0.5 xparam=3 ykind=4 xkind=5 legend=1",
        "  option 88 degree=3 kernel=5 bandwidth=0.5 grid=64 linear=0 user=1 bracketed=1 ends=2 legend=2",
        "  option 89 bandwidth=0.45 degree=2 subsample=0 points=0 bracketed=0 symmetric=1 local=0 robust=3 legend=3",
        "  option 90 legend=4",
        "  option 91 sizes=[0.5, 0.9, 0.99] intervals=1 chisquare=1 legend=0",
        "list 92 count=6",
        "  option 95 type=0 scale=1 labels=1 anchormode=1 rule=5 width=0.25 anchor=1.5 shifts=25 rightclosed=1 fill=0 legend=1",
        "  option 95 type=3 scale=0 labels=1 anchormode=1 rule=4 width=NA anchor=0 shifts=40 rightclosed=0 fill=1 legend=0",
        "  option 94 matrix=1 fill=1 kernel=4 bandwidth=0.3 grid=300 linear=1 user=1 bracketed=0 ends=NA legend=0",
        "  option 93 dist=8 p1=0 p2=1.5 p3=NA fill=1 convergence=1e-06 iterations=99 bhhh=1 start=1 show=1 legend=3",
        "  option 96 function=2 ci=0 level=0.95 method=2 filled=0 legend=0",
        "  option 96 function=3 ci=1 level=0.9 method=5 filled=0 legend=0",
        "list 97 count=2",
        "  option 99 line=0 method=3 legend=2",
        "    option 93 dist=10 p1=1 p2=2 p3=5 fill=0",
        "  option 98 line=0 method=4 legend=0",
    };
    std::string listing;
    int n = 0;
    for (const auto& list : lists) {
        const std::string path = TempPath(("layers_dump" + std::to_string(n++) + ".wf1").c_str());
        const RecordHeader header = SaveList(*list, path);
        // The header supplies the type, total, bulk and position arguments, so the script is told
        // where the record lies and reads it without the C++ reader.
        listing += ProcessOutput(std::string("python3 ") + CheckoutPath("tools/wf1_dump.py") + " --layer-record " +
                           std::to_string(header.type) + " " + std::to_string(header.total) + " " +
                           std::to_string(header.bulk) + " " + std::to_string(header.position) + " " + path);
        std::remove(path.c_str());
    }
    size_t from = 0;
    for (const char* line : expected) {
        // Each search starts at the previous match, which enforces the order. A missing line
        // leaves the start where it was, so the lines after it are still checked and reported
        // separately.
        const size_t at = listing.find(line, from);
        EXPECT_NE(at, std::string::npos) << "missing: " << line << "\n" << listing;
        if (at != std::string::npos) from = at;
    }
}

}  // namespace
