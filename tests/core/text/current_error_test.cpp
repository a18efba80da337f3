// The error channel: composition, display, scopes, math errors and the user
// break.
#include "core/text/current_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/numbers/checked_math.h"
#include "core/numbers/na.h"
#include "core/text/error_display.h"
#include "core/text/program_executor_access.h"
#include "platform/event_queue.h"
#include "support/scoped_hook.h"

namespace {

// Drives the error channel and reads back what it composed, showed, logged or beeped. A test sets
// an error with SetError or SetErrorWithChars, may add a context, then either composes the text
// with GetErrorMessage or lets ShowError deliver it. The hooks registered by the fixture capture
// nothing, so they write to the global record here, which SetUp empties. The error belongs to the
// whole process unless a thread opens a scope of its own, so the fixture clears it before and
// after a test.
struct ShownMessages {
    std::vector<std::string> dialogs;
    std::vector<std::string> templates;
    std::vector<std::string> logLines;
    int beeps = 0;
};
ShownMessages shown;
// Read by the IsProgramRunning hook at the time of the call, so a test can switch it on after
// SetUp has registered the hook.
bool programRunning = false;

class ErrorChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        shown = ShownMessages{};
        programRunning = false;
        ErrorDisplay display;
        display.ShowMessageDialog = [](void*, const char* templateName, const char* text) {
            shown.templates.push_back(templateName);
            shown.dialogs.push_back(text);
        };
        display.ShowOutOfMemoryMessage = [](void*, const char* text) {
            shown.templates.push_back("(out of memory)");
            shown.dialogs.push_back(text);
        };
        display.AppendToErrorLog = [](const char* text) { shown.logLines.push_back(text); };
        display.Beep = [] { ++shown.beeps; };
        display_.emplace(display);
        ProgramExecutorAccess state;
        state.IsProgramRunning = [] { return programRunning; };
        state_.emplace(state);
        ErrorLog::Reset();
        // With a limit of 1 the first program error already reaches a dialog. TearDown puts the
        // same limit back, so a test that raises it does not affect later ones.
        ErrorLog::SetLimit(1);
    }
    // The hooks are released in the reverse order of their registration, and before the log is
    // reset.
    void TearDown() override {
        ClearError();
        state_.reset();
        display_.reset();
        ErrorLog::Reset();
        ErrorLog::SetLimit(1);
    }
    // Held in an optional so that the hook lives from SetUp to TearDown; a local in SetUp would be
    // undone before the test body runs.
    std::optional<ScopedHook<RegisterErrorDisplay, GetErrorDisplay>> display_;
    std::optional<ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess>> state_;
};

// The parts join as subject, text of the code, detail, then the context in quotes. Empty parts add
// no blank: 216 without a subject starts with its own text. Code 998 falls back to its number only
// when no subject is given, and 999 stays empty even with one.
TEST_F(ErrorChannelTest, ComposesSubjectDetailAndContext) {
    struct Case {
        int code;
        const char* subject;
        const char* detail;
        const char* context;
        const char* expected;
    };
    const Case cases[] = {
        {6, "X", "", "", "X is not defined"},
        {6, "X", "", "EQ1", "X is not defined in \"EQ1\""},
        {216, "", "in F(1,2,3)", "", "Too many arguments in F(1,2,3)"},
        {512, "", "", "", "Internal Error 512"},
        {200, "", "bad slot", "", "Internal Error 200 bad slot"},
        {68, "ARCSIN", "", "", "ARCSIN  function given an out of range argument"},
        {998, "", "", "", "Error 998"},
        // A message that is all subject has no blank after it.
        {998, "\"2099\" is out of range", "", "E1", "\"2099\" is out of range in \"E1\""},
        {10001, "", "", "", "Error 10001"},
        {999, "X", "", "", ""},
    };
    for (const Case& c : cases) {
        ClearError();
        SetErrorWithChars(c.code, c.subject, c.detail);
        CurrentError().context.AssignFromChars(c.context);
        EXPECT_STREQ(GetErrorMessage().c_str(), c.expected) << c.code;
    }
}

