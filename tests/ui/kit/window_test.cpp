// Windows: named-object windows and their references, refresh of stale
// windows, the untitled-object question, captions, the cascade, the window
// limit and the open-workfile list.
#include <vector>

#include "core/objects/class_info.h"
#include "core/objects/view_object.h"
#include "core/settings/program_settings.h"
#include "ui/kit/message_box.h"
#include "ui/kit/window_registry.h"
#include "ui/kit/class_descriptors.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

// A series that is its own view and tells when it is deleted.
class TestSeries : public viewObject {
public:
    explicit TestSeries(bool* deleted) : deleted_(deleted) {}
    ~TestSeries() override {
        if (deleted_) *deleted_ = true;
    }
    int GetTypeCode() const override { return kTypeSeries; }

private:
    bool* deleted_;
};

// A series-like object that returns the series descriptor, as series do.
class DescribedSeries : public TestSeries {
public:
    DescribedSeries() : TestSeries(nullptr) {}
    const ObjectClassInfo* GetClassInfo() const override { return KindClassInfo(kClassSeries); }
};

class WindowTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        command = MakeCommandWindow();
        macro = MakeBook("MACRO", "ANNUAL");
        annual = macro->ActivePage();
        SetCurrentWorkfile(macro);
    }

    TBaseWindow* command = nullptr;
    workfile* annual = nullptr;
    workbook* macro = nullptr;
};

TEST_F(WindowTest, AViewMadeForTheWindowGoesWithItsPane) {
    bool seriesDeleted = false, firstDeleted = false, secondDeleted = false;
    auto* series = new TestSeries(&seriesDeleted);
    series->SetNameText("GDP");
    series->TakeReference();  // the page's hold
    auto* first = new TestSeries(&firstDeleted);

    TBaseWindow* window = ShowObjectWindow(series, first, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Pane()->OwnsView());
    // Showing the same view again keeps it; showing another replaces it.
    window->ShowView(first, 0);
    EXPECT_FALSE(firstDeleted);
    EXPECT_EQ(window->Pane()->View(), first);
    window->ShowView(new TestSeries(&secondDeleted), 0);
    EXPECT_TRUE(firstDeleted);
    // The object itself as the view stays the workfile's.
    window->ShowView(series, 0);
    EXPECT_TRUE(secondDeleted);
    EXPECT_FALSE(window->Pane()->OwnsView());
    EXPECT_TRUE(window->Close());
    EXPECT_FALSE(seriesDeleted);
    series->Release();
    delete series;
}

// A front end that notes, when a window's pane is going, the view the pane
// still shows (null when the view went first).
class PaneWatchingFrontend : public ScriptedFrontend {
public:
    void PaneClosing(TBaseWindow& window) override {
        shownWhenClosing.push_back(window.Pane() ? window.Pane()->View() : nullptr);
    }
    std::vector<const viewObject*> shownWhenClosing;
};

