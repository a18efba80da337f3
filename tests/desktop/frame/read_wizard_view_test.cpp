// The read wizard on the desktop as a user steps through it: one page at a
// time with the page's own buttons (no tabs, no second row of buttons),
// Next and Back moving between the pages and the caption following them,
// the preview's column header drawn as one strip above its columns, and
// Finish with the guessed options reading the file as WFOPEN in a
// program reads it.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "command/program_runner.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/series/series.h"
#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace desktoptest {
namespace {

// Drives the wizard through its real widgets. Each test writes a small CSV under the fixture's
// home folder, registers a callback for shown dialogs, then types a wfopen that brings the wizard
// up. The callback presses the buttons and notes what it sees in locals captured by reference, and
// the expectations read those locals once Type has returned, so the callback has to be set before
// the command is typed. PageData and Overlaps reduce a page's series and a page's layout to
// strings, so a failed comparison prints something readable.
constexpr int kWizardBack = 6390;
constexpr int kWizardNext = 6391;
constexpr int kWizardFinish = 6392;
constexpr int kColumnHeader = 6425;

class ReadWizardViewTest : public FrameTest {};

// The values of the current page's series, by name, as text.
std::vector<std::string> PageData(const std::vector<std::string>& names) {
    // Stays empty when no workfile is open.
    std::vector<std::string> data;
    workfile* page = GetCurrentWorkfile();
    if (!page) return data;
    for (const std::string& name : names) {
        // A missing object and an object that is not a series both end as "NAME: none", so the
        // result keeps one entry per name and the indexes match the names asked for.
        auto* shown = dynamic_cast<series*>(page->FindObject(name.c_str(), 0, false));
        if (!shown) {
            data.push_back(name + ": none");
            continue;
        }
        std::string values = name + ":";
        for (int i = 0; i < shown->Count(); ++i) {
            char value[32];
            // %g keeps six significant digits, so 2.25 becomes " 2.25" and 3 becomes " 3"; two
            // reads are compared at that precision. The longest such text fits well within the 32
            // characters.
            std::snprintf(value, sizeof value, " %g", shown->Value(i));
            values += value;
        }
        data.push_back(values);
    }
    return data;
}

TEST_F(ReadWizardViewTest, PagesStepForwardAndBackAndFinishReadsAsAProgramDoes) {
    const std::string path = home.Root() + "/prices.csv";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before wfopen reads it.
    std::ofstream(path) << "year,price,volume\n2001,1.5,10\n2002,2.25,12\n2003,3,15\n";

    struct Seen {
        std::vector<std::string> captions;
        // Each flag starts at the value its expectation rejects, so a callback that never ran, or
        // gave up halfway, cannot pass.
        bool tabsShown = true, sheetButtons = true, backAtStart = true, backLater = false, headerIsAList = true;
        int headerInk = 0;
    } seen;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        // The read's options after the wizard are taken as they are.
        if (name != "ASCII Read") {
            auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
            if (ok) return ok->click();
            ADD_FAILURE() << "no OK in " << name;
            return shown.reject();
        }
        auto* tabs = shown.findChild<QTabWidget*>("sheet-tabs");
        if (!tabs) {
            ADD_FAILURE() << "not the wizard: " << name;
            return shown.reject();
        }
        // isVisibleTo asks whether the widget would show with the dialog, so the answer does not
        // depend on whether the dialog itself is on screen yet.
        seen.tabsShown = tabs->tabBar()->isVisibleTo(&shown);
        auto* sheetOk = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
        seen.sheetButtons = sheetOk && sheetOk->isVisibleTo(&shown);
        // Looks only inside the current page and afresh on each call, because the page changes
        // with every Next and Back.
        auto button = [&](int id) -> QPushButton* {
            QWidget* page = tabs->currentWidget();
            return page ? page->findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(id))) : nullptr;
        };
        auto click = [&](int id) {
            QPushButton* pressed = button(id);
            // ADD_FAILURE and a false return, since ASSERT macros return void and cannot stand in
            // a lambda that returns bool.
            if (!pressed) {
                ADD_FAILURE() << "no button " << id << " on the page shown";
                return false;
            }
            pressed->click();
            // A press that closes the wizard adds no caption. The opening caption plus Next, Back,
            // Next, Next makes five, and Finish must not add a sixth.
            if (shown.isVisible()) seen.captions.push_back(shown.windowTitle().toStdString());
            return true;
        };
        seen.captions.push_back(shown.windowTitle().toStdString());
        seen.backAtStart = button(kWizardBack) && button(kWizardBack)->isEnabled();
        if (!click(kWizardNext)) return shown.reject();
        seen.backLater = button(kWizardBack) && button(kWizardBack)->isEnabled();
        // From the second step back to the first, then forward twice to the third. The captions
        // noted are thus those of steps 1, 2, 1, 2, 3.
        if (!click(kWizardBack) || !click(kWizardNext) || !click(kWizardNext)) return shown.reject();
        // The last page's column header is one strip above the preview's
        // columns, with the names the file's first line gives.
        QWidget* strip = tabs->currentWidget()->findChild<QWidget*>(QString::fromStdString(ControlWidgetName(kColumnHeader)));
        // Without a strip headerIsAList stays true and headerInk stays 0, so both expectations
        // fail.
        if (strip) {
            seen.headerIsAList = qobject_cast<QListWidget*>(strip) != nullptr;
            const QImage drawn = strip->grab().toImage();
            // Counts dark pixels, those with a grey level under 100, as a sign that text was drawn
            // and not just a blank band.
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (qGray(drawn.pixel(x, y)) < 100) ++seen.headerInk;
        }
        if (!click(kWizardFinish)) shown.reject();
    });
    Type("wfopen \"" + path + "\"");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    const std::vector<std::string> names = {"YEAR", "PRICE", "VOLUME"};
    // Taken before wfclose below, as the program's read then replaces the page these values come
    // from.
    const std::vector<std::string> read = PageData(names);

    EXPECT_FALSE(seen.tabsShown) << "a wizard shows no tabs";
    EXPECT_FALSE(seen.sheetButtons) << "one row of buttons, the page's";
    EXPECT_FALSE(seen.backAtStart);
    EXPECT_FALSE(seen.headerIsAList) << "the column header is a strip, not a list of names";
    EXPECT_GT(seen.headerInk, 20) << "the strip shows the names";
    EXPECT_TRUE(seen.backLater);
    // Asserted before the captions are indexed; a wizard left early has fewer.
    ASSERT_EQ(seen.captions.size(), 5u);
    EXPECT_NE(seen.captions[0], seen.captions[1]) << "Next shows the next step";
    EXPECT_EQ(seen.captions[0], seen.captions[2]) << "Back shows the first again";
    EXPECT_NE(seen.captions[3], seen.captions[4]) << "the last step";

    // WFOPEN in a program guesses the same options without asking.
    Type("wfclose(noerr)");
    ASSERT_EQ(RunProgramText("read.prg", "wfopen \"" + path + "\"\n", ""), 0) << ErrorCode();
    ClearError();
    EXPECT_EQ(read, PageData(names));
    // The comparison above would also hold if both reads went wrong alike, so one column is
    // checked against the file's own values.
    EXPECT_EQ(read[1], "PRICE: 1.5 2.25 3");
}

