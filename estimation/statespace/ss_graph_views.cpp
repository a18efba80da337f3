// The graph views of state-space objects (the one-step-ahead actual,
// predicted and residual graphs, the signal and state output graphs), the
// gradient sheet and graphs, the signal series views, the Wald test, the
// confidence ellipse and the specification with the estimates in place.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/diagnostics/confidence_ellipse.h"
#include "estimation/equation/diagnostics/wald_test.h"
#include "estimation/statespace/gradient_views.h"
#include "estimation/statespace/ss_graphs.h"
#include "estimation/statespace/ss_handler.h"
#include "estimation/statespace/ss_kalman_filter.h"
#include "estimation/statespace/ss_kalman_smoother.h"
#include "estimation/statespace/ss_output_selection.h"
#include "estimation/statespace/ss_select_dialog_records.h"
#include "estimation/statespace/ss_specification.h"
#include "estimation/statespace/state_space.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "graph/kinds/dynamic_multiple_graph.h"
#include "matrix/dense/dense_views.h"
#include "output/table/dense_table.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// One output with a graph: its companion standard error (0: none), whether
// it belongs to the states, and the texts of its titles.
struct OutputGraphRow {
    // The engine the row belongs to. Each engine numbers its outputs for itself, so a bit means
    // nothing without this flag.
    bool smoother;
    uint32_t bit;
    // Fetched in the same run as the main output. A bit that appears only here has no graph of its
    // own: the filter's 4 finds no row, while the filter's 128 has one although the smoother uses
    // 128 as a companion.
    uint32_t companion;
    bool states;
    const char* label;
    const char* prefix;  // null: the engine's own
};

// Each pair of bit and engine occurs once, since the lookup stops at the first match. A new output
// needs a row here before ComputeOutputPair or MakeSeriesGraph will accept it.
constexpr OutputGraphRow kOutputGraphs[] = {
    {true, 32, 128, false, "Signal Estimate", nullptr},
    {true, 256, 1024, false, "Signal Disturbance", nullptr},
    {true, 2048, 0, false, "Standardized Signal Disturbance", nullptr},
    {true, 4096, 0x4000, true, "State Estimate", nullptr},
    {true, 0x8000, 0x20000, true, "State Disturbance", nullptr},
    {true, 0x40000, 0, true, "Standardized State Disturbance", nullptr},
    {false, 1, 4, false, "Signal Prediction", nullptr},
    {false, 8, 64, false, "Signal Residual", nullptr},
    {false, 128, 0, false, "Standardized Signal Residual", nullptr},
    {false, 512, 0, true, "State Residual", nullptr},
    {false, 1024, 8192, true, "Estimate", "Filtered State"},
    {false, 0x4000, 0x10000, true, "State Prediction", nullptr},
};

// Both keys must match; null tells the caller that this engine has no graph for the bit, and both
// callers turn that into an internal error.
const OutputGraphRow* FindOutputGraph(uint32_t bit, bool smoother) {
    for (const OutputGraphRow& row : kOutputGraphs)
        if (row.bit == bit && row.smoother == smoother) return &row;
    return nullptr;
}

// The handler of one view with the estimates in the coefficient objects
// and the initial conditions applied; the coefficients' own values come
// back when it goes (a pending error is kept).
class SSViewBracket {
public:
    explicit SSViewBracket(StateSpace& ss) : handler(ss, false) {
        // A failed handler must not be used, so the coefficients stay untouched and bracket_ stays
        // null.
        if (ErrorPending()) return;
        bracket_ = std::make_unique<SSEstimatesInCoefficients>(ss, handler);
        // The estimates have to be in the coefficients by now, because the initial conditions are
        // worked out for the computation at the estimates.
        handler.ApplyInitialConditions();
    }
    // Tests the pending error instead of handler.Ready(), so a failure in the bracket or in the
    // initial conditions counts as well.
    bool Ready() const { return !ErrorPending(); }

    // Declared before bracket_ and therefore destroyed after it: the coefficients get their own
    // values back while the handler still exists.
    SSHandler handler;

private:
    std::unique_ptr<SSEstimatesInCoefficients> bracket_;
};

