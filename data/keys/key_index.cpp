// Building, refining, subsetting and walking the sorted observation index.
// The sorts and break marking are the key passes of the dense core; this
// file keeps the level counts that those passes do not know about.
#include "data/keys/key_index.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/numbers/contraction.h"
#include "core/numbers/group_breaks.h"
#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/text/current_error.h"
#include "matrix/dense/key_sort.h"
#include "numerics/continuous/closed_form_distributions.h"
#include "numerics/special/normal_family.h"

namespace {

// Each pass started with these flags splits the groups that exist already instead of sorting the
// whole index afresh, so keys are added from the most significant to the least.
int KeyFlags(bool descending) {
    // Ascending puts NA first and descending last, so that descending is
    // the exact reverse of ascending.
    return kKeyRefineGroups | (descending ? kKeyDescending : kKeyMissingFirst);
}

}  // namespace

KeyIndex::KeyIndex(const KeyIndex& other) { *this = other; }

// The scalar state is copied before the buffers are. Should Allocate fail, it clears that state
// again, so the target ends as a valid empty index and not as a count without arrays behind it.
KeyIndex& KeyIndex::operator=(const KeyIndex& other) {
    if (this == &other) return *this;
    count_ = other.count_;
    keyCount_ = other.keyCount_;
    std::memcpy(groupCounts_, other.groupCounts_, sizeof groupCounts_);
    index_ = IntVector();
    breaks_ = ByteVector();
    if (count_ > 0 && Allocate(count_)) {
        std::memcpy(index_.data, other.index_.data, sizeof(int) * static_cast<size_t>(count_));
        std::memcpy(breaks_.data, other.breaks_.data, static_cast<size_t>(count_));
    }
    return *this;
}

// Replaces both buffers or neither. Success leaves count_, keyCount_ and groupCounts_ alone, so
// the caller sets them and fills the buffers; failure resets them to the empty state, which keeps
// count_ from ever exceeding what is allocated here.
bool KeyIndex::Allocate(int n) {
    index_ = IntVector();
    breaks_ = ByteVector();
    if (!index_.Allocate(n) || !breaks_.Allocate(n)) {
        index_ = IntVector();
        breaks_ = ByteVector();
        count_ = 0;
        keyCount_ = 0;
        std::memset(groupCounts_, 0, sizeof groupCounts_);
        return false;
    }
    return true;
}

// Sets up the break code that the rest relies on: a position ends a group of level L exactly when
// its break exceeds L. Level 0 is the finest, level keyCount_ is the whole index, so the last
// position carries keyCount_ + 1. A count of zero or less gives an empty index and true.
bool KeyIndex::Init(int n, int flag) {
    count_ = 0;
    keyCount_ = 0;
    std::memset(groupCounts_, 0, sizeof groupCounts_);
    index_ = IntVector();
    breaks_ = ByteVector();
    if (n <= 0) return true;
    if (!Allocate(n)) return false;
    count_ = n;
    for (int i = 0; i < n; ++i) index_.data[i] = i;
    // Flag 0 makes one group of everything with no key, for example breaks 0, 0, 1 and counts {1}
    // for n = 3. Any other flag makes each observation its own group, as after one key without
    // ties: breaks 1, 1, 2 and counts {3, 1}.
    if (flag == 0) {
        std::memset(breaks_.data, 0, static_cast<size_t>(n));
        breaks_.data[n - 1] = 1;
        groupCounts_[0] = 1;
    } else {
        std::memset(breaks_.data, 1, static_cast<size_t>(n));
        breaks_.data[n - 1] = 2;
        keyCount_ = 1;
        groupCounts_[0] = n;
        groupCounts_[1] = 1;
    }
    return true;
}

// Only mask bytes equal to 1 are counted here, whereas SubsetByMask takes any nonzero byte. The
// range first .. last is inclusive, while InitBreaks gets its end as last + 1.
bool KeyIndex::InitFromMask(const unsigned char* include, int first, int last) {
    int n = 0;
    for (int i = first; i <= last; ++i) n += include[i] == 1;
    if (!Init(0, 0)) return false;
    if (n == 0) return true;
    if (!Allocate(n)) return false;
    count_ = n;
    KeyIndexView::InitBreaks(index_.data, breaks_.data, n, include, last + 1, first);
    groupCounts_[0] = 1;
    return true;
}

// Keeps the order of the list and puts all its entries into one group without a key. Nothing is
// sorted and no duplicate is removed; the order shows only until a later key or
// RestoreObsOrderInGroups rearranges the group.
bool KeyIndex::InitFromObsList(const IntVector& observations) {
    const int n = observations.length;
    if (!Init(0, 0)) return false;
    if (n == 0) return true;
    if (!Allocate(n)) return false;
    count_ = n;
    for (int i = 0; i < n; ++i) index_.data[i] = observations[i];
    std::memset(breaks_.data, 0, static_cast<size_t>(n));
    breaks_.data[n - 1] = 1;
    groupCounts_[0] = 1;
    return true;
}

namespace {

// Walks the source with a pending break: a kept position first closes the
// previous kept one with the largest break met since, a dropped position
// that ends groups removes from the counts the groups that held nothing
// but dropped positions.
template <class Keep>
void CopyKeptPositions(const KeyIndex& source, int* index, unsigned char* breaks, int* counts, Keep keep) {
    // Levels below pending are those whose current group has no kept position yet; at the start
    // that is every level. With breaks 0, 1, 1, 2 and counts {3, 1}, keeping the first and last
    // positions drops the second without touching the counts, since its group has a kept member.
    // The third ends an empty group, so counts become {2, 1}, and the kept breaks are 1, 2.
    int pending = source.KeyCount() + 1;
    int kept = 0;
    for (int position = 0; position < source.Count(); ++position) {
        const int b = source.Break(position);
        if (keep(position)) {
            if (kept > 0) breaks[kept - 1] = static_cast<unsigned char>(pending);
            index[kept++] = source.Observation(position);
            pending = b;
        } else if (b > 0) {
            // The bound is the smaller of the two because a group vanishes only at levels that end
            // here (below b) and that hold no kept position (below pending).
            for (int level = 0; level < std::min(pending, b); ++level) --counts[level];
            pending = std::max(pending, b);
        }
    }
    if (kept > 0) breaks[kept - 1] = static_cast<unsigned char>(pending);
}

}  // namespace

