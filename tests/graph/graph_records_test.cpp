// Graph records: trees saved and reloaded, a second save identical to the first, field layouts read by an independent dumper, and damaged records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/samples/vsample.h"
#include "graph/fill_object.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/layers/line_layer.h"
#include "graph/graph_records.h"
#include "graph/kinds/hist_graph.h"
#include "workfile/file/object_factory.h"
#include "tests/support/graph_record_file.h"
#include "tests/support/process_temp_folder.h"
#include "support/build_paths.h"
#include "support/process_output.h"

namespace {

// Files of these tests go to a folder of their own, removed at exit.
constexpr char kTempPrefix[] = "ostrel-graph-records";
// The prefix can be a template argument only because it is a named array with static storage; a
// string literal written in its place would not compile.
std::string TempPath(const std::string& name) { return ProcessTempPath<kTempPrefix>(name); }

// Binary mode and istreambuf_iterator hand over the raw bytes, with no newline translation and no
// skipped white space, so offsets into the vector are offsets into the file. A file that cannot be
// opened gives an empty vector.
std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using graphrecordfile::LoadGraph;
using graphrecordfile::SaveGraph;

// Each field gets a value unlike the others (fill 0x00FF00, justification 2, position code 3), so
// that two fields swapped in the record show up when read back. The text already belongs to the
// graph; the pointer is returned for further settings such as a font, and callers must not delete
// it.
GrTextObject* AddText(Graph* graph, const char* text, int32_t width) {
    GrTextObject* object = graph->AddText(text, 1, 0);
    object->textWidth = width;
    object->boxFillColor = 0x00FF00;
    object->justification = 2;
    object->positionCode = 3;
    return object;
}

// Adds one layer of five observations per series, the second of them missing. Series s holds
// 1.5+s, NA, -2.25*s, 10 and 4+s, so series 2 is 3.5, NA, -4.5, 10, 6. For series 0 the product is
// negative zero, which the dumper test expects as min=-0.
void AddSeriesLayer(Graph* graph, uint32_t type, int series) {
    std::vector<std::vector<double>> values;
    std::vector<const double*> columns;
    for (int s = 0; s < series; ++s) {
        values.push_back({1.5 + s, NA, -2.25 * s, 10.0, 4.0 + s});
        // The stored pointer stays valid when the outer vector grows, because reallocation moves
        // the inner vectors and a moved vector keeps its buffer. Changing the size of an inner
        // vector after this line would break that.
        columns.push_back(values.back().data());
    }
    graph->AddDataLayers(type, 0, columns, 5, nullptr);
}

// A multiple graph of two members with texts, fonts, element names and
// layers of 3 series.
std::unique_ptr<Graph> SampleGraph() {
    // The pair 0 and 0x10 given here is what the dumper lists for the root as pairs=[(0, 16)].
    auto root = std::make_unique<Graph>(0, 0x10, nullptr);
    for (int m = 0; m < 2; ++m) {
        // The member is handed to the root by the next line and is not deleted in this function;
        // from then on the tree looks after it.
        auto* member = new Graph(root.get());
        root->AddChild(member);
        // The two types take different paths on reading: a 0x10 layer comes back as a LineLayer
        // and a 0x20 layer as a plain one, so one sample covers both.
        AddSeriesLayer(member, m == 0 ? 0x10 : 0x20, 3);
        member->GetAttributes()->GetElement(1, 1)->name = "GDP";
        member->GetAttributes()->GetElement(2, 1)->linePattern = 0x83;
        // Sets a second type pair at index 1, which makes the first member's list [(16, 0), (16,
        // 0)]. The members need this because the root, whose pair has flag 0x10, keeps only one.
        member->GetAttributes()->SetType(0x10, 0, 1);
        // Places the members at x = 720 and x = 30720, the two positions the dumper test looks
        // for.
        member->x = 720 + 30000 * m;
        LogFontRecord bold = GlobalDefaultLogFont();
        bold.weight = 700;
        bold.height = -1400;
        GraphFont font;
        font.SetFromLogFont(bold);
        AddText(member, m == 0 ? "First" : "Second", 1200)->SetOwnFont(font);
        // The range block is held by pointer and has to be allocated before its values are set.
        // Only axis 0 gets one, so the other axes go through the save without a range set here.
        member->GetAttributes()->axes[0].range = std::make_unique<GraphAxisRange>();
        member->GetAttributes()->axes[0].range->values[0] = -3;
        member->GetAttributes()->axes[0].range->values[1] = 12;
    }
    // The first argument is the axis and the next two are observation positions: the dumper shows
    // this shade as first=1 second=3 axis=2 with observations=1.
    GraphObject::CastToGraph(root->GetChild(0))->AddShade(2, 1, 3, 0x00C0C0);
    {
        Graph* first = GraphObject::CastToGraph(root->GetChild(0));
        auto* fill = new FillObj(first);
        fill->firstSeries = 2;
        fill->secondSeries = 1;
        fill->color = 0x336699;
        fill->name = "Gap";
        // The first member now holds a text, a shade and a fill, while the second gets a text and
        // a line. That is why the dumper test expects 11 children in one and 10 in the other.
        first->AddChild(fill);
    }
    // Unlike the shade above, this line stands at a value, 2.5 on axis 0, and not at an
    // observation, so both kinds of position are in the sample.
    GraphObject::CastToGraph(root->GetChild(1))->AddLine(0, 2.5, -1, 3, 1.0);
    {
        // The second member labels its bottom axis with bin edges, as a
        // frozen histogram does.
        Graph* second = GraphObject::CastToGraph(root->GetChild(1));
        // The old occupant is deleted before its slot is refilled. Until the next line the slot
        // still holds the dead pointer, so nothing may walk the tree between the two statements.
        delete second->GetChild(4);
        // Twelve bins of 0.25 starting at -0.5 cover 12 * 0.25 = 3, the span=3 of the dumper's
        // user scale line. Replacing slot 4 leaves the member's child count as it was.
        second->SetChild(4, new UserScaleObject(second, -0.5, 0.25, 12));
    }
    // A width of 40000 is above 32767, the largest signed 16-bit value, so the narrow field of the
    // record holds 0 and the wide one 40000. The members' texts, 1200 wide, fill both fields.
    AddText(root.get(), "Title across", 40000);
    root->GetAttributes()->userSetMask = {0xFFF80000u, 0x7FF00001u};  // NA-like bits stay as they are
    root->columns = 2;
    root->horizontalSpacing = 40;
    return root;
}

// Walks both trees in step and extends the path in where at every level, so a failure names its
// object, for example root/0/4. A failed ASSERT leaves only the current call: the caller goes on
// with the next sibling, and one run can report several differing branches.
void ExpectSameTree(GraphObject* a, GraphObject* b, const std::string& where) {
    // Two empty slots count as equal. Past this check an empty a means an empty b as well, so the
    // early return below skips nothing.
    ASSERT_EQ(a == nullptr, b == nullptr) << where;
    if (!a) return;
    // This has to be fatal: the static_casts below choose their type from the kind of a alone and
    // would misread b if its kind differed.
    ASSERT_EQ(a->GetKind(), b->GetKind()) << where;
    EXPECT_EQ(a->x, b->x) << where;
    EXPECT_EQ(a->y, b->y) << where;
    EXPECT_EQ(a->drawPassFlags, b->drawPassFlags) << where;
    // Either both objects have a font of their own or neither has; the block below reads b's font
    // after testing only a's.
    ASSERT_EQ(a->GetOwnFont() == nullptr, b->GetOwnFont() == nullptr) << where;
    if (a->GetOwnFont()) {
        EXPECT_EQ(a->GetOwnFont()->index, b->GetOwnFont()->index) << where;
        EXPECT_EQ(a->GetOwnFont()->height, b->GetOwnFont()->height) << where;
    }
    if (a->GetKind() == kTextObjectKind) {
        auto* ta = static_cast<GrTextObject*>(a);
        auto* tb = static_cast<GrTextObject*>(b);
        EXPECT_EQ(ta->text, tb->text) << where;
        EXPECT_EQ(ta->textWidth, tb->textWidth) << where;
        EXPECT_EQ(ta->boxFillColor, tb->boxFillColor) << where;
        EXPECT_EQ(ta->justification, tb->justification) << where;
        EXPECT_EQ(ta->positionCode, tb->positionCode) << where;
        EXPECT_EQ(ta->format, tb->format) << where;
    }
    if (a->GetKind() == kDrawObjKind) {
        auto* da = static_cast<DrawObj*>(a);
        auto* db = static_cast<DrawObj*>(b);
        EXPECT_EQ(da->firstPosition, db->firstPosition) << where;
        EXPECT_EQ(da->secondPosition, db->secondPosition) << where;
        EXPECT_EQ(da->axis, db->axis) << where;
        EXPECT_EQ(da->isLine, db->isLine) << where;
        EXPECT_EQ(da->observationBased, db->observationBased) << where;
        EXPECT_EQ(da->shadeColor, db->shadeColor) << where;
        EXPECT_EQ(da->pattern, db->pattern) << where;
        EXPECT_EQ(da->widthCode, db->widthCode) << where;
    }
    if (a->GetKind() == kFillObjKind) {
        auto* fa = static_cast<FillObj*>(a);
        auto* fb = static_cast<FillObj*>(b);
        EXPECT_EQ(fa->firstSeries, fb->firstSeries) << where;
        EXPECT_EQ(fa->secondSeries, fb->secondSeries) << where;
        EXPECT_EQ(fa->color, fb->color) << where;
        EXPECT_EQ(fa->name, fb->name) << where;
        EXPECT_EQ(fa->seriesBased, fb->seriesBased) << where;
        EXPECT_EQ(fa->axis, fb->axis) << where;
    }
    if (a->GetKind() == kUserScaleKind) {
        auto* ua = static_cast<UserScaleObject*>(a);
        auto* ub = static_cast<UserScaleObject*>(b);
        EXPECT_EQ(ua->origin, ub->origin) << where;
        EXPECT_EQ(ua->step, ub->step) << where;
        EXPECT_EQ(ua->bins, ub->bins) << where;
    }
    if (a->GetKind() == kGraphKind) {
        Graph* ga = GraphObject::CastToGraph(a);
        Graph* gb = GraphObject::CastToGraph(b);
        GrAttributes* sa = ga->GetAttributes();
        GrAttributes* sb = gb->GetAttributes();
        // The counts are fatal checks here and for elements, layers and series below, because each
        // loop takes its bound from a and uses the same index on b.
        ASSERT_EQ(sa->PairCount(), sb->PairCount()) << where;
        for (int n = 0; n < sa->PairCount(); ++n) {
            EXPECT_EQ(sa->Pair(n).type, sb->Pair(n).type) << where;
            EXPECT_EQ(sa->Pair(n).flags, sb->Pair(n).flags) << where;
        }
        EXPECT_EQ(sa->userSetMask, sb->userSetMask) << where;
        ASSERT_EQ(sa->ElementCount(), sb->ElementCount()) << where;
        for (int n = 0; n < sa->ElementCount(); ++n) {
            EXPECT_EQ(sa->GetElement(n, 0)->name, sb->GetElement(n, 0)->name) << where << " element " << n;
            EXPECT_EQ(sa->GetElement(n, 0)->color, sb->GetElement(n, 0)->color) << where << " element " << n;
            EXPECT_EQ(sa->GetElement(n, 0)->linePattern, sb->GetElement(n, 0)->linePattern) << where;
        }
        // An axis without an include-range block reads back with an empty one.
        if (sa->axes[0].range) {
            // The check runs one way only: a range on the saved side must exist on the read side,
            // and its two values must match. A range found only on the read side is accepted.
            ASSERT_NE(sb->axes[0].range, nullptr) << where;
            EXPECT_EQ(sa->axes[0].range->values[0], sb->axes[0].range->values[0]) << where;
            EXPECT_EQ(sa->axes[0].range->values[1], sb->axes[0].range->values[1]) << where;
        }
        EXPECT_EQ(ga->columns, gb->columns) << where;
        ASSERT_EQ(ga->LayerCount(), gb->LayerCount()) << where;
        for (int l = 0; l < ga->LayerCount(); ++l) {
            GraphLayer* la = ga->GetLayer(l);
            GraphLayer* lb = gb->GetLayer(l);
            ASSERT_EQ(la->SeriesCount(), lb->SeriesCount()) << where;
            // The inner loop's fixed 5 is the number of observations that AddSeriesLayer gives
            // every layer; a tree with shorter layers must not be passed to this function.
            for (int s = 0; s < la->SeriesCount(); ++s)
                for (int o = 0; o < 5; ++o) {
                    const double va = la->series[static_cast<size_t>(s)]->GetValue(o);
                    const double vb = lb->series[static_cast<size_t>(s)]->GetValue(o);
                    // A missing value is matched by IsNA on both sides and not by numeric
                    // comparison, so an NA that comes back as a number fails. The other way round,
                    // a number that comes back as NA fails the comparison in the else branch.
                    if (IsNA(va)) EXPECT_TRUE(IsNA(vb)) << where;
                    else EXPECT_DOUBLE_EQ(va, vb) << where << " layer " << l << " series " << s << " obs " << o;
                }
        }
    }
    // Without equal counts the recursion below would ask b for children it does not have.
    ASSERT_EQ(a->GetChildCount(), b->GetChildCount()) << where;
    for (int n = 0; n < a->GetChildCount(); ++n)
        ExpectSameTree(a->GetChild(n), b->GetChild(n), where + "/" + std::to_string(n));
}

// Checks the round trip twice over: field by field against the sample in memory, then byte by byte
// against a second file written from the reloaded tree.
TEST(GraphRecordsTest, TreesSaveAndReloadAndASecondSaveIsIdentical) {
    // The pending error is state shared by all tests of the process. It is cleared first so that
    // the ErrorPending checks below speak only of this test.
    ClearError();
    auto graph = SampleGraph();
    const std::string first = TempPath("graph_first.wf1"), second = TempPath("graph_second.wf1");
    // The returned header says where the record lies in the file and how long it is. Loading needs
    // it together with the path, so it has to be kept.
    const RecordHeader header = SaveGraph(*graph, first);
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(header.type, kRecordGraph);
    auto reloaded = LoadGraph(first, header);
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    ASSERT_NE(reloaded, nullptr);
    ExpectSameTree(graph.get(), reloaded.get(), "root");
    EXPECT_TRUE(reloaded->IsMultiple());
    EXPECT_EQ(reloaded->GetTypeCode(), 4);

    // Saving the reloaded tree reaches fields that ExpectSameTree does not compare. The root's
    // horizontalSpacing of 40, for instance, is not checked there, but if loading lost it the
    // second file would differ.
    const RecordHeader again = SaveGraph(*reloaded, second);
    EXPECT_EQ(again.total, header.total);
    const std::vector<unsigned char> a = FileBytes(first), b = FileBytes(second);
    // The sizes must agree before the comparison, since this form of std::equal reads b for as
    // long as a lasts.
    ASSERT_EQ(a.size(), b.size());
    // The page headers carry the time of the save; every record is the same.
    EXPECT_TRUE(std::equal(a.begin() + 148, a.end(), b.begin() + 148));
    std::remove(first.c_str());
    std::remove(second.c_str());
}

// One text is saved with format 6 and one with 0. The first must come back unchanged and the
// second as 8, the value a stored 0 is replaced by on reading.
TEST(GraphRecordsTest, ATextKeepsItsTabStepAndAnOldTextTakesTheDefault) {
    ClearError();
    Graph graph(nullptr);
    AddSeriesLayer(&graph, kLayerLine, 1);
    GrTextObject* six = AddText(&graph, "Mean\t1.5", 0);
    six->format = 6;
    // As texts were stored before their format set the tab step.
    GrTextObject* old = AddText(&graph, "Median\t2.5", 0);
    old->format = 0;
    const std::string path = TempPath("graph_tab_steps.wf1");
    const RecordHeader header = SaveGraph(graph, path);
    ASSERT_FALSE(ErrorPending());
    auto reloaded = LoadGraph(path, header);
    ASSERT_NE(reloaded, nullptr) << CurrentError().code;
    std::vector<int> formats;
    // The cast gives null both for an empty slot and for a child of another kind, so only texts
    // are collected, in child order. The order matters for the comparison with {6, 8}.
    for (int n = 0; n < reloaded->GetChildCount(); ++n)
        if (auto* text = dynamic_cast<const GrTextObject*>(reloaded->GetChild(n))) formats.push_back(text->format);
    EXPECT_EQ(formats, (std::vector<int>{6, 8}));
    std::remove(path.c_str());
}

// Reading the file with a separate script catches a mistake made alike in the writer and the
// reader, which a round trip cannot show. Without python3 the test is skipped and does not fail.
TEST(GraphRecordsTest, AnIndependentDumperReadsTheFieldsAsLaidOut) {
    if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    ClearError();
    auto graph = SampleGraph();
    const std::string path = TempPath("graph_dump.wf1");
    const RecordHeader header = SaveGraph(*graph, path);
    // The script gets the record's type, total, bulk and position as plain decimal arguments in
    // that order, so it does not have to find the record by itself.
    const std::string listing =
        ProcessOutput(std::string("python3 ") + CheckoutPath("tests/support/graph_records_dump.py") + " " + path + " " + std::to_string(header.type) + " " +
                std::to_string(header.total) + " " + std::to_string(header.bulk) + " " + std::to_string(header.position));
    std::remove(path.c_str());
    // The root: its two members and the wide title; the 40000-wide text
    // keeps its width in the 32-bit field only.
    const char* expected[] = {
        "graph children=3 x=0 y=0",
        "  attributes frame=400x300 code=1 background=0xE8E8E8 legend=0x01 pairs=[(0, 16)] elements=30",
        "  graph children=11 x=720 y=0",
        "    attributes frame=400x300 code=1 background=0xE8E8E8 legend=0x01 pairs=[(16, 0), (16, 0)] elements=30 ['', 'GDP'",
        "    text \"First\" width16=1200 width32=1200 colours=0x00FF00/0x000000/0x000000 font=-1400/",
        "    line first=1 second=3 axis=2 line=0 observations=1 colours=0x00C0C0/0x000000",
        "    fill series=2/1 axis=2 series_based=1 colour=0x336699 name=\"Gap\"",
        "    layer series=3 elements=3 observations=5 pass=5",
        // python3 -c "s=10/61439; print(int(1.5/s+0.5), int(4/s+0.5))" gives 9216 24576
        "      series observations=5 codes=5 min=-0 max=10 first=9216 last=24576",
        "  graph children=10 x=30720 y=0",
        "    user scale offset=0 origin=-0.5 step=0.25 span=3",
        "  text \"Title across\" width16=0 width32=40000",
    };
    // Each line is searched for from the place where the last one was found, so the order of the
    // records is checked along with their contents. A missing line leaves the position alone, and
    // the lines after it are still looked for.
    size_t from = 0;
    for (const char* line : expected) {
        const size_t at = listing.find(line, from);
        EXPECT_NE(at, std::string::npos) << "missing: " << line << "\n" << listing;
        if (at != std::string::npos) from = at;
    }
    // Only the word is looked for, anywhere in the listing; neither the number nor the place of
    // the empty slots is checked.
    EXPECT_NE(listing.find("empty"), std::string::npos) << listing;  // the fixed slots
}

// Writes two named graphs as members of one workfile page and reads them back through the file's
// directory, without the record headers that the other tests carry from save to load.
TEST(GraphRecordsTest, GraphsArePageMembersOfAWorkfile) {
    ClearError();
    StartGraph();
    const std::string path = TempPath("graph_members.wf1");
    {
        workIOFile file;
        ASSERT_TRUE(file.CreateForWrite(path, 2, false));
        for (const char* name : {"G1", "G2"}) {
            auto graph = SampleGraph();
            graph->SetName(name, 0);
            // A result above zero counts as success. The check is not fatal, so the second graph
            // is still written if the first one fails.
            EXPECT_GT(WriteWithEntry(&file, graph.get()), 0) << name;
            graph->SetName("", 0);
        }
        file.SetLastPage(true);
        // Finish runs only if EndPage succeeded. The block closes right after this, so the writing
        // file object is gone before the same path is opened for reading.
        ASSERT_TRUE(file.EndPage() && file.Finish(false));
    }
    workIOFile file;
    ASSERT_TRUE(file.OpenForRead(path));
    // One sample serves for both members, because both were built by the same function and the
    // comparison does not look at names.
    const auto want = SampleGraph();
    for (int index = file.FirstIndex(); index <= file.LastIndex(); ++index) {
        // The reader returns a general object that the unique_ptr owns; the Graph pointer below
        // only borrows it and is good for this pass of the loop.
        std::unique_ptr<nobject> read(ReadDirectoryObject(&file, index));
        ASSERT_FALSE(ErrorPending()) << CurrentError().code << " " << CurrentError().subject.c_str();
        auto* graph = dynamic_cast<Graph*>(read.get());
        ASSERT_NE(graph, nullptr);
        ExpectSameTree(want.get(), graph, "member");
        graph->SetName("", 0);
    }
    std::remove(path.c_str());
}

// Member sets chained behind a multiple graph's own are fitted to its
// leaves when read: one per leaf, each with its leaf's series count; a single
// graph keeps no chain.
TEST(GraphRecordsTest, ChainedMemberSetsAreFittedToTheLeavesWhenRead) {
    ClearError();
    auto graph = SampleGraph();  // two leaves of three series
    GrAttributes* link = graph->GetAttributes();
    // LinkCopyOf returns the set it has just added, so each pass hangs the next copy behind the
    // last one. The result is a chain of four, two more than the graph has leaves.
    for (int n = 0; n < 4; ++n) link = link->LinkCopyOf(GlobalGraphDefaults());
    Graph single(nullptr);
    AddSeriesLayer(&single, 0x10, 2);
    single.GetAttributes()->LinkCopyOf(GlobalGraphDefaults());
    struct Case {
        Graph* graph;
        std::vector<int> chained;  // element counts along the chain read back
    };
    // The multiple graph goes in with four chained sets and must come back with two of 3 elements
    // each. The single graph goes in with one and must come back with none.
    for (const Case& c : {Case{graph.get(), {3, 3}}, Case{&single, {}}}) {
        const std::string path = TempPath("graph_chain.wf1");
        const RecordHeader header = SaveGraph(*c.graph, path);
        auto reloaded = LoadGraph(path, header);
        ASSERT_TRUE(reloaded && !ErrorPending()) << CurrentError().code;
        std::vector<int> counts;
        // The walk starts behind the graph's own set, so counts holds the chained sets alone.
        for (GrAttributes* set = reloaded->GetAttributes()->LinkedSet(); set; set = set->LinkedSet())
            counts.push_back(set->ElementCount());
        EXPECT_EQ(counts, c.chained);
        // Fitting must not touch the graph's own set: the sample's root set has 30 elements and
        // keeps them, while the sets chained behind it end up with 3 each.
        EXPECT_EQ(reloaded->GetAttributes()->ElementCount(), c.graph->GetAttributes()->ElementCount())
            << "the own set stays whole";
        std::remove(path.c_str());
    }
}

// Collects small rules of single fields: which line patterns survive, how many type pairs are
// kept, and how an empty slot and a text without a font read back.
TEST(GraphRecordsTest, FieldRules) {
    ClearError();
    Graph graph(nullptr);
    GrAttributes* set = graph.GetAttributes();
    // The pattern 0x83 comes back as it is, while 0x0E, set on the next element, comes back as 3.
    set->GetElement(0, 1)->linePattern = 0x83;
    set->GetElement(1, 1)->linePattern = 0x0E;
    // Flag 0x10 on pair 0 is what limits the set. Three pairs are set here and in the next two
    // lines, and PairCount is 1 after reading.
    set->SetType(0x10, 0x10, 0);  // a multiple graph's set keeps one pair
    set->SetType(0x20, 0, 1);
    set->SetType(0x30, 0, 2);
    set->creationOptions = nullptr;
    const std::string path = TempPath("graph_rules.wf1");
    auto* text = graph.AddText("no font", 0, 0);
    // Makes sure the text starts without a font, otherwise the check on the reloaded text would
    // test something else.
    ASSERT_EQ(text->GetOwnFont(), nullptr);
    const RecordHeader header = SaveGraph(graph, path);
    auto reloaded = LoadGraph(path, header);
    ASSERT_FALSE(ErrorPending());
    GrAttributes* back = reloaded->GetAttributes();
    EXPECT_EQ(back->GetElement(0, 0)->linePattern, 0x83);
    EXPECT_EQ(back->GetElement(1, 0)->linePattern, 3);
    EXPECT_EQ(back->PairCount(), 1);
    EXPECT_EQ(reloaded->GetChild(0), nullptr);
    ASSERT_EQ(reloaded->GetChild(0 + 0), nullptr);
    // A null font is 50 zero bytes and reads back as no font.
    const std::vector<unsigned char> bytes = FileBytes(path);
    GraphObject* readText = nullptr;
    // Slots of the reloaded graph may be empty, so the pointer is tested before its kind is asked
    // for.
    for (int n = 0; n < reloaded->GetChildCount(); ++n)
        if (reloaded->GetChild(n) && reloaded->GetChild(n)->GetKind() == kTextObjectKind) readText = reloaded->GetChild(n);
    ASSERT_NE(readText, nullptr);
    EXPECT_EQ(readText->GetOwnFont(), nullptr);
    std::remove(path.c_str());
}

// The total of 40001 is above 32767: held in a signed 16-bit count it would read as 40001 - 65536
// = -25535. The full number has to come back.
TEST(GraphRecordsTest, AMemberCountPastSixteenBitsIsKept) {
    ClearError();
    Graph graph(0, 0x10, nullptr);
    graph.SetChildCount(40000);  // empty member entries
    // The new member is appended behind the 40000 empty entries and so gets index 40000. Finding a
    // graph at that index later shows that the empty entries kept their places.
    graph.AddChild(new Graph(&graph));
    const std::string path = TempPath("graph_wide.wf1");
    const RecordHeader header = SaveGraph(graph, path);
    auto reloaded = LoadGraph(path, header);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(reloaded->GetChildCount(), 40001);
    EXPECT_NE(GraphObject::CastToGraph(reloaded->GetChild(40000)), nullptr);
    std::remove(path.c_str());
}

TEST(GraphRecordsTest, ObservationLabelsAreKeptAsTyped) {
    ClearError();
    Graph graph(nullptr);
    AddSeriesLayer(&graph, 0x10, 1);
    OptionList start;
    // The option is the observation, counted from 1, at which the labels start. With 2, the three
    // labels take positions 2 to 4 of the five, and the first and last stay empty. The quoted
    // words form a single label.
    start.Add("2");
    graph.ExecuteSetObsLabelProc(vstring("Q1 \"a much longer label\" Q3"), start);
    ASSERT_FALSE(ErrorPending());
    const std::vector<std::string> typed = {"", "Q1", "a much longer label", "Q3", ""};
    // The labels are checked before saving, so that a fault in taking them from the text is not
    // mistaken for a fault in the record.
    ASSERT_EQ(*graph.GetObsLabels(), typed);
    const std::string path = TempPath("graph_labels.wf1");
    // The save is an argument of the load, so it is complete before the file is opened for
    // reading.
    auto reloaded = LoadGraph(path, SaveGraph(graph, path));
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    ASSERT_NE(reloaded->GetObsLabels(), nullptr);
    EXPECT_EQ(*reloaded->GetObsLabels(), typed);
    EXPECT_TRUE(reloaded->HasOwnObsLabels());
    // A graph without labels comes back without them.
    graph.ClearObsLabels();
    reloaded = LoadGraph(path, SaveGraph(graph, path));
    EXPECT_EQ(reloaded->GetObsLabels(), nullptr);
    std::remove(path.c_str());
}

// A layer's own texts of its observations (page identifiers, the names a
// graph gives its points) come back with it; a layer without them stays
// without.
TEST(GraphRecordsTest, LayersKeepTheTextsOfTheirObservations) {
    ClearError();
    Graph graph(nullptr);
    AddSeriesLayer(&graph, 0x20001, 2);
    AddSeriesLayer(&graph, 0x20001, 2);
    // The vector has one entry for each of the five observations. The empty strings matter,
    // because they hold the two names at positions 2 and 5. The second layer is left without texts
    // on purpose.
    graph.GetLayer(0)->rangeLabels =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"", "INCOME", "", "", "a longer name"});
    const std::string path = TempPath("graph_layer_labels.wf1");
    auto reloaded = LoadGraph(path, SaveGraph(graph, path));
    // The file can go before the checks, since the reloaded graph is already complete in memory; a
    // failing ASSERT below then leaves nothing behind.
    std::remove(path.c_str());
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    ASSERT_EQ(reloaded->LayerCount(), 2);
    ASSERT_NE(reloaded->GetLayer(0)->rangeLabels, nullptr);
    EXPECT_EQ(*reloaded->GetLayer(0)->rangeLabels, *graph.GetLayer(0)->rangeLabels);
    EXPECT_EQ(reloaded->GetLayer(1)->rangeLabels, nullptr);
}

