// The estimation run of a linear panel specification: the admissibility
// check of the settings against the specification, and the driver that
// builds the estimator, runs it, adds the unweighted statistics of a
// weighted fit and decides what stays of the weights.
#pragma once

#include <vector>

#include "estimation/equation/core/iterative_optimizer.h"
#include "matrix/dense/dense_views.h"

class PanelEstData;
class PanelFitResults;
class PanelSampleStructure;
class TsCxEstimatorSettings;
struct RandomEffectsComponents;

// What the check needs to know of the specification.
struct PanelSpecificationFlags {
    bool hasArTerms = false;
    bool isExplicit = false;   // an explicit equation rather than a regressor list
    bool hasConstant = true;   // C or a constant equivalent among the regressors
};

// True when the settings may be estimated for the specification over the
// sample; otherwise false with the error set (and, without report,
// cleared again).
bool CheckPanelSpecification(const TsCxEstimatorSettings& settings, const PanelSampleStructure& structure,
                             const PanelSpecificationFlags& flags, bool report);

// Stored weights past 51,200 bytes (the detail members and the
// instrument weighting together) are dropped unless kept: the detail
// members and W are released. Returns whether they were dropped.
bool TrimPanelWeights(RandomEffectsComponents& weights, PackedSymMatrix& instrumentWeighting);

// One linear estimation: results receives b, the covariance, the effects
// and the weighted statistics; with a weight type and unweighted given,
// the statistics of the untransformed fit go there. positions (ascending,
// or null) lists the coefficients that count as estimated. On failure the
// weights record is cleared and the instrument weighting released; the
// error is pending.
bool EstimateLinearPanel(PanelEstData& data, const TsCxEstimatorSettings& settings, const IterationSettings& iteration,
                         RandomEffectsComponents& weights, PackedSymMatrix& instrumentWeighting,
                         PanelFitResults& results, PanelFitResults* unweighted, const std::vector<int>* positions);
