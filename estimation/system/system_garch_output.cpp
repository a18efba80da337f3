// The conditional covariances of an ARCH system as the GARCH view (a table
// of matrices or a list) and the MAKEGARCH procedure (series named from a
// base name, or one matrix at a date or the presample).
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/system/system.h"
#include "estimation/system/system_residual_options.h"
#include "estimation/system/system_residual_work.h"
#include "estimation/var/var_text.h"
#include "estimation/var/var_view_helpers.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/dense_table.h"
#include "output/views/group_spreadsheet.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr unsigned kRight = 2;

// The k x k conditional matrix of the selected equations at one position,
// row-major, as the record's statistic and matrix part ask: correlations
// off the diagonal for matrix part 1, standard deviations on it for
// statistic 1.
std::vector<double> SelectedMatrix(const std::vector<double>& packed, size_t offset, int n, const std::vector<int>& selection,
                                   const MakeGarchOptions& record) {
    std::vector<double> full(static_cast<size_t>(n) * static_cast<size_t>(n));
    // The packed form holds the lower triangle column by column: for n = 3 the order is (0,0),
    // (1,0), (2,0), (1,1), (2,1), (2,2). Both halves are filled because the selection may list the
    // equations in any order, so a selected pair can fall on either side of the diagonal.
    size_t q = offset;
    for (int c = 0; c < n; ++c)
        for (int r = c; r < n; ++r)
            full[static_cast<size_t>(r) * n + static_cast<size_t>(c)] = full[static_cast<size_t>(c) * n + static_cast<size_t>(r)] = packed[q++];
    const int k = static_cast<int>(selection.size());
    std::vector<double> out(static_cast<size_t>(k) * static_cast<size_t>(k));
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            out[static_cast<size_t>(i) * k + static_cast<size_t>(j)] =
                full[static_cast<size_t>(selection[static_cast<size_t>(i)]) * n + static_cast<size_t>(selection[static_cast<size_t>(j)])];
    // The variances are copied first, so that both steps below work from them and not from changed
    // cells. With variances 4 and 9 and covariance 3, the correlation is 3 / sqrt(36) = 0.5 and
    // the standard deviations are 2 and 3. The correlation step leaves the diagonal alone; the
    // table writes its ones itself.
    std::vector<double> d(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) d[static_cast<size_t>(i)] = out[static_cast<size_t>(i) * k + static_cast<size_t>(i)];
    if (record.matrixPart == 1)
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j)
                if (i != j) out[static_cast<size_t>(i) * k + static_cast<size_t>(j)] /= std::sqrt(d[static_cast<size_t>(i)] * d[static_cast<size_t>(j)]);
    if (record.statistic == 1)
        for (int i = 0; i < k; ++i) out[static_cast<size_t>(i) * k + static_cast<size_t>(i)] = std::sqrt(d[static_cast<size_t>(i)]);
    return out;
}

// Pads to at least two digits: 3 gives "03", 12 gives "12", and 100 keeps its three digits.
std::string TwoDigits(int number) { return number < 10 ? "0" + std::to_string(number) : std::to_string(number); }

// Indexed by the record's display choice masked with 3, which keeps the index within these four
// entries.
const char* const kDisplayWords[] = {"Covariance", "Correlation", "Variance", "Standard Deviation"};

