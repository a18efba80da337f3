// The six low-to-high conversion methods and the mapping of source periods
// onto destination positions by their dates.
#include "data/keys/frequency_interpolation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "matrix/dense/factorisations.h"

namespace {

bool InPage(const RealVector& destination, int position) { return position >= 0 && position < destination.length; }

void Put(RealVector& destination, int position, double value) {
    if (InPage(destination, position)) destination[position] = value;
}

DateValue NextMillisecond(DateValue date) {
    if (++date.ms == kMsPerDay) {
        date.ms = 0;
        ++date.day;
    }
    return date;
}

// The first period of the calendar that starts at or after date.
long long FirstStartAtOrAfter(const DateCalendar& calendar, const DateValue& date) {
    long long j = calendar.DateToIndex(date, false);
    while (calendar.IndexToDate(j, false).IsBefore(date)) ++j;
    while (!calendar.IndexToDate(j - 1, false).IsBefore(date)) --j;
    return j;
}

}  // namespace

const char* HighFrequencyMethodName(int method) {
    switch (method) {
    case kHighConstantAverage: return "Constant-match average";
    case kHighConstantSum: return "Constant-match sum";
    case kHighQuadraticAverage: return "Quadratic-match average";
    case kHighQuadraticSum: return "Quadratic-match sum";
    case kHighLinearLast: return "Linear-match last";
    case kHighCubicLast: return "Cubic-match last";
    default: return "";
    }
}

void InterpolateConstant(RealVector& destination, const double* x, const int* b, int first, int last, int method) {
    for (int i = first; i <= last; ++i) {
        const int n = b[i + 1] - b[i];
        const double value = method == kHighConstantSum ? x[i] / n : x[i];
        for (int position = b[i]; position < b[i + 1]; ++position) Put(destination, position, value);
    }
}

// Position k (1 .. n) of period i lies k / n of the way from the end of
// period i - 1 to the end of period i; the last is x(i) exactly, so that a
// missing x(i - 1) (before the first period) leaves it a number.
void InterpolateLinearLast(RealVector& destination, const double* x, const int* b, int first, int last) {
    for (int i = first; i <= last; ++i) {
        const int n = b[i + 1] - b[i];
        const double previous = i > 0 ? x[i - 1] : NA;
        for (int k = 1; k <= n; ++k) {
            const double w = static_cast<double>(k) / n;
            Put(destination, b[i] + k - 1, k == n ? x[i] : previous * (1.0 - w) + x[i] * w);
        }
    }
}

// Period i is filled from the quadratic c0 + c1 t + c2 t^2 whose sums (or
// means) over three neighbouring periods equal their source values; t
// counts destination positions from the first of the three. The three are
// centred on i except at the ends of the data and next to a missing value.
void InterpolateQuadratic(RealVector& destination, const double* x, const int* b, int sourceCount, int first,
                          int last, int method) {
    if (ErrorPending()) return;
    RealMatrix system;
    IntVector pivots;
    if (!system.Allocate(3, 3) || !pivots.Allocate(3)) return;
    for (int i = first; i <= last; ++i) {
        if (sourceCount < 3) {
            for (int position = b[i]; position < b[i + 1]; ++position) Put(destination, position, NA);
            continue;
        }
        int f = 0;
        if (i == 0 || (i < sourceCount - 2 && IsNA(x[i - 1]))) f = 1;
        else if (i == sourceCount - 1 || (i >= 2 && IsNA(x[i + 1]))) f = -1;
        const int g0 = i + f - 1;
        const int origin = b[g0];
        for (int r = 0; r < 3; ++r) {
            const int g = g0 + r;
            double n = 0.0, s1 = 0.0, s2 = 0.0;
            for (int position = b[g]; position < b[g + 1]; ++position) {
                const double t = position - origin;
                n += 1.0;
                s1 += t;
                s2 += t * t;
            }
            if (method == kHighQuadraticAverage) {
                s1 /= n;
                s2 /= n;
                n = 1.0;
            }
            system(r, 0) = n;
            system(r, 1) = s1;
            system(r, 2) = s2;
        }
        double rcond = 0.0;
        double c[3] = {NA, NA, NA};
        if (LUFactor(system, pivots, &rcond) == 0) {
            LUInverse(system, pivots);
            for (int r = 0; r < 3; ++r)
                c[r] = system(r, 0) * x[g0] + system(r, 1) * x[g0 + 1] + system(r, 2) * x[g0 + 2];
        }
        for (int position = b[i]; position < b[i + 1]; ++position) {
            const double t = position - origin;
            Put(destination, position, t * (t * c[2] + c[1]) + c[0]);
        }
    }
}

