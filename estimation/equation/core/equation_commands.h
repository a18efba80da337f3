// The estimation commands (LS, TSLS): an untitled equation is made,
// estimated over the current page's sample and its output shown; and the
// declaration of named equations (EQUATION EQ1.LS Y C X).
#pragma once

class CommandProcessor;
class Equation;

// LS(options) Y C X ... and TSLS(options) Y C X @ Z ...: errors pending on
// failure (37 without a specification, 461 for methods not built yet).
void EstimateEquationCommand(CommandProcessor& processor);

// The equation's output table as a command's output (ShowCommandOutput of
// the output commands: OUTPUT's file, else the front end, which shows it in
// the equation's window or writes it out). True when the equation's window
// now holds the equation.
bool ShowEquationOutput(Equation& equation);

// EQUATION NAME[.METHOD(options) specification] through the declaration
// command's hook.
void RegisterEquationDeclaration();
