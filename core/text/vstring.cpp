// Storage, assignment and in-place operations of vstring, and the plain
// character-string helpers.
#include "core/text/vstring.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/files/disk_buffer.h"
#include "core/files/record_types.h"
#include "core/memory/allocators.h"
#include "core/numbers/na.h"
#include "core/numbers/number_parse.h"
#include "core/settings/text_settings.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_builder.h"
#include "core/text/text_length.h"
#include "platform/clipboard.h"
#include "platform/windows1252.h"

namespace {

// The one-byte empty string that a null text pointer reads as. Allocate(0)
// hands out a writable companion into which callers write only the NUL.
const char kEmptyChars[1] = {0};
// One per thread, so the NUL that one thread writes can't touch another's. It is reset to empty
// each time it is handed out.
thread_local char writableEmpty[8] = {0};

// One limit for all threads, unlike the scratch buffer and the ring.
size_t textLengthLimit = kLargestTextLength;

inline int32_t ReadInt32(const char* at) {
    int32_t value;
    std::memcpy(&value, at, 4);
    return value;
}
inline void WriteInt32(char* at, int32_t value) { std::memcpy(at, &value, 4); }

// A fresh block for n characters (n > 0), length set, first character NUL;
// null with an error set when n is past the limit or memory runs out.
char* NewTextBlock(size_t n) {
    if (!CheckTextLength(n)) return nullptr;
    // The cell starts with the 4-byte length, and the characters follow it. text_ points at the
    // characters, so the length sits at text_ - 4 and FreeTextBlock steps back by 4 to find the
    // cell again.
    auto* cell = static_cast<char*>(StringCellAllocate(static_cast<uint32_t>(n) + 9));
    if (!cell) return nullptr;
    char* text = cell + 4;
    WriteInt32(cell, static_cast<int32_t>(n));
    text[0] = 0;
    return text;
}

// Leaves out NUL, so a loop that skips blanks stops at the end of the text. IsTrimByte includes
// NUL and needs a counted loop.
inline bool IsBlank(unsigned char c) { return c >= 1 && c <= 32; }
inline bool IsTrimByte(unsigned char c) { return c <= 32; }

// Assembles a result in the scratch buffer when it can hold `needed` bytes;
// null otherwise.
char* ScratchFor(long long needed) {
    // The extra byte is for a NUL. As EnsureScratchBuffer wants strictly more than it is asked
    // for, results of up to 786,430 characters can be assembled here.
    if (!EnsureScratchBuffer(needed + 1, 8192)) return nullptr;
    return GetThreadTextBuffer();
}

}  // namespace

// --- the length limit ----------------------------------------------------------

size_t TextLengthLimit() { return textLengthLimit; }

size_t SetTextLengthLimit(size_t limit) {
    size_t previous = textLengthLimit;
    textLengthLimit = limit == 0 || limit > kLargestTextLength ? kLargestTextLength : limit;
    return previous;
}

bool CheckTextLength(size_t n) {
    // The message is made of texts too: while it is made, a limit lowered
    // below its length must not refuse it in turn.
    static thread_local bool reporting = false;
    // A length equal to the limit is still accepted.
    if (n <= textLengthLimit || reporting) return true;
    reporting = true;
    const std::string detail = std::to_string(textLengthLimit) + " characters";
    SetErrorWithChars(kErrorStringTooLong, "", detail.c_str());
    reporting = false;
    return false;
}

// --- storage -----------------------------------------------------------------

vstring::~vstring() { FreeTextBlock(text_); }

const char* vstring::EmptyChars() { return kEmptyChars; }

void vstring::FreeTextBlock(char* text) {
    if (text) StringCellFree(text - 4);
}

int vstring::Length() const { return text_ ? ReadInt32(text_ - 4) : 0; }

int vstring::CellSize() const { return text_ ? ReadInt32(text_ - 8) : 0; }

