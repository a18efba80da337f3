// Value lists: a text of numbers, scalar expressions and names of scalars,
// vectors and matrices of the active page turned into one vector of values,
// as CLASSIFY's limits and other lists of points are typed.
#pragma once

#include "matrix/dense/dense_views.h"

// The items of text, blank-separated words read after upper-casing (a
// bracketed expression stays one word; a lone "@" or the end ends the
// list), into output, resized to their number: a matrix, vector, row
// vector, symmetric matrix or coefficient vector of the page gives every
// element, a matrix row by row (missing elements stay NA); any other word is
// evaluated as a scalar expression (a scalar's name gives its value). Order
// 0 keeps the list order, > 0 sorts ascending, < 0 descending.
//
// A word that is none of these, evaluates to NA, or names a series or a
// group, is error 713 "Illegal specification" with the detail context +
// ": 'WORD' is not a number, nor is it a matrix, vector, or scalar in the
// workfile", in place of the evaluator's error; output is then untouched.
// Nothing happens while an error is pending. False on an error.
bool ParseValueList(RealVector& output, const char* text, const char* context, int order);
