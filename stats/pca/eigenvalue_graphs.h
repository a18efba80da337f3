// The eigenvalue graphs of principal components: the scree plot with its
// reference line, the differences of successive eigenvalues and the
// cumulative proportion against the line of equal shares, one graph or a
// multiple graph of those asked for.
#pragma once

class EigenResults;
class Graph;

// Flag bits of the kinds.
enum EigenvalueGraphBits { kScreeGraph = 1, kDifferenceGraph = 2, kCumulativeGraph = 4 };

// The graphs of the first k eigenvalues; the reference value of the scree
// plot is the mean of all eigenvalues when it is missing. Null with error
// 703 when k is 0; null without an error when no asked kind has a point
// (differences of one eigenvalue). The caller owns the graph.
Graph* EigenvalueGraphs(const EigenResults& eigen, int k, int flags, const char* titlePrefix, bool omitOrderedNote,
                        double reference);
