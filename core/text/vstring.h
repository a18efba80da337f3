// vstring, the text type of the whole system: a one-pointer handle on a
// length-prefixed, NUL-terminated single-byte string kept in a cell of the
// "String" allocator, and the plain character-string helpers beside it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/objects/object.h"
#include "core/objects/type_codes.h"

class TextBuilder;
class FileSpecification;

// A text. The handle owns its block exclusively; copies copy the characters.
// A null pointer is the empty text and reads as "". The block holds, from
// its lowest address: the cell size (4 bytes, written by the allocator), the
// length (signed 32 bits), the characters, a NUL and free room; the text
// pointer points at the first character.
//
// Operations that return a "temporary" hand out an entry of the calling
// thread's ring of 96 strings (temp_strings.h); it stays valid until 96
// further temporaries are taken on that thread.
class vstring : public object {
public:
    vstring() = default;
    vstring(const char* chars) { AssignFromChars(chars); }
    vstring(const vstring& other) : object() { Assign(other); }
    vstring(vstring&& other) noexcept : object() { Swap(other); }
    ~vstring() override;

    vstring& operator=(const vstring& other) { return Assign(other); }
    vstring& operator=(const char* chars) { return AssignFromChars(chars); }
    vstring& operator=(vstring&& other) noexcept {
        Swap(other);
        return *this;
    }

    static vstring ConstructFromBuilder(TextBuilder& builder);

    // --- storage -------------------------------------------------------------
    // Makes room for n characters under the reuse rule, sets the length to n
    // and returns the writable characters (first set to NUL). The old
    // characters are not kept.
    char* Allocate(int n);
    // Takes a new block of n characters without releasing the old one; the
    // caller keeps the old pointer, copies from it and frees it with
    // FreeTextBlock.
    char* AllocateNew(int n);
    void Clear();
    void Swap(vstring& other) noexcept;
    // The pointer held (null for the empty text), for callers that move
    // blocks by hand.
    char* TextPointer() const { return text_; }
    static void FreeTextBlock(char* text);

    // --- reading -------------------------------------------------------------
    const char* c_str() const { return text_ ? text_ : EmptyChars(); }
    operator const char*() const { return c_str(); }
    int Length() const;
    bool IsEmpty() const { return Length() == 0; }
    // Characters a block can hold: cell size - 13; 0 without a block.
    int Capacity() const;
    // The cell size of the block, 0 without one.
    int CellSize() const;
    char operator[](int index) const { return c_str()[index]; }
    static const char* EmptyChars();

    // --- assignment ----------------------------------------------------------
    vstring& AssignFromChars(const char* chars);
    vstring& Assign(const vstring& other);
    vstring& AssignChar(char c);
    vstring& AssignFromBytes(const char* buffer, int n);
    vstring& AssignUpper(const char* chars);
    vstring& AssignUpperOutsideQuotes(const char* chars);
    vstring& AssignSubstring(const vstring& other, int start, int n);
    vstring& AssignFromBuilder(TextBuilder& builder);

    // --- growth and change ---------------------------------------------------
    vstring& Append(const vstring& other);
    vstring& AppendChar(char c);
    vstring& AppendChars(const char* chars);
    vstring& AppendIndex(int n);
    vstring& AppendIndexPair(int i, int j);
    vstring& Insert(const vstring& other, int pos);
    vstring& OverwriteAt(const vstring& other, int pos);
    vstring& Truncate(int n);
    vstring& Replace(const char* search, const char* replacement, bool firstOnly);
    // Replaces at most maxCount occurrences; the result is built in the
    // scratch buffer, which grows as needed up to its limit. When the result
    // cannot fit even then, error 4 is set and the text is left unchanged.
    vstring& ReplaceCount(const char* search, const char* replacement, int maxCount);

    // --- case ----------------------------------------------------------------
    vstring& ToUpper();
    vstring& ToLower();
    vstring& MakeUpper() { return ToUpper(); }
    vstring& MakeUpperAll();
    vstring& ApplyCaseSetting();
    void CopyTo(char* buffer) const;
    void CopyToBuffer(char* buffer, bool noTerminator) const;
    void CopyToBufferLower(char* buffer) const;
    void CopyToBufferUpper(char* buffer) const;
    void CopyLowerTo(char* buffer) const;
    void CopyCaseAdjusted(char* buffer) const;

    // --- comparison (exact, byte for byte) -------------------------------------
    bool Equals(const vstring& other) const;
    bool Differs(const vstring& other) const { return !Equals(other); }
    bool EqualsChars(const char* chars) const;
    bool DiffersFromChars(const char* chars) const { return !EqualsChars(chars); }

    // --- removal, trimming, quoting ------------------------------------------
    vstring& Trim();
    vstring& RemoveBlanks();
    vstring& RemoveBlanksOutsideQuotes();
    vstring& KeepAlphanumeric();
    vstring& RemoveChar(char c);
    vstring& TabsToBlanks();
    vstring& Unquote();
    // Quote and QuotePlain build in the scratch buffer, grown as needed up to
    // its limit; a text that cannot fit is left unchanged with error 4 set.
    vstring& Quote();
    vstring& QuotePlain();

    // --- search (1-based positions, 0 when not found) -------------------------
    int FindChar(char c) const;
    int FindLastChar(char c) const;
    int FindNth(const char* chars, int n) const;
    int FindCommentStart() const;
    bool HasWildcards() const;
    bool HasOperatorChars() const;
    bool MentionsCoefficientC() const;

    // --- numbers -------------------------------------------------------------
    // The whole number the text begins with (blanks, a sign, digits; 0
    // without digits), as atoi reads it, but held to the type's range: a
    // longer number reads as the largest or smallest value.
    int ToInt() const;
    long ToLong() const;
    double ParseNumber() const;
    bool IsInteger() const;

