// StringList, a handle on a list of texts: a ptrArray of heap vstrings that
// the StringList operations make and delete.
#pragma once

#include "core/lists/ptr_list.h"

class vstring;

// The handle is null until made and after Delete. It does not free its
// strings by itself: the owner calls Delete (labels, category keys and the
// like do so in their destructors).
class StringList {
public:
    StringList() = default;

    // A new empty list of capacity 10; with an error pending the handle
    // stays null.
    void Make();
    // A new list of capacity max(n, 10) holding n empty strings (fewer when
    // an error arises); with an error pending the handle stays null.
    void MakeSized(int n);
    bool IsNull() const { return list_ == nullptr; }

    int Count() const;
    // The text at i; the caller keeps i in range.
    vstring& Get(int i) const;
    // Appends a copy of the text and returns its index; -1 with an error
    // pending or when the copy cannot be made. Makes the list when null.
    int Add(const char* text);
    // Deletes the string at i and closes the gap, while no error is pending
    // and i is in range; otherwise nothing.
    void RemoveAt(int i);
    // Appends empty strings up to n, or deletes the strings from n on.
    void Resize(int n);
    // Deletes every string and empties the list.
    void DeleteStrings();
    // DeleteStrings, then the list itself; the handle becomes null.
    void Delete();
    // Replaces the strings by copies of the other list's.
    void CopyFrom(const StringList& other);

    // Adds the trimmed, nonempty lines of a text file. Nothing while an
    // error is pending. A file that does not exist (error 9 with the path)
    // or cannot be opened (error 46) leaves the error pending only when
    // keepOpenError is set. A failure while reading leaves its error (47,
    // with the path as detail) pending, takes back the lines this call added
    // and answers 0, so a partial list is never mistaken for the file's
    // contents. 1 when the whole file was read.
    int LoadFromFile(const char* path, bool keepOpenError);

private:
    ptrArray* list_ = nullptr;
};
