// PoolHandler, one estimation of a pool equation: the specification split
// into its parts with the constant placed for the effects, the series of
// every cross-section read over the pool sample, the cross-sections that
// take part, the stacked data handed to the panel kernel's linear
// estimator, and the estimates with their labels and notes stored back
// into the pool.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/pool/pool_ar_estimator.h"

class Pool;
class series;
class PanelEstData;
class PanelSampleStructure;
class workfile;
struct IterationSettings;
struct OptionList;
struct RandomEffectsComponents;

// The words of the pool specification after the constant rules, upper
// case: the dependent variable, then the common, cross-section and period
// regressors and the three instrument parts.
struct PoolWordLists {
    std::string dependent;
    std::vector<std::string> common, crossSection, period;
    std::vector<std::string> commonInstruments, crossSectionInstruments, periodInstruments;
    // The orders of the AR terms, as written, among the common and the
    // cross-section specific regressors.
    std::vector<int> commonAr, crossSectionAr;
};

class PoolHandler {
public:
    // With useEstimationIdentifiers, the cross-sections are the pool's
    // estimation identifiers when it has any (those a failed first attempt
    // kept), else its identifiers.
    PoolHandler(Pool& pool, bool useEstimationIdentifiers);
    ~PoolHandler();
    PoolHandler(const PoolHandler&) = delete;
    PoolHandler& operator=(const PoolHandler&) = delete;

    // Reads the specification, the series of every cross-section, the
    // sample and the settings. False with the error pending: 446 without
    // cross-sections, 37 without a specification, 86 TSLS without
    // instruments, 713 for period-specific AR terms, 474 for AR terms among
    // the instruments, 406 for RESID among the series, 464 "in balanced
    // sample" when option B leaves nothing, 464 without a detail when some
    // cross-sections have no observation (the pool's estimation
    // identifiers then hold the others), 29 for an empty sample, 24 without
    // coefficients.
    bool Prepare();
    // The first part of Prepare: the specification, every cross-section's
    // series and the sample, without the stacked data. Enough for the
    // equations text; a pool being made a system stops here.
    bool PrepareSpecification();
    // The equations of every cross-section (after PrepareSpecification):
    // mode 0 with the pool's estimated values, 1 with coefficient
    // references to the COEF= vector (C without one), 2 with references
    // to @COEF for the model form. With instruments, the @STACKINST lines
    // of the common instruments first and each equation's own
    // instruments after "@". Empty with the error pending (1057 from a
    // group substitution).
    std::string BuildEquationsText(int mode, bool withInstruments) const;
    // Prepare, the estimation and the estimates stored into the pool (the
    // pool estimated on success). False with the error pending; the pool is
    // then left unestimated.
    bool RunEstimation();
    // The residuals y - Xb at the given coefficients (in the pool's order,
    // at least the regression coefficients) at every valid cell, net of
    // the fixed effects (random effects are not removed), cross-section
    // major (i T + t), NA at the other cells; prepares the handler when it
    // is not. False with the error pending.
    bool ComputeResiduals(const std::vector<double>& coefficients, std::vector<double>& residuals);

