// The records of statistical layer options (87 to 99) and of their lists
// (86 scatter fits, 92 distributions, 97 quantile-quantile plots), field by
// field, little-endian: to and from the stored form that a graph's
// attribute set keeps, and to and from workfile records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class StatGraphLayerOptions;
class StatGraphLayerList;
struct StatLayerList;
struct StatLayerOption;
struct RecordHeader;
class workIOFile;

// Reads the fields of one record in order; a read past the end sets error
// 47 and gives 0, and every read after an error gives 0.
class LayerFieldReader {
public:
    LayerFieldReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte();
    int32_t Int();
    double Double();
    size_t Remaining() const { return size_ - offset_; }

private:
    bool Take(size_t n);
    const unsigned char* data_;
    size_t size_;
    size_t offset_ = 0;
};

// The stored form of one option (its fields, its sub-record and its legend
// labels); null while an error is pending.
std::unique_ptr<StatLayerOption> OptionToStored(const StatGraphLayerOptions& option);
// The option of a stored record; null for a type that is no option record
// or when its fields do not read (with the error pending).
std::unique_ptr<StatGraphLayerOptions> OptionFromStored(const StatLayerOption& stored);

// The stored form of a list, and the list of a stored form (null for a
// list type other than 86, 92 and 97, or with an error).
std::unique_ptr<StatLayerList> ListToStored(const StatGraphLayerList& list);
std::unique_ptr<StatGraphLayerList> ListFromStored(const StatLayerList& stored);

// The list as workfile records (its options first); the list's header, all
// zero with an error.
RecordHeader WriteLayerListRecord(workIOFile* file, const StatGraphLayerList& list);
// The list of a record 86, 92 or 97: empty option headers are skipped.
std::unique_ptr<StatGraphLayerList> ReadLayerListRecord(const RecordHeader& header, workIOFile* file);
