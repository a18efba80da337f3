// Tables, spreadsheet, labels and saved objects of the covariance analysis.
#include "stats/covariance/covariance_output.h"

#include <algorithm>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"
#include "stats/covariance/covariance_engine.h"
#include "stats/covariance/covariance_spec.h"
#include "stats/covariance/covariance_statistics.h"
#include "stats/view_tables.h"

namespace {

// One catalogue entry per statistic, looked up by code. The texts are literals with static
// lifetime, so pointers to rows or titles may be kept. In prefixes, bit 1 admits "Partial " and
// bit 2 admits "Uncentered " before the title.
struct LabelRow {
    uint32_t code;
    const char* title;
    const char* header;
    const char* shortHeader;
    const char* objectName;
    int prefixes;
};

// The catalogue is generated from the .def list: the macro keeps the code, the four texts and the
// prefix bits of an entry and drops its name, format and diagonal arguments. A statistic added to
// the list therefore gets its labels here without another edit.
const LabelRow kLabels[] = {
#define COVAR_STATISTIC(code, name, title, header, shortHeader, objectName, format, diagonal, prefixes) \
    {code, title, header, shortHeader, objectName, prefixes},
#include "stats/covariance/covariance_statistics.def"
};

// Linear search, with null for a code that has no entry. CovarianceStatisticLabel turns that null
// into its "not found" text.
const LabelRow* FindLabel(uint32_t code) {
    for (const LabelRow& row : kLabels)
        if (row.code == code) return &row;
    return nullptr;
}

constexpr uint32_t kValueFlags = 2;
constexpr uint32_t kRowLabelFlags = 4;
constexpr uint32_t kHeaderFlags = 2;
// Borders of SetLines.
constexpr uint32_t kBorderBottom = 0x4000;
constexpr uint32_t kBorderRight = 0x80;

bool IsPartial(const CovarBaseSpecTran& spec) { return spec.HasConditioning(); }
bool IsUncentered(const CovarResults& results) { return (results.mask & kCovarUncentered) != 0; }

// Writes one cell of a statistic. The block must belong to the statistic at the same position,
// because the position picks the format and the diagonal rule while the number comes from the
// block. Where a statistic has no diagonal, dashes are written and the block is not read.
void WriteValue(Table& table, int column, int row, const CovarResults& results, int position,
                const PackedSymMatrix& block, int i, int j) {
    const uint32_t code = results.statistics[static_cast<size_t>(position)];
    if (i == j && !CovarStatisticHasDiagonal(code)) {
        table.SetTextCharsAndFlags(column, row, "----- ", kValueFlags);
        return;
    }
    table.SetNumberSpecAndFlags(column, row, block(i, j), CovarStatisticFormat(code), kValueFlags);
}

std::string NameLabel(const std::string& name) { return name + " "; }

}  // namespace

// The style is checked before the position, so a bad style raises the error even when the position
// is bad too. A bad position gives its text without raising an error.
std::string CovarianceStatisticLabel(const CovarResults& results, int position, int style, bool partial,
                                     bool uncentered) {
    if (style < 0 || style > 3) {
        SetError(kErrorInternal);
        return std::string();
    }
    if (position < 0 || position >= static_cast<int>(results.statistics.size())) return "<statistic not found>";
    const uint32_t code = results.statistics[static_cast<size_t>(position)];
    const LabelRow* row = FindLabel(code);
    if (!row) return "<statistic not found>";
    // The header, short and object styles return the catalogue text as it stands, so partial and
    // uncentered affect the title style alone.
    switch (style) {
    case kCovarLabelHeader: return row->header;
    case kCovarLabelShort: return row->shortHeader;
    case kCovarLabelObject: return row->objectName;
    default: break;
    }
    const std::string partialPrefix = partial ? "Partial " : "";
    const std::string uncenteredPrefix = uncentered ? "Uncentered " : "";
    // The probability titles are built here because the partial prefix belongs in the middle,
    // before the hypothesis: with partial set and uncentered clear this gives "Probability Partial
    // H0: Pearson |t| = 0". The rank title takes no uncentered prefix, and the score title takes
    // neither.
    if (code == kCovarProbability)
        return uncenteredPrefix + "Probability " + partialPrefix + "H0: Pearson |t| = 0";
    if (code == kCovarRankProbability) return "Probability " + partialPrefix + "H0: Spearman |t| = 0";
    if (code == kCovarScoreProbability) return "Probability H0: |S| = 0";
    std::string label;
    // The entry's bits decide which prefixes may appear, whatever the caller asks for. With
    // prefixes 3 and both flags set, the title begins "Uncentered Partial "; with prefixes 1 it
    // begins "Partial ".
    if (row->prefixes & 2) label += uncenteredPrefix;
    if (row->prefixes & 1) label += partialPrefix;
    return label + row->title;
}

