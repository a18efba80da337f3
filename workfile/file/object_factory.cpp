// The record type table and the dispatch of reading and writing objects.
#include "workfile/file/object_factory.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/objects/nobject.h"
#include "core/objects/object_header.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "data/valmaps/valmap.h"
#include "workfile/file/data_records.h"
#include "workfile/file/disk_buffer.h"
#include "workfile/file/link_record.h"
#include "workfile/file/valmap_record.h"
#include "workfile/file/work_io_file.h"
#include "workfile/pages/workfile.h"

namespace {

// Records that never reach the factory as objects: 1 directory, 4 page
// record, 55 auxiliary record, 61 page structure (read by the page reader).
const RecordTypeInfo kRecordTypes[] = {
    {3, "vstring", kTypeString, true},
    {5, "sample", kTypeSample, true},
    {8, "command", kTypeString, true},
    {10, "series", kTypeSeries, true},
    {11, "series", kTypeSeries, true},
    {12, "coefficient", kTypeCoef, true},
    {13, "Matrix", kTypeMatrix, true},
    {14, "Vector", kTypeVector, true},
    {15, "TriangularMatrix", kTypeSym, true},
    {16, "dblArray", kTypeVector, true},
    {17, "EqEstimates", kTypeEquation, false},
    {18, "summary_stat", kTypeEquation, false},
    {19, "Equation", kTypeEquation, false},
    {22, "Graph", kTypeGraph, false},
    {24, "graph options", kTypeGraph, false},
    {29, "DenseSheet", kTypeTable, false},
    {30, "series_list", kTypeGroup, true},
    {31, "group_spec", kTypeGroup, false},
    {32, "Scalar", kTypeScalar, true},
    {33, "TextObject", kTypeText, true},
    {35, "Model", kTypeModel, false},
    {36, "VAR", kTypeVar, false},
    {37, "System", kTypeSystem, false},
    {38, "Pool", kTypePool, false},
    {40, "GroupReportSpec", kTypeGroup, false},
    {41, "GroupReportSpec", kTypeGroup, false},
    {42, "StateSpace", kTypeSspace, false},
    {43, "RPNModel", kTypeModel, false},
    {44, "MLEobject", kTypeLogl, false},
    {45, "group_spec", kTypeGroup, false},
    {46, "Graph", kTypeGraph, false},
    {47, "GrAttributes", kTypeGraph, false},
    {48, "graph data", kTypeGraph, false},
    {49, "StateSpace", kTypeSspace, false},
    {50, "JohansenSpec", kTypeVar, false},
    {51, "ImpRsp", kTypeVar, false},
    {52, "SVARresults", kTypeVar, false},
    {56, "Graph", kTypeGraph, false},
    {57, "DenseSheet", kTypeTable, false},
    {58, "ValMap", kTypeValmap, true},
    {60, "series", kTypeSeries, true},
    {64, "Pool", kTypePool, false},
    {65, "sample", kTypeSample, true},
    {66, "seriesAlpha", kTypeAlpha, true},
    {67, "seriesLink", kTypeLink, true},
    {69, "Graph", kTypeGraph, false},
    {70, "BPAttributes", kTypeGraph, false},
    {71, "BPData", kTypeGraph, false},
    {73, "TsCxEqEstimates", kTypeEquation, false},
    {74, "seriesAlpha", kTypeAlpha, true},
    {75, "Equation", kTypeEquation, false},
    {76, "ANVector", kTypeEquation, false},
    {77, "FixedEffectSpec", kTypeEquation, false},
    {78, "GrAttributes", kTypeGraph, false},
    {79, "Graph", kTypeGraph, false},
    {85, "vsample", kTypeSample, true},
    {100, "fstringArray", kTypeAlpha, false},
    {101, "summary_stat", kTypeEquation, false},
    {102, "Equation", kTypeEquation, false},
    {104, "ObsGrpLabel", kTypeAlpha, false},
    {105, "StepwiseSearchSpec", kTypeEquation, false},
    {106, "BPAttributes", kTypeGraph, false},
    {107, "SpoolViewObject", kTypeSpool, false},
    {108, "System", kTypeSystem, false},
    {109, "FactorAnalysis", kTypeFactor, false},
    {110, "FactorEstResults", kTypeFactor, false},
    {111, "FactorRotateResults", kTypeFactor, false},
};

const char* TypeName(int typeCode) {
    switch (typeCode) {
#define OBJECT_TYPE(code, name, typeName, shortName) \
    case code: return typeName;
#include "core/objects/type_codes.def"
        default: return "";
    }
}

object* BuildFromCursor(workIOFile* file, const RecordHeader& header) {
    switch (header.type) {
        case 3: case 8: {
            const std::string text = ReadStringRecordText(file, header);
            if (header.type == 8) return new command(text.c_str());
            return new vstring(text.c_str());
        }
        case 10: case 11: case 60: return ReadSeriesRecord(file, header);
        case 16: return ReadDoubleArrayRecord(file, header);
        case 66: case 74: return ReadAlphaRecord(file, header);
        case 67: return ReadLinkRecord(file, header);
        case 30: return ReadSeriesListRecord(file, header);
        case 58: return ReadValMapRecord(file, header);
        case 5: case 65: case 85: return ReadSampleRecord(file, header);
        case 12: case 13: case 14: case 15: {
            diskBuffer whole(diskBuffer::Whole{}, header, file);
            if (ErrorPending()) return nullptr;
            return ReadMatrixRecord(header.type, whole.Bytes(), static_cast<size_t>(whole.Capacity()));
        }
        case 32: {
            diskBuffer whole(diskBuffer::Whole{}, header, file);
            if (ErrorPending()) return nullptr;
            return Scalar::ConstructFromRecord(&whole);
        }
        case 33: {
            diskBuffer whole(diskBuffer::Whole{}, header, file);
            if (ErrorPending()) return nullptr;
            auto* text = new TextObject();
            text->Read(&whole);
            return text;
        }
        default: return nullptr;
    }
}

}  // namespace

