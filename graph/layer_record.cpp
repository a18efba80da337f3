// Record 80 of a data layer with the records 48 of its coded series.
#include <algorithm>
#include <memory>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph.h"
#include "graph/graph_records.h"
#include "data/dates/date_calendar.h"
#include "data/samples/vsample.h"
#include "data/series/alpha_series.h"
#include "graph/layers/bar_layer.h"
#include "graph/layers/box_plot_layer.h"
#include "graph/layers/line_layer.h"
#include "graph/layers/overlay_layers.h"
#include "graph/record_bytes.h"
#include "workfile/file/data_records.h"

using namespace graph_records;

namespace {

// The regular dated frequencies whose range a count and a first date say
// whole; intraday, cycled or multi-step calendars and undated ranges are
// not stored (their observation axis is numbered when read back).
bool RegularFrequency(int f) {
    return f == kFrequencyAnnual || f == kFrequencyQuarterly || f == kFrequencyMonthly || f == kFrequencyWeekly ||
           f == kFrequencyDaily5 || f == kFrequencyDaily7 || f == kFrequencySemiannual;
}

bool StorableRange(const vsample& range) {
    return RegularFrequency(range.frequency) && range.count > 0 && range.calendar.step == 1 && range.calendar.innerLength == 0 &&
           range.calendar.outerLength == 0 && range.GetPeriodStart(0).day >= 0;
}

}  // namespace

RecordHeader WriteRangeRecord(workIOFile* file, const vsample* range) {
    RecordHeader header;
    if (ErrorPending() || !range || !StorableRange(*range)) return header;
    RangeDescriptor descriptor;
    descriptor.frequency = static_cast<int16_t>(range->frequency);
    descriptor.periodsPerCycle = static_cast<int16_t>(range->GetPeriodsPerYear());
    descriptor.dateKind = static_cast<int16_t>(range->GetDateKind());
    int year = 0, month = 0, day = 0;
    if (!DayToYmd(range->GetPeriodStart(0).day, &year, &month, &day)) return header;
    descriptor.startYear = year;
    descriptor.startPeriod = month;
    descriptor.startDay = day;
    diskBuffer builder(file, kRecordSampleAll, 4 + kRangeDescriptorBytes);
    builder.AppendInt(range->count);
    builder.AppendRangeDescriptor(descriptor);
    builder.Flush(&header, nullptr, 0);
    return header;
}

std::shared_ptr<const vsample> ReadRangeRecord(workIOFile* file, const RecordHeader& header, int32_t observations) {
    if (header.IsEmpty() || header.type != kRecordSampleAll || observations == 0) return nullptr;
    diskBuffer cursor(header, file);
    if (ErrorPending()) return nullptr;
    const int32_t count = cursor.ReadInt();
    const RangeDescriptor descriptor = cursor.ReadRangeDescriptor();
    if (ErrorPending()) return nullptr;
    int day = 0;
    if (count <= 0 || (observations > 0 && count != observations) || !RegularFrequency(descriptor.frequency) ||
        !YmdToDay(descriptor.startYear, descriptor.startPeriod, descriptor.startDay, false, &day))
        return nullptr;
    auto range = std::make_shared<vsample>(descriptor.frequency, DateValue(day, 0), DateValue(day, 0));
    if (!StorableRange(*range)) return nullptr;
    const DateValue last = range->GetPeriodDate(count - 1, true);
    if (last.IsMissing()) return nullptr;
    auto whole = std::make_shared<vsample>(descriptor.frequency, DateValue(day, 0), last);
    if (whole->count != count) return nullptr;
    return whole;
}

