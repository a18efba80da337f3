// The Graph object: the outermost object of a tree, with its attribute set.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "graph/device/graph_device.h"
#include "graph/draw_object.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"
#include "graph/graph_startup.h"

class GraphPane;
class nobject;
class vsample;

// The printer's page as a graph prints on it (device units of the printer).
struct GraphPrintPage {
    Rect printable{};         // inside the margins
    int32_t currentTop = 0;   // where the job's output stands; the graph's bottom afterwards
    int32_t pageLeft = 0;
    int fitToPage = 1;        // one graph per page, fitted by the print sizing settings
    int keepSides = 0;        // a graph that does not fit the page keeps the printable sides
    int throughBitmap = 0;
    int colour = 1;           // 0 monochrome
    // Print width and height when the page does not hold one graph alone
    // (0: the graph's own print size).
    int32_t width = 0;
    int32_t height = 0;
    // Starts a new page (currentTop then moves to the printable top), and
    // ends the page of a fitted graph; either may be null.
    void (*newPage)(void* context) = nullptr;
    void (*endPage)(void* context) = nullptr;
    void* context = nullptr;
};
class workfile;
struct ProcWord;

// What the template options of a type change ask for.
struct TemplateRequest {
    bool reset = false;
    std::string name;  // the template or graph named by T=, O= or E=
    char mode = 0;     // 'T', 'O' or 'E'
};

// Outer labels of observation groups, shown under the observation labels:
// label i covers the observations after the end of group i - 1 up to
// lastObservation[i].
struct ObsGrpLabel {
    std::vector<std::string> labels;
    std::vector<int> lastObservation;
    bool empty() const { return labels.empty(); }
    void clear() {
        labels.clear();
        lastObservation.clear();
    }
};

// A graph is both a workfile object (the view-object half, type code 4) and
// the root or a member of a tree of drawn objects (the GraphObject half).
class Graph : public viewObject, public GraphObject {
public:
    // A graph under `parent` (null for the outermost one) whose attributes are
    // a copy of the global defaults.
    explicit Graph(GraphObject* parent);
    // The same with pair 0 set to (type, flags) before the fixed entries are
    // made, so that flag bit 0x10 gives a multiple graph without them.
    Graph(uint32_t type, uint32_t flags, GraphObject* parent);
    ~Graph() override;

    // --- the workfile-object half -------------------------------------------------
    int GetTypeCode() const override { return kTypeGraph; }
    // A parentless clone laid out again; the caller owns it.
    viewObject* MakeFrozenCopy() override;
    // Graphs that are views of objects answer for themselves; a plain graph
    // is none, is never altered and has no source to detach.
    virtual int IsObjectView() const { return 0; }
    virtual void MarkAltered() {}
    virtual int IsAltered() const { return 0; }
    virtual int IsSeriesGraph() const { return 0; }

    // A table that belongs with the graph where a picture alone does not
    // show it: a forecast's evaluation, which a window reads off the graph
    // and a text front end prints beside the picture's path. The graph owns
    // it; copies and saved graphs do not carry it.
    void SetCompanionTable(std::unique_ptr<viewObject> table) { companion = std::move(table); }
    viewObject* CompanionTable() const { return companion.get(); }

    // --- the tree half ------------------------------------------------------------
    int GetKind() const override { return kGraphKind; }
    // 100 device units per point times the horizontal or vertical device
    // scale that MapToDevice set (0 before a device mapping).
    double GetDeviceUnitsPerPointX() const override { return 100 * horizontalScale; }
    double GetDeviceUnitsPerPointY() const override { return 100 * verticalScale; }
    void Rescale(int32_t resolution) override;
    int32_t GetScale() const override { return baseResolution; }
    bool IsMovable() const override;
    GraphObject* CloneInto(GraphObject* newParent) const override;

    // A single graph gets its eight fixed entries, a legend in entry 7; a
    // multiple graph (pair 0's flag word bit 0x10) none.
    void Init();
    int IsMultiple() const { return attributes->IsMultiple(); }
    GrAttributes* GetAttributes() const { return attributes; }
    uint64_t GetUserSetMask() const;

    // The attributes of `other` and clones of its children; the user-set
    // mask is cleared, since a copy starts with nothing pinned.
    void CopyFrom(const Graph& other);
    // Back to the state of a new graph, keeping the size factor.
    void Reset();

