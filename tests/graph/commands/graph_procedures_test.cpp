// The graph's keyword table and dispatcher, and SAVE, METAFILE and PS as a command gives them: options, sizes, file names and errors.
#include "graph/commands/graph_procedures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/pane/pane_edit_access.h"
#include "core/files/file_prompt_access.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"

namespace {

// The pixel size of a PNG from its IHDR chunk.
std::pair<int, int> PngSize(const std::string& path) {
    // The buffer starts as zeros, so a file that is missing or too short gives a size of zero and
    // not chance values. 24 bytes are enough: the signature and chunk header take 16, then come
    // width and height of four bytes each.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG stores its numbers with the highest byte first, so the bytes are joined by hand to give
    // the same result on any machine.
    const auto big = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return {big(16), big(20)};
}

// Gives each test one line graph of 30 observations and a home directory of its own for the files
// it saves. Run takes the same path as a typed command, from word to code to RunProc, so a test
// sees the dispatcher at work as well as the procedure.
class GraphProceduresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        std::vector<double> values(30);
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i % 7);
        graph_.AddDataLayers(0x10, 0, {values.data()}, static_cast<int32_t>(values.size()), nullptr);
        graph_.PrepareLayers();
    }
    void TearDown() override { ClearError(); }
    // Runs the word as `graph.word(options) arguments`.
    viewObject* Run(const char* word, std::vector<const char*> options, const std::string& arguments) {
        OptionList list;
        for (const char* option : options) list.Add(option);
        int code = graph_.ViewCodeFromWord(word);
        return graph_.RunProc(&code, list, vstring(arguments.c_str()));
    }
    std::string Path(const char* name) const { return home_.Root() + "/" + name; }

    // Declared before the graph, so the directory is made first and outlives it.
    ScopedHome home_;
    Graph graph_{nullptr};
};

TEST_F(GraphProceduresTest, WordsOfOneProcedureShareItsCode) {
    // Synonyms must give one code, as DATE, DATES and DATELABEL all give 213; otherwise the
    // dispatcher would treat them as different procedures.
    struct Case {
        const char* word;
        int code;
    } cases[] = {{"DATE", 213},     {"DATES", 213},   {"DATELABEL", 213}, {"SCALES", 204},    {"AXIS", 204},
                 {"SAVE", 216},     {"PS", 214},      {"POSTSCRIPT", 214}, {"METAFILE", 202}, {"GRAPH", 0},
                 {"SCATPAIR", 249}, {"XYPAIRS", 250}, {"OPTIONS", 203},   {"COPY", 281},     {"LABEL", 1000}};
    for (const Case& c : cases) EXPECT_EQ(graph_.ViewCodeFromWord(c.word), c.code) << c.word;
    // An unknown word answers -1 and leaves an error pending, which TearDown clears.
    EXPECT_EQ(graph_.ViewCodeFromWord("NOSUCH"), -1);
    EXPECT_EQ(ErrorCode(), kErrorNotAView);
}

TEST_F(GraphProceduresTest, CodesWithoutAProcedureReachTheBaseOrSaySo) {
    for (int code : {212, 217, 300}) {
        // ExecuteProc takes the code by address, so it gets a copy and the loop value stays whole
        // for the messages.
        int asked = code;
        EXPECT_EQ(graph_.ExecuteProc(&asked, OptionList{}, vstring("")), nullptr) << code;
        // These codes answer null without an error, so a caller cannot take a null result as proof
        // of failure.
        EXPECT_EQ(ErrorCode(), 0) << code;
    }
    // TEMPLATE of a name that is no template answers the graph, unchanged and without an error.
    EXPECT_EQ(Run("TEMPLATE", {}, "MYTEMP"), &graph_);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(graph_.MakeView(0, 0), &graph_);
    EXPECT_EQ(graph_.MakeView(5, 0), nullptr);
    EXPECT_EQ(graph_.GetProcMenuIndex(), 18);
    EXPECT_EQ(graph_.GetViewMenuIndex(), 21);
}

