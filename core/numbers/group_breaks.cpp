// Break bytes of ordered indexes, counting and placement by codes, group
// numbering, round bin widths and per-cell statistics.
#include "core/numbers/group_breaks.h"

#include <cfloat>
#include <cstddef>
#include <cmath>
#include <cstring>

#include "core/numbers/contraction.h"
#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/numbers/powers_of_ten.h"

namespace {

// Calls body(first, last) for every group that ends at a positive byte.
template <class Body>
void ForEachGroup(const unsigned char* breaks, int n, Body body) {
    // Bytes 0 1 0 0 1 give the groups (0, 1) and (2, 4). Entries after the last positive byte
    // belong to no group and are skipped.
    int start = 0;
    for (int p = 0; p < n; ++p) {
        if (breaks[p] > 0) {
            body(start, p);
            start = p + 1;
        }
    }
}

// Runs once per sort key and returns the number of new breaks. Existing breaks are raised by one,
// so the byte tells how early a break arose: after two keys those of the first hold 2 and those of
// the second 1. The callers' tests read position p + 1, so the last position must already be a
// break, as InitBreaks leaves it, or m must stop short of it.
template <class Differ>
int MarkBreaks(unsigned char* breaks, int m, Differ differ) {
    int added = 0;
    for (int p = 0; p < m; ++p) {
        if (breaks[p]) {
            ++breaks[p];
        } else if (differ(p)) {
            breaks[p] = 1;
            ++added;
        }
    }
    return added;
}

// Position i goes through index and then outIndex; either may be null and then changes nothing.
int* TargetOf(int* out, const int* outIndex, const int* index, int i) {
    int position = index ? index[i] : i;
    if (outIndex) position = outIndex[position];
    return out + position;
}

// Factor 0 overwrites the slot and 1 adds to it. Others shift the old number to make room: old 2,
// g 1 and factor 10 give 21. Except with factor 0, the slot must hold a value beforehand.
void WriteNumber(int* slot, int g, int factor) {
    if (factor == 0) *slot = g;
    else if (factor == 1) *slot += g;
    else *slot = g + factor * *slot;
}

}  // namespace

// Starts with all entries in one group. With a mask, n should be the number of ones from start on;
// with fewer, the tail of index is not written.
void KeyIndexView::InitBreaks(int* index, unsigned char* breaks, int n, const unsigned char* mask, int maskLength,
                          int start) {
    if (n <= 0) return;
    if (mask) {
        int count = 0;
        for (int i = start; i < maskLength && count < n; ++i)
            if (mask[i] == 1) index[count++] = i;
    } else {
        for (int i = 0; i < n; ++i) index[i] = i;
    }
    std::memset(breaks, 0, static_cast<size_t>(n));
    // Closes the single group. Without this byte ForEachGroup would find no group, and MarkBreaks
    // would compare past the end.
    breaks[n - 1] = 1;
}

// Swaps inward from both ends of each group, leaving the breaks valid: 4 7 | 1 2 3 becomes 7 4 | 3
// 2 1.
void KeyIndexView::ReverseGroups(int* index, const unsigned char* breaks, int n) {
    ForEachGroup(breaks, n, [index](int first, int last) {
        for (; first < last; ++first, --last) {
            const int held = index[first];
            index[first] = index[last];
            index[last] = held;
        }
    });
}

// Entries move only within their group, so the breaks keep their meaning.
void KeyIndexView::ShuffleGroups(int* index, const unsigned char* breaks, int n) {
    ForEachGroup(breaks, n, [index](int first, int last) { ShuffleInts(index + first, last - first + 1); });
}

// Tests for steps of exactly one and not for a start at 0, so 5, 6, 7 passes. Fewer than two
// entries also pass.
bool KeyIndexView::IsIdentityOrder() const {
    for (int k = 1; k < count; ++k)
        if (index[static_cast<ptrdiff_t>(k) * stride] != index[static_cast<ptrdiff_t>(k - 1) * stride] + 1)
            return false;
    return true;
}

void KeyIndexView::CopyKeyInfo(const KeyIndexView& other) { std::memcpy(keyInfo, other.keyInfo, sizeof keyInfo); }

