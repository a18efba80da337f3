// Scores of a factor object: the score coefficients of a score record, the
// scores of observables over a sample, the score view (summary table,
// spreadsheet, line graph, scatter plot and biplot), the MAKESCORES
// procedure, and the FACTNAMES procedure.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "graph/commands/graph_views.h"
#include "graph/graph.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"
#include "output/views/group_spreadsheet.h"
#include "stats/factor/factor_analysis.h"
#include "stats/factor/factor_dialog_records.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_score_spec.h"
#include "stats/factor/factor_scores.h"
#include "stats/pca/biplot.h"
#include "stats/view_tables.h"
#include "workfile/pages/workfile.h"

namespace {

// Turns an estimated factor model into score coefficients and scores, for a view or as series of
// the page. Both ways share one path: the options fill a record, a dialog may complete it,
// ComputeScoreCoefficients builds W from the estimation results, ReadObservables fixes the rows,
// and ObservationScores combines data and W. Steps report failure through the pending error, which
// is checked before the next step uses a result. The summary table needs no data, as its indices
// follow from W, the covariance and the factor structure. The coefficient matrix is stored last,
// once the view or the series exist.
constexpr uint32_t kBorderBottom = 0x4000;
constexpr const char* kGeneralizedNote = "Note: Calculations employ generalized inverse of covariance matrix";

// Runs of blanks count as one separator, and a blank text gives an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

void Text(Table& table, int column, int row, const std::string& text, unsigned flags = kCellLeft) {
    table.SetTextAndFlags(column, row, vstring(text.c_str()), flags);
}

// Expands packed storage to both triangles so that Product can take the matrix.
RealMatrix Full(const PackedSymMatrix& s) {
    RealMatrix out;
    if (!out.Allocate(s.order, s.order)) return out;
    for (int j = 0; j < s.order; ++j)
        for (int i = 0; i < s.order; ++i) out(i, j) = s(i, j);
    return out;
}

// With transposeA the product is A'B and has a.columns rows. The inner dimensions must agree,
// since they are not compared. A form such as W'SW is built as Product(W, Product(S, W, false),
// true).
RealMatrix Product(const RealMatrix& a, const RealMatrix& b, bool transposeA) {
    RealMatrix c;
    const int n = transposeA ? a.columns : a.rows, k = transposeA ? a.rows : a.columns;
    if (!c.Allocate(n, b.columns)) return c;
    for (int j = 0; j < b.columns; ++j)
        for (int i = 0; i < n; ++i) {
            double sum = 0;
            for (int l = 0; l < k; ++l) sum += (transposeA ? a(l, i) : a(i, l)) * b(l, j);
            c(i, j) = sum;
        }
    return c;
}

// The score work of one view or procedure: W, the inverse of S it rested
// on and the solution it used.
struct ScoreWork {
    // Variables by rows, factors by columns, with all m factors; ObservationScores picks the
    // columns it needs.
    RealMatrix w;
    // Kept beside W because the indeterminacy indices of the summary table need the same inverse.
    PackedSymMatrix inverse;
    // Puts the note on the generalized inverse at the foot of the summary table.
    bool generalized = false;
    bool rotated = false;
};

// Error 1320 for rank and Kendall covariances (and, for the procedure,
// partialled ones); true when scores may be made.
bool ScoresAvailable(const FactorAnalysis& object, bool makeScores) {
    const int method = object.results.covarianceMethod;
    if (method == 2) {
        SetErrorWithChars(kErrorScoresNotAvailable, "", "for covariances estimated using ranks");
        return false;
    }
    if (method == 4 || method == 5) {
        SetErrorWithChars(kErrorScoresNotAvailable, "", "for covariances estimated using Kendall's tau");
        return false;
    }
    // The source is compared in upper case, so the spelling of @partial does not matter. The view
    // passes false for makeScores and stays available for partial covariances.
    if (makeScores && UpperAscii(object.source).find("@PARTIAL") != std::string::npos) {
        SetErrorWithChars(kErrorScoresNotAvailable, "", "for factor models estimated from partial covariances");
        return false;
    }
    return true;
}

// The record edited by its dialog while it does not validate, when the
// options were empty or invalid and a dialog may open: false (error 999
// pending) on Cancel; a failed check after OK is shown and the dialog
// opens again. Without a dialog the record is checked as typed.
bool EditScoreRecord(FactScoreTran& record, bool typed, int (*run)(FactScoreTran&)) {
    // When nothing was typed the dialog opens without a check first. Otherwise Validate(false)
    // decides, and it puts its complaint on the status bar without raising an error.
    if (run && FactorDialogsAllowed() && (!typed || !record.Validate(false))) {
        for (;;) {
            if (run(record) != 1) {
                SetError(kErrorSilent);
                return false;
            }
            // Validate(true) raises the error that ShowError then displays. Since Validate fails
            // at once while an error is pending, the next round relies on ShowError having cleared
            // it.
            if (record.Validate(true)) return true;
            ShowError();
        }
    }
    return record.Validate(true);
}

int RunViewDialog(FactScoreTran& record) {
    FactorScoreRecord dialogRecord(record);
    return RunDialog("FACT_SCORE", dialogRecord);
}
int RunSaveDialog(FactScoreTran& record) {
    FactorScoreRecord dialogRecord(record);
    return RunDialog("FACT_SCORE_SAVE", dialogRecord);
}

// Empty brackets count as nothing typed, which is what lets the dialog open.
bool Typed(const OptionList* options, const vstring& arguments) {
    return (options && options->count > 0) || !arguments.Trimmed().IsEmpty();
}

int ScoreFlags(const FactorEstResults& results) {
    int flags = 0;
    // Rotating a single factor changes nothing of interest, so from two factors on a rotation
    // counts as a choice. The structure is offered for oblique rotations alone, because under an
    // orthogonal one it equals the loadings.
    if (results.rotation.rotated && results.FactorCount() >= 2) {
        flags |= kScoreRotated;
        if (results.rotation.oblique) flags |= kScoreStructureOffered;
    }
    if (!results.ObservableScoresBlocked()) flags |= kScoreMomentsOffered;
    return flags;
}

// W of the record (empty with the error pending).
ScoreWork ComputeScoreCoefficients(const FactorEstResults& results, const FactScoreTran& record) {
    ScoreWork work;
    work.rotated = record.UsesRotatedSolution();
    FactorEstimator estimator(results.covariance, NA, nullptr);
    if (ErrorPending()) return work;
    // The inverse and the generalizedInverse flag are read from the estimator below, so this call
    // has to come first.
    estimator.EnsureInverse();
    if (ErrorPending()) return work;
    // The estimator is local to this function, so the inverse is copied out before it goes.
    work.inverse = estimator.inverse.Clone();
    work.generalized = estimator.generalizedInverse;
    const RealMatrix l = results.Loadings(work.rotated);
    if (ErrorPending()) return work;
    RealMatrix c;
    // Three starting points: the loadings, the structure, or coefficients computed by the chosen
    // method. The last serves both the exact type and the coarse type built on exact coefficients.
    if (record.coefType == kCoefCoarseLoadings) {
        c = l.Clone();
    } else if (record.coefType == kCoefCoarseStructure) {
        c = results.Structure(work.rotated);
    } else {
        // The factor correlation is handed on for an oblique rotated solution; in the other cases
        // the null pointer stands for uncorrelated factors.
        const bool oblique = work.rotated && results.rotation.oblique;
        const PackedSymMatrix phi = results.rotation.FactorCorrelation();
        ScoreCoefficients(c, record.coefMethod, l, work.inverse, oblique ? &phi : nullptr, results.uniqueness);
    }
    if (ErrorPending()) return work;
    // Exact coefficients are final as they are. For the other types the cutoff and the coarse
    // method are applied, with a flag that is true when the source is loadings or structure rather
    // than coefficients.
    if (record.coefType == kCoefExact) {
        work.w = std::move(c);
    } else {
        CoarsenScoreCoefficients(work.w, c, record.GetCutoff(), record.coefType != kCoefCoarseCoefs,
                                 record.coarseMethod);
    }
    return work;
}

// The observables and their sample: the list (count p, else error 3) and
// the included rows without a missing value.
struct Observables {
    // Series i supplies column i of the data and meets row i of W, so the list must follow the
    // variable order of the estimation.
    std::unique_ptr<series_list> list;
    // Positions in the page's series, counted from 0; row r of the scores belongs to rows[r].
    std::vector<int> rows;
    std::string sampleText;
};

bool ReadObservables(Observables& in, const FactScoreTran& record, int p) {
    const std::string text = TrimmedBlanks(record.observables, kSpacesAndTabs);
    if (text.empty()) {
        SetErrorWithChars(kErrorIllegalVariableList, "", "for observable inputs: no variables specified.");
        return false;
    }
    in.list = std::make_unique<series_list>(p + 1);
    in.list->AddItems(UpperAscii(text).c_str(), false, true, kItemExpressions, false, nullptr);
    if (ErrorPending()) return false;
    // The count is the one test that the observables fit the model; their names are not compared
    // with those of the estimation.
    if (in.list->Count() != p) {
        SetErrorWithChars(kErrorIllegalVariableList, "", "for observable input series: incorrect number of series.");
        return false;
    }
    sample over(GetCurrentPage(), UpperAscii(record.sample).c_str());
    if (ErrorPending()) return false;
    // This must precede the collection of rows and the sample text, so that both describe the
    // observations actually used.
    over.ExcludeMissing(*in.list, nullptr, 0);
    if (ErrorPending()) return false;
    // Both ends of the sample are included, and gaps between them are skipped by IsIncluded.
    for (int t = over.first; t <= over.last; ++t)
        if (over.IsIncluded(t)) in.rows.push_back(t);
    in.sampleText = SampleTextOf(over).c_str();
    return true;
}

// Scores (rows by included observation, columns by the selected factors)
// of the observables under the record's standardisation.
RealMatrix ObservationScores(const FactorEstResults& results, const FactScoreTran& record, const ScoreWork& work,
                             const Observables& in, const std::vector<int>& factors) {
    const int p = results.VariableCount();
    const int n = static_cast<int>(in.rows.size());
    RealMatrix x, w, scores;
    if (!x.Allocate(n, p) || !w.Allocate(p, static_cast<int>(factors.size()))) return scores;
    for (int i = 0; i < p; ++i) {
        // A position without a series becomes a column of NA.
        series* member = in.list->GetMemberSeries(i);
        for (int r = 0; r < n; ++r) x(r, i) = member ? member->Value(in.rows[static_cast<size_t>(r)]) : NA;
    }
    // The chosen columns are packed in the order given: factors {2, 0} put the third factor in
    // column 0. From here on a score column is a position in the selection, not a factor index.
    for (size_t k = 0; k < factors.size(); ++k)
        for (int i = 0; i < p; ++i) w(i, static_cast<int>(k)) = work.w(i, factors[k]);
    std::vector<double> means(static_cast<size_t>(p)), variances(static_cast<size_t>(p));
    // The estimation's moments are used when they are wanted and were stored; otherwise the data
    // supply them, even with moments at 0. The summary table words its line by the same condition.
    if (record.moments == 0 && results.hasMoments) {
        means = results.means;
        variances = results.variances;
    } else {
        // For the values 1, 2 and 3 the mean is 2 and the squares sum to 2, so the variance is
        // 2/3, or 1 with the correction.
        const double divisor = record.dfCorrected ? n - 1 : n;
        for (int i = 0; i < p; ++i) {
            double sum = 0;
            for (int r = 0; r < n; ++r) sum += x(r, i);
            const double mean = sum / n;
            double squares = 0;
            for (int r = 0; r < n; ++r) squares += (x(r, i) - mean) * (x(r, i) - mean);
            means[static_cast<size_t>(i)] = mean;
            variances[static_cast<size_t>(i)] = squares / divisor;
        }
    }
    RealVector mu, v;
    if (!mu.Allocate(p) || !v.Allocate(p)) return scores;
    for (int i = 0; i < p; ++i) {
        mu[i] = means[static_cast<size_t>(i)];
        v[i] = variances[static_cast<size_t>(i)];
    }
    // The means are passed in either case, the variances just when results.statistic is 0.
    ComputeObservationScores(scores, x, w, &mu, results.statistic == 0 ? &v : nullptr);
    return scores;
}

// A new series of the page holding the scores at the rows, NA elsewhere;
// owned by the caller.
series* NewScoreSeries(const RealMatrix& scores, int column, const std::vector<int>& rows) {
    auto made = std::make_unique<series>(kSeriesStored);
    if (ErrorPending()) return nullptr;
    // Every position is cleared first, so observations outside the sample read NA rather than a
    // leftover value.
    for (int t = 0; t < made->Count(); ++t) made->SetValue(t, NA);
    // Row r of the scores goes to position rows[r]: with rows {4, 7} the second score lands at
    // position 7.
    for (size_t r = 0; r < rows.size(); ++r) made->SetValue(rows[r], scores(static_cast<int>(r), column));
    return made.release();
}

// The spreadsheet of a temporary group that it owns.
class ScoreSheet : public GroupDisplaySheet {
public:
    // The base class is built before the member, so group.get() is read while the parameter still
    // holds the group, and the move comes after. The sheet then owns what it displays.
    ScoreSheet(std::unique_ptr<series_list> group, viewObject* page)
        : GroupDisplaySheet(group.get(), page), owned_(std::move(group)) {}

private:
    std::unique_ptr<series_list> owned_;
};

// Factor indices (1 .. m) of an index list: false when a word is not a
// number; error 1319 with the detail when one lies outside.
bool ReadIndexList(const std::string& text, int m, const char* detail, std::vector<int>* out) {
    // There are three outcomes: false when the words are no index list, true with an error pending
    // when an index is out of range, and true with the list filled. A caller must check the error
    // after a true result.
    const std::vector<std::string> words = Words(text);
    if (words.empty()) return false;
    std::vector<int> indices;
    for (const std::string& word : words) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        // "2" and "2.0" both pass as 2, while "2.5" and "F1" make the whole text something other
        // than an index list.
        if (!end || *end != '\0' || value != std::floor(value)) return false;
        indices.push_back(static_cast<int>(value));
    }
    // The range is checked after all words have parsed, so "1 9 size" is reported as names and not
    // as a bad index.
    for (int index : indices)
        if (index < 1 || index > m) {
            SetErrorWithChars(kErrorIllegalIndexSpecification, "", detail);
            return true;
        }
    out->clear();
    // The output counts from 0: "3 1" becomes {2, 0}, order and repeats preserved.
    for (int index : indices) out->push_back(index - 1);
    return true;
}

