// The VAR's workfile record: its reader, registered with the object
// factory for record type 36 at start-up (the writer is VAR::Write).
#pragma once

class object;
class workIOFile;
struct RecordHeader;

// A new unnamed VAR from a record of type 36, or null with the error
// pending.
object* ReadVarRecord(workIOFile* file, const RecordHeader& header);
void RegisterVarRecords();
