// Running principal components: the record, the covariance computation,
// the decomposition, the output by kind and the saved objects; and the
// eigen decomposition view of a symmetric matrix.
#include "stats/pca/principal_components_view.h"

#include <cctype>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_window.h"
#include "output/table/dense_table.h"
#include "stats/covariance/covariance_engine.h"
#include "stats/covariance/covariance_statistics.h"
#include "stats/covariance/covariance_view.h"
#include "stats/pca/biplot.h"
#include "stats/pca/eigen_results.h"
#include "stats/pca/eigenvalue_graphs.h"
#include "stats/pca/principal_components_dialog_records.h"
#include "stats/pca/principal_components_output.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

// A legal object name from a typed one: illegal characters become "_" and
// a leading digit is prefixed by "_".
std::string LegalName(const std::string& typed) {
    std::string name = UpperAscii(typed);
    for (char& c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$')) c = '_';
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) name = "_" + name;
    // The cut follows the prefix, so the added "_" counts towards the 24 characters: "2 day"
    // becomes "_2_DAY", and a 24-character name starting with a digit loses its last character.
    if (name.size() > 24) name.resize(24);
    return name;
}

// Success is judged by the pending error and not by the object returned. The callers drop their
// pointer after this call.
bool Store(nobject* object, const std::string& name) {
    FinishNewObject(object, UpperAscii(name).c_str(), false, true, nullptr, nullptr, false);
    return !ErrorPending();
}

bool SaveVector(const std::vector<double>& values, const std::string& name) {
    // An empty name means the result was not asked for, which counts as success so that saves can
    // be chained with &&.
    if (name.empty()) return true;
    auto* vector = new Vector(static_cast<int>(values.size()), 0, 1);
    for (size_t i = 0; i < values.size(); ++i) *vector->ElementAt(0, static_cast<int>(i)) = values[i];
    return Store(vector, name);
}

bool SaveMatrix(const RealMatrix& values, const std::string& name) {
    if (name.empty()) return true;
    // Matrix takes columns before rows, both here and in ElementAt, while RealMatrix is indexed by
    // row and then column; swapping one of them would transpose the result.
    auto* matrix = new Matrix(values.columns, values.rows);
    for (int c = 0; c < values.columns; ++c)
        for (int r = 0; r < values.rows; ++r) *matrix->ElementAt(c, r) = values(r, c);
    return Store(matrix, name);
}

// The divisor of the loadings and scores scaling.
double ScalingDivisor(const PrCompTran& spec, const CovarResults& results, const CovarDataSet& data,
                      const std::vector<int>& observations) {
    // The divisor is 1 only when scaling is not "normload" and "cpnorm" was not given. In the
    // other cases it is the number of observations, less the degrees of freedom used when "dof" is
    // set: 100 observations with a count of 1 give 99.
    if (spec.graph.scaling != 0 && spec.graph.sampleSizeAdjustment) return 1;
    double count = data.ObservationsOf(observations);
    if (spec.dfCorrection) {
        // When the statistic is not among the results, the position is negative and the full count
        // is kept.
        const int position = results.FindStatistic(spec.GetBareStatisticCode());
        if (position >= 0) count -= results.dfCount[static_cast<size_t>(position)];
    }
    return count;
}

// The rows scored: the common rows of the data set (with pairwise samples
// a row may miss values, and its scores are then missing).
std::vector<int> ScoredObservations(const CovarDataSet& data) { return data.common; }

