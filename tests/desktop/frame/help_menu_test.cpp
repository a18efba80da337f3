// The Help menu on the desktop: each topic item opens the help viewer, a
// window of its own, at its page of the help folder with its item of the
// tree current, and links are followed inside the viewer; each PDF item
// hands its file below the program's folder to the desktop's opener, the
// sample programs' list shows in the viewer, a document that is not there
// is error 46 with its full path, and one that no program opens shows its
// text in the viewer and names its path. The viewer's index and search
// find pages, and F1 opens the page of the window or dialog it is pressed
// in.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings/program_settings.h"
#include "core/text/vstring.h"
#include "desktop/help_key.h"
#include "desktop/help_viewer.h"
#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/shell/menu_commands.h"

namespace desktoptest {
namespace {

std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}
bool openerWorks = true;
bool documentsThere = true;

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
        route.DocumentExists = [](const char*) { return documentsThere; };
        SetMenuCommandRoute(route);
        Opened().clear();
        openerWorks = true;
        documentsThere = true;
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
        ScopedHome::WriteFile(folder + "/reference/objects/equation.html",
                              "<html><head><title>Equation</title></head><body><h1>Equation</h1>"
                              "<p>An estimated equation.</p></body></html>");
        ScopedHome::WriteFile(folder + "/guide/i/index.html",
                              "<html><head><title>User's Guide I</title></head><body><h1>User's Guide I</h1>"
                              "</body></html>");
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

TEST_F(HelpMenuTest, EachPdfItemGoesToTheOpenerWithItsFullPath) {
    const std::string program = GetProgramSettings().ProgramDirectory().c_str();
    struct Case {
        const char* item;
        const char* file;
    } cases[] = {
        {"READ ME", "/Docs/Readme.pdf"},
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
    EXPECT_EQ(frame->HelpWindow(), nullptr) << "documents that open do not open the help viewer";
}

// With no program for PDF files the item says so, names the file, and the
// viewer shows the same text; only a file that is not there is "Unable to
// open file".
TEST_F(HelpMenuTest, APdfNoProgramOpensShowsInTheViewerAndNamesItsPath) {
    const std::string program = GetProgramSettings().ProgramDirectory().c_str();
    openerWorks = false;
    HelpItem("Users Guide I (pdf)")->trigger();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("No program on this computer opens PDF files"), std::string::npos) << Shown()[0];
    EXPECT_NE(Shown()[0].find(program + "/Docs/Ostrel 6 Users Guide I.pdf"), std::string::npos) << Shown()[0];
    EXPECT_EQ(Shown()[0].find("Unable to open file"), std::string::npos) << Shown()[0];
    ASSERT_NE(frame->HelpWindow(), nullptr);
    EXPECT_EQ(frame->HelpWindow()->CurrentPage().toStdString(), "guide/i/index.html");

    Shown().clear();
    documentsThere = false;
    Opened().clear();
    HelpItem("Command Reference (pdf)")->trigger();
    EXPECT_TRUE(Opened().empty()) << "a missing file goes to no opener";
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("Unable to open file"), std::string::npos) << Shown()[0];
    EXPECT_NE(Shown()[0].find(program + "/Docs/Ostrel 6 Command Ref.pdf"), std::string::npos) << Shown()[0];
}

