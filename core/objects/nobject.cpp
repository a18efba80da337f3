// The data block, stamps, flag bytes, names and destruction of nobject.
#include "core/objects/nobject.h"

#include <cassert>
#include <cstring>
#include <ctime>

#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/object_allocator.h"
#include "core/objects/object_label.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"

namespace {

// The set is opaque here, so it goes through the destroy function stored beside it; the pair that
// held both is deleted after.
void DestroyAttributeSet(GraphAttributeSet* attributes) {
    if (!attributes) return;
    attributes->destroy(attributes->set);
    delete attributes;
}

}  // namespace

nobject::nobject(size_t classDataBytes) {
    // The creation time is written after AllocateData because that call zeroes the whole header.
    // When the allocation fails there is no header, and the accessors below answer with 0 or an
    // empty name.
    if (AllocateData(classDataBytes)) Header()->creationTime = CurrentUnixTime();
}

nobject::~nobject() {
    if (!Header()) return;
    // Dependents must not keep pointing at an object that is gone: they are
    // told first, and a page gives them a placeholder under this name.
    if (DependentCount() > 0) InvalidateDependents();
    ReleaseHeaderParts();
    // The name has to last until here: RemoveFromWorkfile does nothing for an unnamed object, and
    // ReleaseHeaderParts leaves the name alone.
    if (HasName()) RemoveFromWorkfile();
}

// Deletes what the header owns but keeps the header itself, with its name and stamps. The cleared
// fields make a second call harmless, which matters because both AllocateData and the destructor
// come here.
void nobject::ReleaseHeaderParts() {
    ObjectHeader* header = Header();
    // Each field is cleared before its object goes, so nothing reached from a
    // destructor finds a half-deleted part through the header.
    dependencySpec* dependency = header->dependency;
    header->dependency = nullptr;
    delete dependency;
    ObjectLabel* label = header->label;
    header->label = nullptr;
    delete label;
    DestroyAttributeSet(header->attributes);
    header->attributes = nullptr;
    vstring* expression = header->expressionText;
    header->expressionText = nullptr;
    delete expression;
}

// --- object interface ---------------------------------------------------------------

const char* nobject::GetNameChars() {
    ObjectHeader* header = Header();
    return header ? header->name : "";
}

vstring& nobject::GetNameText() {
    vstring& name = NextTempString();
    name.AssignFromChars(GetNameChars());
    return name;
}

int nobject::GetStateByte() const {
    ObjectHeader* header = Header();
    return header ? header->stateByte : 0;
}

int nobject::IsListed() const { return (GetDisplayFlags() & kHiddenFromListsBit) == 0; }

int nobject::BringUpToDate() {
    ObjectHeader* header = Header();
    return header && header->dependency ? header->dependency->NeedsRecalc() : 0;
}

// --- the data block ----------------------------------------------------------------------

void nobject::InitialiseHeader() {
    // Zeroing makes the part pointers null, so a later ReleaseHeaderParts finds nothing to delete,
    // and empties the name, so the stamp below reaches the page only if this object is the page.
    std::memset(static_cast<void*>(Header()), 0, kObjectHeaderSize);
    Header()->stateByte = 1;
    MarkModified();
}

void* nobject::AllocateData(size_t classDataBytes) {
    // The parts must go while the old header can still be read; the new block starts zeroed and
    // their pointers would be lost.
    if (Header()) ReleaseHeaderParts();
    void* block = OstrelObjectAllocator::AllocateBuffer(kObjectHeaderSize + classDataBytes, this);
    if (block) InitialiseHeader();
    return block;
}

// Unlike AllocateData, this does not reset an existing header or release its parts. The size
// counts only the class's own data; the header's size is added here.
void* nobject::ResizeData(size_t classDataBytes) {
    if (!Header()) return AllocateData(classDataBytes);
    return OstrelObjectAllocator::ResizeBuffer(kObjectHeaderSize + classDataBytes, this);
}

// Exchanges the headers byte by byte, so names, stamps and owned parts change sides and each part
// still has exactly one header owning it. Nothing is copied or deleted, the class data behind the
// headers stays where it is, and no new stamp is written.
void nobject::SwapHeaders(nobject& other) {
    ObjectHeader* mine = Header();
    ObjectHeader* theirs = other.Header();
    if (!mine || !theirs || mine == theirs) return;
    ObjectHeader held;
    std::memcpy(&held, mine, kObjectHeaderSize);
    std::memcpy(mine, theirs, kObjectHeaderSize);
    std::memcpy(theirs, &held, kObjectHeaderSize);
}

int nobject::GetFlagByte(int position) const {
    assert(position >= 0 && position < kObjectFlagBytes && "flag bytes are numbered 0 to 4");
    ObjectHeader* header = Header();
    return header ? header->flagBytes[position] : 0;
}

void nobject::SetFlagByte(int position, int value) {
    assert(position >= 0 && position < kObjectFlagBytes && "flag bytes are numbered 0 to 4");
    ObjectHeader* header = Header();
    if (!header) return;
    // Only the low 8 bits are kept, so 256 is stored as 0. The comparison uses the cut value, and
    // an unchanged byte does not mark the page.
    uint8_t byte = static_cast<uint8_t>(value);
    if (header->flagBytes[position] == byte) return;
    header->flagBytes[position] = byte;
    // The page is marked even for an unnamed object, but the object's own stamp stays as it was,
    // so a flag change makes no dependent out of date.
    MarkPageModifiedIn(GetCurrentPage());
}