    // Building (the options, scale assignment and grids of a multiple
    // graph reach every leaf graph).
    uint32_t SetType(uint32_t type, uint32_t flags, int n);
    int IsType(uint32_t type, uint32_t flags, int n) const { return attributes->IsType(type, flags, n); }
    int SetOption(int code, int value);
    // Modes 0 automatic, 1 data minimum to maximum, 2 user limits low to
    // high, 3 automatic including low to high; an NA, equal or inverted pair
    // stores no limits and an empty include range.
    GraphAxisAttributes* SetAxisRange(int axis, int mode, double low, double high);
    GraphAxisAttributes* SetAxisScale(int axis, int scale, int invert);
    void ClearGrids();
    // 'A' all series on the base axis, 'X' on the opposite one with the
    // scales overlapping, any other letter on the opposite one.
    void SetScaleAssignment(char mode);
    void SetSeriesAxis(int n, int axis);
    // A layer inserted at `position` (limited to the layer count), the later
    // layers and their pairs moving up by one; the graph owns it.
    GraphLayer* InsertLayer(std::unique_ptr<GraphLayer> layer, uint32_t type, uint32_t flags, int position);
    GraphLayer* AddLayer(uint32_t type, uint32_t flags, int position);
    // Called after a layer fell back to a simpler type than it was given
    // (GraphLayer::Validate); graphs that keep their type elsewhere hear of it here.
    virtual void OnLayerTypeChanged() {}
    void IndexLayers();
    int LayerCount() const { return static_cast<int>(layers.size()); }
    GraphLayer* GetLayer(int n) const;
    int SeriesTotal() const { return seriesTotal; }
    // A free text under the graph, or null for an empty text.
    GrTextObject* AddText(const char* text, int boxed, int attached);
    // Font height of a text from a size in points above 0.5 and below 100;
    // other sizes change nothing.
    static void SetTextFontSize(GrTextObject* text, double points);
    // A line at `position` on `axis`, or a shaded band from low to high,
    // appended as a free child (a colour of -1 keeps the graph's default).
    DrawObj* AddLine(int axis, double position, int64_t colour, int pattern, double widthPoints);
    DrawObj* AddShade(int axis, double low, double high, int64_t colour);
    // Appends a layer of (type, flags) and loads one series per column of
    // `columns` (each `observations` values long) over `sample` (all
    // observations when null). Box plots, statistical layers and seasonal
    // graphs have no builder yet: error 831 names the kind. The layer, or
    // null with an error pending.
    GraphLayer* AddDataLayers(uint32_t type, uint32_t flags, const std::vector<const double*>& columns,
                              int32_t observations, const GraphSampleMask* sample);

    // Element styles (graph_elements.cpp). The setters reach series n of
    // the first layer and do nothing beyond its series count.
    void SetElementStyle(int n, uint32_t color, int pattern, double widthPoints, int symbol, int symbolSize);
    void SetElementPresetStyle(int n, int preset);
    void SetElementPresetFill(int n, int preset);
    void SetElementFillColor(int n, uint32_t color);
    // After building: renumbers the layers, gives each its default element
    // styles and sets the legend position by the graph's type.
    void PrepareLayers();
    // Binds every series entry, in layer order, to the next element record
    // (created as needed); the axes get their include-range blocks.
    void AssignElementRecords();
    // Record n of the set, or the first layer's first style when the set is shorter.
    GraphElementStyle* GetElement(int n);
    // How many element records come before the first layer's: none, since
    // every series of every layer, a mixed graph's bar series included,
    // has a record of its own in layer order.
    int GetElementOffset() const { return 0; }
    // Copies the groups of `mask` (0: 0x20FFFF) from `source`; on a multiple
    // graph each leaf in order takes the matching set of the source's chain
    // (the source's own set once the chain ends, after which the chain is
    // continued with copies of the global defaults).
    void ApplyAttributes(GrAttributes* source, uint32_t mask);
    // After reading: the sets chained behind the graph's own are paired
    // with the leaves in order, each cut to its leaf's series count, and
    // those beyond the last leaf (every one on a single graph) deleted. The
    // own set keeps its element styles, so that a reloaded graph is the
    // graph that was saved.
    void FitAttributeChains();
    // The set a view graph keeps with the object it shows (not owned, and
    // asked for each time, since the object may replace it); null for a
    // plain graph and for a view cut from its object.
    virtual GrAttributes* GetSourceAttributes() const { return nullptr; }
    // Cuts a view from its object (a frozen or copied view): its source set
    // is neither read nor written any more. Nothing on a plain graph.
    virtual void DetachSource() {}
    // At the outermost graph: its set copied without element names into the
    // source set, so that the settings outlive the window; the source, or
    // null for a member graph or a graph without one.
    virtual GrAttributes* StoreAttributesToSource();

    // Device scales, in device units per graph unit, that MapToDevice sets.
    double horizontalScale = 0;
    double verticalScale = 0;

