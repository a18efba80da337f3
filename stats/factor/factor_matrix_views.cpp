// The factor object's matrix views (observed, scaled, fitted, residual,
// reduced, anti-image, partial correlation and observation counts), the
// three per-variable diagnostics, the eigenvalue view, and the loadings,
// structure and loadings-graph views.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "graph/graph.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"
#include "output/views/labeled_matrix_table.h"
#include "stats/covariance/covariance_output.h"
#include "stats/factor/factor_analysis.h"
#include "stats/factor/factor_dialog_records.h"
#include "stats/factor/factor_routines.h"
#include "stats/factor/factor_score_spec.h"
#include "stats/pca/biplot.h"
#include "stats/pca/eigen_results.h"
#include "stats/pca/eigenvalue_graphs.h"
#include "stats/pca/principal_components_output.h"
#include "stats/view_tables.h"

namespace {

// Titles indexed by matrix kind, so position is meaning: FactorMatrixTitle reads this table
// directly, and the literal kinds passed to MatrixOfKind below (8 inverse, 9 anti-image
// covariance, 11 partial correlation, 12 observation counts) follow the same order. Inserting or
// moving an entry shifts every later kind.
const char* const kLongTitles[13] = {"Observed Covariance",
                                     "Scaled Observed Covariance",
                                     "Fitted Total Covariance",
                                     "Fitted Common Covariance",
                                     "Residual (using Total Covariance)",
                                     "Residual (using Common Covariance)",
                                     "Reduced Covariance (using Initial Uniqueness)",
                                     "Reduced Covariance (using Final Uniqueness)",
                                     "Inverse Observed Covariance",
                                     "Anti-image Covariance",
                                     "Anti-image Correlation",
                                     "Partial Correlation",
                                     "Number of Observations"};

// Line masks handed to SetLines: the bottom one rules off the heading and the last variable, the
// right one separates the names from the figures.
constexpr uint32_t kBorderBottom = 0x4000;
constexpr uint32_t kBorderRight = 0x80;
constexpr const char* kGeneralizedNote = "Note: Calculations employ generalized inverse of covariance matrix";

void Text(Table& table, int column, int row, const std::string& text, unsigned flags = kCellLeft) {
    table.SetTextAndFlags(column, row, vstring(text.c_str()), flags);
}

// Visits only i >= j, so an order 3 matrix takes 6 copies. The object is allocated here and passes
// to the caller.
TriangularMatrix* SymmetricObject(const PackedSymMatrix& s) {
    auto* out = new TriangularMatrix(s.order);
    for (int j = 0; j < s.order; ++j)
        for (int i = j; i < s.order; ++i) *out->At(i, j) = *s.At(i, j);
    return out;
}

// The two classes order their indices differently: RealMatrix is (row, column) while Matrix is
// built and addressed column first. Loadings of 5 variables on 2 factors therefore become
// Matrix(2, 5), with element (4, 1) stored at (1, 4).
Matrix* MatrixObject(const RealMatrix& m) {
    auto* out = new Matrix(m.columns, m.rows);
    for (int j = 0; j < m.columns; ++j)
        for (int i = 0; i < m.rows; ++i) *out->ElementAt(j, i) = m(i, j);
    return out;
}

// A plain function, so that MakeLoadingsGraph can pass it as the dialog callback of
// EditFactorScoreRecord.
int RunLoadingsDialog(FactScoreTran& record) {
    FactorScoreRecord dialogRecord(record);
    return RunDialog("FACT_LOADINGS", dialogRecord);
}

}  // namespace

// A kind outside 0 to 12 raises the internal error but still returns an empty string, never null,
// so callers can build a string from the result without a test.
const char* FactorMatrixTitle(int kind) {
    if (kind < 0 || kind > 12) {
        SetError(kErrorInternal);
        return "";
    }
    return kLongTitles[kind];
}

// View codes 2 to 9 are the first eight kinds shifted by two, for example 5 gives 3, the fitted
// common covariance. The remaining matrix views are mapped one by one. No view code leads to kinds
// 8 or 10, and -1 means that the code is not a matrix view.
int FactorMatrixKindOfView(int viewCode) {
    if (viewCode >= 2 && viewCode <= 9) return viewCode - 2;
    switch (viewCode) {
        case kFactorViewObservations: return 12;
        case kFactorViewAntiImage: return 9;
        case kFactorViewPartial: return 11;
        default: return -1;
    }
}

viewObject* FactorAnalysis::MakeMatrixView(int kind) {
    if (CheckFactors(-1, true)) return nullptr;
    PackedSymMatrix s;
    results.MatrixOfKind(kind, s, nullptr);
    // MatrixOfKind reports failure through the pending error, so this test must come before s is
    // used.
    if (ErrorPending()) return nullptr;
    TriangularMatrix* shown = SymmetricObject(s);
    // The matrix is symmetric, so one list of names labels both rows and columns.
    const std::string names = results.VariableNames("V");
    return new LabeledMatrixTable(shown, names, names, vstring(FactorMatrixTitle(kind)), true);
}