// Saves loadings for procedures only, and scores whenever a text for them was typed. Scores of a
// group go to one series per component, those of a matrix to a single matrix. Returns false with
// an error pending on failure; objects stored before the failure are not taken back here.
bool SaveScoresAndLoadings(const EigenResults& eigen, const PrCompTran& spec, CovarResults& results,
                           const CovarDataSet& data, nobject& object) {
    // Leaves before the divisor and scores are worked out when nothing was named.
    if (spec.loadingsName.empty() && spec.scoresName.empty() && spec.saveText.empty()) return true;
    const std::vector<int> observations = ScoredObservations(data);
    const double weight = spec.graph.LoadingWeight();
    const double divisor = ScalingDivisor(spec, results, data, observations);
    const int k = spec.SaveCount();
    if (spec.IsProcedure() && !spec.loadingsName.empty() &&
        !SaveMatrix(eigen.Loadings(weight, divisor, FirstPositions(k)), spec.loadingsName))
        return false;
    if (k < 1 || spec.saveText.empty()) return true;
    // Validate lets table and graph views through with score names typed, so the refusal for
    // Kendall's tau has to be made here as well.
    if (spec.IsKendall()) {
        SetErrorWithChars(kErrorScoresNotAvailable, "", "for covariances estimated using Kendall's tau");
        return false;
    }
    RealMatrix scores;
    // The scores take the complement of the loading weight and the same divisor as the loadings,
    // so the two must be changed together.
    if (!eigen.ScoresFromData(scores, observations, data, spec.method == kCovarMethodRank, 1 - weight, divisor,
                              FirstPositions(k)))
        return false;
    if (dynamic_cast<series_list*>(&object)) {
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        if (!page) {
            SetError(kErrorInternal);
            return false;
        }
        auto group = std::make_unique<series_list>(k);
        // k is at most the number of words, as SaveCount counted this same text, so there is a
        // word for each turn of the loop.
        command words(vstring(spec.saveText.c_str()));
        words.SetCursor(0);
        for (int j = 0; j < k; ++j) {
            const std::string name = LegalName(words.NextWord().c_str());
            // An existing series of that name is reused, and its values outside the scored rows
            // stay as they were.
            series* target = dynamic_cast<series*>(page->FindObject(name.c_str(), kTypeSeries, false));
            if (!target) {
                auto made = std::make_unique<series>(kSeriesStored);
                if (ErrorPending()) return false;
                // A new series starts out missing throughout, so rows that are not scored remain
                // missing.
                for (int t = 0; t < made->Count(); ++t) made->SetValue(t, NA);
                // Ownership is given up by the release, so from here on only the object handed
                // back is used.
                target = dynamic_cast<series*>(
                    FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false));
                if (!target || ErrorPending()) return false;
            }
            // Scores are packed by position in the observation list. With observations 0, 2 and 3,
            // row 1 of the scores belongs to row 2 of the series.
            for (size_t o = 0; o < observations.size(); ++o)
                target->SetValue(observations[o], scores(static_cast<int>(o), j));
            target->MarkModified();
            group->AddSeries(target, 0, false, -1, true, nullptr);
        }
        // Without a group name the scores stay as series and no untitled
        // group is kept: nothing would own it.
        nobject* made = FinishNewObject(group.release(), UpperAscii(spec.scoresName).c_str(), false, true, nullptr,
                                        nullptr, false);
        if (made && !made->HasName()) delete made;
        return !ErrorPending();
    }
    // Without a name for the matrix nothing is stored, and this still counts as success.
    return SaveMatrix(scores, spec.scoresName);
}

// The loadings, scores or biplot graph of the listed components; without
// a data set (the eigen view) there are no scores and the divisor is 1.
// Labels of the scored rows: the page's observation labels (identifiers,
// dates or numbers) for a group's scores, row numbers for a matrix's.
void LabelScoredRows(BiplotData& biplot, const std::vector<int>& observations, const workfile* page) {
    // The labels run parallel to observationRows, so both are filled from the same list in the
    // same order. Without a page structure the label is the 1-based row number: row 0 is "1".
    biplot.observationRows = observations;
    const WFStructure* structure = page ? page->structure : nullptr;
    biplot.identifierLabels = structure && structure->HasIdentifiers();
    biplot.observationLabels.clear();
    for (const int row : observations)
        biplot.observationLabels.push_back(structure ? structure->GetObsLabel(row, false) : std::to_string(row + 1));
}

