// The spool's record (type 107) written into a workfile file and read back,
// its text and RTF forms (the RTF read back by unrtf), and the print job's
// pages under the print modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/objects/object_label.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/filters/rtf_filter.h"
#include "output/filters/spool.h"
#include "output/output_front_end_access.h"
#include "output/output_startup.h"
#include "output/spool/print_manager.h"
#include "output/spool/spool_object.h"
#include "output/table/dense_table.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"
#include "workfile/file/object_factory.h"
#include "workfile/workfile_startup.h"

namespace {

DenseSheet* SmallTable(const char* first, const char* second) {
    auto* table = new DenseSheet(2, 2, 100, 0);
    table->SetText(0, 0, vstring(first));
    table->SetText(1, 0, vstring(second));
    table->SetText(0, 1, vstring("alpha"));
    table->SetText(1, 1, vstring("beta"));
    return table;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        if (word.find_first_not_of("=-") != std::string::npos) words.push_back(word);
    return words;
}

// A graph member for the spool: its size and picture come from the graph
// hook below; printed, it notes where the job stood and draws a box of its
// size there, as a graph draws its picture.
class FakeGraph : public viewObject {
public:
    int GetTypeCode() const override { return kTypeGraph; }
    int GetPrintWidth() const override { return 288; }
    int GetPrintHeight() const override { return 216; }
    void Print(const char*, int) override {
        PrintManager& job = ThePrintManager();
        printed.push_back({job.InJob(), job.currentX, job.currentY, job.memberScale});
        if (!job.InJob()) return;
        job.DrawBox(job.currentX, job.currentY, 288, 216);
        job.endY = job.currentY + 216;
    }
    struct Printed {
        bool inJob;
        int x, y;
        double scale;
    };
    std::vector<Printed> printed;
};

// Graphs of 4 by 3 inches drawn as a grey picture with a black frame.
OutputFrontEndAccess FourByThreeGraphs() {
    OutputFrontEndAccess access;
    access.MeasureGraph = [](viewObject*, double* width, double* height) {
        *width = 4;
        *height = 3;
    };
    access.DrawGraph = [](viewObject*, int width, int height, int, std::vector<uint32_t>* pixels) {
        pixels->assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0x808080);
        for (int x = 0; x < width; ++x) (*pixels)[static_cast<size_t>(x)] = 0;
        return true;
    };
    return access;
}

using ScopedGraphs = ScopedHook<RegisterOutputFrontEndAccess, GetOutputFrontEndAccess>;

class SpoolRecordOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartWorkfile();
        StartOutput();
        TheSpoolPrintOptions() = SpoolPrintOptions{};
    }
    void TearDown() override {
        TheSpoolPrintOptions() = SpoolPrintOptions{};
        ClearError();
    }
    // A spool of two tables (the second with a display name, a comment of
    // two lines, indents and hidden) and a nested spool of one table.
    static std::unique_ptr<SpoolViewObject> Sample() {
        auto spool = std::make_unique<SpoolViewObject>();
        spool->InsertMember(SmallTable("name", "value"), -1, -1, false, true, nullptr);
        DenseSheet* second = SmallTable("x", "y");
        second->SetNameText("SECOND");
        spool->InsertMember(second, -1, -1, false, true, nullptr);
        auto* nested = new SpoolViewObject();
        nested->SetNameText("INNER");
        nested->InsertMember(SmallTable("inner", "cell"), -1, -1, false, true, nullptr);
        spool->InsertMember(nested, -1, -1, false, true, nullptr);
        viewObject* member = spool->GetMember(1);
        member->SetDisplayName("Second table");
        ObjectLabel* label = member->GetLabel(1);
        label->remarks.Make();
        label->remarks.Add("first line");
        label->remarks.Add("second line");
        spool->SetMemberHorizIndent(1, 3);
        spool->SetMemberVertIndent(1, 7);
        spool->ShowMember(1, false);
        return spool;
    }
    ScopedHome home;
};

