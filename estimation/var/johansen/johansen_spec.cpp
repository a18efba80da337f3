// Record 50 of the cointegration settings: the lag text as a string record,
// the convergence and two spare doubles, then eight 16-bit integers.
#include "estimation/var/johansen/johansen_spec.h"

#include <cstdint>

#include "core/text/current_error.h"
#include "workfile/file/disk_buffer.h"

namespace {

constexpr int kRecordJohansenSpec = 50;
constexpr int kPrefixBytes = 58;

}  // namespace

RecordHeader JohansenSpec::WriteRecord(workIOFile* file) const {
    RecordHeader header;
    if (ErrorPending() || !file) return header;
    diskBuffer record(file, kRecordJohansenSpec, kPrefixBytes);
    record.AppendStringRecord(lagText);
    record.AppendDouble(convergence);
    record.AppendDouble(spareDoubles[0]);
    record.AppendDouble(spareDoubles[1]);
    for (int value : {trendCase, restrictFlag, iterationLimit, rank, spareIntegers[0], spareIntegers[1], spareIntegers[2],
                      spareIntegers[3]})
        record.AppendShort(static_cast<int16_t>(value));
    if (ErrorPending()) return header;
    record.Flush(&header, nullptr, 0);
    return header;
}

bool JohansenSpec::ReadRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return false;
    diskBuffer record(header, file);
    lagText = record.ReadStringRecord();
    convergence = record.ReadDouble();
    spareDoubles[0] = record.ReadDouble();
    spareDoubles[1] = record.ReadDouble();
    int* shorts[] = {&trendCase, &restrictFlag, &iterationLimit, &rank,
                     &spareIntegers[0], &spareIntegers[1], &spareIntegers[2], &spareIntegers[3]};
    for (int* value : shorts) *value = record.ReadShort();
    exogenousText.clear();
    saveName.clear();
    return !ErrorPending();
}
