// The command processor: splitting a command line, dispatching on its
// keyword to a handler slot, and the closing steps of every command.
#include "command/command_processor.h"

#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "command/command_output_access.h"
#include "command/keyword_tables.h"
#include "command/option_lists.h"
#include "command/password_mask.h"
#include "command/quit_request.h"
#include "command/program/program_executor.h"
#include "core/objects/nobject.h"
#include "core/objects/chosen_view.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"

namespace {

bool inCommand = false;
bool printOn = false;
// 0 none, 1 asked interactively, 2 asked from a running program.
int quitRequested = 0;

void NotAvailableYet(CommandProcessor& processor) {
    SetErrorWithText(kErrorNotAvailableYet, processor.keyword, EmptyVString());
}

void IllegalCommand(CommandProcessor& processor) {
    SetErrorWithText(kErrorIllegalCommand, processor.keyword, EmptyVString());
}

// EXIT: records the quit request, which the command window carries out
// when the line is done, and ends a running program after this line.
void Exit(CommandProcessor& processor) {
    RequestQuit(processor.programRunning != 0);
    SetProgramHaltCode(1);
}

void PrintOn(CommandProcessor& processor) {
    if (!processor.programRunning) {
        SetError(kErrorPonOutsideProgram);
        return;
    }
    printOn = true;
}

void PrintOff(CommandProcessor&) { printOn = false; }

// The slots as start-up leaves them: the keywords reserved without an
// implementation are illegal commands, EXIT, PON and POFF are the
// processor's own, and every other slot waits for its implementation.
struct HandlerSlots {
    CommandHandler handlers[kCommandHandlerCount];
    HandlerSlots() {
        for (CommandHandler& handler : handlers) handler = NotAvailableYet;
        handlers[kHandlerReserved] = IllegalCommand;
        handlers[kHandlerExit] = Exit;
        handlers[kHandlerPrintOn] = PrintOn;
        handlers[kHandlerPrintOff] = PrintOff;
    }
};

HandlerSlots& Slots() {
    static HandlerSlots slots;
    return slots;
}

CommandHandler DefaultHandler(CommandHandlerSlot slot) {
    static const HandlerSlots defaults;
    return defaults.handlers[slot];
}

struct DispatchRow {
    const char* keyword;
    CommandHandlerSlot slot;
};

// The command table's rows, in its collation order, then the keywords that
// only the dispatcher knows.
constexpr DispatchRow kDispatchRows[] = {
#define COMMAND_KEYWORD(text, name, handler) {text, kHandler##handler},
#define DISPATCH_ONLY_KEYWORD(text, name, handler) {text, kHandler##handler},
#include "command/command_keywords.def"
};
constexpr int kDispatchRowCount = sizeof kDispatchRows / sizeof kDispatchRows[0];

const DispatchRow* FindDispatchRow(const vstring& keyword) {
    for (const DispatchRow& row : kDispatchRows)
        if (keyword.EqualsChars(row.keyword)) return &row;
    return nullptr;
}

}  // namespace

CommandHandler RegisterCommandHandler(CommandHandlerSlot slot, CommandHandler handler) {
    CommandHandler previous = Slots().handlers[slot];
    Slots().handlers[slot] = handler ? handler : DefaultHandler(slot);
    return previous;
}

CommandHandler GetCommandHandler(CommandHandlerSlot slot) { return Slots().handlers[slot]; }

CommandProcessor& TheCommandProcessor() {
    static CommandProcessor processor;
    return processor;
}

bool InCommand() { return inCommand; }

// A view chosen in a window asks as a command typed without options does.
bool CanShowDialog() { return (inCommand || IsViewChosen()) && !TheCommandProcessor().programRunning; }

bool PrintOnFlag() { return printOn; }
void ClearPrintOnFlag() { printOn = false; }
bool QuitRequested() { return quitRequested != 0; }
void ClearQuitRequest() { quitRequested = 0; }
int RequestQuit(bool fromProgram) { return quitRequested = fromProgram ? 2 : 1; }
void CancelQuitRequest() { quitRequested = 0; }
int QuitRequestKind() { return quitRequested; }

std::string ErrorContextText(const char* line) {
    // Paths keep the letters they were typed in: on this system two paths
    // that differ in case name two files. Passwords are never shown.
    const std::string typed = MaskPasswordsInLine(line ? line : "");
    vstring upper;
    upper.AssignUpper(typed.c_str());
    std::string text = upper.c_str();
    if (text.size() != typed.size()) return text;
    size_t start = 0;
    while (start < typed.size()) {
        size_t end = typed.find_first_of(" \t", start);
        if (end == std::string::npos) end = typed.size();
        // A path starts the word (after an opening quote): "/", "~" or ".".
        size_t first = start;
        while (first < end && (typed[first] == '"' || typed[first] == '\'')) ++first;
        const bool path = first < end && (typed[first] == '/' || typed[first] == '~' ||
                                          (typed[first] == '.' && typed.find('/', first) < end));
        if (path) text.replace(start, end - start, typed, start, end - start);
        start = end + 1;
    }
    return text;
}

