// Graph templates: the reserved names, the built-in template files, templates from graphs of the page with their objects, recolouring, bold and wide, multiple graphs, and names that are no template.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "command/option_lists.h"
#include "core/objects/chosen_view.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/commands/graph_proc_support.h"
#include "graph/graph.h"
#include "graph/graph_templates.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_home.h"
#include "support/test_page.h"
#include "workfile/pages/helper_wf.h"

namespace {

// Runs templates against graph_, a line graph named G, and then reads its attributes and children
// to see what was taken over and what stayed. Template sends a name and options through
// ExecuteTemplateProc, whose result is 1 when a template was applied and 0 when not. Disturb first
// moves settings away from the defaults, so that a later match shows the template at work. The
// pending error is shared state: it is cleared before and after each test, and the checks read it
// right after a call. Graphs from AddPageGraph belong to the page, while graph_ belongs to the
// fixture.
class GraphTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartGraph();
        AddLines(graph_, {{1, 2, 3, 4}, {4, 3, 2, 1}}, false);
        graph_.SetName("G", 0);
    }
    void TearDown() override {
        // Takes the name off while the page still exists; the fixture's members are destroyed only
        // after TearDown.
        graph_.SetName("", 0);
        ClearError();
    }
    // A graph of the page under `name`, owned by the page.
    Graph* AddPageGraph(const char* name) {
        auto* graph = new Graph(nullptr);
        AddLines(*graph, {{5, 6, 7}}, false);
        graph->SetName(name, 0);
        page_->AddObject(graph);
        return graph;
    }
    int Template(const char* name, std::vector<const char*> options = {}) {
        OptionList list;
        for (const char* option : options) list.Add(option);
        return graph_.ExecuteTemplateProc(vstring(name), list);
    }
    // Settings of G changed away from the defaults.
    void Disturb() {
        GrAttributes* set = graph_.GetAttributes();
        set->backgroundColor = 0x123456;
        set->frameCode = 5;
        set->gridColor = 0x010203;
        set->legendPosition = 4;
        set->shadeColor = 0x0A0B0C;
        set->GetElement(0, 1)->color = 0x00FF00;
    }

    // The order of these three matters: the home folder is set up before the page, and destruction
    // runs backwards, so graph_ goes first, then the page, then the folder.
    ScopedHome home_;
    TestPage page_{10};
    Graph graph_{nullptr};
};

TEST_F(GraphTemplatesTest, ReservedNamesGiveTheGlobalDefaults) {
    const GrAttributes& defaults = GlobalGraphDefaults();
    for (const char* name : {"DEFAULT", "GLOBAL", "RESET", "Global Defaults"}) {
        // Needed in each pass, because the name before it has already put the defaults back and
        // the checks would pass without any work.
        Disturb();
        EXPECT_EQ(Template(name), 1) << name;
        ASSERT_FALSE(ErrorPending()) << name;
        const GrAttributes& set = *graph_.GetAttributes();
        EXPECT_EQ(set.backgroundColor, defaults.backgroundColor) << name;
        EXPECT_EQ(set.frameCode, defaults.frameCode) << name;
        EXPECT_EQ(set.gridColor, defaults.gridColor) << name;
        EXPECT_EQ(set.legendPosition, defaults.legendPosition) << name;
        EXPECT_EQ(set.shadeColor, defaults.shadeColor) << name;
        EXPECT_EQ(graph_.GetAttributes()->GetElement(0, 0)->color, GlobalGraphDefaults().GetElement(0, 0)->color)
            << name;
        EXPECT_EQ(set.Pair(0).type, 0x10u) << name << ": the type is not the template's";
    }
    // Groups outside a template's selection stay the graph's own: the
    // connect mode, the view arrangement and the category method.
    GrAttributes& set = *graph_.GetAttributes();
    // Each of the three values is chosen to differ from the default, whatever that is: a default
    // of 2 gives 3, any other gives 2. Had the template copied the field, the check below would
    // see the default instead.
    const int connect = defaults.connectMode == 2 ? 3 : 2;
    const int arrangement = defaults.viewArrangement == 5 ? 6 : 5;
    const int method = defaults.categoryMethod == 7 ? 9 : 7;
    set.connectMode = static_cast<decltype(set.connectMode)>(connect);
    set.viewArrangement = static_cast<decltype(set.viewArrangement)>(arrangement);
    set.categoryMethod = static_cast<decltype(set.categoryMethod)>(method);
    EXPECT_EQ(Template("DEFAULT"), 1);
    // set was taken before the call, so these checks also rely on the template writing into the
    // graph's existing attributes instead of replacing the object.
    EXPECT_EQ(set.connectMode, connect);
    EXPECT_EQ(set.viewArrangement, arrangement);
    EXPECT_EQ(set.categoryMethod, method);
}

