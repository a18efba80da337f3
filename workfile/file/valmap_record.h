// The record of a value map (type 58): the entry count, then per entry, in
// list order and the two built-in entries first, the 18-byte header of a
// string record holding the value text, the separator "," (double quote,
// comma, double quote) and the label; the low and high bounds (8-byte
// doubles, NA stored as 1e-37) and the kind (16-bit, the entry's kind in
// the low byte). 4 + 36 bytes an entry. A value text that holds the
// separator itself is written escaped, with bit 8 of the stored kind set,
// so that every text comes back as it was.
#pragma once

#include "core/files/record_layout.h"

class workIOFile;
class object;
class ValMap;

// Writes the map's record; false with the error set.
bool WriteValMapRecord(workIOFile* file, ValMap* map, RecordHeader* header);
// A new map from its record, re-indexed; null with error 502 for a count
// that the record cannot hold or that lacks the built-in entries.
object* ReadValMapRecord(workIOFile* file, const RecordHeader& header);
