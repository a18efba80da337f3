// The page chain, directory and record appends of workIOFile.
#include "core/files/work_io_file.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "core/files/byte_order.h"
#include "core/files/record_types.h"
#include "core/text/current_error.h"

namespace {

int live = 0;  // workIOFile objects alive

// The least room reserved at once: a file of small records makes one call
// per megabyte, or per eighth of what it holds when that is more.
constexpr int64_t kReserveStepBytes = 1 << 20;

// Writes shorter than this are gathered, and the gathered bytes go to the
// stream once they reach it; longer writes (a series' values) go straight.
constexpr int64_t kCombineBytes = 256 << 10;

// Compares the stored magic, up to its terminator inside the 32 bytes,
// with a known one, without regard to case.
bool MagicIs(const unsigned char* stored, const char* magic) {
    // A match needs the terminator at the same place in both strings, so a stored magic with extra
    // characters fails. The loop never reads past the end of magic, because at its terminator the
    // bytes either differ or are both 0. 32 equal bytes without a terminator do not count as a
    // match.
    for (int k = 0; k < 32; ++k) {
        const int a = std::toupper(stored[k]);
        const int b = std::toupper(static_cast<unsigned char>(magic[k]));
        if (a != b) return false;
        if (a == 0) return true;
    }
    return false;
}

}  // namespace

workIOFile::workIOFile() { ++live; }

workIOFile::~workIOFile() {
    Close();
    --live;
}

// Runs twice for a finished file, once from Finish and once from the destructor. The second time
// combined_ is empty, but stream_ is still set and has its Close called again. With an error
// pending the gathered bytes are dropped, not written.
void workIOFile::Close() {
    if (!ErrorPending()) FlushCombined();
    combined_.clear();
    if (stream_) stream_->Close();
}

// Counts gathered bytes the stream has not received yet. The larger value is taken because the
// gathered run may be a rewrite inside the file: with 300000 bytes in the stream and a 148-byte
// header gathered at position 0, the size stays 300000.
int64_t workIOFile::FileSize() const {
    if (!stream_) return 0;
    const int64_t size = stream_->GetSize();
    if (combined_.empty()) return size;
    return std::max(size, combinedAt_ + static_cast<int64_t>(combined_.size()));
}

bool workIOFile::FitsPositions(int64_t end) {
    // end is the position just past the last byte, so 2147483647 still passes and one more is
    // refused.
    if (end <= INT32_MAX) return true;
    SetErrorWithChars(kErrorWorkfileTooLarge, path_.c_str(),
                      "- a workfile file holds at most 2 GB (its positions are 32-bit)");
    return false;
}

// The one way bytes leave for the stream, apart from FlushCombined. For a gathered write, true
// means only that the bytes were taken: a failure of the stream shows up in the later call that
// flushes them. end_ moves on at once in either case, so the next append finds its position
// without waiting for the stream.
bool workIOFile::WriteAt(int64_t position, const void* bytes, int64_t n) {
    if (ErrorPending()) return false;
    if (!FitsPositions(position + n)) return false;
    if (combine_) {
        const int64_t combinedEnd = combinedAt_ + static_cast<int64_t>(combined_.size());
        if (n >= 0 && n < kCombineBytes) {
            // Bytes go to the stream in the order they were written, so a
            // write elsewhere (a header rewritten in place) sends the
            // gathered ones first.
            if (!combined_.empty() && position != combinedEnd && !FlushCombined()) return false;
            // An empty buffer can start anywhere; from then on only a write at exactly combinedEnd
            // extends the run.
            if (combined_.empty()) combinedAt_ = position;
            const auto* from = static_cast<const unsigned char*>(bytes);
            combined_.insert(combined_.end(), from, from + n);
            end_ = std::max(end_, position + n);
            if (static_cast<int64_t>(combined_.size()) >= kCombineBytes) return FlushCombined();
            return true;
        }
        // A write of 262144 bytes or more skips the buffer, so what was gathered before it has to
        // go first to keep the order; 262143 bytes would still have been gathered.
        if (!FlushCombined()) return false;
    }
    ReserveThrough(position + n);
    if (!stream_ || !stream_->WriteAt(position, bytes, n)) return false;
    end_ = std::max(end_, position + n);
    return true;
}

