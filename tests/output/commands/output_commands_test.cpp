// OUTPUT and FREEZE as command lines run them, and redirected output in
// text and RTF files: the file a link leads to is written, with its
// permissions, and a long session writes each print once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/commands/output_commands.h"
#include "output/commands/view_commands.h"
#include "output/output_startup.h"
#include "output/table/dense_table.h"
#include "support/scoped_home.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OutputCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartOutput();
        GetOutputRedirection() = OutputRedirection{};
        TheCommandProcessor().programRunning = 1;
    }
    void TearDown() override {
        Line("output off");
        TheCommandProcessor().programRunning = 0;
        ClearError();
    }
    // Runs the line as a program line; the error it leaves, 0 for none.
    static int Line(const std::string& text) {
        ClearError();
        ExecuteCommandLine(vstring(text.c_str()), false);
        const int code = CurrentError().code;
        ClearError();
        return code;
    }
    ScopedHome home;
};

// A program echoes its command lines into the text file; OUTPUT lines are
// not echoed.
TEST_F(OutputCommandsTest, TextRedirectionTakesTheProgramEcho) {
    const std::string res = home.Path("res");
    ASSERT_EQ(Line("output(t) " + res), 0);
    EXPECT_EQ(GetOutputRedirection().description, "Output(T) = res.txt");
    EXPECT_EQ(Line("pon"), 0);
    EXPECT_EQ(Line("poff"), 0);
    ASSERT_EQ(Line("output off"), 0);
    EXPECT_EQ(Line("pon"), 0);
    EXPECT_EQ(ReadFile(res + ".txt"), "pon\r\npoff\r\n");
}

// The overwrite rule: a file that becomes the target is emptied (a program
// does not ask), its old contents staying until the first print replaces
// them or OUTPUT ends; naming the current target again keeps what it
// holds, unless the option O is given.
TEST_F(OutputCommandsTest, ExistingFileIsEmptiedOnlyWhenItBecomesTheTarget) {
    const std::string path = home.Path("log.txt");
    ScopedHome::WriteFile(path, "old\r\n");
    ASSERT_EQ(Line("output(t) " + path), 0);
    EXPECT_EQ(ReadFile(path), "old\r\n");
    Line("pon");
    EXPECT_EQ(ReadFile(path), "pon\r\n");
    ASSERT_EQ(Line("output(t) " + path), 0);
    Line("poff");
    EXPECT_EQ(ReadFile(path), "pon\r\npoff\r\n");
    ASSERT_EQ(Line("output(t,o) " + path), 0);
    Line("pon");
    EXPECT_EQ(ReadFile(path), "pon\r\n");
    // After OUTPUT OFF the file is no longer the target: naming it again
    // empties it, here when OUTPUT ends with nothing printed.
    Line("output off");
    ASSERT_EQ(Line("output(t) " + path), 0);
    EXPECT_EQ(ReadFile(path), "pon\r\n");
    Line("output off");
    EXPECT_EQ(ReadFile(path), "");
    // So does a switch to another target.
    ScopedHome::WriteFile(path, "old\r\n");
    ASSERT_EQ(Line("output(t) " + path), 0);
    ASSERT_EQ(Line("output(t) " + home.Path("other")), 0);
    EXPECT_EQ(ReadFile(path), "");
    // Without a name the previous text file is taken.
    Line("output off");
    ASSERT_EQ(Line("output(t)"), 0);
    EXPECT_TRUE(GetOutputRedirection().active);
}

// The file stays open between prints; one that someone removes or puts
// another file in place of meanwhile is named afresh by the next print.
TEST_F(OutputCommandsTest, APrintAfterTheFileWasRemovedMakesItAgain) {
    const std::string path = home.Path("gone.txt");
    ASSERT_EQ(Line("output(t) " + path), 0);
    Line("pon");
    ASSERT_EQ(std::remove(path.c_str()), 0);
    Line("poff");
    EXPECT_EQ(ReadFile(path), "poff\r\n");
    ScopedHome::WriteFile(path + ".new", "someone's\r\n");
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
    Line("pon");
    EXPECT_EQ(ReadFile(path), "someone's\r\npon\r\n");
}

// A long session costs what it prints: each print is made once in memory
// and written once into each of the file's two copies, never copying or
// rewriting what the file holds. The bytes this process writes (the
// kernel's count) stay within a small multiple of the output, where
// rewriting the file at every print would write about prints^2/2 lines.
TEST_F(OutputCommandsTest, ALongSessionWritesEachPrintOnce) {
    auto bytesWritten = [] {
        std::ifstream io("/proc/self/io");
        std::string key;
        long long value = 0;
        while (io >> key >> value)
            if (key == "wchar:") return value;
        return -1LL;
    };
    if (bytesWritten() < 0) GTEST_SKIP() << "no /proc/self/io";
    const std::string path = home.Path("long.txt");
    ASSERT_EQ(Line("output(t) " + path), 0);
    const long long before = bytesWritten();
    const vstring line("a line of redirected output, forty bytes");
    const int prints = 4000;
    for (int i = 0; i < prints; ++i) ASSERT_EQ(WriteRedirectedLine(line), 1) << ErrorCode();
    const long long written = bytesWritten() - before;
    const long long size = static_cast<long long>(ReadFile(path).size());
    EXPECT_EQ(size, prints * (line.Length() + 2));
    EXPECT_LT(written, 4 * size) << "bytes written for " << size << " bytes of output";
}