    // --- records (graph_records.cpp) --------------------------------------------------
    // Record 79 with its attribute set (78), children and layers (80).
    void WriteRecord(workIOFile* file, RecordHeader* header) override;
    // The graph's record as a page member: built on the sink's file.
    int Write(diskBuffer* stream, void* context) override;
    // A graph from record 79 at the cursor, under `parent` (null for a page
    // member). It is returned even when an error stopped the reading, which
    // the caller then tests; nested records beyond a depth of 64 are refused.
    static Graph* ConstructFromRecord(GraphObject* parent, diskBuffer* cursor, int depth = 0);
    // One multiple graph (type 0, flag 0x10) of copies of the listed graphs
    // (graph/kinds/merged_graphs.cpp): a single member whole, a multiple
    // member by its member graphs (a scatter matrix or lower triangle whole),
    // each scaled by its graph's size factor. An object that is not a graph
    // sets error 73 and the graph built so far is returned; the caller owns it.
    static Graph* ConstructMerged(const std::vector<nobject*>& list);
    // The older layouts, each after the common part (legacy_records.cpp,
    // layout3_records.cpp): record 79 before 800550, records 46, 56 and 69,
    // and record 22. ConstructFromRecord picks them by the cursor's record
    // type and the file's version; the converted graph is written in the
    // current records.
    void ReadLegacyRecord(diskBuffer* cursor, int depth);
    void ReadLayout4Record(diskBuffer* cursor, int depth);
    void ReadLayout3Record(diskBuffer* cursor, int depth);
    // Moves an old legend child's font and settings into the attribute set
    // and deletes the child.
    void MoveOldLegend();
    // The set replaces the graph's own, which is deleted; owned from now on.
    void AdoptAttributes(GrAttributes* set);
    // Labels read from an old text-scale record become the graph's own.
    void TakeObsLabels(std::vector<std::string> labels);
    // While an old record is read: its layout kind (3, 4 or 6), 0 otherwise.
    int legacyLayout = 0;

    // --- axis borders (axis_borders.cpp) --------------------------------------------
    // Small graphs outside the frame showing the distribution of each series
    // along the axis it is drawn on, which the statistical graph layers
    // build. A border graph of element `index`, owned from now on, goes on
    // the element's axis (`axis`, 0 to 3): an earlier border there moves
    // outward under it, until LinkAxisBorders orders the stack by index.
    void AttachAxisBorder(Graph* border, int index, int axis);
    // Run at the start of each layout: a border graph sets itself up; an
    // owner whose borders await linking (index -2) collects its border
    // graphs from the axis slots and stacks each on the axis of its series.
    void LinkAxisBorders();
    // Size, place, style and axes of a border graph from its owner.
    void SetupAxisBorder();
    // The effective axes of the series and the use counts of the axes,
    // without building scale objects.
    void ResetAxisUse();
    // Brings the scales up to date with the series' requested axes as a
    // layout would, without measuring: the effective axis of every series,
    // the use counts of the axes, their ranges and ticks and the scale
    // objects that draw them (`mode` 1 from the layers' data; `element` -1
    // for every element or the one whose axis changed, which moves the
    // others' effective axes all the same). Nothing for a multiple graph,
    // whose members keep their own scales.
    virtual void RecomputeScales(int mode, int element);
    // The axis the series of element n is drawn on (6 for n < 0).
    int ElementAxis(int n);
    // The graph a border graph decorates (itself for any other graph).
    Graph* BorderOwner() const { return borderIndex >= 0 && scaleGraph ? scaleGraph : const_cast<Graph*>(this); }

    // --- multiple graphs (multiple_graphs.cpp) ------------------------------------
    // Leaf iteration in child order, members of members included, axis-border
    // graphs left out. The cursor is this thread's own, so a render thread
    // and the interface thread may iterate at once; the chain is threaded
    // through the graphs and rebuilt after a change of any child list.
    static Graph* FirstLeafGraph(Graph* graph);
    static Graph* NextLeafGraph();
    static Graph* LastLeafGraph(Graph* graph);
    // The same walk over a cursor of the caller's (null to start), so that
    // a walk may run inside another one on the same thread.
    static Graph* NextLeafGraphOf(Graph* graph, Graph** cursor);
    // Threads the leaves of `graph` after `tail` (the root when null; nothing
    // when the root already has a chain); the new tail.
    static Graph* BuildLeafChain(Graph* graph, Graph* tail);
    // Enters the measuring lock and measures the graph unless it is
    // measured; returns holding the lock, which LeaveGraphMeasureLock leaves.
    static void BeginMeasure(Graph* graph);
    // Right and bottom extent of the laid-out graph (with the outer margin
    // when asked), measured under the lock; position and measured flag stay.
    static void MeasureExtent(Graph* graph, int32_t* width, int32_t* height, int margin);
    // Member count, columns (below 1: suggested) and spacings in hundredths
    // of an inch for a grid; the inner-edges flag leaves the outer sides of
    // the outer members out of the overhangs.
    static int MeasureMultiple(Graph* graph, int* columns, int* horizontal, int* vertical, int innerEdges);
    // The suggested column count, also stored as the graph's columns.
    static int SuggestColumns(Graph* graph, int* memberCount);
    // Places the members in a grid of `columns` (below 1: suggested) with
    // the spacings in hundredths of an inch (below -999 taken as -1000);
    // the vertical spacing stored, 0 when nothing was done.
    static int Align(Graph* graph, int columns, int horizontal, int vertical);
    static void ArrangeGrid(Graph* graph, int columns);
    static void ArrangeMultiple(Graph* graph, int columns);
    // A square number of members share axes: only the first column keeps
    // its left scale and only the last row its bottom scale, and they touch.
    static void ArrangeScatterMatrix(Graph* graph, int minMax);
    // Rows of 1, 2, ... members below the diagonal; a count that is not a
    // triangular number falls back to the grid.
    static void ArrangeLowerTriangle(Graph* graph, int minMax, int horizontal, int vertical);
    Graph* GetNextLeaf() const { return nextLeaf; }
    // Stamps the outermost graph modified at `time` (0 now).
    void NotifyChanged(uint32_t time);
    // Observations of the first layer: its range length in PAD connect mode,
    // else its included count; 0 without layers.
    int GetObservationCount() override;
    // Clears the root's chain so that the next iteration rebuilds it.
    void ResetChainOfRoot();