// The buffer is emptied whether or not the write succeeded, so failed bytes are not tried again
// and the caller has to act on the false.
bool workIOFile::FlushCombined() {
    if (combined_.empty()) return true;
    const int64_t n = static_cast<int64_t>(combined_.size());
    ReserveThrough(combinedAt_ + n);
    const bool written = stream_ && stream_->WriteAt(combinedAt_, combined_.data(), n);
    combined_.clear();
    return written;
}

void workIOFile::ReserveThrough(int64_t end) {
    if (!stream_ || end <= reserved_) return;
    // The first 148 bytes reserve 1048576. Once 16 MB are reserved, an eighth is more than the
    // step, and the next call adds 2 MB. A single write larger than the step is reserved exactly
    // to its end.
    const int64_t upTo = std::max(end, reserved_ + std::max(kReserveStepBytes, reserved_ / 8));
    stream_->Reserve(reserved_, upTo - reserved_);
    reserved_ = upTo;
}

// Gathered bytes are flushed first, since the stream can only return what it has been given.
bool workIOFile::ReadAt(int64_t position, void* buffer, int64_t n) {
    if (ErrorPending()) return false;
    if (!FlushCombined()) return false;
    // position is compared with the size before the subtraction, which then cannot be negative,
    // and position + n is never formed, so a huge n from a damaged file cannot overflow. In a file
    // of 200 bytes, 52 bytes at 148 pass and 53 fail.
    if (!stream_ || n < 0 || position < 0 || position > FileSize() || n > FileSize() - position) {
        SetErrorWithChars(kErrorUnexpectedEnd, path_.c_str(), "");
        return false;
    }
    return stream_->ReadAt(position, buffer, n);
}

// Not while writing: reads would then depend on combined_, which is changed without a lock.
bool workIOFile::ReadsFromAnyThread() const { return stream_ && !writing_ && stream_->ReadsFromAnyThread(); }

// Neither flushes nor looks at the pending error, so it touches no state of the object; callers
// ask ReadsFromAnyThread first. The failure comes back as a code for ReportReadFailure to set
// afterwards.
int workIOFile::ReadFromAnyThread(int64_t position, void* buffer, int64_t n) const {
    if (!stream_ || n < 0 || position < 0 || position > FileSize() || n > FileSize() - position)
        return kErrorUnexpectedEnd;
    return stream_->ReadFromAnyThread(position, buffer, n);
}

void workIOFile::ReportReadFailure(int code) {
    // An error already pending is kept, so of several failed reads the first one reported is the
    // one that stands.
    if (code != 0 && !ErrorPending()) SetErrorWithChars(code, path_.c_str(), "");
}

const unsigned char* workIOFile::BytesAt(int64_t position, int64_t n) const {
    // While writing, the newest bytes may still be in combined_, so no pointer is given.
    if (ErrorPending() || !stream_ || writing_) return nullptr;
    return stream_->BytesAt(position, n);
}

bool workIOFile::ReadRecordHeaderAt(int64_t position, RecordHeader* header) {
    unsigned char bytes[kRecordHeaderBytes];
    *header = RecordHeader();
    if (!ReadAt(position, bytes, kRecordHeaderBytes)) return false;
    // The bytes are swapped in the buffer before they are decoded. The caller's header was reset
    // ahead of the read, so after a failure it is blank and holds nothing from an earlier call.
    SwapRecordHeader(Swapped(), bytes);
    *header = GetRecordHeader(bytes);
    return true;
}

// --- writing ---------------------------------------------------------------------------

bool workIOFile::CreateForWrite(const std::string& path, int entries, bool compressed, bool durable) {
    if (ErrorPending()) return false;
    path_ = path;
    sourceFile_.clear();
    writing_ = true;
    compressed_ = compressed;
    auto file = std::make_unique<WinFileSpecification>();
    if (!file->OpenReadWrite(path)) return false;
    if (durable) file->SyncAsWritten();
    stream_ = std::move(file);
    // Only this way of opening gathers small writes; CreateForRecord turns it off and each write
    // goes straight to its stream.
    combine_ = true;
    combined_.clear();
    // These must be 0 before BeginPage, which puts the page header at pagePosition_ and the
    // directory at end_.
    pagePosition_ = 0;
    end_ = 0;
    reserved_ = 0;
    return BeginPage(entries);
}