// The result keeps the order, keys and levels of source, so no sorting is needed. The source must
// be a different object: Init empties this one before the source is copied from.
bool KeyIndex::SubsetByMask(const KeyIndex& source, const unsigned char* include, int first, int last) {
    auto included = [&](int position) {
        const int obs = source.Observation(position);
        return obs >= first && obs <= last && include[obs] != 0;
    };
    int n = 0;
    for (int position = 0; position < source.Count(); ++position) n += included(position);
    if (!Init(0, 0)) return false;
    if (n == 0) return true;
    if (!Allocate(n)) return false;
    count_ = n;
    keyCount_ = source.keyCount_;
    // CopyKeptPositions only subtracts the groups that disappear, so the counts have to start as
    // those of the source.
    std::memcpy(groupCounts_, source.groupCounts_, sizeof groupCounts_);
    CopyKeptPositions(source, index_.data, breaks_.data, groupCounts_, included);
    return true;
}

// Matches the list against the source in a single forward walk, which is why the list has to be in
// source order. A list out of order, or with an observation the source lacks, gets stuck at that
// entry and ends in the error below with an empty index. The source must not be this object, which
// is cleared first.
bool KeyIndex::SubsetByObsList(const KeyIndex& source, const IntVector& observations) {
    if (!Init(0, 0)) return false;
    const int n = observations.length;
    if (n == 0) return true;
    if (!Allocate(n)) return false;
    count_ = n;
    keyCount_ = source.keyCount_;
    std::memcpy(groupCounts_, source.groupCounts_, sizeof groupCounts_);
    int next = 0;
    CopyKeptPositions(source, index_.data, breaks_.data, groupCounts_, [&](int position) {
        // The test of next comes first so that the list is not read past its end; it also limits
        // the kept positions to n, the size of the buffers being written.
        if (next < n && source.Observation(position) == observations[next]) {
            ++next;
            return true;
        }
        return false;
    });
    // The list must follow the source's order; entries left over are a
    // caller's broken promise.
    if (next != n) {
        SetError(kErrorInternal);
        Init(0, 0);
        return false;
    }
    return true;
}

// The limit protects groupCounts_: adding a key writes the entry keyCount_ + 1, and DropKeys
// treats kMaxSortKeys as the last level there is.
bool KeyIndex::BeginKey() {
    if (keyCount_ >= kMaxSortKeys) {
        SetError(kErrorTooManySortKeys);
        return false;
    }
    return true;
}

// Completes a key whose pass has already split the groups and raised the breaks; callers run the
// pass as the argument, so it is done before the counts move. Each old level becomes one coarser:
// {3, 1} with 7 new groups turns into {7, 3, 1}.
void KeyIndex::FinishKey(int newGroups, int tieOrder) {
    // Runs from the coarsest level down, since the upward order would overwrite each count before
    // it is moved.
    for (int level = keyCount_; level >= 0; --level) groupCounts_[level + 1] = groupCounts_[level];
    ++keyCount_;
    groupCounts_[0] = newGroups;
    ApplyTieOrder(tieOrder);
}

// Works on the finest groups, so it has to follow the refinement by the new key. A tieOrder other
// than the two named leaves ties as the sort left them.
void KeyIndex::ApplyTieOrder(int tieOrder) {
    if (ErrorPending()) return;
    if (tieOrder == kTieOrderObservation) RestoreObsOrderInGroups();
    else if (tieOrder == kTieOrderShuffled) ShuffleWithinGroups();
}

// A false result does not always mean an error: an empty index also gives false, and then the key
// is not counted. The checks run in the order key limit, data pointer, pending error.
bool KeyIndex::ReadyForKey(const void* data, int missingCode) {
    if (!BeginKey()) return false;
    if (!data) {
        SetError(missingCode);
        return false;
    }
    return !ErrorPending() && count_ > 0;
}

bool KeyIndex::AddNumericKey(const double* values, bool descending, int tieOrder) {
    if (!ReadyForKey(values, kErrorMissingKeyData)) return false;
    FinishKey(RefineGroupsByDoubleNA(count_, index_.data, breaks_.data, values, KeyFlags(descending), nullptr),
              tieOrder);
    return true;
}

// Unlike the keys that go through ReadyForKey, this one is counted on an empty index too, with the
// group counts left at zero.
bool KeyIndex::AddVectorKey(const RealVector& values, bool descending, int tieOrder) {
    if (!BeginKey()) return false;
    if (count_ == 0) {
        ++keyCount_;
        return true;
    }
    const double* keys = values.data;
    std::vector<double> gathered;
    // The sort pass takes a plain array indexed by observation number, so a strided vector is
    // gathered into a contiguous copy first; with stride 1 its own data serve directly.
    if (values.stride != 1) {
        gathered.resize(static_cast<size_t>(values.length));
        for (int i = 0; i < values.length; ++i) gathered[static_cast<size_t>(i)] = values[i];
        keys = gathered.data();
    }
    FinishKey(RefineGroupsByDoubleNA(count_, index_.data, breaks_.data, keys, KeyFlags(descending), nullptr),
              tieOrder);
    return true;
}

bool KeyIndex::AddTextKey(const char* texts, int width, bool descending, int tieOrder) {
    if (!ReadyForKey(texts, kErrorRecordOverrun)) return false;
    FinishKey(RefineGroupsByTextNA(count_, index_.data, breaks_.data, texts, width, KeyFlags(descending), nullptr),
              tieOrder);
    return true;
}