// A cell size of 113 means room for 100 characters. This can exceed Length after a text was
// shortened in place.
int vstring::Capacity() const { return text_ ? CellSize() - 13 : 0; }

// Needs an owned block with room for n characters; it checks neither.
void vstring::SetLength(int n) {
    WriteInt32(text_ - 4, n);
    text_[n] = 0;
}

// Gives a buffer for n characters with the length already set. The old text is lost, and the
// caller must write all n characters and the NUL. When no block is owned afterwards, for n = 0 or
// after a failure, the pointer is the thread's stand-by buffer, so callers test text_ before
// writing.
char* vstring::Allocate(int n) {
    if (n < 0) n = 0;
    if (text_) {
        int spare = CellSize() - n - 13;
        // The block is reused only when little of it would be wasted: up to 23 spare bytes, or
        // less than a sixteenth of n. For n = 1600 that allows 99 spare bytes; a larger surplus is
        // given back.
        if (spare >= 0 && (spare < 24 || spare < n / 16)) {
            WriteInt32(text_ - 4, n);
            text_[0] = 0;
            return text_;
        }
        FreeTextBlock(text_);
        text_ = nullptr;
    }
    if (n == 0) {
        writableEmpty[0] = 0;
        return writableEmpty;
    }
    text_ = NewTextBlock(n);
    if (!text_) {
        writableEmpty[0] = 0;
        return writableEmpty;
    }
    return text_;
}

// Overwrites text_ without freeing it, so it is meant for a string that owns no block.
char* vstring::AllocateNew(int n) {
    if (n <= 0) {
        text_ = nullptr;
        writableEmpty[0] = 0;
        return writableEmpty;
    }
    text_ = NewTextBlock(n);
    if (!text_) {
        writableEmpty[0] = 0;
        return writableEmpty;
    }
    return text_;
}

void vstring::Clear() {
    FreeTextBlock(text_);
    text_ = nullptr;
}

// Only the pointers change hands, so no characters are copied and nothing can fail.
void vstring::Swap(vstring& other) noexcept {
    char* held = text_;
    text_ = other.text_;
    other.text_ = held;
}

vstring vstring::ConstructFromBuilder(TextBuilder& builder) {
    vstring result;
    result.AssignFromBuilder(builder);
    return result;
}

// --- assignment ----------------------------------------------------------------

vstring& vstring::AssignCharsN(const char* chars, int n) {
    if (n <= 0) {
        Clear();
        return *this;
    }
    // The source may lie inside our own block: copy into a new block before
    // the old one can be reused or freed.
    if (text_ && chars >= text_ - 8 && chars < text_ + CellSize()) {
        char* old = text_;
        char* fresh = NewTextBlock(n);
        // On failure here the old text survives, because it hasn't been given up yet.
        if (!fresh) return *this;
        std::memcpy(fresh, chars, n);
        text_ = fresh;
        SetLength(n);
        FreeTextBlock(old);
        return *this;
    }
    char* target = Allocate(n);
    // Allocate may have returned the stand-by buffer, which can't take n bytes.
    if (!text_) return *this;
    std::memcpy(target, chars, n);
    SetLength(n);
    return *this;
}

vstring& vstring::AssignFromChars(const char* chars) {
    if (!chars || !*chars) {
        Clear();
        return *this;
    }
    const size_t n = std::strlen(chars);
    // Checked before AssignCharsN, because Allocate may free the old block before the new one is
    // refused. This way a text over the limit leaves the present one in place.
    if (!CheckTextLength(n)) return *this;
    return AssignCharsN(chars, static_cast<int>(n));
}

vstring& vstring::Assign(const vstring& other) {
    if (this == &other) return *this;
    return AssignCharsN(other.c_str(), other.Length());
}

vstring& vstring::AssignChar(char c) {
    if (c == 0) {
        Clear();
        return *this;
    }
    return AssignCharsN(&c, 1);
}

