// The keyword lookup shared by every keyword table.
#include "core/objects/keyword_table.h"

#include <cstring>

#include "core/text/vstring.h"

int LookupKeyword(const KeywordEntry* table, const char* word, int* subCode) {
    if (!word) word = "";
    size_t length = std::strlen(word);
    if (length > static_cast<size_t>(kLongestKeyword)) return 0;
    char upper[kLongestKeyword + 1];
    // The length test above leaves room for the terminator: a 16-character word copies 17 bytes
    // and fills the array exactly.
    std::memcpy(upper, word, length + 1);
    MakeUpperInPlace(upper);

    const KeywordEntry* row = table ? table : EmptyKeywordTable();
    for (; row->keyword; ++row) {
        if (std::strcmp(row->keyword, upper) == 0) break;
    }
    // Without a match the loop stops on the ending row, so an unknown word gives -1, while an
    // overlong one gave 0 above.
    if (subCode) *subCode = row->subCode;
    return row->token;
}

const KeywordEntry* EmptyKeywordTable() {
    static constexpr KeywordEntry table[] = {kEndOfKeywords};
    return table;
}
