// Start-up of the whole runtime and the check of its required hooks.
#include "ui/ostrel_startup.h"

#include <cstdio>
#include <cstdlib>

#include "command/command_startup.h"
#include "output/output_startup.h"
#include "estimation/equation/equation_startup.h"
#include "core/files/file_prompt_access.h"
#include "core/numbers/date_display_access.h"
#include "core/numbers/sorting.h"
#include "core/objects/current_page.h"
#include "core/objects/object_label.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/view_object.h"
#include "core/startup.h"
#include "core/text/error_display.h"
#include "core/text/specification_services.h"
#include "core/text/temp_strings.h"
#include "data/data_startup.h"
#include "data/samples/sample_page_access.h"
#include "expr/expr_startup.h"
#include "matrix/matrix_startup.h"
#include "matrix/objects/matrix_window.h"
#include "output/output_startup.h"
#include "output/commands/output_window_access.h"
#include "output/table/table_measure_access.h"
#include "platform/event_queue.h"
#include "numerics/distributions_startup.h"
#include "ui/nob_window.h"
#include "ui/shell_settings.h"
#include "ui/ui_startup.h"
#include "workfile/workfile_startup.h"

namespace {

// Starts the libraries of the runtime in one fixed order and then, in checking builds, tests that
// the hooks they register are filled. The hooks are structs of function pointers reached through
// getters; a constant table pairs the name of each required one with a test.
// FirstMissingRequiredHook walks that table and CheckRequiredHooks turns its answer into a message
// and an abort. The tests read what the Start calls registered, so the check makes sense only
// after them.
struct RequiredHook {
    // Points to a literal that the preprocessor builds, such as "DateDisplayAccess.DayFirst", so
    // it stays valid for the whole run and can be handed out as it is.
    const char* name;
    // A lambda without captures converts to this plain pointer. It calls the getter again on each
    // check, so the test sees the hook as it stands then and not as it was when the table was
    // built.
    bool (*registered)();
};

// A field of a hook struct that start-up must fill: its name as the check
// reports it, and a test that the field is set.
#define REQUIRED_FIELD(Getter, Hook, Field) \
    { #Hook "." #Field, [] { return Getter().Field != nullptr; } }
// The same kind of row for a window maker, which is looked up by type code and not by field. The
// code appears in the name as written: the argument 40 is reported as "ObjectWindowMaker(40)".
#define REQUIRED_WINDOW_MAKER(TypeCode) \
    { "ObjectWindowMaker(" #TypeCode ")", [] { return ObjectWindowMakerFor(TypeCode) != nullptr; } }

// Every hook that start-up registers, by the library that provides it.
// Hooks that no layer fills yet (the pages, the program executor's other
// state, the foreign formats) are not listed: their defaults stand until
// their layer comes, and the layer adds its rows here.
const RequiredHook kRequiredHooks[] = {
    // core
    REQUIRED_FIELD(GetTextSettingsAccess, TextSettingsAccess, EuropeanDates),
    REQUIRED_FIELD(GetTextSettingsAccess, TextSettingsAccess, LowerCaseDisplay),
    REQUIRED_FIELD(GetLabelSettingsAccess, LabelSettingsAccess, AutoLabel),
    // distributions
    REQUIRED_FIELD(GetRandomIntegerAccess, RandomIntegerAccess, RandomInteger),
    // matrix
    REQUIRED_FIELD(GetNumericObjectCopyAccess, NumericObjectCopyAccess, CopyToDoubles),
    // data
    REQUIRED_FIELD(GetDateDisplayAccess, DateDisplayAccess, FormatDate),
    REQUIRED_FIELD(GetDateDisplayAccess, DateDisplayAccess, ParseDate),
    REQUIRED_FIELD(GetDateDisplayAccess, DateDisplayAccess, DayFirst),
    REQUIRED_FIELD(GetDateDisplayAccess, DateDisplayAccess, FrequencyInDateFormat),
    // workfile
    REQUIRED_FIELD(GetCurrentPageAccess, CurrentPageAccess, GetCurrentPage),
    REQUIRED_FIELD(GetCurrentPageAccess, CurrentPageAccess, FindObject),
    REQUIRED_FIELD(GetCurrentPageAccess, CurrentPageAccess, AddObject),
    REQUIRED_FIELD(GetCurrentPageAccess, CurrentPageAccess, RemoveObject),
    REQUIRED_FIELD(GetSamplePageAccess, SamplePageAccess, Structure),
    REQUIRED_FIELD(GetSamplePageAccess, SamplePageAccess, CurrentSample),
    // command
    REQUIRED_FIELD(GetProgramStateAccess, ProgramStateAccess, IsProgramRunning),
    // stats
    // ui
    REQUIRED_FIELD(GetErrorDisplay, ErrorDisplay, ShowMessageDialog),
    REQUIRED_FIELD(GetErrorDisplay, ErrorDisplay, RefreshStatusBar),
    REQUIRED_FIELD(GetErrorDisplay, ErrorDisplay, AppendToErrorLog),
    REQUIRED_FIELD(GetErrorDisplay, ErrorDisplay, Beep),
    REQUIRED_FIELD(GetObjectWindowAccess, ObjectWindowAccess, DestroyWindow),
    REQUIRED_FIELD(GetObjectWindowAccess, ObjectWindowAccess, ShowWindow),
    REQUIRED_FIELD(GetObjectWindowAccess, ObjectWindowAccess, RefreshWindow),
    REQUIRED_FIELD(GetObjectWindowAccess, ObjectWindowAccess, RepaintStaleWindows),
    REQUIRED_FIELD(GetObjectWindowAccess, ObjectWindowAccess, SetStatusMessage),
    REQUIRED_FIELD(GetObjectWindowAccess, ObjectWindowAccess, AskQuestion),
    REQUIRED_FIELD(GetFilePromptAccess, FilePromptAccess, ShowMsgDialog),
    REQUIRED_FIELD(GetViewPaneAccess, ViewPaneAccess, ForgetViewIfCurrent),
    REQUIRED_FIELD(GetWindowKitSettingsAccess, WindowKitSettingsAccess, ObjectListFont),
    REQUIRED_FIELD(GetTableMeasureAccess, TableMeasureAccess, AverageCharWidth),
    REQUIRED_FIELD(GetTableMeasureAccess, TableMeasureAccess, TextWidth),
    REQUIRED_FIELD(GetTableMeasureAccess, TableMeasureAccess, PixelsPerInch),
    REQUIRED_FIELD(GetTableMeasureAccess, TableMeasureAccess, DefaultFont),
    REQUIRED_FIELD(GetTableMeasureAccess, TableMeasureAccess, FrozenTablesEditable),
    REQUIRED_FIELD(GetTableMeasureAccess, TableMeasureAccess, FontLineHeight),
    REQUIRED_FIELD(GetOutputWindowAccess, OutputWindowAccess, ShowObjectView),
    REQUIRED_FIELD(GetOutputWindowAccess, OutputWindowAccess, AskObjectsToShow),
    REQUIRED_FIELD(GetWindowKitSettingsAccess, WindowKitSettingsAccess, MessageFont),
    REQUIRED_FIELD(GetWindowKitSettingsAccess, WindowKitSettingsAccess, TableFont),
    REQUIRED_FIELD(GetWindowKitSettingsAccess, WindowKitSettingsAccess, DefaultDatabaseName),
    REQUIRED_FIELD(GetMatrixViewAccess, MatrixViewAccess, MakeSpreadsheet),
    REQUIRED_FIELD(GetMatrixViewAccess, MatrixViewAccess, ShowStatisticsText),
    REQUIRED_FIELD(GetMatrixViewAccess, MatrixViewAccess, FinishView),
    REQUIRED_FIELD(GetMatrixViewAccess, MatrixViewAccess, RunCommonProc),
    REQUIRED_FIELD(GetMatrixViewAccess, MatrixViewAccess, RedrawWindow),
    REQUIRED_WINDOW_MAKER(40),
    REQUIRED_WINDOW_MAKER(41),
    REQUIRED_WINDOW_MAKER(42),
    REQUIRED_WINDOW_MAKER(43),
};

#undef REQUIRED_FIELD
#undef REQUIRED_WINDOW_MAKER

}  // namespace

// Core comes first and the user interface last; a new library's start belongs after those whose
// services it uses and before the check at the end.
void StartOstrel(const OstrelStartOptions& options) {
    StartCore();
    StartDistributions();
    StartMatrix();
    StartData();
    StartWorkfile();
    StartExpr();
    StartCommand();
    StartOutput();
    StartEquation();
    // Rows listed under ui in the table include hooks of the output and matrix libraries, so those
    // libraries have their window services only from here on.
    StartUi(options.dialogMode);
    if (options.interruptIsUserBreak) platform::InstallInterruptHandler();
#if !defined(NDEBUG) || defined(OSTREL_SANITIZE)
    // Compiled in when NDEBUG is not defined or OSTREL_SANITIZE is. It has to stay behind the
    // starts above: a listed hook filled after this point would count as missing and end the
    // program.
    CheckRequiredHooks();
#endif
}

// Stops at the first row whose test fails, so of several empty hooks the one listed earliest is
// named. With DayFirst and TextWidth both empty the answer is "DateDisplayAccess.DayFirst";
// nullptr means that each listed hook is set.
const char* FirstMissingRequiredHook() {
    for (const RequiredHook& hook : kRequiredHooks)
        if (!hook.registered()) return hook.name;
    return nullptr;
}

void CheckRequiredHooks() {
    const char* missing = FirstMissingRequiredHook();
    if (!missing) return;
    std::fprintf(stderr, "ostrel: start-up left the required hook %s empty\n", missing);
    // Unlike exit, abort runs no static destructors and no atexit functions, so no clean-up code
    // works on a runtime that is only partly wired.
    std::abort();
}