bool KeyIndex::AddIntegerKey(const int* values, bool descending, int tieOrder) {
    if (!ReadyForKey(values, kErrorMissingKeyData)) return false;
    // Every 32-bit integer is exact as a double, so the double pass orders
    // them; only the indexed observations need a slot.
    const int top = *std::max_element(index_.data, index_.data + count_);
    std::vector<double> keys(static_cast<size_t>(top) + 1);
    for (int i = 0; i < count_; ++i) keys[static_cast<size_t>(index_.data[i])] = values[index_.data[i]];
    // Integers have no missing value here, so this uses the pass without NA handling and leaves
    // out the missing-first flag that KeyFlags would add.
    const int flags = kKeyRefineGroups | (descending ? kKeyDescending : 0);
    FinishKey(RefineGroupsByDouble(count_, index_.data, breaks_.data, keys.data(), flags), tieOrder);
    return true;
}

// Makes observation order itself a key, after which no ties remain. Breaks 0, 1, 2 with counts {2,
// 1} become breaks 1, 2, 3 with counts {3, 2, 1}.
bool KeyIndex::AddObsOrderKey() {
    if (!BeginKey()) return false;
    // Has to come before the breaks are raised: afterwards every position is a group of its own
    // and there is nothing left to reorder within groups.
    RestoreObsOrderInGroups();
    for (int i = 0; i < count_; ++i) ++breaks_.data[i];
    for (int level = keyCount_; level >= 0; --level) groupCounts_[level + 1] = groupCounts_[level];
    ++keyCount_;
    groupCounts_[0] = count_;
    return true;
}

void KeyIndex::RestoreObsOrderInGroups() {
    if (ErrorPending() || count_ == 0) return;
    IntVector::SortWithinGroups(index_, breaks_, 0);
}

void KeyIndex::ReverseWithinGroups() {
    if (ErrorPending() || count_ == 0) return;
    KeyIndexView::ReverseGroups(index_.data, breaks_.data, count_);
}

void KeyIndex::ShuffleWithinGroups() {
    if (ErrorPending() || count_ == 0) return;
    KeyIndexView::ShuffleGroups(index_.data, breaks_.data, count_);
}

// Removes the keys added last, which are the finest levels, and merges their groups. Going from
// two keys to one, breaks 1, 2, 1, 3 become 0, 1, 0, 2 and counts {4, 2, 1} become {2, 1}. The
// observations are not moved, so the order given by the dropped keys stays within the merged
// groups. A negative keepCount, or one not below keyCount_, changes nothing.
void KeyIndex::DropKeys(int keepCount) {
    const int d = keyCount_ - keepCount;
    if (d <= 0 || keepCount < 0) return;
    for (int i = 0; i < count_; ++i) {
        const int b = breaks_.data[i];
        breaks_.data[i] = static_cast<unsigned char>(b > d ? b - d : 0);
    }
    for (int level = 0; level <= keepCount; ++level) groupCounts_[level] = groupCounts_[level + d];
    for (int level = keepCount + 1; level <= kMaxSortKeys; ++level) groupCounts_[level] = 0;
    keyCount_ = keepCount;
}

// Returns the position that ends group g, counted from 0, at the given level, or -1 when there are
// not that many groups. The search is a linear scan, so calling it for one group after another
// costs quadratic time.
int KeyIndex::FindGroupEnd(int level, int g) const {
    if (g < 0) return -1;
    for (int p = 0; p < count_; ++p)
        if (breaks_.data[p] > level && g-- == 0) return p;
    return -1;
}

// Finds the end that comes after skipping m others, looking strictly behind position; m of zero or
// less gives the very next one. With breaks 0, 1, 0, 2 at level 0, starting from position 1 with m
// = 0 gives 3.
int KeyIndex::NextGroupEnd(int position, int level, int m) const {
    for (int p = position + 1; p < count_; ++p)
        if (breaks_.data[p] > level && m-- <= 0) return p;
    return -1;
}

// A group starts right after the end of the one before it, so only group 0 needs its own case.
// With breaks 0, 1, 0, 2 at level 0, group 1 starts at 2, and g = 2 gives 4, which is count_ and
// not a position.
int KeyIndex::FindGroupStart(int level, int g) const {
    if (g == 0) return count_ > 0 ? 0 : -1;
    const int end = FindGroupEnd(level, g - 1);
    return end < 0 ? -1 : end + 1;
}

// With m = 0 this gives the start of the group that follows the one holding position. For breaks
// 0, 1, 0, 2 at level 0, position 0 leads to 2; from the last group the result is count_, one past
// the end.
int KeyIndex::NextGroupStart(int position, int level, int m) const {
    // The end of the group that holds position, then m group ends further.
    int p = position;
    while (p < count_ && breaks_.data[p] <= level) ++p;
    if (p >= count_) return -1;
    if (m > 0) {
        p = NextGroupEnd(p, level, m - 1);
        if (p < 0) return -1;
    }
    return p + 1;
}

// Calls body(first, last) with inclusive positions for each group of level 0, in index order. The
// last position of a filled index always has a positive break, so the final group is delivered
// too. The walk cannot be stopped from inside; bodies that fail set a flag and skip the remaining
// groups.
template <class Body>
void KeyIndex::ForEachFinestGroup(Body body) const {
    int start = 0;
    for (int p = 0; p < count_; ++p) {
        if (breaks_.data[p] > 0) {
            body(start, p);
            start = p + 1;
        }
    }
}

// Delivers observation numbers, not positions: for each finest group, the observation standing
// last in it.
bool KeyIndex::GetGroupEnds(IntVector& out) const {
    if (!out.ResizeDiscard(groupCounts_[0])) return false;
    int g = 0;
    ForEachFinestGroup([&](int, int last) { out[g++] = index_.data[last]; });
    return true;
}

