// Small operations the panel code shares with its neighbours: the page's
// cross-section count, dense products with their size checks, and the
// data-member keyword table of pool objects (filled with answers by the
// pool code).
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects/keyword_table.h"
#include "matrix/dense/dense_views.h"

class workfile;

// The pool data members' sub-codes.
enum PoolMemberCode : int {
#define POOL_MEMBER(text, token, subCode, name) name = subCode,
#include "estimation/panel/pool_members.def"
};

// The rows of pool_members.def, ended by the empty row.
extern const KeywordEntry PoolMemberKeywordTable[];

// 1 for a page without structure or identifiers, else its cross-sections.
int GetCrossSectionCount(const workfile& page);

// |x(i)| as a new vector; a length above 268,435,455 gives error 1769 and
// an empty vector.
RealVector AbsoluteValues(const RealVector& x);
// C = A B (A's rows, B's columns) through dgemm.
RealMatrix MultiplyRealMatrices(const RealMatrix& a, const RealMatrix& b);
// The packed lower triangle of B'AB for a symmetric A, of order B's column
// count m; error 1769 and an empty result when m(m + 1)/2 doubles would
// not fit in 32-bit byte counts.
PackedSymMatrix PackedCongruenceOf(const PackedSymMatrix& a, const RealMatrix& b);
// A packed symmetric matrix of 32-bit counts (lower triangle by columns):
// the observations two groups share.
class PackedCountMatrix {
public:
    // Order n with every count 0; error 1769 and false when n is negative
    // or n(n + 1)/2 counts would not fit in 32-bit byte counts.
    bool Allocate(int64_t n);
    int Order() const { return order_; }
    int32_t& At(int i, int j) { return counts_[static_cast<size_t>(Index(i, j))]; }
    int32_t At(int i, int j) const { return counts_[static_cast<size_t>(Index(i, j))]; }
    int32_t Stored(int64_t e) const { return counts_[static_cast<size_t>(e)]; }

private:
    int64_t Index(int i, int j) const;
    std::vector<int32_t> counts_;
    int order_ = 0;
};
// Each stored element of m divided by the matching count (m and counts of
// the same order; internal error 500 otherwise).
void DivideByPairCounts(PackedSymMatrix& m, const PackedCountMatrix& counts);

// A - B element by element as a new matrix of A's order that owns its
// storage (A and B unchanged): error 1769 and an empty result when the
// order is negative or n(n + 1)/2 doubles would not fit in 32-bit byte
// counts, 8 (size mismatch) when B's order differs.
PackedSymMatrix PackedSymDifference(const PackedSymMatrix& a, const PackedSymMatrix& b);
