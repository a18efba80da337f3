// Building the graph of a view: the data of the object over the sample,
// then the single, multiple, statistical, categorical, seasonal or panel
// graph its words ask for.
#include "statlayers/view_graph_builders.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/objects/vmatrix.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "graph/categorical/by_create_opt.h"
#include "graph/categorical/categorical_graph.h"
#include "graph/commands/graph_type_commands.h"
#include "graph/commands/graph_views.h"
#include "graph/graph.h"
#include "graph/kinds/graph_kinds.h"
#include "statlayers/axis_border_graphs.h"
#include "statlayers/graph_layer_target.h"
#include "statlayers/layer_lists.h"
#include "statlayers/layer_records.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kOptionLegend = 13;

// The object's data over the view's range: one column per series (a
// matrix: per column, over its rows), the range's inclusion mask and the
// included offsets.
struct ViewColumns {
    std::vector<std::vector<double>> values;
    std::vector<std::string> names;
    std::vector<series*> members;  // series and groups: the series read
    std::vector<nobject*> written;  // the objects named, links among them
    GraphSampleMask mask;
    std::vector<int> observations;
    int first = 0;
    int span = 0;
    bool isMatrix = false;
    const sample* pageSample = nullptr;
    workfile* page = nullptr;

    int Count() const { return static_cast<int>(values.size()); }
    std::vector<GraphSeriesColumn> Columns(int limit) const {
        std::vector<GraphSeriesColumn> list;
        for (int k = 0; k < Count() && k < limit; ++k) list.push_back({values[static_cast<size_t>(k)].data(), names[static_cast<size_t>(k)]});
        return list;
    }
};

bool ReadColumns(nobject* object, ViewColumns* data) {
    const int code = object->GetTypeCode();
    if (code == kTypeSeries || code == kTypeLink || code == kTypeGroup) {
        data->page = ActivePageOf(GetCurrentWorkfile());
        if (!data->page || !data->page->pageSample) {
            SetError(kErrorIncompleteInBatch);
            return false;
        }
        const sample& range = *data->page->pageSample;
        data->pageSample = &range;
        if (range.included == 0) {
            SetError(kErrorSampleNoObservations);
            return false;
        }
        if (code == kTypeGroup) {
            auto* group = static_cast<series_list*>(object);
            for (int i = 0; i < group->Count() && !ErrorPending(); ++i) {
                data->members.push_back(group->GetMemberSeriesOrError(i));
                // A lagged link is drawn from its values on this page.
                data->written.push_back(group->GetMemberLag(i) == 0 ? group->GetMember(i) : data->members.back());
            }
        } else {
            data->members.push_back(static_cast<series*>(object));
            data->written.push_back(object);
        }
        if (ErrorPending()) return false;
        data->first = range.first;
        data->span = range.last - range.first + 1;
        data->mask.included.assign(static_cast<size_t>(data->span), 0);
        for (int i = 0; i < data->span; ++i)
            if (range.IsIncluded(range.first + i)) {
                data->mask.included[static_cast<size_t>(i)] = 1;
                data->observations.push_back(i);
            }
        for (size_t k = 0; k < data->members.size(); ++k) {
            series* member = data->members[k];
            std::vector<double> column(static_cast<size_t>(data->span));
            for (int i = 0; i < data->span; ++i) column[static_cast<size_t>(i)] = member->Value(range.first + i);
            data->values.push_back(std::move(column));
            std::string name = member->GetDisplayNameOrName().c_str();
            // The values of a link are held by an unnamed series: the
            // member is named as the group writes it.
            if (name.empty() && code == kTypeGroup)
                name = static_cast<series_list*>(object)->GetMemberDisplayName(static_cast<int>(k)).c_str();
            data->names.push_back(name);
        }
        return true;
    }
    auto* matrix = dynamic_cast<vmatrix*>(object);
    if (!matrix) {
        SetError(kErrorGraphTypeNotForObject);
        return false;
    }
    data->isMatrix = true;
    data->span = matrix->GetRowCount();
    data->mask.included.assign(static_cast<size_t>(std::max(data->span, 0)), 1);
    for (int i = 0; i < data->span; ++i) data->observations.push_back(i);
    for (int c = 0; c < matrix->GetColumnCount(); ++c) {
        std::vector<double> column(static_cast<size_t>(data->span));
        for (int r = 0; r < data->span; ++r) {
            const double* element = matrix->ElementAt(c, r);
            column[static_cast<size_t>(r)] = element ? *element : NA;
        }
        data->values.push_back(std::move(column));
        data->names.push_back("C" + std::to_string(c + 1));
    }
    ClearError();
    return true;
}

void TitleGraph(Graph* graph, const std::string& title) {
    if (!graph || title.empty()) return;
    graph->SetOption(kOptionLegend, 0);
    graph->AddText(title.c_str(), 0, 1);
}

// A title centred above the frame and its axis labels: the long titles of
// panel members would run over the top label of the left axis inside.
void TitleAbove(Graph* graph, const std::string& title) {
    if (!graph || title.empty()) return;
    graph->SetOption(kOptionLegend, 0);
    if (GrTextObject* text = graph->AddText(title.c_str(), 0, 1)) {
        text->positionCode = 3;
        text->justification = 2;
    }
}

// Lines, spikes and dots of series go through the line-graph builder, the
// other kinds through the builder of their type; matrices load their
// columns directly.
Graph* PlainGraph(const ViewColumns& data, const std::vector<int>& columns, uint32_t type, uint32_t flags,
                  int quantileMethod) {
    // Box plots: one box per series or matrix column, down the left axis when rotated.
    if ((type & 0xF00000) == 0x500000) {
        std::vector<const double*> values;
        std::vector<std::string> names;
        for (int k : columns) {
            values.push_back(data.values[static_cast<size_t>(k)].data());
            names.push_back(data.names[static_cast<size_t>(k)]);
        }
        return MakeColumnsBoxPlot(values, names, data.span, data.mask.included.data(), flags & 0x800010, quantileMethod);
    }
    if (!data.isMatrix) {
        std::vector<series*> members;
        for (int k : columns) members.push_back(data.members[static_cast<size_t>(k)]);
        const uint32_t base = type & 0xFF;
        const bool lineLike = (type & ~(0xFFu | kLayerStacked)) == 0 && (base == 0x10 || base == 0x40 || base == 0x50);
        // ROTATE (flag 0x800000) lays the observations down the left axis.
        if (lineLike)
            return MakeSeriesLineGraph(members, base == 0x40 ? 72 : base == 0x50 ? 88 : 70,
                                       (flags & 0x800000) | ((type & kLayerStacked) ? kLineGraphStacked : 0));
        return MakeSeriesGraphOfType(members, type, flags & 0x800000);
    }
    auto* graph = new Graph(nullptr);
    std::vector<const double*> values;
    for (int k : columns) values.push_back(data.values[static_cast<size_t>(k)].data());
    graph->AddDataLayers(type, flags & 0x800000, values, data.span, &data.mask);
    if (ErrorPending()) return graph;
    graph->PrepareLayers();
    for (size_t k = 0; k < columns.size(); ++k)
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(k))) style->name = data.names[static_cast<size_t>(columns[k])];
    return graph;
}

