// The road of one command: the keyword tables, the command processor's
// split and dispatch, the command window's line joining, the classification
// of typed lines, and program runs with their error limit and user break.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/keyword_tables.h"
#include "command/program/program_executor.h"
#include "command/program_lines.h"
#include "command/program_runner.h"
#include "command_road_fixture.h"
#include "fake_statement_fixture.h"
#include "core/lists/object_list.h"
#include "core/text/current_error.h"

namespace {

using Strings = std::vector<std::string>;

// Tests the path of a command from keyword lookup to the handler slot, for typed lines and for
// whole programs. Most tests are tables of cases run in a loop, with the line or limit added to
// the failure message. Those on CommandRoadTest observe a slot, run a line or program text, and
// compare the recorded commands with the messages shown and logged. The records pile up within a
// test, so loops clear them between cases.
int RowCount(const KeywordEntry* table) {
    int rows = 0;
    while (table[rows].keyword) ++rows;
    return rows;
}

TEST(KeywordTablesTest, TablesHaveTheirRowsAndEndWithZero) {
    struct Case {
        const KeywordEntry* table;
        int rows;
    } cases[] = {{CommandKeywordTable, 209},
                 {FlowKeywordTable, 43},
                 {OperatorKeywordTable, 276},
                 {EstimationMemberKeywordTable, 22}};
    for (const Case& c : cases) {
        // Asserted rather than expected, because the next two checks index the table with this
        // count and must land on its closing row.
        ASSERT_EQ(c.rows, RowCount(c.table));
        EXPECT_EQ(0, c.table[c.rows].token);
        EXPECT_EQ(0, c.table[c.rows].subCode);
    }
    // Counting comes before the count is read, and the result must agree with the 209 rows found
    // by walking the table.
    CountCommandKeywords();
    EXPECT_EQ(209, CommandKeywordCount());
}

// The binary search needs the rows in the object-name collation.
TEST(KeywordTablesTest, CommandTableIsInCollationOrder) {
    // Compares each row with the one before it. Requiring strictly less also rules out duplicate
    // keywords.
    for (int row = 1; CommandKeywordTable[row].keyword; ++row)
        EXPECT_LT(CompareObjectNames(CommandKeywordTable[row - 1].keyword, CommandKeywordTable[row].keyword), 0)
            << CommandKeywordTable[row].keyword;
}

// Covers both letter cases, words one letter too long (LSX, DO__), the empty word, and ENDIF,
// which is in the flow table but is no command.
TEST(KeywordTablesTest, IsCommandKeyword) {
    CountCommandKeywords();
    struct Case {
        const char* word;
        int token;
    } cases[] = {
        {"LS", kTokenCommand},      {"ls", kTokenCommand},         {"DO_", kTokenCommand},
        {"DOT", kTokenCommand},     {"ADD", kTokenCommand},        {"XYPAIR", kTokenCommand},
        {"WFSTATISTICS", kTokenCommand}, {"WFSTATISTICSX", 0},     {"CREATEPAGE", 0},
        {"QUICKGRAPH", 0},          {"ENDIF", 0},                  {"", 0},
        {"DO__", 0},                {"LSX", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.token, IsCommandKeyword(c.word)) << c.word;
}

// Pairs such as NRND and RNORM, or @CEIL and @CEILING, are two spellings that must give the same
// sub-code.
TEST(KeywordTablesTest, LookupKeyword) {
    struct Case {
        const KeywordEntry* table;
        const char* word;
        int token;
        int subCode;
    } cases[] = {
        {FlowKeywordTable, "call", kTokenCall, kTokenCall},
        {FlowKeywordTable, "ENDIF", kTokenFlowClose, kFlowEndif},
        {FlowKeywordTable, "MATRIX", kTokenDeclaration, 1406},
        {FlowKeywordTable, "NRND", kTokenStatementProcedure, 616},
        {FlowKeywordTable, "RNORM", kTokenStatementProcedure, 616},
        {FlowKeywordTable, "SYMMETRICMATRIX", kTokenDeclaration, 1418},
        {OperatorKeywordTable, "@CEIL", kTokenFunction, 715},
        {OperatorKeywordTable, "@CEILING", kTokenFunction, 715},
        {OperatorKeywordTable, "@NRND", kTokenFunctionNoArguments, 1313},
        {OperatorKeywordTable, "@RNORM", kTokenFunctionNoArguments, 1313},
        {OperatorKeywordTable, "and", kTokenAnd, kTokenAnd},
        {OperatorKeywordTable, "RND", kTokenRnd, kTokenRnd},
        {OperatorKeywordTable, "@SHUFFLE", kTokenFunction, 1583},
        {OperatorKeywordTable, "@ISEMPTY", kTokenFunction, 1620},
        {OperatorKeywordTable, "@GAMMAINCINV", kTokenFunction, 770},  // 12 characters
        {EstimationMemberKeywordTable, "@TSTATS", kTokenMatrixMember, 205},
        {EstimationMemberKeywordTable, "@R2", kTokenNumberMember, kTokenNumberMember},
        {FlowKeywordTable, "WEND", 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects -7, so a sub-code of 0 for the unknown WEND proves that the lookup wrote
        // it.
        int subCode = -7;
        EXPECT_EQ(c.token, LookupKeyword(c.table, c.word, &subCode)) << c.word;
        EXPECT_EQ(c.subCode, subCode) << c.word;
    }
    // At 17 characters nothing is searched and the sub-code stays.
    int subCode = -7;
    EXPECT_EQ(0, LookupKeyword(FlowKeywordTable, "SYMMETRICMATRIXXX", &subCode));
    EXPECT_EQ(-7, subCode);
}

TEST_F(CommandRoadTest, TypedCommandReachesItsSlotWithOptionsAndArguments) {
    Observe(kHandlerEstimateEquation);
    ExecuteCommandWindowLine(vstring("ls(d) y c x"));
    // An assertion, since the next line takes the first element.
    ASSERT_EQ(1u, Commands().size());
    const ObservedCommand& seen = Commands()[0];
    EXPECT_EQ("LS", seen.keyword);
    // The processor keeps two forms of a line: upper case for the handler to work on, and the text
    // as typed.
    EXPECT_EQ(Strings{"D"}, seen.options);
    EXPECT_EQ(Strings{"d"}, seen.typedOptions);
    EXPECT_EQ("Y C X", seen.arguments);
    EXPECT_EQ("y c x", seen.typedArguments);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CommandRoadTest, LineEndingInBlankUnderscoreWaitsForTheNext) {
    Observe(kHandlerEstimateEquation);
    ExecuteCommandWindowLine(vstring("ls y c _"));
    // While the line is held nothing may reach the slot; the command runs once, when the second
    // piece completes it.
    EXPECT_TRUE(CommandWindowLineHeld());
    EXPECT_TRUE(Commands().empty());
    ExecuteCommandWindowLine(vstring("x ar(1)"));
    EXPECT_FALSE(CommandWindowLineHeld());
    ASSERT_EQ(1u, Commands().size());
    EXPECT_EQ("Y C X AR(1)", Commands()[0].arguments);
}

// Typed lines join by the rule of program files; a typed line loses its
// outer blanks first, so blanks after the underscore still join, and an
// empty line ends the joined one.
TEST_F(CommandRoadTest, TypedPiecesJoinAsProgramLinesDo) {
    // In the second case the underscore follows a letter without a blank, so it belongs to the
    // name and the line runs at once as Y C_.
    const struct {
        std::vector<const char*> pieces;
        const char* arguments;
    } cases[] = {
        {{"ls y _   ", "c _", "x"}, "Y C X"},
        {{"ls y c_"}, "Y C_"},
        {{"ls y _", ""}, "Y"},
    };
    Observe(kHandlerEstimateEquation);
    for (const auto& c : cases) {
        for (size_t k = 0; k < c.pieces.size(); ++k) {
            ExecuteCommandWindowLine(vstring(c.pieces[k]));
            // Every piece but the last must leave the line held. A case of one piece expects no
            // hold at all.
            EXPECT_EQ(k + 1 < c.pieces.size(), CommandWindowLineHeld()) << c.pieces[0] << " piece " << k;
        }
        ASSERT_EQ(1u, Commands().size()) << c.pieces[0];
        EXPECT_EQ(c.arguments, Commands()[0].arguments) << c.pieces[0];
        // Without this the next case would find two commands and fail its count.
        Commands().clear();
    }
    EXPECT_TRUE(Shown().empty());
}

// What each typed line becomes: the slot it reaches with its keyword and
// arguments, or the message it shows.
TEST_F(CommandRoadTest, TypedLinesTakeTheirRoads) {
    struct Case {
        const char* line;
        const char* keyword;    // the keyword the slot sees, "" when none is reached
        const char* arguments;
        const char* message;    // "" when nothing is shown
    } cases[] = {
        {"EQ1.LS Y C X", "DO", "EQ1.LS Y C X", ""},
        {"do_ eq1.ls y", "DO", "EQ1.LS Y", ""},
        {"matrix", "NEW", "MATRIX", ""},
        {"MATRIX(2,2)", "NEW", "MATRIX(2,2)", ""},
        {"ENDIF", "", "", "Flow of control statement executed from the command line"},
        {"for !i = 1 to 3", "", "", "Flow of control statement executed from the command line"},
        {"WFDELETE x", "", "", "WFDELETE Illegal command"},
        {"frobnicate x", "", "", "FROBNICATE is not defined or is an illegal command"},
        {"frobnicate", "", "", "FROBNICATE is not defined or is an illegal command"},
        // Statements without a workfile: a declaration needs a page; an
        // assignment to a name that nothing declares is no statement.
        {"MATRIX(2,2) M", "", "", "No workfile exists - Use NEW or OPEN to create or load a workfile."},
        {"MATRIX(2,2)M", "", "", "No workfile exists - Use NEW or OPEN to create or load a workfile."},
        {"matrix (2,2) m", "", "", "No workfile exists - Use NEW or OPEN to create or load a workfile."},
        {"x = 1", "", "", "X is not defined or is an illegal command"},
        {"!i = 1/0", "", "", "Division by zero"},
        {"pon", "", "", "PON can only be used in programs"},
        {"smpl 1 10", "", "", "No workfile exists - Use NEW or OPEN to create or load a workfile."},
        {"return", "", "", "RETURN is not defined or is an illegal command"},
    };
    // Both slots record into the same list, so the keyword tells them apart: object commands
    // arrive as DO and declarations as NEW, each with the whole line as arguments.
    Observe(kHandlerShowObjectCommand);
    Observe(kHandlerDeclareObject);
    for (const Case& c : cases) {
        Commands().clear();
        // Messages are cleared as well, because each case compares the complete list of what was
        // shown.
        Shown().clear();
        ExecuteCommandWindowLine(vstring(c.line));
        if (*c.keyword) {
            ASSERT_EQ(1u, Commands().size()) << c.line;
            EXPECT_EQ(c.keyword, Commands()[0].keyword) << c.line;
            EXPECT_EQ(c.arguments, Commands()[0].arguments) << c.line;
        } else {
            EXPECT_TRUE(Commands().empty()) << c.line;
        }
        if (*c.message) EXPECT_EQ(Strings{c.message}, Shown()) << c.line;
        else EXPECT_TRUE(Shown().empty()) << c.line;
        // Showing the message must also have cleared the error, or it would suppress the next
        // line.
        EXPECT_FALSE(ErrorPending());
    }
}

// Calls ExecuteCommandLine directly, which leaves the error pending, so its code, subject and
// detail can be read one by one instead of as a finished message.
TEST_F(CommandRoadTest, CommandProcessorErrors) {
    struct Case {
        const char* line;
        int code;
        const char* subject;
        const char* detail;
    } cases[] = {
        {"FROB X", kErrorIllegalCommand, "FROB", ""},
        {"ls(a,b y", kErrorUnmatchedParenthesis, "", ""},
        {"LS(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21) Y", kErrorTooManyArguments, "",
         "in LS(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21)"},
        {"KEEP", kErrorIllegalCommand, "KEEP", ""},
        {"DBOPEN p1", kErrorNotAvailableYet, "DBOPEN", ""},
        {"BRHTEST", kErrorIllegalCommand, "BRHTEST", ""},
    };
    Observe(kHandlerEstimateEquation);
    for (const Case& c : cases) {
        // Each case leaves an error behind, and a pending error would keep the next line from
        // running.
        ClearError();
        ExecuteCommandLine(vstring(c.line), false);
        EXPECT_EQ(c.code, ErrorCode()) << c.line;
        EXPECT_STREQ(c.subject, CurrentError().subject.c_str()) << c.line;
        EXPECT_STREQ(c.detail, CurrentError().detail.c_str()) << c.line;
    }
    ClearError();
    // None of the failing lines may reach the slot, not even the LS lines whose slot is observed.
    EXPECT_TRUE(Commands().empty());
    // Twenty options are allowed.
    ExecuteCommandLine(vstring("LS(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20) Y"), false);
    EXPECT_FALSE(ErrorPending());
    ASSERT_EQ(1u, Commands().size());
    // One option fewer than in the case that fails above, which pins the limit at exactly twenty.
    EXPECT_EQ(20u, Commands()[0].options.size());
    // A pending error suppresses the command.
    Commands().clear();
    SetError(kErrorSyntax);
    ExecuteCommandLine(vstring("LS Y"), false);
    EXPECT_TRUE(Commands().empty());
    // The earlier error must also survive the suppressed command unchanged.
    EXPECT_EQ(kErrorSyntax, ErrorCode());
}

// Free functions without arguments, because Observe takes a plain function pointer as its action.
void BreakNow() { RaiseUserBreak(); }
void FailNow() { SetError(kErrorSyntax); }

// Program runs: the lines that reach the slot, what is shown in a message
// box, what is only logged, and the status.
TEST_F(CommandRoadTest, ProgramRunsStopOnTheirErrorLimit) {
    Observe(kHandlerEstimateEquation, FailNow);
    // Four commands; the comment and the blank line between them must not count as lines run.
    const std::string program = "ls a\n' a comment\n\nls b\nls c\nls d\n";
    // At limit 1 the first error is shown and nothing is logged. At limit 3 all three errors are
    // logged and the one that reaches the limit is shown too. At limit 10 the four errors stay
    // below it, so every line runs and nothing is shown.
    struct Case {
        int limit;
        size_t linesRun;
        Strings shown;
        Strings logged;
    } cases[] = {
        {1, 1, {"Syntax error in \"LS A\""}, {}},
        {3, 3, {"Syntax error in \"LS C\""}, {"Syntax error in \"LS A\"", "Syntax error in \"LS B\"", "Syntax error in \"LS C\""}},
        {10, 4, {}, {"Syntax error in \"LS A\"", "Syntax error in \"LS B\"", "Syntax error in \"LS C\"", "Syntax error in \"LS D\""}},
    };
    for (const Case& c : cases) {
        Commands().clear();
        Shown().clear();
        Logged().clear();
        ErrorLog::SetLimit(c.limit);
        // The status is 1 even when the program ran to its end, as it does at limit 10.
        EXPECT_EQ(1, RunProgramText("errors.prg", program));
        EXPECT_EQ(c.linesRun, Commands().size()) << c.limit;
        EXPECT_EQ(c.shown, Shown()) << c.limit;
        EXPECT_EQ(c.logged, Logged()) << c.limit;
        EXPECT_FALSE(ProgramFileRunning());
    }
}

TEST_F(CommandRoadTest, UserBreakStopsAProgramWhateverTheLimit) {
    Observe(kHandlerEstimateEquation, BreakNow);
    // A limit of 10 would let an ordinary error pass, so that only the break itself can explain
    // why the second line does not run.
    ErrorLog::SetLimit(10);
    EXPECT_EQ(1, RunProgramText("break.prg", "ls a\nls b\n"));
    EXPECT_EQ(1u, Commands().size());
    EXPECT_EQ(Strings{"User Break in \"LS A\""}, Shown());
}

TEST_F(CommandRoadTest, PreScanErrorStopsBeforeAnyLine) {
    Observe(kHandlerEstimateEquation);
    // The second endif has no matching if. The block structure is checked over the whole text
    // first, so even the valid first line does not run.
    EXPECT_EQ(1, RunProgramText("flow.prg", "ls a\nif 1 then\nls b\nendif\nendif\n"));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Strings{"Endif found outside of loop or IF statement in \"ENDIF\""}, Shown());
}

// A line whose first word comes from a substitution is classified anew on
// every run: here a command on the first pass and an object command on the
// second.
TEST_F(CommandRoadTest, ASubstitutedFirstWordIsClassifiedOnEachRun) {
    Observe(kHandlerEstimateEquation);
    Observe(kHandlerShowObjectCommand);
    EXPECT_EQ(0, RunProgramText("heads.prg", "for %w ls eq1.ls\n{%w} y c\nnext\n"));
    // Any message is reported as a failure of its own, so the cause is visible before the
    // assertion on the count ends the test.
    for (const std::string& m : Shown()) ADD_FAILURE() << m;
    ASSERT_EQ(2u, Commands().size());
    EXPECT_EQ("LS", Commands()[0].keyword);
    EXPECT_EQ("Y C", Commands()[0].arguments);
    // On the second pass the line starts with eq1.ls, so it arrives as an object command with its
    // first word among the arguments.
    EXPECT_EQ("DO", Commands()[1].keyword);
    EXPECT_EQ("EQ1.LS Y C", Commands()[1].arguments);
}

TEST_F(CommandRoadTest, ExitEndsAProgramAfterItsLine) {
    Observe(kHandlerEstimateEquation);
    // Leaving through exit counts as success: the status is 0 and no message is shown.
    EXPECT_EQ(0, RunProgramText("exit.prg", "ls a\nexit\nls b\n"));
    EXPECT_EQ(1u, Commands().size());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CommandRoadTest, ProgramLinesKeepTheirPhysicalLineNumbers) {
    ProgramExecutor executor("lines.prg");
    ProgramLineReader reader = ProgramLineReader::OverText("' c\nls a _\n b\n\nsmpl 1 2\n");
    ASSERT_TRUE(executor.PreScan(reader));
    ASSERT_EQ(2, executor.LineCount());
    EXPECT_EQ(2, executor.Line(1).lineNumber);
    // Two blanks remain: the one before the underscore and the one that starts the next line.
    EXPECT_STREQ("ls a  b", executor.Line(1).text.c_str());
    EXPECT_EQ(5, executor.Line(2).lineNumber);
}

// The text given to the exception matters, because the message the user sees is built from it.
void ThrowOutOfRange() { throw std::out_of_range("stoi"); }

// A statement whose code throws, as a conversion of the C++ library may.
class ThrowingStatements : public FakeStatementServices {
public:
    void RunStatement(const vstring& text, KeptStatement* kept) override {
        // Throws before the base class is called, so a throwing statement never appears among the
        // recorded ones.
        if (std::string(text.c_str()).find("throw") != std::string::npos) throw std::length_error("basic_string");
        FakeStatementServices::RunStatement(text, kept);
    }
};

// No exception leaves a command or a statement: one thrown by the code a
// line runs is that line's error, typed or in a program, and the session
// goes on with the next line.
TEST_F(CommandRoadTest, AnExceptionThrownForALineIsItsError) {
    Observe(kHandlerEstimateEquation, ThrowOutOfRange);
    ThrowingStatements statements;
    // The first line throws from a command handler, the second from a statement; the two roads
    // must treat it alike.
    EXPECT_NO_THROW(ExecuteCommandWindowLine(vstring("ls y c x")));
    EXPECT_NO_THROW(ExecuteCommandWindowLine(vstring("!x = throw")));
    EXPECT_EQ((Strings{"Internal Error 500 - stoi", "Internal Error 500 - basic_string"}), Shown());
    // Nothing is left pending, which is what lets the next statement run.
    EXPECT_FALSE(ErrorPending());
    ExecuteCommandWindowLine(vstring("!y = 2"));
    EXPECT_EQ(Strings{"!y = 2"}, statements.statements);

    // In a program the line's error halts the run, as an internal error
    // does whatever the error limit; the next run goes on.
    ErrorLog::SetLimit(10);
    const struct {
        const char* program;
        size_t commands;
        const char* shown;
    } programs[] = {
        {"ls a\n!z = 3\n", 1, "Internal Error 500 - stoi in \"LS A\""},
        {"!x = throw\nls b\n", 0, "Internal Error 500 - basic_string in \"!X = THROW\""},
    };
    for (const auto& c : programs) {
        Commands().clear();
        Shown().clear();
        statements.statements.clear();
        // Starts at 0, so the check for 1 also fails if an exception skipped the assignment.
        int status = 0;
        EXPECT_NO_THROW(status = RunProgramText("thrown.prg", c.program)) << c.program;
        EXPECT_EQ(1, status) << c.program;
        EXPECT_EQ(Strings{c.shown}, Shown()) << c.program;
        EXPECT_TRUE(statements.statements.empty()) << c.program;
        EXPECT_EQ(c.commands, Commands().size()) << c.program;
    }
    // The records were emptied in the last round, so this statement must be the only one, and the
    // earlier halt must not affect the new run.
    EXPECT_EQ(0, RunProgramText("after.prg", "!z = 3\n"));
    EXPECT_EQ(Strings{"!z = 3"}, statements.statements);
}

}  // namespace
