// The view commands on the default equation are rewritten into object
// commands on "DefaultEq" from the typed text: typed in the command window
// they go to SHOW, in a program to DO; FORECAST and FIT take the same road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/program/program_executor.h"
#include "command/program_runner.h"
#include "command_road_fixture.h"

namespace {

TEST_F(CommandRoadTest, EquationViewCommandsBecomeObjectCommandsOnTheDefaultEquation) {
    struct Case {
        const char* line;
        const char* arguments;  // the typed argument text the slot sees
    };
    const Case cases[] = {
        {"wald(c(2)=0)", "DefaultEq.WALD(c(2)=0,) "},
        {"test", "DefaultEq.TEST() "},
        {"forecast(e) yf", "DefaultEq.FORECAST(e,) yf"},
        {"fit yhat", "DefaultEq.FIT() yhat"},
        {"resids(g, p)", "DefaultEq.RESIDS(g,p,) "},
    };
    for (const Case& row : cases) {
        Commands().clear();
        Observe(kHandlerShow);
        ExecuteCommandWindowLine(vstring(row.line));
        ASSERT_EQ(Commands().size(), 1u) << row.line;
        EXPECT_EQ(Commands()[0].keyword, "SHOW") << row.line;
        EXPECT_EQ(Commands()[0].typedArguments, row.arguments) << row.line;
    }
    // In a program the same command runs as DO, opening no window.
    Commands().clear();
    Observe(kHandlerDoObjectCommand);
    EXPECT_EQ(RunProgramText("views.prg", "wald(c(2)=0)\n"), 0);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].keyword, "DO");
    EXPECT_EQ(Commands()[0].typedArguments, "DefaultEq.WALD(c(2)=0,) ");
}

}  // namespace