bool workIOFile::CreateForRecord(DatabaseRecordStore* store, const std::string& recordName, int64_t size,
                                 bool inDatabase, bool compressed) {
    if (ErrorPending()) return false;
    path_ = recordName;
    sourceFile_.clear();
    writing_ = true;
    compressed_ = compressed;
    inDatabase_ = inDatabase;
    combine_ = false;
    // The size pass runs the same writing code against a stream that stores nothing, and the store
    // is not touched, which is why it may be null. LargestPosition then gives the size for the
    // real pass.
    if (recordName == kSizePassRecordName) {
        stream_ = std::make_unique<DummySpec>();
    } else {
        auto record = std::make_unique<DatabaseRecordStream>(store, recordName);
        if (!record->OpenReadWrite(size)) return false;
        stream_ = std::move(record);
    }
    pagePosition_ = 0;
    end_ = 0;
    reserved_ = 0;
    return BeginPage(1);
}

bool workIOFile::BeginPage(int entries) {
    if (ErrorPending()) return false;
    std::memset(header_, 0, sizeof header_);
    // Zeros hold the header's place and move end_ past it: on the first page the header takes
    // bytes 0 to 147 and the directory starts at 148. The fields set below stay in memory until
    // EndPage writes the header again.
    if (!WriteAt(pagePosition_, header_, kPageHeaderBytes)) return false;
    // Compression takes precedence in the magic. A compressed database record is still recognised
    // on reading, by the kInDatabase byte.
    if (compressed_) std::memcpy(header_, kMagicCompressed, sizeof kMagicCompressed);
    else if (inDatabase_) std::memcpy(header_, kMagicDatabase, sizeof kMagicDatabase);
    else std::memcpy(header_, kMagicPlain, sizeof kMagicPlain);
    header_[PageHeader::kByteOrder] = 0;
    header_[PageHeader::kInDatabase] = inDatabase_ ? 1 : 0;
    PutLE16(header_ + PageHeader::kVersionMajor, kWorkfileVersionMajor);
    PutLE16(header_ + PageHeader::kVersionMinor, kWorkfileVersionMinor);
    firstIndex_ = 1;
    // A page without entries gets the index range 1 to 0, which makes every count of last - first
    // + 1 come out as 0; a negative request is treated the same way.
    lastIndex_ = std::max(entries, 0);
    entries_.assign(static_cast<size_t>(lastIndex_) * kDirectoryEntryBytes, 0);
    nextFree_ = 0;
    descriptionPosition_ = 0;
    descriptionLength_ = -1;
    lastPage_ = false;
    // A database record holds its one entry in the header.
    if (inDatabase_) return true;
    // The directory goes right after the header; EndPage rewrites it.
    RecordHeader directory;
    directory.type = kRecordDirectory;
    // The 112 already includes one entry: three entries give 82 * 2 + 112 = 276, and none gives
    // 30.
    directory.total = kDirectoryEntryBytes * (lastIndex_ - firstIndex_) + 112;
    // EndPage reads this position back from the header to rewrite the directory in the same place.
    // Records follow directly behind it, so the number of entries must not change until the page
    // is ended.
    directory.position = static_cast<int32_t>(end_);
    PutRecordHeader(header_ + PageHeader::kDirectoryRecord, directory);
    return WriteDirectory(end_);
}

