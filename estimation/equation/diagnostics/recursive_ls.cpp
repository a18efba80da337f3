// Recursive least squares: the recursive update of the inverse moment
// matrix over growing samples, the six graphs of the RLS view and the
// series it saves.
#include "estimation/equation/diagnostics/recursive_ls.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/program_objects_access.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/summary_stats.h"
#include "estimation/equation/diagnostics/breakpoint_regimes.h"
#include "estimation/equation/diagnostics/equation_graph_dialog_records.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "workfile/pages/workfile.h"

namespace {

// Turns an estimated equation into graphs of recursive residuals, stability tests or coefficient
// paths, and can store the numbers as series. ShowRecursiveLS drives it: it checks the equation,
// reads the request from options or a dialog, loads the data and passes them to RunRecursiveLS,
// whose RecursiveLSResult is the shared input of saving and drawing. The saving step runs before
// the drawing, so series can be written even when no graph results. For each graph
// FillRlsGraphColumns lays the values out by date, BuildRlsGraph makes the layer and
// FinishModeGraph styles it. The column order set while filling must match the element numbers
// used while styling.
constexpr int kLeftAxis = 0, kRightAxis = 1;
// The band name: "+ 2 S.E." with the plus-minus sign (character 177).
constexpr const char* kBandName = "\xB1 2 S.E.";

// Cholesky factor in place of the k x k row-major matrix a (lower
// triangle); false when a pivot is not above 1e-11 of its diagonal entry.
bool CholeskyInPlace(std::vector<double>& a, int k) {
    // Works column by column and reads only entries on or below the diagonal. For k = 2 and a =
    // {4, 2, 2, 5}, the first pivot gives 2 and the entry below it 2 / 2 = 1; the second pivot is
    // 5 - 1 = 4, giving 2. The upper triangle keeps its old values.
    for (int j = 0; j < k; ++j) {
        const double diagonal = a[static_cast<size_t>(j * k + j)];
        double d = diagonal;
        for (int p = 0; p < j; ++p) d -= a[static_cast<size_t>(j * k + p)] * a[static_cast<size_t>(j * k + p)];
        // The pivot is what remains of a regressor's moment after the earlier regressors are taken
        // out, so a tiny share means near collinearity. The test is written as a negation so that
        // a NaN pivot is refused too. On failure the matrix is left half overwritten, which is why
        // the caller factors a copy.
        if (!(d > 1e-11 * std::abs(diagonal)) || d <= 0) return false;
        const double l = std::sqrt(d);
        a[static_cast<size_t>(j * k + j)] = l;
        for (int i = j + 1; i < k; ++i) {
            double s = a[static_cast<size_t>(i * k + j)];
            for (int p = 0; p < j; ++p) s -= a[static_cast<size_t>(i * k + p)] * a[static_cast<size_t>(j * k + p)];
            a[static_cast<size_t>(i * k + j)] = s / l;
        }
    }
    return true;
}

// Solves L L' z = r in place with the factor of CholeskyInPlace.
void CholeskySolve(const std::vector<double>& l, int k, double* r) {
    // Forward pass, L u = r. With the factor {2; 1, 2} and r = (8, 10), u is 8 / 2 = 4 and then
    // (10 - 4) / 2 = 3.
    for (int i = 0; i < k; ++i) {
        double s = r[i];
        for (int p = 0; p < i; ++p) s -= l[static_cast<size_t>(i * k + p)] * r[p];
        r[i] = s / l[static_cast<size_t>(i * k + i)];
    }
    // Backward pass, L' z = u, reading L' as the transposed lower triangle. Continuing the
    // example, z is 3 / 2 = 1.5 and then (4 - 1.5) / 2 = 1.25, so r ends as (1.25, 1.5).
    for (int i = k - 1; i >= 0; --i) {
        double s = r[i];
        for (int p = i + 1; p < k; ++p) s -= l[static_cast<size_t>(p * k + i)] * r[p];
        r[i] = s / l[static_cast<size_t>(i * k + i)];
    }
}

// Whether the view runs as its procedure part alone: a program line that
// runs the equation (DO, DO_; not FREEZE, PRINT or SHOW) while the equation
// has no window, where a procedure is done without opening one.
bool RunsWithoutWindows(Equation& eq) {
    if (!IsProgramRunning()) return false;
    CommandProcessor& processor = TheCommandProcessor();
    if (!processor.IsKeyword("DO_") && !processor.IsKeyword("DO")) return false;
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    // The window is looked up through the access table when it has a lookup function, and
    // otherwise through the equation itself.
    return !(windows.WindowOf ? windows.WindowOf(&eq) != nullptr : eq.GetWindow() != nullptr);
}

// The saved series as an untitled group in a window of its own; a program
// run, which opens no windows for what it does not name, drops the group.
void ShowSavedSeries(const std::vector<std::string>& names) {
    if (names.empty() || ErrorPending() || IsProgramRunning()) return;
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    if (!windows.ShowObjectWindow) return;
    auto group = std::make_unique<series_list>(30);
    for (const std::string& name : names) {
        group->AddItem(name.c_str(), ListItemSettings());
        if (ErrorPending()) return;
    }
    // Ownership passes to the window only when it was really opened; otherwise the unique_ptr
    // still holds the group and deletes it on return.
    if (windows.ShowObjectWindow(group.get(), nullptr, 1)) (void)group.release();
}

// What the options or the dialog asked for. The coefficient list is filled only in coefficient
// mode, in upper case, with names parted by blanks.
struct RlsRequest {
    RlsMode mode = RlsMode::kNone;
    bool save = false;
    std::string coefficientList;
};

// A stored series of the page under `name` to receive saved values: the
// existing series, or a new one. An object of another type keeps its place:
// error 72 with the name as subject, null.
series* SavedSeries(workfile* page, const std::string& name) {
    nobject* found = page->FindObject(name.c_str(), 0, false);
    // An error left by the lookup is dropped, so a failed lookup counts as a name not in use and a
    // new series is made.
    if (ErrorPending()) ClearError();
    if (found) {
        auto* existing = dynamic_cast<series*>(found);
        if (!existing) {
            SetErrorWithChars(kErrorDifferentType, name.c_str(), "");
            return nullptr;
        }
        return existing;
    }
    auto made = std::make_unique<series>(kSeriesStored);
    if (ErrorPending()) return nullptr;
    return dynamic_cast<series*>(FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false));
}

