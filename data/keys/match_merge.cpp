// The walk of the match-merge engine over two sorted indexes, and the
// conversion between dated pages built on it.
#include "data/keys/match_merge.h"

#include <cstring>
#include <vector>

#include "core/numbers/contraction.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/keys/frequency_interpolation.h"

namespace {

// Values of a source are matched to destination observations by two cursors that move forward
// only, so both sides must ascend by keys and then by start date, the order BuildMatchIndex gives;
// a side without an index must already stand so. MatchByKeys reads positions through SideWalk,
// reduces each matching run of source groups to one value and hands it to MatchWriter, which
// applies the keep and text-width rules. MatchByDate matches by period dates alone: it builds the
// dates, bounds and working copies, then runs the same walk, or passes the work to interpolation
// when the destination has the higher frequency.
bool IsCountMethod(int method) { return method == kContractValidCount || method == kContractMissingCount; }

// Positions of a side: through its index, or observation numbers with
// every position its own group.
struct SideWalk {
    // The side and the index are borrowed, not copied. With a source sample the index is a local
    // of MatchByKeys, so a walk must not outlive that call.
    const MatchSide& side;
    const KeyIndex* index;
    int count;

    int Obs(int position) const { return index ? index->Observation(position) : position; }
    // A break byte above 0 on the position before means a finest group ended there. Position 0 has
    // no such neighbour and starts a group by definition.
    bool GroupStart(int position) const { return !index || position == 0 || index->Break(position - 1) > 0; }
    // Returns one past the group's last position, so the result is directly the start of the next
    // group or the count. The loop stops at count - 1 without reading its break. With breaks 0, 0,
    // 1, ... a call at position 0 gives 3.
    int GroupEnd(int position) const {
        if (!index) return position + 1;
        while (position < count - 1 && index->Break(position) == 0) ++position;
        return position + 1;
    }
    const DateValue& Start(int obs) const { return side.starts[obs]; }
    const DateValue& End(int obs) const { return side.ends[obs]; }
};

class MatchWriter {
public:
    MatchWriter(const MatchRequest& request, bool textSource)
        : request_(request), textSource_(textSource),
          textDestination_(request.destinationValues.IsText()) {}

    // The value of a destination observation that no source group matches: an empty text, 0 for
    // the two counting methods since nothing was counted, otherwise NA. With keep the old value
    // stands.
    void Fill(int obs) {
        if (request_.keep) return;
        if (textDestination_) Text(obs)[0] = '\0';
        else request_.destinationValues.values[obs] = IsCountMethod(request_.method) ? 0.0 : NA;
    }
    void WriteNumber(int obs, double value) {
        // Under keep a matched group whose result is NA leaves the old value too, so keep covers
        // missing results as well as missing matches.
        if (request_.keep && IsNA(value)) return;
        request_.destinationValues.values[obs] = value;
    }
    void WriteText(int obs, const char* text) {
        if (request_.keep && text[0] == '\0') return;
        const int width = request_.destinationValues.width;
        // The source width bounds the reading, because a text that fills its cell has no NUL to
        // stop at; the destination width bounds the writing. A text abcdefg going into width 5
        // becomes abcde without a NUL, while abcd going into width 6 gets a NUL at offset 4.
        const int length = request_.sourceValues.width < width ? request_.sourceValues.width : width;
        char* cell = Text(obs);
        int k = 0;
        for (; k < length && text[k]; ++k) cell[k] = text[k];
        if (k < width) cell[k] = '\0';
    }
    bool TextDestination() const { return textDestination_; }
    bool TextSource() const { return textSource_; }

private:
    char* Text(int obs) {
        // The product is formed in ptrdiff_t because observation number times width can exceed the
        // range of int.
        return request_.destinationValues.texts + static_cast<ptrdiff_t>(obs) * request_.destinationValues.width;
    }
    const MatchRequest& request_;
    bool textSource_;
    bool textDestination_;
};

}  // namespace

