// Tarjan's components over compressed rows, and the minimum-feedback
// reduction of one component over a linked sparse structure whose entries
// are deleted and moved in place, never rebuilt.
#include "expr/solvers/block_decomposition.h"

#include <algorithm>
#include <cassert>
#include <numeric>

// Splits a square dependency graph into blocks, so that a block refers only to nodes of its own or
// of earlier blocks, and orders each cyclic block so that deleting its last few nodes leaves it
// acyclic. Raw reference lists first become compressed rows, with columns ascending and
// unrepeated. BlockDecomposition runs one ComponentSearch over all nodes, then passes each
// component of two or more nodes, renumbered from 0 by RestrictIncidence, to MinimumFeedbackOrder,
// and maps the local order back. The visit indices live in a vector the caller owns, which lets
// MinimumFeedbackOrder use the same search with its feedback nodes marked finished beforehand.
ModelIncidence ModelIncidence::FromReferences(int columns, const std::vector<std::vector<int>>& references,
                                              bool excludeOwn, const std::vector<char>* implicitRows) {
    ModelIncidence graph;
    graph.rows = static_cast<int>(references.size());
    graph.columns = columns;
    graph.rowStarts.assign(static_cast<size_t>(graph.rows) + 1, 0);
    size_t capacity = 0;
    // A row keeps at most one entry per column, so its length is capped at the column count; the
    // sum is an upper bound that shrink_to_fit trims later.
    for (const auto& row : references) capacity += std::min(row.size(), static_cast<size_t>(columns));
    graph.columnIndex.reserve(capacity);
    // seen[v] == row + 1 drops repeats within one row without clearing.
    std::vector<int> seen(static_cast<size_t>(columns), 0);
    for (int i = 0; i < graph.rows; ++i) {
        // With excludeOwn set, only rows flagged in implicitRows keep their reference to
        // themselves; a null implicitRows flags none.
        bool keepOwn = !excludeOwn || (implicitRows && (*implicitRows)[static_cast<size_t>(i)]);
        size_t begin = graph.columnIndex.size();
        for (int v : references[static_cast<size_t>(i)]) {
            if (v < 0 || v >= columns || seen[static_cast<size_t>(v)] == i + 1) continue;
            if (v == i && !keepOwn) continue;
            seen[static_cast<size_t>(v)] = i + 1;
            graph.columnIndex.push_back(v);
        }
        // Only the part appended for this row is sorted; RestrictIncidence relies on ascending
        // columns when it skips its own sort.
        std::sort(graph.columnIndex.begin() + static_cast<long>(begin), graph.columnIndex.end());
        graph.rowStarts[static_cast<size_t>(i) + 1] = static_cast<int>(graph.columnIndex.size());
    }
    graph.columnIndex.shrink_to_fit();
    return graph;
}

// Node list[k] becomes local node k, and references to nodes outside the list are dropped. The
// list must hold valid nodes without repeats, since a repeat would overwrite the first one's local
// number. With list {5, 2}, a row holding columns 2, 5 and 7 becomes 1, 0 and is then sorted to 0,
// 1.
ModelIncidence RestrictIncidence(const ModelIncidence& graph, const std::vector<int>& list) {
    ModelIncidence out;
    out.rows = out.columns = static_cast<int>(list.size());
    out.rowStarts.assign(list.size() + 1, 0);
    std::vector<int> where(static_cast<size_t>(graph.columns), -1);
    for (size_t k = 0; k < list.size(); ++k) where[static_cast<size_t>(list[k])] = static_cast<int>(k);
    // An ascending list keeps the order of the columns under renumbering, so the rows need no
    // sort.
    bool ascending = std::is_sorted(list.begin(), list.end());
    for (size_t k = 0; k < list.size(); ++k) {
        int row = list[k];
        size_t begin = out.columnIndex.size();
        for (int p = graph.rowStarts[static_cast<size_t>(row)]; p < graph.rowStarts[static_cast<size_t>(row) + 1]; ++p) {
            int local = where[static_cast<size_t>(graph.columnIndex[static_cast<size_t>(p)])];
            if (local >= 0) out.columnIndex.push_back(local);
        }
        if (!ascending) std::sort(out.columnIndex.begin() + static_cast<long>(begin), out.columnIndex.end());
        out.rowStarts[k + 1] = static_cast<int>(out.columnIndex.size());
    }
    return out;
}

