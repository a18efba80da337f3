// The model's output graphs (MAKEGRAPH): line graphs of the series an
// output request chooses, one per variable, per series type or per series,
// gathered into a multiple graph when there are several, with bands of two
// standard deviations or of the confidence bounds around stochastic means.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/graph_view_access.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "graph/commands/graph_views.h"
#include "graph/graph.h"
#include "model/model.h"
#include "workfile/pages/workfile.h"

namespace {

// One line of a graph: its values over the page, its legend, and whether it
// is one of a band's two lines.
struct GraphLine {
    std::vector<double> values;
    std::string legend;
    bool band = false;
    bool rightAxis = false;
    // The pattern counter starts again here (the deviations of a graph by
    // variable after its levels).
    bool restartPattern = false;
};

// The types in the order the graphs visit them: actuals, active,
// alternate, deviations, percent deviations.
constexpr int kTypeCount = 5;

std::string VariableDisplayName(const ModSeries& variable) {
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    nobject* found = page ? page->FindObject(variable.name.c_str(), 0, false) : nullptr;
    series* actual = found && found->IsSeries() ? static_cast<series*>(found) : nullptr;
    if (actual && !actual->GetDisplayNameField().IsEmpty()) return actual->GetDisplayNameField().c_str();
    return variable.name;
}

std::string TypeLabel(const Model& model, int type) {
    switch (type) {
    case 0: return "Actual";
    case 1: return model.scenarios.active ? model.scenarios.active->name : "";
    case 2: return model.scenarios.alternate ? model.scenarios.alternate->name : "";
    case 3: return "Deviation";
    default: return "Percent Deviation";
    }
}

bool Stochastic(const ModSeries& variable, int type, const ModOutputRequest& request) {
    return request.statistic >= 1 && variable.kind == kModEndogenous && type != 0;
}

// The series of one type of a variable (a deviation an expression series of
// the page, kept in slot 12 + k or 18), and the slot it was read from; null
// with error 6 when a level, mean or deviation operand is missing.
series* TypeSeries(ModSeries& variable, int type, const ModOutputRequest& request, int* slot) {
    const bool stochastic = Stochastic(variable, type, request);
    if ((type == 3 && !stochastic) || type == 4) {
        const int k = stochastic ? 1 : 0;
        if (!variable.FindSlotSeries(k, true, false) || !variable.FindSlotSeries(kSlotAlternate + k, true, false))
            return nullptr;
        std::string expression = variable.SlotName(k) + " - " + variable.SlotName(kSlotAlternate + k);
        if (type == 4) expression = "100*(" + expression + ")/" + variable.SlotName(kSlotAlternate + k);
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        series* made = page ? page->GetAutoSeries(expression.c_str(), true, false, nullptr) : nullptr;
        *slot = type == 4 ? 18 : 12 + k;
        if (made) variable.SetSlot(*slot, made, false);
        return made;
    }
    *slot = type == 0 ? kSlotActual : (type == 1 ? 0 : type == 2 ? kSlotAlternate : 12) + (stochastic ? 1 : 0);
    return variable.FindSlotSeries(*slot, true, false);
}

std::vector<double> SeriesValues(series& source, int transform) {
    const int n = source.GetLength();
    std::vector<double> values(static_cast<size_t>(std::max(n, 0)), NA);
    if (transform > 0) {
        series shown(kSeriesStored);
        FillFromTransform(shown, source, transform);
        for (int t = 0; t < n && t < shown.GetLength(); ++t) values[static_cast<size_t>(t)] = shown.Data()[t];
    } else {
        for (int t = 0; t < n; ++t) values[static_cast<size_t>(t)] = source.Data()[t];
    }
    return values;
}

// Whether the series of the slot gets a band: a statistic with one, an
// endogenous variable, levels, and not the actual series.
bool BandWanted(const ModSeries& variable, int slot, const ModOutputRequest& request) {
    return request.statistic >= 2 && variable.kind == kModEndogenous && request.transform == 0 && slot != kSlotActual;
}

// Appends the band around the mean (the last line): statistic 2 the mean
// plus and minus two standard deviations (slot + 1), statistic 3 the bounds
// (slots + 2 and + 3). Where the band's first value follows a missing one,
// it starts on the mean line. True when a band was added; a missing
// standard-deviation or bound series only leaves it out.
bool AddBand(std::vector<GraphLine>& lines, ModSeries& variable, int slot, int statistic) {
    if (lines.empty() || (statistic != 2 && statistic != 3)) return false;
    SavedError kept;
    const std::vector<double>& mean = lines.back().values;
    const size_t n = mean.size();
    GraphLine upper, lower;
    upper.band = lower.band = true;
    upper.rightAxis = lower.rightAxis = lines.back().rightAxis;
    upper.values.assign(n, NA);
    lower.values.assign(n, NA);
    auto at = [](const series* s, size_t t) { return s && t < static_cast<size_t>(s->GetLength()) ? s->Data()[t] : NA; };
    if (statistic == 2) {
        const series* sd = variable.FindSlotSeries(slot + 1, false, false);
        if (!sd) return false;
        for (size_t t = 0; t < n; ++t) {
            double s = at(sd, t);
            if (IsMissing(s) && !IsMissing(at(sd, t + 1))) s = 0;
            upper.values[t] = IsMissing(mean[t]) || IsMissing(s) ? NA : mean[t] + 2 * s;
            lower.values[t] = IsMissing(mean[t]) || IsMissing(s) ? NA : mean[t] - 2 * s;
        }
    } else {
        const series* high = variable.FindSlotSeries(slot + 2, false, false);
        const series* low = variable.FindSlotSeries(slot + 3, false, false);
        if (!high || !low) return false;
        for (size_t t = 0; t < n; ++t) {
            const bool starts = IsMissing(at(high, t)) && !IsMissing(at(high, t + 1));
            upper.values[t] = starts ? mean[t] : at(high, t);
            lower.values[t] = starts ? mean[t] : at(low, t);
        }
    }
    lines.push_back(std::move(upper));
    lines.push_back(std::move(lower));
    return true;
}

// The plus-minus title of a band of two standard deviations, in the
// system's code page.
const std::string& PlusMinusSuffix() {
    static const std::string suffix = std::string(" ") + '\xB1' + " 2 S.E.";
    return suffix;
}

// One line graph of the lines, titled, styled: colour and line pattern
// from counters that start at 0 and skip 1, width 0.75 points and no
// symbol; a band's two lines the preset style 1.
Graph* BuildLineGraph(const std::vector<GraphLine>& lines, const std::string& title, const sample& over) {
    std::vector<std::unique_ptr<series>> made;
    std::vector<series*> members;
    for (const GraphLine& line : lines) {
        auto member = std::make_unique<series>(kSeriesStored);
        if (ErrorPending()) return nullptr;
        const int n = std::min(member->GetLength(), static_cast<int>(line.values.size()));
        for (int t = 0; t < n; ++t) member->Data()[t] = line.values[static_cast<size_t>(t)];
        members.push_back(member.get());
        made.push_back(std::move(member));
    }
    Graph* graph = MakeSeriesLineGraph(members, kGraphViewLine, 0, &over);
    if (!graph || ErrorPending()) {
        delete graph;
        return nullptr;
    }
    if (!title.empty()) graph->AddText(title.c_str(), 0, 1);
    int colour = 0, pattern = 0;
    bool banded = false;
    auto next = [](int& counter) {
        const int value = counter;
        counter = counter == 0 ? 2 : counter + 1;
        return value;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const int n = static_cast<int>(i);
        if (lines[i].band) {
            graph->SetElementPresetStyle(n, 1);
            banded = true;
        } else {
            if (lines[i].restartPattern) pattern = 0;
            graph->SetElementStyle(n, GlobalGraphDefaults().GetElementColor(next(colour)), next(pattern), 0.75, 128, 2);
        }
        if (lines[i].rightAxis) graph->SetSeriesAxis(n, 1);
        if (GraphElementStyle* style = graph->GetElement(n)) style->name = lines[i].legend.c_str();
    }
    if (banded) graph->SetOption(6, -1);
    return graph;
}

// Gathers the graphs into a multiple graph when there are several.
class GraphCollector {
public:
    explicit GraphCollector(bool multiple) {
        if (multiple) parent_ = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    }
    void Add(Graph* graph) {
        if (!graph) return;
        if (!parent_) {
            single_.reset(graph);
            return;
        }
        Graph* copy = GraphObject::CastToGraph(graph->CloneInto(parent_.get()));
        delete graph;
        if (copy) parent_->AddChild(copy);
    }
    Graph* parent() { return parent_.get(); }
    Graph* Release() {
        if (!parent_) return single_.release();
        if (parent_->GetChildCount() == 0) return nullptr;
        Graph::ArrangeMultiple(parent_.get(), -1);
        return parent_.release();
    }

private:
    std::unique_ptr<Graph> parent_, single_;
};

}  // namespace

