// The equation x variable incidence of a model and its decomposition into
// blocks in solution order: strongly connected components, runs of
// single equations merged into recursive blocks, and inside every
// simultaneous block the minimum-feedback ordering (a few feedback
// variables placed last, the rest solvable one after another once those
// are given).
#pragma once

#include <vector>

class RPNEquationList;
class nobject;

// Compressed rows of the incidence. Equation i is normalised on variable i,
// so the incidence is also a directed graph with an edge i -> j when
// equation i references variable j.
struct ModelIncidence {
    int rows = 0;
    int columns = 0;
    std::vector<int> rowStarts;    // rows + 1 entries
    std::vector<int> columnIndex;  // each row ascending, without repeats

    int RowLength(int row) const { return rowStarts[row + 1] - rowStarts[row]; }

    // The incidence of equations over `columns` variables from what each
    // equation references (variable indices, any order, repeats allowed;
    // indices outside 0..columns-1 are not the model's and are left out).
    // With excludeOwn equation i's own variable i is left out, unless
    // implicitRows marks the equation as solved numerically for it.
    static ModelIncidence FromReferences(int columns, const std::vector<std::vector<int>>& references,
                                         bool excludeOwn, const std::vector<char>* implicitRows = nullptr);
    // The incidence of a list of equations over variables (null: the
    // list's dependent variables, BuildEndogenousList, equation i's own
    // being variable i; else a series list whose own variable of an
    // equation is its target). A row holds the variables its equation reads
    // in the period solved (lag 0), each once; with excludeOwn its own
    // variable is left out unless the equation is implicit (no target of
    // its own, or the page's zero series), since that one is solved
    // numerically for it. A list of dependent variables that cannot be
    // built leaves its error pending and gives an empty incidence.
    static ModelIncidence FromEquations(const RPNEquationList& equations, const std::vector<nobject*>* variables,
                                        bool excludeOwn);
};

// The incidence of the nodes in list, renumbered: row k is the graph's row
// list[k], an entry whose column is in the list is kept and renumbered to
// its index in the list. Rows are sorted again when the list is not
// ascending.
ModelIncidence RestrictIncidence(const ModelIncidence& graph, const std::vector<int>& list);

// Decomposes a square incidence into blocks. order receives the n equation
// indices in solution order; blockSizes one count per block; feedbackCounts
// per block 0 for a recursive block, else its number of feedback variables,
// which take the block's last positions. With skipSelf an equation's
// reference to its own variable is no edge of the feedback reduction.
// Every edge points into its own block or an earlier one. Returns the
// number of blocks. The searches use explicit stacks, so the depth of a
// dependency chain costs memory, not call stack.
int BlockDecomposition(const ModelIncidence& graph, std::vector<int>& order, std::vector<int>& blockSizes,
                       std::vector<int>& feedbackCounts, bool skipSelf);

// The first position of each block followed by the total count.
std::vector<int> BlockStarts(const std::vector<int>& blockSizes);