TEST_F(SpoolRecordOutputTest, RecordRoundTripsMembersLabelsAndSettingsAtFullWidth) {
    std::unique_ptr<SpoolViewObject> spool = Sample();
    // Bits above the low 16 and a font height past a 16-bit field survive.
    spool->SetFlags(spool->GetFlags() | 0x20000 | kSpoolComments);
    LogFont font = spool->GetLabelFont();
    font.height = 40000;
    spool->SetFont(font);
    spool->SetVerticalSpacing(7);
    spool->SetMargins(4, 3);
    spool->SetZoom(2);
    const std::string path = home.Path("spool.wf1");
    RecordHeader header;
    {
        workIOFile file;
        ASSERT_TRUE(file.CreateForWrite(path, 1, false));
        ASSERT_TRUE(WriteObjectRecord(&file, spool.get(), &header)) << CurrentError().code;
        file.SetLastPage(true);
        ASSERT_TRUE(file.EndPage() && file.Finish(false));
    }
    EXPECT_EQ(header.type, 107);
    workIOFile file;
    ASSERT_TRUE(file.OpenForRead(path));
    std::unique_ptr<SpoolViewObject> back(SpoolViewObject::ConstructFromRecord(&file, header));
    ASSERT_NE(back, nullptr) << CurrentError().code;
    EXPECT_EQ(back->GetFlags(), spool->GetFlags());
    EXPECT_EQ(back->GetLabelFont().height, 40000);
    EXPECT_EQ(back->GetVerticalSpacing(), 7);
    EXPECT_EQ(back->GetLeftMargin(), 4);
    EXPECT_EQ(back->GetTopMargin(), 3);
    EXPECT_EQ(back->GetZoom(), 1);
    ASSERT_EQ(back->GetMemberCount(), 3);
    EXPECT_STREQ(back->GetMember(0)->GetNameChars(), "UNTITLED01");
    EXPECT_STREQ(back->GetMember(1)->GetNameChars(), "SECOND");
    EXPECT_STREQ(back->GetMember(1)->GetDisplayNameField().c_str(), "Second table");
    ObjectLabel* label = back->GetMember(1)->GetLabel(0);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->remarks.Count(), 2);
    EXPECT_STREQ(label->remarks.Get(1).c_str(), "second line");
    EXPECT_EQ(back->GetRecord(1)->horizontalIndent, 3);
    EXPECT_EQ(back->GetRecord(1)->verticalIndent, 7);
    EXPECT_EQ(back->GetRecord(1)->shown, 0);
    EXPECT_EQ(back->GetRecord(0)->shown, 1);
    auto* nested = dynamic_cast<SpoolViewObject*>(back->GetMember(2));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetParent(), back.get());
    EXPECT_EQ(nested->GetOwnRecord(), back->GetRecord(2));
    ASSERT_EQ(nested->GetMemberCount(), 1);
    EXPECT_EQ(back->CountLeafMembers(), 3);
    EXPECT_EQ(back->GetUntitledCounter(), spool->GetUntitledCounter());
    // The names are known again: the next untitled member follows on.
    EXPECT_EQ(back->MakeUniqueMemberName("UNTITLED", 0), "UNTITLED02");
}

