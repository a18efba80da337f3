// The correlogram's specification dialog (difference order and lags) and
// the one-line lag dialog of the cross correlogram, the Granger tests and
// an equation's residual correlogram.
#pragma once

// The template "SERIES_IDENT" and the runners through which the views ask
// for it and for the shared "LagSpec" dialog.
void RegisterCorrelogramDialogsWithTheKit();