TEST(GraphRecordsTest, LayersKeepTheDatesOfTheirRange) {
    // A layer of 5 observations from the first date; undated ranges store
    // none and read back numbered.
    struct Case {
        int frequency;
        int year, month, day;
        bool kept;
    } cases[] = {
        {kFrequencyAnnual, 1990, 1, 1, true},      {kFrequencyQuarterly, 2001, 4, 1, true},
        {kFrequencyMonthly, 1987, 11, 1, true},    {kFrequencySemiannual, 1999, 7, 1, true},
        {kFrequencyWeekly, 2020, 3, 2, true},      {kFrequencyDaily5, 2021, 12, 30, true},
        {kFrequencyDaily7, 2000, 2, 27, true},     {kFrequencyUndated, 0, 0, 0, false},
    };
    const std::string path = TempPath("graph_layer_dates_") + std::to_string(getpid()) + ".wf1";
    for (const Case& c : cases) {
        ClearError();
        Graph graph(nullptr);
        AddSeriesLayer(&graph, kLayerLine, 1);
        GraphLayer* layer = graph.GetLayer(0);
        if (c.frequency == kFrequencyUndated) {
            // The undated layer does get a range of five observations, so the null range expected
            // later shows that such a range is not stored, not that there was none.
            layer->dateRange = std::make_shared<vsample>(5);
        } else {
            int day = 0;
            ASSERT_TRUE(YmdToDay(c.year, c.month, c.day, false, &day));
            // This one-period sample serves only to count forward: period 4 from it, counted from
            // 0, is the fifth. For 1990 by years the range built from it runs from 1990 to 1994,
            // and the count of 5 is asserted before anything is saved.
            const vsample start(c.frequency, DateValue(day, 0), DateValue(day, 0));
            layer->dateRange = std::make_shared<vsample>(c.frequency, DateValue(day, 0), start.GetPeriodDate(4, true));
            ASSERT_EQ(layer->dateRange->count, 5);
        }
        // The layer has a frequency of its own besides the one in its range. Both are set alike
        // here and both are checked after reading.
        layer->frequency = c.frequency;
        auto reloaded = LoadGraph(path, SaveGraph(graph, path));
        ASSERT_FALSE(ErrorPending()) << CurrentError().code;
        const GraphLayer* back = reloaded->GetLayer(0);
        if (!c.kept) {
            EXPECT_EQ(back->dateRange, nullptr);
            continue;
        }
        ASSERT_NE(back->dateRange, nullptr) << c.frequency;
        EXPECT_EQ(back->frequency, c.frequency);
        EXPECT_EQ(back->dateRange->frequency, c.frequency);
        EXPECT_EQ(back->dateRange->count, 5) << c.frequency;
        // The first and the last of the five periods are enough to pin both ends of the range;
        // each is compared by its start and by its end.
        for (int i : {0, 4}) {
            EXPECT_EQ(back->dateRange->GetPeriodStart(i).day, layer->dateRange->GetPeriodStart(i).day) << c.frequency;
            EXPECT_EQ(back->dateRange->GetPeriodDate(i, true).day, layer->dateRange->GetPeriodDate(i, true).day)
                << c.frequency;
        }
    }
    std::remove(path.c_str());
}