// Page observations of the handler's sample, less the first d of the page
// for d diffuse priors (as for a lag of d).
SSGraphSpan GraphSpan(const SSHandler& handler, int diffuse) {
    SSGraphSpan span;
    span.page = handler.page;
    // The cut counts from the start of the page, not of the sample. With two diffuse priors a
    // sample starting at observation 0 is drawn from 2, while one starting at 5 is still drawn
    // from 5.
    span.first = std::max(handler.first, std::max(diffuse, 0));
    // Inclusive end: a first observation of 5 with 10 observations gives 14. If the cut passes
    // this end, the span's Length is 0.
    span.last = handler.first + handler.observations - 1;
    return span;
}

// Column i of a T x stride output over the span (observation t of the
// sample at page observation first + t).
std::vector<double> SpanColumn(const SSHandler& handler, const SSGraphSpan& span, const std::vector<double>& values,
                               int stride, int i) {
    // Starts as NA, so a cell the output does not hold is left missing in the graph.
    std::vector<double> column(static_cast<size_t>(span.Length()), NA);
    for (int p = span.first; p <= span.last; ++p) {
        // The row counts from the sample's start and the target from the span's start. With the
        // sample at 0, the span at 2, stride 3 and i = 1, page observation 2 reads values[7] and
        // fills column[0].
        const size_t at = static_cast<size_t>(p - handler.first) * static_cast<size_t>(stride) + static_cast<size_t>(i);
        // Without the test on i, a column beyond the stride would silently read a cell of the next
        // observation.
        if (i < stride && at < values.size()) column[static_cast<size_t>(p - span.first)] = values[at];
    }
    return column;
}

