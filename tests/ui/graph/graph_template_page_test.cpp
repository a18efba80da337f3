// The Template page and template management: what the lists hold, the names Add refuses, the template file Add writes, Remove for the built-ins, Bold and Wide on a built-in template, and Undo Edits.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "graph/commands/graph_proc_support.h"
#include "graph/graph_templates.h"
#include "graph_sheet_fixture.h"
#include "support/scoped_home.h"
#include "support/test_page.h"
#include "ui/graph/graph_template_page.h"
#include "ui/kit/message_box.h"
#include "workfile/pages/helper_wf.h"

namespace {

using namespace sheettest;

// Written as ItemsOf returns a list, with | between the items. The tests below also rely on the
// positions: 4 is Modern, 7 is Spartan, and 9 is the first place after the nine built-ins, where a
// user template comes.
const std::string kBuiltIns =
    "Global Defaults|Ostrel6_Gray|Ostrel6_Yellow|Ostrel5|Modern|Reverse|Midnight|Spartan|Monochrome";

class TemplatePageTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // After the kit's start-up, which starts the workfile layer afresh.
        page_.emplace(10);
        AddLines(graph_, {{1, 2, 3, 4}, {4, 3, 2, 1}}, false);
        graph_.SetName("G", 0);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the name goes while the page still exists, and the page goes
        // before the base class shuts down.
        graph_.SetName("", 0);
        page_.reset();
        SheetTest::TearDown();
    }
    Graph* AddPageGraph(const char* name, uint32_t background = 0xABCDEF) {
        auto* graph = new Graph(nullptr);
        AddLines(*graph, {{5, 6, 7}}, false);
        graph->GetAttributes()->backgroundColor = background;
        graph->SetName(name, 0);
        (*page_)->AddObject(graph);
        return graph;
    }
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> files;
        std::error_code failure;
        // With an error_code the iterator of a missing folder is simply at its end, so the result
        // is empty and nothing is thrown.
        for (const auto& entry : std::filesystem::directory_iterator(TemplateSettingsFolder(), failure))
            files.push_back(entry.path().filename().string());
        // The order of a directory's entries is unspecified, so two listings can be compared only
        // once sorted.
        std::sort(files.begin(), files.end());
        return files;
    }
    // The text of the last message box shown, line breaks as blanks.
    std::string LastMessage() const {
        for (auto shown = driver.Transcript().rbegin(); shown != driver.Transcript().rend(); ++shown) {
            // rfind at position 0 is a test for the prefix; other dialogs in the transcript are
            // passed over.
            if (shown->templateName.rfind("MSG_", 0) != 0) continue;
            std::string text = shown->TextOf(kMessageTextId);
            for (char& c : text)
                if (c == '\n' || c == '\r') c = ' ';
            return text;
        }
        return "";
    }

    // Declared first, so it exists before SetUp runs and is destroyed after the page and the
    // graph.
    ScopedHome home_;
    std::optional<TestPage> page_;
    // Never added to the page; the graph lists below are expected to hold g2 and not this one's
    // name.
    Graph graph_{nullptr};
};