// Running sums with one extra element at the end: sizes {2, 1, 3} give {0, 2, 3, 6}, so block b
// covers starts[b] up to but not including starts[b + 1]. No blocks give {0}.
std::vector<int> BlockStarts(const std::vector<int>& blockSizes) {
    std::vector<int> starts(blockSizes.size() + 1, 0);
    for (size_t b = 0; b < blockSizes.size(); ++b) starts[b + 1] = starts[b] + blockSizes[b];
    return starts;
}

namespace {

// Tarjan's strongly connected components, iterative. index[v] is 0 while v
// is unvisited and n + 1 once its component is out; in between it holds
// the lowest visit index v reaches (Pearce's form, which needs no separate
// low-link array). Components come out in dependency order, each on
// consecutive positions with its root last (mark 1; the others mark 0).
// Nodes whose index is preset to n + 1 count as finished and are skipped.
class ComponentSearch {
public:
    // The index vector must have one element per node and outlive the search, which keeps only a
    // reference to it.
    ComponentSearch(const ModelIncidence& graph, std::vector<int>& index) : graph_(graph), index_(index) {}

    // Appends every component reachable from start that is not yet out, referenced components
    // before those that refer to them. For 0 -> 1 -> 0, node 0 gets index 1 and node 1 index 2;
    // node 1 sees index 1, lowers its own to 1 and stays on the stack. Node 0 then ends with low
    // equal to its index and pops both: out gets 1, 0 and marks get 0, 1.
    void Run(int start, std::vector<int>& out, std::vector<char>& marks) {
        // Larger than any visit index, so a finished node never lowers a minimum and needs no
        // separate test for being on the stack.
        const int finished = graph_.rows + 1;
        if (index_[static_cast<size_t>(start)] != 0) return;
        Enter(start);
        while (!frames_.empty()) {
            Frame& frame = frames_.back();
            int a = frame.node;
            int end = graph_.rowStarts[static_cast<size_t>(a) + 1];
            if (frame.edge < end) {
                // The edge is advanced before descending, so the parent resumes at its next edge;
                // the child's result reaches it through the low update after the pop.
                int c = graph_.columnIndex[static_cast<size_t>(frame.edge++)];
                if (index_[static_cast<size_t>(c)] == 0) {
                    Enter(c);  // frame is invalid from here on
                    continue;
                }
                frame.low = std::min(frame.low, index_[static_cast<size_t>(c)]);
                continue;
            }
            int low = frame.low;
            frames_.pop_back();
            // A lower value means that the node reaches one visited earlier, so its component is
            // still open: it stays on stack_ and passes the value up through index_. An equal
            // value makes it the root of its component.
            if (low != index_[static_cast<size_t>(a)]) {
                index_[static_cast<size_t>(a)] = low;
            } else {
                for (;;) {
                    int v = stack_.back();
                    stack_.pop_back();
                    index_[static_cast<size_t>(v)] = finished;
                    out.push_back(v);
                    marks.push_back(v == a ? 1 : 0);
                    if (v == a) break;
                }
            }
            if (!frames_.empty()) {
                Frame& parent = frames_.back();
                // If the child's component has just been put out, its index is the finished value
                // and this changes nothing.
                parent.low = std::min(parent.low, index_[static_cast<size_t>(a)]);
            }
        }
    }

private:
    // One suspended visit: the node, the position in columnIndex of its next edge, and the lowest
    // index seen so far. An explicit stack of these keeps long dependency chains from exhausting
    // the call stack.
    struct Frame {
        int node;
        int edge;
        int low;
    };
    void Enter(int v) {
        index_[static_cast<size_t>(v)] = ++counter_;
        stack_.push_back(v);
        frames_.push_back({v, graph_.rowStarts[static_cast<size_t>(v)], counter_});
    }