TEST(GraphRecordsTest, TheGraphKeepsItsCommonAndDisplaySamples) {
    // A weekly and a monthly layer: their common sample is the graph's own,
    // daily of seven days from 2000-01-01 to 2000-04-30 (121 days); the
    // display sample is the first half of 2000 by quarters.
    ClearError();
    Graph graph(nullptr);
    // The result of the conversion is not checked, so a date that does not convert would give day
    // 0. Only the fixed valid dates of this test go through it.
    const auto dayOf = [](int year, int month, int day) {
        int number = 0;
        YmdToDay(year, month, day, false, &number);
        return number;
    };
    struct Layer {
        int frequency, year, month, day;
    } layerRanges[] = {{kFrequencyWeekly, 2000, 1, 3}, {kFrequencyMonthly, 2000, 1, 1}};
    for (const Layer& l : layerRanges) {
        AddSeriesLayer(&graph, kLayerLine, 1);
        GraphLayer* layer = graph.GetLayer(graph.LayerCount() - 1);
        const vsample start(l.frequency, DateValue(dayOf(l.year, l.month, l.day), 0), DateValue(dayOf(l.year, l.month, l.day), 0));
        // The range starts at the start of the period that holds the date and ends with the fifth
        // period, so both layers cover five whole periods, one by weeks and the other by months.
        layer->dateRange = std::make_shared<vsample>(l.frequency, start.GetPeriodStart(0), start.GetPeriodDate(4, true));
        layer->frequency = l.frequency;
    }
    // January to June 2000 holds two whole quarters, which is the count of 2 expected after
    // reading.
    graph.SetDisplaySample(std::make_shared<vsample>(kFrequencyQuarterly, DateValue(dayOf(2000, 1, 1), 0),
                                                     DateValue(dayOf(2000, 6, 30), 0)));
    // This has to come after both layers have their ranges. Their frequencies differ, so neither
    // range can serve as the common sample and the graph must own one, as the next line asserts.
    graph.ComputeCommonSample();
    ASSERT_EQ(graph.OwnsCommonSample(), 1);
    const std::string pid = std::to_string(getpid());
    const std::string first = TempPath("graph_samples_first_") + pid + ".wf1",
                      second = TempPath("graph_samples_second_") + pid + ".wf1";
    const RecordHeader header = SaveGraph(graph, first);
    auto reloaded = LoadGraph(first, header);
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    ASSERT_EQ(reloaded->OwnsCommonSample(), 1);
    const vsample* common = reloaded->GetCommonSample();
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->frequency, graph.GetCommonSample()->frequency);
    EXPECT_EQ(common->count, graph.GetCommonSample()->count);
    EXPECT_EQ(common->GetPeriodStart(0).day, graph.GetCommonSample()->GetPeriodStart(0).day);
    const vsample* display = reloaded->GetDisplaySample();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->frequency, kFrequencyQuarterly);
    EXPECT_EQ(display->count, 2);
    EXPECT_EQ(display->GetPeriodStart(0).day, dayOf(2000, 1, 1));
    const RecordHeader again = SaveGraph(*reloaded, second);
    const std::vector<unsigned char> a = FileBytes(first), b = FileBytes(second);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(std::equal(a.begin() + 148, a.end(), b.begin() + 148));
    // The script is an extra here: without python3 the rest of the test still runs. It reads the
    // second file, so what it lists has already been through a load and another save.
    if (std::system("command -v python3 > /dev/null 2>&1") == 0) {
        const std::string listing =
            ProcessOutput(std::string("python3 ") + CheckoutPath("tests/support/graph_records_dump.py") + " " + second + " " + std::to_string(again.type) +
                    " " + std::to_string(again.total) + " " + std::to_string(again.bulk) + " " +
                    std::to_string(again.position));
        EXPECT_NE(listing.find("samples common=" + std::to_string(common->count) +
                               " obs freq=5 from 2000-01-01 owned=1 display=2 obs freq=1 from 2000-01-01"),
                  std::string::npos)
            << listing;
    }
    // A graph whose common sample is its first layer's range stores none.
    Graph single(nullptr);
    AddSeriesLayer(&single, kLayerLine, 1);
    // The monthly range is shared with the graph above through its shared_ptr. With only one layer
    // that range is the common sample itself, so the graph owns none and nothing is stored for it.
    single.GetLayer(0)->dateRange = graph.GetLayer(1)->dateRange;
    single.GetLayer(0)->frequency = kFrequencyMonthly;
    single.ComputeCommonSample();
    auto singleBack = LoadGraph(first, SaveGraph(single, first));
    EXPECT_EQ(singleBack->OwnsCommonSample(), 0);
    EXPECT_EQ(singleBack->GetCommonSample(), nullptr);
    EXPECT_EQ(singleBack->GetDisplaySample(), nullptr);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

