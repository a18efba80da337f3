// The reader of link records (type 67) for the object factory; the link
// writes its record itself (seriesLink::Write).
#pragma once

#include "core/files/record_layout.h"

class object;
class workIOFile;

// A new link of the current page built from the record, or null with the
// error set (502 or 512 for a record shorter than its version's body).
object* ReadLinkRecord(workIOFile* file, const RecordHeader& header);