// Counts the groups from the breaks before sizing the output, so any level works; one above
// keyCount_ gives an empty vector. Breaks 0, 1, 0, 2 give sizes {2, 2} at level 0 and {4} at level
// 1.
bool KeyIndex::GetGroupSizes(IntVector& out, int level) const {
    int groups = 0;
    for (int p = 0; p < count_; ++p) groups += breaks_.data[p] > level;
    if (!out.ResizeDiscard(groups)) return false;
    int g = 0, start = 0;
    for (int p = 0; p < count_; ++p) {
        if (breaks_.data[p] > level) {
            out[g++] = p - start + 1;
            start = p + 1;
        }
    }
    return true;
}

// Sums t^3 - t over the finest groups, where t is the group size or the sum of the integer parts
// of its weights. Sizes 2, 1 and 3 give 6 + 0 + 24 = 30.
double KeyIndex::TieCorrection(const double* weights) const {
    // The shortcut for an index without ties holds only without weights: a single observation of
    // weight 3 stands for three equal ones and contributes 24.
    if (!weights && groupCounts_[0] == count_) return 0.0;
    double sum = 0.0;
    ForEachFinestGroup([&](int first, int last) {
        double t = last - first + 1;
        if (weights) {
            t = 0.0;
            for (int p = first; p <= last; ++p) t += std::floor(weights[index_.data[p]]);
        }
        if (t > 1.0) sum += t * t * t - t;
    });
    return sum;
}

// Writes one statistic per finest group, in group order, into the first groupCounts_[0] entries of
// out. The values are addressed by observation number through the index. After an error the
// remaining groups are skipped and their entries keep what they held.
bool KeyIndex::StatisticByGroup(RealVector& out, const double* values, int code, double probability,
                                bool propagate) const {
    if (out.length < groupCounts_[0]) {
        SetError(kErrorSizeMismatch);
        return false;
    }
    std::vector<int> scratch(static_cast<size_t>(count_) + 1);
    int g = 0;
    bool ok = true;
    ForEachFinestGroup([&](int first, int last) {
        if (!ok) return;
        out[g++] = ContractIndexedNumbers(values, index_.data + first, last - first + 1, code, propagate,
                                          probability, scratch.data());
        if (ErrorPending()) ok = false;
    });
    return ok;
}

namespace {

// Results are addressed by observation number, so the length needed depends on the largest number
// indexed and not on count_.
bool CoversObservations(const RealVector& result, const int* index, int n) {
    for (int i = 0; i < n; ++i)
        if (index[i] >= result.length) {
            SetError(kErrorSizeMismatch);
            return false;
        }
    return true;
}

// Weights act as frequencies: only the integer part counts, so 3.7 stands for 3 observations, and
// no weights means one unit each.
double WeightOf(const double* weights, int obs) { return weights ? std::floor(weights[obs]) : 1.0; }

}  // namespace

// Ranks are counted in weight units, with before holding the weight of all earlier groups. For a
// tie of two units after three others, the lowest rule gives 4, the highest 5, and any rule not
// named here the average 4.5. Entries of observations outside the index are not touched.
bool KeyIndex::AssignRanks(RealVector& result, int tieRule, const double* weights) const {
    if (!CoversObservations(result, index_.data, count_)) return false;
    std::vector<int> tie;
    double before = 0.0;
    ForEachFinestGroup([&](int first, int last) {
        double total = 0.0;
        for (int p = first; p <= last; ++p) total += WeightOf(weights, index_.data[p]);
        if (tieRule == kRankTieAppearance || tieRule == kRankTieRandom) {
            // Works on a copy because the method must not reorder the index. Each observation gets
            // the last rank its units take: weights 2 and 3 at the very front give ranks 2 and 5.
            tie.assign(index_.data + first, index_.data + last + 1);
            if (tieRule == kRankTieAppearance) std::sort(tie.begin(), tie.end());
            else ShuffleInts(tie.data(), static_cast<int>(tie.size()));
            double running = before;
            for (int obs : tie) {
                running += WeightOf(weights, obs);
                result[obs] = running;
            }
        } else {
            double rank = before + (total + 1.0) / 2.0;
            if (tieRule == kRankTieLowest) rank = before + 1.0;
            else if (tieRule == kRankTieHighest) rank = before + total;
            for (int p = first; p <= last; ++p) result[index_.data[p]] = rank;
        }
        before += total;
    });
    return true;
}

// Numbers follow the order of the index, so after a descending key the group with the largest
// values comes first. Observations outside the index keep their entries.
bool KeyIndex::AssignGroupNumbers(RealVector& result, bool fromOne) const {
    if (!CoversObservations(result, index_.data, count_)) return false;
    int g = fromOne ? 1 : 0;
    ForEachFinestGroup([&](int first, int last) {
        for (int p = first; p <= last; ++p) result[index_.data[p]] = g;
        ++g;
    });
    return true;
}

namespace {

// The weight total N: the count, or the sum of the integer parts.
double TotalWeight(const int* index, int n, const double* weights) {
    if (!weights) return n;
    double total = 0.0;
    for (int i = 0; i < n; ++i) total += std::floor(weights[index[i]]);
    return total;
}

// The plotting position (a, d(N)) for the weight total N; error 29 and an
// all-NA result when d(N) is not positive.
bool PositionsForTotal(double* a, double* d, int quantileDefinition, const int* index, int n, const double* weights,
                       RealVector& result) {
    // The positions are later computed as (rank - a) / d, so d has to be positive before any
    // caller divides. The weight total is cut to an integer, as PlottingPosition takes a whole
    // number of observations.
    PlottingPosition(a, d, quantileDefinition, static_cast<int>(TotalWeight(index, n, weights)));
    if (*d > 0.0) return true;
    SetError(kErrorInsufficientObservations);
    result.Fill(NA);
    return false;
}

}  // namespace