// Removes spaces only, not tabs; a text of nothing but spaces becomes empty.
std::string LeadingBlanksRemoved(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

// --- the handler's graphs --------------------------------------------------------------------

int SSHandler::ComputeOutputPair(uint32_t bit, bool smoother, std::vector<double>* values,
                                 std::vector<double>* companion, int* stride, std::string* prefix, std::string* label) {
    if (ErrorPending()) return -1;
    // The parameter smoother hides the member of the same name, so the engine itself is reached
    // through this->smoother throughout.
    const OutputGraphRow* row = FindOutputGraph(bit, smoother);
    if (!row) {
        SetError(kErrorInternal);
        return -1;
    }
    // Asking for both bits together lets a single run supply the output and its standard errors. A
    // companion of 0 adds nothing to the mask.
    const uint32_t mask = bit | row->companion;
    if (smoother) this->smoother->EnsureOutputs(mask);
    else filter->EnsureOutputs(mask);
    if (ErrorPending()) return -1;
    const bool ok = smoother ? this->smoother->GetOutputMatrix(bit, *values) : filter->GetOutputMatrix(bit, *values);
    if (!ok) return -1;
    *stride = smoother ? this->smoother->OutputStride(bit) : filter->OutputStride(bit);
    // A caller that passes no companion vector skips the copy, yet the result below is still 1
    // because it describes the row, not what was filled.
    if (row->companion && companion) {
        const bool held = smoother ? this->smoother->GetOutputMatrix(row->companion, *companion)
                                   : filter->GetOutputMatrix(row->companion, *companion);
        if (!held) return -1;
    }
    // The row's own prefix wins; otherwise the engine decides. Only the filtered state estimate
    // has its own, giving titles such as "Filtered State SV1 Estimate".
    if (prefix) *prefix = row->prefix ? row->prefix : smoother ? "Smoothed" : "One-step-ahead";
    if (label) *label = row->label;
    return row->companion ? 1 : 0;
}

Graph* SSHandler::MakeActualFittedGraph() {
    if (ErrorPending()) return nullptr;
    std::vector<double> predicted, standardized;
    // By the table above, filter bit 1 is the signal prediction and 128 the standardized signal
    // residual; one request covers both.
    filter->EnsureOutputs(1 | 128);
    if (ErrorPending() || !filter->GetOutputMatrix(1, predicted) || !filter->GetOutputMatrix(128, standardized))
        return nullptr;
    // Each output is read with its own stride, while the observed data below always has n values
    // per observation.
    const int predictedStride = filter->OutputStride(1), standardizedStride = filter->OutputStride(128);
    const SSGraphSpan span = GraphSpan(*this, object.ndiffuse);
    std::unique_ptr<Graph> parent;
    // Two or more signals need a frame to hold their graphs; a single signal is returned as a
    // plain graph without one.
    if (n >= 2) parent = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    std::unique_ptr<Graph> single;
    for (int i = 0; i < n; ++i) {
        const std::vector<double> actual = SpanColumn(*this, span, data, n, i);
        const std::vector<double> fitted = SpanColumn(*this, span, predicted, predictedStride, i);
        const std::vector<double> residual = SpanColumn(*this, span, standardized, standardizedStride, i);
        // The graph is told its parent here but belongs to the local pointer until AddChild, so an
        // early return frees it before the parent.
        auto graph = std::make_unique<SSActFitResidGraph>(span, actual.data(), fitted.data(), residual.data(), 2.0,
                                                          parent.get());
        if (ErrorPending()) return nullptr;
        // A signal without a stored name still gets its graph, with only the prefix in the title.
        const std::string name = static_cast<size_t>(i) < object.signalNames.size() ? object.signalNames[static_cast<size_t>(i)] : "";
        graph->AddText(("One-step-ahead " + name).c_str(), 0, 1);
        if (!parent) {
            single = std::move(graph);
            break;
        }
        // Ownership passes to the parent with release; keeping it in the local pointer too would
        // free the child twice.
        parent->AddChild(graph.release());
    }
    if (!parent) return single.release();
    // Runs after the loop so that the arrangement covers every child. If it fails, the parent is
    // freed and null goes back with the error pending.
    Graph::ArrangeMultiple(parent.get(), -1);
    return ErrorPending() ? nullptr : parent.release();
}

Graph* SSHandler::MakeSeriesGraph(uint32_t bit, bool smoother) {
    if (ErrorPending()) return nullptr;
    // ComputeOutputPair looks up the same row, but the row is also needed here for the choice of
    // names and for the companion's stride.
    const OutputGraphRow* row = FindOutputGraph(bit, smoother);
    if (!row) {
        SetError(kErrorInternal);
        return nullptr;
    }
    std::vector<double> values, companion;
    int stride = 0;
    std::string prefix, label;
    const int paired = ComputeOutputPair(bit, smoother, &values, &companion, &stride, &prefix, &label);
    if (paired < 0) return nullptr;
    // The companion is a separate output matrix, so its stride is asked for and not assumed equal
    // to that of the main output.
    const int companionStride = paired ? (smoother ? this->smoother->OutputStride(row->companion)
                                                   : filter->OutputStride(row->companion))
                                       : 0;
    const std::vector<std::string>& names = row->states ? object.stateNames : object.signalNames;
    // Must agree with the choice of names above: m graphs for a state output, n for a signal
    // output.
    const int count = row->states ? m : n;
    const SSGraphSpan span = GraphSpan(*this, object.ndiffuse);
    std::unique_ptr<Graph> parent;
    if (count >= 2) parent = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    std::unique_ptr<Graph> single;
    for (int i = 0; i < count; ++i) {
        const std::vector<double> shown = SpanColumn(*this, span, values, stride, i);
        std::vector<double> se;
        if (paired) se = SpanColumn(*this, span, companion, companionStride, i);
        // The 2.0 matters only without standard errors, when it sets the axis range; with them the
        // graph computes its own limits from se.
        auto graph = std::make_unique<SeriesSEGraph>(span, shown.data(), paired ? se.data() : nullptr, 2.0, parent.get());
        if (ErrorPending()) return nullptr;
        const std::string name = static_cast<size_t>(i) < names.size() ? names[static_cast<size_t>(i)] : "";
        // Prefix, name and label make the title, for example "Smoothed SV1 State Estimate" or
        // "One-step-ahead Y Signal Residual".
        graph->AddText((prefix + " " + name + " " + label).c_str(), 0, 1);
        if (GraphElementStyle* style = graph->GetElement(0)) style->name = name;
        // Replaces the "2 S.E." legend set by the graph's constructor. Only element 1, the lower
        // limit, carries the band's legend; without a companion that element does not exist.
        if (paired)
            if (GraphElementStyle* style = graph->GetElement(1)) style->name = "\xB1 2 RMSE";
        if (!parent) {
            single = std::move(graph);
            break;
        }
        parent->AddChild(graph.release());
    }
    if (!parent) return single.release();
    Graph::ArrangeMultiple(parent.get(), -1);
    return ErrorPending() ? nullptr : parent.release();
}

// --- the object's views ----------------------------------------------------------------------

viewObject* StateSpace::MakeResidualGraphView() {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return nullptr;
    }
    SSViewBracket view(*this);
    if (!view.Ready()) return nullptr;
    // The graph is built completely before view is destroyed, so the filter runs with the
    // estimates and the coefficients are restored afterwards.
    return view.handler.MakeActualFittedGraph();
}