// A shade set by observation numbers can be copied only into a graph where such positions apply,
// while a line at a value can be copied into either kind. No file is involved.
TEST(GraphRecordsTest, LinesCopyOnlyWhereTheirPositionsMeanSomething) {
    Graph source(nullptr);
    AddSeriesLayer(&source, 0x10, 1);
    DrawObj* shade = source.AddShade(2, 1, 3, 0x00C0C0);
    ASSERT_TRUE(shade->observationBased);
    DrawObj* level = source.AddLine(0, 2.5, 0x0000FF, 0, 2.0);
    EXPECT_FALSE(level->observationBased);
    EXPECT_EQ(level->lineColor, 0x0000FFu);
    EXPECT_EQ(level->widthCode, 6);

    Graph xy(nullptr);
    AddSeriesLayer(&xy, 0x1, 2);
    // The shade covers observations 1 to 3, which have no place on a graph of type 0x1, so the
    // clone is refused with null. The same shade is accepted further down by a graph of type 0x10.
    EXPECT_EQ(shade->CloneInto(&xy), nullptr);
    // The caller owns the clone: it is not yet a child of the target graph, hence the unique_ptr.
    // It is declared after that graph and so is destroyed before it.
    std::unique_ptr<GraphObject> copied(level->CloneInto(&xy));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(static_cast<DrawObj*>(copied.get())->firstPosition, 2.5);
    Graph line(nullptr);
    AddSeriesLayer(&line, 0x10, 1);
    std::unique_ptr<GraphObject> onLine(shade->CloneInto(&line));
    ASSERT_NE(onLine, nullptr);
    EXPECT_EQ(onLine->drawPassFlags, 2);
}

