// Binning a factor series into one dimension of a category table: distinct values, quantile groups and range bins.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>

#include "core/numbers/group_breaks.h"
#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/categories/category_dims.h"
#include "data/categories/category_labels.h"
#include "data/categories/category_source.h"

namespace {

constexpr double kRangeTolerance = 3 * 2.220446049250313e-16;  // 3 x 2^-52

// The values of the positions, gathered once so that sorting reads memory.
std::vector<double> GatherValues(const CategorySource& source, const std::vector<int>& positions) {
    std::vector<double> values(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) values[i] = source.Value(positions[i]);
    return values;
}

// Moves the positions of missing values to the front or the back, values
// moving with them; their number.
int SetMissingApart(std::vector<int>& positions, std::vector<double>& values, bool toFront) {
    const size_t n = positions.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    const auto missing = [&values](size_t i) { return IsNA(values[i]); };
    const auto split = toFront ? std::stable_partition(order.begin(), order.end(), missing)
                               : std::stable_partition(order.begin(), order.end(), [&](size_t i) { return !missing(i); });
    const int count = static_cast<int>(toFront ? split - order.begin() : order.end() - split);
    std::vector<int> p(n);
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) {
        p[i] = positions[order[i]];
        v[i] = values[order[i]];
    }
    positions.swap(p);
    values.swap(v);
    return count;
}

// The numeric values of a factor at the positions, the missing ones set
// apart at the front or the back (unless the flags keep them in): the
// non-missing values are [first, last).
struct NumericValues {
    std::vector<double> values;
    bool apart = false, front = false;
    int missing = 0;
    size_t first = 0, last = 0;

    // False with error 1774 for an alphanumeric factor.
    bool Read(const CategorySource& source, std::vector<int>& positions, uint32_t flags) {
        if (source.IsAlpha()) {
            SetError(kErrorAlphaNotBinnable);
            return false;
        }
        values = GatherValues(source, positions);
        apart = !(flags & kDimMissingNotApart);
        front = (flags & kDimMissingFirst) != 0;
        missing = apart ? SetMissingApart(positions, values, front) : 0;
        first = apart && front ? static_cast<size_t>(missing) : 0;
        last = positions.size() - (apart && !front ? static_cast<size_t>(missing) : 0);
        return true;
    }
    int Count() const { return static_cast<int>(last - first); }
    // The NA entry in its place among the group counts.
    void AddMissingCount(std::vector<int>* counts) const {
        if (apart) counts->insert(front ? counts->begin() : counts->end(), missing);
    }
};

// The counts of the bins that the edges split the values into (SplitAtEdges):
// the middle edge splits, each side is split by its own edges.
void SplitAtEdges(int* positions, double* values, int n, const double* edges, int edgeCount, bool closedRight,
                  int* counts) {
    if (edgeCount == 0) {
        counts[0] = n;
        return;
    }
    const int middle = edgeCount / 2;
    const int below = PartitionAtEdge(n, positions, values, edges[middle], closedRight, kRangeTolerance);
    SplitAtEdges(positions, values, below, edges, middle, closedRight, counts);
    SplitAtEdges(positions + below, values + below, n - below, edges + middle + 1, edgeCount - middle - 1, closedRight,
                 counts + middle + 1);
}

// Orders the entries ascending by value, equal values in their order, as
// a stable sort by value would: the values are sorted once without their
// entries, and the entries are then counted into their distinct values,
// which is much faster than comparing entries through their values.
void SortByDistinctValue(std::vector<int>::iterator begin, std::vector<int>::iterator end,
                         const std::vector<double>& values) {
    const size_t n = static_cast<size_t>(end - begin);
    std::vector<double> distinct;
    distinct.reserve(n);
    for (auto it = begin; it != end; ++it) distinct.push_back(values[static_cast<size_t>(*it)]);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<int> code(n), start(distinct.size() + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const double v = values[static_cast<size_t>(begin[static_cast<long>(i)])];
        code[i] = static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), v) - distinct.begin());
        ++start[static_cast<size_t>(code[i]) + 1];
    }
    for (size_t g = 1; g < start.size(); ++g) start[g] += start[g - 1];
    std::vector<int> ordered(n);
    for (size_t i = 0; i < n; ++i) ordered[static_cast<size_t>(start[static_cast<size_t>(code[i])]++)] = begin[static_cast<long>(i)];
    std::copy(ordered.begin(), ordered.end(), begin);
}

}  // namespace

