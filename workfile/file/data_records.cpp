// Records of series, alpha series, samples, auxiliary records and groups.
#include "workfile/file/data_records.h"

#include <algorithm>
#include <cassert>
#include <bit>
#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

// 256-bit vectors are chosen at run time, on processors that have them.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define OSTREL_WIDE_DOUBLE_PASSES 1
#include <immintrin.h>
#endif

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/numbers/compressed_blocks.h"
#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/threads/share_out.h"
#include "core/objects/object_header.h"
#include "core/objects/type_codes.h"
#include "core/objects/vmatrix.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/dates/date_value.h"
#include "data/samples/sample.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_records.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "workfile/file/group_report_records.h"
#include "workfile/file/group_spec_record.h"
#include "workfile/file/page_io.h"
#include "workfile/pages/helper_wf.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kShapePrefixBytes = 22;
constexpr uint32_t kStoredNAFloatBits = 0x02081CEAu;

struct Shape {
    int32_t columns = 0, rows = 0, zero = 0, fourth = 0, count = 0;
    uint16_t word = 0;
};

void AppendShape(diskBuffer& builder, const Shape& shape) {
    builder.AppendInt(shape.columns);
    builder.AppendInt(shape.rows);
    builder.AppendInt(0);
    builder.AppendInt(shape.fourth);
    builder.AppendInt(shape.count);
    // The 16-bit word is stored as the object holds it, never converted.
    unsigned char word[2];
    PutLE16(word, shape.word);
    builder.Append(word, 2);
}

bool ReadShape(diskBuffer& cursor, Shape* shape) {
    shape->columns = cursor.ReadInt();
    shape->rows = cursor.ReadInt();
    shape->zero = cursor.ReadInt();
    shape->fourth = cursor.ReadInt();
    shape->count = cursor.ReadInt();
    unsigned char word[2] = {};
    cursor.ReadBytes(word, 2);
    shape->word = static_cast<uint16_t>(GetLE16(word));
    return !ErrorPending();
}

workfile* CurrentPage() { return ActivePageOf(GetCurrentWorkfile()); }

// A page member's values must cover the page exactly.
bool CheckPageCount(int count) {
    workfile* page = CurrentPage();
    const int expected = page ? page->obsCount : -1;
    if (count != expected) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a series record whose length is not the page's");
        return false;
    }
    return true;
}

}  // namespace

double StoredDouble(double value) {
    if (IsMissing(value)) return kStoredNA;
    if (value == kStoredNA) return std::nextafter(kStoredNA, 0.0);
    return value;
}

uint32_t StoredFloatBits(double value) {
    if (IsMissing(value)) return kStoredNAFloatBits;
    const float narrowed = static_cast<float>(value);
    uint32_t bits;
    std::memcpy(&bits, &narrowed, sizeof bits);
    if ((bits & 0x7F800000u) == 0x7F800000u) {
        SetError(kErrorSinglePrecisionRange);
        return 0;
    }
    // The neighbour toward zero keeps the sign and stays a real number.
    if (bits == kStoredNAFloatBits) return bits - 1;
    return bits;
}

double ReadStoredFloat(uint32_t bits) {
    if (bits == kStoredNAFloatBits || (bits & 0x7F800000u) == 0x7F800000u) return NA;
    return WidenStoredFloat(bits);
}

namespace {

// The plain bit passes over doubles below are written so that the compiler
// vectorises them with the instructions every x86-64 vector unit has (no
// 64-bit compare): fixed blocks of kBlockValues with no branch inside, and
// masks made by ZeroMask.
constexpr int64_t kBlockValues = 256;
constexpr uint64_t kExponentBits = 0x7FF0000000000000ULL;
constexpr uint64_t kStoredNABits = std::bit_cast<uint64_t>(kStoredNA);

// All ones when x is 0, else 0.
inline uint64_t ZeroMask(uint64_t x) { return 0 - (((x - 1) & ~x) >> 63); }

// Calls step(k) for k = 0 .. n-1, in fixed blocks.
template <typename Step>
inline void ForEachValue(int64_t n, Step step) {
    int64_t k = 0;
    for (; k + kBlockValues <= n; k += kBlockValues)
        for (int64_t j = 0; j < kBlockValues; ++j) step(k + j);
    for (; k < n; ++k) step(k);
}

// Whether any of the n values is stored otherwise than as its own bits: a
// missing value (NaN or an infinity), or a value with the stored NA's bits.
// Only the top bits of two terms are gathered per value and tested once a
// block: (bits & exponent) + one exponent step reaches the sign bit exactly
// when the exponent is all ones, and (x - 1) & ~x has its top bit set
// exactly when x is 0. The first block with a hit ends the pass, so that a
// piece full of NA costs next to nothing.
bool AnyValueChangesPlain(const double* __restrict values, int64_t n) {
    constexpr uint64_t kExponentStep = 0x0010000000000000ULL;
    uint64_t hits = 0;
    auto one = [&](int64_t k) {
        uint64_t bits;
        std::memcpy(&bits, values + k, sizeof bits);
        const uint64_t same = bits ^ kStoredNABits;
        hits |= ((bits & kExponentBits) + kExponentStep) | ((same - 1) & ~same);
    };
    int64_t k = 0;
    for (; k + kBlockValues <= n; k += kBlockValues) {
        for (int64_t j = 0; j < kBlockValues; ++j) one(k + j);
        if (hits >> 63) return true;
    }
    for (; k < n; ++k) one(k);
    return (hits >> 63) != 0;
}

// The n values as the file stores them, on a little-endian host: the same
// choices as StoredDouble. Kept out of line: inlined, the promise that out
// and values do not overlap is lost and the loop is not vectorised.
[[gnu::noinline]] void StoreDoublesPlain(const double* __restrict values, unsigned char* __restrict out, int64_t n) {
    static const uint64_t clashBits = std::bit_cast<uint64_t>(std::nextafter(kStoredNA, 0.0));
    const uint64_t clashValue = clashBits;
    auto one = [&](int64_t k) {
        uint64_t bits;
        std::memcpy(&bits, values + k, sizeof bits);
        const uint64_t missing = ZeroMask((bits & kExponentBits) ^ kExponentBits);
        const uint64_t clash = ZeroMask(bits ^ kStoredNABits) & ~missing;
        bits = (bits & ~(missing | clash)) | (kStoredNABits & missing) | (clashValue & clash);
        std::memcpy(out + 8 * k, &bits, sizeof bits);
    };
    int64_t k = 0;
    for (; k + kBlockValues <= n; k += kBlockValues)
        for (int64_t j = 0; j < kBlockValues; ++j) one(k + j);
    for (; k < n; ++k) one(k);
}

// The stored NA of n doubles back to NA, every value rewritten.
void RestoreNAInBlock(double* values, int64_t n) {
    ForEachValue(n, [&](int64_t k) {
        uint64_t bits;
        std::memcpy(&bits, values + k, sizeof bits);
        const uint64_t stored = ZeroMask(bits ^ kStoredNABits);
        bits = (bits & ~stored) | (kNABits & stored);
        std::memcpy(values + k, &bits, sizeof bits);
    });
}

#if defined(OSTREL_WIDE_DOUBLE_PASSES)
#pragma GCC push_options
#pragma GCC target("avx2")

// RestoreNA's test of each block four values at a time.
void RestoreNAWide(double* values, int64_t n) {
    const __m256i storedNA = _mm256_set1_epi64x(static_cast<long long>(kStoredNABits));
    int64_t k = 0;
    for (; k + kBlockValues <= n; k += kBlockValues) {
        __m256i hits = _mm256_setzero_si256();
        for (int64_t j = 0; j < kBlockValues; j += 4) {
            const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + k + j));
            hits = _mm256_or_si256(hits, _mm256_cmpeq_epi64(bits, storedNA));
        }
        if (!_mm256_testz_si256(hits, hits)) RestoreNAInBlock(values + k, kBlockValues);
    }
    RestoreNAInBlock(values + k, n - k);
}