TEST_F(TemplatePageTest, WhatTheListsHold) {
    // The files must be there first, since copy_file throws when its source is missing.
    WriteBuiltInTemplateFiles();
    const std::string folder = TemplateSettingsFolder();
    // A user template, a second file of a built-in name, and "Classic".
    std::filesystem::copy_file(TemplateFilePath("Modern", false), folder + "/MineT.in6");
    // Differs from the built-in only in case and ending, so the list is expected to show Modern
    // once. Of the three copies only Mine is listed.
    std::filesystem::copy_file(TemplateFilePath("Modern", false), folder + "/MODERNT.ini");
    std::filesystem::copy_file(TemplateFilePath("Modern", false), folder + "/ClassicT.in6");
    AddPageGraph("G2");
    struct Case {
        const char* templateName;
        bool sameNameGraph;
        // For GR_GlobalTemplate, substr(16) cuts off "Global Defaults|", 15 characters and the
        // separator, as that page does not offer the entry.
        std::string predefined;
        std::string graphs;
    } cases[] = {
        {"GR_OptionTemplate", false, kBuiltIns + "|Mine", "g2"},
        {"GR_GlobalTemplate", false, kBuiltIns.substr(16) + "|Mine", "g2"},
        {"GR_OptionTemplate", true, kBuiltIns + "|Mine", "g2"},
    };
    for (const Case& c : cases) {
        // The graph stays on the page, so this case has to be last. It bears the name of a
        // built-in: it is left out of the graph list, and the note and the asterisk in the caption
        // appear.
        if (c.sameNameGraph) AddPageGraph("MONOCHROME");
        auto opened = OpenPage(&graph_, c.templateName, kTemplateGroup);
        const TDialog& page = *opened->page;
        EXPECT_EQ(ItemsOf(page, kTemplatePredefinedList), c.predefined) << c.templateName;
        EXPECT_EQ(ItemsOf(page, kTemplateGraphList), c.graphs) << c.templateName;
        EXPECT_EQ(page.Control(kTemplateNote).visible, c.sameNameGraph);
        EXPECT_EQ(page.ControlText(kTemplateGraphCaption),
                  c.sameNameGraph ? "Graphs as templates:*" : "Graphs as templates:");
        EXPECT_FALSE(page.Control(kTemplateBoldCheck).enabled) << "nothing chosen yet";
    }
}

TEST_F(TemplatePageTest, AddRefusesNamesBeforeAnyPathIsMade) {
    AddPageGraph("G2");
    struct Case {
        const char* name;
        const char* message;  // "" for a refusal without one
    } cases[] = {
        {"GLOBAL", "'GLOBAL' is a reserved Ostrel template name."},
        {"Default", "'DEFAULT' is a reserved Ostrel template name."},
        {"my look", "'my look' is an illegal or reserved name."},
        {"../../evil", "'../../evil' is an illegal or reserved name."},
        {"Modern", "'MODERN' is a reserved Ostrel template name."},
        {"", ""},
    };
    WriteBuiltInTemplateFiles();
    const std::vector<std::string> before = FolderFiles();
    for (const Case& c : cases) {
        GrTemplateManage manager(nullptr, "");
        manager.Initialise();
        // LastMessage searches the whole transcript, so a box from the case before could otherwise
        // be taken for this one's.
        driver.ClearTranscript();
        if (*c.message) driver.Answer("MSG_ERROR", kIdOk);
        EXPECT_FALSE(manager.AddGraphAsTemplate("g2", c.name)) << c.name;
        EXPECT_EQ(LastMessage().rfind(c.message, 0), 0u) << c.name << ": " << LastMessage();
        EXPECT_EQ(FolderFiles(), before) << c.name;
    }
    // The folder listing cannot show a file written outside the folder, which is where ../../
    // leads.
    EXPECT_FALSE(std::filesystem::exists(home_.Root() + "/evilT.in6"));
}