// In memory an entry is 82 bytes in one run, but the file holds the first parts of all entries,
// then the remaining parts of all: for three entries head 1, head 2, head 3, tail 1, tail 2, tail
// 3. ReadDirectory joins them again.
bool workIOFile::WriteDirectory(int64_t position) {
    if (inDatabase_) {
        // Nothing is written here; the entry reaches the stream with the page header, so this has
        // to run before EndPage writes that header.
        CopyEntryIntoHeader();
        return !ErrorPending();
    }
    const int n = lastIndex_ - firstIndex_ + 1;
    std::vector<unsigned char> body(static_cast<size_t>(kDirectoryHeadBytes) +
                                    static_cast<size_t>(n) * kDirectoryEntryBytes);
    PutLE32(body.data(), static_cast<uint32_t>(firstIndex_));
    PutLE32(body.data() + 4, static_cast<uint32_t>(lastIndex_));
    PutLE16(body.data() + 8, kDirectoryEntryBytes);
    unsigned char* heads = body.data() + kDirectoryHeadBytes;
    unsigned char* tails = heads + static_cast<size_t>(n) * kDirectoryEntryHeadBytes;
    for (int k = 0; k < n; ++k) {
        const unsigned char* entry = entries_.data() + static_cast<size_t>(k) * kDirectoryEntryBytes;
        std::memcpy(heads + static_cast<size_t>(k) * kDirectoryEntryHeadBytes, entry, kDirectoryEntryHeadBytes);
        std::memcpy(tails + static_cast<size_t>(k) * (kDirectoryEntryBytes - kDirectoryEntryHeadBytes),
                    entry + kDirectoryEntryHeadBytes, kDirectoryEntryBytes - kDirectoryEntryHeadBytes);
    }
    return WriteAt(position, body.data(), static_cast<int64_t>(body.size()));
}

bool workIOFile::EndPage() {
    if (ErrorPending()) return false;
    PutLE32(header_ + PageHeader::kDescriptionPosition, static_cast<uint32_t>(descriptionPosition_));
    PutLE32(header_ + PageHeader::kDescriptionLength, static_cast<uint32_t>(descriptionLength_));
    // A string array and a group are named as the group type.
    const int typeCode = storedTypeCode_ == 34 || storedTypeCode_ == 30 ? 38 : storedTypeCode_;
    PutLE16(header_ + PageHeader::kStoredTypeCode, typeCode);
    PutLE32(header_ + PageHeader::kModificationTime, storedTime_);
    // In the database variant this record is all zeros, and WriteDirectory ignores the position.
    const RecordHeader directory = GetRecordHeader(header_ + PageHeader::kDirectoryRecord);
    if (!WriteDirectory(directory.position)) return false;
    // The next page starts where this one ends: if the last record ends at 5000, the link is 5000
    // and BeginPage puts its header there. Rewriting the directory does not move end_. Nothing may
    // be appended between EndPage and BeginPage, or the new header would overwrite it.
    PutLE32(header_ + PageHeader::kNextPage, lastPage_ ? 0u : static_cast<uint32_t>(end_));
    if (!WriteAt(pagePosition_, header_, kPageHeaderBytes)) return false;
    pagePosition_ = end_;
    // The stream is notified only once it has all the bytes.
    if (lastPage_ && !FlushCombined()) return false;
    if (lastPage_) stream_->NotifyWritten();
    return true;
}

// The header is filled for the caller but not written; AppendRecordHeader does that separately.
// With an end of 1000, a prefix of 64 and a bulk of 800, the prefix goes to 1000 and the bulk to
// 1064, the total is 864 and end_ becomes 1864.
int workIOFile::WriteRecord(RecordHeader* header, int type, const void* prefix, int64_t prefixLength,
                            const void* bulk, int64_t bulkLength) {
    *header = RecordHeader();
    if (ErrorPending()) return 0;
    const int64_t total = prefixLength + bulkLength;
    header->type = static_cast<int16_t>(type);
    // An empty record also returns 0, with its type set and position 0, so a caller tells it from
    // a failure by the pending error.
    if (total == 0) return 0;
    // Checked for the whole record before the first byte, so one that is too large does not leave
    // its prefix behind.
    if (!FitsPositions(end_ + total)) return 0;
    // Kept now because each write below moves end_.
    const int64_t position = end_;
    if (prefixLength > 0 && !WriteAt(position, prefix, prefixLength)) return 0;
    if (bulkLength > 0 && !WriteAt(position + prefixLength, bulk, bulkLength)) return 0;
    header->total = static_cast<int32_t>(total);
    header->bulk = static_cast<int32_t>(bulkLength);
    header->position = static_cast<int32_t>(position);
    return header->total;
}

