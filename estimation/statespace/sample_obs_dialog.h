// One observation of the current page asked of the user ("SampleSingleObs")
// and read from its text: dates, numbers, @FIRST, @LAST, @FIRSTALL and
// @LASTALL with an optional offset.
#pragma once

#include <string>

// The label of page observation obs in the page's date format.
std::string PageObservationLabel(int obs);
// The observation the text names; error 41 "Illegal sample specification"
// (and -1) when it lies outside the page or does not read.
int ParseSampleObservation(const std::string& text);

// The observation dialog shown by the interface library over a text of at
// most 15 characters: 1 on OK (the text edited), 0 otherwise.
struct SampleObsDialogAccess {
    int (*AskObservation)(std::string& text) = nullptr;
};
void RegisterSampleObsDialogAccess(const SampleObsDialogAccess& access);
const SampleObsDialogAccess& GetSampleObsDialogAccess();

// The dialog over the label of obs; the chosen observation, or -1 on
// Cancel (no error) or with error 41 for a text that names none.
int AskSampleObservation(int obs);
