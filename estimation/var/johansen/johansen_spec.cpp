// Record 50 of the cointegration settings: the lag text as a string record,
// the convergence, the LR statistic and the log likelihood, then eight
// 16-bit integers.
#include "estimation/var/johansen/johansen_spec.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <algorithm>

#include "core/files/disk_buffer.h"
#include "core/text/current_error.h"

namespace {

constexpr int kRecordJohansenSpec = 50;
constexpr int kPrefixBytes = 58;

}  // namespace

// The header is filled by Flush alone, so any earlier return hands back an empty one.
RecordHeader JohansenSpec::WriteRecord(workIOFile* file) const {
    RecordHeader header;
    if (ErrorPending() || !file) return header;
    diskBuffer record(file, kRecordJohansenSpec, kPrefixBytes);
    record.AppendStringRecord(lagText);
    record.AppendDouble(convergence);
    record.AppendDouble(lrStatistic);
    record.AppendDouble(vecLogLikelihood);
    // ReadRecord takes these integers back by position, so both lists must keep the same order.
    // Each is cut to 16 bits, and a value above 32767 would not survive the round trip.
    for (int value : {trendCase, restrictFlag, iterationLimit, rank, converged, identified, iterationsUsed, lrDegrees})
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
    lrStatistic = record.ReadDouble();
    vecLogLikelihood = record.ReadDouble();
    int* shorts[] = {&trendCase, &restrictFlag, &iterationLimit, &rank,
                     &converged, &identified, &iterationsUsed, &lrDegrees};
    for (int* value : shorts) *value = record.ReadShort();
    // These two texts are not in the record. Clearing them keeps a reused spec from mixing its old
    // texts with the settings just read.
    exogenousText.clear();
    saveName.clear();
    return !ErrorPending();
}

bool ReadIterationLimit(const std::string& text, int* limit) {
    std::string value = text;
    // For text of blanks only the search finds nothing, and min limits the erase to the whole
    // string. The empty result is refused below.
    value.erase(0, std::min(value.size(), value.find_first_not_of(' ')));
    value.erase(value.find_last_not_of(' ') + 1);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // The whole text must be used up by the number: "1e3" is accepted as 1000, while "2.5" and
    // "10x" are refused. The caller's limit is left unchanged on failure.
    if (value.empty() || !end || *end != '\0' || number > 32767 || number != std::floor(number)) {
        SetErrorWithChars(kErrorMessageInSubject, ("Invalid iteration limit: " + value).c_str(), "");
        return false;
    }
    *limit = static_cast<int>(number);
    return true;
}
