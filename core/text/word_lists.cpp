// Splitting, sorting, merging and joining of field lists and word lists.
#include "core/text/word_lists.h"

#include <cstdlib>
#include <cstring>

#include "core/lists/array.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/vstring.h"

namespace {

// Word and field lists are handled as arrays of pointers into the source text: splitting copies no
// characters, and a field ends at the delimiter or NUL. The source must therefore stay alive and
// unchanged while the pointers are used. Splitting comes first, then sorting, since removing
// duplicates looks only at neighbours and merging expects ordered input; joining finally copies
// the characters out. The splitting and joining routines can also run without a destination, just
// to measure, and callers use that to size their memory before the real pass.
bool IsSortDelimiter(char delimiter) { return delimiter == ' ' || delimiter == '\t' || delimiter == ','; }

int FieldLength(const char* field, char delimiter) {
    int n = 0;
    while (field[n] && field[n] != delimiter) ++n;
    return n;
}

// qsort passes no context; the delimiter of the sort in progress.
thread_local char sortDelimiter = ' ';

// qsort hands over the addresses of array elements, so each argument is a pointer to a field
// pointer.
int CompareForSort(const void* a, const void* b) {
    return CompareDelimitedField(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b),
                                 sortDelimiter);
}

}  // namespace

// The delimiter counts as 0, like the NUL, so "ab,x" and "ab" are equal with a comma, and a
// shorter field sorts before a longer one it begins. Bytes compare unsigned, placing those above
// 127 last.
int CompareDelimitedField(const char* a, const char* b, char delimiter) {
    for (;;) {
        unsigned char ca = (*a == delimiter) ? 0 : static_cast<unsigned char>(*a);
        unsigned char cb = (*b == delimiter) ? 0 : static_cast<unsigned char>(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
        ++a;
        ++b;
    }
}

// Runs of delimiters produce no empty fields: ",a,,b" gives 2. With capacity 0 nothing is stored
// and the full count is returned; with a positive capacity the scan stops once the table is full.
int SplitDelimited(const char** fields, int capacity, const char* text, char delimiter) {
    if (!text) return 0;
    int count = 0;
    const char* p = text;
    for (;;) {
        while (*p == delimiter) ++p;
        if (*p == '\0') return count;
        if (capacity > 0) {
            if (count >= capacity) return count;
            fields[count] = p;
        }
        ++count;
        while (*p && *p != delimiter) ++p;
    }
}

void SortDelimited(const char** fields, int n, char delimiter) {
    // With a delimiter other than blank, tab or comma the fields keep their order.
    if (!IsSortDelimiter(delimiter) || n < 2) return;
    sortDelimiter = delimiter;
    std::qsort(fields, n, sizeof *fields, CompareForSort);
}

// Compacts in place, which works because kept never passes start. Each run of equal neighbours
// leaves its first pointer: a a b c c becomes a b c, or a c when only repeats are wanted.
int UniqueDelimited(const char** fields, int n, bool repeatsOnly, char delimiter) {
    int kept = 0;
    for (int start = 0; start < n;) {
        int end = start + 1;
        while (end < n && CompareDelimitedField(fields[start], fields[end], delimiter) == 0) ++end;
        if (!repeatsOnly || end - start >= 2) fields[kept++] = fields[start];
        start = end;
    }
    return kept;
}

// Returns the number of fields the merge yields, even beyond capacity; the surplus is counted but
// not stored.
int MergeDelimited(const char** destination, int capacity, const char** a, int na, const char** b, int nb,
                   char delimiter) {
    int count = 0, i = 0, j = 0;
    auto put = [&](const char* field) {
        if (count < capacity) destination[count] = field;
        ++count;
    };
    while (i < na || j < nb) {
        if (j >= nb) {
            put(a[i++]);
        } else if (i >= na) {
            put(b[j++]);
        } else {
            int order = CompareDelimitedField(a[i], b[j], delimiter);
            if (order < 0) {
                put(a[i++]);
            } else if (order > 0) {
                put(b[j++]);
            } else {
                // An equal pair is emitted once, from a. Repeats within one list are not removed
                // here.
                put(a[i++]);
                ++j;
            }
        }
    }
    return count;
}

// Writes no NUL and returns the full length even when size cuts the output short. Fields "ab" and
// "c" need 2 + 1 + 1 = 4.
int JoinDelimited(char* buffer, int size, const char** fields, int n, char delimiter) {
    int length = 0;
    auto put = [&](char c) {
        if (length < size) buffer[length] = c;
        ++length;
    };
    for (int index = 0; index < n; ++index) {
        if (index > 0) put(delimiter);
        int fieldLength = FieldLength(fields[index], delimiter);
        for (int k = 0; k < fieldLength; ++k) put(fields[index][k]);
    }
    return length;
}

// The fields must not point into the scratch buffer, because the join overwrites it.
void JoinToVString(vstring& out, const char** fields, int n, char delimiter) {
    int needed = JoinDelimited(nullptr, 0, fields, n, delimiter);
    if (needed >= ScratchBufferSize() && !EnsureScratchBuffer(needed, 1000)) {
        SetError(kErrorOutOfMemory);
        out.Clear();
        return;
    }
    char* scratch = GetThreadTextBuffer();
    JoinDelimited(scratch, ScratchBufferSize(), fields, n, delimiter);
    out.AssignFromBytes(scratch, needed);
}

int SplitIntoArray(Array<const char*>& array, const vstring& text, char delimiter) {
    int length = text.Length();
    // Short texts take an upper bound instead of a counting pass: "a b c" has 5 characters and 5 /
    // 2 + 1 = 3 fields, the densest case.
    int size = length >= 100 ? SplitDelimited(nullptr, 0, text.c_str(), delimiter) : length / 2 + 1;
    if (size < 1) size = 1;
    if (!array.Allocate(size)) return 0;
    return SplitDelimited(array.Data(), size, text.c_str(), delimiter);
}

vstring& MergeWordLists(const vstring& a, const vstring& b, char delimiter) {
    vstring& result = NextTempString();
    result.Clear();
    // The temporaries of the ring may be reused while we work; hold copies.
    vstring textA(a), textB(b);
    int na = SplitDelimited(nullptr, 0, textA.c_str(), delimiter);
    int nb = SplitDelimited(nullptr, 0, textB.c_str(), delimiter);
    // One block holds three tables: a's fields, b's fields and the merged list. With 2 and 3
    // fields, b starts at index 2 and merged at 5. The extra entry keeps the size above zero when
    // both texts are empty.
    const char** fields = static_cast<const char**>(std::malloc(sizeof(const char*) * (2 * (na + nb) + 1)));
    if (!fields) {
        SetError(kErrorOutOfMemory);
        return result;
    }
    const char** fieldsA = fields;
    const char** fieldsB = fields + na;
    const char** merged = fields + na + nb;
    SplitDelimited(fieldsA, na, textA.c_str(), delimiter);
    SplitDelimited(fieldsB, nb, textB.c_str(), delimiter);
    SortDelimited(fieldsA, na, delimiter);
    SortDelimited(fieldsB, nb, delimiter);
    // The counts may shrink from here on, but the table positions were fixed from the original
    // counts.
    na = UniqueDelimited(fieldsA, na, false, delimiter);
    nb = UniqueDelimited(fieldsB, nb, false, delimiter);
    int n = MergeDelimited(merged, na + nb, fieldsA, na, fieldsB, nb, delimiter);
    vstring joined;
    JoinToVString(joined, merged, n, delimiter);
    std::free(fields);
    result.Assign(joined);
    return result;
}

// --- WordList ---------------------------------------------------------------------

WordList::WordList(const char* text, int wanted) {
    int n = SplitDelimited(nullptr, 0, text, ' ');
    capacity = n > 0 ? n : 1;
    fields = static_cast<const char**>(std::malloc(sizeof(const char*) * capacity));
    if (!fields) {
        SetError(kErrorOutOfMemory);
        capacity = 0;
        return;
    }
    count = SplitDelimited(fields, capacity, text, ' ');
    Apply(wanted);
}

// Sorting precedes duplicate removal so that equal words are neighbours, and joining comes last
// because both other steps clear kJoined.
void WordList::Apply(int wanted) {
    if ((wanted & kSorted) && !(flags & kSorted)) Sort();
    if ((wanted & kUnique) && !(flags & kUnique)) MakeUnique(false);
    if ((wanted & kJoined) && !(flags & kJoined)) Join();
}

void WordList::Sort() {
    SortDelimited(fields, count, ' ');
    flags |= kSorted;
    flags &= ~kJoined;
}

void WordList::MakeUnique(bool repeatsOnly) {
    count = UniqueDelimited(fields, count, repeatsOnly, ' ');
    flags |= kUnique;
    flags &= ~kJoined;
}

void WordList::Join() {
    int needed = JoinDelimited(nullptr, 0, fields, count, ' ');
    // If realloc fails, the earlier block stays owned by joined and kJoined remains unset.
    char* text = static_cast<char*>(std::realloc(joined, needed + 1));
    if (!text) {
        SetError(kErrorOutOfMemory);
        return;
    }
    joined = text;
    joinedSize = needed + 1;
    JoinDelimited(joined, needed, fields, count, ' ');
    joined[needed] = '\0';
    flags |= kJoined;
}

// Without a current joined text, the words are joined afresh for this call and neither joined nor
// the flags change.
vstring& WordList::Text() {
    if (flags & kJoined) {
        vstring& text = NextTempString();
        text.AssignFromChars(joined);
        return text;
    }
    vstring& text = NextTempString();
    vstring built;
    JoinToVString(built, fields, count, ' ');
    text.Assign(built);
    return text;
}

// Pointers and counts are reset, so a repeated call does no harm. The source text is not released
// here.
void WordList::Free() {
    std::free(fields);
    fields = nullptr;
    std::free(joined);
    joined = nullptr;
    capacity = count = 0;
    joinedSize = 0;
    flags = 0;
}