    // --- layout and device mapping (graph_layout.cpp) ------------------------------
    void Measure() override;
    // Measure with the rebuild of the axis titles skipped while `flag` is
    // non-zero (the window uses it while objects are moved with the keys).
    // The flag is this graph's own, so one graph's move never changes how
    // another graph is measured on the render thread.
    void MeasureWithoutTitles(int flag);
    // Rebuilds the axis titles of an XY graph (fixed entries 5 and 6) from
    // the element names: a single explicitly named element on a vertical
    // axis gives the left title, one on a horizontal axis the bottom title;
    // with the legend on and neither named, a single element on an axis
    // gives its title. Other graphs keep no axis titles.
    void BuildAxisTitles();
    // Rebuilds what the layout places from the element names on an ordinary
    // single graph: the axis titles (BuildAxisTitles) and the legend in
    // fixed entry 7 when the legend is shown and has entries (never for
    // high-low and error-bar graphs; one already there is kept), else an
    // empty entry. A member
    // takes the shared-legend bit from its parent; with it set only the
    // parent's last member keeps a legend.
    void BuildTitlesAndLegend();
    // Whether the legend of this member is shared and drawn by another member.
    bool DrawsSharedLegendElsewhere() const;
    void MapToDevice() override;
    // Scales that fit the root's extent, with its margin, into the device rectangle.
    void FitToDevice();
    // Lays the graph out on a measuring context without drawing.
    void UpdateLayout();
    double GetSizeFactor();
    double GetWidthInches();
    double GetHeightInches();
    int32_t GetSizeCentipoints() { return static_cast<int32_t>(std::lround(GetWidthInches() * 7200)); }
    int32_t GetHeightCentipoints() { return static_cast<int32_t>(std::lround(GetHeightInches() * 7200)); }
    // Side n (0 left, 1 right, 2 bottom, 3 top) is drawn by the frame code.
    int GetFrameSide(int side) const;
    // The indent between the frame and the data in device units (graph
    // units with `unscaled`): 0.05 inch per step of the indent code, at the
    // size factor; X from the horizontal code, Y from the vertical one.
    int32_t GetIndentX(int unscaled);
    int32_t GetIndentY(int unscaled);
    // The range the layers share: the first layer's own range when every
    // layer has its frequency or one of them is undated, else a range of
    // the graph's own (owned) over their dates, or the display sample's
    // span, at the finest frequency among them (weekly with any other
    // frequency gives daily of seven days). Nothing on a multiple graph.
    void ComputeCommonSample();
    // Null before the first layout, for a multiple graph, and for a graph
    // whose first layer has no dated range.
    const vsample* GetCommonSample() const { return commonSample.get(); }
    int OwnsCommonSample() const { return commonSampleOwned; }
    // Drops an owned common sample (a layer's new sample makes it stale).
    void ReleaseCommonSample();
    // The optional range that restricts the graph's observations; null by default.
    const vsample* GetDisplaySample() const { return displaySample.get(); }
    void SetDisplaySample(std::shared_ptr<const vsample> range) { displaySample = std::move(range); }
    // Moves the members so that their extent starts 0.1 inch in; the new height.
    int32_t NormalizeMemberPositions();
    int CountLeafGraphs();
    // The drawing device of the tree, owned by the root (made on first use).
    GraphDevice* GetDevice();
    // Whether the graph is drawn in colour: its device is not monochrome
    // and the colour bit (0x10) of its attribute flags is set.
    bool DrawsInColour();

