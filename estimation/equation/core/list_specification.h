// A list specification (Y C X(-1) AR(1) PDL(Z,4,2)) or an instrument list
// read into its terms once, so that every handler of the equation, for its
// estimation and for each of its views, takes the terms instead of
// splitting the text again.
#pragma once

#include <string>
#include <vector>

#include "data/lists/list_item_parts.h"

// One word of the list.
struct SpecificationTerm {
    // The word as written.
    std::string word;
    // Its head in capitals and the arguments of the group that ends it (at
    // most eight): AR(1) is AR and 1, PDL(X,4,2) is PDL, X, 4 and 2; a word
    // without such a group is all head.
    std::string head;
    std::vector<std::string> arguments;
    // The word as an item of the regressor or instrument list.
    ListItemParts item;
};

struct ListSpecification {
    // The text the terms were read from.
    std::string text;
    std::vector<SpecificationTerm> terms;
    // A word that could not be read (an unmatched parenthesis or quote, a
    // term of more than eight arguments) ends the terms; its error is raised
    // after those before it are taken.
    ListReadStop stop;
};

// The terms of the text, word by word up to the first empty word (a
// standalone "@" ends the words too).
ListSpecification ReadListSpecification(const std::string& text);
