// The record reader of workfile storage, a hook until the workfile layer
// registers it: the length and version of the record being read and the
// reading of its bytes in order. The writing side is RecordWriterAccess
// (core/text/vstring.h).
#pragma once

class diskBuffer;

struct RecordReaderAccess {
    // Bytes of the record not read yet.
    long (*RemainingBytes)(diskBuffer* stream) = nullptr;
    // The version number of the file the record comes from.
    int (*FileVersion)(diskBuffer* stream) = nullptr;
    // Reads the next n bytes of the record; 0 (error set) when it cannot.
    int (*ReadBytes)(diskBuffer* stream, void* buffer, long n) = nullptr;
};
void RegisterRecordReaderAccess(const RecordReaderAccess& access);
const RecordReaderAccess& GetRecordReaderAccess();