// The members of a multiple graph of series label their observation axes
// by the page's dates (or its identifiers), as a graph of one series does.
void DateMembers(Graph* graph, const ViewColumns& data) {
    if (!graph || ErrorPending() || data.isMatrix || !data.pageSample || data.span <= 0) return;
    const sample& range = *data.pageSample;
    const int last = data.first + data.span - 1;
    DateMultipleMembers(graph, range.frequency,
                        std::make_shared<vsample>(range.frequency, range.GetPeriodStart(data.first),
                                                  range.GetPeriodDate(last, true)));
    if (data.page)
        for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph())
            leaf->UpdateObsLabels(data.page, data.first, data.span);
}

std::vector<int> FirstColumns(int n) {
    std::vector<int> columns(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) columns[static_cast<size_t>(k)] = k;
    return columns;
}

std::unique_ptr<StatGraphLayerList> LayerListOf(const ViewBuildRequest& request, uint32_t kind) {
    std::unique_ptr<StatGraphLayerList> list;
    if (request.attributes && request.attributes->statLayers) list = ListFromStored(*request.attributes->statLayers);
    ClearError();
    if (list && list->Count() > 0) return list;
    if (kind == 0x20000) {
        auto distribution = std::make_unique<DistribLayerList>();
        distribution->SetSingle(0, 0);
        return distribution;
    }
    if (kind == 0x30000) {
        auto quantile = std::make_unique<QuantileLayerList>();
        quantile->ResetToKind(0, 0);
        return quantile;
    }
    return nullptr;
}

// The statistical layers of the list over the columns (pairs for the
// empirical quantile-quantile layers and the scatter fits).
void AddStatLayers(Graph* graph, StatGraphLayerList& list, const ViewColumns& data, const std::vector<int>& columns) {
    LayerData layerData;
    layerData.typeCode = data.isMatrix ? kTypeMatrix : columns.size() > 1 ? kTypeGroup : kTypeSeries;
    layerData.isSeries = !data.isMatrix && columns.size() == 1;
    for (int k : columns) {
        layerData.names.push_back(data.names[static_cast<size_t>(k)]);
        layerData.displayNames.push_back(data.names[static_cast<size_t>(k)]);
        layerData.columns.push_back(data.values[static_cast<size_t>(k)].data());
    }
    layerData.observationCount = data.span;
    layerData.observations = data.observations;
    GraphLayerTarget target(*graph);
    list.AddToNewGraph(target, layerData, -1, 0, 0, nullptr, 0);
    ClearError();
}

// The axis borders that the view's words ask for, one per plotted series.
void AddViewBorders(Graph* graph, const ViewBuildRequest& request, const ViewColumns& data, int n) {
    std::vector<AxisBorderColumn> columns;
    for (int k = 0; k < n; ++k) {
        AxisBorderColumn column;
        column.values = data.values[static_cast<size_t>(k)].data();
        column.count = data.span;
        column.included = data.mask.included.data();
        column.name = data.names[static_cast<size_t>(k)];
        if (!data.isMatrix && k < static_cast<int>(data.written.size()) && data.written[static_cast<size_t>(k)] &&
            data.written[static_cast<size_t>(k)]->GetTypeCode() == kTypeLink)
            column.link = data.written[static_cast<size_t>(k)];
        columns.push_back(column);
    }
    AddAxisBorders(*graph, request.flags, request.flags & 0x300000, columns, data.pageSample, 0);
    ClearError();
}

// Distribution and quantile-quantile graphs: one graph of every series
// (flag 0x400000, or one series), or one member per series.
Graph* StatisticalGraph(const ViewBuildRequest& request, const ViewColumns& data) {
    const uint32_t kind = request.flags & 0x30000;
    std::unique_ptr<StatGraphLayerList> list = LayerListOf(request, kind);
    if (!list) return nullptr;
    const int n = data.Count();
    const bool pairs = kind == 0x30000 && list->GetCommonKind() == 1;
    const bool multiple = (request.flags & 0x10) && n >= 2 && !(pairs && n <= 2);
    if (!multiple) {
        auto* graph = new Graph(nullptr);
        AddStatLayers(graph, *list, data, FirstColumns(n));
        graph->PrepareLayers();
        graph->SetOption(kOptionLegend, 1);
        // A distribution of one series is titled with its name, above the
        // frame; the legend names the layers.
        if (kind == 0x20000 && n == 1) graph->AddText(data.names[0].c_str(), 0, 1);
        return graph;
    }
    auto* graph = new Graph(0, 0x10, nullptr);
    const int members = std::min(n, kMaxViewMembers);
    for (int k = pairs ? 1 : 0; k < members; ++k) {
        auto* member = new Graph(graph);
        AddStatLayers(member, *list, data, pairs ? std::vector<int>{0, k} : std::vector<int>{k});
        member->PrepareLayers();
        TitleGraph(member, pairs ? data.names[0] + " vs. " + data.names[static_cast<size_t>(k)]
                                 : data.names[static_cast<size_t>(k)]);
        graph->AddChild(member);
    }
    return graph;
}