// Common layout of the three diagnostics: a title block, one value per variable, an optional
// summary line, then the matrix the values belong to. A missing summary drops its line, and
// generalized adds the note about the inverse.
Table* FactorAnalysis::MakeVectorStatisticTable(const RealVector& values, const PackedSymMatrix& shown,
                                                const std::string& title, const std::string& heading,
                                                const std::string& matrixTitle, double summary,
                                                const std::string& summaryLabel, bool generalized) {
    if (CheckFactors(-1, true)) return nullptr;
    const int p = results.VariableCount();
    // The matrix block needs a name column plus one column per variable. The floor of 3 only
    // matters for a single variable.
    const int columns = p >= 2 ? p + 1 : 3;
    // An upper bound on the rows, cut back by HideRowsFrom at the end. With p = 5 there are 32:
    // the part above the matrix takes at most 14, with note and summary, which leaves 18 for the
    // matrix block.
    auto table = std::make_unique<ActiveDenseTable>(columns, 2 * p + 22, 120, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 170);
    int row = 0;
    Text(*table, 0, row++, title);
    const char* name = GetNameChars();
    Text(*table, 0, row++, std::string("Factor: ") + (name && *name ? name : "Untitled"));
    table->SetTextAndFlags(0, row++, FormatDateTimeHeader(std::time(nullptr)), kCellLeft);
    if (generalized) Text(*table, 0, row++, kGeneralizedNote);
    table->SetRowLine(row++, 0, columns - 1);
    // Remembered so that the vertical rule can later run from the heading down to the last
    // variable.
    const int header = row;
    Text(*table, 1, row, heading, kCellRight);
    table->SetLines(0, row, 1, row, kBorderBottom, 0, 0);
    ++row;
    // Gathered while the rows are written, because the matrix block below needs the same names.
    std::vector<std::string> names;
    for (int i = 0; i < p; ++i, ++row) {
        names.push_back(results.VariableName(i));
        Text(*table, 0, row, names.back());
        table->SetNumberSpecAndFlags(1, row, values[i], -9.0, kCellRight);
    }
    // The loop leaves row one past the last variable, hence row - 1 in both rules. They must be
    // drawn before the summary moves row on.
    table->SetLines(0, row - 1, 1, row - 1, kBorderBottom, 0, 0);
    table->SetLines(0, header, 0, row - 1, kBorderRight, 0, 0);
    if (!IsMissing(summary)) {
        Text(*table, 0, row, summaryLabel);
        table->SetNumberSpecAndFlags(1, row++, summary, -9.0, kCellRight);
        table->SetRowLine(row++, 0, columns - 1);
    }
    ++row;
    row = WriteSymmetricMatrixBlock(*table, shown, row, names, matrixTitle, columns);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    // Until this point the unique_ptr frees the table on each early return; from here the caller
    // owns it.
    return table.release();
}

// Computes the per-variable values and their overall figure, then leaves the layout to
// MakeVectorStatisticTable. Codes other than the maximum correlation and SMC ones fall through to
// sampling adequacy.
Table* FactorAnalysis::MakeDiagnosticView(int viewCode) {
    if (CheckFactors(-1, true)) return nullptr;
    const int p = results.VariableCount();
    RealVector values;
    if (!values.Allocate(p)) return nullptr;
    const PackedSymMatrix& s = results.covariance;
    if (viewCode == kFactorViewMaxCorr) {
        double overall = 0;
        for (int i = 0; i < p; ++i) {
            double largest = 0;
            for (int j = 0; j < p; ++j)
                if (j != i) largest = std::max(largest, std::fabs(s(i, j)));
            values[i] = largest;
            overall = std::max(overall, largest);
        }
        return MakeVectorStatisticTable(values, s, "Maximum Absolute Correlations", "MAC  ", "Observed Covariance",
                                        overall, "Overall", false);
    }
    bool generalized = false;
    if (viewCode == kFactorViewSMC) {
        PackedSymMatrix inverse, anti;
        results.MatrixOfKind(8, inverse, &generalized);
        results.MatrixOfKind(9, anti, nullptr);
        if (ErrorPending()) return nullptr;
        double total = 0;
        for (int i = 0; i < p; ++i) {
            // The reciprocal of an inverse diagonal element is the variance left after regression
            // on the other variables, so the difference is the part they explain. With variance 1
            // and inverse element 2.5 this is 1 - 0.4 = 0.6.
            values[i] = *s.At(i, i) - 1 / *inverse.At(i, i);
            total += values[i];
        }
        return MakeVectorStatisticTable(values, anti, "Squared Multiple Correlation", "SMC  ", "Anti-image Covariance",
                                        total, "Total", generalized);
    }
    PackedSymMatrix r, q;
    results.MatrixOfKind(1, r, nullptr);
    results.MatrixOfKind(11, q, &generalized);
    if (ErrorPending()) return nullptr;
    // Works from the scaled matrix (kind 1) and the partial correlations (kind 11). The
    // per-variable measures come back through values and the overall one as the result.
    const double overall = SamplingAdequacy(r, q, &values);
    return MakeVectorStatisticTable(values, q, "Kaiser's Measure of Sampling Adequacy", "MSA  ", "Partial Correlation",
                                    overall, "Kaiser's MSA", generalized);
}