int PartitionAtEdge(int n, int* positions, double* values, double edge, bool closedRight, double tolerance) {
    if (tolerance != 0) edge += closedRight ? tolerance * std::fabs(edge) : -tolerance * std::fabs(edge);
    int front = 0;
    for (int i = 0; i < n; ++i) {
        const bool lower = closedRight ? values[i] <= edge : values[i] < edge;
        if (!lower) continue;
        std::swap(values[i], values[front]);
        std::swap(positions[i], positions[front]);
        ++front;
    }
    return front;
}

namespace {

// The cut positions (ranks from 1, ascending) of q groups or of the user
// fractions; whether the fractions came from the top.
std::vector<double> QuantileCuts(int n, int* groups, const std::vector<double>* fractions, bool* reversed) {
    std::vector<double> cuts;
    *reversed = false;
    if (fractions && !fractions->empty()) {
        std::vector<double> p(*fractions);
        if (p.size() >= 2 && p[1] < p[0]) {
            std::reverse(p.begin(), p.end());
            *reversed = true;
        }
        for (double f : p) cuts.push_back(n * f + 0.5);
        *groups = static_cast<int>(p.size()) + 1;
    } else {
        for (int k = 1; k < *groups; ++k) cuts.push_back(static_cast<double>(n) * k / *groups + 0.5);
    }
    return cuts;
}

// A value with its position, moved together by the selections.
struct RankedValue {
    double value;
    int position;
};

// Puts the values of the given 0-based ranks (ascending, inside [lo, hi))
// in place, smaller values before each and larger after it, by recursive
// selection around the rank nearest the range's middle.
void SelectRanks(RankedValue* entries, int lo, int hi, const int* ranks, int count) {
    if (count == 0 || hi - lo < 2) return;
    const double middle = (lo + hi - 1) / 2.0;
    int pick = 0;
    for (int k = 1; k < count; ++k)
        if (std::fabs(ranks[k] - middle) < std::fabs(ranks[pick] - middle)) pick = k;
    const int r = ranks[pick];
    std::nth_element(entries + lo, entries + r, entries + hi,
                     [](const RankedValue& a, const RankedValue& b) { return a.value < b.value; });
    SelectRanks(entries, lo, r, ranks, pick);
    SelectRanks(entries, r + 1, hi, ranks + pick + 1, count - pick - 1);
}

// Orders the values as far as the cuts need: the ranks next to every cut
// in place and every value between the cuts that bound its rank. Few
// values against the cuts are sorted fully.
void PartialSortForQuantiles(int n, int* positions, double* values, const std::vector<double>& cuts) {
    if (n <= 1) return;
    const int m = static_cast<int>(cuts.size());
    if (n < 50 * m + 50) {
        std::vector<size_t> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [values](size_t a, size_t b) { return values[a] < values[b]; });
        std::vector<int> p(order.size());
        std::vector<double> v(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            p[i] = positions[order[i]];
            v[i] = values[order[i]];
        }
        std::copy(p.begin(), p.end(), positions);
        std::copy(v.begin(), v.end(), values);
        return;
    }
    // Ranks floor(v) and floor(v) + 1 of every cut inside 1..n, 0-based.
    std::vector<int> ranks;
    for (double cut : cuts) {
        if (cut < 1 || cut > n) continue;
        const int j = static_cast<int>(std::floor(cut));
        ranks.push_back(j - 1);
        if (j < n) ranks.push_back(j);
    }
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    std::vector<RankedValue> entries(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) entries[static_cast<size_t>(i)] = {values[i], positions[i]};
    SelectRanks(entries.data(), 0, n, ranks.data(), static_cast<int>(ranks.size()));
    for (int i = 0; i < n; ++i) {
        values[i] = entries[static_cast<size_t>(i)].value;
        positions[i] = entries[static_cast<size_t>(i)].position;
    }
}

