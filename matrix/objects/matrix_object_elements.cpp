// Element handles of matrix objects and the object forms of the column
// statistics, covariances, ranks and sorting.
#include "matrix/objects/matrix_object_elements.h"

#include <cstring>

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/functions/column_statistics.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_ordering.h"
#include "matrix/objects/scalar.h"

MatrixElements ElementsOf(nvMatrix& object) {
    // A symmetric object is described by its order alone, as its storage is the packed triangle.
    // Other classes pass rows, columns and their type code, which the element operations receive
    // with the handle.
    const int type = object.GetTypeCode();
    if (type == kTypeSym) return MatrixElements::Symmetric(object.Data(), object.GetRowCount());
    return MatrixElements::Full(object.Data(), object.GetRowCount(), object.GetColumnCount(), type);
}

Vector* ColumnStatisticOf(nvMatrix& object, int code, int rowOffset, Vector* target) {
    if (ErrorPending()) return nullptr;
    MatrixElements elements = ElementsOf(object);
    // Declared outside the branch because elements may point into it until the statistic has been
    // computed. A symmetric matrix of order 3 stores 6 doubles, but its columns need all 9.
    RealMatrix expanded;
    if (elements.IsSymmetric()) {
        expanded = ExpandToFullMatrix(elements);
        if (ErrorPending()) return nullptr;
        elements = MatrixElements::OfMatrix(expanded);
    }
    Vector* result = target;
    if (!result) {
        result = new Vector(elements.columns, 0, 1);
        if (ErrorPending()) {
            delete result;
            return nullptr;
        }
    } else if (target->GetRowCount() * target->GetColumnCount() < elements.columns) {
        SetError(kErrorSizeMismatch);
        return nullptr;
    }
    RealVector view;
    // The view covers the first elements.columns doubles of the result, so the statistics are
    // written straight into the object.
    view.data = result->Data();
    view.length = elements.columns;
    ColumnStatistics::ColumnStatistic(elements, code, rowOffset, &view);
    result->MarkModified();
    // Only a vector made here is deleted; a target belongs to the caller.
    if (ErrorPending() && !target) {
        delete result;
        return nullptr;
    }
    return result;
}

namespace {

TriangularMatrix* SymmetricObjectFrom(const PackedSymMatrix& values) {
    // The argument was computed before this call, so the test also catches an error raised while
    // making the covariances or correlations.
    if (ErrorPending()) return nullptr;
    TriangularMatrix* result = new TriangularMatrix(values.order);
    if (ErrorPending()) {
        delete result;
        return nullptr;
    }
    // Both sides hold the packed lower triangle in the same order, so one block copy is enough: 6
    // doubles for order 3.
    if (values.order > 0)
        std::memcpy(result->Data(), values.data, sizeof(double) * static_cast<size_t>(values.ElementCount()));
    return result;
}

// The full matrix the orderings work on: the object itself only when it is
// its own target; otherwise a copy of its class (so that the source is
// left as it was), a symmetric one written out as a new full Matrix.
nvMatrix* OrderingWorkObject(nvMatrix& object, nvMatrix* target) {
    // This comes before the target test, so a symmetric object is not ordered in place even when
    // it is its own target.
    if (object.GetTypeCode() == kTypeSym) {
        Matrix* full = static_cast<TriangularMatrix&>(object).ExpandToMatrix(nullptr);
        return ErrorPending() ? nullptr : full;
    }
    if (target == &object) return &object;
    nvMatrix* copy = CloneByType(object);
    if (ErrorPending()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

nvMatrix* FinishOrdering(nvMatrix& object, nvMatrix* work, nvMatrix* target) {
    // Work that is not the source object was made by OrderingWorkObject and must be deleted here
    // or handed to the caller.
    const bool ownWork = work != &object;
    if (ErrorPending()) {
        if (ownWork) delete work;
        return nullptr;
    }
    work->MarkModified();
    // Without a distinct target the work object is itself the result. For a symmetric source that
    // is a new full matrix, even when the target was the source.
    if (!target || target == &object || !ownWork) return work;
    static_cast<BaseMatrix*>(target)->Assign(work);
    // The work copy is released before the error test, so a failed assignment does not leak it.
    delete work;
    if (ErrorPending()) return nullptr;
    target->MarkModified();
    return target;
}

}  // namespace

TriangularMatrix* CovarianceOf(nvMatrix& object, int divisorN) {
    if (ErrorPending()) return nullptr;
    return SymmetricObjectFrom(ColumnStatistics::GetCovariance(ElementsOf(object), divisorN));
}

TriangularMatrix* CorrelationOf(nvMatrix& object) {
    if (ErrorPending()) return nullptr;
    return SymmetricObjectFrom(ColumnStatistics::GetCorrelation(ElementsOf(object)));
}

Scalar* CovarianceWith(nvMatrix& vector, nvMatrix& other, int correlation, int divisorN) {
    if (ErrorPending()) return nullptr;
    return ColumnStatistics::CovarianceWith(ElementsOf(vector), ElementsOf(other), correlation, divisorN);
}

nvMatrix* RanksOf(nvMatrix& object, int descending, int tieRule, nvMatrix* target) {
    if (ErrorPending()) return nullptr;
    nvMatrix* work = OrderingWorkObject(object, target);
    if (!work) return nullptr;
    MatrixOrdering::Ranks(ElementsOf(*work), descending, tieRule);
    // Ranks show in full: 10 significant digits.
    if (!ErrorPending()) {
        // The format is set on the work object, before FinishOrdering assigns that to a target.
        work->cellFormat.part0.word = DisplayFormat::kModeSignificant | 10;
    }
    return FinishOrdering(object, work, target);
}

nvMatrix* SortOf(nvMatrix& object, int descending, int tieMode, nvMatrix* target) {
    if (ErrorPending()) return nullptr;
    nvMatrix* work = OrderingWorkObject(object, target);
    if (!work) return nullptr;
    // A failure here needs no handling of its own: FinishOrdering sees the pending error, releases
    // a copy and returns null.
    MatrixOrdering::Sort(ElementsOf(*work), descending, tieMode);
    return FinishOrdering(object, work, target);
}
