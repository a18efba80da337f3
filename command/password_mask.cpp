// Masking database passwords in repeated command lines.
#include "command/password_mask.h"

#include <cctype>

#include "core/text/text_case.h"

namespace {

// Returns a copy of a command line in which password values are replaced by a fixed mask. The
// upper-cased first word decides whether the line is looked at; other lines come back unchanged.
// Options in parentheses are copied one by one with secret values swapped, and the text after them
// is appended, with one more replacement for DBPASSWORD.
constexpr const char* kMask = "*****";

bool TakesDatabaseOptions(const std::string& keyword) {
    static const char* const kKeywords[] = {"STORE", "FETCH", "COPY", "UPDATE", "OPEN", "LOAD", "WFOPEN", "WFLOAD"};
    // rfind with position 0 can match only at the start, so this is a prefix test: any word
    // beginning with DB counts.
    if (keyword.rfind("DB", 0) == 0 || keyword == "CBOC") return true;
    for (const char* known : kKeywords)
        if (keyword == known) return true;
    return false;
}

}  // namespace

std::string MaskPasswordsInLine(const std::string& line) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return line;
    size_t end = start;
    while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) ++end;
    const std::string keyword = UpperAscii(line.substr(start, end - start));
    if (!TakesDatabaseOptions(keyword)) return line;
    // Copied from the line itself, so leading blanks and the typed case survive; the upper-case
    // form serves only for comparing.
    std::string out = line.substr(0, end);
    size_t position = end;
    // The option list right after the keyword: each P= or PASSWORD= value
    // up to the next comma or the closing parenthesis.
    if (position < line.size() && line[position] == '(') {
        const size_t close = line.find(')', position);
        const size_t limit = close == std::string::npos ? line.size() : close;
        size_t item = position + 1;
        out += '(';
        // The limit is included so that an empty last item ends the loop normally: for () the item
        // is an empty string and adds nothing.
        while (item <= limit) {
            size_t comma = line.find(',', item);
            if (comma == std::string::npos || comma > limit) comma = limit;
            const std::string option = line.substr(item, comma - item);
            const size_t equals = option.find('=');
            std::string key = equals == std::string::npos ? std::string() : option.substr(0, equals);
            const size_t first = key.find_first_not_of(" \t"), last = key.find_last_not_of(" \t");
            key = first == std::string::npos ? std::string() : UpperAscii(key.substr(first, last - first + 1));
            // The data service's password is its W= option (its P= is the
            // project, which is no secret).
            const bool secret = keyword == "CBOC" ? key == "W" : key == "P" || key == "PASSWORD";
            // A secret key is never empty, which means an "=" was found and equals is valid.
            // DBOPEN(S=a, P=xyz) b becomes DBOPEN(S=a, P=*****) b.
            out += secret ? option.substr(0, equals + 1) + kMask : option;
            if (comma < limit) out += ',';
            item = comma + 1;
        }
        if (close != std::string::npos) out += ')';
        position = close == std::string::npos ? line.size() : close + 1;
    }
    std::string rest = line.substr(position);
    if (keyword == "DBPASSWORD") {
        // The second word of the arguments is the password.
        size_t word = rest.find_first_not_of(" \t");
        if (word != std::string::npos) {
            const size_t wordEnd = rest.find_first_of(" \t", word);
            if (wordEnd != std::string::npos) {
                // With fewer than two words after the command, rest stays as it is. For DBPASSWORD
                // mydb xyz the result is DBPASSWORD mydb *****.
                const size_t password = rest.find_first_not_of(" \t", wordEnd);
                if (password != std::string::npos) {
                    const size_t passwordEnd = rest.find_first_of(" \t", password);
                    rest = rest.substr(0, password) + kMask +
                           (passwordEnd == std::string::npos ? std::string() : rest.substr(passwordEnd));
                }
            }
        }
    }
    return out + rest;
}
