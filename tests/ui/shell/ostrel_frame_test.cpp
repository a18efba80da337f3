// The main frame: the menu bar swapped for the current window, the File
// menu's recent files, the layout, and the filter of input while data is
// transferred.
#include <gtest/gtest.h>

#include <string>

#include "core/text/current_error.h"
#include "platform/event_queue.h"
#include "ui/kit/frame_menus.h"
#include "ui/shell/ostrel_frame.h"
#include "../ui_fixture.h"

namespace {

using uitest::KitTest;
using uitest::PlainWindow;

class OstrelFrameTest : public KitTest {};

// A window naming its own View, Proc and Object popups.
class MenuWindow : public PlainWindow {
public:
    MenuWindow() : PlainWindow("Series", "X", kWindowObject) {}
    int GetViewMenuIndex() override { return 1; }
    int GetProcMenuIndex() override { return 2; }
    int GetObjectMenuIndex() override { return 26; }
};

TEST_F(OstrelFrameTest, TheCurrentWindowsPopupsTakeTheirPlacesAtTheOffset) {
    for (bool maximised : {false, true}) {
        ResetFrame();
        TOstrelFrame& frame = TheOstrelFrame();
        MenuWindow window;
        frame.currentWindow = &window;
        frame.childMaximised = maximised;
        const int offset = maximised ? 1 : 0;
        frame.OnInitMenu();
        EXPECT_EQ(frame.InsertedViewPopup(), 1);
        EXPECT_EQ(frame.InsertedProcPopup(), 2);
        EXPECT_EQ(frame.InsertedObjectPopup(), kMainMenuObjectsPopup);
        EXPECT_EQ(frame.MenuAtPosition(offset + 3)->text, "&View");
        EXPECT_EQ(frame.MenuAtPosition(offset + 4)->text, "&Proc");
        MenuItem* objects = frame.MenuAtPosition(offset + 2);
        EXPECT_EQ(objects->text, "&Object");
        ASSERT_FALSE(objects->items.empty());
        EXPECT_EQ(objects->items[0].id, 275);
        EXPECT_EQ(objects->items[1].id, 226);
        // The menus around them stay.
        EXPECT_EQ(frame.MenuAtPosition(offset + 1)->text, "&Edit");
        EXPECT_EQ(frame.MenuAtPosition(offset + 5)->text, "&Quick");
        frame.currentWindow = nullptr;
    }
    ResetFrame();
}

TEST_F(OstrelFrameTest, RecentFilesBelowTheWorkingDirectoryShowRelative) {
    struct Case {
        int number;
        const char* entry;
        const char* directory;
        int maxChars;
        const char* text;
    } cases[] = {
        {0, "/work/DATA/X.WF1", "/WORK", 60, "&0 DATA/X.WF1"},
        {1, "\"/work/my data/x.wf1\"", "/work/", 60, "&1 my data/x.wf1"},
        {2, "/other/X.WF1", "/work", 60, "&2 /other/X.WF1"},
        {3, "/workshop/X.WF1", "/work", 60, "&3 /workshop/X.WF1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentFileMenuText(c.number, c.entry, c.directory, c.maxChars), c.text) << c.entry;
    // A path too long for the menu keeps its start and its end.
    const std::string shortened = RecentFileMenuText(4, "/a/very/long/folder/name/of/data/file.wf1", "/work", 20);
    EXPECT_EQ(shortened.size(), 3u + 20u);
    EXPECT_EQ(shortened.substr(0, 5), "&4 /a");
    EXPECT_NE(shortened.find("..."), std::string::npos);
    EXPECT_EQ(shortened.substr(shortened.size() - 6), "le.wf1");
}

TEST_F(OstrelFrameTest, TheFileMenuRebuildsItsRecentEntries) {
    TOstrelFrame& frame = TheOstrelFrame();
    frame.OnInitMenuPopup(0);
    MenuItem* file = frame.MenuAtPosition(0);
    int recent = 0;
    for (const MenuItem& item : file->items) recent += item.id >= kFirstRecentFileId && item.id < kRecentFileIdEnd;
    frame.OnInitMenuPopup(0);
    int again = 0;
    for (const MenuItem& item : file->items) again += item.id >= kFirstRecentFileId && item.id < kRecentFileIdEnd;
    EXPECT_EQ(again, recent) << "entries are replaced, not added twice";
    // Without a workfile the data items are greyed.
    EXPECT_TRUE(FindMenuItem(file->items, 226)->grayed);
    EXPECT_FALSE(FindMenuItem(file->items, 24333)->grayed);
}

TEST_F(OstrelFrameTest, AVeryShortFrameStillGivesTheCommandWindowThirtyPixels) {
    TOstrelFrame& frame = TheOstrelFrame();
    MakeCommandWindow();
    frame.commandWindowHeight = 200;
    const TOstrelFrame::Layout& tall = frame.RecalcLayout(800, 600);
    EXPECT_EQ(tall.commandWindow.Height(), 200);
    EXPECT_EQ(tall.statusBarTop, 600 - frame.statusBarHeight + 1);
    EXPECT_EQ(tall.mdiClient, MakeRect(-2, -2, 804, tall.statusBarTop + 2));
    const TOstrelFrame::Layout& flat = frame.RecalcLayout(800, 20);
    EXPECT_EQ(flat.commandWindow.Height(), 30);
}

TEST_F(OstrelFrameTest, TheStatusButtonSideFollowsTheTheme) {
    EXPECT_EQ(TOstrelFrame::StatusButtonSide(13, false), 13);
    EXPECT_EQ(TOstrelFrame::StatusButtonSide(13, true), 14);
    EXPECT_EQ(TOstrelFrame::StatusButtonSide(20, true), 18);
}

TEST_F(OstrelFrameTest, WhileDataIsTransferredOnlyPaintingMovingAndBreakKeysGetThrough) {
    struct Case {
        unsigned message;
        unsigned long key;
        unsigned long hit;
        bool claimed;
    } cases[] = {
        {0x0F, 0, 0, false},        // paint
        {0x03, 0, 0, false},        // move
        {0x113, 0, 0, false},       // timer
        {0x114, 0, 0, false},       // horizontal scroll
        {0x202, 0, 0, false},       // left button up
        {0x2A3, 0, 0, false},       // mouse leave
        {0x111, 0, 0, true},        // command
        {0x20, 0, 0, true},         // set cursor
        {0x201, 0, 0, true},        // left button down
        {0x200, 0, 0, true},        // mouse move
        {0xA1, 0, 20, true},        // the close box
        {0xA1, 0, 2, false},        // the caption: the frame still moves
        {0x100, 0x41, 0, true},     // a key
        {0x8001, 0, 0, true},       // an application message
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterBusyMessage(c.message, c.key, c.hit), c.claimed) << std::hex << c.message;
        EXPECT_EQ(ErrorCode(), 0);
    }
    EXPECT_TRUE(FilterBusyMessage(0x100, platform::kKeyEscape, 0));
    EXPECT_EQ(ErrorCode(), kErrorUserBreak);
    ClearError();
    {
        HoldBreaks hold;
        EXPECT_TRUE(FilterBusyMessage(0x100, platform::kKeyF1, 0));
        EXPECT_EQ(ErrorCode(), 0) << "held until the hold ends";
    }
    EXPECT_EQ(ErrorCode(), kErrorUserBreak);
    ClearError();
}

TEST_F(OstrelFrameTest, TheWindowProcedureDropsClaimedInputOnlyDuringATransfer) {
    TOstrelFrame& frame = TheOstrelFrame();
    platform::Event click{0x201, 0, 0};
    EXPECT_TRUE(frame.WindowProcedure(click));
    ++DataTransferBusyCount();
    EXPECT_FALSE(frame.WindowProcedure(click));
    EXPECT_TRUE(frame.WindowProcedure(platform::Event{0x0F, 0, 0}));
    --DataTransferBusyCount();
}

}  // namespace
