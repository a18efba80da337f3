// Redirected output reaches its file whole or not at all: a new target is
// made by a replacement that leaves no partial copy behind, and an append
// to an existing one that fails is taken back, so that the file holds
// what it held.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/commands/output_commands.h"
#include "output/table/dense_table.h"
#include "support/scoped_home.h"

namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

class RedirectReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        GetOutputRedirection() = OutputRedirection{};
        std::filesystem::create_directories(home.Path("out"));
    }
    void TearDown() override {
        FinishRedirectedOutput();
        GetOutputRedirection() = OutputRedirection{};
        ClearError();
    }
    void Redirect(int kind, const std::string& path) {
        OutputRedirection& state = GetOutputRedirection();
        state.active = 1;
        state.kind = kind;
        (kind == kRedirectText ? state.textFile : state.rtfFile) = path;
    }
    ScopedHome home;
};

TEST_F(RedirectReplacementTest, AppendsReachTheFileWhole) {
    struct Case {
        int kind;
        const char* name;
    } cases[] = {{kRedirectText, "res.txt"}, {kRedirectRtf, "res.rtf"}};
    for (const Case& c : cases) {
        const std::string path = home.Path("out/") + c.name;
        ScopedHome::WriteFile(path, c.kind == kRedirectText ? "earlier\r\n" : "");
        Redirect(c.kind, path);
        ASSERT_EQ(WriteRedirectedLine(vstring("first")), 1) << ErrorCode();
        DenseSheet table(1, 1, 100, 0);
        table.SetText(0, 0, vstring("cell"));
        ASSERT_EQ(WriteRedirectedTable(table), 1) << ErrorCode();
        const std::string text = ScopedHome::ReadFile(path);
        if (c.kind == kRedirectText) {
            EXPECT_EQ(text.substr(0, 16), "earlier\r\nfirst\r\n");
        }
        EXPECT_NE(text.find("cell"), std::string::npos) << text;
        if (c.kind == kRedirectRtf) {
            EXPECT_EQ(text.substr(0, 5), "{\\rtf");
            EXPECT_EQ(text.find("first"), text.rfind("first")) << "the line once";
        }
    }
    // The copy that the next print is staged in lasts until output ends.
    FinishRedirectedOutput();
    EXPECT_EQ(FilesIn(home.Path("out")).size(), 2u) << "no temporaries left";
}

TEST_F(RedirectReplacementTest, AFailedAppendLeavesTheFileAsItWas) {
    // A target that cannot be copied (a folder stands in its place): the
    // append fails with error 46 and nothing is left beside it.
    const std::string path = home.Path("out/taken.txt");
    std::filesystem::create_directories(path);
    Redirect(kRedirectText, path);
    EXPECT_EQ(WriteRedirectedLine(vstring("lost")), 0);
    EXPECT_EQ(ErrorCode(), 46);
    ClearError();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(FilesIn(home.Path("out")), std::vector<std::string>{"taken.txt"});
    // A folder that is gone takes no staged copy either.
    Redirect(kRedirectText, home.Path("gone/res.txt"));
    EXPECT_EQ(WriteRedirectedLine(vstring("lost")), 0);
    EXPECT_EQ(ErrorCode(), 46);
    EXPECT_FALSE(std::filesystem::exists(home.Path("gone")));
}

// An append that the file system refuses half way (here the process's
// file-size limit, as a full disk would) fails with error 48 and leaves
// the file as it was: a text file without the part that was written, an
// RTF document with its old end. A first append that fails leaves no file.
TEST_F(RedirectReplacementTest, AnAppendRefusedHalfWayIsTakenBack) {
    struct Case {
        int kind;
        const char* name;
        const char* before;  // null: no file yet
    } cases[] = {
        {kRedirectText, "cut.txt", "earlier\r\n"},
        {kRedirectRtf, "cut.rtf", "{\\rtf1\\ansi earlier\r\n}\r\n"},
        {kRedirectText, "new.txt", nullptr},
    };
    DenseSheet table(200, 4, 100, 0);
    for (int row = 0; row < 200; ++row)
        for (int column = 0; column < 4; ++column) table.SetText(row, column, vstring("a cell of some length"));
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = home.Path("out/") + c.name;
        if (c.before) ScopedHome::WriteFile(path, c.before);
        Redirect(c.kind, path);
        rlimit limited = saved;
        limited.rlim_cur = 1000;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const int written = WriteRedirectedTable(table);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(written, 0);
        EXPECT_EQ(ErrorCode(), kErrorFileWrite);
        ClearError();
        if (c.before) EXPECT_EQ(ScopedHome::ReadFile(path), c.before);
        else EXPECT_FALSE(std::filesystem::exists(path));
    }
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(FilesIn(home.Path("out")).size(), 2u) << "no temporaries left";
}

}  // namespace
