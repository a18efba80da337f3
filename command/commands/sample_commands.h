// The sample, generate and formula commands, and the transfers between
// matrices and series.
#pragma once

// Puts their implementations into the command processor's slots.
void RegisterSampleCommands();

class vstring;
class ObservationSample;
class sample;

// GENR's work: evaluates the assignment text over the page's current
// sample into its target (made when it does not exist). A math error of
// single observations stays pending as a warning.
void RunGenr(const vstring& assignment);
// The same over the given sample (the page's current sample when null).
void RunGenrOver(const vstring& assignment, const ObservationSample* over);
// The same over a sample object of the page, which must outlive the call.
void RunGenrOverSample(const vstring& assignment, const sample& over);
// The math errors (60 to 70) that leave a series computed.
bool IsMathWarning(int code);
