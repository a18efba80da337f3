// The command-road fixture: recorded messages and observed handler slots.
#include "command_road_fixture.h"

#include <utility>

#include "command/command_startup.h"
#include "core/text/current_error.h"

namespace {

// Puts recording handlers into command slots and collects what the error channel shows and logs. A
// handler is a plain function without room for state, so each slot gets its own instance of
// RecordInSlot, which finds its action in this array by slot number. The recorded commands and
// messages live in static vectors for the same reason, and SetUp empties them before each test.
// Observe saves the handler it displaces, and TearDown puts the saved ones back.
void (*actions[kCommandHandlerCount])() = {};

std::vector<ObservedCommand>& ObservedCommands() {
    static std::vector<ObservedCommand> commands;
    return commands;
}

void Record(CommandProcessor& processor) {
    ObservedCommand seen;
    seen.keyword = processor.keyword.c_str();
    for (int index = 0; index < CommandProcessor::kMaxOptions; ++index) {
        // Empty options are passed over. Both lists skip the same ones and stay parallel, but a
        // position in them may differ from the processor's index.
        if (processor.typedOptions[index].IsEmpty()) continue;
        seen.options.push_back(processor.options[index].c_str());
        seen.typedOptions.push_back(processor.typedOptions[index].c_str());
    }
    seen.arguments = processor.arguments.c_str();
    seen.typedArguments = processor.typedArguments.c_str();
    ObservedCommands().push_back(seen);
}

template <int Slot>
void RecordInSlot(CommandProcessor& processor) {
    // Recording comes first, so the command is noted even when the action throws.
    Record(processor);
    if (actions[Slot]) actions[Slot]();
}

// Turns a slot number known only at run time into a template instance by listing one instance for
// every slot. The slot must be from 0 to one less than the number in the sequence.
template <int... Slots>
constexpr CommandHandler MakeTable(std::integer_sequence<int, Slots...>, int slot) {
    constexpr CommandHandler table[] = {RecordInSlot<Slots>...};
    return table[slot];
}

}  // namespace

std::vector<ObservedCommand>& CommandRoadTest::Commands() { return ObservedCommands(); }

std::vector<std::string>& CommandRoadTest::Shown() {
    static std::vector<std::string> shown;
    return shown;
}

std::vector<std::string>& CommandRoadTest::Logged() {
    static std::vector<std::string> logged;
    return logged;
}

void CommandRoadTest::SetUp() {
    StartCommand();
    ClearError();
    Commands().clear();
    Shown().clear();
    Logged().clear();
    ErrorDisplay display;
    display.ShowMessageDialog = [](void*, const char*, const char* text) { Shown().push_back(text); };
    display.AppendToErrorLog = [](const char* text) {
        // Trailing line ends are stripped so that tests can compare bare messages.
        std::string line(text);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        Logged().push_back(line);
    };
    display_.emplace(display);
    ErrorLog::SetLimit(1);
}

void CommandRoadTest::TearDown() {
    // Goes backwards because a slot observed twice has saved a recording handler the second time;
    // the handler from before the test must be registered last.
    for (auto it = savedHandlers_.rbegin(); it != savedHandlers_.rend(); ++it) RegisterCommandHandler(it->first, it->second);
    // The array outlives the fixture object, so an action left here would run in a later test that
    // shares the process.
    for (auto& action : actions) action = nullptr;
    display_.reset();
    ErrorLog::SetLimit(1);
    ClearError();
}

void CommandRoadTest::Observe(CommandHandlerSlot slot) { Observe(slot, nullptr); }

// Observing a slot again replaces its action, and a null action means record only.
void CommandRoadTest::Observe(CommandHandlerSlot slot, void (*action)()) {
    actions[slot] = action;
    CommandHandler handler = MakeTable(std::make_integer_sequence<int, kCommandHandlerCount>(), slot);
    savedHandlers_.push_back({slot, RegisterCommandHandler(slot, handler)});
}