namespace {

// One slot per record type code the format has (0 to 111), filled at
// start-up by the layers that own the classes.
constexpr int kRecordTypeSlots = 112;
RecordTypeReader registeredReaders[kRecordTypeSlots] = {};

}  // namespace

void RegisterRecordTypeReader(int code, RecordTypeReader reader) {
    if (code > 0 && code < kRecordTypeSlots) registeredReaders[code] = reader;
}

RecordTypeReader GetRecordTypeReader(int code) {
    return code > 0 && code < kRecordTypeSlots ? registeredReaders[code] : nullptr;
}

bool IsPartRecord(int code) { return code == 40 || code == 41 || code == 100 || code == 104; }

const RecordTypeInfo* FindRecordType(int code) {
    for (const RecordTypeInfo& row : kRecordTypes)
        if (row.code == code) return &row;
    return nullptr;
}

object* ReadObject(workIOFile* file, const RecordHeader& header, object* target) {
    if (ErrorPending() || header.type == 0) return nullptr;
    const RecordTypeInfo* info = FindRecordType(header.type);
    if (!info) {
        SetErrorWithChars(kErrorPartialLoad, "", ("- record type " + std::to_string(header.type)).c_str());
        return nullptr;
    }
    if (IsPartRecord(header.type)) {
        // Read by the object they belong to (group_report_records.h,
        // data_records.h), never as an object of their own.
        SetErrorWithChars(kErrorPartialLoad, (std::string(info->className) + " record").c_str(),
                          "- a part of another object, which cannot be loaded on its own");
        return nullptr;
    }
    const RecordTypeReader registered = GetRecordTypeReader(header.type);
    if (!info->loadable && !registered) {
        const std::string detail = std::string("- ") + info->className + " records (object type " +
                                   TypeName(info->typeCode) + ") cannot be loaded by this build";
        SetErrorWithChars(kErrorNotAvailableYet, TypeName(info->typeCode), detail.c_str());
        return nullptr;
    }
    object* built = registered ? registered(file, header) : BuildFromCursor(file, header);
    if (!built && !ErrorPending()) SetErrorWithChars(kErrorRecordOverrun, "", "- damaged record");
    if (built && header.chain != 0 && file->GetVersion() > 800040 && !ErrorPending())
        ReadAttachedRecords(file, static_cast<uint32_t>(header.chain), target ? target : built);
    return built;
}

std::vector<std::string>& LeftOutParts() {
    static std::vector<std::string> parts;
    return parts;
}

std::string TakeLeftOutParts() {
    std::vector<std::string>& parts = LeftOutParts();
    std::string text;
    for (const std::string& part : parts)
        if (text.find(part) == std::string::npos) text += (text.empty() ? "" : ", ") + part;
    parts.clear();
    return text;
}

