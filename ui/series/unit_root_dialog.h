// The unit-root test dialog of the series view UROOT: the test, the order
// of differences, the deterministic terms, and either the lag length of
// the test equation or the spectral estimation method with its bandwidth.
#pragma once

// The runner through which the view asks for "SERIES_UROOT" (its template
// is templates/unit_root_dialog.dlg).
void RegisterUnitRootDialogWithTheKit();