    int CrossSectionCount() const { return static_cast<int>(identifiers_.size()); }
    int PeriodCount() const { return static_cast<int>(periodRows_.size()); }
    const std::vector<std::string>& Identifiers() const { return identifiers_; }
    // The page row of every period of the common sample.
    const std::vector<int>& PeriodRows() const { return periodRows_; }
    bool IsValid(int i, int t) const { return valid_[static_cast<size_t>(i) * PeriodCount() + t] != 0; }
    const PoolWordLists& Words() const { return words_; }
    const TsCxEstimatorSettings& Settings() const { return settings_; }
    const PanelFitResults& Results() const { return results_; }
    // Regression coefficients (common, cross-section specific by regressor
    // then cross-section, period specific by regressor then period).
    int RegressorCoefficientCount() const { return k_; }
    // The regression coefficients, then the common AR coefficients and
    // the cross-section AR coefficients by cross-section.
    int CoefficientCount() const {
        return k_ + static_cast<int>(words_.commonAr.size()) +
               CrossSectionCount() * static_cast<int>(words_.crossSectionAr.size());
    }
    bool HasArTerms() const { return !words_.commonAr.empty() || !words_.crossSectionAr.empty(); }
    // The label words of the coefficients and effects (with "@" between).
    std::string CoefficientLabels() const;

private:
    bool ParseSpecification();
    bool ReadData();
    // Appends the columns of words that are all C or plain names of stored
    // series; false (nothing appended) otherwise, error 406 for RESID.
    // found[w], when given and not null, is word w's series, looked up
    // beforehand and known to be stored with at least length observations
    // from values[w] on.
    bool ReadStoredSeries(const std::string* words, size_t count, int length, series* const* found,
                          const double* const* values);
    bool BuildSample();
    // The instruments: the listed ones, then (with AR terms, unless
    // NOEXINST) the dependent variable and the regressors at the AR lags.
    void BuildInstruments();
    bool CheckSupported();
    // The common regressors (C aside) that the fixed effects or the
    // earlier ones make collinear, into droppedCommon_; true when any.
    bool FindCollinearCommon();
    bool Fit();
    bool FitAr(const IterationSettings& iteration);
    // The largest AR order (0 without AR terms).
    int ArOrder() const;
    // y - Xb, and with AR terms the innovations, at the valid cells.
    void LinearResiduals(const std::vector<double>& coefficients, std::vector<double>& e) const;
    void ArInnovations(const std::vector<double>& coefficients, std::vector<double>& e) const;
    void StoreEstimates();
    void WriteNotes(class EqEstimates& estimates) const;

    Pool& pool_;
    workfile* page_ = nullptr;
    bool useEstimationIdentifiers_;
    int method_ = 0;
    bool tsls_ = false, hasConstant_ = false, balancedOption_ = false;
    int effectsCase_ = 0, weightType_ = 0, k_ = 0;
    bool noExtraInstruments_ = false;
    // An old pool's cross-section fixed effects are levels: the constant
    // the fit needs is the kernel's column constantColumn_ (-1: none),
    // over the valid cells of ones_, and goes into the effects.
    bool foldedConstant_ = false;
    int constantColumn_ = -1;
    std::vector<double> ones_;
    std::vector<std::string> identifiers_;
    PoolWordLists words_;
    // columns_[i][v]: cross-section i's page-length values of item v
    // (dependent, regressors, instruments in the order of words_). A
    // stored series is read in place (its block lives as long as the page
    // keeps its length, beyond any handler); C and evaluated expressions
    // point into ownedColumns_.
    std::vector<std::vector<const double*>> columns_;
    std::vector<std::vector<double>> ownedColumns_;
    std::vector<double> pageOnes_;  // C over the page, for every cross-section
    std::vector<int> periodRows_;
    std::vector<unsigned char> valid_;
    // stacked_[v]: item v over the cells i T + t, cellCount_ of them, in
    // the one block stackedValues_.
    std::unique_ptr<double[]> stackedValues_;
    std::vector<double*> stacked_;
    size_t cellCount_ = 0;
    // The items over the sample rows, gathered while the sample is built
    // (gatheredRows_ rows per cross-section); taken as the stacked block
    // when every row is a period.
    std::unique_ptr<double[]> gathered_;
    size_t gatheredRows_ = 0;
    std::vector<std::vector<double>> instrumentRows_;
    std::vector<PoolArInstrument> instruments_;
    std::vector<int> cells_;
    std::unique_ptr<PanelSampleStructure> structure_;
    std::unique_ptr<PanelEstData> data_;
    TsCxEstimatorSettings settings_;
    PanelFitResults results_, unweighted_;
    std::unique_ptr<RandomEffectsComponents> weights_;
    std::vector<int> order_;  // pool coefficient j is kernel coefficient order_[j]
    std::string sampleText_;
    std::vector<std::string> settingsNotes_;
    std::vector<std::string> droppedCommon_;
};

// The estimation of a pool over its stored specification, options and
// sample: when some cross-sections have no observation the estimation runs
// once more on the others (error 29 when none has any). On success the
// pool is estimated; on failure it is unestimated and the error pending.
void EstimatePool(Pool& pool);

// LS and TSLS of a pool: the typed text (empty: the stored specification)
// becomes the pool's specification, the options and the current page's
// sample are stored with it, and the pool is estimated (EstimatePool).
// When that fails, a pool estimated before is put back as it was, with the
// error left pending.
void EstimatePoolCommand(Pool& pool, bool tsls, const OptionList& options, const std::string& text);
