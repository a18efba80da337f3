// The statement evaluator: evaluates a statement's parse tree node by node.
// Leaves give numbers, texts and the objects and variables names stand
// for; operators combine scalars, matrix objects and texts; declarations
// and assignments create and change the objects of the current page.
#pragma once

#include <string>

#include "command/eval/eval_result.h"

class ParseNode;
class ProgramVariables;
class nobject;
class nvMatrix;

class StatementEvaluator {
public:
    // variables: where replacement names are substituted (may be null: no
    // substitution).
    explicit StatementEvaluator(ProgramVariables* variables) : variables_(variables) {}

    // The node's value; the empty result while an error is pending.
    EvalResult Evaluate(ParseNode& node);

    // Child access shared by the handlers (children numbered from 0). A
    // missing required child is error 214 "Required argument N missing".
    EvalResult EvaluateArgument(ParseNode& node, int index, bool required);
    double GetNumberArgument(ParseNode& node, int index, double fallback, bool required);

private:
    EvalResult EvaluateBinaryOperator(ParseNode& node);
    EvalResult EvaluateNegation(ParseNode& node);
    EvalResult EvaluateMember(ParseNode& node);
    EvalResult EvaluateFunction(ParseNode& node);

    // series_expressions.cpp: an argument of a series statistic that is an
    // expression over series, computed by the formula engine into an
    // unnamed series (owned). The empty result, and no error, when the
    // expression reads no series or the formula language cannot say it:
    // the caller then evaluates it as the statement's own arithmetic.
    static bool IsSeriesExpressionCandidate(const ParseNode& node);
    EvalResult EvaluateSeriesExpression(ParseNode& node);
    // Appends the formula text of the node; false when some part has no
    // formula form. *readsSeries is set when a series is read.
    bool WriteFormulaText(ParseNode& node, std::string* text, bool* readsSeries);

    // names_assignments.cpp
    EvalResult EvaluateStringLiteral(ParseNode& node);
    EvalResult EvaluateName(ParseNode& node);
    EvalResult CreateDeclaredObject(ParseNode& node, const vstring& name);
    // A page-qualified name (PAGE::NAME) or database reference: its series.
    EvalResult EvaluateQualifiedName(ParseNode& node, const vstring& name);
    EvalResult EvaluateElement(ParseNode& node);
    EvalResult EvaluateSizedDeclaration(ParseNode& node);
    EvalResult EvaluateAssignment(ParseNode& node);
    // A stored copy of the value table takes the target table's place and
    // name; the result is the copy (the target is gone), or the empty
    // result with the error set.
    EvalResult AssignTable(ParseNode& node, EvalResult target, const EvalResult& value);
    EvalResult EvaluateDisplay(ParseNode& node);

    // comparisons.cpp
    EvalResult EvaluateComparison(ParseNode& node);
    EvalResult EvaluateEquality(ParseNode& node);
    EvalResult EvaluateMissingTest(ParseNode& node, int arguments);
    EvalResult EvaluateConversion(ParseNode& node);

    ProgramVariables* variables_;
    // The object the last name leaf created, so that a declaration whose
    // sizes are refused takes it away again.
    nobject* created_ = nullptr;
};

// Shows "name" followed by what happened to it in the status line, when
// status text is on.
void ShowNameStatus(const char* name, const char* what);

// A number used as an index, size or offset: truncated toward zero and
// held to the range of int, so that a value past it stays past every
// object's limit (a cast would be undefined and could wrap into range).
// The caller handles NA first.
int TruncatedToInt(double x);

// 1 when the object may stand for a name declared with the code (1401
// coefficient vector, 1402 column vector, 1406 matrix, 1413 row vector,
// 1414 scalar, 1418 symmetric matrix, 1420 table; 261 and other codes take
// any object); else error 72 with the name and 0. Without an object, code
// 261 is error 6 and 0, any other code 1.
int CheckDeclaredType(int declarationCode, object* target, const char* name);

// A new unnamed object of a declaration code, rows first: 1401, 1402,
// 1406, 1413 and 1418 are matrix objects of that shape (a row vector takes
// the rows as its length, a symmetric matrix as its order) filled with 0,
// 1414 a scalar of 0. Null for other codes. The matrix constructors take
// the column count first; this is the one place that turns the order.
nobject* ConstructDeclaredObject(int declarationCode, int rows, int columns);
// Resizes a matrix object to rows by columns as its kind allows (a row
// vector to 1 by rows, a symmetric matrix to rows by rows), keeping its
// contents and filling new elements with 0; non-positive sizes are error
// 113. False with the error set.
bool ResizeDeclaredObject(nvMatrix& target, int rows, int columns);