// A command line of millions of characters is shown as far as a typed
// line goes (4000 characters), then "...".
TEST_F(ErrorChannelTest, AVeryLongContextIsCut) {
    // 1,000,012 characters: 11 before the run of X, a million X and the closing quote.
    const std::string line = "ALPHA S = \"" + std::string(1000000, 'X') + "\"";
    // 4000 is the longest context kept whole. The full line is cut after 3989 of its X, so its own
    // closing quote is lost and the dots follow an X.
    for (const size_t length : {size_t(4000), line.size()}) {
        ClearError();
        SetError(14);
        CurrentError().context.AssignFromBytes(line.data(), static_cast<int>(length));
        const std::string shown = GetErrorMessage().c_str();
        const std::string whole = "Syntax error in \"" + line.substr(0, length) + "\"";
        if (length <= 4000) EXPECT_EQ(shown, whole);
        else EXPECT_EQ(shown, "Syntax error in \"" + line.substr(0, 4000) + "...\"");
    }
}

TEST_F(ErrorChannelTest, ComposingTwiceGivesTheSameText) {
    SetError(512);
    // Copied into a vstring of its own, so the second call cannot change the text it is compared
    // with.
    vstring first(GetErrorMessage());
    EXPECT_STREQ(GetErrorMessage().c_str(), first.c_str());
    // The number in "Internal Error 512" is added while composing; storing it in the detail would
    // make it appear again on the second call.
    EXPECT_TRUE(CurrentError().detail.IsEmpty());
}

// Code 999 composes to an empty text, so there is nothing to show, yet ShowError still consumes
// the error as it does for a visible one.
TEST_F(ErrorChannelTest, SilentCodeShowsNothingButClears) {
    SetError(999);
    ShowError();
    EXPECT_TRUE(shown.dialogs.empty());
    EXPECT_EQ(shown.beeps, 0);
    EXPECT_FALSE(ErrorPending());
}

