// The records of a group's table-view settings, stored with the group:
// the table's settings (type 40) and one member's row settings (type 41).
//
// Type 40, prefix 136 bytes: short 2; for the first and the second row an
// int flags, an int number format and a string reference (the title, then
// the second text); short 2; shorts: first and second column-group
// frequency, sample mode, years per row, N, the display-names flag; the
// 50-byte font record; a string reference to the missing-value text.
// Type 41, prefix 72 bytes: short 2; for each row an int flags, an int
// number format and a string reference (its label); a string reference to
// the heading (read from files above version 800422 only).
//
// A text that is absent is an all-zero reference; an empty text is a string
// reference of type 3 and total 0, so that an empty heading (which still
// puts a heading row above the member's rows) survives the file.
//
// The records are parts of the group's record: met on their own they are
// refused (see object_factory.h).
#pragma once

#include <memory>

#include "core/files/record_layout.h"

class workIOFile;
struct GroupReportSpec;
struct GroupMemberRowSpec;

inline constexpr int kGroupReportRecordBytes = 136;
inline constexpr int kMemberRowRecordBytes = 72;

bool WriteGroupReportRecord(workIOFile* file, const GroupReportSpec& spec, RecordHeader* header);
bool WriteMemberRowRecord(workIOFile* file, const GroupMemberRowSpec& spec, RecordHeader* header);
// The settings of a type-40 record; null with error 502 for a damaged one
// (or one of another type).
std::unique_ptr<GroupReportSpec> ReadGroupReportRecord(workIOFile* file, const RecordHeader& header);
// The row settings of a type-41 record; null with the error.
std::unique_ptr<GroupMemberRowSpec> ReadMemberRowRecord(workIOFile* file, const RecordHeader& header);