    // --- drawing, printing and cost (graph_drawing.cpp) ---------------------------
    void Draw() override;
    void DrawBackground();
    void DrawContents();
    void DrawLayers();
    void DrawFrame();
    void DrawGridLine(int32_t x, int32_t y);
    // Observations times series over the leaves' layers; with `full` the
    // fixed costs of graphs and layers that decide background rendering.
    long EstimateDrawingCost(int full);
    // The device draws a window: neither printing nor a file.
    int IsOnScreen();
    // Both vertical axes (left and right) or both horizontal ones are in use.
    int HasDualScales() const;
    // No dual scales, or a mixed graph (0x1000: its first series a bar, area
    // or spike, the others lines).
    int IsSingleScale() const;
    // A multiple graph whose every leaf is a box plot (0 for a single graph).
    int AllMembersBoxPlots();
    // The graph is a box plot, or any leaf of it is.
    int AnyBoxPlot();
    // Whether the first layer holds a value (a box with observations for box plots).
    int FirstLayerHasData();
    // The series total (own-style and attribute-styled element totals) of
    // a single graph, the largest over the leaves of a multiple one; a graph
    // of special kind 2 answers its first layer's element count.
    int GetMaxSeriesTotal();
    int GetMaxThirdTotal();
    int GetMaxFourthTotal();
    int ThirdTotal() const { return thirdTotal; }
    int FourthTotal() const { return fourthTotal; }
    int MaxElementsPerObservation() const;
    // Slots of bars along the category axis and the gaps between groups.
    void ComputeBarLayout(int* slotCount, int* observationCount, double* slotWidth, double* gapWidth,
                          int* sideIndent, GraphLayer* layer);
    // Prints the graph onto one PDF page at `dpi`, its size the graph's
    // extent; 1 when written, else 0 with an error pending.
    int PrintToPdf(const char* path, int dpi);
    // Prints the graph onto a printer's context: fitted to the printable
    // rectangle by the print sizing settings when the page holds one graph,
    // else at its print size where the job's output stands, on a new page
    // when it does not fit below. Through an off-screen image of the
    // printer's resolution when asked and the plain cost is at most
    // kBitmapPrintCost (directly when the image cannot be made). The graph
    // is left not measured, so a window lays it out again.
    int PrintToDevice(platform::DeviceContext* printer, GraphPrintPage* page);
    static constexpr long kBitmapPrintCost = 100000;
    // The window whose background render of the graph's outermost graph
    // runs now, else null.
    GraphPane* GetRenderJob();
    // The extent with its outer margin in inches, measured once no window
    // renders the graph (asked again every 100 ms until then).
    double GetWidthInchesWhenIdle();
    double GetHeightInchesWhenIdle();
    // The client rectangle of the outermost graph's window; zeros without one.
    Rect GetWindowRect();
    // Screen pixels of the extent times `factor`; the width at most 32767.
    int GetScaledPrintHeight(double factor);
    int GetScaledPrintWidth(double factor);
    // The size on the print job's page in its units: -1 outside a job; the
    // width within the printable width, the height in the extent's proportion.
    int GetPrintWidth() const override;
    int GetPrintHeight() const override;
    // Prints the graph through the print manager (graph_print.cpp): inside
    // a running job (a spool's) as a picture at the job's place and member
    // scale, on a new page when it does not fit below; otherwise in a job
    // of its own, one page written to the PDF file the printer text names
    // (the graph's name in lower case with ".pdf" when it names none),
    // flag bit 1 for landscape. Error 46 when the job cannot start.
    void Print(const char* printerText, int flags) override;
    // A picture of the graph, width x height pixels at dpi, row by row,
    // each pixel 0x00RRGGBB, rendered on this thread. False (the pixels
    // untouched) for a picture under 4 pixels a side.
    bool DrawPicture(int width, int height, int dpi, std::vector<uint32_t>* pixels);
    int IsRotated() const { return (attributes->Pair(0).flags & 0x800000) != 0; }

    // --- export (graph/export/) ------------------------------------------------------
    // The default export size in inches: the graph's measured extent scaled
    // down, proportions kept, to at most 7.5 inches wide and 9.5 high; 1.
    int GetPageFitSize(double* widthInches, double* heightInches);
    // Each draws this graph onto the file (or the clipboard) and returns 1,
    // or 0 with the current error set (1717 for a file that cannot be
    // written). A width or height that is not positive means the page-fit
    // size. Stretches above 1 widen (scaleX) or heighten (scaleY) the
    // layout to fill an exact size. The graph's own device is lent for
    // the call and left as it was.
    int WriteEncapsulatedPostScript(const char* fileName, int colour, int landscape, int boundingBox,
                                    double widthInches, double heightInches, double scaleX, double scaleY);
    int WriteEnhancedMetafile(const char* fileName, int colour, int toClipboard, double widthInches,
                              double heightInches, double scaleX, double scaleY);
    // The width is brought to at most 7.5 inches by default, the height in
    // proportion; error 1536 when a coordinate does not fit 16 bits.
    int WriteWindowsMetafile(const char* fileName, int colour, int toClipboard, double widthInches,
                             double heightInches);
    // format 3 BMP, 4 GIF, 5 JPEG, 6 PNG; dpi.w by dpi.h pixels (truncated);
    // error 1536 when the image is too large to hold.
    int WriteBitmapImage(const char* path, int format, int useColour, double widthInches, double heightInches,
                         int dpi);
    // The copy command of a graph window: the metafile copy dialog (unless
    // switched off), then a copy of the graph onto the clipboard.
    void CopyAsMetafile();
    // The interactive save: the save dialog, then the writer of its type.
    void SaveAsDialog();

