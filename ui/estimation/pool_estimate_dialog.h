// The "Pool Estimation" sheet: the specification page (dependent variable,
// common, cross-section and period specific regressors, effects, weights,
// sample and method), the instrument page of two-stage least squares and
// the shared panel and pool options page, all over one PoolEqTran; and the
// estimation a pool's window runs through it.
#pragma once

#include "ui/kit/property_sheet.h"

class Pool;
inline namespace pool_options {
class PoolEqTran;
}

// Control ids of the "POOL_EST" and "POOL_INST" templates (the instrument
// page reuses the three regressor edits for its three instrument lists).
namespace pool_estimate {
constexpr int kDependentEdit = 934;
constexpr int kCommonEdit = 935;
constexpr int kCrossSectionEdit = 936;
constexpr int kPeriodEdit = 937;
constexpr int kCrossEffectList = 938;
constexpr int kPeriodEffectList = 939;
constexpr int kWeightingList = 942;
constexpr int kSampleEdit = 943;
constexpr int kBalanceCheck = 944;
constexpr int kWeightingLabel = 948;
constexpr int kLaggedRegressorsCheck = 955;
constexpr int kMethodList = 961;
// The end code of a sheet whose method changed: it is built again.
constexpr int kMethodChanged = 100;
}  // namespace pool_estimate

// The sheet of panel and pool estimation: no Apply button.
class TsCxSpecSheet : public TPropertySheet {
public:
    TsCxSpecSheet(TBaseWindow* owner, const char* caption);
};

class PoolEqSpecifyPage : public TPropertyPage {
public:
    // The record is the caller's and outlives the page.
    PoolEqSpecifyPage(TPropertySheet* sheet, PoolEqTran& record);
    bool DoDataExchange(bool save) override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnControlChanged(const DialogControl& control) override;

private:
    // The effect choices into the record; the weighting is greyed out
    // while either effect is random.
    void OnEffectsChanged();
    void StoreListChoices();

    PoolEqTran& record_;
};

class PoolEqInstrumentPage : public TPropertyPage {
public:
    PoolEqInstrumentPage(TPropertySheet* sheet, PoolEqTran& record);
    bool DoDataExchange(bool save) override;
    bool OnSetActive() override;

private:
    PoolEqTran& record_;
};

// Runs the sheet over the pool's specification, sample, effects, weights
// and options until OK or Cancel (a changed method builds it again over the
// same record). OK stores the record into the pool and gives 1 unless the
// storing left an error pending; Cancel stores nothing and gives 0.
int RunPoolEstimationDialog(Pool& pool);

// The Estimate command of a pool's window: the sheet, then the estimation;
// a failed estimation is shown and the sheet opens again over what was
// given. Cancel puts the pool back as it was, estimates and all. True when
// the pool was estimated.
bool EstimatePoolFromWindow(Pool& pool);