TEST_F(GraphProceduresTest, SaveRefusesBadUnitsAndResolutions) {
    struct Case {
        std::vector<const char*> options;
        const char* name;
        int error;
    } cases[] = {
        {{"T=EMF", "U=PIXELS"}, "a", kErrorPixelsUnitForType},
        {{"T=EPS", "UNITS=PIXELS"}, "a", kErrorPixelsUnitForType},
        {{"T=PNG", "D=0"}, "a", kErrorInvalidDotsPerInch},
        {{"T=PNG", "D=10000"}, "a", kErrorInvalidDotsPerInch},
        {{"T=PNG", "D=NA"}, "a", kErrorInvalidDotsPerInch},
        {{"T=PNG"}, "", kErrorNoFileName},
        // The size is read as a number; what does not read passes its error on.
        {{"T=PNG", "W=ABC"}, "a", kErrorSyntax},
        // A picture larger than the device's coordinates reach.
        {{"T=EMF", "W=1e9", "H=1"}, "a", kErrorImageTooLarge},
        {{"T=EPS", "W=1", "H=1e9"}, "a", kErrorImageTooLarge},
        {{"T=WMF", "W=1e9"}, "a", kErrorImageTooLarge},
    };
    for (const Case& c : cases) {
        ClearError();
        // An empty name is passed on as it is. Through Path it would become the home directory
        // with a slash, and the missing name would go unnoticed.
        Run("SAVE", c.options, c.name[0] ? Path(c.name) : "");
        EXPECT_EQ(ErrorCode(), c.error) << c.options.front();
    }
    ClearError();
    // A refused SAVE must stop before it creates its file, so none of these may be left behind by
    // the rows above.
    for (const char* name : {"a.emf", "a.eps", "a.png"}) EXPECT_FALSE(std::filesystem::exists(Path(name))) << name;
}

TEST_F(GraphProceduresTest, SaveSizesFollowTheirRules) {
    double fitWidth = 0, fitHeight = 0;
    // The default size depends on the graph, so the expected pixels of the last two rows are
    // worked out from it and not written as fixed numbers.
    graph_.GetPageFitSize(&fitWidth, &fitHeight);
    ASSERT_GT(fitWidth, 1);
    // Width and height are whole pixels, cut and not rounded. Without D the resolution is 96 per
    // inch, so W=3 gives 288.
    struct Case {
        std::vector<const char*> options;
        int width, height;
    } cases[] = {
        {{"T=PNG", "D=300", "W=4", "H=3", "U=IN"}, 1200, 900},
        {{"T=PNG", "W=600", "H=400", "U=PIXELS"}, 600, 400},
        // Pixels take the screen's resolution whatever D says.
        {{"T=PNG", "W=600", "H=400", "U=PIXELS", "D=300"}, 600, 400},
        // D=9999.9 is 9999: a hundredth of an inch is 99 pixels, not 100.
        {{"T=PNG", "D=9999.9", "W=0.01", "H=0.01"}, 99, 99},
        // Centimetres are 0.3937 inches: 2.54 cm at 100 dpi is 99.9998, so 99 pixels.
        {{"TYPE=PNG", "W=2.54", "H=2.54", "U=CM", "D=100"}, 99, 99},
        // A zero keeps the default size; one side alone keeps the aspect.
        {{"T=PNG", "W=0", "H=5"}, static_cast<int>(96 * fitWidth), static_cast<int>(96 * fitHeight)},
        {{"T=PNG", "W=3"}, 288, static_cast<int>(96 * (3 * fitHeight / fitWidth))},
    };
    int n = 0;
    for (const Case& c : cases) {
        ClearError();
        // A new name for each row keeps the picture of an earlier row from being measured in its
        // place.
        const std::string stem = Path(("size" + std::to_string(n++)).c_str());
        Run("SAVE", c.options, stem);
        ASSERT_EQ(ErrorCode(), 0) << c.options.back();
        EXPECT_EQ(PngSize(stem + ".png"), std::make_pair(c.width, c.height)) << stem;
    }
}

TEST_F(GraphProceduresTest, TheTypeReplacesTheExtensionAndTheNameKeepsItsCase) {
    std::filesystem::create_directories(Path("Out"));
    // The extension typed in the name loses to the type: Graph.JPG with T=PNG is written as
    // Graph.png.
    Run("SAVE", {"T=PNG", "W=2", "H=1"}, Path("Out/Graph.JPG"));
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(Path("Out/Graph.png")));
    // Tells whether the path was put in lower case on the way. It needs a file system that keeps
    // Out and out apart.
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
    // With no type given, SAVE writes an EMF.
    Run("SAVE", {}, Path("Out/Default"));
    EXPECT_TRUE(std::filesystem::exists(Path("Out/Default.emf")));
    // O chooses the older WMF format; without it METAFILE writes EMF, even when the name typed
    // ends in .WMF.
    Run("METAFILE", {"O"}, Path("Out/Old"));
    EXPECT_TRUE(std::filesystem::exists(Path("Out/Old.wmf")));
    // Only the first word is the file name, and the words after it are passed over.
    Run("METAFILE", {}, Path("Out/New.WMF") + " extra words");
    EXPECT_TRUE(std::filesystem::exists(Path("Out/New.emf")));
    // Quotes hold a name with a blank together, which would otherwise end at the blank.
    Run("PS", {"C"}, "\"" + Path("Out/With Blank") + "\"");
    EXPECT_TRUE(std::filesystem::exists(Path("Out/With Blank.eps")));
    ASSERT_EQ(ErrorCode(), 0);
    Run("METAFILE", {}, "");
    EXPECT_EQ(ErrorCode(), kErrorNoFileName);
}

