// RNDSEED [(TYPE=KN|KN4|MT|MT4|LE)] [seed]: the seed is read first and the
// generator changed only when both the type and the seed are good, so that a
// failing command leaves the generator's type and state as they were.
#include "command/commands/rndseed_command.h"

#include <string>

#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "expr/eval/one_shot_evaluation.h"
#include "numerics/random/rnd_gen.h"

namespace {

void RndSeedCommand(CommandProcessor& processor) {
    if (ErrorPending()) return;
    int type = -1;
    // Only a first option of the form KEY=VALUE with the key TYPE counts;
    // every other option is ignored.
    const std::string first = processor.options[0].c_str();
    const size_t equals = first.find('=');
    if (equals != std::string::npos && TrimmedBlanks(first.substr(0, equals), kSpacesAndTabs) == "TYPE") {
        if (!ParseRndGenType(TrimmedBlanks(first.substr(equals + 1), kSpacesAndTabs).c_str(), &type)) {
            SetError(kErrorUnknownRndGenType);
            return;
        }
    }
    vstring text(processor.arguments.Trimmed());
    // Empty text is seed 0; NA is 0; a seed outside 32 bits is error 65.
    const int seed = EvaluateTextAsInteger(text.c_str());
    if (ErrorPending()) return;
    if (type >= 0) SetRndGen(type);
    CurrentRndGen().Seed(static_cast<uint32_t>(seed));
}

}  // namespace

void RegisterRndSeedCommand() { RegisterCommandHandler(kHandlerRndSeedCommand, RndSeedCommand); }