// The pairs of visible controls of a page that lie over each other, as
// "id/id".
std::vector<std::string> Overlaps(QWidget* page) {
    std::vector<std::string> found;
    // A null page yields one entry, which fails the comparison with an empty list instead of
    // passing as a page without overlaps.
    if (!page) return {"no page"};
    std::vector<QWidget*> shown;
    // Direct children only: their geometries share the page's coordinates, and a nested widget
    // would lie over its own parent by nature.
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisibleTo(page)) shown.push_back(control);
    // Starting b after a reports each pair once and never compares a control with itself. Controls
    // that merely touch at their edges do not intersect.
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b)
            if (shown[a]->geometry().intersects(shown[b]->geometry()))
                found.push_back(shown[a]->objectName().toStdString() + "/" + shown[b]->objectName().toStdString());
    return found;
}

TEST_F(ReadWizardViewTest, NoTwoVisibleControlsOfAPageLieOverEachOther) {
    const std::string path = home.Root() + "/prices.csv";
    std::ofstream(path) << "year,price,volume\n2001,1.5,10\n2002,2.25,12\n2003,3,15\n";
    constexpr int kShowRowOptions = 6415;
    struct Seen {
        std::string caption;
        std::vector<std::string> overlaps;
    };
    std::vector<Seen> seen;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        if (name != "ASCII Read") {
            auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
            return ok ? ok->click() : shown.reject();
        }
        auto* tabs = shown.findChild<QTabWidget*>("sheet-tabs");
        if (!tabs) return shown.reject();
        auto look = [&](const std::string& what) {
            // The suffix tells apart two looks at the same step when a failure prints the caption.
            seen.push_back({shown.windowTitle().toStdString() + what, Overlaps(tabs->currentWidget())});
        };
        auto click = [&](int id) {
            auto* button = tabs->currentWidget()->findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(id)));
            if (button) button->click();
            return button != nullptr;
        };
        // The first page with its instructions, then with its row options
        // in their place; the delimiters; the last page.
        look("");
        if (!click(kShowRowOptions)) return shown.reject();
        look(" (row options)");
        if (!click(kWizardNext)) return shown.reject();
        look("");
        if (!click(kWizardNext)) return shown.reject();
        look("");
        if (!click(kWizardFinish)) shown.reject();
    });
    Type("wfopen \"" + path + "\"");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    // Four looks: step one twice, then steps two and three. A button not found rejects the dialog
    // and leaves fewer.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].caption, "ASCII Read - Step 3 of 3");
    for (const Seen& page : seen) EXPECT_EQ(page.overlaps, std::vector<std::string>{}) << page.caption;
}