// The same answer four values at a time, with the 64-bit compare of the
// wider vectors (which SSE2 lacks): twice the pace of the plain pass on
// values in the cache.
bool AnyValueChangesWide(const double* __restrict values, int64_t n) {
    const __m256i exponent = _mm256_set1_epi64x(static_cast<long long>(kExponentBits));
    const __m256i storedNA = _mm256_set1_epi64x(static_cast<long long>(kStoredNABits));
    int64_t k = 0;
    for (; k + kBlockValues <= n; k += kBlockValues) {
        __m256i hits = _mm256_setzero_si256();
        for (int64_t j = 0; j < kBlockValues; j += 4) {
            const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + k + j));
            const __m256i missing = _mm256_cmpeq_epi64(_mm256_and_si256(bits, exponent), exponent);
            hits = _mm256_or_si256(hits, _mm256_or_si256(missing, _mm256_cmpeq_epi64(bits, storedNA)));
        }
        if (!_mm256_testz_si256(hits, hits)) return true;
    }
    return AnyValueChangesPlain(values + k, n - k);
}

// The same bytes four values at a time: a missing value takes the stored
// NA's bits, a value with those bits their neighbour toward zero (the two
// never meet: the stored NA is a real number).
void StoreDoublesWide(const double* __restrict values, unsigned char* __restrict out, int64_t n) {
    const __m256i exponent = _mm256_set1_epi64x(static_cast<long long>(kExponentBits));
    const __m256i storedNA = _mm256_set1_epi64x(static_cast<long long>(kStoredNABits));
    const __m256i clash = _mm256_set1_epi64x(
        static_cast<long long>(std::bit_cast<uint64_t>(std::nextafter(kStoredNA, 0.0))));
    int64_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + k));
        const __m256i missing = _mm256_cmpeq_epi64(_mm256_and_si256(bits, exponent), exponent);
        const __m256i clashes = _mm256_cmpeq_epi64(bits, storedNA);
        const __m256i stored = _mm256_blendv_epi8(_mm256_blendv_epi8(bits, clash, clashes), storedNA, missing);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * k), stored);
    }
    StoreDoublesPlain(values + k, out + 8 * k, n - k);
}

#pragma GCC pop_options

bool widePassesAllowed = true;

bool UseWidePasses() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available && widePassesAllowed;
}
#endif

bool AnyValueChanges(const double* values, int64_t n) {
#if defined(OSTREL_WIDE_DOUBLE_PASSES)
    if (UseWidePasses()) return AnyValueChangesWide(values, n);
#endif
    return AnyValueChangesPlain(values, n);
}

void StoreDoublesLE(const double* values, unsigned char* out, int64_t n) {
#if defined(OSTREL_WIDE_DOUBLE_PASSES)
    if (UseWidePasses()) return StoreDoublesWide(values, out, n);
#endif
    StoreDoublesPlain(values, out, n);
}

// The stored NA of n doubles read on a little-endian host back to NA. Most
// blocks hold none: each is only read, and written where it holds one.
void RestoreNA(double* values, int64_t n) {
#if defined(OSTREL_WIDE_DOUBLE_PASSES)
    if (UseWidePasses()) return RestoreNAWide(values, n);
#endif
    for (int64_t k = 0; k < n; k += kBlockValues) {
        const int64_t count = std::min(kBlockValues, n - k);
        uint64_t stored = 0;
        for (int64_t j = 0; j < count; ++j) {
            uint64_t bits;
            std::memcpy(&bits, values + k + j, sizeof bits);
            stored |= ZeroMask(bits ^ kStoredNABits);
        }
        if (stored != 0) RestoreNAInBlock(values + k, count);
    }
}

// Producers of the plain bulks: the values stored as doubles or floats, a
// piece at a time (offsets in bytes of the bulk).
const unsigned char* ProduceDoubles(const void* source, int64_t offset, unsigned char* out, int64_t n) {
    const double* values = static_cast<const double*>(source) + offset / 8;
    if constexpr (std::endian::native == std::endian::little) {
        StoreDoublesLE(values, out, n / 8);
    } else {
        for (int64_t k = 0; k < n / 8; ++k) PutDoubleLE(out + 8 * k, StoredDouble(values[k]));
    }
    return out;
}

// On a little-endian host the file's doubles are the host's: only a piece
// with a value that changes needs ProduceDoubles (n bytes from offset on,
// whole values).
bool DoublesChange(const void* source, int64_t offset, int64_t n) {
    return AnyValueChanges(static_cast<const double*>(source) + offset / 8, n / 8);
}