// Only neighbours in index order are compared, so equal keys must already stand together within
// each group.
int MarkDoubleKeyBreaks(const int* index, unsigned char* breaks, int m, const double* keys) {
    return MarkBreaks(breaks, m, [&](int p) { return CompareWithNA(keys[index[p]], keys[index[p + 1]]) != 0; });
}

int MarkTextKeyBreaks(const int* index, unsigned char* breaks, int m, const char* texts, int width) {
    return MarkBreaks(breaks, m, [&](int p) {
        // The offset is computed in ptrdiff_t, since row number times width can exceed an int.
        return CompareTextLocale(texts + static_cast<ptrdiff_t>(index[p]) * width, width,
                                texts + static_cast<ptrdiff_t>(index[p + 1]) * width, width) != 0;
    });
}

int MarkCodeKeyBreaks(const int* index, unsigned char* breaks, int m, const int* codes) {
    return MarkBreaks(breaks, m, [&](int p) { return codes[index[p]] != codes[index[p + 1]]; });
}

// Returns the number of counters written. Codes are not checked and must lie in 0 to k - 1; with a
// single code they are not read at all.
int CountByCode(int k, int* counts, int n, const int* codes, const int* index) {
    if (k <= 0) return 0;
    if (k == 1) {
        counts[0] = n;
        return 1;
    }
    std::memset(counts, 0, static_cast<size_t>(k) * sizeof(int));
    for (int j = 0; j < n; ++j) ++counts[codes[index ? index[j] : j]];
    return k;
}

// Needs the counts of the same codes and index, as CountByCode leaves them. Codes 1 0 1 with
// counts 1, 2 give starts 0, 1 and the order 1, 0, 2. Entries with equal codes keep their order.
int* PlaceByCode(int n, int* out, const int* values, const int* codes, const int* index, int k, int* counts) {
    if (k <= 1) {
        for (int j = 0; j < n; ++j) out[j] = values ? values[j] : j;
        return counts;
    }
    // Counts become start offsets, each start advances past its code's
    // entries, and the ends give the counts back.
    int start = 0;
    for (int c = 0; c < k; ++c) {
        const int size = counts[c];
        counts[c] = start;
        start += size;
    }
    for (int j = 0; j < n; ++j) {
        const int code = codes[index ? index[j] : j];
        out[counts[code]++] = values ? values[j] : j;
    }
    // After placement each counter holds the end of its code, here 1 and 3, and the differences
    // restore 1 and 2. The loop runs downward because each step needs its predecessor's end
    // unchanged.
    for (int c = k - 1; c >= 1; --c) counts[c] -= counts[c - 1];
    return counts;
}

// Only bytes above level start a new number, so breaks added by later keys can be ignored: with
// bytes 1 2 and level 1, both entries share a number.
void NumberGroupsByBreaks(int n, int* out, const int* outIndex, const unsigned char* breaks, const int* index,
                          int first, int step, int factor, int level) {
    int ordinal = 0;
    for (int i = 0; i < n; ++i) {
        WriteNumber(TargetOf(out, outIndex, index, i), first * step + ordinal * step, factor);
        // Counted after the write, because a break marks the last entry of its group.
        if (breaks[i] > level) ++ordinal;
    }
}

// The same numbering from group sizes. The position i runs on across groups, and an empty group
// uses up its number without writing.
void NumberGroupsBySizes(int groups, int* out, const int* outIndex, const int* sizes, const int* index, int first,
                         int step, int factor) {
    int i = 0;
    for (int g = 0; g < groups; ++g) {
        for (int s = 0; s < sizes[g]; ++s, ++i) {
            WriteNumber(TargetOf(out, outIndex, index, i), first * step + g * step, factor);
        }
    }
}

