// Ranks ("@RANKS") and sorting ("@SORT") of all elements of a matrix
// object, in place on a full work matrix that the caller provides: the
// object itself only when it is its own target, otherwise a copy (for a
// symmetric object WorkCopyForOrdering) that becomes the result or is
// assigned to the target.
#pragma once

#include "matrix/objects/matrix_elements.h"

class RealMatrix;

// Tie rules of ranks: the command language maps "i" to 0, "f" 1, "l" 2,
// "r" 4 and no letter to 3.
enum RankTieRule {
    kRankTieAppearance = 0,  // equal values ranked in order of appearance
    kRankTieLowest = 1,      // every member of a tie group gets its lowest rank
    kRankTieHighest = 2,     // ... its highest rank
    kRankTieAverage = 3,     // ... the average of the group's ranks
    kRankTieRandom = 4,      // order of appearance after a random shuffle
};

struct MatrixOrdering {
    // The work matrix of an object: a symmetric one written out in full, a
    // full one copied. Empty with the allocator's error pending on failure.
    static RealMatrix WorkCopyForOrdering(const MatrixElements& m);
    // Every valid element := its rank among the valid elements, ascending
    // (descending with the flag) under the tie rule; missing elements stay
    // missing. A user break (error 1) stops before the work is written.
    static void Ranks(const MatrixElements& work, int descending, int tieRule);
    // The elements sorted ascending (descending with the flag) and written
    // back in storage order, so that they fill the matrix column after
    // column; missing values come first ascending and last descending. The
    // tie mode (0, 1 stable, 2 random) only orders equal values, which the
    // result cannot tell apart. A user break leaves the work unchanged.
    static void Sort(const MatrixElements& work, int descending, int tieMode);
};
