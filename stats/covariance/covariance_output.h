// The output of the covariance analysis: the label catalogue of the
// statistics, the header writers (also used by principal components), the
// three table layouts and the spreadsheet of one statistic, the writer of a
// labelled symmetric block, and the saving of every statistic as a
// symmetric matrix object under a basename.
#pragma once

#include <string>
#include <vector>

class ActiveDenseTable;
class CovarBaseSpecTran;
class CovarMultiSpecTran;
class CovarResults;
class PackedSymMatrix;
class Table;

// Label styles of the catalogue.
enum CovarLabelStyle { kCovarLabelTitle = 0, kCovarLabelHeader = 1, kCovarLabelShort = 2, kCovarLabelObject = 3 };

// The label of the statistic at the list position; "<statistic not
// found>" for a position outside the list; a style outside 0 .. 3 is
// error 500 and gives an empty label.
std::string CovarianceStatisticLabel(const CovarResults& results, int position, int style, bool partial,
                                     bool uncentered);

// The writers start at a row and return the next free row; they write
// nothing and return the row while an error is pending.
int WriteCovarianceHeader(Table& table, int row, const CovarResults& results, const CovarMultiSpecTran& spec,
                          const std::vector<std::string>* sampleLines);
int WriteSampleLines(Table& table, int row, const CovarResults& results, const CovarBaseSpecTran& spec,
                     const std::vector<std::string>* sampleLines);
int WriteConditioningAndWeightLines(Table& table, int row, const CovarBaseSpecTran& spec);
// Title (with ":" appended, when not empty), the names across and down and
// the lower triangle in format 9.6, closed by a double rule.
int WriteSymmetricMatrixBlock(Table& table, const PackedSymMatrix& matrix, int row,
                              const std::vector<std::string>& names, const std::string& title, int lastColumn);

// The output table in the record's layout (single, multiple or list); null
// with the error pending. The caller owns it.
ActiveDenseTable* BuildCovarianceTable(CovarResults& results, const CovarMultiSpecTran& spec,
                                       const std::vector<std::string>& names,
                                       const std::vector<std::string>* sampleLines);
// The spreadsheet of the first statistic, with its title.
ActiveDenseTable* BuildCovarianceSheet(CovarResults& results, const CovarMultiSpecTran& spec,
                                       const std::vector<std::string>& names);
// Every statistic as a new symmetric matrix object named by the basename
// and the statistic's object label, cut to 24 characters. Names that would
// coincide (a basename cut short) or that are not legal names are refused
// with error 713 before any object is stored. Nothing without a basename.
bool SaveCovarianceResults(CovarResults& results, const CovarMultiSpecTran& spec);
