// DELETE(FORCE) and object commands on expressions run as program lines on
// the smallest page.
#include <gtest/gtest.h>

#include "command/command_startup.h"
#include "command/program_runner.h"
#include "core/objects/object_header.h"
#include "core/text/current_error.h"
#include "expr/expr_startup.h"
#include "data/series/series.h"
#include "workfile/pages/workfile.h"
#include "statement_fixture.h"

namespace {

using ObjectCommandLines = StatementTest;

// An object that carries its own protection (a flag read back from a file)
// stays on DELETE and goes on DELETE(FORCE); the page's own C stays even
// then.
TEST_F(ObjectCommandLines, ForceTakesAwayOnlyAnObjectsOwnProtection) {
    StartCommand();
    auto* x = new series("X", 1, 1, kSeriesStored);
    x->SetFlagByte(kDisplayFlagByte, 0x1);
    EXPECT_EQ(RunProgramText("delete.prg", "delete x\n"), 1);
    ClearError();
    EXPECT_EQ(Find("X"), x);
    EXPECT_EQ(RunProgramText("delete.prg", "delete(force) x\n"), 0);
    EXPECT_EQ(Find("X"), nullptr);
    EXPECT_EQ(RunProgramText("delete.prg", "delete(force) c\n"), 1);
    ClearError();
    EXPECT_NE(Find("C"), nullptr);
}

// The automatic series made for an object command on an expression goes
// with the command's result, unless something else still holds it.
TEST_F(ObjectCommandLines, AnObjectCommandOnAnExpressionLeavesNoAutomaticSeriesBehind) {
    StartExpr();
    StartCommand();
    page_.reset();
    page_.emplace(3);
    auto* x = new series("X", 1, 1, kSeriesStored);
    for (int obs = 0; obs < 3; ++obs) x->SetValue(obs, obs + 1);
    workfile& page = page_->Page();
    auto cached = [&page] { return page.autoSeries ? page.autoSeries->Count() : 0; };
    const int before = cached();
    EXPECT_EQ(RunProgramText("do.prg", "do log(x).sheet\ndo x(-1).label\n"), 0);
    EXPECT_EQ(cached(), before);

    series* held = page.GetAutoSeries("LOG(X)", true, false, nullptr);
    ASSERT_NE(held, nullptr);
    held->TakeReference();
    EXPECT_EQ(RunProgramText("do.prg", "do log(x).sheet\n"), 0);
    EXPECT_EQ(cached(), before + 1);
    EXPECT_EQ(page.GetAutoSeries("LOG(X)", true, false, nullptr), held);
    held->DropReference();
}

}  // namespace