// Keys are added outermost first and the start dates last, so dates order the observations within
// equal identifiers and each distinct date forms its own finest group. The dates use up one of the
// eight key places, which leaves seven for identifiers. After a false return the index may hold
// only some of the keys.
bool BuildMatchIndex(KeyIndex& index, int count, const KeyColumn* keys, int keyCount, const DateValue* starts) {
    if (!index.Init(count, 0)) return false;
    // An empty index is a valid result, and it gets no keys because the key-adding calls have
    // nothing to sort.
    if (count == 0) return true;
    for (int k = 0; k < keyCount; ++k) {
        const bool ok = keys[k].IsText() ? index.AddTextKey(keys[k].texts, keys[k].width, false, kTieOrderObservation)
                                         : index.AddNumericKey(keys[k].values, false, kTieOrderObservation);
        if (!ok) return false;
    }
    if (starts) {
        std::vector<double> dates(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) dates[static_cast<size_t>(i)] = starts[i].ToNumber();
        if (!index.AddNumericKey(dates.data(), false, kTieOrderObservation)) return false;
    }
    return true;
}

bool MatchByKeys(const MatchRequest& request, int* matched) {
    // With an error already pending, matched is not touched; on every later path it has been set
    // to 0 first.
    if (ErrorPending()) return false;
    *matched = 0;
    const MatchSide& src = request.source;
    const MatchSide& dst = request.destination;
    const bool textSource = request.sourceValues.IsText();
    const bool countMethod = IsCountMethod(request.method);

    // Both sides are tested before the error is raised.
    const bool undatedSource = src.byPageDates && src.undatedIdentifiers;
    const bool undatedDestination = dst.byPageDates && dst.undatedIdentifiers;
    if (undatedSource || undatedDestination) {
        SetError(kErrorDateIdentifierUndated);
        return false;
    }
    // One side with dated periods and the other undated cannot be compared by date, so the mixture
    // is refused before anything is written.
    if (src.byPageDates && dst.byPageDates && ((src.dateUnit == kUnitUndated) != (dst.dateUnit == kUnitUndated))) {
        SetError(kErrorDateIdentifierMixed);
        return false;
    }
    // One side matched by its page dates is enough to make the walk compare periods, and it then
    // reads starts and ends on both sides. Both must therefore supply these arrays, indexed by
    // observation number.
    const bool dates = src.byPageDates || dst.byPageDates;

    // The source sample makes an index of the engine's own.
    KeyIndex sampled;
    const KeyIndex* sourceIndex = src.index;
    int sourceCount = src.count;
    if (request.sampleInclude) {
        bool ok;
        if (src.index) {
            // The subset keeps keys and group structure, so the sampled source can be walked
            // without another sort.
            ok = sampled.SubsetByMask(*src.index, request.sampleInclude, request.sampleFirst, request.sampleLast);
        } else {
            // A mask index begins as one single group. The observation-order key makes every
            // position its own group, which is how a source without an index is walked.
            ok = sampled.InitFromMask(request.sampleInclude, request.sampleFirst, request.sampleLast) &&
                 (sampled.Count() == 0 || sampled.AddObsOrderKey());
        }
        if (!ok) return false;
        sourceIndex = &sampled;
        sourceCount = sampled.Count();
    }
    const SideWalk s{src, sourceIndex, sourceCount};
    const SideWalk d{dst, dst.index, dst.count};
    const int destinationCount = dst.count;
    MatchWriter writer(request, textSource);
    DeferredError contractionError;
    std::vector<int> scratch;
    // Only these two methods get a work array, sized for the longest possible run, the whole
    // source.
    if (request.method == kContractMedian || request.method == kContractQuantile)
        scratch.resize(static_cast<size_t>(sourceCount) + 1);

    // Which end of a period the skips compare.
    bool endFlag = false;
    // A larger unit is a higher frequency. With a finer source the destination is passed over by
    // its end and the source by its start, so a source period that straddles a boundary counts
    // where it starts: a week from 29 January to 4 February enters January and not February.
    // Otherwise the destination is passed over by its start and the source by its end, which lets
    // a long source period serve the shorter ones inside it.
    if (src.byPageDates && dst.byPageDates) endFlag = src.dateUnit > dst.dateUnit;
    else if (src.suppliesDateSeries) endFlag = true;

    const int k = request.keyCount;
    auto keysEqual = [&](int dstObs, int srcObs) { return CompareKeyRows(k, dst.keys, dstObs, src.keys, srcObs) == 0; };

    int i = 0, j = 0;
    // At the top of each pass both cursors stand on the first position of a group. The skips stop
    // only at group starts and the runs advance by whole groups, which keeps this true.
    while (i < destinationCount && j < sourceCount) {
        int M = s.Obs(j);
        const DateValue sourceStart = dates ? s.Start(M) : DateValue();
        // Destination groups that come before the source group.
        int order = 0;
        for (; i < destinationCount; ++i) {
            // Comparing at group starts is enough: the later positions of a passed-over group go
            // straight to the fill below.
            if (d.GroupStart(i)) {
                const int K = d.Obs(i);
                order = CompareKeyRows(k, dst.keys, K, src.keys, M);
                if (order > 0) break;
                if (order == 0) {
                    if (!dates) break;
                    const DateValue& date = endFlag ? d.End(K) : d.Start(K);
                    if (!date.IsBefore(sourceStart)) break;
                }
            }
            writer.Fill(d.Obs(i));
        }
        if (i >= destinationCount) break;

        int K = d.Obs(i);
        bool inBounds = true;
        // Without dates an order of 0 already means the groups match. With dates, equal keys do
        // not settle it, since the source period may still lie before the destination's.
        if (order > 0 || dates) {
            if (dates) {
                const DateValue& start = d.Start(K);
                // Bounds are inclusive and a missing bound does not limit. They are tested on the
                // start of the first destination group, and the outcome holds for the whole
                // destination run.
                inBounds = (request.lowerBound.IsMissing() || !start.IsBefore(request.lowerBound)) &&
                           (request.upperBound.IsMissing() || !start.IsAfter(request.upperBound));
            }
            // Source groups that come before the destination group.
            int sourceOrder = 0;
            for (; j < sourceCount; ++j) {
                if (!s.GroupStart(j)) continue;
                M = s.Obs(j);
                sourceOrder = CompareKeyRows(k, src.keys, M, dst.keys, K);
                if (sourceOrder > 0) break;
                if (sourceOrder == 0) {
                    if (!dates) break;
                    const DateValue& date = endFlag ? s.Start(M) : s.End(M);
                    if (!date.IsBefore(d.Start(K))) break;
                }
            }
            if (j >= sourceCount) break;
            // The source has moved past these destination keys. Nothing is written here; the next
            // pass finds the destination group behind the source group and fills it.
            if (sourceOrder != 0) continue;
        }

        // The groups match; clip the periods to their overlap.
        M = s.Obs(j);
        DateValue destinationEnd, sourceEnd;
        if (dates) {
            destinationEnd = d.End(K);
            const DateValue sourceStartM = s.Start(M);
            sourceEnd = s.End(M);
            const DateValue destinationStart = d.Start(K);
            // When the two periods overlap only in part, the one that starts later and ends later
            // is cut at the other's end. For a source week of 1 to 7 and a destination week of 4
            // to 10, the destination end becomes 7, so the source week starting on 8 stays out of
            // the run.
            if (destinationStart.IsAfter(sourceStartM) && destinationEnd.IsAfter(sourceEnd)) destinationEnd = sourceEnd;
            if (sourceStartM.IsAfter(destinationStart) && sourceEnd.IsAfter(destinationEnd)) sourceEnd = destinationEnd;
        }
        // The source run.
        const int runStart = j;
        // With dates one run can take in several source groups: a quarter collects the groups of
        // January, February and March.
        while (j < sourceCount) {
            const int obs = s.Obs(j);
            if (!keysEqual(K, obs)) break;
            if (dates && s.Start(obs).IsAfter(destinationEnd)) break;
            j = s.GroupEnd(j);
        }
        const int runLength = j - runStart;
        // A source period that starts after the destination's end gives an empty run. The
        // destination cursor has not moved, and the next pass fills that group because it now lies
        // before the source group.
        if (runLength == 0) continue;
        // The destination run.
        const int L = s.Obs(j - 1);
        const int destinationRunStart = i;
        // Several destination groups can share one value, as the three months inside a source
        // quarter do. The limit is the clipped end of the run's first source group.
        while (i < destinationCount) {
            const int obs = d.Obs(i);
            if (CompareKeyRows(k, dst.keys, obs, src.keys, L) != 0) break;
            if (dates && d.Start(obs).IsAfter(sourceEnd)) break;
            i = d.GroupEnd(i);
        }
        *matched |= 1;
        // All observations of the run have equal keys, so testing the last one for missing keys
        // answers for the whole run.
        const bool noValue = !inBounds || (!request.naCategory && KeyRowHasMissing(k, src.keys, L));

        // Without an index, positions are observation numbers and the run is contiguous in the
        // value array, so the direct forms can start at runStart.
        const int* positions = sourceIndex ? sourceIndex->Observations() + runStart : nullptr;
        if (!textSource) {
            double value = NA;
            if (!noValue) {
                value = positions ? ContractIndexedNumbers(request.sourceValues.values, positions, runLength,
                                                           request.method, request.propagateNA,
                                                           request.probability, scratch.data())
                                  : ContractNumbers(request.sourceValues.values + runStart, runLength, request.method,
                                                    request.propagateNA, request.probability, scratch.data());
                if (ErrorPending()) {
                    // The group is left missing and the others still
                    // match; the first error is raised at the end.
                    contractionError.Capture();
                    value = NA;
                }
            }
            for (int p = destinationRunStart; p < i; ++p) writer.WriteNumber(d.Obs(p), value);
        } else {
            int count = 0;
            const char* text = "";
            if (!noValue) {
                text = positions ? ContractIndexedTexts(request.sourceValues.texts, request.sourceValues.width,
                                                        positions, runLength, request.method, false, &count)
                                 : ContractTexts(request.sourceValues.texts +
                                                     static_cast<ptrdiff_t>(runStart) * request.sourceValues.width,
                                                 request.sourceValues.width, runLength, request.method, false, &count);
                if (ErrorPending()) {
                    contractionError.Capture();
                    text = "";
                    count = 0;
                }
            }
            for (int p = destinationRunStart; p < i; ++p) {
                // A count from a text source goes to a numeric destination as a number. Every
                // other result here is written as text, so those methods need a text destination.
                if (countMethod && !writer.TextDestination()) writer.WriteNumber(d.Obs(p), count);
                else writer.WriteText(d.Obs(p), text);
            }
        }
    }
    // The source is used up, and what remains of the destination has no match.
    for (; i < destinationCount; ++i) writer.Fill(d.Obs(i));
    // The function still returns true after this raise, so a caller learns of a failed contraction
    // from the pending error and not from the result.
    contractionError.Raise();
    return true;
}

