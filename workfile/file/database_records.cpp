// Objects stored as database records, and the size-only pass.
#include "workfile/file/database_records.h"

#include <sys/stat.h>

#include "core/files/positional_io_specification.h"
#include "core/files/record_layout.h"
#include "core/files/save_replacement.h"
#include "core/files/work_io_file.h"
#include "core/objects/nobject.h"
#include "core/objects/object_header.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "workfile/file/data_records.h"
#include "workfile/file/group_spec_record.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/workfile.h"

namespace {

// Writes one object as the sole content of a database record or a file, and fetches it back from a
// record. Measuring and storing both go through WriteStoredObject, so the size found in the first
// pass fits the bytes of the second; the stream that the caller creates decides where they go. The
// order is fixed: create the stream, write the object, then Finish. Each public function returns
// at once when an error is already pending. The active page is shared state: writing takes the
// range from it, and fetching applies the pending formulas to it.
bool WriteGroupWithMembers(workIOFile* file, nobject* stored, RecordHeader* header) {
    return WriteGroupWithMembersRecord(file, static_cast<series_list*>(stored), header);
}

bool WriteStoredObject(workIOFile* file, nobject* stored, bool groupWithMembers) {
    const ObjectHeader* header = stored->Header();
    const bool isGroup = stored->GetTypeCode() == kTypeGroup;
    // A stored group is its stored form, whose type tells the one-object
    // form (30) from the definition form (34); the page header names both
    // as a group.
    constexpr int kStoredGroupOneObject = 30, kStoredGroupDefinition = 34;
    const int storedType = !isGroup ? stored->GetTypeCode()
                           : groupWithMembers ? kStoredGroupOneObject
                                              : kStoredGroupDefinition;
    // An object without a header passes 0 as its modified time.
    file->SetStoredObject(storedType, header ? header->modified.time : 0);
    const MainRecordWriter groupWriter = groupWithMembers ? WriteGroupWithMembers : WriteGroupDefinitionAsMain;
    WriteWithEntry(file, stored, isGroup ? groupWriter : nullptr);
    // A series carries the range of its page where a workfile page keeps
    // its own, so that a database can tell its frequency, start and end
    // without reading the object; other objects leave the count 0.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int type = stored->GetTypeCode();
    // The range is the active page's and is not asked of the object, so the stored object has to
    // belong to that page for the two to agree. Range and count are set together or not at all.
    if (page && (type == kTypeSeries || type == kTypeAlpha || type == kTypeGroup) && page->ObservationCount() > 0) {
        PutRangeDescriptor(file->Header() + PageHeader::kRange, DescribePageRange(page));
        PutLE32(file->Header() + PageHeader::kObservationCount, static_cast<uint32_t>(page->ObservationCount()));
    }
    file->SetLastPage(true);
    return file->EndPage();
}

}  // namespace

// The declared size is 0 because it is what this pass has to find. A null object gives -1 without
// an error being set.
int64_t MeasureStoredSize(nobject* stored, bool inDatabase, bool compressed, bool groupWithMembers) {
    if (ErrorPending() || !stored) return -1;
    workIOFile file;
    if (!file.CreateForRecord(nullptr, kSizePassRecordName, 0, inDatabase, compressed)) return -1;
    if (!WriteStoredObject(&file, stored, groupWithMembers)) return -1;
    return ErrorPending() ? -1 : file.LargestPosition();
}

bool StoreObjectInRecord(DatabaseRecordStore* store, const std::string& recordName, nobject* stored,
                         bool compressed, bool groupWithMembers) {
    if (ErrorPending()) return false;
    // The name of the size pass is reserved, so no record may be stored under it.
    if (recordName.empty() || recordName == kSizePassRecordName) {
        SetErrorWithChars(kErrorFileOpen, recordName.c_str(), "- not a name for a database record");
        return false;
    }
    const int64_t size = MeasureStoredSize(stored, true, compressed, groupWithMembers);
    if (size < 0) return false;
    workIOFile file;
    // The record is made with the measured size, so the database variant, compressed and
    // groupWithMembers must be the same here as in the measuring call above.
    if (!file.CreateForRecord(store, recordName, size, true, compressed)) return false;
    if (!WriteStoredObject(&file, stored, groupWithMembers)) return false;
    return file.Finish(false);
}

bool StoreObjectInFile(const std::string& path, nobject* stored, bool overwrite, bool compressed,
                       bool groupWithMembers) {
    if (ErrorPending()) return false;
    struct stat existing {};
    // Anything that stat finds counts as existing, a directory too.
    if (!overwrite && ::stat(path.c_str(), &existing) == 0) {
        SetErrorWithChars(kErrorAlreadyExists, path.c_str(), "");
        return false;
    }
    SaveReplacement replacement;
    if (!replacement.Begin(path)) return false;
    {
        // The inner scope destroys the stream before Commit puts the temporary in place of the old
        // file. The early returns leave without reaching Commit.
        workIOFile file;
        if (!file.CreateForWrite(replacement.TemporaryPath(), 1, compressed, true)) return false;
        if (!WriteStoredObject(&file, stored, groupWithMembers)) return false;
        if (!file.Finish(true)) return false;
    }
    return replacement.Commit(false);
}

nobject* FetchObjectFromRecord(DatabaseRecordStore* store, const std::string& recordName) {
    if (ErrorPending()) return nullptr;
    workIOFile file;
    if (!file.OpenRecordForRead(store, recordName)) return nullptr;
    if (!file.InDatabase()) {
        SetErrorWithChars(kErrorNotWorkfile, recordName.c_str(), "- not a stored object");
        return nullptr;
    }
    // A formula series follows its formula once it stands in the page.
    PendingFormulas().clear();
    // The list was emptied just above, so the formulas applied after this read were gathered by it
    // and are not left over from an earlier one.
    nobject* fetched = ReadDirectoryObject(&file, 1);
    if (workfile* page = ActivePageOf(GetCurrentWorkfile())) ApplyPendingFormulas(page);
    return fetched;
}
