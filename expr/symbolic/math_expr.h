// The symbolic-mathematics library: symbol tables and expression trees
// behind opaque handles. Formula text is parsed into a tree, differentiated,
// reduced to linear coefficients, simplified, classified by priority
// (symbolic_codes.h) and written back as formula text.
//
// Ownership: every handle that a create, derivative, clone or set operation
// returns belongs to the caller, who destroys it once; a destroyed handle is
// refused by every call afterwards (null, 0 or an error answer), even when
// its storage has been given to a new handle. A child handle
// (mathexpr_first_child) belongs to its vector and lives as long as it does;
// destroying a child does nothing. Nothing here touches the current error,
// except that an error pending when a text is parsed is put back unchanged.
#pragma once

#include <string>

typedef struct MathSymTableHandle* mathsymtable;
typedef struct MathExprHandle* mathexpr;

// The classifier a symbol table asks about names it was not told about:
// the symbol class of the upper-cased name (symbolic_codes.h).
using MathClassifier = int (*)(const char* name);

// --- symbol tables ---------------------------------------------------------------------
// option is kept for the callers' sake; the classifier may be null (every
// unknown name is then a series).
mathsymtable mathsymtable_create(MathClassifier classifier, int option);
// Declares a name (upper-cased) with its class; later declarations win.
int mathsymtable_add(mathsymtable table, const char* name, int symbolClass);
int mathsymtable_add_ex(mathsymtable table, const char* name, int symbolClass, int flags);
void mathsymtable_destroy(mathsymtable table);

// --- expressions ------------------------------------------------------------------------
// A new expression from formula text, or a brace list "{a, b}" as a vector.
// Never null for a live table: a malformed text gives an expression for
// which mathexpr_is_error is non-zero.
mathexpr mathexpr_create(mathsymtable table, const char* text);
// mode kMathParseImplicit: a top-level "=" makes an equation.
mathexpr mathexpr_create_ex(mathsymtable table, const char* text, int mode);
void mathexpr_destroy(mathexpr expression);
// Non-zero for an error expression (or a dead handle): the error code of the
// failed parse (12 too complex, 14 syntax, 23 parenthesis, 863 arguments ...).
int mathexpr_is_error(mathexpr expression);
// "a = b" becomes a - (b) in place; other expressions stay as they are.
int mathexpr_make_implicit(mathexpr expression);
// Node count, class word (priority class and kMathClass bits; -1 for an
// error) and flags word (kMathFlag bits). 0 for a dead handle.
int mathexpr_get_attributes(mathexpr expression, int* size, int* classWord, int* flags);
// The vector of partial derivatives with respect to the symbols of a vector
// (or of one symbol), one child per variable in order. An element of the
// variables that is no symbol gives an error expression.
mathexpr mathexpr_deriv(mathexpr expression, mathexpr variables);
// The children of a vector: the first (null when none or no vector), then
// the next after child, null after the last.
mathexpr mathexpr_first_child(mathexpr vector);
void mathexpr_next_child(mathexpr* child);
int mathexpr_child_count(mathexpr vector);
// Linear coefficients: the derivatives, which for a linear expression read
// none of the variables. mathexpr_is_linear is 1 when that holds for every
// variable and every derivative was formed.
mathexpr mathexpr_lincoefs(mathexpr expression, mathexpr variables);
int mathexpr_is_linear(mathexpr expression, mathexpr variables);
// A new expression in which every symbol of the variables (a vector of
// symbols, or one symbol) reads as the number value, simplified: with 0,
// the part of a linear expression that none of the variables multiplies.
// Null for a dead handle; an error expression when a variable is no symbol.
mathexpr mathexpr_substitute_number(mathexpr expression, mathexpr variables, double value);
// Mode kMathSimplify simplifies in place; 1, or 0 for another mode or a dead
// handle.
int mathexpr_evaluate(mathexpr expression, int mode);
int mathexpr_get_priority(mathexpr expression);
// A number (NA included); a number that is not NA; its value.
int mathexpr_is_numeric(mathexpr expression);
int mathexpr_is_number(mathexpr expression);
double mathexpr_as_number(mathexpr expression);
// Priority class constant.
int mathexpr_is_constant(mathexpr expression);
int mathexpr_is_symbol(mathexpr expression);
// Writes the text and its terminating NUL into the buffer when size bytes
// hold them, and returns the bytes the text needs with its NUL either way:
// a caller whose buffer was too small grows it to that size and asks again.
// Nothing is written beyond size. 0 for a dead handle.
int mathexpr_as_text(mathexpr expression, char* buffer, int size);
// A copy of the expression.
mathexpr mathexpr_clone(mathexpr expression);
// The symbols of an expression as a vector, in order of first use; the
// vector without repeated elements; the vector sorted by text.
mathexpr mathexpr_symlist(mathexpr expression);
mathexpr mathexpr_distinct(mathexpr vector);
mathexpr mathexpr_sort(mathexpr vector);
// Set operations on vectors (a single expression counts as a vector of
// one), elements told apart by their text: the elements of a followed by
// those of b; those of a that b has too; those of a that b lacks. Each
// keeps a's order (then b's) and its repetitions. Null for a dead handle.
mathexpr mathexpr_join(mathexpr a, mathexpr b);
mathexpr mathexpr_intersection(mathexpr a, mathexpr b);
mathexpr mathexpr_complement(mathexpr a, mathexpr b);
// The target (an owned expression, not a child) takes a copy of the
// source's tree; the source stays the caller's. 1, or 0 when either handle
// is dead or the target is a child.
int mathexpr_assign(mathexpr target, mathexpr source);
// The operands of the expression's top node as a new vector, written so
// that they combine back into it: a sum's terms (a subtracted one
// negated), a product's factors (a divisor as its reciprocal), a power's
// base and exponent, a function's arguments, a vector's elements; a vector
// of none for a number or symbol. Null for a dead handle.
mathexpr mathexpr_get_children(mathexpr expression);
// The index range that element index (from 0) of a vector (index 0: the
// expression itself when it is no vector) stands for: an integer n is the
// range n to n, a vector of two integers {first, last} the range between
// them. 1 with *first and *last set, else 0 with both left alone.
int mathexpr_irange1d(mathexpr expression, int index, int* first, int* last);

// The text of an expression by the two-call protocol of mathexpr_as_text;
// false for a dead handle.
bool MathExprTextOf(mathexpr expression, std::string& out);
// The number of live expressions and symbol tables (for leak checks).
int MathExprLiveHandles();
