// Whole numbers typed into commands, with the command's error.
#include "core/text/command_integers.h"

#include <limits>

#include "core/numbers/number_parse.h"
#include "core/text/current_error.h"

bool ReadCommandInteger(const char* text, long long low, long long high, long long* value) {
    if (ReadIntegerText(text, low, high, value) == kIntegerRead) return true;
    SetErrorWithChars(kErrorIllegalNumber, "", text ? text : "");
    return false;
}

bool ReadCommandInteger(const char* text, int* value) {
    long long read = 0;
    if (!ReadCommandInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), &read))
        return false;
    *value = static_cast<int>(read);
    return true;
}