// A scatter of the pair of columns as a member of `parent`, with the fits.
Graph* ScatterMember(Graph* parent, const ViewColumns& data, int x, int y, uint32_t type, StatGraphLayerList* fits) {
    auto* member = new Graph(parent);
    std::vector<const double*> values{data.values[static_cast<size_t>(x)].data(), data.values[static_cast<size_t>(y)].data()};
    member->AddDataLayers(type & ~0x20000000u, 0, values, data.span, &data.mask);
    if (fits) AddStatLayers(member, *fits, data, {x, y});
    member->PrepareLayers();
    if (GraphElementStyle* style = member->GetElement(0)) style->name = data.names[static_cast<size_t>(x)];
    if (GraphElementStyle* style = member->GetElement(1)) style->name = data.names[static_cast<size_t>(y)];
    // The matrix's arrangement says which series each member pairs.
    if (!fits) member->SetOption(kOptionLegend, 0);
    return member;
}

// Multiple graphs of X-Y data: a scatter matrix of the first 30 series
// (flag 0x100: every pair, the later series across; 0x200: the pairs below
// the diagonal), consecutive pairs (type bit 0x20000000), or series 0
// against each of the others.
Graph* MultipleXYGraph(const ViewBuildRequest& request, const ViewColumns& data, StatGraphLayerList* fits) {
    auto* graph = new Graph(0, 0x10, nullptr);
    const int n = data.Count();
    const uint32_t type = request.type;
    int made = 0;
    if (request.flags & 0x300) {
        const int m = std::min(n, kMaxScatterMatrixSeries);
        const bool lower = !(request.flags & 0x100);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m && made < kMaxViewMembers; ++j) {
                if (lower && j >= i) continue;
                graph->AddChild(ScatterMember(graph, data, j, i, type, fits));
                ++made;
            }
        if (lower) Graph::ArrangeLowerTriangle(graph, 0, -1, -1);
        else Graph::ArrangeScatterMatrix(graph, 0);
        return graph;
    }
    if (type & 0x20000000) {
        for (int p = 0; p + 1 < n && made < kMaxViewMembers; p += 2, ++made)
            graph->AddChild(ScatterMember(graph, data, p, p + 1, type, fits));
    } else {
        for (int k = 1; k < n && made < kMaxViewMembers; ++k, ++made)
            graph->AddChild(ScatterMember(graph, data, 0, k, type, fits));
    }
    Graph::ArrangeMultiple(graph, -1);
    return graph;
}

// The view's statistical layers as the categorical builder adds them for
// each category; the elements are named by their layers' legends.
class ViewLayerSource : public CategoricalLayerSource {
public:
    explicit ViewLayerSource(StatGraphLayerList& list) : list_(list) {}

    bool AddLayers(Graph* graph, const std::vector<const double*>& columns, const std::vector<std::string>& names,
                   int span, const std::vector<int>& observations, int cell,
                   std::vector<std::string>* elementNames) override {
        LayerData layerData;
        layerData.typeCode = columns.size() > 1 ? kTypeGroup : kTypeSeries;
        layerData.isSeries = columns.size() == 1;
        layerData.names = names;
        layerData.displayNames = names;
        layerData.columns = columns;
        layerData.observationCount = span;
        layerData.observations = observations;
        NamingTarget target(*graph, names.empty() ? std::string() : names.back(), elementNames);
        list_.AddToNewGraph(target, layerData, cell, 0, 0, nullptr, 0);
        return !ErrorPending();
    }
    bool PairsSeries() const override { return list_.GetCommonKind() == 1; }

private:
    // Records the legend of each element a data layer adds (the abscissa
    // of a pair has none).
    class NamingTarget : public GraphLayerTarget {
    public:
        NamingTarget(Graph& graph, std::string series, std::vector<std::string>* names)
            : GraphLayerTarget(graph), shown_(graph), series_(std::move(series)), names_(names) {}
        GraphLayer* AddDataLayers(const StatDataLayer& layer) override {
            const int before = shown_.SeriesTotal();
            GraphLayer* added = GraphLayerTarget::AddDataLayers(layer);
            const int count = shown_.SeriesTotal() - before;
            // Row 0 of the layer is the abscissa; each plotted row is named
            // by its legend, or by the series.
            for (int r = 0; r < count; ++r) {
                const size_t legend = static_cast<size_t>(r - 1);
                if (r == 0 && count > 1) names_->emplace_back();
                else if (r > 0 && legend < layer.legends.size() && !layer.legends[legend].empty())
                    names_->push_back(layer.legends[legend]);
                else names_->push_back(series_);
            }
            return added;
        }

    private:
        Graph& shown_;
        std::string series_;
        std::vector<std::string>* names_;
    };
    StatGraphLayerList& list_;
};

Graph* CategoricalViewGraph(const ViewBuildRequest& request, const ViewColumns& data) {
    if (data.isMatrix) {
        SetError(kErrorGraphTypeNotForObject);
        return nullptr;
    }
    CategoricalGraphRequest categorical;
    categorical.data = data.members;
    categorical.type = request.type;
    categorical.flags = request.flags & 0x800000;
    // Distributions, quantile plots and scatter fits by category.
    const uint32_t kind = request.flags & 0x30000;
    std::unique_ptr<StatGraphLayerList> layers = kind ? LayerListOf(request, kind) : nullptr;
    std::unique_ptr<ViewLayerSource> source;
    if (layers && layers->Count() > 0) {
        source = std::make_unique<ViewLayerSource>(*layers);
        categorical.statLayers = source.get();
        categorical.flags |= kind;
    }
    if (request.attributes) {
        categorical.statistic = request.attributes->categoryMethod;
        categorical.parameter = request.attributes->categoryTolerance;
    }
    if (request.factors && request.factors->FactorCount() > 0) {
        categorical.options = *request.factors;
    } else if (data.page && data.page->IsPanel()) {
        // On a panel page the defaults bring in the panel's identifiers.
        categorical.panelDefaults = true;
    } else {
        // A statistic without factors is taken over all observations of each series.
        categorical.options.withinCount = 1;
        categorical.options.factors[0].name = kSeriesFactorName;
        categorical.options.factors[0].flags = kFactorIndependentX | kFactorIndependentY;
        categorical.options.seriesPosition = 2;
    }
    return BuildCategoricalGraph(categorical);
}

