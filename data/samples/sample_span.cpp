// Span and section samples: a sample's included observations re-expressed
// as a sample of their own (without a page) whose observations are the
// periods from the earliest to the latest included date, and a copy
// narrowed to one cross-section.
#include <cstring>
#include <vector>

#include "core/text/current_error.h"
#include "data/samples/sample.h"

namespace {

// Copies bytes of a cross-section into the span wherever the span's period
// start equals the observation's: p walks the section's observations.
void MatchDates(const sample& source, int from, int to, sample& span) {
    // Both sides must be in ascending date order, and each observation date must be a period start
    // of the span, because p waits until its date comes up. With span years 2000 to 2003 and
    // observations in 2000, 2002 and 2003, p advances at i = 0, 2 and 3, and 2001 is left
    // untouched.
    unsigned char* target = span.Mask();
    int p = from;
    for (int i = 0; i < span.count && p <= to; ++i) {
        if (span.GetPeriodStart(i).Equals(source.GetPeriodStart(p))) {
            target[i] = source.Mask()[p];
            ++p;
        }
    }
}

}  // namespace

vsample* sample::CopySpan(int section, bool allSections) const {
    return ReduceToRange(MakeSpanSample(section, allSections));
}

// A negative section takes the whole sample and overrides allSections; otherwise the span covers
// all sections or the one given. The caller owns the result.
sample* sample::MakeSpanSample(int section, bool allSections) const {
    const SampleStructure& structure = *structure_;
    bool identifiers = structure.HasIdentifiers();
    int sections = structure.CrossSectionCount();
    int spanFrequency = frequency;
    DateValue start;
    long long spanCount = 0;
    bool copyBytes = false;
    // The cross-sections whose dates are matched, as observation bounds.
    struct Bounds {
        int from, to;
    };
    std::vector<Bounds> matched;

    if (section < 0) {
        spanCount = static_cast<long long>(last) - first + 1;
        // Several sections share no single run of dates, so their observations are taken by
        // position in an undated span: first 4 and last 9 give 6 periods.
        if (identifiers && sections > 1) {
            spanFrequency = kFrequencyUndated;
            start = DateValue(-1, first + 1);
            copyBytes = true;
        } else {
            start = GetPeriodStart(first);
            // Identifier dates may skip periods, so the length is counted on the calendar and the
            // bytes are matched by date instead of copied in a block.
            if (identifiers) {
                int a, b;
                if (GetBounds(0, &a, &b)) {
                    matched.push_back({a, b});
                    spanCount = calendar.DateToIndex(GetPeriodStart(b), false) -
                                calendar.DateToIndex(start, false) + 1;
                }
            } else {
                copyBytes = true;
            }
        }
    } else if (allSections) {
        DateValue end;
        for (int s = 0; s < sections; ++s) {
            int a, b;
            // A section whose first bound is not included neither widens the span nor takes part
            // in the matching. Annual sections 1990 to 2000 and 1985 to 1995 give 1985 to 2000, 16
            // periods.
            if (!GetBounds(s, &a, &b) || a > b || !mask_[a]) continue;
            DateValue from = GetPeriodStart(a), to = GetPeriodStart(b);
            if (start.IsMissing() || from.IsBefore(start)) start = from;
            if (end.IsMissing() || to.IsAfter(end)) end = to;
            matched.push_back({a, b});
        }
        if (matched.empty()) start = end = GetPeriodStart(0);
        spanCount = calendar.DateToIndex(end, false) - calendar.DateToIndex(start, false) + 1;
    } else {
        int a = 0, b = 0;
        if (!GetBounds(section, &a, &b)) a = b = 0;
        start = GetPeriodStart(a);
        spanCount = calendar.DateToIndex(GetPeriodStart(b), false) - calendar.DateToIndex(start, false) + 1;
        matched.push_back({a, b});
    }
    if (spanCount < 0) spanCount = 0;

    sample* span = new sample(nullptr, spanFrequency, start, static_cast<int>(spanCount));
    // The error is set aside while the failed span is replaced, then raised again, so the caller
    // receives both a sample to release and the error.
    if (ErrorPending()) {
        DeferredError failure;
        failure.Capture();
        ClearError();
        delete span;
        span = new sample(nullptr, 1, static_cast<const basedate*>(this));
        failure.Raise();
        return span;
    }
    if (copyBytes) {
        if (span->count > 0) std::memcpy(span->mask_, mask_ + first, static_cast<size_t>(span->count));
    } else {
        // Clearing comes first because MatchDates writes only the periods it finds.
        span->SetNone(0);
        for (const Bounds& bounds : matched) MatchDates(*this, bounds.from, bounds.to, *span);
    }
    span->UpdateBounds();
    // The bounds are stretched over the whole span so that excluded ends remain part of it, and
    // each end moved adds a gap: bytes 0 1 1 0 go from bounds 1 and 2 to 0 and 3, with two more
    // gaps.
    if (span->count > 0) {
        if (span->first > 0) {
            span->first = 0;
            ++span->gaps;
        }
        if (span->last < span->count - 1) {
            span->last = span->count - 1;
            ++span->gaps;
        }
    }
    return span;
}

// The copy keeps the full observation count and only loses inclusions outside the section. When
// the section has no bounds, a stays -1 and every byte is cleared; a negative section or a page
// with one section gives a plain copy. The caller owns it.
sample* sample::MakeSectionSample(int section) const {
    sample* copy = new sample(*this);
    if (structure_->HasIdentifiers() && structure_->CrossSectionCount() > 1 && section >= 0) {
        int a = -1, b = -1;
        if (!GetBounds(section, &a, &b)) a = b = -1;
        for (int i = 0; i < count; ++i)
            if (i < a || i > b || a < 0) copy->mask_[i] = 0;
        copy->UpdateBounds();
    }
    return copy;
}
