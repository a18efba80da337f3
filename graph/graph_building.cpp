// The operations that fill a graph: type, options, axes, scale assignment, layers and texts.
#include <algorithm>
#include <cstring>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/layers/line_layer.h"

// Walks the tree depth first in child order and calls apply on each member graph that is not
// itself multiple; children that are not graphs are passed over. A multiple graph is entered but
// not handed to apply. Since apply is a plain function pointer, callers pass captureless lambdas
// and send their arguments through context.
void Graph::ForEachLeaf(void (*apply)(Graph*, void*), void* context) {
    for (GraphObject* child : children) {
        Graph* member = CastToGraph(child);
        if (!member) continue;
        if (member->IsMultiple()) member->ForEachLeaf(apply, context);
        else apply(member, context);
    }
}

uint32_t Graph::SetType(uint32_t type, uint32_t flags, int n) {
    attributes->SetType(type, flags, n);
    return flags;
}

// The graph's own attributes take the option first, and a zero result there ends the call before
// any leaf is touched. Otherwise the leaves are set one after another until one returns zero; the
// walk goes on, but later leaves are skipped while earlier ones keep the new value.
int Graph::SetOption(int code, int value) {
    int result = attributes->SetOption(code, value);
    if (!result || !IsMultiple()) return result;
    struct Option {
        int code, value, result;
    } option{code, value, 1};
    ForEachLeaf([](Graph* leaf, void* context) {
        auto* o = static_cast<Option*>(context);
        if (o->result) o->result = leaf->SetOption(o->code, o->value);
    }, &option);
    return option.result;
}

// Returns null for an axis outside 0 to 3. The mode is stored even when the limits are unusable
// (NA, equal or reversed), so a caller can set a mode alone by passing NA limits.
GraphAxisAttributes* Graph::SetAxisRange(int axis, int mode, double low, double high) {
    if (axis < 0 || axis > 3) return nullptr;
    GraphAxisAttributes& record = attributes->axes[static_cast<size_t>(axis)];
    if (!record.range) record.range = std::make_unique<GraphAxisRange>();
    record.rangeMode = static_cast<uint8_t>(mode);
    bool valid = !IsNA(low) && !IsNA(high) && low < high;
    // Mode 2 writes the limits into the record itself, while mode 3 uses the separate range
    // object. With unusable limits the record keeps its earlier lowerLimit and upperLimit.
    if (mode == 2 && valid) {
        record.lowerLimit = low;
        record.upperLimit = high;
    }
    if (mode == 3 && valid) {
        record.range->values[0] = low;
        record.range->values[1] = high;
    } else {
        // An inverted pair, low end above high end, holds no value. It replaces whatever range an
        // earlier mode 3 call left.
        record.range->values[0] = 1e200;
        record.range->values[1] = -1e200;
    }
    return &record;
}

GraphAxisAttributes* Graph::SetAxisScale(int axis, int scale, int invert) {
    if (axis < 0 || axis > 3) return nullptr;
    GraphAxisAttributes& record = attributes->axes[static_cast<size_t>(axis)];
    record.scale = static_cast<uint8_t>(scale);
    record.flags = static_cast<uint8_t>(invert ? record.flags | 0x08 : record.flags & ~0x08);
    return &record;
}

void Graph::ClearGrids() {
    if (IsMultiple()) {
        ForEachLeaf([](Graph* leaf, void*) { leaf->ClearGrids(); }, nullptr);
        return;
    }
    for (GraphAxisAttributes& axis : attributes->axes) axis.SetGrid(0);
    attributes->gridLinePattern = 1;
    attributes->gridLineWidth = 1;
}

// A multiple graph passes the mode to its leaves and changes nothing of its own. On a leaf, 'A'
// puts the series on one axis; other modes leave the first on the base axis and move the rest to
// the next. For an XY graph with four series and base 0, series 0 is untouched, 1 goes to axis 0,
// and 2 and 3 go to axis 1.
void Graph::SetScaleAssignment(char mode) {
    if (IsMultiple()) {
        ForEachLeaf([](Graph* leaf, void* context) { leaf->SetScaleAssignment(*static_cast<char*>(context)); }, &mode);
        return;
    }
    const GraphTypePair& pair = attributes->Pair(0);
    int first = (pair.type & 0xF) == 1 ? 1 : 0;  // the X series of an XY graph stays where it is
    int base = (pair.flags & 0x800000) ? 2 : 0;
    if (first < seriesTotal) SetSeriesAxis(first, base);
    for (int n = first + 1; n < seriesTotal; ++n) SetSeriesAxis(n, mode == 'A' ? base : base + 1);
    uint16_t& scaleFlags = attributes->scaleFlags;
    scaleFlags = static_cast<uint16_t>(mode == 'X' ? scaleFlags | 0x20 : scaleFlags & ~0x20);
}

