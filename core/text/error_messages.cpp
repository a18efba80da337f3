// The message texts of the error codes (the string-table entries 2000 +
// code); entry 2500 is "Internal Error", shared by 200 and 500 to 599.
#include <cstddef>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"

namespace {

struct ErrorEntry {
    int code;
    const char* text;
};

// The rows of the table, in its order (sorted by code for the binary search
// below). This is the one file that reads the texts.
constexpr ErrorEntry kErrorEntries[] = {
#define ERROR_CODE(number, name, text) {number, text},
#include "core/text/error_codes.def"
#undef ERROR_CODE
};

template <size_t N>
constexpr bool RowsAreSortedAndUnique(const ErrorEntry (&entries)[N]) {
    for (size_t i = 1; i < N; ++i)
        if (entries[i - 1].code >= entries[i].code) return false;
    return true;
}
static_assert(RowsAreSortedAndUnique(kErrorEntries), "error_codes.def: rows must be sorted by number, each number once");

template <size_t N>
const char* FindEntryText(const ErrorEntry (&entries)[N], int code) {
    size_t low = 0, high = N;
    while (low < high) {
        size_t middle = (low + high) / 2;
        if (entries[middle].code < code) low = middle + 1;
        else high = middle;
    }
    if (low < N && entries[low].code == code) return entries[low].text;
    return nullptr;
}

}  // namespace

const char* ErrorEntryText(int code) {
    if (code == kErrorNotProvided || (code >= 500 && code <= 599)) code = kErrorInternal;
    const char* text = FindEntryText(kErrorEntries, code);
    return text ? text : "";
}
