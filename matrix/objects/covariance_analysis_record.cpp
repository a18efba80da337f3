// The covariance analysis's work record: selecting its matrices, copying a
// trailing block and releasing a chain of records.
#include "matrix/objects/covariance_analysis_record.h"

#include "core/text/current_error.h"

PackedSymMatrix* CovarianceAnalysisRecord::SelectMatrix(int statistic, int layer) {
    if (statistic < 0 || statistic >= kStatisticCount || layer < 0 || layer >= kLayerCount) {
        SetError(kErrorInternal);
        return nullptr;
    }
    return &matrices[statistic][layer];
}

PackedSymMatrix CovarianceAnalysisRecord::CopyTrailingBlock(int statistic, int layer) {
    if (ErrorPending()) return PackedSymMatrix();
    PackedSymMatrix* selected = SelectMatrix(statistic, layer);
    if (!selected) return PackedSymMatrix();
    // The block from the first variable on; a first variable at the order
    // gives the empty block, one beyond it is a caller's mistake.
    if (firstVariable < 0 || firstVariable > selected->order) {
        SetError(kErrorInternal);
        return PackedSymMatrix();
    }
    if (firstVariable == selected->order) return PackedSymMatrix();
    return selected->TrailingBlock(firstVariable).Clone();
}

void CovarianceAnalysisRecord::Release() {
    // Unlink the whole chain first and delete it iteratively, so that a long
    // chain cannot exhaust the stack through nested destructors.
    CovarianceAnalysisRecord* next = successor;
    successor = nullptr;
    while (next) {
        CovarianceAnalysisRecord* after = next->successor;
        next->successor = nullptr;
        delete next;
        next = after;
    }
    keyIndexes.FreeAll();
    rowIndex = IntVector();
    columnIndex = IntVector();
    firstView = RealMatrix();
    secondView = RealMatrix();
}
