// The record of a link (type 67): its specification, field by field,
// little-endian. The five texts are string records of their own whose
// headers the body holds.
//
// Body (110 bytes): 0 link method (16 bits), 2 frequency-conversion code,
// 4 contraction method, 6 / 24 / 42 / 60 / 78 the headers of the string
// records of the source page, source series, source identifiers,
// destination identifiers and source sample, 96 value type, 98 NA as
// identifier category, 100 first-evaluation flag, 102 quantile (double).
// Files of version 8.459 and older end the body at 96.
#include "workfile/file/link_record.h"

#include <string>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "workfile/links/series_link.h"

int seriesLink::Write(diskBuffer* stream, void*) {
    if (ErrorPending() || !stream) return 0;
    diskBuffer record(stream->File(), kRecordLink, kLinkRecordBytes);
    record.AppendShort(static_cast<int16_t>(method));
    record.AppendShort(static_cast<int16_t>(conversionCode));
    record.AppendShort(static_cast<int16_t>(contraction));
    record.AppendStringRecord(sourcePageName.c_str());
    record.AppendStringRecord(sourceSeriesName.c_str());
    record.AppendStringRecord(sourceIdentifiers.c_str());
    record.AppendStringRecord(destinationIdentifiers.c_str());
    record.AppendStringRecord(sampleText.c_str());
    record.AppendShort(static_cast<int16_t>(valueType));
    record.AppendShort(static_cast<int16_t>(naCategory));
    record.AppendShort(static_cast<int16_t>(firstEvaluation));
    record.AppendDouble(quantile);
    if (ErrorPending()) return 0;
    record.Flush(&stream->written, nullptr, 0);
    return ErrorPending() ? 0 : 1;
}

object* ReadLinkRecord(workIOFile* file, const RecordHeader& header) {
    diskBuffer cursor(header, file);
    if (ErrorPending()) return nullptr;
    const bool complete = file->GetVersion() > kLinkRecordLastShortVersion;
    if (cursor.Capacity() < (complete ? kLinkRecordBytes : kLinkRecordOldBytes)) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- damaged link record");
        return nullptr;
    }
    auto* link = new seriesLink();
    link->method = cursor.ReadShort();
    link->conversionCode = static_cast<uint16_t>(cursor.ReadShort());
    link->contraction = cursor.ReadShort();
    link->sourcePageName = cursor.ReadStringRecord().c_str();
    link->sourceSeriesName = cursor.ReadStringRecord().c_str();
    link->sourceIdentifiers = command(cursor.ReadStringRecord().c_str());
    link->destinationIdentifiers = command(cursor.ReadStringRecord().c_str());
    link->sampleText = cursor.ReadStringRecord().c_str();
    if (complete) {
        link->valueType = cursor.ReadShort();
        link->naCategory = cursor.ReadShort();
        link->firstEvaluation = cursor.ReadShort();
        link->quantile = cursor.ReadDouble();
    }
    if (link->method != kLinkByDate && link->method != kLinkByMatchMerge && !ErrorPending())
        SetErrorWithChars(kErrorRecordOverrun, "", "- damaged link record");
    if (link->valueType != kLinkValueNumeric && link->valueType != kLinkValueAlpha)
        link->valueType = kLinkValueUnknown;
    if (link->contraction < 0 || link->contraction > 16) link->contraction = 0;
    if (ErrorPending()) {
        delete link;
        return nullptr;
    }
    return link;
}
