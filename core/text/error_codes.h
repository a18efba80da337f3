// The enum of error codes, expanded from the rows of error_codes.def; the
// values are plain ints for SetError and ErrorCode().
#pragma once

enum ErrorNumber : int {
#define ERROR_CODE(number, name, text) name = number,
#include "core/text/error_codes.def"
#undef ERROR_CODE
};