vstring& vstring::AssignFromBytes(const char* buffer, int n) {
    if (!buffer || n <= 0) {
        Clear();
        return *this;
    }
    // The text ends at the first NUL if there is one within n bytes: the five bytes a, b, NUL, c,
    // d give "ab".
    const void* nul = std::memchr(buffer, 0, n);
    int length = nul ? static_cast<int>(static_cast<const char*>(nul) - buffer) : n;
    return AssignCharsN(buffer, length);
}

// Folds ASCII letters everywhere, also between double quotes, which AssignUpperOutsideQuotes
// leaves alone.
vstring& vstring::AssignUpper(const char* chars) {
    AssignFromChars(chars);
    for (int i = 0, n = Length(); i < n; ++i) {
        char c = text_[i];
        if (c >= 'a' && c <= 'z') text_[i] = static_cast<char>(c - 32);
    }
    return *this;
}

vstring& vstring::AssignUpperOutsideQuotes(const char* chars) {
    AssignFromChars(chars);
    return ToUpper();
}

// start counts from 0, and start + n must lie within other; callers clamp both beforehand. other
// may be this string.
vstring& vstring::AssignSubstring(const vstring& other, int start, int n) {
    if (n <= 0) {
        Clear();
        return *this;
    }
    return AssignCharsN(other.c_str() + start, n);
}

vstring& vstring::AssignFromBuilder(TextBuilder& builder) {
    // Terminate doesn't alter the length, so the order in which the two arguments are evaluated
    // doesn't matter. A builder without a block gives "" and 0, which clears the string.
    return AssignCharsN(builder.Terminate(), builder.Length());
}

// --- growth and change -----------------------------------------------------------

vstring& vstring::AppendChars(const char* chars) {
    if (!chars) return *this;
    // Measured in size_t and checked before anything moves: a sum past the
    // limit is refused, never wrapped into a length that writes past the
    // block.
    const size_t addition = std::strlen(chars);
    const size_t length = static_cast<size_t>(Length());
    const size_t total = length + addition;
    if (addition == 0) return *this;
    if (!CheckTextLength(total)) return *this;
    // With room in the block the characters are added in place. memmove is used because chars may
    // point into this very text.
    if (text_ && static_cast<size_t>(Capacity()) >= total) {
        std::memmove(text_ + length, chars, addition);
        SetLength(static_cast<int>(total));
        return *this;
    }
    char* old = text_;
    // The request covers just the new total, with no reserve for later appends, so a long run of
    // appends may copy the text each time.
    char* fresh = NewTextBlock(total);
    if (!fresh) return *this;
    if (old) std::memcpy(fresh, old, length);
    std::memcpy(fresh + length, chars, addition);
    text_ = fresh;
    SetLength(static_cast<int>(total));
    // Freed last, since chars may point into the old block and is still read by the copy above.
    FreeTextBlock(old);
    return *this;
}

vstring& vstring::Append(const vstring& other) {
    // The copy keeps the source unchanged while this string is being extended.
    if (&other == this) {
        vstring copy(other);
        return AppendChars(copy.c_str());
    }
    return AppendChars(other.c_str());
}

vstring& vstring::AppendChar(char c) {
    if (c == 0) return *this;
    char chars[2] = {c, 0};
    return AppendChars(chars);
}

vstring& vstring::AppendIndex(int n) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "(%d)", n);
    return AppendChars(buffer);
}

vstring& vstring::AppendIndexPair(int i, int j) {
    // Two numbers of 11 characters, three marks and the NUL make 26 bytes at most.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "(%d,%d)", i, j);
    return AppendChars(buffer);
}