GrAttributes* nobject::GetAttributes(int) {
    // No graph layer exists yet to make a set from the program's defaults:
    // only a set given to SetAttributes is there.
    ObjectHeader* header = Header();
    return header && header->attributes ? header->attributes->set : nullptr;
}

void nobject::SetAttributes(GrAttributes* attributes, void (*destroy)(GrAttributes*)) {
    if (attributes && !destroy) {
        // A set that nothing can destroy is not taken; the caller keeps it.
        SetErrorWithChars(kErrorInternal, "", "a graph attribute set without its destroy function");
        return;
    }
    ObjectHeader* header = Header();
    if (!header) {
        // Nowhere to keep it; the caller gave up ownership.
        if (attributes) destroy(attributes);
        return;
    }
    // Giving the same set again must stop here: going on would destroy the very set that is about
    // to be stored. The destroy function given first stays in force.
    if (header->attributes && header->attributes->set == attributes) return;
    DestroyAttributeSet(header->attributes);
    // A null set just removes the old one.
    header->attributes = attributes ? new GraphAttributeSet{attributes, destroy} : nullptr;
}

// --- stamps --------------------------------------------------------------------------------

void nobject::PassStampToPage(const ModificationStamp& stamp) {
    viewObject* page = GetCurrentPage();
    if (!page) return;
    // An unnamed object does not count as part of the page, so its changes leave the page's stamp
    // alone. The page itself passes even without a name.
    if (!HasName() && page != this) return;
    if (ObjectHeader* pageHeader = page->Header()) pageHeader->modified = stamp;
    MarkPageModifiedIn(page);
}

// Object and page receive the same stamp, not two successive ones, so neither looks newer than the
// other after the change.
void nobject::MarkModified() {
    ObjectHeader* header = Header();
    if (!header) return;
    SetModificationStamp(header->modified);
    PassStampToPage(header->modified);
}

void nobject::SetModificationTime(uint32_t time) {
    ObjectHeader* header = Header();
    if (!header) return;
    // A time ahead of the clock would make the object look newer than changes made after it until
    // the clock caught up, so it is replaced by a fresh stamp, as is 0.
    if (time == 0 || time > CurrentUnixTime()) {
        MarkModified();
        return;
    }
    // Sequence 0 puts the object before others stamped in that second: (1000, 0) is older than
    // (1000, 5).
    header->modified = ModificationStamp{time, 0};
    PassStampToPage(header->modified);
}

ModificationStamp nobject::GetModificationStamp() const {
    ObjectHeader* header = Header();
    // Without a header the stamp is (0, 0), which is not newer than any other stamp.
    return header ? header->modified : ModificationStamp{};
}

uint32_t nobject::GetCreationTime() const {
    ObjectHeader* header = Header();
    return header ? header->creationTime : 0;
}

vstring& nobject::FormatLastUpdated() const {
    return FormatLastUpdatedStamp(static_cast<time_t>(GetModificationStamp().time));
}

// --- names ---------------------------------------------------------------------------------

void nobject::SetNameText(const char* chars) {
    // The stamp is written while the old name is still in place. An object getting its first name
    // is therefore still unnamed here and does not stamp the page; a renamed one does.
    MarkModified();
    ObjectHeader* header = Header();
    if (!header) return;
    if (!chars) chars = "";
    size_t length = std::strlen(chars);
    // A longer name is cut without an error, and a null one becomes empty, which leaves the object
    // unnamed.
    if (length > static_cast<size_t>(kMaxObjectNameLength)) length = kMaxObjectNameLength;
    std::memcpy(header->name, chars, length);
    header->name[length] = '\0';
}

void nobject::ClearName() {
    if (ObjectHeader* header = Header()) header->name[0] = '\0';
}

bool nobject::HasName() const {
    ObjectHeader* header = Header();
    return header && header->name[0] != '\0';
}

int nobject::RemoveFromWorkfile() {
    viewObject* page = GetCurrentPage();
    if (!page || !HasName()) return 0;
    int removed = RemovePageObject(page, this);
    // The name is cleared only after the page has removed the object, and whatever the page
    // answered. A second call then finds no name and returns 0; without a current page the name
    // stays.
    ClearName();
    return removed;
}

// --- type texts ----------------------------------------------------------------------------

vstring& nobject::GetTypeName() const { return TypeNameOfCode(GetTypeCode()); }

vstring& nobject::GetValueTypeText(int withLink) const {
    int valueType = GetValueTypeCode();
    bool linkMark = withLink != 0;
    vstring& text = NextTempString();
    if (valueType > kTypeLink) {
        text.AssignFromChars("UNDEF");
        // An undefined value type forces the mark, but the test below still adds it only to a
        // link: a link gives "UNDEF LINK" even with withLink 0, another object plain "UNDEF".
        linkMark = true;
    } else {
        text.Assign(TypeNameOfCode(valueType));
    }
    if (linkMark && GetTypeCode() == kTypeLink) text.AppendChars(" LINK");
    return text;
}