bool KeyIndex::AssignQuantileGroups(RealVector& result, int groupCount, int quantileDefinition, int tieRule,
                                    const double* weights) const {
    // Fewer than two groups, or more groups than observations, returns true with the result left
    // as it was.
    if (groupCount < 2 || groupCount > count_) return true;
    double a = 0.0, d = 0.0;
    if (!PositionsForTotal(&a, &d, quantileDefinition, index_.data, count_, weights, result)) return false;
    // The result first holds the ranks and is then converted in place, which relies on each
    // observation standing in the index only once.
    if (!AssignRanks(result, tieRule, weights)) return false;
    for (int p = 0; p < count_; ++p) {
        const int obs = index_.data[p];
        const double fraction = (result[obs] - a) / d;
        if (IsNA(fraction) || fraction < 0.0 || fraction > 1.0) break;
        // Rounding up puts a fraction lying exactly on a boundary into the lower group. With a =
        // 0, d = 8 and four groups, rank 2 gives 1, rank 3 gives 1.5 and so 2, and rank 8 gives 4.
        result[obs] = std::ceil(groupCount * fraction);
    }
    return true;
}

bool KeyIndex::AssignEmpiricalCdf(RealVector& result, int quantileDefinition, const double* weights) const {
    if (result.length < groupCounts_[0]) {
        SetError(kErrorSizeMismatch);
        return false;
    }
    double a = 0.0, d = 0.0;
    if (!PositionsForTotal(&a, &d, quantileDefinition, index_.data, count_, weights, result)) return false;
    double cumulative = 0.0;
    int g = 0;
    ForEachFinestGroup([&](int first, int last) {
        for (int p = first; p <= last; ++p) cumulative += WeightOf(weights, index_.data[p]);
        result[g++] = (cumulative - a) / d;
    });
    return true;
}

// The first key that differs decides, and the result is reduced to -1, 0 or 1. The kind of each
// key is read from keysA alone, so both sides must list the same kinds in the same order.
// Descending keys are not considered; a caller has to turn the sign itself.
int CompareKeyRows(int count, const KeyColumn* keysA, int a, const KeyColumn* keysB, int b) {
    for (int k = 0; k < count; ++k) {
        int order;
        if (keysA[k].IsText()) {
            order = CompareTextLocale(keysA[k].texts + static_cast<ptrdiff_t>(a) * keysA[k].width, keysA[k].width,
                                      keysB[k].texts + static_cast<ptrdiff_t>(b) * keysB[k].width, keysB[k].width);
        } else {
            order = CompareWithNA(keysA[k].values[a], keysB[k].values[b]);
        }
        if (order != 0) return order < 0 ? -1 : 1;
    }
    return 0;
}

// One missing key is enough. A text key counts as missing when its field starts with the
// terminating zero, that is, when it is empty.
bool KeyRowHasMissing(int count, const KeyColumn* keys, int observation) {
    for (int k = 0; k < count; ++k) {
        if (keys[k].IsText()) {
            if (keys[k].texts[static_cast<ptrdiff_t>(observation) * keys[k].width] == '\0') return true;
        } else if (IsNA(keys[k].values[observation])) {
            return true;
        }
    }
    return false;
}

namespace {

// A run of positions first .. last of a source index.
struct PositionRun {
    // Both ends are inclusive. InitByMergingRuns uses the type for positions and also for ranges
    // of sub-run numbers.
    int first, last;
};

constexpr int kHeapFrom = 10;  // the ordered list turns into a heap from here

}  // namespace

