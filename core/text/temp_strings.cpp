// The per-thread ring of temporaries and scratch buffer, and the operations
// that return temporaries: slices, trimmed copies, concatenation, repetition
// and the formatting of integers and time stamps.
#include "core/text/temp_strings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/numbers/na.h"
#include "core/settings/text_settings.h"

namespace {

// Text-returning functions here take the next entry of a per-thread ring of strings, fill it and
// return a reference to it, so nothing is freed by the caller and an entry is overwritten once the
// ring comes round. The source of an operation can itself be the entry just taken, which is why
// several functions compare addresses or rely on the assignment calls coping with their own block.
// A separate per-thread scratch buffer, grown on request, serves code that assembles a result
// before assigning it. The number readers at the end work the other way and eat digits from the
// front of a text.
constexpr int kRingSize = 96;

struct ThreadTextAreas {
    std::unique_ptr<vstring[]> ring;
    // Advanced before use, so a thread's first temporary is entry 1 and entry 0 comes round after
    // entry 95.
    int ringIndex = 0;
    char* scratch = nullptr;
    // The size counts as 65520 even before the buffer exists, so ScratchBufferSize can answer
    // without allocating.
    int scratchSize = kScratchInitialSize;
    ~ThreadTextAreas() { std::free(scratch); }
};

// Each thread's areas, made on the thread's first use (a function-local
// object, so that loading the library runs no constructor).
ThreadTextAreas& Areas() {
    thread_local ThreadTextAreas areas;
    return areas;
}

inline bool IsTrimByte(unsigned char c) { return c <= 32; }

// A time value as local broken-down time; 0 means now.
bool LocalTime(time_t t, std::tm* out) {
    // t is a by-value copy, so replacing 0 with the current time leaves the caller's value alone.
    if (t == 0) t = std::time(nullptr);
    return localtime_r(&t, out) != nullptr;
}

// limit is the strftime buffer size and includes the NUL. When the text doesn't fit, or the time
// has no local form, n stays 0 and the result comes out empty, so the uninitialised buffer isn't
// read.
vstring& FormatTime(time_t t, const char* format, size_t limit) {
    vstring& result = NextTempString();
    std::tm broken{};
    char buffer[64];
    size_t n = 0;
    if (LocalTime(t, &broken)) n = std::strftime(buffer, limit < sizeof buffer ? limit : sizeof buffer, format, &broken);
    result.AssignFromBytes(buffer, static_cast<int>(n));
    return result;
}

}  // namespace

vstring& NextTempString() {
    ThreadTextAreas& areas = Areas();
    if (!areas.ring) areas.ring = std::make_unique<vstring[]>(kRingSize);
    areas.ringIndex = (areas.ringIndex + 1) % kRingSize;
    return areas.ring[areas.ringIndex];
}

char* GetThreadTextBuffer() {
    ThreadTextAreas& areas = Areas();
    // The buffer is zero-filled. A failed allocation returns null and is tried again on the next
    // call.
    if (!areas.scratch) areas.scratch = static_cast<char*>(std::calloc(areas.scratchSize + 8, 1));
    return areas.scratch;
}

int ScratchBufferSize() { return Areas().scratchSize; }

// Growth moves the buffer, so a pointer from GetThreadTextBuffer must be fetched again after this
// call. With needed 70000 and margin 8192 a buffer of initial size becomes 78192 bytes.
int EnsureScratchBuffer(long long needed, long long margin) {
    ThreadTextAreas& areas = Areas();
    if (needed < areas.scratchSize) {
        GetThreadTextBuffer();
        return areas.scratch ? 1 : 0;
    }
    // A margin of 0 asks only whether the present size is enough.
    if (margin == 0) return 0;
    long long newSize = needed + margin;
    if (newSize > kScratchMaximumSize - 1) newSize = kScratchMaximumSize;
    // After the cap, newSize can be below needed; the old buffer is then kept.
    if (newSize < needed) return 0;
    auto* grown = static_cast<char*>(std::calloc(newSize + 8, 1));
    if (!grown) return 0;
    // The old size fits into the new block because needed was at least scratchSize to get here.
    if (areas.scratch) std::memcpy(grown, areas.scratch, areas.scratchSize);
    std::free(areas.scratch);
    areas.scratch = grown;
    areas.scratchSize = static_cast<int>(newSize);
    // At needed = 786432 the buffer does grow to the maximum, but the answer is 0, since the
    // promise is for more than needed bytes.
    return needed < newSize ? 1 : 0;
}


// --- slices and copies ---------------------------------------------------------------

vstring& vstring::Left(int n) const {
    vstring& result = NextTempString();
    // Only the upper end is clamped here; a zero or negative n is turned into an empty text by
    // AssignSubstring.
    if (n > Length()) n = Length();
    result.AssignSubstring(*this, 0, n);
    return result;
}

vstring& vstring::Right(int n) const {
    vstring& result = NextTempString();
    int length = Length();
    if (n >= length) result.Assign(*this);
    else result.AssignSubstring(*this, length - n, n);
    return result;
}

