// Ranks and sorting of matrix elements.
#include "matrix/objects/matrix_ordering.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "numerics/random/rnd_gen.h"

namespace {

// Positions shuffled by uniform draws of the current generator.
void ShufflePositions(std::vector<int>& positions) {
    RndGen& generator = CurrentRndGen();
    // Walks down from the last position and swaps each with one drawn from 0 to i, which gives
    // every order the same chance. It uses one draw fewer than there are positions, so the
    // generator's state afterwards depends on the number of elements.
    for (int i = static_cast<int>(positions.size()) - 1; i > 0; --i) {
        const double u = generator.Uniform();
        int j = static_cast<int>(std::floor(u * (i + 1)));
        // Rounding, or a draw of exactly 1, could make j equal to i + 1, one past the part still
        // to be shuffled.
        if (j > i) j = i;
        std::swap(positions[i], positions[j]);
    }
}

}  // namespace

RealMatrix MatrixOrdering::WorkCopyForOrdering(const MatrixElements& m) { return ExpandToFullMatrix(m); }

void MatrixOrdering::Ranks(const MatrixElements& work, int descending, int tieRule) {
    if (ErrorPending()) return;
    const int64_t n = work.StoredCount();
    std::vector<int> positions;
    positions.reserve(static_cast<size_t>(n));
    // Missing elements are left out before the sort, so the plain comparisons below see valid
    // numbers only and the ranks count valid elements only.
    for (int64_t k = 0; k < n; ++k)
        if (!IsMissing(work.data[k])) positions.push_back(static_cast<int>(k));
    if (BreakRequested()) return;
    if (tieRule == kRankTieRandom) ShufflePositions(positions);
    const double* data = work.data;
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        return descending ? data[a] > data[b] : data[a] < data[b];
    });
    if (BreakRequested()) return;
    // The ranks wait in a buffer because data is work.data itself: the search for ties must still
    // read the original values.
    std::vector<double> ranks(positions.size());
    size_t groupStart = 0;
    while (groupStart < positions.size()) {
        size_t groupEnd = groupStart + 1;
        while (groupEnd < positions.size() && data[positions[groupEnd]] == data[positions[groupStart]]) ++groupEnd;
        // With sorted values 3, 5, 5, 9 the fives have groupStart 1 and groupEnd 3, so lowest is
        // 2, highest 3 and the average 2.5.
        const double lowest = static_cast<double>(groupStart + 1), highest = static_cast<double>(groupEnd);
        for (size_t k = groupStart; k < groupEnd; ++k) {
            switch (tieRule) {
            case kRankTieLowest: ranks[k] = lowest; break;
            case kRankTieHighest: ranks[k] = highest; break;
            case kRankTieAverage: ranks[k] = 0.5 * (lowest + highest); break;
            default: ranks[k] = static_cast<double>(k + 1); break;
            }
        }
        groupStart = groupEnd;
    }
    for (size_t k = 0; k < positions.size(); ++k) work.data[positions[k]] = ranks[k];
}

void MatrixOrdering::Sort(const MatrixElements& work, int descending, int tieMode) {
    if (ErrorPending()) return;
    const int64_t n = work.StoredCount();
    std::vector<int> positions(static_cast<size_t>(n));
    std::iota(positions.begin(), positions.end(), 0);
    if (tieMode == 2) ShufflePositions(positions);
    if (BreakRequested()) return;
    const double* data = work.data;
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const int order = CompareWithNA(data[a], data[b]);
        return descending ? order > 0 : order < 0;
    });
    if (BreakRequested()) return;
    // data and work.data are the same block, so the values are gathered elsewhere before any is
    // overwritten.
    std::vector<double> sorted(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k) sorted[k] = data[positions[k]];
    std::copy(sorted.begin(), sorted.end(), work.data);
}