// All ones when x is 0, else 0 (32 bits).
inline uint32_t ZeroMask32(uint32_t x) { return 0 - (((x - 1) & ~x) >> 31); }

// The n values as floats in the file's form, on a little-endian host: the
// same choices as StoredFloatBits. False when a value is out of the float's
// range (the piece is then incomplete). Missing values are converted as 0
// and then replaced, so that no NaN passes through the conversion (a
// signalling one would raise the invalid-operation flag). Out of line for
// the same reason as StoreDoublesPlain.
[[gnu::noinline]] bool StoreFloatsLE(const double* __restrict values, unsigned char* __restrict out, int64_t n) {
    uint32_t outOfRange = 0;
    auto one = [&](int64_t k) {
        uint64_t wide;
        std::memcpy(&wide, values + k, sizeof wide);
        const uint64_t missingWide = ZeroMask((wide & kExponentBits) ^ kExponentBits);
        const float narrowed = static_cast<float>(std::bit_cast<double>(wide & ~missingWide));
        uint32_t bits;
        std::memcpy(&bits, &narrowed, sizeof bits);
        const uint32_t missing = static_cast<uint32_t>(missingWide);
        outOfRange |= ZeroMask32((bits & 0x7F800000u) ^ 0x7F800000u);
        // The neighbour toward zero of the stored NA's bits (as StoredFloatBits).
        bits -= ZeroMask32(bits ^ kStoredNAFloatBits) & 1u;
        bits = (bits & ~missing) | (kStoredNAFloatBits & missing);
        std::memcpy(out + 4 * k, &bits, sizeof bits);
    };
    int64_t k = 0;
    for (; k + kBlockValues <= n; k += kBlockValues)
        for (int64_t j = 0; j < kBlockValues; ++j) one(k + j);
    for (; k < n; ++k) one(k);
    return outOfRange == 0;
}

const unsigned char* ProduceFloats(const void* source, int64_t offset, unsigned char* out, int64_t n) {
    const double* values = static_cast<const double*>(source) + offset / 4;
    if constexpr (std::endian::native == std::endian::little) {
        if (!StoreFloatsLE(values, out, n / 4)) SetError(kErrorSinglePrecisionRange);
        return out;
    }
    for (int64_t k = 0; k < n / 4; ++k) {
        if (ErrorPending()) return out;
        PutLE32(out + 4 * k, StoredFloatBits(values[k]));
    }
    return out;
}

// Reads the shape prefix of a numeric record and checks its lengths; the
// element count.
int CheckedSeriesShape(workIOFile* file, const RecordHeader& header) {
    diskBuffer cursor(header, file);
    Shape shape;
    if (!ReadShape(cursor, &shape)) return -1;
    if (header.PrefixLength() != kShapePrefixBytes || header.bulk < 0 || shape.count < 0 ||
        !CheckPageCount(shape.count)) {
        if (!ErrorPending()) SetErrorWithChars(kErrorRecordOverrun, "", "- damaged series record");
        return -1;
    }
    const int64_t n = shape.count;
    const int64_t expected = header.type == kRecordSeriesDouble   ? 8 * n
                             : header.type == kRecordSeriesSingle ? 4 * n
                                                                  : header.bulk;
    if (header.bulk != expected) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a series bulk of the wrong length");
        return -1;
    }
    return shape.count;
}

// A stored series' doubles are read a piece at a time that stays in the
// cache while its stored NA changes back.
constexpr int kPieceValues = 1 << 15;  // 256 KiB

// A series of at least this many values is read by several threads at once,
// each its own range: most of a large read is the system zeroing the fresh
// pages of the storage and copying into them, work that each core does for
// its own pages (two cores read a 10^7-value series in about half the time).
constexpr int kValuesForThreads = 1 << 22;  // 32 MiB
constexpr int kMostReadThreads = 4;

int ReadThreads() { return std::min(UsableCores(), kMostReadThreads); }

// The n doubles of a little-endian bulk at bulkStart into out, in ranges of
// whole pieces read at once by up to ReadThreads() threads, the calling one
// among them; a read that fails sets its error here, after all have ended.
bool ReadDoublesInParts(workIOFile* file, int64_t bulkStart, double* out, int n) {
    const int pieces = (n + kPieceValues - 1) / kPieceValues;
    const int parts = std::min(ReadThreads(), pieces);
    std::vector<int> failures(static_cast<size_t>(parts), 0);
    // The first value of a part's range, whole pieces from the start.
    auto start = [&](int part) {
        return static_cast<int>(std::min<int64_t>(n, static_cast<int64_t>(pieces) * part / parts * kPieceValues));
    };
    auto readPart = [&](int part) {
        const int last = start(part + 1);
        for (int64_t at = start(part); at < last; at += kPieceValues) {
            const int64_t count = std::min<int64_t>(kPieceValues, last - at);
            const int failure = file->ReadFromAnyThread(bulkStart + 8 * at, out + at, 8 * count);
            if (failure != 0) {
                failures[static_cast<size_t>(part)] = failure;
                return;
            }
            RestoreNA(out + at, count);
        }
    };
    ShareOut(static_cast<size_t>(parts), static_cast<size_t>(parts), [&](size_t part) { readPart(static_cast<int>(part)); });
    for (int failure : failures)
        if (failure != 0) {
            file->ReportReadFailure(failure);
            return false;
        }
    return true;
}

