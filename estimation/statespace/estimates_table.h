// Rows shared by the estimation tables of state-space and likelihood
// objects: the head of an estimates block, one estimate with its
// z-statistic, and the summary lines that pair a statistic with a criterion.
#pragma once

#include <cstddef>

class Table;

// A rule, the four column heads (right-aligned over columns 1 to 4) and a
// rule; row moves past them.
void WriteEstimatesHead(Table& table, int& row, const char* const heads[4]);

// name, the estimate, its standard error, z-statistic and probability (NA
// where the standard error is NA); row moves past it.
void WriteEstimateRow(Table& table, int& row, const char* name, double estimate, double standardError);

// A statistic in columns 0 and 1 beside a criterion in columns 2 and 4.
struct EstimatesSummaryLine {
    const char* left;
    double leftValue;
    double spec;  // the number format of leftValue
    const char* right;
    double rightValue;
};
void WriteEstimatesSummary(Table& table, int& row, const EstimatesSummaryLine* lines, size_t count);
