// The object factory: a record header becomes a live object by its record
// type code, and an object becomes its record and directory entry.
//
// Record types of classes whose subsystems are not built yet are known
// here by their object type: reading one refuses with error 9800 naming the
// class and type, so that the page reader can skip it, load the rest and
// say which objects were left out. Unlisted codes are error 456.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/files/record_layout.h"

class workIOFile;
class object;
class nobject;

struct RecordTypeInfo {
    int code;
    const char* className;
    int typeCode;  // the object type it builds (core/objects/type_codes.def)
    bool loadable;
};
// The row of the code, or null for an unlisted one.
const RecordTypeInfo* FindRecordType(int code);
// Records that only occur inside another object's record (a group's
// table-view settings 40 and 41, text arrays 100, observation-group labels
// 104): their owner reads them; met on their own they are refused with 456
// naming the class, and a page member of such a type is left out.
bool IsPartRecord(int code);

// The readers of record types whose classes live in the layers above the
// workfile (the equation and its results, ...): each layer registers its
// readers at start-up, and a registered code loads as its own class does.
// The reader builds the object from the record of the header, read through
// a diskBuffer cursor on the file, and returns it (owned by the caller) or
// null with the error set. A null reader takes the registration back.
// Writing needs no registration: such a class's Write(stream) gets the
// diskBuffer sink, builds its record on stream->File() with a diskBuffer
// builder of its exact capacity, and flushes it into stream->written.
using RecordTypeReader = object* (*)(workIOFile* file, const RecordHeader& header);
void RegisterRecordTypeReader(int code, RecordTypeReader reader);
RecordTypeReader GetRecordTypeReader(int code);

// The new object (owned by the caller), or null: code 0 gives null without
// error. An object whose reader left an error pending is still returned.
// target receives the attached chain (the new object when null).
object* ReadObject(workIOFile* file, const RecordHeader& header, object* target);
// Follows the chain of attached sub-records from the position; links of
// other types than 47, 55 and 78 are skipped. The chain must not loop. A
// graph attribute set (47, 78) is read through the graph layer's
// AttributeRecordAccess and becomes the receiver's set; without that layer
// the object loads without it and the set is noted as left out.
void ReadAttachedRecords(workIOFile* file, int64_t position, object* receiver);
// Writes the object's graph attribute set (record 78) and the 18-byte link
// that names it: the link's position, which goes into offset 14 of the
// object's main record header, or 0 when the object has no set.
int32_t WriteAttributeChain(workIOFile* file, nobject* stored);
// What the objects read since the last call loaded without (as "graph
// attributes"), each named once, blank when nothing; the list is emptied.
std::vector<std::string>& LeftOutParts();
std::string TakeLeftOutParts();

// Writes the object's record(s) and fills header (all zero when it writes
// nothing); false with an error.
bool WriteObjectRecord(workIOFile* file, object* stored, RecordHeader* header);
// Writes an object's main record in a form of its own (a group with its
// members); the same contract as WriteObjectRecord.
using MainRecordWriter = bool (*)(workIOFile* file, nobject* stored, RecordHeader* header);
// The object's record (through writeMain when given), auxiliary record and
// directory entry: the entry's index, or 0 when it wrote nothing or failed.
int WriteWithEntry(workIOFile* file, nobject* stored, MainRecordWriter writeMain = nullptr);
// The object of a directory entry, named and given its entry's state,
// flags, view code and time; null (error pending) when it cannot be built.
// A record whose reader found it damaged (error 502, whatever part of it
// failed) gives kErrorRecordDamaged naming the entry and the file.
nobject* ReadDirectoryObject(workIOFile* file, int index);

constexpr int kErrorRecordDamaged = 9898;
// Turns a pending error 502 of a record reader into kErrorRecordDamaged,
// "The record of NAME is damaged in the file PATH": the reader knows only
// the bytes, the caller the page member and the file they came from.
void NameDamagedRecord(const workIOFile& file, const char* name);

// Registers this factory behind the record stream's objects held in
// records (ObjectRecordAccess), and the readers of the group records that
// this layer reads itself (a group stored with its member series, or as its
// definition only).
void RegisterRecordHooks();