Graph* ComponentGraphs(const EigenResults& eigen, const PrCompTran& spec, const std::vector<std::string>& names,
                       CovarResults* results, const CovarDataSet* data, const workfile* page) {
    // The limit is the full number of components and not the selected count, so a component beyond
    // "n=" can still be plotted.
    const std::vector<int> positions = spec.graph.ParseComponentList(eigen.n, "component");
    if (ErrorPending()) return nullptr;
    const double weight = spec.graph.LoadingWeight();
    BiplotData biplot;
    biplot.names = names;
    biplot.centre = spec.graph.centre != 0;
    biplot.automaticScale = spec.graph.axisScaling == 0;
    biplot.axisValue = spec.graph.AxisScaleValue();
    biplot.title = ComponentGraphTitle(spec.output, spec.graph.scaling, spec.graph.sampleSizeAdjustment != 0, weight);
    const std::vector<double> proportions = eigen.Proportions();
    for (int position : positions) {
        std::string label = "Component " + std::to_string(position + 1);
        // The share of variance is added only when the loadings are normalised: a proportion of
        // 0.625 gives "Component 1 (62.5%)".
        if (weight == 0) {
            char percent[32];
            std::snprintf(percent, sizeof percent, " (%.1f%%)", 100 * proportions[static_cast<size_t>(position)]);
            label += percent;
        }
        biplot.labels.push_back(label);
    }
    std::vector<int> observations;
    double divisor = 1;
    if (data && results) {
        observations = ScoredObservations(*data);
        divisor = ScalingDivisor(spec, *results, *data, observations);
    }
    if (spec.output == kPcaOutputLoadings || spec.output == kPcaOutputBiplot)
        biplot.loadings = eigen.Loadings(weight, divisor, positions);
    // Without data the scores stay empty, and the labelling below is skipped because there are no
    // rows.
    if ((spec.output == kPcaOutputScores || spec.output == kPcaOutputBiplot) && data &&
        !eigen.ScoresFromData(biplot.scores, observations, *data, spec.method == kCovarMethodRank, 1 - weight, divisor,
                              positions))
        return nullptr;
    if (biplot.scores.rows > 0) LabelScoredRows(biplot, observations, page);
    // The outlier test weighs each score by the reciprocal of the variance
    // the scaling gives it: eigenvalue^(w - 1) d^w.
    biplot.labelChoice = spec.graph.labels;
    biplot.outlierProbability = spec.graph.labels == 0 ? spec.graph.OutlierProbability() : NA;
    // With eigenvalue 4 and divisor 100, w = 0 gives 1/4 and w = 1 gives 100. With w = 0.5 and
    // divisor 1 the weight is 0.5.
    for (int position : positions)
        biplot.scoreWeights.push_back(std::pow(eigen.eigenvalues[static_cast<size_t>(position)], weight - 1) *
                                      std::pow(divisor, weight));
    return BuildBiplot(biplot, static_cast<int>(positions.size()), spec.graph.GetArrangement());
}

// The output of a view mode by kind.
viewObject* MakeOutput(const EigenResults& eigen, int k, const PrCompTran& spec, const std::vector<std::string>& names,
                       CovarResults* results, const std::vector<std::string>* lines, const CovarDataSet* data,
                       const workfile* page) {
    if (spec.output == kPcaOutputTable) return PrincipalComponentsTable(eigen, k, spec, names, results, lines);
    if (spec.output == kPcaOutputGraph) {
        // The flags are combined, so several eigenvalue graphs can be asked for at once.
        const int flags = (spec.scree ? kScreeGraph : 0) | (spec.differences ? kDifferenceGraph : 0) |
                          (spec.cumulative ? kCumulativeGraph : 0);
        return EigenvalueGraphs(eigen, k, flags, nullptr, false, NA);
    }
    return ComponentGraphs(eigen, spec, names, results, data, page);
}

}  // namespace

