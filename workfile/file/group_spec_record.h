// The record of a group stored as one object: the group's own record (its
// member list text, the names it refers to, its display settings) together
// with the member series themselves, so that a single database record or
// single-object file brings back the group and the data it is built from.
//
// Layout of the record's prefix (little-endian, no bulk):
//   0   18 bytes  header of the group's own record (type 30)
//   18  int32     n, the number of member objects
//   22  n entries of 70 bytes each:
//         0   30 bytes  member name, NUL-padded (at most 29 characters)
//         30  18 bytes  header of the member's object record
//         48  int32     position of the member's auxiliary chain, 0 none
//         52  18 bytes  header of the member's label in its tagged text
//                       form (string record), all zero for none; a plain
//                       text (earlier builds) is the description alone
// The member records and the group's record are written before the prefix,
// so that the prefix refers only to records lying before it.
//
// A group stored as its definition alone is the group record (30) under
// type 45: the same fields, and no member objects.
#pragma once

#include <vector>

#include "core/files/record_layout.h"

class nobject;
class object;
class series_list;
class workIOFile;

constexpr int kRecordGroupWithMembers = 31;
// A group's definition without its series: the group record's layout (30)
// under a type of its own, so that a fetch knows the members are not there.
constexpr int kRecordGroupDefinition = 45;
constexpr int kGroupMemberEntryBytes = 70;

// The objects of the current page the group is built from, each once, in
// the order of the group's member text: its series and alpha series (a
// formula member contributes the series it refers to). Empty for a group
// of formulas without series.
std::vector<nobject*> GroupMemberObjects(series_list* group);

// Writes the members' records, the group's record and the record of type 31
// holding both; error 427 when the group has no member objects. False with
// the error.
bool WriteGroupWithMembersRecord(workIOFile* file, series_list* group, RecordHeader* header);

// Reads a record of type 31: each member object enters the current page
// under its stored name, then the group is built over them. Null with the
// error (502 for counts or entries the record cannot hold, or a member that
// is no series); members already read stay in the page, which the caller
// (a helper page) drops with the error.
object* ReadGroupWithMembersRecord(workIOFile* file, const RecordHeader& header);

// Reads a record of type 45 as the group it defines, its members resolved
// in the current page (those the page lacks stand in as placeholders until
// the fetch brings them). Null with error 502 for a damaged record.
object* ReadGroupDefinitionRecord(workIOFile* file, const RecordHeader& header);

// Writes the group as its definition only (type 45); the MainRecordWriter
// form of WriteGroupDefinitionRecord.
bool WriteGroupDefinitionAsMain(workIOFile* file, nobject* stored, RecordHeader* header);