viewObject* StateSpace::MakeSelectedGraph(bool states, const OptionList* options) {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return nullptr;
    }
    SSOutputSelection selection;
    selection.SetDefaults();
    // Options are read over the defaults, so whatever they leave unsaid keeps its default; a null
    // pointer counts as an empty list.
    selection.ParseOptions(options ? OptionItems(*options) : std::vector<std::string>(), nullptr);
    if (ErrorPending()) return nullptr;
    if (!options && !IsProgramRunning()) {
        // The view without options asks once; Cancel shows nothing.
        ClearError();
        // The dialog works on a copy, and the selection changes only after OK.
        SSOutputSelection edited = selection;
        SSSelectDialogRecord dialog(edited);
        if (RunDialog(states ? "SS_StateSelectGraph" : "SS_SignalSelectGraph", dialog) != kDialogOk) {
            ShowStatusText("");
            return nullptr;
        }
        selection = edited;
    }
    if (TrimSpecText(selection.names).empty()) {
        SetErrorWithChars(kErrorNamesCountMismatch, "", "");
        return nullptr;
    }
    uint32_t bit = 0;
    bool smoother = false;
    // Turns the selection into the bit and engine that the graph table is searched by; states
    // decides which family of outputs is meant.
    if (!selection.GetOutputCode(states, &bit, &smoother)) return nullptr;
    // Opened only after the dialog has closed and the selection has been accepted, so the
    // coefficients do not hold the estimates while the user is choosing.
    SSViewBracket view(*this);
    if (!view.Ready()) return nullptr;
    return view.handler.MakeSeriesGraph(bit, smoother);
}

viewObject* StateSpace::MakeGradientView(bool table) {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", ". Please initialize sspace estimates");
        return nullptr;
    }
    if (k == 0) {
        SetErrorWithChars(kErrorNoCoefficients, "", "in state space");
        return nullptr;
    }
    SSViewBracket view(*this);
    if (!view.Ready()) return nullptr;
    SSHandler& handler = view.handler;
    std::vector<double> scores;
    // Differentiates the likelihood at the estimates, which is why the bracket must be open. The
    // false leaves missing derivatives from being asked for as zeros.
    if (!handler.GradientsByObservation(scores, false) || ErrorPending()) return nullptr;
    SSGraphSpan span;
    span.page = handler.page;
    // The whole sample is shown here: unlike the output graphs, no leading observations are
    // dropped for diffuse priors.
    span.first = handler.first;
    span.last = handler.first + handler.observations - 1;
    const int kk = handler.k;
    std::vector<std::vector<double>> columns(static_cast<size_t>(kk), std::vector<double>(static_cast<size_t>(span.Length()), NA));
    for (int t = 0; t < span.Length(); ++t)
        for (int i = 0; i < kk; ++i) {
            // Scores lie observation by observation and are turned into one column per
            // coefficient. With three coefficients, t = 2 and i = 1 read scores[7].
            const size_t at = static_cast<size_t>(t) * static_cast<size_t>(kk) + static_cast<size_t>(i);
            if (at < scores.size()) columns[static_cast<size_t>(i)][static_cast<size_t>(t)] = scores[at];
        }
    std::vector<std::string> names;
    for (const std::string& name : coefficientNames) names.push_back(UpperAscii(name));
    // Every observation of the span is marked as included, since the span is already the
    // estimation sample.
    const std::vector<char> included(static_cast<size_t>(span.Length()), 1);
    return MakeGradientSeriesView(table, span, columns, names, included, "Gradients of the likelihood function");
}

