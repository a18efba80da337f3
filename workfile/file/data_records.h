// The records of the data objects: numeric series (10 single, 11 double, 60
// compressed), alphanumeric series (66 plain, 74 compressed), samples and
// ranges (65, 5, 85), the auxiliary record of series (55) and the group
// record (30) over its member list.
//
// Every reader checks the record's own lengths before it allocates: a
// series' element count must be the page's observation count and its bulk
// the size that count implies; a damaged record is error 502 (or 512 for
// an impossible length) and yields no object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workfile/file/record_layout.h"

class workIOFile;
class object;
class sample;
class workfile;

// The object's record when it is one of the data objects written here
// (series, page series, alpha series, samples): true and the header filled;
// false for any other object.
bool WriteDataObjectRecord(workIOFile* file, object* stored, RecordHeader* header);

// A numeric column in the record type of the save in progress (10 or 11,
// or 60 while compression is on and the codec accepts the values).
bool WriteSeriesValues(workIOFile* file, const double* values, int count, int32_t fourthWord, uint16_t shapeWord,
                       RecordHeader* header);
object* ReadSeriesRecord(workIOFile* file, const RecordHeader& header);
// The values of a numeric record into out (count values); false with an
// error when the record does not hold that many.
bool ReadSeriesValues(workIOFile* file, const RecordHeader& header, std::vector<double>* out);
object* ReadAlphaRecord(workIOFile* file, const RecordHeader& header);

// The stored form of a value in a double-precision record: NA (any value
// with all exponent bits set) becomes 1e-37, and a real 1e-37 becomes its
// neighbour toward zero so that it never reads back as NA.
double StoredDouble(double value);
// The float bits of a single-precision record: NA is 0x02081CEA (1e-37f), a
// real value that rounds to those bits takes the neighbouring float; a value
// too large for single precision is error 1797.
uint32_t StoredFloatBits(double value);
double ReadStoredFloat(uint32_t bits);

// --- samples ---------------------------------------------------------------------------
struct StoredSample {
    std::string text;
    int count = 0;
    RangeDescriptor range;
    std::vector<unsigned char> mask;  // type 5 only
};
// The range record of a sample: type 5 when some observation is left out
// (with one inclusion byte each), else type 85.
bool WriteRangeRecord(workIOFile* file, sample* range, const RangeDescriptor& descriptor, RecordHeader* header);
// The sample object's record, type 65.
bool WriteSampleObjectRecord(workIOFile* file, sample* stored, const RangeDescriptor& descriptor,
                             RecordHeader* header);
bool ReadStoredSample(workIOFile* file, const RecordHeader& header, StoredSample* out);
// A sample object of the current page set from the stored text.
object* ReadSampleRecord(workIOFile* file, const RecordHeader& header);
// The range descriptor of the current page (frequency and first date).
RangeDescriptor DescribePageRange(workfile* page);

// --- auxiliary records -----------------------------------------------------------------
// Writes the object's auxiliary record (type 55) followed by its header and
// returns the header's position; 0 when the object has none.
int32_t WriteAuxRecord(workIOFile* file, object* stored);
void ReadAuxRecord(workIOFile* file, const RecordHeader& link, object* receiver);

// --- groups ----------------------------------------------------------------------------
// The group record over its member list text (no report settings, default
// display formats); the member count is the number of words of the text.
bool WriteGroupRecord(workIOFile* file, const std::string& memberList, const std::string& referencedNames,
                      RecordHeader* header);
// The member list text and the member count of a group record.
bool ReadGroupRecord(workIOFile* file, const RecordHeader& header, std::string* memberList, int* memberCount);
