// The record types of graphs, attribute sets and layers, and the writers and readers that graph records call for their parts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"

struct BoxPlotOptions;
struct ByCreateOpt;
class GrAttributes;
class Graph;
class GraphLayer;
class GraphObject;
class UserScaleObject;
class GrSeries;
struct GraphSampleMask;
class vsample;

inline constexpr int kRecordGraphText = 20;
inline constexpr int kRecordUserScale = 27;
inline constexpr int kRecordGraphLine = 28;
inline constexpr int kRecordGraphFill = 68;
inline constexpr int kRecordBoxPlotOptionsOld = 70;
inline constexpr int kRecordBoxPlotData = 71;
inline constexpr int kRecordGraph = 79;
inline constexpr int kRecordGraphLayer = 80;
inline constexpr int kRecordLayerSeries = 48;
inline constexpr int kRecordFactorOptions = 103;
inline constexpr int kRecordBoxPlotOptions = 106;
inline constexpr int kPackedFontBytes = 50;
// The largest position of an object read from a record, in graph units
// (7,200 an inch): 2,330 inches.
inline constexpr int32_t kLargestStoredPosition = 1 << 24;
// The fixed part of record 78 and the size of its axis and element records.
inline constexpr int kAttributeFixedBytes = 789;
inline constexpr int kAxisRecordBytes = 99;
inline constexpr int kElementRecordBytes = 39;

// Record 78 of the set (its linked sets first, as a chain of records); the
// header, all zero with an error pending.
RecordHeader WriteAttributesRecord(workIOFile* file, GrAttributes& set, int depth);
// Reads record 78 at the cursor into `set`, linked sets included.
void ReadAttributesRecord(diskBuffer* cursor, GrAttributes* set, int depth);
// Gives the workfile writer and reader the attribute sets of the objects
// they store (series, groups and the rest): the set as record 78 in the
// chain of the object's main record, read back from 78 or the older 47.
void RegisterObjectAttributeRecords();
// Box-plot options from record 106, or the defaults from record 70 (which
// holds no fields); null for another type.
std::unique_ptr<BoxPlotOptions> ReadBoxPlotOptions(const RecordHeader& header, workIOFile* file);
// The factors of a categorical graph from record 103; null for another type
// or with the error (512 for more than eight factors).
std::unique_ptr<ByCreateOpt> ReadFactorOptions(const RecordHeader& header, workIOFile* file);
// Texts, one per observation, as a text array record as wide as the
// longest (an empty header for none), and read back (null for none).
RecordHeader WriteObsLabels(workIOFile* file, const std::vector<std::string>* labels);
std::unique_ptr<std::vector<std::string>> ReadObsLabels(workIOFile* file, const RecordHeader& header);
// Record 27 of a histogram's bin-edge scale, and the scale read back under
// `parent` (with an error pending when the record was short).
RecordHeader WriteUserScaleRecord(workIOFile* file, UserScaleObject& scale);
UserScaleObject* ReadUserScaleRecord(GraphObject* parent, diskBuffer* cursor, int depth);
// Record 80 of a layer with its series entries (48) and the texts of its
// observations where it keeps them.
RecordHeader WriteLayerRecord(workIOFile* file, GraphLayer& layer);
// A layer of `graph` from the record of the header; null for a record of
// another type (none of those is built yet) or with an error.
std::unique_ptr<GraphLayer> ReadLayerRecord(const RecordHeader& header, workIOFile* file, Graph* graph);
// A stored series entry (48) bound to the layer sample `sample`, whose
// range it must cover exactly; null with the error for any other record.
std::unique_ptr<GrSeries> ReadLayerSeriesRecord(const RecordHeader& header, workIOFile* file,
                                                const GraphSampleMask* sample);
// A regular dated range as a range record (85: its observation count, and
// its frequency with the first observation's date); an empty header for
// none, or for a range that a count and a first date do not describe
// (undated, intraday or multi-step calendars).
RecordHeader WriteRangeRecord(workIOFile* file, const vsample* range);
// The range of a range record; null for an empty header, a record of
// another type, or a range that is not regular. With `observations` above
// 0 the range must hold that many (0 gives null; below 0 any count).
std::shared_ptr<const vsample> ReadRangeRecord(workIOFile* file, const RecordHeader& header, int32_t observations);
