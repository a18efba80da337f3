// The owner-drawn lists of the graph option pages: one picture per line, fill, axis or legend element, and the clickable box plot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graph/device/graph_device.h"

class Graph;
class GrAttributes;
class TDialog;

// Check boxes of the pages that the lists read.
inline constexpr int kSolidAlwaysCheck = 394;
inline constexpr int kPatternAlwaysCheck = 395;
inline constexpr int kBoxPlotMedianCheck = 1031;
inline constexpr int kBoxPlotWhiskersCheck = 1032;
inline constexpr int kBoxPlotStaplesCheck = 1033;
inline constexpr int kBoxPlotNearCheck = 1034;
inline constexpr int kBoxPlotFarCheck = 1035;
inline constexpr int kBoxPlotMeanCheck = 1036;

// A list box control of `owner` whose rows are drawn as pictures. The rows
// are the control's items (the owner fills them); Redraw renders each row
// onto an image of its own, which the list keeps (Picture(row)). Drawing the
// selected row stores its number in the page's current-element index.
class ElementDisplayList {
public:
    ElementDisplayList(TDialog* owner, int controlId, int* currentIndex, GrAttributes* attributes);
    virtual ~ElementDisplayList();
    ElementDisplayList(const ElementDisplayList&) = delete;
    ElementDisplayList& operator=(const ElementDisplayList&) = delete;

    // Draws row `row` (nothing below 0) into `rect`.
    virtual void DrawItem(GraphDevice* device, int row, const Rect& rect, int selected) = 0;
    // Marks the pictures out of date: they are rendered again when next
    // looked at, as an owner-drawn list paints its rows.
    virtual void Redraw();
    int PictureCount() const;
    platform::DeviceContext* Picture(int row) const;
    int ControlId() const { return controlId; }

    int rowWidth = 300;
    int rowHeight = 22;

protected:
    // The row's background and, for the selected row, the current index.
    void DrawRowBackground(GraphDevice* device, int row, const Rect& rect, int selected);
    bool Checked(int checkId) const;
    // Renders every row's picture from the control's rows and selection.
    virtual void RenderPictures();

    TDialog* owner;
    int controlId;
    int* currentIndex;
    GrAttributes* attributes;
    std::vector<std::unique_ptr<platform::DeviceContext>> pictures;

private:
    void RenderIfStale() const;
    mutable bool stale_ = true;
};

// Line elements: the number, a colour sample and its black-and-white twin.
class LineDisplayList : public ElementDisplayList {
public:
    LineDisplayList(TDialog* owner, int controlId, int* currentIndex, GrAttributes* attributes, Graph* graph);
    void DrawItem(GraphDevice* device, int row, const Rect& rect, int selected) override;

    Graph* graph;
};

// Fill elements: two bars in the fill colour with the hatch, two in the grey shade.
class BarDisplayList : public ElementDisplayList {
public:
    using ElementDisplayList::ElementDisplayList;
    void DrawItem(GraphDevice* device, int row, const Rect& rect, int selected) override;
};

// The requested axis of each element ("Left", "Right", "Bottom", "Top").
class ScaleDisplayList : public ElementDisplayList {
public:
    using ElementDisplayList::ElementDisplayList;
    void DrawItem(GraphDevice* device, int row, const Rect& rect, int selected) override;
    int disabled = 0;
};

// The legend text of each element.
class LegendDisplayList : public ElementDisplayList {
public:
    using ElementDisplayList::ElementDisplayList;
    void DrawItem(GraphDevice* device, int row, const Rect& rect, int selected) override;
};

// One picture of a vertical box plot whose parts follow the page's check
// boxes and the box-plot elements' styles; a press on it selects the part's
// element in the page's element list (control `elementListId`).
class BoxPlotDisplayList : public ElementDisplayList {
public:
    BoxPlotDisplayList(TDialog* owner, int controlId, GrAttributes* boxPlotAttributes, int elementListId);
    void DrawItem(GraphDevice* device, int row, const Rect& rect, int selected) override;
    void RenderPictures() override;
    // The element a press at height y of the picture chooses (0 box and
    // whiskers, 1 median, 2 mean, 3 near, 4 far outliers), -1 for none.
    int ElementAt(int32_t y) const;
    // The press: the element is picked in the page's list as the user would.
    int LeftButtonDown(int32_t y);

    int elementListId;
};

// The rows of the axis label dialog's list: the custom labels, one empty
// separator when there are groups too, then the observation groups.
class GrAxisListCtrl {
public:
    struct Group {
        std::string label;
        int lastObservation = 0;  // 0-based
    };
    GrAxisListCtrl(std::vector<std::string>* customLabels, std::vector<Group>* groups)
        : customLabels_(customLabels), groups_(groups) {}

    // Ends an in-place edit and sets the row count.
    void Refresh();
    int RowCount() const { return rowCount_; }
    // The text of a cell; asking for the last visible row autosizes column 0 once.
    std::string GetCellText(int column, int row);
    // The end of an in-place edit of row `row`: the label changes (and
    // `edited` is set) only when the text differs; the separator takes none.
    void StoreEditedCell(int row, const std::string& text);

    int visibleRows = 10;
    bool autosized = false;
    bool edited = false;
    bool editing = false;
    int columnZeroWidth = 0;

private:
    bool HasSeparator() const;
    std::vector<std::string>* customLabels_;
    std::vector<Group>* groups_;
    int rowCount_ = 0;
};