namespace {

// The layer's dated range (of as many observations as its mask), or an
// empty header when it has none that can be stored.
RecordHeader WriteLayerRange(workIOFile* file, const GraphLayer& layer) {
    const vsample* range = layer.dateRange.get();
    if (!range || static_cast<size_t>(range->count) != layer.sample.included.size()) return RecordHeader();
    return WriteRangeRecord(file, range);
}

// The dated range of a stored layer of `observations`; null for an empty
// header, and for a range of another length or frequency or a date that is
// none (the layer is then numbered). A record that cannot be read leaves
// its error pending, as every damaged record of the graph does.
std::shared_ptr<const vsample> ReadLayerRange(workIOFile* file, const RecordHeader& header, int32_t observations) {
    return observations > 0 ? ReadRangeRecord(file, header, observations) : nullptr;
}

// The series' codes over every observation of the layer's range, NA where
// the layer's sample leaves one out: a stored layer needs no sample of its
// own to read its series back, and every value reads as it did.
RecordHeader WriteSeriesRecord(workIOFile* file, const GrSeries& series, const GraphSampleMask& sample) {
    const size_t observations = sample.included.size();
    std::vector<unsigned char> bulk;
    const bool masked = series.codeCount != series.observations && series.codeCount == sample.IncludedCount() &&
                        static_cast<size_t>(series.observations) == observations;
    const size_t count = masked ? observations : series.codes.size();
    bulk.resize(2 * count);
    size_t slot = 0;
    for (size_t i = 0; i < count; ++i) {
        uint16_t code = kSeriesCodeNA;
        if (!masked) code = series.codes[i];
        else if (sample.included[i]) code = series.codes[slot++];
        PutLE16(bulk.data() + 2 * i, code);
    }
    RecordBytes bytes;
    bytes.Int(static_cast<uint32_t>(masked ? observations : series.observations));
    bytes.Int(static_cast<uint32_t>(count));
    bytes.Double(series.minimum);
    bytes.Double(series.maximum);
    bytes.Double(series.mean);
    bytes.Double(series.standardDeviation);
    bytes.Byte(static_cast<uint8_t>(series.integral));
    return bytes.Write(file, kRecordLayerSeries, bulk.data(), static_cast<int64_t>(bulk.size()));
}

std::unique_ptr<GrSeries> ReadSeriesRecord(const RecordHeader& header, workIOFile* file, const GraphSampleMask* sample) {
    if (header.type != kRecordLayerSeries) return nullptr;
    diskBuffer cursor(header, file);
    auto series = std::make_unique<GrSeries>();
    series->observations = cursor.ReadInt();
    series->codeCount = cursor.ReadInt();
    series->minimum = cursor.ReadDouble();
    series->maximum = cursor.ReadDouble();
    series->mean = cursor.ReadDouble();
    series->standardDeviation = cursor.ReadDouble();
    series->integral = cursor.ReadByte();
    if (ErrorPending()) return nullptr;
    if (series->codeCount < 0 || series->observations != series->codeCount ||
        static_cast<int64_t>(series->codeCount) * 2 != header.bulk ||
        static_cast<size_t>(series->codeCount) != sample->included.size()) {
        SetErrorWithChars(kErrorRecordLength, "", "- a layer series does not match its layer");
        return nullptr;
    }
    std::vector<unsigned char> bulk;
    if (!LoadRecordBytes(file, header, header.PrefixLength(), header.bulk, &bulk)) return nullptr;
    series->codes.resize(static_cast<size_t>(series->codeCount));
    for (size_t i = 0; i < series->codes.size(); ++i) series->codes[i] = static_cast<uint16_t>(GetLE16(bulk.data() + 2 * i));
    series->Rebind(sample);
    return series;
}

// The fields of the ellipse (82), line (83) and angle line (84) layers in
// their little-endian form, and the box-plot data record (81) as stored.
void ReadKindFields(diskBuffer* cursor, workIOFile* file, GraphLayer* layer) {
    RecordBytes bytes;
    const auto doubles = [&](int n) {
        for (int k = 0; k < n; ++k) bytes.Raw64(ReadRaw64(cursor));
    };
    const auto byteFields = [&](int n) {
        for (int k = 0; k < n; ++k) bytes.Byte(cursor->ReadByte());
    };
    switch (layer->recordType) {
    case 81: {
        const RecordHeader data = cursor->ReadRecordHeader();
        if (ErrorPending() || data.IsEmpty()) return;
        if (data.type != kRecordBoxPlotData || data.bulk != 0) {
            SetErrorWithChars(kErrorRecordLength, "", "- a box-plot layer's data is not a box-plot record");
            return;
        }
        LoadRecordBytes(file, data, 0, data.PrefixLength(), &layer->boxPlotData);
        return;
    }
    case 82: doubles(5); byteFields(1); break;
    case 83: {
        doubles(2);
        byteFields(3);
        const int16_t count = cursor->ReadShort();
        bytes.Short(count);
        if (!CountFits(cursor, count, 8)) return;
        doubles(count);
        break;
    }
    case 84: doubles(3); byteFields(1); break;
    default: return;
    }
    if (!ErrorPending()) layer->kindFields = std::move(bytes.bytes);
}

// Layer records of files after this version may hold the layer's labels.
constexpr int kFirstLayerLabelVersion = 800502;

// The labels under a bar layer's groups of bars (categorical bar graphs)
// as a text array record; an empty header for a layer without them.
RecordHeader WriteLayerLabels(workIOFile* file, const GraphLayer& layer) {
    const std::vector<std::string>* labels = layer.CategoryLabels();
    if (!labels || labels->empty()) return RecordHeader();
    return WriteObsLabels(file, labels);
}

void ReadLayerLabels(workIOFile* file, const RecordHeader& header, GraphLayer* layer) {
    auto* bars = dynamic_cast<BarLayer*>(layer);
    if (!bars || header.IsEmpty() || ErrorPending()) return;
    std::unique_ptr<std::vector<std::string>> labels = ReadObsLabels(file, header);
    if (labels) bars->categoryLabels = std::move(*labels);
}

// The layer a record makes: the overlays of fits (records 82 to 84) are
// layers of their own class, whose fields follow the layer part; other
// records make the drawing layer of their type pair. The overlays come
// without series entries, which the record gives them.
std::unique_ptr<GraphLayer> MakeRecordLayer(Graph* graph, int recordType, uint32_t type, int drawPass) {
    std::unique_ptr<GraphLayer> layer;
    switch (recordType) {
    case 82: layer = std::make_unique<XYEllipseLayer>(graph, 0.0, 0.0, 1.0, 0.0, 1.0, 0.5, 0.0, 1); break;
    case 83: layer = std::make_unique<XYLineLayer>(graph, std::vector<double>{}, 0, 0.0, 0, 0.0); break;
    case 84: layer = std::make_unique<XYAngleLineLayer>(graph, 0.0, 0.0, 0.0); break;
    default: return MakeLayerForType(graph, type, drawPass);
    }
    layer->series.clear();
    layer->displayCount = 0;
    layer->drawPass = std::min(drawPass, 10);
    return layer;
}

}  // namespace

