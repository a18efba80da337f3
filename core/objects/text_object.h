// TextObject, the workfile object of free text and the base of programs and
// of multi-equation specifications: the text lives in the object's data
// block as one NUL-terminated string whose lines end in CR LF, with the line
// reader that every specification parser reads with.
#pragma once

#include <cstdint>

#include "core/files/record_types.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"

class vstring;

// The next entry of a process-wide ring of 10 texts; valid until ten more
// have been taken.
vstring& NextSpecTempString();

// Files before this version have no display flags in text records.
constexpr int kTextDisplayFlagsVersion = 800433;

// A file longer than a text may hold (TextLengthLimit, at most
// kLargestTextLength characters) does not load into a text object.
constexpr int kErrorTextFileTooLarge = 9830;

// Whether a line is a specification line (1) or a directive or comment (0);
// *start and *end bound its specification part (before a comment, trailing
// control characters dropped), *firstWord is its first word upper-cased.
int ClassifySpecLine(const vstring& line, int* start, int* end, vstring* firstWord);

class TextObject : public viewObject {
public:
    // An empty text in a block of capacity + 1 bytes.
    explicit TextObject(int capacity = 0);
    ~TextObject() override;

    int GetTypeCode() const override { return kTypeText; }
    // The record: 2 bytes 0, 4 bytes length n, display flags A and B (2
    // bytes each), then the n characters and a NUL; little-endian.
    int Write(diskBuffer* stream, void* context) override;
    // Reads a record written by Write. A length that runs past the record
    // is refused with error 47 and the text stays as it was.
    int Read(diskBuffer* stream);
    virtual int RecordType() const { return kRecordText; }

    // --- the text ------------------------------------------------------------------
    const char* Text() const;
    uint32_t Length() const { return length_; }
    // Bytes the block holds for the text and its NUL.
    int Capacity() const;
    // Appends the text and, when asked, CR LF. Grows the block to 1.2 times
    // the need, at most 4,096 bytes beyond it; error 4 leaves the text as it
    // was. Nothing while an error is pending.
    void AppendLine(const vstring& text, bool addLineEnd);
    void AppendLineChars(const char* chars);
    void AppendText(const TextObject& other);
    void SetText(const char* chars);
    // The text without NUL into the buffer; its length.
    int CopyText(char* buffer) const;
    void TerminateText();

    // --- reading --------------------------------------------------------------------
    // The next line from the read position (a specification temporary), or
    // null at the end. See text_object.cpp for the rules.
    vstring* ReadLine(bool skipOneLineEnd, int limit, bool keepTabs);
    vstring* FirstLine(bool skipOneLineEnd);
    int CountLines(bool all) const;
    int SetLineStarts();
    vstring* ReadLineAt(int index, bool keepTabs);
    int CurrentLineIndex() const;
    vstring* FirstSpecificationLine();
    vstring* NextSpecificationLine();
    int ReadPosition() const { return readPosition_; }
    void SetReadPosition(int position) { readPosition_ = position; }

    // --- files ------------------------------------------------------------------------
    // Loads the file byte for byte (normalising the line ends when asked);
    // saves exactly the text. On failure the path becomes the error's detail,
    // the error is shown at once and the result is 0; a file longer than a
    // text may hold is refused before a byte is read, with error 9830
    // naming it. The text is unchanged whenever loading fails.
    virtual int LoadFile(const vstring& path, bool normaliseLineEnds);
    virtual int SaveFile(const vstring& path);
    // Writes the text as a plain file, refusing an existing file with error
    // 802 unless overwriting is allowed.
    int SaveToFile(const vstring& path, bool overwrite);
    void NormaliseLineEnds();

    // A free-standing copy of the text (the frozen copy of its view).
    TextObject* FrozenTextCopy() const;
    viewObject* MakeFrozenCopy() override { return FrozenTextCopy(); }

    // --- the class and its printing ---------------------------------------------------
    // The text class: extension ".txt", the view word "TEXT" (code 0).
    const ObjectClassInfo* GetClassInfo() const override;
    // The entry of the text class's "&View" menu in the object-menu resource.
    int GetViewMenuIndex() const override { return 24; }
    // Prints the text through the printing layer (ViewServicesAccess::
    // PrintText): inside a running job (a spool's) from the job's place,
    // otherwise in a job of its own written to the PDF file the printer
    // text names. Without that layer it does not print (a status message).
    void Print(const char* printerText, int flags) override;

    int IsChanged() const { return changed_; }
    int DisplayFlagA() const { return displayFlagA_; }
    int DisplayFlagB() const { return displayFlagB_; }
    void SetDisplayFlags(int a, int b) {
        displayFlagA_ = static_cast<int16_t>(a);
        displayFlagB_ = static_cast<int16_t>(b);
    }

private:
    char* Chars() const;
    // Makes the block hold at least need bytes; false with error 4, or 9803
    // when the text would pass the length limit of a string.
    bool Reserve(uint32_t need, bool exact);
    void FreeLineStarts();

    long* lineStarts_ = nullptr;  // owned, from the object allocator
    int lineStartCount_ = 0;
    int32_t changed_ = 0;
    uint32_t length_ = 0;
    int32_t readPosition_ = 0;
    int16_t displayFlagA_ = 0;
    int16_t displayFlagB_ = 0;
};