// Brings the values equal to `value` within the 1-based ranks [from, to]
// next to rank `to` (toward the high end) or rank `from` (toward the low
// end); the other values keep their ranges.
void GatherEqual(int* positions, double* values, int from, int to, double value, bool towardHigh) {
    if (towardHigh) {
        int slot = to;
        for (int r = to; r >= from; --r)
            if (values[r - 1] == value) {
                std::swap(values[r - 1], values[slot - 1]);
                if (positions) std::swap(positions[r - 1], positions[slot - 1]);
                --slot;
            }
    } else {
        int slot = from;
        for (int r = from; r <= to; ++r)
            if (values[r - 1] == value) {
                std::swap(values[r - 1], values[slot - 1]);
                if (positions) std::swap(positions[r - 1], positions[slot - 1]);
                ++slot;
            }
    }
}

// The group counts of the cuts over n values, ascending when `sorted`,
// else ordered here as far as the cuts need (positions moving along).
std::vector<int> QuantileCutCounts(int n, int* positions, double* x, const std::vector<double>& cuts, int groups,
                                   bool sorted, uint32_t flags) {
    if (!sorted) PartialSortForQuantiles(n, positions, x, cuts);
    std::vector<int> counts(static_cast<size_t>(groups), 0);
    const int m = static_cast<int>(cuts.size());
    const auto at = [x](int rank) { return x[rank - 1]; };  // 1-based rank
    int boundary = 0;
    for (int i = 0; i < m;) {
        const double v = cuts[static_cast<size_t>(i)];
        if (v < 1) {
            counts[static_cast<size_t>(i++)] = 0;
            continue;
        }
        if (v > n) {
            counts[static_cast<size_t>(i++)] = n - boundary;
            boundary = n;
            continue;
        }
        const int j = static_cast<int>(std::floor(v));
        const double h = v - j;
        if (h != 0 && j < n && at(j) != at(j + 1)) {
            counts[static_cast<size_t>(i++)] = j - boundary;
            boundary = j;
            continue;
        }
        // The cut lies on a rank or between equal values: the tie block of
        // x(j), with every later cut that falls into the same value.
        const double value = at(j);
        int last = i;
        while (last + 1 < m && cuts[static_cast<size_t>(last + 1)] <= n &&
               at(static_cast<int>(std::ceil(cuts[static_cast<size_t>(last + 1)]))) == value)
            ++last;
        const int lowLimit = i > 0 ? std::max(1, static_cast<int>(std::ceil(cuts[static_cast<size_t>(i - 1)]))) : 1;
        const int highLimit =
            last + 1 < m ? std::min(n, static_cast<int>(std::floor(cuts[static_cast<size_t>(last + 1)]))) : n;
        // Between the cuts the values are in no order: the equal ones are
        // brought next to rank j first.
        if (!sorted) {
            GatherEqual(positions, x, lowLimit, j, value, true);
            if (j < highLimit) GatherEqual(positions, x, j + 1, highLimit, value, false);
        }
        int low = j, high = j;
        while (low - 1 >= lowLimit && at(low - 1) == value) --low;
        while (high + 1 <= highLimit && at(high + 1) == value) ++high;
        const int k = low - 1, u = high - 1;  // 0-based ends of the block
        const double w = (k + u) / 2.0 + 1;   // its middle rank
        int tieBoundary = k;
        for (int c = i; c <= last; ++c) {
            const double cut = cuts[static_cast<size_t>(c)];
            if (w < cut || (w == cut && (flags & kDimClosedRight))) tieBoundary = u + 1;
            counts[static_cast<size_t>(c)] = std::max(tieBoundary, boundary) - boundary;
            boundary = std::max(tieBoundary, boundary);
        }
        i = last + 1;
    }
    counts[static_cast<size_t>(groups - 1)] = n - boundary;
    return counts;
}

}  // namespace

