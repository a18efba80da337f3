// A fixture for tests of the command road: it records the messages the
// error channel shows and logs, and the command lines that reach the
// handler slots it observes, and puts every hook back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/text/error_display.h"
#include "support/scoped_hook.h"

struct ObservedCommand {
    std::string keyword;
    std::vector<std::string> options;
    std::vector<std::string> typedOptions;
    std::string arguments;
    std::string typedArguments;
};

class CommandRoadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the slot record each command that reaches it.
    void Observe(CommandHandlerSlot slot);
    // Makes the slot run an action after recording the command.
    void Observe(CommandHandlerSlot slot, void (*action)());

    static std::vector<ObservedCommand>& Commands();
    static std::vector<std::string>& Shown();
    static std::vector<std::string>& Logged();

private:
    std::optional<ScopedHook<RegisterErrorDisplay, GetErrorDisplay>> display_;
    std::vector<std::pair<CommandHandlerSlot, CommandHandler>> savedHandlers_;
};