// Shows the eigenvalues of the chosen matrix as graphs when the record's format is 1, otherwise as
// a table with optional eigenvectors and the matrix itself.
viewObject* FactorAnalysis::MakeEigenvalueView(const OptionList* options) {
    if (CheckFactors(-1, true)) return nullptr;
    FactEigenTran record;
    record.Init(options);
    const bool typed = options && options->count > 0;
    // A cancelled dialog shows nothing and reports nothing.
    FactorEigenvalueRecord dialogRecord(record);
    // The dialog opens only when no options were given, it exists and dialogs are allowed;
    // otherwise the record is used as Init left it.
    if (!typed && HasDialog("FACT_EIGENDISPLAY") && FactorDialogsAllowed() &&
        RunDialog("FACT_EIGENDISPLAY", dialogRecord) != kDialogOk)
        return nullptr;
    // Read only after the options and the dialog have had their say, since both come before the
    // choice of matrix is final.
    const int kind = record.GetMatrixCode();
    PackedSymMatrix s;
    results.MatrixOfKind(kind, s, nullptr);
    EigenResults eigen;
    if (ErrorPending() || !eigen.FromSymmetric(s, nullptr, nullptr, nullptr)) return nullptr;
    const int p = results.VariableCount();
    std::vector<std::string> names;
    for (int i = 0; i < p; ++i) names.push_back(results.VariableName(i));
    if (record.format == 1) {
        const int flags = (record.scree ? kScreeGraph : 0) | (record.differences ? kDifferenceGraph : 0) |
                          (record.cumulative ? kCumulativeGraph : 0);
        const std::string title = std::string(": ") + FactEigenTran::SourceShortLabel(record.source) + " Matrix";
        // The reduced matrices, kinds 6 and 7, have the uniquenesses taken off the diagonal and
        // can have negative eigenvalues; they pass 0.0 as the last argument where the others pass
        // NA.
        return EigenvalueGraphs(eigen, p, flags, title.c_str(), false, kind == 6 || kind == 7 ? 0.0 : NA);
    }
    const bool wide = record.matrix || record.eigenvectors;
    const int columns = wide ? std::max(p + 1, 3) : 6;
    // Each optional block adds p + 6 rows. With p = 4 the table has 20 rows, 30 with one block and
    // 40 with both.
    const int rows = p + 16 + (record.eigenvectors ? p + 6 : 0) + (record.matrix ? p + 6 : 0);
    auto table = std::make_unique<ActiveDenseTable>(columns, rows, 120, 0);
    if (ErrorPending()) return nullptr;
    if (wide) table->SetColumnWidth(0, 170);
    int row = 0;
    Text(*table, 0, row++, "Eigenvalues Summary");
    Text(*table, 0, row++, std::string("Eigenvalues of the ") + FactEigenTran::SourceLabel(record.source));
    const char* name = GetNameChars();
    Text(*table, 0, row++, std::string("Factor: ") + (name && *name ? name : "Untitled"));
    table->SetTextAndFlags(0, row++, FormatDateTimeHeader(std::time(nullptr)), kCellLeft);
    table->SetRowLine(row++, 0, columns - 1);
    row = EigenvalueTable(eigen, p, *table, row, names, record.eigenvectors != 0);
    // Starts one row lower to leave a gap. Without the matrix row stays at the end of the
    // eigenvalue table, so HideRowsFrom cuts in the right place either way.
    if (record.matrix) row = WriteSymmetricMatrixBlock(*table, s, row + 1, names, FactEigenTran::SourceShortLabel(record.source), columns);
    table->HideRowsFrom(row);
    if (ErrorPending()) return nullptr;
    return table.release();
}

viewObject* FactorAnalysis::MakeLoadingsView(const OptionList* options, const vstring& arguments, bool unrotatedView) {
    if (CheckFactors(1, true)) return nullptr;
    // Tested first, so a graph request wins over the choice of table and handles the unrotated
    // option itself.
    if (options && options->Has("graph")) return MakeLoadingsGraph(options, arguments);
    // Unrotated loadings are also the fallback when no rotation has been done. The same flag picks
    // the data and the title, which keeps the two in step.
    const bool unrotated = unrotatedView || (options && options->Has("unrotated")) || !results.rotation.rotated;
    const RealMatrix l = results.Loadings(!unrotated);
    if (ErrorPending()) return nullptr;
    const std::string title = std::string(unrotated ? "Unrotated" : "Rotated") + " Loadings";
    return new LabeledMatrixTable(MatrixObject(l), results.VariableNames("V"), results.FactorNames("F"),
                                  vstring(title.c_str()), true);
}