// Turns a graph-wide series number into a layer and a local one. With layers of 2 and 3 series, n
// = 3 is series 1 of the second layer. This relies on firstSeriesIndex being current, so
// IndexLayers must have run since the last change; a number past the last series does nothing.
void Graph::SetSeriesAxis(int n, int axis) {
    for (const auto& layer : layers) {
        if (n < layer->firstSeriesIndex + layer->SeriesCount()) {
            layer->SetSeriesAxis(n - layer->firstSeriesIndex, axis);
            return;
        }
    }
}

GraphLayer* Graph::InsertLayer(std::unique_ptr<GraphLayer> layer, uint32_t type, uint32_t flags, int position) {
    int count = LayerCount();
    // An oversized position means append, which is how AddDataLayers uses 32000.
    position = std::clamp(position, 0, count);
    // Pair 0 describes the graph as well as layer 0: a graph without layers
    // already has it, so the first layer takes it over.
    if (count == 0) attributes->SetType(type, flags, 0);
    else attributes->InsertPair(position, GraphTypePair{type, flags});
    layer->graph = this;
    // The raw pointer has to be taken before the move empties the unique_ptr; the graph owns the
    // layer from then on.
    GraphLayer* inserted = layer.get();
    layers.insert(layers.begin() + position, std::move(layer));
    IndexLayers();
    return inserted;
}

GraphLayer* Graph::AddLayer(uint32_t type, uint32_t flags, int position) {
    return InsertLayer(MakeLayerForType(this, type, 5), type, flags, position);
}

// Must run again whenever layers or their series change, because the starts are running sums.
// Layers with 2 and 3 series start at 0 and 2, and seriesTotal becomes 5.
void Graph::IndexLayers() {
    seriesTotal = 0;
    // Line and filled elements are numbered across the layers as series are,
    // by the counts each layer's last validation gave.
    int lineTotal = 0, fillTotal = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        layers[i]->index = static_cast<int>(i);
        layers[i]->firstSeriesIndex = seriesTotal;
        layers[i]->firstLine = lineTotal;
        layers[i]->firstFill = fillTotal;
        seriesTotal += layers[i]->SeriesCount();
        lineTotal += layers[i]->lineCount;
        fillTotal += layers[i]->fillCount;
    }
    thirdTotal = fillTotal;
    fourthTotal = lineTotal;
    attributes->elementTotal = static_cast<int16_t>(seriesTotal);
}

GraphLayer* Graph::GetLayer(int n) const {
    if (n < 0 || n >= LayerCount()) return nullptr;
    return layers[static_cast<size_t>(n)].get();
}

GrTextObject* Graph::AddText(const char* text, int boxed, int attached) {
    if (!text || !*text) return nullptr;
    auto* object = new GrTextObject(this);
    object->text.assign(text, text + std::strlen(text));
    // A title: centred above the frame, its font fitted at the next measure.
    object->positionCode = 3;
    object->justification = 2;
    object->autoSize = 1;
    object->boxed = static_cast<int16_t>(boxed ? 1 : 0);
    if (!attached) object->drawPassFlags |= 4;
    AddChild(object);
    return object;
}

void Graph::SetTextFontSize(GrTextObject* text, double points) {
    if (!text || IsNA(points) || !(points > 0.5 && points < 100)) return;
    GraphFont font = text->GetOwnFont() ? *text->GetOwnFont() : (text->GetFont() ? *text->GetFont() : GraphFont{});
    // Font heights are negative hundredths of a point here: 12 points gives -1200.
    font.height = -static_cast<int32_t>(points * 7200 / 72);
    text->SetOwnFont(font);
}

GraphLayer* Graph::AddDataLayers(uint32_t type, uint32_t flags, const std::vector<const double*>& columns,
                                 int32_t observations, const GraphSampleMask* sample) {
    const uint32_t specialKind = (type >> 20) & 0xFF;
    const uint32_t statisticalKind = (flags >> 16) & 0x3;
    const char* missingBuilder = nullptr;
    if (specialKind == 5) missingBuilder = "Box plots are not available yet";
    else if (statisticalKind == 2 || statisticalKind == 3) missingBuilder = "Distribution graphs are not available yet";
    // Seasonal graphs need the dates of a series: BuildSeasonalGraph makes them.
    else if ((specialKind == 0x30 || specialKind == 0x40) && flags == 0) missingBuilder = "Seasonal graphs are built from a dated series";
    if (missingBuilder) {
        SetErrorWithText(kErrorMessageInSubject, missingBuilder, "");
        return nullptr;
    }
    GraphLayer* layer = AddLayer(type, flags, 32000);
    if (!layer || ErrorPending()) return nullptr;
    if (sample) {
        layer->sample = *sample;
    } else {
        // Without a mask every observation is included; a negative count gives an empty mask.
        layer->sample.included.assign(static_cast<size_t>(std::max(observations, 0)), 1);
    }
    for (const double* column : columns) {
        if (!layer->AddSeries(column)) return nullptr;
    }
    // InsertLayer numbered the layers while this one had no series yet, so the totals are taken
    // again now that the columns are in.
    IndexLayers();
    // The type is fitted to the data once all of it is there.
    layer->Validate();
    return layer;
}