    const ModelIncidence& graph_;
    std::vector<int>& index_;
    // Runs on across calls of Run. Each node is entered at most once, so it stays at or below the
    // node count and under the finished value.
    int counter_ = 0;
    std::vector<int> stack_;
    std::vector<Frame> frames_;
};

// A sparse nodes x nodes structure whose entries sit on one circular row
// list and one circular column list each. Entries 0..capacity-1; the list
// head of row r is link capacity + r of the row pool (of column c, link
// capacity + c of the column pool). Deleted entries are simply unlinked.
class DynamicSparseMatrixStructure {
public:
    // All storage is sized here, because later steps only unlink or relink entries. Capacity
    // counts skipped self entries too, which merely leaves some links unused; the list heads start
    // after it, so a link value below capacity_ is an entry and any other is a head.
    DynamicSparseMatrixStructure(const ModelIncidence& graph, bool skipSelf) : nodes_(graph.rows) {
        int capacity = static_cast<int>(graph.columnIndex.size());
        capacity_ = capacity;
        size_t pool = static_cast<size_t>(capacity) + static_cast<size_t>(nodes_);
        entryRow_.reserve(static_cast<size_t>(capacity));
        entryColumn_.reserve(static_cast<size_t>(capacity));
        rowNext_.resize(pool);
        rowPrev_.resize(pool);
        columnNext_.resize(pool);
        columnPrev_.resize(pool);
        rowCount_.assign(static_cast<size_t>(nodes_), 0);
        columnCount_.assign(static_cast<size_t>(nodes_), 0);
        marks_.assign(static_cast<size_t>(nodes_), 0);
        for (int r = 0; r < nodes_; ++r) {
            int head = capacity + r;
            // An empty circular list is a head linked to itself, which spares Unlink and
            // LinkBefore any test for ends.
            rowNext_[static_cast<size_t>(head)] = rowPrev_[static_cast<size_t>(head)] = head;
            columnNext_[static_cast<size_t>(head)] = columnPrev_[static_cast<size_t>(head)] = head;
        }
        for (int r = 0; r < nodes_; ++r) {
            for (int p = graph.rowStarts[static_cast<size_t>(r)]; p < graph.rowStarts[static_cast<size_t>(r) + 1]; ++p) {
                int c = graph.columnIndex[static_cast<size_t>(p)];
                if (skipSelf && c == r) continue;
                int e = static_cast<int>(entryRow_.size());
                entryRow_.push_back(r);
                entryColumn_.push_back(c);
                LinkRow(e, r);
                LinkColumn(e, c);
            }
        }
    }

    // The counts are kept in step with the lists by every link, move and delete, so the reduction
    // reads them without walking a list.
    int RowCount(int r) const { return rowCount_[static_cast<size_t>(r)]; }
    int ColumnCount(int c) const { return columnCount_[static_cast<size_t>(c)]; }
    // The column of the only entry of row r, the row of the only entry of
    // column c.
    int OnlyColumn(int r) const { return entryColumn_[static_cast<size_t>(rowNext_[RowHead(r)])]; }
    // Like OnlyColumn, valid only when the count is 1: on an empty list the link leads back to the
    // head, which has no element in the entry arrays.
    int OnlyRow(int c) const { return entryRow_[static_cast<size_t>(columnNext_[ColumnHead(c)])]; }