// Writes the column (one value per recursive row, NA elsewhere) into a series.
bool SaveColumn(workfile* page, const std::string& name, const RecursiveLSResult& result,
                const std::vector<double>& values, int stride, int offset) {
    series* target = SavedSeries(page, name);
    if (!target) return false;
    const int length = target->Count();
    // The whole series is blanked first, so that an existing series keeps no old values on rows
    // outside the recursion.
    for (int t = 0; t < length; ++t) target->SetValue(t, NA);
    // The values may be a row-major table: stride is its width and offset the wanted column. With
    // stride 3 and offset 1, the third recursive row (i = 2) reads element 7. Rows beyond the end
    // of the series are passed over.
    for (size_t i = 0; i < result.rows.size(); ++i)
        if (result.rows[i] < length)
            target->SetValue(result.rows[i], values[i * static_cast<size_t>(stride) + static_cast<size_t>(offset)]);
    return !ErrorPending();
}

// One graph of the view: a line layer of the columns over their span.
Graph* BuildRlsGraph(workfile* page, const RlsGraphColumns& data, GraphObject* parent) {
    // Both ends count: rows 10 to 14 give a span of 5, which must equal the length of each column
    // and of the included mask.
    const int span = data.last - data.first + 1;
    std::vector<const double*> columns;
    for (const auto& column : data.columns) columns.push_back(column.data());
    GraphSampleMask mask;
    mask.included.assign(data.included.begin(), data.included.end());
    auto graph = std::make_unique<Graph>(parent);
    GraphLayer* layer = graph->AddDataLayers(kLayerLine, 0, columns, span, &mask);
    if (!layer || ErrorPending()) return nullptr;
    // This sample is built only to turn row numbers into dates at the page's frequency for the
    // layer's date range.
    sample dated(page, -1, nullptr);
    layer->frequency = dated.frequency;
    layer->dateRange = std::make_shared<vsample>(dated.frequency, dated.GetPeriodStart(data.first),
                                                 dated.GetPeriodDate(data.last, true));
    // A line needs two points, so a single included observation is drawn as a bar to be visible.
    if (mask.IncludedCount() == 1) graph->SetType(kLayerBar, 0, 0);
    graph->SetOption(6, -1);
    graph->SetOption(19, 1);
    graph->PrepareLayers();
    // The caller owns the returned graph. On the earlier null return the unique_ptr has already
    // disposed of it.
    return graph.release();
}