std::vector<int> QuantileGroupCounts(const double* x, int n, int groups, const std::vector<double>* fractions,
                                     uint32_t flags) {
    bool reversed = false;
    const std::vector<double> cuts = QuantileCuts(n, &groups, fractions, &reversed);
    // Sorted values are only read; the copy keeps the caller's constant.
    std::vector<double> values(x, x + std::max(n, 0));
    std::vector<int> counts = QuantileCutCounts(n, nullptr, values.data(), cuts, groups, true, flags);
    if (reversed != ((flags & kDimDescending) != 0)) std::reverse(counts.begin(), counts.end());
    return counts;
}

void CategoryCoding::UpdateCell(int entry, int code, int slotCount, uint32_t flags, int cellsBefore) {
    int& cell = cells[static_cast<size_t>(entry)];
    if (flags & kDimInsertFirst) cell = code + slotCount * cell;
    else if (cellsBefore >= 2) cell += code * cellsBefore;
    else cell = code;
}

bool CategoryCoding::AssignCodesByCounts(const std::vector<int>& positions, const int* map, std::vector<int> counts,
                                         int missing, uint32_t* flags, int* slotCount) {
    int start = 0;
    int slots = static_cast<int>(counts.size());
    if (*flags & kDimMissingNotApart) {
        if (*flags & kDimEmptyMissingSlot) {
            ++slots;
            if (*flags & kDimMissingFirst) start = 1;
        }
    } else if (missing > 0) {
        *flags |= kDimMissingIsCategory;
    } else if (!(*flags & kDimEmptyMissingSlot)) {
        // No missing value and no empty NA slot asked for: the NA entry goes.
        if (*flags & kDimMissingFirst) counts.erase(counts.begin());
        else counts.pop_back();
        slots = static_cast<int>(counts.size());
    }
    if (*flags & kDimAllSlot) ++slots;
    const int before = dims.CellCount();
    if (static_cast<int64_t>(before) * slots > INT_MAX) return false;
    size_t at = 0;
    for (size_t g = 0; g < counts.size(); ++g)
        for (int c = 0; c < counts[g] && at < positions.size(); ++c, ++at)
            UpdateCell(map[positions[at]], start + static_cast<int>(g), slots, *flags, before);
    *slotCount = slots;
    return true;
}

