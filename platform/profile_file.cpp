// Profile (INI) files: the reader and the key-by-key writer.
#include "platform/profile_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/folders.h"
#include "platform/windows1252.h"

namespace platform {
namespace {

// One line of the file with its line end, so that a rewrite can give back
// every untouched line byte for byte.
struct Line {
    std::string text;
    std::string end;  // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line> SplitLines(const std::string& contents) {
    std::vector<Line> lines;
    size_t position = 0;
    while (position < contents.size()) {
        size_t end = contents.find('\n', position);
        Line line;
        if (end == std::string::npos) {
            line.text = contents.substr(position);
            position = contents.size();
        } else {
            line.text = contents.substr(position, end - position);
            line.end = "\n";
            position = end + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.end = "\r" + line.end;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The bytes of text[begin, end) without the blanks at either end.
std::string TrimmedRange(const std::string& text, size_t begin, size_t end) {
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (CharUpperByte(static_cast<unsigned char>(a[i])) != CharUpperByte(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The section name of a "[name]" line (leading blanks allowed), or false.
bool SectionName(const std::string& text, std::string* name) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    if (start >= text.size() || text[start] != '[') return false;
    size_t close = text.find(']', start + 1);
    if (close == std::string::npos) close = text.size();
    *name = TrimmedRange(text, start + 1, close);
    return true;
}

bool IsComment(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    return start < text.size() && text[start] == ';';
}

// The key of a key line (a line without "=" is a key with an empty value).
std::string KeyOf(const std::string& text) {
    size_t equals = text.find('=');
    return TrimmedRange(text, 0, equals == std::string::npos ? text.size() : equals);
}

std::string ValueOf(const std::string& text) {
    size_t equals = text.find('=');
    if (equals == std::string::npos) return std::string();
    std::string value = TrimmedRange(text, equals + 1, text.size());
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return value;
}

// Positions found in the file for a section and key: the index of the first
// matching section line, of the key line inside it, and of the last
// non-empty line of the section; -1 when absent.
struct Position {
    int section = -1;
    int key = -1;
    int lastOfSection = -1;
};

Position Locate(const std::vector<Line>& lines, const char* section, const char* key) {
    Position found;
    bool inside = false;
    for (int index = 0; index < static_cast<int>(lines.size()); ++index) {
        const std::string& text = lines[index].text;
        std::string name;
        if (SectionName(text, &name)) {
            if (inside) break;  // the first matching section ends here
            if (SameName(name, section)) {
                inside = true;
                found.section = index;
                found.lastOfSection = index;
            }
            continue;
        }
        if (!inside) continue;
        if (TrimmedRange(text, 0, text.size()).empty()) continue;
        found.lastOfSection = index;
        if (found.key < 0 && !IsComment(text) && SameName(KeyOf(text), key)) found.key = index;
    }
    return found;
}

// Writes the contents over the file through a FileReplacement: a link to a
// settings file keeps pointing at the file that then holds the new
// contents, and the file keeps its permissions. False, with the old file
// untouched and no temporary left, when any step fails: a folder that
// cannot be written, a path whose folder part is a file, a folder standing
// where the file should be, a loop of links.
bool ReplaceFile(const char* path, const std::string& contents) {
    FileReplacement replacement;
    if (!replacement.Begin(path)) return false;
    const int fd = replacement.Descriptor();
    size_t written = 0;
    while (written < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return replacement.Commit();
}

}  // namespace

std::string ReadProfileValue(const char* section, const char* key, const char* defaultValue,
                             const char* path, bool* found) {
    if (found) *found = false;
    std::string contents;
    if (section && key && ReadWholeFile(path, &contents)) {
        std::vector<Line> lines = SplitLines(contents);
        Position position = Locate(lines, section, key);
        if (position.key >= 0) {
            if (found) *found = true;
            return ValueOf(lines[position.key].text);
        }
    }
    std::string value = defaultValue ? defaultValue : "";
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
    return value;
}

int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* path) {
    if (!buffer || size <= 0) return 0;
    std::string value = ReadProfileValue(section, key, defaultValue, path);
    int n = static_cast<int>(value.size());
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = 0;
    return n;
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path) {
    bool found = false;
    std::string value = ReadProfileValue(section, key, "", path, &found);
    if (!found) return defaultValue;
    return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* path) {
    if (!section || !key || !path) return false;
    std::string contents;
    ReadWholeFile(path, &contents);  // a missing file is an empty one
    std::vector<Line> lines = SplitLines(contents);
    // New lines follow the file's own line ends.
    std::string newline = (!lines.empty() && lines[0].end == "\r\n") ? "\r\n" : "\n";
    std::string keyLine = std::string(key) + "=" + (value ? value : "");

    Position position = Locate(lines, section, key);
    if (position.key >= 0) {
        lines[position.key].text = keyLine;
    } else if (position.section >= 0) {
        Line& last = lines[position.lastOfSection];
        if (last.end.empty()) last.end = newline;
        lines.insert(lines.begin() + position.lastOfSection + 1, Line{keyLine, newline});
    } else {
        if (!lines.empty() && lines.back().end.empty()) lines.back().end = newline;
        lines.push_back(Line{"[" + std::string(section) + "]", newline});
        lines.push_back(Line{keyLine, newline});
    }
    std::string result;
    result.reserve(contents.size() + keyLine.size() + 64);
    for (const Line& line : lines) result += line.text + line.end;
    return ReplaceFile(path, result);
}

}  // namespace platform