// Builds the record from the typed command or the sheet, computes the covariances, decomposes
// them, makes the view and then saves the named results. A procedure returns null on success too,
// and a cancelled sheet returns null without an error, so null alone does not mean failure: the
// pending error tells.
viewObject* ShowPrincipalComponents(nobject& object, int mode, const char* arguments, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    auto* group = dynamic_cast<series_list*>(&object);
    auto* matrix = dynamic_cast<nvMatrix*>(&object);
    if (!group && !matrix) {
        SetErrorWithChars(kErrorInvalidObjectType, object.GetNameText().c_str(), "");
        return nullptr;
    }
    if (group && !group->RequireNumericSeries(true, false)) return nullptr;
    std::vector<std::string> names;
    if (group)
        for (int g = 0; g < group->Count(); ++g) names.push_back(group->GetMemberName(g).c_str());
    else
        for (int c = 0; c < matrix->GetColumnCount(); ++c) names.push_back(MatrixColumnLabel(*matrix, c, 0));
    PrCompTran spec(static_cast<int>(names.size()), mode, arguments, &options);
    spec.sampleMatters = group != nullptr;
    // The sheet when nothing is typed and the options do not validate; it
    // opens again while what it gives does not validate.
    const bool noArguments = !arguments || vstring(arguments).Trimmed().IsEmpty();
    // The options are validated here only when some were given, and in prompt mode, so that a
    // failure opens the sheet instead of raising an error.
    if (noArguments && HasDialog("Principal Components") && !IsProgramRunning() &&
        (options.count == 0 || !spec.Validate(false))) {
        PrincipalComponentsSheetRecord record(spec);
        do {
            // An error left from the last round would make Validate return 0 at once, however good
            // the new entries are.
            if (ErrorPending()) ClearError();
            if (RunSheet("Principal Components", record) != kDialogOk) {
                // A failed check may have left a prompt in the status line, which would outlive
                // the cancelled sheet.
                ClearStatusText();
                return nullptr;
            }
        } while (!spec.Validate(false));
    }
    // Checks again in command mode, so that a failure becomes an error. This also covers programs
    // and typed arguments, which skip the sheet.
    if (!spec.Validate(true)) return nullptr;
    CovarResults results;
    std::vector<std::string> lines;
    // The data set is kept to the end of the function, because both the graphs and the saved
    // scores are computed from its rows after the decomposition.
    std::unique_ptr<CovarDataSet> data(ComputeCovarianceAnalysis(results, &object, spec, group ? &lines : nullptr));
    if (!data) {
        // Makes sure an error is pending when the computation gave none, so this failure is not
        // mistaken for a cancelled sheet.
        if (!ErrorPending()) SetError(kErrorInternal);
        return nullptr;
    }
    EigenResults eigen;
    if (!eigen.FromCovariance(results, spec)) return nullptr;
    viewObject* view = nullptr;
    // A procedure makes no view and does not use the eigenvalue selection; the number of
    // components it saves comes from SaveCount.
    if (!spec.IsProcedure()) {
        const int k = eigen.SelectCount(spec.MaxComponents(), spec.MinEigenvalue(), spec.TargetProportion());
        view = MakeOutput(eigen, k, spec, names, &results, group ? &lines : nullptr, data.get(),
                          group ? ActivePageOf(GetCurrentWorkfile()) : nullptr);
        if (!view) return nullptr;
    }
    // Eigenvalues and eigenvectors are saved in full for views and procedures alike, whatever
    // number of components was selected.
    bool saved = SaveVector(eigen.eigenvalues, spec.eigenvaluesName) &&
                 SaveMatrix(eigen.eigenvectors, spec.eigenvectorsName);
    if (saved && (spec.IsProcedure() || spec.output <= kPcaOutputGraph))
        saved = SaveScoresAndLoadings(eigen, spec, results, *data, object);
    if (!saved || ErrorPending()) {
        // The scores error is raised again with a hint about the results that need no scores. Its
        // subject and detail are copied first, since they are read from the current error that
        // ClearError resets.
        if (CurrentError().code == kErrorScoresNotAvailable) {
            const std::string subject = CurrentError().subject.c_str();
            const std::string detail = std::string(CurrentError().detail.c_str()) +
                                       " (results for loadings, eigenvalues and eigenvectors may be available)";
            ClearError();
            SetErrorWithChars(kErrorScoresNotAvailable, subject.c_str(), detail.c_str());
        }
        // A view is not returned when saving failed, so it is freed here; for a procedure the
        // pointer is null and the delete does nothing.
        delete view;
        return nullptr;
    }
    return view;
}