// The n values of a checked numeric record into out.
bool ReadValuesInto(workIOFile* file, const RecordHeader& header, double* out, int n) {
    const int64_t bulkStart = static_cast<int64_t>(static_cast<uint32_t>(header.position)) + kShapePrefixBytes;
    const bool swap = file->Swapped();
    if (header.type == kRecordSeriesDouble) {
        if (std::endian::native == std::endian::little && !swap) {
            // The file's doubles are the host's: they are read straight into
            // place, a piece that stays in the cache at a time, and only the
            // stored NA changes, looked for in each piece while it is still
            // there.
            if (n >= kValuesForThreads && file->ReadsFromAnyThread()) return ReadDoublesInParts(file, bulkStart, out, n);
            for (int64_t first = 0; first < n; first += kPieceValues) {
                const int64_t count = std::min<int64_t>(kPieceValues, n - first);
                double* piece = out + first;
                if (!file->ReadAt(bulkStart + 8 * first, piece, 8 * count)) return false;
                RestoreNA(piece, count);
            }
            return true;
        }
        // The doubles are read straight into place and converted there.
        if (!file->ReadAt(bulkStart, out, 8 * static_cast<int64_t>(n))) return false;
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        for (int k = 0; k < n; ++k) {
            unsigned char* p = bytes + 8 * static_cast<size_t>(k);
            if (swap) std::reverse(p, p + 8);
            const double x = GetDoubleLE(p);
            out[k] = x == kStoredNA ? NA : x;
        }
        return true;
    }
    std::vector<unsigned char> bulk;
    if (!LoadRecordBytes(file, header, kShapePrefixBytes, header.bulk, &bulk)) return false;
    if (header.type == kRecordSeriesCompressed)  // never byte-swapped
        return DecompressDoubles(bulk.data(), static_cast<int64_t>(bulk.size()), out, n);
    for (int k = 0; k < n; ++k) {
        unsigned char* p = bulk.data() + 4 * static_cast<size_t>(k);
        if (swap) std::reverse(p, p + 4);
        out[k] = ReadStoredFloat(GetLE32u(p));
    }
    return true;
}

}  // namespace

void AllowWideStoredDoublePasses(bool allowed) {
#if defined(OSTREL_WIDE_DOUBLE_PASSES)
    widePassesAllowed = allowed;
#else
    (void)allowed;
#endif
}

bool WriteSeriesValues(workIOFile* file, const double* values, int count, int32_t fourthWord, uint16_t shapeWord,
                       RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    Shape shape;
    shape.columns = 1;
    shape.rows = count;
    shape.fourth = fourthWord;
    shape.count = count;
    shape.word = shapeWord;
    int type = SeriesSaveRecordType() == kRecordSeriesSingle ? kRecordSeriesSingle : kRecordSeriesDouble;
    std::vector<unsigned char> compressed;
    if (SeriesSaveCompression()) {
        compressed.resize(12 * static_cast<size_t>(count) + 8);
        const int length = CompressDoubles(compressed.data(), values, count);
        if (ErrorPending()) return false;
        if (length >= 0) {
            compressed.resize(static_cast<size_t>(length));
            type = kRecordSeriesCompressed;
        }
    }
    diskBuffer builder(file, type, kShapePrefixBytes);
    AppendShape(builder, shape);
    if (ErrorPending()) return false;
    if (type == kRecordSeriesCompressed) {
        builder.Flush(header, compressed.data(), static_cast<int64_t>(compressed.size()));
    } else {
        const int width = type == kRecordSeriesDouble ? 8 : 4;
        const bool asStored = type == kRecordSeriesDouble && std::endian::native == std::endian::little;
        file->WriteRecordInPieces(header, type, builder.Bytes(), kShapePrefixBytes,
                                  static_cast<int64_t>(width) * count,
                                  type == kRecordSeriesDouble ? ProduceDoubles : ProduceFloats, values,
                                  asStored ? DoublesChange : nullptr);
    }
    if (ErrorPending()) *header = RecordHeader();
    return !ErrorPending();
}

bool ReadSeriesValues(workIOFile* file, const RecordHeader& header, std::vector<double>* out) {
    out->clear();
    const int n = CheckedSeriesShape(file, header);
    if (n < 0) return false;
    out->resize(static_cast<size_t>(n));
    return ReadValuesInto(file, header, out->data(), n) && !ErrorPending();
}

object* ReadSeriesRecord(workIOFile* file, const RecordHeader& header) {
    const int n = CheckedSeriesShape(file, header);
    if (n < 0) return nullptr;
    // Every value is read into place below, so the storage is not cleared
    // first.
    auto* made = new series(series::ValuesFollow{}, kSeriesStored);
    if (ErrorPending() || made->Count() != n) {
        if (!ErrorPending()) SetErrorWithChars(kErrorRecordOverrun, "", "- damaged series record");
        delete made;
        return nullptr;
    }
    if (n > 0 && !ReadValuesInto(file, header, made->Data(), n)) {
        delete made;
        return nullptr;
    }
    return made;
}

object* ReadAlphaRecord(workIOFile* file, const RecordHeader& header) {
    // The alpha series reads its own body (shape prefix and texts) from the
    // whole record, bounded by the record's length.
    diskBuffer whole(diskBuffer::Whole{}, header, file);
    if (ErrorPending()) return nullptr;
    if (header.PrefixLength() != kShapePrefixBytes) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- damaged alpha series record");
        return nullptr;
    }
    return ReadAlphaSeriesRecord(header.type, whole.Bytes(), static_cast<size_t>(whole.Capacity()));
}

namespace {

bool WriteAlphaRecord(workIOFile* file, seriesAlpha* alpha, RecordHeader* header) {
    std::vector<unsigned char> body;
    const int type = WriteAlphaSeriesRecord(*alpha, SeriesSaveCompression() != 0, body);
    if (ErrorPending() || type == 0) return false;
    file->WriteRecord(header, type, body.data(), kShapePrefixBytes, body.data() + kShapePrefixBytes,
                      static_cast<int64_t>(body.size()) - kShapePrefixBytes);
    return !ErrorPending();
}

// The group's record over its member text: the names of the objects the
// members refer to, each once, and the display formats of the group and of
// its members.
bool WriteSeriesListRecord(workIOFile* file, series_list* group, RecordHeader* header, int recordType) {
    std::string names;
    for (int i = 0; i < group->Count(); ++i) {
        const std::string name = group->Entry(i).object->GetNameText().c_str();
        if (name.empty() || (" " + names).find(" " + name + " ") != std::string::npos) continue;
        names += name + " ";
    }
    if (!names.empty()) names.pop_back();
    std::vector<CellFormat> formats;
    for (int i = 0; i < group->Count(); ++i) {
        formats.push_back(group->GetElementFormat(i));
    }
    std::vector<const GroupMemberRowSpec*> rows;
    bool anyRow = false;
    for (int i = 0; i < group->Count(); ++i) {
        rows.push_back(group->Entry(i).rowSpec.get());
        anyRow = anyRow || rows.back();
    }
    // Member rows are stored only beside the table's settings: a group that
    // has rows but no settings takes the defaults, as its table view would.
    if (anyRow && !group->GetReportSpec()) group->GetReportSpecOrDefault();
    GroupSortBytes sort;
    sort.option = group->SortOption();
    for (int i = 0; i < group->Count(); ++i) sort.markers.push_back(group->Entry(i).sortMarker);
    return WriteGroupRecord(file, group->GetMemberListText(true, false), names, group->cellFormat, formats, header,
                            group->GetReportSpec(), rows, sort, recordType);
}

}  // namespace