// pos is the number of characters that stay in front: inserting "XY" into "abcd" at 2 gives
// "abXYcd". A position past the end appends; 0 or less does nothing.
vstring& vstring::Insert(const vstring& other, int pos) {
    int length = Length();
    int addition = other.Length();
    if (pos <= 0 || addition == 0) return *this;
    if (pos > length) pos = length;
    if (!CheckTextLength(static_cast<size_t>(length) + static_cast<size_t>(addition))) return *this;
    if (!EnsureScratchBuffer(static_cast<long long>(length) + addition, 8192)) return *this;
    // Fetched only after EnsureScratchBuffer, which may have moved the buffer. Assembling outside
    // both texts also allows other to be this string.
    char* scratch = GetThreadTextBuffer();
    std::memcpy(scratch, c_str(), pos);
    std::memcpy(scratch + pos, other.c_str(), addition);
    std::memcpy(scratch + pos + addition, c_str() + pos, length - pos);
    return AssignCharsN(scratch, length + addition);
}

// pos counts from 0 and the length stays the same, so what would run past the end is dropped:
// "XYZ" written at 4 over "abcdef" gives "abcdXY".
vstring& vstring::OverwriteAt(const vstring& other, int pos) {
    int length = Length();
    if (pos < 0 || pos >= length) return *this;
    int n = other.Length();
    if (n > length - pos) n = length - pos;
    std::memmove(text_ + pos, other.c_str(), n);
    return *this;
}

vstring& vstring::Truncate(int n) {
    int length = Length();
    if (n <= 0) {
        Clear();
        return *this;
    }
    if (n >= length) return *this;
    // A cut of fewer than 25 characters just moves the NUL and keeps the block. A larger one
    // copies the kept part to a temporary and swaps blocks, so the oversized block goes to the
    // ring entry and isn't held by this string. That path uses up one temporary of the thread.
    if (length - n < 25) {
        SetLength(n);
        return *this;
    }
    vstring& left = Left(n);
    Swap(left);
    return *this;
}

vstring& vstring::Replace(const char* search, const char* replacement, bool firstOnly) {
    return ReplaceCount(search, replacement, firstOnly ? 1 : 9999999);
}

// Matches are case-sensitive, taken from left to right and don't overlap: replacing "aa" by "b" in
// "aaa" gives "ba". The replacement isn't searched again.
vstring& vstring::ReplaceCount(const char* search, const char* replacement, int maxCount) {
    if (!search || !*search || maxCount <= 0 || IsEmpty()) return *this;
    if (!replacement) replacement = "";
    const int searchLength = static_cast<int>(std::strlen(search));
    const int replacementLength = static_cast<int>(std::strlen(replacement));
    const char* source = c_str();
    const int length = Length();

    // Measure first, so that the scratch buffer is grown once and never
    // written past.
    long long resultLength = 0;
    int count = 0;
    for (int i = 0; i < length;) {
        // This test and the one in the copying loop must stay identical, or the measured length no
        // longer describes what is written.
        if (count < maxCount && std::strncmp(source + i, search, searchLength) == 0) {
            resultLength += replacementLength;
            i += searchLength;
            ++count;
        } else {
            ++resultLength;
            ++i;
        }
    }
    if (count == 0) return *this;
    if (!CheckTextLength(static_cast<size_t>(resultLength))) return *this;
    char* scratch = ScratchFor(resultLength);
    // Also reached when there is memory but the result is longer than the scratch buffer may
    // become; the text is then unchanged.
    if (!scratch) {
        SetError(kErrorOutOfMemory);
        return *this;
    }
    char* out = scratch;
    count = 0;
    for (int i = 0; i < length;) {
        if (count < maxCount && std::strncmp(source + i, search, searchLength) == 0) {
            std::memcpy(out, replacement, replacementLength);
            out += replacementLength;
            i += searchLength;
            ++count;
        } else {
            *out++ = source[i++];
        }
    }
    // The string changes only here, so source remains valid through both loops.
    return AssignCharsN(scratch, static_cast<int>(out - scratch));
}

// --- case ------------------------------------------------------------------------

vstring& vstring::ToUpper() {
    bool quoted = false;
    for (int i = 0, n = Length(); i < n; ++i) {
        char c = text_[i];
        if (c == '"') quoted = !quoted;
        else if (!quoted && c >= 'a' && c <= 'z') text_[i] = static_cast<char>(c - 32);
    }
    return *this;
}