// pos counts from 1, and anything below 1 reads as 1. For "abcdef", Mid(3, 10) cuts n to 6 - 3 + 1
// = 4 and copies from offset 2, giving "cdef".
vstring& vstring::Mid(int pos, int n) const {
    vstring& result = NextTempString();
    int length = Length();
    if (pos <= 0) pos = 1;
    if (pos > length) {
        result.Clear();
        return result;
    }
    if (n > length - pos + 1) n = length - pos + 1;
    result.AssignSubstring(*this, pos - 1, n);
    return result;
}

vstring& vstring::Trimmed() const {
    vstring& result = NextTempString();
    int length = Length();
    const char* s = c_str();
    // With neither end to trim, the text is copied whole and the scans are skipped.
    if (length == 0 || (!IsTrimByte(s[0]) && !IsTrimByte(s[length - 1]))) {
        result.Assign(*this);
        return result;
    }
    // The end is scanned first; a text of nothing but trim bytes brings end to 0, the start scan
    // then stops at once, and the result is empty.
    int end = length;
    while (end > 0 && IsTrimByte(s[end - 1])) --end;
    int start = 0;
    while (start < end && IsTrimByte(s[start])) ++start;
    result.AssignSubstring(*this, start, end - start);
    return result;
}

vstring& vstring::TrimmedLeft() const {
    vstring& result = NextTempString();
    int length = Length();
    const char* s = c_str();
    int start = 0;
    while (start < length && IsTrimByte(s[start])) ++start;
    result.AssignSubstring(*this, start, length - start);
    return result;
}

vstring& vstring::TrimmedRight() const {
    vstring& result = NextTempString();
    const char* s = c_str();
    int end = Length();
    while (end > 0 && IsTrimByte(s[end - 1])) --end;
    result.AssignSubstring(*this, 0, end);
    return result;
}

vstring& vstring::RightOfEquals() const {
    vstring& result = NextTempString();
    int equals = FindChar('=');
    if (equals == 0) {
        result.Clear();
        return result;
    }
    // FindChar counts from 1, so its answer is also the offset just after the sign. In "a = b=c"
    // it is 3, the copy starts at " b=c", and trimming leaves "b=c": only the first sign divides.
    int n = Length() - equals;
    if (n > ScratchBufferSize()) n = ScratchBufferSize();
    result.AssignSubstring(*this, equals, n);
    result.Trim();
    // Trim keeps the block of a text it has emptied; Clear gives it back.
    if (result.Length() == 0) result.Clear();
    return result;
}

vstring& vstring::LeftOfEquals() const {
    vstring& result = NextTempString();
    int equals = FindChar('=');
    if (equals == 0) {
        result.Clear();
        return result;
    }
    result.AssignSubstring(*this, 0, equals - 1);
    result.Trim();
    if (result.Length() == 0) result.Clear();
    return result;
}

vstring& vstring::EscapeAmpersands() const {
    vstring& result = NextTempString();
    result.Assign(*this);
    // Replace doesn't rescan what it has inserted, so "A&B" becomes "A&&B" and stops there.
    result.Replace("&", "&&", false);
    return result;
}

// --- concatenation -----------------------------------------------------------------

vstring& vstring::Concat(const vstring& other) const {
    vstring& result = NextTempString();
    // The ring may hand out the very entry that other refers to. Assigning *this first would
    // destroy it, so its text is saved in a copy.
    if (&result == &other) {
        vstring copy(other);
        result.Assign(*this);
        result.Append(copy);
        return result;
    }
    // When the entry taken is *this, it already holds the left part and only the append remains.
    if (&result != this) result.Assign(*this);
    result.Append(other);
    return result;
}

vstring& vstring::ConcatChars(const char* chars) const {
    vstring& result = NextTempString();
    if (&result != this) result.Assign(*this);
    result.AppendChars(chars);
    return result;
}

vstring& vstring::ConcatChar(char c) const {
    vstring& result = NextTempString();
    if (&result != this) result.Assign(*this);
    result.AppendChar(c);
    return result;
}

vstring& ConcatCharsString(const char* chars, const vstring& other) {
    vstring& result = NextTempString();
    // As in Concat, other is saved before the assignment overwrites it. A null chars gives just
    // the text of other.
    if (&result == &other) {
        vstring copy(other);
        result.AssignFromChars(chars);
        result.Append(copy);
        return result;
    }
    result.AssignFromChars(chars);
    result.Append(other);
    return result;
}

// --- repetition --------------------------------------------------------------------

vstring& RepeatChar(char c, int n) {
    vstring& result = NextTempString();
    if (n <= 0 || c == 0) {
        result.Clear();
        return result;
    }
    char* chars = result.Allocate(n);
    // On a failed allocation chars points at a tiny shared stand-by buffer, not at n bytes, so the
    // fill depends on the string really owning a block.
    if (result.TextPointer()) {
        std::memset(chars, c, n);
        // Allocate has set the length but put a NUL only at the first character, so the closing
        // one is written here.
        chars[n] = 0;
    }
    return result;
}

