// The order statistics of a column of numbers over its sorted index.
#include "data/keys/value_order.h"

#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/text/current_error.h"
#include "data/keys/key_index.h"

namespace {

// The weights as a unit-stride array indexed by observation (null without).
const double* WeightData(const RealVector* weights, std::vector<double>& copy) {
    if (!weights) return nullptr;
    // With unit stride the vector's own data is handed out without copying. Otherwise the pointer
    // leads into copy, which the caller must keep alive as long as it uses the pointer.
    if (weights->stride == 1) return weights->data;
    copy.resize(static_cast<size_t>(weights->length));
    for (int i = 0; i < weights->length; ++i) copy[static_cast<size_t>(i)] = (*weights)[i];
    return copy.data();
}

// Results are stored at the observation's own position, so result must be as long as the full
// column even when the sample is small. A longer result is accepted.
bool CheckResultLength(const RealVector& result, const RealVector& values) {
    if (result.length < values.length) {
        SetError(kErrorSizeMismatch);
        return false;
    }
    return true;
}

// The values as a unit-stride array (the key passes read them so).
const double* ValueData(const RealVector& values, std::vector<double>& copy) {
    if (values.stride == 1) return values.data;
    copy.resize(static_cast<size_t>(values.length));
    for (int i = 0; i < values.length; ++i) copy[static_cast<size_t>(i)] = values[i];
    return copy.data();
}

}  // namespace

bool BuildValueIndex(KeyIndex& index, const RealVector& values, const IntVector* sample, bool descending,
                     bool excludeMissing) {
    if (ErrorPending()) return false;
    bool ok;
    // Without a sample excludeMissing has no effect: every element enters the index, NAs included.
    if (!sample) {
        ok = index.Init(values.length, 0);
    } else if (!excludeMissing) {
        ok = index.InitFromObsList(*sample);
    } else {
        // Counts the present observations first, then fills a list of exactly that size, keeping
        // the sample's order.
        IntVector present;
        int n = 0;
        for (int i = 0; i < sample->length; ++i) n += !IsNA(values[(*sample)[i]]);
        if (!present.Allocate(n)) return false;
        n = 0;
        for (int i = 0; i < sample->length; ++i)
            if (!IsNA(values[(*sample)[i]])) present[n++] = (*sample)[i];
        ok = index.InitFromObsList(present);
    }
    if (!ok) return false;
    // An index without observations succeeds but gets no key. Callers therefore test Count()
    // before they ask for GroupCount(0).
    if (index.Count() == 0) return true;
    return index.AddVectorKey(values, descending, kTieOrderAsSorted) && !ErrorPending();
}

int RankValues(RealVector& result, const RealVector& values, const IntVector* sample, int tieRule, bool descending,
               const RealVector* weights) {
    if (ErrorPending() || !CheckResultLength(result, values)) return 0;
    KeyIndex index;
    if (!BuildValueIndex(index, values, sample, descending, true)) return 0;
    std::vector<double> weightCopy;
    // weightCopy is declared outside this call because the weight pointer may lead into it and has
    // to stay valid while the ranks are assigned.
    if (!index.AssignRanks(result, tieRule, WeightData(weights, weightCopy))) return 0;
    // Key 0 is the only key, so its group count is the number of distinct values. A sample with
    // NAs alone gives 0, the same as a failure; only the error state tells them apart.
    return index.Count() > 0 ? index.GroupCount(0) : 0;
}

int GroupNumberValues(RealVector& result, const RealVector& values, const IntVector* sample, bool descending,
                      bool fromOne) {
    if (ErrorPending() || !CheckResultLength(result, values)) return 0;
    KeyIndex index;
    if (!BuildValueIndex(index, values, sample, descending, true)) return 0;
    if (!index.AssignGroupNumbers(result, fromOne)) return 0;
    return index.Count() > 0 ? index.GroupCount(0) : 0;
}

bool QuantileGroupValues(RealVector& result, int groupCount, const RealVector& values, const IntVector* sample,
                         int tieRule, int quantileDefinition, const RealVector* weights) {
    if (ErrorPending() || !CheckResultLength(result, values)) return false;
    KeyIndex index;
    // Always ascending, so the lowest values come first in the order from which the groups are
    // assigned.
    if (!BuildValueIndex(index, values, sample, false, true)) return false;
    std::vector<double> weightCopy;
    return index.AssignQuantileGroups(result, groupCount, quantileDefinition, tieRule,
                                      WeightData(weights, weightCopy));
}

bool DistinctValues(RealVector& result, const RealVector& values, const IntVector* sample, bool descending) {
    KeyIndex index;
    if (!BuildValueIndex(index, values, sample, descending, true)) return false;
    const int groups = index.Count() > 0 ? index.GroupCount(0) : 0;
    // The resize comes before values are read, so result must not be the same vector as values.
    if (!result.ResizeDiscard(groups)) return false;
    int g = 0;
    // A position opens a new group when it is the first or when the index has a break just before
    // it. Sorted values 2, 2, 5 store 2 at position 0, skip position 1 and store 5 at position 2.
    for (int p = 0; p < index.Count(); ++p)
        if (p == 0 || index.Break(p - 1) > 0) result[g++] = values[index.Observation(p)];
    return true;
}

