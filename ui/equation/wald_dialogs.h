// The dialogs of the coefficient restriction (Wald) test: the one-line
// restriction dialog "EQ_TEST_WALD" and the "Observation" dialog
// "SAMPLESINGLEOBS" that names where restrictions reading data are
// evaluated, both over the shared one-line edit.
#pragma once

// The templates, and the hook through which the test runs the dialogs.
void RegisterWaldDialogsWithTheKit();