int workIOFile::WriteRecordInPieces(RecordHeader* header, int type, const void* prefix, int64_t prefixLength,
                                    int64_t bulkLength, BulkProducer produce, const void* source,
                                    BulkChangeTest changes) {
    *header = RecordHeader();
    if (ErrorPending()) return 0;
    const int64_t total = prefixLength + bulkLength;
    header->type = static_cast<int16_t>(type);
    if (total == 0) return 0;
    if (!FitsPositions(end_ + total)) return 0;
    const int64_t position = end_;
    // The whole record's room at once, not grown piece by piece.
    ReserveThrough(position + total);
    if (prefixLength > 0 && !WriteAt(position, prefix, prefixLength)) return 0;
    constexpr int64_t kPiece = 1 << 20;
    // At least one byte, so that the producer gets a real buffer; the vector keeps its room from
    // one record to the next.
    pieces_.resize(static_cast<size_t>(std::min(kPiece, std::max<int64_t>(bulkLength, 1))));
    bool lastChanged = false;
    for (int64_t done = 0; done < bulkLength;) {
        const int64_t at = position + prefixLength + done;
        // Pieces end on the file's piece boundaries, so that every write but
        // the first and last covers whole pages of the file; the first is
        // cut to whole values (8 bytes), which the producers count in.
        int64_t n = std::min<int64_t>(kPiece, bulkLength - done);
        if (done == 0 && at % kPiece != 0) {
            // A bulk starting at 1000 has 1047576 bytes to the boundary, a multiple of 8, and the
            // first piece ends exactly on it. Starting at 1004 it is cut from 1047572 to 1047568,
            // as whole values come before the boundary.
            const int64_t head = (kPiece - at % kPiece) / 8 * 8;
            // Fewer than 8 bytes before the boundary give a head of 0. Taking that as the length
            // would leave done at 0 and the loop would never end, so the full piece is used.
            if (head > 0) n = std::min(n, head);
        }
        // lastChanged starts as false, so the first piece is tried straight from the source.
        if (changes && !lastChanged) {
            if (!WriteAt(at, static_cast<const unsigned char*>(source) + done, n)) return 0;
            lastChanged = changes(source, done, n);
            // Overwrites the same range, so the piece must have the same length n in both forms;
            // end_ does not move again.
            if (lastChanged && !WriteAt(at, produce(source, done, pieces_.data(), n), n)) return 0;
        } else {
            if (!WriteAt(at, produce(source, done, pieces_.data(), n), n)) return 0;
            if (changes) lastChanged = changes(source, done, n);
        }
        done += n;
    }
    header->total = static_cast<int32_t>(total);
    header->bulk = static_cast<int32_t>(bulkLength);
    header->position = static_cast<int32_t>(position);
    return header->total;
}

int32_t workIOFile::AppendRecordHeader(const RecordHeader& header) {
    unsigned char bytes[kRecordHeaderBytes];
    PutRecordHeader(bytes, header);
    // 0 can mean failure because position 0 belongs to the first page's header, and no record
    // header is appended there.
    const int64_t position = end_;
    if (!WriteAt(position, bytes, kRecordHeaderBytes)) return 0;
    return static_cast<int32_t>(position);
}

bool workIOFile::Finish(bool sync) {
    if (ErrorPending()) return false;
    // Flushing comes first, as it may itself reserve more room. Then the surplus is given back,
    // for example 748576 bytes when 1048576 are reserved and end_ is 300000, and only then is the
    // file synced, so the sync covers its final length.
    if (!FlushCombined()) return false;
    if (stream_ && reserved_ > end_) stream_->Unreserve();
    reserved_ = end_;
    if (sync && stream_ && !stream_->Sync()) return false;
    Close();
    return true;
}

int workIOFile::AddDirectoryEntry(const unsigned char* entry) {
    if (ErrorPending()) return 0;
    const int n = lastIndex_ - firstIndex_ + 1;
    // Slots are filled in order and never emptied one by one (the whole
    // directory is made afresh), so the search starts after the last slot
    // filled: saving 10^5 objects does not read the directory 10^5 times.
    for (int k = nextFree_; k < n; ++k) {
        unsigned char* slot = entries_.data() + static_cast<size_t>(k) * kDirectoryEntryBytes;
        // A slot is free while its first 16 bits are 0, as BeginPage leaves them, so an entry has
        // to start with a nonzero code to count as filled.
        if (GetLE16(slot) == 0) {
            std::memcpy(slot, entry, kDirectoryEntryBytes);
            nextFree_ = k + 1;
            // Indexes count from firstIndex_, normally 1, which leaves 0 free to mean failure.
            return firstIndex_ + k;
        }
    }
    SetErrorWithChars(kErrorDirectoryFull, "", "- no free directory entry");
    return 0;
}

