// Building the eigenvalue graphs on the graph library's line and spike
// layers.
#include "stats/pca/eigenvalue_graphs.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "stats/pca/eigen_results.h"

namespace {

constexpr int kLeftAxis = 0;
constexpr int kLinePattern = 1;
constexpr double kLineWidth = 0.25;

// A line graph of the columns (a spike graph for a single point), titled,
// with element 0 unnamed.
Graph* ColumnsGraph(const std::vector<std::vector<double>>& columns, const std::string& title) {
    // The length comes from the first column alone, so the others must be at least as long; the
    // layers get bare pointers and this one row count.
    const int rows = columns.empty() ? 0 : static_cast<int>(columns[0].size());
    auto graph = std::make_unique<Graph>(nullptr);
    std::vector<const double*> values;
    for (const auto& column : columns) values.push_back(column.data());
    // A line needs two points to be visible, hence the spike layer for a single row.
    if (!graph->AddDataLayers(rows == 1 ? kLayerSpike : kLayerLine, 0, values, rows, nullptr)) return nullptr;
    graph->PrepareLayers();
    for (size_t c = 0; c < columns.size(); ++c)
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(c))) style->name.clear();
    if (GraphElementStyle* first = graph->GetElement(0)) first->symbol &= 0x7F;  // the symbol shown
    // Indents of 0.1 inch keep the first and last eigenvalues off the frame.
    if (GrAttributes* attributes = graph->GetAttributes()) {
        attributes->SetIndentH(0.1);
        attributes->SetIndentV(0.1);
    }
    graph->AddText(title.c_str(), 0, 1);
    // Errors from the steps above are gathered here; the unique_ptr then deletes the half-built
    // graph.
    if (ErrorPending()) return nullptr;
    return graph.release();
}

double Mean(const std::vector<double>& values) {
    if (values.empty()) return NA;
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

}  // namespace

// Builds the requested panels in the fixed order scree, differences, cumulative. A failure in any
// of them returns null, and the unique_ptrs free the panels already made.
Graph* EigenvalueGraphs(const EigenResults& eigen, int k, int flags, const char* titlePrefix, bool omitOrderedNote,
                        double reference) {
    if (ErrorPending()) return nullptr;
    if (k <= 0) {
        SetErrorWithChars(kErrorNonPositiveNumber, "", "of retained components specified. Unable to produce graph.");
        return nullptr;
    }
    const int n = eigen.n;
    // Keeps the begin() + k copies below inside the vectors when more components are asked for
    // than exist.
    k = std::min(k, n);
    const std::string prefix = titlePrefix ? titlePrefix : "";
    std::vector<std::unique_ptr<Graph>> graphs;
    if (flags & kScreeGraph) {
        std::vector<double> values(eigen.eigenvalues.begin(), eigen.eigenvalues.begin() + k);
        std::string title = "Scree Plot";
        if (!omitOrderedNote) title += " (Ordered Eigenvalues)";
        std::unique_ptr<Graph> scree(ColumnsGraph({values}, title + prefix));
        if (!scree) return nullptr;
        // The mean covers all n eigenvalues, not the k plotted. For 2.5, 1, 0.5 with k = 2 the
        // line lies at 4 / 3, not at 1.75.
        scree->AddLine(kLeftAxis, IsNA(reference) ? Mean(eigen.eigenvalues) : reference, -1, kLinePattern, kLineWidth);
        graphs.push_back(std::move(scree));
    }
    // n eigenvalues have n - 1 differences: with n = 5, k = 3 plots three and k = 5 plots four.
    // With n = 1 this is 0 and the panel is left out.
    const int e = std::min(k, n - 1);
    if ((flags & kDifferenceGraph) && e > 0) {
        const std::vector<double> all = eigen.Differences();
        // When all components are shown, a trailing NA pads the column to n points, so this panel
        // has as many positions as the scree plot.
        std::vector<double> values(static_cast<size_t>(k >= n ? e + 1 : e), NA);
        std::copy(all.begin(), all.begin() + e, values.begin());
        std::string title = omitOrderedNote ? "Difference" : "Eigenvalue Difference";
        std::unique_ptr<Graph> differences(ColumnsGraph({values}, title + prefix));
        if (!differences) return nullptr;
        differences->AddLine(kLeftAxis, Mean(all), -1, kLinePattern, kLineWidth);
        graphs.push_back(std::move(differences));
    }
    if (flags & kCumulativeGraph) {
        const std::vector<double> shares = eigen.CumulativeProportions();
        std::vector<double> cumulative(shares.begin(), shares.begin() + k), equal(static_cast<size_t>(k));
        // Equal shares are taken over the k plotted components, so the line ends at 1: for k = 4
        // it is 0.25, 0.5, 0.75, 1.
        for (int i = 0; i < k; ++i) equal[static_cast<size_t>(i)] = static_cast<double>(i + 1) / k;
        std::string title = omitOrderedNote ? "Cumulative Proportion" : "Eigenvalue Cumulative Proportion";
        std::unique_ptr<Graph> graph(ColumnsGraph({cumulative, equal}, title + prefix));
        if (!graph) return nullptr;
        // Negative eigenvalues can lift the cumulative share above 1: 3, 2, -1 (total 4) gives
        // 0.75, 1.25, 1, and the axis then ends at 1.25.
        const double top = std::max(1.0, *std::max_element(cumulative.begin(), cumulative.end()));
        graph->SetAxisRange(kLeftAxis, 2, 0.0, top);
        graphs.push_back(std::move(graph));
    }
    // Null here carries no error, so a caller has to check the pending error to tell "nothing to
    // draw" from a failure.
    if (graphs.empty()) return nullptr;
    if (graphs.size() == 1) return graphs[0].release();
    auto multiple = std::make_unique<Graph>(0, 0x10, nullptr);
    // Each panel is released to the multiple graph, so the emptied unique_ptrs in the vector do
    // not delete it.
    for (auto& member : graphs) multiple->AddChild(member.release());
    Graph::ArrangeMultiple(multiple.get(), -1);
    if (ErrorPending()) return nullptr;
    return multiple.release();
}
