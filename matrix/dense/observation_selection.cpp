// Observation lists from samples, the filters that narrow them, and bit sets
// of observations.
#include "matrix/dense/observation_selection.h"

#include <climits>
#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "matrix/dense/observation_views.h"
#include "matrix/dense/view_sources.h"

namespace {

// Bits set in each byte value, and trailing zero bits (8 for 0).
struct ByteTables {
    unsigned char setBits[256];
    unsigned char trailingZeros[256];
    constexpr ByteTables() : setBits(), trailingZeros() {
        for (int v = 0; v < 256; ++v) {
            int count = 0;
            for (int b = 0; b < 8; ++b) count += (v >> b) & 1;
            setBits[v] = static_cast<unsigned char>(count);
            int zeros = 0;
            while (zeros < 8 && !((v >> zeros) & 1)) ++zeros;
            trailingZeros[v] = static_cast<unsigned char>(zeros);
        }
    }
};
constexpr ByteTables kByteTables;

// Keeps the candidates for which keepIt(d) holds, writing in order.
template <class Keep>
void KeepWhere(IntVector& out, const IntVector& candidates, Keep keepIt) {
    int count = 0;
    for (int k = 0; k < candidates.length; ++k) {
        const int d = candidates[k];
        // count cannot pass k, and candidates[k] is read before the write, so out may use the
        // candidates' own memory.
        if (keepIt(d)) out[count++] = d;
    }
    // Set last, because out may be the candidates object itself, whose length bounds the loop.
    out.length = count;
}

// The windowed scan shared by the presence filters: a candidate is kept
// when every position d + lower .. d + upper is present. Positions up to the
// frontier are known to be present from the previous candidate's scan.
template <class Present>
void KeepCompleteWindows(IntVector& out, const IntVector& candidates, int upper, int lower, Present present) {
    int count = 0;
    const int n = candidates.length;
    if (upper == lower) {
        for (int k = 0; k < n; ++k) {
            const int d = candidates[k];
            if (present(d + upper)) out[count++] = d;
        }
        out.length = count;
        return;
    }
    long long frontier = LLONG_MIN / 2;
    int k = 0;
    while (k < n) {
        const int d = candidates[k];
        const long long top = static_cast<long long>(d) + upper;
        long long bottom = static_cast<long long>(d) + lower;
        // Candidates must ascend for this to hold: with upper 0 and lower -2, candidate 5 reads 5,
        // 4 and 3, and candidate 6 then reads only 6.
        if (bottom < frontier + 1) bottom = frontier + 1;
        long long missingAt = LLONG_MIN;
        // Scanning downward finds the highest missing position first, which rules out the most
        // later candidates at once.
        for (long long position = top; position >= bottom; --position) {
            if (!present(static_cast<int>(position))) {
                missingAt = position;
                break;
            }
        }
        // This holds after a gap too, though positions under the missing one were not read: the
        // skip below leaves only candidates whose windows start above it. With window -2 .. 0 and
        // 6 missing, candidates 6, 7 and 8 go and 9 reads 9, 8 and 7.
        frontier = top;
        if (missingAt == LLONG_MIN) {
            out[count++] = d;
            ++k;
            continue;
        }
        // Every later candidate whose window reaches down to the missing
        // position goes too.
        ++k;
        while (k < n && static_cast<long long>(candidates[k]) + lower <= missingAt) ++k;
    }
    out.length = count;
}

// For a NaN v the ordered tests and equality are false, so kValueNotLess is not the complement of
// kValueLess, nor kValueNotGreater that of kValueGreater.
bool ValueMatches(int code, double v, double x) {
    switch (code) {
    case kValueMissing: return IsMissing(v);
    case kValueNaN: return IsNA(v);
    case kValueEqual: return v == x;
    case kValueNotEqual: return !(v == x);
    case kValueLess: return v < x;
    case kValueNotLess: return v >= x;
    case kValueGreater: return v > x;
    case kValueNotGreater: return v <= x;
    default: return false;
    }
}

// Judges a window by its ends alone through valid(d, offset), which relies on the candidate d
// itself existing. A match is dropped when keep is set and kept when it is clear.
template <class Valid>
void FilterByWindowWith(IntVector& out, const IntVector& candidates, bool keep, int upper, int lower, Valid valid) {
    if (upper == 0 && lower == 0) {
        // The window is the candidate itself, so it matches without a test: keep set drops them
        // all, keep clear copies them.
        if (keep) {
            out.length = 0;
            return;
        }
        KeepWhere(out, candidates, [](int) { return true; });
        return;
    }
    // When both offsets lie on one side of zero, the farther end decides: {3, 1} tests only d + 3
    // and {-1, -3} only d - 3, while {2, -1} tests both ends.
    const bool testLower = !(0 <= lower && lower < upper);
    const bool testUpper = !(lower < upper && upper <= 0);
    KeepWhere(out, candidates, [&](int d) {
        const bool matches = (!testLower || valid(d, lower)) && (!testUpper || valid(d, upper));
        return matches != keep;
    });
}

}  // namespace

