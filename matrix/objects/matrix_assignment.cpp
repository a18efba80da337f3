// Assignment between numeric objects by their type codes and shapes, the
// conversions it calls (symmetric and full, vector and series, group and
// matrix), the transpose in place and the small copies between objects.
#include <cstring>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_services.h"

namespace {

// Copies values between numeric objects whose types and shapes may differ. AssignFrom is the
// centre: it resolves links to the type of their value, settles whether the shapes may change,
// then either copies the doubles in one block or hands over to a conversion. Failures travel
// through the current error, so callers test that and not a return value. Full matrices are stored
// column by column, and code that writes through Data, At or ElementAt marks the object modified
// afterwards.
int EffectiveType(nobject* object) {
    int type = object->GetTypeCode();
    return type == kTypeLink ? object->GetValueTypeCode() : type;
}

// Decides whether two objects can be copied double by double. A symmetric matrix pairs only with
// another one, because its packed storage does not line up with a full matrix.
bool ElementCompatible(int source, int destination) {
    if (source == destination && source >= kTypeSym) return true;
    return source != kTypeSeries && destination != kTypeSeries && source > kTypeSym && destination > kTypeSym;
}

void RecalculateMatrixDependents(nobject* object) {
    // The object's own recalculation is the fallback for when the service returns false.
    if (!RecalculateObjectDependents(object)) object->RecalculateDependents(-1, false);
}

void RecordConversionHistory(nvMatrix* source, nobject* target, const SampleSelection& sample) {
    if (!GetMatrixObjectServices().RecordHistory) return;
    std::string line = "Converted from ";
    if (source && source->HasName()) line += std::string("the matrix/vector ") + source->GetNameChars();
    else line += "a matrix or vector";
    GetMatrixObjectServices().RecordHistory(target, line.c_str(), sample);
}

bool RefusedAsUnlisted(nobject* object) {
    // A true result means the error is already set and the caller must return without changing the
    // object.
    if (object->IsListed()) return false;
    SetErrorWithText(kErrorCannotModify, object->GetNameText(), EmptyVString());
    return true;
}

// The destination of a vector turned into a series: the values go into the
// series' own column of observations.
void VectorToSeries(nvMatrix& vector, const SampleSelection& sample, bool lagFlag, Vector* series) {
    // A single row or a single column passes; only a table with both dimensions above one is
    // refused.
    if (vector.GetColumnCount() > 1 && vector.GetRowCount() > 1) {
        SetError(kErrorOneDimensional);
        return;
    }
    if (lagFlag) {
        SetError(kErrorLagsInConversion);
        return;
    }
    // A vector shorter than the sample is accepted, and the observations left over keep their old
    // values.
    if (vector.GetLength() > sample.included) {
        SetErrorWithText(kErrorSampleLength, vector.GetNameText(), EmptyVString());
        return;
    }
    if (!series) {
        if (!GetMatrixObjectServices().NewSeries) return;
        series = GetMatrixObjectServices().NewSeries();
        if (!series) return;
    }
    vector.TakeReference();
    int next = 0;
    const int count = vector.GetLength();
    const int observations = series->GetLength();
    // Values go in order to the included observations. With three values, a sample of 5 to 9 and 7
    // excluded, they land in 5, 6 and 8, and 9 is untouched. An observation beyond the series'
    // length uses up no value, since next advances only in the assignment.
    for (int t = sample.first; t <= sample.last && next < count; ++t)
        if (sample.IsIncluded(t) && t < observations) series->Data()[t] = vector.Data()[next++];
    series->MarkModified();
    vector.DropReference();
}

void GroupToMatrix(Matrix& destination, nobject* group, const SampleSelection& sample, bool append) {
    if (RefusedAsUnlisted(&destination)) return;
    // An empty sample is refused before the group is looked at or the destination resized.
    if (sample.included <= 0) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    const MatrixObjectServices& services = GetMatrixObjectServices();
    int type = group ? EffectiveType(group) : -1;
    if ((type != kTypeGroup && type != kTypeSeries) || !services.MemberCount || !services.MemberValue) {
        SetError(kErrorNeedsSeriesOrGroup);
        return;
    }
    int firstColumn = 0;
    if (append) {
        // Appended columns must have the height of the existing ones, so the row count has to
        // equal the number of included observations.
        if (destination.GetRowCount() != sample.included) {
            SetError(kErrorMatrixSize);
            return;
        }
        firstColumn = destination.GetColumnCount();
    }
    const int members = services.MemberCount(group);
    if (!destination.Resize(firstColumn + members, sample.included, 0, append)) return;
    for (int member = 0; member < members; ++member) {
        // Columns lie one after another: with 2 existing columns and 10 observations, member 1
        // starts at (2 + 1) * 10 = 30.
        double* column = destination.Data() + static_cast<int64_t>(firstColumn + member) * sample.included;
        // The row advances on included observations only, so sample.included must equal the number
        // that IsIncluded accepts between first and last.
        int row = 0;
        for (int t = sample.first; t <= sample.last; ++t)
            if (sample.IsIncluded(t)) column[row++] = services.MemberValue(group, member, t);
    }
    RecalculateMatrixDependents(&destination);
}

}  // namespace