// A file wider than the preview: the preview scrolls across to its last
// column, and the column header above it scrolls alike.
TEST_F(ReadWizardViewTest, APreviewWiderThanItsListScrollsAcrossWithItsHeader) {
    const std::string path = home.Root() + "/wide.csv";
    {
        // The enclosing block closes the file before wfopen reads it.
        std::ofstream file(path);
        for (int row = 0; row < 4; ++row) {
            // Row 0 gives the names longer_name_0 to longer_name_12; the others give seven-digit
            // numbers, such as 1000102 for row 1, column 2. Thirteen such columns are meant to
            // outgrow the preview.
            for (int column = 0; column < 13; ++column)
                file << (column ? "," : "") << (row ? std::to_string(1000000 + row * 100 + column) : "longer_name_" + std::to_string(column));
            file << "\n";
        }
    }
    int range = -1, rowWidth = 0, viewport = 0;
    QImage before, after;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        if (name != "ASCII Read") {
            auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
            return ok ? ok->click() : shown.reject();
        }
        auto* tabs = shown.findChild<QTabWidget*>("sheet-tabs");
        QWidget* page = tabs ? tabs->currentWidget() : nullptr;
        auto* list = page ? page->findChild<QListWidget*>(QString::fromStdString(ControlWidgetName(6424))) : nullptr;
        QWidget* header = page ? page->findChild<QWidget*>(QString::fromStdString(ControlWidgetName(kColumnHeader))) : nullptr;
        // Leaving here keeps viewport at 0, which the first assertion after the command catches.
        if (!list || !header || list->count() == 0) return shown.reject();
        // Lets pending layout and paint events run, so that the widths and the scroll range are
        // measured on a settled list.
        QApplication::processEvents();
        range = list->horizontalScrollBar()->maximum();
        rowWidth = list->visualItemRect(list->item(0)).width();
        viewport = list->viewport()->width();
        before = header->grab().toImage();
        // Only the list is scrolled; the header has to follow by itself for its second picture to
        // differ from the first.
        list->horizontalScrollBar()->setValue(range);
        QApplication::processEvents();
        after = header->grab().toImage();
        // The preview is all this test needs, so the wizard is cancelled and no data is compared.
        shown.reject();
    });
    Type("wfopen \"" + path + "\"");
    ASSERT_GT(viewport, 0) << "the preview was shown";
    EXPECT_GT(rowWidth, viewport) << "the rows hold every column";
    // A row 900 wide in a viewport of 400 needs a range of at least 498; the 2 allows for small
    // differences in the measures.
    EXPECT_GE(range, rowWidth - viewport - 2) << "the scroll bar reaches the last column";
    EXPECT_NE(before, after) << "the header follows the rows";
}

}  // namespace
}  // namespace desktoptest
