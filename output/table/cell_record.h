// CellRecord, the record of one table cell (flag word, kind, colour pair,
// indent, font, number format and payload), its flag bits and kinds, and the
// comment list a cell may carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class vstring;

// Bits of a cell's flag word.
enum CellFlags : uint32_t {
    kCellJustifyMask = 0x7,       // 1 automatic, 0 left, 2 right, 4 centre
    kCellJustifyLeft = 0x0,
    kCellJustifyAuto = 0x1,
    kCellJustifyRight = 0x2,
    kCellJustifyCentre = 0x4,
    kCellDoubleRule = 0x8,        // a double line; "=" characters in text output
    kCellBottomLine = 0x10,
    kCellUnderline = 0x20,
    kCellParentheses = 0x40,      // a number shown in parentheses
    kCellRightBorder = 0x80,
    kCellMergeContent = 0x100,    // the content cell of a merged run
    kCellMergeLeft = 0x200,       // member of a run whose content cell is at its left
    kCellMergeRight = 0x400,      // member of a run whose content cell is at its right
    kCellLeftBorder = 0x1000,
    kCellTopBorder = 0x2000,
    kCellBottomBorder = 0x4000,
    kCellTopAligned = 0x8000,
    kCellMiddleAligned = 0x10000, // neither vertical bit: bottom-aligned
    kCellVerticalMask = 0x18000,
    kCellFixed = 0x20000,         // fixed cell of a computed view; never copied
    kCellMarked = 0x40000,        // mark of a window command
    kCellBorderMask = 0x7080,     // the four borders
    kCellLineMask = 0x708D,       // the masks of the line operations
    kCellMergeMask = 0x700,
};

// What the payload of a record holds. Any value not listed reads as empty.
enum CellKind : uint8_t {
    kCellEmpty = 0,
    kCellString = 1,     // text in a string object owned by the record
    kCellNumber = 3,     // a double
    kCellGraph = 4,      // ten plot positions
    kCellShortText = 5,  // at most 9 characters and a NUL in the payload
    kCellReference = 6,  // only reference views of computed tables; never stored
};

constexpr int kShortTextLimit = 9;
constexpr uint16_t kDefaultCellFormat = 0x19;  // nine fixed characters

// One comment of a cell (kind 1 is a text comment; no other kind is made).
struct CellComment {
    CellComment* next = nullptr;
    int kind = 1;
    vstring* text = nullptr;  // owned

    CellComment(int kind, const char* chars);
    ~CellComment();
    CellComment(const CellComment&) = delete;
    CellComment& operator=(const CellComment&) = delete;
    CellComment* Clone() const;
    bool Equals(const CellComment& other) const;
};

// The comments of a cell as a singly linked list with its count; the list
// owns its elements.
struct CellCommentList {
    CellComment* head = nullptr;
    int count = 0;

    CellCommentList() = default;
    ~CellCommentList() { DeleteAll(); }
    CellCommentList(const CellCommentList&) = delete;
    CellCommentList& operator=(const CellCommentList&) = delete;

    void Append(CellComment* node);
    // Unlinks and deletes the node.
    void Remove(CellComment* node);
    void DeleteAll();
    CellComment* FirstTextComment() const;
    // A new list holding copies of the text comments; null when none.
    CellCommentList* Copy() const;
};

// The record of one cell. Its logical layout is that of the stored cell (24
// bytes: flags at 0, comments at 4, kind 8, colour pair 9, indent 10, font
// 11, number format 12, payload 14 to 23 with the string pointer or the
// double at payload offset 2); in memory the comment pointer takes 8 bytes,
// so whoever stores a record writes it field by field, never as a block.
struct CellRecord {
    uint32_t flags = 4;
    uint8_t kind = kCellEmpty;
    uint8_t colourPair = 0;  // 0 the table's colours, n entry n - 1 of its pair table
    uint8_t indent = 1;      // points
    int8_t font = -1;        // -1 the table font, n entry n of its font table
    CellCommentList* comments = nullptr;  // owned by the record that stores it
    uint16_t numberFormat = kDefaultCellFormat;
    // Keeps the string pointer at payload offset 2 on an 8-byte boundary,
    // where leak checkers and debuggers find it.
    uint8_t alignment_[4] = {};
    uint8_t payload[10] = {};

    // The short text of kind 5 (NUL-terminated within the payload).
    const char* ShortText() const { return reinterpret_cast<const char*>(payload); }
    // At most 9 characters are kept.
    void SetShortText(const char* chars);
    // Kind 3: the double at payload offset 2; kind 1: the string object there.
    double Value() const {
        double x;
        std::memcpy(&x, payload + 2, sizeof x);
        return x;
    }
    void SetValue(double x) { std::memcpy(payload + 2, &x, sizeof x); }
    vstring* StringObject() const {
        vstring* p;
        std::memcpy(&p, payload + 2, sizeof p);
        return p;
    }
    void SetStringObject(vstring* p) { std::memcpy(payload + 2, &p, sizeof p); }

    // With free: a kind-1 record's string object and the comment list are
    // deleted. Always: no comments, bit 0x8 cleared, font 0, indent 0,
    // colour pair 0, kind 0 and the payload zero; the number format and the
    // other flag bits stay.
    void Clear(bool free);
    // Replaces the text comment (an empty text removes it); the list is made
    // on demand and stays (perhaps empty) with the record.
    void SetComment(const char* text);
    // The text comment, "" when none.
    const char* GetComment() const;
    bool HasComment() const;
};
static_assert(sizeof(CellRecord) == 32, "the cell record is kept compact: one index step per cell");
static_assert(offsetof(CellRecord, payload) % 8 == 6, "the payload's pointer lies on an 8-byte boundary");