TEST_F(GraphTemplatesTest, BuiltInTemplatesAreFilesOfTheSettingsFolder) {
    EXPECT_EQ(Template("MODERN"), 1);
    EXPECT_EQ(graph_.GetAttributes()->backgroundColor, 0xEBE6E1u);
    const std::vector<std::string>& names = GraphTemplateNames();
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[0], "Global Defaults");
    // Starts at 1 because entry 0 stands for the defaults and has no file. The index is also the
    // number handed to ApplyPreset below, so the order of the names must match the order of the
    // presets.
    for (size_t preset = 1; preset < names.size(); ++preset) {
        const std::string path = TemplateFilePath(names[preset], false);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        std::unique_ptr<HelperWF> helper(LoadObjectFileAsHelper(path));
        ASSERT_TRUE(helper) << path << ": " << ErrorCode();
        // The graph is reached through the helper and is used only while the helper lives, which
        // is until the end of this pass.
        auto* graph = dynamic_cast<Graph*>(HelperObject(helper.get()));
        ASSERT_NE(graph, nullptr) << path;
        // The expected look is built without the file: the global defaults first, then the preset
        // over them. A file that differs from its preset in one of the three compared settings
        // fails here.
        GrAttributes expected;
        GlobalGraphDefaults().CopyTo(1, &expected);
        expected.ApplyPreset(static_cast<int>(preset), 0, 0);
        EXPECT_EQ(graph->GetAttributes()->backgroundColor, expected.backgroundColor) << path;
        EXPECT_EQ(graph->GetAttributes()->plotFillColor, expected.plotFillColor) << path;
        EXPECT_EQ(graph->GetAttributes()->frameLineWidth, expected.frameLineWidth) << path;
    }
}

TEST_F(GraphTemplatesTest, FilePathsOnlyForObjectNames) {
    const std::string folder = TemplateSettingsFolder();
    // rfind with start 0 can match only at the beginning, so a result of 0 means that the folder
    // lies under the test's home.
    EXPECT_EQ(folder.rfind(home_.Root(), 0), 0u) << folder;
    const struct {
        const char* name;
        bool path;
    } kRows[] = {{"modern", true}, {"G2", true}, {"../../etc/passwd", false}, {"A/B", false}, {"", false},
                 {"GLOBAL DEFAULTS", false}, {"1ST", false}};
    for (const auto& row : kRows) {
        const std::string path = TemplateFilePath(row.name, false);
        // A refused name gives an empty path. Among the refused are names with a slash, with a
        // blank, and with a digit in front, while a digit further on, as in G2, is accepted.
        EXPECT_EQ(!path.empty(), row.path) << row.name;
        if (row.path) {
            EXPECT_EQ(path.rfind(folder, 0), 0u) << row.name;
        }
    }
    // A new file keeps the name's case; a file already there is found without it.
    std::filesystem::create_directories(folder);
    // Cutting off the folder leaves the file part: the name, a T, and the extension, which the
    // second argument switches between .in6 and .ini.
    EXPECT_EQ(TemplateFilePath("modern", false).substr(folder.size()), "/modernT.in6");
    EXPECT_EQ(TemplateFilePath("modern", true).substr(folder.size()), "/modernT.ini");
    // The temporary stream closes at the end of this statement, so the file is on disk for the
    // next lookup. The two checks above have to come first, since from here on a lookup of this
    // name finds the existing file and returns its spelling.
    std::ofstream(folder + "/MoDeRnT.in6") << "x";
    EXPECT_EQ(TemplateFilePath("MODERN", false).substr(folder.size()), "/MoDeRnT.in6");
    // A file beside the settings folder is never reached through a name.
    Disturb();
    EXPECT_EQ(Template("../EVIL"), 0);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(graph_.GetAttributes()->backgroundColor, 0x123456u);
}

