// The command processor: the one record through which every command line
// reaches its implementation. It splits a line into keyword, option list and
// argument text, dispatches on the keyword to a handler slot, and afterwards
// shows a pending error and clears its per-command state.
#pragma once

#include <string>

#include "core/text/command.h"
#include "core/text/vstring.h"

class nobject;

// The implementations that command keywords dispatch to, one slot each
// (command_handlers.def).
enum CommandHandlerSlot : int {
#define COMMAND_HANDLER(name) kHandler##name,
#include "command/command_handlers.def"
    kCommandHandlerCount
};

class CommandProcessor;
// An implementation reads the record and reports failure through the
// current error only.
using CommandHandler = void (*)(CommandProcessor& processor);

// Puts an implementation into its slot and returns the one it replaces
// (tests put it back). A null handler puts back the slot's default, which
// sets error kErrorNotAvailableYet with the keyword as subject.
CommandHandler RegisterCommandHandler(CommandHandlerSlot slot, CommandHandler handler);
// The implementation in a slot now, for a command that hands on to
// another's (a GRAPH declaration to the graph commands).
CommandHandler GetCommandHandler(CommandHandlerSlot slot);

class CommandProcessor {
public:
    static constexpr int kMaxOptions = 20;

    // The command word, upper case, without its option list.
    vstring keyword;
    // The options upper case, and as typed; empty after the last one.
    vstring options[kMaxOptions];
    vstring typedOptions[kMaxOptions];
    // The argument text, upper case outside double quotes, and as typed.
    command arguments;
    command typedArguments;
    // The whole line as received.
    command line;
    // Scratch of the implementations.
    vstring objectName;
    vstring sourceName;
    int handlerFlag = 0;
    // The object the command applies to (never a workfile), or null.
    nobject* target = nullptr;
    void* targetWindow = nullptr;
    // Cleared at the start of every command for the implementation's use.
    int handlerFlag2 = 0;
    // 1 while a program runs.
    int programRunning = 0;

    // Runs one command line (see ExecuteCommand). A pending error at entry
    // suppresses the command; with showErrors the error of the command is
    // shown at the end, otherwise it stays pending for the caller.
    void Execute(const vstring& text, nobject* commandTarget, bool showErrors);

    // The option operations over the 20 upper-case options.
    bool HasOption(const char* name) const;
    vstring& GetOptionValue(const char* name) const;
    vstring& GetLetterOptionValue(char letter) const;
    // Clears the first option that equals the text exactly (no shifting);
    // 1 when one did.
    int RemoveOption(const char* text);
    // Every option again the upper-cased copy of its typed option.
    void RestoreOptions();
    bool IsKeyword(const char* text) const { return keyword.EqualsChars(text); }
    // How many options the command was given.
    int OptionCount() const;
};

// The one command processor of the process.
CommandProcessor& TheCommandProcessor();
// 1 from the start of a command's dispatch to its end.
bool InCommand();
// Whether a command may open its dialog instead of failing for missing
// arguments: a command is being dispatched and no program runs.
bool CanShowDialog();

// An exception that left the code a command or statement ran (what() its
// text, or null when it carried none): no exception carries a program
// error, so it is a fault of that code. It becomes the pending error,
// 500 "Internal Error" with the text, in place of any other.
void ReportEscapedException(const char* what);

// The entry points; each runs CommandProcessor::Execute on the one record.
void ExecuteCommand(const vstring& line, nobject* target, bool showErrors);
void ExecuteCommandLine(const vstring& line, bool showErrors = true);
void ExecuteCommandText(const char* line, bool showErrors = true);

// The print-on flag that PON sets inside a program and POFF clears; a run
// clears it when it ends.
bool PrintOnFlag();
void ClearPrintOnFlag();
// The text of an error line's context: the line upper-cased, except its
// words that are paths (starting with "/", "~", or "./" and "../", after
// any opening quote), which keep their case.
std::string ErrorContextText(const char* line);
// Whether EXIT asked the program to quit.
bool QuitRequested();
// Forgets the quit request (the user cancelled leaving).
void ClearQuitRequest();
