// The status bar, progress reports, timers and the error channel's display
// through the kit.
#include <thread>

#include "output/commands/output_commands.h"
#include "platform/event_queue.h"
#include "ui/kit/message_box.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

// Sets shell state through State() or the kit's setters, calls the kit, then reads back the bar's
// message and pane texts, the cursor, the recorded notices and the dialog transcript. Time moves
// by adding milliseconds to State().clock, which lets the tests land exactly on either side of the
// report limit. Pane texts are read after Refresh(false) when the state behind them was changed
// directly, while SetMessage and SetInsideWidth show at once. Errors travel from SetError or
// SetErrorWithChars through ShowError to a box or to the log.
class StatusTest : public KitTest {};

TEST_F(StatusTest, ProgressReportsStepCountAndRemainingShare) {
    // The last report is put 600 ms back because a report needs more than 500 ms since the one
    // before; with a shorter gap the call below would leave the bar untouched.
    long long now = 0, last = State().clock - 600;
    // The step shown is one more than the count passed, so 4 reads as 5, but the share uses the
    // count itself: (20 - 4) / 20 = 80%.
    ReportProgress(4LL, 20LL, now, last, "Iteration ", "", true);
    EXPECT_EQ(TheStatusBar().Message(), "Iteration 5 of 20 (80% remaining)");
    EXPECT_EQ(last, State().clock);

    State().clock += 1000;
    // A total of zero drops both the "of" part and the share, leaving the prefix, 0 + 1 and the
    // suffix.
    ReportProgress(0.0, 0.0, now, last, "Step ", " done", true);
    EXPECT_EQ(TheStatusBar().Message(), "Step 1 done");

    State().clock += 1000;
    ReportPercentDone(1LL, 3LL, now, last, "Reading ");
    EXPECT_EQ(TheStatusBar().Message(), "Reading 33.3% done");
}

TEST_F(StatusTest, ReportsWithinHalfASecondChangeNothingAndPumpNothing) {
    long long now = 0, last = State().clock - 600;
    ReportProgress(0LL, 10LL, now, last, "Row ", "", true);
    std::string shown = TheStatusBar().Message();
    platform::PostEvent(platform::Event{platform::kMsgKeyDown, platform::kKeyF1, 0});

    State().clock += 500;  // exactly half a second: still too soon
    ReportProgress(5LL, 10LL, now, last, "Row ", "", true);
    EXPECT_EQ(TheStatusBar().Message(), shown);
    EXPECT_FALSE(ErrorPending()) << "the pending F1 must not be pumped yet";

    // Now 501 ms since the first report. This passes just because the refused call left last
    // alone; had it stored the time, the gap here would be 1 ms.
    State().clock += 1;
    ReportProgress(5LL, 10LL, now, last, "Row ", "", true);
    EXPECT_EQ(TheStatusBar().Message(), "Row 6 of 10 (50% remaining)");
    EXPECT_EQ(ErrorCode(), kErrorUserBreak) << "the report pumps messages and F1 breaks";
    ClearError();

    SetError(kErrorFileRead);
    // Five seconds is far past the half-second limit, so the pending error alone holds this report
    // back.
    State().clock += 5000;
    ReportProgress(7LL, 10LL, now, last, "Row ", "", true);
    EXPECT_EQ(TheStatusBar().Message(), "Row 6 of 10 (50% remaining)") << "no report while an error is pending";
}

TEST_F(StatusTest, BreakHintWhileAProgramRunsWhateverTheTransferFlag) {
    State().programRunning = true;
    TheStatusBar().SetDataTransfer(true);
    TheStatusBar().Refresh(false);
    EXPECT_EQ(TheStatusBar().Pane(2).text, " F1 key breaks out of program. ");
    State().programRunning = false;
    TheStatusBar().Refresh(false);
    EXPECT_EQ(TheStatusBar().Pane(2).text, " F1 key cancels data transfer. ");
    TheStatusBar().SetDataTransfer(false);
    TheStatusBar().Refresh(false);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the path itself open.
    EXPECT_EQ(TheStatusBar().Pane(2).text.rfind(" Path = ", 0), 0u);
    EXPECT_EQ(TheStatusBar().Pane(3).text, " DB = none ");
    EXPECT_EQ(TheStatusBar().Pane(4).text, " WF = none ");
}

