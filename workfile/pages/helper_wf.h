// HelperWF, the short-lived page that data from outside the current page
// are built in (a database record, a single-object file, an old ".DB" text
// file): it has its own calendar, belongs to no workbook and has no window.
// While it is filled it is the current page, so that the objects read
// attach to it; afterwards the objects are added to the real page (with
// frequency conversion where the calendars differ) and the helper goes.
#pragma once

#include <string>

#include "data/dates/date_value.h"
#include "workfile/pages/workfile.h"

class DatabaseRecordStore;

class HelperWF : public workfile {
public:
    // A page of the frequency over count observations from the date; a
    // frequency of none (a stored object that carries no range, such as a
    // matrix) gives an undated page of one observation. Valid() is false
    // with the error pending when the range cannot be made.
    HelperWF(int frequencyCode, const DateValue& first, int observationCount);
    // A page of the frequency from the first to the last date text.
    HelperWF(int frequencyCode, const char* startText, const char* endText);
    bool Valid() const { return valid_; }

    // Given by the caller that adds the objects to the page (the conversion
    // code of a fetch, the source database).
    int optionValue = 0;
    std::string sourceText;

private:
    bool valid_ = false;
};

// Whether the page is a helper page.
bool IsHelperPage(const workfile* page);

// The object of a stored record read into a new helper page over the
// record's own range (the previous current page current again); null with
// the error: 182 naming the record when the store has none, 491 naming the
// record for bytes that are no stored object.
HelperWF* LoadRecordAsHelper(DatabaseRecordStore* store, const std::string& recordName);
// The object of a single-object file (the workfile layout, one page holding
// one object) read into a new helper page; null with the error (491 with the
// path for a file that is no workfile-format file).
HelperWF* LoadObjectFileAsHelper(const std::string& path);
// The first object of the helper that is no fixed object of the page (C,
// RESID and the constant's hidden series), or null.
nobject* HelperObject(HelperWF* helper);