namespace {

// The start and end of every period of a page.
void PeriodDates(const FrequencyPage& page, std::vector<DateValue>& starts, std::vector<DateValue>& ends) {
    starts.resize(static_cast<size_t>(page.count));
    ends.resize(static_cast<size_t>(page.count));
    for (int i = 0; i < page.count; ++i) {
        starts[static_cast<size_t>(i)] = page.calendar->IndexToDate(i, false);
        ends[static_cast<size_t>(i)] = page.calendar->IndexToDate(i, true);
    }
}

// The period that holds date, one earlier when the date falls in a gap
// between periods (a weekend of a five-day calendar).
long long PeriodHolding(const DateCalendar& calendar, const DateValue& date) {
    bool gap = false;
    long long index = calendar.DateToIndex(date, false, &gap);
    // The index is stepped back only when its period starts after the date; in a gap the
    // calendar's answer may already be the earlier period.
    if (gap && calendar.IndexToDate(index, false).IsAfter(date)) --index;
    return index;
}

}  // namespace

bool MatchByDate(RealVector& destination, const FrequencyPage& destinationPage, const FrequencyPage& sourcePage,
                 const RealVector& source, const char* sourceName, int method, bool propagateNA,
                 double probability, int highMethod, bool keep, int* matched) {
    if (ErrorPending()) return false;
    *matched = 0;
    const int sourceUnit = sourcePage.calendar->unit;
    const int destinationUnit = destinationPage.calendar->unit;
    // A business-day destination with a daily source is matched by date in spite of its higher
    // unit. On the interpolation path matched stays 0.
    if (destinationUnit > sourceUnit && !(destinationUnit == kUnitBusinessDay && sourceUnit == kUnitDay))
        return InterpolateToHigherFrequency(destination, destinationPage, sourcePage, source, false, sourceName,
                                            highMethod, keep);

    MatchRequest request;
    // With NA propagation, a destination period that the source page covers only in part must come
    // out missing, and the bounds shut out such periods at both ends. Equal units need no bounds.
    if (propagateNA && sourceUnit != destinationUnit && sourcePage.count > 0) {
        const DateCalendar& to = *destinationPage.calendar;
        const DateCalendar& from = *sourcePage.calendar;
        const DateValue first = from.IndexToDate(0, false);
        const DateValue periodStart = to.IndexToDate(to.DateToIndex(first, false), false);
        const DateValue sourceStart = from.IndexToDate(from.DateToIndex(periodStart, false), false);
        // A monthly source starting in February has its first quarter begin on 1 January, in a
        // source month before the page. The lower bound becomes 1 April, and the first quarter
        // gets NA.
        if (sourceStart.IsBefore(first)) request.lowerBound = to.IndexToDate(to.DateToIndex(first, false) + 1, false);
        const DateValue last = from.IndexToDate(sourcePage.count - 1, true);
        const long long destinationPeriod = PeriodHolding(to, last);
        const DateValue periodEnd = to.IndexToDate(destinationPeriod, true);
        const DateValue sourceEnd = from.IndexToDate(PeriodHolding(from, periodEnd), true);
        // A monthly source ending in November leaves December of the fourth quarter uncovered. The
        // upper bound becomes 30 September, and the quarter starting on 1 October falls outside
        // it.
        if (sourceEnd.IsAfter(last)) request.upperBound = to.IndexToDate(destinationPeriod - 1, true);
    }
    std::vector<DateValue> sourceStarts, sourceEnds, destinationStarts, destinationEnds;
    PeriodDates(sourcePage, sourceStarts, sourceEnds);
    PeriodDates(destinationPage, destinationStarts, destinationEnds);
    // The walk reads and writes plain arrays by page position, so each vector must be at least as
    // long as its page. Copying the source first also lets source and destination be the same
    // vector.
    std::vector<double> sourceCopy(static_cast<size_t>(source.length));
    for (int i = 0; i < source.length; ++i) sourceCopy[static_cast<size_t>(i)] = source[i];
    std::vector<double> destinationCopy(static_cast<size_t>(destination.length));
    // Starting from the old values is what makes keep work, and elements beyond the page come back
    // unchanged.
    for (int i = 0; i < destination.length; ++i) destinationCopy[static_cast<size_t>(i)] = destination[i];

    request.source.count = sourcePage.count;
    request.source.starts = sourceStarts.data();
    request.source.ends = sourceEnds.data();
    request.source.byPageDates = true;
    request.source.dateUnit = sourceUnit;
    request.destination.count = destinationPage.count;
    request.destination.starts = destinationStarts.data();
    request.destination.ends = destinationEnds.data();
    request.destination.byPageDates = true;
    request.destination.dateUnit = destinationUnit;
    request.sourceValues.values = sourceCopy.data();
    request.destinationValues.values = destinationCopy.data();
    request.method = method;
    request.propagateNA = propagateNA;
    request.probability = probability;
    request.keep = keep;
    const bool ok = MatchByKeys(request, matched);
    // The copy back also runs after a failure. MatchByKeys returns false only before its first
    // write, so the old values are then restored as they were.
    for (int i = 0; i < destination.length; ++i) destination[i] = destinationCopy[static_cast<size_t>(i)];
    return ok;
}
