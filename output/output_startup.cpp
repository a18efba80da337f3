// The output library's registrations.
#include "output/output_startup.h"

#include <cstdlib>

#include "command/command_output_access.h"
#include "command/command_processor.h"
#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/text/current_error.h"
#include "data/series/table_view_access.h"
#include "output/commands/output_commands.h"
#include "output/commands/view_commands.h"
#include "output/spool/spool_object.h"
#include "output/table/dense_table.h"
#include "output/views/group_report.h"
#include "output/views/group_spreadsheet.h"
#include "output/views/series_spreadsheet.h"
#include "output/table/table_from_text.h"
#include "output/table/table_statement_provider.h"
#include "output/table/table_statements.h"
#include "output/table/valmap_tables.h"
#include "output/table/workbook_stats_table.h"
#include "workfile/file/object_factory.h"

namespace {

// A stored table read back from its workfile record.
object* ReadTableRecord(workIOFile* file, const RecordHeader& header) {
    // The whole record is loaded first, and the table is built only when that raised no error. The
    // flag passed on is 1 for the old record type and 0 for the current one, which lets one reader
    // serve both.
    diskBuffer whole(diskBuffer::Whole{}, header, file);
    if (ErrorPending()) return nullptr;
    return DenseSheet::ConstructFromRecord(&whole, header.type == kRecordTableOld ? 1 : 0);
}

}  // namespace

// The first start runs FinishRedirectedOutput once before registering it for the exit. Static
// objects constructed by that first call are then destroyed after the exit handler has run, so the
// handler can still use them. The registrations below are repeated at each start.
void StartOutput() {
    // A file that OUTPUT was to empty and no print reached is emptied when
    // the process ends without OUTPUT OFF. Registered once, however often
    // the library is started.
    static const bool finishAtExit = (FinishRedirectedOutput(), std::atexit([] { FinishRedirectedOutput(); }) == 0);
    (void)finishAtExit;
    RegisterRecordTypeReader(kRecordTableOld, ReadTableRecord);
    RegisterRecordTypeReader(kRecordTable, ReadTableRecord);
    RegisterTableStatements();
    RegisterCommandHandler(kHandlerSetOutput, SetOutputCommand);
    RegisterCommandHandler(kHandlerFreeze, FreezeCommand);
    RegisterCommandHandler(kHandlerShow, ShowCommand);
    RegisterCommandHandler(kHandlerPrint, PrintCommand);
    RegisterCommandHandler(kHandlerEdit, EditCommand);
    RegisterViewCommandRoutes();
    RegisterWorkbookStatisticsView();
    // The services are collected in one local struct, which is handed over only after the echo
    // function and the three fill calls have set their parts. A new service has to be filled in
    // before that registration.
    CommandOutputAccess commandOutput;
    commandOutput.EchoCommandLine = EchoRedirectedCommandLine;
    FillFreezeAndPrintSteps(commandOutput);
    FillTableFromTextServices(commandOutput);
    FillTableStatementServices(commandOutput);
    RegisterCommandOutputAccess(commandOutput);
    TableViewAccess tableViews;
    // The stated return type turns the result of each maker into a plain viewObject pointer, the
    // common type for all table views.
    tableViews.MakeSpreadsheet = [](series* shown) -> viewObject* { return MakeSeriesSpreadsheet(shown); };
    tableViews.MakeGroupSpreadsheet = [](series_list* shown) -> viewObject* { return MakeGroupSpreadsheet(shown); };
    tableViews.MakeGroupReport = [](series_list* shown) -> viewObject* { return MakeGroupReport(shown); };
    // The value map makers take a reference, so a null map is answered with a null view here
    // instead of being dereferenced.
    tableViews.MakeEditingTable = [](ValMap* map) -> viewObject* { return map ? MakeValMapEditingTable(*map) : nullptr; };
    tableViews.MakeUsageTable = [](ValMap* map) -> viewObject* { return map ? MakeValMapUsageTable(*map) : nullptr; };
    RegisterTableViewAccess(tableViews);
    RegisterSpoolObjects();
}
