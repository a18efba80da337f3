// Axis-border graphs: box plots, histograms and kernel densities of each series, made for the owner's axes.
#include "statlayers/axis_border_graphs.h"

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/box_plot_summary.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"
#include "statlayers/view_graph_builders.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/workfile.h"

namespace {

// The owner kinds that take borders: XY (but XY bars), line, area, bar,
// spike and dot graphs.
bool TakesBorders(const GraphTypePair& pair) {
    const uint32_t type = pair.type;
    if ((type & 0xF) == kLayerXY) return type != kLayerXYBar;
    if ((type & 0xF) != 0 || (type & 0xF00000) != 0) return false;
    switch (type & 0xF0) {
    case kLayerLine:
    case kLayerBar:
    case kLayerSpike:
    case kLayerDot: return true;
    case kLayerArea: return (pair.flags & 0xF) == 0;
    default: return false;
    }
}

// Makes the page current for as long as it lives and puts the page that was
// current back on every way out.
class CurrentPageSwitch {
public:
    explicit CurrentPageSwitch(viewObject* page) : previous_(GetCurrentPage()) { SetCurrentPage(page); }
    ~CurrentPageSwitch() { SetCurrentPage(previous_); }
    CurrentPageSwitch(const CurrentPageSwitch&) = delete;
    CurrentPageSwitch& operator=(const CurrentPageSwitch&) = delete;

private:
    viewObject* previous_;
};

// The border of a link series from its source page over the dates of the
// graph's range; null when the source cannot be read (the error cleared).
Graph* MakeLinkSourceBorder(uint32_t kind, const AxisBorderColumn& column, const vsample& range, Graph* owner) {
    auto* link = dynamic_cast<seriesLink*>(column.link);
    if (!link || range.first > range.last) return nullptr;
    nobject* source = nullptr;
    workfile* page = nullptr;
    if (!link->FindSource(&source, &page, false) || !page) {
        ClearError();
        return nullptr;
    }
    auto* values = dynamic_cast<series*>(source);
    Graph* border = nullptr;
    {
        CurrentPageSwitch onSource(page);
        const std::string text = std::string(range.FormatObsLabel(range.first).c_str()) + " " +
                                 range.FormatObsLabel(range.last).c_str();
        if (values && !ErrorPending()) {
            sample span(page, text.c_str());
            if (!ErrorPending() && span.first <= span.last) {
                std::vector<double> data;
                std::vector<unsigned char> included;
                for (int obs = span.first; obs <= span.last; ++obs) {
                    data.push_back(values->Value(obs));
                    included.push_back(span.IsIncluded(obs) ? 1 : 0);
                }
                AxisBorderColumn fromSource = column;
                fromSource.values = data.data();
                fromSource.count = static_cast<int>(data.size());
                fromSource.included = included.data();
                fromSource.link = nullptr;
                border = MakeSeriesBorderGraph(kind, fromSource, owner);
            }
        }
        // One unusable link does not stop the borders of the others.
        ClearError();
    }
    if (border && !border->FirstLayerHasData()) {
        delete border;
        border = nullptr;
    }
    return border;
}

}  // namespace

Graph* MakeSeriesBorderGraph(uint32_t kind, const AxisBorderColumn& column, Graph* owner) {
    if (ErrorPending() || !column.values || column.count <= 0) return nullptr;
    if (kind == 0x200000 || kind == 0x300000) return MakeDistributionBorderGraph(kind, column, owner);
    if (kind != 0x100000) return nullptr;
    std::vector<BPStruct> boxes;
    const std::vector<std::string> names{column.name};
    std::vector<unsigned char> all;
    const unsigned char* included = column.included;
    if (!included) {
        all.assign(static_cast<size_t>(column.count), 1);
        included = all.data();
    }
    BoxPlotSummariesOfColumns(&boxes, {column.values}, column.count, included, BoxStatOptions{}, &names);
    if (ErrorPending()) return nullptr;
    auto border = std::make_unique<Graph>(owner);
    auto* layer = static_cast<BoxPlotLayer*>(border->AddLayer(kLayerBoxPlot, 0, 32000));
    layer->SetBoxStatistics(boxes);
    border->IndexLayers();
    border->PrepareLayers();
    // The box shows no count or label of its own beside the owner's scale.
    border->GetAttributes()->SetLegendShown(0);
    return ErrorPending() ? nullptr : border.release();
}

int AddAxisBorders(Graph& owner, uint32_t flags, uint32_t kind, const std::vector<AxisBorderColumn>& columns,
                   const vsample* range, int indexOffset) {
    kind &= 0x300000;
    if (kind == 0 || ErrorPending() || owner.IsMultiple()) return 0;
    GrAttributes& attributes = *owner.GetAttributes();
    const GraphTypePair pair = attributes.Pair(0);
    if (!TakesBorders(pair)) return 0;
    attributes.SetType(pair.type, pair.flags | kind, 0);
    if (range && range->included <= 0) return 0;
    owner.ResetAxisUse();
    if (owner.GetChildCount() < kFixedChildCount) owner.SetChildCount(kFixedChildCount);
    int made = 0;
    for (size_t c = 0; c < columns.size() && !ErrorPending(); ++c) {
        const AxisBorderColumn& column = columns[c];
        const int index = static_cast<int>(c) + indexOffset;
        const int axis = owner.ElementAxis(index);
        if (axis > 3) continue;
        Graph* border = nullptr;
        if ((flags & 0x2000000) && column.link && range) {
            border = MakeLinkSourceBorder(kind, column, *range, &owner);
        }
        if (!border) border = MakeSeriesBorderGraph(kind, column, &owner);
        if (!border) {
            ClearError();
            continue;
        }
        if (!border->FirstLayerHasData()) {
            delete border;
            continue;
        }
        owner.AttachAxisBorder(border, index, axis);
        ++made;
    }
    // The borders wait for the owner's next layout to be linked.
    owner.borderIndex = -2;
    owner.ResetLeafGraphChain();
    return made;
}
