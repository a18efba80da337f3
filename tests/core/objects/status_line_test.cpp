// The status line: texts reach the window framework's status bar unless a
// silence lives, and silences nest.
#include "core/objects/program_objects_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scoped_hook.h"

namespace {

// Catches status texts through a registered hook and checks which of them arrive while
// StatusLineSilence objects live. WriteStatusLine and ShowStatusText are both held back until the
// outermost silence ends. The list is static and outlives a test, so it has to be cleared before
// the first write.
std::vector<std::string>& Shown() {
    static std::vector<std::string> lines;
    return lines;
}

ObjectWindowAccess Recording() {
    ObjectWindowAccess windows;
    windows.SetStatusMessage = [](const char* text) { Shown().push_back(text); };
    return windows;
}

TEST(StatusLineTest, SilencesNestAndTheLineSpeaksAgainWhenTheOuterOneEnds) {
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> windows(Recording());
    Shown().clear();
    WriteStatusLine("before");
    {
        StatusLineSilence outer;
        WriteStatusLine("outer");
        {
            StatusLineSilence inner;
            ShowStatusText("inner");
        }
        // The inner silence is gone but the outer one still lives, so this text is dropped too.
        ShowStatusText("after inner");
    }
    ShowStatusText("after");
    // An empty text is passed on like any other.
    WriteStatusLine("");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"before", "after", ""}));
}

}  // namespace