// The conditional graphs of the view: one line graph per element of the
// selected equations' matrix over the record's sample, each headed by
// the element's label, under a multiple graph titled by the display.
// Variances or standard deviations alone stand side by side; the full
// matrix and the correlations form a lower triangle (the correlations
// without its diagonal).
Graph* ConditionalGraph(const SystemResidualWork& work, const MakeGarchOptions& record, const std::vector<int>& selection,
                        const std::vector<std::string>& names, const sample& shown) {
    const int n = work.M, k = static_cast<int>(selection.size());
    // The number of packed elements per observation, 6 for n = 3; the matrix of position p starts
    // at p times this in the covariances.
    const size_t order = static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2;
    const bool diagonalOnly = record.matrixPart == 2;
    std::vector<std::pair<int, int>> cells;  // (row, column) of the lower triangle, by rows
    // Starting j at i leaves only the diagonal cell of each row. Statistic 2 drops the diagonal
    // instead, so k = 3 then gives (1,0), (2,0), (2,1).
    for (int i = 0; i < k; ++i)
        for (int j = diagonalOnly ? i : 0; j <= i; ++j)
            if (i != j || record.statistic != 2) cells.emplace_back(i, j);
    const int first = shown.first, span = shown.last >= shown.first ? shown.last - shown.first + 1 : 0;
    const GraphSampleMask mask = SampleMask(shown);
    // Everything starts as NA, so an observation of the shown sample that was not used in the
    // estimation keeps NA in its graph.
    std::vector<std::vector<double>> values(cells.size(), std::vector<double>(static_cast<size_t>(span), NA));
    for (int p = 0; p < work.T; ++p) {
        // The estimation rows and the shown sample may overlap only in part, so the row is turned
        // into an offset from the first shown observation and tested before it indexes the mask or
        // the values.
        const int t = work.rows[static_cast<size_t>(p)] - first;
        if (t < 0 || t >= span || !mask.included[static_cast<size_t>(t)]) continue;
        const std::vector<double> h = SelectedMatrix(work.covariances, order * static_cast<size_t>(p), n, selection, record);
        for (size_t c = 0; c < cells.size(); ++c)
            values[c][static_cast<size_t>(t)] =
                h[static_cast<size_t>(cells[c].first) * static_cast<size_t>(k) + static_cast<size_t>(cells[c].second)];
    }
    auto holder = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    // The holder owns each graph once it is added; until then the local pointer does, so an early
    // return frees all that was made. The order of the cells, by rows of the lower triangle, is
    // also the order of the children that the arrangement works on.
    for (size_t c = 0; c < cells.size(); ++c) {
        const auto [i, j] = cells[c];
        std::unique_ptr<Graph> graph = SampleLineGraph(holder.get(), values[c], mask, shown);
        if (!graph) return nullptr;
        const std::string& rowName = names[static_cast<size_t>(i)];
        std::string label;
        if (diagonalOnly) label = (record.statistic == 1 ? "Std( " : "Var(") + rowName + ")";
        else if (i == j) label = (record.statistic == 1 ? "Stdev(" : "Var(") + rowName + ")";
        else label = (record.matrixPart == 1 ? "Cor(" : "Cov(") + names[static_cast<size_t>(j)] + "," + rowName + ")";
        graph->AddText(label.c_str(), 0, 1);
        holder->AddChild(graph.release());
    }
    holder->AddText((std::string("Conditional ") + kDisplayWords[record.displayChoice & 3]).c_str(), 0, 1);
    if (diagonalOnly) {
        Graph::ArrangeMultiple(holder.get(), -1);
    } else {
        int columns = -1, horizontal = 0, vertical = 0;
        Graph::MeasureMultiple(holder.get(), &columns, &horizontal, &vertical, 0);
        Graph::ArrangeLowerTriangle(holder.get(), 0, horizontal, vertical);
    }
    if (ErrorPending()) return nullptr;
    return holder.release();
}

// The sheet of the list output keeps the group it shows: the group, and
// the unnamed series it owns, go after the sheet.
struct OwnedGroup {
    std::unique_ptr<series_list> group;
};
// The base order matters. OwnedGroup is constructed first, so the group exists when
// GroupDisplaySheet receives its pointer, and it is destroyed last, after the sheet that shows it.
// Swapping the bases would break both.
class ConditionalListSheet : private OwnedGroup, public GroupDisplaySheet {
public:
    // The sheet base is given the member's pointer and not the parameter's, which is empty after
    // the move.
    ConditionalListSheet(std::unique_ptr<series_list> shown, viewObject* page)
        : OwnedGroup{std::move(shown)}, GroupDisplaySheet(group.get(), page) {}
};