TEST_F(GraphProceduresTest, ALandscapeSaveWithoutItsBox) {
    Run("SAVE", {"T=EPS", "LAND", "-BOX", "W=4", "H=3"}, Path("turned"));
    ASSERT_EQ(ErrorCode(), 0);
    std::ifstream in(Path("turned.eps"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // -BOX must leave the bounding box comment out altogether, while LAND still turns the page.
    EXPECT_EQ(text.find("%%BoundingBox"), std::string::npos);
    EXPECT_NE(text.find("90 rotate\n"), std::string::npos);
}

TEST_F(GraphProceduresTest, WithoutColourEveryColourIsAGrey) {
    // Starts from a strong blue, so equal parts in the output can come only from the change to
    // grey.
    graph_.GetElement(0)->color = 0xFF0000;
    Run("SAVE", {"T=EPS", "-C", "W=4", "H=3"}, Path("grey"));
    ASSERT_EQ(ErrorCode(), 0);
    std::ifstream in(Path("grey.eps"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int colours = 0;
    for (size_t at = text.find(" setrgbcolor"); at != std::string::npos; at = text.find(" setrgbcolor", at + 1)) {
        // The three numbers stand on the same line as the operator, so the search goes back to the
        // line's start. If there is no earlier line break, adding 1 to npos wraps to 0, the start
        // of the text.
        const size_t start = text.rfind('\n', at) + 1;
        char r[32], g[32], b[32];
        // Each part is limited to 31 characters, which leaves room for the closing zero in its 32.
        ASSERT_EQ(std::sscanf(text.c_str() + start, "%31s %31s %31s", r, g, b), 3);
        // The parts are compared as text, so they must be written alike and not just be close.
        EXPECT_TRUE(std::string(r) == g && std::string(g) == b) << text.substr(start, at - start);
        ++colours;
    }
    // Guards against an empty pass, where no colour operator was found and the loop checked
    // nothing.
    EXPECT_GT(colours, 3);
}

}  // namespace

namespace {

// The message hook is a plain function and cannot capture a variable, so it reaches the test's
// string through this pointer. It must be set before a message can be shown.
std::string* shownMessage = nullptr;
int RecordMessage(const char* templateName, const char* text, int) {
    *shownMessage = std::string(templateName) + ": " + text;
    return 1;
}

// A graph that stands for a view of an object, as the views' graphs do.
class ViewGraph : public Graph {
public:
    ViewGraph() : Graph(nullptr) {}
    // This answer alone makes the graph count as a view of an object; in all else it is an
    // ordinary empty graph.
    int IsObjectView() const override { return 1; }
};

TEST(GraphMenuActionsTest, ViewsOfObjectsRefuseTextLinesAndSorting) {
    std::string shown;
    shownMessage = &shown;
    FilePromptAccess access;
    access.ShowMsgDialog = RecordMessage;
    ScopedHook<RegisterFilePromptAccess, GetFilePromptAccess> hook(access);
    ViewGraph view;
    // The refusal is a message and a result of 0, with no error left pending.
    EXPECT_EQ(view.RunMenuAction(5), 0);
    EXPECT_EQ(shown, "MSG_EXCLAMATION: Text can only be applied to frozen graphs.\n\nFreeze this graph and then add text.");
    EXPECT_FALSE(ErrorPending());
    view.RunMenuAction(9);
    // Only the first sentence is compared: 59 characters reach just to its full stop.
    EXPECT_EQ(shown.substr(0, 59), "MSG_EXCLAMATION: Sorting can only be done on frozen graphs.");
    // Action 12 is not among those refused for views, and its own number comes back.
    EXPECT_EQ(view.RunMenuAction(12), 12);
    // The string is local to this test, so the pointer must not be left aimed at it.
    shownMessage = nullptr;
}

TEST(GraphMenuActionsTest, WithoutTheWindowKitTheDialogActionsAddNothing) {
    // No dialog host and no editor: every action that needs a dialog says
    // so, and the text "Add text" makes for its dialog goes again.
    ScopedHook<RegisterGraphObjectEditAccess, GetGraphObjectEditAccess> noEditor(GraphObjectEditAccess{});
    for (int action : {2, 3, 5, 6, 7}) {
        SCOPED_TRACE(action);
        ClearError();
        // Each action gets a graph of its own, so a child left by one cannot upset the count of
        // the next.
        Graph graph(0x10, 0, nullptr);
        const int children = graph.GetChildCount();
        EXPECT_EQ(graph.RunMenuAction(action), 0);
        EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
        // Adding text makes its object before the dialog is asked for, so the failure has to take
        // it out again and bring the count back.
        EXPECT_EQ(graph.GetChildCount(), children);
    }
    ClearError();
}

}  // namespace
