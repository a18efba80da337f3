// Index-vector operations over dense-core vectors and column range copies.
#include "matrix/functions/element_index_operations.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/objects/vmatrix.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_services.h"

namespace {
}

// The first pass counts so that the result can be allocated at its exact length; both passes must
// apply the same test, or the second would overrun or leave gaps. Indices (0, 2, 3) over values
// (5, 1, NA, 7) give (0, 3).
IntVector NonMissingIndices(const IntVector& indices, const RealVector& values) {
    int kept = 0;
    for (int k = 0; k < indices.length; ++k)
        if (!IsMissing(values[indices[k]])) ++kept;
    IntVector result;
    if (!result.Allocate(kept)) return result;
    int next = 0;
    for (int k = 0; k < indices.length; ++k)
        if (!IsMissing(values[indices[k]])) result[next++] = indices[k];
    return result;
}

RealVector ScaledCopy(double alpha, const RealVector& x) {
    RealVector result;
    if (!result.Allocate(x.length)) return result;
    for (int k = 0; k < x.length; ++k) result[k] = alpha * x[k];
    return result;
}

// An empty index vector gives 0, and one NA among the indexed values makes the sum NA.
double SumAt(const RealVector& values, const IntVector& indices) {
    double sum = 0;
    for (int k = 0; k < indices.length; ++k) sum += values[indices[k]];
    return sum;
}

// The result is a place in indices, not in values: values (4, 9, 2) with indices (2, 1) return 2.
// An NA at the first index would never be beaten, so the indices should be filtered first, as
// NonMissingIndices does.
int ArgMaxAt(const RealVector& values, const IntVector& indices) {
    int best = 0;
    for (int k = 1; k < indices.length; ++k)
        if (values[indices[k]] > values[indices[best]]) best = k;
    return indices.length > 0 ? best + 1 : 0;
}

int ArgMinAt(const RealVector& values, const IntVector& indices) {
    int best = 0;
    for (int k = 1; k < indices.length; ++k)
        if (values[indices[k]] < values[indices[best]]) best = k;
    return indices.length > 0 ? best + 1 : 0;
}

void ScaleRowsByPower(RealMatrix& matrix, const RealVector& weights, double p) {
    for (int i = 0; i < matrix.rows; ++i) {
        // The factor is computed once per row: weight 4 with p = -0.5 halves the row. There must
        // be a weight for every row.
        const double factor = std::pow(weights[i], p);
        for (int j = 0; j < matrix.columns; ++j) matrix(i, j) *= factor;
    }
}

void CopyColumnRange(vmatrix& target, vmatrix& source, const SampleSelection& sample, int targetColumn,
                     int sourceColumn, int lead) {
    if (ErrorPending()) return;
    // A positive lead starts the copy earlier and leaves the end alone: sample 10 to 20 with lead
    // 2 copies observations 8 to 20.
    const int start = sample.first - lead;
    const int last = sample.last;
    auto outside = [&](vmatrix& object, int column) {
        const int first = object.GetFirstIndex();
        return column < 0 || column >= object.GetColumnCount() || start < first ||
               last >= first + object.GetRowCount();
    };
    // Both objects are checked over the whole range before the first write, so an error leaves the
    // target unchanged.
    if (outside(target, targetColumn) || outside(source, sourceColumn)) {
        SetError(kErrorSizeError);
        return;
    }
    // Each object subtracts its own first index, so the same observation may lie in different
    // rows: observation 8 is row 7 where the first index is 1 and row 3 where it is 5.
    for (int t = start; t <= last; ++t)
        *target.ElementAt(targetColumn, t - target.GetFirstIndex()) =
            *source.ElementAt(sourceColumn, t - source.GetFirstIndex());
}
