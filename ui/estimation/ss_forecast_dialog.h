// The state-space forecast dialog "SS_Forecast": the forecast sample, the
// method and its periods, and the outputs with their names.
#pragma once

constexpr int kSSForecastSample = 652, kSSForecastDynamic = 653, kSSForecastNStep = 654,
              kSSForecastSmoothed = 783, kSSForecastPeriods = 784, kSSForecastSignals = 774,
              kSSForecastSignalSEs = 775, kSSForecastStates = 776, kSSForecastStateSEs = 777,
              kSSForecastSignalNames = 770, kSSForecastSignalSENames = 771, kSSForecastStateNames = 772,
              kSSForecastStateSENames = 773, kSSForecastOneStepStates = 778, kSSForecastSmoothedStates = 789,
              kSSForecastComputedStates = 782, kSSForecastUserStates = 781, kSSForecastMeanName = 779,
              kSSForecastVarianceName = 780;

// Registers the dialog's runner (its template is
// templates/ss_forecast_dialog.dlg).
void RegisterSSForecastDialogWithTheKit();