// Decomposes the matrix as given, with no covariance results and no data, so no scores can be
// made. The matrix must be square and symmetric: n is its row count, and only the lower triangle
// is read.
viewObject* ShowEigenDecomposition(nvMatrix& matrix, const char* arguments, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    const int n = matrix.GetRowCount();
    PrCompTran spec(n, kPrincipalComponentsEigenView, arguments, &options);
    spec.sampleMatters = false;
    // The dialog when the command gives nothing, or options that do not
    // validate; it is checked once after OK, then as a command.
    const bool noArguments = !arguments || vstring(arguments).Trimmed().IsEmpty();
    if (noArguments && HasDialog("STAT_EIGDECOMP_MAIN") && !IsProgramRunning() &&
        (options.count == 0 || !spec.Validate(false))) {
        EigenDecompositionRecord record(spec);
        if (RunDialog("STAT_EIGDECOMP_MAIN", record) != kDialogOk) return nullptr;
        // The result is not used: this call shows the prompt, and the command-mode check below
        // decides.
        spec.Validate(false);
    }
    if (!spec.Validate(true)) return nullptr;
    // Has to follow the last Validate, which treats this statistic as an internal error.
    spec.statistic = PrCompTran::kUserMatrix;
    PackedSymMatrix packed;
    packed.Allocate(n);
    // j is the column and i the row, starting at the diagonal. For n = 3 this reads six elements:
    // three from the first column, two from the second and one from the third.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *packed.At(i, j) = matrix.GetElementValue(j, i);
    EigenResults eigen;
    if (!eigen.FromSymmetric(packed, nullptr, nullptr, nullptr)) return nullptr;
    const int k = eigen.SelectCount(spec.MaxComponents(), spec.MinEigenvalue(), spec.TargetProportion());
    std::vector<std::string> names;
    for (int c = 0; c < n; ++c) names.push_back(MatrixColumnLabel(matrix, c, 0));
    // The null results make the table name a user-specified matrix and leave the component graph
    // with a divisor of 1.
    viewObject* view = MakeOutput(eigen, k, spec, names, nullptr, nullptr, nullptr, nullptr);
    if (!view) return nullptr;
    // The view is already built at this point, so a failed save must free it before returning
    // null.
    if (!SaveVector(eigen.eigenvalues, spec.eigenvaluesName) || !SaveMatrix(eigen.eigenvectors, spec.eigenvectorsName)) {
        delete view;
        return nullptr;
    }
    return view;
}

// Any nonzero procedure value selects the saving mode, zero the view. The options come before the
// arguments here, the reverse of ShowPrincipalComponents.
viewObject* MatrixPrincipalComponents(nvMatrix* object, int procedure, const char* options, const char* arguments) {
    if (!object) return nullptr;
    return ShowPrincipalComponents(*object, procedure ? kPrincipalComponentsMatrixProc : kPrincipalComponentsMatrixView,
                                   arguments, SplitOptionText(options));
}

viewObject* MatrixEigenDecomposition(nvMatrix* object, const char* options, const char* arguments) {
    // A null object gives null without setting an error.
    if (!object) return nullptr;
    return ShowEigenDecomposition(*object, arguments, SplitOptionText(options));
}
