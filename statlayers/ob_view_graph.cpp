// View graphs of series, groups and matrices: the view words, the rebuild
// under the view-graph lock, and the graph view commands.
#include "statlayers/ob_view_graph.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "command/command_processor.h"
#include "command/option_lists.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/objects/vmatrix.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "graph/pane/graph_pane.h"
#include "statlayers/graph_view_spec.h"
#include "statlayers/view_graph_builders.h"
#include "matrix/objects/matrix_window.h"
#include "numerics/kernels/kernel_functions.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr uint32_t kDefaultViewType = 15;
constexpr uint32_t kLineType = 0x10;
// The graph view and the new default graph, as every object's view table numbers them.
constexpr int kGraphViewCode = kMatrixViewGraph;
constexpr int kNewGraphViewCode = kMatrixViewObjectGraph;

workfile* CurrentPage() { return ActivePageOf(GetCurrentWorkfile()); }

// Structure codes are kept modulo this, as the attribute field holds them.
constexpr int kStructureModulus = 64000;

int StructureCodeOf(const Graph* graph) {
    long code = graph->SeriesTotal() + 100L * graph->LayerCount();
    for (int n = 0; n < graph->GetChildCount(); ++n)
        if (const Graph* member = GraphObject::CastToGraph(const_cast<GraphObject*>(graph->GetChild(n))))
            code += StructureCodeOf(member);
    return static_cast<int>(code % kStructureModulus);
}

}  // namespace

int PanelDisplayFromWord(const std::string& text, int* band) {
    std::string word;
    for (char c : text) word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const struct {
        const char* word;
        int mode, band;
    } kWords[] = {{"STACK", 0, 0},  {"I", 1, 0},       {"INDIVIDUAL", 1, 0}, {"C", 2, 0},      {"COMBINE", 2, 0},
                  {"MEAN", 3, 0},   {"MEAN1SD", 3, 1}, {"MEAN2SD", 3, 2},    {"MEAN3SD", 3, 3}, {"MEDIAN", 4, 0},
                  {"MED25", 4, 1},  {"MED10", 4, 2},   {"MED05", 4, 3},      {"MED025", 4, 4}, {"MED005", 4, 5},
                  {"MEDMXMN", 4, 6}};
    for (const auto& entry : kWords)
        if (word == entry.word) {
            if (band) *band = entry.band;
            return entry.mode;
        }
    return -1;
}

std::recursive_mutex& ViewGraphLock() {
    static std::recursive_mutex lock;
    return lock;
}

ObViewGraph::ObViewGraph(nobject* object, uint32_t type, uint32_t flags, int panelMode, int panelBand)
    : Graph(nullptr), object_(object), type_(type), flags_(flags), panelMode_(panelMode), panelBand_(panelBand) {
    if (object_)
        if (GrAttributes* set = object_->GetAttributes(1); set && set->factorOptions) factors_ = *set->factorOptions;
    StoreViewInObject();
}

ObViewGraph::~ObViewGraph() { WaitForGraphRender(this); }

int ObViewGraph::IsSeriesGraph() const { return object_ && !ViewIsMatrix(); }

int ObViewGraph::StructureCode() const { return StructureCodeOf(this); }

int ObViewGraph::ViewSeriesCount() const { return object_ ? DescribeGraphViewSubject(object_).seriesCount : 0; }

bool ViewIsMatrixObject(nobject* object) {
    const int code = object ? object->GetTypeCode() : 0;
    return object && code != kTypeSeries && code != kTypeLink && code != kTypeGroup;
}

bool ObViewGraph::ViewIsMatrix() const { return ViewIsMatrixObject(object_); }

int ObViewGraph::ViewPageFrequency() const {
    workfile* page = CurrentPage();
    return page ? page->GetFrequency() : 6;
}

bool ObViewGraph::ViewHasIdentifierStructure() const {
    workfile* page = CurrentPage();
    return page && page->structure && page->structure->HasIdentifiers() && !page->IsPanel();
}

bool ObViewGraph::ViewIsPanelPage() const {
    workfile* page = CurrentPage();
    return page && page->IsPanel();
}

long ObViewGraph::ViewSampleCount() const {
    if (ViewIsMatrix()) return -1;
    workfile* page = CurrentPage();
    return page && page->pageSample ? page->pageSample->included : -1;
}

bool ObViewGraph::ViewFactorIsSeries(const std::string& name) {
    series_list probe(1);
    probe.AddItems(name.c_str(), false, true, kItemExpressions, false, nullptr);
    return !ErrorPending() && probe.Count() > 0;
}

void ObViewGraph::StoreViewInObject() {
    if (!object_) return;
    GrAttributes* set = object_->GetAttributes(1);
    if (!set) return;
    set->SetType(type_, flags_, 0);
    set->viewArrangement = static_cast<uint16_t>(panelMode_ | panelBand_ << 4 | 0x100);
    set->factorOptions = factors_.FactorCount() > 0 ? std::make_unique<ByCreateOpt>(factors_) : nullptr;
}

