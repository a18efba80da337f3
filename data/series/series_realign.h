// What re-alignment to a changed page range shares between numeric and
// alphanumeric series.
#pragma once

class sample;

// The index, in the current page's new range, of the first observation of
// the old range (its date looked up in the page's calendar); 0 when the
// page has no calendar to ask.
int NewIndexOfOldFirst(const sample& oldRange);
