// The "Johansen Cointegration Test" sheet: the test's specification page
// and, when the test may carry them, the restrictions page.
#pragma once

struct CointTestDialogRecord;
class VAR;

// Control ids of the specification page (the restrictions page shares the
// VAR specification sheet's ids).
enum CointTestControl : int {
    kCointSummarizeRadio = 3150,
    kCointExogenousEdit = 3151,
    kCointLagEdit = 3152,
    kCointTrendFirstRadio = 3159,  // 1) to 5): 3159 .. 3163
    kCointSimulatedRadio = 3182,
    kCointSizeEdit = 3183,
    kCointOsterwaldLenumRadio = 3185,
    kCointSizeLabel = 3186,
};

// 1 on OK with the record written back, else the sheet's code.
int RunCointTestSheet(CointTestDialogRecord& record, bool withRestrictions, VAR& var);
// The sheet's runner (the specification page's template is
// templates/coint_dialog.dlg).
void RegisterCointTestDialogWithTheKit();
