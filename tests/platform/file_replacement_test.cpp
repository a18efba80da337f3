// The replacement of a file: the temporary is the replacement's own file,
// the new file keeps the old one's mode and the link that led to it, the
// backup is made without the file's name or the backup's ever lacking a
// file (also when the process dies on the way), and stale temporaries of
// dead processes go.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::FileReplacement;

class FileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ostrel-replace-test-XXXXXX";
        folder_ = ::mkdtemp(pattern);
    }
    void TearDown() override {
        platform::SetReplacementStepHook(nullptr);
        fs::remove_all(folder_);
    }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static mode_t ModeOf(const std::string& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
    // Replaces path with text through a FileReplacement.
    static bool Replace(const std::string& path, const std::string& text, const std::string& backup = "") {
        FileReplacement replacement;
        if (!replacement.Begin(path)) return false;
        if (::write(replacement.Descriptor(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return false;
        return replacement.Commit(backup);
    }
    // The names in the folder that are temporaries of name.
    std::vector<std::string> TemporariesOf(const std::string& name) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string file = entry.path().filename().string();
            if (file.rfind("." + name + ".tmp-", 0) == 0) found.push_back(file);
        }
        return found;
    }
    // A process number that no process has any more: a child that has
    // ended and been reaped.
    static pid_t DeadProcess() {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    std::string folder_;
};

TEST_F(FileReplacementTest, TheTemporaryIsCreatedPrivateBesideTheFileAndNeverLeftBehind) {
    const std::string path = PathOf("w.wf1");
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(path));
    const std::string temporary = replacement.TemporaryPath();
    EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(folder_));
    EXPECT_EQ(fs::path(temporary).filename().string().rfind(".w.wf1.tmp-" + std::to_string(::getpid()) + "-", 0), 0u);
    EXPECT_EQ(ModeOf(temporary), 0600u);
    FileReplacement second;
    ASSERT_TRUE(second.Begin(path));
    EXPECT_NE(second.TemporaryPath(), temporary);
    replacement.Discard();
    second.Discard();
    EXPECT_TRUE(TemporariesOf("w.wf1").empty());
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileReplacementTest, TheNewFileKeepsTheOldModeOwnerAndGroupAndANewOneFollowsTheUmask) {
    const std::string kept = PathOf("private.txt");
    Write(kept, "old");
    ::chmod(kept.c_str(), 0600);
    ASSERT_TRUE(Replace(kept, "new"));
    EXPECT_EQ(Read(kept), "new");
    EXPECT_EQ(ModeOf(kept), 0600u);
    ::chmod(kept.c_str(), 0640);
    ASSERT_TRUE(Replace(kept, "newer"));
    EXPECT_EQ(ModeOf(kept), 0640u);

    // Owner and group go with the file where the process may give them
    // (as root: any; else only a group the writer belongs to).
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(kept.c_str(), 1234, 5678), 0);
        ASSERT_TRUE(Replace(kept, "someone else's"));
        struct stat info {};
        ::stat(kept.c_str(), &info);
        EXPECT_EQ(info.st_uid, 1234u);
        EXPECT_EQ(info.st_gid, 5678u);
        EXPECT_EQ(ModeOf(kept), 0640u);
    }

    const mode_t mask = ::umask(027);
    const std::string fresh = PathOf("fresh.txt");
    const bool made = Replace(fresh, "x");
    ::umask(mask);
    ASSERT_TRUE(made);
    EXPECT_EQ(ModeOf(fresh), 0640u);
}

TEST_F(FileReplacementTest, ASaveThroughALinkWritesItsTargetAndKeepsTheLink) {
    fs::create_directory(PathOf("data"));
    const std::string target = PathOf("data/real.wf1");
    Write(target, "old");
    ::chmod(target.c_str(), 0600);
    // A relative link, and a link to that link.
    fs::create_symlink("data/real.wf1", PathOf("w.wf1"));
    fs::create_symlink("w.wf1", PathOf("ww.wf1"));
    ASSERT_TRUE(Replace(PathOf("ww.wf1"), "new", PathOf("data/real.~f1")));
    EXPECT_TRUE(fs::is_symlink(PathOf("w.wf1")));
    EXPECT_TRUE(fs::is_symlink(PathOf("ww.wf1")));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(Read(PathOf("data/real.~f1")), "old");
    EXPECT_TRUE(TemporariesOf("real.wf1").empty());

    // A dangling link names the file that the write creates.
    fs::create_symlink("data/later.wf1", PathOf("later.wf1"));
    ASSERT_TRUE(Replace(PathOf("later.wf1"), "made"));
    EXPECT_EQ(Read(PathOf("data/later.wf1")), "made");
    // A loop of links has no file to write.
    fs::create_symlink("loop2", PathOf("loop1"));
    fs::create_symlink("loop1", PathOf("loop2"));
    FileReplacement loop;
    EXPECT_FALSE(loop.Begin(PathOf("loop1")));
}