// A natural cubic spline (second derivatives zero at both ends) through
// the last position of every period of each run of present values.
void InterpolateCubicLast(RealVector& destination, const double* x, const int* b, int sourceCount, int first,
                          int last) {
    std::vector<double> t, y2, u;
    int runStart = 0;
    while (runStart < sourceCount) {
        while (runStart < sourceCount && IsNA(x[runStart])) ++runStart;
        int runEnd = runStart;
        while (runEnd + 1 < sourceCount && !IsNA(x[runEnd + 1])) ++runEnd;
        if (runStart >= sourceCount) break;
        const int m = runEnd - runStart + 1;
        if (m > 1 && runEnd >= first && runStart <= last) {
            const double* y = x + runStart;
            t.assign(static_cast<size_t>(m), 0.0);
            y2.assign(static_cast<size_t>(m), 0.0);
            u.assign(static_cast<size_t>(m), 0.0);
            for (int j = 0; j < m; ++j) t[j] = b[runStart + j + 1] - 1;
            for (int j = 1; j < m - 1; ++j) {
                const double sig = (t[j] - t[j - 1]) / (t[j + 1] - t[j - 1]);
                const double p = sig * y2[j - 1] + 2.0;
                y2[j] = (sig - 1.0) / p;
                u[j] = (6.0 * ((y[j + 1] - y[j]) / (t[j + 1] - t[j]) - (y[j] - y[j - 1]) / (t[j] - t[j - 1])) /
                            (t[j + 1] - t[j - 1]) -
                        sig * u[j - 1]) /
                       p;
            }
            y2[m - 1] = 0.0;
            for (int j = m - 2; j >= 0; --j) y2[j] = y2[j] * y2[j + 1] + u[j];
            Put(destination, static_cast<int>(t[0]), y[0]);
            for (int k = 1; k < m; ++k) {
                const double h = t[k] - t[k - 1];
                for (int l = static_cast<int>(t[k - 1]) + 1; l <= static_cast<int>(t[k]); ++l) {
                    const double a = (t[k] - l) / h;
                    const double c = (l - t[k - 1]) / h;
                    Put(destination, l,
                        a * y[k - 1] + c * y[k] + ((a * a * a - a) * y2[k - 1] + (c * c * c - c) * y2[k]) * h * h / 6.0);
                }
            }
        }
        runStart = runEnd + 1;
    }
}

bool InterpolateToHigherFrequency(RealVector& destination, const FrequencyPage& destinationPage,
                                  const FrequencyPage& sourcePage, const RealVector& source, bool sourceIsText,
                                  const char* sourceName, int method, bool keep) {
    if (ErrorPending()) return false;
    if (sourceIsText) {
        SetError(kErrorInterpolateText);
        return false;
    }
    const DateCalendar& to = *destinationPage.calendar;
    const DateCalendar& from = *sourcePage.calendar;
    const int sourceCount = sourcePage.count;
    const int destinationCount = destinationPage.count;
    const bool overlap = sourceCount > 0 && destinationCount > 0 &&
                         !to.IndexToDate(destinationCount - 1, true).IsBefore(from.IndexToDate(0, false)) &&
                         !to.IndexToDate(0, false).IsAfter(from.IndexToDate(sourceCount - 1, true));
    if (!overlap) {
        if (!keep) destination.Fill(NA);
        return true;
    }
    // q: the first source period that does not end before the destination
    // starts; p: the last that does not start after it ends.
    const DateValue destinationStart = to.IndexToDate(0, false);
    const DateValue destinationEnd = to.IndexToDate(destinationCount - 1, true);
    int q = 0;
    while (q < sourceCount - 1 && from.IndexToDate(q, true).IsBefore(destinationStart)) ++q;
    int p = sourceCount - 1;
    while (p > 0 && from.IndexToDate(p, false).IsAfter(destinationEnd)) --p;

    // Boundaries from q on start after the end of the period before; below
    // q at or after the period's own start.
    std::vector<int> b(static_cast<size_t>(sourceCount) + 1);
    for (int i = 0; i <= sourceCount; ++i) {
        const long long position = i >= q ? FirstStartAtOrAfter(to, NextMillisecond(from.IndexToDate(i - 1, true)))
                                          : FirstStartAtOrAfter(to, from.IndexToDate(i, false));
        b[static_cast<size_t>(i)] = static_cast<int>(position);
    }
    for (int i = 0; i < sourceCount; ++i) {
        if (b[static_cast<size_t>(i) + 1] <= b[static_cast<size_t>(i)]) {
            SetError(kErrorInterpolateEmptyPeriod);
            return false;
        }
    }
    if (!keep) {
        for (int position = 0; position < destinationCount && position < b[0]; ++position) destination[position] = NA;
        for (int position = std::max(0, b[static_cast<size_t>(sourceCount)]); position < destinationCount; ++position)
            destination[position] = NA;
    }
    std::vector<double> x(static_cast<size_t>(sourceCount));
    for (int i = 0; i < sourceCount; ++i) x[static_cast<size_t>(i)] = source[i];
    switch (method) {
    case kHighConstantAverage:
    case kHighConstantSum: InterpolateConstant(destination, x.data(), b.data(), q, p, method); break;
    case kHighQuadraticAverage:
    case kHighQuadraticSum:
        InterpolateQuadratic(destination, x.data(), b.data(), sourceCount, q, p, method);
        break;
    case kHighLinearLast: InterpolateLinearLast(destination, x.data(), b.data(), q, p); break;
    case kHighCubicLast: InterpolateCubicLast(destination, x.data(), b.data(), sourceCount, q, p); break;
    case kHighNotAllowed: {
        vstring detail("for the series ");
        detail.AppendChars(sourceName ? sourceName : "");
        SetErrorWithText(kErrorConversionNotAllowed, vstring(), detail);
        break;
    }
    default: break;
    }
    return !ErrorPending();
}
