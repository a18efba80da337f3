// The state-space object's workfile records: type 49 written and read, type
// 42 read (the current layout, or the version 3 layout of files before
// 800022 with its specification translated).
#pragma once

#include <string>

class object;
class workIOFile;
struct RecordHeader;
class StateSpace;

// A new StateSpace from a record of type 42 or 49, or null with the error
// pending.
object* ReadStateSpaceRecord(workIOFile* file, const RecordHeader& header);
void RegisterStateSpaceRecords();

// The version 3 specification rewritten in the current language
// (ss_version3.cpp), the old text kept as comments after it.
std::string TranslateVersion3Spec(const std::string& oldText);