Graph* SeasonalViewGraph(const ViewBuildRequest& request, const ViewColumns& data) {
    if (data.isMatrix || !data.pageSample) {
        SetError(kErrorGraphTypeNotForObject);
        return nullptr;
    }
    const uint32_t type = request.type & 0x7000000;
    // One graph of a series, titled by it; the legend tells the seasons or
    // the means line.
    auto seasonal = [&](Graph* graph, int k) {
        nobject* source = k < static_cast<int>(data.members.size()) ? data.members[static_cast<size_t>(k)] : request.object;
        graph->BuildSeasonalGraph(type, 0, source, *data.pageSample, 0);
        if (ErrorPending()) return;
        graph->PrepareLayers();
        TitleGraph(graph, data.names[static_cast<size_t>(k)] + " by Season");
        graph->SetOption(kOptionLegend, 1);
    };
    // A group asked for several graphs shows one member per series.
    if ((request.flags & 0x10) && data.Count() >= 2) {
        auto* root = new Graph(0, 0x10, nullptr);
        for (int k = 0; k < data.Count() && k < kMaxViewMembers && !ErrorPending(); ++k) {
            auto* member = new Graph(type, 0, root);
            root->AddChild(member);
            seasonal(member, k);
        }
        if (!ErrorPending()) Graph::ArrangeMultiple(root, -1);
        return root;
    }
    auto* graph = new Graph(type, 0, nullptr);
    seasonal(graph, 0);
    return graph;
}

// --- linked series at their own frequencies ------------------------------------------

// Makes a page current for the reading of dates and samples on it, and
// gives the previous one back.
class PageSwitch {
public:
    explicit PageSwitch(viewObject* page) : previous_(GetCurrentPage()) { SetCurrentPage(page); }
    ~PageSwitch() { SetCurrentPage(previous_); }
    PageSwitch(const PageSwitch&) = delete;
    PageSwitch& operator=(const PageSwitch&) = delete;

private:
    viewObject* previous_;
};

// The series of one page that a linked-series line graph draws, over the
// page's own observations.
struct PageLines {
    workfile* page = nullptr;
    std::vector<series*> sources;
    std::vector<int> columns;  // positions among the view's series
    std::vector<std::vector<double>> values;
    GraphSampleMask mask;
    int span = 0;
    std::shared_ptr<vsample> dates;
};

// A line graph of series linked from other pages, each drawn at the
// frequency of the page that holds its source: one layer per page, its
// series read on that page over the observations between the view page's
// first and last dates. Series of the view's own page (and links whose
// source cannot be found) are drawn over the view's sample. Null when no
// link reaches another page: the ordinary line graph then serves.
Graph* LinkedPagesGraph(const ViewColumns& data) {
    if (data.isMatrix || !data.pageSample || !data.page) return nullptr;
    const sample& range = *data.pageSample;
    std::vector<PageLines> pages(1);
    pages[0].page = data.page;
    for (int k = 0; k < data.Count(); ++k) {
        series* member = data.members[static_cast<size_t>(k)];
        auto* link = dynamic_cast<seriesLink*>(data.written[static_cast<size_t>(k)]);
        nobject* source = nullptr;
        workfile* page = nullptr;
        if (link && link->FindSource(&source, &page, true) && page && page != data.page &&
            dynamic_cast<series*>(source)) {
            auto found = std::find_if(pages.begin(), pages.end(), [page](const PageLines& p) { return p.page == page; });
            if (found == pages.end()) {
                pages.emplace_back();
                pages.back().page = page;
                found = pages.end() - 1;
            }
            found->sources.push_back(static_cast<series*>(source));
            found->columns.push_back(k);
            continue;
        }
        ClearError();
        pages[0].sources.push_back(member);
        pages[0].columns.push_back(k);
    }
    if (pages.size() < 2) return nullptr;
    const std::string first = range.FormatObsLabel(range.first).c_str();
    const std::string last = range.FormatObsLabel(range.last).c_str();
    for (PageLines& lines : pages) {
        if (lines.page == data.page) {
            for (int k : lines.columns) lines.values.push_back(data.values[static_cast<size_t>(k)]);
            lines.mask = data.mask;
            lines.span = data.span;
            lines.dates = std::make_shared<vsample>(range.frequency, range.GetPeriodStart(range.first),
                                                    range.GetPeriodDate(range.last, true));
            continue;
        }
        PageSwitch onSource(lines.page);
        sample span(lines.page, (first + " " + last).c_str());
        if (ErrorPending() || span.first > span.last) {
            // A page whose calendar holds none of the dates draws nothing.
            ClearError();
            continue;
        }
        lines.span = span.last - span.first + 1;
        for (int obs = span.first; obs <= span.last; ++obs) lines.mask.included.push_back(span.IsIncluded(obs) ? 1 : 0);
        for (series* source : lines.sources) {
            std::vector<double> column;
            for (int obs = span.first; obs <= span.last; ++obs) column.push_back(source->Value(obs));
            lines.values.push_back(std::move(column));
        }
        lines.dates = std::make_shared<vsample>(span.frequency, span.GetPeriodStart(span.first),
                                                span.GetPeriodDate(span.last, true));
        ClearError();
    }
    auto* graph = new Graph(nullptr);
    std::vector<std::string> names;
    for (const PageLines& lines : pages) {
        if (lines.values.empty()) continue;
        std::vector<const double*> columns;
        for (const auto& column : lines.values) columns.push_back(column.data());
        // Dated lines: each page's points stand at their own dates on the
        // axis of the first page, whatever their frequency.
        GraphLayer* layer = graph->AddDataLayers(0x2000010, 0, columns, lines.span, &lines.mask);
        if (!layer) return graph;
        layer->frequency = lines.dates->frequency;
        layer->dateRange = lines.dates;
        for (int k : lines.columns) names.push_back(data.names[static_cast<size_t>(k)]);
    }
    graph->PrepareLayers();
    for (size_t k = 0; k < names.size(); ++k)
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(k))) style->name = names[k];
    graph->SetOption(kOptionLegend, names.size() > 1 ? 1 : 0);
    return graph;
}

// --- panel displays -------------------------------------------------------------------

// Cross-section s of column k, one value per period from the section's
// start (NA where the sample leaves an observation out).
struct PanelColumns {
    int sections = 0;
    int periods = 0;
    int firstStart = 0;
    std::vector<std::string> labels;
    // [series][section] -> values over periods
    std::vector<std::vector<std::vector<double>>> values;
};

