// The reading of list specifications into their terms.
#include "estimation/equation/core/list_specification.h"

#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"

namespace {

// The most arguments a term of a specification takes (PDL has four).
constexpr int kMaxTermArguments = 8;

// The head of a word and its arguments (PDL(X,4,2): PDL and X, 4, 2); the
// arguments end at the first empty one. Error 216 for more than the table
// holds.
std::string SplitHead(const vstring& word, std::vector<std::string>& arguments) {
    vstring head(word);
    vstring table[kMaxTermArguments];
    arguments.clear();
    if (!head.SplitArguments(table, kMaxTermArguments)) return UpperAscii(word.c_str());
    for (int i = 0; i < kMaxTermArguments && !table[i].IsEmpty(); ++i) arguments.push_back(table[i].c_str());
    return UpperAscii(head.c_str());
}

}  // namespace

ListSpecification ReadListSpecification(const std::string& text) {
    ListSpecification list;
    list.text = text;
    if (ErrorPending()) return list;
    command words(list.text.c_str());
    words.ResetCursor();
    while (!words.AtEnd()) {
        const vstring word(words.NextWord());
        if (ErrorPending()) {
            list.stop.Take();
            break;
        }
        if (word.IsEmpty()) break;
        SpecificationTerm term;
        term.word = word.c_str();
        term.head = SplitHead(word, term.arguments);
        if (ErrorPending()) {
            list.stop.Take();
            break;
        }
        term.item = SplitListItem(term.word.c_str());
        list.terms.push_back(std::move(term));
    }
    return list;
}
