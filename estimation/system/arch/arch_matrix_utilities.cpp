// Index vectors, factor Jacobians, packed rank-one updates and chain-rule
// kernels of the multivariate ARCH specifications.
#include "estimation/system/arch/arch_matrix_utilities.h"

#include "matrix/dense/dense_views.h"

std::vector<int> CommutationPermutation(int r, int c) {
    std::vector<int> out(static_cast<size_t>(r) * static_cast<size_t>(c));
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) out[static_cast<size_t>(i * c + j)] = i + j * r;
    return out;
}

std::vector<int> VechPositions(int n) {
    std::vector<int> out;
    out.reserve(static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) out.push_back(i + j * n);
    return out;
}

// d vech(L L')_(a,b) / d L_(j,c) = [a == j] L_bc + [b == j] L_ac, which is
// the vech rows and columns of (I (x) L) K + L (x) I.
std::vector<double> FactorProductJacobian(const PackedSymMatrix& p) {
    const int n = p.order;
    const int m = n * (n + 1) / 2;
    std::vector<double> out(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    auto lower = [&](int i, int j) { return i >= j ? *p.At(i, j) : 0.0; };
    int row = 0;
    for (int b = 0; b < n; ++b)
        for (int a = b; a < n; ++a, ++row) {
            int column = 0;
            for (int c = 0; c < n; ++c)
                for (int j = c; j < n; ++j, ++column) {
                    double value = 0;
                    if (a == j) value += lower(b, c);
                    if (b == j) value += lower(a, c);
                    out[static_cast<size_t>(row) + static_cast<size_t>(column) * static_cast<size_t>(m)] = value;
                }
        }
    return out;
}

void PackedRankOneUpdate(PackedSymMatrix& p, const RealVector& x, double alpha, double beta) {
    const int n = p.order;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            double* cell = p.At(i, j);
            const double base = beta == 0 ? 0.0 : beta == 1 ? *cell : beta * *cell;
            *cell = base + alpha * x[i] * x[j];
        }
}

void RankOneGradient(double* out, const PackedSymMatrix& d, const double* v) {
    const int n = d.order;
    for (int j = 0; j < n; ++j) {
        double sum = 2 * d(j, j) * v[j];
        for (int i = 0; i < n; ++i)
            if (i != j) sum += d(i, j) * v[i];
        out[j] = sum;
    }
}

void FactorGradient(double* out, const PackedSymMatrix& d, const double* l, int columns) {
    const int n = d.order;
    if (columns < 0) columns = n;
    int start = 0;
    for (int c = 0; c < columns; ++c) {
        const double* column = l + start;  // rows c .. n - 1
        for (int j = c; j < n; ++j) {
            double sum = 2 * d(j, j) * column[j - c];
            for (int i = c; i < n; ++i)
                if (i != j) sum += d(i, j) * column[i - c];
            out[start + j - c] = sum;
        }
        start += n - c;
    }
}
