// Dense-array records (type 63): integer and double vectors, matrices and
// packed symmetric matrices stored as a small prefix and their elements.
//
// Prefix, little-endian: byte dimensions (1 vector, 2 matrix), byte packed
// flag, 16-bit element type (2 int32, 5 double), 16-bit element bits, 16-bit
// and two 32-bit reserved zeros, then the 32-bit length (vectors) or rows
// and columns (matrices; packed: the order twice). The elements follow,
// column by column, packed matrices in lower packed order.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/files/byte_order.h"
#include "core/files/disk_buffer.h"
#include "core/files/io_specification.h"
#include "core/files/record_types.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "matrix/dense/dense_views.h"

namespace {

// The fixed fields that tell the four kinds of view apart.
struct DenseArrayHeader {
    uint8_t dimensions;
    uint8_t packed;
    uint16_t elementType;
    uint16_t elementBits;

    static constexpr int kBytes = 16;

    void Write(unsigned char* out) const {
        for (int k = 0; k < kBytes; ++k) out[k] = 0;
        out[0] = dimensions;
        out[1] = packed;
        out[2] = static_cast<unsigned char>(elementType);
        out[3] = static_cast<unsigned char>(elementType >> 8);
        out[4] = static_cast<unsigned char>(elementBits);
        out[5] = static_cast<unsigned char>(elementBits >> 8);
    }
    // True when the bytes hold exactly this header with zero reserved fields.
    bool Matches(const unsigned char* in) const {
        unsigned char expected[kBytes];
        Write(expected);
        return std::memcmp(expected, in, kBytes) == 0;
    }
};

constexpr DenseArrayHeader kIntVectorHeader{1, 0, 2, 32};
constexpr DenseArrayHeader kRealVectorHeader{1, 0, 5, 64};
constexpr DenseArrayHeader kRealMatrixHeader{2, 0, 5, 64};
constexpr DenseArrayHeader kPackedHeader{2, 1, 5, 64};

bool HostIsBigEndian() {
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 0;
}

void PutInt32(unsigned char* out, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) out[k] = static_cast<unsigned char>(v >> (8 * k));
}

int32_t GetInt32(const unsigned char* in) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(in[k]) << (8 * k);
    return static_cast<int32_t>(v);
}

// Writes the record: header, the dimension fields, then count elements of
// elementSize bytes taken contiguously from data.
int WriteDenseRecord(diskBuffer* stream, const DenseArrayHeader& header, const int32_t* dimensions,
                     int dimensionCount, const void* data, int64_t count, int elementSize) {
    if (ErrorPending()) return 0;
    const int prefix = DenseArrayHeader::kBytes + 4 * dimensionCount;
    const int64_t bulk = count * elementSize;
    if (prefix + bulk > INT32_MAX) {
        SetError(kErrorTooLarge);
        return 0;
    }
    std::vector<unsigned char> record(static_cast<size_t>(prefix + bulk));
    header.Write(record.data());
    for (int k = 0; k < dimensionCount; ++k) PutInt32(record.data() + DenseArrayHeader::kBytes + 4 * k, dimensions[k]);
    if (bulk > 0) {
        std::memcpy(record.data() + prefix, data, static_cast<size_t>(bulk));
        SwapByteOrderIf(elementSize, HostIsBigEndian(), record.data() + prefix, static_cast<long>(count));
    }
    return stream->WriteRecord(kRecordDenseArray, record.data(), static_cast<int>(record.size()));
}

// Reads and checks the prefix. On success the dimension fields are in
// dimensions and the record's remaining length in *remaining.
bool ReadDensePrefix(diskBuffer* stream, const DenseArrayHeader& header, int dimensionCount, int32_t* dimensions,
                     long* remaining) {
    if (ErrorPending()) return false;
    const int prefix = DenseArrayHeader::kBytes + 4 * dimensionCount;
    if (stream->Remaining() < prefix) {
        SetError(kErrorFileRead);
        return false;
    }
    unsigned char bytes[DenseArrayHeader::kBytes + 8];
    if (!stream->ReadBytes(bytes, prefix)) return false;
    if (!header.Matches(bytes)) {
        SetError(kErrorInternal);
        return false;
    }
    for (int k = 0; k < dimensionCount; ++k) {
        dimensions[k] = GetInt32(bytes + DenseArrayHeader::kBytes + 4 * k);
        if (dimensions[k] < 0) {
            SetError(kErrorInternal);
            return false;
        }
    }
    *remaining = stream->Remaining();
    return true;
}

