// Conversion of a series from a page of lower frequency to one of higher
// frequency (quarterly to monthly, annual to quarterly ...): each source
// period covers several destination observations, whose values come from
// one of six low-to-high methods.
#pragma once

#include "matrix/dense/dense_views.h"

class DateCalendar;

// Low-to-high conversion methods (bits 8 to 11 of a conversion code).
enum HighFrequencyMethodCode {
    kHighConstantAverage = 256,   // every position gets the source value
    kHighConstantSum = 512,       // the value shared out equally
    kHighQuadraticAverage = 768,  // local quadratic whose period means match
    kHighQuadraticSum = 1024,     // local quadratic whose period sums match
    kHighLinearLast = 1280,       // straight lines between period ends
    kHighCubicLast = 1536,        // natural cubic spline through period ends
    kHighNotAllowed = 1792,       // error 823
};

// The method's name as lists show it; "" for other codes.
const char* HighFrequencyMethodName(int method);

// One side of the conversion: the values of a page (observation i is
// period i of the calendar; the calendar also dates positions outside the
// page) and, for the source, whether it is alphanumeric and its name.
struct FrequencyPage {
    const DateCalendar* calendar = nullptr;
    int count = 0;
};

// Writes destination[0 .. count - 1] from source (numeric, one value per
// source observation). Unless keep is set, destination positions that no
// source period covers become NA. Returns false with the error set:
// 1744 for a text source, 1745 when a source period would cover no
// destination position, 823 for the method that allows no conversion
// (detail "for the series " and the name). A pending error returns false
// at once; an error leaves the destination as far as it was written.
bool InterpolateToHigherFrequency(RealVector& destination, const FrequencyPage& destinationPage,
                                  const FrequencyPage& sourcePage, const RealVector& source, bool sourceIsText,
                                  const char* sourceName, int method, bool keep);

// The kernels over period boundaries: the destination positions of source
// period i are b[i] .. b[i + 1] - 1 (n(i) = b[i + 1] - b[i] of them, counted
// also where they lie outside the page, 0 .. destination.length - 1); they
// write only inside the page and only for the periods first .. last.
void InterpolateConstant(RealVector& destination, const double* x, const int* b, int first, int last, int method);
void InterpolateLinearLast(RealVector& destination, const double* x, const int* b, int first, int last);
void InterpolateQuadratic(RealVector& destination, const double* x, const int* b, int sourceCount, int first,
                          int last, int method);
void InterpolateCubicLast(RealVector& destination, const double* x, const int* b, int sourceCount, int first,
                          int last);
