// Start-up of the whole runtime and the check of its required hooks.
#include "ui/shell/ostrel_startup.h"

#include <cstdio>
#include <cstdlib>

#include "command/commands/declaration_commands.h"
#include "core/objects/type_codes.h"
#include "platform/event_queue.h"
#include "platform/virtual_memory.h"
#include "ui/kit/nob_window.h"
#include "ui/shell/hook_table.h"
// Every library's start-up header and OSTREL_LAYER_STARTS, written by the
// build from tools/layers.txt.
#include "layer_starts.inc"

namespace {

// The object types whose windows the kit must be able to make (the matrix
// objects'), besides every field of every hook in the generated table and a
// handler for every declaration code that the declaration command hands to
// a library above it.
const int kRequiredWindowMakers[] = {kTypeSym, kTypeMatrix, kTypeVector, kTypeCoef};

// A library's start-up takes nothing, or, the window kit's, how dialogs are
// answered; a start-up of another form does not compile here.
void RunStart(void (*start)(), const OstrelStartOptions&) { start(); }
void RunStart(void (*start)(DialogMode), const OstrelStartOptions& options) { start(options.dialogMode); }

}  // namespace

void StartOstrel(const OstrelStartOptions& options) {
    platform::PadHeapGrowth();
    // Each library starts after every library below it.
#define OSTREL_RUN_START(start) RunStart(start, options);
    OSTREL_LAYER_STARTS(OSTREL_RUN_START)
#undef OSTREL_RUN_START
    if (options.interruptIsUserBreak) platform::InstallInterruptHandler();
#if !defined(NDEBUG) || defined(OSTREL_SANITIZE)
    CheckRequiredHooks();
#endif
}

const char* FirstMissingRequiredHook() {
    for (int row = 0; row < kHookTableSize; ++row)
        if (!kHookTable[row].isSet()) return kHookTable[row].name;
    static char missingName[40];
    for (int typeCode : kRequiredWindowMakers)
        if (!ObjectWindowMakerFor(typeCode)) {
            std::snprintf(missingName, sizeof missingName, "ObjectWindowMaker(%d)", typeCode);
            return missingName;
        }
    if (const int code = FirstUnregisteredDeclaration()) {
        std::snprintf(missingName, sizeof missingName, "ObjectDeclaration(%d)", code);
        return missingName;
    }
    return nullptr;
}

void CheckRequiredHooks() {
    const char* missing = FirstMissingRequiredHook();
    if (!missing) return;
    std::fprintf(stderr, "ostrel: start-up left the required hook %s empty\n", missing);
    std::abort();
}