// The list output: one labelled series per element of the selected
// equations' matrix, shown over the record's sample. With group variances
// (and always for correlations) the variances come first and the
// covariances after them, else each variance is followed by its
// covariances with the later equations; correlations show no variances.
viewObject* ConditionalList(const SystemResidualWork& work, const MakeGarchOptions& record, const std::vector<int>& selection,
                            const std::vector<std::string>& names, const sample& shown, workfile& page) {
    const int n = work.M, k = static_cast<int>(selection.size());
    const size_t order = static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2;
    std::vector<std::pair<int, int>> cells;  // (row, column), row >= column
    const bool variances = record.statistic != 2;
    // The order of the cells fixes the order of the columns. For k = 3 the grouped form gives
    // (0,0), (1,1), (2,2), (1,0), (2,0), (2,1), and the other form (0,0), (1,0), (2,0), (1,1),
    // (2,1), (2,2). The numbers are places in the selection, not equation numbers.
    if (record.matrixPart == 2) {
        for (int i = 0; i < k; ++i) cells.emplace_back(i, i);
    } else if (record.groupVariances || record.matrixPart == 1) {
        if (variances)
            for (int i = 0; i < k; ++i) cells.emplace_back(i, i);
        for (int i = 0; i < k; ++i)
            for (int j = i + 1; j < k; ++j) cells.emplace_back(j, i);
    } else {
        for (int i = 0; i < k; ++i) {
            if (variances) cells.emplace_back(i, i);
            for (int j = i + 1; j < k; ++j) cells.emplace_back(j, i);
        }
    }
    auto group = std::make_unique<series_list>(static_cast<int>(cells.size()));
    // Plain pointers parallel to the cells, used to fill the series after they went into the
    // group. A series that fails before it is added must be deleted here, as the group does not
    // hold it yet.
    std::vector<series*> made;
    for (const auto& [r, c] : cells) {
        auto* member = new series(kSeriesStored);
        if (ErrorPending()) {
            delete member;
            return nullptr;
        }
        const std::string label = r == c ? (record.statistic == 1 ? "Std(" : "Var(") + names[static_cast<size_t>(r)] + ")"
                                         : (record.matrixPart == 1 ? "Cor(" : "Cov(") + names[static_cast<size_t>(c)] + "," +
                                               names[static_cast<size_t>(r)] + ")";
        member->SetDisplayName(label.c_str());
        group->AddSeries(member, 0, true, -1, true, label.c_str());
        made.push_back(member);
    }
    // The series are filled at all estimation observations, whatever sample is shown; the sample
    // only limits the rows of the sheet, through the observation list below.
    for (int p = 0; p < work.T; ++p) {
        const std::vector<double> h = SelectedMatrix(work.covariances, order * static_cast<size_t>(p), n, selection, record);
        for (size_t m = 0; m < cells.size(); ++m)
            made[m]->SetValue(work.rows[static_cast<size_t>(p)],
                              h[static_cast<size_t>(cells[m].first) * static_cast<size_t>(k) + static_cast<size_t>(cells[m].second)]);
    }
    std::vector<int> observations;
    for (int obs = shown.first; obs <= shown.last; ++obs)
        if (shown.IsIncluded(obs)) observations.push_back(obs);
    auto sheet = std::make_unique<ConditionalListSheet>(std::move(group), &page);
    sheet->SetTitle(vstring((std::string("Conditional ") + kDisplayWords[record.displayChoice & 3]).c_str()));
    sheet->SetSample(observations);
    if (ErrorPending()) return nullptr;
    return sheet.release();
}

}  // namespace