// The pointer leads into entries_ and is valid only until the directory is replaced, as by
// BeginPage or NextPage. For a database record being read, each call rebuilds the entry.
const unsigned char* workIOFile::GetDirectoryEntry(int index) {
    if (ErrorPending()) return nullptr;
    // While a database record is being written, its entry is still in entries_ and may not have
    // reached the header, so the normal path below applies.
    if (inDatabase_ && !writing_) {
        RebuildEntryFromHeader();
        return entries_.data();
    }
    if (index < firstIndex_ || index > lastIndex_) {
        SetErrorWithChars(kErrorDirectoryIndex, "", "- directory index outside the directory");
        return nullptr;
    }
    unsigned char* entry = entries_.data() + static_cast<size_t>(index - firstIndex_) * kDirectoryEntryBytes;
    // True from major version 9 on, since version_ is major * 100000 + minor. The byte is cleared
    // in the stored entry itself, not in a copy.
    if (version_ > 899999) entry[EntryField::kView] = 0;
    return entry;
}

// --- reading ---------------------------------------------------------------------------

bool workIOFile::OpenForRead(const std::string& path) {
    if (ErrorPending()) return false;
    path_ = path;
    sourceFile_.clear();
    auto file = std::make_unique<WinFileSpecification>();
    if (!file->OpenRead(path)) return false;
    stream_ = std::move(file);
    pagePosition_ = 0;
    // ReadHeader has to come first, as it sets inDatabase_ from the header.
    return ReadHeader() && RefuseDatabaseVariant();
}

bool workIOFile::OpenForReadFromBytes(const std::string& name, std::vector<unsigned char> bytes) {
    if (ErrorPending()) return false;
    path_ = name;
    sourceFile_.clear();
    stream_ = std::make_unique<MemorySpecification>(name, std::move(bytes));
    pagePosition_ = 0;
    return ReadHeader() && RefuseDatabaseVariant();
}

bool workIOFile::OpenRecordForRead(DatabaseRecordStore* store, const std::string& recordName) {
    if (ErrorPending()) return false;
    path_ = recordName;
    // The store is used here without a test, so unlike in CreateForRecord it must not be null.
    sourceFile_ = store->FilePath();
    auto record = std::make_unique<DatabaseRecordStream>(store, recordName);
    if (!record->OpenRead()) return false;
    stream_ = std::move(record);
    pagePosition_ = 0;
    // Both variants are accepted here; a record in the plain layout has its directory read like
    // that of a file.
    return ReadHeader();
}

bool workIOFile::RefuseDatabaseVariant() {
    if (!inDatabase_) return true;
    SetErrorWithChars(kErrorNotWorkfile, path_.c_str(), "- a database record, not a workfile file");
    return false;
}

// The offsets must agree with RebuildEntryFromHeader, which reads the same block back. Type code
// and time are not in the block, as the page header has fields of its own for them.
void workIOFile::CopyEntryIntoHeader() {
    const unsigned char* entry = entries_.data();
    unsigned char* copy = header_ + PageHeader::kDatabaseEntry;
    std::memset(copy, 0, 64);
    // A page begun with no entries leaves the block zeroed instead of copying from an empty
    // vector.
    if (entries_.size() < static_cast<size_t>(kDirectoryEntryBytes)) return;
    std::memcpy(copy, entry + EntryField::kRecord, kRecordHeaderBytes);
    std::memcpy(copy + 18, entry + EntryField::kName, EntryField::kNameBytes);
    std::memcpy(copy + 48, entry + EntryField::kStoredType, 2);
    std::memcpy(copy + 50, entry + EntryField::kConstant, 4);
    std::memcpy(copy + 55, entry + EntryField::kFlags, 4);
    copy[59] = entry[EntryField::kFlags + 4];
    std::memcpy(copy + 60, entry + EntryField::kAuxiliary, 4);
}

