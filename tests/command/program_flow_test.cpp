// Flow of control in programs, against a small stand-in evaluator: loops,
// IF/ELSE (a missing value is false), subroutines with arguments, GOTO and
// labels, INCLUDE, and the errors of flow statements without partners.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "command/program/program.h"
#include "command/program/program_executor.h"
#include "command/program_runner.h"
#include "command_road_fixture.h"
#include "core/text/current_error.h"
#include "fake_statement_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Ends every line with a newline, so several shown messages stay apart in a failure report; an
// empty list gives an empty text.
std::string Joined(const Strings& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Runs a program given as text and reads back which LS lines were reached, so the order of the
// recorded arguments is the trace of control. Run empties the recorded commands before a program
// starts, but not the shown messages: a test that runs several programs and looks at Shown() has
// to clear it between them.
class ProgramFlowTest : public CommandRoadTest {
protected:
    void SetUp() override {
        CommandRoadTest::SetUp();
        // Needs the fixture that the base has just set up. The LS lines arrive at this handler,
        // and observing it is what puts them into Commands().
        Observe(kHandlerEstimateEquation);
    }
    // The argument texts of the LS lines that ran, in order.
    Strings Run(const std::string& text) {
        // Without this a second Run in one test would return the lines of the first as well.
        Commands().clear();
        RunProgramText("flow.prg", text);
        Strings run;
        // The arguments are recorded after substitution: with !i at 1, both "ls {!i}" and "ls !i"
        // give "1", and "ls %a %b" gives "x1 y1" without quotes.
        for (const ObservedCommand& seen : Commands()) run.push_back(seen.typedArguments);
        return run;
    }
    // Lives as long as the test, not as long as one run, so a test whose programs must start
    // without variables resets the scopes itself.
    FakeStatementServices services;
};

// The rows differ in how control leaves a block. With step -2 the loop runs at 5, 3 and 1 and ends
// because -1 is past the bound. EXITLOOP inside an IF has to leave the enclosing WHILE, not just
// the IF: !i reaches 4 before the LS line, so 3 is the last number shown. The GOTO rows jump out
// of an open IF, and out of a FOR that still has passes left.
TEST_F(ProgramFlowTest, LoopsAndBranchesRunTheirBodies) {
    struct Case {
        const char* name;
        const char* program;
        Strings run;
    } cases[] = {
        {"numeric for", "for !i = 1 to 3\nls {!i}\nnext\nls done\n", {"1", "2", "3", "done"}},
        {"step down", "for !i = 5 to 1 step -2\nls !i\nnext\n", {"5", "3", "1"}},
        {"nested for", "for !i = 1 to 2\nfor !j = 1 to 2\nls {!i}{!j}\nnext\nnext\n", {"11", "12", "21", "22"}},
        {"string for, two variables, six values", "for %a %b x1 y1 x2 y2 x3 y3\nls %a %b\nnext\n",
         {"x1 y1", "x2 y2", "x3 y3"}},
        {"if true", "if 1 then\nls yes\nelse\nls no\nendif\n", {"yes"}},
        {"if NA takes ELSE", "if NA then\nls yes\nelse\nls no\nendif\n", {"no"}},
        {"if on one line", "!x = 2\nif !x > 1 then ls big else ls small endif\nls end\n", {"big", "end"}},
        {"one-line if false", "!x = 0\nif !x > 1 then ls big else ls small endif\nls end\n", {"small", "end"}},
        {"while with exitloop in an if",
         "!i = 0\nwhile 1\n!i = !i + 1\nif !i > 3 then\nexitloop\nendif\nls {!i}\nwend\nls out\n",
         {"1", "2", "3", "out"}},
        {"stop ends the program", "ls a\nstop\nls b\n", {"a"}},
        {"goto without label ends like stop", "ls a\ngoto\nls b\n", {"a"}},
        {"goto to a label", "!i = 0\nagain:\n!i = !i + 1\nls {!i}\nif !i < 3 then\ngoto again\nendif\n",
         {"1", "2", "3"}},
        {"goto leaves a loop", "for !i = 1 to 9\nls {!i}\nif !i = 2 then\ngoto out\nendif\nnext\nout:\nls left\n",
         {"1", "2", "left"}},
    };
    for (const Case& c : cases) {
        // One empty scope for each row. Several rows use !i and !x, and a value left by an earlier
        // row could hide a variable that was not set.
        services.scopes.assign(1, {});
        EXPECT_EQ(c.run, Run(c.program)) << c.name;
        // No row may show a message, including those that stop early or jump out of an open block.
        EXPECT_TRUE(Shown().empty()) << c.name << ": " << Joined(Shown());
        // Keeps a message of this row from being counted against the next one.
        Shown().clear();
    }
}

// The call passes !n, which is 1, so the second definition shows "second 1 a", adds 10 and hands
// 11 back. Had the first definition run, the lines would be "in 1 a" and "after 2". The
// definitions below the main lines are not executed in passing, or more LS lines would follow
// "after 11".
TEST_F(ProgramFlowTest, SubroutinesTakeArgumentsAndReturn) {
    const std::string program =
        "!n = 1\n"
        "call twice(!n, \"a\")\n"
        "ls after {!n}\n"
        "subroutine twice(scalar !x, string %s)\n"
        "ls in {!x} %s\n"
        "!x = !x * 2\n"
        "if !x > 1 then\n"
        "return\n"
        "endif\n"
        "ls never\n"
        "endsub\n"
        "subroutine twice(scalar !x, string %s)\n"
        "ls second {!x} %s\n"
        "!x = !x + 10\n"
        "endsub\n";
    // The later definition of a name hides the earlier; a parameter that
    // stood for a variable hands its value back.
    EXPECT_EQ((Strings{"second 1 a", "after 11"}), Run(program));
    // Defining a name twice is no error: the run must be silent as well as correct.
    EXPECT_TRUE(Shown().empty()) << Joined(Shown());

    // The RETURN comes on the first pass, so 2 and 3 are not shown. The main program then steps
    // over the body of f and goes on behind ENDSUB, which is why "end" runs.
    const std::string early = "call f(1)\nsubroutine f(scalar !x)\nfor !i = 1 to 3\nls {!i}\nreturn\nnext\nendsub\nls end\n";
    // RETURN inside a loop leaves the loop with the routine.
    EXPECT_EQ((Strings{"1", "end"}), Run(early));
    EXPECT_TRUE(Shown().empty()) << Joined(Shown());
}

// The second column tells when an error is found. An unknown label, an ELSE without its IF and a
// subroutine without an end are reported before the program starts, so "ls a" does not run. A
// missing ENDIF, an unknown subroutine and a stray RETURN are reported when reached. A routine
// cannot leave a loop of its caller, and the declared type of a parameter decides the match, not
// its mark: "string !x" refuses 1.
TEST_F(ProgramFlowTest, FlowErrorsNameTheStatement) {
    struct Case {
        const char* program;
        // The LS lines reached before the error.
        Strings run;
        // The complete message; the statement it quotes is in upper case, whatever was typed.
        const char* shown;
    } cases[] = {
        {"ls a\nreturn\nls b\n", {"a"}, "Internal error - invalid return in \"RETURN\""},
        {"for !i = 1 to 2\ncall f\nnext\nsubroutine f\nexitloop\nendsub\n", {},
         "Break encountered when no flow of control statement executing in \"EXITLOOP\""},
        {"if 1 then\nls a\nsubroutine f\nendif\nendsub\n", {},
         "Endif found outside of loop or IF statement inside F in \"ENDIF\""},
        {"if 1 then\nsubroutine g\nendsub\nsubroutine f\nendif\nendsub\n", {},
         "Endif found outside of loop or IF statement inside F in \"ENDIF\""},
        {"ls a\nif 1 then\nls b\n", {"a"}, "If statement unterminated in \"IF 1 THEN\""},
        {"ls a\ngoto nowhere\n", {}, "NOWHERE is not a label of the program in \"GOTO NOWHERE\""},
        {"ls a\ncall missing(1)\n", {"a"}, "MISSING is not a defined subroutine in \"CALL MISSING(1)\""},
        {"subroutine f\nls a\n", {}, "F does not end before the file ends"},
        {"ls a\nelse\n", {}, "Else found outside of loop or IF statement in \"ELSE\""},
        {"call f(1, 2)\nsubroutine f(scalar !x)\nendsub\n", {}, "Too many arguments in \"CALL F(1, 2)\""},
        {"call f(1, 2)\nsubroutine f(scalar !x, string %s)\nls in\nendsub\n", {},
         "Type mismatch at argument 2 in \"CALL F(1, 2)\""},
        {"call f(\"a\")\nsubroutine f(scalar !x)\nls in\nendsub\n", {}, "Type mismatch at argument 1 in \"CALL F(\"A\")\""},
        {"call f(1)\nsubroutine f(string !x)\nls in\nendsub\n", {}, "Type mismatch at argument 1 in \"CALL F(1)\""},
        {"call f\nls after\nsubroutine f\ncall f\nendsub\n", {},
         "F cannot be called: too many subroutine calls are open (at most 5000) in \"CALL F\""},
    };
    for (const Case& c : cases) {
        // Every row leaves a message, so the list is emptied before the run and not after it.
        Shown().clear();
        EXPECT_EQ(c.run, Run(c.program)) << c.program;
        // Compares the whole list, so a program that went on and reported a second error would
        // fail too.
        EXPECT_EQ(Strings{c.shown}, Shown()) << c.program;
    }
}

// A halt, whether by EXIT or by a shown error, belongs to one run. If it were kept, the next
// program would run nothing.
TEST_F(ProgramFlowTest, ARunAfterExitOrAShownErrorStartsAfresh) {
    EXPECT_EQ(Strings{"a"}, Run("ls a\nexit\nls b\n"));
    EXPECT_EQ((Strings{"c", "d"}), Run("ls c\nls d\n"));
    // Run just for the error it leaves behind; its lines are not looked at.
    Run("ls e\nreturn\n");
    EXPECT_EQ(Strings{"f"}, Run("ls f\n"));
}

TEST_F(ProgramFlowTest, ErrorsAreLoggedUpToTheLimitInsideLoops) {
    // With a limit of 3 the first two failures are logged without halting the program.
    ErrorLog::SetLimit(3);
    // The CALL fails on every pass; the loop goes on until the third error
    // is shown and halts the program.
    EXPECT_EQ((Strings{"1", "2", "3"}), Run("for !i = 1 to 5\nls {!i}\ncall nothing\nnext\nls end\n"));
    // The error that is shown is logged too: passes 1, 2 and 3 make three entries but one shown
    // message.
    EXPECT_EQ(3u, Logged().size());
    EXPECT_EQ(Strings{"NOTHING is not a defined subroutine in \"CALL NOTHING\""}, Shown());
}

// Uses real files, because INCLUDE looks for a name in the folder of the program that names it.
class IncludeTest : public ProgramFlowTest {
protected:
    void SetUp() override {
        ProgramFlowTest::SetUp();
        // mkdtemp writes the new name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/ostrel-include-XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override {
        std::string command = "rm -rf '" + folder_ + "'";
        std::system(command.c_str());
        ProgramFlowTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = folder_ + "/" + name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the path is given to a run.
        std::ofstream(path) << text;
        return path;
    }
    std::string folder_;
};

// "include helpers" finds helpers.prg, so the extension may be left out. The included main line
// runs where the INCLUDE stands, before the CALL.
TEST_F(IncludeTest, IncludedSubroutinesAreFoundInTheProgramsFolder) {
    Write("helpers.prg", "ls included\nsubroutine hello(string %who)\nls hello %who\nendsub\n");
    std::string main = Write("main.prg", "include helpers\ncall hello(\"you\")\n");
    Commands().clear();
    EXPECT_EQ(0, RunProgramFile(main.c_str()));
    ASSERT_EQ(2u, Commands().size());
    EXPECT_EQ("included", Commands()[0].typedArguments);
    EXPECT_EQ("hello you", Commands()[1].typedArguments);

    // Both spellings name the same file. The second INCLUDE is refused before anything runs, so
    // even the LS line of the helper is not seen.
    std::string twice = Write("twice.prg", "include helpers\ninclude helpers.prg\nls never\n");
    Commands().clear();
    EXPECT_EQ(1, RunProgramFile(twice.c_str()));
    EXPECT_TRUE(Commands().empty());
    ASSERT_EQ(1u, Shown().size());
    EXPECT_NE(std::string::npos, Shown()[0].find("included more than once")) << Shown()[0];
}

// Blanks split the arguments except inside quotes, and the third keeps its quotes through the
// substitution.
TEST_F(IncludeTest, ArgumentsOfARunAreNumberedFromZero) {
    std::string path = Write("args.prg", "ls %0 %1 {%2}\n");
    Commands().clear();
    EXPECT_EQ(0, RunProgramFile(path.c_str(), "one two \"three four\""));
    ASSERT_EQ(1u, Commands().size());
    EXPECT_EQ("one two \"three four\"", Commands()[0].typedArguments);
}

// THEN and ELSE divide a line that begins with IF or ELSE. Inside quotes, or after another first
// word as in "ls else endif", they are plain text. The pieces keep the case they were typed in.
TEST(SplitStatementsTest, OneLineIfBecomesItsStatements) {
    struct Case {
        const char* line;
        std::vector<std::string> statements;
    } cases[] = {
        {"if x>0 then y=1 else y=2 endif", {"if x>0 then", "y=1", "else", "y=2", "endif"}},
        {"IF(X>0) THEN LS A", {"IF(X>0) THEN", "LS A"}},
        {"if x then", {"if x then"}},
        {"else ls a", {"else", "ls a"}},
        {"%s = \"if a then b else c\"", {"%s = \"if a then b else c\""}},
        {"ls else endif", {"ls else endif"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const vstring& statement : SplitStatements(vstring(c.line))) got.push_back(statement.c_str());
        EXPECT_EQ(c.statements, got) << c.line;
    }
}

}  // namespace
