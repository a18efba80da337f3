// Pair counting of the BDS test by bitsets of close later neighbours.
#include "stats/hypothesis/bds_count.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <memory>
#include <new>
#include <string>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"

namespace {

using Word = uint64_t;
constexpr int kWordBits = 64;

// Pumps messages at most every half second; false after a user break.
class BreakCheck {
public:
    bool Continue(int observation, bool showProgress) {
        if (++calls_ % 64 != 0) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(500)) return true;
        last_ = now;
        if (showProgress) ShowStatusText(("Observation " + std::to_string(observation) + "...").c_str());
        return PumpMessages() != kErrorUserBreak && !ErrorPending();
    }

private:
    int calls_ = 0;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Bits first .. first + count - 1 of source into target from bit 0; the
// source holds at least one word past the last bit read.
void CopyBitRange(const Word* source, int64_t first, int64_t count, Word* target) {
    const int64_t words = (count + kWordBits - 1) / kWordBits;
    const int64_t start = first / kWordBits;
    const int shift = static_cast<int>(first % kWordBits);
    for (int64_t w = 0; w < words; ++w) {
        Word value = source[start + w] >> shift;
        if (shift) value |= source[start + w + 1] << (kWordBits - shift);
        target[w] = value;
    }
    const int tail = static_cast<int>(count % kWordBits);
    if (words > 0 && tail) target[words - 1] &= (Word{1} << tail) - 1;
}

int64_t CountBits(const Word* words, int64_t count) {
    int64_t bits = 0;
    for (int64_t w = 0; w < count; ++w) bits += std::popcount(words[w]);
    return bits;
}

// Words needed for the later observations t + 1 .. n - 1.
int64_t NeededWords(int n, int t) { return (static_cast<int64_t>(n) - 1 - t + kWordBits - 1) / kWordBits; }

// The first pass in sorted order: for every observation (in value order)
// the sorted range [lo, hi) of the values within eps, its neighbour count
// and the sums. visit(t, lo, hi) is called for each t in value order.
template <class Visit>
void SweepNeighbours(const double* x, const int* order, int n, double eps, BDSCounts& counts, Visit visit) {
    int lo = 0, hi = 0;
    for (int p = 0; p < n; ++p) {
        const int t = order[p];
        const double v = x[t];
        while (v - x[order[lo]] > eps) ++lo;
        while (hi < n && x[order[hi]] - v <= eps) ++hi;
        const int64_t c = hi - lo;
        counts.pairsSum += c;
        counts.triplesSum += c * c;
        visit(t, lo, hi);
    }
}

// Positions m + 1 .. 2m - 1 hold the earlier close neighbours of the last
// m - 1 observations; they become C(1, n - j) in turn.
void FinishShortenedCounts(int n, int m, BDSCounts& counts) {
    counts.pairs[m] = (counts.pairsSum - n) / 2;
    for (int j = 1; j < m; ++j) counts.pairs[m + j] = counts.pairs[m + j - 1] - counts.pairs[m + j];
    counts.pairs[0] = counts.pairs[m];
}

bool CountBitset(const double* x, const int* order, int n, int m, double eps, BDSCounts& counts) {
    const int rows = n + m;
    std::vector<int64_t> offsets(static_cast<size_t>(rows) + 1, 0);
    for (int t = 0; t < rows; ++t) offsets[t + 1] = offsets[t] + (static_cast<int64_t>(rows) - t - 1) / kWordBits + 1;
    std::unique_ptr<Word[]> block(new (std::nothrow) Word[static_cast<size_t>(offsets[rows])]());
    std::unique_ptr<Word[]> current(new (std::nothrow) Word[static_cast<size_t>(n / kWordBits + 2)]());
    if (!block || !current) return false;
    BreakCheck check;
    bool stopped = false;
    // The window of close values only moves up: the bits that left it are
    // cleared and those that entered are set.
    int previousLo = 0, previousHi = 0;
    SweepNeighbours(x, order, n, eps, counts, [&](int t, int lo, int hi) {
        if (stopped) return;
        for (int p = previousLo; p < lo; ++p) current[order[p] / kWordBits] &= ~(Word{1} << (order[p] % kWordBits));
        for (int p = previousHi; p < hi; ++p) current[order[p] / kWordBits] |= Word{1} << (order[p] % kWordBits);
        previousLo = lo;
        previousHi = hi;
        Word* row = block.get() + offsets[t];
        const int64_t later = static_cast<int64_t>(n) - 1 - t;
        if (later > 0) CopyBitRange(current.get(), t + 1, later, row);
        if (t > n - m) {
            const int64_t laterClose = CountBits(row, NeededWords(n, t));
            counts.pairs[m + (n - t)] = (hi - lo) - 1 - laterClose;
        }
        if (!check.Continue(t, false)) stopped = true;
    });
    if (stopped) return false;
    FinishShortenedCounts(n, m, counts);
    for (int k = 1; k < m; ++k) counts.pairs[k] = 0;
    for (int t = 0; t < n; ++t) {
        const Word* first = block.get() + offsets[t];
        const int64_t words = NeededWords(n, t);
        for (int64_t w = 0; w < words; ++w) {
            Word e = first[w];
            for (int i = 1; i < m && e; ++i) {
                e &= block[offsets[t + i] + w];
                counts.pairs[i] += std::popcount(e);
            }
        }
        if ((t & 255) == 0 && !check.Continue(t, false)) return false;
    }
    return true;
}

bool CountRolling(const double* x, const int* order, int n, int m, double eps, BDSCounts& counts) {
    std::vector<int> rangeLo(static_cast<size_t>(n)), rangeHi(static_cast<size_t>(n));
    SweepNeighbours(x, order, n, eps, counts, [&](int t, int lo, int hi) {
        rangeLo[t] = lo;
        rangeHi[t] = hi;
    });
    const int64_t rowWords = n / kWordBits + 1;
    std::vector<Word> ring(static_cast<size_t>(rowWords * m), 0);
    BreakCheck check;
    for (int k = 1; k < m; ++k) counts.pairs[k] = 0;
    for (int u = 0; u < n; ++u) {
        Word* row = ring.data() + (u % m) * rowWords;
        const int64_t words = NeededWords(n, u);
        std::fill(row, row + std::max<int64_t>(words, 1), 0);
        int64_t laterClose = 0;
        for (int p = rangeLo[u]; p < rangeHi[u]; ++p) {
            const int s = order[p];
            if (s <= u) continue;
            const int bit = s - u - 1;
            row[bit / kWordBits] |= Word{1} << (bit % kWordBits);
            ++laterClose;
        }
        if (u > n - m) counts.pairs[m + (n - u)] = (rangeHi[u] - rangeLo[u]) - 1 - laterClose;
        for (int64_t w = 0; w < words; ++w) {
            Word e = row[w];
            for (int i = 1; i < m && i <= u && e; ++i) {
                e &= ring[((u - i) % m) * rowWords + w];
                counts.pairs[i] += std::popcount(e);
            }
        }
        if (!check.Continue(u, true)) return false;
    }
    ClearStatusText();
    FinishShortenedCounts(n, m, counts);
    return true;
}

}  // namespace

bool BDSCountPairs(const double* x, const int* order, int n, int m, double eps, BDSCounts& counts,
                   BDSCountMethod method) {
    counts = BDSCounts();
    counts.pairs.assign(static_cast<size_t>(2 * m), 0);
    if (ErrorPending() || n < 1 || m < 1) return false;
    const int64_t rows = static_cast<int64_t>(n) + m;
    const bool bitset = method == BDSCountMethod::kBitset ||
                        (method == BDSCountMethod::kAutomatic && rows * rows / 16 <= kBDSBitsetByteCap);
    if (bitset) {
        if (CountBitset(x, order, n, m, eps, counts)) return true;
        if (ErrorCode() == kErrorUserBreak) return false;
        // The block could not be had: the rolling rows need far less.
        ClearError();
        counts = BDSCounts();
        counts.pairs.assign(static_cast<size_t>(2 * m), 0);
    }
    return CountRolling(x, order, n, m, eps, counts);
}
