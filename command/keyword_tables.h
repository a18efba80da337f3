// The keyword tables of the command language: the command keywords, the
// flow-of-control and declaration words, the operators and @-functions, and
// the @-members of estimated objects, each expanded from its .def table
// into an enum and a KeywordEntry table ended by an all-zero row.
#pragma once

#include "core/objects/keyword_table.h"

// The terminal numbers of the grammar that the lookups return.
enum GrammarToken : int {
#define GRAMMAR_TOKEN(number, name) name = number,
#define FLOW_CODE(number, name)
#include "command/grammar_tokens.def"
};

// The sub-codes of the closing flow words ELSE, ENDIF and NEXT.
enum FlowCode : int {
#define GRAMMAR_TOKEN(number, name)
#define FLOW_CODE(number, name) name = number,
#include "command/grammar_tokens.def"
};

// The identifiers of the statement procedures and @-functions.
enum FunctionId : int {
#define FUNCTION_ID(number, name) name = number,
#include "command/function_ids.def"
};

// The command keywords in table order, then the keywords that only the
// dispatcher knows; the value is the keyword's place in that order.
enum CommandKeywordCode : int {
#define COMMAND_KEYWORD(text, name, handler) name,
#define DISPATCH_ONLY_KEYWORD(text, name, handler) name,
#include "command/command_keywords.def"
    kCommandKeywordCount
};

// The tables; each ends with the row of no keyword, token 0 and sub-code 0,
// so that LookupKeyword gives 0 for a word it does not hold. Every command
// row has token and sub-code kTokenCommand.
extern const KeywordEntry CommandKeywordTable[];
extern const KeywordEntry FlowKeywordTable[];
extern const KeywordEntry OperatorKeywordTable[];
extern const KeywordEntry EstimationMemberKeywordTable[];

// Counts the command table's rows and keeps the length of its longest
// keyword; start-up calls it before the first command runs. Until then the
// count is -1 and no word is a command keyword.
void CountCommandKeywords();
// The number of command keyword rows, -1 before CountCommandKeywords.
int CommandKeywordCount();

// kTokenCommand when the word (any case) is a command keyword, else 0. A
// word longer than the longest command keyword is never one. The search is
// binary over the table in the object-name collation.
int IsCommandKeyword(const char* word);

// The text of a command keyword code.
const char* CommandKeywordText(CommandKeywordCode code);
