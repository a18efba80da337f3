// Term lists and lag sets of the multivariate ARCH specifications.
#include "estimation/system/arch/arch_param_blocks.h"

#include "core/text/current_error.h"

// Keeps the term lists of a multivariate ARCH specification and the lag sets of the correlation
// model, and hands out views over a flat coefficient vector. The setters fill kind and rank lists;
// Flatten turns them into parallel arrays indexed by term, which TermType and RanksAreOneOr read,
// so it has to run again after a setter. Counting and the variance targeting rules work on the
// unflattened lists. Failures are raised as the pending error, and SetTermEntry ignores its call
// while one is pending.
int CoefficientCountOfKind(int kind, int n, int r) {
    const bool full = r == -1 || r == n;
    switch (kind) {
        case 0: return 0;
        case 1: return 1;
        case 2: return n;
        // The reduced count equals the full one at r = n, but r = -1 would turn it negative, hence
        // the separate branch. For n = 4 and r = 2 it gives 2*3 - 1 = 5, against 6 at full rank.
        case 3: case 4: return full ? n * (n - 1) / 2 : r * (n - 1) - r * (r - 1) / 2;
        case 5: case 6: return full ? n * (n + 1) / 2 : n * r - r * (r - 1) / 2;
        case 7: return full ? n * n : r * (2 * n - r);
        default: return kind;
    }
}

// Lags count from 1. Skipped lags are filled with 0, so lag 3 set on an empty list gives {0, 0,
// value}; setting the same lag again overwrites it.
void VechParams::SetTermEntry(std::vector<int>& list, int lag, int value) {
    if (ErrorPending() || lag < 1) return;
    if (static_cast<int>(list.size()) < lag) list.resize(static_cast<size_t>(lag), 0);
    list[static_cast<size_t>(lag - 1)] = value;
}

void VechParams::SetArch(int lag, int kind, int rank) {
    SetTermEntry(archKind, lag, kind);
    SetTermEntry(archRank, lag, rank);
}
void VechParams::SetGarch(int lag, int kind, int rank) {
    SetTermEntry(garchKind, lag, kind);
    SetTermEntry(garchRank, lag, rank);
}
void VechParams::SetTarch(int lag, int kind, int rank) {
    SetTermEntry(tarchKind, lag, kind);
    SetTermEntry(tarchRank, lag, rank);
}
void VechParams::SetConstant(int kind, int rank) {
    constantKind[0] = kind;
    constantRank[0] = rank;
}
void VechParams::AddExog(int kind, int rank) {
    exogKind.push_back(kind);
    exogRank.push_back(rank);
}

int VechParams::Count(const std::vector<int>& list, bool order) {
    if (order) return static_cast<int>(list.size());
    int count = 0;
    for (int kind : list) count += kind != 0 ? 1 : 0;
    return count;
}

void VechParams::Flatten(int n) {
    kinds.clear();
    ranks.clear();
    types.clear();
    lags.clear();
    termCount = 0;
    auto append = [&](int type, const std::vector<int>& kindList, const std::vector<int>& rankList) {
        for (size_t i = 0; i < kindList.size(); ++i) {
            int rank = i < rankList.size() ? rankList[i] : 1;
            if (rank == -2) rank = n;
            // A rank that is too large is clamped and the term still appended, so the four arrays
            // keep equal lengths even when the error is raised.
            if (rank > n) {
                rank = n;
                SetError(kErrorInternal);
            }
            kinds.push_back(kindList[i]);
            ranks.push_back(rank);
            types.push_back(type);
            lags.push_back(static_cast<int>(i) + (type == kTermExog ? 0 : 1));
            ++termCount;
        }
    };
    // The constant must come first: CheckVarianceTarget changes kinds[0] on that assumption.
    append(kTermConstant, constantKind, constantRank);
    append(kTermArch, archKind, archRank);
    append(kTermTarch, tarchKind, tarchRank);
    append(kTermGarch, garchKind, garchRank);
    append(kTermExog, exogKind, exogRank);
}

bool VechParams::RanksAreOneOr(int r) const {
    for (int i = 0; i < termCount; ++i) {
        const int kind = kinds[static_cast<size_t>(i)], rank = ranks[static_cast<size_t>(i)];
        // Only factor kinds carry a rank.
        if (kind == 5 && rank != 1 && rank != r) return false;
    }
    return true;
}

bool VechParams::CheckVarianceTarget() {
    if (!varianceTarget) return true;
    if (Count(exogKind, false) > 0) SetError(kErrorTargetingWithExogenous);
    if (Count(tarchKind, false) > 0) SetError(kErrorTargetingWithThreshold);
    bool archFailed = false;
    int archKindOfFirst = 0;
    if (archKind.empty()) {
        SetError(kErrorArchTermRequired);
        archFailed = true;
    } else {
        for (int kind : archKind) {
            // Gaps of kind 0 do not count as a different kind: {5, 0, 5} passes, {1, 2} fails.
            if (kind == 0) continue;
            if (archKindOfFirst == 0) archKindOfFirst = kind;
            else if (kind != archKindOfFirst) {
                SetError(kErrorTargetingKindsDiffer);
                archFailed = true;
            }
        }
        if (archKindOfFirst == 0) {
            SetError(kErrorArchTermRequired);
            archFailed = true;
        }
    }
    // Exogenous and threshold errors stop here with true, before the constant is touched; only an
    // ARCH failure gives false.
    if (ErrorPending()) return !archFailed;
    bool garchFailed = false;
    if (Count(garchKind, false) == 0) {
        SetError(kErrorTargetingNeedsGarchTerm);
        garchFailed = true;
    }
    for (int kind : garchKind)
        if (kind != 0 && kind != archKindOfFirst) {
            SetError(kErrorTargetingKindsDiffer);
            garchFailed = true;
        }
    constantKind[0] = 5;
    // Flattened kinds are updated too, since Flatten may already have run.
    if (!kinds.empty()) kinds[0] = 5;
    return !garchFailed;
}

int VechParams::CountTerms(bool lagged, bool constant, bool exogenous) const {
    int count = 0;
    if (lagged) count += Count(archKind, false) + Count(tarchKind, false) + Count(garchKind, false);
    if (exogenous) count += Count(exogKind, false);
    // A targeted constant is left out of the count even though its kind is nonzero.
    if (constant && constantKind[0] != 0 && !varianceTarget) ++count;
    return count;
}

void CccParams::AddLag(std::vector<bool>& set, int k) {
    if (k < 1) return;
    if (static_cast<int>(set.size()) < k) set.resize(static_cast<size_t>(k), false);
    set[static_cast<size_t>(k - 1)] = true;
}

// The lags come out ascending and without duplicates, e.g. {true, false, true} gives 1 and 3.
std::vector<int> CccParams::Lags(const std::vector<bool>& set) {
    std::vector<int> out;
    for (size_t i = 0; i < set.size(); ++i)
        if (set[i]) out.push_back(static_cast<int>(i) + 1);
    return out;
}

RealVector CoefficientCursor::NextVector(int length) {
    RealVector view;
    view.data = first_ + offset_;
    view.length = length;
    offset_ += length;
    return view;
}

PackedSymMatrix CoefficientCursor::NextPacked(int a) {
    PackedSymMatrix view;
    view.data = first_ + offset_;
    view.order = a;
    // Order 3 uses up 6 values.
    offset_ += a * (a + 1) / 2;
    return view;
}
