// SPAWN, SHELL, CD, MODE, STATUSLINE and RUN as a program uses them: child
// processes with their whole output, exit codes and a user break; shell
// text that program values cannot turn into shell syntax; directories
// relative to the stored working directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "command/command_output_access.h"
#include "command/commands/program_commands.h"
#include "command/program/execution_mode.h"
#include "command/program_runner.h"
#include "command_road_fixture.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "fake_statement_fixture.h"
#include "platform/event_queue.h"
#include "support/scoped_hook.h"

namespace {

using Strings = std::vector<std::string>;

// The table that OUT= made: its name and text.
struct MadeTable {
    std::string name;
    std::string text;
    // Counts the calls, so that a test can tell a table made once from none or several.
    int calls = 0;
};
// The hooks below are lambdas without captures, so what they record or read has to be at namespace
// scope.
MadeTable made;
bool pageOpen = true;

class ProgramCommandsTest : public CommandRoadTest {
protected:
    void SetUp() override {
        CommandRoadTest::SetUp();
        CommandOutputAccess tables;
        tables.HasCurrentPage = [] { return pageOpen; };
        tables.MakeTableFromText = [](const char* name, const char* text, size_t length, char, char, bool) {
            made.name = name;
            // The length is passed along, so the text is copied by it and not up to a first zero
            // byte.
            made.text.assign(text, length);
            ++made.calls;
            return 1;
        };
        tables_.emplace(tables);
        made = MadeTable();
        pageOpen = true;
        // mkdtemp writes the final name over the X characters, so this must be an array of its own
        // and not a pointer to a literal.
        char pattern[] = "/tmp/ostrel-commands-XXXXXX";
        folder_ = mkdtemp(pattern);
        savedDirectory_ = GetProgramSettings().WorkingDirectory().c_str();
        char here[4096];
        // The process has a current directory besides the one stored in the settings, and TearDown
        // puts back both.
        processDirectory_ = ::getcwd(here, sizeof here) ? here : "/";
        GetProgramSettings().SetWorkingDirectory(vstring(folder_.c_str()), false);
    }
    void TearDown() override {
        GetProgramSettings().SetWorkingDirectory(vstring(savedDirectory_.c_str()), false);
        // The process leaves the folder before it is removed below, as its own directory would no
        // longer exist otherwise.
        if (::chdir(processDirectory_.c_str()) != 0) ADD_FAILURE() << processDirectory_;
        tables_.reset();
        std::system(("rm -rf '" + folder_ + "'").c_str());
        CommandRoadTest::TearDown();
    }
    // Runs the text as a program and returns 0 on success or 1 on an error. Shown() is emptied
    // first, so it then holds only the lines of this run.
    int Run(const std::string& program) {
        Shown().clear();
        return RunProgramText((folder_ + "/p.prg").c_str(), program);
    }
    std::string folder_;
    std::string savedDirectory_;
    std::string processDirectory_;
    // Optional because the hook can be set only once SetUp has filled in the functions, and has to
    // end in TearDown.
    std::optional<ScopedHook<RegisterCommandOutputAccess, GetCommandOutputAccess>> tables_;
    // Registers itself as the statement service when the fixture is constructed, which is before
    // SetUp, and supplies the "%" variables that the programs use.
    FakeStatementServices services;
};

// The numbers come to 1,288,895 bytes with their line ends, far more than a pipe holds. Waiting
// for the child before reading would leave both sides waiting for each other.
TEST_F(ProgramCommandsTest, SpawnCapturesAllOfALongOutput) {
    EXPECT_EQ(0, Run("spawn(h, out=res) seq 1 200000\n"));
    EXPECT_TRUE(Shown().empty());
    ASSERT_EQ(1, made.calls);
    EXPECT_EQ("RES", made.name);
    // Every line arrives: the pipe is read until the child closes it.
    std::string expected;
    for (int i = 1; i <= 200000; ++i) expected += std::to_string(i) + "\n";
    EXPECT_EQ(expected, made.text);
}

// The message carries the child's error output if there is some, as with "broken", and otherwise
// the exit code, as with "exit 4". The command is repeated in upper case.
TEST_F(ProgramCommandsTest, SpawnAndShellReportTheirFailures) {
    struct Case {
        const char* program;
        const char* shown;
    } cases[] = {
        {"spawn(h, exit=0) sh -c \"echo broken >&2; exit 3\"\n",
         "Process has reported an error : broken in \"SPAWN(H, EXIT=0) SH -C \"ECHO BROKEN >&2; EXIT 3\"\""},
        {"spawn\n", "No program file specified in \"SPAWN\""},
        {"spawn(h, t=1) sleep 5\n",
         "Process did not complete within the specified timeout interval in \"SPAWN(H, T=1) SLEEP 5\""},
        {"shell exit 4\n", "Process has reported an error : exit code 4 in \"SHELL EXIT 4\""},
        {"spawn no-such-program-here\n", "Unable to create process:  No such file or directory in \"SPAWN NO-SUCH-PROGRAM-HERE\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(1, Run(c.program)) << c.program;
        EXPECT_EQ(Strings{c.shown}, Shown()) << c.program;
    }
    // The 4 comes from "shell exit 4". The last case started no child, so it left the code as it
    // was.
    EXPECT_EQ(4, LastChildExitCode());
    // OUT= needs a page for its table, so without one the command fails and no table is made.
    pageOpen = false;
    EXPECT_EQ(1, Run("spawn(h, out=res) echo a\n"));
    EXPECT_EQ(Strings{"No workfile exists - Use NEW or OPEN to create or load a workfile. in \"SPAWN(H, OUT=RES) ECHO A\""},
              Shown());
    EXPECT_EQ(0, made.calls);
}

TEST_F(ProgramCommandsTest, ShellValuesCannotInjectShellSyntax) {
    std::ofstream(folder_ + "/x") << "keep";
    // The value would close a quoted text and remove x if the shell read it as syntax. It has to
    // arrive as one argument of printf, once through braces and once as a bare name. The "%s"
    // stays as typed because there is no such variable.
    const std::string program =
        "%v = \"'; rm -rf x; '\"\n"
        "shell printf \"%s\" {%v} > seen.txt\n"
        "shell(out=t) printf \"a\\tb\\n\" %v\n";
    EXPECT_EQ(0, Run(program));
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown()[0]);
    struct stat status;
    // The file is still there, so the rm inside the value did not run.
    EXPECT_EQ(0, ::stat((folder_ + "/x").c_str(), &status));
    std::ifstream seen(folder_ + "/seen.txt");
    std::stringstream text;
    text << seen.rdbuf();
    EXPECT_EQ("'; rm -rf x; '", text.str());
    EXPECT_EQ("a\tb\n", made.text);
}

TEST_F(ProgramCommandsTest, AUserBreakEndsTheWaitAndTheChild) {
    // The break comes after 0.3 seconds, while the child is still in its sleep of 3 seconds.
    std::thread breaker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        platform::NoteInterrupt();
    });
    auto start = std::chrono::steady_clock::now();
    std::string marker = folder_ + "/ended";
    EXPECT_EQ(1, Run("spawn(h) sh -c \"sleep 3; touch " + marker + "\"\nls never\n"));
    breaker.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The limit lies between the break at 0.3 seconds and the end of the child's sleep at 3, so a
    // wait that ignored the break would fail here.
    EXPECT_LT(seconds, 2.5);
    // The path keeps its case in the error line.
    EXPECT_EQ(Strings{"User Break in \"SPAWN(H) SH -C \"SLEEP 3; TOUCH " + marker + "\"\""}, Shown());
    // The child was ended with the wait: it never reaches its last step.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    struct stat status;
    // At least 3.5 seconds have passed since the start by now, so a child still running would have
    // made the file.
    EXPECT_NE(0, ::stat(marker.c_str(), &status));
}

