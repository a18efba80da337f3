// The message texts of the error codes (the string-table entries 2000 +
// code); entry 2500 is "Internal Error", shared by 200 and 500 to 599.
#include <cstddef>

#include "core/text/current_error.h"

namespace {

struct ErrorEntry {
    int code;
    const char* text;
};

// The rows of the table, in its order (sorted by code for the binary search
// below).
constexpr ErrorEntry kErrorEntries[] = {
#define ERROR_CODE(number, name, text) {number, text},
#include "core/text/error_codes.def"
#undef ERROR_CODE
};

constexpr bool RowsAreSortedAndUnique() {
    for (size_t i = 1; i < sizeof kErrorEntries / sizeof kErrorEntries[0]; ++i)
        if (kErrorEntries[i - 1].code >= kErrorEntries[i].code) return false;
    return true;
}
static_assert(RowsAreSortedAndUnique(), "error_codes.def: rows must be sorted by number, each number once");

}  // namespace

const char* ErrorEntryText(int code) {
    if (code == kErrorNotProvided || (code >= 500 && code <= 599)) code = kErrorInternal;
    size_t low = 0, high = sizeof kErrorEntries / sizeof kErrorEntries[0];
    while (low < high) {
        size_t middle = (low + high) / 2;
        if (kErrorEntries[middle].code < code) low = middle + 1;
        else high = middle;
    }
    if (low < sizeof kErrorEntries / sizeof kErrorEntries[0] && kErrorEntries[low].code == code)
        return kErrorEntries[low].text;
    return "";
}