// Stores W as an m x p matrix under the record's name.
void SaveCoefficientMatrix(const FactScoreTran& record, const RealMatrix& w) {
    // A blank name means the matrix was not asked for, and nothing is stored.
    if (ErrorPending() || TrimmedBlanks(record.coefOut, kSpacesAndTabs).empty()) return;
    auto* matrix = new Matrix(w.rows, w.columns);
    for (int i = 0; i < w.rows; ++i)
        for (int j = 0; j < w.columns; ++j) *matrix->ElementAt(i, j) = w(i, j);
    std::string name = UpperAscii(TrimmedBlanks(record.coefOut, kSpacesAndTabs));
    // The same limit of 24 characters applies to the score series names in MakeScores.
    if (name.size() > 24) name.resize(24);
    FinishNewObject(matrix, name.c_str(), false, false, nullptr, nullptr, false);
}

// Names set for the model win; without them index 0 reads "Factor 1".
std::string FactorLabel(const FactorEstResults& results, int j) {
    return results.hasFactorNames ? results.FactorName(j) : "Factor " + std::to_string(j + 1);
}

// Declared ahead for MakeScoresView. The unnamed namespace reopened further down is the same one,
// so the definition there matches this declaration.
Table* MakeScoreSummaryTable(FactorAnalysis& object, const FactScoreTran& record, const ScoreWork& work,
                             const Observables* in);

}  // namespace

