// The table sections of the equality tests: each writer takes the table, a
// starting row and one or more GroupStatistics records, writes its rows and
// returns the next free row, so that the six tables are chains of calls.
// Writers return at once, writing nothing, with an error pending.
#pragma once

#include <string>
#include <vector>

class DenseTable;
class GroupStatistics;
class LabelledClassifier;

// The label columns of the cells: one column "Variable" with the member
// names between series, or one column per dimension of a classification
// with its names over the category labels.
struct CellLabelBlock {
    std::vector<std::string> headers;             // one per label column
    std::vector<std::vector<std::string>> cells;  // per cell, one text per label column
    bool between = false;                         // member names: centred with a rule at the right

    int Columns() const { return static_cast<int>(headers.size()); }
    static CellLabelBlock ForMembers(const std::vector<std::string>& names);
    static CellLabelBlock ForClassifier(const LabelledClassifier& classifier);
};

int WriteTestHeader(DenseTable& table, int row);
int WriteMeansTestRows(const GroupStatistics& record, DenseTable& table, int row, const char* label, bool showT,
                       bool showWelch);
int WriteAnovaTable(const GroupStatistics& record, DenseTable& table, int row);
// Category statistics (count, mean, standard deviation, standard error per
// cell and over all); between series it closes with a double rule.
int WriteCategoryStatistics(const GroupStatistics& record, DenseTable& table, int row, const CellLabelBlock& labels);
int WriteBartlettRow(const GroupStatistics& record, DenseTable& table, int row);
int WriteVarianceRatioRow(const GroupStatistics& record, DenseTable& table, int row);
// siegelTukey is used only with two cells (it may be null otherwise).
int WriteVarianceTests(DenseTable& table, int row, const GroupStatistics& levels, const GroupStatistics& levene,
                       const GroupStatistics& brownForsythe, const GroupStatistics* siegelTukey,
                       const CellLabelBlock& labels);
// Computes and writes the median tests of the values over the classifier's
// cells with their category statistics.
int WriteMedianTests(const double* values, DenseTable& table, int row, const LabelledClassifier& classifier,
                     const CellLabelBlock& labels);