TEST_F(GraphTemplatesTest, GraphOfThePageWithItsObjects) {
    Graph* g2 = AddPageGraph("G2");
    g2->GetAttributes()->backgroundColor = 0xABCDEF;
    g2->AddShade(2, 1, 2, 0x00C0C0);
    // The last argument separates the two texts of G2: 1 makes the text attached and it is copied,
    // 0 leaves it free and it stays behind.
    g2->AddText("attached", 1, 1);
    g2->AddText("free of G2", 1, 0);
    graph_.AddText("mine", 1, 0);
    graph_.AddLine(0, 1.5, 0xFF, 0, 1);
    EXPECT_EQ(Template("G2", {"T"}), 1);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(graph_.GetAttributes()->backgroundColor, 0xABCDEFu);
    std::vector<std::string> kinds;
    // Children below kFixedChildCount are fixed slots, so objects that were added start at this
    // index.
    for (int n = kFixedChildCount; n < graph_.GetChildCount(); ++n) {
        const GraphObject* child = graph_.GetChild(n);
        ASSERT_NE(child, nullptr);
        if (child->GetKind() == kTextObjectKind) {
            const auto& text = static_cast<const GrTextObject*>(child)->text;
            kinds.emplace_back(text.begin(), text.end());
        } else {
            // A shade and a line have the same kind, so this list alone cannot tell G2's shade
            // from G's old line. The position check after the loop settles it.
            kinds.push_back(child->GetKind() == kDrawObjKind ? "shade or line" : "other");
        }
    }
    // G's own line goes, G2's shade and attached text come, G's free text stays last.
    EXPECT_EQ(kinds, (std::vector<std::string>{"shade or line", "attached", "mine"}));
    const auto* shade = static_cast<const DrawObj*>(graph_.GetChild(kFixedChildCount));
    EXPECT_DOUBLE_EQ(shade->secondPosition, 2.0);

    // Mode 0 takes the attributes alone.
    g2->GetAttributes()->backgroundColor = 0x111111;
    EXPECT_EQ(Template("G2"), 1);
    EXPECT_EQ(graph_.GetAttributes()->backgroundColor, 0x111111u);
    // The three objects of the first run are still there, neither doubled nor removed.
    EXPECT_EQ(graph_.GetChildCount(), kFixedChildCount + 3);
}

TEST_F(GraphTemplatesTest, RecolourModeGivesExistingObjectsTheNewDefaults) {
    DrawObj* line = graph_.AddLine(0, 1.5, 0x0000FF, 2, 1);
    GrTextObject* text = graph_.AddText("note", 1, 0);
    text->textColor = 0x00FF00;
    EXPECT_EQ(Template("MODERN", {"E"}), 1);
    ASSERT_FALSE(ErrorPending());
    const GrAttributes& set = *graph_.GetAttributes();
    EXPECT_EQ(set.backgroundColor, 0xEBE6E1u);
    // line and text are the pointers from before the call, so this mode has to change the objects
    // in place and must not replace them.
    EXPECT_EQ(line->lineColor, set.lineColor);
    EXPECT_EQ(line->pattern, set.linePattern);
    EXPECT_EQ(text->textColor, set.textColor);
    // Guards the check above: if the template's text colour happened to be the one set here, the
    // match would prove nothing.
    EXPECT_NE(text->textColor, 0x00FF00u);
}

TEST_F(GraphTemplatesTest, NamesThatAreNoTemplateChangeNothing) {
    AddPageGraph("OTHER");
    // With G itself on the page, the name G does find a graph, and the loop shows that a graph
    // does not serve as its own template.
    page_->AddObject(&graph_);
    for (const char* name : {"NOSUCH", "G"}) {
        Disturb();
        EXPECT_EQ(Template(name), 0) << name;
        EXPECT_FALSE(ErrorPending()) << name;
        // The checks in this loop are EXPECT and not ASSERT, because a fatal failure would leave
        // the test before TakeOut.
        EXPECT_EQ(graph_.GetAttributes()->backgroundColor, 0x123456u) << name;
    }
    // The page owns what it holds, but graph_ is a member of the fixture, so it has to be taken
    // out again before either is destroyed.
    page_->TakeOut(&graph_);
    // Without a name a program cannot open the dialog: error 80.
    EXPECT_EQ(Template(""), 0);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
}

