// The workfile records of the numeric objects (types 12 coefficient vector,
// 13 matrix, 14 vector, 15 symmetric matrix), little-endian field by field:
//   0  rows           int32
//   4  columns        int32
//   8  zero           int32
//   12 first index    int32
//   16 element count  int32
//   20 flag word      uint16
//   22 the element-count doubles, IEEE bits, NA stored as 1e-37
#include <cmath>
#include <cstring>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/numbers/little_endian.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "matrix/objects/matrix_objects.h"

namespace {

// The most columns a stored shape without elements may have.
constexpr int kLargestEmptyShapeColumns = 1 << 20;


constexpr size_t kPrefixBytes = 22;

}  // namespace

int BaseMatrix::Write(diskBuffer* stream, void* /*context*/) {
    if (ErrorPending()) return 0;
    const int recordType = GetRecordType();
    if (ErrorPending()) return 0;
    const int count = GetLength();
    std::vector<unsigned char> record;
    record.reserve(kPrefixBytes + static_cast<size_t>(count) * 8);
    PutUint32(record, static_cast<uint32_t>(GetRowCount()));
    PutUint32(record, static_cast<uint32_t>(GetColumnCount()));
    PutUint32(record, 0);
    PutUint32(record, static_cast<uint32_t>(GetFirstIndex()));
    PutUint32(record, static_cast<uint32_t>(count));
    record.push_back(static_cast<unsigned char>(GetFlagWord()));
    record.push_back(static_cast<unsigned char>(GetFlagWord() >> 8));
    // NA goes out as 1e-37; a real 1e-37 goes out as its neighbour toward
    // zero, so that no value reads back as NA. The values themselves are
    // left as they are.
    for (int k = 0; k < count; ++k) {
        double value = Data()[k];
        if (IsMissing(value)) value = kStoredNA;
        else if (value == kStoredNA) value = std::nextafter(kStoredNA, 0.0);
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        PutUint64(record, bits);
    }
    return stream->WriteRecord(recordType, record.data(), static_cast<int>(record.size()));
}

BaseMatrix* ReadMatrixRecord(int recordType, const unsigned char* bytes, size_t n) {
    if (ErrorPending()) return nullptr;
    if (!bytes || n < kPrefixBytes) {
        SetError(kErrorRecordOverrun);
        return nullptr;
    }
    const int rows = static_cast<int32_t>(GetUint32(bytes));
    const int columns = static_cast<int32_t>(GetUint32(bytes + 4));
    const int firstIndex = static_cast<int32_t>(GetUint32(bytes + 12));
    const int count = static_cast<int32_t>(GetUint32(bytes + 16));
    const uint16_t flags = static_cast<uint16_t>(bytes[20] | bytes[21] << 8);
    if (rows < 0 || columns < 0 || count < 0 || n - kPrefixBytes < static_cast<size_t>(count) * 8) {
        SetError(kErrorRecordOverrun);
        return nullptr;
    }
    BaseMatrix* object = nullptr;
    switch (recordType) {
        case kRecordCoef: object = new coefficient(0); break;
        case kRecordMatrix: object = new Matrix(0, 0, 0, 0); break;
        case kRecordVector: object = new Vector(0, 0, 1); break;
        case kRecordSym: object = new TriangularMatrix(0); break;
        default:
            SetError(kErrorRecordOverrun);
            return nullptr;
    }
    bool shapeFits = false;
    if (recordType == kRecordSym) {
        shapeFits = rows == columns && static_cast<int64_t>(rows) * (rows + 1) / 2 == count &&
                    (rows == 0 || object->ResizeSymmetric(rows, 0, false));
    } else {
        int64_t product = static_cast<int64_t>(rows) * columns;
        shapeFits = product == count && (count == 0 || static_cast<Matrix*>(object)->Matrix::Resize(columns, rows, 0, false));
    }
    if (!shapeFits || ErrorPending()) {
        if (!ErrorPending()) SetError(kErrorRecordOverrun);
        delete object;
        return nullptr;
    }
    ObjectHeader* header = object->Header();
    if (count == 0 && recordType != kRecordSym && columns > kLargestEmptyShapeColumns) {
        // Nothing in the record backs the pointer room a shape without
        // elements would reserve: a damaged count must not ask for gigabytes.
        SetError(kErrorRecordOverrun);
        delete object;
        return nullptr;
    }
    if (count == 0 && recordType != kRecordSym && columns > 0) {
        // A shape without elements keeps its pointer-table room.
        object->ResizeData(static_cast<size_t>(columns) * sizeof(double*));
        header = object->Header();
    }
    header->rowCount = rows;
    header->columnCount = columns;
    header->elementCount = count;
    header->firstIndex = firstIndex;
    header->classFlags = flags;
    object->DropTable();
    for (int k = 0; k < count; ++k) {
        uint64_t bits = GetUint64(bytes + kPrefixBytes + static_cast<size_t>(k) * 8);
        std::memcpy(object->Data() + k, &bits, sizeof bits);
    }
    object->StoredToNA();
    return object;
}
