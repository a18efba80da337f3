// Records kept in memory in place of a workfile file, through the record
// stream's own sink and cursor: an object writes its record into Sink(),
// after which Type() and Bytes() give that record; Cursor() reads the record
// back (as written, or as the test loaded or changed it) from a file of the
// given version, refusing a read past its end as a stored record does
// (kErrorRecordOverrun and 0).
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/positional_io_specification.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "core/text/current_error.h"

class MemoryRecord {
public:
    MemoryRecord() { writing_.CreateForRecord(&store_, kWritten, 0, false, false); }
    MemoryRecord(const MemoryRecord&) = delete;
    MemoryRecord& operator=(const MemoryRecord&) = delete;

    // A fresh sink on the file in memory; what is written into it becomes
    // the record.
    diskBuffer* Sink() {
        sink_ = std::make_unique<diskBuffer>(diskBuffer::Sink{}, &writing_);
        return sink_.get();
    }
    // A cursor over the whole record, from a file of the version. With an
    // error pending it reads nothing, as the stream's own cursor does.
    diskBuffer* Cursor() {
        Collect();
        RecordHeader header;
        std::vector<unsigned char> file = FileHolding(&header);
        reading_ = std::make_unique<workIOFile>();
        if (!file.empty()) reading_->OpenForReadFromBytes("memory record", std::move(file));
        cursor_ = std::make_unique<diskBuffer>(diskBuffer::Whole{}, header, reading_.get());
        return cursor_.get();
    }
    // Puts a record of the test's own making in place.
    void Load(std::vector<unsigned char> record) {
        Collect();
        bytes_ = std::move(record);
    }

    // The type and bytes of the last record written (or loaded); the bytes
    // may be changed before the next Cursor().
    int Type() {
        Collect();
        return type_;
    }
    std::vector<unsigned char>& Bytes() {
        Collect();
        return bytes_;
    }

    // The version of the file the record is read from: a recent one unless
    // a test of an older layout sets it lower.
    int version = 800551;
    // From now on the medium refuses every write (error 48), as a full
    // disk does.
    void RefuseWrites() { store_.full = true; }

private:
    // Records by name that grow as they are written.
    struct Store : DatabaseRecordStore {
        bool CreateRecord(const std::string& name, int64_t size) override {
            records[name].assign(static_cast<size_t>(size), 0);
            return true;
        }
        bool HasRecord(const std::string& name) const override { return records.count(name) != 0; }
        bool ReadRecord(const std::string& name, int64_t position, void* buffer, int64_t n) override {
            const std::vector<unsigned char>& bytes = records.at(name);
            if (position < 0 || n < 0 || position + n > static_cast<int64_t>(bytes.size())) {
                SetError(kErrorUnexpectedEnd);
                return false;
            }
            if (n > 0) std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(n));
            return true;
        }
        bool WriteRecord(const std::string& name, int64_t position, const void* buffer, int64_t n) override {
            std::vector<unsigned char>& bytes = records.at(name);
            if (full || position < 0 || n < 0) {
                SetError(kErrorFileWrite);
                return false;
            }
            if (position + n > static_cast<int64_t>(bytes.size())) bytes.resize(static_cast<size_t>(position + n));
            if (n > 0) std::memcpy(bytes.data() + position, buffer, static_cast<size_t>(n));
            return true;
        }
        int64_t RecordSize(const std::string& name) const override {
            return static_cast<int64_t>(records.at(name).size());
        }
        std::map<std::string, std::vector<unsigned char>> records;
        bool full = false;
    };

    // Takes what the last sink wrote as the record.
    void Collect() {
        if (!sink_) return;
        const RecordHeader header = sink_->written;
        sink_.reset();
        if (header.IsEmpty()) {
            bytes_.clear();
            if (header.type) type_ = header.type;
            return;
        }
        const std::vector<unsigned char>& file = store_.records[kWritten];
        const auto* begin = file.data() + static_cast<uint32_t>(header.position);
        type_ = header.type;
        bytes_.assign(begin, begin + header.total);
    }

    // The bytes of a one-page file in memory holding the record (header
    // its place), marked with the version; empty with an error pending.
    std::vector<unsigned char> FileHolding(RecordHeader* header) {
        store_.records.erase(kImage);
        workIOFile image;
        if (!image.CreateForRecord(&store_, kImage, 0, false, false)) return {};
        image.WriteRecord(header, type_, bytes_.data(), static_cast<int64_t>(bytes_.size()), nullptr, 0);
        image.SetLastPage(true);
        if (!image.EndPage() || !image.Finish(false)) return {};
        std::vector<unsigned char> file = store_.records[kImage];
        PutLE16(file.data() + PageHeader::kVersionMajor, version / 100000);
        PutLE16(file.data() + PageHeader::kVersionMinor, version % 100000);
        return file;
    }

    static constexpr char kWritten[] = "written";
    static constexpr char kImage[] = "image";
    Store store_;
    workIOFile writing_;
    std::unique_ptr<diskBuffer> sink_;
    std::unique_ptr<workIOFile> reading_;
    std::unique_ptr<diskBuffer> cursor_;
    int type_ = -1;
    std::vector<unsigned char> bytes_;
};
