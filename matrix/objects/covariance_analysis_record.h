// The work record of the covariance analysis: the symmetric matrices it
// computes (selected by statistic and layer), the first variable of the
// block being analysed, a chained record of a further stage, the ordered
// indexes of the rank measures and the index vectors and views it works
// through; and the two operations the matrix library does on it.
//
// Ownership: the record owns its successor, its key indexes (through the
// owning list) and its dense views (reference counted; releasing drops the
// record's hold). Releasing a record releases the whole chain behind it,
// successors first.
#pragma once

#include "core/lists/ptr_list.h"
#include "core/numbers/group_breaks.h"
#include "matrix/dense/dense_views.h"

// The list of ordered indexes of a record; it owns and destroys each index
// it holds. Removing a position outside 0 .. count - 1 reports error 500.
using KeyIndexList = PtrList<KeyIndexView>;

struct CovarianceAnalysisRecord {
    // The statistics the analysis keeps a matrix for (covariance,
    // correlation, sums of cross products, test statistics, probabilities,
    // observation counts ...) and the layers of each (ordinary, partial).
    static constexpr int kStatisticCount = 12;
    static constexpr int kLayerCount = 2;

    PackedSymMatrix matrices[kStatisticCount][kLayerCount];
    // The first variable of the block the operations below read.
    int firstVariable = 0;
    // The record of a further stage, owned; null at the end of the chain.
    CovarianceAnalysisRecord* successor = nullptr;
    KeyIndexList keyIndexes{10, true};
    IntVector rowIndex;
    IntVector columnIndex;
    RealMatrix firstView;
    RealMatrix secondView;

    CovarianceAnalysisRecord() = default;
    CovarianceAnalysisRecord(const CovarianceAnalysisRecord&) = delete;
    CovarianceAnalysisRecord& operator=(const CovarianceAnalysisRecord&) = delete;
    ~CovarianceAnalysisRecord() { Release(); }

    // The matrix of the statistic and layer; null (and error 500) outside
    // the table.
    PackedSymMatrix* SelectMatrix(int statistic, int layer);
    // A copy, in storage of its own, of the trailing principal block from
    // the first variable on of the selected matrix. Empty while an error is
    // pending, with error 500 when the selection or the first variable lies
    // outside the matrix, and with the allocator's error when no storage
    // can be had.
    PackedSymMatrix CopyTrailingBlock(int statistic, int layer);
    // Releases the chained successors first (the whole chain), then
    // the key indexes, the two index vectors and the two views. The selected
    // matrices stay; the record may be used again.
    void Release();
};
