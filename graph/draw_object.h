// Lines and shaded bands placed across a graph's frame at positions on one axis.
#pragma once

#include <cstdint>

#include "graph/graph_object.h"

// A line at the first position, or a band from the first to the second,
// measured on axis 0 (left), 1 (right) or 2 (bottom, the observation axis
// of a time-series graph, where positions are observation numbers of the
// first layer's range, from 0). Drawn behind the data (pass flag 2), across
// the whole frame; a value outside the axis range is drawn at the frame's
// nearest edge.
class DrawObj : public GraphObject {
public:
    // A default line: colours, pattern and width from the parent graph's
    // defaults for new objects.
    explicit DrawObj(GraphObject* parent);
    // An NA first position becomes 0 and an NA second the first; equal
    // positions make a line; a colour other than -1 replaces the line colour
    // of a line or the shade colour of a band; a negative width gives code 1.
    static DrawObj* ConstructAt(GraphObject* parent, int axis, double first, double second, int isLine,
                                int64_t colour, int pattern, double widthPoints);

    int GetKind() const override { return kDrawObjKind; }
    // The positions from texts: observations of the first layer's range on
    // the observation axis (clamped into it; both beyond one end is error
    // 841), else numbers (a band's second text may be empty: a line). Bands
    // are ordered; equal ends make a line except on bar-like graphs. With
    // validate, an object that cannot be drawn is error 841 too. False with
    // the error pending; what was set before the failing step stays.
    bool SetPositions(const char* firstText, const char* secondText, int validate);
    // Whether the object can be drawn on its graph now: an observation-based
    // one on a graph along observations, else one whose axis is in use.
    int IsDrawable() const;
    void Measure() override;
    void Draw() override;
    // A copy under `newParent`; an observation-based object only onto a
    // graph whose first layer runs along observations (null otherwise).
    GraphObject* CloneInto(GraphObject* newParent) const override;
    void WriteRecord(workIOFile* file, RecordHeader* header) override;
    void ReadRecord(diskBuffer* cursor, int depth);

    int axis = 2;
    int observationBased = 0;
    double firstPosition = 0;
    double secondPosition = 0;
    int isLine = 1;
    uint32_t shadeColor = 0xE0E0E0;
    uint32_t lineColor = 0;
    int pattern = 0;
    int widthCode = 1;
    int drawable = 0;
};