TEST_F(OutputCommandsTest, OutputErrors) {
    struct Case {
        const char* line;
        int code;
    } cases[] = {
        {"output(t,r) x", kErrorTwoRedirections},
        {"output(t)", kErrorNoTextSpoolFile},
        {"output(r)", kErrorNoRtfSpoolFile},
        {"output(s)", kErrorNoSpoolObject},
        {"output(f) abcdefghijklmnopqrst", kErrorPathTooLong},
        {"output(f)", kErrorNoFrozenName},
        {"freeze(mode=replace) x", kErrorInvalidFreezeMode},
        {"freeze(t1) eq1.output", kErrorNoWorkfile},
    };
    for (const Case& c : cases) {
        GetOutputRedirection() = OutputRedirection{};
        EXPECT_EQ(Line(c.line), c.code) << c.line;
    }
    ASSERT_EQ(Line("output res"), 0);
    EXPECT_EQ(GetOutputRedirection().kind, kRedirectFrozen);
    EXPECT_EQ(GetOutputRedirection().frozenName, "RES");
}

// Tables written into an RTF target one after the other stay one document.
TEST_F(OutputCommandsTest, RtfTargetStaysOneDocument) {
    const std::string path = home.Path("out.rtf");
    ASSERT_EQ(Line("output(r) " + path), 0);
    DenseTable table(2, 1, 100, 0);
    table.SetTextChars(0, 0, "first");
    ASSERT_EQ(WriteRedirectedTable(table), 1);
    table.SetTextChars(0, 0, "second");
    ASSERT_EQ(WriteRedirectedTable(table), 1);
    const std::string rtf = ReadFile(path);
    EXPECT_EQ(rtf.find("{\\rtf1"), 0u);
    EXPECT_EQ(rtf.find("{\\rtf1", 1), std::string::npos);
    EXPECT_LT(rtf.find("first"), rtf.find("second"));
    EXPECT_EQ(rtf.substr(rtf.size() - 5), "\r\n}\r\n");
}

TEST_F(OutputCommandsTest, FrozenTableIsAStoredCopy) {
    // The view made for the command goes; its stored copy stays.
    auto* view = new DenseTable(2, 2, 100, 0);
    view->SetTextChars(0, 0, "x");
    viewObject* frozen = MakeFrozenObject(nullptr, view);
    auto* sheet = dynamic_cast<DenseSheet*>(frozen);
    ASSERT_NE(sheet, nullptr);
    EXPECT_STREQ(sheet->GetCellText(0, 0, 0)->c_str(), "x");
    // A stored table made for a view is frozen as it is; the table object
    // itself freezes into a copy.
    EXPECT_EQ(MakeFrozenObject(nullptr, sheet), sheet);
    viewObject* copy = MakeFrozenObject(sheet, sheet);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, sheet);
    delete copy;
    delete frozen;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

// A target reached through a symbolic link: every print replaces the file
// the link leads to, which keeps its private mode after each, and the link
// stays a link, for text and RTF targets alike.
TEST_F(OutputCommandsTest, PrintsWriteTheLinkedFileWithItsMode) {
    for (const char* extension : {".txt", ".rtf"}) {
        SCOPED_TRACE(extension);
        const bool text = std::string(extension) == ".txt";
        const std::string real = home.Path(std::string("real") + extension);
        const std::string link = home.Path(std::string("link") + extension);
        ScopedHome::WriteFile(real, "earlier contents\r\n");
        ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
        ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
        ASSERT_EQ(Line(std::string(text ? "output(t) " : "output(r) ") + link), 0);
        EXPECT_EQ(ReadFile(real), "earlier contents\r\n");
        DenseTable table(1, 1, 100, 0);
        for (const char* cell : {"first", "second", "third"}) {
            table.SetTextChars(0, 0, cell);
            ASSERT_EQ(WriteRedirectedTable(table), 1) << ErrorCode();
            EXPECT_EQ(StatOf(real).st_mode & 07777, 0600u) << cell;
            EXPECT_TRUE(std::filesystem::is_symlink(link)) << cell;
            EXPECT_NE(ReadFile(real).find(cell), std::string::npos) << cell;
        }
        Line("output off");
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(StatOf(real).st_mode & 07777, 0600u);
        const std::string written = ReadFile(real);
        EXPECT_LT(written.find("first"), written.find("second"));
        EXPECT_LT(written.find("second"), written.find("third"));
        if (text) EXPECT_EQ(written, "first\r\nsecond\r\nthird\r\n");
        else EXPECT_EQ(written.find("{\\rtf1", 1), std::string::npos) << "one document";
        EXPECT_EQ(written.find("earlier"), std::string::npos);
    }
}

// A target that does not exist is made by its first print with the mode a
// new file gets (0666 less the umask), also where a dangling link leads.
TEST_F(OutputCommandsTest, ANewTargetFollowsTheUmask) {
    const std::string fresh = home.Path("fresh.txt");
    const std::string later = home.Path("later.txt");
    ASSERT_EQ(::symlink(later.c_str(), home.Path("dangling.txt").c_str()), 0);
    const mode_t mask = ::umask(027);
    for (const std::string& name : {fresh, home.Path("dangling.txt")}) {
        ASSERT_EQ(Line("output(t) " + name), 0);
        Line("pon");
        Line("output off");
    }
    ::umask(mask);
    EXPECT_EQ(ReadFile(fresh), "pon\r\n");
    EXPECT_EQ(StatOf(fresh).st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(later), "pon\r\n");
    EXPECT_EQ(StatOf(later).st_mode & 07777, 0640u);
    EXPECT_TRUE(std::filesystem::is_symlink(home.Path("dangling.txt")));
}

}  // namespace
