// The correlogram's specification dialog (difference order and lags) and
// the one-line lag dialog of the cross correlogram, the Granger tests and
// an equation's residual correlogram.
#pragma once

// The template "SERIES_IDENT" and the hook through which the views run the
// two dialogs.
void RegisterCorrelogramDialogsWithTheKit();
