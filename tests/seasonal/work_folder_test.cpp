// The user's private work folder of the seasonal programs and the runs of
// a program: a time-out or a user break ends the child.
#include "seasonal/work_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/text/current_error.h"
#include "support/scoped_home.h"

namespace {

std::string OwnFolderName(const ScopedHome& home) {
    return home.Path("tmp/ostrel-seasonal-" + std::to_string(::getuid()));
}

TEST(SeasonalWorkFolder, IsMadePrivateAndRefusedWhenALinkOrNotAFolder) {
    ScopedHome home;
    std::string folder;
    ASSERT_TRUE(SeasonalWorkFolder(&folder));
    EXPECT_EQ(folder, OwnFolderName(home));
    struct stat status;
    ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // Opened to others, it is made private again.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    ASSERT_TRUE(SeasonalWorkFolder(&folder));
    ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // A link put in its place (to a folder of someone else's choosing) and
    // a plain file are refused.
    ASSERT_EQ(::rmdir(folder.c_str()), 0);
    ASSERT_EQ(::symlink(home.Home().c_str(), folder.c_str()), 0);
    EXPECT_FALSE(SeasonalWorkFolder(&folder));
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find("is not a private folder of the user"), std::string::npos);
    ClearError();
    ASSERT_EQ(::unlink(folder.c_str()), 0);
    ScopedHome::WriteFile(folder, "x");
    EXPECT_FALSE(SeasonalWorkFolder(&folder));
    ClearError();
}

TEST(SeasonalWorkFolder, RefusesQuotesAndLineEndsInQuotedTexts) {
    const struct {
        const char* text;
        bool safe;
    } kCases[] = {{"/tmp/plain folder", true}, {"/tmp/it's", false}, {"a \"title\"", false}, {"two\nlines", false},
                  {"cr\r", false}};
    for (const auto& row : kCases) {
        EXPECT_EQ(CheckQuotedText(row.text, "The path"), row.safe) << row.text;
        EXPECT_EQ(ErrorPending(), !row.safe) << row.text;
        if (!row.safe) {
            EXPECT_NE(std::string(GetErrorMessage().c_str()).find(row.text), std::string::npos);
        }
        ClearError();
    }
}

// A child that would leave a mark after a second: a mark means it was left
// running.
bool MarkAppears(const std::string& mark) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return ::access(mark.c_str(), F_OK) == 0;
}

TEST(RunSeasonalProgram, TimeOutAndUserBreakEndTheChild) {
    ScopedHome home;
    const std::string mark = home.Path("mark");
    const std::vector<std::string> words = {"/bin/sh", "-c", "sleep 1; touch " + mark};
    bool timedOut = false;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunSeasonalProgram(words, home.Root(), std::string(), std::string(), 300, &timedOut));
    EXPECT_TRUE(timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_FALSE(MarkAppears(mark));

    RaiseUserBreak();
    EXPECT_TRUE(RunSeasonalProgram(words, home.Root(), std::string(), std::string(), 0, &timedOut));
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(ErrorCode(), kErrorUserBreak);
    ClearError();
    EXPECT_FALSE(MarkAppears(mark));

    // A child that ends in time runs to its end, with standard input from
    // the file and its output in the log.
    ScopedHome::WriteFile(home.Path("in"), "hello\n");
    const std::vector<std::string> copy = {"/bin/sh", "-c", "cat; echo done >&2"};
    EXPECT_TRUE(RunSeasonalProgram(copy, home.Root(), home.Path("in"), home.Path("log"), 5000, &timedOut));
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(ScopedHome::ReadFile(home.Path("log")), "hello\ndone\n");
    // A program that is not there does not start.
    EXPECT_FALSE(RunSeasonalProgram({home.Path("none")}, home.Root(), std::string(), std::string(), 0, &timedOut));
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
