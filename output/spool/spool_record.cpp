// The spool's stored record (type 107): settings, then each member's record
// reference, label, display name, name, indents, scales and shown flag. The
// fields are those of the format; after the members the record carries the
// flag word and the label font height at their full 32 bits, which the
// 16-bit fields of the format would cut.
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/objects/object_label.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/spool/spool_object.h"
#include "workfile/file/object_factory.h"

namespace {

// Turns a spool view into one stored record and back. SpoolViewObject::Write and
// ConstructFromRecord hand over to SpoolRecordCodec, whose Write and Read must go through the
// fields in the same order and widths, since a field is found by its position alone. Reading is
// recursive: members are built through ReadObject, and a member that is itself a spool comes back
// into Read by the registered reader. A pending error stops either direction, and Read then
// returns null.
constexpr int kFontBlockBytes = 50;
// Font block, eight shorts, three doubles and the member count: 50 + 16 + 24 + 4 = 94 bytes.
constexpr int kSettingsBytes = kFontBlockBytes + 8 * 2 + 3 * 8 + 4;
// Four references counted at 18 bytes (the member and its three texts), two indents, three scales
// and the shown byte: 72 + 4 + 24 + 1 = 101. Write sizes the record by it and Read bounds the
// member count by it, so a new member field must be counted here too.
constexpr int kMemberBytes = 4 * 18 + 2 * 2 + 3 * 8 + 1;
constexpr int kFullWidthBytes = 4 + 4;
constexpr int kDeepestNesting = 64;

}  // namespace

struct SpoolRecordCodec {
    // Five shorts, eight single bytes and a 32-byte face make 10 + 8 + 32 = 50 bytes, the figure
    // in kFontBlockBytes.
    static void WriteFont(diskBuffer& record, const LogFont& font) {
        record.AppendShort(static_cast<int16_t>(font.height));
        record.AppendShort(static_cast<int16_t>(font.width));
        record.AppendShort(static_cast<int16_t>(font.escapement));
        record.AppendShort(static_cast<int16_t>(font.orientation));
        record.AppendShort(static_cast<int16_t>(font.weight));
        record.AppendByte(font.italic);
        record.AppendByte(font.underline);
        record.AppendByte(font.strikeOut);
        record.AppendByte(font.charSet);
        record.AppendByte(font.outPrecision);
        record.AppendByte(font.clipPrecision);
        record.AppendByte(font.quality);
        record.AppendByte(font.pitchAndFamily);
        char face[32] = {};
        // At most 31 characters go into the zeroed buffer, so the stored face ends in a NUL and
        // its unused tail is zero.
        std::memcpy(face, font.faceName, std::min(sizeof face - 1, std::strlen(font.faceName)));
        record.Append(face, sizeof face);
    }

    // False for the all-zero block, which means no font of its own.
    static bool ReadFont(diskBuffer& record, LogFont* font) {
        LogFont read;
        read.height = record.ReadShort();
        read.width = record.ReadShort();
        read.escapement = record.ReadShort();
        read.orientation = record.ReadShort();
        read.weight = record.ReadShort();
        read.italic = record.ReadByte();
        read.underline = record.ReadByte();
        read.strikeOut = record.ReadByte();
        read.charSet = record.ReadByte();
        read.outPrecision = record.ReadByte();
        read.clipPrecision = record.ReadByte();
        read.quality = record.ReadByte();
        read.pitchAndFamily = record.ReadByte();
        char face[32] = {};
        record.ReadBytes(face, sizeof face);
        // A stored face that fills all 32 bytes would otherwise have no terminator.
        face[sizeof face - 1] = '\0';
        std::memcpy(read.faceName, face, sizeof read.faceName);
        // The height alone decides. The test comes after the whole block is consumed, so the
        // settings that follow are read from the right place either way; on false, font is left
        // untouched.
        if (read.height == 0) return false;
        *font = read;
        return true;
    }

