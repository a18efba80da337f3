// The equation's workfile records: its reader, registered with the object
// factory for the equation record types at start-up (the writer is
// Equation::Write).
#pragma once

class object;
class workIOFile;
struct RecordHeader;

// A new unnamed equation from a record of type 19, 75 or 102, or null with
// the error pending (a damaged record, or panel, stepwise or ARCH results
// that this build cannot hold).
object* ReadEquationRecord(workIOFile* file, const RecordHeader& header);
void RegisterEquationRecords();
