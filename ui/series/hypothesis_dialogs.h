// The dialogs of the hypothesis tests of series: tests by classification
// and between series, the one-sample tests and the BDS test.
#pragma once

// Their templates and the runners through which the views ask for them.
void RegisterHypothesisDialogsWithTheKit();
