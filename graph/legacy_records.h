// The graph records of older files: records 79 and 78 before version 800550, the layout-4 records (46, 56, 69 with 47), the layout-3 records (22 with its settings 24 and old legend 21) and the text-scale labels 72. They are read and converted, never written.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "graph/graph_attributes.h"

class diskBuffer;
class Graph;
class GrSeries;
class workIOFile;
struct RecordHeader;

// Record types of the older layouts.
inline constexpr int kRecordOldLegend = 21;
inline constexpr int kRecordGraphLayout3 = 22;
inline constexpr int kRecordGraphSettings = 24;
inline constexpr int kRecordGraphLayout4 = 46;
inline constexpr int kRecordGraphLayout4Attributes = 47;
inline constexpr int kRecordGraphLayout4b = 56;
inline constexpr int kRecordGraphLayout4c = 69;
inline constexpr int kRecordTextScaleLabels = 72;
// Files before this version hold record 79 and 78 in their older layout.
inline constexpr int kCurrentGraphRecordVersion = 800550;
// Single-precision NA of the old float blocks.
inline constexpr float kOldNA = 1e-37f;

inline bool IsOldNA(float v) { return v == kOldNA || v != v; }

class GraphObject;
// Record 72 at the cursor: its labels go to the graph `parent` (when it is
// one); the scale object itself is not kept.
void ReadOldTextScaleRecord(GraphObject* parent, diskBuffer* cursor, int depth);

// Record 47's old type word as a (type word, flag word) pair: pairs of an
// XY graph, multiple graphs, high-low graphs.
GraphTypePair TypePairFromOldTypeWord(int32_t word);
// The legacy type code of record 24 (1 to 11, 50, 99; others a line graph).
GraphTypePair TypePairFromLegacyCode(int code);

// The graph settings record 24, the attribute set of a layout-3 graph.
struct GraphSettings {
    uint32_t flags = 0;
    char limitTexts[4][16] = {};  // upper and lower limit of axis 0, then of axis 1
    int16_t userRange = 0;
    int16_t typeCode = 0;
    int16_t stacked = 0;
    int16_t ticksIn = 0;
    int16_t ticksBoth = 0;
    int16_t referenceLineMode = 0;
    int16_t includeRange = 0;
    std::array<int16_t, 10> linePatterns{};
    int16_t elementKindCode = 0;
    int16_t firstLineElement = 0;

    // A settings object from record 24 at the cursor; the fields read so
    // far when an error stops the reading.
    static std::unique_ptr<GraphSettings> ConstructFromRecord(diskBuffer* cursor);
};

// The float block of a layout-3 graph with s series of n observations:
// minima and maxima, offsets and scales, then the values series by series
// (NA stored as 1e-37). The transforms compute in double precision and
// store single precision.
struct OldDataBlock {
    int seriesCount = 0;
    int observationCount = 0;
    std::vector<float> values;  // (n + 4) x s

    float& Min(int i) { return values[static_cast<size_t>(2 * i)]; }
    float& Max(int i) { return values[static_cast<size_t>(2 * i + 1)]; }
    float Offset(int i) const { return values[static_cast<size_t>(2 * seriesCount + 2 * i)]; }
    float Scale(int i) const { return values[static_cast<size_t>(2 * seriesCount + 2 * i + 1)]; }
    float& Value(int i, int j) {
        return values[static_cast<size_t>(4 * seriesCount) + static_cast<size_t>(i) * observationCount + j];
    }
};
// offset + scale x v for the extremes and values of each series.
void ScaleOldData(OldDataBlock& block);
// e raised to every value; the extremes are left.
void ExpOldData(OldDataBlock& block);
// From the last series down to series 1, each value less the earlier
// series' stored value, with the extremes of the new values; a series left
// without values gets NA extremes and error 54.
void DecumulateOldData(OldDataBlock& block);
// Series i of the block as 16-bit codes over n observations, with its
// statistics (the deviation's divisor j - 1, or 1 for a single value); with
// an error pending one NA code.
void LoadOldValues(GrSeries* series, OldDataBlock& block, int i);
// Whether LoadOldValues may code rows with 256-bit vectors where the
// processor has them (allowed from the start). Both widths give the same
// codes and statistics to the bit; tests compare them.
void AllowWideOldValueDecoding(bool allowed);