    // The entry leaves both of its lists, and its own links keep their old values, so an entry may
    // be deleted only once.
    void DeleteEntry(int e) {
        int r = entryRow_[static_cast<size_t>(e)], c = entryColumn_[static_cast<size_t>(e)];
        Unlink(rowNext_, rowPrev_, e);
        Unlink(columnNext_, columnPrev_, e);
        --rowCount_[static_cast<size_t>(r)];
        --columnCount_[static_cast<size_t>(c)];
    }
    int FindEntry(int r, int c) const {
        for (int e = rowNext_[RowHead(r)]; e != static_cast<int>(RowHead(r)); e = rowNext_[static_cast<size_t>(e)])
            if (entryColumn_[static_cast<size_t>(e)] == c) return e;
        return -1;
    }
    void DeleteRow(int r) {
        while (rowCount_[static_cast<size_t>(r)] > 0) DeleteEntry(rowNext_[RowHead(r)]);
    }
    void DeleteColumn(int c) {
        while (columnCount_[static_cast<size_t>(c)] > 0) DeleteEntry(columnNext_[ColumnHead(c)]);
    }
    // Row a's entries move into row b; one whose column b already has is
    // dropped. True when a had an entry in column b.
    bool MergeRow(int a, int b) {
        // marks_ flags the columns that row b already has. It is scratch space shared with
        // MergeColumn and must be all zero between calls.
        for (int e = rowNext_[RowHead(b)]; e != static_cast<int>(RowHead(b)); e = rowNext_[static_cast<size_t>(e)])
            marks_[static_cast<size_t>(entryColumn_[static_cast<size_t>(e)])] = 1;
        bool hadB = false;
        while (rowCount_[static_cast<size_t>(a)] > 0) {
            int e = rowNext_[RowHead(a)];
            int c = entryColumn_[static_cast<size_t>(e)];
            if (c == b) hadB = true;
            if (marks_[static_cast<size_t>(c)]) {
                DeleteEntry(e);
                continue;
            }
            // Only the row side is relinked; the entry stays where it is in its column's list, so
            // the column counts do not change. Had a an entry in column b, it is now b's entry on
            // itself, which the caller removes by making b a feedback node.
            Unlink(rowNext_, rowPrev_, e);
            --rowCount_[static_cast<size_t>(a)];
            entryRow_[static_cast<size_t>(e)] = b;
            LinkRowOnly(e, b);
            marks_[static_cast<size_t>(c)] = 1;
        }
        // Row b now holds every column that was marked, the moved ones included, so this walk
        // clears all the marks.
        for (int e = rowNext_[RowHead(b)]; e != static_cast<int>(RowHead(b)); e = rowNext_[static_cast<size_t>(e)])
            marks_[static_cast<size_t>(entryColumn_[static_cast<size_t>(e)])] = 0;
        return hadB;
    }
    // The same with rows and columns exchanged: every node that depended on
    // a now depends on b. True when b depended on a.
    bool MergeColumn(int a, int b) {
        for (int e = columnNext_[ColumnHead(b)]; e != static_cast<int>(ColumnHead(b)); e = columnNext_[static_cast<size_t>(e)])
            marks_[static_cast<size_t>(entryRow_[static_cast<size_t>(e)])] = 1;
        bool hadB = false;
        while (columnCount_[static_cast<size_t>(a)] > 0) {
            int e = columnNext_[ColumnHead(a)];
            int r = entryRow_[static_cast<size_t>(e)];
            if (r == b) hadB = true;
            if (marks_[static_cast<size_t>(r)]) {
                DeleteEntry(e);
                continue;
            }
            // The mirror of MergeRow: the entry keeps its place in row r and changes only its
            // column, so the row counts stay as they are.
            Unlink(columnNext_, columnPrev_, e);
            --columnCount_[static_cast<size_t>(a)];
            entryColumn_[static_cast<size_t>(e)] = b;
            LinkColumnOnly(e, b);
            marks_[static_cast<size_t>(r)] = 1;
        }
        for (int e = columnNext_[ColumnHead(b)]; e != static_cast<int>(ColumnHead(b)); e = columnNext_[static_cast<size_t>(e)])
            marks_[static_cast<size_t>(entryRow_[static_cast<size_t>(e)])] = 0;
        return hadB;
    }

private:
    size_t RowHead(int r) const { return static_cast<size_t>(capacity_ + r); }
    size_t ColumnHead(int c) const { return static_cast<size_t>(capacity_ + c); }
    static void Unlink(std::vector<int>& next, std::vector<int>& prev, int e) {
        int n = next[static_cast<size_t>(e)], p = prev[static_cast<size_t>(e)];
        next[static_cast<size_t>(p)] = n;
        prev[static_cast<size_t>(n)] = p;
    }
    // Inserting before the head appends at the tail of the circular list.
    static void LinkBefore(std::vector<int>& next, std::vector<int>& prev, int e, size_t head) {
        int last = prev[head];
        next[static_cast<size_t>(last)] = e;
        prev[static_cast<size_t>(e)] = last;
        next[static_cast<size_t>(e)] = static_cast<int>(head);
        prev[head] = e;
    }
    void LinkRowOnly(int e, int r) {
        LinkBefore(rowNext_, rowPrev_, e, RowHead(r));
        ++rowCount_[static_cast<size_t>(r)];
    }
    void LinkColumnOnly(int e, int c) {
        LinkBefore(columnNext_, columnPrev_, e, ColumnHead(c));
        ++columnCount_[static_cast<size_t>(c)];
    }
    void LinkRow(int e, int r) { LinkRowOnly(e, r); }
    void LinkColumn(int e, int c) { LinkColumnOnly(e, c); }