// Reorders by key j = keyPosition alone without a new sort. Within each group of the keys before j
// the source is already sorted by key j, so those groups are runs that can be merged. The merge
// takes NA first and then the queue's front, so the runs have to be ascending in values. The
// source must not be this object, which Init clears.
bool KeyIndex::InitByMergingRuns(const KeyIndex& source, int keyPosition, const double* values, bool keepRuns) {
    const int n = source.count_;
    const int k = source.keyCount_;
    if (!Init(0, 0)) return false;
    if (n == 0) return true;
    if (keyPosition < 0 || keyPosition >= k) {
        SetError(kErrorInternal);
        return false;
    }
    // Sub-runs (groups of level k - j - 1) and the runs (level k - j)
    // that hold them, as ranges of sub-run numbers.
    const int subLevel = k - keyPosition - 1;
    std::vector<PositionRun> subRuns;
    std::vector<PositionRun> runs;
    int start = 0, runStart = 0;
    for (int p = 0; p < n; ++p) {
        if (source.breaks_.data[p] > subLevel) {
            subRuns.push_back({start, p});
            start = p + 1;
        }
        if (source.breaks_.data[p] > subLevel + 1) {
            runs.push_back({runStart, static_cast<int>(subRuns.size()) - 1});
            runStart = static_cast<int>(subRuns.size());
        }
    }
    if (!Allocate(n)) return false;
    count_ = n;
    int written = 0;
    int subRunCount = 0, valueGroups = 0;
    bool previousWasNA = false;
    double previousValue = 0.0;
    bool any = false;
    auto append = [&](const PositionRun& subRun) {
        const double value = values[source.index_.data[subRun.first]];
        const bool isNA = IsNA(value);
        if (any) {
            const bool sameValue = isNA ? previousWasNA : (!previousWasNA && value == previousValue);
            // The break of the previous sub-run can be set only now, when the next value is known.
            // Take runs with values 1, 2, 2 and 2, 3, the first run being drawn first at the tie:
            // keepRuns gives breaks 2, 0, 1, 2, 3 and counts {4, 3, 1}, otherwise 1, 0, 0, 1, 2
            // and {3, 1}.
            breaks_.data[written - 1] = static_cast<unsigned char>(sameValue ? (keepRuns ? 1 : 0) : (keepRuns ? 2 : 1));
            if (!sameValue) ++valueGroups;
        } else {
            valueGroups = 1;
        }
        for (int p = subRun.first; p <= subRun.last; ++p) {
            index_.data[written] = source.index_.data[p];
            breaks_.data[written++] = 0;
        }
        ++subRunCount;
        any = true;
        previousWasNA = isNA;
        previousValue = value;
    };
    // The leading NA group, run by run; then the queue of next values.
    std::vector<int> next(runs.size());
    std::vector<double> queueValues;
    std::vector<int> queueRuns;
    for (size_t r = 0; r < runs.size(); ++r) {
        next[r] = runs[r].first;
        // A single test per run is enough, because all NA observations of a run form one sub-run
        // at its front.
        if (IsNA(values[source.index_.data[subRuns[static_cast<size_t>(next[r])].first]]))
            append(subRuns[static_cast<size_t>(next[r]++)]);
        // A run that held nothing but NA is used up here and must not enter the queue, as it has
        // no next value to read.
        if (next[r] <= runs[r].last) {
            queueValues.push_back(values[source.index_.data[subRuns[static_cast<size_t>(next[r])].first]]);
            queueRuns.push_back(static_cast<int>(r));
            const int size = static_cast<int>(queueValues.size());
            ValueHeap::SiftUp(queueValues.data(), queueRuns.data(), size, size - 1);
        }
    }
    int size = static_cast<int>(queueValues.size());
    while (size > 0) {
        const int r = queueRuns[0];
        append(subRuns[static_cast<size_t>(next[r]++)]);
        // The run just drawn from stays in the queue with its next value, which replaces the front
        // entry and sinks to its place. Only a used-up run shrinks the queue, its place being
        // taken by the last entry.
        if (next[r] <= runs[r].last) {
            queueValues[0] = values[source.index_.data[subRuns[static_cast<size_t>(next[r])].first]];
            ValueHeap::SiftDown(queueValues.data(), queueRuns.data(), size, 0);
        } else {
            --size;
            queueValues[0] = queueValues[static_cast<size_t>(size)];
            queueRuns[0] = queueRuns[static_cast<size_t>(size)];
            // Heap order guarantees only that the front is smallest, while the short list needs
            // all entries in order, so the nine that remain are sorted fully once at this change.
            if (size == kHeapFrom - 1) {
                // Back from a heap to the ordered list: insertion from the front.
                for (int i = 1; i < size; ++i) ValueHeap::SiftUp(queueValues.data(), queueRuns.data(), size, i);
            } else {
                ValueHeap::SiftDown(queueValues.data(), queueRuns.data(), size, 0);
            }
        }
    }
    // The last position ends every level, so its break is the number of keys plus one, replacing
    // the 0 that append left there.
    breaks_.data[n - 1] = static_cast<unsigned char>(keepRuns ? 3 : 2);
    keyCount_ = keepRuns ? 2 : 1;
    if (keepRuns) {
        groupCounts_[0] = subRunCount;
        groupCounts_[1] = valueGroups;
        groupCounts_[2] = 1;
    } else {
        groupCounts_[0] = valueGroups;
        groupCounts_[1] = 1;
    }
    return true;
}

// Takes the lowest, then the two highest, the next two lowest and so on towards the middle; seven
// positions come out as 0, 6, 5, 1, 2, 4, 3. The target gets every observation as its own group
// and must not be this index, since Init would overwrite the order being read.
bool KeyIndex::SiegelTukeyOrder(KeyIndex& target) const {
    if (!target.Init(count_, 1)) return false;
    int front = 0, back = count_ - 1, out = 0;
    if (count_ > 0) target.index_.data[out++] = index_.data[front++];
    while (front <= back) {
        for (int t = 0; t < 2 && front <= back; ++t) target.index_.data[out++] = index_.data[back--];
        for (int t = 0; t < 2 && front <= back; ++t) target.index_.data[out++] = index_.data[front++];
    }
    return true;
}

// A cell number is a mixed-radix code in which dimension 0 varies fastest. With category counts 3
// and 4, cell 7 has category 7 % 3 = 1 in dimension 0 and (7 / 3) % 4 = 2 in dimension 1.
int CellCoding::Category(int cell, int dimension) const {
    int below = 1;
    for (int d = 0; d < dimension; ++d) below *= categoryCounts[d];
    return (cell / below) % categoryCounts[dimension];
}

// Splits each finest group by counting its categories instead of comparing values, which needs
// every code to lie in 0 .. categories - 1. The breaks may be changed during the walk because
// ForEachFinestGroup has already read those of the group it hands over.
bool KeyIndex::AddCellDimensionKey(const CellCoding& coding, int dimension) {
    if (!BeginKey()) return false;
    const int categories = coding.categoryCounts[dimension];
    std::vector<int> codes(static_cast<size_t>(coding.observationCount));
    for (int p = 0; p < count_; ++p) {
        const int obs = index_.data[p];
        assert(coding.cells[obs] >= 0 && "every indexed observation has a cell");
        codes[static_cast<size_t>(obs)] = coding.Category(coding.cells[obs], dimension);
    }
    std::vector<int> counts(static_cast<size_t>(categories) + 1), group;
    int newGroups = 0;
    ForEachFinestGroup([&](int first, int last) {
        const int size = last - first + 1;
        const int* members = index_.data + first;
        CountByCode(categories, counts.data(), size, codes.data(), members);
        // The members are copied out first, as PlaceByCode writes its result over the same stretch
        // of the index.
        group.assign(members, members + size);
        PlaceByCode(size, index_.data + first, group.data(), codes.data(), group.data(), categories, counts.data());
        // The old group end grows by one; each other category end becomes 1.
        int end = first - 1;
        for (int c = 0; c < categories; ++c) {
            if (counts[static_cast<size_t>(c)] == 0) continue;
            end += categories == 1 ? size : counts[static_cast<size_t>(c)];
            // For a group of five with category counts 2, 0, 3 whose end had break 1, the second
            // member gets break 1 and the fifth break 2. Empty categories are passed over, since
            // they would raise the same break twice and count a group that does not exist.
            ++breaks_.data[end];
            ++newGroups;
        }
    });
    for (int level = keyCount_; level >= 0; --level) groupCounts_[level + 1] = groupCounts_[level];
    ++keyCount_;
    groupCounts_[0] = newGroups;
    return true;
}

