// Start-up of the window and dialog kit.
#include "ui/database/database_window.h"
#include "ui/series/band_pass_dialog.h"
#include "ui/graph/distribution_matrix_dialogs.h"
#include "ui/estimation/ml_options_dialog.h"
#include "ui/estimation/pool_dialogs.h"
#include "ui/estimation/pool_window.h"
#include "ui/estimation/ss_autospec_sheet.h"
#include "ui/estimation/ss_forecast_dialog.h"
#include "ui/estimation/ss_select_dialog.h"
#include "ui/estimation/estimation_text_windows.h"
#include "ui/series/binning_dialogs.h"
#include "ui/series/covariance_dialog.h"
#include "ui/series/edf_dialog.h"
#include "ui/series/hp_filter_dialog.h"
#include "ui/series/principal_components_dialogs.h"
#include "ui/estimation/factor_dialogs.h"
#include "ui/estimation/factor_window.h"
#include "ui/series/resample_dialog.h"
#include "ui/series/smooth_dialog.h"
#include "ui/series/tabulation_dialog.h"
#include "ui/model/model_merge_dialog.h"
#include "ui/model/model_series_select_dialog.h"
#include "ui/model/model_equation_sheet.h"
#include "ui/model/model_add_factor_dialogs.h"
#include "ui/model/model_output_dialog.h"
#include "ui/model/model_exogenous_sheet.h"
#include "ui/model/model_solve_sheet.h"
#include "ui/model/model_window.h"
#include "ui/shell/ui_startup.h"
#include "ui/shell/ostrel_frame.h"
#include "ui/shell/menu_commands.h"

#include "command/command_processor.h"
#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "ui/kit/busy_cursor.h"
#include "ui/shell/command_dialogs.h"
#include "ui/series/correlogram_dialogs.h"
#include "ui/equation/equation_window.h"
#include "ui/estimation/var_window.h"
#include "ui/matrix/matrix_object_window.h"
#include "ui/kit/nob_window.h"
#include "ui/equation/equation_graph_dialogs.h"
#include "ui/equation/forecast_dialog.h"
#include "ui/import/dataset_dialogs.h"
#include "ui/import/foreign_file_dialogs.h"
#include "ui/equation/breakpoint_dialogs.h"
#include "ui/equation/quantile_process_sheet.h"
#include "ui/equation/choice_dialogs.h"
#include "ui/equation/garch_dialogs.h"
#include "ui/equation/make_resid_dialog.h"
#include "ui/text/text_object_window.h"
#include "ui/equation/arma_dialogs.h"
#include "ui/equation/het_test_dialog.h"
#include "ui/series/hypothesis_dialogs.h"
#include "ui/series/seas_dialog.h"
#include "ui/equation/wald_dialogs.h"
#include "ui/workfile/page_create_dialog.h"
#include "ui/workfile/structure_dialog.h"
#include "ui/series/tramo_sheet.h"
#include "ui/workfile/wf_save_dialog.h"
#include "ui/kit/shell_settings.h"
#include "ui/spool/spool_window.h"
#include "ui/table/table_window.h"
#include "ui/series/unit_root_dialog.h"
#include "ui/series/panel_unit_root_dialog.h"
#include "ui/series/valmap_dialogs.h"
#include "ui/views/table_view_dialogs.h"
#include "ui/estimation/impulse_dialogs.h"
#include "ui/estimation/residual_test_dialogs.h"
#include "ui/estimation/coint_dialog.h"
#include "ui/estimation/svar_dialog.h"
#include "ui/estimation/system_estimation_sheet.h"
#include "ui/estimation/var_spec_dialog.h"
#include "ui/graph/graph_export_dialogs.h"
#include "ui/graph/graph_template_page.h"
#include "ui/series/group_window.h"
#include "ui/series/valmap_window.h"
#include "ui/series/series_window.h"
#include "ui/series/x12_sheet.h"
#include "ui/database/vendor_dialogs.h"
#include "ui/text/text_window.h"
#include "ui/integration/document_types.h"

namespace {

// TIC and TIC1 start the clocks that TOC, TOC1 and @TOC read; the elapsed
// time shows in the status bar.
void TicCommand(CommandProcessor&) { StartTimer(); }
// Starts the process timer, a clock apart from the one of TIC; TOC1 reads it, while TOC and @TOC
// read the other.
void Tic1Command(CommandProcessor&) { StartProcessTimer(); }
// The elapsed time that the call returns is dropped here; TocFunction below makes the same call
// and hands the number back.
void TocCommand(CommandProcessor&) { ShowElapsedTime(); }
void Toc1Command(CommandProcessor&) { ShowElapsedProcessTime(); }
// CLOSEALL: what the Window menu's Close All does.
void CloseAllCommand(CommandProcessor&) { TheOstrelFrame().CloseAllWindows(); }
// Reading the time through the function also shows it, since ShowElapsedTime does both. Neither
// parameter is used, because @TOC looks at no arguments.
FunctionValue TocFunction(int, FunctionArguments&) { return FunctionValue::Number(ShowElapsedTime()); }

// Besides the timers, this registers the handlers of two commands that have nothing to do with
// them: the one that reassociates document types and CLOSEALL. Handlers are tied to commands by
// the kHandler codes, so a new command of this kind needs its code and its function paired here.
void RegisterTimers() {
    RegisterCommandHandler(kHandlerStartTimer, TicCommand);
    RegisterCommandHandler(kHandlerStartProcessTimer, Tic1Command);
    RegisterCommandHandler(kHandlerShowElapsedTime, TocCommand);
    RegisterCommandHandler(kHandlerShowElapsedProcessTime, Toc1Command);
    // ReassociateCommand comes from another part of the ui library, unlike the other handlers in
    // this list, which are defined just above.
    RegisterCommandHandler(kHandlerReassociateDocumentTypes, ReassociateCommand);
    RegisterCommandHandler(kHandlerCloseAll, CloseAllCommand);
    // The function goes in under its own code, apart from the command handlers, so TOC as a
    // command and @TOC in an expression reach different functions that read the same clock.
    RegisterFunctionBody(kFunctionToc, 0, 0, TocFunction);
}

}  // namespace

