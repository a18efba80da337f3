// The statistical layer lists of an attribute set and their option records, kept field by field until the statistical layers are built.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/disk_buffer.h"

// One statistical layer option (records 87 to 99): its fields in record
// order as little-endian bytes, the confidence-level vector record of a
// scatter ellipse as stored, and the legend label mode that ends every
// option record. What the fields mean belongs to the statistical layers.
struct StatLayerOption {
    int recordType = 0;
    std::vector<unsigned char> fields;
    // A sub-record (type, prefix and bulk) held as it was read; type 0 none.
    int vectorType = 0;
    std::vector<unsigned char> vectorPrefix;
    std::vector<unsigned char> vectorBulk;
    uint8_t legendLabelMode = 0;
};

// A list of options: record 86 (scatter fits), 92 (distributions) or 97
// (quantile-quantile). Null options write empty headers, which a reader
// skips.
struct StatLayerList {
    int recordType = 0;
    std::vector<std::unique_ptr<StatLayerOption>> options;

    // The flag word of the list's statistical kind: 0x10000, 0x20000 or 0x30000.
    uint32_t KindFlags() const;
    std::unique_ptr<StatLayerList> Clone() const;
};

// The field layout of an option record type ("B" uint8, "h" int16, "i"
// int32, "d" double, "K" a 24-byte kernel specification, "V" a vector
// record's header), without the closing legend label mode; null for a type
// that is no option record.
const char* StatLayerOptionLayout(int recordType);

RecordHeader WriteStatLayerList(workIOFile* file, const StatLayerList* list);
// The list of the record, null for another type or with an error.
std::unique_ptr<StatLayerList> ReadStatLayerList(const RecordHeader& header, workIOFile* file);