    // --- object commands (graph/commands/graph_procedures.cpp) -----------------------
    const ObjectClassInfo* GetClassInfo() const override;
    int GetViewMenuIndex() const override { return 21; }
    int GetProcMenuIndex() const override;
    // Code 0 is the graph itself; other codes have no view.
    viewObject* MakeView(int viewCode, int flag) override;
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    // Runs the procedure of the code on this graph and returns the graph,
    // or the base operation's result for codes without a procedure.
    viewObject* ExecuteProc(int* code, const OptionList& options, const vstring& arguments);
    // The Proc-menu actions of a graph window (command number minus 1210):
    // 0 and 1 the options sheet, 2 the alignment of a multiple graph's
    // members, 3 and 6 a line or shade added through its dialog (3 first
    // clears the window's selection), 4 the options sheet at its templates,
    // 5 a text added through its dialog, 7 the editor of the window's
    // selection (the options sheet without one), 8 the save dialog, 9 the
    // sort of the selected graph (or this one). The dialogs stand over the
    // window of the outermost graph; a view of an object refuses 3, 5, 6
    // and 9 with a message, since its rebuild would drop what they add.
    // Answers 1 when a dialog changed the graph, else 0; numbers above 9
    // are answered as they came.
    int RunMenuAction(int action);
    // The text of "Add text": a free text in the graph's text style,
    // selected in the window and written in its dialog; removed again when
    // the dialog ends without a text. 1 when one was added.
    int AddTextInteractive();
    void ExecuteSaveProc(const vstring& arguments, const OptionList& options);
    void ExecuteMetafileProc(const vstring& arguments, const OptionList& options);
    void ExecutePostScriptProc(const vstring& arguments, const OptionList& options);

    // OPTION, SCALE and DATELABEL (graph_option_procs.cpp). Each reads its
    // words in order and stops at the first error (831, 839 or 846 naming
    // the word); what earlier words set stays, and the graph is still marked
    // changed. A multiple graph applies them to every leaf.
    void ExecuteOptionProc(const vstring& arguments, const OptionList& options);
    // The one-letter options of OPTION: D, X, A (scale assignment), 0, L, N
    // (axis scales), H, V (grids), B, I, K (options 0, 1, 2), Z (zero lines).
    void ApplyLetterOptions(const OptionList& options);
    void SetFrameSizeFromText(const vstring& width, const vstring& height);
    // ALL, NONE, LABELED, or the letters L, R, T and B anywhere in the text.
    void SetFrameAxesFromText(const vstring& text);
    void SetArgumentOption(int code, const ProcWord& word);
    // Without an axis letter (L, R, B, T) as first option: the left, right and bottom axes.
    void ExecuteScaleProc(const vstring& arguments, const OptionList& options);
    static void ParseAxisOptions(GraphAxisAttributes* axis, const vstring& text, Graph* graph);
    void ExecuteDateLabelProc(const vstring& arguments, const OptionList& options);
    double GetFrameLineWidthPoints() const;

    // ADDTEXT, SHADE and DRAW, DRAWDEFAULT and TEXTDEFAULT (graph_text_procs.cpp).
    void ExecuteAddTextProc(const vstring& arguments, const OptionList& options);
    // A new free text (position code 4) in the graph's text style, drawn in
    // the pass of texts; not yet a child of the graph.
    GrTextObject* NewFreeText();
    // Free texts with position code 0 left, 1 right, 2 below, 3 above, 4 free.
    void RemoveTextsAtPosition(int positionCode);
    int HasTextAtPosition(int positionCode);
    // A line or band on every leaf; positions a leaf does not have are
    // skipped without a word, positions that do not evaluate end it.
    void ExecuteDrawProc(const vstring& arguments, const OptionList& options);
    void ExecuteDrawDefaultProc(const vstring& arguments);
    void ExecuteTextDefaultProc(const vstring& arguments);
    // Every line and band (texts) of the graph, or of each member, takes the
    // model's settings, or with null its graph's defaults for new objects.
    void ApplyDrawDefaults(const DrawObj* model);
    void ApplyTextDefaults(const GrTextObject* model);

