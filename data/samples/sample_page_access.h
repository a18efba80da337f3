// What samples and variable lists need of the page they live on beyond the
// core's page hook (core/objects/current_page.h, which also finds their
// objects by name): for samples, the page's structure in the types of the
// dates layer (its calendar, observation count, cross-sections and their
// dates), its current sample as a sample object, and the notice that it
// changed; for lists, the page's series resolver and placeholder series
// (data/lists/list_series_access.h calls them). The workfile page registers
// it at start-up, as it registers the core's hook; until then, and for
// every field it leaves empty, the answer is "no page": a sample then keeps
// a regular structure of its own calendar and count.
#pragma once

#include "data/dates/date_calendar.h"

class viewObject;
class nobject;
class sample;
class series;
class var_list;

// The structure of a page as samples read it. This base answers for a
// regular page (dated at one frequency, or undated, without identifiers):
// observation i is period i of the calendar. Pages with identifiers (panels,
// pages dated by an identifier series) derive from it and answer the
// cross-section and date questions from their identifiers.
class SampleStructure {
public:
    SampleStructure() = default;
    SampleStructure(int frequencyCode, const DateCalendar& pageCalendar, int observationCount)
        : frequency(frequencyCode), calendar(pageCalendar), count(observationCount) {}
    virtual ~SampleStructure() = default;
    // A copy of the same kind, owned by the caller.
    virtual SampleStructure* Clone() const { return new SampleStructure(*this); }

    // The page has an identifier structure (a panel or an indexed page).
    virtual bool HasIdentifiers() const { return false; }
    // One identifier dimension is a date: observations take their dates
    // from it rather than from the calendar.
    virtual bool HasDatedIdentifiers() const { return false; }
    // 1 without identifiers.
    virtual int CrossSectionCount() const { return 1; }
    // The first and last observation of a cross-section; section -1 and
    // every section of a page without identifiers give the whole page. False
    // for a section out of range, with 0 and count - 1 in the outputs.
    virtual bool GetCrossSectionRange(int section, int* firstObs, int* lastObs) const;
    // obs + offset lies in the page and in the same cross-section as obs.
    virtual bool IsSameCrossSection(long long obs, long long offset) const {
        long long target = obs + offset;
        return target >= 0 && target < count;
    }
    // The start of the period of observation index, or its last millisecond
    // with atEnd. Indices outside the page move on from its first or last
    // date by calendar periods.
    virtual DateValue GetObsDate(long long index, bool atEnd) const { return calendar.IndexToDate(index, atEnd); }
    // The earliest and latest first dates and the earliest and latest last
    // dates of the cross-sections (period starts); without cross-sections
    // the first two are the page's first date and the last two its last.
    virtual DateValue EarliestFirstDate() const { return GetObsDate(0, false); }
    virtual DateValue LatestFirstDate() const { return GetObsDate(0, false); }
    virtual DateValue EarliestLastDate() const { return GetObsDate(count - 1, false); }
    virtual DateValue LatestLastDate() const { return GetObsDate(count - 1, false); }
    // The dates of dated identifiers follow the page calendar (every date is
    // a period start of it).
    virtual bool DatesFollowCalendar() const { return true; }

    // A panel in the sense of the sample text: dated identifiers and a
    // cross-section count other than 1.
    bool IsDatedPanel() const { return HasDatedIdentifiers() && CrossSectionCount() != 1; }

    int frequency = kFrequencyUndated;
    DateCalendar calendar;
    int count = 0;
};

struct DataPageAccess {
    // The page's structure, made for the page on first need; it belongs to
    // the page. Null without a page.
    const SampleStructure* (*Structure)(viewObject* page) = nullptr;
    // The page's current sample; null when it has none.
    sample* (*CurrentSample)(viewObject* page) = nullptr;
    // Records that the page's current sample changed.
    void (*SampleChanged)(viewObject* page) = nullptr;

    // A series for a list item that is not a plain name (an expression such
    // as LOG(X), X+Y, SEX=1, or a page-qualified name), or null. kind 1
    // asks for a series of an undefined name only, 3 for an expression, 4
    // for one read with a context list; with report clear the resolver
    // leaves no error behind. The series belongs to its references (the
    // auto-delete bit is set).
    series* (*ResolveSeries)(const char* text, int kind, var_list* context, bool report) = nullptr;
    // The page's placeholder series and placeholder group, which stand in
    // for names that do not exist yet while a group is read back (made on
    // first use; null without a page).
    series* (*PlaceholderSeries)() = nullptr;
    var_list* (*PlaceholderGroup)() = nullptr;
};
// Replaces the whole registration; an empty struct means no page.
void RegisterDataPageAccess(const DataPageAccess& access);
const DataPageAccess& GetDataPageAccess();

// The calls through the hook, with their answers without a page.
const SampleStructure* PageStructureOf(viewObject* page);
sample* PageCurrentSample(viewObject* page);
// The page's sample object of that name, through the core's page hook.
sample* FindPageSample(viewObject* page, const char* name);