// The front end hears of a pane that goes while its view is still there,
// so what it draws of the view can let go first; and of a view that goes
// while its pane stays, after the pane forgot it. Closing the window is
// told by CloseWindow alone.
TEST_F(WindowTest, TheFrontEndLetsGoOfAPaneBeforeItsViewGoes) {
    PaneWatchingFrontend watching;
    SetFrontend(&watching);
    auto* series = new TestSeries(nullptr);
    series->SetNameText("GDP");
    series->TakeReference();  // the page's hold
    auto* first = new TestSeries(nullptr);
    TBaseWindow* window = ShowObjectWindow(series, first, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(watching.shownWhenClosing.empty()) << "a new window has no pane to lose";
    auto* second = new TestSeries(nullptr);
    window->ShowView(second, 0);
    EXPECT_EQ(watching.shownWhenClosing, std::vector<const viewObject*>{first});
    // The view goes on its own: the pane shows nothing when the front end
    // hears of it.
    delete second;
    EXPECT_EQ(watching.shownWhenClosing, (std::vector<const viewObject*>{first, nullptr}));
    EXPECT_EQ(window->Pane()->View(), nullptr);
    window->DestroyAndUnregister();
    EXPECT_EQ(watching.shownWhenClosing.size(), 2u);
    SetFrontend(&driver);
    series->Release();
    delete series;
}

TEST_F(WindowTest, ObjectWindowRegistersIsRefreshedOnceWhenStaleAndReleasesItsReference) {
    bool deleted = false;
    auto* series = new TestSeries(&deleted);
    series->SetNameText("GDP");
    series->EnableAutoDelete();
    series->TakeReference();  // the page's hold

    TBaseWindow* window = ShowObjectWindow(series, nullptr, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(series->ReferenceCount(), 2);
    EXPECT_EQ(TheWindowRegistry().FindObjectWindow(macro, series, kWindowObject), window);
    EXPECT_EQ(ObjectWindowOf(series), window);
    EXPECT_EQ(window->Caption(), "Series: GDP   Workfile: MACRO::ANNUAL\\");
    EXPECT_EQ(ShowObjectWindow(series, nullptr, 1), window) << "a second show brings up the same window";

    TSubWindow* pane = window->Pane();
    ASSERT_NE(pane, nullptr);
    int redraws = pane->RedrawCount();
    UpdateStaleWindows(0);
    EXPECT_EQ(pane->RedrawCount(), redraws) << "nothing changed";
    series->MarkModified();
    UpdateStaleWindows(0);
    EXPECT_EQ(pane->RedrawCount(), redraws + 1);
    UpdateStaleWindows(0);
    EXPECT_EQ(pane->RedrawCount(), redraws + 1) << "refreshed once";

    EXPECT_TRUE(window->Close());
    EXPECT_FALSE(IsOpenWindow(window));
    EXPECT_FALSE(deleted);
    EXPECT_EQ(series->ReferenceCount(), 1) << "the window's reference is released";
    EXPECT_EQ(ObjectWindowOf(series), nullptr);
    series->Release();
    EXPECT_TRUE(deleted);
}

TEST_F(WindowTest, ClosingAnUntitledSeriesAsksAndYesDeletesIt) {
    bool deleted = false;
    auto* series = new TestSeries(&deleted);
    TBaseWindow* window = ShowObjectWindow(series, nullptr, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), "Series: UNTITLED   Workfile: MACRO::ANNUAL\\");

    driver.Answer("OBJ_DEL_UNTITLED", kIdNo);
    EXPECT_FALSE(window->Close());
    EXPECT_TRUE(IsOpenWindow(window));
    EXPECT_EQ(driver.Transcript().back().TextOf(102), "Delete Untitled SERIES?");

    driver.Answer("OBJ_DEL_UNTITLED", kIdYes);
    EXPECT_TRUE(window->Close());
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(WindowTest, NameInTheUntitledQuestionKeepsTheObjectUnderItsName) {
    bool deleted = false;
    auto* series = new TestSeries(&deleted);
    TBaseWindow* window = ShowObjectWindow(series, nullptr, 1);
    driver.Answer("OBJ_DEL_UNTITLED", 103);
    driver.Answer("OBJ_NAME", kIdOk, {ControlInput::Text(996, " growth "), ControlInput::Text(997, "Growth rate")});
    EXPECT_TRUE(window->CanClose());
    EXPECT_STREQ(series->GetNameChars(), "GROWTH");
    EXPECT_EQ(driver.Transcript()[1].TextOf(996), "UNTITLED");
    series->TakeReference();  // a page would hold it now
    window->DestroyAndUnregister();
    EXPECT_FALSE(deleted);
    series->Dispose();
}

TEST_F(WindowTest, RenameAsksWhenOthersUseTheObjectAndRefusesProtectedOnes) {
    auto* series = new TestSeries(nullptr);
    series->SetNameText("GDP");
    series->TakeReference();
    series->TakeReference();  // two holders
    driver.Answer("OBJ_NAME", kIdOk, {ControlInput::Text(996, "gnp")});
    driver.Answer("MSG_QUESTION_YN", kIdNo);
    RenameObject(series);
    EXPECT_STREQ(series->GetNameChars(), "GDP");
    EXPECT_EQ(driver.Transcript()[1].TextOf(kMessageTextId),
              "GDP is in use by one or more objects.\r\n\r\nAre you sure you wish to rename it?");

    series->SetFlagByte(4, 2 | 64);
    RenameObject(series);
    EXPECT_EQ(ErrorCode(), kErrorProtected);
    EXPECT_STREQ(GetErrorMessage().c_str(), "GDP is in use by another object and cannot be renamed or deleted");
    EXPECT_EQ(driver.Transcript().size(), 2u) << "no dialog for a protected object";
    ClearError();
    series->ClearFlags();
    delete series;
}

TEST_F(WindowTest, NameFieldsAreCutToTheirRoom) {
    auto* series = new TestSeries(nullptr);
    series->SetNameText("GDP");
    std::string longDisplay(300, 'd');
    driver.Answer("OBJ_NAME", kIdCancel);
    vstring name("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    vstring display(longDisplay.c_str());
    EXPECT_EQ(RunModalDialog(new NameDialog(name, display), 1), kIdCancel);
    EXPECT_EQ(driver.Transcript()[0].TextOf(996).size(), 24u);
    EXPECT_EQ(std::string(display.c_str()), std::string(79, 'd')) << "the display name stays in its 80 bytes";
    EXPECT_STREQ(name.c_str(), "ABCDEFGHIJKLMNOPQRSTUVWX");
    delete series;
}

// --- refresh rules ---------------------------------------------------------------------

TEST_F(WindowTest, RefreshWaitsForOpenDialogsAndNestedWalksAndKeepsThePendingError) {
    PlainWindow* window = OpenPlainWindow("Table", "t1");
    window->stale = true;
    {
        ModalDepthScope modal;
        UpdateStaleWindows(0);
        EXPECT_EQ(window->updates, 0) << "no refresh while a message box is open";
    }
    ++WindowUpdateDepth();
    UpdateStaleWindows(0);
    EXPECT_EQ(window->updates, 0) << "no refresh inside a refresh";
    --WindowUpdateDepth();

    SetErrorWithChars(kErrorFileRead, "x.txt", "detail");
    UpdateStaleWindows(0);
    EXPECT_EQ(window->updates, 1);
    EXPECT_EQ(ErrorCode(), kErrorFileRead);
    EXPECT_STREQ(CurrentError().subject.c_str(), "x.txt");
    EXPECT_STREQ(CurrentError().detail.c_str(), "detail");
    ClearError();
}

TEST_F(WindowTest, CurrentOnlyRefreshSkipsWindowsWhenTheActiveWorkfileIsNotCurrent) {
    workbook* other = MakeBook("OTHER");
    PlainWindow* otherWindow = OpenPlainWindow("Workfile", "other", kWindowWorkfile);
    otherWindow->SetWorkfile(other, nullptr);
    TheOpenWorkfiles().Add(other, otherWindow);
    SetActiveWorkfileWindow(otherWindow);
    PlainWindow* window = OpenPlainWindow("Table", "t1");
    window->SetWorkfile(macro, annual);
    window->stale = true;
    int repaints = TheFrame().repaintCount;
    UpdateStaleWindows(1);
    EXPECT_EQ(window->updates, 0);
    EXPECT_EQ(TheFrame().repaintCount, repaints + 1) << "only the frame is repainted";
}

// --- base windows ------------------------------------------------------------------------

TEST_F(WindowTest, CascadeStepsRightAndDownAndRestartsIndependently) {
    CascadeInputs in;
    in.listCharHeight = 10;
    in.tableCharWidth = 5;
    in.digitWidth = 5;
    in.step = 27;
    in.captionHeight = 23;
    in.verticalScrollWidth = 17;
    in.frameClientWidth = 500;
    in.frameClientHeight = 400;
    in.reservedTop = 30;
    CascadeCounters counters;
    // Default width 17 + 63 x 5 = 332; height min(110 + 160, 400 - 30 - 23)
    // = 270, at most 80% of 332 = 265, + caption = 288. The first window
    // starts at 1 (the counters start at 100); the fifth would end below
    // 400 and starts again at the top, the eighth would pass 500 on the
    // right and starts again at the left.
    const int expected[][2] = {{1, 31},   {27, 57},  {54, 84},  {81, 111},
                               {108, 31}, {135, 57}, {162, 84}, {1, 111}};
    for (const auto& position : expected) {
        UiRect placed = CascadePlacement(in, counters, 0);
        EXPECT_EQ(placed, MakeRect(position[0], position[1], 332, 288));
    }
}

TEST_F(WindowTest, PlainCaptionAndTheFortyFirstWindow) {
    PlainWindow* plain = OpenPlainWindow("SERIES", "GDP");
    EXPECT_EQ(plain->Caption().rfind("Series - (/", 0), 0u);
    // The file's path shows as it is spelled: paths are never case-folded.
    EXPECT_NE(plain->Caption().find("/GDP)"), std::string::npos);

    // The command window and the one above: 2 open; 38 more make 40.
    for (int i = 0; i < 38; ++i) OpenPlainWindow("Text", ("t" + std::to_string(i)).c_str());
    EXPECT_TRUE(State().notices.empty());
    auto* last = new PlainWindow("Text", "last");
    EXPECT_EQ(OpenObjectWindow(last, nullptr, true), last);
    EXPECT_TRUE(IsOpenWindow(last)) << "the window stays open";
    ASSERT_EQ(State().notices.size(), 1u);
    EXPECT_EQ(State().notices[0], "Too many windows are open. Please close some before proceeding.");
}

TEST_F(WindowTest, ClosingAModifiedWindowAndCancellingKeepsItWithoutAMessage) {
    PlainWindow* text = OpenPlainWindow("Text", "notes.txt");
    text->modified = true;
    driver.Answer("MSG_EXCLAMATION_YNC", kIdCancel);
    EXPECT_FALSE(text->Close());
    EXPECT_TRUE(IsOpenWindow(text));
    EXPECT_FALSE(ErrorPending());
    EXPECT_TRUE(State().notices.empty());
    EXPECT_NE(driver.Transcript()[0].TextOf(kMessageTextId).find("\" has changed!\r\n\r\nSave?"), std::string::npos);
}

TEST_F(WindowTest, PaneCommandsThatDoNothingSaySoAndZoomHasAFloor) {
    PlainWindow* window = OpenPlainWindow("Table", "t1");
    TSubWindow* pane = window->Pane();
    pane->Copy();
    EXPECT_EQ(TheStatusBar().Message(), "This window does not copy.");
    pane->Print();
    EXPECT_EQ(TheStatusBar().Message(), "This window does not print.");
    pane->SetZoom(0.05);
    EXPECT_DOUBLE_EQ(pane->GetZoom(), 0.1);
    window->ClosePane();
    EXPECT_EQ(window->Pane(), nullptr);
}

// --- open workfiles ---------------------------------------------------------------------------

TEST_F(WindowTest, ThirtyFirstWorkfileOpensAndTheThirtySecondIsRefused) {
    for (int book = 0; book < 31; ++book) {
        ASSERT_EQ(TheOpenWorkfiles().CanAdd(), 1);
        TheOpenWorkfiles().Add(MakeBook(("B" + std::to_string(book)).c_str()), nullptr);
    }
    EXPECT_EQ(TheOpenWorkfiles().CanAdd(), 0);
    EXPECT_EQ(ErrorCode(), kErrorTooManyWorkfiles);
    ClearError();
}

TEST_F(WindowTest, RemovingTheCurrentWorkfileMakesTheCurrentWindowsWorkfileCurrent) {
    workbook* first = MakeBook("FIRST");
    workbook* second = MakeBook("SECOND");
    PlainWindow* w1 = OpenPlainWindow("Workfile", "first", kWindowWorkfile);
    PlainWindow* w2 = OpenPlainWindow("Workfile", "second", kWindowWorkfile);
    w1->SetWorkfile(first, nullptr);
    w2->SetWorkfile(second, nullptr);
    TheOpenWorkfiles().Clear();
    TheOpenWorkfiles().Add(macro, nullptr);
    TheOpenWorkfiles().Add(first, w1);
    TheOpenWorkfiles().Add(second, w2);
    SetCurrentWorkfile(first);
    SetActiveWorkfileWindow(w1);
    TheFrame().currentWindow = w2;
    TheOpenWorkfiles().Remove(first);
    EXPECT_EQ(LookupWorkbook("FIRST"), nullptr) << "the workfile removed is closed";
    EXPECT_NE(LookupWorkbook("SECOND"), nullptr);
    EXPECT_EQ(GetCurrentWorkbook(), second);
    EXPECT_EQ(ActiveWorkfileWindow(), w2);

    TheFrame().currentWindow = nullptr;
    TheOpenWorkfiles().Remove(second);
    EXPECT_EQ(GetCurrentWorkbook(), macro) << "else the first remaining one";
    EXPECT_EQ(TheOpenWorkfiles().Select("nosuch"), 0);
    EXPECT_STREQ(GetErrorMessage().c_str(),
                 "Workfile nosuch was not found - Use NEW or OPEN to create or load a workfile.");
    ClearError();
    EXPECT_EQ(TheOpenWorkfiles().Select("macro::annual"), 1);
}

// Series take their untitled-window settings through their descriptor:
// the settings' options of series and matrices decide whether a second
// untitled series window replaces the first, and the kind's slot in the
// settings holds the window kept.
TEST_F(WindowTest, UntitledSeriesWindowsFollowTheSeriesOptionsOfTheSettings) {
    MakeClassDescriptors();
    ProgramSettings& settings = GetProgramSettings();
    const int warn = settings.Warn(1), oneUn = settings.OneUn(1);
    struct Case {
        int oneUntitled;
        size_t windowsLeft;
    } cases[] = {{1, 1}, {0, 2}};
    for (const Case& c : cases) {
        settings.SetConfirmOption(1, 0, c.oneUntitled);
        TBaseWindow* first = ShowObjectWindow(new DescribedSeries, nullptr, 1);
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->AsksAboutUntitled());
        EXPECT_EQ(first->KeepsOneUntitled(), c.oneUntitled != 0);
        TBaseWindow* second = ShowObjectWindow(new DescribedSeries, nullptr, 1);
        ASSERT_NE(second, nullptr);
        WindowRegistry& registry = TheWindowRegistry();
        EXPECT_EQ(registry.Collect(nullptr, 1), static_cast<int>(c.windowsLeft)) << c.oneUntitled;
        if (c.oneUntitled) {
            EXPECT_EQ(*settings.UntitledWindowSlot(kClassSeries), second);
        }
        EXPECT_EQ(ClassWindowSettings(44).untitledWindow, nullptr) << "the type code's own slot is not used";
        std::vector<TBaseWindow*> shown;
        for (int index = 0; index < registry.Collect(nullptr, 1); ++index) shown.push_back(registry.At(index));
        for (TBaseWindow* window : shown) window->DestroyAndUnregister();
        EXPECT_EQ(*settings.UntitledWindowSlot(kClassSeries), nullptr);
    }
    settings.SetConfirmOption(1, warn, oneUn);
    ReleaseClassDescriptors();
}

TEST_F(WindowTest, ClosingAWorkfilesUntitledWindowsAsksOnceWithYesToAll) {
    bool deleted[3] = {};
    std::vector<TBaseWindow*> windows;
    for (bool& flag : deleted) {
        ClassWindowSettings(44).untitledWindow = nullptr;  // several untitled windows side by side
        ClassWindowSettings(44).keepOneUntitledWindow = 0;
        windows.push_back(ShowObjectWindow(new TestSeries(&flag), nullptr, 1));
    }
    for (TBaseWindow* window : windows) ASSERT_NE(window, nullptr);
    driver.Answer("OBJ_DEL_UNTITLED_ALL", kIdYesToAll);
    int answer = 0;
    EXPECT_EQ(TheWindowRegistry().CloseObjectWindows(macro, answer, false), 1);
    EXPECT_EQ(driver.Transcript().size(), 1u) << "no further questions";
    for (bool flag : deleted) EXPECT_TRUE(flag);
}

TEST_F(WindowTest, NoKeepsThatWindowAndCancelStopsTheClose) {
    bool deleted[3] = {};
    std::vector<TBaseWindow*> windows;
    ClassWindowSettings(44).keepOneUntitledWindow = 0;
    for (bool& flag : deleted) windows.push_back(ShowObjectWindow(new TestSeries(&flag), nullptr, 1));
    driver.Answer("OBJ_DEL_UNTITLED_ALL", kIdNo);
    driver.Answer("OBJ_DEL_UNTITLED_ALL", kIdCancel);
    int answer = 0;
    EXPECT_EQ(TheWindowRegistry().CloseObjectWindows(macro, answer, false), 0);
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    ClearError();
    EXPECT_FALSE(deleted[0]);
    EXPECT_FALSE(deleted[1]);
    EXPECT_FALSE(deleted[2]);
    EXPECT_TRUE(IsOpenWindow(windows[0]));
    EXPECT_TRUE(IsOpenWindow(windows[2])) << "the remaining windows stay open";
}

// An object that goes takes its windows first: they give back the
// reference they took and close without a question, so that the owner's
// deletion is the only one and no window is left holding what is gone.
TEST_F(WindowTest, AnObjectThatGoesClosesEveryWindowThatHoldsItAskingNothing) {
    bool deleted = false;
    auto* group = new TestSeries(&deleted);  // untitled, as a default group is
    group->EnableAutoDelete();
    group->TakeReference();  // its owner's hold
    TBaseWindow* window = ShowObjectWindow(group, nullptr, 1);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(group->ReferenceCount(), 2);

    EXPECT_EQ(TheWindowRegistry().CloseWindowsOfObject(group), 1);
    EXPECT_FALSE(IsOpenWindow(window));
    EXPECT_TRUE(driver.Transcript().empty()) << "an object that goes asks nothing about itself";
    EXPECT_FALSE(deleted) << "the window deleted nothing it does not own";
    EXPECT_EQ(group->ReferenceCount(), 1);
    EXPECT_EQ(ObjectWindowOf(group), nullptr);
    EXPECT_EQ(ClassWindowSettings(kTypeSeries).untitledWindow, nullptr) << "no slot keeps the closed window";
    EXPECT_TRUE(IsOpenWindow(command));
    delete group;
    EXPECT_TRUE(deleted);
}

// A page that goes closes the object windows made on it, whatever they
// show, asking nothing: a named object stays for the page to delete, an
// untitled one that was the window's alone goes with it. The command
// window stays.
TEST_F(WindowTest, APageThatGoesClosesTheObjectWindowsMadeOnIt) {
    bool deleted[2] = {};
    ClassWindowSettings(44).keepOneUntitledWindow = 0;
    auto* named = new TestSeries(&deleted[0]);
    named->SetNameText("GDP");
    named->EnableAutoDelete();
    named->TakeReference();
    TBaseWindow* namedWindow = ShowObjectWindow(named, nullptr, 1);
    TBaseWindow* untitledWindow = ShowObjectWindow(new TestSeries(&deleted[1]), nullptr, 1);
    ASSERT_NE(namedWindow, nullptr);
    ASSERT_NE(untitledWindow, nullptr);
    ASSERT_EQ(namedWindow->Page(), annual);

    EXPECT_EQ(TheWindowRegistry().CloseWindowsOfPage(annual), 2);
    EXPECT_FALSE(IsOpenWindow(namedWindow));
    EXPECT_FALSE(IsOpenWindow(untitledWindow));
    EXPECT_TRUE(IsOpenWindow(command));
    EXPECT_TRUE(driver.Transcript().empty());
    EXPECT_FALSE(deleted[0]) << "the page deletes its own objects";
    EXPECT_TRUE(deleted[1]);
    EXPECT_EQ(named->ReferenceCount(), 1);
    named->Release();
    EXPECT_TRUE(deleted[0]);
}

}  // namespace
}  // namespace uitest