vstring& vstring::ToLower() {
    bool quoted = false;
    for (int i = 0, n = Length(); i < n; ++i) {
        char c = text_[i];
        if (c == '"') quoted = !quoted;
        else if (!quoted && c >= 'A' && c <= 'Z') text_[i] = static_cast<char>(c + 32);
    }
    return *this;
}

// Unlike ToUpper, this folds inside quotes too and includes the accented Windows-1252 letters.
vstring& vstring::MakeUpperAll() {
    if (text_) MakeUpperInPlace(text_);
    return *this;
}

vstring& vstring::ApplyCaseSetting() {
    return LowerCaseDisplay() ? ToLower() : ToUpper();
}

// The buffer needs Length() + 1 bytes. A string without a block copies the lone NUL of the shared
// empty text.
void vstring::CopyTo(char* buffer) const { std::memcpy(buffer, c_str(), Length() + 1); }

void vstring::CopyToBuffer(char* buffer, bool noTerminator) const {
    std::memcpy(buffer, c_str(), Length());
    if (!noTerminator) buffer[Length()] = 0;
}

void vstring::CopyToBufferLower(char* buffer) const {
    CopyTo(buffer);
    MakeLowerInPlace(buffer);
}

void vstring::CopyToBufferUpper(char* buffer) const {
    CopyTo(buffer);
    MakeUpperInPlace(buffer);
}