void ReadAttachedRecords(workIOFile* file, int64_t position, object* receiver) {
    std::vector<int64_t> seen;
    while (position != 0 && !ErrorPending()) {
        if (std::find(seen.begin(), seen.end(), position) != seen.end()) {
            SetErrorWithChars(kErrorRecordOverrun, "", "- the chain of attached records loops");
            return;
        }
        seen.push_back(position);
        RecordHeader link;
        if (!file->ReadRecordHeaderAt(position, &link)) return;
        if (link.type == 55) ReadAuxRecord(file, link, receiver);
        // Graph attribute sets (47, 78) belong to the graph layer; until it
        // reads them the object loads without them, and the load says so.
        if (link.type == 47 || link.type == 78) LeftOutParts().push_back("graph attributes");
        if (ErrorCode() == kErrorPartialLoad) ClearError();
        position = static_cast<uint32_t>(link.chain);
    }
}

bool WriteObjectRecord(workIOFile* file, object* stored, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return false;
    if (WriteDataObjectRecord(file, stored, header)) return !ErrorPending();
    if (ErrorPending()) return false;
    if (auto* map = dynamic_cast<ValMap*>(stored)) return WriteValMapRecord(file, map, header);
    diskBuffer sink(diskBuffer::Sink{}, file);
    stored->Write(&sink, nullptr);
    if (ErrorPending()) return false;
    *header = sink.written;
    return true;
}

int WriteWithEntry(workIOFile* file, nobject* stored) {
    if (ErrorPending()) return 0;
    unsigned char entry[kDirectoryEntryBytes] = {};
    RecordHeader main;
    if (!WriteObjectRecord(file, stored, &main) || main.IsEmpty()) return 0;
    const int32_t aux = WriteAuxRecord(file, stored);
    if (ErrorPending()) return 0;
    PutRecordHeader(entry + EntryField::kRecord, main);
    const char* name = stored->GetNameChars();
    if (std::strlen(name) >= static_cast<size_t>(EntryField::kNameBytes)) {
        SetErrorWithChars(kErrorInternal, name, "- an object name of 30 characters or more");
        return 0;
    }
    std::memcpy(entry + EntryField::kName, name, std::strlen(name));
    const ObjectHeader* objectHeader = stored->Header();
    PutLE16(entry + EntryField::kStoredType, objectHeader ? objectHeader->classValue : 0);
    // The description: a string record, then its header, whose position the
    // entry keeps (0 for none).
    const std::string description = stored->GetDescriptionText().c_str();
    if (!description.empty()) {
        RecordHeader text;
        file->WriteRecord(&text, 3, nullptr, 0, description.c_str(), static_cast<int64_t>(description.size()) + 1);
        if (file->InDatabase()) {
            // A database record names the text itself, here and in its header.
            PutLE32(entry + EntryField::kDescription, static_cast<uint32_t>(text.position));
            file->SetDescriptionRecord(text.position, static_cast<int32_t>(description.size()));
        } else {
            PutLE32(entry + EntryField::kDescription, static_cast<uint32_t>(file->AppendRecordHeader(text)));
        }
        if (ErrorPending()) return 0;
    }
    PutLE32(entry + EntryField::kTime, objectHeader ? objectHeader->modified.time : 0);
    PutLE16(entry + EntryField::kTypeCode, stored->GetTypeCode());
    PutLE32(entry + EntryField::kConstant, static_cast<uint32_t>(kDirectoryEntryConstant));
    entry[EntryField::kState] = static_cast<unsigned char>(stored->GetStateByte());
    const int view = stored->GetCurrentViewCode();
    entry[EntryField::kView] = static_cast<unsigned char>(view);
    entry[EntryField::kOldView] = static_cast<unsigned char>(view == 0 || view == 1 ? view : 0);
    for (int k = 0; k < kObjectFlagBytes; ++k)
        entry[EntryField::kFlags + k] = static_cast<unsigned char>(stored->GetFlagByte(k));
    PutLE32(entry + EntryField::kAuxiliary, static_cast<uint32_t>(aux));
    return file->AddDirectoryEntry(entry);
}