viewObject* FactorAnalysis::MakeStructureView() {
    if (CheckFactors(1, true)) return nullptr;
    // Follows the state of the rotation; unlike the loadings table there is no option to ask for
    // the unrotated version.
    const RealMatrix f = results.Structure(results.rotation.rotated != 0);
    if (ErrorPending()) return nullptr;
    return new LabeledMatrixTable(MatrixObject(f), results.VariableNames("V"), results.FactorNames("F"),
                                  vstring("Factor Structure"), true);
}

viewObject* FactorAnalysis::MakeLoadingsGraph(const OptionList* options, const vstring& arguments) {
    if (CheckFactors(2, true)) return nullptr;
    const int p = results.VariableCount(), m = results.FactorCount();
    const bool rotated = results.rotation.rotated && m >= 2;
    FactScoreTran record;
    record.Init(p, m, rotated ? kScoreRotated : 0, nullptr, results.VariableNames("V").c_str(), nullptr, options,
                kScoreOutScatter);
    if (arguments.Trimmed().c_str()[0]) record.graph.ParseOptions(arguments.Trimmed().c_str(), options);
    // The word "graph" that led here from MakeLoadingsView is itself one option, so only a count
    // above 1 shows that settings were typed. "graph" alone, without arguments, still counts as
    // untyped.
    const bool typed = (options && options->count > 1) || !arguments.Trimmed().IsEmpty();
    if (!EditFactorScoreRecord(record, typed, HasDialog("FACT_LOADINGS") ? RunLoadingsDialog : nullptr)) {
        // A silent error is cleared so that the view ends without a message; other errors stay
        // pending for the caller.
        if (ErrorCode() == kErrorSilent) ClearError();
        return nullptr;
    }
    // Parsed after the record has been edited, so a list changed there is honoured. The positions
    // count from zero.
    const std::vector<int> positions = record.graph.ParseComponentList(m, "loadings");
    if (ErrorPending()) return nullptr;
    const RealMatrix l = results.Loadings(rotated && !record.unrotated);
    if (ErrorPending()) return nullptr;
    BiplotData biplot;
    for (int i = 0; i < p; ++i) biplot.names.push_back(results.VariableName(i));
    if (!biplot.loadings.Allocate(p, static_cast<int>(positions.size()))) return nullptr;
    // k is the column in the plot and j the factor it shows. Positions 2 and 0 fill plot columns 0
    // and 1, labelled "Factor 3" and "Factor 1" unless the factors have names of their own.
    for (size_t k = 0; k < positions.size(); ++k) {
        const int j = positions[k];
        for (int i = 0; i < p; ++i) biplot.loadings(i, static_cast<int>(k)) = l(i, j);
        biplot.labels.push_back(results.hasFactorNames ? results.FactorName(j) : "Factor " + std::to_string(j + 1));
    }
    biplot.centre = record.graph.centre != 0;
    biplot.automaticScale = record.graph.axisScaling == 0;
    biplot.axisValue = record.graph.AxisScaleValue();
    return BuildBiplot(biplot, static_cast<int>(positions.size()), record.graph.GetArrangement());
}

// The p x p, p-vector and p x m members of the matrix kinds and the
// structure: null with the error pending.
object* FactorAnalysis::MatrixMember(int code) {
    if (ErrorPending()) return nullptr;
    int kind = -1;
    // Member codes do not run parallel to the kinds (226 is kind 7 but 227 is kind 6), so each is
    // mapped by hand.
    switch (code) {
        case 214: kind = 1; break;
        case 215: kind = 12; break;
        case 222: kind = 11; break;
        case 223: kind = 9; break;
        case 225: kind = 5; break;
        case 226: kind = 7; break;
        case 227: kind = 6; break;
        // The structure is a p x m rectangle, not a symmetric matrix, so it returns from inside
        // the switch as a Matrix instead of going on to the triangular path below.
        case 234: {
            if (CheckFactors(1, true)) return nullptr;
            const RealMatrix f = results.Structure(results.rotation.rotated != 0);
            if (ErrorPending()) return nullptr;
            return MatrixObject(f);
        }
        // An unknown code gives null without raising an error here.
        default: return nullptr;
    }
    PackedSymMatrix s;
    results.MatrixOfKind(kind, s, nullptr);
    if (ErrorPending()) return nullptr;
    return SymmetricObject(s);
}
