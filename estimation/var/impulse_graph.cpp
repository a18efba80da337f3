// The graphs of the IMPULSE and DECOMP views: one line graph per response
// and impulse (multiple graphs, with bands of two standard errors) or one
// per response with a line per impulse (combined graphs), held by a
// multiple graph when there are several.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/var.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"

namespace {

constexpr int kLeftAxis = 0;
constexpr int kOptionLegend = 13;
constexpr int kOptionPatterns = 6;
// Character 177 is the plus-minus sign in Latin-1 and Windows-1252, held in one byte.
constexpr char kPlusMinus = static_cast<char>(177);

// Each text ends with a blank because MakeGraph appends "Innovations" directly. The default covers
// both Cholesky factorisations, which read alike in the heading.
const char* GraphLabel(int factorisation) {
    switch (factorisation) {
        case kImpulseNonorthogonal: return "Nonfactorized One S.D. ";
        case kImpulseGeneralised: return "Generalized One S.D. ";
        case kImpulseUser: return "User Specified ";
        case kImpulseUnit: return "Nonfactorized One Unit ";
        case kImpulseStructural: return "Structural One S.D. ";
        default: return "Cholesky One S.D. ";
    }
}

// Every wording but the user one holds a line break, so the title of a combined graph runs on to a
// second line. The trailing blank separates what MakeGraph appends.
const char* CombinedLabel(int factorisation) {
    switch (factorisation) {
        case kImpulseNonorthogonal: return "Nonfactorized\r\nOne S.D. ";
        case kImpulseGeneralised: return "Generalized One\r\nS.D. ";
        case kImpulseUser: return "User Specified ";
        case kImpulseUnit: return "Nonfactorized\r\nOne Unit ";
        case kImpulseStructural: return "Structural\r\nOne S.D. ";
        default: return "Cholesky\r\nOne S.D. ";
    }
}

// A line graph of the rows (each h values) under parent, its series named.
std::unique_ptr<Graph> LineGraph(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& names,
                                 GraphObject* parent) {
    auto graph = std::make_unique<Graph>(parent);
    std::vector<const double*> columns;
    // The columns only point into the rows, so the rows must stay alive and keep their size while
    // AddDataLayers reads them.
    for (const std::vector<double>& row : rows) columns.push_back(row.data());
    // The first row sets the length for all of them, so the rows must be equally long.
    const int h = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    GraphLayer* layer = graph->AddDataLayers(kLayerLine, 0, columns, h, nullptr);
    if (!layer || ErrorPending()) return nullptr;
    graph->PrepareLayers();
    graph->SetAxisScale(kLeftAxis, 0, 0);
    // There may be fewer names than rows: with error bands MakeGraph passes three rows and one
    // name, and StyleErrorBands labels the other two.
    for (size_t k = 0; k < names.size(); ++k)
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(k))) style->name = names[k];
    // The zero line.
    graph->AddLine(kLeftAxis, 0.0, -1, 0, 1.0);
    return graph;
}

// Series 2 and 3 are the band of two standard errors.
void StyleErrorBands(Graph& graph) {
    // Elements count from 0, so the upper band is element 1. It carries the text for both bands,
    // and the cleared name of element 2 keeps that text from appearing twice.
    if (GraphElementStyle* style = graph.GetElement(1)) style->name = std::string(1, kPlusMinus) + " 2 S.E.";
    if (GraphElementStyle* style = graph.GetElement(2)) style->name.clear();
    graph.SetOption(kOptionPatterns, -1);
    graph.SetElementPresetStyle(0, 0);
    graph.SetElementPresetStyle(1, 1);
    graph.SetElementPresetStyle(2, 1);
}

}  // namespace