// The sample programs' list is a page: the viewer shows it, with its
// navigation, in place of an editor showing its HTML.
TEST_F(HelpMenuTest, SampleProgramsShowInTheViewer) {
    const std::string examples = home.Root() + "/Example Files/readme.html";
    ScopedHome::WriteFile(examples, "<html><head><title>Sample programs</title></head><body>"
                                    "<h1>Sample programs and data</h1><p>longley.prg</p></body></html>");
    // The list is found below the program's folder; the viewer is given
    // the file the item names.
    HelpItem("Ostrel Help Topics ...")->trigger();
    frame->ShowHelpFile(examples);
    HelpViewer* viewer = frame->HelpWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Sample programs and data"));
    EXPECT_EQ(viewer->Tree()->topLevelItemCount(), 2) << "the navigation stays";

    Opened().clear();
    HelpItem("Sample Programs && Data")->trigger();
    EXPECT_TRUE(Opened().empty()) << "the list went to the opener";
    EXPECT_TRUE(viewer->isVisible());
    // (The program's folder of the tests holds no list: the viewer names
    // the file it was given.)
    const QString listed = QString::fromStdString(GetProgramSettings().ProgramDirectory().c_str()) +
                           "/Example Files/readme.html";
    EXPECT_TRUE(viewer->Browser()->source().toLocalFile() == listed ||
                viewer->Browser()->toPlainText().contains(listed))
        << viewer->Browser()->toPlainText().toStdString();
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// Starting help says so in the status bar while it starts, and no longer
// once the viewer is up.
TEST_F(HelpMenuTest, TheStartMessageLeavesTheStatusBar) {
    HelpItem("Basic Command Reference")->trigger();
    ASSERT_TRUE(HelpStarted());
    EXPECT_FALSE(frame->StatusText().contains("Initializing Help")) << frame->StatusText().toStdString();
}

// About names the program's version; Credits shows the credits, and again
// the first text.
TEST_F(HelpMenuTest, AboutShowsTheVersionAndCreditsSwapIn) {
    QString about, credits, aboutAgain;
    bool creditsHidden = false, aboutHiddenByCredits = false;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string&) {
        auto* first = shown.findChild<QLabel*>(QString::fromStdString(ControlWidgetName(1008)));
        auto* second = shown.findChild<QLabel*>(QString::fromStdString(ControlWidgetName(1007)));
        auto* swap = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(1009)));
        if (!first || !second || !swap) {
            shown.reject();
            return;
        }
        about = first->text();
        creditsHidden = second->isHidden();
        swap->click();
        credits = second->isVisible() ? second->text() : QString();
        aboutHiddenByCredits = first->isHidden();
        swap->click();
        aboutAgain = first->isVisible() ? first->text() : QString();
        shown.accept();
    });
    ASSERT_TRUE(frame->RunMenu(248));
    frame->Dialogs().SetShownCallback(nullptr);
    EXPECT_TRUE(about.contains("Ostrel 6.0")) << about.toStdString();
    EXPECT_TRUE(creditsHidden);
    EXPECT_TRUE(aboutHiddenByCredits);
    EXPECT_TRUE(credits.contains("Qt") && credits.contains("OpenBLAS") && credits.contains("MacKinnon"))
        << credits.toStdString();
    EXPECT_EQ(aboutAgain, about);
}

// A few pages about heteroskedasticity, each holding the word in another
// place: the title, the keywords element, the opening sentence, a heading,
// the text alone.
void WriteSearchPages(const std::string& folder) {
    auto page = [&](const std::string& path, const std::string& head, const std::string& body) {
        ScopedHome::WriteFile(folder + "/" + path, "<html><head>" + head + "</head><body>" + body +
                                                       "<h2 id=\"example\">Example</h2><p>x</p></body></html>");
    };
    page("guide/ii/het.html", "<title>Heteroskedasticity</title>",
         "<h1>Heteroskedasticity</h1><p>When the errors' variance changes.</p>");
    // The three test pages open with a sentence about the word, nearer its
    // start the more the page is about it; the long hettest page mentions
    // it no more often than the short ones.
    std::string long_text;
    for (int i = 0; i < 30; ++i) long_text += "<p>Each form regresses a function of the residuals on the regressors.</p>";
    page("reference/commands/hettest.html",
         "<title>HETTEST</title><meta name=\"keywords\" content=\"Breusch-Pagan, Glejser\">",
         "<h1>HETTEST</h1><p>Tests of heteroskedasticity of the residuals: Breusch-Pagan-Godfrey, Harvey, "
         "Glejser and White's forms.</p>" + long_text);
    page("reference/commands/white.html", "<title>WHITE</title>",
         "<h1>WHITE</h1><p>Runs White's test of heteroskedasticity on the residuals of an equation.</p>"
         "<p>With C the cross products of the regressors are included.</p>");
    page("reference/commands/archtest.html", "<title>ARCHTEST</title>",
         "<h1>ARCHTEST</h1><p>Tests the residuals of an estimated equation for autoregressive conditional "
         "heteroskedasticity: the squared residuals on their lags.</p>");
    std::string filler;
    for (int i = 0; i < 40; ++i) filler += "<p>The wage equation is estimated again with more regressors.</p>";
    page("guide/ii/04-tests.html", "<title>Tests</title>",
         "<h1>Tests</h1><p>This chapter tests a wage equation.</p>"
         "<h2 id=\"heteroskedasticity-in-wages\">Heteroskedasticity in wages</h2>"
         "<p>The heteroskedasticity of wages grows with schooling.</p>" + filler);
    page("reference/commands/gmm.html", "<title>GMM</title>",
         "<h1>GMM</h1><p>Estimates by the generalised method of moments.</p>"
         "<p>White's weighting matrix is robust to heteroskedasticity only.</p>");
}