viewObject* StateSpace::MakeSignalView(bool graphs) {
    if (ErrorPending()) return nullptr;
    std::unique_ptr<series_list> group(MakeSignalGroup());
    if (!group) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    // The sheet takes over the group and needs no sample, so it leaves before one is looked up.
    if (!graphs) return new OwnedGroupSpreadSheet(std::move(group), page);
    // The line graphs over the page's current sample, following the group
    // they keep.
    std::unique_ptr<sample> whole;
    // shown only borrows: either the page's own sample or the fallback held by whole, which lives
    // until this method returns.
    const sample* shown = page->pageSample;
    if (!shown) {
        whole = std::make_unique<sample>(page, "@all");
        if (ErrorPending()) return nullptr;
        shown = whole.get();
    }
    // release gives up the group here, so from this call on it is no longer freed by this method.
    auto graph = std::make_unique<DynamicMultipleGraph>(group.release(), kLayerLine, 0, *shown, true);
    if (ErrorPending()) return nullptr;
    return graph.release();
}

Table* StateSpace::MakeWaldView(const std::string& restrictions) {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return nullptr;
    }
    if (k == 0 || !coefficientCovariance.Present()) {
        SetErrorWithChars(kErrorNoCoefficients, "", "in state space");
        return nullptr;
    }
    PackedSymMatrix covariance;
    if (!covariance.Allocate(k)) return nullptr;
    // Fills the lower triangle, diagonal included, which is all a packed symmetric matrix stores:
    // k = 3 copies 6 cells.
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i) *covariance.At(i, j) = coefficientCovariance(i, j);
    std::string names;
    // Names are upper case and separated by single blanks, in the order of the covariance rows.
    // The restrictions are put in upper case below so that both spellings agree.
    for (const std::string& name : coefficientNames) names += (names.empty() ? "" : " ") + UpperAscii(name);
    const std::string name = GetNameChars();
    const std::string title = "SSpace: " + (name.empty() ? std::string("Untitled") : name);
    // No initial conditions are applied, since the test does not run the filter; the handler is
    // here for the bracket to work on.
    SSHandler handler(*this, false);
    if (ErrorPending()) return nullptr;
    // A test at the estimates; no F row, the likelihood has no residual
    // degrees of freedom.
    SSEstimatesInCoefficients bracket(*this, handler);
    return ComputeWaldTest(UpperAsciiOutsideQuotes(restrictions), covariance, names, 0.0, title, k, 0);
}

viewObject* StateSpace::MakeEllipseView(const OptionList& options, const std::string& typed) {
    if (ErrorPending()) return nullptr;
    if (!estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return nullptr;
    }
    if (k == 0 || !coefficientCovariance.Present()) {
        SetErrorWithChars(kErrorNoCoefficients, "", "in state space");
        return nullptr;
    }
    PackedSymMatrix covariance;
    if (!covariance.Allocate(k)) return nullptr;
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i) *covariance.At(i, j) = coefficientCovariance(i, j);
    // typed is what the user entered; blank text leads to the default below.
    std::string names, expressions = TrimSpecText(typed);
    for (const std::string& name : coefficientNames) names += (names.empty() ? "" : " ") + UpperAscii(name);
    // With nothing typed, every coefficient becomes an expression, in a comma-separated list such
    // as "C(1),C(2)".
    if (expressions.empty())
        for (const std::string& name : coefficientNames) expressions += (expressions.empty() ? "" : ",") + UpperAscii(name);
    // Maximum likelihood: the chi-square ellipse and normal intervals.
    EllipseOptions ellipse;
    // Set before the options are read, so it is only the starting value for Read.
    ellipse.finiteSample = 0;
    if (!ellipse.Read(options)) return nullptr;
    SSHandler handler(*this, false);
    if (ErrorPending()) return nullptr;
    // Declared after the handler so that it goes first, once the ellipse has been computed at the
    // estimates.
    SSEstimatesInCoefficients bracket(*this, handler);
    return MakeConfidenceEllipseGraph(UpperAsciiOutsideQuotes(expressions), covariance, names, ellipse);
}