PanelColumns ReadPanel(const ViewColumns& data) {
    PanelColumns panel;
    const WFStructure* structure = data.page ? data.page->structure : nullptr;
    panel.sections = structure ? structure->CrossSectionCount() : 1;
    std::vector<std::pair<int, int>> ranges;
    for (int s = 0; s < panel.sections; ++s) {
        int first = 0, last = -1;
        structure->GetCrossSectionRange(s, &first, &last);
        ranges.emplace_back(first, last);
        panel.periods = std::max(panel.periods, last - first + 1);
        panel.labels.push_back(structure->GetCrossSectionLabel(s));
    }
    panel.firstStart = ranges.empty() ? 0 : ranges[0].first;
    for (int k = 0; k < data.Count(); ++k) {
        std::vector<std::vector<double>> sections;
        for (const auto& [first, last] : ranges) {
            std::vector<double> values(static_cast<size_t>(panel.periods), NA);
            for (int obs = first; obs <= last; ++obs) {
                const int offset = obs - data.first;
                if (offset < 0 || offset >= data.span || !data.mask.included[static_cast<size_t>(offset)]) continue;
                values[static_cast<size_t>(obs - first)] = data.values[static_cast<size_t>(k)][static_cast<size_t>(offset)];
            }
            sections.push_back(std::move(values));
        }
        panel.values.push_back(std::move(sections));
    }
    return panel;
}

bool SectionHasData(const std::vector<double>& values) {
    return std::any_of(values.begin(), values.end(), [](double v) { return !IsMissing(v); });
}

// A graph of the columns over the periods of the first cross-section: a
// line graph, or a layer of the type given.
Graph* PeriodLineGraph(const ViewColumns& data, const PanelColumns& panel, const std::vector<std::vector<double>>& columns,
                       const std::vector<std::string>& names, uint32_t layerType = 0x10) {
    auto* graph = new Graph(nullptr);
    std::vector<const double*> values;
    for (const auto& column : columns) values.push_back(column.data());
    GraphSampleMask mask;
    mask.included.assign(static_cast<size_t>(panel.periods), 1);
    GraphLayer* layer = graph->AddDataLayers(layerType, 0, values, panel.periods, &mask);
    if (!layer) return graph;
    const sample& range = *data.pageSample;
    layer->frequency = range.frequency;
    if (panel.periods > 0 && range.frequency != 6)
        layer->dateRange = std::make_shared<vsample>(range.frequency, range.GetPeriodStart(panel.firstStart),
                                                     range.GetPeriodDate(panel.firstStart + panel.periods - 1, true));
    graph->PrepareLayers();
    for (size_t k = 0; k < names.size(); ++k)
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(k))) style->name = names[k];
    return graph;
}

Graph* PanelCombinedGraph(const ViewBuildRequest& request, const ViewColumns& data, const PanelColumns& panel) {
    std::vector<std::vector<double>> columns;
    std::vector<std::string> names;
    for (int s = 0; s < panel.sections; ++s) {
        if (!SectionHasData(panel.values[0][static_cast<size_t>(s)])) continue;
        columns.push_back(panel.values[0][static_cast<size_t>(s)]);
        names.push_back(panel.labels[static_cast<size_t>(s)]);
    }
    if (columns.empty()) {
        columns.push_back(panel.values[0].back());
        names.emplace_back();
    }
    Graph* graph = PeriodLineGraph(data, panel, columns, names, request.type & ~0x20000000u);
    if ((request.flags & 0x300000) && !ErrorPending()) {
        ViewColumns shown;
        shown.values = columns;
        shown.names = names;
        shown.span = panel.periods;
        shown.pageSample = data.pageSample;
        shown.mask.included.assign(static_cast<size_t>(panel.periods), 1);
        AddViewBorders(graph, request, shown, shown.Count());
    }
    // The legend goes once the entries reach a threshold of the words: the
    // flag word high, the type word with bit 0 low, plus 15; any flag bit
    // puts the threshold out of reach.
    const int64_t threshold =
        static_cast<int64_t>(static_cast<uint64_t>(request.flags) << 32 | (request.type | 1u)) + 15;
    graph->SetOption(kOptionLegend, static_cast<int64_t>(columns.size()) >= threshold ? 0 : 1);
    return graph;
}

// The type words that a combined panel of several series hands to the
// categorical builder: X-Y graphs and the bar-like kinds (bar, area, spike,
// dot), whose cross-sections are told apart better by category than by
// overlaid layers.
bool CombinesByCategory(uint32_t type) {
    const uint32_t kind = type & 0xF0F000FF;
    return (type & 0xF) == 0x1 || kind == 0x20 || kind == 0x30 || kind == 0x40 || kind == 0x50;
}

// A group's cross-sections combined in one graph: a data layer of the
// view's type for every cross-section with observations, its series named
// by the identifier, "-" and the series name (the abscissa of an X-Y graph
// keeps its own name). With several series, X-Y and bar-like kinds go to
// the categorical builder instead.
Graph* PanelCombineGroupGraph(const ViewBuildRequest& request, const ViewColumns& data, const PanelColumns& panel) {
    const int n = data.Count();
    if (n >= 2 && CombinesByCategory(request.type)) {
        Graph* graph = CategoricalViewGraph(request, data);
        // One layer shows no cross-sections to pair off.
        if (graph && !ErrorPending() && graph->LayerCount() <= 1) {
            const GraphTypePair& pair = graph->GetAttributes()->Pair(0);
            graph->GetAttributes()->SetType(pair.type, pair.flags & ~0x400u, 0);
        }
        return graph;
    }
    auto* graph = new Graph(nullptr);
    const bool plainXY = (request.type & 0xFF) == 0x1;
    GraphSampleMask mask;
    mask.included.assign(static_cast<size_t>(panel.periods), 1);
    ViewColumns shown;
    shown.span = panel.periods;
    shown.pageSample = data.pageSample;
    shown.page = data.page;
    shown.mask = mask;
    for (int s = 0; s < panel.sections && !ErrorPending(); ++s) {
        std::vector<const double*> values;
        bool observed = false;
        for (int k = 0; k < n; ++k) {
            const std::vector<double>& column = panel.values[static_cast<size_t>(k)][static_cast<size_t>(s)];
            observed = observed || SectionHasData(column);
            values.push_back(column.data());
        }
        if (!observed) continue;
        GraphLayer* layer = graph->AddDataLayers(request.type & ~0x20000000u, 0, values, panel.periods, &mask);
        if (!layer) break;
        const sample& range = *data.pageSample;
        layer->frequency = range.frequency;
        if (panel.periods > 0 && range.frequency != 6)
            layer->dateRange = std::make_shared<vsample>(range.frequency, range.GetPeriodStart(panel.firstStart),
                                                         range.GetPeriodDate(panel.firstStart + panel.periods - 1, true));
        const std::string& label = panel.labels[static_cast<size_t>(s)];
        for (int k = 0; k < n; ++k) {
            const std::string& name = data.names[static_cast<size_t>(k)];
            shown.values.push_back(panel.values[static_cast<size_t>(k)][static_cast<size_t>(s)]);
            shown.names.push_back(plainXY && k == 0 ? name : label + "-" + name);
        }
    }
    if (ErrorPending() || graph->LayerCount() == 0) return graph;
    graph->PrepareLayers();
    for (int k = 0; k < shown.Count(); ++k)
        if (GraphElementStyle* style = graph->GetElement(k)) style->name = shown.names[static_cast<size_t>(k)];
    graph->SetOption(kOptionLegend, 1);
    if (request.flags & 0x300000) AddViewBorders(graph, request, shown, shown.Count());
    return graph;
}