TEST_F(TemplatePageTest, AddWritesTheGraphsAttributesAsASingleObjectFile) {
    Graph* source = AddPageGraph("G2", 0x13579B);
    source->GetAttributes()->GetElement(0, 1)->lineWidth = 7;
    GrTemplateManage manager(nullptr, "");
    manager.Initialise();
    ASSERT_TRUE(manager.SelectValue(kTemplateGraphList, 0));
    EXPECT_EQ(manager.ControlText(kManageNameEdit), "g2");
    EXPECT_TRUE(manager.Control(kManageAddButton).enabled);
    // Replaces the name g2 that choosing the graph had filled in; the file is named after this
    // text plus T.in6.
    ASSERT_TRUE(manager.TypeText(kManageNameEdit, "MyLook"));
    ASSERT_TRUE(manager.Click(kManageAddButton));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::string path = TemplateSettingsFolder() + "/MyLookT.in6";
    ASSERT_TRUE(std::filesystem::exists(path)) << "the name keeps its case";
    EXPECT_EQ(ChosenText(manager, kTemplatePredefinedList), "MyLook");
    std::unique_ptr<HelperWF> helper(LoadObjectFileAsHelper(path));
    ASSERT_TRUE(helper) << ErrorCode();
    // A plain pointer obtained from helper, so it is used only while helper lives.
    auto* stored = dynamic_cast<Graph*>(HelperObject(helper.get()));
    ASSERT_NE(stored, nullptr);
    // Reading a graph counts its series afresh into the element total; the
    // sample graph of a template has none. Every other byte is the source's.
    EXPECT_EQ(stored->GetAttributes()->elementTotal, 0);
    stored->GetAttributes()->elementTotal = source->GetAttributes()->elementTotal;
    EXPECT_EQ(RecordBytes(*stored->GetAttributes()), RecordBytes(*source->GetAttributes()));
    // The template is found without regard to case.
    EXPECT_EQ(graph_.ApplyTemplate("MYLOOK", 0, 0, 0, 0), 1);
    EXPECT_EQ(graph_.GetAttributes()->backgroundColor, 0x13579Bu);
    // Added again under another case: the question, and No keeps it.
    driver.Answer("MSG_QUESTION_YNC", kIdNo);
    // True here does not mean that a file was written: answering No to the question also counts as
    // success.
    EXPECT_TRUE(manager.AddGraphAsTemplate("g2", "mylook"));
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(TemplatePageTest, AFailedAddLeavesNoPartialTemplate) {
    AddPageGraph("G2");
    WriteBuiltInTemplateFiles();
    // A folder where the file would go: the rename over it fails.
    const std::string blocked = TemplateSettingsFolder() + "/BlockedT.in6";
    std::filesystem::create_directories(blocked);
    // The blocking folder is part of this listing. An equal listing afterwards shows that no extra
    // file stayed beside it, and the is_empty check that none went into it.
    const std::vector<std::string> before = FolderFiles();
    GrTemplateManage manager(nullptr, "");
    manager.Initialise();
    driver.Answer("MSG_ERROR", kIdOk);
    EXPECT_FALSE(manager.AddGraphAsTemplate("g2", "Blocked"));
    ClearError();
    EXPECT_EQ(FolderFiles(), before);
    EXPECT_TRUE(std::filesystem::is_empty(blocked));
}

TEST_F(TemplatePageTest, RemoveIsForUserTemplatesOnly) {
    WriteBuiltInTemplateFiles();
    std::filesystem::copy_file(TemplateFilePath("Modern", false), TemplateSettingsFolder() + "/MineT.in6");
    GrTemplateManage manager(nullptr, "Mine");
    manager.Initialise();
    EXPECT_TRUE(manager.Control(kManageRemoveAllButton).enabled);
    // Positions 0 to 8 are the nine names of kBuiltIns, so the copied Mine is at 9. Both numbers
    // must follow a change to that list.
    for (int n = 0; n < 9; ++n) {
        ASSERT_TRUE(manager.SelectValue(kTemplatePredefinedList, n));
        EXPECT_FALSE(manager.Control(kManageRemoveButton).enabled) << n;
    }
    ASSERT_TRUE(manager.SelectValue(kTemplatePredefinedList, 9));
    ASSERT_TRUE(manager.Control(kManageRemoveButton).enabled);
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_TRUE(manager.Click(kManageRemoveButton));
    EXPECT_FALSE(std::filesystem::exists(TemplateSettingsFolder() + "/MineT.in6"));
    EXPECT_TRUE(TemplateRemoved());
    EXPECT_EQ(ItemsOf(manager, kTemplatePredefinedList), kBuiltIns);
    EXPECT_FALSE(manager.Control(kManageRemoveAllButton).enabled);
}

TEST_F(TemplatePageTest, ModernWithBoldAndWide) {
    AddPageGraph("G2");
    auto opened = OpenPage(&graph_, "GR_OptionTemplate", kTemplateGroup);
    TDialog& page = *opened->page;
    EXPECT_FALSE(page.Control(kTemplateReplaceObjectsRadio).enabled) << "only for a graph as template";
    // Choosing a graph and choosing a predefined template each ask for confirmation, so an answer
    // is queued before each of the two choices.
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_TRUE(page.SelectValue(kTemplateGraphList, 0));
    ASSERT_TRUE(page.SelectValue(kTemplateReplaceObjectsRadio, 1));
    EXPECT_EQ(GraphOptionsEditState().pendingTemplateGraph, "g2");
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_TRUE(page.SelectValue(kTemplatePredefinedList, 4));  // "Modern"
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // A predefined template has no objects to take: the choice moves on.
    EXPECT_FALSE(page.Control(kTemplateReplaceObjectsRadio).enabled);
    EXPECT_EQ(page.Control(kTemplateObjectDefaultsRadio).value, 1);
    GrAttributes& set = *graph_.GetAttributes();
    // Read after Modern is applied and before Bold is ticked, because Bold is reckoned from the
    // template's widths and not from those the graph had at first.
    std::vector<int> plainWidths;
    for (int n = 0; n < set.ElementCount() && n < 30; ++n) plainWidths.push_back(set.GetElement(n, 0)->lineWidth);
    const int plainGrid = set.gridLineWidth, plainBorder = set.frameLineWidth, plainObject = set.lineWidth;
    ASSERT_TRUE(page.SelectValue(kTemplateBoldCheck, 1));
    ASSERT_TRUE(page.SelectValue(kTemplateWideCheck, 1));
    // Bold: each element width w becomes w + 3 below 5, else w + 2, at most
    // 9; grid, border and object lines one wider, at most the last element's.
    int last = 6;
    for (size_t n = 0; n < plainWidths.size(); ++n) {
        const int w = plainWidths[n];
        // Widths 1, 4, 5 and 8 become 4, 7, 7 and 9, the last one cut down from 10.
        last = std::min(w < 5 ? w + 3 : w + 2, 9);
        EXPECT_EQ(set.GetElement(static_cast<int>(n), 0)->lineWidth, last) << n;
    }
    // With a last element of 4, a grid line of 3 becomes 4 and one of 4 stays 4.
    EXPECT_EQ(set.gridLineWidth, std::min(plainGrid + 1, last));
    EXPECT_EQ(set.frameLineWidth, std::min(plainBorder + 1, last));
    EXPECT_EQ(set.lineWidth, std::min(plainObject + 1, last));
    // Wide: at least 2.5 times as wide as high, no vertical indent.
    EXPECT_GE(set.frameWidth * 2, set.frameHeight * 5);
    EXPECT_EQ(set.verticalIndent, 0);
    EXPECT_EQ(set.backgroundColor, 0xEBE6E1u) << "Modern's background";

    // Undo Edits: the graph as it was, nothing chosen.
    ASSERT_TRUE(page.Click(kUndoEditsBase + 9));
    // set refers to the record fetched before Bold and Wide were ticked, so this shows the old
    // contents back in the same place.
    EXPECT_EQ(RecordBytes(set), RecordBytes(*opened->snapshot->set));
    EXPECT_EQ(page.Control(kTemplatePredefinedList).value, -1);
    EXPECT_FALSE(page.Control(kTemplateBoldCheck).enabled);
}

TEST_F(TemplatePageTest, DecliningTheQuestionChoosesNothing) {
    // Taken before the page is opened, so opening it must leave the attributes alone too.
    const std::vector<unsigned char> before = RecordBytes(*graph_.GetAttributes());
    auto opened = OpenPage(&graph_, "GR_OptionTemplate", kTemplateGroup);
    driver.Answer("MSG_QUESTION_YN", kIdNo);
    // The selection call itself still succeeds; the refusal shows in the list, which is back at
    // -1, no choice.
    ASSERT_TRUE(opened->page->SelectValue(kTemplatePredefinedList, 7));
    EXPECT_EQ(opened->page->Control(kTemplatePredefinedList).value, -1);
    EXPECT_EQ(RecordBytes(*graph_.GetAttributes()), before);
}

}  // namespace