bool CategoryCoding::AddDistinctDimension(const CategorySource& source, std::vector<int>& positions, const int* map,
                                          uint32_t* flags, int limit) {
    if (ErrorPending()) return false;
    limit = std::min(limit, INT_MAX / std::max(dims.CellCount(), 1));
    const size_t n = positions.size();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> values;
    std::vector<std::string> texts;
    const bool alpha = source.IsAlpha();
    if (alpha) {
        texts.resize(n);
        for (size_t i = 0; i < n; ++i) texts[i] = source.Text(positions[i]);
    } else {
        values = GatherValues(source, positions);
    }
    const auto isMissing = [&](int i) {
        return alpha ? texts[static_cast<size_t>(i)].empty() : IsNA(values[static_cast<size_t>(i)]);
    };
    const auto equal = [&](int a, int b) {
        if (alpha) return texts[static_cast<size_t>(a)] == texts[static_cast<size_t>(b)];
        return values[static_cast<size_t>(a)] == values[static_cast<size_t>(b)];
    };
    const auto less = [&](int a, int b) {
        if (alpha) {
            const std::string &x = texts[static_cast<size_t>(a)], &y = texts[static_cast<size_t>(b)];
            return CompareTextLocale(x.c_str(), static_cast<int>(x.size()), y.c_str(), static_cast<int>(y.size())) < 0;
        }
        return values[static_cast<size_t>(a)] < values[static_cast<size_t>(b)];
    };
    int missing = 0;
    auto begin = order.begin(), end = order.end();
    if (!(*flags & kDimMissingNotApart)) {
        const bool front = (*flags & kDimMissingFirst) != 0;
        const auto split = front ? std::stable_partition(begin, end, isMissing)
                                 : std::stable_partition(begin, end, [&](int i) { return !isMissing(i); });
        missing = static_cast<int>(front ? split - begin : end - split);
        if (front) begin = split;
        else end = split;
    }
    if (alpha) std::stable_sort(begin, end, less);
    else SortByDistinctValue(begin, end, values);
    if (*flags & kDimDescending) std::reverse(begin, end);
    // Group sizes in slot order, the missing group in its place.
    std::vector<int> sizes;
    if (missing > 0 && (*flags & kDimMissingFirst)) sizes.push_back(missing);
    for (auto it = begin; it != end;) {
        auto next = it + 1;
        while (next != end && equal(*next, *it)) ++next;
        sizes.push_back(static_cast<int>(next - it));
        it = next;
    }
    if (missing > 0 && !(*flags & kDimMissingFirst)) sizes.push_back(missing);
    const int groups = static_cast<int>(sizes.size());
    if (groups > limit) return false;
    // AssignDistinctCodes: an empty NA slot when asked for and none is missing.
    if (missing > 0) *flags |= kDimMissingIsCategory;
    int start = 0, slots = groups;
    const bool emptyNA = (*flags & kDimEmptyMissingSlot) && missing == 0;
    if (emptyNA) {
        ++slots;
        if (*flags & kDimMissingFirst) start = 1;
    }
    if (*flags & kDimAllSlot) ++slots;
    // No observation and no slot asked for: there is no category to add.
    if (slots == 0) return false;
    const int before = dims.CellCount();
    if (static_cast<int64_t>(before) * slots > INT_MAX) return false;
    std::vector<int> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = positions[static_cast<size_t>(order[i])];
    size_t at = 0;
    for (int g = 0; g < groups; ++g)
        for (int c = 0; c < sizes[static_cast<size_t>(g)]; ++c, ++at)
            UpdateCell(map[sorted[at]], start + g, slots, *flags, before);
    positions.swap(sorted);
    // The representative observation of each slot: the first of its group.
    const bool naSlotFirst = (*flags & kDimMissingFirst) != 0;
    std::vector<int> offsets;
    if (emptyNA && naSlotFirst) offsets.push_back(SeriesOffsetLabels::kNAOffset);
    at = 0;
    for (int g = 0; g < groups; ++g) {
        offsets.push_back(positions[at]);
        at += static_cast<size_t>(sizes[static_cast<size_t>(g)]);
    }
    if (emptyNA && !naSlotFirst) offsets.push_back(SeriesOffsetLabels::kNAOffset);
    if (missing > 0) (naSlotFirst ? offsets.front() : offsets.back()) = SeriesOffsetLabels::kNAOffset;
    if (*flags & kDimAllSlot) offsets.push_back(SeriesOffsetLabels::kAllOffset);
    return dims.AddDimension(slots, *flags, std::make_shared<SeriesOffsetLabels>(&source, std::move(offsets)));
}

bool CategoryCoding::AddQuantileDimension(const CategorySource& source, std::vector<int>& positions, const int* map,
                                          int groups, const std::vector<double>* fractions, uint32_t* flags) {
    if (ErrorPending()) return false;
    NumericValues x;
    if (!x.Read(source, positions, *flags)) return false;
    if (fractions && !fractions->empty()) groups = static_cast<int>(fractions->size()) + 1;
    groups = std::max(groups, 1);
    // Only the values next to the cuts need their ranks: a selection
    // around each cut groups the values as a full sort would.
    bool reversed = false;
    const std::vector<double> cuts = QuantileCuts(x.Count(), &groups, fractions, &reversed);
    std::vector<int> counts = QuantileCutCounts(x.Count(), positions.data() + x.first, x.values.data() + x.first, cuts,
                                                groups, false, *flags);
    if (reversed != ((*flags & kDimDescending) != 0)) std::reverse(counts.begin(), counts.end());
    // Descending groups, or fractions given from the top, put the highest
    // group first: the positions turn with the counts.
    const bool fromTop = fractions && fractions->size() >= 2 && (*fractions)[1] < (*fractions)[0];
    if (fromTop != ((*flags & kDimDescending) != 0))
        std::reverse(positions.begin() + static_cast<long>(x.first), positions.begin() + static_cast<long>(x.last));
    x.AddMissingCount(&counts);
    int slots = 0;
    if (!AssignCodesByCounts(positions, map, counts, x.missing, flags, &slots)) return false;
    return dims.AddDimension(slots, *flags, std::make_shared<SeriesQuantileLabels>(&source, groups, *flags));
}

