// The means record of a panel data matrix and the effects means of the
// exact two-way within transformation on unbalanced data.

#include "estimation/panel/panel_means.h"

#include <algorithm>

#include "core/text/current_error.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_sample_structure.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/lapack_blas.h"

namespace {

bool ZeroMatrix(RealMatrix& m, int rows, int columns) {
    if (!m.Allocate(std::max(0, rows), std::max(0, columns))) return false;
    m.Fill(0.0);
    return true;
}

// Eigenvalues below this share of the largest (times the order) are taken
// as zero in the generalized inverse of the dummy cross products: the null
// direction of a connected design comes out at rounding size.
constexpr double kTwoWayPseudoInverseTolerance = 1e-12;

}  // namespace

bool PanelMeans::Allocate(int effectBits, int crossSections, int periods, int columnCount) {
    Clear();
    if (ErrorPending()) return false;
    columns = columnCount;
    if (!overall.Allocate(std::max(0, columnCount))) return false;
    overall.Fill(0.0);
    if ((effectBits & 1) && !ZeroMatrix(crossSection, columnCount, crossSections)) return false;
    if ((effectBits & 2) && !ZeroMatrix(period, columnCount, periods)) return false;
    return true;
}

bool PanelMeans::AllocateWorkMatrices(int dimension, int crossSections, int periods) {
    if (ErrorPending()) return false;
    work1 = RealMatrix();
    work2 = RealMatrix();
    if (columns == 0) return true;
    const int own = dimension == 1 ? crossSections : periods, other = dimension == 1 ? periods : crossSections;
    return ZeroMatrix(work1, columns, own) && ZeroMatrix(work2, columns, other);
}

void PanelMeans::ComputeTwoWayUnbalanced(const PanelSampleStructure& structure,
                                         const TsCxEstimatorSettings& settings) {
    if (ErrorPending()) return;
    const int a = settings.shape == 2 ? 2 : 1, b = 3 - a;
    const int groupsA = structure.GroupCount(a), groupsB = structure.GroupCount(b);
    const RealMatrix& meansA = a == 1 ? crossSection : period;
    const RealMatrix& meansB = b == 1 ? crossSection : period;
    if (meansA.columns != groupsA || meansB.columns != groupsB) {
        SetError(kErrorInternal);
        return;
    }
    if (work1.columns != groupsB || work2.columns != groupsA)
        if (!AllocateWorkMatrices(b, structure.CrossSectionCount(), structure.PeriodCount())) return;

    // Q = D_b' M_a D_b, the dimension-b dummies' cross products after the
    // dimension-a means are removed.
    PackedSymMatrix q;
    if (!q.Allocate(groupsB)) return;
    q.Fill(0.0);
    for (int g = 0; g < groupsA; ++g) {
        const int* positions = nullptr;
        const int d = structure.GetGroupObs(a, g, nullptr, &positions, nullptr);
        if (d <= 0) continue;
        const double share = 1.0 / d;
        for (int u = 0; u < d; ++u)
            for (int v = 0; v <= u; ++v) q(positions[u], positions[v]) -= share;
        if ((g & 63) == 63 && PumpMessages()) return;
    }
    // R = D_b' M_a x by variable: the dimension-b group sums of x less the
    // dimension-a means of their observations.
    RealMatrix r = meansB.Clone();
    if (ErrorPending()) return;
    for (int h = 0; h < groupsB; ++h) {
        const int* positions = nullptr;
        const int e = structure.GetGroupObs(b, h, nullptr, &positions, nullptr);
        q(h, h) += e;
        for (int k = 0; k < columns; ++k) {
            double sum = 0.0;
            for (int u = 0; u < e; ++u) sum += meansA(k, positions[u]);
            r(k, h) = e * r(k, h) - sum;
        }
        if ((h & 63) == 63 && PumpMessages()) return;
    }

    // W1 = R Q+.
    const PackedSymMatrix inverse = SymPseudoInverse(q, kTwoWayPseudoInverseTolerance);
    if (ErrorPending()) return;
    RealMatrix full;
    if (!full.Allocate(groupsB, groupsB)) return;
    for (int j = 0; j < groupsB; ++j)
        for (int i = 0; i < groupsB; ++i) full(i, j) = inverse(i, j);
    const double one = 1.0, zero = 0.0;
    if (columns > 0 && groupsB > 0)
        dgemm_("N", "N", &columns, &groupsB, &groupsB, &one, r.data, &r.ld, full.data, &full.ld, &zero, work1.data,
               &work1.ld, 1, 1);
    // W2: per group of a, the average of W1 over its observations.
    for (int g = 0; g < groupsA; ++g) {
        const int* positions = nullptr;
        const int d = structure.GetGroupObs(a, g, nullptr, &positions, nullptr);
        for (int k = 0; k < columns; ++k) {
            double sum = 0.0;
            for (int u = 0; u < d; ++u) sum += work1(k, positions[u]);
            work2(k, g) = d > 0 ? sum / d : 0.0;
        }
    }
}
