// A program of statements run on the smallest page as a program file runs:
// declarations, element assignments, substitution and arguments together.
#include <gtest/gtest.h>

#include "command/command_startup.h"
#include "command/program_runner.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "statement_fixture.h"

namespace {

using StatementProgram = StatementTest;

// Runs whole program texts through RunProgramText, then inspects the page objects they leave
// behind. The fixture supplies a fresh page for each test, and the group test swaps in a longer
// one before creating its series.
TEST_F(StatementProgram, DeclarationsAssignmentsAndSubstitution) {
    const char* text =
        "matrix(2,3) m\n"
        "m(1,2) = 5\n"
        "%n = \"2\"\n"
        "scalar s{%n} = 2^3^2\n"
        "!i = s2 / 8\n"
        "vector(!i) v\n"
        "v({%0}) = m(1,2) + %n\n";
    // The argument "3" replaces {%0}, so the last line assigns v(3). Powers group from the left:
    // s2 is (2^3)^2 = 64, !i is 64 / 8 = 8, and v gets 8 rows.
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
    // Column 0, row 2 is v(3): 5 from m(1,2) plus the text "2" read as a number.
    EXPECT_EQ(*v->ElementAt(0, 2), 7);
}

TEST_F(StatementProgram, AnErrorStopsTheProgramAtItsLine) {
    // The command layer's program state stops the run at a shown error.
    StartCommand();
    ErrorLog::SetLimit(1);
    EXPECT_EQ(RunProgramText("stops.prg", "scalar a = 1\nscalar b = a / 0\nscalar z = 1\n"), 1);
    ClearError();
    // A was stored before the division by zero stopped the run, and the line creating Z was never
    // reached.
    EXPECT_NE(Find("A"), nullptr);
    EXPECT_EQ(Find("Z"), nullptr);
}

TEST_F(StatementProgram, AGroupParameterBringsItsMembersIntoALocalCall) {
    StartCommand();
    page_.reset();
    // Four observations are needed because the series are filled at 0 to 3 and the subroutine
    // reads g(3, 2).
    page_.emplace(4);
    auto* x = new series("X", 1, 1, kSeriesStored);
    auto* z = new series("Z", 1, 1, kSeriesStored);
    for (int obs = 0; obs < 4; ++obs) {
        x->SetValue(obs, obs + 1);
        z->SetValue(obs, 10 * (obs + 1));
    }
    auto* g = new series_list(30);
    g->AddItems("X Z", false, false, kItemExpressions, false, nullptr);
    g->StoreUnderName("GRP", false, false, nullptr);
    ASSERT_EQ(ErrorCode(), 0);
    const char* text =
        "subroutine local pick(group g, vector out)\n"
        "  scalar made = x(2) + z(2)\n"
        "  out(1) = made\n"
        "  out(2) = g(3, 2)\n"
        "endsub\n"
        "vector(2) res\n"
        "call pick(grp, res)\n";
    EXPECT_EQ(RunProgramText("group.prg", text), 0);
    EXPECT_EQ(ErrorCode(), 0);
    // Statement indexes start at 1, so x(2) + z(2) is 2 + 20. The value shows up in RES because
    // writes to out reach the caller's vector.
    EXPECT_EQ(At("RES", 0, 0), 22);
    // Row 3 of the group's second member, Z, is 30.
    EXPECT_EQ(At("RES", 1, 0), 30);
    // The call's own scalar and its parameter names are gone.
    EXPECT_EQ(Find("MADE"), nullptr);
    EXPECT_EQ(Find("OUT"), nullptr);
    EXPECT_EQ(Find("G"), nullptr);
    // The test frees the group itself, while the page is still there; TearDown resets the page
    // later.
    delete g;
}

TEST_F(StatementProgram, RunpathIsTheFolderOfTheRunningProgram) {
    StartCommand();
    EXPECT_EQ(RunProgramText("/tmp/runs/here.prg", "scalar n = @len(@runpath)\nscalar k = @instr(@runpath, \"runs\")\n"), 0);
    // The folder "/tmp/runs" has 9 characters, with no trailing slash, and "runs" starts at
    // character 6.
    EXPECT_EQ(Number("N"), 9);
    EXPECT_EQ(Number("K"), 6);
    // Outside a run it is empty.
    EXPECT_EQ(Run("!n = @len(@runpath)"), 0);
    EXPECT_EQ(Number("!N"), 0);
}

}  // namespace
