// The residuals and the conditional covariances that the residual views and
// procedures of a system read from a handler prepared for views.
#include <algorithm>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/system/arch/mvarch_var_spec.h"
#include "estimation/system/system.h"
#include "estimation/system/system_handler.h"

// Lays a handler's per-equation storage out as flat arrays addressed by position in the estimation
// rows. Residuals and dependent values lie equation by equation at i * t + p, and a negative entry
// in slots_ leaves NA there; conditional covariances lie date by date, one packed block per
// position. The two methods that need residuals evaluate them first, and each method returns false
// at once while an error is pending.
bool SysHandler::ResidualsByPosition(std::vector<double>& residuals) {
    if (ErrorPending() || !EvaluateResiduals()) return false;
    const size_t t = estimationRows_.size(), n = equations_.size();
    residuals.assign(n * t, NA);
    for (size_t i = 0; i < n; ++i)
        for (size_t p = 0; p < t; ++p) {
            const int slot = slots_[i][p];
            if (slot >= 0) residuals[i * t + p] = equations_[i].residuals[static_cast<size_t>(slot)];
        }
    return true;
}

bool SysHandler::DependentByPosition(std::vector<double>& dependent) const {
    if (ErrorPending()) return false;
    const size_t t = estimationRows_.size(), n = equations_.size();
    dependent.assign(n * t, NA);
    for (size_t i = 0; i < n; ++i)
        for (size_t p = 0; p < t; ++p) {
            const int slot = slots_[i][p];
            if (slot >= 0 && static_cast<size_t>(slot) < equations_[i].y.size())
                dependent[i * t + p] = equations_[i].y[static_cast<size_t>(slot)];
        }
    return true;
}

bool SysHandler::ConditionalCovariances(std::vector<double>& packed, std::vector<double>& presample) {
    if (ErrorPending()) return false;
    if (!archVarSpec_) {
        SetError(kErrorNotWithThisMethod);
        return false;
    }
    if (!CheckArchSample() || !EvaluateResiduals()) return false;
    MVArchVarSpec& spec = *archVarSpec_;
    const int n = static_cast<int>(equations_.size());
    const size_t order = static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2;
    std::vector<double> s, q;
    ComputeBackcast(s, q, spec.BackcastWeight(), nullptr);
    spec.SetPresample(s, q);
    presample = spec.Presample();
    std::vector<double> internal;
    if (!spec.ExpandCoefficients(internal, VarianceCoefficients())) {
        if (!ErrorPending()) SetError(kErrorNotWithThisMethod);
        return false;
    }
    ArchHistory h1, h2, h3;
    spec.InitHistory(h1, h2, h3);
    const int t = static_cast<int>(estimationRows_.size());
    // Each date takes n(n + 1) / 2 values: with n = 3 that is 6, so position 2 fills packed[12] to
    // packed[17]. Dates not reached after an error keep NA, and the call returns false.
    packed.assign(order * static_cast<size_t>(t), NA);
    std::vector<double> e(static_cast<size_t>(n));
    for (int p = 0; p < t && !ErrorPending(); ++p) {
        GetResidualColumn(p, e.data());
        // Dates must run in order, because the histories carry over from one pass to the next;
        // column 0 of h1 is copied out before the next push.
        spec.PushHistory(h1, h2, e.data(), h3);
        spec.ConditionalCovariance(h1, h2, h3, internal, p);
        std::copy(h1.Column(0), h1.Column(0) + order, packed.begin() + static_cast<std::ptrdiff_t>(order) * p);
    }
    return !ErrorPending();
}
