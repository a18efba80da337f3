// The residual graph of an equation, rebuilt from the equation whenever its view is refreshed.
#include "graph/kinds/resid_graph.h"

#include <cassert>
#include <utility>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/graph_layer.h"

namespace {

// Turns an equation's residuals into a one-layer line graph with horizontal reference lines. The
// constructor fixes the mode and whether the error bands are left out, then runs the same rebuild
// that a later refresh runs, so both give the same picture from the source's current estimates. A
// rebuild fetches all data before it touches the graph, then fills the layer, and sets lines,
// axes, names and styles last. Errors travel through the pending-error state, which stops a
// rebuild early.
constexpr uint32_t kResidGraphType = kLayerLine;
constexpr int kLeftAxis = 0;
constexpr int kRightAxis = 1;
// Names longer than this leave the residual's legend at "Residual".
constexpr size_t kLongestNamedEquation = 39;
constexpr int kConnectAcrossMissing = 2;
constexpr uint16_t kScalesOverlap = 0x20;

bool IsPresent(double value) { return !IsNA(value); }

}  // namespace

ResidGraph::ResidGraph(std::unique_ptr<ResidGraphSource> source, int mode)
    : Graph(kResidGraphType, 0, nullptr), source_(std::move(source)) {
    assert(source_ && "a residual graph needs the equation it shows");
    // A mode matching neither constant leaves both flags 0 and shows the residual alone.
    standardized = mode == kResidGraphStandardized ? 1 : 0;
    actualAndFitted = mode == kResidGraphActualFitted ? 1 : 0;
    // Standardized residuals have their unit lines even after weighting.
    weighted = !standardized && source_->OmitResidualBands(false) ? 1 : 0;
    if (ErrorPending()) return;
    Rebuild(0, 0, nullptr, -1);
}

int ResidGraph::Refresh() {
    Rebuild(0, 0, nullptr, -1);
    return Graph::Refresh();
}

// The kind is passed by address because the source may deliver another one; the legend and
// shownKind follow what came back, not what was asked for.
void ResidGraph::Rebuild(int, int, const vsample*, int) {
    if (ErrorPending()) return;
    int kind = standardized ? kResidKindStandardized : kResidKindOrdinary;
    ResidGraphData data;
    if (!source_->GetResidSeries(&kind, &data)) return;
    const size_t count = data.residual.size();
    // Both vectors are brought to the residuals' length so that index j is valid in all three;
    // padded observations count as excluded.
    data.actual.resize(count, NA);
    data.sample.included.resize(count, 0);

    // Row 0 the residual, rows 1 and 2 the actual and fitted values. An
    // observation without a residual still shows its actual value.
    const int rowCount = actualAndFitted ? 3 : 1;
    std::vector<std::vector<double>> rows(static_cast<size_t>(rowCount), std::vector<double>(count, NA));
    for (size_t j = 0; j < count; ++j) {
        if (!data.sample.included[j]) continue;
        const double residual = data.residual[j], actual = data.actual[j];
        if (!actualAndFitted) {
            rows[0][j] = IsPresent(residual) ? residual : NA;
            continue;
        }
        if (IsPresent(residual) && IsPresent(actual)) {
            rows[0][j] = residual;
            rows[1][j] = actual;
            // The fitted value is derived, not fetched: an actual of 10 with a residual of -2
            // gives 12.
            rows[2][j] = actual - residual;
        } else {
            rows[1][j] = IsPresent(actual) ? actual : NA;
        }
    }

    // A refresh reuses layer 0, so rebuilding does not pile up layers.
    GraphLayer* layer = LayerCount() > 0 ? GetLayer(0) : AddLayer(kResidGraphType, 0, 32000);
    if (!layer || ErrorPending()) return;
    layer->series.clear();
    layer->sample = data.sample;
    layer->frequency = data.frequency;
    layer->dateRange = data.dateRange;
    for (const std::vector<double>& row : rows)
        if (!layer->AddSeries(row.data())) return;
    IndexLayers();
    layer->Validate();
    if (data.labelPage) UpdateObsLabels(data.labelPage, data.firstObservation, static_cast<int>(count));

    // The lines of the last build go before the new ones are drawn.
    for (int n = GetChildCount() - 1; n >= kFixedChildCount; --n)
        if (GraphObject* child = GetChild(n); child && child->GetKind() == kDrawObjKind) RemoveChild(n);
    // With no standard error (NA) the two bands are skipped and the zero line alone is drawn.
    const double scale = standardized ? 1.0 : source_->RegressionStandardError();
    if (!weighted && IsPresent(scale)) {
        AddLine(kLeftAxis, scale, 0, 1, 0.25);
        AddLine(kLeftAxis, -scale, 0, 1, 0.25);
    }
    AddLine(kLeftAxis, 0, 0, 0, 0.5);

    GetAttributes()->connectMode = kConnectAcrossMissing;
    measured = 0;
    GetAttributes()->scaleFlags = static_cast<uint16_t>(GetAttributes()->scaleFlags & ~kScalesOverlap);
    PrepareLayers();
    ClearGrids();
    if (actualAndFitted) {
        SetSeriesAxis(1, kRightAxis);
        SetSeriesAxis(2, kRightAxis);
    }

    std::string residualName = "Residual";
    if (!actualAndFitted) {
        const std::string name = source_->EquationName();
        // A name of 39 characters still gives "<name> Residuals"; one of 40, or an empty one,
        // leaves "Residual".
        if (!name.empty() && name.size() <= kLongestNamedEquation) residualName = name + " Residuals";
    }
    // The delivered kind overrides a legend built from the equation's name, so this has to come
    // after it.
    if (kind == kResidKindStandardized) {
        const int method = source_->EstimationMethod();
        residualName = method == 14 || method == 15 ? "Standardized (Pearson) Residuals" : "Standardized Residuals";
    } else if (kind == kResidKindGeneralized) {
        residualName = "Generalized Residuals";
    }
    SetElementName(0, residualName.c_str());
    if (actualAndFitted) {
        SetElementName(1, "Actual");
        SetElementName(2, "Fitted");
    }
    for (int i = 0; i < rowCount; ++i) {
        GraphElementStyle* style = GetElement(i);
        // The element's present colour is read back and passed on, so restyling on a refresh keeps
        // it.
        const uint32_t colour = style ? style->color : 0;
        SetElementStyle(i, colour, i, 0.75, 128, 2);
    }
    shownKind = kind;
}
