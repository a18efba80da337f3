// The DISTDATA procedures: the data behind a distribution plot of a series
// saved as one matrix with an output table, and the data behind the kernel,
// nearest-neighbour and quantile-quantile plots of a group saved as one
// matrix per series or pair. Each keeps its settings in a specification
// read from the option text (or edited by its dialog), validated, turned
// into the statistical layer options and computed by the layer
// computations. The command text that reproduces a matrix becomes its
// remark.
#pragma once

#include <string>
#include <vector>

#include "core/objects/dialog_host.h"
#include "statlayers/dist_transfers.h"
#include "statlayers/scatter_transfers.h"

class DenseTable;
class series;
class series_list;
class viewObject;
struct OptionList;
class vstring;

struct DistMatrixSpec {
    // 0-3 histograms, 4 kernel density, 5 theoretical density, 6-9
    // empirical CDF, survivor, log survivor and quantile, 11 theoretical
    // quantile-quantile.
    int matrixType = 0;
    HistogramTransfer histogram;
    KernelDistTransfer kernel;
    TheoryDistTransfer theory;
    EmpiricalDistTransfer empirical;
    QuantileTheoryTransfer quantileTheory;
    std::string matrixName = "matrix01";

    // Every part from the option list; the name text (null: none) gives
    // the matrix name. A "DTYPE" that is none of the words is error 1912
    // naming it.
    void FromOptions(const OptionList& options, const vstring* name);
    // 1 when the specification can be computed; else 0 with the error set
    // (1915 no name, 17 an illegal one, 1914 the series' own name, or the
    // check of the type's part).
    int Validate(const std::string& seriesName, bool reportAsError) const;
    std::string CommandText(const std::string& seriesName) const;
    void OptionLines(std::vector<std::string>& lines) const;
    void WriteTableHeader(DenseTable& table, int& row, int points, const std::vector<std::string>& lines,
                          const std::string& seriesName) const;
    static const char* TypeTitle(int matrixType);
    static const char* TypeWord(int matrixType);
};

struct FitMatrixSpec {
    // 0 kernel density of each series, 1 nearest-neighbour fit, 2
    // empirical quantile-quantile, 3 bivariate kernel fit.
    int fitType = 3;
    QuantileEmpiricalTransfer quantile;
    KernelRegTransfer kernelFit;
    LocalRegTransfer neighbour;
    std::string matrixName = "MATRIX";
    int seriesHandling = 0;  // 0 first versus all, 1 pairs, 2 all combinations
    int dialogSeriesHandling = 0;
    int seriesCount = 0;

    void FromOptions(const OptionList& options, const vstring* name);
    int Validate(bool reportAsError) const;
    std::string CommandText(const std::string& groupName) const;
    // The member pairs (or single members for type 0) one matrix each is
    // made for, in order.
    std::vector<std::pair<int, int>> MatrixMembers() const;
    static const char* TypeWord(int fitType);
};

// The series procedure and view: the table of the new matrix, or null (an
// error pending, a cancelled dialog, or no data points). options and name
// are null for the view, which always opens the dialog.
viewObject* ShowDistributionMatrixView(series* shown, const OptionList* options, const vstring* name);
// The group procedure and view: the new matrices only.
void ShowFitMatrixView(series_list* shown, const OptionList* options, const vstring* name);

// The records of the "Distribution Plot Data" dialogs ("STAT_DISTMATRIX",
// "STAT_FITMATRIX"), run through the dialog host: OK edits the
// specification in place, Cancel leaves it. The fit dialog shows and edits
// dialogSeriesHandling, which it takes from seriesHandling before and gives
// back to it after. The interface registers them at start-up; before that a
// dialog that would open is error 9800.
struct DistMatrixDialogRecord : DialogRecord {
    explicit DistMatrixDialogRecord(DistMatrixSpec& edited) : spec(edited) {}
    DistMatrixSpec& spec;
};

struct FitMatrixDialogRecord : DialogRecord {
    explicit FitMatrixDialogRecord(FitMatrixSpec& edited) : spec(edited) {}
    FitMatrixSpec& spec;
};