    static int Write(SpoolViewObject& spool, diskBuffer* stream) {
        if (ErrorPending() || !stream || !stream->File()) return 0;
        workIOFile* file = stream->File();
        const int count = spool.GetMemberCount();
        diskBuffer record(file, kRecordSpool, kSettingsBytes + kMemberBytes * count + kFullWidthBytes);
        // Limits and scales are stored as at zoom 1: a width limit of 300 at zoom 2 goes out as
        // 150. A zoom of zero or less counts as 1, which also rules out a division by zero.
        const double zoom = spool.GetZoom() > 0 ? spool.GetZoom() : 1;
        WriteFont(record, spool.labelFont_);
        record.AppendShort(static_cast<int16_t>(spool.flags_ & 0xFFFF));
        record.AppendShort(static_cast<int16_t>(spool.treeWidth_));
        record.AppendShort(static_cast<int16_t>(spool.verticalSpacing_));
        record.AppendShort(static_cast<int16_t>(spool.topMargin_));
        record.AppendShort(static_cast<int16_t>(spool.leftMargin_));
        record.AppendShort(static_cast<int16_t>(spool.untitledCounter_));
        record.AppendShort(static_cast<int16_t>(spool.tableMode_));
        record.AppendShort(static_cast<int16_t>(spool.graphMode_));
        record.AppendDouble(spool.graphWidthLimit_ / zoom);
        record.AppendDouble(spool.fixedGraphWidth_);
        record.AppendDouble(spool.tableWidthLimit_ / zoom);
        record.AppendInt(count);
        for (int i = 0; i < count && !ErrorPending(); ++i) {
            viewObject* member = spool.members_[i];
            const WinInfo& info = *spool.records_[i];
            record.AppendObjectRecord(member);
            ObjectLabel* label = member->GetLabel(0);
            record.AppendStringRecord(label ? label->ToText(true).c_str() : "");
            record.AppendStringRecord(member->GetDisplayNameField().c_str());
            record.AppendStringRecord(member->GetNameChars());
            record.AppendShort(static_cast<int16_t>(info.horizontalIndent));
            record.AppendShort(static_cast<int16_t>(info.verticalIndent));
            // Only these four types carry their variable and fixed scales into the record; for
            // others both are written as 1, whatever the WinInfo holds.
            const bool scaled = member->GetTypeCode() == kTypeGraph || member->GetTypeCode() == kTypeTable ||
                                member->GetTypeCode() == kTypeText || member->GetTypeCode() == kTypeSpool;
            record.AppendDouble(info.limitScale / zoom);
            record.AppendDouble(scaled ? info.variableScale / zoom : 1);
            record.AppendDouble(scaled ? info.fixedScale / zoom : 1);
            record.AppendByte(info.shown ? 1 : 0);
        }
        record.AppendInt(static_cast<int32_t>(spool.flags_));
        record.AppendInt(spool.labelFont_.height);
        if (ErrorPending()) return 0;
        return record.Flush(&stream->written, nullptr, 0);
    }

