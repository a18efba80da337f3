// The Help menu on the desktop: each topic item opens the help viewer, a
// window of its own, at its page of the help folder with its item of the
// tree current, and links are followed inside the viewer; each document
// item hands its file below the program's folder to the desktop's opener,
// and a document that cannot be opened is error 46 with its full path.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "core/settings/program_settings.h"
#include "core/text/vstring.h"
#include "desktop/help_viewer.h"
#include "frame_fixture.h"
#include "ui/shell/menu_commands.h"

namespace desktoptest {
namespace {

std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}
bool openerWorks = true;

class HelpMenuTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        saved_ = CurrentMenuCommandRoute();
        MenuCommandRoute route = saved_;
        route.OpenDocument = [](const char* target) {
            Opened().push_back(target);
            return openerWorks;
        };
        SetMenuCommandRoute(route);
        Opened().clear();
        openerWorks = true;
        // A help folder of a few pages: the navigation, two topics, and a
        // command page that a topic links to.
        folder = home.Root() + "/Help Files";
        const std::string contents = "<p><a href=\"../index.html\">Contents</a></p>";
        ScopedHome::WriteFile(folder + "/navigation.txt",
                              "0\tBasic Command Reference\treference/commands_rtf.html\n"
                              "1\tLS\treference/commands/ls.html\n"
                              "0\tFunction Reference\tuser/function_rtf.html\n");
        ScopedHome::WriteFile(folder + "/index.html", "<html><head><title>Ostrel Help</title></head><body>"
                                                      "<h1>Ostrel Help</h1></body></html>");
        ScopedHome::WriteFile(folder + "/reference/commands_rtf.html",
                              "<html><body>" + contents + "<h1>Every command</h1>"
                              "<p><a href=\"commands/ls.html\">LS</a></p></body></html>");
        ScopedHome::WriteFile(folder + "/reference/commands/ls.html",
                              "<html><body><h1>LS</h1><p>Least squares.</p></body></html>");
        ScopedHome::WriteFile(folder + "/user/function_rtf.html",
                              "<html><body>" + contents + "<h1>Every function</h1></body></html>");
        savedHelp_.Assign(GetProgramSettings().HelpDirectory());
        GetProgramSettings().SetHelpDirectory(vstring(folder.c_str()));
        ResetHelpState();
    }
    void TearDown() override {
        ResetHelpState();
        GetProgramSettings().SetHelpDirectory(savedHelp_);
        SetMenuCommandRoute(saved_);
        FrameTest::TearDown();
    }
    // The Help menu's item of that text (its '&' marks left out).
    QAction* HelpItem(const QString& text) const {
        auto plain = [](QString s) { return s.remove('&'); };
        std::vector<QMenu*> menus;
        for (QAction* top : frame->menuBar()->actions())
            if (plain(top->text()) == "Help" && top->menu()) menus.push_back(top->menu());
        while (!menus.empty()) {
            QMenu* menu = menus.back();
            menus.pop_back();
            for (QAction* action : menu->actions()) {
                if (action->menu()) menus.push_back(action->menu());
                else if (plain(action->text()) == plain(text)) return action;
            }
        }
        return nullptr;
    }
    QString CurrentTreePage() const {
        QTreeWidgetItem* item = frame->HelpWindow()->Tree()->currentItem();
        return item ? item->data(0, Qt::UserRole).toString() : QString();
    }

    std::string folder;

private:
    MenuCommandRoute saved_;
    vstring savedHelp_;
};

