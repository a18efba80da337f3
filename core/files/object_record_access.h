// ObjectRecordAccess, the hook through which the record stream reaches the
// object factory of the workfile layer: a record that holds another object
// (a model its message log, a pool its weight vectors, a spool its members)
// writes and builds that object by its record type, and only the factory,
// which sits above the core, knows every type. Registered whole by
// StartWorkfile(); without it such a record's object is error 590.
#pragma once

class object;
class workIOFile;
struct RecordHeader;

struct ObjectRecordAccess {
    // Writes the object's record(s) into the file and fills header (all
    // zero when it writes nothing); false with the error set.
    bool (*WriteObject)(workIOFile* file, object* stored, RecordHeader* header) = nullptr;
    // The object of the record of the header with its attached records,
    // owned by the caller (also when its reader left an error pending);
    // null when it cannot be built.
    object* (*ReadObject)(workIOFile* file, const RecordHeader& header) = nullptr;
};
void RegisterObjectRecordAccess(const ObjectRecordAccess& access);
const ObjectRecordAccess& GetObjectRecordAccess();
