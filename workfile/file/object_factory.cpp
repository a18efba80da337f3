// The record type table and the dispatch of reading and writing objects.
#include "workfile/file/object_factory.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/object_record_access.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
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
#include "workfile/file/attribute_record_access.h"
#include "workfile/file/data_records.h"
#include "workfile/file/group_spec_record.h"
#include "workfile/file/link_record.h"
#include "workfile/file/valmap_record.h"
#include "workfile/pages/workfile.h"

namespace {

// The rows of record_types.def in their order; the internal records (the
// directory, the page record, auxiliary records, the page structure) never
// reach the factory as objects.
const RecordTypeInfo kRecordTypes[] = {
#define RECORD_TYPE(code, name, className, typeCode, loadable) {code, className, typeCode, loadable},
#define RECORD_TYPE_UNNAMED(code, className, typeCode, loadable) {code, className, typeCode, loadable},
#include "core/files/record_types.def"
};

// The codes of the rows in their order.
constexpr int kRecordCodes[] = {
#define RECORD_TYPE(code, name, className, typeCode, loadable) code,
#define RECORD_TYPE_UNNAMED(code, className, typeCode, loadable) code,
#define RECORD_TYPE_INTERNAL(code, name) code,
#include "core/files/record_types.def"
};
constexpr bool RecordRowsAreSortedAndUnique() {
    for (size_t i = 1; i < sizeof kRecordCodes / sizeof kRecordCodes[0]; ++i)
        if (kRecordCodes[i - 1] >= kRecordCodes[i]) return false;
    return true;
}
static_assert(RecordRowsAreSortedAndUnique(), "record_types.def: rows must be sorted by code, each code once");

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
        case kRecordString: case kRecordCommand: {
            const std::string text = ReadStringRecordText(file, header);
            if (header.type == kRecordCommand) return new command(text.c_str());
            return new vstring(text.c_str());
        }
        case kRecordSeriesSingle: case kRecordSeriesDouble: case kRecordSeriesCompressed:
            return ReadSeriesRecord(file, header);
        case kRecordDoubleArray: return ReadDoubleArrayRecord(file, header);
        case kRecordAlphaSeries: case kRecordAlphaSeriesCompressed: return ReadAlphaRecord(file, header);
        case kRecordLink: return ReadLinkRecord(file, header);
        case kRecordGroup: return ReadSeriesListRecord(file, header);
        case kRecordValMap: return ReadValMapRecord(file, header);
        case kRecordSample: case kRecordSampleObject: case kRecordSampleAll: return ReadSampleRecord(file, header);
        case kRecordCoef: case kRecordMatrix: case kRecordVector: case kRecordSym: {
            diskBuffer whole(diskBuffer::Whole{}, header, file);
            if (ErrorPending()) return nullptr;
            return ReadMatrixRecord(header.type, whole.Bytes(), static_cast<size_t>(whole.Capacity()));
        }
        case kRecordScalar: {
            diskBuffer whole(diskBuffer::Whole{}, header, file);
            if (ErrorPending()) return nullptr;
            return Scalar::ConstructFromRecord(&whole);
        }
        case kRecordText: {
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

bool IsPartRecord(int code) {
    return code == kRecordGroupReport || code == kRecordGroupReportMember || code == kRecordTextArray ||
           code == kRecordObsGroupLabel;
}

const RecordTypeInfo* FindRecordType(int code) {
    for (const RecordTypeInfo& row : kRecordTypes)
        if (row.code == code) return &row;
    return nullptr;
}

object* ReadObject(workIOFile* file, const RecordHeader& header, object* target) {
    if (ErrorPending() || header.type == 0) return nullptr;
    // Objects hold object records (a model its log, a likelihood its
    // parts), read by recursion: a damaged file whose records hold
    // themselves, level after level, must end in an error, not in an
    // exhausted stack.
    constexpr int kMaxObjectNesting = 64;
    static thread_local int nesting = 0;
    if (nesting >= kMaxObjectNesting) {
        SetErrorWithChars(kErrorRecordOverrun, "", "- object records nest too deeply");
        return nullptr;
    }
    struct Level {
        Level() { ++nesting; }
        ~Level() { --nesting; }
    } level;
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

namespace {

// A graph attribute set of the chain becomes the receiver's own, replacing
// the set it had. Without the graph layer, or for a receiver that keeps no
// set, the object loads without it and the load says so.
void ReadAttributeLink(workIOFile* file, const RecordHeader& link, object* receiver) {
    const AttributeRecordAccess& graphs = GetAttributeRecordAccess();
    auto* named = receiver && receiver->IsNamedObject() ? static_cast<nobject*>(receiver) : nullptr;
    if (!graphs.ReadAttributes || !graphs.DestroyAttributes || !named || !named->Header()) {
        LeftOutParts().push_back("graph attributes");
        return;
    }
    // A set that cannot be read leaves its error pending for the loader.
    GrAttributes* set = graphs.ReadAttributes(file, link);
    if (!set || ErrorPending()) {
        if (set) graphs.DestroyAttributes(set);
        return;
    }
    named->SetAttributes(set, graphs.DestroyAttributes);
}

AttributeRecordAccess attributeRecords;

}  // namespace

void RegisterAttributeRecordAccess(const AttributeRecordAccess& access) { attributeRecords = access; }
const AttributeRecordAccess& GetAttributeRecordAccess() { return attributeRecords; }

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

int32_t WriteAttributeChain(workIOFile* file, nobject* stored) {
    if (ErrorPending() || !stored) return 0;
    GrAttributes* set = stored->GetAttributes(0);
    const AttributeRecordAccess& graphs = GetAttributeRecordAccess();
    if (!set || !graphs.WriteAttributes) return 0;
    RecordHeader written;
    if (!graphs.WriteAttributes(file, set, &written) || ErrorPending() || written.IsEmpty()) return 0;
    // The chain's one link: the set's header, standing in the stream.
    return file->AppendRecordHeader(written);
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
        if (link.type == kRecordAuxiliary) ReadAuxRecord(file, link, receiver);
        if (link.type == kRecordGraphAttributes || link.type == kRecordGraphAttributesNew)
            ReadAttributeLink(file, link, receiver);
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

int WriteWithEntry(workIOFile* file, nobject* stored, MainRecordWriter writeMain) {
    if (ErrorPending()) return 0;
    unsigned char entry[kDirectoryEntryBytes] = {};
    RecordHeader main;
    const bool written = writeMain ? writeMain(file, stored, &main) : WriteObjectRecord(file, stored, &main);
    if (!written || main.IsEmpty()) return 0;
    main.chain = WriteAttributeChain(file, stored);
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
    // The label in its tagged text form (every field, the remarks and the
    // history): a string record, then its header, whose position the entry
    // keeps (0 for none).
    const std::string description = stored->GetDescription().c_str();
    if (!description.empty()) {
        RecordHeader text;
        file->WriteRecord(&text, kRecordString, nullptr, 0, description.c_str(),
                          static_cast<int64_t>(description.size()) + 1);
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

void NameDamagedRecord(const workIOFile& file, const char* name) {
    if (ErrorCode() != kErrorRecordOverrun) return;
    ClearError();
    SetErrorWithChars(kErrorRecordDamaged, (std::string("The record of ") + (name[0] ? name : "an object")).c_str(),
                      file.SourceFile().c_str());
}

nobject* ReadDirectoryObject(workIOFile* file, int index) {
    const unsigned char* entry = file->GetDirectoryEntry(index);
    if (!entry) return nullptr;
    const RecordHeader main = GetRecordHeader(entry + EntryField::kRecord);
    char name[EntryField::kNameBytes + 1] = {};
    std::memcpy(name, entry + EntryField::kName, EntryField::kNameBytes);
    object* built = ReadObject(file, main, nullptr);
    NameDamagedRecord(*file, name);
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
            const bool estimated =
                typeCode == kTypeEquation || typeCode == kTypeSystem || typeCode == kTypeVar || typeCode == kTypePool;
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
                if (!text.empty()) named->SetLabelFromStoredText(text.c_str());
            }
        }
    } else if (description != 0) {
        RecordHeader text;
        if (file->ReadRecordHeaderAt(static_cast<uint32_t>(description), &text) && text.type == kRecordString) {
            const std::string chars = ReadStringRecordText(file, text);
            if (!chars.empty()) named->SetLabelFromStoredText(chars.c_str());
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

namespace {

object* ReadHeldObject(workIOFile* file, const RecordHeader& header) { return ReadObject(file, header, nullptr); }

}  // namespace

void RegisterRecordHooks() {
    RegisterObjectRecordAccess(ObjectRecordAccess{&WriteObjectRecord, &ReadHeldObject});
    RegisterRecordTypeReader(kRecordGroupWithMembers, ReadGroupWithMembersRecord);
    RegisterRecordTypeReader(kRecordGroupDefinition, ReadGroupDefinitionRecord);
}