int BitWordCount(int n) { return (n + 31) / 32; }

// ---- lists from samples ---------------------------------------------------------

int AppendIncludedObs(int* output, const ObservationSample& sample, int low, int high) {
    const int first = sample.FirstIncluded(), last = sample.LastIncluded();
    if (low > last || high < first || high < low) return 0;
    if (low < first) low = first;
    if (high > last) high = last;
    if (sample.GapCount() == 0) {
        for (int i = low; i <= high; ++i) output[i - low] = i;
        return high - low + 1;
    }
    int count = 0;
    if (const unsigned char* mask = sample.Mask()) {
        // The last written place must be an included one, so that no write
        // lands past the count.
        while (high >= low && mask[high] == 0) --high;
        // The number is written at the current place before it is known to count, and the place
        // advances by the mask byte, which must be 0 or 1. Mask 1, 0, 1 from observation 0 writes
        // 0, then 1, then 2 over the 1, and count ends at 2.
        for (int i = low; i <= high; ++i) {
            output[count] = i;
            count += mask[i];
        }
        return count;
    }
    for (int i = low; i <= high; ++i)
        if (sample.IsIncluded(i)) output[count++] = i;
    return count;
}

IntVector IntVector::FromSample(ObservationData* object, const ObservationSample* sample, int section,
                                IAllocator* allocator) {
    IntVector result;
    // An explicit sample wins; only a page-bound object falls back to the current page's sample,
    // and if that is null as well all rows are listed.
    if (!sample && object && object->HasPageObservations()) sample = CurrentPageSample();
    if (!sample) {
        const int n = object ? object->GetRowCount() : 0;
        if (result.Allocate(n, allocator)) result.FillRange(IndexRange(0, n - 1));
        return result;
    }
    int first = sample->FirstIncluded(), last = sample->LastIncluded();
    int64_t expected = sample->IncludedCount();
    // For one section the size is the span of its bounds, an upper limit that ignores gaps;
    // otherwise it is the sample's included count.
    if (section >= 0) {
        sample->GetBounds(section, &first, &last);
        expected = static_cast<int64_t>(last) - first + 1;
        if (expected < 0) expected = 0;
    }
    if (!result.Allocate(expected, allocator)) return IntVector();
    const int count = expected > 0 ? AppendIncludedObs(result.data, *sample, first, last) : 0;
    // Storage is cut down only when under about two thirds is used: with 100 expected, 65 found
    // reallocates and 66 keeps the block with its spare places.
    if (count < 2 * expected / 3) {
        if (!result.Resize(count, allocator)) return IntVector();
    }
    result.length = count;
    return result;
}

// ---- filters ----------------------------------------------------------------------

void SelectIndicesByValue(IntVector& out, const IntVector& candidates, bool keep, const RealVector& values,
                          int code, double x) {
    // An unknown code must be caught here: ValueMatches returns false for it, which with keep
    // clear would let every candidate through.
    if (code < kValueMissing || code > kValueNotGreater) {
        out.length = 0;
        return;
    }
    KeepWhere(out, candidates, [&](int d) { return ValueMatches(code, values[d], x) == keep; });
}

