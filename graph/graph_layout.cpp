// Layout of graphs: frame sizes, the size factor of members, measuring, extents, device mapping and the common frequency.
#include <algorithm>
#include <cmath>

#include "core/text/current_error.h"
#include "data/samples/vsample.h"
#include "output/spool/print_manager.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/axes/scale_objects.h"
#include "graph/graph_units.h"
#include "graph/pane/graph_pane.h"

namespace {

// Sides (left, top, right, bottom) of frame codes 1 to 16.
constexpr bool kFrameSides[17][4] = {
    {false, false, false, false},  // 0: from the axes, resolved by the caller
    {true, true, true, true},     {true, false, false, false},  {false, false, false, true},
    {false, false, true, false},  {false, true, false, false},  {true, false, false, true},
    {false, false, true, true},   {false, true, true, false},   {true, true, false, false},
    {true, false, true, false},   {false, true, false, true},   {true, false, true, true},
    {false, true, true, true},    {true, true, true, false},    {true, true, false, true},
    {false, false, false, false},
};

// Turns a frequency code into a precedence, with the higher rank winning in CombineFrequencies.
// Codes are not in rank order: 5 ranks highest with 7 and 6 lowest with 0, a rank that codes
// outside 0 to 7 share.
int FrequencyRank(int code) {
    static constexpr int kRanks[] = {1, 3, 4, 5, 6, 7, 0, 2};
    return code >= 0 && code < 8 ? kRanks[code] : 0;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t Nearest(double value) { return static_cast<int32_t>(std::lround(value)); }

// The device width of a pen of `points`: 100 graph units per point at the
// graph's scale, at least 1.
int32_t PenDeviceWidth(double points, double scale) { return std::max<int32_t>(1, Nearest(points * 100 * scale)); }

// Both ways of qualifying need a low nibble of 0: either one of the listed kinds, or the value 5
// in bits 20 to 27. The inch sizes use this to decide whether a frame may shrink to its number of
// bars.
bool IsBarLike(uint32_t type) {
    const uint32_t kind = type & 0xF0;
    return (type & 0xF) == 0 && (kind == 0x20 || kind == 0x40 || kind == 0x50 || kind == 0x60 || kind == 0x80 ||
                                  ((type >> 20) & 0xFF) == 5);
}

// Rows and columns of the pies of k observations.
void PieGrid(int k, int* rows, int* columns) {
    // Starts from the integer square root and rounds the columns up, so that r * c covers k.
    // Callers pass at least 1; k = 0 would give zero columns, by which the height calculation
    // divides.
    int r = std::max(1, static_cast<int>(std::floor(std::sqrt(static_cast<double>(k)))));
    int c = (k + r - 1) / r;
    if (k != r * c && c > 1 && k % (c - 1) == 0) {
        r = k / (c - 1);
        c = c - 1;
    }
    // One more column is taken when that fills the grid exactly: k = 10 starts as 3 by 4 with two
    // empty cells and becomes 2 by 5. k = 7 divides by neither neighbour and stays 2 by 4.
    if (k != r * c && k % (c + 1) == 0) {
        r = std::max(1, k / (c + 1));
        c = c + 1;
    }
    *rows = r;
    *columns = c;
}

}  // namespace

// The search starts at 1 because row 0 has no sides either, but code 0 means that the axes decide.
// A frame without sides therefore comes back as 16.
int FrameSidesToCode(bool left, bool top, bool right, bool bottom) {
    for (int code = 1; code <= 16; ++code) {
        const bool* sides = kFrameSides[code];
        if (sides[0] == left && sides[1] == top && sides[2] == right && sides[3] == bottom) return code;
    }
    return 16;
}

void FrameCodeToSides(int code, bool* left, bool* top, bool* right, bool* bottom) {
    // A code out of range is read as 16, no sides. Code 0 also gives no sides here, so
    // GetFrameSide handles it before calling.
    const bool* sides = kFrameSides[code >= 0 && code <= 16 ? code : 16];
    *left = sides[0];
    *top = sides[1];
    *right = sides[2];
    *bottom = sides[3];
}

int CombineFrequencies(int a, int b) {
    // Frequency 3 mixed with another one gives 5 whatever the ranks say: 3 with 2 would otherwise
    // stay 3, as rank 5 beats rank 4. Two 3s stay 3.
    if (a == 3 && b != 3) return 5;
    if (b == 3 && a != 3) return 5;
    // On equal ranks the first argument is kept.
    return FrequencyRank(b) > FrequencyRank(a) ? b : a;
}

// The side argument follows the axis numbering (0 left, 1 right, 2 bottom, other values top), not
// the left, top, right, bottom order of the frame table.
int Graph::GetFrameSide(int side) const {
    const int code = attributes->frameCode;
    bool left, top, right, bottom;
    if (code == 0) {
        const auto used = [&](int axis) { return attributes->axes[static_cast<size_t>(axis)].useCount > 0; };
        left = used(0);
        right = used(1);
        bottom = used(2);
        top = used(3);
        // With code 0, a type whose low nibble is 0 gets at least one horizontal or vertical side
        // beyond the used axes: a used vertical axis brings the bottom side with it, and with no
        // vertical axis in use the left side is drawn.
        if ((attributes->Pair(0).type & 0xF) == 0) {
            if (left || right) bottom = true;
            else left = true;
        }
    } else {
        FrameCodeToSides(code, &left, &top, &right, &bottom);
    }
    switch (side) {
    case 0: return left;
    case 1: return right;
    case 2: return bottom;
    default: return top;
    }
}

// A nonzero argument gives the indent in graph units, zero gives device units at the current
// horizontal scale. The device result is thus valid only for the scale in force: Measure sets a
// provisional one and MapToDevice the final one.
int32_t Graph::GetIndentX(int unscaled) {
    const double scale = unscaled ? 1 : horizontalScale;
    return static_cast<int32_t>(std::trunc(GetSizeFactor() * GetScale() * attributes->horizontalIndent * 5 * scale));
}

int32_t Graph::GetIndentY(int unscaled) {
    const double scale = unscaled ? 1 : verticalScale;
    return static_cast<int32_t>(std::trunc(GetSizeFactor() * GetScale() * attributes->verticalIndent * 5 * scale));
}

// Only the first layer is consulted. With bit 0x01 of connectMode the excluded observations count
// too: a mask of 10 entries with 3 excluded gives 10, otherwise 7.
int Graph::GetObservationCount() {
    if (layers.empty()) return 0;
    const GraphSampleMask& sample = layers.front()->sample;
    if (attributes->connectMode & 0x01) return static_cast<int>(sample.included.size());
    return sample.IncludedCount();
}

// The factor shared by all members is cached in the root, where a value of 0 or less means not yet
// computed. Measure and Relayout reset it to -1, so a change in the number of leaf graphs takes
// effect at the next measure.
double Graph::GetSizeFactor() {
    Graph* root = GetRootGraph();
    if (!root || !(root->attributes->attributeFlags & 0x0004) || borderIndex >= 0) return 1;
    if (root->sizeFactor <= 0) {
        int n = root->CountLeafGraphs();
        if (n < 2) {
            root->sizeFactor = 1;
        } else {
            // Above three graphs the count is replaced by its integer square root, roughly the
            // graphs along one side of a grid. Two graphs give 0.8, three 0.75, four count as two
            // and give 0.8 again, and 64 count as 8 and reach the lower limit of 0.5.
            if (n > 3) n = static_cast<int>(std::floor(std::sqrt(static_cast<double>(n))));
            root->sizeFactor = std::max(0.5, 0.9 - 0.05 * n);
        }
    }
    const double cached = root->sizeFactor;
    if ((attributes->Pair(0).type & 0xF) != 3 || layers.empty()) return cached;
    const int k = layers.front()->sample.IncludedCount();
    if (k <= 4) return cached;
    // The enlargement for many pies depends on this graph's own sample, so it is added to the
    // result and not stored in the shared cache. With a cached 1, nine observations give (3 - 1) *
    // 0.25 + 1 = 1.5; the sum is capped at 2.
    return std::min(2.0, (std::sqrt(static_cast<double>(k)) - 1) * 0.25 + cached);
}

// Frame sizes are stored in hundredths of an inch. A graph with a borderIndex of 0 or more takes
// its stored size as it is, without the size factor or the adjustments for pies and bars.
double Graph::GetHeightInches() {
    if (borderIndex >= 0) return attributes->frameHeight * 0.01;
    double b = attributes->frameHeight * 0.01;
    const uint32_t type = attributes->Pair(0).type;
    if ((attributes->attributeFlags & 0x0002) && !layers.empty()) {
        if ((type & 0xF) == 3) {
            int rows, columns;
            PieGrid(std::max(1, GetObservationCount()), &rows, &columns);
            // Height follows the shape of the pie grid: equal rows and columns keep the full
            // height, while 2 rows by 3 columns give (4/3 + 1) / 3, about 0.78 of it.
            return GetSizeFactor() * (2.0 * rows / columns + 1) * b / 3;
        }
        // Rotated bars stack along the height, so the height is what shrinks here; GetWidthInches
        // does the same for bars that are not rotated.
        if (IsRotated() && IsBarLike(type)) {
            double g = GetObservationCount();
            const uint32_t kind = type & 0xF0;
            // For these two kinds, unless a 0x3000 bit is set, each observation takes one place
            // per series, so the count is multiplied by the first layer's series.
            if ((kind == 0x20 || kind == 0x40) && !(type & 0x3000)) g *= layers.front()->SeriesCount();
            if ((attributes->scaleFlags & 0x02) && g > 2) g -= 0.4;
            // Each place takes 0.15 of the frame width. Four places at a width of 4 inches ask for
            // 2.4, which becomes 2.5 with the added 0.1 if the stored height is 3. The result is
            // at least 0.2 inches, and no places leave the height alone.
            if (g > 0) b = std::max(0.2, std::min(b, 0.15 * g * attributes->frameWidth * 0.01) + 0.1);
        }
    }
    return GetSizeFactor() * b;
}

double Graph::GetWidthInches() {
    if (borderIndex >= 0) return attributes->frameWidth * 0.01;
    const double b = attributes->frameWidth * 0.01;
    const uint32_t type = attributes->Pair(0).type;
    const double factor = GetSizeFactor();
    if ((attributes->attributeFlags & 0x0002) && !layers.empty()) {
        if ((type & 0xF) == 3) {
            int rows, columns;
            PieGrid(std::max(1, GetObservationCount()), &rows, &columns);
            // Makes the cells of the pie grid square. The size factor is already contained in the
            // height, so it must not be applied again.
            return GetHeightInches() * columns / rows;
        }
        // This combination of type bits gives a square frame, whatever width is stored.
        if ((type & 0xF) == 1 && (type & 0x20000)) return GetHeightInches();
        if (!IsRotated() && IsBarLike(type)) {
            double g = GetObservationCount();
            const uint32_t kind = type & 0xF0;
            if ((kind == 0x20 || kind == 0x40) && !(type & 0x3000)) g *= layers.front()->SeriesCount();
            if ((attributes->scaleFlags & 0x02) && g > 2) g -= 0.4;
            // Each place takes 0.2 of the frame height: 5 places at 3 inches give 3.1. That width
            // is used only when it is below the stored one, and 0.2 inches is the minimum;
            // otherwise the cases below decide.
            const double l = 0.2 * g * attributes->frameHeight * 0.01 + 0.1;
            if (std::min(l, b) <= 0.2) return factor * 0.2;
            if (l < b) return factor * l;
        }
        if (((type >> 20) & 0xFF) == 0x30) return 2 * GetHeightInches();
    }
    return factor * b;
}

// One device serves the whole tree. It is created on first use and owned by the root, so the
// returned pointer is not to be deleted and lives no longer than the root keeps it.
GraphDevice* Graph::GetDevice() {
    Graph* root = GetRootGraph();
    if (!root) root = this;
    if (!root->ownedDevice) root->ownedDevice = std::make_unique<GraphDevice>();
    return root->ownedDevice.get();
}

// The owned flag is 1 only for a sample that ComputeCommonSample built itself; it stays 0 while
// the first layer's dateRange is shared.
void Graph::ReleaseCommonSample() {
    commonSample.reset();
    commonSampleOwned = 0;
}

// Builds one range covering the display sample and the layers when their frequencies can be
// combined; otherwise it falls back to the first layer that has a sample. A multiple graph is left
// untouched.
void Graph::ComputeCommonSample() {
    if (IsMultiple()) return;
    ReleaseCommonSample();
    // The combined frequency and the first and last dates of the ranges met.
    bool started = false, furtherMet = false, combined = false;
    int combinedFrequency = kFrequencyUndated;
    DateValue firstDate, lastDate;
    // Extends the first and last dates met so far. A range whose last lies before its first is
    // empty and must not move them.
    const auto widen = [&](const vsample& range) {
        if (range.last < range.first) return;
        const DateValue start = range.GetPeriodStart(range.first), end = range.GetPeriodDate(range.last, true);
        if (firstDate.IsMissing() || start.IsBefore(firstDate)) firstDate = start;
        if (lastDate.IsMissing() || end.IsAfter(lastDate)) lastDate = end;
    };
    // A display sample counts as the first range, so the first layer with a sample is then already
    // a further one to combine with.
    if (displaySample) {
        combinedFrequency = displaySample->frequency;
        widen(*displaySample);
        started = true;
    }
    const GraphLayer* firstWithSample = nullptr;
    for (const auto& layer : layers) {
        if (layer->sample.included.empty()) continue;
        if (!firstWithSample) firstWithSample = layer.get();
        const int layerFrequency = layer->frequency;
        if (!started) {
            combinedFrequency = layerFrequency;
            if (layer->dateRange) widen(*layer->dateRange);
            started = true;
            continue;
        }
        // Whether to combine is settled once, at the second range met. If either of the two is
        // undated, nothing is combined, even when later layers are dated.
        if (!furtherMet) {
            furtherMet = true;
            combined = layerFrequency != kFrequencyUndated && combinedFrequency != kFrequencyUndated;
        }
        if (combined) {
            combinedFrequency = CombineFrequencies(combinedFrequency, layerFrequency);
            if (layer->dateRange) widen(*layer->dateRange);
        }
    }
    commonFrequency = firstWithSample ? firstWithSample->frequency : kFrequencyUndated;
    if (combined && !firstDate.IsMissing()) {
        // A display sample supplies the range itself, converted to the combined frequency; the
        // collected dates then serve only to show that some range was not empty.
        commonSample = displaySample ? std::make_shared<vsample>(combinedFrequency, *displaySample)
                                     : std::make_shared<vsample>(combinedFrequency, firstDate, lastDate);
        commonSampleOwned = 1;
        commonFrequency = combinedFrequency;
    } else if (firstWithSample) {
        commonSample = firstWithSample->dateRange;
    }
}

void Graph::MeasureWithoutTitles(int flag) {
    // The old value is restored so that nested calls keep the outer setting. Measure returns early
    // for a graph that is already measured, so the flag matters only when a measure is due.
    const int previous = skipTitleRebuild;
    skipTitleRebuild = flag;
    Measure();
    skipTitleRebuild = previous;
}

// Walks the parent's children from the end, so the first graph found is the last member, and false
// is returned for that one alone. It reads this graph's copy of bit 0x02, which
// BuildTitlesAndLegend refreshes from the parent first.
bool Graph::DrawsSharedLegendElsewhere() const {
    const Graph* parentGraph = GetParentGraph();
    if (!parentGraph || !(attributes->legendFlags & 0x02)) return false;
    for (int n = parentGraph->GetChildCount(); n-- > 0;)
        if (const Graph* member = CastToGraph(parentGraph->GetChild(n))) return member != this;
    return false;
}

void Graph::BuildTitlesAndLegend() {
    // Titles and legend live in fixed slots of the child list, so a graph that does not have these
    // slots yet is skipped.
    if (IsMultiple() || GetChildCount() < kFixedChildCount) return;
    const Graph* parentGraph = GetParentGraph();
    const bool shared = parentGraph && (parentGraph->attributes->legendFlags & 0x02);
    attributes->legendFlags = static_cast<uint8_t>((attributes->legendFlags & ~0x02) | (shared ? 0x02 : 0));
    BuildAxisTitles();
    const uint32_t type = attributes->Pair(0).type;
    const uint32_t kind = type & 0xF0;
    // High-low and error-bar graphs have no legend; with a shared legend
    // only the last member of the parent shows it.
    bool wanted = (attributes->legendFlags & 0x01) && !DrawsSharedLegendElsewhere() &&
                  !((type & 0xF) == 0 && (kind == kLayerHighLow || kind == kLayerErrorBar));
    int hasLines = 0;
    wanted = wanted && !CollectLegendEntries(this, &hasLines).empty();
    // A legend that stays is kept as the object it is: its settings live in
    // the attributes and its measure is made anew, and a window may hold it
    // as its selected object.
    GraphObject*& entry = children[static_cast<size_t>(kLegendEntry)];
    // The entry is a reference into the child list, so clearing it also empties the slot. Leaving
    // the deleted pointer there would break the loop in Measure that visits the children.
    if (entry && (!wanted || entry->GetKind() != kLegendKind)) {
        delete entry;
        entry = nullptr;
    }
    if (wanted && !entry) entry = new Legend(this);
}

void Graph::BuildAxisTitles() {
    if (IsMultiple() || GetChildCount() < kFixedChildCount || (attributes->Pair(0).type & 0xF) != 1) return;
    // Both titles are dropped and made anew at each call, so a title whose reason has gone, such
    // as a second series on the same axis, does not linger.
    for (int entry : {kBottomAxisTitleEntry, kLeftAxisTitleEntry}) {
        delete children[static_cast<size_t>(entry)];
        children[static_cast<size_t>(entry)] = nullptr;
    }
    if ((attributes->Pair(0).type & 0xF) != 1) return;
    // Counts of the shown, named elements by group (V: a vertical axis, H
    // a horizontal one), explicit names and names not excluded apart, with
    // the first index of each.
    struct Count {
        int count = 0;
        int first = -1;
        void Add(int n) {
            if (count++ == 0) first = n;
        }
    } namedV, namedH, plainV, plainH;
    int shown = 0;
    for (const auto& layer : layers) shown = std::max(shown, layer->firstSeriesIndex + layer->SeriesCount());
    for (int n = 0; n < attributes->ElementCount(); ++n) {
        GraphElementStyle* element = attributes->GetElement(n, 0);
        // The mark is cleared before the tests below, so elements that are no longer shown lose it
        // too.
        element->nameState &= static_cast<uint8_t>(~kNameTitleUsed);
        if (n >= shown || element->name.empty()) continue;
        const bool vertical = element->effectiveAxis < 2;
        // The two tallies are independent: an element with an explicit name that is not excluded
        // enters both.
        if (element->nameState & kNameExplicit) (vertical ? namedV : namedH).Add(n);
        if (!(element->nameState & kNameExcludedFromTitles)) (vertical ? plainV : plainH).Add(n);
    }
    // Makes the title from the element's name, marks that name as used and hands the object to the
    // graph's child slot.
    const auto place = [&](int entry, int element, int16_t positionCode) {
        GraphElementStyle* style = attributes->GetElement(element, 0);
        auto* title = new GrTextObject(this);
        title->text.assign(style->name.begin(), style->name.end());
        title->positionCode = positionCode;
        title->justification = 2;
        title->attached = 1;
        title->textColor = attributes->legendTextColor;
        title->SetOwnFont(attributes->legendFont);
        style->nameState |= kNameTitleUsed;
        SetChild(entry, title);
    };
    // An explicit name becomes a title only when it is the sole one in its direction; two on
    // vertical axes give no title there from this rule.
    const bool explicitV = namedV.count == 1, explicitH = namedH.count == 1;
    if (explicitV) place(kLeftAxisTitleEntry, namedV.first, 0);
    if (explicitH) place(kBottomAxisTitleEntry, namedH.first, 2);
    // Names that are not explicit serve as titles only with the legend switched on, when no
    // explicit title was placed in either direction and this graph is not leaving a shared legend
    // to another member.
    if (!(attributes->legendFlags & 0x01) || explicitV || explicitH || DrawsSharedLegendElsewhere()) return;
    // The three-series grouping draws two series against the bottom axis.
    const int horizontalWanted = attributes->Pair(0).type == 0x10000001u ? 2 : 1;
    if (plainV.count == 1) place(kLeftAxisTitleEntry, plainV.first, 0);
    if (plainH.count == horizontalWanted) place(kBottomAxisTitleEntry, plainH.first, 2);
}

// Runs from the root down: own scales and size, axes, titles, children, and at the root the final
// mapping to the device. The measured flag is set last, so while the children are measured they
// see an unmeasured parent and measure themselves again. A pending error leaves the graph
// unmeasured.
void Graph::Measure() {
    if (ErrorPending()) return;
    Graph* parentGraph = GetParentGraph();
    if (parentGraph && !parentGraph->measured) measured = 0;
    // The leaf chain is rebuilt at the root even when the layout itself is still valid, so this
    // comes before the early return.
    if (!parent) BuildLeafChain(this, nullptr);
    if (measured) return;
    clipToFrame = 0;
    sizeFactor = -1;
    ComputeCommonSample();
    IndexLayers();
    AssignElementRecords();
    GraphDevice* device = GetDevice();
    LinkAxisBorders();
    if (parentGraph) {
        horizontalScale = parentGraph->horizontalScale;
        verticalScale = parentGraph->verticalScale;
        frameLineDeviceWidth = parentGraph->frameLineDeviceWidth;
        axisLineDeviceWidth = parentGraph->axisLineDeviceWidth;
    } else {
        int g = std::max(1, CountLeafGraphs());
        // Rounds the square root up: 4 graphs give 2, while 5 and 9 both give 3. The root's
        // provisional scale shrinks by that number, and members copy it.
        if (g > 3) g = static_cast<int>(std::floor(std::sqrt(g - 1.0))) + 1;
        double s = (device->kind == kDeviceWmf ? 400.0 : 200.0) / (g * 9360.0);
        // Snapped to the bottom axis's label font; a font too small for
        // one step (a height below 1 / s units, as only a damaged record
        // holds) keeps the base scale, which a zero scale would not be.
        const double v = std::abs(static_cast<double>(attributes->axes[2].labelFont.height));
        // Makes the label font a whole number of device units high. With one graph and a base of
        // 200 / 9360, a height of 1000 would be 21.37 units; the scale becomes 0.021 and the
        // height exactly 21.
        if (v > 0 && std::floor(v * s) >= 1) s = std::floor(v * s) / v;
        horizontalScale = verticalScale = s;
        frameLineDeviceWidth = axisLineDeviceWidth = 1;
    }
    // The graph's own font is the one its children's measures start from.
    SelectDeviceFont(0);
    if (!IsMultiple()) {
        // The clamp comes first because the height and width that follow are derived from the
        // stored frame size.
        attributes->ClampFrameSize();
        height = GetHeightCentipoints();
        width = GetSizeCentipoints();
        frameRect = Rect{0, 0, Nearest(width * horizontalScale), Nearest(height * verticalScale)};
        const double c = GetLineWidthPoints(attributes->frameLineWidth);
        // Thick lines are thinned: 3 points give 1.5 for the frame and 0.8 for the axes. Thin
        // ones, up to 0.75 and 0.36 points, keep their width.
        frameLineDeviceWidth = PenDeviceWidth(std::min(c, c / 3 + 0.5), horizontalScale);
        axisLineDeviceWidth = PenDeviceWidth(std::min(c, c / 6 + 0.3), horizontalScale);
    }
    // The scales are chosen before the axis objects measure their labels.
    if (!IsMultiple()) SetupAxes(this);
    // Must precede the loop over the children, which measures the titles and legend just created.
    if (!IsMultiple() && !skipTitleRebuild && borderIndex < 0) BuildTitlesAndLegend();
    for (GraphObject* child : children)
        if (child) child->Measure();
    // Needs the members' sizes, so it follows their measuring.
    if (IsMultiple()) NormalizeMemberPositions();
    if (!parent) {
        // The other objects of a multiple graph are measured a second time, now that the members
        // have moved and the graph's own width and height are known.
        if (IsMultiple())
            for (GraphObject* child : children)
                if (child && child->GetKind() != kGraphKind) child->Measure();
        MapToDevice();
    }
    measured = 1;
}

// Gives the box around an object and its children in its parent's coordinates. At the root it also
// changes state: the position is reset and then shifted so that the box, margins included, starts
// at 0. The right and bottom values returned there are thus the total width and height.
void GraphObject::GetExtent(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, int excludeLegends,
                            int addMargins) {
    Graph* rootGraph = parent ? nullptr : CastToGraph(this);
    if (rootGraph) {
        x = y = 0;
        // Called outside Measure, this leaves the root due for a new layout; within Measure the
        // flag is set again at the end.
        rootGraph->measured = 0;
    }
    *right = x + width;
    *bottom = y + height;
    // The starting values lose against those of real children, so without children the box is the
    // object's own.
    int32_t minLeft = 1000000, minTop = 1000000, maxRight = 0, maxBottom = 0;
    for (GraphObject* child : children) {
        // Legends are left out only among the direct children, since the recursion passes 0 for
        // the exclusion.
        if (!child || (excludeLegends && child->GetKind() == kLegendKind)) continue;
        int32_t l, t, r, b;
        child->GetExtent(&l, &t, &r, &b, 0, 1);
        minLeft = std::min(minLeft, l);
        minTop = std::min(minTop, t);
        maxRight = std::max(maxRight, r);
        maxBottom = std::max(maxBottom, b);
    }
    *right = std::max(*right, x + maxRight);
    *bottom = std::max(*bottom, y + maxBottom);
    *left = x < -minLeft ? x + minLeft : x;
    *top = y < -minTop ? y + minTop : y;
    if (!rootGraph) return;
    Graph* firstLeaf = Graph::FirstLeafGraph(rootGraph);
    if (!firstLeaf) return;
    int32_t m = 0;
    if (addMargins) {
        // The sum is taken in 64 bits because the weighted sizes could exceed 32. A single graph
        // of 28800 by 21600 units gives 252000, and the factor 0.04 applied to a tenth of that
        // makes a margin of 1008 units on each side.
        const int64_t q = 3 * (static_cast<int64_t>(firstLeaf->width) + firstLeaf->height) +
                          2 * (static_cast<int64_t>(*right) + *bottom);
        const GraphDevice* device = rootGraph->GetDevice();
        const bool window = !device->printing && device->kind == kDeviceWindow;
        if (window && rootGraph->tightMargins) {
            m = static_cast<int32_t>((q / 10) / 4 + 50);
        } else {
            double factor;
            if (!device->printing && (window || (rootGraph->GetAttributes()->attributeFlags & 0x0020))) factor = 0.04;
            else factor = rootGraph->IsMultiple() ? 0.055 : 0.07;
            m = std::max<int32_t>(50, static_cast<int32_t>(factor * static_cast<double>(q / 10)));
        }
    }
    // A child reaching out to the left moves the whole graph right by the same amount. With left
    // at -300 and right at 28800, x becomes 300 and right 29100, before the margins are added.
    if (*left < 0) {
        x -= *left;
        *right -= *left;
        *left = 0;
    }
    *right += 2 * m;
    x += m;
    if (*top < 0) {
        y -= *top;
        *bottom -= *top;
        *top = 0;
    }
    *bottom += 2 * m;
    y += m;
}

void GraphObject::MapToDevice() {
    for (GraphObject* child : children)
        if (child) child->MapToDevice();
}

void GraphObject::GetAbsolutePosition(int32_t* absoluteX, int32_t* absoluteY) const {
    *absoluteX = 0;
    *absoluteY = 0;
    // Positions are relative to the parent, so the sum up to the root gives coordinates in the
    // root's system.
    for (const GraphObject* object = this; object; object = object->parent) {
        *absoluteX += object->x;
        *absoluteY += object->y;
    }
}

namespace {

// The scales, in device units per graph unit, that the print settings ask a
// printed graph for; 0 and 0 for a graph fitted to its page.
void RequestedPrintScales(const GraphPrintSizing& sizing, double rx, double ry, double* hs, double* vs) {
    *hs = *vs = 0;
    // 7200 graph units to the inch is natural size, and a larger number makes the print smaller.
    // Mode 0 uses 9600, three quarters of natural size; mode 2 about 6000, or 120 percent; mode 3
    // with a fraction of 0.5 uses 14400. Mode 4 and a fraction not above 0 leave the scales at 0,
    // which means fitted.
    if (sizing.sizeSettingOn) {
        if (sizing.sizeMode == 4) return;
        double unitsPerInch = 7200;
        if (sizing.sizeMode == 3) {
            const double fraction = PrintManager::ScaleFromPercentText(sizing.percentText.c_str());
            if (!(fraction > 0)) return;
            unitsPerInch = 7200 / fraction;
        }
        if (sizing.sizeMode == 0) unitsPerInch *= 4.0 / 3;
        else if (sizing.sizeMode == 2) unitsPerInch *= 0.8333333;
        *hs = rx / unitsPerInch;
        *vs = ry / unitsPerInch;
    } else if (sizing.alternativeScale == 1 && sizing.alternativeFactor > 0) {
        *hs = rx * sizing.alternativeFactor / 7200;
        *vs = ry * sizing.alternativeFactor / 7200;
    }
}

}  // namespace

// Finds the largest scale at which the root's extent fits the device rectangle, limits it by the
// print settings, and centres the extent in the rectangle.
void Graph::FitToDevice() {
    GraphDevice* device = GetDevice();
    const double rx = device->GetLogPixelsX(), ry = device->GetLogPixelsY();
    int32_t left, top, w, h;
    GetExtent(&left, &top, &w, &h, 0, 1);
    Rect& box = device->frameRect;
    const double boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    // Nothing can be fitted into or from an empty area, so the scales from Measure remain, which
    // also avoids dividing by zero.
    if (w <= 0 || h <= 0 || boxWidth <= 0 || boxHeight <= 0) return;
    // Compares the shapes in real lengths, as the resolutions across and down may differ. At equal
    // resolution, 30000 by 20000 units in a 960 by 720 box is the wider shape: the width decides,
    // the scale is 0.032 and the height uses 640 of 720.
    if (static_cast<double>(w) / h > (boxWidth * ry) / (boxHeight * rx)) {
        horizontalScale = boxWidth / w;
        verticalScale = horizontalScale * ry / rx;
    } else {
        verticalScale = boxHeight / h;
        horizontalScale = verticalScale * rx / ry;
    }
    if (device->printing) {
        GraphPrintSizing& sizing = ThePrintManager().graphSizing;
        // A requested scale smaller than the fitted one wins; the page's
        // rectangle shrinks to the graph's size at it, centred.
        const int32_t topBefore = box.top, bottomBefore = box.bottom;
        double wantedX = 0, wantedY = 0;
        RequestedPrintScales(sizing, rx, ry, &wantedX, &wantedY);
        if (wantedX > 0 && wantedY > 0 && horizontalScale > wantedX && verticalScale > wantedY) {
            horizontalScale = wantedX;
            verticalScale = wantedY;
        }
        // Negative when the box is larger than the graph, so the box shrinks: a graph of 800 in a
        // box of 1000 gives -100 and moves each side in by 100. This also trims the spare room of
        // a graph that was merely fitted.
        const auto halfX = static_cast<int32_t>(std::trunc(w * horizontalScale - (box.right - box.left))) / 2;
        const auto halfY = static_cast<int32_t>(std::trunc(h * verticalScale - (box.bottom - box.top))) / 2;
        box.left -= halfX;
        box.right += halfX;
        box.top -= halfY;
        box.bottom += halfY;
        // Placement 1 keeps the centred box; 0 moves it to the old top and other values to the old
        // bottom, with its height unchanged.
        if (sizing.sizeSettingOn && sizing.verticalPlacement != 1) {
            const int32_t boxHeightNow = box.bottom - box.top;
            // Our printers' device origin is the paper's corner, not the
            // printable area's: the top is the printable top.
            if (sizing.verticalPlacement == 0) box.top = topBefore;
            else box.top = bottomBefore - boxHeightNow;
            box.bottom = box.top + boxHeightNow;
        }
        // Only a printed graph tells the job where it ended: windows lay
        // their graphs out on render threads, which must not write the
        // print manager's settings.
        if (!sizing.sizeSettingOn) sizing.bottomUsed = box.bottom;
    }
    // The extent's centre goes to the rectangle's centre.
    x += static_cast<int32_t>(((box.left + box.right) / horizontalScale - w) / 2);
    // The sum of the edges is twice the centre. With a box from 0 to 720, scale 0.032 and h =
    // 20000, this is (22500 - 20000) / 2 = 1250 units, added to the margin shift GetExtent made.
    y += static_cast<int32_t>(((box.top + box.bottom) / verticalScale - h) / 2);
}

// Replaces the provisional scales and rectangles of Measure with final ones. Members copy the
// parent's scales, so a parent must be mapped before its children.
void Graph::MapToDevice() {
    Graph* parentGraph = GetParentGraph();
    if (parentGraph) {
        horizontalScale = parentGraph->horizontalScale;
        verticalScale = parentGraph->verticalScale;
    } else {
        FitToDevice();
    }
    // The pens depend on the scale, which has just changed, so the widths found in Measure no
    // longer hold.
    const double c = GetLineWidthPoints(attributes->frameLineWidth);
    frameLineDeviceWidth = PenDeviceWidth(std::min(c, c / 3 + 0.5), horizontalScale);
    axisLineDeviceWidth = PenDeviceWidth(std::min(c, c / 6 + 0.3), horizontalScale);
    if (!IsMultiple()) {
        int32_t x0, y0;
        GetAbsolutePosition(&x0, &y0);
        // Each edge is rounded from its absolute position, not from a rounded width, so frames
        // that share an edge in graph units share it on the device too.
        frameRect = Rect{Nearest(x0 * horizontalScale), Nearest(y0 * verticalScale),
                         Nearest((static_cast<double>(x0) + width) * horizontalScale),
                         Nearest((static_cast<double>(y0) + height) * verticalScale)};
        outerFrameRect = frameRect;
        const int32_t pen = frameLineDeviceWidth;
        // The outer rectangle grows by the pen width only on sides where a frame line is drawn.
        if (GetFrameSide(0)) outerFrameRect.left -= pen;
        if (GetFrameSide(1)) outerFrameRect.right += pen;
        if (GetFrameSide(2)) outerFrameRect.bottom += pen;
        if (GetFrameSide(3)) outerFrameRect.top -= pen;
        MapAxesToFrame(this);
    }
    GraphObject::MapToDevice();
}

void Graph::UpdateLayout() {
    GraphDevice* device = GetDevice();
    if (device->GetDC()) {
        measured = 0;
        Measure();
        return;
    }
    // Without a device context a temporary one at 96 dots per inch stands in for measuring text.
    // It is destroyed when the function returns, so it must be detached first.
    auto measuring = platform::DeviceContext::CreateMeasuring(96);
    device->AttachDC(measuring.get());
    device->frameRect = Rect{0, 0, 100, 100};
    measured = 0;
    Measure();
    device->DetachDC();
}

// Moves the members together so that the leftmost and topmost edges lie at 720 units, and sizes
// the graph with the same room on the far sides. Members from -1000 to 5000 shift by 1720 and give
// a width of 7440. A repeated call moves nothing.
int32_t Graph::NormalizeMemberPositions() {
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxRight = INT32_MIN, maxBottom = INT32_MIN;
    bool any = false;
    for (GraphObject* child : children) {
        Graph* member = CastToGraph(child);
        if (!member) continue;
        any = true;
        minX = std::min(minX, member->x);
        minY = std::min(minY, member->y);
        maxRight = std::max(maxRight, member->x + member->width);
        maxBottom = std::max(maxBottom, member->y + member->height);
    }
    // Without members the extreme values were never replaced, so the size is left as it was.
    if (!any) return height;
    for (GraphObject* child : children) {
        Graph* member = CastToGraph(child);
        if (!member) continue;
        member->x += 720 - minX;
        member->y += 720 - minY;
    }
    width = maxRight - minX + 1440;
    height = maxBottom - minY + 1440;
    return height;
}

// Only marks the root as unmeasured; the work happens at the next Measure, where members follow
// because their parent is unmeasured.
void GraphObject::Relayout() {
    GraphObject* object = this;
    while (object->parent) object = object->parent;
    if (Graph* root = CastToGraph(object)) {
        root->sizeFactor = -1;
        // A window's render may be reading the layout that is about to go.
        StopRendersForRelayout(root);
        root->measured = 0;
    }
}

// The time is recorded at the root, so a change in a member counts for the whole graph.
void Graph::NotifyChanged(uint32_t time) {
    Graph* root = GetRootGraph();
    (root ? root : this)->SetModificationTime(time);
}