// The element count must fit in what is left of the record before the view
// is sized or anything is read into it.
bool BulkFits(int64_t count, int elementSize, long remaining) {
    if (count * elementSize > remaining) {
        SetError(kErrorFileRead);
        return false;
    }
    return true;
}

// Reads count elements into the sized view's data, in the machine's order.
bool ReadBulk(diskBuffer* stream, void* data, int64_t count, int elementSize) {
    if (count == 0) return true;
    if (!stream->ReadBytes(data, static_cast<int>(count * elementSize))) return false;
    if (ErrorPending()) return false;
    SwapByteOrderIf(elementSize, HostIsBigEndian(), data, static_cast<long>(count));
    return true;
}

}  // namespace

int IntVector::WriteRecord(diskBuffer* stream) const {
    IntVector contiguous = stride == 1 ? *this : Clone();
    const int32_t dims[1] = {length};
    return WriteDenseRecord(stream, kIntVectorHeader, dims, 1, contiguous.data, length, 4);
}

bool IntVector::ReadRecord(diskBuffer* stream) {
    int32_t dims[1];
    long remaining = 0;
    if (!ReadDensePrefix(stream, kIntVectorHeader, 1, dims, &remaining)) return false;
    if (!BulkFits(dims[0], 4, remaining)) return false;
    IntVector fresh;
    if (!fresh.ResizeDiscard(dims[0])) return false;
    if (!ReadBulk(stream, fresh.data, dims[0], 4)) return false;
    *this = fresh;
    return true;
}

int RealVector::WriteRecord(diskBuffer* stream) const {
    RealVector contiguous = stride == 1 ? *this : Clone();
    const int32_t dims[1] = {length};
    return WriteDenseRecord(stream, kRealVectorHeader, dims, 1, contiguous.data, length, 8);
}

bool RealVector::ReadRecord(diskBuffer* stream) {
    int32_t dims[1];
    long remaining = 0;
    if (!ReadDensePrefix(stream, kRealVectorHeader, 1, dims, &remaining)) return false;
    if (!BulkFits(dims[0], 8, remaining)) return false;
    RealVector fresh;
    if (!fresh.ResizeDiscard(dims[0])) return false;
    if (!ReadBulk(stream, fresh.data, dims[0], 8)) return false;
    *this = fresh;
    return true;
}

int RealMatrix::WriteRecord(diskBuffer* stream) const {
    RealMatrix contiguous = ld == rows ? *this : Clone();
    const int32_t dims[2] = {rows, columns};
    return WriteDenseRecord(stream, kRealMatrixHeader, dims, 2, contiguous.data,
                            static_cast<int64_t>(rows) * columns, 8);
}

bool RealMatrix::ReadRecord(diskBuffer* stream) {
    int32_t dims[2];
    long remaining = 0;
    if (!ReadDensePrefix(stream, kRealMatrixHeader, 2, dims, &remaining)) return false;
    const int64_t count = static_cast<int64_t>(dims[0]) * dims[1];
    if (!BulkFits(count, 8, remaining)) return false;
    RealMatrix fresh;
    if (!fresh.Reshape(dims[0], dims[1])) return false;
    if (!ReadBulk(stream, fresh.data, count, 8)) return false;
    *this = fresh;
    return true;
}

int PackedSymMatrix::WriteRecord(diskBuffer* stream) const {
    const int32_t dims[2] = {order, order};
    return WriteDenseRecord(stream, kPackedHeader, dims, 2, data, ElementCount(), 8);
}

bool PackedSymMatrix::ReadRecord(diskBuffer* stream) {
    int32_t dims[2];
    long remaining = 0;
    if (!ReadDensePrefix(stream, kPackedHeader, 2, dims, &remaining)) return false;
    // The second dimension repeats the order and is not consulted.
    const int64_t count = static_cast<int64_t>(dims[0]) * (dims[0] + 1) / 2;
    if (!BulkFits(count, 8, remaining)) return false;
    PackedSymMatrix fresh;
    if (!fresh.ResizeDiscard(dims[0])) return false;
    if (!ReadBulk(stream, fresh.data, count, 8)) return false;
    *this = fresh;
    return true;
}