TEST_F(StatusTest, PathFieldBeginsWithTheOutputRedirectionWhileOneIsActive) {
    OutputRedirection& redirection = GetOutputRedirection();
    // The redirection is reached by reference and outlives the test, so a copy is kept and put
    // back at the end.
    const OutputRedirection saved = redirection;
    // The last case keeps a description with active at 0: the flag decides, and a leftover
    // description is ignored.
    struct Case {
        int active;
        const char* description;
        const char* start;
    } cases[] = {
        {1, "Output(T) = res.txt", "Output(T) = res.txt    Path = "},
        {1, "Output(S) = SP1", "Output(S) = SP1    Path = "},
        {0, "Output(T) = res.txt", " Path = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        redirection.active = c.active;
        redirection.description = c.description;
        TheStatusBar().Refresh(false);
        EXPECT_EQ(TheStatusBar().Pane(2).text.rfind(c.start, 0), 0u) << TheStatusBar().Pane(2).text;
    }
    // A running program's break hint is the whole field.
    redirection.active = 1;
    State().programRunning = true;
    TheStatusBar().Refresh(false);
    EXPECT_EQ(TheStatusBar().Pane(2).text, " F1 key breaks out of program. ");
    State().programRunning = false;
    redirection = saved;
    TheStatusBar().Refresh(false);
}

TEST_F(StatusTest, WorkfileFieldNamesTheCurrentWorkfileInLowerCase) {
    // The two names cover a bare upper-case name and one with folder, capital and extension:
    // "/data/Other.wf1" has to come out as "other".
    workbook* macro = MakeBook("MACRO");
    workbook* other = MakeBook("/data/Other.wf1");
    SetCurrentWorkfile(macro);
    TheStatusBar().Refresh(false);
    EXPECT_EQ(TheStatusBar().Pane(4).text, " WF = macro ");
    SetCurrentWorkfile(other);
    TheStatusBar().Refresh(false);
    EXPECT_EQ(TheStatusBar().Pane(4).text, " WF = other ") << "the field follows the current workfile, named without folder or extension";
    SetCurrentWorkfile(nullptr);
    TheStatusBar().Refresh(false);
    EXPECT_EQ(TheStatusBar().Pane(4).text, " WF = none ");
}

TEST_F(StatusTest, NarrowBarShowsOnlyTheMessageAndWideningBringsFieldsBack) {
    StatusBar& bar = TheStatusBar();
    bar.SetMessage("Ready");
    // Widths are summed while the fields are still visible, since a narrowed bar reports 0 for
    // panes 2 and up. Pane 0 is left out of the sum.
    int total = 0;
    for (int pane = 1; pane < kStatusPaneCount; ++pane) total += bar.Pane(pane).width;
    // Without a visible field to begin with, the zero widths expected below would prove nothing.
    ASSERT_GT(bar.Pane(4).width, 0);

    bar.SetInsideWidth(total + 29);  // inside - 30 below the total
    EXPECT_EQ(bar.Pane(1).text, "Ready");
    for (int pane = 2; pane < kStatusPaneCount; ++pane) {
        EXPECT_EQ(bar.Pane(pane).width, 0);
        EXPECT_EQ(bar.Pane(pane).text, "");
    }
    // Exactly total + 30 is already wide enough, so the limit is inclusive: one pixel less hid the
    // fields above.
    bar.SetInsideWidth(total + 30);
    EXPECT_EQ(bar.Pane(4).text, " WF = none ");
}

TEST_F(StatusTest, MessagePaneShowsTheFirst127Characters) {
    std::string longMessage(300, 'x');
    TheStatusBar().SetMessage(longMessage.c_str());
    EXPECT_EQ(TheStatusBar().Pane(1).text, std::string(127, 'x'));
    EXPECT_EQ(TheStatusBar().Message(), longMessage) << "the message itself is kept whole";
}

TEST_F(StatusTest, StatusMessagesOnlyWhileStatusOutputIsOn) {
    State().statusOutputOn = false;
    ShowStatusMessage("hidden");
    EXPECT_EQ(TheStatusBar().Message(), "");
    State().statusOutputOn = true;
    ShowStatusMessage("shown");
    EXPECT_EQ(TheStatusBar().Message(), "shown");
}

TEST_F(StatusTest, MessagePostedFromAnotherThreadArrivesAtTheNextPump) {
    std::thread worker([] { PostStatusMessage("rendered 3 layers", 0); });
    // Joining first makes sure the post has happened, so the still empty message shows that the
    // pump delivers it and not the posting thread.
    worker.join();
    EXPECT_EQ(TheStatusBar().Message(), "");
    PumpMessages();
    EXPECT_EQ(TheStatusBar().Message(), "rendered 3 layers");
}

TEST_F(StatusTest, TimersReportElapsedSecondsOrNoStartTime) {
    EXPECT_EQ(ShowElapsedTime(), 0);
    EXPECT_EQ(TheStatusBar().Message(), "No Start Time");
    StartTimer();
    State().clock += 2500;
    // 2500 ms on the clock are reported as 2.5 seconds, both in the return value and in the
    // message.
    EXPECT_DOUBLE_EQ(ShowElapsedTime(), 2.5);
    EXPECT_EQ(TheStatusBar().Message(), "Elapsed time in seconds = 2.5");
    EXPECT_EQ(ShowElapsedProcessTime(), 0) << "TIC alone is no TIC1";
}

TEST_F(StatusTest, BusyCursorNestsAndNeverGoesBelowZero) {
    BusyCursor& cursor = TheBusyCursor();
    cursor.Push();
    cursor.Push();
    cursor.Pop();
    EXPECT_EQ(CurrentShellCursor(), CursorKind::kWait);
    cursor.Pop();
    EXPECT_EQ(CurrentShellCursor(), CursorKind::kArrow);
    // An extra Pop at zero must leave 0, or the next Push would merely bring the count back to
    // zero and show no wait cursor.
    cursor.Pop();
    EXPECT_EQ(cursor.Count(), 0);
    EXPECT_EQ(CurrentShellCursor(), CursorKind::kArrow);
    // SetBusy leaves the count at 1, so 32767 pushes make 32768, which a signed 16-bit count holds
    // as -32768. A negative count shows the arrow.
    cursor.SetBusy();
    for (int i = 0; i < 32767; ++i) cursor.Push();
    EXPECT_EQ(cursor.Count(), -32768) << "the 16-bit count wraps";
    EXPECT_EQ(CurrentShellCursor(), CursorKind::kArrow);
}

// --- the error channel shows through the kit -----------------------------------------

TEST_F(StatusTest, ErrorsShowInTheMessageBoxOfTheirLengthWithABeep) {
    struct Case {
        int detailLength;
        const char* expectedTemplate;
    };
    // The message is "Error reading file" (18) + " " + the detail.
    const Case cases[] = {{101, "MSG_ERROR"}, {102, "MSG_ERROR_BIG"}};
    for (const Case& c : cases) {
        // Transcript and notices are emptied so that each pass finds exactly one entry; beeps are
        // compared with a count taken beforehand instead.
        driver.ClearTranscript();
        State().notices.clear();
        int beeps = State().beeps;
        std::string detail(c.detailLength, 'd');
        SetErrorWithChars(kErrorFileRead, "", detail.c_str());
        ShowError();
        ASSERT_EQ(driver.Transcript().size(), 1u);
        EXPECT_EQ(driver.Transcript()[0].templateName, c.expectedTemplate);
        ASSERT_EQ(State().notices.size(), 1u);
        EXPECT_EQ(State().notices[0], "Error reading file " + detail);
        EXPECT_EQ(State().beeps, beeps + 1);
        EXPECT_FALSE(ErrorPending());
    }
}

TEST_F(StatusTest, ProgramErrorsBelowTheLimitCollectInTheErrorLog) {
    State().programRunning = true;
    // With a limit of 3 and a program running, this first error is below the limit and goes to the
    // log as one line ending in \r\n.
    ErrorLog::SetLimit(3);
    SetErrorWithChars(kErrorFileRead, "a.txt", "");
    ShowError();
    EXPECT_TRUE(ErrorLogWindowMade());
    EXPECT_EQ(ErrorLogText(), "a.txt Error reading file\r\n");
    EXPECT_TRUE(driver.Transcript().empty()) << "no box below the limit";
}

TEST_F(StatusTest, UnscriptedQuestionInBatchIsAnErrorNotAWait) {
    // No answer has been scripted for this question, so the call must come back by itself, with
    // Cancel as its result and an error pending.
    int answer = ShowMsgDialog("MSG_QUESTION_YN", "Delete everything?", 1, 0);
    EXPECT_EQ(answer, kIdCancel);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    // The error names the question, not the box's template.
    EXPECT_STREQ(GetErrorMessage().c_str(), "Delete everything? Incomplete command in batch mode");
}

}  // namespace
}  // namespace uitest
