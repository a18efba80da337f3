// The dialogs of the hypothesis tests of series: tests by classification
// and between series, the one-sample tests and the BDS test.
#pragma once

// The runners through which the views ask for them (their templates are
// templates/hypothesis_dialogs.dlg).
void RegisterHypothesisDialogsWithTheKit();