Graph* PanelSummaryGraph(const ViewBuildRequest& request, const ViewColumns& data, const PanelColumns& panel) {
    std::vector<std::vector<double>> columns;
    std::vector<std::string> names;
    const bool mean = request.panelMode == 3;
    const int n = data.Count();
    for (int k = 0; k < n && static_cast<int>(columns.size()) < kMaxSummarySeries; ++k) {
        std::string bandLabel;
        std::vector<std::vector<double>> summary =
            PanelSummary(panel.values[static_cast<size_t>(k)], request.panelMode, request.panelBand, &bandLabel);
        const std::string base = mean ? "Mean" : "Median";
        names.push_back(n > 1 ? base + " " + data.names[static_cast<size_t>(k)] : base);
        for (size_t b = 1; b < summary.size(); ++b) names.push_back(bandLabel);
        for (auto& column : summary) columns.push_back(std::move(column));
    }
    Graph* graph = PeriodLineGraph(data, panel, columns, names);
    const int perSeries = static_cast<int>(columns.size()) / std::max(n, 1);
    for (int k = 0; k < n; ++k) {
        GraphElementStyle* meanStyle = graph->GetElement(k * perSeries);
        const uint32_t meanColour = meanStyle ? meanStyle->color : 0;
        GraphElementStyle* bandStyle = graph->GetElement(k * perSeries + 1);
        const uint32_t bandColour = bandStyle ? bandStyle->color : meanColour;
        graph->SetElementStyle(k * perSeries, meanColour, 0, 0.75, 0x80, 2);
        for (int b = 1; b < perSeries; ++b) graph->SetElementStyle(k * perSeries + b, bandColour, 1, 0.75, 0x80, 2);
    }
    if (n == 1 && request.panelBand == 0) TitleGraph(graph, (mean ? "Mean of " : "Median of ") + data.names[0]);
    else graph->SetOption(kOptionLegend, 1);
    return graph;
}

// A member graph goes under its multiple graph.
void AddMember(Graph* graph, Graph* member) {
    member->SetParentObject(graph);
    graph->AddChild(member);
}

// A group's several graphs of the mean or median summary: the series are
// the categories, one member each (at most 900), holding that series'
// summary over the cross-sections. Without a band a member is titled
// "Mean of " or "Median of " and the series name; with a band it is titled
// with the series name and its legend tells the summary from the band.
Graph* PanelSummaryMultipleGraph(const ViewBuildRequest& request, const ViewColumns& data, const PanelColumns& panel) {
    auto* graph = new Graph(0, 0x10, nullptr);
    ViewBuildRequest memberRequest = request;
    memberRequest.flags &= ~0x10u;
    for (int k = 0; k < data.Count() && k < kMaxViewMembers && !ErrorPending(); ++k) {
        ViewColumns one;
        one.values = {data.values[static_cast<size_t>(k)]};
        one.names = {data.names[static_cast<size_t>(k)]};
        one.pageSample = data.pageSample;
        one.page = data.page;
        one.span = data.span;
        PanelColumns onePanel = panel;
        onePanel.values = {panel.values[static_cast<size_t>(k)]};
        Graph* member = PanelSummaryGraph(memberRequest, one, onePanel);
        if (request.panelBand != 0) {
            TitleAbove(member, data.names[static_cast<size_t>(k)]);
            member->SetOption(kOptionLegend, 1);
        }
        AddMember(graph, member);
    }
    Graph::ArrangeMultiple(graph, -1);
    return graph;
}

int LeafCount(const Graph& graph) {
    int count = 0;
    for (int n = 0; n < graph.GetChildCount(); ++n)
        if (const Graph* member = GraphObject::CastToGraph(graph.GetChild(n)))
            count += member->IsMultiple() ? LeafCount(*member) : 1;
    return count;
}

// A group's several graphs with the cross-sections combined: one member
// per series, each holding that series' cross-sections, titled with the
// series name.
Graph* PanelCombinedMultipleGraph(const ViewBuildRequest& request, const ViewColumns& data, const PanelColumns& panel) {
    auto* graph = new Graph(0, 0x10, nullptr);
    ViewBuildRequest memberRequest = request;
    memberRequest.flags &= ~0x10u;
    for (int k = 0; k < data.Count() && k < kMaxViewMembers && !ErrorPending(); ++k) {
        PanelColumns one = panel;
        one.values = {panel.values[static_cast<size_t>(k)]};
        Graph* member = PanelCombinedGraph(memberRequest, data, one);
        TitleAbove(member, data.names[static_cast<size_t>(k)]);
        AddMember(graph, member);
    }
    Graph::ArrangeMultiple(graph, -1);
    return graph;
}

// Cross-section s of every column as data over the section's periods; a
// period counts as an observation when some column has a value there.
ViewColumns SectionColumns(const ViewColumns& data, const PanelColumns& panel, int s) {
    ViewColumns section;
    section.span = panel.periods;
    section.pageSample = data.pageSample;
    section.page = data.page;
    section.mask.included.assign(static_cast<size_t>(panel.periods), 0);
    for (int k = 0; k < data.Count(); ++k) {
        section.values.push_back(panel.values[static_cast<size_t>(k)][static_cast<size_t>(s)]);
        section.names.push_back(data.names[static_cast<size_t>(k)]);
    }
    for (int t = 0; t < panel.periods; ++t) {
        const bool observed = std::any_of(section.values.begin(), section.values.end(),
                                          [t](const std::vector<double>& column) { return !IsMissing(column[static_cast<size_t>(t)]); });
        if (!observed) continue;
        section.mask.included[static_cast<size_t>(t)] = 1;
        section.observations.push_back(t);
    }
    return section;
}