// Serves both the view (the caller gets the object to show) and, with procedure 1, MAKEGARCH,
// which stores its series or matrix itself. The procedure returns null on success too, so its
// caller has to look at the pending error to tell failure from success.
viewObject* System::MakeConditionalVarianceView(const std::string& arguments, const OptionList* options, int procedure) {
    if (ErrorPending()) return nullptr;
    if (!results.estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "System", "");
        return nullptr;
    }
    if (methodCode != kSystemARCH) {
        SetError(kErrorNotWithThisMethod);
        return nullptr;
    }
    SystemResidualWork work(*this);
    if (!work.Run(0, true)) return nullptr;
    // The record is shared and outlives the call, so the choices made for one system are offered
    // again the next time. Everything below changes it in place.
    MakeGarchOptions& record = TheMakeGarchOptions();
    const std::string name = GetNameChars();
    const std::string span = work.SpanText();
    auto setUp = [&] {
        record.SetDefaults();
        record.SetFromDialog(span, results.equationCount, results.equationNames, name);
    };
    // The kept settings are reused only for the same system and the same procedure. The test for
    // an empty name goes with the ClearSystemName calls on the failing paths, after which the next
    // call starts from the defaults.
    if (UpperAscii(record.systemName) != UpperAscii(name) || record.procedureFlag != procedure || record.systemName.empty()) {
        record.procedureFlag = procedure;
        setUp();
    }
    record.procedureFlag = procedure;
    // The procedure has no list output; a list choice is turned into the output as series, which
    // is what the graph flag means for procedure 1.
    if (procedure == 1 && record.listOutput) {
        record.listOutput = 0;
        record.graphOutput = 1;
    }
    if (options && options->count > 0) {
        // The words start from the defaults; the sample and the equations
        // stay those of the system unless the arguments name others.
        const std::string sample = record.sampleText, variables = record.variablesText, date = record.dateText;
        record.ParseOptions(*options);
        if (ErrorPending()) return nullptr;
        std::snprintf(record.sampleText, sizeof record.sampleText, "%s", sample.c_str());
        if (!record.dateText[0]) std::snprintf(record.dateText, sizeof record.dateText, "%s", date.c_str());
        record.variablesText = variables;
        record.systemName = name;
        record.equationCount = results.equationCount;
    }
    // Read after the options, so that what the arguments name has the last word over the restored
    // values.
    if (!arguments.empty()) record.SetTargetFromText(arguments);
    // Asked only outside a running program and where the dialog exists. Statistic 2 shows no
    // variances and matrix part 2 shows nothing but the diagonal, so the two together leave
    // nothing to show and end the call like a cancel, with no error set here.
    if (!IsProgramRunning() && HasDialog("SYS_GARCH")) {
        MakeGarchDialogRecord dialog(record);
        const int answer = RunDialog("SYS_GARCH", dialog);
        if (answer != kDialogOk || (record.statistic == 2 && record.matrixPart == 2) || ErrorPending()) {
            record.ClearSystemName();
            return nullptr;
        }
    }
    // The observations the view shows; an empty sample shows nothing.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    sample shown(page, record.sampleText[0] ? record.sampleText : span.c_str());
    // An error from reading the sample text is kept; the complaint about too few observations is
    // set only when the text was read but holds no observation.
    if (!ErrorPending() && shown.included == 0) SetError(kErrorInsufficientObservations);
    if (ErrorPending()) {
        record.ClearSystemName();
        return nullptr;
    }
    // The equations the variables text names, each once, in its order: a
    // word names an equation by its name or by its dependent variable.
    const std::vector<std::string> equations = SplitVarWords(results.equationNames);
    // The equation name is compared without regard to case. The dependent variable is compared as
    // stored with the upper-cased word, and the size test covers a list of dependents shorter than
    // that of the equations.
    auto wordNames = [&](size_t e, const std::string& word) {
        const std::string upper = UpperAscii(word);
        return UpperAscii(equations[e]) == upper || (e < work.dependents.size() && work.dependents[e] == upper);
    };
    std::vector<int> selection;
    std::vector<bool> taken(equations.size(), false);
    // The search goes on after a match, so a word that is the dependent variable of two equations
    // selects both. With equations X and Y, the text "Y X Y" gives the selection 1, 0. The first
    // unknown word sets the error and the next pass stops on it, so a later word cannot replace
    // it.
    for (const std::string& word : SplitVarWords(record.variablesText)) {
        if (ErrorPending()) break;
        bool matched = false;
        for (size_t e = 0; e < equations.size(); ++e)
            if (wordNames(e, word)) {
                matched = true;
                if (!taken[e]) {
                    taken[e] = true;
                    selection.push_back(static_cast<int>(e));
                }
            }
        if (!matched)
            SetErrorWithChars(kErrorIsNotA, ("variable " + UpperAscii(word)).c_str(), ("endogenous variable of " + name).c_str());
    }
    // Correlations need two equations. Both cases clear the pending error first, so their message
    // replaces the one for an unknown word; in all other cases an unknown word still fails the
    // call, even if other words matched.
    if (selection.size() == 1 && (record.matrixPart == 1 || record.displayChoice == 1)) {
        ClearError();
        SetErrorWithChars(kErrorTwoOrMoreSeries, "", "for the options chosen");
    } else if (selection.empty()) {
        ClearError();
        SetErrorWithChars(kErrorViewRequires, "", "at least one valid endogenous variable");
    }
    if (ErrorPending()) {
        // The rejected settings are replaced by the defaults, so that the bad variables text is
        // not kept in the shared record.
        setUp();
        record.ClearSystemName();
        return nullptr;
    }
    const int n = work.M;
    const int k = static_cast<int>(selection.size());
    const size_t order = static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2;
    std::vector<std::string> names;
    for (int i : selection) names.push_back(equations[static_cast<size_t>(i)]);
    viewObject* result = nullptr;
    if (procedure == 1 && record.graphOutput) {
        // Series base + FF and base + FF_II in packed order.
        const std::string base = UpperAscii(record.baseName);
        auto group = std::make_unique<series_list>(k * (k + 1) / 2);
        struct Target {
            series* made;
            int row, column;
        };
        std::vector<Target> targets;
        // The numbers are places in the selection. With base GARCH and two equations this gives
        // GARCH01, GARCH01_02 and GARCH02; statistic 2 leaves out the first and the last, matrix
        // part 2 the middle one. The loop ends at the first error, before any value is written.
        for (int f = 0; f < k && !ErrorPending(); ++f) {
            auto add = [&](const std::string& seriesName, int r, int c) {
                series* target = FindOrMakeSeries(*page, seriesName);
                if (!target) return;
                group->AddSeries(target, 0, false, -1, true, nullptr);
                targets.push_back({target, r, c});
            };
            if (record.statistic != 2) add(base + TwoDigits(f + 1), f, f);
            if (record.matrixPart != 2)
                for (int i = f + 1; i < k; ++i) add(base + TwoDigits(f + 1) + "_" + TwoDigits(i + 1), i, f);
        }
        if (ErrorPending()) {
            record.ClearSystemName();
            return nullptr;
        }
        // Values are set only at the estimation observations; the record's sample does not limit
        // them, and this loop leaves other observations of the series as they are.
        for (int p = 0; p < work.T; ++p) {
            const std::vector<double> h = SelectedMatrix(work.covariances, order * static_cast<size_t>(p), n, selection, record);
            for (const Target& t : targets)
                t.made->SetValue(work.rows[static_cast<size_t>(p)], h[static_cast<size_t>(t.row) * k + static_cast<size_t>(t.column)]);
        }
        // An unnamed group that no window shows belongs to nobody: it goes.
        nobject* made = FinishNewObject(group.release(), "", false, true, nullptr, nullptr, false);
        if (made && !made->HasName()) delete made;
    } else if (procedure == 1) {
        // With neither series nor matrix output chosen there is nothing to store, and the call
        // ends without an error.
        if (!record.matrixOutput) return nullptr;
        const std::string matrixName = UpperAscii(record.baseName);
        std::vector<double> h;
        // The presample is a single packed matrix, hence offset 0, and needs no date. Otherwise
        // the date is turned into an observation number and then into its position among the
        // estimation rows, because the covariances are stored by position.
        if (record.presampleChoice) {
            h = SelectedMatrix(work.presample, 0, n, selection, record);
        } else {
            sample range(page, -1, nullptr);
            vstring token(record.dateText);
            const long long obs = range.ParseObsToken(token, 0, false);
            if (ErrorPending()) {
                record.ClearSystemName();
                return nullptr;
            }
            int position = -1;
            for (int p = 0; p < work.T; ++p)
                if (work.rows[static_cast<size_t>(p)] == obs) position = p;
            // A valid date still fails here when its observation was not used in the estimation,
            // since no matrix was computed for it.
            if (position < 0) {
                SetErrorWithChars(kErrorOutsideEquationSample, record.dateText, "");
                record.ClearSystemName();
                return nullptr;
            }
            h = SelectedMatrix(work.covariances, order * static_cast<size_t>(position), n, selection, record);
        }
        nobject* stored = nullptr;
        // The variance display stores the diagonal alone as a vector of k elements. The triangular
        // matrix takes only the cells with j <= i, which is enough because the selected matrix is
        // symmetric.
        if (record.displayChoice == 2) {
            auto* vector = new Vector(k, 0, 1);
            for (int i = 0; i < k; ++i) *vector->ElementAt(0, i) = h[static_cast<size_t>(i) * k + static_cast<size_t>(i)];
            stored = vector;
        } else {
            auto* matrix = new TriangularMatrix(k);
            for (int i = 0; i < k; ++i)
                for (int j = 0; j <= i; ++j) *matrix->At(i, j) = h[static_cast<size_t>(i) * k + static_cast<size_t>(j)];
            stored = matrix;
        }
        FinishNewObject(stored, matrixName.c_str(), false, false, nullptr, nullptr, false);
    } else if (record.graphOutput) {
        result = ConditionalGraph(work, record, selection, names, shown);
    } else if (!record.matrixOutput) {
        result = ConditionalList(work, record, selection, names, shown, *page);
    } else {
        // One block per observation (and the presample first): the header
        // row of names and the k x k matrix below it.
        const std::string title = std::string("Conditional ") + kDisplayWords[record.displayChoice & 3];
        const bool presample = record.includePresample != 0;
        // The estimation observations that the record's sample holds.
        std::vector<int> positions;
        // Positions are collected rather than observation numbers, because the offset into the
        // packed covariances is counted in positions.
        for (int p = 0; p < work.T; ++p) {
            const int at = work.rows[static_cast<size_t>(p)];
            if (at >= shown.first && at <= shown.last && shown.IsIncluded(at)) positions.push_back(p);
        }
        const int blocks = static_cast<int>(positions.size()) + (presample ? 1 : 0);
        // Four heading rows, k + 2 rows per block and three spare ones: k = 2 with 10 blocks makes
        // 10 * 4 + 7 = 47 rows, of which the blocks end at row 44.
        auto table = std::make_unique<DenseTable>(k + 1, blocks * (k + 2) + 3 + 4, 120, 0);
        table->SetColumnWidth(0, 150);
        table->SetTitle(vstring(title.c_str()));
        table->SetTextCharsAndFlags(0, 0, ("System: " + name).c_str(), 0);
        table->SetTextCharsAndFlags(0, 1, title.c_str(), 0);
        table->SetTextCharsAndFlags(0, 2, (std::string("Sample: ") + record.sampleText).c_str(), 0);
        table->SetRowRule(3);
        int row = 4;
        // Writes one block at the current row and moves on by k + 2: the row with the label and
        // names, the k rows of the matrix and an empty one. The rows must be written through it in
        // order, as it alone moves the row.
        auto block = [&](const std::string& label, const std::vector<double>& h) {
            table->SetTextCharsAndFlags(0, row, label.c_str(), 0);
            for (int i = 0; i < k; ++i) {
                table->SetTextCharsAndFlags(i + 1, row, names[static_cast<size_t>(i)].c_str(), 2);
                table->SetTextCharsAndFlags(0, row + 1 + i, names[static_cast<size_t>(i)].c_str(), 4);
            }
            // Each pair is computed once and written to both halves. Matrix part 2 leaves the
            // cells off the diagonal empty, and correlations get 1 on the diagonal, where the
            // selected matrix still holds the variance or its root.
            for (int i = 0; i < k; ++i)
                for (int j = i; j < k; ++j) {
                    if (record.matrixPart == 2 && i != j) continue;
                    const double v = i == j && record.matrixPart == 1 ? 1.0 : h[static_cast<size_t>(j) * k + static_cast<size_t>(i)];
                    table->SetNumberSpecAndFlags(i + 1, row + 1 + j, v, -9, kRight);
                    if (i != j) table->SetNumberSpecAndFlags(j + 1, row + 1 + i, v, -9, kRight);
                }
            row += k + 2;
        };
        if (presample) block("Pre-sample", SelectedMatrix(work.presample, 0, n, selection, record));
        // A long table lets window messages through, so that a user break
        // can end it, and says in the status line how much is left.
        const int firstObs = positions.empty() ? 0 : work.rows[static_cast<size_t>(positions.front())];
        const int lastObs = positions.empty() ? 0 : work.rows[static_cast<size_t>(positions.back())];
        for (int p : positions) {
            const int obs = work.rows[static_cast<size_t>(p)];
            // Messages are let through at observation numbers divisible by 1000, or at every block
            // from five equations on, where blocks are larger. From observation 1 to 4001, at 1000
            // the rest is 100 * 3001 / 4000, shown as 75 %. The comparison of the two ends avoids
            // dividing by zero when only one observation is shown.
            if (obs % 1000 == 0 || k >= 5) {
                if (PumpMessages() != 0 || ErrorPending()) break;
                const double remain = lastObs > firstObs ? 100.0 * (lastObs - obs) / (lastObs - firstObs) : 0.0;
                ShowStatusText(("creating table (" + std::to_string(static_cast<int>(remain)) + " % remain)").c_str());
            }
            block(page->FormatObsLabel(obs), SelectedMatrix(work.covariances, order * static_cast<size_t>(p), n, selection, record));
        }
        ShowStatusText("");
        // Hides the spare rows, and after a break also the rows of the blocks not written, so that
        // a table cut short ends at its last block.
        table->HideRowsFrom(row);
        result = table.release();
    }
    // Catches errors raised while the output was built, including a break that left one pending.
    // The result is null for the procedure and after a failed graph or list, and deleting null
    // does nothing.
    if (ErrorPending()) {
        delete result;
        record.ClearSystemName();
        return nullptr;
    }
    return result;
}
