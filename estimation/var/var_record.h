// The VAR's workfile record: its reader, registered with the object
// factory for record type 36 at start-up (the writer is VAR::Write).
#pragma once

class object;
class workIOFile;
struct RecordHeader;
struct VarMatrix;

// A new unnamed VAR from a record of type 36, or null with the error
// pending.
object* ReadVarRecord(workIOFile* file, const RecordHeader& header);
void RegisterVarRecords();

// A result matrix as a matrix object record (a symmetric one as its lower
// triangle), an empty header for an absent matrix; and its reader, which
// leaves the matrix absent for an empty header. False with the error
// pending.
RecordHeader WriteVarMatrix(workIOFile* file, const VarMatrix& values, bool symmetric);
bool ReadVarMatrix(workIOFile* file, const RecordHeader& header, VarMatrix* values);