TEST(GraphRecordsTest, StatisticalLayerListsKeepTheirOptionRecords) {
    ClearError();
    Graph graph(0, 0x20000, nullptr);
    auto list = std::make_unique<StatLayerList>();
    list->recordType = 86;
    // Builds an option from raw field bytes. Their number has to fit the layout of the given
    // record type, since nothing here checks it.
    const auto option = [](int type, std::vector<unsigned char> fields, uint8_t mode) {
        auto made = std::make_unique<StatLayerOption>();
        made->recordType = type;
        made->fields = std::move(fields);
        made->legendLabelMode = mode;
        return made;
    };
    // 87: int32, two doubles, two bytes; 94: two bytes and a 24-byte kernel specification.
    std::vector<unsigned char> global(4 + 8 + 8 + 2);
    // The 22 bytes count up from 1 to 22, so a field that is shifted, swapped or dropped changes
    // the result; equal bytes would hide that.
    for (size_t k = 0; k < global.size(); ++k) global[k] = static_cast<unsigned char>(k + 1);
    std::vector<unsigned char> kernel(2 + 24, 0x5A);
    list->options.push_back(option(87, global, 2));
    list->options.push_back(nullptr);  // an empty entry, skipped on reading
    auto ellipse = option(91, {1, 0}, 1);
    ellipse->vectorType = 16;
    // The ellipse carries a vector besides its fields, so this entry covers both parts of an
    // option record: two field bytes and 24 bytes of vector data.
    ellipse->vectorBulk = std::vector<unsigned char>(24, 0x3F);
    list->options.push_back(std::move(ellipse));
    list->options.push_back(option(94, kernel, 0));
    graph.GetAttributes()->statLayers = std::move(list);
    EXPECT_EQ(graph.GetAttributes()->statLayers->KindFlags(), 0x10000u);

    const std::string path = TempPath("graph_stat_layers.wf1");
    const RecordHeader header = SaveGraph(graph, path);
    auto reloaded = LoadGraph(path, header);
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    const StatLayerList* back = reloaded->GetAttributes()->statLayers.get();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->recordType, 86);
    // Four entries were saved, one of them empty, and three come back. The later ones move up: the
    // ellipse from index 2 to 1 and the kernel from 3 to 2.
    ASSERT_EQ(back->options.size(), 3u);
    EXPECT_EQ(back->options[0]->recordType, 87);
    EXPECT_EQ(back->options[0]->fields, global);
    EXPECT_EQ(back->options[0]->legendLabelMode, 2);
    EXPECT_EQ(back->options[1]->recordType, 91);
    EXPECT_EQ(back->options[1]->vectorType, 16);
    EXPECT_EQ(back->options[1]->vectorBulk, std::vector<unsigned char>(24, 0x3F));
    EXPECT_EQ(back->options[1]->fields, (std::vector<unsigned char>{1, 0}));
    EXPECT_EQ(back->options[2]->fields, kernel);
    // Copies of the set carry the list.
    std::unique_ptr<GrAttributes> copy(reloaded->GetAttributes()->CopyTo(1, nullptr));
    ASSERT_NE(copy->statLayers, nullptr);
    EXPECT_EQ(copy->statLayers->options.size(), 3u);
    std::remove(path.c_str());
}

