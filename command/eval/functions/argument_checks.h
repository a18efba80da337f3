// The argument readers and kind checks shared by the function bodies: the
// number and text of a value, and the type-mismatch messages.
#pragma once

#include "command/eval/functions/function_values.h"

class nobject;
class nvMatrix;
struct SampleSelection;

// The operand-type message: subject the type name of A capitalised (with
// name A behind it), detail the type name of B in lower case (with name B),
// the code by operator: '+' 170, '-' 171 (A and B exchanged), '*' and 1300
// 172, '/' 173, '=' 174, '^' 115, 269 to 276 217, 604 151, '(' 247 ("sent
// to function which operates on a"), ')' 601 ("sent to a function which is
// expecting a"). A negative type B gives no detail; other operators report
// nothing.
void ReportTypeMismatch(int op, int typeA, int typeB, const char* nameA, const char* nameB);

// "MATRIX" as "Matrix"; "" for codes without a type name.
vstring CapitalisedTypeName(int type);

// The wrong-argument form: when the value's type differs from `expected`,
// the ')' mismatch with the value's type and `shown` (its name in double
// quotes as subject, none for texts); 1 when it matched.
int RequireType(const FunctionValue& value, int expected, int shown);

// The ')' mismatch for a value whose type is merely too low.
void ReportWrongArgument(const FunctionValue& value, int shown);

// The '(' mismatch of a value with a function's type: names only for the
// object types above 11, as the matrix functions report it.
void ReportOperandType(const FunctionValue& value, int functionType);

// The number of a value: a number, a Scalar's value, a numeric text; any
// other text error 193, any other object 193 with its name, nothing error
// 200. Errors give NA.
double ToNumber(const FunctionValue& value);
// Argument i as a number, `fallback` when absent.
double NumberArgument(const FunctionArguments& args, int i, double fallback);
// Argument i cut to an integer (toward zero), `fallback` when absent or NA.
int IntegerArgument(const FunctionArguments& args, int i, int fallback);

// The text of a value: a text gives itself; another object error 283 with
// its name as subject ("An unnamed object" without one); nothing 284.
// Errors give "".
vstring TextOf(const FunctionValue& value);

// The matrix-library object of a value (type 40 and above, or a Scalar's
// type 35 is not one), null otherwise.
nvMatrix* MatrixOf(const FunctionValue& value);

// A value is scalar-like when it is a number or a Scalar object.
bool IsScalarValue(const FunctionValue& value);

// A new copy of a vector, row vector, matrix, symmetric matrix or series for
// an element-wise function, owned by the caller; any other kind reports the
// '(' mismatch with the matrix type and gives null.
nvMatrix* CopyForElementwise(const FunctionValue& value);

// Makes a vector a row vector (toRow) or a column vector, its elements kept
// in order.
void TurnVector(nvMatrix& vector, bool toRow);

// The observations of a sample object (type 1) as the matrix objects read
// them; the page's current sample for null.
SampleSelection SampleSelectionOf(nobject* over);