// The sheet as the kit would run it: what it was asked to show.
struct SheetRequest {
    // Kept outside the test because the recorder is a plain function with nowhere else to leave
    // its findings. The values persist between calls, so a test resets them before use.
    Graph* graph = nullptr;
    TBaseWindow* owner = nullptr;
    int page = -2;
} sheetRequest;

// Answers as if the user had cancelled, which is why the proc returns 0 below without an error.
int RecordSheet(GraphOptionsSheetRecord& record) {
    sheetRequest = {record.graph, record.owner, record.requestCode};
    return kDialogCancel;
}

TEST_F(GraphTemplatesTest, NoNameTypedOpensTheTemplatesPageOverTheWholeGraphsWindow) {
    ScopedDialogs dialogs;
    dialogs.On<GraphOptionsSheetRecord>("Graph Options", RecordSheet);
    Graph root(0, 0x10, nullptr);
    Graph* member = AddLineMember(&root, 6);
    // Only the identity of the window matters here: the recorded sheet never uses it.
    alignas(std::max_align_t) static char window[1];
    // Only the root gets the window while the proc runs on the member, so the owner recorded below
    // must have been found by way of the root.
    root.SetViewWindow(reinterpret_cast<TBaseWindow*>(window));
    sheetRequest = {};
    {
        // Under this scope a call without a name opens the sheet. The earlier test makes the same
        // call without the scope and gets kErrorIncompleteInBatch.
        ChosenViewScope typed;
        OptionList none;
        EXPECT_EQ(member->ExecuteTemplateProc(vstring(""), none), 0);
    }
    // Detached before root is destroyed, since the buffer is no real window.
    root.SetViewWindow(nullptr);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(sheetRequest.graph, member);
    EXPECT_EQ(sheetRequest.page, kOptionsPageTemplates);
    EXPECT_EQ(sheetRequest.owner, reinterpret_cast<TBaseWindow*>(window));
}

TEST_F(GraphTemplatesTest, BoldAndWide) {
    // 400 by 300 is well short of 2.5 to 1, and the indent is not 0, so W has something to change
    // in both.
    graph_.GetAttributes()->frameHeight = 300;
    graph_.GetAttributes()->frameWidth = 400;
    graph_.GetAttributes()->verticalIndent = 3;
    const int width = GlobalGraphDefaults().GetElement(0, 0)->lineWidth;
    EXPECT_EQ(Template("DEFAULT", {"B", "W"}), 1);
    GrAttributes& set = *graph_.GetAttributes();
    // Bold adds 3 to widths up to 4 and 2 to larger ones, with 9 as the limit: 4 gives 7, 5 also
    // gives 7, and 8 would give 10 but is held at 9.
    EXPECT_EQ(set.GetElement(0, 0)->lineWidth, std::min(width <= 4 ? width + 3 : width + 2, 9));
    // Multiplied out to stay in whole numbers: a height of 300 calls for a width of at least 750.
    EXPECT_GE(set.frameWidth * 10, set.frameHeight * 25) << "wide: at least 2.5 times as wide as high";
    EXPECT_EQ(set.verticalIndent, 0);
}

TEST_F(GraphTemplatesTest, MultipleGraphsPassTheTemplateToEveryMember) {
    Graph root(0, 0x10, nullptr);
    Graph* first = AddLineMember(&root, 6);
    Graph* second = AddLineMember(&root, 6);
    OptionList none;
    // The proc runs on the root alone, while the check reads the members, so the template has to
    // be passed down.
    EXPECT_EQ(root.ExecuteTemplateProc(vstring("MIDNIGHT"), none), 1);
    ASSERT_FALSE(ErrorPending());
    for (Graph* member : {first, second}) EXPECT_EQ(member->GetAttributes()->plotFillColor, 0x564132u);
}