// A multiple graph of a group on a panel page, one graph per cross-section
// asked for: a member per cross-section and series, titled with the
// cross-section's identifier and the series name, or for X-Y types a
// scatter matrix (or pairs) of each cross-section titled with the
// identifier. Scatter matrices start no further cross-section once more
// than 999 members exist.
Graph* PanelMultipleGraph(const ViewBuildRequest& request, const ViewColumns& data, const PanelColumns& panel,
                          StatGraphLayerList* fits) {
    auto* graph = new Graph(0, 0x10, nullptr);
    const bool xy = (request.type & 0xF) == 0x1;
    int made = 0;
    for (int s = 0; s < panel.sections && !ErrorPending(); ++s) {
        const std::string& label = panel.labels[static_cast<size_t>(s)];
        if (xy) {
            if (made > kMaxPanelMatrixMembers) break;
            const ViewColumns section = SectionColumns(data, panel, s);
            if (section.observations.empty()) continue;
            Graph* matrix = MultipleXYGraph(request, section, fits);
            if (LeafCount(*matrix) == 0) {
                delete matrix;
                continue;
            }
            made += LeafCount(*matrix);
            TitleAbove(matrix, label);
            AddMember(graph, matrix);
            continue;
        }
        for (int k = 0; k < data.Count() && made < kMaxViewMembers; ++k) {
            const std::vector<double>& column = panel.values[static_cast<size_t>(k)][static_cast<size_t>(s)];
            if (!SectionHasData(column)) continue;
            const std::string& name = data.names[static_cast<size_t>(k)];
            Graph* member = PeriodLineGraph(data, panel, {column}, {name});
            TitleAbove(member, label + " - " + name);
            AddMember(graph, member);
            ++made;
        }
    }
    Graph::ArrangeMultiple(graph, -1);
    return graph;
}

Graph* PanelIndividualGraph(const ViewBuildRequest& request, const ViewColumns& data, const PanelColumns& panel) {
    auto* graph = new Graph(0, 0x10, nullptr);
    int made = 0;
    for (int s = 0; s < panel.sections && made < kMaxViewMembers; ++s) {
        std::vector<std::vector<double>> columns;
        std::vector<std::string> names;
        for (int k = 0; k < data.Count(); ++k) {
            if (!SectionHasData(panel.values[static_cast<size_t>(k)][static_cast<size_t>(s)])) continue;
            columns.push_back(panel.values[static_cast<size_t>(k)][static_cast<size_t>(s)]);
            names.push_back(data.names[static_cast<size_t>(k)]);
        }
        if (columns.empty()) continue;
        Graph* member = PeriodLineGraph(data, panel, columns, names);
        TitleGraph(member, panel.labels[static_cast<size_t>(s)]);
        AddMember(graph, member);
        ++made;
    }
    // The members tell the cross-sections; the whole graph tells a lone series.
    if (data.Count() == 1 && made > 0) TitleGraph(graph, data.names[0]);
    (void)request;
    Graph::ArrangeMultiple(graph, -1);
    return graph;
}

}  // namespace

double LinearQuantile(std::vector<double> values, double p) {
    if (values.empty()) return NA;
    std::sort(values.begin(), values.end());
    const double position = (static_cast<double>(values.size()) - 1) * p;
    const auto below = static_cast<size_t>(position);
    if (below + 1 >= values.size()) return values.back();
    const double fraction = position - static_cast<double>(below);
    return values[below] + fraction * (values[below + 1] - values[below]);
}

std::vector<std::vector<double>> PanelSummary(const std::vector<std::vector<double>>& columns, int mode, int band,
                                              std::string* bandLabel) {
    const size_t periods = columns.empty() ? 0 : columns[0].size();
    const bool mean = mode == 3;
    const bool banded = mean ? band >= 1 && band <= 3 : band >= 1 && band <= 6;
    std::vector<std::vector<double>> result(banded ? 3 : 1, std::vector<double>(periods, NA));
    static const double kQuantiles[] = {0.25, 0.1, 0.05, 0.025, 0.005};
    static const char* const kQuantileTexts[] = {"0.25, 0.75", "0.1, 0.9", "0.05, 0.95", "0.025, 0.975",
                                                 "0.005, 0.995"};
    if (bandLabel) {
        bandLabel->clear();
        if (banded && mean) *bandLabel = "+/- " + std::to_string(band) + " S.D.";
        else if (banded && band == 6) *bandLabel = "Min. Max";
        else if (banded) *bandLabel = std::string(kQuantileTexts[band - 1]) + " Quantiles";
    }
    for (size_t t = 0; t < periods; ++t) {
        std::vector<double> values;
        for (const auto& column : columns)
            if (!IsMissing(column[t])) values.push_back(column[t]);
        if (values.empty()) continue;
        if (mean) {
            double sum = 0;
            for (double v : values) sum += v;
            const double m = sum / static_cast<double>(values.size());
            result[0][t] = m;
            if (!banded) continue;
            if (values.size() < 2) continue;
            double squares = 0;
            for (double v : values) squares += (v - m) * (v - m);
            const double sd = std::sqrt(squares / static_cast<double>(values.size() - 1));
            result[1][t] = m - band * sd;
            result[2][t] = m + band * sd;
            continue;
        }
        result[0][t] = LinearQuantile(values, 0.5);
        if (!banded) continue;
        if (band == 6) {
            result[1][t] = *std::min_element(values.begin(), values.end());
            result[2][t] = *std::max_element(values.begin(), values.end());
        } else {
            result[1][t] = LinearQuantile(values, kQuantiles[band - 1]);
            result[2][t] = LinearQuantile(values, 1 - kQuantiles[band - 1]);
        }
    }
    return result;
}