bool CategoryCoding::AddRangeDimension(const CategorySource& source, std::vector<int>& positions, const int* map,
                                       int bins, const std::vector<double>* edges, uint32_t* flags) {
    if (ErrorPending()) return false;
    NumericValues x;
    if (!x.Read(source, positions, *flags)) return false;
    std::vector<double>& values = x.values;
    const size_t first = x.first, last = x.last;
    const int n = x.Count();
    std::vector<double> interior;
    double lower, upper;
    if (edges && !edges->empty()) {
        interior = *edges;
        lower = -INFINITY;
        upper = INFINITY;
    } else {
        // At most `bins` bins of a tidy width over the values.
        double low = INFINITY, high = -INFINITY;
        for (size_t i = first; i < last; ++i) {
            low = std::min(low, values[i]);
            high = std::max(high, values[i]);
        }
        if (n == 0) {
            lower = 0;
            upper = 1;
        } else if (low == high || bins <= 1) {
            lower = upper = 0;
        } else {
            int k = 0, p = 0;
            double w = 0, s = 0;
            NiceBinWidth(&k, &w, &p, &s, bins, low, high);
            const auto at = [w, p](double i) { return p < 0 ? i * w / std::pow(10.0, -p) : i * w * std::pow(10.0, p); };
            for (int i = 0; i + 1 < k; ++i) interior.push_back(at(s + i + 1));
            lower = at(s);
            upper = at(s + k);
        }
    }
    const int binCount = static_cast<int>(interior.size()) + 1;
    std::vector<int> counts(static_cast<size_t>(binCount), 0);
    SplitAtEdges(positions.data() + first, values.data() + first, n, interior.data(), binCount - 1,
                 (*flags & kDimClosedRight) != 0, counts.data());
    if (*flags & kDimDescending) {
        // Bins from the highest down: each bin's positions reversed as a whole.
        std::vector<int> reordered;
        size_t at = first;
        std::vector<std::pair<size_t, int>> spans;
        for (int c : counts) {
            spans.emplace_back(at, c);
            at += static_cast<size_t>(c);
        }
        for (auto it = spans.rbegin(); it != spans.rend(); ++it)
            for (int c = 0; c < it->second; ++c) reordered.push_back(positions[it->first + static_cast<size_t>(c)]);
        std::copy(reordered.begin(), reordered.end(), positions.begin() + static_cast<long>(first));
        std::reverse(counts.begin(), counts.end());
    }
    x.AddMissingCount(&counts);
    int slots = 0;
    if (!AssignCodesByCounts(positions, map, counts, x.missing, flags, &slots)) return false;
    if (ErrorCode() == kErrorMathOverflow) ClearError();
    return dims.AddDimension(slots, *flags,
                             std::make_shared<SeriesRangeLabels>(&source, std::move(interior), lower, upper, *flags));
}

bool CategoryCoding::AddSeriesDimension(const CategorySource& source, std::vector<int>& positions, const int* map,
                                        int type, int count, const std::vector<double>* userValues, uint32_t* flags) {
    switch (type) {
    case kBinDistinct: return AddDistinctDimension(source, positions, map, flags, INT_MAX);
    case kBinQuantiles: return AddQuantileDimension(source, positions, map, count, userValues, flags);
    case kBinRanges: return AddRangeDimension(source, positions, map, count, userValues, flags);
    case kBinAutomatic: {
        const bool numeric = source.IsPlainNumeric();
        const int n = static_cast<int>(positions.size());
        const int limit = numeric ? std::clamp((n + 1) / 2, 5, 100) : INT_MAX;
        const uint32_t given = *flags;
        if (AddDistinctDimension(source, positions, map, flags, limit)) return true;
        if (!numeric || ErrorPending()) return false;
        *flags = given;
        return AddQuantileDimension(source, positions, map, 5, nullptr, flags);
    }
    default: return false;
    }
}
