// Filled areas between two series of a line graph.
#pragma once

#include <cstdint>
#include <string>

#include "graph/graph_object.h"

// The area between series `firstSeries` and `secondSeries` of the graph's
// first layer, drawn in the pass of pass flag 8 (behind the data). Made only
// by the record reader (record 68) and by copies; it has no dialog.
class FillObj : public GraphObject {
public:
    // Series 0 and 0, automatic colour, no name; on a graph with data the
    // axis is the observation axis and the object is series based when the
    // first layer runs along observations.
    explicit FillObj(GraphObject* parent);

    int GetKind() const override { return kFillObjKind; }
    // Series based: the first layer can fill (a line layer along
    // observations holding both series); otherwise its axis is in use.
    int IsDrawable() const;
    void Measure() override;
    // Nothing unless drawable, on a device with a surface, on a plain line
    // graph (type pair exactly LINE, flags 0), with two different series the
    // first layer holds. Then each run of observations where both series
    // have values is one polygon: the first series forward, the second back.
    void Draw() override;
    // A copy under `newParent`; a series-based fill only between graphs of
    // the same frequency (null otherwise).
    GraphObject* CloneInto(GraphObject* newParent) const override;
    void WriteRecord(workIOFile* file, RecordHeader* header) override;
    // Fields missing from older files keep their defaults (series based and
    // axis 2 up to 800041, series 0 and 0, automatic colour and no name up
    // to 800455).
    void ReadRecord(diskBuffer* cursor, int depth);

    int firstSeries = 0;
    int secondSeries = 0;
    int64_t color = -1;  // -1: the fill colour of the first series' element
    std::string name;
    int axis = 2;
    int seriesBased = 0;
    int drawable = 0;
};