std::unique_ptr<GrSeries> ReadLayerSeriesRecord(const RecordHeader& header, workIOFile* file,
                                                const GraphSampleMask* sample) {
    return ReadSeriesRecord(header, file, sample);
}

RecordHeader WriteLayerRecord(workIOFile* file, GraphLayer& layer) {
    if (ErrorPending()) return RecordHeader();
    if (auto* boxes = dynamic_cast<BoxPlotLayer*>(&layer)) boxes->StoreBoxData();
    layer.StoreKindFields();
    std::vector<RecordHeader> seriesHeaders;
    for (const auto& series : layer.series) seriesHeaders.push_back(WriteSeriesRecord(file, *series, layer.sample));
    RecordBytes bytes;
    bytes.Short(static_cast<int16_t>(layer.SeriesCount()));
    bytes.Short(static_cast<int16_t>(layer.displayCount));
    bytes.Int(static_cast<uint32_t>(layer.sample.included.size()));
    bytes.Short(static_cast<int16_t>(layer.index));
    bytes.Short(static_cast<int16_t>(layer.drawPass));
    bytes.Short(static_cast<int16_t>(layer.firstSeriesIndex));
    bytes.Short(static_cast<int16_t>(layer.drawingKind));
    bytes.Short(static_cast<int16_t>(layer.fillCount));
    bytes.Short(static_cast<int16_t>(layer.firstFill));
    bytes.Short(static_cast<int16_t>(layer.lineCount));
    bytes.Short(static_cast<int16_t>(layer.firstLine));
    bytes.Int(static_cast<uint32_t>(layer.entryFlag));
    bytes.Header(WriteLayerRange(file, layer));
    for (const RecordHeader& header : seriesHeaders) bytes.Header(header);
    // One slot holds a layer's texts: a bar layer's category labels, or
    // the texts of the observations (identifiers, point names) of others.
    RecordHeader labels = WriteLayerLabels(file, layer);
    if (!dynamic_cast<const BarLayer*>(&layer) && layer.rangeLabels &&
        layer.rangeLabels->size() == layer.sample.included.size())
        labels = WriteObsLabels(file, layer.rangeLabels.get());
    bytes.Header(labels);
    bytes.Header(RecordHeader());
    bytes.Header(RecordHeader());
    const int type = layer.recordType >= kRecordGraphLayer && layer.recordType <= 84 ? layer.recordType : kRecordGraphLayer;
    if (type == 81) {
        RecordHeader data;
        if (!layer.boxPlotData.empty())
            file->WriteRecord(&data, kRecordBoxPlotData, layer.boxPlotData.data(),
                              static_cast<int64_t>(layer.boxPlotData.size()), nullptr, 0);
        bytes.Header(data);
    } else if (type != kRecordGraphLayer) {
        bytes.Bytes(layer.kindFields.data(), layer.kindFields.size());
    }
    return bytes.Write(file, type);
}

