// OUTPUT and FREEZE as command lines run them, and redirected output in
// text and RTF files.
#include <gtest/gtest.h>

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
// does not ask); naming the current target again keeps what it holds,
// unless the option O is given.
TEST_F(OutputCommandsTest, ExistingFileIsEmptiedOnlyWhenItBecomesTheTarget) {
    const std::string path = home.Path("log.txt");
    ScopedHome::WriteFile(path, "old\r\n");
    ASSERT_EQ(Line("output(t) " + path), 0);
    EXPECT_EQ(ReadFile(path), "");
    Line("pon");
    ASSERT_EQ(Line("output(t) " + path), 0);
    EXPECT_EQ(ReadFile(path), "pon\r\n");
    ASSERT_EQ(Line("output(t,o) " + path), 0);
    EXPECT_EQ(ReadFile(path), "");
    // After OUTPUT OFF the file is no longer the target: naming it again
    // empties it.
    Line("pon");
    Line("output off");
    ASSERT_EQ(Line("output(t) " + path), 0);
    EXPECT_EQ(ReadFile(path), "");
    // Without a name the previous text file is taken.
    Line("pon");
    Line("output off");
    ASSERT_EQ(Line("output(t)"), 0);
    EXPECT_TRUE(GetOutputRedirection().active);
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

}  // namespace
