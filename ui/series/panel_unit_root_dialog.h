// The panel unit-root dialog (PUrootDialog) of the UROOT views of panel
// series, pools and groups, over the entry's options record.
#pragma once

// Control ids, shared by the three templates "PANEL_UROOT", "POOL_UROOT"
// and "GROUP_UROOT".
enum PanelUnitRootControl : int {
    kPurTestList = 6101,
    kPurLevelRadio = 6102,  // 6102 .. 6104: level, 1st and 2nd difference
    kPurNoneRadio = 6105,
    kPurInterceptRadio = 6108,
    kPurTrendRadio = 6109,
    kPurPoolSeriesGroup = 6110,
    kPurBalancedCheck = 6111,
    kPurLagGroup = 6113,
    kPurAutomaticLagRadio = 6114,
    kPurUserLagRadio = 6115,
    kPurCriterionList = 6116,
    kPurMaxLagsLabel = 6117,
    kPurUserLagEdit = 6118,
    kPurMaxLagsEdit = 6119,
    kPurSpectralGroup = 6120,
    kPurKernelList = 6121,
    kPurAutomaticBandwidthRadio = 6122,
    kPurUserBandwidthRadio = 6123,
    kPurBandwidthMethodList = 6124,
    kPurUserBandwidthEdit = 6125,
    kPurBandwidthMethodLabel = 6126,
    kPurKernelLabel = 6127,
    kPurMaxLagsHint = 6128,
    kPurPoolSeriesEdit = 6129,
};

// The runners of the three dialogs and of the panel cointegration
// dialog's two (their templates are templates/panel_unit_root_dialog.dlg
// and templates/panel_coint_dialog.dlg).
void RegisterPanelUnitRootDialogWithTheKit();
