// The exact (two bounded heaps) and approximate (seven parabolic markers)
// quantile trackers of stochastic solves.
#include "model/quantile_filter.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"

namespace {

// Max-heap of doubles from index 0: the children of 1-based place i are at
// 2i and 2i + 1.
void SiftUp(double* heap, int index) {
    // Expects the places before index to form a heap already and lets the new value climb. From
    // index 4 the parent is 1, then 0.
    while (index > 0) {
        const int parent = (index - 1) / 2;
        if (heap[index] < heap[parent]) break;
        std::swap(heap[index], heap[parent]);
        index = parent;
    }
}

// Expects both subtrees below index to be heaps, with only the value at index possibly too small.
void SiftDown(double* heap, int size, int index) {
    for (;;) {
        const int left = 2 * index + 1;
        if (left >= size) return;
        int child = left;
        // The larger child must move up; raising the smaller one would leave it above a larger
        // sibling.
        if (left + 1 < size && heap[left + 1] > heap[left]) child = left + 1;
        if (heap[index] >= heap[child]) return;
        std::swap(heap[index], heap[child]);
        index = child;
    }
}

}  // namespace

SampleQuantileFilter::SampleQuantileFilter(int observations, double p, int repetitions)
    : observations_(std::max(observations, 0)), p_(p), repetitions_(repetitions) {
    // K is the highest rank GetBounds can need within the planned repetitions. With p = 0.05 and
    // 1000 repetitions, 50.5 rounds up to 51, so each observation takes two heaps of 51 values.
    k_ = std::max(1, static_cast<int>(std::ceil(p * repetitions + 0.5)));
    heaps_.assign(static_cast<size_t>(observations_) * 2 * static_cast<size_t>(k_), 0.0);
    counts_.assign(static_cast<size_t>(observations_), 0);
}

void SampleQuantileFilter::Add(int position, double x) {
    if (position < 0 || position >= observations_) return;
    int& c = counts_[static_cast<size_t>(position)];
    double* low = LowHeap(position);
    double* high = HighHeap(position);
    // The first K values enter both heaps. The high heap stores negated values, so the same
    // max-heap code keeps the K largest, with the smallest of them at the root.
    if (c < k_) {
        low[c] = x;
        SiftUp(low, c);
        high[c] = -x;
        SiftUp(high, c);
    } else {
        // The root is the largest of the K smallest, so only a value below it belongs in the heap.
        // With K = 2 and 5, 1 stored, a 9 leaves the low heap alone and replaces the 1 in the high
        // heap.
        if (x < low[0]) {
            low[0] = x;
            SiftDown(low, k_, 0);
        }
        if (-x < high[0]) {
            high[0] = -x;
            SiftDown(high, k_, 0);
        }
    }
    ++c;
}

void SampleQuantileFilter::GetBounds(int position, double* upper, double* lower) {
    *upper = *lower = NA;
    if (position < 0 || position >= observations_) return;
    const int m = counts_[static_cast<size_t>(position)];
    // The fractional rank of the tail quantile. For p = 0.05, nine values give 0.95, below the
    // first rank, so both bounds stay NA.
    const double e = m * p_ + 0.5;
    if (e < 1) return;
    const int g = std::min(m, k_);
    // e never passes K while m <= R; with more values than R it is held at
    // the largest rank the heaps keep.
    const double rank = std::min(e, static_cast<double>(g));
    // A rank of 50.5 gives f = 50 and w = 0.5, the weight of the lower of the two neighbouring
    // ranks.
    const int f = static_cast<int>(std::floor(rank));
    const double w = std::ceil(rank) - rank;
    double* heaps[2] = {LowHeap(position), HighHeap(position)};
    double value[2];
    for (int h = 0; h < 2; ++h) {
        double* heap = heaps[h];
        // Partial sort: place i receives the (i+1)-th smallest; the root
        // ends as the f-th smallest.
        for (int i = g - 1; i >= f; --i) {
            std::swap(heap[0], heap[i]);
            SiftDown(heap, i, 0);
        }
        // After the partial sort the root is the f-th smallest and place f the next one. Rank 50.5
        // thus yields the mean of the 50th and 51st.
        if (w == 0 || f >= g) value[h] = heap[0];
        else value[h] = (1 - w) * heap[f] + w * heap[0];
        // Undoes the partial sort in reverse order, so that the next Add finds a valid heap. Each
        // step puts a larger value at the root and lets the old root climb from place i.
        for (int i = f; i <= g - 1; ++i) {
            std::swap(heap[0], heap[i]);
            SiftUp(heap, i);
        }
    }
    *lower = value[0];
    *upper = -value[1];
}

