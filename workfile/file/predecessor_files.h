// The two older file formats, read and written here:
// the Macintosh workfile (one big-endian file beginning "Brenholt
// workfile") and the header and data pair (a text header ".H" and a data
// file ".wf" beginning "BRENHLT" whose values are 4-byte Microsoft Binary
// Format numbers).
//
// Both hold one page of annual, quarterly, monthly or undated series with a
// sample; every read is bounded by the file's own size, so a damaged file
// gives its error (1079, 1709, 1710, 49), never a huge allocation.
#pragma once

#include <cstdint>
#include <string>

class workbook;
class workfile;

// A new workbook holding the one page of the predecessor file (type 3 the
// pair, 5 the Macintosh workfile), registered and made current; null with
// the error.
workbook* OpenPredecessorFile(const std::string& path, int fileType);

// Reads the file into the empty page (made current while it reads).
bool ReadMacWorkfile(workfile* page, const std::string& path);
bool ReadPredecessorPair(workfile* page, const std::string& path);
// Writes the page's stored series (all but RESID and the hidden constant;
// the pair writes RESID first in the data file).
bool WriteMacWorkfile(workfile* page, const std::string& path);
bool WritePredecessorPair(workfile* page, const std::string& path);

// The page's range from the predecessor fields: periods per cycle 1 (annual
// from the year, or undated 1 to n when the year is 1), 4 or 12 (from the
// year and period); any other is error 1709.
bool SetPredecessorRange(workfile* page, int observations, int periodsPerCycle, int year, int period);

// Microsoft Binary Format single precision: byte 3 the exponent e, bit 7 of
// byte 2 the sign, 23 bits of mantissa m; value (1 + m / 2^23) 2^(e - 129),
// 0 for e = 0. The code 0x06081CEA (the number 1e-37) stands for NA.
double MbfToDouble(uint32_t code);
// NA (any value whose exponent bits are all ones) and values beyond the
// format become the NA code, values too small for it 0; the mantissa is
// truncated.
uint32_t DoubleToMbf(double value);
