// Cell references and ranges of the table procedures.
#include "core/text/cell_ranges.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/numbers/number_parse.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"

namespace {

bool IsNumberText(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A row or column number of digits alone, 1-based in the text: false when
// it does not fit an int (the caller reports the reference).
bool ReadIndex(const std::string& digits, int* index) {
    int value = 0;
    if (!IsNumberText(digits) || ReadIntegerText(digits.c_str(), &value) != kIntegerRead) return false;
    *index = value - 1;
    return true;
}

bool RangeError(const std::string& detail) {
    SetErrorWithChars(kErrorInvalidCellRange, "", detail.c_str());
    return false;
}

// A column given as a number or as letters without a row.
bool ParseColumnWord(const std::string& word, int* column) {
    if (IsNumberText(word)) return ReadIndex(word, column);
    int row = -1;
    if (!ParseA1Reference(word.c_str(), column, &row, 1)) {
        ClearError();
        return false;
    }
    return row < 0 && *column >= 0;
}

}  // namespace

int ParseA1Reference(const char* text, int* column, int* row, int strict) {
    const std::string s = UpperAscii(text ? text : "");
    size_t i = 0;
    long long letters = 0;
    while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z') {
        letters = letters * 26 + (s[i] - 'A' + 1);
        if (letters > 1000000) letters = 1000000;
        ++i;
    }
    const size_t letterCount = i;
    const size_t digitsStart = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    const std::string digits = s.substr(digitsStart, i - digitsStart);
    const bool leadingZero = digits.size() > 1 && digits[0] == '0';
    int readRow = strict ? -1 : 0;
    if (i != s.size() || leadingZero || (digits == "0") || (letterCount == 0 && digits.empty()) ||
        (!digits.empty() && !ReadIndex(digits, &readRow))) {
        SetErrorWithChars(kErrorInvalidCellRange, "", text);
        return 0;
    }
    *column = letterCount ? static_cast<int>(letters - 1) : (strict ? -1 : 0);
    *row = readRow;
    return 1;
}

int ParseR1C1Reference(const char* text, int* column, int* row) {
    *column = -1;
    *row = -1;
    const std::string s = UpperAscii(text ? text : "");
    if (s.size() < 4 || s[0] != 'R') return 0;
    const size_t c = s.find('C', 1);
    if (c == std::string::npos || s.find('R', 1) != std::string::npos || s.find('C', c + 1) != std::string::npos)
        return 0;
    const std::string r = s.substr(1, c - 1), k = s.substr(c + 1);
    int readRow = -1, readColumn = -1;
    if (!ReadIndex(r, &readRow) || !ReadIndex(k, &readColumn)) return 0;
    *row = readRow;
    *column = readColumn;
    return 1;
}

int ParseCellRange(const vstring* options, int optionCount, int range[4], int keepOrder) {
    for (int i = 0; i < 4; ++i) range[i] = -1;
    auto option = [&](int i) { return i < optionCount ? UpperAscii(options[i].c_str()) : std::string(); };
    const std::string o1 = option(0), o2 = option(1), o3 = option(2), o4 = option(3);
    if (o1.empty()) return RangeError(o1);
    if (!IsNumberText(o1)) {
        const size_t colon = o1.find(':');
        int c = -1, r = -1;
        if (ParseR1C1Reference(o1.substr(0, colon).c_str(), &c, &r)) {
            range[0] = c, range[1] = r, range[2] = c, range[3] = r;
            if (colon != std::string::npos) {
                if (!ParseR1C1Reference(o1.substr(colon + 1).c_str(), &c, &r)) return RangeError(o1);
                range[2] = c, range[3] = r;
            }
        } else if (!o2.empty()) {
            if (!o3.empty()) return RangeError("extra parameter " + o3);
            int c2 = -1, r2 = -1;
            if (!ParseA1Reference(o1.c_str(), &c, &r, 1) || !ParseA1Reference(o2.c_str(), &c2, &r2, 1)) return 0;
            if (r < 0) return RangeError("invalid row value in " + o1);
            if ((r >= 0 && r2 < 0) || (c >= 0 && c2 < 0)) return RangeError("extra parameter " + o2);
            if ((r < 0 && r2 >= 0) || (c < 0 && c2 >= 0)) return RangeError("expecting (row,col)");
            range[0] = c, range[1] = r, range[2] = c2, range[3] = r2;
        } else {
            const std::string first = o1.substr(0, colon);
            const std::string second = colon == std::string::npos ? first : o1.substr(colon + 1);
            int c2 = -1, r2 = -1;
            if (!ParseA1Reference(first.c_str(), &c, &r, 1) || !ParseA1Reference(second.c_str(), &c2, &r2, 1))
                return 0;
            range[0] = c, range[1] = r, range[2] = c2, range[3] = r2;
        }
    } else if (!o2.empty()) {
        if (!o3.empty() && !o4.empty()) {
            int c1 = -1, c2 = -1, r1 = -1, r2 = -1;
            if (!ReadIndex(o1, &r1)) return RangeError(o1);
            if (IsNumberText(o3) && !ReadIndex(o3, &r2)) return RangeError(o3);
            if (!IsNumberText(o3) || !ParseColumnWord(o2, &c1) || !ParseColumnWord(o4, &c2)) {
                bool letters = false;
                for (char ch : o3) letters = letters || std::isalpha(static_cast<unsigned char>(ch));
                return RangeError("inconsistent range specification " + (letters ? o3 : o1));
            }
            range[0] = c1, range[1] = r1, range[2] = c2, range[3] = r2;
        } else if (!o3.empty()) {
            return RangeError("extra parameter " + o3);
        } else {
            int c = -1, r = -1;
            if (!ReadIndex(o1, &r)) return RangeError(o1);
            if (!ParseColumnWord(o2, &c)) return RangeError("inconsistent range specification " + o1);
            range[0] = range[2] = c;
            range[1] = range[3] = r;
        }
    } else {
        int r = -1;
        if (!ReadIndex(o1, &r)) return RangeError(o1);
        range[1] = range[3] = r;
    }
    if (!keepOrder) {
        if (range[0] > range[2]) std::swap(range[0], range[2]);
        if (range[1] > range[3]) std::swap(range[1], range[3]);
    }
    return 1;
}

vstring ColumnLetters(int column) {
    std::string letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return vstring(letters.c_str());
}
