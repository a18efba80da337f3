// The pool's workfile record: its reader, registered with the object
// factory for record types 38 and 64 at start-up (the writer is
// Pool::Write).
#pragma once

class object;
class workIOFile;
struct RecordHeader;

// The record types (rows of record_types.def without names of their own):
// 38 for pools whose format code is below 5000 (read from old files), 64
// for every other.
constexpr int kPoolRecordLegacy = 38;
constexpr int kPoolRecord = 64;

// The prefix size of a pool record with the given group count.
int PoolPrefixBytes(int groupCount);
// A new unnamed pool from a record of type 38 or 64, or null with the
// error pending.
object* ReadPoolRecord(workIOFile* file, const RecordHeader& header);
void RegisterPoolRecords();