// " is not defined" adds 15 characters, so the two messages are 16 and 145 long. The switch of
// template lies between them; the test does not pin the exact length.
TEST_F(ErrorChannelTest, ShowErrorPicksTheTemplateByLengthAndBeeps) {
    SetErrorWithChars(6, "X", "");
    ShowError();
    // The temporary string dies at the end of this statement, so the error needs its own copy of
    // the subject before ShowError runs.
    SetErrorWithChars(6, std::string(130, 'Y').c_str(), "");
    ShowError();
    ASSERT_EQ(shown.templates.size(), 2u);
    EXPECT_EQ(shown.templates[0], "MSG_ERROR");
    EXPECT_EQ(shown.templates[1], "MSG_ERROR_BIG");
    EXPECT_EQ(shown.beeps, 2);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(ErrorChannelTest, ProgramErrorsGoToTheLogUntilTheLimit) {
    programRunning = true;
    ErrorLog::SetLimit(3);
    for (int i = 0; i < 4; ++i) {
        SetErrorWithChars(6, "X", "");
        ShowError();
    }
    // An error that gets a dialog is logged as well, so four errors give four lines but two
    // dialogs.
    EXPECT_EQ(shown.logLines.size(), 4u);
    EXPECT_EQ(shown.logLines[0], "X is not defined\r\n");
    // The first two only reach the log; the third is shown, and every one
    // after it.
    EXPECT_EQ(shown.dialogs.size(), 2u);
}

// Under a limit of 5 an ordinary first error would stay in the log; code 4 gets its dialog at
// once.
TEST_F(ErrorChannelTest, AlwaysShownCodesBypassTheLog) {
    programRunning = true;
    ErrorLog::SetLimit(5);
    SetError(4);
    ShowError();
    EXPECT_EQ(shown.dialogs.size(), 1u);
}

// "Out of memory" goes to its own hook, composed as other messages are but
// with nothing copied into the log (each would take memory).
TEST_F(ErrorChannelTest, OutOfMemoryHasAHookOfItsOwn) {
    programRunning = true;
    ErrorLog::SetLimit(5);
    SetErrorWithChars(kErrorOutOfMemory, "M", "- Alloc failure");
    CurrentError().context.AssignFromChars("MATRIX(9,9) M");
    ShowError();
    ASSERT_EQ(shown.dialogs.size(), 1u);
    EXPECT_EQ(shown.templates[0], "(out of memory)");
    EXPECT_EQ(shown.dialogs[0], "M Out of memory - Alloc failure in \"MATRIX(9,9) M\"");
    EXPECT_TRUE(shown.logLines.empty());
    // The error still counts towards the limit although no line was written for it.
    EXPECT_EQ(ErrorLog::Count(), 1);
    EXPECT_FALSE(ErrorPending());
}

// While the freeze code is set, both setters leave the error alone, so the codes 6 and 14 are
// dropped rather than queued.
TEST_F(ErrorChannelTest, FreezeCodeHoldsUntilCleared) {
    SetError(kErrorFreeze);
    SetError(6);
    SetErrorWithChars(14, "A", "B");
    EXPECT_EQ(ErrorCode(), kErrorFreeze);
    ClearError();
    SetError(6);
    EXPECT_EQ(ErrorCode(), 6);
}

TEST_F(ErrorChannelTest, ClearExceptBreakKeepsTheBreak) {
    SetError(1);
    ClearErrorExceptBreak();
    EXPECT_EQ(ErrorCode(), 1);
    SetError(6);
    ClearErrorExceptBreak();
    EXPECT_EQ(ErrorCode(), 0);
}

// Construction takes the current error away and leaves none pending. The destructor restores code,
// subject, detail and context together, overwriting the 14 raised inside the scope.
TEST_F(ErrorChannelTest, SavedErrorPutsTheErrorBack) {
    SetErrorWithChars(6, "X", "d");
    CurrentError().context.AssignFromChars("ctx");
    {
        SavedError saved;
        EXPECT_FALSE(ErrorPending());
        SetError(14);
    }
    EXPECT_STREQ(GetErrorMessage().c_str(), "X is not defined d in \"ctx\"");
}

// Capture moves the current error into the collector and clears it; the merged result is raised
// when the scope ends. Equal codes keep the code and trade their differing subjects for "More than
// one", while 68 followed by 64 becomes 65 without a subject.
TEST_F(ErrorChannelTest, DeferredErrorMergesCapturedCodes) {
    {
        DeferredError deferred;
        SetErrorWithChars(68, "ARCSIN", "");
        deferred.Capture();
        EXPECT_FALSE(ErrorPending());
        SetErrorWithChars(68, "ARCCOS", "");
        deferred.Capture();
    }
    EXPECT_EQ(ErrorCode(), 68);
    EXPECT_STREQ(CurrentError().subject.c_str(), "More than one");
    ClearError();
    {
        DeferredError deferred;
        SetErrorWithChars(68, "ARCSIN", "");
        deferred.Capture();
        SetErrorWithChars(64, "", "");
        deferred.Capture();
    }
    EXPECT_EQ(ErrorCode(), 65);
    EXPECT_TRUE(CurrentError().subject.IsEmpty());
}

TEST_F(ErrorChannelTest, ErrorCodeTravelsInTheNAPayload) {
    // The code is stored above the low 29 bits of the NA pattern, so a missing value can carry the
    // reason for it. SetErrorFromNA takes 1055 back out.
    uint64_t bits = kNABits | (static_cast<uint64_t>(1055) << 29);
    double carrier;
    std::memcpy(&carrier, &bits, sizeof carrier);
    SetErrorFromNA(carrier);
    EXPECT_EQ(ErrorCode(), 1055);
}

TEST_F(ErrorChannelTest, MathErrorsGiveNAAndTheirCodes) {
    struct Case {
        // Lambdas without captures convert to a plain function pointer, which lets the different
        // calls share one table.
        double (*call)();
        int code;
        const char* subject;
    };
    const Case cases[] = {
        {[] { return CheckedLog(-1); }, 64, ""},
        {[] { return CheckedLog(0); }, 64, ""},
        {[] { return CheckedSqrt(-4); }, 67, ""},
        {[] { return CheckedPow(-8, 0.5); }, 471, ""},
        {[] { return CheckedAsin(2); }, 68, "ARCSIN"},
        {[] { return CheckedAcos(-3); }, 68, "ARCCOS"},
        {[] { return CheckedExp(1000); }, 60, ""},
        {[] { return CheckedLog(NA); }, 0, ""},
    };
    // An NA argument gives NA back with code 0: a missing input is passed on, not reported as a
    // new error.
    for (const Case& c : cases) {
        ClearError();
        double value = c.call();
        EXPECT_TRUE(IsNA(value));
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject);
    }
    ClearError();
    // Underflow is no error: exp(-1000) is too small for a double and becomes 0, while exp(1000)
    // overflows and raises 60.
    EXPECT_EQ(CheckedExp(-1000), 0.0);
    EXPECT_FALSE(ErrorPending());
    // A negative base is accepted with a whole exponent; with 0.5 there is no real result and the
    // table expects 471.
    EXPECT_DOUBLE_EQ(CheckedPow(-8, 3), -512);
}