void CommandProcessor::Execute(const vstring& text, nobject* commandTarget, bool showErrors) {
    if (ErrorPending() || text.IsEmpty()) {
        if (showErrors) ShowError();
        return;
    }
    inCommand = true;

    line = text;
    line.ResetCursor();
    target = commandTarget && commandTarget->GetTypeCode() == kTypeWorkfile ? nullptr : commandTarget;

    keyword = line.NextWord();
    typedArguments = line.GetRest().TrimmedLeft();
    typedArguments.ResetCursor();
    arguments.AssignUpperOutsideQuotes(typedArguments.c_str());
    arguments.ResetCursor();

    // A parenthesised group that ends the word is its option list; more
    // than 20 options are error 216 and leave the word whole.
    keyword.SplitArguments(typedOptions, kMaxOptions);
    keyword.MakeUpperAll();
    RestoreOptions();

    if (!programRunning) ClearStatusText();
    if (arguments.Length() > 0 && arguments[arguments.Length() - 1] == '\n') arguments.Truncate(arguments.Length() - 1);
    handlerFlag2 = 0;

    // OUTPUT itself is left out of the echo: it changes where the echo goes.
    // An object line (name.word) is echoed as it was written, without the
    // executor's DO_ before it.
    const CommandOutputAccess& output = GetCommandOutputAccess();
    if (programRunning && output.EchoCommandLine && !ErrorPending() && !keyword.EqualsChars("OUTPUT") &&
        !CurrentLineIsEncrypted())
        output.EchoCommandLine(keyword.EqualsChars("DO_")
                                   ? static_cast<const vstring&>(typedArguments)
                                   : vstring(MaskPasswordsInLine(line.c_str()).c_str()));

    if (!ErrorPending()) {
        const DispatchRow* row = FindDispatchRow(keyword);
        if (!row) {
            IllegalCommand(*this);
        } else {
            // DO_ is the object command of a typed "name.word" line; its
            // implementation sees the keyword DO.
            if (row->slot == kHandlerShowObjectCommand) keyword.AssignFromChars("DO");
            // A command that runs out of heap memory fails with error 4; the
            // processor's state below is reset as after any other failure.
            // Any other exception is a fault of the handler, which fails
            // with it while the session and its workfiles go on.
            try {
                Slots().handlers[row->slot](*this);
            } catch (const std::bad_alloc&) {
                ClearError();
                SetError(kErrorOutOfMemory);
            } catch (const std::exception& exception) {
                ReportEscapedException(exception.what());
            } catch (...) {
                ReportEscapedException(nullptr);
            }
        }
    }

    if (showErrors) {
        const bool failed = ErrorPending();
        PumpMessages();
        // A break this pump reads came once the command had done its work
        // (F1 or Esc pressed in its last moments, read only now): a typed
        // command has nothing left to stop, and its result stands without
        // a "User Break" beside it. A program stops at the break.
        if (!failed && !programRunning && ErrorCode() == kErrorUserBreak) ClearError();
        if (ErrorPending()) {
            CurrentErrorRecord& error = CurrentError();
            if (programRunning && error.context.IsEmpty()) error.context.AssignFromChars(ErrorContextText(line.c_str()).c_str());
            ShowError();
        }
    }

    targetWindow = nullptr;
    target = nullptr;
    objectName.Clear();
    sourceName.Clear();
    arguments.Clear();
    arguments.ResetCursor();
    line.Clear();
    line.ResetCursor();
    inCommand = false;
}

void ReportEscapedException(const char* what) {
    ClearError();
    std::string detail("- ");
    detail += what && *what ? what : "an exception without a description";
    SetErrorWithChars(kErrorInternal, "", detail.c_str());
}

bool CommandProcessor::HasOption(const char* name) const { return IsOptionInList(name, options, kMaxOptions); }

vstring& CommandProcessor::GetOptionValue(const char* name) const {
    return GetOptionValueInList(name, options, kMaxOptions);
}

vstring& CommandProcessor::GetLetterOptionValue(char letter) const {
    return GetLetterOptionValueInList(letter, options, kMaxOptions);
}

int CommandProcessor::RemoveOption(const char* text) {
    for (vstring& option : options) {
        if (!option.IsEmpty() && option.EqualsChars(text)) {
            option.Clear();
            return 1;
        }
    }
    return 0;
}

void CommandProcessor::RestoreOptions() {
    for (int index = 0; index < kMaxOptions; ++index) options[index].AssignUpper(typedOptions[index].c_str());
}

int CommandProcessor::OptionCount() const {
    int count = 0;
    for (const vstring& option : typedOptions)
        if (!option.IsEmpty()) ++count;
    return count;
}

void ExecuteCommand(const vstring& line, nobject* target, bool showErrors) {
    TheCommandProcessor().Execute(line, target, showErrors);
}

void ExecuteCommandLine(const vstring& line, bool showErrors) { ExecuteCommand(line, nullptr, showErrors); }

void ExecuteCommandText(const char* line, bool showErrors) {
    CommandProcessor& processor = TheCommandProcessor();
    processor.targetWindow = nullptr;
    ExecuteCommand(vstring(line), nullptr, showErrors);
}
