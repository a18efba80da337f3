// The read wizard on the desktop as a user steps through it: one page at a
// time with the page's own buttons (no tabs, no second row of buttons),
// Next and Back moving between the pages and the caption following them,
// and Finish with the guessed options reading the file as WFOPEN in a
// program reads it.
#include <QDialog>
#include <QPushButton>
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

constexpr int kWizardBack = 6390;
constexpr int kWizardNext = 6391;
constexpr int kWizardFinish = 6392;

class ReadWizardViewTest : public FrameTest {};

// The values of the current page's series, by name, as text.
std::vector<std::string> PageData(const std::vector<std::string>& names) {
    std::vector<std::string> data;
    workfile* page = GetCurrentWorkfile();
    if (!page) return data;
    for (const std::string& name : names) {
        auto* shown = dynamic_cast<series*>(page->FindObject(name.c_str(), 0, false));
        if (!shown) {
            data.push_back(name + ": none");
            continue;
        }
        std::string values = name + ":";
        for (int i = 0; i < shown->Count(); ++i) {
            char value[32];
            std::snprintf(value, sizeof value, " %g", shown->Value(i));
            values += value;
        }
        data.push_back(values);
    }
    return data;
}

TEST_F(ReadWizardViewTest, PagesStepForwardAndBackAndFinishReadsAsAProgramDoes) {
    const std::string path = home.Root() + "/prices.csv";
    std::ofstream(path) << "year,price,volume\n2001,1.5,10\n2002,2.25,12\n2003,3,15\n";

    struct Seen {
        std::vector<std::string> captions;
        bool tabsShown = true, sheetButtons = true, backAtStart = true, backLater = false;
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
        seen.tabsShown = tabs->tabBar()->isVisibleTo(&shown);
        auto* sheetOk = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
        seen.sheetButtons = sheetOk && sheetOk->isVisibleTo(&shown);
        auto button = [&](int id) -> QPushButton* {
            QWidget* page = tabs->currentWidget();
            return page ? page->findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(id))) : nullptr;
        };
        auto click = [&](int id) {
            QPushButton* pressed = button(id);
            if (!pressed) {
                ADD_FAILURE() << "no button " << id << " on the page shown";
                return false;
            }
            pressed->click();
            if (shown.isVisible()) seen.captions.push_back(shown.windowTitle().toStdString());
            return true;
        };
        seen.captions.push_back(shown.windowTitle().toStdString());
        seen.backAtStart = button(kWizardBack) && button(kWizardBack)->isEnabled();
        if (!click(kWizardNext)) return shown.reject();
        seen.backLater = button(kWizardBack) && button(kWizardBack)->isEnabled();
        if (!click(kWizardBack) || !click(kWizardNext) || !click(kWizardNext)) return shown.reject();
        if (!click(kWizardFinish)) shown.reject();
    });
    Type("wfopen \"" + path + "\"");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    const std::vector<std::string> names = {"YEAR", "PRICE", "VOLUME"};
    const std::vector<std::string> read = PageData(names);

    EXPECT_FALSE(seen.tabsShown) << "a wizard shows no tabs";
    EXPECT_FALSE(seen.sheetButtons) << "one row of buttons, the page's";
    EXPECT_FALSE(seen.backAtStart);
    EXPECT_TRUE(seen.backLater);
    ASSERT_EQ(seen.captions.size(), 5u);
    EXPECT_NE(seen.captions[0], seen.captions[1]) << "Next shows the next step";
    EXPECT_EQ(seen.captions[0], seen.captions[2]) << "Back shows the first again";
    EXPECT_NE(seen.captions[3], seen.captions[4]) << "the last step";

    // WFOPEN in a program guesses the same options without asking.
    Type("wfclose(noerr)");
    ASSERT_EQ(RunProgramText("read.prg", "wfopen \"" + path + "\"\n", ""), 0) << ErrorCode();
    ClearError();
    EXPECT_EQ(read, PageData(names));
    EXPECT_EQ(read[1], "PRICE: 1.5 2.25 3");
}

}  // namespace
}  // namespace desktoptest