TEST_F(HelpMenuTest, EachTopicItemOpensTheViewerAtItsPage) {
    struct Case {
        const char* item;
        const char* page;
        const char* shows;
    } cases[] = {
        {"Basic Command Reference", "reference/commands_rtf.html", "Every command"},
        {"Function Reference", "user/function_rtf.html", "Every function"},
        {"Ostrel Help Topics ...", "index.html", "Ostrel Help"},
        {"Object Reference", "", "reference/objects_rtf.html"},
    };
    for (const Case& c : cases) {
        QAction* action = HelpItem(c.item);
        ASSERT_NE(action, nullptr) << c.item;
        action->trigger();
        HelpViewer* viewer = frame->HelpWindow();
        ASSERT_NE(viewer, nullptr) << c.item;
        EXPECT_TRUE(viewer->isVisible()) << c.item;
        EXPECT_TRUE(viewer->isWindow()) << "the viewer is a window of its own";
        EXPECT_EQ(viewer->Folder().toStdString(), folder);
        EXPECT_EQ(viewer->CurrentPage().toStdString(), c.page) << c.item;
        EXPECT_TRUE(viewer->Browser()->toPlainText().contains(c.shows)) << c.item << ": "
                                                                        << viewer->Browser()->toPlainText().toStdString();
    }
    // The tree is the folder's navigation, and follows the page shown.
    QTreeWidget* tree = frame->HelpWindow()->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "LS");
    HelpItem("Basic Command Reference")->trigger();
    EXPECT_EQ(CurrentTreePage().toStdString(), "reference/commands_rtf.html");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

TEST_F(HelpMenuTest, LinksAndTheTreeAreFollowedInsideTheViewer) {
    HelpItem("Basic Command Reference")->trigger();
    HelpViewer* viewer = frame->HelpWindow();
    ASSERT_NE(viewer, nullptr);
    // The keyboard reaches the page's links: the second is LS.
    viewer->Browser()->setFocus();
    QTest::keyClick(viewer->Browser(), Qt::Key_Tab);
    QTest::keyClick(viewer->Browser(), Qt::Key_Tab);
    QTest::keyClick(viewer->Browser(), Qt::Key_Return);
    EXPECT_EQ(viewer->CurrentPage().toStdString(), "reference/commands/ls.html");
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Least squares."));
    EXPECT_EQ(CurrentTreePage().toStdString(), "reference/commands/ls.html");
    viewer->Browser()->backward();
    EXPECT_EQ(viewer->CurrentPage().toStdString(), "reference/commands_rtf.html");
    // Choosing a topic in the tree shows it.
    viewer->Tree()->setCurrentItem(viewer->Tree()->topLevelItem(1));
    EXPECT_EQ(viewer->CurrentPage().toStdString(), "user/function_rtf.html");
    EXPECT_TRUE(Opened().empty()) << "no page went to the desktop's opener";
}

TEST_F(HelpMenuTest, EachDocumentItemGoesToTheOpenerWithItsFullPath) {
    const std::string program = GetProgramSettings().ProgramDirectory().c_str();
    struct Case {
        const char* item;
        const char* file;
    } cases[] = {
        {"READ ME", "/Docs/Readme.pdf"},
        {"Sample Programs && Data", "/Example Files/readme.html"},
        {"Users Guide I (pdf)", "/Docs/Ostrel 6 Users Guide I.pdf"},
        {"Users Guide II (pdf)", "/Docs/Ostrel 6 Users Guide II.pdf"},
        {"Command Reference (pdf)", "/Docs/Ostrel 6 Command Ref.pdf"},
    };
    for (const Case& c : cases) {
        Opened().clear();
        QAction* action = HelpItem(c.item);
        ASSERT_NE(action, nullptr) << c.item;
        action->trigger();
        ASSERT_EQ(Opened().size(), 1u) << c.item;
        EXPECT_EQ(Opened()[0], program + c.file);
    }
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    openerWorks = false;
    HelpItem("Command Reference (pdf)")->trigger();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find(program + "/Docs/Ostrel 6 Command Ref.pdf"), std::string::npos) << Shown()[0];
    EXPECT_NE(Shown()[0].find("Unable to open file"), std::string::npos) << Shown()[0];
    EXPECT_EQ(frame->HelpWindow(), nullptr) << "documents do not open the help viewer";
}

}  // namespace
}  // namespace desktoptest
