// The "Options" page of panel equation and pool estimation: the iteration,
// derivative, coefficient-name, weighting, random-effects and covariance
// settings of a panel option record, with which of them apply enabled.
#pragma once

#include "ui/kit/property_sheet.h"

class TsCxEqTran;

// Control ids of the "PANEL_OPTS" and "POOL_OPTS" templates.
namespace panel_options {
constexpr int kMaxIterationsEdit = 613;
constexpr int kConvergenceEdit = 614;
constexpr int kStartList = 615;
constexpr int kSpeedRadio = 617;
constexpr int kAccuracyRadio = 618;
constexpr int kNumericCheck = 619;
constexpr int kSimultaneousRadio = 769;
constexpr int kSequentialRadio = 770;
constexpr int kIterateCoefsRadio = 771;
constexpr int kUpdateOnceRadio = 772;
constexpr int kIterateWeightsLabel = 778;
constexpr int kUpdateWeightsLabel = 779;
constexpr int kRandomMethodList = 945;
constexpr int kCovarianceList = 946;
constexpr int kCoefNameEdit = 947;
constexpr int kWeightingGroup = 948;
constexpr int kRandomMethodLabel = 949;
constexpr int kIterationGroup = 950;
constexpr int kIterationLabel = 951;
constexpr int kConvergenceLabel = 952;
constexpr int kNoDfCheck = 954;
constexpr int kKeepWeightsCheck = 962;
constexpr int kCoefNameGroup = 963;
constexpr int kDerivativesGroup = 964;
constexpr int kFavorLabel = 965;
constexpr int kDisplaySettingsCheck = 1714;
constexpr int kStartLabel = 6149;
}  // namespace panel_options

class TsCxEqOptionsPage : public TPropertyPage {
public:
    // The record is the caller's (a PanelEstTran or the pool's record) and
    // must outlive the page; templateName is "PANEL_OPTS" or "POOL_OPTS".
    TsCxEqOptionsPage(TPropertySheet* owner, const char* templateName, TsCxEqTran& record);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnControlChanged(const DialogControl& control) override;
    void OnCovarianceChanged();
    void OnIterationClicked();

private:
    TsCxEqTran& record_;
    // The pool page chooses the covariance and its correction; the panel
    // page leaves them to the specification page.
    bool ownsCovariance_;
};