std::unique_ptr<GraphLayer> ReadLayerRecord(const RecordHeader& header, workIOFile* file, Graph* graph) {
    if (header.type < kRecordGraphLayer || header.type > 84) return nullptr;
    diskBuffer cursor(header, file);
    if (ErrorPending()) return nullptr;
    const int seriesCount = cursor.ReadShort();
    const int elementCount = cursor.ReadShort();
    const int32_t observations = cursor.ReadInt();
    const int index = cursor.ReadShort();
    const int drawPass = cursor.ReadShort();
    // The graph's attributes, read before its layers, hold the layer's type
    // pair, which decides the drawing layer a plain layer record becomes.
    GrAttributes* attributes = graph ? graph->GetAttributes() : nullptr;
    uint32_t type = header.type == kRecordGraphLayer && attributes && index >= 0 && index < attributes->PairCount()
                        ? attributes->Pair(index).type
                        : 0;
    if (header.type == 81) type = kLayerBoxPlot;
    std::unique_ptr<GraphLayer> layer = MakeRecordLayer(graph, header.type, type, drawPass < 0 ? 0 : drawPass);
    layer->index = index;
    layer->displayCount = elementCount;
    layer->firstSeriesIndex = cursor.ReadShort();
    layer->drawingKind = cursor.ReadShort();
    layer->fillCount = cursor.ReadShort();
    layer->firstFill = cursor.ReadShort();
    layer->lineCount = cursor.ReadShort();
    layer->firstLine = cursor.ReadShort();
    layer->entryFlag = cursor.ReadInt();
    const RecordHeader rangeHeader = cursor.ReadRecordHeader();
    if (ErrorPending() || !CountFits(&cursor, seriesCount, kRecordHeaderBytes) ||
        seriesCount > kMaxLayerSeries || observations < 0) {
        if (!ErrorPending()) SetErrorWithChars(kErrorRecordLength, "", "- a graph layer holds too many series");
        return nullptr;
    }
    // A range longer than the file could hold codes for is no range.
    if (observations > file->FileSize()) {
        SetErrorWithChars(kErrorRecordLength, "", "- a graph layer's range runs past its series");
        return nullptr;
    }
    layer->sample.included.assign(static_cast<size_t>(observations), 1);
    if ((layer->dateRange = ReadLayerRange(file, rangeHeader, observations))) layer->frequency = layer->dateRange->frequency;
    for (int n = 0; n < seriesCount && !ErrorPending(); ++n) {
        const RecordHeader seriesHeader = cursor.ReadRecordHeader();
        if (ErrorPending() || seriesHeader.IsEmpty()) continue;
        if (auto series = ReadSeriesRecord(seriesHeader, file, &layer->sample)) layer->series.push_back(std::move(series));
    }
    // The layer's texts: a bar layer's category labels, or the texts of
    // the observations where the layer kept them; the other two headers are
    // spare.
    const RecordHeader labels = cursor.ReadRecordHeader();
    for (int n = 0; n < 2; ++n) cursor.ReadRecordHeader();
    if (ErrorPending()) return nullptr;
    const bool barLabels = dynamic_cast<BarLayer*>(layer.get()) != nullptr;
    if (barLabels && file->GetVersion() > kFirstLayerLabelVersion) ReadLayerLabels(file, labels, layer.get());
    if (ErrorPending()) return nullptr;
    if (!barLabels && !labels.IsEmpty() && file->GetVersion() > kFirstLayerLabelVersion) {
        std::unique_ptr<std::vector<std::string>> texts = ReadObsLabels(file, labels);
        if (ErrorPending()) return nullptr;
        if (texts && texts->size() == layer->sample.included.size()) layer->rangeLabels = std::move(texts);
    }
    layer->recordType = header.type;
    ReadKindFields(&cursor, file, layer.get());
    if (ErrorPending()) return nullptr;
    layer->LoadKindFields();
    if (auto* boxes = dynamic_cast<BoxPlotLayer*>(layer.get()); boxes && !boxes->LoadBoxData()) return nullptr;
    return layer;
}
