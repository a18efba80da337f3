// Start-up of the whole runtime and the check of its required hooks.
#include "ui/shell/ostrel_startup.h"

#include <cstdio>
#include <cstdlib>

#include "command/command_startup.h"
#include "command/commands/declaration_commands.h"
#include "core/objects/type_codes.h"
#include "core/startup.h"
#include "data/data_startup.h"
#include "database/database_startup.h"
#include "estimation/equation/core/equation_startup.h"
#include "estimation/panel/panel_startup.h"
#include "estimation/pool/pool_startup.h"
#include "estimation/system/system_startup.h"
#include "estimation/var/var_startup.h"
#include "estimation/statespace/ss_startup.h"
#include "expr/expr_startup.h"
#include "graph/graph_startup.h"
#include "statlayers/statlayers_startup.h"
#include "import/import_startup.h"
#include "matrix/matrix_startup.h"
#include "model/model_startup.h"
#include "numerics/distributions_startup.h"
#include "output/output_startup.h"
#include "platform/event_queue.h"
#include "seasonal/seasonal_startup.h"
#include "stats/stats_startup.h"
#include "ui/shell/hook_table.h"
#include "ui/kit/nob_window.h"
#include "ui/shell/ui_startup.h"
#include "workfile/workfile_startup.h"

namespace {

// The object types whose windows the kit must be able to make (the matrix
// objects'), besides every field of every hook in the generated table and a
// handler for every declaration code that the declaration command hands to
// a library above it.
const int kRequiredWindowMakers[] = {kTypeSym, kTypeMatrix, kTypeVector, kTypeCoef};

}  // namespace

void StartOstrel(const OstrelStartOptions& options) {
    StartCore();
    StartDistributions();
    StartMatrix();
    StartData();
    StartWorkfile();
    StartExpr();
    StartCommand();
    StartOutput();
    StartGraph();
    StartStats();
    StartStatLayers();
    StartEquation();
    StartVar();
    StartSystem();
    StartStateSpace();
    StartPanel();
    StartPool();
    StartModel();
    StartDatabase();
    StartImport();
    StartSeasonal();
    StartUi(options.dialogMode);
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
