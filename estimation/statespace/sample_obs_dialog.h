// One observation of the current page asked of the user (through the
// observation dialog of the Wald test's hook) and read from its text:
// dates, numbers, @FIRST, @LAST, @FIRSTALL and @LASTALL with an offset.
#pragma once

#include <string>

// The label of page observation obs in the page's date format.
std::string PageObservationLabel(int obs);
// The observation the text names; error 41 "Illegal sample specification"
// (and -1) when it lies outside the page or does not read.
int ParseSampleObservation(const std::string& text);

// The observation dialog over the label of obs; the chosen observation,
// or -1 on Cancel (no error) or with error 41 for a text that names none.
int AskSampleObservation(int obs);