bool WriteGroupDefinitionRecord(workIOFile* file, series_list* group, RecordHeader* header) {
    return WriteSeriesListRecord(file, group, header, kRecordGroupDefinition);
}

bool WriteDataObjectRecord(workIOFile* file, object* stored, RecordHeader* header) {
    *header = RecordHeader();
    // A link writes its own record (its specification, not its values).
    if (stored->GetTypeCode() == kTypeLink) return false;
    if (auto* alpha = dynamic_cast<seriesAlpha*>(stored)) return WriteAlphaRecord(file, alpha, header) || true;
    if (auto* group = dynamic_cast<series_list*>(stored))
        return WriteSeriesListRecord(file, group, header, kRecordGroup) || true;
    if (auto* numeric = dynamic_cast<series*>(stored)) {
        const int n = numeric->Count();
        // Kinds without storage of their own read as NA.
        const bool owns = numeric->Kind() != kSeriesAlphaPart && numeric->Kind() != kSeriesModelProxy &&
                          numeric->Kind() != kSeriesDerived;
        if (owns && numeric->Data()) {
            WriteSeriesValues(file, numeric->Data(), n, 0, 0, header);
        } else {
            std::vector<double> values(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) values[static_cast<size_t>(k)] = numeric->Value(k);
            WriteSeriesValues(file, values.data(), n, 0, 0, header);
        }
        return true;
    }
    if (auto* array = dynamic_cast<dblArray*>(stored)) {
        WriteDoubleArrayRecord(file, *array, header);
        return true;
    }
    if (auto* stored_sample = dynamic_cast<sample*>(stored)) {
        WriteSampleObjectRecord(file, stored_sample, DescribePageRange(CurrentPage()), header);
        return true;
    }
    return false;
}

// --- samples ---------------------------------------------------------------------------

RangeDescriptor DescribePageRange(workfile* page) {
    RangeDescriptor range;
    if (!page || !page->structure || !page->pageSample) return range;
    range.frequency = static_cast<int16_t>(page->GetFrequency());
    range.periodsPerCycle = static_cast<int16_t>(page->pageSample->GetPeriodsPerYear());
    range.dateKind = static_cast<int16_t>(page->pageSample->GetDateKind());
    // The first observation's date: a calendar date as year, month and day;
    // an integer date (numbered observations) as its number with day -1.
    const DateValue first = page->structure->GetObsDate(0, false);
    int year = 0, month = 0, day = 0;
    if (first.day >= 0 && DayToYmd(first.day, &year, &month, &day)) {
        range.startYear = year;
        range.startPeriod = month;
        range.startDay = day;
    } else {
        range.startYear = first.ms;
        range.startPeriod = 0;
        range.startDay = -1;
    }
    return range;
}

bool WriteRangeRecord(workIOFile* file, sample* range, const RangeDescriptor& descriptor, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    const int count = range->count;
    const unsigned char* mask = range->Mask();
    // A page of 10^7 observations has as many mask bytes: one library
    // search, which stops at the first gap, rather than a byte loop.
    const bool gaps = mask && count > 0 && std::memchr(mask, 0, static_cast<size_t>(count)) != nullptr;
    if (!gaps) {
        diskBuffer builder(file, kRecordSampleAll, 22);
        builder.AppendInt(count);
        builder.AppendRangeDescriptor(descriptor);
        builder.Flush(header, nullptr, 0);
        return !ErrorPending();
    }
    diskBuffer builder(file, kRecordSample, count + 60);
    builder.AppendStringRecord(range->GetText(false).c_str());
    builder.AppendInt(count);
    builder.AppendInt(range->first);
    builder.AppendInt(range->last);
    builder.AppendInt(range->gaps);
    builder.AppendInt(range->included);
    builder.AppendInt(0);
    builder.AppendRangeDescriptor(descriptor);
    builder.Append(mask, count);
    builder.Flush(header, nullptr, 0);
    return !ErrorPending();
}

bool WriteSampleObjectRecord(workIOFile* file, sample* stored, const RangeDescriptor& descriptor,
                             RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    diskBuffer builder(file, kRecordSampleObject, 40);
    builder.AppendStringRecord(stored->GetText(false).c_str());
    builder.AppendInt(stored->count);
    builder.AppendRangeDescriptor(descriptor);
    builder.Flush(header, nullptr, 0);
    return !ErrorPending();
}

bool ReadStoredSample(workIOFile* file, const RecordHeader& header, StoredSample* out) {
    *out = StoredSample();
    if (ErrorPending()) return false;
    diskBuffer cursor(header, file);
    if (header.type == kRecordSampleAll) {
        out->count = cursor.ReadInt();
        out->range = cursor.ReadRangeDescriptor();
        out->text = "@ALL";
        return !ErrorPending();
    }
    if (header.type != kRecordSample && header.type != kRecordSampleObject) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- not a sample record");
        return false;
    }
    out->text = cursor.ReadStringRecord();
    out->count = cursor.ReadInt();
    if (header.type == kRecordSample) {
        for (int k = 0; k < 5; ++k) cursor.ReadInt();  // first, last, gaps, included, zero
    }
    out->range = cursor.ReadRangeDescriptor();
    if (header.type == kRecordSample && !ErrorPending()) {
        if (out->count < 0 || out->count > cursor.Remaining()) {
            SetErrorWithChars(kErrorRecordOverrun, "", "- a sample mask longer than its record");
            return false;
        }
        out->mask.resize(static_cast<size_t>(out->count));
        cursor.ReadBytes(out->mask.data(), out->count);
    }
    return !ErrorPending();
}

