// The writer of OUTPUT's files: a flush puts the whole output in place, the
// end leaves the file and nothing beside it, a process killed at any point
// of a flush leaves the old file or whole prints, and where the folder
// takes no second copy the file is written in place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "output/commands/redirected_file.h"
#include "support/scoped_home.h"

namespace {

std::vector<std::string> SortedEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t PermissionsOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class RedirectedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        std::filesystem::create_directories(folder);
        ScopedHome::WriteFile(target, "old\r\n");
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    }
    void TearDown() override {
        SetRedirectedFlushHook(nullptr);
        ClearError();
    }
    std::string Temporary(char copy) const { return RedirectedFile::TemporaryName(target, ::getpid(), copy); }
    ScopedHome home;
    const std::string folder = home.Path("out");
    const std::string target = home.Path("out/res.txt");
};

// A staged print reaches the file at the flush, not before; the file keeps
// its mode at every flush; a print may replace the output's end (as an RTF
// document's final brace is); the end leaves the output and no temporary.
TEST_F(RedirectedFileTest, AFlushPutsTheWholeOutputInPlaceAndTheEndLeavesNothingBeside) {
    RedirectedFile writer;
    ASSERT_TRUE(writer.Open(target, false)) << ErrorCode();
    ASSERT_TRUE(writer.Stage("one\r\n", 0));
    EXPECT_EQ(ScopedHome::ReadFile(target), "old\r\n");
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(ScopedHome::ReadFile(target), "one\r\n");
    EXPECT_EQ(PermissionsOf(target), 0640u);
    EXPECT_EQ(SortedEntries(folder), (std::vector<std::string>{std::filesystem::path(Temporary('b')).filename(), "res.txt"}));
    ASSERT_TRUE(writer.Stage("two\r\n}\r\n", writer.End()));
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(ScopedHome::ReadFile(target), "one\r\ntwo\r\n}\r\n");
    ASSERT_TRUE(writer.Stage("three\r\n}\r\n", writer.End() - 3));
    ASSERT_TRUE(writer.Stage("4\r\n", writer.End()));
    EXPECT_EQ(ScopedHome::ReadFile(target), "one\r\ntwo\r\n}\r\n");
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(ScopedHome::ReadFile(target), "one\r\ntwo\r\nthree\r\n}\r\n4\r\n");
    EXPECT_EQ(PermissionsOf(target), 0640u);
    // Both copies stay level: a shorter end after the swap is cut in both.
    ASSERT_TRUE(writer.Stage("5\r\n", 5));
    ASSERT_TRUE(writer.Flush());
    ASSERT_TRUE(writer.Stage("6\r\n", writer.End()));
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(ScopedHome::ReadFile(target), "one\r\n5\r\n6\r\n");
    EXPECT_EQ(PermissionsOf(target), 0640u);
    EXPECT_EQ(SortedEntries(folder), std::vector<std::string>{"res.txt"});
    EXPECT_FALSE(writer.IsOpen());
}

// Kept contents come first; a file whose contents go and that no print
// reached is emptied by the end; another writer of the file is noticed.
TEST_F(RedirectedFileTest, KeptContentsComeFirstAndAnUnreachedFileIsEmptied) {
    RedirectedFile writer;
    ASSERT_TRUE(writer.Open(target, true));
    EXPECT_EQ(writer.End(), 5);
    ASSERT_TRUE(writer.Stage("new\r\n", writer.End()));
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(ScopedHome::ReadFile(target), "old\r\nnew\r\n");
    EXPECT_TRUE(writer.TargetUnchanged());
    ScopedHome::WriteFile(target + ".x", "someone's\r\n");
    std::filesystem::rename(target + ".x", target);
    EXPECT_FALSE(writer.TargetUnchanged());
    ASSERT_TRUE(writer.Finish());
    ASSERT_TRUE(writer.Open(target, false));
    EXPECT_EQ(ScopedHome::ReadFile(target), "someone's\r\n");
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(ScopedHome::ReadFile(target), "");
    EXPECT_EQ(SortedEntries(folder), std::vector<std::string>{"res.txt"});
}

TEST_F(RedirectedFileTest, TargetsThatCannotBeWrittenAreRefused) {
    std::filesystem::create_directories(home.Path("out/folder.txt"));
    ScopedHome::WriteFile(home.Path("out/locked.txt"), "locked\r\n");
    ASSERT_EQ(::chmod(home.Path("out/locked.txt").c_str(), 0444), 0);
    const bool root = ::geteuid() == 0;
    struct Case {
        std::string path;
        bool refused;
    } cases[] = {
        {home.Path("out/folder.txt"), true},
        {home.Path("gone/res.txt"), true},
        {home.Path("out/locked.txt"), !root},  // root writes any file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ClearError();
        RedirectedFile writer;
        EXPECT_EQ(writer.Open(c.path, true), !c.refused);
        if (c.refused) {
            EXPECT_EQ(ErrorCode(), kErrorFileOpen);
        }
        EXPECT_FALSE(std::filesystem::exists(home.Path("gone")));
    }
}