// Names elements by position, starting from 0. Elements past the end of the list keep their names,
// and a position without an element is skipped.
void NameElements(Graph* graph, const std::vector<std::string>& names) {
    for (size_t k = 0; k < names.size(); ++k)
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(k))) style->name = names[k];
}

// Styles, names and axes of a mode's graph once its layer is built.
void FinishModeGraph(Graph* graph, RlsMode mode) {
    switch (mode) {
    case RlsMode::kResiduals:
    case RlsMode::kCusum:
    case RlsMode::kCusumSquares:
    case RlsMode::kCoefficients: {
        // Element 0 is the statistic or estimate; elements 1 and 2 are the two sides of its band
        // and share one style. Only the first side gets a name, since one name serves for both.
        graph->SetElementPresetStyle(0, 0);
        graph->SetElementPresetStyle(1, 1);
        graph->SetElementPresetStyle(2, 1);
        const char* first = mode == RlsMode::kResiduals ? "Recursive Residuals"
                          : mode == RlsMode::kCusum ? "CUSUM"
                          : mode == RlsMode::kCusumSquares ? "CUSUM of Squares" : "Coef";
        const char* second = mode == RlsMode::kCusum || mode == RlsMode::kCusumSquares ? "5% Significance" : kBandName;
        NameElements(graph, {first, second, ""});
        if (mode != RlsMode::kCoefficients) graph->AddLine(kLeftAxis, 0.0, -1, 0, 0.5);
        break;
    }
    case RlsMode::kOneStep: case RlsMode::kNStep:
        // Element 0 is the probability and stays on the left axis; elements 1 to 3 are the
        // residual and its band, moved to the right axis below. The two need separate scales
        // because the probabilities lie between 0 and 0.15.
        graph->SetElementStyle(0, GlobalGraphDefaults().GetElementColor(0), 128, 0.75, 0, 2);
        graph->SetElementPresetStyle(1, 0);
        graph->SetElementPresetStyle(2, 1);
        graph->SetElementPresetStyle(3, 1);
        NameElements(graph, {mode == RlsMode::kOneStep ? "One-Step Probability" : "N-Step Probability",
                             "Recursive Residuals", "", ""});
        graph->SetAxisScale(kLeftAxis, 1, 1);
        // The upper end matches the cut in FillRlsGraphColumns, which replaces probabilities above
        // 0.15 with NA. Change the two together.
        graph->SetAxisRange(kLeftAxis, 2, 0, 0.15);
        graph->SetAxisScale(kRightAxis, 1, 0);
        for (int n = 1; n < 4; ++n) graph->SetSeriesAxis(n, kRightAxis);
        graph->AddLine(kRightAxis, 0.0, -1, 0, 0.5);
        break;
    case RlsMode::kNone: break;
    }
}

// The record the dialog opens with: the residual graph, and the first k
// coefficient names (k the fit's coefficient count), each with a blank.
RLSOptions DialogRecordFor(const Equation& eq) {
    RLSOptions record;
    record.residuals = 1;
    const double count = eq.estimates->statistics.GetStat(15);
    const std::vector<std::string> names =
        SplitLabelWords(eq.coefficientListText ? *eq.coefficientListText : std::string());
    // With a coefficient count of 2 and the names C, X and Z, the record gets "C X ".
    for (size_t n = 0; n < names.size() && static_cast<double>(n) < count; ++n) record.coefficientList += names[n] + " ";
    return record;
}

// The first flag set wins, in the order tested here, and a record with none set gives kNone, which
// ReadRequest treats as nothing to do.
RlsMode ModeOfRecord(const RLSOptions& record) {
    if (record.residuals) return RlsMode::kResiduals;
    if (record.cusum) return RlsMode::kCusum;
    if (record.cusumSquares) return RlsMode::kCusumSquares;
    if (record.oneStep) return RlsMode::kOneStep;
    if (record.nStep) return RlsMode::kNStep;
    if (record.coefficients) return RlsMode::kCoefficients;
    return RlsMode::kNone;
}

