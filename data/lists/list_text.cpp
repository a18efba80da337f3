// The splitting of list arguments, shared by the item parser and @EXPAND.
#include "data/lists/list_text.h"

#include <cctype>

#include "core/text/text_case.h"

// Commas outside quotes and nested brackets split the text.
std::vector<std::string> SplitListArguments(const std::string& inner) {
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (char c : inner) {
        if (c == '"') quoted = !quoted;
        if (!quoted) {
            if (c == '(' || c == '[' || c == '{') ++depth;
            if (c == ')' || c == ']' || c == '}') --depth;
            if (c == ',' && depth == 0) {
                parts.push_back(TrimmedBlanks(current, kLineBlanks));
                current.clear();
                continue;
            }
        }
        current += c;
    }
    parts.push_back(TrimmedBlanks(current, kLineBlanks));
    return parts;
}
