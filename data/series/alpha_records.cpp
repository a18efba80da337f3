// The record bodies of alphanumeric series (types 66, 74) and fixed-width
// text arrays (type 100).
#include "data/series/alpha_records.h"

#include <cstring>
#include <memory>

#include "core/numbers/compressed_blocks.h"
#include "core/numbers/little_endian.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"

namespace {

// The prefixes are the fixed fields ahead of the texts: five 4-byte integers and a 2-byte width
// make 22, a 2-byte width and a 4-byte count make 6. A change to the fields a writer puts out must
// change these too.
constexpr size_t kAlphaPrefixBytes = 22;
constexpr size_t kTextArrayPrefixBytes = 6;

// Each factor is widened before multiplying, so 3,000,000 texts of 1000 bytes give 3,000,000,000
// rather than overflowing an int. A negative count would wrap to a huge size, so the readers
// reject it before calling this.
size_t BulkBytes(int count, int width) { return static_cast<size_t>(count) * static_cast<size_t>(width); }

// Copies the elements as one block, relying on them lying back to back from element 0. An empty
// array returns before that element is addressed.
void AppendBulk(std::vector<unsigned char>& out, const fstringArray& array) {
    size_t bytes = BulkBytes(array.ElementCount(), array.Width());
    if (bytes == 0) return;
    const auto* begin = reinterpret_cast<const unsigned char*>(array.ElementBytes(0));
    out.insert(out.end(), begin, begin + bytes);
}

// An error already pending is kept, so a more specific one is not replaced by the general record
// error.
void* Malformed() {
    if (!ErrorPending()) SetError(kErrorRecordOverrun);
    return nullptr;
}

}  // namespace

int WriteAlphaSeriesRecord(seriesAlpha& series, bool compress, std::vector<unsigned char>& out) {
    out.clear();
    if (ErrorPending()) return 0;
    // Compacting can change the width in the series itself, so it comes before the width is read
    // for the prefix and the bulk.
    if (series.Width() > 0) series.Compact(1);
    if (ErrorPending()) return 0;
    const int count = series.ElementCount(), width = series.Width();
    PutUint32(out, static_cast<uint32_t>(series.GetColumnCount()));
    PutUint32(out, static_cast<uint32_t>(series.GetRowCount()));
    PutUint32(out, 0);
    PutUint32(out, static_cast<uint32_t>(series.GetFirstIndex()));
    PutUint32(out, static_cast<uint32_t>(count));
    PutUint16(out, static_cast<uint16_t>(width));
    if (compress && width > 0 && count > 0) {
        // Room for four bytes per text and eight more beyond the plain size: 100 texts of width 10
        // get 1408 bytes for 1000 bytes of text.
        std::vector<unsigned char> packed(static_cast<size_t>(width + 4) * static_cast<size_t>(count) + 8);
        int length = CompressFixedTexts(packed.data(), series.ElementBytes(0), width, count);
        if (ErrorPending()) return 0;
        // A negative length without an error falls through to the plain form. The prefix already
        // written serves both forms; only the returned type tells them apart.
        if (length >= 0) {
            out.insert(out.end(), packed.begin(), packed.begin() + length);
            return kRecordAlphaSeriesCompressed;
        }
    }
    AppendBulk(out, series);
    return kRecordAlphaSeries;
}

seriesAlpha* ReadAlphaSeriesRecord(int recordType, const unsigned char* bytes, size_t n) {
    if (ErrorPending()) return nullptr;
    if (recordType != kRecordAlphaSeries && recordType != kRecordAlphaSeriesCompressed)
        return static_cast<seriesAlpha*>(Malformed());
    if (!bytes || n < kAlphaPrefixBytes) return static_cast<seriesAlpha*>(Malformed());
    // The shape is held in 64 bits so that the product below is exact: 65536 x 65536 would wrap to
    // 0 in 32 bits and agree with a count of 0.
    const int64_t columns = static_cast<int32_t>(GetUint32(bytes));
    const int64_t rows = static_cast<int32_t>(GetUint32(bytes + 4));
    const int count = static_cast<int32_t>(GetUint32(bytes + 16));
    const int width = GetUint16(bytes + 20);
    if (count < 0 || rows * columns != count || width > kLargestAlphaWidth)
        return static_cast<seriesAlpha*>(Malformed());
    const unsigned char* bulk = bytes + kAlphaPrefixBytes;
    const size_t bulkBytes = n - kAlphaPrefixBytes;
    std::vector<char> texts(BulkBytes(count, width), '\0');
    if (recordType == kRecordAlphaSeries) {
        // The texts fill the record: a count or width that claims fewer
        // bytes than follow (a damaged width of 0 before real texts) is as
        // damaged as one that claims more.
        if (bulkBytes != texts.size()) return static_cast<seriesAlpha*>(Malformed());
        if (!texts.empty()) std::memcpy(texts.data(), bulk, texts.size());
    } else if (!texts.empty() &&
               !DecompressFixedTexts(bulk, static_cast<int64_t>(bulkBytes), texts.data(), width, count)) {
        return static_cast<seriesAlpha*>(Malformed());
    }
    // The constructor is given only the width, so the length has to be compared with the record
    // before the texts are adopted. Until release, an early return frees the series.
    auto series = std::make_unique<seriesAlpha>(width);
    if (ErrorPending()) return nullptr;
    // The record was written on a page of this length; another length means
    // the record does not belong here.
    if (series->Count() != count) return static_cast<seriesAlpha*>(Malformed());
    series->AdoptStorage(texts, count);
    return ErrorPending() ? nullptr : series.release();
}

// Width comes before count here, the reverse of the alpha series prefix.
int WriteTextArrayRecord(const fstringArray& array, std::vector<unsigned char>& out) {
    out.clear();
    PutUint16(out, static_cast<uint16_t>(array.Width()));
    PutUint32(out, static_cast<uint32_t>(array.ElementCount()));
    AppendBulk(out, array);
    return kRecordTextArray;
}

fstringArray* ReadTextArrayRecord(const unsigned char* bytes, size_t n) {
    if (ErrorPending()) return nullptr;
    if (!bytes || n < kTextArrayPrefixBytes) return static_cast<fstringArray*>(Malformed());
    const int width = GetUint16(bytes);
    const int count = static_cast<int32_t>(GetUint32(bytes + 2));
    // The order matters: the count is known to be non-negative before it is multiplied, and the
    // check above keeps the subtraction from wrapping. Three texts of width 4 need n of at least
    // 18; extra bytes are accepted, unlike in a type 66 body.
    if (count < 0 || width > kLargestAlphaWidth || n - kTextArrayPrefixBytes < BulkBytes(count, width))
        return static_cast<fstringArray*>(Malformed());
    auto array = std::make_unique<fstringArray>(count, width);
    if (ErrorPending()) return nullptr;
    if (BulkBytes(count, width) > 0)
        std::memcpy(array->ElementBytes(0), bytes + kTextArrayPrefixBytes, BulkBytes(count, width));
    return array.release();
}