// Looks for the smallest width of 1, 2, 2.5 or 5 times a power of ten that needs at most maxBins
// bins. Bins lie on multiples of the width, and *first is the number of the lowest one, not its
// edge.
int NiceBinWidth(int* count, double* multiplier, int* exponent, double* first, int maxBins, double low, double high) {
    if (maxBins <= 1 || low == high) {
        *count = 1;
        *multiplier = 0.0;
        *exponent = 0;
        *first = 0.0;
        return 1;
    }
    int shift = 0;
    int q;
    // The span itself overflows here, so both ends are scaled down by 1e308 and shift puts the
    // power back into the exponent.
    if (high - low > DBL_MAX) {
        low /= 1e308;
        high /= 1e308;
        shift = 308;
        q = 1;
    } else {
        // The starting power lies above the span: 37 gives q = 2.
        q = static_cast<int>(std::floor(std::log10(high - low) + 1.0));
    }
    // Counts the multiples touched, which can be one more than span / unit suggests.
    auto bins = [low, high](double unit) { return std::floor(high / unit) - std::floor(low / unit) + 1.0; };
    while (bins(PowerOfTen(q - 1)) <= maxBins) --q;
    const double e = PowerOfTen(q);
    double width;
    // For 0 to 37 with 10 bins, q drops to 1, since tens need 4 bins but ones 38. Width 5 needs 8
    // bins and 2.5 needs 15, so the result is 0.5 * 10^1 with 8 bins.
    if (bins(0.5 * e) > maxBins) {
        width = e;
        *multiplier = 1.0;
        *exponent = q + shift;
    } else if (bins(0.25 * e) > maxBins) {
        width = 0.5 * e;
        *multiplier = 0.5;
        *exponent = q + shift;
    } else if (bins(0.2 * e) > maxBins) {
        width = 0.25 * e;
        *multiplier = 0.25;
        *exponent = q + shift;
    } else {
        // 0.2 * 10^q is stored as 2 * 10^(q - 1), hence the lower exponent.
        width = 0.2 * e;
        *multiplier = 2.0;
        *exponent = q - 1 + shift;
    }
    *first = std::floor(low / width);
    *count = static_cast<int>(std::floor(high / width) - *first + 1.0);
    return *count;
}

// A negative cell number marks an element that belongs to no cell; the functions below skip it
// too.
void CountValidByCell(double* counts, const double* values, const Classifier& classifier) {
    for (int c = 0; c < classifier.cellCount; ++c) counts[c] = 0.0;
    for (int i = 0; i < classifier.elementCount; ++i) {
        const int cell = classifier.cells[i];
        if (cell >= 0 && !IsMissing(values[i])) counts[cell] += 1.0;
    }
}

void CountMissingByCell(double* counts, const double* values, const Classifier& classifier) {
    for (int c = 0; c < classifier.cellCount; ++c) counts[c] = 0.0;
    for (int i = 0; i < classifier.elementCount; ++i) {
        const int cell = classifier.cells[i];
        if (cell >= 0 && IsMissing(values[i])) counts[cell] += 1.0;
    }
}

// Sums start as NA rather than 0, so a cell without valid values differs from one whose values add
// up to 0.
void SumByCell(double* sums, const double* values, const Classifier& classifier) {
    for (int c = 0; c < classifier.cellCount; ++c) sums[c] = NA;
    for (int i = 0; i < classifier.elementCount; ++i) {
        const int cell = classifier.cells[i];
        if (cell < 0 || IsMissing(values[i])) continue;
        // The first valid value replaces the NA, as adding to it would not give a sum.
        sums[cell] = IsMissing(sums[cell]) ? values[i] : sums[cell] + values[i];
    }
}

namespace {

// Shared by minimum and maximum. A cell without valid values stays NA, and the NA test comes first
// so that better never sees a missing held value.
template <class Better>
void ExtremeByCell(double* result, const double* values, const Classifier& classifier, Better better) {
    for (int c = 0; c < classifier.cellCount; ++c) result[c] = NA;
    for (int i = 0; i < classifier.elementCount; ++i) {
        const int cell = classifier.cells[i];
        if (cell < 0 || IsMissing(values[i])) continue;
        if (IsMissing(result[cell]) || better(values[i], result[cell])) result[cell] = values[i];
    }
}

}  // namespace

void MinByCell(double* result, const double* values, const Classifier& classifier) {
    // The comparison is strict, so the first of equal values is kept.
    ExtremeByCell(result, values, classifier, [](double x, double held) { return x < held; });
}

void MaxByCell(double* result, const double* values, const Classifier& classifier) {
    ExtremeByCell(result, values, classifier, [](double x, double held) { return x > held; });
}
