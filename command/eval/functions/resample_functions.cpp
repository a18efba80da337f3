// @PERMUTE (@SHUFFLE) and @RESAMPLE: copies of a matrix, vector or
// coefficient vector whose rows are drawn from the source's rows by the
// current random generator, without replacement or with it (in blocks of
// consecutive rows, optionally weighted).
#include <cmath>
#include <memory>
#include <vector>

#include "command/eval/functions/argument_checks.h"
#include "command/eval/functions/function_families.h"
#include "command/eval/functions/function_table.h"
#include "command/eval/functions/resample_draws.h"
#include "command/keyword_tables.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/random/rnd_gen.h"

namespace {

// Builds a new object from rows picked out of a source matrix or vector. Permute uses up a
// shrinking list of row numbers, so no row comes twice; Resample picks starting rows of blocks,
// evenly or through CumulativeIndex on running weight shares. Both first check the type, then
// settle the row count with RowsOf, allocate through MakeResult, and take random numbers once no
// error is pending. CopyRow then moves one row at a time, which hides the difference between row
// vectors and other shapes.
void Refuse(const char* message) { SetErrorWithChars(kErrorMessageInSubject, message, ""); }

// Has to pass before MatrixOf(args[0]) is dereferenced, as the callers do not test that pointer
// for null.
bool IsRowSource(const FunctionValue& value) {
    const int type = value.TypeCode();
    return value.IsObject() && type >= 41 && type <= 43;
}

// The result of `rows` rows shaped after the source: a matrix keeps its
// columns, anything else becomes a column vector.
nvMatrix* MakeResult(nvMatrix& source, int rows) {
    if (source.GetTypeCode() == kTypeMatrix) return new Matrix(source.GetColumnCount(), rows);
    return new Vector(rows, 0, 1);
}

// Row r of the source (for a row vector the elements are its rows).
double SourceAt(nvMatrix& source, bool rowVector, int row, int column) {
    if (rowVector) return source.Data()[row];
    return *source.ElementAt(column, row);
}

// The column count comes from the result: a row vector of 6 elements has 6 columns, but its result
// has one, and each element is copied as a row.
void CopyRow(nvMatrix& source, bool rowVector, int from, nvMatrix& result, int to) {
    const int columns = result.GetColumnCount();
    for (int c = 0; c < columns; ++c) *result.ElementAt(c, to) = SourceAt(source, rowVector, from, c);
}

// The source's rows as this function counts them: a row vector's elements.
int RowsOf(nvMatrix& source, bool rowVector) { return rowVector ? source.GetLength() : source.GetRowCount(); }

// The type test comes first because the static_cast to Vector is not checked at run time.
bool IsRowVector(nvMatrix& source) {
    return source.GetTypeCode() != kTypeMatrix && !static_cast<Vector&>(source).IsColumnVector();
}

FunctionValue Permute(int, FunctionArguments& args) {
    if (!IsRowSource(args[0])) {
        Refuse("Input argument must be a matrix, vector, or coef");
        return {};
    }
    nvMatrix& source = *MatrixOf(args[0]);
    const bool rowVector = IsRowVector(source);
    const int rows = RowsOf(source, rowVector);
    std::unique_ptr<nvMatrix> result(MakeResult(source, rows));
    if (ErrorPending()) return {};
    std::vector<int> unused(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) unused[static_cast<size_t>(i)] = i;
    RndGen& generator = CurrentRndGen();
    // Entries 0 to i - 1 of the list are the rows not yet drawn, and the result fills from its
    // end. With 3 rows and a uniform of 0.5 each time, k = 1 puts row 1 last, the list becomes 0,
    // 2, then row 2 and row 0 follow, giving 0, 2, 1.
    for (int i = rows; i >= 1; --i) {
        int k = static_cast<int>(std::floor(generator.Uniform() * i));
        // Keeps k inside the undrawn part if the product comes out as i itself.
        if (k >= i) k = i - 1;
        CopyRow(source, rowVector, unused[static_cast<size_t>(k)], *result, i - 1);
        // The last undrawn row fills the gap, so the next, shorter range again holds just undrawn
        // rows.
        unused[static_cast<size_t>(k)] = unused[static_cast<size_t>(i - 1)];
    }
    return FunctionValue::Owned(result.release());
}

FunctionValue Resample(int, FunctionArguments& args) {
    if (args.count == 0) {
        SetError(kErrorTooManyArguments);
        return {};
    }
    const int extra = IntegerArgument(args, 1, 0);
    int block = IntegerArgument(args, 2, 1);
    if (ErrorPending()) return {};
    if (!IsRowSource(args[0])) {
        Refuse("First argument must be a matrix, vector, or coef");
        return {};
    }
    nvMatrix& source = *MatrixOf(args[0]);
    const bool rowVector = IsRowVector(source);
    const int rows = RowsOf(source, rowVector);
    // Added in 64 bits so that a large extra cannot overflow before the range tests; 5 rows and an
    // extra of -2 give 3 draws.
    const long long wanted = static_cast<long long>(rows) + extra;
    if (wanted <= 0) {
        Refuse("No rows to draw");
        return {};
    }
    if (wanted > 2147483647LL) {
        SetError(kErrorOutOfMemory);
        return {};
    }
    const int draws = static_cast<int>(wanted);
    if (block < 1) block = 1;
    if (draws < block) {
        Refuse("Block size exceeds rows to draw");
        return {};
    }
    // A block must fit in the source; there are starts 0 .. rows - block.
    const int starts = rows - block + 1;
    // This also stops an empty source with a positive extra: 0 rows and blocks of 1 leave 0
    // starts.
    if (starts < 1) {
        Refuse("Block size exceeds rows to draw");
        return {};
    }
    std::vector<double> cumulative;
    if (args.Has(3)) {
        const FunctionValue& weights = args[3];
        if (!weights.IsObject() || weights.TypeCode() != kTypeVector) {
            Refuse("Fourth argument for weights must be a vector");
            return {};
        }
        nvMatrix& w = *MatrixOf(weights);
        if (w.GetLength() != rows) {
            Refuse("Weighting vector must have the same number of rows as the input matrix");
            return {};
        }
        double total = 0;
        cumulative.resize(static_cast<size_t>(starts));
        // Weight i belongs to the block starting at row i, so weights past the last start are not
        // read: with 5 rows and blocks of 2, the first four count.
        for (int i = 0; i < starts; ++i) {
            const double x = w.Data()[i];
            if (IsMissing(x) || x < 0) {
                Refuse("Weights must be non-missing and non-negative.");
                return {};
            }
            total += x;
            cumulative[static_cast<size_t>(i)] = total;
        }
        if (total == 0) {
            Refuse("Weights cannot be all zero.");
            return {};
        }
        // Weights 1, 0, 3 have running sums 1, 1, 4 and become 0.25, 0.25, 1.
        for (double& c : cumulative) c /= total;
    }
    std::unique_ptr<nvMatrix> result(MakeResult(source, draws));
    if (ErrorPending()) return {};
    RndGen& generator = CurrentRndGen();
    // One uniform number serves a whole block. For 5 draws in blocks of 2, e is 0, 2, 4 and the
    // last block is cut to one row.
    for (int e = 0; e < draws; e += block) {
        const double u = generator.Uniform();
        int k;
        // There is at least one start here, so an empty list means that no weights were given.
        if (!cumulative.empty()) {
            k = CumulativeIndex(cumulative, u);
        } else {
            k = static_cast<int>(std::floor(u * starts));
            if (k >= starts) k = starts - 1;
        }
        // k is at most rows - block and j at most block - 1, so k + j stays within the source.
        for (int j = 0; j < block && e + j < draws; ++j) CopyRow(source, rowVector, k + j, *result, e + j);
    }
    return FunctionValue::Owned(result.release());
}

}  // namespace

// The first match wins: with 0.25, 0.25, 1, a u of 0.25 gives 0 and 0.3 gives 2. An empty list
// gives -1, which is no usable index.
int CumulativeIndex(const std::vector<double>& cumulative, double u) {
    for (size_t i = 0; i < cumulative.size(); ++i)
        if (u <= cumulative[i]) return static_cast<int>(i);
    return static_cast<int>(cumulative.size()) - 1;
}

void RegisterResampleFunctions() {
    RegisterFunctionBody(kFunctionPermute, 1, 1, Permute);
    RegisterFunctionBody(kFunctionResample, 0, 4, Resample);
}