// A page whose title holds the word comes first; then those whose keywords
// or opening sentence do, the sentence that starts with the subject before
// the one that reaches it late; then headings; then the text alone.
TEST_F(HelpMenuTest, SearchRanksTitleThenKeywordsThenHeadingsThenText) {
    WriteSearchPages(folder);
    HelpItem("Ostrel Help Topics ...")->trigger();
    HelpViewer* viewer = frame->HelpWindow();
    ASSERT_NE(viewer, nullptr);
    struct Case {
        const char* query;
        std::vector<std::string> pages;  // every hit, best first
    } cases[] = {
        {"heteroskedasticity",
         {"guide/ii/het.html", "reference/commands/hettest.html", "reference/commands/white.html",
          "reference/commands/archtest.html", "guide/ii/04-tests.html", "reference/commands/gmm.html"}},
        // Every word must be there; a page's title counts over its text.
        {"White heteroskedasticity",
         {"reference/commands/white.html", "reference/commands/hettest.html", "reference/commands/gmm.html"}},
        // Words match the words they begin; case does not count.
        {"HETEROSKED wage", {"guide/ii/04-tests.html"}},
        {"  ", {}},
        {"kurtosis", {}},
    };
    for (const Case& c : cases) {
        viewer->SearchField()->setText(c.query);
        QTest::keyClick(viewer->SearchField(), Qt::Key_Return);
        std::vector<std::string> pages;
        for (const HelpIndex::Hit& hit : viewer->Hits()) pages.push_back(hit.page.toStdString());
        EXPECT_EQ(pages, c.pages) << c.query;
        EXPECT_EQ(viewer->Navigation()->currentIndex(), 2) << "the search tab is in front";
    }
    EXPECT_TRUE(viewer->SearchResults()->toPlainText().contains("No page holds")) << "the last query found nothing";

    // The hits are marked in the list and in the page opened.
    viewer->Search("heteroskedasticity");
    EXPECT_TRUE(viewer->SearchResults()->toHtml().contains("#fff2a8")) << "no word marked in the list";
    viewer->OpenHit(2);
    EXPECT_EQ(viewer->CurrentPage().toStdString(), "reference/commands/white.html");
    const QList<QTextEdit::ExtraSelection> marks = viewer->Browser()->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].cursor.selectedText(), "heteroskedasticity");
    // Another page shown keeps no marks of the search.
    viewer->ShowPage(viewer->Folder(), "reference/commands/gmm.html");
    EXPECT_TRUE(viewer->Browser()->extraSelections().isEmpty());
}

TEST_F(HelpMenuTest, TheIndexListsEachPagesKeywordsAndOpensThem) {
    WriteSearchPages(folder);
    HelpItem("Ostrel Help Topics ...")->trigger();
    HelpViewer* viewer = frame->HelpWindow();
    ASSERT_NE(viewer, nullptr);
    viewer->Navigation()->setCurrentIndex(1);
    auto entry = [&](const QString& keyword) -> QTreeWidgetItem* {
        for (int i = 0; i < viewer->IndexList()->topLevelItemCount(); ++i)
            if (viewer->IndexList()->topLevelItem(i)->text(0) == keyword) return viewer->IndexList()->topLevelItem(i);
        return nullptr;
    };
    // Titles, the keywords element's terms and a page's own headings; the
    // heading every page has is no keyword.
    for (const char* keyword : {"HETTEST", "Breusch-Pagan", "Glejser", "Heteroskedasticity in wages", "LS"})
        EXPECT_NE(entry(keyword), nullptr) << keyword;
    EXPECT_EQ(entry("Example"), nullptr);
    ASSERT_NE(entry("Heteroskedasticity in wages"), nullptr);

    // Typing finds the first keyword that begins so; Enter opens its page.
    QTest::keyClicks(viewer->IndexField(), "breus");
    ASSERT_NE(viewer->IndexList()->currentItem(), nullptr);
    EXPECT_EQ(viewer->IndexList()->currentItem()->text(0), "Breusch-Pagan");
    QTest::keyClick(viewer->IndexField(), Qt::Key_Return);
    EXPECT_EQ(viewer->CurrentPage().toStdString(), "reference/commands/hettest.html");
    viewer->IndexList()->itemActivated(entry("Heteroskedasticity in wages"), 0);
    EXPECT_EQ(viewer->CurrentPage().toStdString(), "guide/ii/04-tests.html#heteroskedasticity-in-wages");
}