// False with the error pending, or without one when the dialog was cancelled.
bool ReadRequest(Equation& eq, const OptionList& options, const std::string& arguments, bool fromMenu,
                 RlsRequest& request) {
    // The first option must be exactly one of the mode letters, in either case; anything else
    // leaves the mode at kNone and leads to the dialog. The second option asks for saving when it
    // is "S".
    const std::string first = options.count > 0 ? UpperAscii(options.items[0].c_str()) : std::string();
    static const struct { const char* letter; RlsMode mode; } kModes[] = {
        {"R", RlsMode::kResiduals}, {"Q", RlsMode::kCusum}, {"V", RlsMode::kCusumSquares},
        {"O", RlsMode::kOneStep},   {"N", RlsMode::kNStep}, {"C", RlsMode::kCoefficients},
    };
    for (const auto& entry : kModes)
        if (first == entry.letter) request.mode = entry.mode;
    if (options.count > 1 && UpperAscii(options.items[1].c_str()) == "S") request.save = true;
    std::string listed = TrimmedBlanks(arguments);
    if (request.mode == RlsMode::kNone) {
        const bool interactive = fromMenu || CanShowDialog();
        if (!interactive || !HasDialog("EQ_TEST_RLS")) {
            SetError(kErrorIncompleteInBatch);
            return false;
        }
        RLSOptions record = DialogRecordFor(eq);
        if (RunDialog("EQ_TEST_RLS", record) != kDialogOk || ErrorPending()) return false;
        // The dialog's answers replace what the options and arguments said, including the save
        // flag and the coefficient list.
        request.mode = ModeOfRecord(record);
        request.save = record.save != 0;
        listed = TrimmedBlanks(record.coefficientList);
        if (request.mode == RlsMode::kNone) return false;
    }
    if (request.mode == RlsMode::kCoefficients) {
        request.coefficientList = listed;
        // An empty list means the equation's own full list. The result is put in upper case
        // because ShowRecursiveLS compares it with names in upper case.
        if (request.coefficientList.empty() && eq.coefficientListText) request.coefficientList = *eq.coefficientListText;
        request.coefficientList = UpperAscii(request.coefficientList);
    }
    return true;
}

}  // namespace

// Half-width of the band around the expected line in the CUSUM of squares graph, for n recursive
// residuals. Two polynomials in v = 1 / (n / 2 + 1) are used, one for short and one for long
// samples: n = 37 gives a = 19.5 and takes the first, n = 38 gives a = 20 and takes the second.
// For n = 2, v is 0.5 and the result about 0.443.
double CusumOfSquaresBand(int n) {
    const double a = n / 2.0 + 1;
    const double v = 1 / a;
    if (a < 20)
        return 0.12219 + v * (2.78845 + v * (-12.7339 + v * (32.522 + v * (-40.3152 + v * 18.0665))));
    return 0.044682 + v * (9.301385 + v * (-287.02 + v * (6886.5 + v * (-93726 + v * 531041))));
}