GrAttributes* ObViewGraph::GetSourceAttributes() const { return object_ ? object_->GetAttributes(1) : nullptr; }

GrAttributes* ObViewGraph::StoreAttributesToSource() {
    GrAttributes* set = Graph::StoreAttributesToSource();
    // The stored layer list stays (a copy of values leaves it); the view's
    // own words are written back over the copied type.
    if (set && set != GetAttributes()) StoreViewInObject();
    return set;
}

Graph* ObViewGraph::BuildGraph() {
    ViewBuildRequest request;
    request.object = object_;
    request.type = type_;
    request.flags = flags_;
    request.panelMode = panelMode_;
    request.panelBand = panelBand_;
    request.attributes = object_ ? object_->GetAttributes(1) : nullptr;
    request.factors = &factors_;
    return BuildViewGraph(request);
}

int ObViewGraph::BuildFromObject() {
    if (ErrorPending() || !object_) return 0;
    // The render reads the graph: stop it first, then change the graph
    // under the lock so that a rebuild never meets another one midway.
    WaitForGraphRender(this);
    std::lock_guard<std::recursive_mutex> lock(ViewGraphLock());
    std::unique_ptr<Graph> built(BuildGraph());
    if (!built || ErrorPending()) return 0;
    CopyFrom(*built);
    GrAttributes* set = GetAttributes();
    const int structure = StructureCode();
    if (GrAttributes* source = object_->GetAttributes(1)) {
        KeepStoredEdits(*source, structure);
        set->statLayers = source->statLayers ? source->statLayers->Clone() : nullptr;
        set->categoryMethod = source->categoryMethod;
        set->categoryTolerance = source->categoryTolerance;
        set->viewArrangement = source->viewArrangement;
    }
    set->viewOptions = static_cast<uint16_t>(structure);
    measured = 0;
    ResetChainOfRoot();
    // The object keeps what was built, so that the next rebuild starts from
    // it and a reopened workfile shows the view as it was left.
    StoreAttributesToSource();
    NotifyChanged(0);
    return 1;
}

void ObViewGraph::KeepStoredEdits(const GrAttributes& stored, int structure) {
    // A set that no view stored yet holds no edits (its structure code is 0).
    if (stored.viewOptions == 0 || &stored == GetAttributes()) return;
    GrAttributes* set = GetAttributes();
    // Frame, axes and labels, the legend's place and look, the defaults of
    // new objects, indents and box-plot settings come back; whether the
    // legend shows is the builder's choice for the view's shape.
    uint32_t mask = 0x1 | 0x8 | 0x10 | 0x100 | 0x800 | 0x1000;
    if (stored.viewOptions == structure && !IsMultiple()) {
        // The same series in the same layers: their styles come back too.
        mask |= 0x2 | 0x4;
    } else {
        // Another shape: limits and per-series axes of the old one would
        // misplace the new series.
        mask |= 0x2000000;
    }
    const uint8_t shown = set->legendFlags & 0x01;
    set->CopySelected(stored, mask);
    set->legendFlags = static_cast<uint8_t>((set->legendFlags & ~0x01u) | shown);
    // A new type shows its series its own way (lines or symbols); the
    // colours and widths stay.
    if ((mask & 0x2) && restyle_)
        for (int n = 0; n < LayerCount(); ++n) GetLayer(n)->AssignElementStyles();
    restyle_ = false;
}

int ObViewGraph::Refresh() {
    const int before = GetAttributes()->viewOptions;
    // The edits made on the view since it was built are kept through the rebuild.
    StoreAttributesToSource();
    if (!BuildFromObject()) return 0;
    return GetAttributes()->viewOptions != before ? 2 : 1;
}

bool ObViewGraph::Rebuild() {
    if (ErrorPending() || !object_) return false;
    const GrAttributes* live = GetAttributes();
    restyle_ = live->Pair(0).type != type_ || live->Pair(0).flags != flags_;
    type_ = live->Pair(0).type;
    flags_ = live->Pair(0).flags;
    panelMode_ = live->viewArrangement & 0xF;
    panelBand_ = (live->viewArrangement >> 4) & 0xF;
    // What the other pages changed on the live set goes with the object
    // first, so that the rebuild keeps it.
    StoreAttributesToSource();
    if (GrAttributes* source = object_->GetAttributes(1)) {
        source->statLayers = live->statLayers ? live->statLayers->Clone() : nullptr;
        source->categoryMethod = live->categoryMethod;
        source->categoryTolerance = live->categoryTolerance;
    }
    StoreViewInObject();
    return BuildFromObject() != 0;
}

