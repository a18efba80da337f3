// The word reader, number readers and leaf list that the graph procedures share.
#include "graph/commands/graph_proc_words.h"

#include <cmath>
#include <limits>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/graph.h"

namespace {

// An index outside the list gives an empty text instead of an error, so callers may ask for
// arguments that were not written. Blanks go before the quotes are looked for; blanks inside the
// quotes stay.
vstring Unquoted(const std::vector<vstring>& list, int k) {
    if (k < 0 || k >= static_cast<int>(list.size())) return vstring();
    vstring value(list[static_cast<size_t>(k)]);
    value.Trim();
    const int n = value.Length();
    // Two characters are the least, so that a lone quote is not taken as both ends. The source is
    // a temporary copy because `value` is being overwritten.
    if (n >= 2 && value[0] == '"' && value[n - 1] == '"') value.AssignSubstring(vstring(value), 1, n - 2);
    return value;
}

// Splits name(arguments) of `body` into the table; text that is not of that
// form keeps any group in its name, which is returned.
std::string SplitInto(const std::string& body, int capacity, std::vector<vstring>* table) {
    // The table gets its full size before its storage is handed over, and refilling it clears what
    // an earlier word left in a reused ProcWord.
    table->assign(static_cast<size_t>(capacity), vstring());
    vstring name(body.c_str());
    name.SplitArguments(table->data(), capacity);
    return name.c_str();
}

}  // namespace

vstring ProcWord::Argument(int k) const { return Unquoted(arguments, k); }
vstring ProcWord::TypedArgument(int k) const { return Unquoted(typedArguments, k); }

// For example, -Elem(1,"ab") gives `on` false, `name` ELEM and the arguments 1 and "ab", whose
// quotes stay until Argument() takes them off.
void SplitProcWord(const std::string& text, int capacity, ProcWord* word) {
    word->word = text;
    size_t start = 0;
    word->on = true;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        word->on = text[0] != '-';
        start = 1;
    }
    const std::string typed = text.substr(start);
    // The text is split twice, once in upper case and once as typed, so that argument k has the
    // same place in both tables.
    vstring upper;
    upper.AssignUpperOutsideQuotes(typed.c_str());
    SplitInto(typed, capacity, &word->typedArguments);
    word->name = SplitInto(upper.c_str(), capacity, &word->arguments);
    vstring name(word->name.c_str());
    name.MakeUpperAll();
    word->name = name.c_str();
}

bool ProcWordReader::Next(ProcWord* word) {
    while (!ErrorPending() && !text_.AtEnd()) {
        const std::string next = text_.NextWord().c_str();
        // Reading a word can itself raise an error; `word` is then left as it was.
        if (ErrorPending()) return false;
        if (next.empty()) continue;
        SplitProcWord(next, capacity_, word);
        return true;
    }
    return false;
}

std::vector<Graph*> LeavesOf(Graph* graph) {
    std::vector<Graph*> leaves;
    if (!graph) return leaves;
    if (!graph->IsMultiple()) return {graph};
    // NextLeafGraph takes no graph, so the walk's position is kept outside this loop. Collecting
    // the leaves first finishes the walk before a caller works on them.
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph()) leaves.push_back(leaf);
    return leaves;
}

// `graph` must not be null. True means the call was handled here, not that it succeeded: an error
// ends the loop, but the leaves already run keep their changes.
bool RunOnLeaves(Graph* graph, GraphProcedure procedure, const vstring& arguments, const OptionList& options) {
    if (!graph->IsMultiple()) return false;
    for (Graph* leaf : LeavesOf(graph)) {
        if (ErrorPending()) break;
        (leaf->*procedure)(arguments, options);
    }
    graph->NotifyChanged(0);
    return true;
}

double NumberOfText(const vstring& text) {
    vstring plain(text);
    plain.Trim();
    const int n = plain.Length();
    if (n >= 2 && plain[0] == '"' && plain[n - 1] == '"') plain.AssignSubstring(vstring(plain), 1, n - 2);
    if (plain.IsEmpty() || !plain.IsNumber()) return NA;
    return plain.ParseNumber();
}

bool IsNumberText(const vstring& text) { return !IsNA(NumberOfText(text)); }

// The limits are tested before the cast, since casting a double outside the range is undefined.
// NaN needs its own test because it compares false with both limits. -3.9 becomes -3.
int32_t ClampToInt32(double value) {
    if (IsNA(value) || std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    if (value <= low) return std::numeric_limits<int32_t>::min();
    if (value >= high) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// 8.5 inches give 61200; 300000 inches would be 2160000000 and are held at 2147483647.
int32_t InchesToGraphUnits(double inches) { return ClampToInt32(inches * 72 * 100); }

int32_t InchesToHundredths(double inches) { return ClampToInt32(inches * 100); }
