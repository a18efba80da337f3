// The panel cointegration dialog (PCointDialog) of the COINT views of
// pools and of groups on panel pages, over the view's options record.
#pragma once

struct PanelCointOptions;

// Control ids of the templates "POOL_COINT" and "PANEL_COINT".
enum PanelCointControl : int {
    kPcoTestList = 6101,
    kPcoNoneRadio = 6105,
    kPcoInterceptRadio = 6108,
    kPcoTrendRadio = 6109,
    kPcoLagGroup = 6113,
    kPcoAutomaticLagRadio = 6114,
    kPcoUserLagRadio = 6115,
    kPcoCriterionList = 6116,
    kPcoMaxLagsLabel = 6117,
    kPcoUserLagEdit = 6118,
    kPcoMaxLagsEdit = 6119,
    kPcoSpectralGroup = 6120,
    kPcoKernelList = 6121,
    kPcoAutomaticBandwidthRadio = 6122,
    kPcoUserBandwidthRadio = 6123,
    kPcoBandwidthMethodList = 6124,
    kPcoUserBandwidthEdit = 6125,
    kPcoBandwidthMethodLabel = 6126,
    kPcoKernelLabel = 6127,
    kPcoMaxLagsHint = 6128,
    kPcoVariablesEdit = 6129,
    kPcoVariablesGroup = 6130,
    kPcoVariablesHint = 6131,
    kPcoLagIntervalsEdit = 3152,
    kPcoJohansenCaseRadio = 3159,  // 3159 .. 3163: cases 1 to 5
    kPcoLagIntervalsLabel = 3166,
    kPcoLagIntervalsHint = 3172,   // 3172 .. 3174
    kPcoJohansenGroup = 8050,
    kPcoLagIntervalsGroup = 8051,
    kPcoTrendGroup = 8053,
};

// 1 on OK with the record edited, else 0 (the record as it was).
int RunPanelCointDialog(PanelCointOptions& record, const char* templateName);