void FillRlsGraphColumns(RlsMode mode, const RecursiveLSResult& result, size_t start, int coefficient, int k,
                         double ssr, double observations, double coefficients, RlsGraphColumns& data) {
    const size_t n = result.rows.size();
    const int span = data.last - data.first + 1;
    const int seriesCount = mode == RlsMode::kOneStep || mode == RlsMode::kNStep ? 4 : 3;
    data.columns.assign(static_cast<size_t>(seriesCount), std::vector<double>(static_cast<size_t>(span), NA));
    data.included.assign(static_cast<size_t>(span), 0);
    const auto put = [&](size_t i, std::initializer_list<double> values) {
        // Rows left out of the sample leave gaps: rows 10, 11 and 14 with first = 10 fill
        // positions 0, 1 and 4, and positions 2 and 3 stay NA and not included. A row with missing
        // results is still marked as included.
        const int at = result.rows[i] - data.first;
        data.included[static_cast<size_t>(at)] = 1;
        size_t c = 0;
        for (double v : values) data.columns[c++][static_cast<size_t>(at)] = v;
    };
    const auto missing = [&](size_t i) {
        return IsMissing(result.residuals[i]) || IsMissing(result.standardErrors[i]);
    };
    switch (mode) {
    case RlsMode::kResiduals:
        for (size_t i = start; i < n; ++i) {
            const double w = result.residuals[i], s = result.standardErrors[i];
            if (missing(i)) put(i, {NA, NA, NA});
            else put(i, {w, -2 * s, 2 * s});
        }
        break;
    case RlsMode::kCusum: {
        // W accumulates w / sigma, sigma the standard deviation of the
        // recursive residuals (divisor N - 1); the band opens from
        // 0.948 sqrt(N) to three times that at the last point.
        double mean = 0, squares = 0;
        int count = 0;
        for (size_t i = start; i < n; ++i)
            if (!IsMissing(result.residuals[i])) {
                mean += result.residuals[i];
                ++count;
            }
        mean = count > 0 ? mean / count : NA;
        for (size_t i = start; i < n; ++i)
            if (!IsMissing(result.residuals[i])) squares += (result.residuals[i] - mean) * (result.residuals[i] - mean);
        // The mean is taken out for sigma only; the residuals summed below are not centred.
        // Residuals 1, -1 and 3 have mean 1 and sigma sqrt(8 / 2) = 2, so the CUSUM runs 0.5, 0,
        // 1.5 while the band widens from 1.642 through 3.284 to 4.925.
        const double sigma = count > 1 ? std::sqrt(squares / (count - 1)) : NA;
        const double base = 0.948 * std::sqrt(static_cast<double>(count));
        const double growth = count > 1 ? 2 * base / (count - 1) : 0;
        double cusum = 0, band = base;
        for (size_t i = start; i < n; ++i, band += growth) {
            if (IsMissing(result.residuals[i]) || IsMissing(sigma) || sigma == 0) {
                put(i, {NA, NA, NA});
                continue;
            }
            cusum += result.residuals[i] / sigma;
            put(i, {cusum, -band, band});
        }
        break;
    }
    case RlsMode::kCusumSquares: {
        double total = 0;
        int count = 0;
        for (size_t i = start; i < n; ++i)
            if (!IsMissing(result.residuals[i])) {
                total += result.residuals[i] * result.residuals[i];
                ++count;
            }
        const double c0 = CusumOfSquaresBand(count);
        double running = 0;
        int seen = 0;
        for (size_t i = start; i < n; ++i) {
            if (IsMissing(result.residuals[i]) || total <= 0) {
                put(i, {NA, NA, NA});
                continue;
            }
            // The running share ends at 1, and its expected path m rises by 1 / count per
            // residual. For residuals 1, -1 and 3 the shares are 1/11, 2/11 and 1, against 1/3,
            // 2/3 and 1.
            running += result.residuals[i] * result.residuals[i];
            ++seen;
            const double m = static_cast<double>(seen) / count;
            put(i, {running / total, m - c0, m + c0});
        }
        break;
    }
    case RlsMode::kCoefficients:
        for (size_t i = start; i < n; ++i) {
            const double b = result.coefficients[i * static_cast<size_t>(k) + static_cast<size_t>(coefficient)];
            const double se = result.coefficientErrors[i * static_cast<size_t>(k) + static_cast<size_t>(coefficient)];
            if (IsMissing(b) || IsMissing(se)) put(i, {NA, NA, NA});
            else put(i, {b, b - 2 * se, b + 2 * se});
        }
        break;
    case RlsMode::kOneStep: case RlsMode::kNStep: {
        // The window's own sum of squares is what the whole fit's exceeds
        // the recursive residuals' by.
        double sumSquares = 0;
        int count = 0;
        for (size_t i = start; i < n; ++i)
            if (!IsMissing(result.residuals[i])) {
                sumSquares += result.residuals[i] * result.residuals[i];
                ++count;
            }
        // State before the first recursive row: s is the sum of squares so far, r the observations
        // used and nu the degrees of freedom. Fitting only a constant to 1, 3, 5 has ssr 8 and
        // squared recursive residuals 2 and 6, so s = 0, r = 1 and nu = 0.
        double s = ssr - sumSquares, r = observations - count, nu = r - coefficients;
        for (size_t i = start; i < n; ++i) {
            const double w = result.residuals[i], se = result.standardErrors[i];
            if (missing(i)) {
                put(i, {NA, NA, NA, NA});
                continue;
            }
            double p = NA;
            // The one-step test sets this residual against the fit before it, so it must come
            // before s and nu are advanced. In the example the first row has s = 0 and gets no
            // probability; the second has s = 2, nu = 1 and squared residual 6, giving a statistic
            // of 3.
            if (mode == RlsMode::kOneStep && s > 1e-10 && nu != 0) p = FDistProb(nu * w * w / s, 1, nu);
            s += w * w;
            nu += 1;
            r += 1;
            // The N-step test sets the observations still to come against the fit up to and
            // including this row, so it comes after the update. In the example the first row has s
            // = 2, r = 2 and nu = 1, giving 1 * (8 - 2) / (1 * 2) = 3. The last row has nothing
            // ahead of it and gets no probability.
            if (mode == RlsMode::kNStep && r < observations && nu > 0)
                p = FDistProb(nu * (ssr - s) / ((observations - r) * s), observations - r, nu);
            if (!IsMissing(p) && p > 0.15) p = NA;
            put(i, {p, w, 2 * se, -2 * se});
        }
        break;
    }
    case RlsMode::kNone: break;
    }
}