// A negative cell marks an observation that stays out. The others start in observation order as
// one group, which AddCellDimensionKey then splits.
bool KeyIndex::InitFromCellDimension(const CellCoding& coding, int dimension) {
    std::vector<int> present;
    for (int obs = 0; obs < coding.observationCount; ++obs)
        if (coding.cells[obs] >= 0) present.push_back(obs);
    if (!Init(0, 0)) return false;
    if (present.empty()) return true;
    const int n = static_cast<int>(present.size());
    if (!Allocate(n)) return false;
    count_ = n;
    std::memcpy(index_.data, present.data(), sizeof(int) * present.size());
    std::memset(breaks_.data, 0, static_cast<size_t>(n));
    breaks_.data[n - 1] = 1;
    groupCounts_[0] = 1;
    return AddCellDimensionKey(coding, dimension);
}

// Has two routes to the same order, by cell and then by observation. Counting is used when there
// are at least as many observations as cells, otherwise the general integer sort, so that a large
// sparse table needs no array over all cells. The counting route requires every code to be below
// cellCount.
bool KeyIndex::InitFromCellCodes(const int* cells, int observationCount, int cellCount, bool sortByCell) {
    if (!Init(0, 0)) return false;
    int n = 0;
    for (int obs = 0; obs < observationCount; ++obs) n += cells[obs] >= 0;
    if (n == 0) return true;
    if (!Allocate(n)) return false;
    count_ = n;
    if (sortByCell && n >= cellCount && cellCount > 0) {
        std::vector<int> start(static_cast<size_t>(cellCount) + 1, 0);
        for (int obs = 0; obs < observationCount; ++obs)
            if (cells[obs] >= 0) ++start[static_cast<size_t>(cells[obs]) + 1];
        int groups = 0;
        for (int c = 0; c < cellCount; ++c) {
            // The slot must be tested before the running sum is added to it, because after that it
            // no longer tells whether the cell is empty.
            groups += start[static_cast<size_t>(c) + 1] > 0;
            start[static_cast<size_t>(c) + 1] += start[static_cast<size_t>(c)];
        }
        std::memset(breaks_.data, 0, static_cast<size_t>(n));
        for (int c = 0; c < cellCount; ++c)
            if (start[static_cast<size_t>(c) + 1] > start[static_cast<size_t>(c)])
                breaks_.data[start[static_cast<size_t>(c) + 1] - 1] = 1;
        breaks_.data[n - 1] = 2;
        std::vector<int> next(start.begin(), start.end() - 1);
        // Scanning the observations upwards keeps each cell in observation order, as
        // kTieOrderObservation does on the other route.
        for (int obs = 0; obs < observationCount; ++obs)
            if (cells[obs] >= 0) index_.data[next[static_cast<size_t>(cells[obs])]++] = obs;
        keyCount_ = 1;
        groupCounts_[0] = groups;
        groupCounts_[1] = 1;
        return true;
    }
    int position = 0;
    for (int obs = 0; obs < observationCount; ++obs)
        if (cells[obs] >= 0) index_.data[position++] = obs;
    std::memset(breaks_.data, 0, static_cast<size_t>(n));
    breaks_.data[n - 1] = 1;
    groupCounts_[0] = 1;
    return !sortByCell || AddIntegerKey(cells, false, kTieOrderObservation);
}

// The first dimension listed becomes the coarsest level and each later one splits it further. On
// an empty index no dimension is counted as a key, and the result is still true.
bool KeyIndex::InitFromCellDimensions(const CellCoding& coding, const int* dimensions, int count) {
    if (count <= 0) return Init(0, 0);
    if (!InitFromCellDimension(coding, dimensions[0])) return false;
    for (int i = 1; i < count; ++i)
        if (count_ > 0 && !AddCellDimensionKey(coding, dimensions[i])) return false;
    return true;
}

// Gives one score per finest group: the cumulative fraction is put in the result first and then
// replaced by its score.
bool KeyIndex::AssignScores(RealVector& result, int quantileDefinition, int scoreType, const double* weights) const {
    if (scoreType < kScoreNormal || scoreType > kScoreLogistic) {
        SetError(kErrorInternal);
        result.Fill(NA);
        return false;
    }
    if (!AssignEmpiricalCdf(result, quantileDefinition, weights)) return false;
    for (int g = 0; g < groupCounts_[0]; ++g) {
        const double p = result[g];
        // Fractions outside 0 .. 1 become NA here, before DistributionScore could turn them into
        // an error that would fail the whole call.
        result[g] = !IsNA(p) && p >= 0.0 && p <= 1.0 ? DistributionScore(scoreType, p) : NA;
    }
    return true;
}

// A pending error or an NA probability gives NA without raising anything new, so the first error
// is the one that stays reported.
double DistributionScore(int distribution, double p) {
    if (ErrorPending() || IsNA(p)) return NA;
    if (p < 0.0 || p > 1.0) {
        SetError(kErrorProbabilityRange);
        return NA;
    }
    switch (distribution) {
    case kScoreNormal: return NormalQuantile(p);
    case kScoreProbability: return p;
    case kScoreExponential: return ExponentialQuantile(p, 1.0);
    case kScoreExtremeValue: return ExtremeQuantile(p);
    case kScoreExtremeValueUpper: return ExtremeQuantile(1.0 - p);
    case kScoreLogistic: return LogisticQuantile(p);
    default: SetError(kErrorInternal); return NA;
    }
}