void nvMatrix::AssignFrom(nvMatrix* source, bool resizeAllowed, const SampleSelection* givenSample, int seriesOption,
                          bool lagFlag, bool dropMissing) {
    if (!source) {
        SetError(kErrorNoSource);
        return;
    }
    // Assigning an object to itself does nothing, not even a recalculation of its dependents.
    if (ErrorPending() || source == this) return;
    if (RefusedAsUnlisted(this)) return;
    const SampleSelection sample = givenSample ? *givenSample : CurrentSampleSelection();
    const int sourceType = EffectiveType(source);
    const int destinationType = EffectiveType(this);
    // Shapes are compared before types, so a forbidden resize is reported ahead of an incompatible
    // type.
    const bool shapeDiffers =
        source->GetColumnCount() != GetColumnCount() || source->GetRowCount() != GetRowCount();
    bool resize = false;
    if (shapeDiffers) {
        if (!resizeAllowed) {
            SetError(kErrorResizeNotAllowed);
            return;
        }
        if (destinationType == kTypeSym && source->GetColumnCount() != source->GetRowCount()) {
            SetError(kErrorTriangular);
            return;
        }
        // Either a single row or a single column fits into a vector; a true table does not.
        if (destinationType == kTypeVector && source->GetColumnCount() != 1 && source->GetRowCount() != 1) {
            SetError(kErrorTwoDimensional);
            return;
        }
        resize = true;
    }
    // The reference keeps the source alive during the conversion. From here on there is no early
    // return, so the matching drop at the end is reached on each path.
    source->TakeReference();
    if (ElementCompatible(sourceType, destinationType)) {
        bool ready = true;
        if (resize) {
            if (destinationType == kTypeSym) {
                // The square test above has already passed, so the row count alone gives the
                // order.
                ready = ResizeSymmetric(source->GetRowCount(), 0, false) != 0;
            } else {
                ready = Resize(source->GetColumnCount(), source->GetRowCount(), 0, false) != 0;
                // A Vector takes the source's orientation even when one
                // element long.
                if (ready && destinationType == kTypeVector)
                    static_cast<Vector*>(this)->SetOrientation((source->GetFlagWord() & kRowVectorFlag) ? 0 : 1);
            }
        }
        if (ready) {
            // The smaller length bounds the copy, so neither block is overrun; memmove also allows
            // the two to overlap.
            const int count = GetLength() < source->GetLength() ? GetLength() : source->GetLength();
            if (count > 0) std::memmove(Data(), source->Data(), static_cast<size_t>(count) * sizeof(double));
            MarkModified();
        }
    } else if (sourceType == kTypeGroup && destinationType == kTypeMatrix) {
        // The sample is narrowed in a copy, because the exclusion of missing observations writes
        // to it.
        SampleSelection used = sample;
        if (dropMissing) ExcludeMissingObservations(source, &used);
        GroupToMatrix(*static_cast<Matrix*>(this), source, used, false);
    } else if (sourceType == kTypeSym && destinationType == kTypeMatrix) {
        static_cast<TriangularMatrix*>(source)->ExpandToMatrix(static_cast<Matrix*>(this));
    } else if (sourceType == kTypeMatrix && destinationType == kTypeGroup) {
        if (GetMatrixObjectServices().AssignGroupFromMatrix) {
            GetMatrixObjectServices().AssignGroupFromMatrix(this, *static_cast<Matrix*>(source), sample);
            RecordConversionHistory(source, this, sample);
        }
    } else if (sourceType == kTypeMatrix && destinationType == kTypeSym) {
        // Symmetry is not checked here: the lower triangle is taken and the upper one ignored.
        static_cast<Matrix*>(source)->CopyToSymmetric(static_cast<TriangularMatrix*>(this), false);
    } else if ((sourceType == kTypeMatrix || sourceType == kTypeVector) && destinationType == kTypeSeries) {
        // The lag flag counts only for a matrix source; with a vector it is dropped and the
        // conversion goes on.
        VectorToSeries(*source, sample, sourceType == kTypeMatrix && lagFlag, static_cast<Vector*>(this));
        if (!ErrorPending()) RecordConversionHistory(source, this, sample);
    } else if (sourceType == kTypeSeries && (destinationType == kTypeMatrix || destinationType == kTypeSym)) {
        // A series first becomes a plain vector holding the sample's values, then the same method
        // assigns that vector with resizing allowed. The sample has been applied by then, so none
        // is passed on.
        Vector* temporary = SeriesAsVector(source, sample, dropMissing, seriesOption);
        if (temporary) {
            AssignFrom(temporary, true, nullptr, 0, false, true);
            delete temporary;
        }
    } else {
        ReportOperatorTypeError('=', sourceType, destinationType);
    }
    source->DropReference();
    RecalculateMatrixDependents(this);
}

