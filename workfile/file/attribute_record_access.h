// How the workfile writer and reader reach the graph layer for an object's
// graph attribute set, which is stored as a record attached to the object's
// main record (the chain at offset 14 of its header). Without a
// registration sets are neither written nor read: an object saves without
// its set, and one read with a set in its chain loads without it and says
// so.
#pragma once

#include "core/files/record_layout.h"

class GrAttributes;
class workIOFile;

struct AttributeRecordAccess {
    // Writes the set as its current record (type 78) and gives back the
    // record's header; false with the error set.
    bool (*WriteAttributes)(workIOFile* file, GrAttributes* set, RecordHeader* header) = nullptr;
    // Builds a set from its record: type 78 in the layout of the file's
    // version, or the older type 47. The set belongs to the caller, which
    // frees it with DestroyAttributes; null with the error set.
    GrAttributes* (*ReadAttributes)(workIOFile* file, const RecordHeader& header) = nullptr;
    void (*DestroyAttributes)(GrAttributes* set) = nullptr;
};
void RegisterAttributeRecordAccess(const AttributeRecordAccess& access);
const AttributeRecordAccess& GetAttributeRecordAccess();
