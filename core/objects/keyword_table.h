// Keyword tables: constant arrays of (keyword, token, sub-code) rows that map
// the words of views, procedures, members and types to the codes the
// program dispatches on, and the lookup that every such table is read with.
//
// A table whose codes also form an enum is written once, as the rows of an
// X-macro .def file expanded into both (matrix/objects/matrix_views.def);
// the command keywords will be rows of such a table too.
#pragma once

struct KeywordEntry {
    // Upper-case keyword; null in the row that ends a table.
    const char* keyword;
    int token;
    int subCode;

    // A row whose token and sub-code are both the code.
    constexpr KeywordEntry(const char* word, int code) : keyword(word), token(code), subCode(code) {}
    constexpr KeywordEntry(const char* word, int tokenCode, int subCodeValue)
        : keyword(word), token(tokenCode), subCode(subCodeValue) {}
};

// The row that ends every table: no keyword, code -1.
inline constexpr KeywordEntry kEndOfKeywords{nullptr, -1};

constexpr int kLongestKeyword = 16;

// The token of the word in the table. A word longer than 16 characters gives
// 0 at once and leaves *subCode untouched. Otherwise the upper-cased word is
// compared with each row up to the ending row; the matching row, or the
// ending row when none matches, gives the token and (when subCode is not
// null) the sub-code. A null table reads as an empty one.
int LookupKeyword(const KeywordEntry* table, const char* word, int* subCode = nullptr);

// The table of no rows but the ending one.
const KeywordEntry* EmptyKeywordTable();
