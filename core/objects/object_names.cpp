// The name rule and the reserved words.
#include "core/objects/object_names.h"

#include <cstring>

#include "core/lists/object_list.h"
#include "core/objects/object_header.h"
#include "core/text/current_error.h"

namespace {

constexpr const char* kReservedWords[] = {
    "D",   "EXP", "LOG", "SIN", "COS", "CNORM", "PRN", "DLOG", "DNORM", "CON",   "COM1",
    "COM2", "LPT1", "LPT2", "NA", "NRND", "RND", "SQR", "ABS",  "LOGIT", "AR",   "MA",
    "SAR", "SMA", "GARCH", "THEN", "ELSE", "ENDIF", "AND", "OR", "NOT", "UNTITLED",
};

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int IsReservedName(const char* name) {
    // Every name a statement looks up passes here: the words are compared
    // only when the first byte agrees (the comparison is exact).
    if (!name) name = "";
    for (const char* word : kReservedWords) {
        if (name[0] == word[0] && CompareObjectNames(name, word) == 0) return 1;
    }
    return 0;
}

int CheckObjectName(const char* text, bool report) {
    if (!text) text = "";
    size_t length = std::strlen(text);
    bool valid = length >= 1 && length <= static_cast<size_t>(kMaxObjectNameLength) && !IsReservedName(text) &&
                 (IsUpperLetter(text[0]) || text[0] == '_');
    for (size_t index = 1; valid && index < length; ++index) {
        char c = text[index];
        valid = IsUpperLetter(c) || IsDigit(c) || c == '_' || c == '$';
    }
    if (valid) return 0;
    if (report) {
        bool blank = true;
        for (const char* p = text; *p; ++p) blank = blank && static_cast<unsigned char>(*p) <= ' ';
        SetErrorWithChars(kErrorIllegalName, blank ? "An empty string" : text, "");
    }
    return 1;
}

int IsUnusableSeriesName(const char* pathOrName) {
    if (!pathOrName) return 1;
    const char* name = std::strrchr(pathOrName, '\\');
    name = name ? name + 1 : pathOrName;
    if (CheckObjectName(name, false) != 0) return 1;
    return std::strcmp(name, "C") == 0 || std::strcmp(name, "RESID") == 0;
}
