// The correlogram's specification dialog (difference order and lags) and
// the one-line lag dialog of the cross correlogram, the Granger tests and
// an equation's residual correlogram.
#pragma once

// The runners through which the views ask for "SERIES_IDENT" (its template
// is templates/correlogram_dialogs.dlg) and for the shared "LagSpec" dialog.
void RegisterCorrelogramDialogsWithTheKit();
