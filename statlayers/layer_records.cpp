// Records 86 to 99: statistical layer lists and their options, field by
// field. A confidence ellipse keeps its sizes in a vector record (type 14)
// of its own; a theoretical quantile-quantile option keeps its reference
// distribution in a record 93 after its own fields, which a record without
// it reads as a default normal distribution.
#include "statlayers/layer_records.h"

#include <cmath>
#include <cstring>

#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/record_bytes.h"
#include "graph/stat_layer_records.h"
#include "statlayers/layer_lists.h"

using graph_records::RecordBytes;

namespace {

// The 22-byte prefix of a vector record: rows, columns, a zero, the first
// index and the element count (int32 each), then a 16-bit flag word; the
// elements follow as doubles, NA stored as 1e-37.
constexpr size_t kVectorPrefixBytes = 22;

// Appends the low byte first whatever the host's byte order: 258 goes out as 2, 1, 0, 0. Five
// calls and two flag bytes make up the 22-byte vector prefix.
void PutInt32(std::vector<unsigned char>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

// Lays the sizes out as a single column of n rows, so n appears twice, as the row count and as the
// element count; reading back relies on the second one. An empty vector still gets a full prefix
// with n = 0 and an empty bulk, and reads back as empty.
void VectorRecordOf(const std::vector<double>& values, StatLayerOption& stored) {
    stored.vectorType = kRecordVector;
    stored.vectorPrefix.clear();
    const uint32_t n = static_cast<uint32_t>(values.size());
    PutInt32(stored.vectorPrefix, n);
    PutInt32(stored.vectorPrefix, 1);
    PutInt32(stored.vectorPrefix, 0);
    PutInt32(stored.vectorPrefix, 0);
    PutInt32(stored.vectorPrefix, n);
    stored.vectorPrefix.push_back(0);
    stored.vectorPrefix.push_back(0);
    RecordBytes bulk;
    // A real 1e-37 goes out as its neighbour toward zero, so that no size
    // reads back as NA.
    for (double value : values)
        bulk.Double(IsMissing(value) ? kStoredNA : value == kStoredNA ? std::nextafter(kStoredNA, 0.0) : value);
    stored.vectorBulk = bulk.bytes;
}

// The elements of a stored vector record; false (error 47) when its count
// and its bulk disagree.
bool ValuesOfVectorRecord(const StatLayerOption& stored, std::vector<double>* values) {
    // The length is checked first because the five integers below are taken without a test after
    // each one.
    if (stored.vectorPrefix.size() < kVectorPrefixBytes) {
        SetError(kErrorFileRead);
        return false;
    }
    LayerFieldReader prefix(stored.vectorPrefix.data(), stored.vectorPrefix.size());
    // Steps over rows, columns, the zero and the first index to reach the element count, the only
    // prefix field used here.
    for (int k = 0; k < 4; ++k) prefix.Int();
    const int32_t count = prefix.Int();
    // Dividing the bulk size, rather than multiplying the count by 8, keeps a huge stored count
    // from overflowing. Only a bulk that is too short is refused: 24 bytes with a count of 2 give
    // two values and the rest is ignored.
    if (count < 0 || stored.vectorBulk.size() / 8 < static_cast<size_t>(count)) {
        SetError(kErrorFileRead);
        return false;
    }
    LayerFieldReader bulk(stored.vectorBulk.data(), stored.vectorBulk.size());
    values->clear();
    for (int32_t k = 0; k < count; ++k) {
        const double value = bulk.Double();
        values->push_back(value == kStoredNA ? NA : value);
    }
    return !ErrorPending();
}

// An unknown type gives null without setting an error. ListFromStored depends on that difference:
// null alone means skip the entry, null with an error pending means give up the list.
std::unique_ptr<StatGraphLayerOptions> MakeOption(int recordType) {
    switch (recordType) {
    case kRecordGlobalRegOptions: return std::make_unique<GlobalRegOptions>();
    case kRecordKernelRegOptions: return std::make_unique<KernelRegOptions>();
    case kRecordLocalRegOptions: return std::make_unique<LocalRegOptions>();
    case kRecordOrthRegOptions: return std::make_unique<OrthRegOptions>();
    case kRecordScatCellipseOptions: return std::make_unique<ScatCellipseOptions>();
    case kRecordTheoryDistOptions: return std::make_unique<TheoryDistOptions>();
    case kRecordKernelDistOptions: return std::make_unique<KernelDistOptions>();
    case kRecordHistogramOptions: return std::make_unique<HistogramOptions>();
    case kRecordEmpiricalDistOptions: return std::make_unique<EmpiricalDistOptions>();
    case kRecordQuantileEmpiricalOptions: return std::make_unique<QuantileEmpiricalOptions>();
    case kRecordQuantileTheoryOptions: return std::make_unique<QuantileTheoryOptions>();
    default: return nullptr;
    }
}

}  // namespace

std::unique_ptr<StatLayerOption> OptionToStored(const StatGraphLayerOptions& option) {
    if (ErrorPending()) return nullptr;
    auto stored = std::make_unique<StatLayerOption>();
    stored->recordType = option.RecordType();
    RecordBytes fields;
    option.WriteFields(fields);
    stored->fields = fields.bytes;
    stored->legendLabelMode = option.legendLabels;
    // The vector members of the stored form hold one sub-record at most, either the ellipse sizes
    // or the reference distribution; vectorType tells OptionFromStored which one it is.
    if (const auto* ellipse = dynamic_cast<const ScatCellipseOptions*>(&option)) VectorRecordOf(ellipse->sizes, *stored);
    if (const auto* theory = dynamic_cast<const QuantileTheoryOptions*>(&option)) {
        // The reference distribution: a whole record 93 after the fields.
        const TheoryDistOptions& reference = theory->referenceDist;
        RecordBytes bytes;
        reference.WriteFields(bytes);
        // The embedded record has no legendLabelMode member of its own, so its label byte follows
        // its fields. OptionFromStored must take it in the same order, after ReadFields.
        bytes.Byte(reference.legendLabels);
        stored->vectorType = reference.RecordType();
        stored->vectorPrefix = bytes.bytes;
        stored->vectorBulk.clear();
    }
    return stored;
}

std::unique_ptr<StatGraphLayerOptions> OptionFromStored(const StatLayerOption& stored) {
    if (ErrorPending()) return nullptr;
    auto option = MakeOption(stored.recordType);
    if (!option) return nullptr;
    LayerFieldReader reader(stored.fields.data(), stored.fields.size());
    option->legendLabels = 0;
    option->ReadFields(reader);
    if (ErrorPending()) return nullptr;
    // The label mode travels beside the fields, not in the reader's bytes, so it is set from the
    // stored member once the fields have been read without error.
    option->legendLabels = stored.legendLabelMode;
    if (auto* ellipse = dynamic_cast<ScatCellipseOptions*>(option.get())) {
        std::vector<double> sizes;
        // Without a vector sub-record the ellipse keeps the sizes its constructor gave it. A
        // vector that is present replaces them completely, even when it is empty.
        if (stored.vectorType == kRecordVector) {
            if (!ValuesOfVectorRecord(stored, &sizes)) return nullptr;
            ellipse->sizes = sizes;
        }
    }
    if (auto* theory = dynamic_cast<QuantileTheoryOptions*>(option.get())) {
        // Any other sub-record type leaves referenceDist as constructed, which is how a record
        // without a reference gets its default.
        if (stored.vectorType == kRecordTheoryDistOptions) {
            LayerFieldReader referenceReader(stored.vectorPrefix.data(), stored.vectorPrefix.size());
            theory->referenceDist.ReadFields(referenceReader);
            theory->referenceDist.legendLabels = referenceReader.Byte();
            if (ErrorPending()) return nullptr;
        }
    }
    return option;
}

// All or nothing: one option that cannot be stored drops the whole list, so no shortened list is
// passed on to be written.
std::unique_ptr<StatLayerList> ListToStored(const StatGraphLayerList& list) {
    if (ErrorPending()) return nullptr;
    auto stored = std::make_unique<StatLayerList>();
    stored->recordType = list.RecordType();
    for (int i = 0; i < list.Count(); ++i) {
        auto option = OptionToStored(*list.At(i));
        if (!option) return nullptr;
        stored->options.push_back(std::move(option));
    }
    return stored;
}

std::unique_ptr<StatGraphLayerList> ListFromStored(const StatLayerList& stored) {
    if (ErrorPending()) return nullptr;
    auto list = MakeLayerList(stored.recordType);
    if (!list) return nullptr;
    for (const auto& entry : stored.options) {
        if (!entry) continue;
        auto option = OptionFromStored(*entry);
        // The error is tested before the pointer, since OptionFromStored returns null in both
        // cases. Of four entries, one null and one of unknown type, the other two are appended in
        // their stored order; a read error in any of them discards the list.
        if (ErrorPending()) return nullptr;
        if (option) list->Append(std::move(option));
    }
    return list;
}

// The stored copy lives only for this call and stays owned here; the writer gets a bare pointer to
// it. When the conversion fails the file is not touched.
RecordHeader WriteLayerListRecord(workIOFile* file, const StatGraphLayerList& list) {
    auto stored = ListToStored(list);
    if (!stored) return RecordHeader();
    return WriteStatLayerList(file, stored.get());
}

// Null covers a failed read, a list type that MakeLayerList does not know and an option with
// unreadable fields; a caller tells them apart by the pending error.
std::unique_ptr<StatGraphLayerList> ReadLayerListRecord(const RecordHeader& header, workIOFile* file) {
    auto stored = ReadStatLayerList(header, file);
    if (!stored) return nullptr;
    return ListFromStored(*stored);
}
