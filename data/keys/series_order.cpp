// Series and samples in and out of the column kernels of value order.
#include "data/keys/series_order.h"

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"
#include "data/keys/value_order.h"

namespace {

// Copies the whole series, not just the sample, because the kernels index their columns by
// observation number. When the allocation fails, the vector goes back without values having been
// read into it.
RealVector ValuesOf(series& source) {
    RealVector values;
    if (!values.Allocate(source.Count())) return values;
    for (int i = 0; i < values.length; ++i) values[i] = source.Value(i);
    return values;
}

// The included observations of the range that lie in a series of count.
bool SampleObservations(const vsample* range, int count, IntVector& observations) {
    // A missing sample is an error and not a request for all observations; the test comes before
    // the range is read through the pointer.
    if (!range) {
        SetError(kErrorIllegalSample);
        return false;
    }
    // The range is cut to the observations that exist: with a count of 10, a range of -2 to 12
    // becomes 0 to 9. An empty series gives last = -1, so both loops run zero times.
    const int first = range->first < 0 ? 0 : range->first;
    const int last = range->last < count - 1 ? range->last : count - 1;
    // The first pass counts so that the vector is allocated once at its exact size; the second
    // pass must apply the same test to fill it.
    int n = 0;
    for (int obs = first; obs <= last; ++obs) n += range->IsIncluded(obs);
    if (!observations.Allocate(n)) return false;
    n = 0;
    for (int obs = first; obs <= last; ++obs)
        if (range->IsIncluded(obs)) observations[n++] = obs;
    return true;
}

// Results at the sample's observations where the source is present.
void WriteBack(series& result, const RealVector& values, const RealVector& source, const IntVector& observations) {
    for (int i = 0; i < observations.length; ++i) {
        const int obs = observations[i];
        if (!IsNA(source[obs])) result.SetValue(obs, values[obs]);
    }
}

}  // namespace

namespace {

// Runs a per-observation kernel over the sample's observations and writes
// its results back where the source is present; the kernel's count.
template <class Kernel>
int PerObservation(series& result, series& source, const vsample* range, Kernel kernel) {
    if (ErrorPending()) return 0;
    IntVector observations;
    if (!SampleObservations(range, source.Count(), observations)) return 0;
    // The source is read in full before result is touched, so result and source may be the same
    // series.
    const RealVector values = ValuesOf(source);
    RealVector out;
    if (!out.Allocate(values.length)) return 0;
    const int distinct = kernel(out, values, observations);
    // A count of 0 can also mean that no value took part, so the pending error decides whether
    // results are written back.
    if (ErrorPending()) return 0;
    WriteBack(result, out, values, observations);
    return distinct;
}

}  // namespace

int RanksOfSeries(series& result, series& source, const vsample* range, int tieRule, bool descending) {
    return PerObservation(result, source, range, [&](RealVector& out, const RealVector& values, IntVector& sample) {
        return RankValues(out, values, &sample, tieRule, descending, nullptr);
    });
}

int GroupNumbersOfSeries(series& result, series& source, const vsample* range, bool descending, bool fromOne) {
    return PerObservation(result, source, range, [&](RealVector& out, const RealVector& values, IntVector& sample) {
        return GroupNumberValues(out, values, &sample, descending, fromOne);
    });
}

namespace {

// Shared body of both sorts; a null key sorts the target by its own values. All sorting happens in
// a copy, and the target changes only after it succeeded.
bool SortSeries(series& target, series* key, const vsample* range, bool descending) {
    if (ErrorPending()) return false;
    IntVector observations;
    if (!SampleObservations(range, target.Count(), observations)) return false;
    RealVector values = ValuesOf(target);
    const bool ok = key ? SortByKey(values, ValuesOf(*key), &observations, descending)
                        : SortValues(values, &observations, descending);
    if (!ok) return false;
    // Unlike WriteBack, this also writes NAs, since a sort moves them like other values. With
    // values 5, 3, 9, 1 and observations 0, 2 and 3 in the sample, an ascending sort leaves 1, 3,
    // 5, 9.
    for (int i = 0; i < observations.length; ++i) target.SetValue(observations[i], values[observations[i]]);
    return true;
}

}  // namespace

bool SortSeriesValues(series& target, const vsample* range, bool descending) {
    return SortSeries(target, nullptr, range, descending);
}

bool SortSeriesByKey(series& target, series& key, const vsample* range, bool descending) {
    return SortSeries(target, &key, range, descending);
}