void workIOFile::RebuildEntryFromHeader() {
    entries_.assign(kDirectoryEntryBytes, 0);
    nextFree_ = 0;
    firstIndex_ = lastIndex_ = 1;
    unsigned char* entry = entries_.data();
    const unsigned char* copy = header_ + PageHeader::kDatabaseEntry;
    std::memcpy(entry + EntryField::kRecord, copy, kRecordHeaderBytes);
    SwapRecordHeader(Swapped(), entry + EntryField::kRecord);
    std::memcpy(entry + EntryField::kName, copy + 18, EntryField::kNameBytes);
    // The name comes from the file and may lack a terminator, so the last byte is forced to 0.
    entry[EntryField::kName + EntryField::kNameBytes - 1] = 0;
    std::memcpy(entry + EntryField::kStoredType, copy + 48, 2);
    std::memcpy(entry + EntryField::kConstant, copy + 50, 4);
    std::memcpy(entry + EntryField::kFlags, copy + 55, 4);
    // Taken from the page header, where EndPage has turned 34 and 30 into 38, so such an object
    // comes back as 38.
    PutLE16(entry + EntryField::kTypeCode, GetLE16(header_ + PageHeader::kStoredTypeCode));
    PutLE32(entry + EntryField::kTime, GetLE32u(header_ + PageHeader::kModificationTime));
    entry[EntryField::kState] = 1;
    entry[EntryField::kView] = 0;
    // Records up to this version leave these fields at the zeros set above.
    if (version_ > 800461) {
        entry[EntryField::kFlags + 4] = copy[59];
        std::memcpy(entry + EntryField::kAuxiliary, copy + 60, 4);
        SwapByteOrderIf(4, Swapped(), entry + EntryField::kAuxiliary, 1);
    }
}

bool workIOFile::NextPage() {
    if (ErrorPending()) return false;
    // Stepping past the last page is an error, not a quiet end, so callers test IsLastPage before
    // calling.
    if (lastPage_) {
        SetErrorWithChars(kErrorUnexpectedEnd, path_.c_str(), "");
        return false;
    }
    pagePosition_ = nextPage_;
    return ReadHeader();
}

bool workIOFile::ReadHeader() {
    // The directory is emptied before anything can fail, so after a bad header no index is valid
    // and no entry of the previous page remains.
    entries_.clear();
    nextFree_ = 0;
    firstIndex_ = 1;
    lastIndex_ = 0;
    // Pages follow one another: a link that points back would loop.
    if (std::find(visitedPages_.begin(), visitedPages_.end(), pagePosition_) != visitedPages_.end()) {
        SetErrorWithChars(kErrorNotWorkfile, path_.c_str(), "- the page chain loops");
        return false;
    }
    // The list is kept across opens, so one object reads one chain: position 0 can be entered only
    // once.
    visitedPages_.push_back(pagePosition_);
    if (FileSize() - pagePosition_ < kPageHeaderBytes) {
        std::memset(header_, 0, sizeof header_);
        // A first page too short for a header means the file is no workfile; on a later page the
        // ReadAt below reports an unexpected end instead.
        if (pagePosition_ == 0) {
            SetErrorWithChars(kErrorNotWorkfile, path_.c_str(), "");
            return false;
        }
    }
    if (!ReadAt(pagePosition_, header_, kPageHeaderBytes)) return false;
    if (!MagicIs(header_, kMagicPlain) && !MagicIs(header_, kMagicDatabase) && !MagicIs(header_, kMagicCompressed)) {
        // When the first ten characters agree, ignoring case, the file is reported as an
        // incompatible workfile and not as something foreign.
        bool similar = true;
        for (int k = 0; k < 10; ++k)
            if (std::toupper(header_[k]) != std::toupper(static_cast<unsigned char>(kMagicCompressed[k]))) similar = false;
        SetErrorWithChars(similar ? kErrorIncompatibleWorkfile : kErrorNotWorkfile, path_.c_str(), "");
        return false;
    }
    // Swapped looks at a single byte of the header, which reads the same in either order; the
    // wider fields below are valid only after this call.
    SwapWorkfileHeader(Swapped(), header_);
    // Any 16-bit pair must give a number: a foreign major can pass int.
    const int64_t version = static_cast<int64_t>(GetLE16(header_ + PageHeader::kVersionMajor)) * 100000 +
                            GetLE16(header_ + PageHeader::kVersionMinor);
    // Major 8 with minor 462 gives 800462, the form used in all the version comparisons here.
    version_ = static_cast<int>(std::clamp<int64_t>(version, INT32_MIN, INT32_MAX));
    int64_t next = static_cast<uint32_t>(GetLE32(header_ + PageHeader::kNextPage));
    // Up to this version the link field is ignored and the file is read as a single page.
    if (version_ <= 800449) next = 0;
    // Pages follow one another, so a link at or before this page would loop.
    if (next != 0 && next <= pagePosition_) {
        SetErrorWithChars(kErrorNotWorkfile, path_.c_str(), "- the page chain loops");
        return false;
    }
    // The next page needs room for its whole header: a link to exactly 148 bytes before the end is
    // still accepted.
    if (next != 0 && next > FileSize() - kPageHeaderBytes) {
        SetErrorWithChars(kErrorNotWorkfile, path_.c_str(), "- the link to the next page lies outside the file");
        return false;
    }
    nextPage_ = next;
    lastPage_ = next == 0;
    // A database record holds one object, whose entry is in the header.
    inDatabase_ = header_[PageHeader::kInDatabase] != 0 && version_ > 800014;
    if (inDatabase_) return true;
    const RecordHeader directory = GetRecordHeader(header_ + PageHeader::kDirectoryRecord);
    // Read as unsigned, so a position with the top bit set becomes a large number that ReadAt
    // refuses, not a negative one.
    return ReadDirectory(static_cast<uint32_t>(directory.position));
}