Graph* BuildViewGraph(const ViewBuildRequest& request) {
    if (ErrorPending() || !request.object) return nullptr;
    ViewColumns data;
    if (!ReadColumns(request.object, &data)) return nullptr;
    const int n = data.Count();
    if (n == 0) {
        SetError(kErrorGraphTypeNotForObject);
        return nullptr;
    }
    const uint32_t type = request.type;
    const uint32_t flags = request.flags;
    if (flags & 0xC0000) return CategoricalViewGraph(request, data);
    if ((type & 0x7000000) == 0x3000000 || (type & 0x7000000) == 0x4000000) return SeasonalViewGraph(request, data);
    const uint32_t kind = flags & 0x30000;
    if (kind == 0x20000 || kind == 0x30000) return StatisticalGraph(request, data);

    // Panel displays of series and groups.
    const bool panelPage = data.page && data.page->IsPanel() && data.page->structure &&
                           data.page->structure->CrossSectionCount() > 1;
    const bool xy = (type & 0xF) == 0x1;
    std::unique_ptr<StatGraphLayerList> fits;
    if (kind == 0x10000) fits = LayerListOf(request, kind);
    if (panelPage && request.panelMode == 1 && (flags & 0x10) && n >= 2 && !data.isMatrix &&
        ((type & 0xFF) == 0x10 || xy))
        return PanelMultipleGraph(request, data, ReadPanel(data), fits.get());
    if (panelPage && request.panelMode == 2 && n >= 2 && !(flags & 0x10) && !data.isMatrix &&
        (type & 0xF00000) != 0x500000)
        return PanelCombineGroupGraph(request, data, ReadPanel(data));
    if (panelPage && request.panelMode == 2 && (flags & 0x10) && n >= 2 && !data.isMatrix && !xy &&
        (type & 0xF00000) != 0x500000)
        return PanelCombinedMultipleGraph(request, data, ReadPanel(data));
    // A series' cross-sections combined: a box plot by cross-section is a
    // categorical graph; other kinds hold a series per cross-section.
    if (panelPage && request.panelMode == 2 && n == 1 && !data.isMatrix && !xy) {
        if ((type & 0xF00000) == 0x500000) return CategoricalViewGraph(request, data);
        return PanelCombinedGraph(request, data, ReadPanel(data));
    }
    if (panelPage && (request.panelMode == 3 || request.panelMode == 4) && (flags & 0x10) && n >= 2 &&
        !data.isMatrix && (type & 0xFF) == 0x10)
        return PanelSummaryMultipleGraph(request, data, ReadPanel(data));
    if (panelPage && request.panelMode >= 1 && request.panelMode <= 4 && (type & 0xFF) == 0x10) {
        const PanelColumns panel = ReadPanel(data);
        if (request.panelMode == 1) return PanelIndividualGraph(request, data, panel);
        if (request.panelMode == 2) return PanelCombinedGraph(request, data, panel);
        return PanelSummaryGraph(request, data, panel);
    }

    if ((flags & 0x10) && xy && n >= 3) return MultipleXYGraph(request, data, fits.get());
    if ((flags & 0x10) && n >= 2 && !xy && (type & 0xF00000) != 0x500000) {
        auto list = data.Columns(kMaxViewMembers);
        Graph* graph = ConstructMultipleGraph(list, data.span, &data.mask, type & ~0x20000000u, 0, true);
        DateMembers(graph, data);
        return graph;
    }
    if ((type & 0x2000000) && (type & 0xFF) == 0x10 && !panelPage) {
        if (Graph* graph = LinkedPagesGraph(data)) {
            if (n == 1 && !ErrorPending()) TitleGraph(graph, data.names[0]);
            return graph;
        }
    }
    // An XY line of one series is refused by nothing here: the layer's
    // validation makes it a line graph (a scatter of one series was
    // refused by the view's words already).
    const BoxPlotOptions* boxOptions = request.attributes ? request.attributes->creationOptions.get() : nullptr;
    // Links that reach no other page draw as the page's own lines.
    const uint32_t plainType = (type & 0xFF) == 0x10 ? type & ~0x2000000u : type;
    Graph* graph = PlainGraph(data, FirstColumns(n), plainType, flags, boxOptions ? boxOptions->quantileMethod : 0);
    if (!graph || ErrorPending()) return graph;
    // A link's values come from an unnamed series: its element takes the
    // name the group writes.
    if (!data.isMatrix && graph->LayerCount() > 0 && graph->SeriesTotal() == n)
        for (int k = 0; k < n; ++k)
            if (GraphElementStyle* style = graph->GetElement(k); style && style->name.empty())
                style->name = data.names[static_cast<size_t>(k)];
    if (fits) {
        AddStatLayers(graph, *fits, data, FirstColumns(n));
        graph->PrepareLayers();
    }
    if (flags & 0x300000) AddViewBorders(graph, request, data, n);
    const uint32_t base = type & 0xFF;
    const bool titled = n == 1 && (base == 0x10 || base == 0x30 || base == 0x40 || base == 0x20 || base == 0x50 ||
                                   (type & 0xF00000) == 0x500000);
    if (titled) TitleGraph(graph, data.names[0]);
    return graph;
}

Graph* MakeDistributionBorderGraph(uint32_t kind, const AxisBorderColumn& column, Graph* owner) {
    if (!column.values || column.count <= 0) return nullptr;
    ViewColumns data;
    data.values.emplace_back(column.values, column.values + column.count);
    data.names.push_back(column.name);
    data.span = column.count;
    data.mask.included.assign(static_cast<size_t>(column.count), 1);
    if (column.included)
        for (int i = 0; i < column.count; ++i) data.mask.included[static_cast<size_t>(i)] = column.included[i] ? 1 : 0;
    for (int i = 0; i < column.count; ++i)
        if (data.mask.included[static_cast<size_t>(i)]) data.observations.push_back(i);
    DistribLayerList list;
    list.SetSingle(kind == 0x200000 ? 0 : 4, 0);
    auto border = std::make_unique<Graph>(owner);
    AddStatLayers(border.get(), list, data, {0});
    border->PrepareLayers();
    border->SetOption(kOptionLegend, 0);
    // The layers' axis texts ("Frequency", "Density") would sit on the
    // owner's frame: a border shows the shape alone.
    for (int n = border->GetChildCount(); n-- > kFixedChildCount;)
        if (GraphObject* child = border->GetChild(n); child && child->GetKind() == kTextObjectKind) child->RemoveFromParent();
    if (ErrorPending()) {
        ClearError();
        return nullptr;
    }
    return border.release();
}
