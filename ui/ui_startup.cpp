// Start-up of the window and dialog kit.
#include "ui/database_window.h"
#include "ui/band_pass_dialog.h"
#include "ui/graph/distribution_matrix_dialogs.h"
#include "ui/graph/factor_options_dialog.h"
#include "ui/graph/stat_layer_dialogs.h"
#include "ui/ml_options_dialog.h"
#include "ui/pool_dialogs.h"
#include "ui/pool_window.h"
#include "ui/ss_autospec_sheet.h"
#include "ui/ss_forecast_dialog.h"
#include "ui/ss_select_dialog.h"
#include "ui/estimation_text_windows.h"
#include "ui/binning_dialogs.h"
#include "ui/covariance_dialog.h"
#include "ui/edf_dialog.h"
#include "ui/hp_filter_dialog.h"
#include "ui/id_page_dialog.h"
#include "ui/link_dialog.h"
#include "ui/link_manage_dialog.h"
#include "ui/page_sheets.h"
#include "ui/principal_components_dialogs.h"
#include "ui/factor_dialogs.h"
#include "ui/factor_window.h"
#include "ui/resample_dialog.h"
#include "ui/smooth_dialog.h"
#include "ui/tabulation_dialog.h"
#include "ui/model_merge_dialog.h"
#include "ui/model_series_select_dialog.h"
#include "ui/model_equation_sheet.h"
#include "ui/model_variables_pane.h"
#include "ui/model_add_factor_dialogs.h"
#include "ui/model_output_dialog.h"
#include "ui/model_exogenous_sheet.h"
#include "ui/model_solve_sheet.h"
#include "ui/model_window.h"
#include "ui/ui_startup.h"

#include "command/command_processor.h"
#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "ui/busy_cursor.h"
#include "ui/command_dialogs.h"
#include "ui/correlogram_dialogs.h"
#include "ui/equation_window.h"
#include "ui/var_window.h"
#include "ui/exit_questions.h"
#include "ui/matrix_object_window.h"
#include "ui/nob_window.h"
#include "ui/equation_graph_dialogs.h"
#include "ui/forecast_dialog.h"
#include "ui/dataset_dialogs.h"
#include "ui/foreign_file_dialogs.h"
#include "ui/breakpoint_dialogs.h"
#include "ui/quantile_process_sheet.h"
#include "ui/choice_dialogs.h"
#include "ui/garch_dialogs.h"
#include "ui/arma_dialogs.h"
#include "ui/het_test_dialog.h"
#include "ui/hypothesis_dialogs.h"
#include "ui/seas_dialog.h"
#include "ui/wald_dialogs.h"
#include "ui/page_create_dialog.h"
#include "ui/shell_services.h"
#include "ui/structure_dialog.h"
#include "ui/tramo_sheet.h"
#include "ui/wf_save_dialog.h"
#include "ui/shell_settings.h"
#include "ui/spool/spool_window.h"
#include "ui/table_window.h"
#include "ui/unit_root_dialog.h"
#include "ui/panel_unit_root_dialog.h"
#include "ui/valmap_dialogs.h"
#include "ui/views/table_view_dialogs.h"
#include "ui/impulse_dialogs.h"
#include "ui/residual_test_dialogs.h"
#include "ui/coint_dialog.h"
#include "ui/svar_dialog.h"
#include "ui/system_estimation_sheet.h"
#include "ui/var_spec_dialog.h"
#include "ui/graph_export_dialogs.h"
#include "ui/graph/graph_template_page.h"
#include "ui/group_window.h"
#include "ui/valmap_window.h"
#include "ui/series_property_sheet.h"
#include "ui/series_window.h"
#include "ui/x12_sheet.h"
#include "ui/vendor_dialogs.h"
#include "ui/font_dialog.h"
#include "ui/table/table_clipboard.h"
#include "ui/table/table_options_sheet.h"
#include "ui/text/text_window.h"
#include "ui/desktop/document_types.h"
#include "ui/options/options_menu.h"
#include "ui/print/print_wiring.h"

namespace {

// TIC and TIC1 start the clocks that TOC, TOC1 and @TOC read; the elapsed
// time shows in the status bar.
void TicCommand(CommandProcessor&) { StartTimer(); }
// TIC1 pairs with TOC1 through the process timer calls, and TIC with TOC and @TOC through the
// plain ones, so a change to one pair leaves the other alone.
void Tic1Command(CommandProcessor&) { StartProcessTimer(); }
void TocCommand(CommandProcessor&) { ShowElapsedTime(); }
void Toc1Command(CommandProcessor&) { ShowElapsedProcessTime(); }
// ShowElapsedTime both shows the time and returns it. TOC drops the returned value, while @TOC
// passes it on as its result.
FunctionValue TocFunction(int, FunctionArguments&) { return FunctionValue::Number(ShowElapsedTime()); }

// The functions above are local to this file, so the command language reaches them just through
// the ids they are registered under here.
void RegisterTimers() {
    RegisterCommandHandler(kHandlerStartTimer, TicCommand);
    RegisterCommandHandler(kHandlerStartProcessTimer, Tic1Command);
    RegisterCommandHandler(kHandlerShowElapsedTime, TocCommand);
    RegisterCommandHandler(kHandlerShowElapsedProcessTime, Toc1Command);
    // This entry has nothing to do with the clocks; it is a further command handler hooked up in
    // the same pass.
    RegisterCommandHandler(kHandlerReassociateDocumentTypes, ReassociateCommand);
    RegisterFunctionBody(kFunctionToc, 0, 0, TocFunction);
}

}  // namespace

