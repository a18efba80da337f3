// How a formula's code reads its series slots, for callers that must know
// whether a pass of several formulas reads what the same pass writes.
#pragma once

#include <vector>

class RPNequation;

enum class SlotReadKind {
    kNone,         // the slot is not read (an assignment's own target)
    kAtLag,        // read at the slot's own lag
    kByReference,  // handed to a function (dynamic lag, element, text) that may read any observation
};

// One entry per series slot of the equation; a slot read both ways is
// kByReference.
std::vector<SlotReadKind> SeriesSlotReads(const RPNequation& equation);

// Whether two evaluations of one observation with the same inputs may give
// different values: random draws or the clock.
bool CodeIsVolatile(const RPNequation& equation);
