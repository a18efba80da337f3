// The principal components summary table: header, selection lines, the
// eigenvalue block with differences and proportions, the eigenvectors and
// the decomposed matrix. The eigenvalue block is written by its own writer
// so that other eigen views can reuse it.
#pragma once

#include <string>
#include <vector>

class ActiveDenseTable;
class CovarResults;
class EigenResults;
class PrCompTran;
class Table;

// The "Principal Components Analysis" table for k retained components;
// covariance results are null for the eigen view of a given matrix (then
// "User-specified matrix" is the statistic). Null with the error pending.
ActiveDenseTable* PrincipalComponentsTable(const EigenResults& eigen, int k, const PrCompTran& spec,
                                           const std::vector<std::string>& names, const CovarResults* results,
                                           const std::vector<std::string>* sampleLines);
// The eigenvalue block from the row (and the eigenvectors when asked);
// returns the next free row; nothing for k <= 0.
int EigenvalueTable(const EigenResults& eigen, int k, Table& table, int row, const std::vector<std::string>& names,
                    bool showEigenvectors);
