// The output tables of the six unit-root tests, with the estimation output
// of their test equations, and the result vector that SAVE= stores.
#pragma once

#include <string>
#include <vector>

class Table;
class workfile;
struct UnitRootTest;

// The table of the record's test after a successful run (owned by the
// caller), or null with the error pending. The page gives the labels of
// the observations.
Table* MakeUnitRootTable(UnitRootTest& test, workfile& page);
// The series at its difference order as the header names it: Y, D(Y),
// D(Y,2).
std::string UnitRootSeriesText(const UnitRootTest& test);
// The 8 saved values: observations, lag or bandwidth, the statistic, its
// p-value (Ng-Perron: MZa, MZt, MSB, MPT), the long-run variance and the
// maximum lag; NA where a value does not apply.
std::vector<double> UnitRootSavedValues(const UnitRootTest& test);
