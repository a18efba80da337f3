// The tables by which an equation reaches what its method families, tests,
// views and forecasts serve, so that the equation object names none of
// them: a builder per view code and a runner per procedure code of
// equation_views.def, an estimator per coarse and a set-up per fine method
// code of method_codes.def. The sub-folder that serves an entry fills it,
// once, when the library starts (StartEquation); an empty entry is a code
// that nothing serves.
#pragma once

#include <string>

#include "estimation/equation/core/method_codes.h"

class EqHandler;
class Equation;
class Table;
class viewObject;
struct OptionList;

// Builds the view of a code as the window asks for it (Equation::MakeView),
// with no arguments: the view (owned by the caller), or null with the error
// pending, or null for a procedure run for what it makes.
using EquationViewBuilder = viewObject* (*)(Equation& equation, int viewCode);
// Runs a view or procedure typed with its options and argument text
// (Equation::RunProc and the views that read options): the view to show,
// or null as the builder gives it; *code may change to the view the window
// shows after it.
using EquationProcRunner = viewObject* (*)(Equation& equation, int* code, const OptionList& options,
                                           const std::string& arguments);
// Estimates one run by a coarse method, the specification read by the
// handler; the results go to the equation, errors stay pending.
using EquationEstimator = void (*)(EqHandler& handler);
// Prepares an estimation by a fine method before the specification is set
// (a stepwise search chooses the regressors): the specification to estimate
// and the options to keep; false with the error pending.
using EquationSetup = bool (*)(Equation& equation, const std::string& text, const std::string& sampleText,
                               EquationOptions& options, std::string& specification);

// The upper bound (exclusive) of the view and procedure codes and of the
// method codes the tables hold.
constexpr int kEquationCodeLimit = 300;
constexpr int kEquationMethodLimit = 64;

// Each fills one entry, replacing what it held; the code must be below its
// limit.
void RegisterEquationView(int viewCode, EquationViewBuilder build);
void RegisterEquationProc(int code, EquationProcRunner run);
void RegisterEquationEstimator(int coarseMethod, EquationEstimator estimate);
void RegisterEquationSetup(int fineMethod, EquationSetup setup);

// The entry of a code, null when nothing serves it (or the code is out of
// range).
EquationViewBuilder FindEquationView(int viewCode);
EquationProcRunner FindEquationProc(int code);
EquationEstimator FindEquationEstimator(int coarseMethod);
EquationSetup FindEquationSetup(int fineMethod);

// The estimation output of the equation (the builder of the results view):
// a new table the caller owns, or null with the error pending.
Table* MakeEquationOutput(Equation& equation);
