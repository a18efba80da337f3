// The byte streams of workIOFile.
#include "core/files/positional_io_specification.h"

#include <cstring>

#include "core/text/current_error.h"

bool WinFileSpecification::OpenRead(const std::string& path) {
    // Stored before the open, so the path names the requested file even when the open fails.
    path_ = path;
    return file_.OpenRead(path);
}

bool WinFileSpecification::OpenReadWrite(const std::string& path) {
    path_ = path;
    return file_.Create(path);
}

// The vector is taken by value and moved on, so a caller that moves its bytes in avoids a copy.
MemorySpecification::MemorySpecification(const std::string& name, std::vector<unsigned char> bytes)
    : bytes_(std::move(bytes)) {
    path_ = name;
}

bool MemorySpecification::ReadAt(int64_t position, void* buffer, int64_t n) {
    if (ErrorPending()) return false;
    // Comparing n with the rest, instead of adding position and n, cannot overflow. With 10 bytes
    // and position 8, a request for 3 fails because 3 > 2; position 10 with n 0 is allowed.
    if (n < 0 || position < 0 || position > GetSize() || n > GetSize() - position) {
        SetErrorWithChars(kErrorUnexpectedEnd, path_.c_str(), "");
        return false;
    }
    if (n > 0) std::memcpy(buffer, bytes_.data() + position, static_cast<size_t>(n));
    return true;
}

// Gives a pointer into the stream's own bytes without copying, so it must not outlive them. A bad
// range gives null and, unlike ReadAt, sets no error.
const unsigned char* MemorySpecification::BytesAt(int64_t position, int64_t n) const {
    if (n < 0 || position < 0 || position > GetSize() || n > GetSize() - position) return nullptr;
    return bytes_.data() + position;
}

bool MemorySpecification::WriteAt(int64_t, const void*, int64_t) {
    // An error that is already pending is kept.
    if (!ErrorPending()) SetErrorWithChars(kErrorFileWrite, path_.c_str(), "- a stream read from memory");
    return false;
}

bool DummySpec::ReadAt(int64_t, void*, int64_t) {
    // The size pass only writes; nothing it wrote can be read back.
    if (!ErrorPending()) SetErrorWithChars(kErrorFileRead, path_.c_str(), "- the size-only stream holds nothing");
    return false;
}

bool DummySpec::WriteAt(int64_t position, const void*, int64_t n) {
    if (ErrorPending()) return false;
    if (position < 0 || n < 0) {
        SetErrorWithChars(kErrorFileWrite, path_.c_str(), "");
        return false;
    }
    // Keeps the furthest end reached, not a sum. Writing 100 bytes at 0 and then 8 at 40 leaves
    // 100; 20 more at 100 make it 120. The buffer is never looked at.
    if (position + n > largest_) largest_ = position + n;
    return true;
}

// The store may be null: opening then sets an error, while the size is 0 and type codes pass
// unchanged. ReadAt and WriteAt need a successful open first.
DatabaseRecordStream::DatabaseRecordStream(DatabaseRecordStore* store, const std::string& recordName) : store_(store) {
    path_ = recordName;
}

bool DatabaseRecordStream::OpenReadWrite(int64_t size) {
    if (ErrorPending()) return false;
    if (!store_) {
        SetErrorWithChars(kErrorFileOpen, path_.c_str(), "- no database is open");
        return false;
    }
    return store_->CreateRecord(path_, size);
}

bool DatabaseRecordStream::OpenRead() {
    if (ErrorPending()) return false;
    if (!store_) {
        SetErrorWithChars(kErrorFileOpen, path_.c_str(), "- no database is open");
        return false;
    }
    // Opening only checks that the record exists; its bytes are fetched later by ReadAt, under the
    // same name.
    if (!store_->HasRecord(path_)) {
        SetErrorWithChars(kErrorFileNotFound, path_.c_str(), "");
        return false;
    }
    return true;
}

bool DatabaseRecordStream::ReadAt(int64_t position, void* buffer, int64_t n) {
    if (ErrorPending()) return false;
    return store_->ReadRecord(path_, position, buffer, n);
}

bool DatabaseRecordStream::WriteAt(int64_t position, const void* buffer, int64_t n) {
    if (ErrorPending()) return false;
    return store_->WriteRecord(path_, position, buffer, n);
}

int64_t DatabaseRecordStream::GetSize() const { return store_ ? store_->RecordSize(path_) : 0; }

void DatabaseRecordStream::NotifyWritten() {
    if (store_) store_->RecordWritten(path_);
}

int DatabaseRecordStream::MapObjectTypeCode(int stored) const {
    return store_ ? store_->MapObjectTypeCode(stored) : stored;
}