TEST_F(FileReplacementTest, ATemporaryThatIsNoLongerItsOwnFileIsNotPutInPlace) {
    const std::string path = PathOf("w.wf1");
    const std::string victim = PathOf("victim");
    Write(path, "old");
    Write(victim, "precious");
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(path));
    // Someone swaps a link in at the temporary's name while it is written.
    ::unlink(replacement.TemporaryPath().c_str());
    fs::create_symlink(victim, replacement.TemporaryPath());
    ASSERT_EQ(::write(replacement.Descriptor(), "new", 3), 3);
    EXPECT_FALSE(replacement.Commit());
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(path));
}

TEST_F(FileReplacementTest, AKillAfterTheBackupLeavesTheOldFileUnderItsNameAndTheNextSaveSweepsUp) {
    const std::string path = PathOf("w.wf1");
    const std::string backup = PathOf("w.~f1");
    Write(path, "old contents");
    Write(backup, "older backup");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies at the worst instant: the backup made, the new
        // file written but not yet renamed.
        platform::SetReplacementStepHook([](platform::ReplacementStep step) {
            if (step == platform::ReplacementStep::kBackupMade) ::_exit(0);
        });
        Replace(path, "new contents", backup);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the hook did not stop the save";
    EXPECT_EQ(Read(path), "old contents");
    EXPECT_EQ(Read(backup), "old contents");
    const std::vector<std::string> left = TemporariesOf("w.wf1");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Read(PathOf(left[0])), "new contents");

    // Temporaries of a live process stay (this one's own, in the form of
    // earlier versions too); those of dead processes go, links among them
    // removed without touching what they point at.
    const std::string live = PathOf(".w.wf1.tmp-" + std::to_string(::getpid()));
    Write(live, "in progress");
    const std::string deadLink = PathOf(".w.wf1.tmp-" + std::to_string(DeadProcess()));
    fs::create_symlink(path, deadLink);
    const std::string other = PathOf(".other.wf1.tmp-" + std::to_string(DeadProcess()) + "-abcdef");
    Write(other, "someone else's");
    ASSERT_TRUE(Replace(path, "next"));
    EXPECT_EQ(Read(path), "next");
    EXPECT_FALSE(fs::exists(PathOf(left[0])));
    EXPECT_FALSE(fs::is_symlink(deadLink));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
}

// Neither the file's name nor the backup's is ever without a file: the
// kernel reports every removal of a name from the folder, and a save with a
// backup over an earlier backup removes neither (each takes its new file by
// a rename over the old one).
TEST_F(FileReplacementTest, NeitherTheFileNorItsBackupIsEverMissingDuringASave) {
    const std::string path = PathOf("w.wf1");
    const std::string backup = PathOf("w.~f1");
    Write(path, "first");
    ASSERT_TRUE(Replace(path, "second", backup));
    ASSERT_EQ(Read(backup), "first");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder_.c_str(), IN_DELETE | IN_MOVED_FROM), 0);
    ASSERT_TRUE(Replace(path, "third", backup));
    std::vector<std::string> removed;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len) removed.push_back(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    for (const std::string& name : removed) {
        EXPECT_NE(name, "w.wf1");
        EXPECT_NE(name, "w.~f1");
    }
    EXPECT_EQ(Read(path), "third");
    EXPECT_EQ(Read(backup), "second");
    // A backup saved again is its own backup name: it is replaced, and no
    // second name of it is left beside it.
    ASSERT_TRUE(Replace(backup, "saved from the backup", backup));
    EXPECT_EQ(Read(backup), "saved from the backup");
    EXPECT_TRUE(TemporariesOf("w.~f1").empty());
}

// A save that dies while its backup is staged leaves the earlier backup
// under the backup name; the next backup sweeps the staged one away.
TEST_F(FileReplacementTest, AKillWhileTheBackupIsReplacedLeavesTheEarlierBackup) {
    const std::string path = PathOf("w.wf1");
    const std::string backup = PathOf("w.~f1");
    Write(path, "old contents");
    Write(backup, "older backup");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::SetReplacementStepHook([](platform::ReplacementStep step) {
            if (step == platform::ReplacementStep::kBackupStaged) ::_exit(0);
        });
        Replace(path, "new contents", backup);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the save did not stage its backup";
    EXPECT_EQ(Read(path), "old contents");
    EXPECT_EQ(Read(backup), "older backup");
    EXPECT_EQ(TemporariesOf("w.~f1").size(), 1u);
    ASSERT_TRUE(Replace(path, "new contents", backup));
    EXPECT_EQ(Read(backup), "old contents");
    EXPECT_TRUE(TemporariesOf("w.~f1").empty());
    EXPECT_TRUE(TemporariesOf("w.wf1").empty());
}

}  // namespace
