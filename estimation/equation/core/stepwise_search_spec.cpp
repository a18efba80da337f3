// The step history of a stepwise search and its record.
#include "estimation/equation/core/stepwise_search_spec.h"

#include <cstdint>

#include "core/files/disk_buffer.h"
#include "core/files/record_layout.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/text/command.h"
#include "core/text/current_error.h"

StepwiseSearchSpec::StepwiseSearchSpec(int searchMethod, int capacity)
    : method(searchMethod),
      stepCapacity(capacity),
      hasTStatistics(searchMethod == kStepwiseUni || searchMethod == kStepwiseStep),
      hasR2(searchMethod != kStepwiseComb) {}

void StepwiseSearchSpec::Clear() {
    direction.clear();
    variable.clear();
    tStatistics.clear();
    r2Changes.clear();
    r2Values.clear();
}

std::string StepwiseSearchSpec::SearchName(int i) const {
    command reader(searchNames.c_str());
    reader.ResetCursor();
    for (int at = 0; i >= 0 && !reader.AtEnd(); ++at) {
        const std::string word = reader.NextWord().c_str();
        if (word.empty()) break;
        if (at == i) return word;
    }
    return std::string();
}

namespace {

constexpr int kSpecPrefixBytes = 111;

// A type 63 record of count elements of elementSize bytes, each written by
// put; an empty header with the error pending on failure.
RecordHeader WriteArray(workIOFile* file, int elementSize, size_t count, const auto& put) {
    RecordHeader header;
    unsigned char prefix[6];
    PutLE16(prefix, elementSize);
    PutLE32(prefix + 2, static_cast<uint32_t>(count));
    std::vector<unsigned char> bulk(count * static_cast<size_t>(elementSize));
    for (size_t i = 0; i < count; ++i) put(&bulk[i * static_cast<size_t>(elementSize)], i);
    file->WriteRecord(&header, kRecordDenseArray, prefix, 6, bulk.data(), static_cast<int64_t>(bulk.size()));
    if (ErrorPending()) header = RecordHeader();
    return header;
}

// The elements of a type 63 record; false with the error pending when it
// is damaged. A header of type 0 is no array.
bool ReadArray(workIOFile* file, const RecordHeader& header, int elementSize, bool& present,
               std::vector<unsigned char>& bytes, size_t& count) {
    present = !header.IsEmpty() && header.type != 0;
    count = 0;
    bytes.clear();
    if (!present) return true;
    std::vector<unsigned char> prefix;
    if (header.type != kRecordDenseArray || header.PrefixLength() < 6 ||
        !LoadRecordBytes(file, header, 0, 6, &prefix)) {
        if (!ErrorPending()) SetErrorWithChars(kErrorRecordOverrun, "", "- the stepwise search record is damaged");
        return false;
    }
    count = GetLE32u(&prefix[2]);
    if (static_cast<int64_t>(count) * elementSize > header.bulk ||
        !LoadRecordBytes(file, header, header.PrefixLength(), static_cast<int64_t>(count) * elementSize, &bytes)) {
        if (!ErrorPending()) SetErrorWithChars(kErrorRecordOverrun, "", "- the stepwise search record is damaged");
        return false;
    }
    return true;
}

}  // namespace

RecordHeader WriteStepwiseSearchSpec(workIOFile* file, const StepwiseSearchSpec& spec) {
    RecordHeader header;
    diskBuffer record(file, kRecordStepwiseSpec, kSpecPrefixBytes);
    record.AppendByte(static_cast<uint8_t>(spec.method));
    record.AppendShort(static_cast<int16_t>(spec.stepCapacity));
    if (spec.searchNames.empty()) record.AppendRecordRef(RecordHeader());
    else record.AppendStringRecord(spec.searchNames);
    record.AppendRecordRef(WriteArray(file, 1, spec.direction.size(),
                                      [&](unsigned char* at, size_t i) { *at = spec.direction[i]; }));
    record.AppendRecordRef(WriteArray(file, 4, spec.variable.size(), [&](unsigned char* at, size_t i) {
        PutLE32(at, static_cast<uint32_t>(spec.variable[i]));
    }));
    auto doubles = [&](bool present, const std::vector<double>& values) {
        if (!present) return RecordHeader();
        return WriteArray(file, 8, values.size(), [&](unsigned char* at, size_t i) { PutDoubleLE(at, values[i]); });
    };
    record.AppendRecordRef(doubles(spec.hasTStatistics, spec.tStatistics));
    record.AppendRecordRef(doubles(spec.hasR2, spec.r2Changes));
    record.AppendRecordRef(doubles(spec.hasR2, spec.r2Values));
    if (ErrorPending()) return RecordHeader();
    record.Flush(&header, nullptr, 0);
    return header;
}

std::unique_ptr<StepwiseSearchSpec> ReadStepwiseSearchSpec(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    if (header.type != kRecordStepwiseSpec || header.PrefixLength() < kSpecPrefixBytes) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- the stepwise search record is damaged");
        return nullptr;
    }
    diskBuffer record(header, file);
    const int method = record.ReadByte();
    const int capacity = record.ReadShort();
    auto spec = std::make_unique<StepwiseSearchSpec>(method, capacity);
    const RecordHeader names = record.ReadRecordHeader();
    RecordHeader arrays[5];
    for (RecordHeader& array : arrays) array = record.ReadRecordHeader();
    if (ErrorPending()) return nullptr;
    if (!names.IsEmpty()) spec->searchNames = ReadStringRecordText(file, names);
    bool present = false;
    std::vector<unsigned char> bytes;
    size_t count = 0;
    if (!ReadArray(file, arrays[0], 1, present, bytes, count)) return nullptr;
    spec->direction.assign(bytes.begin(), bytes.end());
    if (!ReadArray(file, arrays[1], 4, present, bytes, count)) return nullptr;
    for (size_t i = 0; i < count; ++i) spec->variable.push_back(GetLE32(&bytes[i * 4]));
    std::vector<double>* targets[3] = {&spec->tStatistics, &spec->r2Changes, &spec->r2Values};
    for (int a = 0; a < 3; ++a) {
        if (!ReadArray(file, arrays[2 + a], 8, present, bytes, count)) return nullptr;
        if (a == 0) spec->hasTStatistics = present;
        else spec->hasR2 = present;
        for (size_t i = 0; i < count; ++i) targets[a]->push_back(GetDoubleLE(&bytes[i * 8]));
    }
    if (ErrorPending()) return nullptr;
    return spec;
}
