// Records kept in memory in place of the workfile: while a MemoryRecord
// lives, the record writer keeps the last record written in it and the
// record reader reads that record back from a cursor, refusing to read past
// its end (kErrorUnexpectedEnd and 0). The hooks registered before come back
// when it goes.
#pragma once

#include <cstring>
#include <vector>

#include "core/objects/record_reader_access.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "support/scoped_hook.h"

class MemoryRecord {
public:
    MemoryRecord()
        : writer_(RecordWriterAccess{&MemoryRecord::Write}),
          reader_(RecordReaderAccess{&MemoryRecord::Remaining, &MemoryRecord::Version, &MemoryRecord::Read}),
          previous_(Current()) {
        Current() = this;
    }
    ~MemoryRecord() { Current() = previous_; }
    MemoryRecord(const MemoryRecord&) = delete;
    MemoryRecord& operator=(const MemoryRecord&) = delete;

    // Puts a record of the test's own making in place and rewinds.
    void Load(std::vector<unsigned char> record) {
        bytes = std::move(record);
        readAt = 0;
    }

    // The type and bytes of the last record written (or loaded).
    int type = -1;
    std::vector<unsigned char> bytes;
    // Where the next read starts; writing a record rewinds it.
    size_t readAt = 0;
    // The version of the file the record is read from: a recent one unless
    // a test of an older layout sets it lower.
    int version = 800551;

private:
    static MemoryRecord*& Current() {
        static MemoryRecord* current = nullptr;
        return current;
    }
    static int Write(diskBuffer*, int recordType, const void* data, int n) {
        MemoryRecord* self = Current();
        const auto* begin = static_cast<const unsigned char*>(data);
        self->type = recordType;
        self->bytes.assign(begin, begin + n);
        self->readAt = 0;
        return 1;
    }
    static long Remaining(diskBuffer*) {
        const MemoryRecord* self = Current();
        return static_cast<long>(self->bytes.size() - self->readAt);
    }
    static int Version(diskBuffer*) { return Current()->version; }
    static int Read(diskBuffer*, void* buffer, long n) {
        MemoryRecord* self = Current();
        if (n < 0 || static_cast<size_t>(n) > self->bytes.size() - self->readAt) {
            SetError(kErrorUnexpectedEnd);
            return 0;
        }
        if (n > 0) std::memcpy(buffer, self->bytes.data() + self->readAt, static_cast<size_t>(n));
        self->readAt += static_cast<size_t>(n);
        return 1;
    }

    ScopedHook<RegisterRecordWriterAccess, GetRecordWriterAccess> writer_;
    ScopedHook<RegisterRecordReaderAccess, GetRecordReaderAccess> reader_;
    MemoryRecord* previous_;
};
