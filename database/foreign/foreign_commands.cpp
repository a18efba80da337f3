// The slots of the foreign-source commands (TSD files, Citibase data sets
// and the vendor data services).
#include "database/foreign/foreign_commands.h"

#include "command/command_processor.h"
#include "database/foreign/cboc_request.h"
#include "database/foreign/citibase.h"
#include "database/foreign/haver.h"
#include "database/foreign/tsd_commands.h"

// Binds each handler slot to the function that carries out its command, so a command of these
// sources can be dispatched only after this has run. One slot may serve several commands:
// AccessCitibase tells importing, labelling and copying apart by the keyword it finds in the
// processor.
void RegisterForeignSourceCommands() {
    RegisterCommandHandler(kHandlerSaveTsd, SaveTsd);
    RegisterCommandHandler(kHandlerStoreTsd, StoreTsd);
    RegisterCommandHandler(kHandlerLoadTsd, LoadTsd);
    RegisterCommandHandler(kHandlerFetchTsd, FetchTsd);
    RegisterCommandHandler(kHandlerAccessCitibase, AccessCitibase);
    RegisterCommandHandler(kHandlerConvertDriDatabase, ConvertDriDatabase);
    RegisterCommandHandler(kHandlerFetchHaver, FetchHaver);
    RegisterCommandHandler(kHandlerShowHaverLabel, ShowHaverLabel);
    RegisterCommandHandler(kHandlerConvertHaverDatabase, ConvertHaverDatabase);
    RegisterCommandHandler(kHandlerFetchCboc, FetchCboc);
}