object* ReadSampleRecord(workIOFile* file, const RecordHeader& header) {
    StoredSample stored;
    if (!ReadStoredSample(file, header, &stored)) return nullptr;
    workfile* page = CurrentPage();
    if (!page) {
        SetErrorWithChars(kErrorNotWorkfile, "", "- a sample outside a page");
        return nullptr;
    }
    auto* made = new sample(page, stored.text.c_str());
    if (!ErrorPending()) return made;
    if (dynamic_cast<HelperWF*>(page)) {
        // A fetched sample is evaluated in the page it is added to, which
        // may hold the series its condition names where the helper page
        // does not: the helper keeps the text over every observation.
        ClearError();
        delete made;
        made = new sample(page, nullptr);
        made->text.AssignFromChars(stored.text.c_str());
        made->text.ResetCursor();
        return made;
    }
    // A text written under the other date order is read under the present
    // one, and what it cannot say is dropped with the error.
    const bool otherOrder = file->GetVersion() > 800476 &&
                            file->Header()[PageHeader::kDateOrder] != ProgramDateOrder();
    if (otherOrder && header.type == kRecordSampleObject) {
        ClearError();
        return made;
    }
    // A sample that no longer evaluates on its page is left out of the load.
    delete made;
    const std::string detail = "- the sample " + stored.text + " no longer evaluates";
    ClearError();
    SetErrorWithChars(kErrorPartialLoad, "", detail.c_str());
    return nullptr;
}

// --- arrays stored as parts of other objects ------------------------------------------

bool WriteDoubleArrayRecord(workIOFile* file, const dblArray& array, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    const int n = array.Count();
    std::vector<unsigned char> bulk(8 * static_cast<size_t>(n));
    if (n > 0) ProduceDoubles(array.Values(), 0, bulk.data(), static_cast<int64_t>(bulk.size()));
    file->WriteRecord(header, kRecordDoubleArray, nullptr, 0, bulk.data(), static_cast<int64_t>(bulk.size()));
    if (ErrorPending()) *header = RecordHeader();
    return !ErrorPending();
}

dblArray* ReadDoubleArrayRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    if (header.type != kRecordDoubleArray || header.PrefixLength() != 0 || header.total % 8 != 0) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- damaged array record");
        return nullptr;
    }
    std::vector<unsigned char> bulk;
    if (!LoadRecordBytes(file, header, 0, header.total, &bulk)) return nullptr;
    const int n = header.total / 8;
    auto* array = new dblArray(n);
    if (ErrorPending()) {
        delete array;
        return nullptr;
    }
    double* values = array->Values();
    for (int k = 0; k < n; ++k) {
        unsigned char* p = bulk.data() + 8 * static_cast<size_t>(k);
        if (file->Swapped()) std::reverse(p, p + 8);
        const double x = GetDoubleLE(p);
        values[k] = x == kStoredNA ? NA : x;
    }
    return array;
}

namespace {

// The texts of an array as one bulk, element after element.
std::vector<unsigned char> TextBulk(const fstringArray& array) {
    const size_t n = static_cast<size_t>(array.ElementCount()) * static_cast<size_t>(array.Width());
    std::vector<unsigned char> bulk(n);
    if (n > 0) std::memcpy(bulk.data(), array.ElementBytes(0), n);
    return bulk;
}

// Width and count of a text-array prefix, and the texts of the bulk, after
// checking that the record holds exactly that many (prefix: its length
// beyond the width and count).
fstringArray* ReadTextArrayBody(workIOFile* file, const RecordHeader& header, int extraPerText,
                                std::vector<int32_t>* values) {
    if (ErrorPending()) return nullptr;
    diskBuffer cursor(header, file);
    const int width = cursor.ReadShort();
    const int32_t count = cursor.ReadInt();
    if (ErrorPending()) return nullptr;
    const int64_t prefix = 6 + static_cast<int64_t>(extraPerText) * count;
    if (width < 0 || width > kLargestAlphaWidth || count < 0 || header.PrefixLength() != prefix ||
        header.bulk != static_cast<int64_t>(width) * count) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- damaged text array record");
        return nullptr;
    }
    if (values) {
        values->resize(static_cast<size_t>(count));
        for (int32_t& value : *values) value = cursor.ReadInt();
    }
    std::vector<unsigned char> bulk;
    if (!LoadRecordBytes(file, header, prefix, header.bulk, &bulk)) return nullptr;
    auto* array = new fstringArray(count, width);
    if (!bulk.empty() && !ErrorPending()) std::memcpy(array->ElementBytes(0), bulk.data(), bulk.size());
    if (ErrorPending()) {
        delete array;
        return nullptr;
    }
    return array;
}

}  // namespace

bool WriteTextArrayPartRecord(workIOFile* file, const fstringArray& array, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    diskBuffer builder(file, kRecordTextArray, 6);
    builder.AppendShort(static_cast<int16_t>(array.Width()));
    builder.AppendInt(array.ElementCount());
    const std::vector<unsigned char> bulk = TextBulk(array);
    builder.Flush(header, bulk.data(), static_cast<int64_t>(bulk.size()));
    return !ErrorPending();
}

RecordHeader AppendTextArrayRecord(diskBuffer& builder, const fstringArray* part) {
    RecordHeader header;
    if (!ErrorPending() && part) WriteTextArrayPartRecord(builder.File(), *part, &header);
    if (ErrorPending()) header = RecordHeader();
    builder.AppendRecordRef(header);
    return header;
}

fstringArray* ReadTextArrayPartRecord(workIOFile* file, const RecordHeader& header) {
    if (!ErrorPending() && header.type != kRecordTextArray) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- not a text array record");
        return nullptr;
    }
    return ReadTextArrayBody(file, header, 0, nullptr);
}

bool WriteObsGroupLabelRecord(workIOFile* file, const fstringArray& labels, const std::vector<int32_t>& values,
                              RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    const int count = labels.ElementCount();
    if (static_cast<int>(values.size()) != count) {
        SetErrorWithChars(kErrorInternal, "", "- observation-group labels without one value each");
        return false;
    }
    diskBuffer builder(file, kRecordObsGroupLabel, 6 + 4 * count);
    builder.AppendShort(static_cast<int16_t>(labels.Width()));
    builder.AppendInt(count);
    for (int32_t value : values) builder.AppendInt(value);
    const std::vector<unsigned char> bulk = TextBulk(labels);
    builder.Flush(header, bulk.data(), static_cast<int64_t>(bulk.size()));
    return !ErrorPending();
}

