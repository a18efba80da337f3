// The records of the RLS and confidence-ellipse views' dialogs, run through
// the dialog host: the recursive estimation dialog ("EQ_TEST_RLS") and the
// ellipse dialog ("EQ_CONFIDENCE_ELLIPSE"), each over a record of the call
// that OK writes back. Without the window kit the views take only what was
// typed (RLS without its letter is then error 80, as in a program).
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

// The recursive estimation dialog's record: one radio per graph, the save
// check box and the coefficients to graph (blank-separated).
struct RLSOptions : DialogRecord {
    int residuals = 0;
    int cusum = 0;
    int cusumSquares = 0;
    int oneStep = 0;
    int nStep = 0;
    int coefficients = 0;
    int save = 0;
    std::string coefficientList;  // at most 1024 characters
};

// The ellipse dialog's buffer: the expressions, the levels as text and the
// radios of the individual intervals.
struct EllipseDialogBuffer : DialogRecord {
    std::string expressions;  // at most 3600 characters
    std::string levels;       // at most 256 characters
    int noPlot = 0;
    int line = 1;
    int shade = 0;
};