    int nodes_;
    int capacity_ = 0;
    std::vector<int> entryRow_, entryColumn_;
    std::vector<int> rowNext_, rowPrev_, columnNext_, columnPrev_;
    std::vector<int> rowCount_, columnCount_;
    std::vector<char> marks_;
};

// Whether g lies on a cycle through nodes that are not excluded (an
// iterative depth-first search; visited nodes get the stamp).
bool OnCycle(const ModelIncidence& graph, int g, const std::vector<char>& excluded, std::vector<int>& visited,
             int stamp, std::vector<int>& stack) {
    // The caller passes a different nonzero stamp for each search, so visited needs no clearing.
    // The test against g comes before the excluded test, and an entry of g on itself counts as a
    // cycle.
    stack.clear();
    stack.push_back(g);
    visited[static_cast<size_t>(g)] = stamp;
    while (!stack.empty()) {
        int a = stack.back();
        stack.pop_back();
        for (int p = graph.rowStarts[static_cast<size_t>(a)]; p < graph.rowStarts[static_cast<size_t>(a) + 1]; ++p) {
            int c = graph.columnIndex[static_cast<size_t>(p)];
            if (c == g) return true;
            if (excluded[static_cast<size_t>(c)] || visited[static_cast<size_t>(c)] == stamp) continue;
            visited[static_cast<size_t>(c)] = stamp;
            stack.push_back(c);
        }
    }
    return false;
}

// The minimum-feedback ordering of one component: local receives the
// component's nodes (0..m-1) with the non-feedback ones first, in
// dependency order, and the feedback ones last. Returns the feedback count.
int MinimumFeedbackOrder(const ModelIncidence& component, bool skipSelf, std::vector<int>& local) {
    // Positions below j hold settled nodes, those above i feedback nodes, and j..i the nodes still
    // open. In the ring 0 -> 1 -> 2 -> 0, node 0 has one reference and is merged into 1, so 2 now
    // refers to 1; merging 1 into 2 makes 2 refer to itself, so 2 becomes feedback. Node 1 is then
    // ordered before 0, which refers to it: local is {1, 0, 2} and the result is 1.
    const int m = component.rows;
    DynamicSparseMatrixStructure s(component, skipSelf);
    local.resize(static_cast<size_t>(m));
    std::iota(local.begin(), local.end(), 0);
    std::vector<int> position(static_cast<size_t>(m));
    std::iota(position.begin(), position.end(), 0);
    // Swaps the node into its target position and keeps position the inverse of local, so that any
    // node can be found at once.
    auto place = [&](int node, int at) {
        int from = position[static_cast<size_t>(node)];
        int other = local[static_cast<size_t>(at)];
        std::swap(local[static_cast<size_t>(from)], local[static_cast<size_t>(at)]);
        position[static_cast<size_t>(other)] = from;
        position[static_cast<size_t>(node)] = at;
    };
    int j = 0, i = m - 1, picked = 0;
    // A feedback node counts as known, so all its entries go; its neighbours' counts fall, which
    // may open further reductions.
    auto makeFeedback = [&](int node) {
        s.DeleteRow(node);
        s.DeleteColumn(node);
        place(node, i);
        --i;
    };
    while (j <= i) {
        bool moved = false;
        int best = -1;
        long long bestScore = -1;
        for (int k = j; k <= i; ++k) {
            int e = local[static_cast<size_t>(k)];
            int rows = s.RowCount(e), columns = s.ColumnCount(e);
            // Without references left the node can be computed at once, and nodes that refer to it
            // no longer wait for it.
            if (rows == 0) {
                s.DeleteColumn(e);
                place(e, j++);
                moved = true;
            } else if (rows == 1) {
                // The node depends on v alone, so whatever refers to it is made to refer to v
                // instead. If v itself did, v lies on a cycle through this node and has to be
                // feedback.
                int v = s.OnlyColumn(e);
                s.DeleteEntry(s.FindEntry(e, v));
                bool cycle = s.MergeColumn(e, v);
                place(e, j++);
                moved = true;
                if (cycle) makeFeedback(v);
            } else if (columns == 0) {
                // Nothing open refers to this node, so it closes no cycle and its references can
                // be dropped.
                s.DeleteRow(e);
                place(e, j++);
                moved = true;
            } else if (columns == 1) {
                // Only w refers to this node, so w takes over its references; a reference back to
                // w closes a cycle, and w becomes feedback.
                int w = s.OnlyRow(e);
                s.DeleteEntry(s.FindEntry(w, e));
                bool cycle = s.MergeRow(e, w);
                place(e, j++);
                moved = true;
                if (cycle) makeFeedback(w);
            } else {
                // The product is the number of paths through the node, a measure of how many
                // cycles it may cut. It is taken in 64 bits because 50000 * 50000 already exceeds
                // a 32-bit int. On a tie the later node wins.
                long long score = static_cast<long long>(rows) * columns;
                if (score >= bestScore) {
                    bestScore = score;
                    best = e;
                }
            }
        }
        // Only a sweep that settled nothing may pick by score, since after any reduction the
        // scores seen earlier in the sweep are out of date. In such a sweep every open node was
        // scored, so each pass of the outer loop settles at least one node.
        if (!moved && best >= 0) {
            makeFeedback(best);
            ++picked;
        }
    }
    int c = m - 1 - i;
    // Needed only after a pick by score, which is a heuristic and can choose a node that later
    // picks make superfluous.
    if (picked > 0 && c > 0) {
        // Feedback nodes that lie on no cycle of the rest move to the front
        // of the feedback positions; the count stays.
        std::vector<char> excluded(static_cast<size_t>(m), 0);
        for (int p = m - c; p < m; ++p) excluded[static_cast<size_t>(local[static_cast<size_t>(p)])] = 1;
        std::vector<int> visited(static_cast<size_t>(m), 0), stack;
        int front = m - c;
        for (int p = m - c; p < m; ++p) {
            int g = local[static_cast<size_t>(p)];
            // A node that passes the test stays unexcluded, so later nodes are tested with it
            // present and the nodes moved to the front are acyclic together with the non-feedback
            // part.
            excluded[static_cast<size_t>(g)] = 0;
            if (OnCycle(component, g, excluded, visited, p + 1, stack)) {
                excluded[static_cast<size_t>(g)] = 1;
            } else {
                // The node swapped back to p has been tested already, because front never runs
                // ahead of p; no feedback node is missed.
                place(g, front++);
            }
        }
    }
    // The non-feedback part into dependency order.
    std::vector<int> index(static_cast<size_t>(m), 0);
    // The reductions settle nodes in an order that need not be the dependency order, and they have
    // consumed the linked structure, so the order is found anew on the untouched component.
    // Feedback nodes start as finished and are left out.
    for (int p = m - c; p < m; ++p) index[static_cast<size_t>(local[static_cast<size_t>(p)])] = m + 1;
    ComponentSearch search(component, index);
    std::vector<int> ordered;
    ordered.reserve(static_cast<size_t>(m));
    std::vector<char> marks;
    for (int p = 0; p < m - c; ++p) search.Run(local[static_cast<size_t>(p)], ordered, marks);
    assert(static_cast<int>(ordered.size()) == m - c && "the non-feedback part is acyclic");
    // Only the first m - c positions are overwritten; the feedback nodes keep theirs at the end.
    std::copy(ordered.begin(), ordered.end(), local.begin());
    return c;
}

}  // namespace

