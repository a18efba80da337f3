// The records of the data objects: numeric series (10 single, 11 double, 60
// compressed), alphanumeric series (66 plain, 74 compressed, through the alpha series' own record body), samples and
// ranges (65, 5, 85), the auxiliary record of series (55), the group
// record (30, or 45 for a stored definition) over its member list with its table-view settings
// (group_report_records.h), and the arrays stored as parts of other
// objects: doubles (16), fixed-width texts (100) and observation-group
// labels (104).
//
// Every reader checks the record's own lengths before it allocates: a
// series' element count must be the page's observation count and its bulk
// the size that count implies; a damaged record is error 502 (or 512 for
// an impossible length) and yields no object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/record_layout.h"
#include "core/files/record_types.h"
#include "core/numbers/display_format.h"
#include "data/lists/group_report_spec.h"

class workIOFile;
class diskBuffer;
class dblArray;
class fstringArray;
class object;
class sample;
class workfile;
class series_list;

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
// Whether the passes over a double-precision bulk (the test that finds the
// pieces written from the series as they are, the conversion of the others)
// may use the 256-bit vectors where the processor has them (the default);
// off, the plain passes serve, so that tests reach both.
void AllowWideStoredDoublePasses(bool allowed);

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
// The names of the formula series read since the last apply: their
// formulas wait until the page holds every object they may name.
std::vector<std::string>& PendingFormulas();
// Gives each pending formula series of the page its formula again (a
// formula that fails leaves the stored values); the list is emptied.
void ApplyPendingFormulas(workfile* page);

// --- arrays stored as parts of other objects ------------------------------------------
// Type 16: no prefix, the doubles as the bulk (NA stored as 1e-37, as in
// the numeric records). Read back with as many elements as the record's
// length holds.
bool WriteDoubleArrayRecord(workIOFile* file, const dblArray& array, RecordHeader* header);
dblArray* ReadDoubleArrayRecord(workIOFile* file, const RecordHeader& header);
// Type 100: width (int16) and count (int32), then count x width text
// bytes. Null with the error for a damaged record.
bool WriteTextArrayPartRecord(workIOFile* file, const fstringArray& array, RecordHeader* header);
fstringArray* ReadTextArrayPartRecord(workIOFile* file, const RecordHeader& header);
// Writes the text array as its record (type 100) into the builder's file
// and appends its header to the builder (all zero for a null array or with
// an error pending), which is also returned.
RecordHeader AppendTextArrayRecord(diskBuffer& builder, const fstringArray* part);
// Type 104, observation-group labels: width and count as in type 100, the
// count 32-bit values kept beside the texts (where each group ends), then
// the texts. values holds one per text.
bool WriteObsGroupLabelRecord(workIOFile* file, const fstringArray& labels, const std::vector<int32_t>& values,
                              RecordHeader* header);
fstringArray* ReadObsGroupLabelRecord(workIOFile* file, const RecordHeader& header, std::vector<int32_t>* values);

// --- display formats -------------------------------------------------------------------
// The 16-byte display format block, as stored (no byte-order conversion):
// five 16-bit words (the three parts, width, view field), three bytes (view
// byte, justification, kind), then three bytes that carry nothing here.
constexpr int kDisplayFormatBytes = 16;
void PutDisplayFormat(unsigned char* p, const CellFormat& format);
CellFormat GetDisplayFormat(const unsigned char* p);

// --- groups ----------------------------------------------------------------------------
// The group record over its member list text with the group's display
// format and one per member. With report, the group's table-view settings
// (type 40) and, for each member, its row settings (type 41; a null row
// writes none) go with it: rows then has one entry per member.
// The byte after the group's display format is the spreadsheet's sort
// option, the byte after each member's format that member's sort marker (the
// number of its key, negative for a descending key, 0 for none).
struct GroupSortBytes {
    int option = 0;
    std::vector<int> markers;
};
bool WriteGroupRecord(workIOFile* file, const std::string& memberList, const std::string& referencedNames,
                      const CellFormat& groupFormat, const std::vector<CellFormat>& memberFormats,
                      RecordHeader* header, const GroupReportSpec* report = nullptr,
                      const std::vector<const GroupMemberRowSpec*>& rows = {}, const GroupSortBytes& sort = {},
                      int recordType = kRecordGroup);
// The definition of a group without its series, in the group record's
// layout under the definition form's type (45): what a database holds for
// a group stored as its definition only.
bool WriteGroupDefinitionRecord(workIOFile* file, series_list* group, RecordHeader* header);
struct StoredGroup {
    std::string memberList;
    int memberCount = 0;
    bool hasFormats = false;
    CellFormat groupFormat;
    std::vector<CellFormat> memberFormats;  // at most as many as were stored
    GroupSortBytes sort;                    // one marker per stored member format
    // The table-view settings, when the group had them, and the row
    // settings of the members that had them (null for the others; as many
    // as the record held).
    std::unique_ptr<GroupReportSpec> report;
    std::vector<std::unique_ptr<GroupMemberRowSpec>> memberRows;
};
bool ReadGroupRecord(workIOFile* file, const RecordHeader& header, StoredGroup* out);
// A group of the current page from its record: the members parsed from the
// member list (a list that no longer parses is shown and loading goes on).
object* ReadSeriesListRecord(workIOFile* file, const RecordHeader& header);