// Converts a full square matrix to packed form. With a null destination the caller owns the new
// object; on failure the given destination comes back, or null, so the current error must be
// tested.
TriangularMatrix* Matrix::CopyToSymmetric(TriangularMatrix* destination, bool checkSymmetry) {
    if (ErrorPending()) return destination;
    const int n = GetRowCount();
    bool square = n == GetColumnCount();
    bool symmetric = true;
    if (checkSymmetry && square) {
        for (int j = 0; j < n && symmetric; ++j)
            for (int i = j + 1; i < n && symmetric; ++i) {
                double a = *ElementAt(j, i);
                double b = *ElementAt(i, j);
                // The allowed difference grows with the element: 1e-10 when a is 0, about 1e-7
                // when a is 1000. Adding 1 keeps the limit from vanishing near zero. A NaN
                // difference compares false and so passes.
                double scale = (a < 0 ? -a : a) + 1;
                double difference = a - b;
                if ((difference < 0 ? -difference : difference) > scale * 1e-10) symmetric = false;
            }
    }
    if (!square || !symmetric) {
        SetError(kErrorTriangular);
        return destination;
    }
    TriangularMatrix* result = destination;
    if (!result) {
        result = new TriangularMatrix(n);
        if (ErrorPending()) {
            delete result;
            SetError(kErrorOutOfMemory);
            return nullptr;
        }
    } else if (result->Order() != n && !result->ResizeSymmetric(n, 0, false)) {
        return destination;
    }
    // Only cells on and below the diagonal are read. For n = 3, row 2 of column 1 sits at 1 * 3 +
    // 2 = 5.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *result->At(i, j) = Data()[static_cast<int64_t>(j) * n + i];
    result->MarkModified();
    return result;
}

// Fills a full square from packed storage, resizing a given destination only when its shape
// differs. With null it creates a matrix that the caller must delete.
Matrix* TriangularMatrix::ExpandToMatrix(Matrix* destination) {
    if (ErrorPending()) return destination;
    const int n = Order();
    Matrix* result = destination;
    if (!result) {
        result = new Matrix(n, n);
        if (ErrorPending()) {
            delete result;
            return nullptr;
        }
    } else if ((result->GetColumnCount() != n || result->GetRowCount() != n) && !result->Resize(n, n, 0, false)) {
        return destination;
    }
    // The whole square is visited, so At is asked for cells above the diagonal too and has to
    // accept either order of row and column.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) result->Data()[static_cast<int64_t>(j) * n + i] = *At(i, j);
    result->MarkModified();
    return result;
}