// Gives a position for each observation, with ties sharing that of their highest rank. The caller
// can pass the weight total or leave it NA to have it summed here; without weights it is ignored.
bool KeyIndex::AssignPlottingPositions(RealVector& result, int quantileDefinition, const double* weights,
                                       double total) const {
    if (ErrorPending()) return false;
    if (!AssignRanks(result, kRankTieHighest, weights)) return false;
    if (PumpMessages() != 0) return false;
    double n = count_;
    if (weights) n = IsNA(total) ? TotalWeight(index_.data, count_, weights) : total;
    double a = 0.0, d = 0.0;
    PlottingPosition(&a, &d, quantileDefinition, static_cast<int>(n));
    // Too small a total is not an error here: the result becomes NA and the call succeeds, whereas
    // AssignEmpiricalCdf fails in the same case.
    if (!(d > 0.0)) {
        result.Fill(NA);
        return true;
    }
    for (int p = 0; p < count_; ++p) {
        const int obs = index_.data[p];
        const double v = (result[obs] - a) / d;
        if (IsNA(v)) break;
        // Can happen when the total passed in is smaller than the weights in the index: with a = 0
        // and d = 5, rank 8 gives 1.6. The observations not yet reached then still hold their
        // ranks.
        if (v < 0.0 || v > 1.0) {
            SetError(kErrorProbabilityRange);
            return false;
        }
        result[obs] = v;
    }
    return true;
}

// Ranks spread, so low ranks go to the extremes and high ones to the middle. For sorted values 1,
// 2, 2, 3 the alternating order gives ranks 1, 4, 3, 2, and the tied pair shares 3.5.
bool KeyIndex::AssignSiegelTukeyRanks(RealVector& result, const double* weights) const {
    if (!CoversObservations(result, index_.data, count_)) return false;
    KeyIndex order;
    if (!SiegelTukeyOrder(order)) return false;
    // Along the alternating order each observation takes the lowest of the
    // ranks its weight units occupy: 1 + the weight before it.
    std::vector<double> rank(static_cast<size_t>(result.length));
    double before = 0.0;
    for (int t = 0; t < count_; ++t) {
        const int obs = order.index_.data[t];
        rank[static_cast<size_t>(obs)] = before + 1.0;
        before += WeightOf(weights, obs);
    }
    // Every tie group gets the average of all the ranks its units occupy:
    // a member of weight F at rank r holds r .. r + F - 1, which sum to F r
    // + F (F - 1) / 2. The sums are doubles: F (F - 1) / 2 passes the range
    // of 32-bit integers from F = 65,536 on.
    bool ok = true;
    ForEachFinestGroup([&](int first, int last) {
        double sum = 0.0, total = 0.0;
        for (int p = first; p <= last; ++p) {
            const int obs = index_.data[p];
            const double units = WeightOf(weights, obs);
            // A weight of 3 at rank 2 holds ranks 2, 3 and 4; the formula gives 3 * 2 + 3 = 9,
            // their sum.
            sum += units * rank[static_cast<size_t>(obs)] + units * (units - 1.0) / 2.0;
            total += units;
        }
        // A group whose weights all round down to zero has no ranks to average. Its members become
        // NA and the walk goes on, so the other groups are still filled before the single error at
        // the end.
        if (total == 0.0) {
            ok = false;
            for (int p = first; p <= last; ++p) result[index_.data[p]] = NA;
            return;
        }
        for (int p = first; p <= last; ++p) result[index_.data[p]] = sum / total;
    });
    if (!ok) SetErrorWithChars(kErrorInsufficientObservations, nullptr, "in one or more tie groups");
    return ok;
}

namespace {

// Walks the finest groups of source and, for each, finds the finest group
// of the full index that holds its first observation; write(first, last,
// g, sourceFirst, sourceLast) gets both.
template <class Write>
void ForEachMatchingGroup(const KeyIndex& full, const KeyIndex& source, Write write) {
    // Both indexes are walked forward once, so source has to hold its groups in the order of full.
    // If full has groups {0, 1}, {2}, {3} and source keeps only observations 1 and 3, the calls
    // cover positions 0 .. 1 and 3 .. 3 of full. A first observation that full does not hold ends
    // the walk, and the later groups get no call.
    int position = 0, groupStart = 0, g = 0, sourceStart = 0;
    for (int s = 0; s < source.Count(); ++s) {
        if (source.Break(s) == 0) continue;
        const int obs = source.Observation(sourceStart);
        while (position < full.Count() && full.Observation(position) != obs) {
            // The start moves only on group ends passed before the match, so it stays at the
            // beginning of the group that holds obs even when obs is not its first member.
            if (full.Break(position) > 0) groupStart = position + 1;
            ++position;
        }
        if (position >= full.Count()) return;
        int groupEnd = position;
        while (groupEnd < full.Count() - 1 && full.Break(groupEnd) == 0) ++groupEnd;
        write(groupStart, groupEnd, g++, sourceStart, s);
        sourceStart = s + 1;
    }
}

}  // namespace

// Computes each statistic from the members in source alone but writes it to every member of the
// matching group here, including those source leaves out. Groups without a counterpart in source
// keep their entries in out.
bool KeyIndex::FillGroupStatistic(double* out, const double* values, const KeyIndex& source, int code,
                                  double probability, bool propagate) const {
    std::vector<int> scratch(static_cast<size_t>(source.count_) + 1);
    bool ok = true;
    ForEachMatchingGroup(*this, source, [&](int first, int last, int, int sourceFirst, int sourceLast) {
        if (!ok) return;
        const double value = ContractIndexedNumbers(values, source.index_.data + sourceFirst,
                                                    sourceLast - sourceFirst + 1, code, propagate, probability,
                                                    scratch.data());
        if (ErrorPending()) {
            ok = false;
            return;
        }
        for (int p = first; p <= last; ++p) out[index_.data[p]] = value;
    });
    return ok;
}

// Counts the groups of source, so a group here that has no member in source gets no number and
// leaves no gap in the numbering.
bool KeyIndex::NumberGroups(double* out, const KeyIndex& source, bool fromOne) const {
    ForEachMatchingGroup(*this, source, [&](int first, int last, int g, int, int) {
        for (int p = first; p <= last; ++p) out[index_.data[p]] = g + (fromOne ? 1 : 0);
    });
    return true;
}