// Makes the user interface known to the rest of the program by one flat run of calls. Nothing
// branches and no result is tested, so the order written here is the order in which they run.
// Commands and dialogs should wait until it has returned.
void StartUi(DialogMode mode) {
    // The shell services go in before the kit starts, so they are in place for whatever the later
    // calls ask of them.
    RegisterShellServices(PlatformShellServices());
    RegisterTimers();
    // The mode is used by this call alone. Registrations that work with the kit stand below it; a
    // new one belongs there too.
    StartWindowKit(mode);
    // The stored settings follow the start of the kit and precede the windows and dialogs, so that
    // a registration which looks at a setting can find the stored value.
    RegisterWindowKitSettingsFromStore();
    RegisterShellHooks();
    // The general defaults come ahead of the services for particular kinds of object. Keep that
    // order, since a default registered later could replace a specific entry.
    RegisterObjectWindowDefaults();
    RegisterMatrixWindowServices();
    RegisterEquationWindowServices();
    RegisterVarWindowServices();
    // Table measuring stands before the table and spool windows, so it is there by the time one of
    // them has a table to measure.
    RegisterTableMeasureServices();
    RegisterTableWindowServices();
    RegisterSpoolWindowServices();
    // This call and the next two register makers; StartUi itself creates and keeps no window.
    RegisterGroupWindowMaker();
    RegisterValMapWindowMaker();
    RegisterSeriesWindowMaker();
    RegisterEstimationTextWindows();
    RegisterOutputWindowServices();
    // The calls from here on take no arguments and share no state with StartUi. A further dialog
    // needs its header included above and one more call in this list.
    RegisterPageCreationDialogWithTheKit();
    RegisterStructureDialogWithTheKit();
    RegisterForecastDialogWithTheKit();
    RegisterEquationGraphDialogsWithTheKit();
    RegisterHetTestDialogWithTheKit();
    RegisterWaldDialogsWithTheKit();
    // A dialog names its template by a string, as CWinSaveDialog does with "SAVE_CWIN", so the
    // template has to be known before the first such dialog is built.
    RegisterFontDialogTemplate();
    RegisterTableClipboardTemplates();
    RegisterTableOptionsTemplates();
    RegisterBreakpointDialogsWithTheKit();
    RegisterQregProcessSheetWithTheKit();
    RegisterChoiceDialogsWithTheKit();
    RegisterGarchDialogsWithTheKit();
    RegisterArmaDialogsWithTheKit();
    RegisterSaveOptionsDialogWithTheKit();
    RegisterCommandDialogsWithTheKit();
    RegisterLinkManageDialog();
    RegisterLinkDialogTemplates();
    RegisterIdPageDialog();
    RegisterPageDestinationSheets();
    RegisterValMapDialogsWithTheKit();
    RegisterCovarianceDialogWithTheKit();
    RegisterEdfDialogWithTheKit();
    // A feature may need several calls: the pool's dialogs and its window are registered
    // separately, and leaving one out would leave the feature half connected.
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
    RegisterFactorWindowServices();
    RegisterBandPassDialogWithTheKit();
    RegisterDistMatrixDialogsWithTheKit();
    RegisterStatLayerDialogTemplates();
    RegisterFactorOptionsDialogTemplate();
    RegisterMLOptionsDialogWithTheKit();
    RegisterSSAutoSpecSheetWithTheKit();
    RegisterSSForecastDialogWithTheKit();
    RegisterSSSelectDialogWithTheKit();
    RegisterHPFilterDialogWithTheKit();
    RegisterSmoothDialogWithTheKit();
    // The registrations for models run from here to the model window's, which comes last, after
    // the dialogs, sheets and pane.
    RegisterModelMergeDialogWithTheKit();
    RegisterModelSeriesSelectDialogWithTheKit();
    RegisterModelSolveSheetWithTheKit();
    RegisterModelExogenousSheetWithTheKit();
    RegisterModelEquationSheetWithTheKit();
    RegisterModelVariablesPaneWithTheKit();
    RegisterModelAddFactorDialogsWithTheKit();
    RegisterModelOutputDialogWithTheKit();
    RegisterModelWindowWithTheKit();
    RegisterResampleDialogWithTheKit();
    RegisterTramoSheetWithTheKit();
    RegisterX12SheetWithTheKit();
    RegisterSeriesPropertySheetWithTheKit();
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
    // The exit questions have to be ready before the user can first close the program, so they
    // belong to start-up like the rest.
    RegisterExitQuestionTemplates();
    RegisterTableViewDialogsWithTheKit();
    RegisterGraphOptionsDialogWithTheKit();
    // Program windows belong to the text windows, so a command that opens a program should not run
    // before this point.
    RegisterTextWindowServices();
    RegisterOptionsDialogsWithTheKit();
    RegisterPrintingWithTheKit();
}