    // SETELEM, SETBPELEM, LEGEND, NAME, BPLABEL, TYPE and the type-change
    // keywords (graph_element_procs.cpp).
    void ExecuteSetElemProc(const vstring& arguments, const OptionList& options);
    void ExecuteSetBPElemProc(const vstring& arguments, const OptionList& options);
    void ExecuteLegendProc(const vstring& arguments, const OptionList& options);
    void ExecuteNameProc(const vstring& arguments, const OptionList& options);
    void ExecuteBPLabelProc(const vstring& arguments, const OptionList& options);
    void ExecuteTypeProc(const vstring& arguments, const OptionList& options);
    // A type-change keyword (its code minus 200) on every leaf, then the
    // template options and the scale arrangement of the options.
    void ChangeType(int code, const OptionList& options);
    // RESET and T=, O=, E= of a type change or TEMPLATE.
    static TemplateRequest ReadTemplateOptions(const OptionList& options);
    // Templates (graph_templates.cpp). RESET gives every set of the graph
    // and its leaves the global defaults' groups of the member mask; T=, O=
    // and E= name a template applied with modes 1, 0 and 2.
    void ApplyTemplateOptions(const OptionList& options);
    // TEMPLATE: options T (mode 1), E (mode 2, winning over T), B and W.
    int ExecuteTemplateProc(const vstring& name, const OptionList& options);
    // Mode 0 attributes, 1 also the template graph's lines, shades and
    // attached texts, 2 attributes and then the new defaults applied to the
    // graph's own lines, shades and texts. 1 when applied; 0 with nothing
    // changed and no error for a name that is no template, or this graph's
    // own; an empty name opens the options dialog at its templates page
    // when a typed command may (else error 80) and gives 0.
    int ApplyTemplate(const std::string& name, int mode, int refresh, int bold, int wide);
    void ApplyTemplateAttributes(Graph* templateGraph, const GrAttributes& templateAttributes, int mode, int bold,
                                 int wide);
    // Replaces the free objects that are not unattached texts by copies of
    // the template's; the unattached texts (and a multiple graph's members)
    // stay, after the copies.
    void CopyTemplateObjects(const Graph& templateGraph);
    // The options sheet over the graph, opened at the page of the request
    // code (over the command window without an owner); 1 when it ended with
    // OK, else 0 (not available yet without the window kit).
    int ShowOptionsDialog(int page);
    int ShowOptionsDialog(TBaseWindow* owner, int requestCode);
    // The legend text of element n (nothing beyond the series total).
    void SetElementName(int n, const char* text);

    // SORT, SETOBSLABEL and ALIGN (graph_sort_procs.cpp).
    void ExecuteSortProc(const OptionList& options);
    // Error 1808 for a graph of several data layers, 1809 for one of more
    // than 500 observations without labels of its own; 1 when sortable.
    int CheckSortable();
    // The sort command of a graph window: the checks, the sort order dialog,
    // then the sort. 1 when sorted; 0 on Cancel or with the error pending
    // (not available yet without the window kit).
    int SortInteractive();
    void ExecuteSetObsLabelProc(const vstring& arguments, const OptionList& options);
    void ExecuteAlignProc(const OptionList& options);

    // --- observation labels and seasonal graphs (observation_labels.cpp, kinds/) -----
    // One text per observation of the first layer's range; null for none.
    // Bit 0x04 of the scale flags marks labels that are not the graph's own.
    const std::vector<std::string>* GetObsLabels() const { return obsLabels.get(); }
    // The label of observation `index` of a layer's range: its own label
    // (identifiers of the page), else its date in the graph's date format,
    // else its number from 1.
    std::string DateLabelOf(const GraphLayer& layer, int index) const;
    int HasOwnObsLabels() const;
    // A new array of empty labels, one per observation of the first layer's range.
    void AllocObsLabels(int width);
    // Labels of the first layer's range: its page identifiers where the
    // layer keeps them, else its dates (in the date format of DATELABEL
    // FORMAT when one is set), else numbers. A graph of one layer over an
    // undated range, or over several cross-sections, whose sample has gaps
    // is first re-based: each included observation keeps a position and
    // each run of excluded ones becomes one gap.
    void BuildObsLabels();
    // For graphs built from a page whose observations are named by
    // identifiers: the layers over the count observations from firstObs
    // keep the identifiers' texts and the graph is labelled by them.
    // Nothing on other pages, or for layers of another length.
    void UpdateObsLabels(const workfile* page, int firstObs, int count);
    void RebuildObsLabels();
    void ObsLabelsFromTimeScale();
    // Rebuilt when missing or not the graph's own; then blanks with `clear`,
    // else the dates in the chosen date format when one is set.
    void ResetObsLabels(int clear);
    void ClearObsLabels();
    // Labels of the graph's own, one per observation of the first layer's range.
    void SetObsLabels(std::vector<std::string> labels);
    void SetObsGroupLabels(ObsGrpLabel labels) { obsGroupLabels = std::move(labels); }
    const ObsGrpLabel& GetObsGroupLabels() const { return obsGroupLabels; }
    // Reorders the observations of the layers stably by the first keyCount
    // keys (-1 the labels, else a data element), NA values last either way;
    // labels are built first when the graph has none of its own, and the
    // graph connects its points. With the labels as first key a graph
    // without labels of its own is left as it is.
    void SortObservations(const int keys[3], const int descending[3], int keyCount);
    // A seasonal graph of a series, or of a group's first member, over the
    // dated range: type kSeasonalSplitType or kSeasonalStackedType. The
    // layer, or null with error 75, 1119 or 1124.
    GraphLayer* BuildSeasonalGraph(uint32_t type, uint32_t flags, nobject* data, const vsample& range, int offset);

