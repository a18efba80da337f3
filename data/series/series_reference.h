// Reference text of a series with a lag and differences, as lists, groups
// and estimation output print it and the expression language reads it
// back: X(-1), D(X), D(X(-2),2,4), @TREND(1980); the values such a
// reference stands for; and the trend series of estimations.
//
// The texts returned as vstring& are temporaries (temp_strings.h).
#pragma once

#include <vector>

#include "core/text/vstring.h"
#include "data/samples/vsample.h"

class nobject;
class series;

// A reference read apart: the base text (a name or an expression), the lag
// (negative for past values), the differencing order and the seasonal
// span. D(X) has order 1; D(X,0,4) order 0 and span 4.
struct SeriesReference {
    vstring base;
    int lag = 0;
    int order = 0;
    int span = 0;
};

// The whole range of the current page: its frequency, calendar and
// observation count (an undated range of the page's length when the page has
// no structure).
vsample CurrentPageRange();

// Reads D(...) and a trailing (lag) apart; a text of neither form is the
// base itself with lag, order and span 0.
SeriesReference SplitDifferenceReference(const char* text);
// The text of the reference after adding lag, order and span to those the
// text already carries: base(k) for a lag, D(base), D(base,d) and
// D(base,d,s). A trend text (@TREND(date)) moves its base date by the lag
// and is never differenced.
vstring& MakeReferenceText(const char* text, int lag, int order, int span);
// The reference text of an object: the constant series prints as C; an
// unnamed derived series, unless plain, lags and differences its own
// expression (X+Y(-1) lagged by 1 reads X(-1)+Y(-2)).
vstring& GetReferenceText(nobject* object, int lag, int order, bool plain);
vstring& GetDerivedReferenceText(series& derived, int lag, int order);
// The label of a series inside expressions: its name text when asked, else
// its display name; an unnamed derived series in parentheses when its
// expression has a top-level operator.
vstring& GetColumnLabel(series& target, bool useName);

// The values a reference stands for over the whole page: value i is the
// base at i + lag, differenced order times and once at the span (a span
// of 0: not at all). NA wherever a value needed lies outside the page, in
// another cross-section or is missing. False with error 6 when the base is
// not a series of the current page.
bool EvaluateReference(const char* text, std::vector<double>* values);
void ApplyLagAndDifferences(const std::vector<double>& base, int lag, int order, int span,
                            std::vector<double>* values);

// A new series (kind 0) named by its text "@TREND(" + the label of the
// page's first observation + ")" with value i = i; null on error.
series* MakeTrendSeries();
