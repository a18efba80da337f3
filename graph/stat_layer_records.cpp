// Records 86, 92 and 97 of statistical layer lists and 87 to 99 of their options.
#include "graph/stat_layer_records.h"

#include <algorithm>
#include <cstring>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/record_bytes.h"

using namespace graph_records;

namespace {

bool IsListType(int type) { return type == 86 || type == 92 || type == 97; }

// Copies the fields of `layout` from the cursor into `out`, each in its
// little-endian form; the vector header, when the layout has one, goes to
// `vector`. False at the first failed read.
bool ReadFields(diskBuffer* cursor, const char* layout, std::vector<unsigned char>* out, RecordHeader* vector) {
    // Fields collect in a local buffer and reach `out` only after the last one was read, so a
    // failure part way leaves `out` as it was.
    RecordBytes bytes;
    for (const char* field = layout; *field; ++field) {
        switch (*field) {
        case 'B': bytes.Byte(cursor->ReadByte()); break;
        case 'h': bytes.Short(cursor->ReadShort()); break;
        case 'i': bytes.Int(static_cast<uint32_t>(cursor->ReadInt())); break;
        // Doubles are copied as bit patterns, so special values come back out unchanged.
        case 'd': bytes.Raw64(ReadRaw64(cursor)); break;
        case 'K':
            // The kernel specification takes 1 + 8 + 4 + 3 + 8 = 24 bytes, the width `WriteOption`
            // counts for a 'K'; the two must agree. It holds no 'V', so no place for a vector
            // header is passed.
            if (!ReadFields(cursor, "BdiBBBd", &bytes.bytes, nullptr)) return false;
            break;
        // The header adds nothing to the field bytes, because the sub-record gets a new header
        // when it is written again. A layout with a 'V' therefore needs a non-null `vector`.
        case 'V': *vector = cursor->ReadRecordHeader(); break;
        default: break;
        }
        // The cursor's reads return plain values, so a failed one shows only through the pending
        // error.
        if (ErrorPending()) return false;
    }
    out->insert(out->end(), bytes.bytes.begin(), bytes.bytes.end());
    return true;
}

RecordHeader WriteOption(workIOFile* file, const StatLayerOption& option) {
    const char* layout = StatLayerOptionLayout(option.recordType);
    if (!layout || ErrorPending()) return RecordHeader();
    RecordHeader vector;
    // The sub-record is written first because its finished header becomes part of the option
    // record.
    if (option.vectorType) {
        file->WriteRecord(&vector, option.vectorType, option.vectorPrefix.data(),
                          static_cast<int64_t>(option.vectorPrefix.size()), option.vectorBulk.data(),
                          static_cast<int64_t>(option.vectorBulk.size()));
    }
    RecordBytes bytes;
    // The vector header sits where its layout puts it among the fields.
    const char* at = std::strchr(layout, 'V');
    size_t before = option.fields.size();
    if (at) {
        // Adds up the bytes of the fields in front of the 'V'. For record 91, "VBB", that is 0, so
        // the header comes first and the two bytes follow it.
        size_t width = 0;
        for (const char* field = layout; field < at; ++field)
            width += *field == 'B' ? 1 : *field == 'h' ? 2 : *field == 'i' ? 4 : *field == 'd' ? 8 : *field == 'K' ? 24 : 0;
        // Limits the split to the bytes present, so that neither of the two copies below runs past
        // the end of `fields`.
        before = std::min(width, option.fields.size());
    }
    bytes.Bytes(option.fields.data(), before);
    if (at) bytes.Header(vector);
    bytes.Bytes(option.fields.data() + before, option.fields.size() - before);
    bytes.Byte(option.legendLabelMode);
    // A layout without a place for the sub-record (a theoretical
    // quantile-quantile option's reference distribution) puts its header
    // after the legend labels.
    if (!at && option.vectorType) bytes.Header(vector);
    return bytes.Write(file, option.recordType);
}

std::unique_ptr<StatLayerOption> ReadOption(const RecordHeader& header, workIOFile* file) {
    const char* layout = StatLayerOptionLayout(header.type);
    // An unknown type gives null without setting an error, so `ReadStatLayerList` leaves the entry
    // out and goes on with the next.
    if (!layout) return nullptr;
    diskBuffer cursor(header, file);
    if (ErrorPending()) return nullptr;
    auto option = std::make_unique<StatLayerOption>();
    option->recordType = header.type;
    option->legendLabelMode = 0;
    RecordHeader vector;
    if (!ReadFields(&cursor, layout, &option->fields, &vector)) return nullptr;
    if (!vector.IsEmpty()) {
        // The sub-record is loaded in two pieces, the prefix from offset 0 and the bulk from where
        // the prefix ends, matching the two arguments `WriteOption` passes back to the file.
        if (!LoadRecordBytes(file, vector, 0, vector.PrefixLength(), &option->vectorPrefix)) return nullptr;
        if (!LoadRecordBytes(file, vector, vector.PrefixLength(), vector.bulk, &option->vectorBulk)) return nullptr;
        option->vectorType = vector.type;
    }
    option->legendLabelMode = cursor.ReadByte();
    if (ErrorPending()) return nullptr;
    // A sub-record after the legend labels; older records end here.
    if (!std::strchr(layout, 'V') && cursor.Remaining() >= kRecordHeaderBytes) {
        // Reached only for layouts without a 'V', so the vector members are still unset and this
        // header cannot replace one read among the fields.
        const RecordHeader trailing = cursor.ReadRecordHeader();
        if (ErrorPending()) return nullptr;
        if (!trailing.IsEmpty()) {
            if (!LoadRecordBytes(file, trailing, 0, trailing.PrefixLength(), &option->vectorPrefix)) return nullptr;
            if (!LoadRecordBytes(file, trailing, trailing.PrefixLength(), trailing.bulk, &option->vectorBulk)) return nullptr;
            option->vectorType = trailing.type;
        }
    }
    return option;
}

}  // namespace