nobject* ReadDirectoryObject(workIOFile* file, int index) {
    const unsigned char* entry = file->GetDirectoryEntry(index);
    if (!entry) return nullptr;
    const RecordHeader main = GetRecordHeader(entry + EntryField::kRecord);
    char name[EntryField::kNameBytes + 1] = {};
    std::memcpy(name, entry + EntryField::kName, EntryField::kNameBytes);
    object* built = ReadObject(file, main, nullptr);
    if (ErrorPending()) {
        // Name the object in what the loader reports.
        const bool described = ErrorCode() == kErrorPartialLoad && CurrentError().subject.c_str()[0];
        if (ErrorCode() == kErrorNotAvailableYet || described) {
            const int code = ErrorCode();
            const std::string subject = std::string(name) + " (" + CurrentError().subject.c_str() + ")";
            const std::string detail = CurrentError().detail.c_str();
            ClearError();
            SetErrorWithChars(code, subject.c_str(), detail.c_str());
        }
        delete built;
        return nullptr;
    }
    if (!built) return nullptr;
    if (!built->IsNamedObject()) {
        // A part of another object (an array) stored as a page member: the
        // rest of the page still loads.
        const RecordTypeInfo* info = FindRecordType(main.type);
        const std::string subject =
            std::string(name) + " (" + (info ? info->className : "unnamed object") + " record)";
        delete built;
        SetErrorWithChars(kErrorPartialLoad, subject.c_str(), "- a part of another object, not a page member");
        return nullptr;
    }
    auto* named = static_cast<nobject*>(built);
    ObjectHeader* header = named->Header();
    if (header) {
        header->classValue = static_cast<uint16_t>(
            file->MapObjectTypeCode(static_cast<uint16_t>(GetLE16(entry + EntryField::kStoredType))));
        // Files before 8.485 kept the view code elsewhere: in byte 71 for the
        // estimation objects from 8.468 on, in byte 65 before that.
        int view = entry[EntryField::kView];
        const int version = file->GetVersion();
        if (version < 800485 && version >= 800468) {
            const int typeCode = GetLE16(entry + EntryField::kTypeCode);
            const bool estimated = typeCode == 3 || typeCode == 9 || typeCode == 10 || typeCode == 12;
            if (entry[EntryField::kViewSource] < 2 && estimated) view = entry[EntryField::kViewSource];
        } else if (version < 800468 && entry[EntryField::kOldView] < 2) {
            view = entry[EntryField::kOldView];
        }
        header->lastViewCode = static_cast<uint8_t>(view);
        for (int k = 0; k < kObjectFlagBytes; ++k) header->flagBytes[k] = entry[EntryField::kFlags + k];
    }
    const uint32_t time = GetLE32u(entry + EntryField::kTime);
    const int32_t description = GetLE32(entry + EntryField::kDescription);
    if (file->InDatabase()) {
        // The text of the header's length at the header's position.
        const unsigned char* page = file->Header();
        const int64_t position = static_cast<uint32_t>(GetLE32(page + PageHeader::kDescriptionPosition));
        const int32_t length = GetLE32(page + PageHeader::kDescriptionLength);
        if (length >= 1 && position != 0 && length <= file->FileSize() - position) {
            std::string text(static_cast<size_t>(length), '\0');
            if (file->ReadAt(position, text.data(), length)) {
                text.resize(std::strlen(text.c_str()));
                if (!text.empty()) named->SetDescription(text.c_str());
            }
        }
    } else if (description != 0) {
        RecordHeader text;
        if (file->ReadRecordHeaderAt(static_cast<uint32_t>(description), &text) && text.type == 3) {
            const std::string chars = ReadStringRecordText(file, text);
            if (!chars.empty()) named->SetDescription(chars.c_str());
        }
    }
    if (name[0]) {
        // A stored name that is now reserved or illegal: the name with "X"
        // appended, else the page's first free name; the status bar says so.
        named->Rename(name, 1, entry[EntryField::kState]);
        std::string taken;
        if (ErrorCode() == kErrorIllegalName) {
            ClearError();
            taken = std::string(name) + "X";
            named->Rename(taken.c_str(), 1, entry[EntryField::kState]);
        }
        if (ErrorCode() == kErrorIllegalName) {
            ClearError();
            workfile* page = ActivePageOf(GetCurrentWorkfile());
            taken = page ? page->MakeFreeName("", nullptr).c_str() : "";
            if (!taken.empty()) named->Rename(taken.c_str(), 1, entry[EntryField::kState]);
            if (taken.empty() || ErrorCode() == kErrorIllegalName) {
                ClearError();
                SetErrorWithChars(kErrorIllegalName, name, "");
            }
        }
        if (!taken.empty() && !ErrorPending())
            ShowStatusText((std::string(name) + " is reserved - renamed to " + taken).c_str());
    }
    if (header) {
        header->stateByte = entry[EntryField::kState];
        if (time != 0) header->modified.time = std::min(time, header->modified.time ? header->modified.time : time);
    }
    const int32_t aux = GetLE32(entry + EntryField::kAuxiliary);
    if (aux != 0 && !ErrorPending()) ReadAttachedRecords(file, static_cast<uint32_t>(aux), named);
    if (ErrorPending()) {
        delete named;
        return nullptr;
    }
    return named;
}
