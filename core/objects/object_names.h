// The rule of object names and the reserved words.
#pragma once

// 0 when the text is a valid name: 1 to 24 characters, the first A-Z or
// "_", the others A-Z, 0-9, "_" or "$", and not a reserved word (names are
// upper case by the time the rule applies). Nonzero otherwise; with report,
// error 17 with the text as subject, or "An empty string" when the text
// holds nothing but blanks and control characters.
int CheckObjectName(const char* text, bool report);
// 1 when the name is one of the reserved words (D, EXP, LOG, ... UNTITLED).
int IsReservedName(const char* name);
// 1 when the part after the last backslash is no valid name, or is "C" or
// "RESID" (names that a loaded series cannot take).
int IsUnusableSeriesName(const char* pathOrName);