bool ObViewGraph::RebuildWithAttributes(const GrAttributes& set) {
    if (!object_) return false;
    WaitForGraphRender(this);
    std::lock_guard<std::recursive_mutex> lock(ViewGraphLock());
    GrAttributes* source = object_->GetAttributes(1);
    if (source) set.CopyTo(1, source);
    restyle_ = set.Pair(0).type != type_ || set.Pair(0).flags != flags_;
    type_ = set.Pair(0).type;
    flags_ = set.Pair(0).flags;
    panelMode_ = set.viewArrangement & 0xF;
    panelBand_ = (set.viewArrangement >> 4) & 0xF;
    if (set.factorOptions) factors_ = *set.factorOptions;
    return BuildFromObject() != 0;
}

Graph* CreateObjectViewGraph(nobject* object, uint32_t type, uint32_t flags, const OptionList& options) {
    if (ErrorPending() || !object) return nullptr;
    const bool defaultView = type == kDefaultViewType && flags == 0;
    GrAttributes* set = DescribeGraphViewSubject(object).attributes;
    if (defaultView) {
        // The default view shows the type the object's attributes keep, or
        // lines; an empty sample shows nothing and says nothing.
        const GraphTypePair kept = set ? set->Pair(0) : GraphTypePair{};
        type = kept.type != 0 && kept.type != kDefaultViewType ? kept.type : kLineType;
        flags = kept.type != 0 && kept.type != kDefaultViewType ? kept.flags : 0;
        workfile* page = CurrentPage();
        if (!ViewIsMatrixObject(object) && page && page->pageSample && page->pageSample->included == 0) {
            SetError(kErrorSilent);
            return nullptr;
        }
    }
    int band = 0;
    int mode = 0;
    const std::string panelWord = GetOptionValueInList("PANEL", options.items, options.count).c_str();
    if (!panelWord.empty()) {
        mode = PanelDisplayFromWord(panelWord, &band);
        if (mode < 0) mode = band = 0;
    }
    // A view of a chosen type starts from the defaults; the default view
    // shows the object's graph as its last view left it.
    if (!defaultView && set) set->viewOptions = 0;
    auto graph = std::make_unique<ObViewGraph>(object, type, flags, mode, band);
    graph->BuildFromObject();
    if (ErrorPending() && defaultView) {
        // A default view that cannot be drawn as it was kept is a line graph.
        ClearError();
        graph = std::make_unique<ObViewGraph>(object, kLineType, 0, mode, band);
        graph->BuildFromObject();
    }
    if (ErrorPending()) return nullptr;
    // The scale letters of the options.
    for (const char* letter : {"D", "X", "A", "N"})
        if (IsOptionInList(letter, options.items, options.count)) {
            for (Graph* leaf = Graph::FirstLeafGraph(graph.get()); leaf; leaf = Graph::NextLeafGraph())
                leaf->SetScaleAssignment(letter[0]);
        }
    graph->GetAttributes()->viewArrangement = static_cast<uint16_t>(mode | band << 4 | 0x100);
    if (graph->IsMultiple()) Graph::ArrangeMultiple(graph.get(), -1);
    // A default view asks for its options where a dialog may be shown;
    // anything but OK leaves no graph and says nothing more.
    if (defaultView && CanShowDialog() && graph->ShowOptionsDialog(nullptr, -1) != 1) {
        if (!ErrorPending()) SetError(kErrorSilent);
        return nullptr;
    }
    return graph.release();
}

viewObject* CreateGraphViewFromCommand(nobject* object, int* viewCode, const OptionList& options,
                                       const vstring& arguments) {
    // The default graph of the object.
    if (*viewCode == kGraphViewCode || *viewCode == kNewGraphViewCode) {
        Graph* graph = CreateObjectViewGraph(object, kDefaultViewType, 0, options);
        *viewCode = graph ? kGraphViewCode : 0;
        return graph;
    }
    const uint64_t words = ParseGraphViewSpec(*viewCode, options, arguments, object);
    if (words == 0 || ErrorPending()) {
        *viewCode = 0;
        return nullptr;
    }
    // A box plot's options keep the definition of its quartiles (Q=), by
    // which every rebuild of the view computes them.
    if ((ViewTypeWord(words) & 0xF00000) == 0x500000)
        if (GrAttributes* set = DescribeGraphViewSubject(object).attributes) {
            QuantileMethodSpec method;
            const vstring value = GetOptionValueInList("Q", options.items, options.count);
            if (!value.IsEmpty()) method.Parse(value.c_str());
            set->creationOptions = std::make_unique<BoxPlotOptions>(BoxPlotOptions{static_cast<uint8_t>(method.choice), 1});
        }
    Graph* graph = CreateObjectViewGraph(object, ViewTypeWord(words), ViewFlagWord(words), options);
    if (!graph || ErrorPending()) {
        delete graph;
        *viewCode = 0;
        return nullptr;
    }
    GrAttributes* set = graph->GetAttributes();
    set->SetType(set->Pair(0).type, set->Pair(0).flags | (ViewFlagWord(words) & 0x400000u), 0);
    *viewCode = kGraphViewCode;
    return graph;
}