    double sizeFactor = -1.0;
    int32_t columns = -1;
    int32_t horizontalSpacing = -1;
    int32_t verticalSpacing = -1;
    int32_t columnStep = 1;
    int measured = 0;
    int skipTitleRebuild = 0;
    int tightMargins = 0;
    int clipToFrame = 0;
    // Zoom +/- of the graph's window: 1 draws the graph at its own size
    // (its frame in inches at the screen's resolution) whatever the window's
    // size, 0 fits it to the window.
    int zoomed = 0;
    int borderIndex = -1;
    // Frame rectangles in device units; the outer one grown by the frame line
    // on each drawn side.
    Rect frameRect{};
    Rect outerFrameRect{};
    int32_t frameLineDeviceWidth = 1;
    int32_t axisLineDeviceWidth = 1;
    // Kept by the record, NA (stored as 1e-37) until set.
    float storedValues[2] = {1e-37f, 1e-37f};
    // The frequency code of the range of all layers (6 undated).
    int commonFrequency = 6;

private:
    // A graph that owns `adopted` as its attributes from the start, for a
    // reader that builds the whole set and the children itself (no copy of
    // the defaults, no fixed entries or legend).
    Graph(GrAttributes* adopted, GraphObject* parent);
    void RebaseOnGaps(GraphLayer* layer);
    void ForEachLeaf(void (*apply)(Graph*, void*), void* context);
    // `fixedEntries` false leaves a single graph without its fixed entries
    // and legend, for a reader that makes its children itself.
    void InitTree(uint32_t type, uint32_t flags, bool fixedEntries = true);

    GrAttributes* attributes;  // owned
    Graph* nextLeaf = nullptr;  // a multiple graph's first leaf, a leaf's next one
    std::unique_ptr<GraphDevice> ownedDevice;  // the root's
    std::vector<std::unique_ptr<GraphLayer>> layers;
    std::unique_ptr<std::vector<std::string>> obsLabels;
    std::unique_ptr<viewObject> companion;
    ObsGrpLabel obsGroupLabels;
    std::shared_ptr<const vsample> commonSample;
    int commonSampleOwned = 0;
    std::shared_ptr<const vsample> displaySample;
    int seriesTotal = 0;
    int thirdTotal = 0;   // the layers' own-style element counts
    int fourthTotal = 0;  // their attribute-styled element counts
    int32_t baseResolution = 72;
};

// Leaves the graph measuring lock that Graph::BeginMeasure entered.
void LeaveGraphMeasureLock();
// The column count of a grid for n members whose widest width/height ratio
// is r, with rows breaking at multiples of `step` (1 or less: anywhere).
int SuggestColumnsFor(int n, double r, int step);
// Columns c moved to suit rows of `step` members (n members in all).
int FitColumnsToStep(int c, int n, int step);
// Frame codes and the sides they draw (left, top, right, bottom); code 0
// takes its sides from the axes in use, all four false is code 16.
int FrameSidesToCode(bool left, bool top, bool right, bool bottom);
void FrameCodeToSides(int code, bool* left, bool* top, bool* right, bool* bottom);
// The frequency of a range holding observations of frequencies a and b
// (codes: 0 annual, 1 quarterly, 2 monthly, 3 weekly, 4 and 5 daily of five
// and seven days, 6 undated, 7 semiannual); weekly with any other gives daily
// of seven days.
int CombineFrequencies(int a, int b);
// (R + G + B) / 3 of a colour 0x00BBGGRR.
int ColorToGrayLevel(uint32_t colour);
// Each channel v becomes v + fraction x (255 - v), truncated.
uint32_t LightenColor(uint32_t colour, double fraction);
// Lowers `count` one at a time while needed < available + count and count
// is above the threshold; whether needed >= available + count at the end.
bool ShrinkToFit(int* count, int needed, int available, double threshold);
