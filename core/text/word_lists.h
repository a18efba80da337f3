// Field lists and sorted word lists: a text split in place into fields by a
// one-character delimiter, sorted, made unique, merged and joined; the list
// functions of the command language work on them.
#pragma once

#include <cstddef>

class vstring;
template <typename T>
class Array;

// A field is a pointer into its text and ends at the next delimiter or the
// end of the text; fields are neither copied nor terminated.

// Byte-wise (unsigned) comparison of two fields, the delimiter counting as
// their end: -1, 0 or 1.
int CompareDelimitedField(const char* a, const char* b, char delimiter);
// Runs of the delimiter count as one and leading delimiters are skipped.
// With no field array (capacity 0) the answer is the number of fields;
// otherwise at most capacity pointers are stored and their number returned.
int SplitDelimited(const char** fields, int capacity, const char* text, char delimiter);
// Sorts the field pointers; only blank, tab and comma are delimiters here
// (any other delimiter leaves the fields as they are).
void SortDelimited(const char** fields, int n, char delimiter);
// On a sorted list keeps one field of each run of equal fields; with
// repeatsOnly, one field of each run of two or more. The new count.
int UniqueDelimited(const char** fields, int n, bool repeatsOnly, char delimiter);
// The sorted union of two sorted lists of distinct fields (an equal pair is
// written once); entries beyond the capacity are counted, not written.
int MergeDelimited(const char** destination, int capacity, const char** a, int na, const char** b, int nb,
                   char delimiter);
// Writes the fields separated by the delimiter within size bytes and without
// a NUL, and returns the full length (with size 0 only the length needed).
int JoinDelimited(char* buffer, int size, const char** fields, int n, char delimiter);
// Joins into the scratch buffer (grown as needed) and assigns to out; a join
// too long for the scratch buffer sets error 4 and leaves out empty.
void JoinToVString(vstring& out, const char** fields, int n, char delimiter);
// Splits the text into the array, sized first to the exact field count for
// texts of 100 or more characters, else to half the length plus one. The
// number of fields; the fields point into the text, which must outlive them.
int SplitIntoArray(Array<const char*>& array, const vstring& text, char delimiter);
// Splits both texts, sorts them, removes duplicates from each, merges them
// and joins the union with the delimiter (a temporary).
vstring& MergeWordLists(const vstring& a, const vstring& b, char delimiter);

// The words of a text split at blanks, with the steps applied once each.
struct WordList {
    static constexpr int kJoined = 1;
    static constexpr int kSorted = 2;
    static constexpr int kUnique = 4;

    // Splits the text (which must outlive the list) at blanks, then applies
    // the flags.
    WordList(const char* text, int flags);
    ~WordList() { Free(); }
    WordList(const WordList&) = delete;
    WordList& operator=(const WordList&) = delete;

    // Sorts (bit 1) and removes duplicates (bit 2) when asked and not done,
    // in that order; builds the joined text for bit 0.
    void Apply(int flags);
    void Sort();
    void MakeUnique(bool repeatsOnly);
    void Join();
    // The joined text, or the fields joined by blanks on the spot (a
    // temporary).
    vstring& Text();
    void Free();

    const char** fields = nullptr;  // C heap
    int capacity = 0;
    int count = 0;
    int flags = 0;
    char* joined = nullptr;  // C heap, valid while bit 0 is set
    size_t joinedSize = 0;
};