// Fits the shortest leading window with a nonsingular moment matrix, then adds the other rows one
// by one without refitting. Column 0 holds the dependent variable and columns 1 to k the
// regressors; rows lists the row numbers to use, in order. Success guarantees at least one
// recursive row, which ShowRecursiveLS relies on when it takes the first and last. After an
// interrupted run the result is only partly filled.
bool RunRecursiveLS(const std::vector<std::vector<double>>& columns, const std::vector<int>& rows, int k,
                    bool withCoefficients, RecursiveLSResult& result) {
    result = RecursiveLSResult();
    const int count = static_cast<int>(rows.size());
    if (k < 1 || count < k + 1) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    const auto x = [&](int row, int j) { return columns[static_cast<size_t>(j + 1)][static_cast<size_t>(row)]; };
    const auto y = [&](int row) { return columns[0][static_cast<size_t>(row)]; };
    const size_t kk = static_cast<size_t>(k);
    // The moments of the window, grown one row at a time while singular.
    std::vector<double> xx(kk * kk, 0.0), xy(kk, 0.0), factor;
    int window = 0;
    bool factored = false;
    while (window < count) {
        const int row = rows[static_cast<size_t>(window++)];
        for (int i = 0; i < k; ++i) {
            xy[static_cast<size_t>(i)] += x(row, i) * y(row);
            for (int j = 0; j <= i; ++j) xx[static_cast<size_t>(i * k + j)] += x(row, i) * x(row, j);
        }
        // Fewer than k rows cannot give a matrix of full rank, so no factoring is tried yet.
        if (window < k) continue;
        // A copy is factored because the moments must go on growing when the factoring fails. With
        // a constant and a dummy that first becomes 1 in the fifth row, the window grows to five
        // rows.
        factor = xx;
        for (int i = 0; i < k; ++i)
            for (int j = i + 1; j < k; ++j) factor[static_cast<size_t>(i * k + j)] = 0;
        if (CholeskyInPlace(factor, k)) {
            factored = true;
            break;
        }
    }
    if (!factored || window >= count) {
        SetError(factored ? kErrorInsufficientObservations : kErrorNearSingular);
        return false;
    }
    std::vector<double> b = xy, p(kk * kk, 0.0), unit(kk);
    CholeskySolve(factor, k, b.data());
    // Solving for each unit vector in turn gives the columns of p, the inverse of the window's
    // moment matrix.
    for (int j = 0; j < k; ++j) {
        std::fill(unit.begin(), unit.end(), 0.0);
        unit[static_cast<size_t>(j)] = 1;
        CholeskySolve(factor, k, unit.data());
        for (int i = 0; i < k; ++i) p[static_cast<size_t>(i * k + j)] = unit[static_cast<size_t>(i)];
    }
    double s = 0;
    // With exactly k rows the fit is exact, so s stays at 0 instead of picking up rounding noise.
    if (window > k)
        for (int r = 0; r < window; ++r) {
            const int row = rows[static_cast<size_t>(r)];
            double e = y(row);
            for (int j = 0; j < k; ++j) e -= x(row, j) * b[static_cast<size_t>(j)];
            s += e * e;
        }
    result.windowEnd = window - 1;
    const size_t recursive = static_cast<size_t>(count - window);
    result.rows.assign(rows.begin() + window, rows.end());
    result.residuals.resize(recursive);
    result.standardErrors.resize(recursive);
    if (withCoefficients) {
        result.coefficients.resize(recursive * kk);
        result.coefficientErrors.resize(recursive * kk);
    }
    std::vector<double> xt(kk), f(kk);
    int n = window;
    for (size_t i = 0; i < recursive; ++i) {
        // Millions of updates take seconds: Ctrl-C is looked for between
        // blocks of them.
        if ((i & 0xFFFF) == 0xFFFF && PumpMessages()) return false;
        const int row = result.rows[i];
        ++n;
        for (int j = 0; j < k; ++j) xt[static_cast<size_t>(j)] = x(row, j);
        double d = 0;
        // f is P x and d is x' P x, both with the P of the rows before this one. The update of p
        // below needs this old f, so it must be complete before p is touched.
        for (int r = 0; r < k; ++r) {
            double v = 0;
            for (int c = 0; c < k; ++c) v += p[static_cast<size_t>(r * k + c)] * xt[static_cast<size_t>(c)];
            f[static_cast<size_t>(r)] = v;
            d += xt[static_cast<size_t>(r)] * v;
        }
        const double l = 1 / (1 + d);
        // Rank-one update of the inverse, which avoids a new factoring for each row. Fitting a
        // constant to 1, 3, 5 starts with p = 1; the second row has d = 1 and l = 0.5, so p
        // becomes 0.5, the inverse of two observations.
        for (int r = 0; r < k; ++r)
            for (int c = 0; c < k; ++c) p[static_cast<size_t>(r * k + c)] -= l * f[static_cast<size_t>(r)] * f[static_cast<size_t>(c)];
        // The forecast error uses the coefficients from before this row, so b may change only
        // afterwards. In the example b = 1 and y = 3 give e = 2 and w = sqrt(0.5) * 2 = 1.414; b
        // then moves to 1 + 2 * 0.5 * 1 = 2, the mean of 1 and 3.
        double e = y(row);
        for (int j = 0; j < k; ++j) e -= xt[static_cast<size_t>(j)] * b[static_cast<size_t>(j)];
        const double w = std::sqrt(l) * e;
        // Adding w squared gives the sum of squared residuals of the fit that includes this row,
        // so no earlier residual is recomputed. In the example s becomes 2, which is the sum of
        // squares of 1 and 3 about their mean.
        s += w * w;
        // n already counts this row and is at least k + 1 here, so the divisor is never zero.
        const double se = std::sqrt(s / (n - k));
        result.residuals[i] = w;
        result.standardErrors[i] = se;
        // P x with the updated P is L f.
        for (int j = 0; j < k; ++j) b[static_cast<size_t>(j)] += e * l * f[static_cast<size_t>(j)];
        if (withCoefficients)
            for (int j = 0; j < k; ++j) {
                result.coefficients[i * kk + static_cast<size_t>(j)] = b[static_cast<size_t>(j)];
                // Repeated subtraction can leave a diagonal entry of p slightly below zero through
                // rounding; the floor at 0 keeps the square root valid.
                result.coefficientErrors[i * kk + static_cast<size_t>(j)] =
                    std::sqrt(std::max(0.0, p[static_cast<size_t>(j * k + j)])) * se;
            }
    }
    return true;
}