bool EmpiricalCdfValues(RealVector& result, const RealVector& values, const IntVector* sample,
                        int quantileDefinition, bool descending, const RealVector* weights) {
    KeyIndex index;
    if (!BuildValueIndex(index, values, sample, descending, true)) return false;
    // One element per distinct value, not per observation; an empty index gives an empty result.
    if (!result.ResizeDiscard(index.Count() > 0 ? index.GroupCount(0) : 0)) return false;
    std::vector<double> weightCopy;
    return index.AssignEmpiricalCdf(result, quantileDefinition, WeightData(weights, weightCopy));
}

bool QuantileValues(RealVector& result, int q, const RealVector& values, const IntVector* sample,
                    int quantileDefinition) {
    KeyIndex index;
    if (!BuildValueIndex(index, values, sample, false, true)) return false;
    // A negative q is treated as zero here, so the resize never receives a negative length.
    if (!result.ResizeDiscard(q > 0 ? q : 0)) return false;
    double a = 0.0, dN = 0.0, aq = 0.0, dq = 0.0;
    // The same definition is evaluated twice, for the number of observations and for the number of
    // quantiles, giving the two divisors tested below.
    PlottingPosition(&a, &dN, quantileDefinition, index.Count());
    PlottingPosition(&aq, &dq, quantileDefinition, q);
    // Written as a negated comparison so that a NaN divisor is refused as well as zero or a
    // negative one.
    if (!(dN > 0.0)) {
        SetError(kErrorInsufficientObservations);
        result.Fill(NA);
        return false;
    }
    if (!(dq > 0.0)) {
        SetErrorWithChars(kErrorNonPositiveNumber, nullptr, "of adjusted number of quantiles");
        return false;
    }
    std::vector<double> copy;
    const double* data = ValueData(values, copy);
    // The order is copied out of the index, so the quantile routine works on its own array and not
    // on the index's storage. With a = 0.5 and dq = 4, the loop below asks for the probabilities
    // 0.125, 0.375, 0.625 and 0.875.
    std::vector<int> order(index.Observations(), index.Observations() + index.Count());
    // Rank a + (f - a) d(N) / d(q) is the rank of probability (f - a) / d(q).
    for (int f = 1; f <= q; ++f)
        result[f - 1] = QuantileOfIndexed(index.Count(), order.data(), data, (f - a) / dq, quantileDefinition, true);
    return true;
}

namespace {

// The i-th observation of to receives the value at the i-th observation of
// from (both of n positions).
void MoveByIndices(RealVector& values, const int* from, const int* to, int n) {
    // The values are gathered completely before the first one is stored, because from and to name
    // the same positions in different order and direct moves would overwrite values still to be
    // read. With values 3, 1, 2, from 1, 2, 0 and to 0, 1, 2 the result is 1, 2, 3.
    std::vector<double> moved(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) moved[static_cast<size_t>(i)] = values[from[i]];
    for (int i = 0; i < n; ++i) values[to[i]] = moved[static_cast<size_t>(i)];
}

bool SortByKeyColumn(RealVector& values, const RealVector& key, const IntVector* sample, bool descending) {
    if (ErrorPending()) return false;
    // The key is read at the same observation numbers as the values, so it must reach at least as
    // far; a longer key is accepted.
    if (key.length < values.length) {
        SetError(kErrorSizeError);
        return false;
    }
    KeyIndex index;
    // NAs stay in the index here. If they were left out, the index would hold fewer entries than
    // the sample, and the pairing of sorted positions with sample positions below would no longer
    // cover the whole sample.
    if (!BuildValueIndex(index, key, sample, descending, false)) return false;
    if (sample) {
        MoveByIndices(values, index.Observations(), sample->data, index.Count());
    } else {
        // Without a sample the targets are simply the positions 0, 1, 2 and so on, written out as
        // a list so that both forms share one move.
        std::vector<int> identity(static_cast<size_t>(index.Count()));
        for (int i = 0; i < index.Count(); ++i) identity[static_cast<size_t>(i)] = i;
        MoveByIndices(values, index.Observations(), identity.data(), index.Count());
    }
    return true;
}

}  // namespace

bool SortValues(RealVector& values, const IntVector* sample, bool descending) {
    // The values serve as their own key through a separate copy, which stays unchanged while
    // values are rewritten.
    const RealVector key = values.Clone();
    return SortByKeyColumn(values, key, sample, descending);
}

bool SortByKey(RealVector& values, const RealVector& key, const IntVector* sample, bool descending) {
    return SortByKeyColumn(values, key, sample, descending);
}