Graph* Model::MakeOutputGraph(const ModOutputRequest& request) {
    if (ErrorPending()) return nullptr;
    // The graphs run over the page's sample, or the request's own.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) {
        SetError(kErrorIncompleteInBatch);
        return nullptr;
    }
    sample graphSample(*page->pageSample);
    if (!request.sample.empty()) graphSample.SetFromText(request.sample.c_str(), 0, false);
    if (ErrorPending()) return nullptr;
    std::vector<ModSeries*> chosen = request.SelectVariables(*this);
    if (ErrorPending() || chosen.empty()) return nullptr;
    const int types[kTypeCount] = {request.actuals, request.active, request.alternate, request.deviations,
                                   request.percentDeviations};
    int typeCount = 0;
    for (int type : types) typeCount += type ? 1 : 0;
    const std::string transformSuffix = GetDisplayTransformSuffix(
        request.transform == 1 ? 64 : request.transform == 2 ? 128 : request.transform == 3 ? 4
                                    : request.transform == 4 ? 16 : request.transform == 5 ? 8 : 0);
    std::unique_ptr<Graph> result;
    {
        std::unique_ptr<GraphCollector> collector;
        if (request.groupBySeriesType) {
            // One graph per type, one line per variable (the first 20).
            if (chosen.size() > 20) chosen.resize(20);
            collector = std::make_unique<GraphCollector>(typeCount > 1);
            std::string bandSuffix;
            for (int type = 0; type < kTypeCount && !ErrorPending(); ++type) {
                if (!types[type]) continue;
                std::vector<GraphLine> lines;
                for (ModSeries* variable : chosen) {
                    int slot = 0;
                    series* level = TypeSeries(*variable, type, request, &slot);
                    if (!level) break;
                    GraphLine line;
                    line.values = SeriesValues(*level, request.transform);
                    line.legend = VariableDisplayName(*variable);
                    lines.push_back(std::move(line));
                    if (BandWanted(*variable, slot, request) && AddBand(lines, *variable, slot, request.statistic) &&
                        request.statistic == 2)
                        bandSuffix = PlusMinusSuffix();
                }
                if (ErrorPending()) break;
                collector->Add(BuildLineGraph(lines, TypeLabel(*this, type) + transformSuffix + bandSuffix, graphSample));
            }
        } else if (request.groupByVariable && typeCount > 1) {
            // One graph per variable, every selected type in it.
            collector = std::make_unique<GraphCollector>(chosen.size() > 1);
            const bool deviationTypes = types[3] || types[4];
            for (ModSeries* variable : chosen) {
                if (ErrorPending()) break;
                std::vector<GraphLine> lines;
                // One band among the levels, and one among the deviations.
                bool bandAllowed = true, levelStyled = false, right = deviationTypes, deviationsBegun = false;
                std::string bandSuffix;
                for (int type = 0; type < kTypeCount && !ErrorPending(); ++type) {
                    if (!types[type]) continue;
                    GraphLine line;
                    if (type >= 3 && !deviationsBegun) {
                        deviationsBegun = true;
                        bandAllowed = true;
                        // Levels on the right axis, deviations on the left.
                        if (levelStyled) {
                            right = false;
                            line.restartPattern = true;
                        }
                    }
                    int slot = 0;
                    series* level = TypeSeries(*variable, type, request, &slot);
                    if (!level) break;
                    line.values = SeriesValues(*level, request.transform);
                    line.legend = TypeLabel(*this, type);
                    line.rightAxis = right;
                    if (type < 3) levelStyled = true;
                    lines.push_back(std::move(line));
                    if (bandAllowed && BandWanted(*variable, slot, request) &&
                        AddBand(lines, *variable, slot, request.statistic)) {
                        bandAllowed = false;
                        if (request.statistic == 2) bandSuffix = PlusMinusSuffix();
                    }
                }
                if (ErrorPending() || lines.empty()) break;
                collector->Add(BuildLineGraph(lines, VariableDisplayName(*variable) + transformSuffix + bandSuffix, graphSample));
            }
        } else {
            // One graph per series.
            collector = std::make_unique<GraphCollector>(chosen.size() * static_cast<size_t>(typeCount) > 1);
            const bool oneDimensional = (chosen.size() > 1) != (typeCount > 1);
            for (ModSeries* variable : chosen) {
                for (int type = 0; type < kTypeCount && !ErrorPending(); ++type) {
                    if (!types[type]) continue;
                    int slot = 0;
                    series* level = TypeSeries(*variable, type, request, &slot);
                    if (!level) break;
                    std::vector<GraphLine> lines(1);
                    lines[0].values = SeriesValues(*level, request.transform);
                    lines[0].legend = TypeLabel(*this, type);
                    std::string bandSuffix;
                    if (BandWanted(*variable, slot, request) && AddBand(lines, *variable, slot, request.statistic) &&
                        request.statistic == 2)
                        bandSuffix = PlusMinusSuffix();
                    const std::string name = VariableDisplayName(*variable);
                    std::string title;
                    if (oneDimensional) title = (typeCount == 1 ? name : TypeLabel(*this, type)) + transformSuffix + bandSuffix;
                    else title = name + transformSuffix + bandSuffix + " (" + TypeLabel(*this, type) + ")";
                    Graph* graph = BuildLineGraph(lines, title, graphSample);
                    if (graph) graph->SetOption(13, 0);
                    collector->Add(graph);
                }
                if (ErrorPending()) break;
            }
            if (oneDimensional && collector->parent() && !ErrorPending()) {
                // The multiple graph's own title: the type, or the variable.
                int only = 0;
                while (only < kTypeCount && !types[only]) ++only;
                collector->parent()->AddText(
                    (typeCount == 1 ? TypeLabel(*this, only) : VariableDisplayName(*chosen[0])).c_str(), 0, 1);
            }
        }
        result.reset(collector->Release());
    }
    for (const auto& variable : variables) variable->ClearSlots();
    if (ErrorPending()) return nullptr;
    return result.release();
}

void Model::ProcMakeGraph(const std::string& argument, const OptionList& list) {
    if (ErrorPending() || !EnsureCompiled()) return;
    ModOutputRequest request;
    request.mode = kOutputModeGraph;
    request.ParseCommand(*this, argument, list);
    request.Normalise(true);
    if (request.objectName.empty() || (!request.allVariables && request.names.empty())) return;
    Graph* graph = MakeOutputGraph(request);
    if (!graph) return;
    graph->UpdateLayout();
    FinishNewObject(graph, request.objectName.c_str(), false, false, nullptr, nullptr, false);
}