void vstring::CopyLowerTo(char* buffer) const {
    CopyTo(buffer);
    bool quoted = false;
    for (char* p = buffer; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        else if (!quoted && *p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
    }
}

void vstring::CopyCaseAdjusted(char* buffer) const {
    CopyTo(buffer);
    bool toLower = LowerCaseDisplay();
    bool quoted = false;
    for (char* p = buffer; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        else if (!quoted && toLower && *p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
        else if (!quoted && !toLower && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);
    }
}

// --- comparison --------------------------------------------------------------------

bool vstring::Equals(const vstring& other) const {
    int n = Length();
    // The lengths are compared first, so memcmp reads no further than either text.
    return n == other.Length() && std::memcmp(c_str(), other.c_str(), n) == 0;
}

bool vstring::EqualsChars(const char* chars) const {
    if (!chars) chars = "";
    return std::strcmp(c_str(), chars) == 0;
}

// --- removal, trimming, quoting --------------------------------------------------------

vstring& vstring::Trim() {
    int length = Length();
    if (length == 0) return *this;
    int start = 0;
    while (start < length && IsTrimByte(static_cast<unsigned char>(text_[start]))) ++start;
    int end = length;
    while (end > start && IsTrimByte(static_cast<unsigned char>(text_[end - 1]))) --end;
    if (start > 0) std::memmove(text_, text_ + start, end - start);
    SetLength(end - start);
    return *this;
}

namespace {

// Keeps the characters that `keep` accepts, tracking double quotes when
// asked; the result is assembled in the scratch buffer (or in place when the
// text is too long for it) and assigned once.
template <typename Keep>
void FilterChars(vstring& text, bool trackQuotes, Keep keep) {
    int length = text.Length();
    if (length == 0) return;
    const char* source = text.c_str();
    char* scratch = ScratchFor(length);
    // Filtering in place is possible because kept can't overtake i: a character is read before its
    // place is written.
    char* out = scratch ? scratch : text.TextPointer();
    int kept = 0;
    bool quoted = false;
    for (int i = 0; i < length; ++i) {
        char c = source[i];
        if (trackQuotes && c == '"') quoted = !quoted;
        // With quotes tracked, the quote marks themselves and all that stands between them are
        // kept without asking keep.
        if ((trackQuotes && (quoted || c == '"')) || keep(c)) out[kept++] = c;
    }
    // AssignFromBytes copies out of our own block safely when filtering
    // had to happen in place.
    text.AssignFromBytes(out, kept);
}

}  // namespace

vstring& vstring::RemoveBlanks() {
    // The comparison is signed, so bytes from 128 up count as negative and are dropped together
    // with blanks and control characters.
    FilterChars(*this, false, [](char c) { return static_cast<signed char>(c) > 32; });
    return *this;
}

vstring& vstring::RemoveBlanksOutsideQuotes() {
    FilterChars(*this, true, [](char c) { return static_cast<signed char>(c) > 32; });
    return *this;
}

vstring& vstring::KeepAlphanumeric() {
    // Only ASCII letters and digits pass; accented letters are removed.
    FilterChars(*this, false, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    return *this;
}

vstring& vstring::RemoveChar(char c) {
    int length = Length();
    int kept = 0;
    for (int i = 0; i < length; ++i)
        if (text_[i] != c) text_[kept++] = text_[i];
    // When nothing remains the block is released. This also covers a string without a block, on
    // which SetLength must not be called.
    if (kept == 0) Clear();
    else if (kept != length) SetLength(kept);
    return *this;
}

vstring& vstring::TabsToBlanks() {
    for (int i = 0, n = Length(); i < n; ++i)
        if (text_[i] == '\t') text_[i] = ' ';
    return *this;
}

// Removes one outer pair and nothing else: doubled quotes inside stay doubled, and a single quote
// mark alone is left as it is.
vstring& vstring::Unquote() {
    int length = Length();
    if (length >= 2 && text_[0] == '"' && text_[length - 1] == '"') {
        if (length == 2) {
            Clear();
        } else {
            std::memmove(text_, text_ + 1, length - 2);
            SetLength(length - 2);
        }
    }
    return *this;
}

namespace {

// With doubleInner each quote inside is written twice, so a"b becomes "a""b" and the length is 3 +
// 2 + 1 = 6.
vstring& QuoteWith(vstring& text, bool doubleInner) {
    int length = text.Length();
    const char* source = text.c_str();
    long long resultLength = length + 2;
    if (doubleInner)
        for (int i = 0; i < length; ++i)
            if (source[i] == '"') ++resultLength;
    if (!CheckTextLength(static_cast<size_t>(resultLength))) return text;
    char* scratch = ScratchFor(resultLength);
    if (!scratch) {
        SetError(kErrorOutOfMemory);
        return text;
    }
    char* out = scratch;
    *out++ = '"';
    for (int i = 0; i < length; ++i) {
        if (doubleInner && source[i] == '"') *out++ = '"';
        *out++ = source[i];
    }
    *out++ = '"';
    vstring result;
    result.AssignFromBytes(scratch, static_cast<int>(out - scratch));
    text.Swap(result);
    return text;
}

}  // namespace

vstring& vstring::Quote() { return QuoteWith(*this, true); }
vstring& vstring::QuotePlain() { return QuoteWith(*this, false); }

// --- search ------------------------------------------------------------------------

int vstring::FindChar(char c) const {
    const char* s = c_str();
    for (int i = 0, n = Length(); i < n; ++i)
        if (s[i] == c) return i + 1;
    return 0;
}

int vstring::FindLastChar(char c) const {
    const char* s = c_str();
    for (int i = Length() - 1; i >= 0; --i)
        if (s[i] == c) return i + 1;
    return 0;
}

int vstring::FindNth(const char* chars, int n) const {
    if (n <= 0 || !chars || !*chars) return 0;
    const char* s = c_str();
    const char* from = s;
    const char* found = nullptr;
    for (int k = 0; k < n; ++k) {
        found = std::strstr(from, chars);
        if (!found) return 0;
        // Moves on by one character, not by the length of the match, so overlapping matches count:
        // the second "aa" in "aaa" is at position 2.
        from = found + 1;
    }
    return static_cast<int>(found - s) + 1;
}

// Gives the position of the first apostrophe that isn't between double quotes.
int vstring::FindCommentStart() const {
    const char* s = c_str();
    bool quoted = false;
    for (int i = 0, n = Length(); i < n; ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (s[i] == '\'' && !quoted) return i + 1;
    }
    return 0;
}

bool vstring::HasWildcards() const {
    return FindChar('*') != 0 || FindChar('?') != 0;
}

bool vstring::HasOperatorChars() const {
    for (const char* p = c_str(); *p; ++p)
        if (std::strchr(" \t\n()*+,-/<=>^", *p)) return true;
    return false;
}

// Looks for a capital C that stands alone, with a blank, a control character or the end of the
// text on either side. "C AR" qualifies; "AC" and "C(1)" don't. The signed comparison lets bytes
// from 128 up act as separators too.
bool vstring::MentionsCoefficientC() const {
    const char* s = c_str();
    for (int i = 0, n = Length(); i < n; ++i) {
        if (s[i] != 'C') continue;
        bool before = i == 0 || static_cast<signed char>(s[i - 1]) < '!';
        // At the last character this reads the closing NUL, which counts as a separator.
        bool after = static_cast<signed char>(s[i + 1]) < '!';
        if (before && after) return true;
    }
    return false;
}

// --- numbers -----------------------------------------------------------------------

namespace {

// The whole number that the text begins with, as atoi reads it (blanks, a
// sign, digits; 0 without digits), held to the range instead of running
// past it.
long long LeadingInteger(const char* text, long long low, long long high) {
    const char* p = text;
    while (IsBlank(static_cast<unsigned char>(*p))) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    while (*p >= '0' && *p <= '9') ++p;
    // Only the sign and digits are passed on, so that text after the number, as in "12abc",
    // doesn't reach the reader.
    const std::string digits(start, static_cast<size_t>(p - start));
    long long value = 0;
    switch (ReadIntegerText(digits.c_str(), low, high, &value)) {
        case kIntegerRead: return value;
        // The sign decides which end of the range is returned: ToInt of "99999999999" gives the
        // largest int.
        case kIntegerOutOfRange: return *start == '-' ? low : high;
        default: return 0;
    }
}

}  // namespace

int vstring::ToInt() const {
    return static_cast<int>(LeadingInteger(c_str(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
long vstring::ToLong() const {
    return static_cast<long>(LeadingInteger(c_str(), std::numeric_limits<long>::min(), std::numeric_limits<long>::max()));
}

// Accepts a dollar sign, then a sign, with blanks around them, and commas between the digits: "$
// -1,234.50" is handed on as "-1234.50". The result is NA when no digit follows the prefix or the
// scratch buffer can't hold the text.
double vstring::ParseNumber() const {
    const char* p = c_str();
    auto skipBlanks = [&p] {
        while (IsBlank(static_cast<unsigned char>(*p))) ++p;
    };
    skipBlanks();
    if (*p == '$') ++p;
    skipBlanks();
    char sign = 0;
    if (*p == '+' || *p == '-') sign = *p++;
    skipBlanks();
    bool point = false;
    if (*p == '.') {
        point = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return NA;
    // Two more than the rest of the text, for the sign and the leading point that p has already
    // passed.
    char* scratch = ScratchFor(static_cast<long long>(std::strlen(p)) + 2);
    if (!scratch) return NA;
    char* out = scratch;
    if (sign) *out++ = sign;
    if (point) *out++ = '.';
    for (; *p; ++p) {
        if (*p == ',') {
            // After the decimal point a comma no longer separates thousands, so the number ends
            // there.
            if (point) break;
            continue;
        }
        if (*p == '.') point = true;
        *out++ = *p;
    }
    *out = 0;
    return ConvertDecimalText(scratch, nullptr);
}

// Leading blanks and a sign are allowed, but anything after the digits, even a blank, makes the
// answer false.
bool vstring::IsInteger() const {
    const char* p = c_str();
    while (IsBlank(static_cast<unsigned char>(*p))) ++p;
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    return *p == 0;
}

// --- clipboard ---------------------------------------------------------------------

int vstring::CopyToClipboard() const {
    if (ErrorPending()) return 0;
    return platform::SetClipboardText(c_str()) ? 1 : 0;
}

// --- object interface ----------------------------------------------------------------

int vstring::Write(diskBuffer* stream, void*) {
    if (ErrorPending()) return 0;
    int n = Length();
    // The byte count includes the NUL, except that an empty string is written with a count of 0.
    return stream->WriteRecord(kRecordString, c_str(), n ? n + 1 : 0);
}

const vstring& EmptyVString() {
    static const vstring empty;
    return empty;
}

// --- plain character strings -----------------------------------------------------------

int StringsEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0 ? 1 : 0; }

int StringLength(const char* a) { return static_cast<int>(std::strlen(a)); }

void MakeUpperInPlace(char* chars) {
    // Read as unsigned so that the test for bytes above 127 can succeed where plain char is
    // signed.
    for (auto* p = reinterpret_cast<unsigned char*>(chars); *p; ++p) {
        if (*p >= 'a' && *p <= 'z') *p = static_cast<unsigned char>(*p - 32);
        else if (*p > 127) *p = platform::CharUpperByte(*p);
    }
}

void MakeLowerInPlace(char* chars) {
    for (auto* p = reinterpret_cast<unsigned char*>(chars); *p; ++p) {
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<unsigned char>(*p + 32);
        else if (*p > 127) *p = platform::CharLowerByte(*p);
    }
}

void MakeLowerOutsideQuotesInPlace(char* chars) {
    bool quoted = false;
    for (auto* p = reinterpret_cast<unsigned char*>(chars); *p; ++p) {
        if (*p == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (*p >= 'A' && *p <= 'Z') *p = static_cast<unsigned char>(*p + 32);
        else if (*p > 127) *p = platform::CharLowerByte(*p);
    }
}

namespace {
// The characters between the two alphabets, codes 91 to 96, the underscore among them.
inline bool BetweenZAndA(int c) { return c > 'Z' && c < 'a'; }
inline int LowerAscii(int c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
}  // namespace

// Only the sign of the result matters. Bytes are compared as they are, unless one lies between the
// alphabets; the other is then lowered first, so such a character sorts before letters of either
// case. '_' against 'B' gives 95 - 98 = -3, where the plain codes would give 95 - 66. The
// comparison ends at a shared NUL or after n bytes.
int CompareObjectNamesN(const char* a, const char* b, int n) {
    for (int i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(a[i]);
        int cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) {
            if (BetweenZAndA(ca)) return ca - LowerAscii(cb);
            if (BetweenZAndA(cb)) return LowerAscii(ca) - cb;
            return ca - cb;
        }
        if (ca == 0) return 0;
    }
    return 0;
}

// Bytes compare as signed, so those from 128 up sort before ASCII. When one text begins with the
// other, the shorter comes first.
int CompareBytes(const char* a, int na, const char* b, int nb) {
    int n = na < nb ? na : nb;
    for (int i = 0; i < n; ++i) {
        signed char ca = static_cast<signed char>(a[i]);
        signed char cb = static_cast<signed char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (na == nb) return 0;
    return na < nb ? -1 : 1;
}

// Each byte is mixed in by h * 33 + byte, so order matters, and the last lines stir the sum once
// more. The arithmetic is unsigned and wraps at 32 bits by definition. Equal bytes with the same
// seed give the same value; with n = 0 it depends on the seed alone.
uint32_t HashBytes(const void* bytes, int n, uint32_t seed) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    uint32_t h = seed ^ 0xFE51983Bu;
    for (int i = 0; i < n; ++i) h = h * 33u + p[i];
    uint32_t x = h * 4256657u;
    return ((x % 1021u) + x) * 4256657u;
}