// Returns the number of blocks. Neighbouring components of a single node are joined into one block
// with feedback count 0: marks 1, 1, 0, 0, 1, 1 give block sizes 2, 3, 1, and only the middle
// block goes through MinimumFeedbackOrder. The order vector and both lists are replaced; an empty
// graph gives 0 blocks.
int BlockDecomposition(const ModelIncidence& graph, std::vector<int>& order, std::vector<int>& blockSizes,
                       std::vector<int>& feedbackCounts, bool skipSelf) {
    assert(graph.rows == graph.columns && "the incidence of a model is square");
    const int n = graph.rows;
    order.clear();
    order.reserve(static_cast<size_t>(n));
    std::vector<char> marks;
    marks.reserve(static_cast<size_t>(n));
    std::vector<int> index(static_cast<size_t>(n), 0);
    ComponentSearch search(graph, index);
    for (int v = 0; v < n; ++v) search.Run(v, order, marks);

    blockSizes.clear();
    feedbackCounts.clear();
    std::vector<int> local, members, permuted;
    int p = 0;
    while (p < n) {
        // A component's root comes last, so a mark of 1 at the start of a component means that it
        // has just one node.
        if (marks[static_cast<size_t>(p)] == 1) {
            int start = p;
            while (p < n && marks[static_cast<size_t>(p)] == 1) ++p;
            blockSizes.push_back(p - start);
            feedbackCounts.push_back(0);
            continue;
        }
        int start = p;
        while (marks[static_cast<size_t>(p)] != 1) ++p;
        int end = ++p;  // one past the component's root
        int m = end - start;
        int c;
        // When the whole graph is one component it is used as it is, so local numbers are already
        // graph nodes and members must be the identity, not the order in which the search put them
        // out.
        if (m == n) {
            c = MinimumFeedbackOrder(graph, skipSelf, local);
            members.resize(static_cast<size_t>(n));
            std::iota(members.begin(), members.end(), 0);
        } else {
            members.assign(order.begin() + start, order.begin() + end);
            c = MinimumFeedbackOrder(RestrictIncidence(graph, members), skipSelf, local);
        }
        permuted.resize(static_cast<size_t>(m));
        // Local number to graph node: position k of the block gets the member that local[k] names.
        for (int k = 0; k < m; ++k) permuted[static_cast<size_t>(k)] = members[static_cast<size_t>(local[static_cast<size_t>(k)])];
        std::copy(permuted.begin(), permuted.end(), order.begin() + start);
        blockSizes.push_back(m);
        feedbackCounts.push_back(c);
    }
    return static_cast<int>(blockSizes.size());
}
