// The header at the start of the data block of every named object: stamps,
// the links the object owns, its state and flag bytes, the class words of
// matrices and series, and the name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/objects/modification_stamp.h"

class TBaseWindow;
class ObjectLabel;
class dependencySpec;
class GrAttributes;

// A graph attribute set with the function that destroys it: the set's type
// belongs to the graph layer that made it, so only that layer's function
// can destroy it.
struct GraphAttributeSet {
    GrAttributes* set;
    void (*destroy)(GrAttributes* set);
};
class vstring;

constexpr int kMaxObjectNameLength = 24;
constexpr int kObjectNameFieldBytes = 26;  // 24 characters, the NUL, one spare
constexpr int kObjectFlagBytes = 5;
constexpr int kDisplayFlagByte = 4;        // bit 2 hides the object from lists
constexpr unsigned kHiddenFromListsBit = 0x04;

// Lives in raw allocator memory and is zeroed there, so it stays a plain
// aggregate. Its size follows from the real layout (pointers are 8 bytes):
// the class data behind it starts at sizeof(ObjectHeader), which keeps
// doubles aligned. It is never written to files as a whole; the workfile
// writer stores the fields it needs one by one.
//
// Byte offsets on 64-bit: 0 stamp, 8 creation time, 16 to 55 the five
// pointers, 56 class value, 58 state byte, 59 last view, 60 flag bytes, 68
// rows, 72 columns, 76 first index, 80 element count, 84 class flags, 86
// name; 112 bytes in all.
struct ObjectHeader {
    ModificationStamp modified;
    uint32_t creationTime;           // seconds since 1970
    TBaseWindow* window;             // the object's open window, not owned
    ObjectLabel* label;              // owned, made when first needed
    dependencySpec* dependency;      // owned, null when none
    vstring* expressionText;         // owned, of derived objects
    GraphAttributeSet* attributes;   // owned, with its set; null when none
    uint16_t classValue;             // copied into the workfile directory entry
    uint8_t stateByte;               // 0: left out of "listed" counts and selections
    uint8_t lastViewCode;            // the view shown last (the LAST word)
    uint8_t flagBytes[kObjectFlagBytes];
    // Class words, read only by the classes that own them; matrices and
    // series keep their shape here.
    int32_t rowCount;
    int32_t columnCount;
    int32_t firstIndex;
    int32_t elementCount;
    uint16_t classFlags;
    char name[kObjectNameFieldBytes];  // empty (first byte 0): unnamed
};

static_assert(sizeof(ObjectHeader) % alignof(double) == 0, "class data must stay aligned for doubles");
static_assert(kMaxObjectNameLength < kObjectNameFieldBytes, "the name field holds the longest name and its NUL");

constexpr size_t kObjectHeaderSize = sizeof(ObjectHeader);