TEST_F(SpoolRecordOutputTest, TextFormHasCrLfLinesAndRtfReadsBackTheSameCells) {
    std::unique_ptr<SpoolViewObject> spool = Sample();
    std::string expected;
    for (int i : {0, 1}) {
        std::unique_ptr<TextObject> text(static_cast<Table*>(spool->GetMember(i))->ToText(-1, -1, -1, -1, 1));
        std::istringstream in(text->Text());
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            expected += line + "\r\n";
        }
        expected += "\r\n";
    }
    RamSpool sink(0);
    spool->WriteAsText(sink);
    const std::string written(sink.Bytes(), static_cast<size_t>(sink.Length()));
    ASSERT_EQ(written.substr(0, expected.size()), expected);
    EXPECT_NE(written.find("inner"), std::string::npos);
    for (size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 1))
        EXPECT_EQ(written[at - 1], '\r') << at;

    // Titles and comments come before each member when the print options
    // ask for them.
    TheSpoolPrintOptions().printTitles = 1;
    TheSpoolPrintOptions().printComments = 1;
    RamSpool labelled(0);
    spool->WriteAsText(labelled);
    const std::string withLabels(labelled.Bytes(), static_cast<size_t>(labelled.Length()));
    EXPECT_EQ(withLabels.substr(0, 14), "untitled01\r\n\r\n");
    EXPECT_NE(withLabels.find("second\r\nfirst linesecond line\r\n\r\n"), std::string::npos) << withLabels;
    TheSpoolPrintOptions() = SpoolPrintOptions{};

    if (std::system("command -v unrtf > /dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is not installed";
    const std::string rtfPath = home.Path("spool.rtf");
    {
        DiskSpool file(rtfPath.c_str(), "wb+");
        ASSERT_TRUE(file.IsOpen());
        RTFFilter filter;
        filter.WriteDocumentStart(file);
        spool->WriteAsRtf(file, filter);
        filter.WriteTrailer(file);
    }
    const std::string out = home.Path("spool.txt");
    ASSERT_EQ(std::system(("unrtf --text " + rtfPath + " > " + out + " 2>/dev/null").c_str()), 0);
    std::string read = ScopedHome::ReadFile(out);
    // unrtf's own comment lines start with "###".
    std::string cells;
    std::istringstream lines(read);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("###", 0) != 0 && line.rfind("-----", 0) != 0) cells += line + "\n";
    EXPECT_EQ(Words(cells), Words(written)) << cells;
}