UpdateQuantileFilter::UpdateQuantileFilter(int observations, double p) : observations_(std::max(observations, 0)) {
    // The share of values each marker aims to have below it. For p = 0.05 these are 0, 0.025,
    // 0.05, 0.5, 0.95, 0.975 and 1; GetBounds reads markers 2 and 4.
    const double q[7] = {0, p / 2, p, 0.5, 1 - p, 1 - p / 2, 1};
    std::copy(q, q + 7, q_);
    heights_.assign(7 * static_cast<size_t>(observations_), 0.0);
    positions_.assign(7 * static_cast<size_t>(observations_), 0);
    counts_.assign(static_cast<size_t>(observations_), 0);
}

void UpdateQuantileFilter::Add(int position, double x) {
    if (position < 0 || position >= observations_) return;
    double* h = heights_.data() + 7 * static_cast<size_t>(position);
    int* pos = positions_.data() + 7 * static_cast<size_t>(position);
    int& c = counts_[static_cast<size_t>(position)];
    if (c < 7) {
        if (c == 0) {
            h[0] = x;
            pos[0] = 1;
        } else {
            // Until seven values have come they are kept sorted by insertion, which the marker
            // set-up below relies on.
            int at = c;
            while (at > 0 && h[at - 1] > x) {
                h[at] = h[at - 1];
                --at;
            }
            h[at] = x;
            pos[c] = c + 1;
        }
        if (c == 6) {
            // The seventh value: markers between the minimum, the fourth
            // value and the maximum.
            const double e = std::min((0.5 - q_[2]) * 2.331002331002331, 0.99);
            // With p = 0.05 the factor is held at 0.99, so marker 2 starts 99 percent of the way
            // from the fourth value to the minimum. Marker 1 is computed from it and must follow.
            h[2] = (1 - e) * h[3] + e * h[0];
            h[1] = (h[0] + h[2]) / 2;
            h[4] = (1 - e) * h[3] + e * h[6];
            h[5] = (h[6] + h[4]) / 2;
        }
        ++c;
        return;
    }
    int k = 0;
    while (k < 7 && !(x < h[k])) ++k;
    if (k == 0) {
        h[0] = x;
        for (int i = 0; i < 7; ++i) ++pos[i];
    } else if (k == 7) {
        h[6] = x;
        ++pos[6];
    } else {
        // The value falls below marker k, so that marker and those above it move up one rank.
        for (int i = k; i < 7; ++i) ++pos[i];
    }
    for (int i = 1; i <= 5; ++i) {
        // How far marker i is from its target rank, which starts at i + 1 and grows by q_[i] with
        // each value after the seventh. The median marker's target is 14 after twenty such values.
        const double d = (c - 6) * q_[i] + (i + 1) - pos[i];
        // A marker moves one rank at a time and only into a gap, so ranks stay distinct and the
        // divisions below never meet a zero.
        if ((d >= 1 && pos[i + 1] - pos[i] > 1) || (d <= -1 && pos[i - 1] - pos[i] < -1)) {
            const int s = d > 0 ? 1 : -1;
            const double parabolic =
                h[i] + static_cast<double>(s) / (pos[i + 1] - pos[i - 1]) *
                           ((pos[i] - pos[i - 1] + s) * (h[i + 1] - h[i]) / (pos[i + 1] - pos[i]) +
                            (pos[i + 1] - pos[i] - s) * (h[i] - h[i - 1]) / (pos[i] - pos[i - 1]));
            // The parabolic estimate counts only if it lies strictly between the neighbours;
            // otherwise a straight line towards the neighbour in the direction of travel keeps the
            // heights in order.
            if (h[i - 1] < parabolic && parabolic < h[i + 1]) h[i] = parabolic;
            else h[i] = h[i] + s * (h[i + s] - h[i]) / (pos[i + s] - pos[i]);
            pos[i] += s;
        }
    }
    ++c;
}

void UpdateQuantileFilter::GetBounds(int position, double* upper, double* lower) {
    *upper = *lower = NA;
    if (position < 0 || position >= observations_ || counts_[static_cast<size_t>(position)] < 7) return;
    const double* h = Heights(position);
    *upper = h[4];
    *lower = h[2];
}

// The exact tracker's memory grows with p times the repetitions, while the approximate one ignores
// the repetition count.
std::unique_ptr<QuantileFilter> CreateQuantileTracker(bool approximate, int observations, double p, int repetitions) {
    if (approximate) return std::make_unique<UpdateQuantileFilter>(observations, p);
    return std::make_unique<SampleQuantileFilter>(observations, p, repetitions);
}