void FilterIndicesByBits(IntVector& out, const IntVector& candidates, bool keep, const BitVector& bits) {
    KeepWhere(out, candidates, [&](int d) { return static_cast<bool>(bits[static_cast<uint32_t>(d)]) == keep; });
}

void FilterRowsNonNA(IntVector& out, const IntVector& candidates, bool keep, double* const* columns,
                     int columnCount, int code, double /*x*/, int shift) {
    if (code != 0 && code != 1) {
        out.length = 0;
        return;
    }
    int count = 0;
    for (int k = 0; k < candidates.length; ++k) {
        // The shifted number is what gets stored, and it is not range-checked, so d + shift must
        // be a row of all the columns.
        const int o = candidates[k] + shift;
        bool found = false;
        for (int c = 0; c < columnCount && !found; ++c) found = IsMissing(columns[c][o]);
        if (found == keep) out[count++] = o;
    }
    out.length = count;
}

void FilterObsNonNA(IntVector& out, const IntVector& candidates, const SeriesView& view, int upper, int lower) {
    // The data pointer already includes the view's own offset, so upper and lower are relative to
    // it. Positions are read unchecked: the range filter has to run first, as in FilterObsUsable.
    const double* data = view.data;
    KeepCompleteWindows(out, candidates, upper, lower, [data](int position) { return !IsMissing(data[position]); });
}

void FilterObsNonNAGroup(IntVector& out, const IntVector& candidates, const RowPointerMatrix& view, int upper,
                         int lower) {
    KeepCompleteWindows(out, candidates, upper, lower, [&view](int position) {
        for (int i = 0; i < view.pointerCount; ++i)
            if (IsMissing(view.table[i][position])) return false;
        return true;
    });
}

void FilterObsIncluded(IntVector& out, const IntVector& candidates, const unsigned char* bytes, int stride,
                       int upper, int lower) {
    if (!bytes) {
        out.length = 0;
        return;
    }
    KeepCompleteWindows(out, candidates, upper, lower, [bytes, stride](int position) {
        return bytes[static_cast<ptrdiff_t>(position) * stride] != 0;
    });
}

void FilterObsByWindow(IntVector& out, const IntVector& candidates, bool keep, int n, int upper, int lower) {
    FilterByWindowWith(out, candidates, keep, upper, lower, [n](int d, int offset) {
        const long long shifted = static_cast<long long>(d) + offset;
        return shifted >= 0 && shifted < n;
    });
}

void FilterObsByWindowPanel(IntVector& out, const IntVector& candidates, bool keep, const ObservationPage& page,
                            int upper, int lower) {
    FilterByWindowWith(out, candidates, keep, upper, lower,
                       [&page](int d, int offset) { return page.IsSameCrossSection(d, offset); });
}

void FilterObsByLagRange(IntVector& out, const IntVector& candidates, bool keep, const SeriesView& view, int upper,
                         int lower) {
    // A view with offset -1 turns the window {0, 0} into {-1, -1}, so without a page and with keep
    // clear candidate 0 is dropped.
    upper += view.offset;
    lower += view.offset;
    if (view.page) FilterObsByWindowPanel(out, candidates, keep, *view.page, upper, lower);
    else FilterObsByWindow(out, candidates, keep, view.length, upper, lower);
}

void FilterObsByLagRangeGroup(IntVector& out, const IntVector& candidates, bool keep, const GroupView& view,
                              int upper, int lower) {
    // The window is widened to the reach of all members: offsets -2 and 1 turn {0, 0} into {1,
    // -2}, so a candidate that matches is in range for both.
    upper += view.largestOffset;
    lower += view.smallestOffset;
    if (view.page) FilterObsByWindowPanel(out, candidates, keep, *view.page, upper, lower);
    else FilterObsByWindow(out, candidates, keep, view.runLength, upper, lower);
}

