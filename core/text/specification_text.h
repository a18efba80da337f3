// Text operations on specifications: assignment signs, compound
// expressions, whole-word replacement, legal names, the coefficient C in
// regressor lists, brace lists, chained equalities, group names, the
// classification of a specification, PARAM statements and the filling of
// double blocks from lists of numbers.
//
// A double block is a block from the object allocator holding doubles; its
// size in bytes stands in the four bytes in front of its first element.
#pragma once

class command;
class vstring;

// 1-based position of the "=" that separates a target from an expression;
// 0 when the text is no assignment (Y = A B, X Y = 1, Y >= X, =X).
int FindAssignmentSign(const vstring& text);
// Encloses the text in parentheses when its top level joins terms with
// + - < = > AND OR (the first character never counts).
void ParenthesiseIfCompound(vstring& text);
// Replaces the first occurrence of name that stands as a whole word (word
// characters A-Z 0-9 _ $); false when there is none.
bool ReplaceWord(vstring& text, const char* name, const char* replacement);
// Turns the text into a legal object name: upper case, "NUM" before an
// integer, "_" before a leading digit, accents removed, other characters
// "_", at most 24 characters; a reserved name, or (unless noUniqueness) a
// name the current page already holds, becomes the page's free name.
void MakeLegalName(vstring& text, bool noUniqueness);
// The letter without its accent (Windows-1252); other bytes unchanged.
unsigned char RemoveAccent(unsigned char byte);
// Rebuilds a regressor list so that C stands once, as the n-th word (1-based)
// or last; every word followed by one blank.
void InsertCoefficientC(vstring& text, int n);
// Rebuilds the list without the word C, every word followed by one blank.
void RemoveCoefficientC(vstring& text);
// The command becomes the source without blanks, commas as blanks, and an
// enclosing pair of braces removed: {a, b, c} gives a b c.
void AssignBraceList(command& text, const vstring& source);
// The words of the command as {w1, w2, ...}; an empty text gives {}.
void ToBraceList(command& text);
// c(1)=c(2)=0,c(3)=1 gives c(1)=0,c(2)=0,c(3)=1. A temporary.
vstring& ExpandChainedAssignments(const vstring& text);
// Each word followed by a blank, a word naming a group of the current page
// replaced by the group's member list (words with "?" are never looked up).
// A temporary.
vstring& ExpandGroupNames(const vstring& text);
// Explicit formula (with an assignment sign): false with an internal error,
// since no formula compiler exists to classify it. List: linear 1, armaFlags bit 1 for AR or
// SAR terms, bit 2 for MA or SMA terms. False when an error is pending.
bool ClassifySpecification(const char* text, int* linear, int* armaFlags);
// Runs a PARAM statement: pairs of a coefficient (C(2), or an index of C)
// and a value. Errors: 88 for a bad index or value, 119 for an index outside
// the vector, 6 for a vector the page does not hold.
void ParseParamStatement(command& text);
// Fills the block from a list of numbers, or from a named object when the
// first word is no number. Errors 215, 216, 704 (after storing), and those of
// FillDoublesFromNamedObject.
void FillDoublesFromText(command& text, double* block, int exactCount);
// Fills the block from the scalar, matrix or vector the text names. Errors
// 215 (no name), 55 (several words), 227 (another type, or a scalar when
// exactCount is 1), 704 (a missing value).
void FillDoublesFromNamedObject(const vstring& text, double* block, int exactCount);
// Every element of the block becomes x.
void FillDoubles(double* block, double x);
// The number of doubles of a block.
int DoubleBlockLength(const double* block);
// The text of a symbolic expression as a temporary, through the expression
// layer's SymbolicText (the option is passed on); empty for a destroyed
// expression, and empty with error 9800 ("Symbolic expressions") while no
// expression layer has registered it.
vstring& MathExprText(const void* expression, int option);
