// Multiple graphs: the leaf chain with its per-thread cursor, the measuring lock, and the grid, scatter-matrix and lower-triangle arrangements.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"

namespace {

// The lock that serialises measurement between the interface thread and
// render threads; re-entrant, since a measurement may measure members.
std::recursive_mutex& MeasureLock() {
    // The mutex is allocated once and never deleted, so it still exists for a thread that measures
    // while static objects are destroyed at exit.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

// This thread's place in a leaf iteration, and the graph whose leaves it
// walks (a member multiple graph walks only its part of the root's chain).
thread_local Graph* leafCursor = nullptr;
// Null means no limit: the walk then runs to the end of the chain.
thread_local Graph* leafBound = nullptr;

bool IsWithin(const GraphObject* object, const GraphObject* ancestor) {
    // The object itself counts as within; a null object gives false.
    for (; object; object = object->GetParent())
        if (object == ancestor) return true;
    return false;
}

// Releases the measuring lock on every way out of a scope.
struct MeasureLockHolder {
    // No constructor takes the lock: BeginMeasure must already have locked on this thread when the
    // holder is declared, or the unlock has nothing to release.
    ~MeasureLockHolder() { LeaveGraphMeasureLock(); }
};

// A graph unit is a hundredth of a point: a 0.75 point line gives (0.75 + 0.65) x 100 = 140.
int32_t FrameLineGraphUnits(const Graph* graph) {
    // Frame line width plus 0.65 point, in graph units.
    return static_cast<int32_t>(std::lround((GetLineWidthPoints(graph->GetAttributes()->frameLineWidth) + 0.65) * 100));
}

// Direct children in child order; a nested multiple graph stays one member here, whereas the leaf
// chain descends into it.
std::vector<Graph*> MemberGraphs(Graph* graph) {
    std::vector<Graph*> members;
    for (int n = 0; n < graph->GetChildCount(); ++n)
        if (Graph* member = GraphObject::CastToGraph(graph->GetChild(n))) members.push_back(member);
    return members;
}

}  // namespace

// Needed once for each BeginMeasure, on the same thread: the recursive mutex stays held until its
// unlocks match its locks.
void LeaveGraphMeasureLock() { MeasureLock().unlock(); }

// Moves the proposed column count c, for n members, towards one that agrees with the step s: for s
// above c a nearby count that divides s, for s below c one of the two multiples of s around c.
int FitColumnsToStep(int c, int n, int s) {
    if (s <= 1 || s == c) return c;
    if (s > c) {
        // Rows of s members must split into equal parts: look near c for a divisor of s.
        int remainder = s % c;
        int best = c;
        const int limit = std::max(1, (c + 2) / 3);
        // Tries c, c - 1, c + 1, c - 2 and so on, up to about a third of c away. The remainder of
        // an upward candidate is tested at the start of the next pass, or after the loop. With c =
        // 4, s = 10, n = 10, 3 leaves 1 and 5 leaves 0, so the second pass returns 5.
        for (int k = 1; k <= limit; ++k) {
            const int down = c - k, up = c + k;
            if (remainder == 0) return best;
            best = up;
            if (up == s) return up;
            if (c > k) {
                best = down;
                remainder = s % down;
                if (remainder == 0) return down;
            }
            if (up <= n) {
                remainder = s % up;
                best = up;
            }
        }
        if (remainder == 0) return best;
        // No divisor is near. The remainder of the last candidate tried is the mark that c - 1 and
        // then c + 1 must exceed; a larger remainder means a fuller last row. With c = 5, s = 11,
        // n = 20 the loop ends on 7 columns leaving 4; 4 columns leave 3, 6 leave 5, so the result
        // is 6.
        int current = remainder;
        if (c > 2 && s % (c - 1) > current) {
            best = c - 1;
            current = s % (c - 1);
        }
        // The neighbour above is tested and taken as one.
        if (c < n && s % (c + 1) > current) {
            best = c + 1;
            current = s % (c + 1);
        }
        return current > remainder ? best : c;
    }
    // a is the largest multiple of s up to c, b the next one. b is taken when it fills whole rows
    // and is under 4/3 of c, unless a fills them too and is at least 4/5 of c. With c = 5, s = 3,
    // n = 12: a = 3, b = 6, both divide 12, but 3 is below 4, so 6 is returned.
    const int a = (c / s) * s, b = a + s;
    if (n % b == 0 && 3 * b < 4 * c && (n % a != 0 || 5 * a < 4 * c)) return b;
    if (n % a == 0) return a;
    return 5 * a < 4 * c ? b : a;
}

int SuggestColumnsFor(int n, double r, int step) {
    // d is the column count less one, and r the width of a member over its height; later tests for
    // larger n override earlier ones. Ten members of ratio 1 give sqrt(10 - 1) = 3, so 4 columns;
    // at ratio 0.3 they give 2 x sqrt(5 - 1) = 4, so 5 columns.
    int d = n - 1;
    if (r < 0.4) {
        if (n > 4) d = 2;
        if (n > 6) d = static_cast<int>(2 * std::sqrt(n / 2.0 - 1));
    } else {
        const bool wide = r >= 0.7;
        if (n > 3) d = wide ? 1 : n / 2 - 1;
        else if (wide) d = 0;
        if (n > 6) d = wide ? 2 : 3;
        if (n > 9) {
            const double e = wide ? (r > 2 ? 0.5 : 1.0) : 2.0;
            d = static_cast<int>(e * std::sqrt(n / e - 1));
        }
    }
    return FitColumnsToStep(d + 1, n, step);
}

// --- the leaf chain ---------------------------------------------------------------

void Graph::ResetChainOfRoot() {
    // An empty link at the root marks the chain as not built; the next walk then rebuilds it.
    // Leaves keep their old links until that happens.
    if (Graph* root = GetRootGraph()) root->nextLeaf = nullptr;
}

Graph* Graph::BuildLeafChain(Graph* graph, Graph* tail) {
    // A null tail starts a new chain at the root, whose own link serves as the head; null comes
    // back if the chain exists already. Nested calls pass the last leaf so far and get the new
    // last leaf.
    if (!tail) {
        tail = graph->GetRootGraph();
        if (!tail || tail->nextLeaf) return nullptr;
    }
    for (GraphObject* child : graph->children) {
        // Cuts a link left from an earlier chain, so the chain ends properly even if no further
        // leaf follows.
        tail->nextLeaf = nullptr;
        Graph* member = CastToGraph(child);
        if (!member || member->borderIndex >= 0) continue;
        if (member->IsMultiple()) {
            tail = BuildLeafChain(member, tail);
        } else {
            tail->nextLeaf = member;
            member->nextLeaf = nullptr;
            tail = member;
        }
    }
    return tail;
}

Graph* Graph::FirstLeafGraph(Graph* graph) {
    // There is one cursor per thread, so starting a walk replaces one already running on it.
    // Nested walks need NextLeafGraphOf with a cursor of their own.
    leafCursor = graph;
    leafBound = nullptr;
    if (!graph || !graph->IsMultiple()) return graph;
    Graph* root = graph->GetRootGraph();
    if (root && !root->nextLeaf) BuildLeafChain(root, nullptr);
    if (graph == root) {
        leafCursor = graph->nextLeaf;
        return leafCursor;
    }
    // A member multiple graph: its leaves are the run of the root's chain inside it.
    leafBound = graph;
    Graph* leaf = root ? root->nextLeaf : nullptr;
    while (leaf && !IsWithin(leaf, graph)) leaf = leaf->nextLeaf;
    leafCursor = leaf;
    return leaf;
}

Graph* Graph::NextLeafGraph() {
    if (leafCursor) leafCursor = leafCursor->nextLeaf;
    // The chain is built depth first, so the leaves of a member multiple graph are contiguous and
    // the first one outside it ends the walk.
    if (leafCursor && leafBound && !IsWithin(leafCursor, leafBound)) leafCursor = nullptr;
    return leafCursor;
}

Graph* Graph::NextLeafGraphOf(Graph* graph, Graph** cursor) {
    if (!graph) return *cursor = nullptr;
    // A null cursor means start. The cursor is null again after the last leaf, so a caller that
    // goes on past the end starts over.
    if (!*cursor) {
        if (!graph->IsMultiple()) return *cursor = graph;
        Graph* root = graph->GetRootGraph();
        if (root && !root->nextLeaf) BuildLeafChain(root, nullptr);
        Graph* leaf = root ? root->nextLeaf : nullptr;
        while (leaf && !IsWithin(leaf, graph)) leaf = leaf->nextLeaf;
        return *cursor = leaf;
    }
    // A single graph is its own only leaf, whatever chain it is part of.
    if (!graph->IsMultiple()) return *cursor = nullptr;
    Graph* next = (*cursor)->nextLeaf;
    if (next && !IsWithin(next, graph)) next = nullptr;
    return *cursor = next;
}

Graph* Graph::LastLeafGraph(Graph* graph) {
    Graph* last = nullptr;
    // This runs the thread's cursor to its end, so calling it inside a FirstLeafGraph loop ends
    // that loop as well.
    for (Graph* leaf = FirstLeafGraph(graph); leaf; leaf = NextLeafGraph()) last = leaf;
    return last;
}

int Graph::CountLeafGraphs() {
    Graph* root = GetRootGraph();
    if (!root) return 0;
    int count = 0;
    for (Graph* leaf = FirstLeafGraph(root); leaf; leaf = NextLeafGraph()) ++count;
    return count;
}

// --- measuring --------------------------------------------------------------------

void Graph::BeginMeasure(Graph* graph) {
    // The lock is still held on return, also when the graph was measured already, and the caller
    // has to release it.
    MeasureLock().lock();
    if (graph->measured) return;
    GraphDevice* device = graph->GetDevice();
    std::unique_ptr<platform::DeviceContext> measuring;
    // Without a device context a temporary one is attached, with a nominal frame. It is detached
    // below before the local pointer destroys it.
    if (!device->GetDC()) {
        measuring = platform::DeviceContext::CreateMeasuring(96);
        device->AttachDC(measuring.get());
        device->frameRect = Rect{0, 0, 100, 100};
    }
    graph->Measure();
    if (measuring) device->DetachDC();
    // The next drawing measures again on its own device.
    if (measuring) graph->Relayout();
}

void Graph::MeasureExtent(Graph* graph, int32_t* width, int32_t* height, int margin) {
    // Position and measured state are saved before measuring and put back afterwards, so asking
    // for the extent leaves them as they were.
    const int wasMeasured = graph->measured;
    const int32_t oldX = graph->x, oldY = graph->y;
    BeginMeasure(graph);
    MeasureLockHolder holder;
    int32_t left = 0, top = 0;
    graph->GetExtent(&left, &top, width, height, 0, margin);
    graph->x = oldX;
    graph->y = oldY;
    graph->measured = wasMeasured;
}

int Graph::MeasureMultiple(Graph* graph, int* columns, int* horizontal, int* vertical, int innerEdges) {
    *horizontal = *vertical = 0;
    if (!graph->IsMultiple()) return 0;
    graph->Relayout();
    std::vector<Graph*> members = MemberGraphs(graph);
    // With positions at zero, extents count from each member's own corner: a negative top or left,
    // or a bottom or right beyond its size, is overhang. The positions stay at zero, so Align has
    // to follow.
    for (Graph* member : members) member->x = member->y = 0;
    const int count = static_cast<int>(members.size());
    if (count < 2) return count;
    BeginMeasure(graph);
    MeasureLockHolder holder;
    const int c = *columns >= 1 ? *columns : SuggestColumns(graph, nullptr);
    int rowLength = c;
    // A row also ends at each multiple of the step that is at least c. With c = 4 and step 3 that
    // is 6, so rows hold 4, 2, 4, 2 members.
    if (graph->columnStep >= 1) {
        rowLength = graph->columnStep;
        while (rowLength < c) rowLength += graph->columnStep;
    }
    const int rows = (count + c - 1) / c;
    const bool shared = (graph->attributes->legendFlags & 0x02) != 0;
    int32_t smallestTop = 0, smallestLeft = 0, largestBottom = 0, largestRight = 0;
    int row = 0, column = 0, inRow = 0;
    for (Graph* member : members) {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        member->GetExtent(&left, &top, &right, &bottom, shared, 1);
        const bool firstRow = row == 0, lastRow = row == rows - 1;
        const bool firstColumn = column == 0, lastColumn = column == c - 1;
        // With innerEdges, overhang on the outer border of the grid is left out, as no neighbour
        // needs room for it.
        if (!(innerEdges && firstRow)) smallestTop = std::min(smallestTop, top);
        if (!(innerEdges && firstColumn)) smallestLeft = std::min(smallestLeft, left);
        if (!(innerEdges && lastRow)) largestBottom = std::max(largestBottom, bottom - member->GetHeightCentipoints());
        if (!(innerEdges && lastColumn)) largestRight = std::max(largestRight, right - member->GetSizeCentipoints());
        ++column;
        ++inRow;
        if (column >= c || inRow >= rowLength) {
            column = 0;
            if (inRow >= rowLength) inRow = 0;
            ++row;
        }
    }
    // At factor 1 the base is 35 and the minimum 50. An overhang of 61 gives 96, cut to 90; no
    // overhang gives 85, cut to 80.
    const double f = graph->GetSizeFactor();
    const int base = 20 + static_cast<int>(15 * f);
    const int minimum = 25 + static_cast<int>(25 * f);
    // Division by 72 turns graph units into spacing units; Align multiplies by 72 again.
    const int overhangH = (largestRight - smallestLeft) / 72;
    const int overhangV = (largestBottom - smallestTop) / 72;
    *horizontal = (base + std::max(minimum, overhangH)) / 10 * 10;
    *vertical = (base + std::max(minimum, overhangV)) / 10 * 10;
    *columns = c;
    return count;
}

int Graph::SuggestColumns(Graph* graph, int* memberCount) {
    int n = 0;
    double ratio = 0;
    for (Graph* member : MemberGraphs(graph)) {
        ++n;
        double r = 1;
        if (!member->IsMultiple()) {
            const int32_t height = member->GetHeightCentipoints();
            r = height > 0 ? static_cast<double>(member->GetSizeCentipoints()) / height : 1;
        }
        ratio = std::max(ratio, r);
    }
    if (memberCount) *memberCount = n;
    const int c = SuggestColumnsFor(n, ratio, graph->columnStep);
    // The suggestion is stored in the graph too, so even a call made for measuring changes its
    // column count.
    graph->columns = c;
    return c;
}

int Graph::Align(Graph* graph, int columns, int horizontal, int vertical) {
    if (ErrorPending() || !graph->IsMultiple()) return 0;
    if (columns < 1) columns = SuggestColumns(graph, nullptr);
    const int e = graph->columnStep >= 1 ? graph->columnStep : columns;
    int group = e;
    while (group < columns) group += e;
    std::vector<Graph*> members = MemberGraphs(graph);
    int32_t cellWidth = 0, cellHeight = 0;
    // All cells take the largest member width and height, including the frame line where that side
    // is drawn.
    for (Graph* member : members) {
        int32_t w = member->GetSizeCentipoints(), h = member->GetHeightCentipoints();
        if (member->GetFrameSide(1)) w += FrameLineGraphUnits(member);
        if (member->GetFrameSide(2)) h += FrameLineGraphUnits(member);
        cellWidth = std::max(cellWidth, w);
        cellHeight = std::max(cellHeight, h);
    }
    const int32_t h = 72 * std::max(horizontal, -1000);
    const int32_t v = 72 * std::max(vertical, -1000);
    if (columns < 1) columns = 1;
    graph->Relayout();
    int32_t px = 0, py = 0;
    int column = 0, inGroup = 0;
    for (Graph* member : members) {
        member->x = px;
        member->y = py;
        ++column;
        ++inGroup;
        if (column >= columns || inGroup >= group) {
            py += cellHeight + v;
            px = 0;
            column = 0;
            if (inGroup >= group) inGroup = 0;
        } else {
            px += cellWidth + h;
        }
    }
    graph->NotifyChanged(0);
    // On an error the members have already moved, but the stored column count and spacings keep
    // their old values.
    if (ErrorPending()) return 0;
    graph->columns = columns;
    graph->horizontalSpacing = h / 72;
    graph->verticalSpacing = v / 72;
    return graph->verticalSpacing;
}

void Graph::ArrangeGrid(Graph* graph, int columns) {
    int horizontal = 0, vertical = 0;
    // The column count is passed by address, so Align uses the same count for which the gaps were
    // measured.
    MeasureMultiple(graph, &columns, &horizontal, &vertical, 1);
    Align(graph, columns, horizontal, vertical);
}

void Graph::ArrangeMultiple(Graph* graph, int columns) {
    if (!graph->IsMultiple()) return;
    graph->Relayout();
    const uint32_t flags = graph->attributes->Pair(0).flags;
    if (flags & 0x100) ArrangeScatterMatrix(graph, 0);
    else if (flags & 0x200) ArrangeLowerTriangle(graph, 0, 0, 0);
    else ArrangeGrid(graph, columns);
}

namespace {

// One member of a shared-axes arrangement: its frame sides, indents, and the
// scales it gives up to its neighbours.
void ShareAxes(Graph* member, bool top, bool left, bool bottom, int minMax, bool dropLeft, bool dropBottom,
               uint32_t* maskBits) {
    GrAttributes* set = member->GetAttributes();
    set->frameCode = static_cast<uint8_t>(FrameSidesToCode(left, top, true, bottom));
    set->horizontalIndent = 5;
    set->verticalIndent = 4;
    set->SetOption(14, 0);
    GraphLayer* first = member->GetLayer(0);
    // Rotated series swap the elements whose names are cleared: unrotated, the left axis clears
    // element 1 and the bottom one element 0; rotated, the reverse. Flag 0x400 moves the left one
    // by two.
    const int rot = first && first->FindRotatedSeries() > 0 ? 1 : 0;
    if (minMax && first) {
        for (int n = 0; n < 2 && n < first->SeriesCount(); ++n) {
            const GraphElementStyle* style = set->GetElement(first->firstSeriesIndex + n, 0);
            if (style) member->SetAxisRange(style->effectiveAxis, 1, NA, NA);
        }
    }
    const int alt = (set->Pair(0).flags & 0x400) ? 2 : 0;
    *maskBits = 0;
    if (dropLeft) {
        set->axes[0].tickMarks = 3;
        set->axes[0].flags |= 0x01;
        if (GraphElementStyle* style = set->GetElement((1 - rot) + alt, 0)) style->name.clear();
        member->RemoveChild(0);
        *maskBits = 0x10000000;
    }
    if (dropBottom) {
        set->axes[2].tickMarks = 3;
        set->axes[2].flags |= 0x01;
        if (GraphElementStyle* style = set->GetElement(rot, 0)) style->name.clear();
        member->RemoveChild(2);
        *maskBits = 0x40000000;
    }
}

}  // namespace

void Graph::ArrangeScatterMatrix(Graph* graph, int minMax) {
    if (!graph->IsMultiple()) return;
    std::vector<Graph*> members;
    for (Graph* member : MemberGraphs(graph)) {
        // Nested multiple graphs are arranged by themselves and do not count towards the square.
        if (member->IsMultiple()) ArrangeScatterMatrix(member, minMax);
        else members.push_back(member);
    }
    const int count = static_cast<int>(members.size());
    const int g = static_cast<int>(std::sqrt(static_cast<double>(count)));
    // Nine members make a 3 x 3 matrix; ten, or a single one, fall through to the plain grid.
    if (g > 1 && g * g == count) {
        graph->attributes->userSetMask[0] = 0x50000037;
        for (int j = 0; j < g; ++j) {
            for (int i = 0; i < g; ++i) {
                Graph* member = members[static_cast<size_t>(j * g + i)];
                uint32_t maskBits = 0;
                // Frames are drawn at the bottom everywhere, at the top in the first row and at
                // the left in the first column. Left scales remain in the first column, bottom
                // scales in the last row.
                ShareAxes(member, j == 0, i == 0, true, minMax, i > 0, j < g - 1, &maskBits);
                member->attributes->userSetMask[0] = maskBits | 0x37;
            }
        }
        GraphTypePair pair = graph->attributes->Pair(0);
        graph->attributes->SetType(pair.type, pair.flags | 0x60, 0);
        Align(graph, -1, 0, 0);
        return;
    }
    ArrangeGrid(graph, -1);
}

void Graph::ArrangeLowerTriangle(Graph* graph, int minMax, int horizontal, int vertical) {
    if (ErrorPending() || !graph->IsMultiple()) return;
    std::vector<Graph*> leaves;
    int32_t w = 0, h = 0;
    // The leaves are collected first, so later calls may use the thread's cursor.
    for (Graph* leaf = FirstLeafGraph(graph); leaf; leaf = NextLeafGraph()) leaves.push_back(leaf);
    for (Graph* leaf : leaves) {
        w = std::max(w, leaf->GetSizeCentipoints());
        h = std::max(h, leaf->GetHeightCentipoints());
    }
    const int count = static_cast<int>(leaves.size());
    // Looks for a triangular number: 6 leaves give 3 rows, while 5 overshoot to 6 and become a
    // grid.
    int rows = 0, sum = 0;
    while (sum < count) sum += ++rows;
    if (sum != count || rows <= 1) {
        ArrangeGrid(graph, -1);
        return;
    }
    bool sharedFrames = false;
    // Given spacings are converted to graph units, with -5 as the lower limit; axes are shared
    // when both are zero.
    if (horizontal != 0) {
        horizontal = 72 * std::max(horizontal, -5);
        vertical = 72 * std::max(vertical, -5);
    } else if (vertical != 0) {
        vertical = 72 * std::max(vertical, -5);
    } else {
        GraphTypePair pair = graph->attributes->Pair(0);
        graph->attributes->SetType(pair.type, pair.flags | 0x60, 0);
        sharedFrames = true;
    }
    graph->Relayout();
    int32_t px = 0, py = 0;
    size_t next = 0;
    for (int k = 0; k < rows; ++k) {
        for (int column = 0; column <= k; ++column) {
            // Leaves fill the triangle row by row, row k taking k + 1 of them: row 2, column 1
            // gets leaf 3 + 1 = 4, counted from 0.
            Graph* leaf = leaves[next++];
            leaf->x = px;
            leaf->y = py;
            px += w + horizontal;
            if (!sharedFrames) continue;
            uint32_t maskBits = 0;
            ShareAxes(leaf, true, column == 0, k == rows - 1, minMax, column > 0, k < rows - 1, &maskBits);
            leaf->attributes->userSetMask[0] = 0x37;
        }
        py += h + vertical;
        px = 0;
    }
    graph->NotifyChanged(0);
    if (ErrorPending()) return;
    graph->columns = rows;
    graph->horizontalSpacing = horizontal / 72;
    graph->verticalSpacing = vertical / 72;
}