// The lists hold ordering positions, not VAR variables, and o turns a position into a variable for
// the names. Rows of r and e are found at impulse * m + response. The caller owns the returned
// graph; on failure the unique_ptr holders release what was built and null is returned.
Graph* ImpRsp::MakeGraph(const ImpulseMatrix& r, const ImpulseMatrix& e, const std::vector<int>& o,
                         const std::vector<int>& responseList, const std::vector<int>& impulseList) const {
    if (ErrorPending()) return nullptr;
    const int m = owner->neq, h = periods;
    const bool errors = errorMethod != kImpulseErrorsNone && !e.values.empty();
    const int I = static_cast<int>(responseList.size()), J = static_cast<int>(impulseList.size());
    // User and structural shocks belong to no single variable, so they are numbered from 1 by
    // position: position 0 reads "Shock1".
    const bool namedShocks = factorisation != kImpulseUser && factorisation != kImpulseStructural;
    auto variableName = [&](int position) { return VariableName(o[static_cast<size_t>(position)]); };
    auto shockName = [&](int position) {
        return namedShocks ? variableName(position) : "Shock" + std::to_string(position + 1);
    };
    const bool multiple = display == 1 || J > 10;
    // Two responses and three impulses give 6 graphs when multiple and 2 when combined. A count of
    // 1 needs no holder, and place then keeps the graph in single.
    const int members = multiple ? I * J : I;
    std::unique_ptr<Graph> holder;
    if (members > 1) holder = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    std::unique_ptr<Graph> single;
    // The response plus band standard errors in each period: 0.5 with an error of 0.1 gives 0.7
    // for band 2 and 0.3 for band -2. With band 0 the matrix e is not read, so it may be empty. A
    // missing response or error gives NA instead of a sum computed from the NA code.
    auto row = [&](int impulse, int response, double band) {
        std::vector<double> values(static_cast<size_t>(h));
        for (int t = 0; t < h; ++t) {
            const double x = r(impulse * m + response, t);
            const double s = band != 0 ? e(impulse * m + response, t) : 0.0;
            values[static_cast<size_t>(t)] = IsNA(x) || IsNA(s) ? NA : x + band * s;
        }
        return values;
    };
    auto place = [&](std::unique_ptr<Graph> graph) {
        if (holder) holder->AddChild(graph.release());
        else single = std::move(graph);
    };
    for (int i : responseList) {
        const std::string response = variableName(i);
        if (multiple) {
            // Every member of one response shares one vertical range.
            double low = 1e30, high = -1e30;
            std::vector<Graph*> made;
            for (int j : impulseList) {
                std::vector<std::vector<double>> rows{row(j, i, 0)};
                // The order curve, upper band, lower band is the one StyleErrorBands relies on.
                if (errors) {
                    rows.push_back(row(j, i, 2));
                    rows.push_back(row(j, i, -2));
                }
                for (const std::vector<double>& values : rows)
                    for (double x : values)
                        if (!IsNA(x)) {
                            low = std::min(low, x);
                            high = std::max(high, x);
                        }
                auto graph = LineGraph(rows, {shockName(j)}, holder.get());
                if (!graph) return nullptr;
                if (errors) StyleErrorBands(*graph);
                graph->SetOption(kOptionLegend, 0);
                const std::string title =
                    decomposition ? "Percent " + response + " variance due to " + shockName(j)
                                  : std::string(accumulate ? "Accumulated Response of " : "Response of ") + response +
                                        " to " + shockName(j);
                graph->AddText(title.c_str(), 0, 1);
                // The raw pointer is taken before place moves the graph away; it stays valid
                // because holder or single then owns the graph.
                made.push_back(graph.get());
                place(std::move(graph));
            }
            // With nothing but NA the starting values remain, low stays above high and no range is
            // set.
            if (low <= high)
                for (Graph* graph : made) graph->SetAxisRange(kLeftAxis, 3, low, high);
        } else {
            std::vector<std::vector<double>> rows;
            std::vector<std::string> names;
            for (int j : impulseList) {
                rows.push_back(row(j, i, 0));
                names.push_back(shockName(j));
            }
            // Bands are drawn only around a single curve; with several impulses in one graph the
            // errors are left out.
            const bool bands = errors && J == 1;
            if (bands) {
                rows.push_back(row(impulseList[0], i, 2));
                rows.push_back(row(impulseList[0], i, -2));
            }
            auto graph = LineGraph(rows, names, holder.get());
            if (!graph) return nullptr;
            if (bands) StyleErrorBands(*graph);
            std::string title;
            if (decomposition) {
                title = "Variance Decomposition of " + response;
            } else {
                title = std::string(accumulate ? "Accumulated Response of " : "Response of ") + response + " to " +
                        CombinedLabel(factorisation);
                if (J > 1) {
                    title += "Innovations";
                } else {
                    title += namedShocks ? shockName(impulseList[0]) + " Innovation"
                                         : "Shock" + std::to_string(impulseList[0] + 1);
                    graph->SetOption(kOptionLegend, 0);
                }
            }
            graph->AddText(title.c_str(), 0, 1);
            place(std::move(graph));
        }
    }
    if (!holder) return ErrorPending() ? nullptr : single.release();
    if (multiple) {
        // Members of a multiple graph do not name the factorisation in their titles; this common
        // heading does, except for a decomposition.
        std::string title = decomposition ? std::string("Variance Decomposition")
                                          : std::string(accumulate ? "Accumulated Response to " : "Response to ") +
                                                GraphLabel(factorisation) + "Innovations";
        if (errors) title += std::string(" ") + kPlusMinus + " 2 S.E.";
        holder->AddText(title.c_str(), 0, 1);
    }
    Graph::ArrangeMultiple(holder.get(), -1);
    if (ErrorPending()) return nullptr;
    return holder.release();
}
