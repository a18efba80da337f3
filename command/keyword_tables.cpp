// The keyword tables of the command language and the command keyword search.
#include "command/keyword_tables.h"

#include <cstring>

#include "core/lists/object_list.h"
#include "core/objects/type_codes.h"
#include "core/text/vstring.h"

namespace {

// The row that ends the language's tables: a word that none holds looks up
// as token 0.
constexpr KeywordEntry kEndRow{nullptr, 0, 0};

// Stays negative until CountCommandKeywords has run, which IsCommandKeyword tests so that it never
// searches with bounds that were not set.
int commandRowCount = -1;
int longestCommandKeyword = 0;

// Indexed by CommandKeywordCode, which expands the same .def file with both macros, so a code
// finds its own text. The words known only to the dispatcher are therefore included here.
constexpr const char* kCommandKeywordTexts[] = {
#define COMMAND_KEYWORD(text, name, handler) text,
#define DISPATCH_ONLY_KEYWORD(text, name, handler) text,
#include "command/command_keywords.def"
};
static_assert(sizeof kCommandKeywordTexts / sizeof kCommandKeywordTexts[0] == kCommandKeywordCount);

}  // namespace

// The rows must stand in ascending order of CompareObjectNames, because IsCommandKeyword halves
// the table by that comparison; a row out of order could make words unfindable.
extern const KeywordEntry CommandKeywordTable[] = {
#define COMMAND_KEYWORD(text, name, handler) {text, kTokenCommand, kTokenCommand},
#include "command/command_keywords.def"
    kEndRow,
};

extern const KeywordEntry FlowKeywordTable[] = {
#define FLOW_KEYWORD(text, token, subCode) {text, token, subCode},
#include "command/flow_keywords.def"
    kEndRow,
};

extern const KeywordEntry OperatorKeywordTable[] = {
#define OPERATOR_KEYWORD(text, token, subCode) {text, token, subCode},
#include "command/operator_keywords.def"
    kEndRow,
};

extern const KeywordEntry EstimationMemberKeywordTable[] = {
#define MEMBER_KEYWORD(text, token, subCode) {text, token, subCode},
#include "command/member_keywords.def"
    kEndRow,
};

void CountCommandKeywords() {
    int rows = 0;
    int longest = 0;
    // The null keyword of kEndRow stops the loop and is not counted.
    for (const KeywordEntry* row = CommandKeywordTable; row->keyword; ++row, ++rows) {
        int length = static_cast<int>(std::strlen(row->keyword));
        if (length > longest) longest = length;
    }
    commandRowCount = rows;
    longestCommandKeyword = longest;
}

int CommandKeywordCount() { return commandRowCount; }

int IsCommandKeyword(const char* word) {
    if (!word) return 0;
    size_t length = std::strlen(word);
    // This test has to come before the copy: it bounds the word by the longest keyword, and
    // kLongestKeyword must leave room for that length and the ending zero.
    if (commandRowCount < 0 || length > static_cast<size_t>(longestCommandKeyword)) return 0;
    char upper[kLongestKeyword];
    std::memcpy(upper, word, length + 1);
    MakeUpperInPlace(upper);
    // Both bounds lie outside the rows still to be searched, so neither row -1 nor the end row is
    // read. With 5 rows the first middle is (-1 + 5) / 2 = 2; a word sorting before everything
    // moves high to 2 and then 0, where the gap of 1 ends the loop.
    int low = -1;
    int high = commandRowCount;
    while (high - low > 1) {
        int middle = (low + high) / 2;
        int order = CompareObjectNames(upper, CommandKeywordTable[middle].keyword);
        if (order == 0) return CommandKeywordTable[middle].token;
        if (order > 0) low = middle;
        else high = middle;
    }
    return 0;
}

const char* CommandKeywordText(CommandKeywordCode code) {
    // A code outside the enum's range gives an empty text, never null.
    return code >= 0 && code < kCommandKeywordCount ? kCommandKeywordTexts[code] : "";
}
