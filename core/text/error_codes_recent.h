// The enum of the error codes of error_codes_recent.def, for the files that
// raise them; the values are plain ints for SetError, like ErrorNumber's.
#pragma once

enum RecentErrorNumber : int {
    kRecentErrorNone = 0,
#define ERROR_CODE(number, name, text) name = number,
#include "core/text/error_codes_recent.def"
#undef ERROR_CODE
};
