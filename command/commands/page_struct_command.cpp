// PAGESTRUCT's line read once into the request of the restructuring
// engine: the argument words, the range, frequency and balance options and
// the flags that answer questions in programs.
#include "command/commands/page_struct_command.h"

#include <string>

#include "command/command_processor.h"
#include "workfile/restructure/page_restructure.h"

namespace {

// The value of the first of the option names that has one.
std::string OptionValue(CommandProcessor& processor, const char* name, const char* alternative) {
    std::string value = processor.GetOptionValue(name).c_str();
    if (value.empty() && alternative) value = processor.GetOptionValue(alternative).c_str();
    return value;
}

}  // namespace

void PageStruct(CommandProcessor& processor) {
    PageStructRequest request;
    request.arguments = processor.typedArguments.c_str();
    request.remove = processor.HasOption("R");
    request.none = processor.HasOption("NONE");
    request.start = OptionValue(processor, "START", "S");
    request.end = OptionValue(processor, "END", "E");
    request.frequencyText = OptionValue(processor, "FREQ", "F");
    request.balance = OptionValue(processor, "BAL", "BALANCE");
    request.regular = processor.HasOption("REG") || processor.HasOption("REGULAR");
    request.createId = processor.HasOption("CREATE") || processor.HasOption("CREATEID");
    request.dropNA = processor.HasOption("DROPNA");
    request.dropBad = processor.HasOption("DROPBAD");
    RunPageStruct(request);
}

void RegisterPageStructCommand() { RegisterCommandHandler(kHandlerRestructurePage, PageStruct); }
