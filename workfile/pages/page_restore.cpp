// A page rebuilt from a stored range: the calendar of the frequency placed
// at the first observation's date, the count, and the page's fixed objects.
#include <string>

#include "core/objects/object_filter.h"
#include "matrix/objects/matrix_objects.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/dates/date_value.h"
#include "data/samples/sample.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

// The arguments are checked before anything is allocated, so a refused range returns 0 with the
// page's members untouched. A count of 0 passes. Later steps are not undone: an error they raise
// shows up as the 0 returned at the end.
int workfile::InitPageAtDate(int frequencyCode, const DateValue& first, int observationCount) {
    if (ErrorPending()) return 0;
    const int unit = FrequencyToDateUnit(frequencyCode);
    if (frequencyCode == kFrequencyNone || unit == kUnitNone || observationCount < 0) {
        SetErrorWithChars(kErrorIllegalDate, "", "- a stored page range without a frequency");
        return 0;
    }
    if (observationCount > 15000000) {  // the largest page
        SetError(kErrorWorkfileTooLarge);
        return 0;
    }
    DateCalendar calendar;
    calendar.Init(unit, 1, 0);
    CurrentPageScope current(this);
    objects = new objectList(300, true);
    autoSeries = new objectList(20);
    vsample range;
    range.SetFromUnitAndDate(unit, first);
    range.frequency = frequencyCode;
    obsCount = observationCount;
    structure = new WFStructure(this, frequencyCode, range.calendar, obsCount);
    // The sample begins at the start of the period that holds first: with a monthly unit, 17 May
    // starts it at 1 May.
    pageSample = new sample(this, frequencyCode, calendar.ConvertDate(first, false, false), obsCount);
    MakeFixedObjects();
    displayFilter = new ObjectFilter;
    // The new page counts as changed even when a step above raised an error.
    changed = 1;
    return ErrorPending() ? 0 : 1;
}
