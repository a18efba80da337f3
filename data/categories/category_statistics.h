// Statistics by category: one statistic of a series for every cell of a category table, margins included.
#pragma once

#include <vector>

struct CategoryCoding;

// How missing values (NaN) enter a statistic.
enum CategoryNAMode {
    kNAModeNone = 0,       // none expected: every value is used and a missing one spreads
    kNAModeSkip = 1,       // missing values are skipped
    kNAModePropagate = 2,  // the result is missing when any value is (counts, first and last aside)
};

// The statistic (codes of ContractionCode: 0 mean .. 16 single value) of
// values[positions[i]] for i < n. An empty run gives 0 for the sum, the sum
// of squares and the counts and NA for the rest; codes above 16 give NA
// with error 506; code 16 over more than one value gives NA with error
// 1068. `work` holds n ints for the median and the quantile (at fraction p,
// rank n p + 1/2).
double IndexedRunStatistic(int n, const double* values, const int* positions, int code, int naMode, double p,
                           int* work);

// One statistic per cell of the coding's full table into `result` (resized
// to the cell count). Entry i of the coding is observation list[i] (i
// without a list) of `values`. The last slot of every dimension with an All
// slot receives the statistic of the pooled observations of the cells it
// covers (the crossing of two All slots the grand total), not a
// combination of cell results.
void ComputeCellStatistic(std::vector<double>* result, const double* values, const int* list,
                          const CategoryCoding& coding, int code, int naMode, double p);
