// Record 27: the bin-edge scale of a histogram, stored with the graph it labels.
#include <cmath>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "graph/graph_records.h"
#include "graph/kinds/hist_graph.h"
#include "graph/record_bytes.h"

using graph_records::RecordBytes;

namespace {

// Files before this version kept the common part's coordinates in 16 bits
// and three more 16-bit values after it, which nothing reads any more.
constexpr int kFirstWideCommonVersion = 800040;
// A scale with more edges than this cannot come from a histogram (whose bin
// counts are far smaller); a damaged record's span is not trusted beyond it.
constexpr double kMostUserScaleBins = 1 << 20;

}  // namespace

// Layout after the common part: observation offset int16 (0: the count is
// the bins'), origin double, step double, span double (bins x step, from
// which the count is read back), label adjustment float (0: recomputed
// when the scale is laid out).
RecordHeader WriteUserScaleRecord(workIOFile* file, UserScaleObject& scale) {
    RecordHeader header;
    if (ErrorPending()) return header;
    RecordBytes bytes;
    scale.WriteCommon(file, &bytes.bytes);
    bytes.Short(0);
    bytes.Double(scale.origin);
    bytes.Double(scale.step);
    bytes.Double(scale.step * scale.bins);
    bytes.Float(0);
    return bytes.Write(file, kRecordUserScale);
}

UserScaleObject* ReadUserScaleRecord(GraphObject* parent, diskBuffer* cursor, int depth) {
    auto* scale = new UserScaleObject(parent, 0, 0, 0);
    scale->ReadCommon(cursor, depth);
    const int version = cursor->File() ? cursor->File()->GetVersion() : kFirstWideCommonVersion;
    if (version < kFirstWideCommonVersion)
        for (int n = 0; n < 3; ++n) cursor->ReadShort();
    const int offset = cursor->ReadShort();
    scale->origin = cursor->ReadDouble();
    scale->step = cursor->ReadDouble();
    const double span = cursor->ReadDouble();
    cursor->ReadFloat();
    double bins = scale->step != 0 ? std::round(span / scale->step) + offset : 0;
    if (!std::isfinite(bins) || bins < 0) bins = 0;
    if (!std::isfinite(scale->origin) || !std::isfinite(scale->step)) bins = 0;
    scale->bins = static_cast<int>(std::fmin(bins, kMostUserScaleBins));
    return scale;
}