// Writes the caller's sample lines, or two row counts when sampleLines is null, then the notes on
// excluded data. A list that is present but empty suppresses the two counts.
int WriteSampleLines(Table& table, int row, const CovarResults& results, const CovarBaseSpecTran& spec,
                     const std::vector<std::string>* sampleLines) {
    if (ErrorPending()) return row;
    if (sampleLines) {
        for (const std::string& line : *sampleLines) {
            if (line.empty()) continue;
            // Wrapped text may need several rows. The next free row is therefore taken from at
            // after the call, not from the row where the text began.
            int at = row;
            table.WriteWrappedText(at, vstring(line.c_str()));
            row = at + 1;
        }
    } else {
        table.SetTextAndFlags(0, row++, vstring(("Number of rows: " + std::to_string(results.rows)).c_str()), 0);
        table.SetTextAndFlags(0, row++,
                              vstring(("Rows included: " + std::to_string(results.rowsIncluded)).c_str()), 0);
    }
    // Finds the smallest pair count, with NA standing for "none seen yet". The NA tests come
    // before the comparison so that a missing count never becomes the minimum: counts 20, NA, 17
    // give 17.
    double smallestCases = NA;
    if (results.pairwiseCounts)
        for (int64_t e = 0; e < results.pairCases.ElementCount(); ++e) {
            const double c = results.pairCases.data[e];
            if (!IsNA(c) && (IsNA(smallestCases) || c < smallestCases)) smallestCases = c;
        }
    // The pairwise note appears when some pair has fewer cases than the rows included, such as 17
    // against 20. If every pair kept them all, the branch below can still report the balanced
    // sample, so at most one of the two notes is written.
    if (results.pairwiseCounts && !IsNA(smallestCases) && results.rowsIncluded > smallestCases) {
        table.SetTextCharsAndFlags(0, row++, "Pairwise samples (pairwise missing deletion)", 0);
    } else if (results.droppedMissing > 0) {
        table.SetTextCharsAndFlags(0, row++,
                                   spec.balanced ? "Balanced sample (listwise missing value deletion)"
                                                 : "Balanced sample (balanced pairwise missing deletion)",
                                   0);
    }
    // The sentence is assembled from parts. With both counts positive it reads "Observations with
    // missing or invalid weights and conditioning data excluded"; with conditioning alone it reads
    // "Observations with missing conditioning data excluded".
    if (results.droppedWeights > 0 || results.droppedConditioning > 0) {
        std::string line = "Observations with missing ";
        if (results.droppedWeights > 0) line += "or invalid weights";
        if (results.droppedWeights > 0 && results.droppedConditioning > 0) line += " and ";
        if (results.droppedConditioning > 0) line += "conditioning data";
        line += " excluded";
        table.SetTextAndFlags(0, row++, vstring(line.c_str()), 0);
    }
    return row;
}

