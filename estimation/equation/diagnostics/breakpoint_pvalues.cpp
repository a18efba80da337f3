// The evaluators of the unknown-breakpoint p-values over the coefficient
// tables, and the tables this build carries.

#include "estimation/equation/diagnostics/breakpoint_pvalues.h"

#include <cmath>

#include "core/numbers/na.h"
#include "numerics/sampling/test_statistic_probabilities.h"

namespace {

// Our own response surfaces, fitted to simulated limiting distributions
// (tools/simulate_break_statistics.cpp, tools/fit_break_pvalue_tables.py).
#include "estimation/equation/diagnostics/breakpoint_pvalue_tables.inc"

constexpr int kRecords = 25;
constexpr int kLastM = 40;

// The record of (m, b) and its length, null when the tables lack it.
const float* Record(BreakStatisticKind kind, int m, int b, const BreakTestTables& t, int& length) {
    auto threeFloat = [&](const float* part, int firstM) -> const float* {
        if (!part) return nullptr;
        const int size = 75 * (kLastM - firstM + 1);
        int index = 75 * (m - firstM) + 3 * (b - 1);
        if (index > size - 3) index = size - 3;
        length = 3;
        return part + index;
    };
    auto oneM = [&](const float* part, int floats) -> const float* {
        if (!part) return nullptr;
        length = floats;
        return part + floats * (b - 1);
    };
    switch (kind) {
        case BreakStatisticKind::kSup: return threeFloat(t.sup, 1);
        case BreakStatisticKind::kAve:
            if (m == 1) return oneM(t.aveOne, 5);
            if (m == 2) return oneM(t.aveTwo, 4);
            return threeFloat(t.ave, 3);
        case BreakStatisticKind::kExp:
            if (m == 1) return oneM(t.expOne, 5);
            if (m == 2) return oneM(t.expTwo, 4);
            if (m == 3) return oneM(t.expThree, 4);
            return threeFloat(t.exp, 4);
    }
    return nullptr;
}

}  // namespace

const BreakTestTables* BuiltInBreakTestTables() {
    static const BreakTestTables tables = [] {
        BreakTestTables t;
        t.sup = kBreakSup;
        t.ave = kBreakAve;
        t.aveOne = kBreakAveOne;
        t.aveTwo = kBreakAveTwo;
        t.exp = kBreakExp;
        t.expOne = kBreakExpOne;
        t.expTwo = kBreakExpTwo;
        t.expThree = kBreakExpThree;
        return t;
    }();
    return &tables;
}

double BreakTestTable(BreakStatisticKind kind, double x, int m, int b, const BreakTestTables& tables) {
    if (IsMissing(x) || m < 1 || b < 1 || b > kRecords) return NA;
    int length = 0;
    const float* record = Record(kind, m, b, tables, length);
    if (!record) return NA;
    // a = c0 + c1 x + c2 x^2 + c3 x^3 as far as the record goes; the last
    // float is the degrees of freedom.
    double argument = 0, power = 1;
    for (int i = 0; i < length - 1; ++i) {
        argument += static_cast<double>(record[i]) * power;
        power *= x;
    }
    if (argument < 0) argument = 0;
    return ChiSquareCdf(argument, static_cast<double>(record[length - 1]), 1);
}

double BreakTestPValue(BreakStatisticKind kind, double x, int m, double pi, const BreakTestTables* tables) {
    if (IsMissing(x) || IsMissing(pi) || m < 1) return NA;
    if (pi >= 1) pi = 1 / (1 + std::sqrt(pi));
    const double limit = x > 0 ? ChiSquareCdf(x, m, 1) : 1.0;
    if (pi == 0.5) return limit;
    if (!tables) return NA;
    auto table = [&](int b) { return BreakTestTable(kind, x, m, b, *tables); };
    if (pi <= 0.01) return table(kRecords);
    if (pi > 0.49) {
        const double first = table(1);
        return IsMissing(first) ? NA : (first * (0.5 - pi) + limit * (pi - 0.49)) * 100;
    }
    const double g = (0.5 - pi + 0.01) * 50;
    int h = static_cast<int>(std::floor(g));
    if (h < 1) h = 1;
    if (h > kRecords - 1) h = kRecords - 1;
    // At a tabulated trimming g is a whole number and the upper record
    // carries no weight; it is not read then.
    const double lower = table(h);
    if (g == h) return lower;
    const double upper = table(h + 1);
    if (IsMissing(lower) || IsMissing(upper)) return NA;
    return upper * (g - h) + lower * (h + 1 - g);
}

double BreakTestPValueSup(double x, int m, double pi) {
    return BreakTestPValue(BreakStatisticKind::kSup, x, m, pi, BuiltInBreakTestTables());
}
double BreakTestPValueExp(double x, int m, double pi) {
    return BreakTestPValue(BreakStatisticKind::kExp, x, m, pi, BuiltInBreakTestTables());
}
double BreakTestPValueAve(double x, int m, double pi) {
    return BreakTestPValue(BreakStatisticKind::kAve, x, m, pi, BuiltInBreakTestTables());
}
