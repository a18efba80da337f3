// The tree of objects placed on a graph: the graph itself, its legend, texts and scales.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graph/graph_font.h"

class Graph;
class GraphDeviceFont;
class diskBuffer;
class workIOFile;
struct RecordHeader;

// Kinds answered by GetKind.
enum GraphObjectKind : int {
    kGraphKind = 0,
    kLegendKind = 1,
    kTextObjectKind = 2,
    kDataScaleKind = 3,
    kTimeScaleKind = 4,
    kUserScaleKind = 5,
    kDrawObjKind = 6,
    kFillObjKind = 7,
    kPlaceholderKind = 9,
};

// A single graph keeps this many fixed entries at the front of its child
// list: axis scales 0 to 3, the observation scale, two XY axis titles and
// the legend. Free objects follow.
inline constexpr int kFixedChildCount = 8;
inline constexpr int kLegendEntry = 7;
// The bottom and left axis titles of an XY graph.
inline constexpr int kBottomAxisTitleEntry = 5;
inline constexpr int kLeftAxisTitleEntry = 6;

// Positions and sizes are graph units relative to the parent's origin. The
// child list does not own its entries for the list's sake: an object deletes
// its children when it is destroyed, and RemoveFromParent deletes the one it
// removes. Entries may be null.
class GraphObject {
public:
    // The creator inserts the new object with AddChild or SetChild.
    explicit GraphObject(GraphObject* parent);
    virtual ~GraphObject();
    GraphObject(const GraphObject&) = delete;
    GraphObject& operator=(const GraphObject&) = delete;

    virtual void Remove() { RemoveFromParent(); }
    virtual int GetKind() const { return kPlaceholderKind; }
    // Moves every coordinate and the own font height from the current base
    // resolution (GetScale) to `resolution`.
    virtual void Rescale(int32_t resolution);
    virtual int32_t GetScale() const;
    virtual const GraphFont* GetFont() const;
    // The colour the object's text is drawn in (0x00BBGGRR); black unless
    // the kind keeps a colour of its own.
    virtual const uint32_t* GetTextColor() const;
    // Realises the object's font (GetFont) on the tree's device and selects
    // it with the text colour, measuring the device's font metrics: its
    // height at the outermost graph's vertical device scale, rounded, plus
    // `extra` device units, at least 1 (a font of height 0 gives 1). The
    // escapement is the font's own unless one (tenths of a degree, 0 or
    // above) is given. Before a device mapping (a scale of 0) the font made
    // last is selected again.
    void SelectDeviceFont(int extra, int escapement = -1);
    virtual bool IsMovable() const { return parent != nullptr; }
    // A copy attached to `newParent` (not inserted), or null for a kind that
    // cannot be copied.
    virtual GraphObject* CloneInto(GraphObject* newParent) const;
    // Device units per point along each axis: the parent graph's, the
    // vertical one from the parent's vertical scale; 0 without a parent graph.
    virtual double GetDeviceUnitsPerPointX() const;
    virtual double GetDeviceUnitsPerPointY() const;
    // The outermost graph's device scales (device units per graph unit); 0
    // and 0 when the root is not a graph.
    void GetDeviceScale(double* xFactor, double* yFactor) const;

    // Layout and drawing: each kind lays itself out, extends the extent of
    // its parent, maps its geometry to device units and draws; the base
    // object does none of these but reports its own box.
    virtual void Measure() {}
    // Extent of the object and its children relative to the parent; the
    // outermost graph also moves to (0, 0), marks itself not measured and,
    // with `addMargins`, adds its outer margin.
    virtual void GetExtent(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom, int excludeLegends,
                           int addMargins);
    virtual void MapToDevice();
    virtual void Draw() {}
    // Writes the object's record on `file` and gives its header (all zero for
    // a kind that is not stored, or with an error pending).
    virtual void WriteRecord(workIOFile* file, RecordHeader* header);
    // Reads the common part of every object's record (position, size, pass
    // flags, own font) and its children from `cursor` into this object.
    void ReadCommon(diskBuffer* cursor, int depth);
    // The common part as bytes: the children write their records first.
    void WriteCommon(workIOFile* file, std::vector<unsigned char>* bytes);

    // Marks the outermost graph for a new layout.
    void Relayout();
    // The object's position plus its parents'.
    void GetAbsolutePosition(int32_t* absoluteX, int32_t* absoluteY) const;

    void AddChild(GraphObject* child);
    void SetChild(int n, GraphObject* child);  // entry n must exist; the old entry is not deleted
    GraphObject* GetChild(int n) const;        // null outside the list
    int GetChildCount() const { return static_cast<int>(children.size()); }
    // Null entries up to n, then truncation to n (entries cut off are not deleted).
    void SetChildCount(int n);
    // Removes this object from its parent's list and deletes it: a fixed
    // entry of a single graph is emptied in place, any other entry leaves
    // the list. An object not in its parent's list is left alone.
    void RemoveFromParent();
    void RemoveChild(int n);

    GraphObject* GetParent() const { return parent; }
    // The object moves under another parent (the caller fixes both lists).
    void SetParentObject(GraphObject* newParent) { parent = newParent; }
    Graph* GetParentGraph() const;
    Graph* GetRootGraph();
    // Clears the chain of leaf graphs of the outermost graph (rebuilt on the
    // next iteration); the outermost graph, or null when it is none.
    Graph* ResetLeafGraphChain();
    static Graph* CastToGraph(GraphObject* object);