// The caller owns the returned graph. Null does not always mean an error: it also comes back when
// the dialog is cancelled, when a program line only needed the saving, or when no listed name
// matches a coefficient.
Graph* ShowRecursiveLS(Equation& eq, const OptionList& options, const std::string& arguments, bool fromMenu) {
    if (ErrorPending()) return nullptr;
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    // The recursion works on plain columns and unweighted squares, so it takes only linear list
    // equations by least squares or stepwise, without a weight option.
    if ((eq.coarseMethod != kMethodLS && eq.fineMethod != kMethodStepwise) || !IsLinearListEquation(eq) ||
        EquationHasOption(eq, "W") || EquationHasOption(eq, "WEIGHT")) {
        SetError(kErrorRecursiveOnlyOls);
        return nullptr;
    }
    RlsRequest request;
    if (!ReadRequest(eq, options, arguments, fromMenu, request)) return nullptr;
    BreakData data;
    if (!ReadBreakData(eq, data)) return nullptr;
    // The first column is the dependent variable, so the regressors number one less than the
    // columns.
    const int k = static_cast<int>(data.columns.size()) - 1;
    const bool coefficientMode = request.mode == RlsMode::kCoefficients;
    RecursiveLSResult result;
    if (!RunRecursiveLS(data.columns, data.rows, k, coefficientMode, result)) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    std::vector<std::string> saved;
    if (request.save) {
        // Every target is checked before any is written, so that a name held
        // by another kind of object leaves the page as it was.
        if (coefficientMode)
            for (int j = 1; j <= k; ++j) {
                // Names go in pairs, estimate then standard error, so coefficient j (from 0) finds
                // its two names at 2 * j and 2 * j + 1 when the columns are written below.
                saved.push_back("R_C" + std::to_string(j));
                saved.push_back("R_C" + std::to_string(j) + "SE");
            }
        else saved = {"R_RES", "R_RESSE"};
        for (const std::string& name : saved) {
            nobject* found = page->FindObject(name.c_str(), 0, false);
            if (ErrorPending()) ClearError();
            if (found && !dynamic_cast<series*>(found)) {
                SetErrorWithChars(kErrorDifferentType, name.c_str(), "");
                return nullptr;
            }
        }
        if (coefficientMode) {
            for (int j = 0; j < k; ++j)
                if (!SaveColumn(page, saved[static_cast<size_t>(2 * j)], result, result.coefficients, k, j) ||
                    !SaveColumn(page, saved[static_cast<size_t>(2 * j + 1)], result, result.coefficientErrors, k, j))
                    return nullptr;
        } else if (!SaveColumn(page, saved[0], result, result.residuals, 1, 0) ||
                   !SaveColumn(page, saved[1], result, result.standardErrors, 1, 0)) {
            return nullptr;
        }
        // Saving is the view's procedure part; where the command opens no
        // window the graph has nowhere to go.
        if (RunsWithoutWindows(eq)) return nullptr;
    }
    size_t start = 0;
    if (coefficientMode) {
        // The first recursive coefficients rest on few observations: the
        // graph leaves out up to c of them while more than 5 points remain.
        const int n = static_cast<int>(data.rows.size()), m = n - k;
        const int t = static_cast<int>(std::floor(0.2 * std::sqrt(static_cast<double>(m)) + 0.05 * m + 2));
        const int u = t / 4 + 2 * k;
        // With n = 100 and k = 3, m is 97, t = floor(1.97 + 4.85 + 2) = 8, u = 2 + 6 = 8 and c =
        // 8, so the graph starts at the ninth recursive row. With n = 12 and k = 3, c is 3; at
        // most 9 - 1 - 3 = 5 is left, which is not above 5, so the graph starts at the first.
        const int c = std::min(std::min(u, t), std::min(100, m - 1));
        if (c >= 0 && static_cast<int>(result.rows.size()) - 1 - c > 5) start = static_cast<size_t>(c);
    }
    const SummaryStatList& stats = eq.estimates->statistics;
    const double ssr = stats.GetStat(6), observations = stats.GetStat(16), coefficientCount = stats.GetStat(15);
    RlsGraphColumns graphData;
    // The span starts at the first row drawn, not the first computed, as FillRlsGraphColumns
    // expects.
    graphData.first = result.rows[start];
    graphData.last = result.rows.back();
    if (!coefficientMode) {
        FillRlsGraphColumns(request.mode, result, start, 0, k, ssr, observations, coefficientCount, graphData);
        std::unique_ptr<Graph> graph(BuildRlsGraph(page, graphData, nullptr));
        if (!graph || ErrorPending()) return nullptr;
        FinishModeGraph(graph.get(), request.mode);
        if (ErrorPending()) return nullptr;
        ShowSavedSeries(saved);
        return graph.release();
    }
    const std::vector<std::string> words = SplitLabelWords(request.coefficientList);
    const std::vector<std::string> names =
        SplitLabelWords(UpperAscii(eq.coefficientListText ? *eq.coefficientListText : std::string()));
    std::unique_ptr<Graph> outer;
    // Two or more names get a container with one child graph each; a single name gives a plain
    // graph.
    if (words.size() > 1) outer = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    std::unique_ptr<Graph> single;
    int made = 0;
    for (const std::string& word : words) {
        int h = -1;
        // Only the first k names stand for coefficients. There is no early exit, so of two equal
        // names the later one is taken; a word without a match is skipped without an error.
        for (size_t j = 0; j < names.size() && j < static_cast<size_t>(k); ++j)
            if (names[j] == word) h = static_cast<int>(j);
        if (h < 0) continue;
        FillRlsGraphColumns(RlsMode::kCoefficients, result, start, h, k, ssr, observations, coefficientCount, graphData);
        Graph* graph = BuildRlsGraph(page, graphData, outer.get());
        if (!graph || ErrorPending()) {
            // The graph has not yet been handed to the container or to single, so it must be
            // deleted here.
            delete graph;
            return nullptr;
        }
        FinishModeGraph(graph, RlsMode::kCoefficients);
        // Replaces only the general name of element 0 set just before, for example with "Recursive
        // X Estimates"; the band's name stays.
        NameElements(graph, {"Recursive " + word + " Estimates"});
        ++made;
        if (outer) outer->AddChild(graph);
        else single.reset(graph);
    }
    if (ErrorPending()) return nullptr;
    if (outer && made == 0) return nullptr;
    // The children are arranged once, after the last has been added.
    if (outer) Graph::ArrangeMultiple(outer.get(), -1);
    if (ErrorPending()) return nullptr;
    ShowSavedSeries(saved);
    return outer ? outer.release() : single.release();
}
