// List text read once into its items, so that a list can be made of them
// again (an equation's coefficient list, the members of its specification)
// without splitting the text each time.
#pragma once

#include <string>
#include <vector>

// One item of list text: the name before its first parenthesised group and
// the group's arguments, when that group closes at the end of the item
// (X(-1): X and -1; M(1,2): M, 1 and 2). Otherwise, and for an item whose
// quotes or parentheses do not close, the whole item is the name.
struct ListItemParts {
    std::string item;  // the item without its surrounding blanks
    std::string name;
    std::vector<std::string> arguments;
    bool hasArgument = false;
};
ListItemParts SplitListItem(const char* text);

// The error that stopped the reading of list text at a word (an unmatched
// parenthesis or quote), kept to be raised where reading word by word raises
// it: after the items before that word.
struct ListReadStop {
    int code = 0;
    std::string subject, detail, context;

    // Takes the pending error into the stop and clears it.
    void Take();
    // Sets the kept error again; nothing when the reading did not stop.
    void Raise() const;
};

// The words of list text split as items, read as the list commands read
// them: words up to the first empty one (the end of the text, or a "@"
// standing alone).
struct ListItemWords {
    std::string text;
    std::vector<ListItemParts> items;
    ListReadStop stop;
    // Whether the words ran to the end of the text, so that a reading of
    // more text after it would go on to that text.
    bool readToEnd = false;
};
ListItemWords SplitListWords(const char* text);