// Gives other source files access to EditScoreRecord, which is local to this one.
bool EditFactorScoreRecord(FactScoreTran& record, bool typed, int (*run)(FactScoreTran&)) {
    return EditScoreRecord(record, typed, run);
}

// Builds the requested display and returns it to the caller, or returns null. Null comes with the
// error pending, except after a cancelled dialog, where the error is cleared.
viewObject* FactorAnalysis::MakeScoresView(const OptionList* options, const vstring& arguments) {
    if (CheckFactors(1, true) || !ScoresAvailable(*this, false)) return nullptr;
    const int p = results.VariableCount(), m = results.FactorCount();
    FactScoreTran record;
    // Held in a variable because Init receives a pointer into its text.
    const std::string stored = results.VariableNames("V");
    record.Init(p, m, ScoreFlags(results), arguments.c_str(), results.hasVariableNames ? stored.c_str() : nullptr,
                nullptr, options,
                kScoreOutTable);
    if (!EditScoreRecord(record, Typed(options, arguments),
                         HasDialog("FACT_SCORE") ? RunViewDialog : nullptr)) {
        // A cancelled dialog shows nothing.
        if (ErrorCode() == kErrorSilent) ClearError();
        return nullptr;
    }
    const ScoreWork work = ComputeScoreCoefficients(results, record);
    if (ErrorPending()) return nullptr;
    Observables in;
    const bool given = !TrimmedBlanks(record.observables, kSpacesAndTabs).empty();
    // The table can do without observables and then leaves out the lines on moments and sample.
    // Every other output shows scores, so for those missing observables are an error.
    if ((given || record.output != kScoreOutTable) && !ReadObservables(in, record, p)) return nullptr;
    viewObject* view = nullptr;
    if (record.output == kScoreOutTable) {
        view = MakeScoreSummaryTable(*this, record, work, given ? &in : nullptr);
    } else if (record.output == kScoreOutSheet) {
        std::vector<int> all;
        for (int j = 0; j < m; ++j) all.push_back(j);
        const RealMatrix scores = ObservationScores(results, record, work, in, all);
        if (ErrorPending()) return nullptr;
        auto group = std::make_unique<series_list>(m + 1);
        for (int j = 0; j < m; ++j) {
            series* made = NewScoreSeries(scores, j, in.rows);
            if (!made) return nullptr;
            made->SetDescription(results.FactorName(j).c_str());
            // The third argument is true for these temporary series, while MakeScores passes false
            // for series that belong to the page.
            group->AddSeries(made, 0, true, -1, true, results.FactorName(j).c_str());
        }
        if (ErrorPending()) return nullptr;
        auto sheet = std::make_unique<ScoreSheet>(std::move(group), GetCurrentPage());
        // With no usable observation the sheet keeps its default sample.
        if (!in.rows.empty()) sheet->SetSample(in.rows);
        sheet->SetTitle(vstring("Factor Scores"));
        view = sheet.release();
    } else {
        if (CheckFactors(2, true)) return nullptr;
        std::vector<int> factors;
        if (record.output == kScoreOutLine) {
            record.names = record.graph.componentList;
            // The line graph accepts indices alone. Words that are no numbers make ReadIndexList
            // return false without an error, so the same error as for a bad index is raised here.
            if (!ReadIndexList(record.names, m, "for score identifiers", &factors)) {
                if (!ErrorPending()) SetErrorWithChars(kErrorIllegalIndexSpecification, "", "for score identifiers");
            }
        } else {
            factors = record.graph.ParseComponentList(m, "score");
        }
        // One check covers both ways of reading the factor list.
        if (ErrorPending()) return nullptr;
        const RealMatrix scores = ObservationScores(results, record, work, in, factors);
        if (ErrorPending()) return nullptr;
        if (record.output == kScoreOutLine) {
            series_list group(static_cast<int>(factors.size()) + 1);
            // k is the column in the scores and factors[k] the factor it came from, which is why
            // the label uses the latter.
            for (size_t k = 0; k < factors.size(); ++k) {
                series* made = NewScoreSeries(scores, static_cast<int>(k), in.rows);
                if (!made) return nullptr;
                made->SetDescription(FactorLabel(results, factors[k]).c_str());
                group.AddSeries(made, 0, true, -1, true, FactorLabel(results, factors[k]).c_str());
            }
            Graph* graph = MakeGroupLineGraph(&group, 0);
            if (graph && !ErrorPending()) graph->AddText("Factor Scores", 0, 1);
            // A graph that was made but could not be finished is deleted here, since nobody else
            // holds it yet.
            if (graph && ErrorPending()) {
                delete graph;
                return nullptr;
            }
            view = graph;
        } else {
            BiplotData biplot;
            biplot.scores = scores.Clone();
            for (int i = 0; i < p; ++i) biplot.names.push_back(results.VariableName(i));
            for (int j : factors) biplot.labels.push_back(FactorLabel(results, j));
            biplot.observationRows = in.rows;
            // Observation labels count from 1, the stored rows from 0.
            for (int row : in.rows) biplot.observationLabels.push_back(std::to_string(row + 1));
            biplot.labelChoice = record.graph.labels;
            // The outlier probability is evaluated for label choice 0 and is NA for the others, so
            // its text does not matter there.
            biplot.outlierProbability = record.graph.labels == 0 ? record.graph.OutlierProbability() : NA;
            biplot.scoreWeights.assign(factors.size(), 1.0);
            biplot.centre = record.graph.centre != 0;
            biplot.automaticScale = record.graph.axisScaling == 0;
            biplot.axisValue = record.graph.AxisScaleValue();
            biplot.title = "Factor Scores";
            if (record.output == kScoreOutBiplot) {
                const RealMatrix l = results.Loadings(record.UsesRotatedSolution());
                // The loadings are filled for the biplot and stay empty for the scatter plot.
                // Their columns follow the same selection as the scores, so axis k means the same
                // factor in both.
                if (!biplot.loadings.Allocate(p, static_cast<int>(factors.size()))) return nullptr;
                for (size_t k = 0; k < factors.size(); ++k)
                    for (int i = 0; i < p; ++i) biplot.loadings(i, static_cast<int>(k)) = l(i, factors[k]);
                biplot.title = std::string("Biplot of Factor Scores and ") +
                               (record.UsesRotatedSolution() ? "Rotated " : "Unrotated ") + "Loadings";
            }
            view = BuildBiplot(biplot, static_cast<int>(factors.size()), record.graph.GetArrangement());
        }
    }
    // A view that could not be built also skips the storing of the coefficients.
    if (!view) return nullptr;
    SaveCoefficientMatrix(record, work.w);
    // If the coefficients cannot be stored the finished view is dropped too, so the caller gets
    // both or an error.
    if (ErrorPending()) {
        delete view;
        return nullptr;
    }
    return view;
}