// Runs once the libraries below are started, because it fills hooks that they own. The command
// handlers go first, then the kit itself with its settings, then the services and makers of
// windows, and last the long run of dialogs. The functions called here return nothing that is
// checked, so a failure in one does not stop the rest.
void StartUi(DialogMode mode) {
    RegisterTimers();
    // The one place where the mode is used: it decides whether dialogs are answered from a script
    // or on the terminal. Keep the kit's registrations below this call; starting up again resets
    // the kit's shared state, and something registered earlier could be lost with it.
    StartWindowKit(mode);
    ConnectWindowKitToSettingsStore();
    // Also registers the runner of the object filter dialog, so it belongs after the start of the
    // kit like the dialogs below.
    RegisterShellHooks();
    RegisterHelpViewer();
    // The matrix objects' window makers are among the hooks that the start-up check requires, so a
    // debug build aborts with the hook's name if one is still empty afterwards.
    RegisterMatrixWindowServices();
    RegisterEquationWindowServices();
    RegisterVarWindowServices();
    // Builds one record with the object windows, the printers, the graphs of spools and the
    // tables' measure, then registers it whole. A new service for the output library is therefore
    // added to that record and not registered by a second call, and SHOW's question gets its
    // runner at the same time.
    RegisterOutputFrontEnd();
    RegisterTableWindowServices();
    RegisterSpoolWindowServices();
    RegisterGroupWindowMaker();
    RegisterValMapWindowMaker();
    RegisterSeriesWindowMaker();
    RegisterTextObjectWindowMaker();
    RegisterEstimationTextWindows();
    // From here on most lines register one dialog, or one family of dialogs. The start-up check
    // goes by hook fields, window makers of matrix objects and declaration codes, so do not count
    // on it to notice a dialog whose line is left out here.
    RegisterPageCreationDialogWithTheKit();
    RegisterStructureDialogWithTheKit();
    RegisterForecastDialogWithTheKit();
    RegisterEquationGraphDialogsWithTheKit();
    RegisterHetTestDialogWithTheKit();
    RegisterWaldDialogsWithTheKit();
    RegisterBreakpointDialogsWithTheKit();
    RegisterQregProcessSheetWithTheKit();
    RegisterChoiceDialogsWithTheKit();
    RegisterGarchDialogsWithTheKit();
    RegisterMakeResidDialogWithTheKit();
    RegisterArmaDialogsWithTheKit();
    RegisterSaveOptionsDialogWithTheKit();
    RegisterCommandDialogsWithTheKit();
    RegisterValMapDialogsWithTheKit();
    RegisterCovarianceDialogWithTheKit();
    RegisterEdfDialogWithTheKit();
    RegisterPoolDialogsWithTheKit();
    RegisterPoolWindowWithTheKit();
    RegisterCorrelogramDialogsWithTheKit();
    RegisterHypothesisDialogsWithTheKit();
    RegisterUnitRootDialogWithTheKit();
    RegisterPanelUnitRootDialogWithTheKit();
    RegisterForeignFileDialogsWithTheKit();
    RegisterDatasetDialogsWithTheKit();
    RegisterPrincipalComponentsDialogsWithTheKit();
    RegisterFactorDialogsWithTheKit();
    // The factor window's services stand beside the factor dialogs, not with the other window
    // services near the top; the pool, model and database windows are likewise found among the
    // dialogs of their own area.
    RegisterFactorWindowServices();
    RegisterBandPassDialogWithTheKit();
    RegisterDistMatrixDialogsWithTheKit();
    RegisterMLOptionsDialogWithTheKit();
    RegisterSSAutoSpecSheetWithTheKit();
    RegisterSSForecastDialogWithTheKit();
    RegisterSSSelectDialogWithTheKit();
    RegisterHPFilterDialogWithTheKit();
    RegisterSmoothDialogWithTheKit();
    RegisterModelMergeDialogWithTheKit();
    RegisterModelSeriesSelectDialogWithTheKit();
    RegisterModelSolveSheetWithTheKit();
    RegisterModelExogenousSheetWithTheKit();
    RegisterModelEquationSheetWithTheKit();
    RegisterModelAddFactorDialogsWithTheKit();
    RegisterModelOutputDialogWithTheKit();
    RegisterModelWindowWithTheKit();
    RegisterResampleDialogWithTheKit();
    RegisterTramoSheetWithTheKit();
    RegisterX12SheetWithTheKit();
    RegisterVarSpecDialogWithTheKit();
    RegisterSystemDialogsWithTheKit();
    RegisterSeasDialogWithTheKit();
    RegisterBinningDialogsWithTheKit();
    RegisterTabulationDialogWithTheKit();
    RegisterGraphExportDialogsWithTheKit();
    RegisterImpulseDialogsWithTheKit();
    RegisterSvarDialogWithTheKit();
    RegisterCointTestDialogWithTheKit();
    RegisterResidualTestDialogsWithTheKit();
    RegisterDatabaseWindowsWithTheKit();
    RegisterVendorDialogsWithTheKit();
    RegisterTableViewDialogsWithTheKit();
    RegisterGraphOptionsDialogWithTheKit();
}
