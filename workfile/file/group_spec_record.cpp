// The record of a group stored together with its member series.
#include "workfile/file/group_spec_record.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

#include "core/files/disk_buffer.h"
#include "core/files/work_io_file.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/groups/series_list.h"
#include "workfile/file/data_records.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/workfile.h"

namespace {

// Stores a group together with its member series and builds both again in the active page. Writing
// puts out each member, then the group's own record, and last the record that refers to them all,
// because it needs their positions. Reading enters the members in the page first and reads the
// group's record after them, so that the group finds its series there. Both directions need an
// active page and report failure through the pending error. A group stored as its definition alone
// is handed on to the series list's own record functions.
constexpr int kMemberNameBytes = 30;

bool IsMemberType(int typeCode) { return typeCode == kTypeSeries || typeCode == kTypeAlpha; }

void SetDamaged(const char* detail) { SetErrorWithChars(kErrorRecordOverrun, "", detail); }

}  // namespace

// Gives the members in the group's order, each of them once: a group of X, Y, X gives X, Y.
// Without an active page the list is empty, which the writer then reports as an empty group.
std::vector<nobject*> GroupMemberObjects(series_list* group) {
    assert(group && "a group to collect the members of");
    std::vector<nobject*> members;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return members;
    for (int i = 0; i < group->Count(); ++i) {
        nobject* member = group->Entry(i).object;
        if (!member || !IsMemberType(member->GetTypeCode())) continue;
        const std::string name = member->GetNameChars();
        // Only the page's own series: a formula's hidden series and the
        // placeholder of a deleted member are nothing to store.
        if (name.empty() || page->FindObject(name.c_str(), 0, false) != member) {
            // A failed lookup only means that the member is skipped; its error, left pending,
            // would make the writer give up. Call this with no error pending, since an earlier one
            // would be cleared as well.
            if (ErrorPending()) ClearError();
            continue;
        }
        if (std::find(members.begin(), members.end(), member) == members.end()) members.push_back(member);
    }
    return members;
}

bool WriteGroupWithMembersRecord(workIOFile* file, series_list* group, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    const std::vector<nobject*> members = GroupMemberObjects(group);
    if (members.empty()) {
        SetErrorWithChars(kErrorEmptyGroupStore, group->GetNameChars(), "");
        return false;
    }
    struct Written {
        std::string name;
        RecordHeader record;
        int32_t aux = 0;
    };
    std::vector<Written> written;
    for (nobject* member : members) {
        Written entry;
        entry.name = member->GetNameChars();
        // The field holds 30 bytes and keeps at least one zero at its end, so 29 is the longest
        // name that is stored.
        if (entry.name.size() >= static_cast<size_t>(kMemberNameBytes)) {
            SetErrorWithChars(kErrorInternal, entry.name.c_str(), "- a member name of 30 characters or more");
            return false;
        }
        if (!WriteObjectRecord(file, member, &entry.record) || entry.record.IsEmpty()) return false;
        // The result 0 stands for no attached records, and the reader skips it. It does not tell
        // of a failure, so the pending error is tested separately.
        entry.aux = WriteAuxRecord(file, member);
        if (ErrorPending()) return false;
        written.push_back(entry);
    }
    RecordHeader own;
    if (!WriteObjectRecord(file, group, &own) || own.IsEmpty()) return false;
    const int count = static_cast<int>(written.size());
    // The capacity is exact: kGroupMemberEntryBytes must equal the name field, two record
    // references and one int together, or the appends below run over it or leave a tail of zeros.
    diskBuffer builder(file, kRecordGroupWithMembers, kRecordHeaderBytes + 4 + kGroupMemberEntryBytes * count);
    builder.AppendRecordRef(own);
    builder.AppendInt(count);
    // written and members run in parallel, because the loop above either adds an entry for a
    // member or leaves the function.
    for (size_t k = 0; k < written.size(); ++k) {
        // The field is zeroed first, so the bytes behind a short name are zeros in the file.
        unsigned char name[kMemberNameBytes] = {};
        std::memcpy(name, written[k].name.data(), written[k].name.size());
        builder.Append(name, kMemberNameBytes);
        builder.AppendRecordRef(written[k].record);
        builder.AppendInt(written[k].aux);
        builder.AppendStringRecord(members[k]->GetDescription().c_str());
    }
    builder.Flush(header, nullptr, 0);
    return !ErrorPending();
}

object* ReadGroupWithMembersRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetErrorWithChars(kErrorInternal, "", "- a stored group read without a page");
        return nullptr;
    }
    diskBuffer cursor(header, file);
    const RecordHeader own = cursor.ReadRecordHeader();
    const int32_t count = cursor.ReadInt();
    if (ErrorPending()) return nullptr;
    // The count is checked against the prefix before anything is made, so
    // that a damaged count costs nothing.
    if (count < 1 || count > cursor.Remaining() / kGroupMemberEntryBytes) {
        SetDamaged("- more group members than the record holds");
        return nullptr;
    }
    // The group's own record must be a plain group record. Another stored group here would lead
    // ReadObject back into this function.
    if (own.type != kRecordGroup) {
        SetDamaged("- a stored group without its group record");
        return nullptr;
    }
    for (int32_t k = 0; k < count; ++k) {
        // One byte more than the field, so that a name filling all 30 bytes still ends in a zero.
        char name[kMemberNameBytes + 1] = {};
        cursor.ReadBytes(name, kMemberNameBytes);
        const RecordHeader record = cursor.ReadRecordHeader();
        const int32_t aux = cursor.ReadInt();
        const std::string description = cursor.ReadStringRecord();
        if (ErrorPending()) return nullptr;
        // Group records are refused as members, so a damaged record that refers to itself cannot
        // recurse without end.
        if (!name[0] || record.type == kRecordGroupWithMembers || record.type == kRecordGroup ||
            record.type == kRecordGroupDefinition) {
            SetDamaged("- a stored group member without a name or of another kind");
            return nullptr;
        }
        object* built = ReadObject(file, record, nullptr);
        if (!built || ErrorPending() || !built->IsNamedObject() ||
            !IsMemberType(static_cast<nobject*>(built)->GetTypeCode())) {
            delete built;
            if (!ErrorPending()) SetDamaged("- a stored group member that is no series");
            return nullptr;
        }
        auto* member = static_cast<nobject*>(built);
        // Until the rename has succeeded the object belongs to this loop, which deletes it on
        // failure. Afterwards it stands in the page and must not be deleted here; members already
        // entered stay there when a later one fails.
        member->Rename(name, 1, 1);
        if (ErrorPending()) {
            delete member;
            return nullptr;
        }
        if (!description.empty()) member->SetLabelFromStoredText(description.c_str());
        if (aux != 0) ReadAttachedRecords(file, static_cast<uint32_t>(aux), member);
        if (ErrorPending()) return nullptr;
    }
    // The group is built over the members that now stand in the page.
    return ReadObject(file, own, nullptr);
}

object* ReadGroupDefinitionRecord(workIOFile* file, const RecordHeader& header) {
    // The layout is the group record's, whose reader bounds every count
    // against the record before it allocates.
    return ReadSeriesListRecord(file, header);
}

// An empty header counts as failure even when the writer returned true, so the caller never goes
// on with a record that was not written. The stored object must be a group, because the cast is
// unchecked once asserts are compiled out.
bool WriteGroupDefinitionAsMain(workIOFile* file, nobject* stored, RecordHeader* header) {
    assert(stored && stored->GetTypeCode() == kTypeGroup && "a group to write as its definition");
    return WriteGroupDefinitionRecord(file, static_cast<series_list*>(stored), header) && !header->IsEmpty();
}
