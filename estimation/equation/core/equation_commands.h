// The estimation commands (LS, TSLS): an untitled equation is made,
// estimated over the current page's sample and its output printed; and the
// declaration of named equations (EQUATION EQ1.LS Y C X).
#pragma once

class CommandProcessor;
class Equation;
class Table;

// LS(options) Y C X ... and TSLS(options) Y C X @ Z ...: errors pending on
// failure (37 without a specification, 461 for methods not built yet).
void EstimateEquationCommand(CommandProcessor& processor);

// The equation's output table, to the redirected file when one is active,
// else to standard output: the window the table would open in has no
// screen to show it.
void PrintEquationOutput(const Equation& equation);
// A view's table the same way.
void PrintTableText(Table& table);

// The untitled equation of the last successful estimation command; null
// before the first. It lives until the next one replaces it.
Equation* LastUntitledEquation();
// Hands the untitled equation over to the caller (a window that shows it);
// null when there is none. LastUntitledEquation is null afterwards.
Equation* ReleaseLastUntitledEquation();

// EQUATION NAME[.METHOD(options) specification] through the declaration
// command's hook.
void RegisterEquationDeclaration();