// Writes one series per chosen factor into the current page, then the optional group and
// coefficient matrix. The coefficients, observables, names and scores are all worked out before
// the first series is touched, so an error in the input leaves the page as it was.
void FactorAnalysis::MakeScores(const OptionList* options, const vstring& arguments) {
    if (CheckFactors(1, true) || !ScoresAvailable(*this, true)) return;
    const int p = results.VariableCount(), m = results.FactorCount();
    FactScoreTran record;
    const std::string stored = results.VariableNames("V");
    record.Init(p, m, ScoreFlags(results), arguments.c_str(), results.hasVariableNames ? stored.c_str() : nullptr,
                nullptr, options,
                kScoreOutSave);
    if (!EditScoreRecord(record, Typed(options, arguments),
                         HasDialog("FACT_SCORE_SAVE") ? RunSaveDialog : nullptr))
        return;
    const ScoreWork work = ComputeScoreCoefficients(results, record);
    if (ErrorPending()) return;
    Observables in;
    if (!ReadObservables(in, record, p)) return;
    // Names: an index list takes the factors' names, other words name
    // factors 1, 2, ... in order.
    std::vector<int> factors;
    std::vector<std::string> names;
    if (ReadIndexList(record.names, m, "for factor identifiers", &factors)) {
        if (ErrorPending()) return;
        for (int j : factors) names.push_back(results.FactorName(j));
    } else {
        const std::vector<std::string> words = Words(UpperAscii(record.names));
        // The shorter of the two counts decides: two words in a three-factor model make two
        // series, and words beyond the m-th are ignored.
        for (int j = 0; j < m && j < static_cast<int>(words.size()); ++j) {
            factors.push_back(j);
            names.push_back(words[static_cast<size_t>(j)]);
        }
    }
    const std::string append = UpperAscii(TrimmedBlanks(record.append, kSpacesAndTabs));
    if (!append.empty())
        for (std::string& name : names) {
            // The name gives way to the suffix so that both fit in 24 characters: a 23-character
            // name with a 3-character suffix is cut to 21 first.
            if (name.size() > 24 - append.size()) name.resize(24 - append.size());
            name += append;
        }
    const RealMatrix scores = ObservationScores(results, record, work, in, factors);
    if (ErrorPending()) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorInternal);
        return;
    }
    auto group = std::make_unique<series_list>(static_cast<int>(factors.size()) + 1);
    for (size_t k = 0; k < factors.size(); ++k) {
        // An existing series of that name is reused and overwritten; a null result means a new one
        // has to be made.
        series* target = dynamic_cast<series*>(page->FindObject(names[k].c_str(), kTypeSeries, false));
        if (!target) {
            series* made = NewScoreSeries(scores, static_cast<int>(k), in.rows);
            if (!made) return;
            target = dynamic_cast<series*>(FinishNewObject(made, names[k].c_str(), false, false, nullptr, nullptr, false));
            if (!target || ErrorPending()) return;
        } else {
            // Old values are cleared first, since the loop below writes the included rows alone
            // and earlier contents would survive elsewhere.
            for (int t = 0; t < target->Count(); ++t) target->SetValue(t, NA);
            for (size_t r = 0; r < in.rows.size(); ++r)
                target->SetValue(in.rows[r], scores(static_cast<int>(r), static_cast<int>(k)));
        }
        target->MarkModified();
        group->AddSeries(target, 0, false, -1, true, nullptr);
    }
    // The group is kept only under a name of the N= option; unnamed it
    // would belong to nobody.
    std::string groupName;
    if (options)
        for (int i = 0; i < OptionList::kMaxOptions && groupName.empty(); ++i) {
            const std::string item = options->items[i].c_str();
            // The whole key before "=" has to be N: "n=grp" names the group GRP, while "name=grp"
            // starts with the same letter but is passed over. The first option with a non-blank
            // value wins.
            if (!item.empty() && (item[0] == 'n' || item[0] == 'N') && item.find('=') != std::string::npos &&
                UpperAscii(TrimmedBlanks(item.substr(0, item.find('=')), kSpacesAndTabs)) == "N")
                groupName = TrimmedBlanks(item.substr(item.find('=') + 1), kSpacesAndTabs);
        }
    if (!groupName.empty()) {
        // The group passes out of the unique_ptr here; without a name it is destroyed on return,
        // and the series stay in the page.
        FinishNewObject(group.release(), UpperAscii(groupName).c_str(), false, true, nullptr, nullptr, false);
        if (ErrorPending()) return;
    }
    SaveCoefficientMatrix(record, work.w);
}

