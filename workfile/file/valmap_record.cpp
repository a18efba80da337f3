// Writing and reading the value map record.
#include "workfile/file/valmap_record.h"

#include <string>

#include "core/files/record_types.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/valmaps/valmap.h"
#include "workfile/file/data_records.h"
#include "workfile/file/disk_buffer.h"

namespace {

constexpr int kEntryBytes = 36;
// Between the value text and the label in an entry's string record.
const std::string kSeparator = "\",\"";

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
        builder.AppendStringRecord(std::string(entry.valueText.c_str()) + kSeparator + entry.label.c_str());
        builder.AppendDouble(StoredDouble(entry.low));
        builder.AppendDouble(StoredDouble(entry.high));
        builder.AppendShort(static_cast<int16_t>(entry.kind));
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
        // The first separator ends the value text; a text without one is
        // kept whole as the value, with an empty label.
        const size_t at = text.find(kSeparator);
        entry.valueText = text.substr(0, at).c_str();
        entry.label = at == std::string::npos ? "" : text.substr(at + kSeparator.size()).c_str();
        entry.low = ReadBound(cursor);
        entry.high = ReadBound(cursor);
        entry.kind = cursor.ReadShort() & 0xFF;
        map->AddEntry(entry);
    }
    if (ErrorPending()) {
        delete map;
        return nullptr;
    }
    map->Reindex();
    return map;
}