// Adds up to two notes and takes no row for one that does not apply. Names are shown in upper
// case, while the fixed text before them keeps its case.
int WriteConditioningAndWeightLines(Table& table, int row, const CovarBaseSpecTran& spec) {
    if (ErrorPending()) return row;
    if (spec.HasConditioning()) {
        vstring line("Partial analysis controlling for: ");
        vstring list(spec.conditioningText.c_str());
        list.ToUpper();
        line.Append(list);
        int at = row;
        table.WriteWrappedText(at, line);
        row = at + 1;
    }
    // Indexed directly by spec.weighting. Entry 0 is a filler for the unweighted case, and the 1
    // to 5 test below keeps the index inside the array, so a new weighting needs both a line here
    // and a wider test.
    static const char* const kWeightLines[] = {"",
                                               "Frequency weights: ",
                                               "Variance weights: ",
                                               "Standard deviation weights: ",
                                               "Variance weights (scaled): ",
                                               "Standard deviation weights (scaled): "};
    if (!spec.weightName.empty() && spec.weighting >= 1 && spec.weighting <= 5) {
        vstring name(spec.weightName.c_str());
        name.ToUpper();
        vstring line(kWeightLines[spec.weighting]);
        line.Append(name);
        table.SetTextAndFlags(0, row++, line, 0);
    }
    return row;
}

// Writes the title, date, sample notes and conditioning notes, then the adjustment notes, passing
// the running row through the other writers. A writer that adds nothing returns the row unchanged,
// so no gaps appear.
int WriteCovarianceHeader(Table& table, int row, const CovarResults& results, const CovarMultiSpecTran& spec,
                          const std::vector<std::string>* sampleLines) {
    if (ErrorPending()) return row;
    std::string title = IsPartial(spec) ? "Partial " : "";
    title += "Covariance Analysis: ";
    title += spec.GetMethodLabel();
    table.SetTextAndFlags(0, row++, vstring(title.c_str()), 0);
    table.SetTextAndFlags(0, row++, FormatDateTimeHeader(0), 0);
    row = WriteSampleLines(table, row, results, spec, sampleLines);
    row = WriteConditioningAndWeightLines(table, row, spec);
    // The adjustment flags are bits: 1 Bonferroni, 2 Dunn-Sidak, 4 degrees of freedom. A note is
    // written only if the statistic it concerns was also requested, so flag 4 without covariances
    // adds no line.
    const int adjust = spec.GetAdjustFlags();
    if ((adjust & 4) && spec.wantCovariance)
        table.SetTextCharsAndFlags(0, row++, "Degree-of-freedom corrected covariances", 0);
    if (spec.wantProbability && (adjust & 1))
        table.SetTextCharsAndFlags(0, row++, "Bonferroni multiple comparison adjusted probabilities", 0);
    if (spec.wantProbability && (adjust & 2))
        table.SetTextCharsAndFlags(0, row++, "Dunn-Sidak multiple comparison adjusted probabilities", 0);
    return row;
}

// The names must cover the order of the matrix, as they are indexed without a check. With a title,
// a start at row 5 and order 3, the title takes row 5, the names row 6, the values rows 7 to 9 and
// the rule row 10, and 11 is returned.
int WriteSymmetricMatrixBlock(Table& table, const PackedSymMatrix& matrix, int row,
                              const std::vector<std::string>& names, const std::string& title, int lastColumn) {
    if (ErrorPending()) return row;
    if (!title.empty()) table.SetTextAndFlags(0, row++, vstring((title + ":").c_str()), 0);
    const int n = matrix.order;
    const int header = row;
    table.SetTextCharsAndFlags(0, row, " ", 0);
    for (int j = 0; j < n; ++j) table.SetTextAndFlags(j + 1, row, vstring(names[static_cast<size_t>(j)].c_str()), kHeaderFlags);
    ++row;
    for (int i = 0; i < n; ++i, ++row) {
        table.SetTextAndFlags(0, row, vstring(NameLabel(names[static_cast<size_t>(i)]).c_str()), kRowLabelFlags);
        for (int j = 0; j <= i; ++j) table.SetNumberSpecAndFlags(j + 1, row, matrix(i, j), 9.6, kValueFlags);
    }
    // The borders are drawn after the values because the vertical one ends at the last value row,
    // which is known only now. The closing rule stops at lastColumn - 1, so lastColumn acts as a
    // column count.
    table.SetLines(0, header, std::max(n, 1), header, kBorderBottom, 0, 0);
    table.SetLines(0, header, 0, row - 1, kBorderRight, 0, 0);
    table.SetRowLine(row, 0, std::max(lastColumn - 1, 0));
    return row + 1;
}

