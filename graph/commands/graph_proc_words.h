// The reading that the graph procedures share: signed words with their arguments, numbers, inches in graph units, and the leaves a procedure reaches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/command.h"

class Graph;
struct OptionList;

// One word of a procedure's argument text: a leading "+" or "-" taken off
// ("-" is off, anything else on), then split as name(arguments).
struct ProcWord {
    bool on = true;
    std::string word;  // as read, sign included
    std::string name;  // upper case, without sign and arguments
    std::vector<vstring> arguments;  // capacity entries, upper case outside quotes
    std::vector<vstring> typedArguments;  // the same as typed

    // Argument k (upper case or as typed) with one pair of enclosing quotes
    // taken off ("" past the end).
    vstring Argument(int k) const;
    vstring TypedArgument(int k) const;
};

// Reads the words of a text in order (command::NextWord keeps a
// parenthesised group with its word).
class ProcWordReader {
public:
    ProcWordReader(const vstring& text, int capacity) : text_(text), capacity_(capacity) {}
    // The next word; false at the end of the text or with an error pending.
    bool Next(ProcWord* word);

private:
    command text_;
    int capacity_;
};

// Splits one option entry or word (sign kept) as name(arguments) into `word`.
void SplitProcWord(const std::string& text, int capacity, ProcWord* word);

// The graph itself, or the leaves of a multiple graph in chain order.
std::vector<Graph*> LeavesOf(Graph* graph);
// On a multiple graph: runs the procedure on every leaf while no error is
// pending, marks the graph changed and answers true; false (nothing done)
// on a single graph, which runs the procedure itself.
using GraphProcedure = void (Graph::*)(const vstring& arguments, const OptionList& options);
bool RunOnLeaves(Graph* graph, GraphProcedure procedure, const vstring& arguments, const OptionList& options);

// The number of a text with one pair of enclosing quotes taken off; NA
// for a text that is not one.
double NumberOfText(const vstring& text);
// Whether the text is a number (blanks around it allowed).
bool IsNumberText(const vstring& text);

// Inches in graph units (7200 a inch) or hundredths of an inch, truncated
// after the value is held within the 32-bit range, so that a huge or NA
// number cannot wrap.
int32_t InchesToGraphUnits(double inches);
int32_t InchesToHundredths(double inches);
// Holds a value within the 32-bit range (NA gives 0) and truncates it.
int32_t ClampToInt32(double value);
