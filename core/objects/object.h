// The two roots of the object chain: writeObject, the interface through which
// anything stores itself as records, and object, the common virtual interface
// of every workfile object and of the small value classes (vstring, command).
#pragma once

#include <cstdint>

#include "core/objects/type_codes.h"

class diskBuffer;    // the record builder of workfile storage
class vstring;
class nobject;
class ObjectFilter;
struct KeywordEntry; // one row of a keyword table

// Writing objects as workfile records. The stream is the workfile writer
// (or a sizing pass); the context is what the caller passes through.
class writeObject {
public:
    virtual ~writeObject() = default;

    // Stores the object as records. A class that does not store itself
    // sets error 590 and returns 0.
    virtual int Write(diskBuffer* stream, void* context);
    virtual int WriteAs(diskBuffer* stream, void* context, int form);
    // Named objects write their attribute set here; 0 means nothing written.
    virtual int WriteAttributes(diskBuffer* stream);
};

// The common virtual interface; every operation has a harmless default.
class object : public writeObject {
public:
    ~object() override = default;

    virtual int GetTypeCode() const { return kTypePlainObject; }
    virtual int IsSeries() const { return 0; }
    virtual int IsModelProxy() const { return 0; }
    virtual int GetValueTypeCode() const { return 199; }
    // The name as characters ("" when the object has none).
    virtual const char* GetNameChars();
    // The name as a temporary string (empty for unnamed objects).
    virtual vstring& GetNameText();
    virtual void FormatListEntry(char* nameBuffer, int* typeCodeOut, char* textBuffer, int textWidth);
    virtual uint32_t GetListColour() const;
    virtual int GetStateByte() const { return 1; }
    virtual int IsNamedObject() const { return 0; }
    virtual int IsBufferObject() const { return 0; }
    // @-members; the default has none: error 104 and an empty result.
    virtual vstring& EvaluateMember(const vstring& memberName);
    // An @-member whose value is an object of its own (a vector, a matrix):
    // a new object for the caller, or null when the member is not one of
    // those (EvaluateMember then answers it).
    virtual object* EvaluateMemberObject(const vstring& memberName) {
        (void)memberName;
        return nullptr;
    }
    // The member words and their codes; the default table is empty.
    virtual const KeywordEntry* GetMemberTable() const;
    virtual const KeywordEntry* GetExtraMemberTable() const { return nullptr; }
    virtual int AddRef() { return 1; }
    virtual int Release() { return 0; }
    virtual int IsListed() const { return 1; }
    virtual void DropCache() {}

    // Whether the object's state byte is set and the filter accepts it.
    bool PassesFilter(const ObjectFilter& filter);
};
