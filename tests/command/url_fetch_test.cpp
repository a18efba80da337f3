// Downloads of URL files: the local name made safe, the file in a fresh
// folder that never replaces an existing file, failures reported with the
// transfer's message, and everything removed afterwards. A one-shot HTTP
// server on the loopback interface, started by the test, stands in for a
// web server.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command/commands/url_fetch.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "platform/event_queue.h"
#include "support/one_shot_server.h"

namespace {

// A scratch folder of the test, removed with what it holds.
class ScratchFolder {
public:
    // mkdtemp fills in the X's of the array it is given and returns a pointer to that same array.
    // The pattern therefore has to be a writable local, and path_ copies the text before the array
    // goes out of scope.
    ScratchFolder() {
        char pattern[] = "/tmp/ostrel-url-test-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    // The single quotes keep the path one word for the shell. The result is dropped, so a removal
    // that fails does not fail the test.
    ~ScratchFolder() {
        std::string command = "rm -rf '" + path_ + "'";
        (void)std::system(command.c_str());
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Binary mode compares the bytes as they are stored. A file that cannot be opened reads as an
// empty string, the same as an empty file, so callers compare with text that is not empty.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// stat succeeds for folders as well as files, which the check for the download's own folder
// depends on.
bool Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The pending error outlives a single test, so it is cleared on both sides: a code left by one
// test cannot satisfy or disturb the checks of the next.
class UrlFetchTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(UrlFetchTest, LocalNamesAreMadeSafe) {
    struct Case {
        const char* url;
        const char* name;  // null: error 9850
    };
    // The name is what follows the last slash or backslash, with each character a file name should
    // not hold turned into an underscore. In the second row the five characters " < > | * become
    // five underscores. A question mark does not cut the name off: a?b:c.csv gives a_b_c.csv. An
    // empty name, "." and ".." are refused, since they name no file.
    const Case cases[] = {
        {"http://host/dir/data.csv", "data.csv"},
        {"http://host/dir/a\"b<c>d|e*f.txt", "a_b_c_d_e_f.txt"},
        {"http://host/dir\\back\\file.wf1", "file.wf1"},
        {"http://host/dir/a?b:c.csv", "a_b_c.csv"},
        {"http://host/dir/", nullptr},
        {"http://host/dir/.", nullptr},
        {"http://host/dir/..", nullptr},
        {"http://host", "host"},
    };
    for (const Case& row : cases) {
        // Cleared for each row, so that the code left by one refused URL cannot pass for the error
        // of the next.
        ClearError();
        std::string name;
        const bool ok = UrlLocalFileName(row.url, &name);
        if (row.name) {
            EXPECT_TRUE(ok) << row.url;
            EXPECT_EQ(name, row.name) << row.url;
        } else {
            EXPECT_FALSE(ok) << row.url;
            EXPECT_EQ(CurrentError().code, kErrorUrlFileName) << row.url;
        }
    }
}

TEST_F(UrlFetchTest, ServedFileArrivesAndGoesWithItsHolder) {
    ScratchFolder scratch;
    OneShotServer server("200 OK", "1,2\n3,4\n");
    // Declared outside the block because the path is needed after the holder that reported it is
    // gone.
    std::string path;
    {
        // The holder lives for this block alone. Its destructor at the closing brace is what
        // removes the file and its folder, so the checks after the block look at the disk once
        // that has run.
        DownloadedUrlFile file;
        ASSERT_TRUE(file.Fetch(server.Url("/files/table.csv"), scratch.Path())) << CurrentError().code;
        path = file.Path();
        EXPECT_EQ(path.substr(path.rfind('/') + 1), "table.csv");
        // A zero result means that the path begins with the scratch folder's path.
        EXPECT_EQ(path.compare(0, scratch.Path().size(), scratch.Path()), 0);
        EXPECT_EQ(ReadWhole(path), "1,2\n3,4\n");
    }
    EXPECT_FALSE(Exists(path));
    // The text before the last slash is the folder holding the file. The scratch folder still
    // exists here, so this also fails if the file was put straight into it and not into a folder
    // of its own.
    EXPECT_FALSE(Exists(path.substr(0, path.rfind('/'))));
}

TEST_F(UrlFetchTest, AnExistingFileOfTheNameIsNeverTouched) {
    ScratchFolder scratch;
    // This file has the same name as the download and lies directly in the folder handed to Fetch,
    // where a careless download would overwrite it.
    const std::string kept = scratch.Path() + "/data.txt";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything is fetched.
    std::ofstream(kept) << "mine";
    const std::string source = scratch.Path() + "/source";
    ::mkdir(source.c_str(), 0700);
    std::ofstream(source + "/data.txt") << "downloaded";
    // Both holders stay alive together, so the second download meets the first one's file still on
    // disk and has to find another place for the same name.
    DownloadedUrlFile first, second;
    ASSERT_TRUE(first.Fetch("file://" + source + "/data.txt", scratch.Path()));
    ASSERT_TRUE(second.Fetch("file://" + source + "/data.txt", scratch.Path()));
    EXPECT_NE(first.Path(), kept);
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_EQ(ReadWhole(first.Path()), "downloaded");
    EXPECT_EQ(ReadWhole(second.Path()), "downloaded");
    EXPECT_EQ(ReadWhole(kept), "mine");
}

TEST_F(UrlFetchTest, FailuresReportTheTransferAndLeaveNothing) {
    ScratchFolder scratch;
    // The reply carries a body as well as the 404 status, so the failure has to come from the
    // status and not from a lack of data.
    OneShotServer server("404 Not Found", "no such file");
    DownloadedUrlFile file;
    EXPECT_FALSE(file.Fetch(server.Url("/missing.csv"), scratch.Path()));
    EXPECT_EQ(CurrentError().code, kErrorDatasetLibrary);
    // The subject carries the transfer's message; its wording is left open here, it just must not
    // be empty.
    EXPECT_NE(CurrentError().subject.c_str()[0], '\0');
    EXPECT_TRUE(file.Path().empty());
    ClearError();
    // The same holder is used again after a failure, this time with a file URL whose source does
    // not exist.
    EXPECT_FALSE(file.Fetch("file://" + scratch.Path() + "/absent.txt", scratch.Path()));
    EXPECT_EQ(CurrentError().code, kErrorDatasetLibrary);
    ClearError();
    // Only the leftovers of the test's own files may remain.
    const std::string command = "test -z \"$(ls -A '" + scratch.Path() + "')\"";
    // ls -A lists everything except "." and "..", so its output is empty just when the folder is.
    // The shell then exits with 0, and that is what system returns.
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// Short limits for the servers that misbehave, put back afterwards.
class DownloadLimitTest : public UrlFetchTest {
protected:
    void SetUp() override {
        UrlFetchTest::SetUp();
        // The old values are read before the first one is changed and pushed in the order of
        // kKeys, because TearDown pairs the two lists by index.
        for (int key : kKeys) saved_.push_back(GetProgramSettings().Option(key));
        GetProgramSettings().SetOption(kKeyDownloadConnectSeconds, 2);
        // The stall limit of 1 second is shorter than the total of 3, so a silent server runs into
        // the stall limit first and the two cases can be told apart by their messages.
        GetProgramSettings().SetOption(kKeyDownloadStallSeconds, 1);
        GetProgramSettings().SetOption(kKeyDownloadMaxMegabytes, 1);
        GetProgramSettings().SetOption(kKeyDownloadTotalSeconds, 3);
    }
    void TearDown() override {
        for (size_t k = 0; k < saved_.size(); ++k) GetProgramSettings().SetOption(kKeys[k], saved_[k]);
        UrlFetchTest::TearDown();
    }
    static constexpr int kKeys[] = {kKeyDownloadConnectSeconds, kKeyDownloadStallSeconds, kKeyDownloadMaxMegabytes,
                                    kKeyDownloadTotalSeconds};
    std::vector<int> saved_;
};

TEST_F(DownloadLimitTest, ServersThatNeverAnswerStallTrickleSendTooMuchOrTakeTooLongAreGivenUp) {
    struct Case {
        MisbehavingServer::Kind kind;
        long bodyBytes;
        const char* message;  // a part of the error's text
    };
    // Each row pairs a kind of bad server with the limit that should end it. The error code is the
    // same for all rows, so the message is what shows which limit acted. The oversize body is 3L
    // << 20, or 3145728 bytes, well above the 1 MB set in SetUp.
    const Case cases[] = {
        // libcurl names the time it waited: the 2 seconds set, not 30.
        {MisbehavingServer::kNeverAccept, 0, "after 2"},
        {MisbehavingServer::kStall, 0, "too slow"},
        {MisbehavingServer::kTrickle, 0, "too slow"},
        {MisbehavingServer::kOversize, 3L << 20, "larger than the download limit of 1 MB"},
        // Fast enough for the stall limit, too slow for the total time.
        {MisbehavingServer::kSteady, 0, "took longer than its limit of 3 seconds"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.message);
        ClearError();
        // Made anew for each row, so that leftovers are blamed on the row that caused them.
        ScratchFolder scratch;
        MisbehavingServer server(row.kind, row.bodyBytes);
        DownloadedUrlFile file;
        EXPECT_FALSE(file.Fetch(server.Url("/big.wf1"), scratch.Path()));
        EXPECT_EQ(CurrentError().code, kErrorDatasetLibrary);
        EXPECT_NE(std::string(CurrentError().subject.c_str()).find(row.message), std::string::npos)
            << CurrentError().subject.c_str();
        EXPECT_TRUE(file.Path().empty());
        const std::string command = "test -z \"$(ls -A '" + scratch.Path() + "')\"";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

TEST_F(DownloadLimitTest, TheUserBreakStopsADownloadThatWaits) {
    // The stall limit alone would wait a minute: only the break ends it.
    GetProgramSettings().SetOption(kKeyDownloadStallSeconds, 60);
    ScratchFolder scratch;
    MisbehavingServer server(MisbehavingServer::kStall);
    // The pause of 300 milliseconds lets Fetch get into its wait on the main thread before the
    // interrupt is noted from this one.
    std::thread user([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        platform::NoteInterrupt();
    });
    DownloadedUrlFile file;
    EXPECT_FALSE(file.Fetch(server.Url("/slow.wf1"), scratch.Path()));
    // A std::thread destroyed while still joinable ends the process, so the join must be reached.
    // The check before it is an EXPECT, which goes on after a failure, and not an ASSERT, which
    // would return.
    user.join();
    // The code tells the break apart from a limit, which reports kErrorDatasetLibrary.
    EXPECT_EQ(CurrentError().code, kErrorUserBreak);
    EXPECT_TRUE(file.Path().empty());
}

// A process ended by a signal while its download waits leaves nothing in
// the temporary folder, and still ends by that signal.
TEST_F(DownloadLimitTest, ASignalThatEndsTheProcessDuringADownloadLeavesNoFolder) {
    GetProgramSettings().SetOption(kKeyDownloadStallSeconds, 60);
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ScratchFolder scratch;
        MisbehavingServer server(MisbehavingServer::kStall);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, which runs no destructors, so it does not remove the
        // scratch folder the parent still has to inspect. Getting that far means Fetch returned;
        // the parent then sees a normal exit and the test fails.
        if (child == 0) {
            DownloadedUrlFile file;
            file.Fetch(server.Url("/slow.wf1"), scratch.Path());
            ::_exit(1);
        }
        // The signal comes once the download's folder exists.
        const std::string waitForFolder = "ls -d '" + scratch.Path() + "'/ostrel-url-* >/dev/null 2>&1";
        bool started = false;
        // Up to 100 tries with pauses of 50 milliseconds, so about 5 seconds before the wait is
        // given up.
        for (int wait = 0; wait < 100 && !started; ++wait) {
            started = std::system(waitForFolder.c_str()) == 0;
            if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // An EXPECT, so that the child is still signalled and reaped when the folder did not
        // appear.
        EXPECT_TRUE(started);
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        // WIFSIGNALED is false for a process that cleans up and then calls exit, so the cleanup
        // has to end in the signal's own effect.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        const std::string command = "test -z \"$(ls -A '" + scratch.Path() + "')\"";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

}  // namespace
