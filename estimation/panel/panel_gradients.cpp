// The gradient contributions by observation of a linear panel fit, from
// which the gradient views and MAKEGRADS of panel equations are made.

#include <algorithm>

#include "core/text/current_error.h"
#include "core/text/error_codes_recent.h"
#include "estimation/panel/panel_estimator.h"
#include "estimation/panel/panel_sample_structure.h"

bool PanelEstimatorLS::MakeGradientSeries(std::vector<std::vector<double>>& gradients, bool keepWeights) {
    gradients.clear();
    if (ErrorPending()) return false;
    const PanelSampleStructure& s = data_.dependent->Structure();
    const int length = std::max(1, s.PageLength());
    PanelLsResids resids(s, settings_);
    ComputeResiduals(resids, results_.coefficients);
    resids.ResetMeans(settings_);
    resids.Vector().ComputeEffectsMeans(settings_, resids.Vector().means);
    data_.AllocateMeans(settings_.fixedBits | settings_.randomBits);
    data_.ComputeAllEffectsMeans(settings_);
    if (ErrorPending()) return false;
    const bool weighted = settings_.weightType != kWeightNone;
    PanelTransformSpec eSpec;
    SetupSpec(eSpec, resids.Vector().means, settings_, true, false, weighted);
    RealMatrix e;
    if (!e.Allocate(1, length)) return false;
    e.Fill(0.0);
    resids.Vector().WriteTransformed(e, &eSpec);
    if (ErrorPending()) return false;
    gradients.assign(static_cast<size_t>(k_), std::vector<double>(static_cast<size_t>(length), 0.0));
    const int* observations = nullptr;
    const int n = s.GetAllObs(&observations, nullptr);

    if (!data_.instruments) {
        PanelTransformSpec xSpec;
        SetupSpec(xSpec, data_.regressors->means, settings_, true, true, weighted);
        RealMatrix x;
        if (!x.Allocate(k_, length)) return false;
        x.Fill(0.0);
        data_.regressors->WriteTransformed(x, &xSpec);
        if (ErrorPending()) return false;
        for (int q = 0; q < n; ++q) {
            const int t = observations[q];
            for (int j = 0; j < k_; ++j)
                gradients[static_cast<size_t>(j)][static_cast<size_t>(t)] = -2.0 * e(0, t) * x(j, t);
        }
        return true;
    }

    if (!keepWeights) {
        if (settings_.HasEstimatedGmmWeights()) {
            SetError(kErrorInstrumentWeightsNotSaved);
            return false;
        }
        if (!PrepareInstrumentWeighting()) return false;
    }
    // Z'X of the transformed data, then Q = W (Z'X).
    PanelTransformSpec xSpec, zSpec;
    SetupSpec(xSpec, data_.regressors->means, settings_, true, true, weighted);
    SetupSpec(zSpec, data_.instruments->means, settings_, true, true, weighted);
    RealMatrix zx;
    data_.instruments->CrossProductWith(*data_.regressors, zx, &zSpec, &xSpec);
    if (ErrorPending()) return false;
    const int m = zx.rows;
    if (instrumentWeighting_.order != m) {
        SetError(kErrorInstrumentWeightsNotSaved);
        return false;
    }
    RealMatrix q, z;
    if (!q.Allocate(m, k_) || !z.Allocate(m, length)) return false;
    for (int j = 0; j < k_; ++j)
        for (int a = 0; a < m; ++a) {
            double sum = 0.0;
            for (int c = 0; c < m; ++c) sum += instrumentWeighting_(a, c) * zx(c, j);
            q(a, j) = sum;
        }
    z.Fill(0.0);
    data_.instruments->WriteTransformed(z, &zSpec);
    if (ErrorPending()) return false;
    for (int r = 0; r < n; ++r) {
        const int t = observations[r];
        for (int j = 0; j < k_; ++j) {
            double projected = 0.0;
            for (int a = 0; a < m; ++a) projected += z(a, t) * q(a, j);
            gradients[static_cast<size_t>(j)][static_cast<size_t>(t)] = -2.0 * projected * e(0, t);
        }
    }
    return true;
}
