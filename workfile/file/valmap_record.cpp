// Writing and reading the value map record.
#include "workfile/file/valmap_record.h"

#include <string>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/valmaps/valmap.h"
#include "workfile/file/data_records.h"

namespace {

constexpr int kEntryBytes = 36;
// Between the value text and the label in an entry's string record.
const std::string kSeparator = "\",\"";

// The high byte of the stored kind is free (only the low byte is the
// entry's kind). Bit 8 says that the value text holds the separator and is
// written escaped: a backslash as two backslashes and a double quote as a
// backslash and q, so that no separator is left in it and the first one
// found is the real one.
// Entries whose value text has no separator are written as they always
// were, and records without the bit are split at the first separator.
constexpr int kEscapedValueText = 0x100;

std::string EscapedValueText(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\\') escaped += "\\\\";
        else if (c == '"') escaped += "\\q";
        else escaped += c;
    }
    return escaped;
}

std::string UnescapedValueText(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            plain += text[i] == 'q' ? '"' : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

double ReadBound(diskBuffer& cursor) {
    const double stored = cursor.ReadDouble();
    return stored == kStoredNA ? NA : stored;
}

}  // namespace

bool WriteValMapRecord(workIOFile* file, ValMap* map, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    const int count = map->Count();
    diskBuffer builder(file, kRecordValMap, 4 + kEntryBytes * count);
    builder.AppendInt(count);
    for (int i = 0; i < count && !ErrorPending(); ++i) {
        const ValLabel& entry = map->Entry(i);
        std::string valueText = entry.valueText.c_str();
        int kind = entry.kind & 0xFF;
        if (valueText.find(kSeparator) != std::string::npos) {
            valueText = EscapedValueText(valueText);
            kind |= kEscapedValueText;
        }
        builder.AppendStringRecord(valueText + kSeparator + entry.label.c_str());
        builder.AppendDouble(StoredDouble(entry.low));
        builder.AppendDouble(StoredDouble(entry.high));
        builder.AppendShort(static_cast<int16_t>(kind));
    }
    builder.Flush(header, nullptr, 0);
    return !ErrorPending();
}

object* ReadValMapRecord(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    diskBuffer cursor(header, file);
    const int count = cursor.ReadInt();
    if (ErrorPending()) return nullptr;
    if (count < 2 || count > (cursor.Capacity() - 4) / kEntryBytes) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- a value map record of a wrong length");
        return nullptr;
    }
    auto* map = new ValMap();
    map->RemoveAllEntries();
    for (int i = 0; i < count && !ErrorPending(); ++i) {
        ValLabel entry;
        const std::string text = cursor.ReadStringRecord();
        entry.low = ReadBound(cursor);
        entry.high = ReadBound(cursor);
        const int stored = static_cast<uint16_t>(cursor.ReadShort());
        entry.kind = stored & 0xFF;
        // The first separator ends the value text; a text without one is
        // kept whole as the value, with an empty label.
        const size_t at = text.find(kSeparator);
        const std::string valueText = text.substr(0, at);
        entry.valueText = ((stored & kEscapedValueText) ? UnescapedValueText(valueText) : valueText).c_str();
        entry.label = at == std::string::npos ? "" : text.substr(at + kSeparator.size()).c_str();
        map->AddEntry(entry);
    }
    if (ErrorPending()) {
        delete map;
        return nullptr;
    }
    map->Reindex();
    return map;
}