// Builds the table in three steps: the header, one block per statistic, then the chosen layout.
// The table stays in a unique_ptr until the end, so an error on the way frees it.
ActiveDenseTable* BuildCovarianceTable(CovarResults& results, const CovarMultiSpecTran& spec,
                                       const std::vector<std::string>& names,
                                       const std::vector<std::string>* sampleLines) {
    if (ErrorPending()) return nullptr;
    const int k = results.k;
    const int s = static_cast<int>(results.statistics.size());
    const bool list = spec.layout == CovarMultiSpecTran::kLayoutList;
    // The list layout needs two name columns plus one per statistic, the others one label column
    // plus one per variable. The minimum of 4 matches the 3 in the rules below, which is the last
    // column index: with k = 2 there are 4 columns and the rules run from 0 to 3.
    const int columns = list ? std::max(s + 2, 4) : std::max(k + 1, 4);
    auto table = std::make_unique<ActiveDenseTable>(columns, 40, 100, 0);
    if (ErrorPending()) return nullptr;
    if (list) {
        table->SetColumnWidth(0, 120);
        table->SetColumnWidth(1, 120);
    } else {
        table->SetColumnWidth(0, 170);
    }
    int row = WriteCovarianceHeader(*table, 0, results, spec, sampleLines);
    const int adjust = spec.GetAdjustFlags();
    std::vector<PackedSymMatrix> blocks;
    // The adjusted blocks are fetched once, in the order of the statistics, so that blocks[p]
    // matches position p throughout. The error check that follows must come before a block is
    // read.
    for (int p = 0; p < s; ++p) blocks.push_back(results.GetAnalysisBlock(results.statistics[static_cast<size_t>(p)], adjust));
    if (ErrorPending()) return nullptr;
    if (list) {
        table->SetRowLine(row++, 0, std::max(s + 1, 3));
        for (int p = 0; p < s; ++p)
            table->SetTextAndFlags(p + 2, row,
                                   vstring(CovarianceStatisticLabel(results, p, kCovarLabelShort, false, false).c_str()),
                                   kHeaderFlags);
        ++row;
        table->SetRowLine(row++, 0, std::max(s + 1, 3));
        // One row per pair of the lower triangle, diagonal included: three variables give 6 rows.
        for (int i = 0; i < k; ++i) {
            for (int j = 0; j <= i; ++j, ++row) {
                table->SetTextAndFlags(0, row, vstring(NameLabel(names[static_cast<size_t>(i)]).c_str()), kRowLabelFlags);
                table->SetTextAndFlags(1, row, vstring(NameLabel(names[static_cast<size_t>(j)]).c_str()), kRowLabelFlags);
                for (int p = 0; p < s; ++p) WriteValue(*table, p + 2, row, results, p, blocks[static_cast<size_t>(p)], i, j);
            }
            // The inner loop has already moved past the group, so the border goes under row - 1.
            // The last group gets none, as the closing rule follows it.
            if (i + 1 < k) table->SetLines(0, row - 1, s + 1, row - 1, kBorderBottom, 0, 0);
        }
        table->SetRowLine(row++, 0, std::max(s + 1, 3));
    } else if (spec.layout == CovarMultiSpecTran::kLayoutMultiple || s == 1) {
        table->SetRowLine(row++, 0, std::max(k, 3));
        for (int p = 0; p < s; ++p) {
            // The statistic's label and the variable names share this row, which is kept as the
            // start of both borders.
            const int title = row;
            table->SetTextAndFlags(
                0, row,
                vstring(CovarianceStatisticLabel(results, p, kCovarLabelHeader, IsPartial(spec), IsUncentered(results))
                            .c_str()),
                0);
            for (int j = 0; j < k; ++j)
                table->SetTextAndFlags(j + 1, row, vstring(names[static_cast<size_t>(j)].c_str()), kHeaderFlags);
            ++row;
            for (int i = 0; i < k; ++i, ++row) {
                table->SetTextAndFlags(0, row, vstring(NameLabel(names[static_cast<size_t>(i)]).c_str()), kRowLabelFlags);
                for (int j = 0; j <= i; ++j) WriteValue(*table, j + 1, row, results, p, blocks[static_cast<size_t>(p)], i, j);
            }
            table->SetLines(0, title, k, title, kBorderBottom, 0, 0);
            table->SetLines(0, title, 0, row - 1, kBorderRight, 0, 0);
            if (p + 1 < s) ++row;
        }
        table->SetRowLine(row++, 0, std::max(k, 3));
    } else {
        table->SetRowLine(row++, 0, std::max(k, 3));
        // All statistic labels are stacked first as a legend, and the values of each variable
        // below follow the same order from top to bottom.
        const int firstLabel = row;
        for (int p = 0; p < s; ++p, ++row)
            table->SetTextAndFlags(0, row, vstring(CovarianceStatisticLabel(results, p, kCovarLabelTitle, false,
                                                                            false).c_str()),
                                   0);
        // The loop ends one past the last label. Stepping back puts the variable names on the row
        // of that label.
        --row;
        for (int j = 0; j < k; ++j)
            table->SetTextAndFlags(j + 1, row, vstring(names[static_cast<size_t>(j)].c_str()), kHeaderFlags);
        table->SetLines(0, row, k, row, kBorderBottom, 0, 0);
        ++row;
        // Each variable takes s rows, named on the first, and then a blank one. With s = 3 and a
        // first row of 12, its values fill rows 12 to 14 and the next variable starts at 16.
        for (int i = 0; i < k; ++i) {
            table->SetTextAndFlags(0, row, vstring(NameLabel(names[static_cast<size_t>(i)]).c_str()), kRowLabelFlags);
            for (int p = 0; p < s; ++p)
                for (int j = 0; j <= i; ++j)
                    WriteValue(*table, j + 1, row + p, results, p, blocks[static_cast<size_t>(p)], i, j);
            row += s + 1;
        }
        table->SetLines(0, firstLabel, 0, row - 1, kBorderRight, 0, 0);
        // The closing rule uses the blank row left after the last variable, so row already points
        // to the first free row and is not advanced.
        table->SetRowLine(row - 1, 0, std::max(k, 3));
    }
    // The number of rows depends on the header notes and the layout, so the unused tail is hidden
    // once the final row is known.
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

// Shows the statistic at position 0 as a full square, not a triangle. Row 0 holds the title, row 1
// the names, row 2 a rule and the values start at row 3, hence the k + 3 rows. The caller owns the
// result.
ActiveDenseTable* BuildCovarianceSheet(CovarResults& results, const CovarMultiSpecTran& spec,
                                       const std::vector<std::string>& names) {
    if (ErrorPending() || results.statistics.empty()) return nullptr;
    const uint32_t code = results.statistics[0];
    const int adjust = spec.GetAdjustFlags();
    PackedSymMatrix block = results.GetAnalysisBlock(code, adjust);
    if (ErrorPending()) return nullptr;
    std::string title = CovarianceStatisticLabel(results, 0, kCovarLabelTitle, IsPartial(spec), IsUncentered(results));
    // The sheet has no header notes, so adjustments go into the title, and only where they apply
    // to this statistic. Pairwise counts with adjust 1 and the plain Pearson probability give
    // "Pairwise Samples Probability H0: Pearson |t| = 0 (Bonferroni adjusted)".
    if ((code == kCovarCovariance || code == kCovarRankCovariance) && (adjust & 4)) title += " (d.f. corrected)";
    if (results.pairwiseCounts) title = "Pairwise Samples " + title;
    const bool probability = code == kCovarProbability || code == kCovarRankProbability || code == kCovarScoreProbability;
    if (probability && (adjust & 1)) title += " (Bonferroni adjusted)";
    if (probability && (adjust & 2)) title += " (Dunn-Sidak adjusted)";
    const int k = results.k;
    auto table = std::make_unique<ActiveDenseTable>(k + 1, k + 3, 100, 0);
    if (ErrorPending()) return nullptr;
    table->SetTextAndFlags(0, 0, vstring(title.c_str()), 0);
    for (int j = 0; j < k; ++j) table->SetTextAndFlags(j + 1, 1, vstring(names[static_cast<size_t>(j)].c_str()), kHeaderFlags);
    table->SetRowLine(2, 0, k);
    for (int i = 0; i < k; ++i) {
        table->SetTextAndFlags(0, i + 3, vstring(names[static_cast<size_t>(i)].c_str()), 0);
        for (int j = 0; j < k; ++j) {
            // An undefined diagonal is the text "NA" here, unlike the dashes of the printed table.
            if (i == j && !CovarStatisticHasDiagonal(code)) {
                table->SetTextCharsAndFlags(j + 1, i + 3, "NA", kValueFlags);
                continue;
            }
            table->SetNumberSpecAndFlags(j + 1, i + 3, block(i, j), CovarStatisticFormat(code), kValueFlags);
        }
    }
    if (ErrorPending()) return nullptr;
    return table.release();
}

// Works in two passes, first settling every name and then storing the objects. An empty basename
// means there is nothing to save and counts as success.
bool SaveCovarianceResults(CovarResults& results, const CovarMultiSpecTran& spec) {
    if (ErrorPending()) return false;
    if (spec.basename.empty()) return true;
    const int s = static_cast<int>(results.statistics.size());
    std::vector<std::string> saved;
    for (int p = 0; p < s; ++p) {
        std::string name = spec.basename + CovarianceStatisticLabel(results, p, kCovarLabelObject, false, false);
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, which plain char can hold.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The cut comes before the duplicate test, since names that differ may become equal
        // through it. A basename of 24 characters or more leaves no room for the object label, so
        // two statistics would collide while a single one can still pass.
        if (name.size() > 24) name.resize(24);
        // Two statistics under one name would leave only the last; refuse
        // before anything is stored.
        if (std::find(saved.begin(), saved.end(), name) != saved.end() || CheckObjectName(name.c_str(), false)) {
            SetErrorWithChars(kErrorIllegalSpecification, "",
                              ("for the saved results basename " + spec.basename +
                               " (the object names of the statistics must be distinct legal names of at most 24 "
                               "characters)")
                                  .c_str());
            return false;
        }
        saved.push_back(name);
    }
    const int adjust = spec.GetAdjustFlags();
    for (int p = 0; p < s; ++p) {
        PackedSymMatrix block = results.GetAnalysisBlock(results.statistics[static_cast<size_t>(p)], adjust);
        auto* object = new TriangularMatrix(block.order);
        // Visits each pair once, with the smaller index first for the object and the larger first
        // for the block.
        for (int j = 0; j < block.order; ++j)
            for (int i = j; i < block.order; ++i) *object->ElementAt(j, i) = block(i, j);
        FinishNewObject(object, saved[static_cast<size_t>(p)].c_str(), false, false, nullptr, nullptr, false);
        // A silent error is cleared so that the remaining statistics are still stored. Any other
        // error ends the loop, and objects stored in earlier rounds are not removed.
        if (CurrentError().code == kErrorSilent) ClearError();
        if (ErrorPending()) return false;
    }
    return true;
}