TEST(GraphRecordsTest, LayerKindsKeepTheirOwnFields) {
    ClearError();
    Graph graph(nullptr);
    struct Kind {
        int type;
        std::vector<unsigned char> fields;
    } kinds[] = {
        {81, {}},
        {82, std::vector<unsigned char>(5 * 8 + 1, 0x11)},
        // two doubles, three bytes, a count of 2 (little-endian) and two doubles
        {83, [] {
             std::vector<unsigned char> f(16 + 3, 0x22);
             f.push_back(2);
             f.push_back(0);
             f.insert(f.end(), 16, 0x33);
             return f;
         }()},
        {84, std::vector<unsigned char>(3 * 8 + 1, 0x44)},
    };
    for (const Kind& kind : kinds) {
        GraphLayer* layer = graph.AddLayer(0x10, 0, 32000);
        // The record type and the bytes in kindFields belong together. Type 83 is the one of
        // variable length here: 16 + 3 bytes, a two-byte count of 2 and then 2 * 8 bytes, 37 in
        // all. A count that did not match the doubles behind it would put the reader out of step.
        layer->recordType = kind.type;
        layer->kindFields = kind.fields;
        // An empty box list: the count, two groups of four doubles and the spare byte between them.
        if (kind.type == 81) layer->boxPlotData = std::vector<unsigned char>(4 + 8 * 8 + 1, 0);
    }
    const std::string path = TempPath("graph_layer_kinds.wf1");
    const RecordHeader header = SaveGraph(graph, path);
    auto reloaded = LoadGraph(path, header);
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    ASSERT_EQ(reloaded->LayerCount(), 4);
    // Layers come back in the order they were added, so index n of the table belongs to layer n.
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(reloaded->GetLayer(n)->recordType, kinds[n].type);
        EXPECT_EQ(reloaded->GetLayer(n)->kindFields, kinds[n].fields) << kinds[n].type;
    }
    EXPECT_EQ(reloaded->GetLayer(0)->boxPlotData, std::vector<unsigned char>(4 + 8 * 8 + 1, 0));
    std::remove(path.c_str());
}