namespace {

// The signal and state equations of an estimated state-space object, its
// coefficients as the estimates (or as @COEF(i) when indexed); null with
// the "estimates not valid" error when not estimated.
vstring* StateSpaceModelText(const StateSpace& object, bool indexed) {
    if (ErrorPending()) return nullptr;
    if (!object.estimated) {
        SetErrorWithChars(kErrorObjectEstimatesNotValid, "Sspace", "");
        return nullptr;
    }
    std::string names;
    std::vector<double> values;
    for (size_t i = 0; i < object.coefficientNames.size(); ++i) {
        names += (names.empty() ? "" : " ") + UpperAscii(object.coefficientNames[i]);
        // Values run parallel to names. A coefficient without a stored estimate gets NA, which
        // keeps the later ones in their places.
        values.push_back(object.coefficients.Present() && static_cast<int>(i) < object.coefficients.rows ? object.coefficients(static_cast<int>(i), 0) : NA);
    }
    std::string made;
    for (const std::string& line : object.Lines()) {
        std::string upper = UpperOutsideQuotes(TrimSpecText(line));
        std::string rest;
        const std::string word = FirstSpecWord(upper, &rest);
        // Error variance and error name lines are passed over along with everything that is not an
        // equation.
        if (!IsSpecificationEquationLine(word) || word == "@EVAR" || word == "@ENAME") continue;
        // The keyword is dropped from signal and state lines; a line without one is kept whole.
        if (word == "@SIGNAL" || word == "@STATE") upper = rest;
        std::string left, right, bracket, after;
        SplitSpecificationLine(upper, left, right, bracket, after);
        if (ErrorPending()) return nullptr;
        // Only the two sides go into the text; what the split puts in bracket and after is left
        // out.
        std::string equation = TrimSpecText(left) + " = " + TrimSpecText(right);
        made += LeadingBlanksRemoved(SubstituteCoefficients(equation, names, values, indexed)) + "\r\n\r\n";
    }
    // An estimated object with no equation lines gives an empty text, not null; the caller owns
    // the result.
    return new vstring(made.c_str());
}

}  // namespace

vstring* StateSpace::GetSpecificationText() { return StateSpaceModelText(*this, false); }

vstring* StateSpace::GetIndexedSpecificationText() { return StateSpaceModelText(*this, true); }

SimulationCoef* StateSpace::MakeSimulationCoefficients() const {
    // Hides the member k: the count here comes from the names, and the estimates must cover at
    // least that many rows.
    const int k = static_cast<int>(coefficientNames.size());
    // Null here comes without setting an error, unlike in the views above, so the caller has to
    // test the pointer.
    if (!estimated || k <= 0 || !coefficients.Present() || coefficients.rows < k) return nullptr;
    auto made = std::make_unique<SimulationCoef>(k);
    if (ErrorPending()) return nullptr;
    std::vector<double> centre(static_cast<size_t>(k));
    // The same estimates serve as the current values and as the centre passed along with the
    // covariance.
    for (int i = 0; i < k; ++i) made->Data()[i] = centre[static_cast<size_t>(i)] = coefficients(i, 0);
    PackedSymMatrix packed;
    // The sizes are tested first, so nothing is allocated for a covariance that is too small. The
    // object is then still made, only without a covariance.
    const bool withCovariance =
        coefficientCovariance.rows >= k && coefficientCovariance.columns >= k && packed.Allocate(k);
    if (withCovariance)
        for (int r = 0; r < k; ++r)
            for (int c = 0; c <= r; ++c) packed(r, c) = coefficientCovariance(r, c);
    made->SetCovariance(centre, withCovariance ? &packed : nullptr);
    return made.release();
}