void Matrix::TransposeInPlace() {
    if (ErrorPending()) return;
    if (RefusedAsUnlisted(this)) return;
    const int columns = GetColumnCount();
    const int rows = GetRowCount();
    // The copy is needed because writing the new order into the same block would overwrite
    // elements not yet moved.
    std::vector<double> old(Data(), Data() + GetLength());
    if (columns != rows) {
        // The table room follows the column count.
        if (!ResizeData(static_cast<size_t>(rows) * sizeof(double*) + old.size() * sizeof(double))) return;
        // The shape changes only after the storage has been resized, so a failed resize leaves the
        // old dimensions in place.
        SetShape(rows, columns);
    }
    // With 2 columns and 3 rows, the element in column 1, row 0 moves from 1 * 3 + 0 = 3 to 0 * 2
    // + 1 = 1.
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i)
            Data()[static_cast<int64_t>(i) * columns + j] = old[static_cast<size_t>(static_cast<int64_t>(j) * rows + i)];
    // The table depends on the shape, so it is dropped once the elements have moved.
    DropTable();
    MarkModified();
}

void Vector::CopyToRowOrColumn(Matrix& destination, nvMatrix& vector, int index, bool columnFlag) {
    // The vector's length alone sets how much is written; the destination must have at least that
    // many rows, or columns when a row is filled. ElementAt takes the column first.
    const int n = vector.GetLength();
    for (int k = 0; k < n; ++k) {
        if (columnFlag) *destination.ElementAt(index, k) = vector.Data()[k];
        else *destination.ElementAt(k, index) = vector.Data()[k];
    }
    destination.MarkModified();
}

void Matrix::CopyBlockFromSymmetric(TriangularMatrix& source, int a, int b, bool flag) {
    // This matrix's own size sets the block. The flag decides which start applies to rows: with a
    // = 2 and b = 0, row 1 of column 0 reads (3, 0) when it is set and (1, 2) when not.
    for (int j = 0, columns = GetColumnCount(); j < columns; ++j)
        for (int i = 0, rows = GetRowCount(); i < rows; ++i)
            *ElementAt(j, i) = flag ? *source.At(a + i, b + j) : *source.At(b + i, a + j);
    MarkModified();
}

void TriangularMatrix::PlaceMatrixBlock(Matrix& m, int a, int b, bool transpose) {
    const int columns = m.GetColumnCount();
    const int rows = m.GetRowCount();
    // Both cases loop over the block's own columns and rows, so swapping the indexes stays in
    // range only for a square block.
    if (transpose && columns != rows) {
        SetError(kErrorSizeError);
        return;
    }
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i) *At(a + i, b + j) = transpose ? *m.ElementAt(i, j) : *m.ElementAt(j, i);
    MarkModified();
}

void TriangularMatrix::PlacePrincipalBlock(TriangularMatrix& t, int start) {
    // Only the lower triangle is copied, shifted along the diagonal: with start 2, element (1, 0)
    // goes to (3, 2). The start plus the order of t must not exceed this matrix's order.
    for (int j = 0, n = t.Order(); j < n; ++j)
        for (int i = j; i < n; ++i) *At(start + i, start + j) = *t.At(i, j);
    MarkModified();
}

void TriangularMatrix::CopyPrincipalBlock(TriangularMatrix& s, int start) {
    // The reverse of PlacePrincipalBlock: here this matrix's order sets the size, and the source
    // must reach start plus that order.
    for (int j = 0, n = Order(); j < n; ++j)
        for (int i = j; i < n; ++i) *At(i, j) = *s.At(start + i, start + j);
    MarkModified();
}

void TriangularMatrix::DiagonalToVector(Vector& v, bool clamp) {
    // The shorter of the two sets the count; further elements of the vector keep their values.
    const int n = v.GetLength() < Order() ? v.GetLength() : Order();
    for (int k = 0; k < n; ++k) {
        double value = *At(k, k);
        // Clamping comes before the test for negatives, so -0.5 becomes 0 with clamp and NA
        // without it.
        if (clamp && value < 0) value = 0;
        if (IsMissing(value) || value < 0) value = NA;
        v.Data()[k] = value;
    }
    v.MarkModified();
}