// These strings drive both `ReadFields` and `WriteOption`, so changing a letter changes the stored
// format in both directions. Record 87, "iddBB", has 4 + 8 + 8 + 1 + 1 = 22 field bytes, and the
// legend label mode is byte 23.
const char* StatLayerOptionLayout(int recordType) {
    switch (recordType) {
    case 87: return "iddBB";       // global regression
    case 88: return "BK";          // kernel regression
    case 89: return "dBBiBBBi";    // local regression
    case 90: return "";            // orthogonal regression
    case 91: return "VBB";         // confidence ellipse
    case 93: return "BdddBdiBBB";  // theoretical distribution
    case 94: return "BBK";         // kernel density
    case 95: return "BBBBBddBBB";  // histogram
    case 96: return "BBdBB";       // empirical distribution
    case 98: return "BB";          // empirical quantiles
    case 99: return "BB";          // theoretical quantiles
    default: return nullptr;
    }
}

// The kinds are numbers in a two-bit field, not independent flags: 0x30000 contains both other
// values, so compare the whole field instead of testing one bit.
uint32_t StatLayerList::KindFlags() const {
    return recordType == 86 ? 0x10000u : recordType == 92 ? 0x20000u : recordType == 97 ? 0x30000u : 0u;
}

std::unique_ptr<StatLayerList> StatLayerList::Clone() const {
    auto copy = std::make_unique<StatLayerList>();
    copy->recordType = recordType;
    // Each option is copied in depth, so the clone shares nothing with the original; null entries
    // stay, which keeps the positions equal.
    for (const auto& option : options)
        copy->options.push_back(option ? std::make_unique<StatLayerOption>(*option) : nullptr);
    return copy;
}

RecordHeader WriteStatLayerList(workIOFile* file, const StatLayerList* list) {
    if (!list || ErrorPending() || !IsListType(list->recordType)) return RecordHeader();
    std::vector<RecordHeader> headers;
    // The options go to the file before the list, whose record consists of their headers.
    for (const auto& option : list->options) headers.push_back(option ? WriteOption(file, *option) : RecordHeader());
    RecordBytes bytes;
    // The reader takes the count back as a signed 16-bit number, so a list must not exceed 32767
    // options.
    bytes.Short(static_cast<int16_t>(headers.size()));
    for (const RecordHeader& header : headers) bytes.Header(header);
    return bytes.Write(file, list->recordType);
}

std::unique_ptr<StatLayerList> ReadStatLayerList(const RecordHeader& header, workIOFile* file) {
    if (!IsListType(header.type) || ErrorPending()) return nullptr;
    diskBuffer cursor(header, file);
    const int count = cursor.ReadShort();
    // The count comes from the file and is checked against the rest of the record before any entry
    // is read.
    if (ErrorPending() || !CountFits(&cursor, count, kRecordHeaderBytes)) return nullptr;
    auto list = std::make_unique<StatLayerList>();
    list->recordType = header.type;
    for (int n = 0; n < count && !ErrorPending(); ++n) {
        const RecordHeader optionHeader = cursor.ReadRecordHeader();
        // Skipping closes the gaps: a stored list of A, empty, B comes back as A, B, so positions
        // may differ from those of the list that was written.
        if (ErrorPending() || optionHeader.IsEmpty()) continue;  // empty entries are skipped
        if (auto option = ReadOption(optionHeader, file)) list->options.push_back(std::move(option));
    }
    // An error in any entry discards the whole list; callers never get a partly read one.
    if (ErrorPending()) return nullptr;
    return list;
}
