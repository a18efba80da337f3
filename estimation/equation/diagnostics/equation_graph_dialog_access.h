// What the RLS and confidence-ellipse views need of the window kit above
// this library: the recursive estimation dialog and the ellipse dialog, each
// over a record of the call. The kit registers both at its start-up; without
// them the views take only what was typed (RLS without its letter is then
// error 80, as in a program).
#pragma once

#include <string>

class Equation;

// The recursive estimation dialog's record: one radio per graph, the save
// check box and the coefficients to graph (blank-separated).
struct RLSOptions {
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
struct EllipseDialogBuffer {
    std::string expressions;  // at most 3600 characters
    std::string levels;       // at most 256 characters
    int noPlot = 0;
    int line = 1;
    int shade = 0;
};

struct EquationGraphDialogAccess {
    // Each runs its dialog over the record: 1 when OK wrote it back, 0 on
    // Cancel.
    int (*RunRecursiveLS)(Equation& equation, RLSOptions& options) = nullptr;
    int (*RunConfidenceEllipse)(Equation& equation, EllipseDialogBuffer& buffer) = nullptr;
};
void RegisterEquationGraphDialogAccess(const EquationGraphDialogAccess& access);
const EquationGraphDialogAccess& GetEquationGraphDialogAccess();
