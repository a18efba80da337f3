// The dialog of the ARMA structure view that chooses the diagnostic (roots,
// correlogram, impulse response) and its settings.
#pragma once

// Control ids of the dialog.
constexpr int kArmaDiagnosticList = 6300;
constexpr int kArmaRootsText = 6301;
constexpr int kArmaDisplayGroup = 6302;
constexpr int kArmaGraphRadio = 6303;
constexpr int kArmaTableRadio = 6304;
constexpr int kArmaCorrelogramGroup = 6305;
constexpr int kArmaLagsLabel = 6306;
constexpr int kArmaHorizonEdit = 6307;
constexpr int kArmaResponseGroup = 6308;
constexpr int kArmaPeriodsLabel = 6309;
constexpr int kArmaImpulseGroup = 6310;
constexpr int kArmaOneSdRadio = 6311;
constexpr int kArmaUserImpulseRadio = 6312;
constexpr int kArmaImpulseEdit = 6313;

// Registers the dialog's runner.
void RegisterArmaDialogsWithTheKit();
