// DELETE(FORCE) run as a program line on the smallest page.
#include <gtest/gtest.h>

#include "command/command_startup.h"
#include "command/program_runner.h"
#include "core/objects/object_header.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "statement_fixture.h"

namespace {

using DeleteCommand = StatementTest;

// An object that carries its own protection (a flag read back from a file)
// stays on DELETE and goes on DELETE(FORCE); the page's own C stays even
// then.
TEST_F(DeleteCommand, ForceTakesAwayOnlyAnObjectsOwnProtection) {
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

}  // namespace
