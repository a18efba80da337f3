// Helpers of the spreadsheet views' editing: shifting a series' values for
// an insert or delete of observations, and whether a series takes typed
// values.
#pragma once

class series;

// Insert (deleting false) of n at observation start: the values from start
// on move n places later, the last n of the page are lost and start to
// start + n - 1 become missing. Delete: the values after start + n - 1 move
// up by n and the last n become missing. Reversed (a display sorted by
// observation descending): later and earlier swap. Missing is NA, or an
// empty text for alpha series. The series is marked modified.
void ShiftObservations(series& shown, int start, int n, bool deleting, bool reversed);
// A formula series computes its values: it takes none typed.
bool SeriesTakesValues(series& shown);