TEST(HelpPageOfDialogTest, DialogsFindThePageOfWhatTheyDo) {
    struct Case {
        const char* templateName;
        const char* page;
    } cases[] = {
        {"SERIES_UROOT", "reference/commands/uroot.html"},
        {"EQ_FORECAST_SIMPLE", "reference/commands/forecast.html"},
        {"EQ_SPEC_LS", "reference/objects/equation.html"},
        {"EQ_HET_WIZ_WHITE", "?heteroskedasticity test"},
        {"GR_OptionScale", "reference/objects/graph.html"},
        {"GLOBAL_PATHS", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HelpPageOfDialog(c.templateName).toStdString(), c.page) << c.templateName;
}

// F1 in an object window opens its object's page; in a dialog, the page of
// the dialog; in the help, the help's contents.
TEST_F(HelpMenuTest, F1OpensThePageOfTheWindowOrDialog) {
    Type("wfcreate a 1990 2009");
    Type("series x = @trend");
    Type("series y = 2*x + @sin(x)");
    Type("equation eq1.ls y c x");
    Type("show eq1");
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* sub = frame->SubWindowOf(window);
    ASSERT_NE(sub, nullptr);
    frame->MdiArea()->setActiveSubWindow(sub);
    QTest::keyClick(sub->widget(), Qt::Key_F1);
    ASSERT_NE(frame->HelpWindow(), nullptr);
    EXPECT_EQ(frame->HelpWindow()->CurrentPage().toStdString(), "reference/objects/equation.html");

    std::string dialog, page;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        dialog = name;
        QTest::keyClick(&shown, Qt::Key_F1);
        page = frame->HelpWindow()->CurrentPage().toStdString();
        shown.reject();
    });
    Type("ls");
    frame->Dialogs().SetShownCallback(nullptr);
    EXPECT_EQ(page, "reference/objects/equation.html") << "the dialog " << dialog;

    QTest::keyClick(frame->HelpWindow()->Browser(), Qt::Key_F1);
    EXPECT_EQ(frame->HelpWindow()->CurrentPage().toStdString(), "index.html");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// The help the build lays out, on the desktop as a user meets it: with
// OSTREL_HELP_FOLDER naming it (the X server's session sets it), the search
// for heteroskedasticity lists the test pages first, and F1 in an equation
// window opens the equation's page. With OSTREL_SHOT_DIR set, a picture of
// each is written for review.
class HelpOnTheDesktopTest : public FrameTest {
protected:
    void SetUp() override {
        const char* help = std::getenv("OSTREL_HELP_FOLDER");
        if (!help || !*help) GTEST_SKIP() << "OSTREL_HELP_FOLDER names no help folder";
        FrameTest::SetUp();
        savedHelp_.Assign(GetProgramSettings().HelpDirectory());
        GetProgramSettings().SetHelpDirectory(vstring(help));
        ResetHelpState();
        if (const char* shots = std::getenv("OSTREL_SHOT_DIR")) shots_ = shots;
    }
    void TearDown() override {
        if (!frame) return;
        ResetHelpState();
        GetProgramSettings().SetHelpDirectory(savedHelp_);
        FrameTest::TearDown();
    }
    void Picture(const char* name) {
        if (shots_.empty() || !frame->HelpWindow()) return;
        QApplication::processEvents();
        EXPECT_TRUE(frame->HelpWindow()->grab().toImage().save(QString::fromStdString(shots_ + "/" + name + ".png")))
            << name;
    }

    std::string shots_;

private:
    vstring savedHelp_;
};