vstring& Blanks(int n) { return RepeatChar(' ', n); }

// --- formatting --------------------------------------------------------------------

vstring& IntToString(long long n) {
    // The longest value, -9223372036854775808, takes 20 characters and the NUL.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", n);
    vstring& result = NextTempString();
    result.AssignFromChars(buffer);
    return result;
}

vstring& FormatZeroPadded(long long n, int width) {
    char buffer[64];
    // Negative numbers are written without padding. Otherwise width is a minimum: 7 in width 3
    // gives "007", while 12345 in width 3 stays whole. The cap of 40 keeps the field inside the
    // buffer.
    if (n < 0 || width <= 0) std::snprintf(buffer, sizeof buffer, "%lld", n);
    else std::snprintf(buffer, sizeof buffer, "%0*lld", width > 40 ? 40 : width, n);
    vstring& result = NextTempString();
    result.AssignFromChars(buffer);
    return result;
}

// cFormat must contain a single conversion, one that takes a double.
vstring& FormatValuePrintf(double x, const char* cFormat) {
    vstring& result = NextTempString();
    if (IsMissing(x)) {
        result.AssignFromChars("NA");
        return result;
    }
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, cFormat, x);
    if (n < 0) n = 0;
    // snprintf reports the length it wanted, not what it stored, so a longer result is cut to the
    // 511 characters present.
    if (n >= static_cast<int>(sizeof buffer)) n = sizeof buffer - 1;
    result.AssignFromBytes(buffer, n);
    return result;
}

vstring& FormatPointer(const void* p) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", p);
    vstring& result = NextTempString();
    result.AssignFromChars(buffer);
    return result;
}

// The limit of 9 is exactly eight characters, as in 31/12/98, plus the NUL.
vstring& FormatDateStamp(time_t t) { return FormatTime(t, EuropeanDates() ? "%d/%m/%y" : "%m/%d/%y", 9); }

vstring& FormatTimeStamp(time_t t) { return FormatTime(t, "%H:%M", 9); }

vstring& FormatTimeStampSeconds(time_t t) { return FormatTime(t, "%H:%M:%S", 9); }

vstring& FormatDateTimeHeader(time_t t) {
    return FormatTime(t, EuropeanDates() ? "Date: %d/%m/%y   Time: %H:%M" : "Date: %m/%d/%y   Time: %H:%M", 32);
}

vstring& FormatLastUpdatedStamp(time_t t) {
    vstring& result = NextTempString();
    std::tm broken{};
    char buffer[64];
    size_t n = 0;
    // Here 0 doesn't mean now, unlike in the other stamps: a time of 0 or less is reported as
    // unknown.
    if (t > 0 && localtime_r(&t, &broken)) n = std::strftime(buffer, 50, "Last updated: %m/%d/%y - %H:%M", &broken);
    if (n == 0) result.AssignFromChars("Last updated: unknown");
    else result.AssignFromBytes(buffer, static_cast<int>(n));
    return result;
}

// --- reading numbers back ------------------------------------------------------------

long long TakeLeadingNumber(vstring& text) {
    if (text.IsEmpty()) return 0;
    const char* s = text.c_str();
    int i = 0;
    while (s[i] && (s[i] < '0' || s[i] > '9')) ++i;
    if (!s[i]) {
        text.Clear();
        return 0;
    }
    long long value = 0;
    while (s[i] >= '0' && s[i] <= '9') value = value * 10 + (s[i++] - '0');
    // s points into the block of text, so the remainder is built in a string of its own and then
    // swapped in.
    vstring rest;
    rest.AssignFromChars(s + i);
    text.Swap(rest);
    return value;
}

// The five calls must stay in this order, since each one consumes its number. "03/15/1998 14:30"
// gives tm_mon 2, tm_mday 15, tm_year 98, then 14 and 30. Words and dashes between numbers are
// skipped, so the output of FormatLastUpdatedStamp reads back too. An absent hour or minute counts
// as 0.
time_t ParseDateTimeStamp(const vstring& text) {
    vstring copy(text);
    long long month = TakeLeadingNumber(copy);
    long long day = TakeLeadingNumber(copy);
    long long year = TakeLeadingNumber(copy);
    long long hour = TakeLeadingNumber(copy);
    long long minute = TakeLeadingNumber(copy);
    std::tm broken{};
    broken.tm_mon = static_cast<int>(month - 1);
    broken.tm_mday = static_cast<int>(day);
    broken.tm_year = static_cast<int>(year > 1900 ? year - 1900 : year);
    broken.tm_hour = static_cast<int>(hour);
    broken.tm_min = static_cast<int>(minute);
    broken.tm_sec = 1;
    // A negative value leaves it to mktime to find out whether daylight saving time applied.
    broken.tm_isdst = -1;
    return std::mktime(&broken);
}