TEST_F(SpoolRecordOutputTest, PrintModesDecideThePages) {
    if (std::system("command -v pdfinfo > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo is not installed";
    struct Case {
        int mode;
        const char* pages;
    } cases[] = {{2, "Pages:           3"}, {0, "Pages:           1"}};
    for (const Case& c : cases) {
        SpoolViewObject spool;
        for (int i = 0; i < 3; ++i) spool.InsertMember(SmallTable("cell", "text"), -1, -1, false, true, nullptr);
        TheSpoolPrintOptions().printMode = c.mode;
        const std::string path = home.Path("print" + std::to_string(c.mode) + ".pdf");
        spool.Print(path.c_str(), 0);
        ASSERT_FALSE(ErrorPending()) << CurrentError().code;
        const std::string info = home.Path("info.txt");
        std::system(("pdfinfo " + path + " > " + info + " 2>&1").c_str());
        EXPECT_NE(ScopedHome::ReadFile(info).find(c.pages), std::string::npos) << c.mode << ScopedHome::ReadFile(info);
    }
    // An empty spool starts no job: no file.
    SpoolViewObject empty;
    const std::string path = home.Path("empty.pdf");
    empty.Print(path.c_str(), 0);
    EXPECT_EQ(ScopedHome::ReadFile(path), "");
    EXPECT_NE(std::system(("test -e " + path).c_str()), 0);
}

TEST_F(SpoolRecordOutputTest, AGraphMemberPrintsItselfInTheSpoolsJob) {
    // The graph prints itself inside the spool's job, below the table (or
    // at the top of a page of its own in the individual mode), at the
    // spool's custom size.
    struct Case {
        int mode;
        int customSize;
        double percent;
        bool pageTop;
        double scale;
    } cases[] = {{0, 0, 100, false, 1.0}, {2, 1, 50, true, 0.5}};
    for (const Case& c : cases) {
        TheSpoolPrintOptions().printMode = c.mode;
        TheSpoolPrintOptions().customSize = c.customSize;
        TheSpoolPrintOptions().percent = c.percent;
        SpoolViewObject spool;
        spool.InsertMember(SmallTable("cell", "text"), -1, -1, false, true, nullptr);
        auto* graph = new FakeGraph();
        spool.InsertMember(graph, -1, -1, false, true, nullptr);
        spool.SetMemberHorizIndent(1, 5);
        const std::string path = home.Path("graph" + std::to_string(c.mode) + ".pdf");
        spool.Print(path.c_str(), 0);
        ASSERT_FALSE(ErrorPending()) << CurrentError().code;
        ASSERT_EQ(graph->printed.size(), 1u) << c.mode;
        const FakeGraph::Printed& at = graph->printed[0];
        const PrintManager& job = ThePrintManager();
        EXPECT_TRUE(at.inJob) << c.mode;
        EXPECT_EQ(at.x, job.PageLeft() + 5 * job.LogPixelsX() / 10) << c.mode << ": half an inch in";
        EXPECT_EQ(at.y == job.PageTop(), c.pageTop) << c.mode << " at " << at.y;
        EXPECT_DOUBLE_EQ(at.scale, c.scale) << c.mode;
        EXPECT_FALSE(job.InJob()) << "the job ended with the spool's print";
    }
}

// A text member that notes the choices its print meets.
class WatchingText : public TextObject {
public:
    void Print(const char*, int) override {
        char text[16] = "", graph[16] = "";
        GetProgramSettings().ReadString(kSectionPrinters, kKeyTextOrientation, text, sizeof text);
        GetProgramSettings().ReadString(kSectionPrinters, kKeyGraphOrientation, graph, sizeof graph);
        seen = std::to_string(ThePrintManager().printRange) + " " + text + " " + graph;
    }
    std::string seen;
};

TEST_F(SpoolRecordOutputTest, APrintTakesWholePortraitMembersAndPutsTheChoicesBack) {
    struct Case {
        const char* file;
        bool starts;
    } cases[] = {{"choices.pdf", true}, {"missing/folder/choices.pdf", false}};
    // The settings store of this home, loaded so that it writes.
    ResetProgramSettings();
    GetProgramSettings().LoadAtStartup();
    for (const Case& c : cases) {
        GetProgramSettings().WriteString(kSectionPrinters, kKeyTextOrientation, "landscape");
        GetProgramSettings().WriteString(kSectionPrinters, kKeyGraphOrientation, "portrait");
        ThePrintManager().printRange = 1;  // the current selection
        SpoolViewObject spool;
        auto* text = new WatchingText();
        spool.InsertMember(text, -1, -1, false, true, nullptr);
        spool.Print(home.Path(c.file).c_str(), 0);
        EXPECT_EQ(ErrorPending(), !c.starts) << c.file;
        EXPECT_EQ(CurrentError().code, c.starts ? 0 : kErrorFileOpen) << c.file;
        ClearError();
        EXPECT_EQ(text->seen, c.starts ? "0 portrait portrait" : "") << c.file;
        char word[16] = "";
        GetProgramSettings().ReadString(kSectionPrinters, kKeyTextOrientation, word, sizeof word);
        EXPECT_STREQ(word, "landscape") << c.file;
        GetProgramSettings().ReadString(kSectionPrinters, kKeyGraphOrientation, word, sizeof word);
        EXPECT_STREQ(word, "portrait") << c.file;
        EXPECT_EQ(ThePrintManager().printRange, 1) << c.file;
    }
    ThePrintManager().printRange = 0;
    ResetProgramSettings();
}

TEST_F(SpoolRecordOutputTest, RtfHoldsAGraphAsAPngPictureOfItsSize) {
    ScopedGraphs graphs(FourByThreeGraphs());
    SpoolViewObject spool;
    spool.SetDisplayMode(kTypeGraph, 2);  // variable width: the graph at scale 1
    spool.InsertMember(new FakeGraph(), -1, -1, false, true, nullptr);
    RamSpool sink(0);
    RTFFilter filter;
    spool.WriteAsRtf(sink, filter);
    const std::string rtf(sink.Bytes(), static_cast<size_t>(sink.Length()));
    // 4 x 3 inches: 384 x 288 pixels at 96 dpi, shown at 5760 x 4320 twips.
    const std::string head = "{\\pict\\pngblip\\picw384\\pich288\\picwgoal5760\\pichgoal4320\r\n";
    const size_t at = rtf.find(head);
    ASSERT_NE(at, std::string::npos) << rtf.substr(0, 200);
    std::string bytes;
    for (size_t i = at + head.size(); i + 1 < rtf.size() && rtf[i] != '}'; ++i) {
        if (rtf[i] == '\r' || rtf[i] == '\n') continue;
        bytes.push_back(static_cast<char>(std::stoi(rtf.substr(i, 2), nullptr, 16)));
        ++i;
    }
    // The PNG signature, then the IHDR chunk with width and height big-endian.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    auto bigEndian = [&](size_t from) {
        unsigned value = 0;
        for (size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(bytes[from + k]);
        return value;
    };
    EXPECT_EQ(bigEndian(16), 384u);
    EXPECT_EQ(bigEndian(20), 288u);

    // Without the graph layer a graph writes nothing.
    ScopedGraphs none(OutputFrontEndAccess{});
    RamSpool empty(0);
    spool.WriteAsRtf(empty, filter);
    EXPECT_EQ(std::string(empty.Bytes(), static_cast<size_t>(empty.Length())).find("pict"), std::string::npos);
}

}  // namespace

namespace {

// pdftotext -layout of a printed file: each printed line on a line of its own.
std::vector<std::string> PrintedLines(const std::string& path) {
    std::string read;
    if (FILE* pipe = popen(("pdftotext -layout " + path + " - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) read.append(buffer, n);
        pclose(pipe);
    }
    std::vector<std::string> lines;
    std::istringstream in(read);
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \f");
        if (first != std::string::npos) lines.push_back(line.substr(first));
    }
    return lines;
}

TEST_F(SpoolRecordOutputTest, ALongTextLineWrapsAtTheMarginInTheMembersScale) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    std::string line;
    for (int k = 0; line.size() < 450; ++k) line += std::to_string(k % 10) + "abcdefghi";
    line.resize(450);
    // 9-point Liberation Mono advances 9 x 1229/2048 units a character: 99
    // fit in the 540 units between half-inch margins; at half the size a
    // line holds the estimate from six characters (540 x 6 / 17 + 2 = 192).
    struct Case {
        int customSize;
        double percent;
        size_t perLine;
    } cases[] = {{0, 100, 99}, {1, 50, 192}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perLine);
        TheSpoolPrintOptions().customSize = c.customSize;
        TheSpoolPrintOptions().percent = c.percent;
        SpoolViewObject spool;
        spool.InsertMember(SmallTable("cell", "text"), -1, -1, false, true, nullptr);
        auto* text = new TextObject;
        text->SetText((line + "\r\nshort\r\n").c_str());
        spool.InsertMember(text, -1, -1, false, true, nullptr);
        const std::string path = home.Path("text" + std::to_string(c.perLine) + ".pdf");
        spool.Print(path.c_str(), 0);
        ASSERT_FALSE(ErrorPending()) << CurrentError().code;
        const std::vector<std::string> printed = PrintedLines(path);
        // The text's printed lines follow the table's; together they are
        // the line whole, then "short".
        auto first = std::find_if(printed.begin(), printed.end(), [](const std::string& s) { return s.rfind("0abc", 0) == 0; });
        ASSERT_NE(first, printed.end());
        EXPECT_EQ(first->size(), c.perLine);
        std::string joined;
        for (auto at = first; at != printed.end(); ++at) joined += *at;
        EXPECT_EQ(joined, line + "short");
        EXPECT_EQ(PrintManager::LayoutTextLines(line, 540, c.percent / 100)[0].size(), c.perLine);
    }
}

}  // namespace