TEST_F(HelpOnTheDesktopTest, SearchingHeteroskedasticityListsTheTestPagesFirst) {
    ShowHelpTopic("index.html");
    HelpViewer* viewer = frame->HelpWindow();
    ASSERT_NE(viewer, nullptr);
    viewer->SearchField()->setFocus();
    QTest::keyClicks(viewer->SearchField(), "heteroskedasticity");
    QTest::keyClick(viewer->SearchField(), Qt::Key_Return);
    ASSERT_GE(viewer->Hits().size(), 2u);
    // The pages of the tests lead: every White page and the equation's
    // hettest (where the reference has it) come before any other hit.
    auto isTestPage = [](const HelpIndex::Hit& hit) {
        const QString title = hit.title.toLower();
        return title.contains("white") || title.contains("hettest");
    };
    const auto& hits = viewer->Hits();
    const size_t testPages = static_cast<size_t>(std::count_if(hits.begin(), hits.end(), isTestPage));
    ASSERT_GE(testPages, 1u);
    for (size_t place = 0; place < testPages; ++place)
        EXPECT_TRUE(isTestPage(hits[place])) << place << ": " << hits[place].page.toStdString();
    if (QFileInfo(viewer->Folder() + "/reference/objects/equation/hettest.html").isFile()) {
        EXPECT_EQ(hits[0].page.toStdString(), "reference/objects/equation/hettest.html");
    }
    viewer->OpenHit(0);
    EXPECT_FALSE(viewer->Browser()->extraSelections().isEmpty());
    Picture("help-search");
}

// The first analysis of the Users Guide on the desktop, over the sample
// data laid out beside the help: the workfile and the wage equation's
// windows show, and their pictures are the guide's.
TEST_F(HelpOnTheDesktopTest, TheGuidesFirstAnalysisShowsItsWindows) {
    const std::string data =
        QDir(QString::fromStdString(GetProgramSettings().HelpDirectory().c_str()) + "/../Example Files/data")
            .absolutePath()
            .toStdString();
    if (!QFileInfo(QString::fromStdString(data + "/cps1985.csv")).isFile()) GTEST_SKIP() << "no sample data";
    // Typed on the desktop, the read of a text file asks its questions
    // with the reader's guesses filled in: OK takes them.
    std::vector<std::string> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        if (auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(1)))) ok->click();
        else shown.reject();
    });
    Type("wfopen \"" + data + "/cps1985.csv\"");
    frame->Dialogs().SetShownCallback(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"ASCII Read", "Table read specification"}));
    Type("series lwage = log(wage)");
    Type("series female = (gender = \"female\")");
    Type("series member = (union = \"yes\")");
    Type("series exper2 = experience^2");
    Type("equation mincer.ls lwage c education experience exper2 female member");
    Type("show mincer");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    for (const auto& [caption, picture] : {std::pair<std::string, std::string>{"Workfile: CPS1985", "guide-workfile"},
                                           {"Equation: MINCER", "guide-equation"}}) {
        TBaseWindow* window = WindowCaptioned(caption);
        ASSERT_NE(window, nullptr) << caption;
        QMdiSubWindow* sub = frame->SubWindowOf(window);
        ASSERT_NE(sub, nullptr) << caption;
        frame->MdiArea()->setActiveSubWindow(sub);
        QApplication::processEvents();
        if (!shots_.empty()) {
            EXPECT_TRUE(sub->grab().toImage().save(QString::fromStdString(shots_ + "/" + picture + ".png"))) << caption;
        }
    }
}

TEST_F(HelpOnTheDesktopTest, F1InAnEquationWindowOpensTheEquationPage) {
    Type("wfcreate u 20");
    Type("series x = @trend");
    Type("series y = 1 + x + @sin(x)");
    Type("equation eq1.ls y c x");
    Type("show eq1");
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* sub = frame->SubWindowOf(window);
    ASSERT_NE(sub, nullptr);
    frame->MdiArea()->setActiveSubWindow(sub);
    sub->widget()->setFocus();
    QTest::keyClick(sub->widget(), Qt::Key_F1);
    ASSERT_NE(frame->HelpWindow(), nullptr);
    EXPECT_EQ(frame->HelpWindow()->CurrentPage().toStdString(), "reference/objects/equation.html");
    EXPECT_TRUE(frame->HelpWindow()->Browser()->toPlainText().contains("EQUATION"));
    Picture("help-equation");
}

}  // namespace
}  // namespace desktoptest
