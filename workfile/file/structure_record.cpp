// Writing, reading and applying the page structure record.
#include "workfile/file/structure_record.h"

#include <cstring>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/dates/date_value.h"
#include "data/series/series.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

// A date as day + ms / 86,400,000; the missing date as NA.
double DateNumber(const DateValue& date) { return date.IsMissing() ? NA : date.ToNumber(); }

// The page's series of the name, which the identifier index holds.
series* IdentifierSeries(workfile* page, const std::string& name) {
    // An object of the name that is not a series casts to null and gives the same error as a name
    // not found.
    auto* found = dynamic_cast<series*>(page->FindObject(name.c_str(), 0, false));
    if (!found) SetErrorWithChars(kErrorNotWorkfile, name.c_str(), "- a page identifier that is not among its series");
    return found;
}

}  // namespace

bool WriteStructureRecord(workIOFile* file, const WFStructure& structure, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    const WFIrregular* ids = structure.ids;
    const int dims = ids ? ids->dimCount : 0;
    // The size must equal the bytes appended below. Without identifiers: two dates, count,
    // dimension count and the unstructured flag, 8 + 8 + 4 + 2 + 2 = 24. Identifiers add 22 fixed
    // bytes and 22 for each dimension, so two dimensions take 46 + 44 = 90.
    diskBuffer builder(file, kRecordPageStructure, ids ? 46 + 22 * dims : 24);
    builder.AppendDouble(DateNumber(structure.firstDate));
    builder.AppendDouble(DateNumber(structure.lastDate));
    builder.AppendInt(structure.count);
    // The reader takes -1 to mean that no identifier block follows.
    builder.AppendShort(static_cast<int16_t>(ids ? dims : -1));
    if (ids) {
        builder.AppendShort(static_cast<int16_t>(ids->dateDim));
        for (int d = 0; d < dims; ++d) {
            builder.AppendStringRecord(ids->names[d]);
            builder.AppendInt(ids->flags[d]);
        }
        builder.AppendShort(static_cast<int16_t>(structure.hasIds));
        builder.AppendDouble(DateNumber(structure.latestStart));
        builder.AppendDouble(DateNumber(structure.earliestEnd));
        builder.AppendShort(static_cast<int16_t>(ids->regularWithin));
    }
    builder.AppendShort(static_cast<int16_t>(structure.unstructured));
    builder.Flush(header, nullptr, 0);
    return !ErrorPending();
}

// After a false return the result may be partly filled, so it is usable only on true. Fields that
// the file's version lacks keep the values set before their version test.
bool ReadStructureRecord(workIOFile* file, const RecordHeader& header, StoredStructure* out) {
    *out = StoredStructure();
    if (ErrorPending()) return false;
    if (header.type != kRecordPageStructure) {
        SetErrorWithChars(kErrorNotWorkfile, "", "- the page structure record is missing");
        return false;
    }
    diskBuffer cursor(header, file);
    // The range dates also stand in for latestStart and earliestEnd, which only a record with
    // identifiers from version 800476 on replaces.
    out->firstDate = out->latestStart = cursor.ReadDouble();
    out->lastDate = out->earliestEnd = cursor.ReadDouble();
    out->obsCount = cursor.ReadInt();
    out->dimCount = cursor.ReadShort();
    const int version = file->GetVersion();
    if (out->dimCount >= 0 && !ErrorPending()) {
        // The count comes from the file, so it is bounded before it drives the loop over names.
        if (out->dimCount > kMaxIdentifierDimensions) {
            SetErrorWithChars(kErrorRecordOverrun, "", "- more identifier dimensions than a page has");
            return false;
        }
        out->dateDim = cursor.ReadShort();
        for (int d = 0; d < out->dimCount && !ErrorPending(); ++d) {
            out->names.push_back(cursor.ReadStringRecord());
            out->flags.push_back(cursor.ReadInt());
        }
        // Older records have no such field; having dimensions at all then counts as having
        // identifiers.
        out->hasIds = version >= 800468 ? cursor.ReadShort() : 1;
        if (version >= 800476) {
            out->latestStart = cursor.ReadDouble();
            out->earliestEnd = cursor.ReadDouble();
            out->regularWithin = cursor.ReadShort();
        }
    }
    // This field follows the identifier block, or the dimension count directly when there is none,
    // so everything before it must have been read in full.
    if (version >= 800480) out->unstructured = cursor.ReadShort();
    return !ErrorPending();
}

bool ApplyStoredStructure(workfile* page, const StoredStructure& stored) {
    if (ErrorPending()) return false;
    WFStructure* structure = page->structure;
    if (stored.dimCount >= 0 && stored.hasIds) {
        // A negative dateDim passes: no dimension matches it, dates stays null and every
        // identifier becomes a section.
        if (stored.dateDim >= stored.dimCount || stored.dimCount == 0) {
            SetErrorWithChars(kErrorNotWorkfile, "", "- a damaged page structure");
            return false;
        }
        // Dimension 0 is the innermost: the identifiers are handed outermost
        // first, the date identifier apart.
        std::vector<series*> sections;
        series* dates = nullptr;
        // With three dimensions and dateDim 0, sections receives names 2 and 1 in that order and
        // dates receives name 0.
        for (int d = stored.dimCount - 1; d >= 0; --d) {
            series* id = IdentifierSeries(page, stored.names[static_cast<size_t>(d)]);
            if (!id) return false;
            if (d == stored.dateDim) dates = id;
            else sections.push_back(id);
        }
        // The record holds neither calendar nor frequency, so the page's structure must already
        // have both.
        DateCalendar calendar = structure->calendar;
        structure->SetIdentifiers(sections, dates, calendar, structure->frequency);
    }
    // This applies to pages without identifiers as well.
    structure->unstructured = stored.unstructured;
    return !ErrorPending();
}