fstringArray* ReadObsGroupLabelRecord(workIOFile* file, const RecordHeader& header, std::vector<int32_t>* values) {
    values->clear();
    if (!ErrorPending() && header.type != kRecordObsGroupLabel) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- not an observation-group label record");
        return nullptr;
    }
    return ReadTextArrayBody(file, header, 4, values);
}

// --- display formats -------------------------------------------------------------------

void PutDisplayFormat(unsigned char* p, const CellFormat& format) {
    std::memset(p, 0, kDisplayFormatBytes);
    PutLE16(p, format.part0.word);
    PutLE16(p + 2, format.part1.word);
    PutLE16(p + 4, format.part2.word);
    PutLE16(p + 6, format.width);
    PutLE16(p + 8, format.viewField);
    p[10] = static_cast<unsigned char>(format.viewByte);
    p[11] = static_cast<unsigned char>(format.justification);
    p[12] = static_cast<unsigned char>(format.kind);
    // Bytes 13-15 (a 16-bit word and a byte) carry nothing here.
}

CellFormat GetDisplayFormat(const unsigned char* p) {
    CellFormat format;
    format.part0.word = static_cast<uint16_t>(GetLE16(p));
    format.part1.word = static_cast<uint16_t>(GetLE16(p + 2));
    format.part2.word = static_cast<uint16_t>(GetLE16(p + 4));
    format.width = GetLE16(p + 6);
    format.viewField = GetLE16(p + 8);
    format.viewByte = static_cast<int8_t>(p[10]);
    format.justification = static_cast<int8_t>(p[11]);
    format.kind = static_cast<int8_t>(p[12]);
    return format;
}

// --- auxiliary records -----------------------------------------------------------------

int32_t WriteAuxRecord(workIOFile* file, object* stored) {
    if (ErrorPending()) return 0;
    auto* values = dynamic_cast<nvMatrix*>(stored);
    if (!values || dynamic_cast<series_list*>(stored)) return 0;
    unsigned char format[kDisplayFormatBytes];
    PutDisplayFormat(format, values->cellFormat);
    RecordHeader header;
    auto* numeric = dynamic_cast<series*>(stored);
    if (!numeric) {
        // Matrices, vectors and coefficients keep only their format.
        diskBuffer builder(file, kRecordAuxiliary, kDisplayFormatBytes);
        builder.Append(format, kDisplayFormatBytes);
        builder.Flush(&header, nullptr, 0);
    } else {
        const bool alpha = dynamic_cast<seriesAlpha*>(stored) != nullptr;
        diskBuffer builder(file, kRecordAuxiliary, 54);
        builder.Append(format, kDisplayFormatBytes);
        builder.AppendStringRecord(numeric->ValueMapName().c_str());
        // A formula keeps its text, and a database link the specification
        // it fetches from, so that both come back as what they were.
        const vstring& expression = numeric->GetExpressionText();
        const bool defined = numeric->Kind() == kSeriesFormula || numeric->Kind() == kSeriesDatabaseLink;
        const bool written = !alpha && defined && !expression.IsEmpty();
        builder.AppendStringRecord(written ? expression.c_str() : "");
        builder.AppendByte(static_cast<uint8_t>(numeric->GetFlagByte(0)));
        const bool linked = numeric->Kind() == kSeriesDatabaseLink && written;
        builder.AppendByte(static_cast<uint8_t>(linked ? 5 : alpha ? 1 : 0));
        builder.Flush(&header, nullptr, 0);
    }
    if (ErrorPending()) return 0;
    return file->AppendRecordHeader(header);
}

void ReadAuxRecord(workIOFile* file, const RecordHeader& link, object* receiver) {
    auto* values = dynamic_cast<nvMatrix*>(receiver);
    if (!values || ErrorPending() || file->GetVersion() <= 800466) return;
    diskBuffer cursor(link, file);
    unsigned char format[kDisplayFormatBytes];
    if (!cursor.ReadBytes(format, kDisplayFormatBytes)) return;
    values->cellFormat = GetDisplayFormat(format);
    auto* numeric = dynamic_cast<series*>(receiver);
    if (!numeric) return;
    const std::string valueMap = cursor.ReadStringRecord();
    const std::string expression = cursor.ReadStringRecord();
    if (file->GetVersion() > 800477) cursor.ReadByte();
    const int kind = file->GetVersion() >= 800513 ? cursor.ReadByte() : 0;
    if (ErrorPending()) return;
    // The map may be stored after the series: the name waits, and the map
    // binds it when it joins the page.
    if (!valueMap.empty() && !numeric->GetValueMap()) numeric->BindValueMapName(valueMap.c_str());
    if (dynamic_cast<seriesAlpha*>(receiver)) return;
    if (expression.empty()) return;
    if (kind == kSeriesDatabaseLink) {
        // A database link keeps its saved values and its specification;
        // it fetches again only when the loaded workfile's links are
        // refreshed. A specification it cannot take leaves it stored.
        numeric->MakeDependencySpec(expression.c_str(), 1, GetCurrentPage());
        if (ErrorPending() && ErrorCode() != kErrorOutOfMemory) {
            ClearError();
            numeric->ResetDependency();
        }
        return;
    }
    // The formula may name series read after this one: it is applied when
    // the page has all its objects.
    numeric->SetExpressionText(expression.c_str());
    if (numeric->GetNameChars()[0]) PendingFormulas().push_back(numeric->GetNameChars());
}

std::vector<std::string>& PendingFormulas() {
    static std::vector<std::string> names;
    return names;
}

void ApplyPendingFormulas(workfile* page) {
    std::vector<std::string> names;
    names.swap(PendingFormulas());
    if (ErrorPending()) return;
    for (const std::string& name : names) {
        auto* numeric = dynamic_cast<series*>(page->FindObject(name.c_str(), 0, false));
        if (!numeric) continue;
        const std::string expression = numeric->GetExpressionText().c_str();
        numeric->SetExpressionText("");
        // A formula series follows its formula again; one that no longer
        // compiles keeps the stored values as a plain series.
        numeric->SetFormula(expression.c_str());
        if (ErrorPending()) {
            ClearError();
            numeric->SetExpressionText("");
        }
    }
}