void FactorAnalysis::NameFactors(const vstring& arguments) {
    if (CheckFactors(1, true)) return;
    std::string text = arguments.c_str();
    if (text.size() > 8191) text.resize(8191);
    // The dialog opens just for blank arguments and starts from the current names. Leaving it
    // without OK keeps the old names and raises no error.
    if (TrimmedBlanks(text, kSpacesAndTabs).empty() && HasDialog("FACT_NAMES") && FactorDialogsAllowed()) {
        FactorNamesRecord record;
        record.names = results.FactorNames("F");
        if (RunDialog("FACT_NAMES", record) != kDialogOk) return;
        text = record.names;
    }
    results.SetFactorNames(text);
}

// ---- the score summary table -------------------------------------------------------------------------

namespace {

// Writes a title, a heading row, the rows of x and a ruled line, and returns the next free row, so
// blocks are stacked by assigning the result back to row. A block takes x.rows + 3 rows.
int PutBlock(Table& table, int row, const RealMatrix& x, const std::vector<std::string>& columns,
             const std::vector<std::string>& rows, const std::string& title, bool dashDiagonal, int lastColumn) {
    Text(table, 0, row++, title);
    for (size_t j = 0; j < columns.size(); ++j) Text(table, static_cast<int>(j) + 1, row, columns[j], kCellRight);
    // This line spans the block's own columns, while the one that closes the block runs to
    // lastColumn across the table.
    table.SetLines(0, row, static_cast<int>(columns.size()), row, kBorderBottom, 0, 0);
    ++row;
    for (int i = 0; i < x.rows; ++i, ++row) {
        if (i < static_cast<int>(rows.size())) Text(table, 0, row, rows[static_cast<size_t>(i)]);
        for (int j = 0; j < x.columns; ++j) {
            // Used for the univocality block, whose diagonal already appears as the validity
            // column above it.
            if (dashDiagonal && i == j) Text(table, j + 1, row, "---", kCellRight);
            else table.SetNumberSpecAndFlags(j + 1, row, x(i, j), -9.0, kCellRight);
        }
    }
    table.SetRowLine(row++, 0, lastColumn);
    return row;
}

Table* MakeScoreSummaryTable(FactorAnalysis& object, const FactScoreTran& record, const ScoreWork& work,
                             const Observables* in) {
    const FactorEstResults& results = object.results;
    const int p = results.VariableCount(), m = results.FactorCount();
    // One column for row names plus m factors, but at least four, because two of the blocks have
    // three columns whatever m is.
    const int columns = std::max(m + 1, 4);
    // The row count is an upper bound. The blocks need p + 5m + 18 rows in all, and the heading
    // and the closing note about ten more; rows left over are hidden at the end.
    auto table = std::make_unique<ActiveDenseTable>(columns, p + 6 * m + 50, 120, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, 170);
    int row = 0;
    Text(*table, 0, row++, "Factor Score Summary");
    const char* name = object.GetNameChars();
    Text(*table, 0, row++, std::string("Factor: ") + (name && *name ? name : "Untitled"));
    table->SetTextAndFlags(0, row++, FormatDateTimeHeader(std::time(nullptr)), kCellLeft);
    Text(*table, 0, row++,
         "Method: " + record.CoefficientText() + " (based on " +
             (work.rotated ? "rotated loadings" : "unrotated loadings") + ")");
    if (record.coefType != kCoefExact) {
        std::string line = "Coarse adjustment cutoff = " + TrimmedBlanks(record.cutoff, kSpacesAndTabs);
        if (record.coarseMethod == kUniqueRecode) line += " (recode loadings on multiple factors)";
        else if (record.coarseMethod == kUniqueDrop) line += " (drop loadings on multiple factors)";
        Text(*table, 0, row++, line);
    }
    if (in) {
        Text(*table, 0, row++,
             std::string("Standardize observables using moments from ") +
                 (record.moments == 0 && results.hasMoments ? "estimation" : "data"));
        Text(*table, 0, row++, "Sample: " + in->sampleText);
        Text(*table, 0, row++, "Included observations: " + std::to_string(in->rows.size()));
    }
    table->SetRowLine(row++, 0, columns - 1);
    std::vector<std::string> factorNames, variableNames;
    for (int j = 0; j < m; ++j) factorNames.push_back(results.FactorName(j));
    for (int i = 0; i < p; ++i) variableNames.push_back(results.VariableName(i));
    row = PutBlock(*table, row, work.w, factorNames, variableNames, "Factor Coefficients:", false, columns - 1);
    // Indeterminacy: R^2_j = (F' S^-1 F)_jj with F the structure in use.
    const RealMatrix f = results.Structure(work.rotated);
    const RealMatrix sInverse = Full(work.inverse), s = Full(results.covariance);
    // The inner product S^-1 F is formed first, then F' is applied, which gives an m x m matrix of
    // which the diagonal is read.
    const RealMatrix fsf = Product(f, Product(sInverse, f, false), true);
    RealMatrix indices;
    if (!indices.Allocate(m, 3)) return nullptr;
    for (int j = 0; j < m; ++j) {
        const double r2 = fsf(j, j);
        indices(j, 0) = std::sqrt(r2);
        indices(j, 1) = r2;
        // The lowest correlation possible between two sets of scores that both fit the factor. An
        // R-squared of .81 gives a multiple R of .9 and a minimum of .62; below .5 the minimum
        // turns negative.
        indices(j, 2) = 2 * r2 - 1;
    }
    row = PutBlock(*table, row, indices, {"Multiple-R", "R-squared", "Minimum Corr."}, factorNames,
                   "Indeterminancy Indices:", false, columns - 1);
    // Validity and univocality: C = F'W with column j over sqrt((W'SW)_jj).
    const RealMatrix wsw = Product(work.w, Product(s, work.w, false), true);
    RealMatrix c = Product(f, work.w, true);
    for (int j = 0; j < m; ++j) {
        // Dividing by the standard deviation of score j turns the covariance of factor i and score
        // j into a correlation, the factors having unit variance.
        const double d = std::sqrt(wsw(j, j));
        for (int i = 0; i < m; ++i) c(i, j) /= d;
    }
    RealMatrix validity;
    if (!validity.Allocate(m, 3)) return nullptr;
    for (int j = 0; j < m; ++j) {
        validity(j, 0) = c(j, j);
        validity(j, 1) = indices(j, 0);
        // The multiple R is the most that any linear score can reach, so the difference shows what
        // the chosen coefficients lose. With W = S^-1 F and an R-squared of .81 the validity is
        // .81 / .9 = .9 and the difference 0.
        validity(j, 2) = std::fabs(c(j, j) - indices(j, 0));
    }
    row = PutBlock(*table, row, validity, {"Validity", "Multiple-R", "Abs.Diff."}, factorNames,
                   "Validity Coefficients:", false, columns - 1);
    row = PutBlock(*table, row, c, factorNames, factorNames, "Univocality: (Rows=Factors; Columns=Factor scores)",
                   true, columns - 1);
    RealMatrix correlation = wsw.Clone();
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) correlation(i, j) = wsw(i, j) / std::sqrt(wsw(i, i) * wsw(j, j));
    row = PutBlock(*table, row, correlation, factorNames, factorNames, "Estimated Scores Correlation:", false,
                   columns - 1);
    const PackedSymMatrix phi = work.rotated ? results.rotation.FactorCorrelation() : PackedSymMatrix();
    RealMatrix phiFull;
    if (!phiFull.Allocate(m, m)) return nullptr;
    // Unrotated factors are uncorrelated, so the identity is shown; phi is empty in that case and
    // is not read.
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) phiFull(i, j) = work.rotated ? phi(i, j) : (i == j ? 1.0 : 0.0);
    row = PutBlock(*table, row, phiFull, factorNames, factorNames, "Factor Correlation:", false, columns - 1);
    if (work.generalized) Text(*table, 0, row++, kGeneralizedNote);
    table->HideRowsFrom(row);
    // A failure in any of the blocks surfaces here, and the unique_ptr then frees the partly
    // filled table.
    if (ErrorPending()) return nullptr;
    return table.release();
}

}  // namespace
