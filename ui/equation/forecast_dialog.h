// The forecast dialog ("EQ_FORECAST", or "EQ_FORECAST_SIMPLE" for an
// equation whose dependent side is a plain series): the forecast and S.E.
// names, the sample, dynamic or static, the output choices, over the
// forecast option record of the equation layer.
#pragma once

#include "estimation/equation/forecast/forecast_handler.h"
#include "ui/kit/dialog.h"

// Control ids of the dialog.
enum ForecastDialogControl : int {
    kForecastNameEdit = 650,
    kForecastSeEdit = 651,
    kForecastSampleEdit = 652,
    kForecastDynamicRadio = 653,
    kForecastStaticRadio = 654,
    kForecastGraphCheck = 655,
    kForecastEvaluationCheck = 657,
    kForecastStructuralCheck = 658,
    kForecastVarianceEdit = 659,
    kForecastVarianceLabel = 660,
    kForecastFirstTargetRadio = 661,
    kForecastSecondTargetRadio = 662,
    kForecastSeLabel = 666,
    kForecastInsertActualsCheck = 667,
    kForecastAdjustSampleCheck = 668,
    kForecastFormCombo = 669,
    kForecastEquationName = 670,
    kForecastSingleTarget = 674,
    kForecastStaticOnlyText = 676,
    kForecastCoefUncertaintyCheck = 677,
    kForecastMaBackcastCombo = 678,
    kForecastMaBackcastLabel = 679,
    kForecastSampleGroup = 680,
    kForecastOutputGroup = 681,
};

class ForecastDialog : public TDialog {
public:
    // Neither the equation nor the record is owned; OK writes the controls
    // into the record.
    ForecastDialog(TBaseWindow* owner, const char* templateName, Equation& equation, ForecastOptions& options);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    void UpdateControls();

    Equation& equation_;
    ForecastOptions& options_;
};

// The runner through which FORECAST and FIT run the dialog.
void RegisterForecastDialogWithTheKit();
