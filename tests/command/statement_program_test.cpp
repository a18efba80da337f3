// A program of statements run on the smallest page as a program file runs:
// declarations, element assignments, substitution and arguments together.
#include <gtest/gtest.h>

#include "command/command_startup.h"
#include "command/program_runner.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "statement_fixture.h"

namespace {

using StatementProgram = StatementTest;

TEST_F(StatementProgram, DeclarationsAssignmentsAndSubstitution) {
    const char* text =
        "matrix(2,3) m\n"
        "m(1,2) = 5\n"
        "%n = \"2\"\n"
        "scalar s{%n} = 2^3^2\n"
        "!i = s2 / 8\n"
        "vector(!i) v\n"
        "v({%0}) = m(1,2) + %n\n";
    EXPECT_EQ(RunProgramText("statements.prg", text, "3"), 0);
    EXPECT_EQ(ErrorCode(), 0);
    auto* m = dynamic_cast<Matrix*>(Find("M"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetRowCount(), 2);
    EXPECT_EQ(m->GetColumnCount(), 3);
    EXPECT_EQ(*m->ElementAt(1, 0), 5);
    EXPECT_EQ(Number("S2"), 64);
    auto* v = dynamic_cast<Vector*>(Find("V"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetRowCount(), 8);
    EXPECT_EQ(*v->ElementAt(0, 2), 7);
}

TEST_F(StatementProgram, AnErrorStopsTheProgramAtItsLine) {
    // The command layer's program state stops the run at a shown error.
    StartCommand();
    ErrorLog::SetLimit(1);
    EXPECT_EQ(RunProgramText("stops.prg", "scalar a = 1\nscalar b = a / 0\nscalar z = 1\n"), 1);
    ClearError();
    EXPECT_NE(Find("A"), nullptr);
    EXPECT_EQ(Find("Z"), nullptr);
}

TEST_F(StatementProgram, RunpathIsTheFolderOfTheRunningProgram) {
    StartCommand();
    EXPECT_EQ(RunProgramText("/tmp/runs/here.prg", "scalar n = @len(@runpath)\nscalar k = @instr(@runpath, \"runs\")\n"), 0);
    EXPECT_EQ(Number("N"), 9);
    EXPECT_EQ(Number("K"), 6);
    // Outside a run it is empty.
    EXPECT_EQ(Run("!n = @len(@runpath)"), 0);
    EXPECT_EQ(Number("!N"), 0);
}

}  // namespace