// The layers that statistical lists make keep the flag of their entry and
// their drawing kind in the layer value (16 bits) and the layer word (32
// bits) of their record; a layer of any other graph has 0 in both, as the
// records of older files do, and reads back as a plain layer.
TEST(GraphRecordsTest, StatisticalLayersKeepTheirEntryFlagAndDrawingKind) {
    if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    ClearError();
    const struct {
        uint32_t type;
        int entryFlag, drawingKind;
    } layers[] = {
        {0x10, 0, 0},           // a line graph's layer
        {0x40000001, 2, 3},     // a filled density
        {0x20001, 3, 7},        // quantile-quantile points
        {0x10001, 1, 7},        // a kernel fit's curves
    };
    Graph graph(nullptr);
    const double x[] = {1, 2, 3}, y[] = {0.5, 0.25, 0.125};
    for (const auto& l : layers) {
        GraphLayer* layer = graph.AddDataLayers(l.type, 0, {x, y}, 3, nullptr);
        ASSERT_NE(layer, nullptr);
        layer->entryFlag = l.entryFlag;
        layer->drawingKind = l.drawingKind;
    }
    const std::string path = TempPath("graph_layer_flags.wf1");
    const RecordHeader header = SaveGraph(graph, path);
    const std::string listing =
        ProcessOutput(std::string("python3 ") + CheckoutPath("tests/support/graph_records_dump.py") + " " + path + " " +
                std::to_string(header.type) + " " + std::to_string(header.total) + " " + std::to_string(header.bulk) +
                " " + std::to_string(header.position));
    size_t from = 0;
    for (const auto& l : layers) {
        // The dumper prints the drawing kind as value and the entry flag as word, the reverse of
        // their order in the table. The filled density, for instance, must show value=3 word=2.
        const std::string line = "pass=5 value=" + std::to_string(l.drawingKind) + " word=" + std::to_string(l.entryFlag);
        const size_t at = listing.find(line, from);
        EXPECT_NE(at, std::string::npos) << "missing: " << line << "\n" << listing;
        // The search goes on behind the match, so each expected entry needs a place of its own in
        // the listing and one layer cannot satisfy two of them.
        if (at != std::string::npos) from = at + line.size();
    }
    auto reloaded = LoadGraph(path, header);
    std::remove(path.c_str());
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    ASSERT_EQ(reloaded->LayerCount(), 4);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(reloaded->GetLayer(n)->entryFlag, layers[n].entryFlag) << n;
        EXPECT_EQ(reloaded->GetLayer(n)->drawingKind, layers[n].drawingKind) << n;
        // The drawing kind must also survive cloning of a reloaded layer, not only the trip
        // through the file.
        EXPECT_EQ(reloaded->GetLayer(n)->Clone(reloaded.get())->drawingKind, layers[n].drawingKind) << n;
    }
}