    // --- shell helpers (shell_helpers.cpp) ------------------------------------
    // Lower-cases in place (bytes above 127 by the code page's mapping).
    vstring& MakeLower();
    // Whether the text is a number or "NA", blanks around allowed.
    bool IsNumber() const;
    // 1-based position of the n-th occurrence of chars, 0 when absent.
    int FindNthInText(const char* chars, int n) const { return FindNth(chars, n); }
    // A relative name resolved against the directory (default: the working
    // directory of the settings store), the extension added when it has none.
    vstring& CompleteFilePath(const char* extension, const char* directory = nullptr) {
        return CompleteFileName(extension, directory);
    }

    // --- clipboard -----------------------------------------------------------
    int CopyToClipboard() const;

    // --- temporaries (temp_strings.cpp) ----------------------------------------
    vstring& Left(int n) const;
    vstring& Right(int n) const;
    vstring& Mid(int pos, int n) const;
    vstring& Trimmed() const;
    vstring& TrimmedLeft() const;
    vstring& TrimmedRight() const;
    vstring& RightOfEquals() const;
    vstring& LeftOfEquals() const;
    vstring& EscapeAmpersands() const;
    vstring& Concat(const vstring& other) const;
    vstring& ConcatChars(const char* chars) const;
    vstring& ConcatChar(char c) const;

    // --- words and argument lists (argument_split.cpp) ------------------------
    // The n-th word (from 0) as a temporary; words are separated by bytes
    // that are at most 32 as signed characters (so bytes above 127 too).
    vstring& Word(int n) const;
    // Splits NAME(arg, ...) into the table (capacity entries) and leaves
    // NAME. Without a table, the process-wide one of 20 entries is used, with
    // capacity -capacity when that is negative, else 20. Commas inside
    // quotes or nested parentheses do not split. A text that is not of that
    // form is only trimmed; more arguments than the capacity set error 216
    // ("in " and the text as detail) and leave the text as it was.
    vstring* SplitArguments(vstring* table, int capacity);
    // Removes one pair of parentheses that encloses the whole text.
    vstring& StripOuterParentheses();
    // Trims, then cuts off a balanced parenthesised group that ends the text.
    vstring& StripTrailingArguments();
    // Whether the text, blanks around it aside, is one parenthesised group.
    bool IsParenthesised() const;
    // Removes enclosing double quotes and halves the doubled quotes inside;
    // a text of several quoted parts (as "a"+"b") stays as it is.
    vstring& Dequote();
    // Empties a lone "@" mark and cuts the text before its comment (the
    // first single quote outside double quotes).
    vstring& StripComment();
    // Keeps what lies between an opening "{" and a closing "}".
    vstring& StripBraces();

    // --- name patterns (name_patterns.cpp) -------------------------------------
    // The receiving text is a blank-separated list of names. When the
    // destination holds "*" or "?", each name is passed through
    // MatchNamePattern with the source "*" and the results are joined by
    // single blanks; otherwise the result is the destination itself. Upper
    // case; empty with an error pending, for an empty list, or when a name
    // fails (error 828).
    vstring& RenameByPattern(const vstring& destination) const;
    // Whether the text matches, without regard to case, one of the
    // blank-separated patterns.
    bool MatchesAnyPattern(const vstring& patterns) const;
    // One step of a selection by pattern lists. Mode 0: matches an include
    // pattern and no exclude pattern; 1: running or matches an include
    // pattern; 2: running and matches no exclude pattern. With an error
    // pending, running unchanged.
    bool CombinePatternMatch(bool running, const vstring& include, const vstring& exclude, int mode) const;

    // --- lines and paths (core/files/) ----------------------------------------
    // The text and a line feed.
    int WriteLine(FileSpecification& file) const;
    // One line: every byte up to a line feed, which is taken with a carriage
    // return that follows it directly. Error 49 when asked and the file is at
    // its end with nothing read; 47 on a stream error.
    int ReadLine(FileSpecification& file, bool endIsError);
    // The directories default to the working directory of the settings store.
    vstring& QualifyPath(const char* directory = nullptr);
    vstring& EnsureExtension(const vstring& extension);
    vstring& EnsureExtensionChars(const char* extension);
    vstring& CompleteFileName(const char* extension, const char* directory = nullptr);
    vstring& TakeBaseName(const char* directory = nullptr);
    vstring& StripDirectory();
    vstring& StripExtension();
    void SplitPath(vstring& fileName, vstring& directory) const;
    void SplitAtDoubleColon(vstring& name, vstring& prefix) const;

    // --- object interface ----------------------------------------------------
    // Stores the text as a record of type 3 (characters and NUL; no bytes
    // when empty). Nothing is written while an error is pending.
    int Write(diskBuffer* stream, void* context) override;
    int GetTypeCode() const override { return kTypeString; }

protected:
    // Sets the length of the held block (which must exist) and its NUL.
    void SetLength(int n);
    // Assigns n characters from a buffer that may lie in the scratch area.
    vstring& AssignCharsN(const char* chars, int n);

private:
    char* text_ = nullptr;
};

// --- plain character strings ---------------------------------------------------

int StringsEqual(const char* a, const char* b);
int StringLength(const char* a);
void MakeUpperInPlace(char* chars);
void MakeLowerInPlace(char* chars);
void MakeLowerOutsideQuotesInPlace(char* chars);
// Exact comparison of at most n characters, with the six characters between
// "Z" and "a" sorting before letters of either case.
int CompareObjectNamesN(const char* a, const char* b, int n);
int CompareBytes(const char* a, int na, const char* b, int nb);
uint32_t HashBytes(const void* bytes, int n, uint32_t seed);

// The shared empty text, passed wherever a text argument is to be empty.
const vstring& EmptyVString();
