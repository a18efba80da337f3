// Small helpers over list text shared by the item parser and @EXPAND.
#include "data/lists/list_text.h"

#include <cctype>

std::string TrimListText(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::string UpperListText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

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
                parts.push_back(TrimListText(current));
                current.clear();
                continue;
            }
        }
        current += c;
    }
    parts.push_back(TrimListText(current));
    return parts;
}