// --- groups ----------------------------------------------------------------------------

bool WriteGroupRecord(workIOFile* file, const std::string& memberList, const std::string& referencedNames,
                      const CellFormat& groupFormat, const std::vector<CellFormat>& memberFormats,
                      RecordHeader* header, const GroupReportSpec* report,
                      const std::vector<const GroupMemberRowSpec*>& rows, const GroupSortBytes& sort,
                      int recordType) {
    *header = RecordHeader();
    assert((recordType == kRecordGroup || recordType == kRecordGroupDefinition) && "a group record type");
    if (ErrorPending()) return false;
    const int members = static_cast<int>(memberFormats.size());
    if (report && rows.size() != memberFormats.size()) {
        SetErrorWithChars(kErrorInternal, "", "- row settings for a group of another size");
        return false;
    }
    diskBuffer builder(file, recordType, 57 + 17 * members + (report ? 18 + 18 * members : 0));
    builder.AppendStringRecord(memberList);
    if (!report) {
        builder.AppendShort(-1);  // no report settings
    } else {
        // The settings' records are written first, so that the group's
        // record refers only to records lying before it.
        builder.AppendShort(static_cast<int16_t>(members));
        RecordHeader part;
        WriteGroupReportRecord(file, *report, &part);
        builder.AppendRecordRef(part);
        for (const GroupMemberRowSpec* row : rows) {
            part = RecordHeader();
            if (row) WriteMemberRowRecord(file, *row, &part);
            builder.AppendRecordRef(part);
        }
    }
    builder.AppendShort(static_cast<int16_t>(members));
    builder.AppendStringRecord(referencedNames);
    unsigned char format[kDisplayFormatBytes];
    PutDisplayFormat(format, groupFormat);
    builder.Append(format, kDisplayFormatBytes);
    builder.AppendByte(static_cast<uint8_t>(sort.option));
    for (size_t k = 0; k < memberFormats.size(); ++k) {
        PutDisplayFormat(format, memberFormats[k]);
        builder.Append(format, kDisplayFormatBytes);
        builder.AppendByte(static_cast<uint8_t>(k < sort.markers.size() ? sort.markers[k] : 0));
    }
    builder.Flush(header, nullptr, 0);
    return !ErrorPending();
}

bool ReadGroupRecord(workIOFile* file, const RecordHeader& header, StoredGroup* out) {
    *out = StoredGroup();
    if (ErrorPending()) return false;
    diskBuffer cursor(header, file);
    out->memberList = cursor.ReadStringRecord();
    const int version = file->GetVersion();
    if (version > 800013) {
        const int r = cursor.ReadShort();
        // Report settings of the group and of its first r members.
        if (r >= 0 && !ErrorPending()) {
            if (r >= cursor.Remaining() / kRecordHeaderBytes) {
                SetErrorWithChars(kErrorRecordOverrun, "", "- more report settings than the record holds");
                return false;
            }
            const RecordHeader table = cursor.ReadRecordHeader();
            if (!table.IsEmpty()) out->report = ReadGroupReportRecord(file, table);
            for (int k = 0; k < r && !ErrorPending(); ++k) {
                const RecordHeader row = cursor.ReadRecordHeader();
                out->memberRows.push_back(row.IsEmpty() ? nullptr : ReadMemberRowRecord(file, row));
            }
            if (ErrorPending()) return false;
        }
    }
    if (version >= 800019) {
        out->memberCount = cursor.ReadShort();
        cursor.ReadStringRecord();
    }
    if (version > 800472 && !ErrorPending()) {
        unsigned char format[kDisplayFormatBytes];
        cursor.ReadBytes(format, kDisplayFormatBytes);
        out->sort.option = static_cast<int8_t>(cursor.ReadByte());
        if (ErrorPending()) return false;
        out->hasFormats = true;
        out->groupFormat = GetDisplayFormat(format);
        // Only as many member formats as the record holds.
        const int stored = std::max(0, std::min<int>(out->memberCount, cursor.Remaining() / 17));
        for (int k = 0; k < stored; ++k) {
            cursor.ReadBytes(format, kDisplayFormatBytes);
            out->sort.markers.push_back(static_cast<int8_t>(cursor.ReadByte()));
            out->memberFormats.push_back(GetDisplayFormat(format));
        }
    }
    return !ErrorPending();
}

object* ReadSeriesListRecord(workIOFile* file, const RecordHeader& header) {
    StoredGroup stored;
    if (!ReadGroupRecord(file, header, &stored)) return nullptr;
    auto* group = new series_list(30);
    group->AddItems(stored.memberList.c_str(), false, true, kItemExpressions, false, group);
    if (ErrorPending()) {
        // A member list that no longer parses is shown and the group kept
        // with the members it could take.
        ShowError();
        ClearError();
    }
    // Members that joined the list after the write have no row settings.
    if (stored.report) group->SetReportSpec(std::move(stored.report));
    const int rows = std::min<int>(group->Count(), static_cast<int>(stored.memberRows.size()));
    for (int k = 0; k < rows; ++k)
        if (stored.memberRows[static_cast<size_t>(k)])
            group->MutableEntry(k).rowSpec = std::move(stored.memberRows[static_cast<size_t>(k)]);
    if (stored.hasFormats) {
        group->cellFormat = stored.groupFormat;
        const int n = std::min<int>(group->Count(), static_cast<int>(stored.memberFormats.size()));
        for (int k = 0; k < n; ++k) {
            CellFormat& member = group->GetElementFormat(k);
            member = stored.memberFormats[static_cast<size_t>(k)];
        }
        // The sort keys: each member's marker is its key's number, negative
        // for a descending key.
        int keys[3] = {0, 0, 0};
        for (int k = 0; k < n; ++k) {
            const int marker = stored.sort.markers[static_cast<size_t>(k)];
            if (marker >= 1 && marker <= 3) keys[marker - 1] = k + 1;
            if (marker <= -1 && marker >= -3) keys[-marker - 1] = -(k + 1);
        }
        if (keys[0] != 0 || stored.sort.option != 0) group->SetSortKeys(keys[0], keys[1], keys[2], stored.sort.option);
    }
    return group;
}
