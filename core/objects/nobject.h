// nobject, the named object: the base of every workfile object. Its data
// block begins with the ObjectHeader (stamps, owned links, state, flags,
// class words, name) and the class data of the concrete class follows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/objects/buffer_object.h"
#include "core/objects/object_header.h"

class GrAttributes;

class nobject : public bufferObject {
public:
    // Makes the block for n bytes of class data (AllocateData) and records
    // the creation time. When the allocator refuses, the object exists
    // without a block (error 4 pending): every header read then gives 0,
    // null or the empty name.
    explicit nobject(size_t classDataBytes = 0);
    // Deletes, in order, the dependency specification, the label, the
    // attribute set and the expression text; an object that still has a
    // name leaves the current page's lists. The block goes last.
    ~nobject() override;

    // --- object interface ------------------------------------------------------
    int GetTypeCode() const override { return 0; }
    // The name field ("" without a block).
    const char* GetNameChars() override;
    // The name as a temporary.
    vstring& GetNameText() override;
    int GetStateByte() const override;
    int IsNamedObject() const override { return 1; }
    // 1 unless the display flag byte hides the object from lists.
    int IsListed() const override;
    // Forwards to the dependency specification; 0 without one.
    int BringUpToDate() override;

    // --- the data block ----------------------------------------------------------
    // The header, null without a block.
    ObjectHeader* Header() const { return static_cast<ObjectHeader*>(DataBlock()); }
    // A new block for the header plus n bytes; the old block's contents are
    // not kept (what its header owned is deleted). The new header is zero
    // with state byte 1, stamped as MarkModified does. The block, or null
    // with error 4.
    void* AllocateData(size_t classDataBytes);
    // Resizes the block to the header plus n bytes keeping the contents. An
    // object without a block gets a fresh header as AllocateData gives one.
    // The block, or null with error 4 (the object then keeps its old block).
    void* ResizeData(size_t classDataBytes);
    // Exchanges the headers of the two blocks (nothing when either has none).
    // Objects that rebuild their data in a scratch object swap the blocks
    // with SwapData and then the headers back, so each keeps its own name,
    // stamps, label and links.
    void SwapHeaders(nobject& other);

    // Flag bytes 0 to 4 (0 without a block). Changing one sets the current
    // page's modified flag.
    int GetFlagByte(int position) const;
    void SetFlagByte(int position, int value);

    // The attribute set; with create set and none there, a copy of the
    // program's default set whose first graph is a line graph without flags.
    // Null when there is none and none can be made.
    GrAttributes* GetAttributes(int create);
    // Takes ownership of the set, deleting a different previous one.
    void SetAttributes(GrAttributes* attributes);

    // --- stamps --------------------------------------------------------------------
    // Stamps the header; when the object is named, or is the current page,
    // the page gets the same stamp and its modified flag. Unnamed objects
    // never mark a page.
    void MarkModified();
    // For objects read back from a file: a nonzero time not later than now
    // becomes the stamp (time, 0), passed on to the page as MarkModified
    // does; any other time stamps the object as MarkModified does.
    void SetModificationTime(uint32_t time);
    ModificationStamp GetModificationStamp() const;
    uint32_t GetCreationTime() const;
    // "Last updated: %m/%d/%y - %H:%M" of the stamp in local time, or
    // "Last updated: unknown"; a temporary.
    vstring& FormatLastUpdated() const;

    // --- names (the rules and renaming live with the page) ------------------------
    // Stamps the object, then copies at most 24 characters and the NUL into
    // the name field.
    void SetNameText(const char* chars);
    void ClearName();
    bool HasName() const;
    // With a current page and a name: takes the object out of the page's
    // lists and clears the name; 1 when it was in a list.
    int RemoveFromWorkfile();

    // --- type texts (temporaries) --------------------------------------------------
    vstring& GetTypeName() const;
    // The type name of the value type; a value type above 45 reads "UNDEF"
    // and always carries the link mark; a link (code 45) with the mark gets
    // " LINK" appended.
    vstring& GetValueTypeText(int withLink) const;

private:
    // Deletes what the header owns, in the order of destruction.
    void ReleaseHeaderParts();
    void InitialiseHeader();
    void PassStampToPage(const ModificationStamp& stamp);
};