// Posting the key merely queues it, so the code is still 0 until PumpMessages reads the queue and
// returns the break.
TEST_F(ErrorChannelTest, EscapeBreaksAtTheNextPump) {
    platform::PostEvent({platform::kMsgKeyDown, platform::kKeyEscape, 0});
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(PumpMessages(), kErrorUserBreak);
}

// A break noted under the hold is raised by the end of its scope, not by the pump. In the second
// half the key is not Escape, so the end of the hold must leave the error 6 as it is.
TEST_F(ErrorChannelTest, BreakDuringAHoldWaitsForItsEnd) {
    {
        HoldBreaks hold;
        platform::NoteInterrupt();
        EXPECT_EQ(PumpMessages(), 0);
    }
    EXPECT_EQ(ErrorCode(), kErrorUserBreak);
    ClearError();
    {
        HoldBreaks hold;
        platform::PostEvent({platform::kMsgKeyDown, platform::kKeyF1, 0});
        PumpMessages();
        SetError(6);
    }
    EXPECT_EQ(ErrorCode(), 6);
}

// A result of 1 means the message is swallowed. For a press outside the client area wParam
// decides: on the close box it is swallowed, with 2 it passes.
TEST_F(ErrorChannelTest, PumpFiltersInputAndDispatchesTheRest) {
    struct Case {
        unsigned message;
        unsigned long wParam;
        int swallowed;
    };
    const Case cases[] = {
        {platform::kMsgPaint, 0, 0},        {platform::kMsgTimer, 0, 0},
        {0x201, 0, 1},                      {0x202, 0, 0},
        {0x2A3, 0, 0},                      {platform::kMsgCommand, 0, 1},
        {platform::kMsgNonClientLeftButtonDown, platform::kHitClose, 1},
        {platform::kMsgNonClientLeftButtonDown, 2, 0},
        {0x8001, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FilterBreakMessage(c.message, c.wParam), c.swallowed) << std::hex << c.message;
}

TEST_F(ErrorChannelTest, OnlyAThreadWithAScopeOfItsOwnKeepsItsErrorsApart) {
    SetError(kErrorSyntax);
    // Joined at once, so the two threads do not touch the shared error at the same time.
    std::thread([] {
        // A thread without a scope sees and changes the process's error.
        EXPECT_EQ(ErrorCode(), kErrorSyntax);
        {
            ThreadErrorScope own;
            EXPECT_FALSE(ErrorPending());
            SetError(kErrorNearSingular);
            {
                // A nested scope starts empty too, and its end uncovers the error of the scope
                // around it.
                ThreadErrorScope inner;
                EXPECT_FALSE(ErrorPending());
            }
            EXPECT_EQ(ErrorCode(), kErrorNearSingular);
        }
        EXPECT_EQ(ErrorCode(), kErrorSyntax);
        // Outside its scope the thread clears the process's error, which the main thread sees
        // after the join.
        ClearError();
    }).join();
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