    static SpoolViewObject* Read(workIOFile* file, const RecordHeader& header) {
        if (ErrorPending()) return nullptr;
        // A damaged record can name itself, or an ancestor, as a member: the
        // nesting is bounded so that such a chain is refused, not followed.
        static int depth = 0;
        if (depth >= kDeepestNesting) {
            SetErrorWithChars(kErrorRecordOverrun, "", "- the spool's members nest too deep");
            return nullptr;
        }
        // Counts down on each return path, early ones included; a count left raised by a failure
        // would use up the limit for later reads.
        struct Level {
            Level() { ++depth; }
            ~Level() { --depth; }
        } level;
        diskBuffer record(header, file);
        if (ErrorPending()) return nullptr;
        auto spool = std::make_unique<SpoolViewObject>();
        SpoolViewObject& s = *spool;
        LogFont font;
        const bool ownFont = ReadFont(record, &font);
        // The cast keeps the value within 0 to 0xFFFF; a negative short widened directly would set
        // all the upper flag bits.
        s.flags_ = static_cast<uint16_t>(record.ReadShort());
        s.treeWidth_ = record.ReadShort();
        s.verticalSpacing_ = record.ReadShort();
        s.topMargin_ = record.ReadShort();
        s.leftMargin_ = record.ReadShort();
        s.untitledCounter_ = record.ReadShort();
        s.tableMode_ = record.ReadShort();
        s.graphMode_ = record.ReadShort();
        s.graphWidthLimit_ = record.ReadDouble();
        s.fixedGraphWidth_ = record.ReadDouble();
        s.tableWidthLimit_ = record.ReadDouble();
        const int count = record.ReadInt();
        if (ErrorPending()) return nullptr;
        // Checked before any member is built. The product is taken in 64 bits because 30,000,000 *
        // 101 exceeds a 32-bit int. With 250 bytes left, two members (202) pass and three (303)
        // are refused.
        if (count < 0 || static_cast<long long>(count) * kMemberBytes > record.Remaining()) {
            SetErrorWithChars(kErrorRecordOverrun, "", "- the spool's member count is damaged");
            return nullptr;
        }
        for (int i = 0; i < count; ++i) {
            const RecordHeader memberHeader = record.ReadRecordHeader();
            const std::string labelText = record.ReadStringRecord();
            const std::string displayName = record.ReadStringRecord();
            const std::string name = record.ReadStringRecord();
            const int horizontal = record.ReadShort();
            const int vertical = record.ReadShort();
            const double limitScale = record.ReadDouble();
            const double variableScale = record.ReadDouble();
            const double fixedScale = record.ReadDouble();
            const int shown = record.ReadByte();
            if (ErrorPending()) return nullptr;
            // The unique_ptr owns the object until the cast shows that it is a view; a null result
            // fails the same cast and is refused with it.
            std::unique_ptr<object> built(ReadObject(file, memberHeader, nullptr));
            if (ErrorPending()) return nullptr;
            auto* member = dynamic_cast<viewObject*>(built.get());
            if (!member) {
                SetErrorWithChars(kErrorRecordOverrun, "", "- a spool member is not a view");
                return nullptr;
            }
            built.release();
            if (!labelText.empty()) member->ParseLabelText(labelText.c_str());
            member->SetDisplayName(displayName.c_str());
            member->SetNameText(name.c_str());
            WinInfo* info = nullptr;
            if (auto* nested = dynamic_cast<SpoolViewObject*>(member)) {
                // A nested spool already has a WinInfo, and the parent lists that same one rather
                // than a second. The nested Read has finished by now, so the scales set below
                // replace the variableScale of 1 it left there.
                info = nested->ownRecord_;
                nested->parent_ = &s;
            } else {
                info = new WinInfo();
            }
            info->owner = &s;
            info->horizontalIndent = 0;
            info->SetHorizontalIndent(horizontal);
            info->verticalIndent = vertical;
            info->SetLimitScale(limitScale);
            info->variableScale = variableScale;
            info->fixedScale = fixedScale;
            info->shown = shown ? 1 : 0;
            // Both lists must grow together, since Write pairs members_ and records_ by index.
            s.members_.push_back(member);
            s.records_.push_back(info);
            s.IndexName(name);
        }
        // A record that ends after its members keeps the 16-bit values. Otherwise the full ones
        // replace them: flags of 0x12040 came in above as 0x2040 and get bit 16 back here.
        if (record.Remaining() >= kFullWidthBytes) {
            s.flags_ = static_cast<uint32_t>(record.ReadInt());
            const int height = record.ReadInt();
            if (ownFont) font.height = height;
        }
        if (ErrorPending()) return nullptr;
        if (ownFont) s.labelFont_ = font;
        s.editMode_ = 0;
        s.currentMember_ = -1;
        s.ownRecord_->variableScale = 1;
        // Needs the final labelFont_, so it follows both the trailing height and the assignment
        // above.
        s.MeasureLabelFont();
        s.InvalidateSizes();
        s.ResetLayout();
        return spool.release();
    }
};

int SpoolViewObject::Write(diskBuffer* stream, void*) { return SpoolRecordCodec::Write(*this, stream); }

SpoolViewObject* SpoolViewObject::ConstructFromRecord(workIOFile* file, const RecordHeader& header) {
    return SpoolRecordCodec::Read(file, header);
}

namespace {

object* ReadSpoolRecord(workIOFile* file, const RecordHeader& header) {
    return SpoolViewObject::ConstructFromRecord(file, header);
}

}  // namespace

void RegisterSpoolDeclaration();

void RegisterSpoolObjects() {
    RegisterRecordTypeReader(kRecordSpool, ReadSpoolRecord);
    RegisterSpoolDeclaration();
}