// The hook ends the process at one point of one flush, as a kill there
// would.
RedirectedFlushStep killStep;
int killFlush = 0;
int flushesSeen = 0;
void KillAt(RedirectedFlushStep step) {
    if (step == RedirectedFlushStep::kStaged) ++flushesSeen;
    if (flushesSeen == killFlush && step == killStep) ::_exit(0);
}

std::string NumberedPrints(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "print " + std::to_string(i) + "\r\n";
    return text;
}

// A kill at every point of the first and of a later flush: the file holds
// the old contents or the prints up to a flush, whole; one or two
// temporaries stay, which the next writer of the file removes.
TEST_F(RedirectedFileTest, AKillAtAnyPointOfAFlushLeavesWholePrints) {
    struct Case {
        int flush;
        RedirectedFlushStep step;
        int printsLeft;  // -1: the old file
        size_t temporaries;
    } cases[] = {
        {1, RedirectedFlushStep::kStaged, -1, 1},   {1, RedirectedFlushStep::kPublished, 1, 0},
        {1, RedirectedFlushStep::kLevelled, 1, 1},  {2, RedirectedFlushStep::kStaged, 1, 1},
        {2, RedirectedFlushStep::kLinked, 1, 2},    {2, RedirectedFlushStep::kPublished, 2, 1},
        {2, RedirectedFlushStep::kLevelled, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flush " << c.flush << " step " << static_cast<int>(c.step));
        ScopedHome::WriteFile(target, "old\r\n");
        killFlush = c.flush;
        killStep = c.step;
        flushesSeen = 0;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetRedirectedFlushHook(KillAt);
            RedirectedFile writer;
            if (!writer.Open(target, false)) ::_exit(2);
            for (int i = 1; i <= 3; ++i)
                if (!writer.Stage(NumberedPrints(i).substr(NumberedPrints(i - 1).size()), writer.End()) || !writer.Flush()) ::_exit(2);
            ::_exit(3);  // the kill point was never reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        const std::string left = c.printsLeft < 0 ? "old\r\n" : NumberedPrints(c.printsLeft);
        EXPECT_EQ(ScopedHome::ReadFile(target), left);
        EXPECT_EQ(PermissionsOf(target), 0640u);
        EXPECT_EQ(SortedEntries(folder).size(), 1 + c.temporaries);
        RedirectedFile next;
        ASSERT_TRUE(next.Open(target, true));
        ASSERT_TRUE(next.Stage("next\r\n", next.End()));
        ASSERT_TRUE(next.Finish());
        EXPECT_EQ(ScopedHome::ReadFile(target), left + "next\r\n");
        EXPECT_EQ(SortedEntries(folder), std::vector<std::string>{"res.txt"});
    }
}

// A folder that takes no copy under the staging name, or no second name of
// the file (here a folder holds the name, as a file system without hard
// links refuses one): the prints are written into the file in place,
// whole as long as no kill comes, and the end leaves nothing of its own.
TEST_F(RedirectedFileTest, WithoutASecondCopyTheFileIsWrittenInPlace) {
    struct Case {
        char taken;
        bool keepOld;
        const char* first;  // the file after the first flush
    } cases[] = {
        {'a', false, "one\r\n"},
        {'a', true, "old\r\none\r\n"},
        {'b', false, "one\r\n"},
        {'b', true, "old\r\none\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.taken << " " << c.keepOld);
        ScopedHome::WriteFile(target, "old\r\n");
        std::filesystem::create_directory(Temporary(c.taken));
        RedirectedFile writer;
        ASSERT_TRUE(writer.Open(target, c.keepOld)) << ErrorCode();
        ASSERT_TRUE(writer.Stage("one\r\n", writer.End()));
        ASSERT_TRUE(writer.Flush());
        EXPECT_EQ(ScopedHome::ReadFile(target), c.first);
        EXPECT_TRUE(writer.WritesInPlace());
        ASSERT_TRUE(writer.Stage("two\r\n", writer.End()));
        ASSERT_TRUE(writer.Finish());
        EXPECT_EQ(ScopedHome::ReadFile(target), std::string(c.first) + "two\r\n");
        EXPECT_EQ(PermissionsOf(target), 0640u);
        EXPECT_EQ(SortedEntries(folder).size(), 2u) << "the file and the folder in the way";
        std::filesystem::remove(Temporary(c.taken));
    }
}

}  // namespace
