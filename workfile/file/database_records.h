// One object stored as a named record of a database, in the database
// variant of the workfile layout: the page header names the object and
// holds its directory entry, followed by the object's records.
//
// A record's size is fixed when it is made, so a store first measures the
// object by the size-only pass: the object is written, exactly as for the
// record, into a stream that writes nothing and keeps the largest position.
#pragma once

#include <cstdint>
#include <string>

class DatabaseRecordStore;
class nobject;

// The size of the object's stored form (inDatabase: the database variant,
// else the file variant of one page holding it alone); -1 when an error is
// pending before or after.
//
// groupWithMembers, in the functions here, writes a group as one object
// with its member series (group_spec_record.h) rather than its definition
// alone; other objects ignore it.
int64_t MeasureStoredSize(nobject* stored, bool inDatabase, bool compressed = false, bool groupWithMembers = false);
// Stores the object as the record of the name, made with the measured size,
// and tells the store it was written. False with the error.
bool StoreObjectInRecord(DatabaseRecordStore* store, const std::string& recordName, nobject* stored,
                         bool compressed = false, bool groupWithMembers = false);
// Stores the object alone as a single-object file at the path (the file
// variant: one page whose directory holds the object), through a temporary
// beside it renamed over it when whole, so that a failure leaves the old
// file as it was. Error 802 naming the path when the file exists and
// overwrite is off.
bool StoreObjectInFile(const std::string& path, nobject* stored, bool overwrite, bool compressed = false,
                       bool groupWithMembers = false);
// The object of the record, named by its entry, entered in the current page
// (its series must have the page's length); null with the error (9 when the
// store has no such record, 51 or 1094 for bytes that are no stored object).
nobject* FetchObjectFromRecord(DatabaseRecordStore* store, const std::string& recordName);