TEST_F(GraphTemplatesTest, TypeChangeOptions) {
    Graph* model = AddPageGraph("MODEL");
    model->GetAttributes()->backgroundColor = 0x222222;
    model->AddShade(2, 1, 2, 0x00C0C0);
    // The returned address shows that the graph is changed in place and no new one is made.
    EXPECT_EQ(RunGraphProc(graph_, "BAR", {"T=MODEL"}, ""), &graph_);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The model comes from AddLines just as G does, so it is a line graph too, and the 0x20 can
    // come only from BAR.
    EXPECT_EQ(graph_.GetAttributes()->Pair(0).type & 0xF0, 0x20u) << "the type change stays";
    EXPECT_EQ(graph_.GetAttributes()->backgroundColor, 0x222222u);
    EXPECT_EQ(graph_.GetChildCount(), kFixedChildCount + 1) << "T= copies the objects";
    // TEMPLATE DEFAULT keeps the graph's own shared-legend bit; RESET takes
    // the members' selection, which takes the defaults' bit too.
    const uint8_t otherBit = static_cast<uint8_t>(~GlobalGraphDefaults().legendFlags & 0x02);
    Disturb();
    // Gives the graph the opposite of the defaults' bit: if theirs is set, otherBit is 0 and the
    // bit is cleared here; if theirs is clear, it is set.
    graph_.GetAttributes()->legendFlags = static_cast<uint8_t>((graph_.GetAttributes()->legendFlags & ~0x02) | otherBit);
    EXPECT_EQ(Template("DEFAULT"), 1);
    EXPECT_EQ(graph_.GetAttributes()->legendFlags & 0x02, otherBit);
    // Disturb does not touch legendFlags, so the bit still differs from the defaults when RESET
    // runs.
    Disturb();
    RunGraphProc(graph_, "LINE", {"RESET"}, "");
    EXPECT_EQ(graph_.GetAttributes()->backgroundColor, GlobalGraphDefaults().backgroundColor);
    EXPECT_EQ(graph_.GetAttributes()->legendFlags & 0x02, GlobalGraphDefaults().legendFlags & 0x02);
}

}  // namespace

namespace {

// A graph that is a view of an object: the two low bits of its flags stay
// its own through a template, and the new attributes go to its object.
class ViewOfObject : public Graph {
public:
    ViewOfObject() : Graph(nullptr) {}
    int IsObjectView() const override { return 1; }
    GrAttributes* StoreAttributesToSource() override {
        // Only counts the call and stores nothing, so the test can tell that the template reached
        // this step and how often.
        ++stored;
        return nullptr;
    }
    int stored = 0;
};

TEST_F(GraphTemplatesTest, AViewKeepsItsOwnFlagBitsAndStoresTheTemplateWithItsObject) {
    Graph* model = AddPageGraph("MODEL");
    model->GetAttributes()->attributeFlags = static_cast<uint16_t>((model->GetAttributes()->attributeFlags & ~0x03u) | 0x02u);
    model->GetAttributes()->backgroundColor = 0x445566;
    ViewOfObject view;
    AddLines(view, {{1, 2, 3}}, false);
    GrAttributes* set = view.GetAttributes();
    // The view has 01 in the low bits and the model 10, with no bit in common. The result
    // therefore tells the cases apart: 01 is kept, 10 would be copied, and 11 would be merged.
    set->attributeFlags = static_cast<uint16_t>((set->attributeFlags & ~0x03u) | 0x01u);
    EXPECT_EQ(view.ApplyTemplate("MODEL", 0, 0, 0, 0), 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(set->backgroundColor, 0x445566u) << "the template was applied";
    EXPECT_EQ(set->attributeFlags & 0x03, 0x01) << "the view's own bits";
    EXPECT_EQ(view.stored, 1);
    // A plain graph takes the template's bits with the rest.
    EXPECT_EQ(graph_.ApplyTemplate("MODEL", 0, 0, 0, 0), 1);
    EXPECT_EQ(graph_.GetAttributes()->attributeFlags & 0x03, model->GetAttributes()->attributeFlags & 0x03);
}

}  // namespace
