// The built-in function table of formulas: for each function opcode its
// signature (where the arguments come from and what the result is) and its
// body, with the elementary bodies that the interpreter shares with every
// other evaluator. The rows live in one file per family (elementary math,
// distributions, strings, windows and annuities); distribution and
// special-function bodies are the distributions library's own functions.
#pragma once

#include <cstdint>

#include "core/numbers/na.h"

class RPNequation;
class vstring;

// One cell of the evaluation stack: a number, a string taken from the
// formula string ring, or the index of a series slot (a reference pushed by
// OP_PUSH_SERIES_REF). The kind of each cell is fixed by its place in the
// code; the type check sees to it.
union FormulaCell {
    double number;
    vstring* text;
    int32_t slot;
};

// A numeric body takes its numeric arguments in source order and returns
// the value. Unless its row says otherwise the dispatch gives NA without
// calling it when any argument is NA, so bodies see numbers only.
using NumericBody = double (*)(const double* arguments);

// A general body takes its arguments as cells (arguments[0] is the first in
// source order) and writes its result into arguments[0]; a text result is a
// string of the ring (FormulaResultString). It gets the opcode, the equation
// and the observation for the functions that read data.
using GeneralBody = void (*)(FormulaCell* arguments, int32_t opcode, RPNequation* equation, int obs);

struct BuiltinFunction {
    int32_t opcode;
    // Result letter, "_", argument letters in source order: "d" a number,
    // "v" a text, "r" a series reference. "d_ddd" takes three numbers.
    const char* signature;
    NumericBody body;      // numeric bodies
    GeneralBody general;   // everything else (null when body is set)
    // 1 when the body itself decides what NA arguments give (@NAN, @ISNA,
    // the logical operators).
    bool takesNA = false;
};

// The entry of a function opcode; null when the opcode has no body in the
// table (loads, operators the interpreter runs itself, or a function that
// needs an object kind formulas cannot reference yet).
const BuiltinFunction* FindBuiltinFunction(int32_t opcode);

// Argument count and result kind of a signature ("d" or "v").
int SignatureArity(const char* signature);
inline char SignatureResult(const char* signature) { return signature[0]; }
inline char SignatureArgument(const char* signature, int i) { return signature[2 + i]; }

// The next string of the formula string ring, for a body's text result. It
// stays valid for the rest of the evaluation.
vstring& FormulaResultString();

// Elementary bodies with the formula rules: every value whose exponent bits
// are all set counts as NA and gives NA without an error; a domain error
// gives NA with its code (64 for LOG of x <= 0, 67 for SQR of x < 0, 60 when
// EXP overflows).
double FormulaLog(double x);
double FormulaExp(double x);
double FormulaSqrt(double x);
double FormulaPow(double a, double b);
// a / b: NA when b is NA; error 66 and NA when b = 0 (also for an NA a).
double FormulaDivide(double a, double b);

// The observation functions of the page's dates (date_functions in
// function_table_dates.cpp): @YEAR, @QUARTER, @MONTH, @DAY and @WEEKDAY of
// observation obs + lag as numbers, @DATE and @ENDDATE its first and last
// moment as date numbers; NA outside the page or its cross-section, or
// without a dated page.
double ObservationDateFunction(int32_t opcode, int obs, int lag);
// The present moment as a date number (days plus the fraction of the day);
// NA when the clock cannot be read.
double NowDateNumber();
// The number of observations in the current page's sample; NA without a
// page.
double CurrentSampleObservationCount();

// The family tables, each in its own file; FindBuiltinFunction indexes them
// all once.
struct BuiltinFunctionRows {
    const BuiltinFunction* rows;
    int count;
};
BuiltinFunctionRows ElementaryFunctionRows();
BuiltinFunctionRows DistributionFunctionRows();
BuiltinFunctionRows StringFunctionRows();
BuiltinFunctionRows WindowFunctionRows();
BuiltinFunctionRows RandomDrawFunctionRows();
BuiltinFunctionRows DateFunctionRows();
