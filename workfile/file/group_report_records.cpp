// The group's table-view settings as records 40 and 41.
#include "workfile/file/group_report_records.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "data/lists/group_report_spec.h"

namespace {

// The layout word both records begin with.
constexpr int16_t kReportLayout = 2;
// The compact font record, kept in the settings as it lies; zeros stand
// for the application's table font.
constexpr int kFontRecordBytes = kReportFontBytes;

// Keeps three cases apart: absent, empty and filled. An empty text cannot go through
// AppendStringRecord, which would leave the same reference as for an absent one.
void AppendText(diskBuffer& builder, const ReportText& text) {
    if (!text) {
        builder.AppendRecordRef(RecordHeader());
    } else if (text->empty()) {
        RecordHeader empty;
        empty.type = kRecordString;
        builder.AppendRecordRef(empty);
    } else {
        builder.AppendStringRecord(*text);
    }
}

// The type decides and not the length: type 0 is an absent text, while a string reference with
// total 0 comes back as an empty one.
ReportText ReadText(diskBuffer& cursor) {
    const RecordHeader header = cursor.ReadRecordHeader();
    if (ErrorPending() || header.type == 0) return std::nullopt;
    if (header.type != kRecordString) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a report text that is no string record");
        return std::nullopt;
    }
    return ReadStringRecordText(cursor.File(), header);
}

// Clamps instead of cutting off the upper bits: 40000 is stored as 32767, where a plain cast would
// give -25536.
int16_t Short(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

// A prefix longer than asked for is accepted and its extra bytes are left unread. A shorter one is
// refused before a cursor is made over it.
bool Expect(const RecordHeader& header, int type, int prefix) {
    if (ErrorPending()) return false;
    if (header.type != type || header.PrefixLength() < prefix) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- damaged table settings of a group");
        return false;
    }
    return true;
}

}  // namespace

// The order and widths of the appends are the layout, and ReadGroupReportRecord must mirror them.
// With references of 18 bytes the two rows take 2 + 26 + 26 = 54 bytes, and the rest adds 2 + 12 +
// 50 + 18 to reach 136.
bool WriteGroupReportRecord(workIOFile* file, const GroupReportSpec& spec, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    diskBuffer builder(file, kRecordGroupReport, kGroupReportRecordBytes);
    builder.AppendShort(kReportLayout);
    builder.AppendInt(spec.firstRowFlags);
    builder.AppendInt(spec.firstRowFormat);
    AppendText(builder, spec.title);
    builder.AppendInt(spec.secondRowFlags);
    builder.AppendInt(spec.secondRowFormat);
    AppendText(builder, spec.secondText);
    builder.AppendShort(kReportLayout);
    builder.AppendShort(Short(spec.firstFrequency));
    builder.AppendShort(Short(spec.secondFrequency));
    builder.AppendShort(Short(spec.sampleMode));
    builder.AppendShort(Short(spec.yearsPerRow));
    builder.AppendShort(Short(spec.observations));
    builder.AppendShort(spec.displayNamesAsLabels ? 1 : 0);
    builder.Append(spec.font.data(), kFontRecordBytes);
    AppendText(builder, spec.missingText);
    builder.Flush(header, nullptr, 0);
    // The appends report nothing themselves; since an error stays pending, this one test covers
    // them all.
    return !ErrorPending();
}

// The sum is 2 + 26 + 26 + 18 = 72 bytes. A field added here must also raise kMemberRowRecordBytes
// and be read in ReadMemberRowRecord.
bool WriteMemberRowRecord(workIOFile* file, const GroupMemberRowSpec& spec, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    diskBuffer builder(file, kRecordGroupReportMember, kMemberRowRecordBytes);
    builder.AppendShort(kReportLayout);
    builder.AppendInt(spec.firstRowFlags);
    builder.AppendInt(spec.firstRowFormat);
    AppendText(builder, spec.firstRowLabel);
    builder.AppendInt(spec.secondRowFlags);
    builder.AppendInt(spec.secondRowFormat);
    AppendText(builder, spec.secondRowLabel);
    AppendText(builder, spec.heading);
    builder.Flush(header, nullptr, 0);
    return !ErrorPending();
}

std::unique_ptr<GroupReportSpec> ReadGroupReportRecord(workIOFile* file, const RecordHeader& header) {
    if (!Expect(header, 40, kGroupReportRecordBytes)) return nullptr;
    diskBuffer cursor(header, file);
    auto spec = std::make_unique<GroupReportSpec>(1, false);
    // The layout word is read only to move the cursor past it; its value is not checked.
    cursor.ReadShort();
    spec->firstRowFlags = cursor.ReadInt();
    spec->firstRowFormat = cursor.ReadInt();
    spec->title = ReadText(cursor);
    spec->secondRowFlags = cursor.ReadInt();
    spec->secondRowFormat = cursor.ReadInt();
    spec->secondText = ReadText(cursor);
    cursor.ReadShort();
    spec->firstFrequency = cursor.ReadShort();
    spec->secondFrequency = cursor.ReadShort();
    spec->sampleMode = cursor.ReadShort();
    spec->yearsPerRow = cursor.ReadShort();
    spec->observations = cursor.ReadShort();
    spec->displayNamesAsLabels = cursor.ReadShort() != 0;
    // The font bytes are copied as they lie, without a swap, even from a swapped file.
    cursor.ReadBytes(spec->font.data(), kFontRecordBytes);
    // Here an absent text and an empty one both become an empty text, unlike the title and the
    // second text, which keep the difference.
    const ReportText missing = ReadText(cursor);
    spec->missingText = missing.value_or("");
    // Reads after an error return zeros, so half-filled settings are dropped here and never reach
    // the caller.
    if (ErrorPending()) return nullptr;
    return spec;
}

std::unique_ptr<GroupMemberRowSpec> ReadMemberRowRecord(workIOFile* file, const RecordHeader& header) {
    // Version 800422 itself still lacks the heading: its records need only 72 - 18 = 54 bytes,
    // those of 800423 need 72. Asking for 72 in both cases would refuse the older records as
    // damaged, and their heading keeps its default.
    const bool withHeading = file->GetVersion() > 800422;
    if (!Expect(header, 41, withHeading ? kMemberRowRecordBytes : kMemberRowRecordBytes - kRecordHeaderBytes))
        return nullptr;
    diskBuffer cursor(header, file);
    auto spec = std::make_unique<GroupMemberRowSpec>();
    cursor.ReadShort();
    spec->firstRowFlags = cursor.ReadInt();
    spec->firstRowFormat = cursor.ReadInt();
    spec->firstRowLabel = ReadText(cursor);
    spec->secondRowFlags = cursor.ReadInt();
    spec->secondRowFormat = cursor.ReadInt();
    spec->secondRowLabel = ReadText(cursor);
    if (withHeading) spec->heading = ReadText(cursor);
    if (ErrorPending()) return nullptr;
    return spec;
}
