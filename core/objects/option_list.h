// The option list of a command as views and procedures receive it: at most
// 20 words, each a keyword or a key with "=" and a value.
#pragma once

#include "core/text/vstring.h"

struct OptionList {
    static constexpr int kMaxOptions = 20;
    vstring items[kMaxOptions];
    int count = 0;

    // Appends an option; nothing past the twentieth.
    void Add(const char* option) {
        if (count < kMaxOptions) items[count++].AssignFromChars(option);
    }
    // Whether an option's name (left of "=") equals the name, without regard
    // to case.
    bool Has(const char* name) const;
};
