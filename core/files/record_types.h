// The enum of workfile record types, expanded from the rows of
// record_types.def; the object factory expands the same rows into its table
// of classes.
#pragma once

enum RecordTypeCode : int {
#define RECORD_TYPE(code, name, className, typeCode, loadable) name = code,
#define RECORD_TYPE_INTERNAL(code, name) name = code,
#include "core/files/record_types.def"
};