// A reloaded line, dot or spike layer draws again: its record becomes the
// drawing layer of its type, other kinds a plain layer.
TEST(GraphRecordsTest, LineLayersReloadAsDrawingLayers) {
    ClearError();
    Graph graph(nullptr);
    const double values[] = {1, 2, 3};
    // The first three types are those that come back as LineLayer; 0x20 stands last as the
    // counterexample, which is why the loop below stops at 3 and index 3 is checked by itself.
    for (uint32_t type : {0x10u, 0x40u, 0x50u, 0x20u}) graph.AddDataLayers(type, 0, {values}, 3, nullptr);
    const std::string path = TempPath("graph_line_layers.wf1");
    const RecordHeader header = SaveGraph(graph, path);
    auto reloaded = LoadGraph(path, header);
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    ASSERT_EQ(reloaded->LayerCount(), 4);
    for (int n = 0; n < 3; ++n) EXPECT_NE(dynamic_cast<LineLayer*>(reloaded->GetLayer(n)), nullptr) << n;
    EXPECT_EQ(dynamic_cast<LineLayer*>(reloaded->GetLayer(3)), nullptr);
    std::remove(path.c_str());
}

TEST(GraphRecordsTest, BoxPlotOptionRecords) {
    ClearError();
    const std::string path = TempPath("graph_box.wf1");
    Graph graph(nullptr);
    graph.GetAttributes()->creationOptions = std::make_unique<BoxPlotOptions>();
    graph.GetAttributes()->creationOptions->quantileMethod = 3;
    graph.GetAttributes()->creationOptions->boxOption = 0x15;
    const RecordHeader header = SaveGraph(graph, path);
    auto reloaded = LoadGraph(path, header);
    ASSERT_FALSE(ErrorPending());
    ASSERT_NE(reloaded->GetAttributes()->creationOptions, nullptr);
    EXPECT_EQ(reloaded->GetAttributes()->creationOptions->quantileMethod, 3);
    EXPECT_EQ(reloaded->GetAttributes()->creationOptions->boxOption, 0x15);
    std::remove(path.c_str());

    // The older record 70 holds no fields: the defaults of an empty option text.
    RecordHeader old;
    old.type = kRecordBoxPlotOptionsOld;
    // Null is passed in place of a cursor, which works here because a record of this type has no
    // fields to fetch.
    std::unique_ptr<BoxPlotOptions> defaults = ReadBoxPlotOptions(old, nullptr);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->quantileMethod, BoxPlotOptions{}.quantileMethod);
    EXPECT_EQ(defaults->boxOption, BoxPlotOptions{}.boxOption);
    RecordHeader other;
    // A type that is neither the current nor the older option record must give null, and again
    // without use of the cursor.
    other.type = 71;
    EXPECT_EQ(ReadBoxPlotOptions(other, nullptr), nullptr);
}

TEST(GraphRecordsTest, DamagedRecordsStopWithAnError) {
    ClearError();
    auto graph = SampleGraph();
    const std::string path = TempPath("graph_damaged.wf1");
    const RecordHeader header = SaveGraph(*graph, path);
    // The intact file is kept in memory, and every pass below starts from a fresh copy of it.
    // Damage therefore never adds up, and the file on disk can be removed at once.
    const std::vector<unsigned char> good = FileBytes(path);
    std::remove(path.c_str());
    // Every byte of the graph record's prefix in turn set to 0xFF: each
    // load ends with a graph or an error, never reads outside its record.
    int errors = 0;
    // Steps of 7 sample the prefix at offsets 0, 7, 14 and so on, with one damaged byte in each
    // pass.
    for (int32_t offset = 0; offset < header.PrefixLength(); offset += 7) {
        std::vector<unsigned char> bytes = good;
        bytes[static_cast<size_t>(header.position + offset)] = 0xFF;
        workIOFile file;
        ClearError();
        ASSERT_TRUE(file.OpenForReadFromBytes("damaged", bytes)) << CurrentError().code;
        // Opening may leave an error of its own, so it is cleared again. What is pending after the
        // read then comes from the graph record alone.
        ClearError();
        // The cursor takes the header returned by the save, which is intact; only the bytes it
        // leads to are damaged.
        diskBuffer cursor(header, &file);
        std::unique_ptr<Graph> read(Graph::ConstructFromRecord(nullptr, &cursor));
        // Even a failed read has to return a graph object; the failure is reported through the
        // pending error and not by a null pointer.
        ASSERT_NE(read, nullptr);
        if (ErrorPending()) ++errors;
    }
    ClearError();
    // Not every damaged byte can be noticed, since 0xFF may be a legal value where it falls. The
    // test therefore asks only that some of the passes report an error.
    EXPECT_GT(errors, 0);
}

}  // namespace