bool workIOFile::ReadDirectory(int64_t position) {
    unsigned char head[kDirectoryHeadBytes];
    if (!ReadAt(position, head, kDirectoryHeadBytes)) return false;
    SwapByteOrderIf(4, Swapped(), head, 2);
    SwapByteOrderIf(2, Swapped(), head + 8, 1);
    SwapRecordHeader(Swapped(), head + 12);
    // Held in 64 bits, so that last - first + 1 cannot overflow whatever the file contains. A last
    // index one below the first gives n = 0, an empty directory.
    const int64_t first = GetLE32(head), last = GetLE32(head + 4);
    const int64_t size = static_cast<uint16_t>(GetLE16(head + 8));
    const int64_t n = last - first + 1;
    // The entries must lie inside the file before any room is made for them.
    const int64_t stored = version_ <= 800461 ? kDirectoryEntryHeadBytes : std::max<int64_t>(size, 70);
    // For indexes 1 to 3 and a size of 82, 246 bytes must follow the directory head. A size below
    // the first part is refused too, as it would make the tail length below negative.
    if (n < 0 || size < kDirectoryEntryHeadBytes || n * stored > FileSize() - position - kDirectoryHeadBytes) {
        SetErrorWithChars(kErrorNotWorkfile, path_.c_str(), "- damaged directory");
        return false;
    }
    firstIndex_ = static_cast<int>(first);
    lastIndex_ = static_cast<int>(last);
    entrySize_ = static_cast<int>(size);
    entries_.assign(static_cast<size_t>(n) * kDirectoryEntryBytes, 0);
    nextFree_ = 0;
    std::vector<unsigned char> block(static_cast<size_t>(n * stored));
    if (!ReadAt(position + kDirectoryHeadBytes, block.data(), static_cast<int64_t>(block.size()))) return false;
    for (int64_t k = 0; k < n; ++k) {
        unsigned char* entry = entries_.data() + k * kDirectoryEntryBytes;
        // The first parts lie next to each other in the block but 82 bytes apart in entries_,
        // hence the two different strides.
        std::memcpy(entry, block.data() + k * kDirectoryEntryHeadBytes, kDirectoryEntryHeadBytes);
        SwapDirectoryEntryStart(Swapped(), entry);
    }
    if (version_ <= 800461) return true;
    // The stored tail may be shorter or longer than the one kept in memory. The file's length sets
    // the stride, while only the common part is copied; fields a shorter entry lacks stay 0.
    const int64_t tail = size - kDirectoryEntryHeadBytes;
    const unsigned char* tails = block.data() + n * kDirectoryEntryHeadBytes;
    for (int64_t k = 0; k < n; ++k)
        std::memcpy(entries_.data() + k * kDirectoryEntryBytes + kDirectoryEntryHeadBytes, tails + k * tail,
                    static_cast<size_t>(std::min<int64_t>(tail, kDirectoryEntryBytes - kDirectoryEntryHeadBytes)));
    return true;
}