TEST_F(ProgramCommandsTest, DirectoriesChangeRelativeToTheStoredOne) {
    ASSERT_EQ(0, ::mkdir((folder_ + "/with space").c_str(), 0700));
    EXPECT_EQ(0, Run("cd \"with space\"\n"));
    EXPECT_EQ(folder_ + "/with space", GetProgramSettings().WorkingDirectory().c_str());
    // The stored directory outlasts a program, so this run starts where the one before it ended.
    EXPECT_EQ(0, Run("cd ..\n"));
    EXPECT_EQ(folder_, GetProgramSettings().WorkingDirectory().c_str());
    EXPECT_EQ(1, Run("cd nowhere\n"));
    EXPECT_EQ(Strings{"Path or file not found : nowhere in \"CD NOWHERE\""}, Shown());
}

TEST_F(ProgramCommandsTest, ModeAndStatuslineSetWhatTheySay) {
    // Static because the hook has no captures and could not reach an ordinary local variable.
    static std::string status;
    // Starts from the registered functions and replaces one, so the others keep working during the
    // test.
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.SetStatusMessage = [](const char* text) { status = text; };
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> scopedWindows(windows);
    CurrentExecutionMode() = ExecutionMode();
    EXPECT_EQ(0, Run("mode verbose ver4\nstatusline \"Hello World\"\n"));
    EXPECT_TRUE(CurrentExecutionMode().verbose);
    EXPECT_TRUE(CurrentExecutionMode().version4);
    EXPECT_EQ("Hello World", status);
    // The unknown word "other" is passed over without an error.
    EXPECT_EQ(0, Run("mode quiet ver5 other\n"));
    EXPECT_FALSE(CurrentExecutionMode().verbose);
    EXPECT_FALSE(CurrentExecutionMode().version4);
    EXPECT_EQ(1, Run("mode = quiet\n"));
    ASSERT_EQ(1u, Shown().size());
    // A position of 0 means that the line begins with this text; what follows it is left open.
    EXPECT_EQ(0u, Shown()[0].find("The syntax of MODE has changed")) << Shown()[0];
}

TEST_F(ProgramCommandsTest, RunHandsItsArgumentsToTheProgram) {
    Observe(kHandlerEstimateEquation);
    std::ofstream(folder_ + "/t.prg") << "ls %0 %1\n";
    Commands().clear();
    EXPECT_EQ(0, Run("cd " + folder_ + "\nrun(q,c) t.prg 1 2\n"));
    // A single recorded command also shows that the line after RUN was not run in the second
    // program below.
    ASSERT_EQ(1u, Commands().size());
    EXPECT_EQ("1 2", Commands()[0].typedArguments);
    // A RUN inside a program takes its place: the rest never runs.
    Commands().clear();
    // The name is given without its extension here and still finds t.prg.
    EXPECT_EQ(0, Run("cd " + folder_ + "\nrun t 3 4\nls never\n"));
    ASSERT_EQ(1u, Commands().size());
    EXPECT_EQ("3 4", Commands()[0].typedArguments);
}

}  // namespace
