// The lookups of the panel unit-root tables: the Levin-Lin-Chu
// adjustments, the moments of the individual ADF t-statistic and the
// t-bar critical values, from the papers' published tables. Our own
// simulations of the papers' designs (tools/make_panel_root_tables.cpp
// writes them) stand beside them, with their standard errors, as the
// check of every published entry.
#include <algorithm>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/panel/unit_root/panel_root_tables.h"
#include "estimation/panel/unit_root/panel_unit_root.h"

namespace {

#include "estimation/panel/unit_root/panel_root_tables.inc"
#include "estimation/panel/unit_root/panel_root_published.inc"

const int kLlcRowT[12] = {25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100, 250};
const double kLlcLimitMean[3] = {0, -0.5, -0.5};
const double kLlcLimitSd[3] = {1.0, 0.707106781186548, 0.5};
const int kIpsRowT[11] = {5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 100};
const int kTbarRowN[8] = {5, 7, 10, 15, 20, 25, 50, 100};

// Linear interpolation in x over the ascending grid, clamped to its ends.
double Interpolate(const int* grid, int count, const double* values, int stride, double x) {
    if (x <= grid[0]) return values[0];
    if (x >= grid[count - 1]) return values[static_cast<size_t>((count - 1) * stride)];
    int j = 1;
    while (grid[j] < x) ++j;
    return LinearInterpolate(values[static_cast<size_t>(j * stride)], values[static_cast<size_t>((j - 1) * stride)],
                             grid[j], grid[j - 1], x);
}

}  // namespace

double LinearInterpolate(double y1, double y0, double x1, double x0, double x) {
    return y1 + (y0 - y1) / (x0 - x1) * (x - x1);
}

void LlcAdjustmentFactors(int deterministic, int T, double* mean, double* sd) {
    const int c = std::clamp(deterministic, 0, 2);
    if (T < 250) {
        *mean = Interpolate(kLlcRowT, 12, &kLlcMean[0][c], 3, T);
        *sd = Interpolate(kLlcRowT, 12, &kLlcSd[0][c], 3, T);
        return;
    }
    // Beyond the last row: the line through the 100 and 250 rows, bounded
    // by the limits.
    *mean = LinearInterpolate(kLlcMean[11][c], kLlcMean[10][c], 250, 100, T);
    *sd = LinearInterpolate(kLlcSd[11][c], kLlcSd[10][c], 250, 100, T);
    if (*mean > kLlcLimitMean[c]) *mean = kLlcLimitMean[c];
    if (*sd < kLlcLimitSd[c]) *sd = kLlcLimitSd[c];
}

bool IpsMomentsLookup(int T, int lag, bool trend, double* mean, double* variance) {
    if (T < 4) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    const int p = std::clamp(lag, 0, 8);
    const int k = trend ? 1 : 0;
    *mean = Interpolate(kIpsRowT, 11, &kIpsMean[k][0][p], 9, T);
    *variance = Interpolate(kIpsRowT, 11, &kIpsVar[k][0][p], 9, T);
    return true;
}

double IpsTbarCriticalValue(int T, int N, bool trend, int level) {
    const int l = level <= 1 ? 0 : level <= 5 ? 1 : 2;
    const int k = trend ? 1 : 0;
    // Linear in T within each row of N, then linear in N between rows.
    double byRow[8];
    for (int r = 0; r < 8; ++r) byRow[r] = Interpolate(kIpsRowT, 11, &kIpsTbar[k][l][r][0], 1, T);
    return Interpolate(kTbarRowN, 8, byRow, 1, N);
}

const PanelRootTables& SimulatedPanelRootTables() {
    static const PanelRootTables tables = {
        &kLlcMeanSim[0][0], &kLlcSdSim[0][0], &kLlcMeanSe[0][0], &kLlcSdSe[0][0],
        &kIpsMeanSim[0][0][0], &kIpsVarSim[0][0][0], &kIpsMeanSe[0][0][0], &kIpsVarSe[0][0][0],
        &kIpsTbarSim[0][0][0][0], &kIpsTbarSe[0][0][0][0], kPanelRootTableChecksum, kPanelRootTableReplications};
    return tables;
}

const PanelRootTables& PublishedPanelRootTables() {
    static const PanelRootTables tables = {&kLlcMean[0][0], &kLlcSd[0][0], nullptr, nullptr, &kIpsMean[0][0][0],
                                           &kIpsVar[0][0][0], nullptr, nullptr, &kIpsTbar[0][0][0][0], nullptr, 0, 0};
    return tables;
}