void FilterObsByLagRangeObject(IntVector& out, const IntVector& candidates, bool keep, ObservationData& object,
                               int upper, int lower, bool panel) {
    upper += object.GetMaxLag();
    lower += object.GetMinLag();
    const ObservationPage* page = object.HasPageObservations() && panel ? CurrentObservationPage() : nullptr;
    if (page) FilterObsByWindowPanel(out, candidates, keep, *page, upper, lower);
    else FilterObsByWindow(out, candidates, keep, object.GetRowCount(), upper, lower);
}

// ---- bit sets ---------------------------------------------------------------------

void BitVector::SetIndices(const IntVector& list) {
    for (int k = 0; k < list.length; ++k) (*this)[static_cast<uint32_t>(list[k])].Assign(true);
}

void BitVector::ClearIndices(const IntVector& list) {
    for (int k = 0; k < list.length; ++k) (*this)[static_cast<uint32_t>(list[k])].Assign(false);
}

void BitVector::Fill(bool value) {
    // This also writes the unused bits past bitCount in the last word, which is why the readers
    // below mask that word.
    if (words) std::memset(words, value ? 0xFF : 0, static_cast<size_t>(WordCount()) * 4);
}

uint32_t BitVector::CountBits(bool set) const {
    const uint32_t wordCount = WordCount();
    uint32_t ones = 0;
    for (uint32_t w = 0; w < wordCount; ++w) {
        uint32_t word = words[w];
        // With 40 bits the last word keeps its low 8; a multiple of 32 uses the whole word and
        // skips the mask.
        if (w + 1 == wordCount && bitCount % 32) word &= (uint32_t{1} << (bitCount % 32)) - 1;
        for (int b = 0; b < 4; ++b) ones += kByteTables.setBits[(word >> (8 * b)) & 0xFF];
    }
    return set ? ones : bitCount - ones;
}

bool BitVector::Any() const {
    const uint32_t wordCount = WordCount();
    for (uint32_t w = 0; w < wordCount; ++w) {
        uint32_t word = words[w];
        if (w + 1 == wordCount && bitCount % 32) word &= (uint32_t{1} << (bitCount % 32)) - 1;
        if (word) return true;
    }
    return false;
}

int BitVector::ListBits(IntVector& out, bool set) const {
    int count = 0;
    const uint32_t wordCount = WordCount();
    for (uint32_t w = 0; w < wordCount; ++w) {
        uint32_t word = set ? words[w] : ~words[w];
        // Needed above all for the clear bits, as the inversion turns unused zero bits into ones
        // that would be listed as observations.
        if (w + 1 == wordCount && bitCount % 32) word &= (uint32_t{1} << (bitCount % 32)) - 1;
        // Lowest set bit by the trailing-zero table, one byte at a time.
        while (word) {
            int position = 0;
            uint32_t rest = word;
            while ((rest & 0xFF) == 0) {
                rest >>= 8;
                position += 8;
            }
            position += kByteTables.trailingZeros[rest & 0xFF];
            out[count++] = static_cast<int>(w * 32 + static_cast<uint32_t>(position));
            // Clears the bit just listed: 0x1200 gives 9, becomes 0x1000, gives 12 and ends the
            // loop.
            word &= word - 1;
        }
    }
    return count;
}

// Steps to the next subset of mask by counting up in binary over the mask's bits alone; bits
// outside the mask stay as they are. With mask 1011 the order is 0000, 0001, 0010, 0011, 1000 and
// on to 1011, after which it returns to the empty subset. mask must have at least as many words.
void BitVector::NextSubset(const BitVector& mask) {
    const uint32_t wordCount = WordCount();
    for (uint32_t w = 0; w < wordCount; ++w) {
        const uint32_t free = mask.words[w] & ~words[w];
        if (free) {
            // Isolates the lowest free mask bit. It is set and the mask bits below it are cleared,
            // like a carry: 0011 under mask 1011 becomes 1000.
            const uint32_t lowest = free & (~free + 1);
            words[w] = (words[w] | lowest) & ~(mask.words[w] & (lowest - 1));
            return;
        }
        words[w] &= ~mask.words[w];
    }
}
