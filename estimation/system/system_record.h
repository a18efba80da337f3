// The system's workfile record: its reader, registered with the object
// factory for record types 37 and 108 at start-up (the writer is
// System::Write).
#pragma once

class object;
class workIOFile;
struct RecordHeader;

// The prefix size of a record with the given note count.
int SystemPrefixBytes(int noteCount, bool arch);
// A new unnamed system from a record of type 37 or 108, or null with the
// error pending.
object* ReadSystemRecord(workIOFile* file, const RecordHeader& header);
void RegisterSystemRecords();