    // The own font (owned), or null to use the parent's.
    void SetOwnFont(const GraphFont& font);
    const GraphFont* GetOwnFont() const { return font; }

    int32_t x = 0, y = 0, width = 0, height = 0;
    uint16_t drawPassFlags = 1;

protected:
    void RescaleOwnGeometry(int32_t from, int32_t to);
    void CopyCommonInto(GraphObject* copy) const;

    GraphFont* font = nullptr;
    // What SelectDeviceFont made last; owned.
    std::unique_ptr<GraphDeviceFont> deviceFont;
    GraphObject* parent;
    Graph* scaleGraph = nullptr;
    std::vector<GraphObject*> children;
};

// The legend: its font lives in the graph's attributes, so it owns none;
// removing it hides it and empties its fixed entry.
// Its settings (position, columns, box, colours) live in the attributes too;
// the object holds what its layout measured (graph_legend.cpp).
class Legend : public GraphObject {
public:
    explicit Legend(GraphObject* parent) : GraphObject(parent) {}
    int GetKind() const override { return kLegendKind; }
    void Remove() override;
    const GraphFont* GetFont() const override;
    // The legend text colour of the graph's attributes.
    const uint32_t* GetTextColor() const override;
    GraphObject* CloneInto(GraphObject* newParent) const override;
    // Lays the entries out in rows and columns and places the box by the
    // position code; nothing (a zero size) while the legend is hidden or
    // the graph has no entries.
    void Measure() override;
    void Draw() override;
    // The settings' x and y from the position, in hundredths of an inch.
    void StorePosition();

    // Record 21 of a layout-3 graph (files up to 800039 also carry the
    // settings, moved into the attribute set by Graph::MoveOldLegend). With
    // keepFont 0 the own font is freed.
    static Legend* ConstructFromRecord(GraphObject* parent, diskBuffer* cursor, int keepFont, int depth);
    struct OldSettings {
        uint8_t position = 0;
        uint8_t boxed = 0;
        uint8_t columns = 0;
    };
    std::unique_ptr<OldSettings> oldSettings;

    int rows = 0;
    int columns = 0;
    int32_t keyWidth = 0;
    int32_t columnWidths[5] = {0, 0, 0, 0, 0};
    int32_t rowHeight = 0;

private:
    void Layout(bool drawing);
};

// The font size in points that auto size gives a text of `points`: d =
// max(c / 6, 2) with c at least 9, more on the outermost multiple graph of
// `leafGraphs` leaves; c + d, made even above 12.
int AutoSizedPoints(int points, bool outermostMultiple, int leafGraphs);

// One entry of a legend: the text, and the element whose line (line key)
// or fill (swatch) is its key.
struct LegendEntry {
    std::string text;
    int lineKey = 1;
    int element = 0;
};
// The entries of the graph's layers in legend order (at most 128; empty
// names take no place); hasLines tells whether some key draws a line.
std::vector<LegendEntry> CollectLegendEntries(Graph* graph, int* hasLines);
// The column count of d entries: the settings' count when 1 to 5, else
// automatic: beside the graph (1, 2 or 3 columns by 12 entries), otherwise
// by the entries' text lengths in characters.
int ChooseLegendColumns(int settingsColumns, bool besideGraph, const std::vector<int>& textLengths);

// A free text with its own text and font.
class GrTextObject : public GraphObject {
public:
    explicit GrTextObject(GraphObject* parent) : GraphObject(parent) { drawPassFlags = 1; }
    int GetKind() const override { return kTextObjectKind; }
    // An axis title of an XY graph (fixed entry 5 or 6) stands for the
    // legend option there: removing it turns that option off first, so the
    // next layout does not build the title again.
    void Remove() override;
    GraphObject* CloneInto(GraphObject* newParent) const override;
    const uint32_t* GetTextColor() const override { return &textColor; }
    // Lays the text out (graph_text.cpp): an auto size of 1 adapts the font
    // once; lines end at carriage returns (the character after one is
    // skipped) and at most 30 are used; a width the user set outside 0.2 to
    // 4 times the natural one becomes automatic; position codes 0 to 3 place
    // the block beside the frame and its labels, 4 keeps x and y.
    void Measure() override;
    void Draw() override;
    // The lines of the text, trailing blanks taken off, at most 30.
    std::vector<std::string> Lines() const;
    // Record 20; an attached text (the title style) is rebuilt by its graph
    // and writes nothing.
    void WriteRecord(workIOFile* file, RecordHeader* header) override;
    void ReadRecord(diskBuffer* cursor, int depth);

    std::vector<char> text;
    int32_t textWidth = 0;     // graph units; 0 automatic
    int16_t format = 8;  // the tab step of the lines, in digit widths
    int16_t reserved = 0;
    int16_t justification = 0;  // 0 left, 1 right, 2 centred
    int16_t boxed = 0;
    int16_t positionCode = 4;   // 0 left, 1 right, 2 below, 3 above, 4 free
    int16_t autoSize = 0;
    int attached = 0;
    uint32_t boxFillColor = 0xFFFFFF;
    uint32_t boxFrameColor = 0;
    uint32_t textColor = 0;
};
