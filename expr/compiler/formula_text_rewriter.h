// The formula text rewriter: an equivalent formula text with every lag
// moved by a shift and chosen references replaced by what they stand for
// (formula series by their formulas, group elements by members, scalars
// and matrix, vector and coefficient elements by their values). It works on
// the text word by word with the scanner's word reader and never compiles.
#pragma once

#include <string>

#include "core/lists/object_list.h"

class vstring;

class FormulaTextRewriter {
public:
    // Rewrites input into output. shift is added to every lag. With
    // expandFormulas, series that have a defining formula are replaced by
    // that formula (in parentheses where the context needs them),
    // recursively; with a restriction list only the series in it are.
    // substituteObjectValues replaces scalars and matrix, symmetric matrix
    // and vector elements by their values, and together with
    // substituteCoefficients coefficient elements C(i) too; without it such
    // names stay as written. With unknownNamesAreSeries a name of no object
    // is treated as a series (it gets the shift); page-qualified names
    // ("::") always are. Lags inside whole-sample statistics (@MEAN ...) are
    // never shifted. Returns 1 when a formula series was expanded or a
    // group, matrix, vector or coefficient element was replaced (also when
    // the word reader failed: the output then holds the text built so far,
    // and the reader's error stays pending), else 0.
    static int Rewrite(const char* input, vstring& output, int shift, int expandFormulas, int substituteCoefficients,
                       int substituteObjectValues, int unknownNamesAreSeries, const PtrList<object>* restriction);

    // Appends value: "NA" when missing; a negative value folds its sign
    // into the sign before it ("A + " then -2 gives "A - 2", "A - " gives
    // "A + 2", and after "*-", "/-", "^-" or "(-" the minus goes); otherwise
    // the number in the general form with 15 significant digits.
    static void AppendNumber(std::string& built, double value);
    // Appends an expansion that replaces a reference: bare when it is a
    // single token (a word and its parenthesised group) or when the
    // reference stands alone in a sum ("W+Z" with Z = A+B gives "W+A+B"),
    // else in parentheses. next is the first character after the reference
    // in the input (blanks skipped), 0 at the end.
    static void AppendExpanded(char next, std::string& built, const std::string& expanded);
};
