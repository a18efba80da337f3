// The @-functions and statement procedures that build, extract, place,
// invert and decompose matrix objects.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

#include "command/eval/functions/argument_checks.h"
#include "command/eval/functions/function_families.h"
#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_decompositions.h"
#include "matrix/objects/matrix_inverses.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

// Positions arrive 1-based; the matrix operations take them 0-based.
int Position(const FunctionArguments& args, int i, int fallback) { return IntegerArgument(args, i, fallback) - 1; }

// The positions are read before the object is looked at, matching the order of ArgumentToEvaluate,
// so a bad position is reported ahead of a wrong object. All four are read for each function, also
// those it does not use. An absent third or fourth position becomes -1.
FunctionValue Extraction(int id, FunctionArguments& args) {
    const int p1 = Position(args, 1, 1);
    const int p2 = Position(args, 2, 1);
    const int p3 = Position(args, 3, 0);
    const int p4 = Position(args, 4, 0);
    if (ErrorPending()) return {};
    FunctionValue& x = args[0];
    nvMatrix* m = MatrixOf(x);
    if (!m) {
        ReportOperandType(x, 40);
        return {};
    }
    switch (id) {
    case kFunctionColumnextract: return FunctionValue::Owned(m->ExtractColumn(p1));
    case kFunctionRowextract: return FunctionValue::Owned(m->ExtractRow(p1));
    case kFunctionGetmaindiagonal: return FunctionValue::Owned(m->GetMainDiagonal(nullptr));
    case kFunctionVec: return FunctionValue::Owned(m->Vectorize());
    case kFunctionVech: return FunctionValue::Owned(m->VectorizeLower());
    // Each pair of positions is passed on swapped, the second before the first: positions 2, 3, 5,
    // 6 become the call (2, 1, 5, 4).
    case kFunctionSubextract: return FunctionValue::Owned(m->ExtractSubMatrix(p2, p1, p4, p3));
    default: SetError(kErrorBadArgument); return {};
    }
}

// Common body of the placements and the two-operand functions. It reads the positions, checks the
// first operand and then the second, so the first unsuitable one is reported, and only then
// dispatches on the id.
FunctionValue MatrixPair(int id, FunctionArguments& args) {
    int p = 0, q = 0;
    // Without positions p and q stay 0, the same value an absent position gives through the
    // fallback of 1.
    if (args.count > 2) {
        p = Position(args, 2, 1);
        q = Position(args, 3, 1);
    }
    if (ErrorPending()) return {};
    FunctionValue& a = args[0];
    FunctionValue& b = args[1];
    // The lowest type code accepted for each operand. @DOT and @OUTER raise both to 42 and so
    // refuse the matrix kinds 40 and 41; @SCALE takes 41 and above as its second operand. `shown`
    // only feeds the error report.
    int minA = 40, minB = 40, shown = 41;
    if (id == kFunctionDot || id == kFunctionOuter) minA = minB = shown = 42;
    if (id == kFunctionScale) minB = 41;
    if (!MatrixOf(a) || a.TypeCode() < minA) {
        ReportWrongArgument(a, shown);
        return {};
    }
    if (!MatrixOf(b) || b.TypeCode() < minB) {
        ReportWrongArgument(b, shown);
        return {};
    }
    nvMatrix* ma = MatrixOf(a);
    nvMatrix* mb = MatrixOf(b);
    switch (id) {
    // The placements change the first operand itself and give the empty value, so a named object
    // is altered directly; a failure shows only through the current error.
    case kProcedureColplace: ma->PlaceColumn(mb, p); return {};
    case kProcedureRowplace: ma->PlaceRow(mb, p); return {};
    case kProcedureMatplace: ma->PlaceSubMatrix(mb, q, p); return {};
    case kFunctionOuter: return FunctionValue::Owned(ma->OuterProduct(*mb));
    case kFunctionDot: return FunctionValue::Number(static_cast<Vector*>(ma)->Dot(*mb));
    // The character chooses the element-wise operation inside Multiply: '#' for @EDIV and '$' for
    // @EMULT.
    case kFunctionEdiv: return FunctionValue::Owned(ma->Multiply(mb, nullptr, '#'));
    case kFunctionEmult: return FunctionValue::Owned(ma->Multiply(mb, nullptr, '$'));
    // Reads the third argument afresh as a number. The p computed above has been cut to an integer
    // and lowered by 1, which suits a position but not this argument. Absent, it counts as 1.
    case kFunctionScale: return FunctionValue::Owned(ma->ScaleByVector(*mb, NumberArgument(args, 2, 1), nullptr));
    case kFunctionKronecker: return FunctionValue::Owned(ma->Kronecker(*mb, nullptr));
    default: SetError(kErrorBadArgument); return {};
    }
}

// Builds the objects filled with a value. The size n is read first and a negative one counts as 0.
// The meaning of the second argument depends on the id: a second size for @FILLEDMATRIX and @ONES,
// a fill value or an element position for others.
FunctionValue Filled(int id, FunctionArguments& args) {
    if (CheckWorkfileAvailable(0)) return {};
    const int n = std::max(0, IntegerArgument(args, 0, 0));
    if (ErrorPending()) return {};
    // The registered limit of 3 is there for @FILLEDMATRIX; the other functions sharing this body
    // take at most two arguments and are held to that here.
    if (id != kFunctionFilledmatrix && args.count > 2) {
        SetError(kErrorTooManyArguments);
        return {};
    }
    switch (id) {
    case kFunctionFilledmatrix: {
        const int k = std::max(0, IntegerArgument(args, 1, 0));
        const double x = NumberArgument(args, 2, 0);
        if (ErrorPending()) return {};
        // The constructor takes the second size first: arguments (2, 3, 7) give Matrix(3, 2)
        // filled with 7.
        auto* m = new Matrix(k, n);
        m->Fill(x);
        return FunctionValue::Owned(m);
    }
    case kFunctionOnes: {
        const int k = std::max(0, IntegerArgument(args, 1, 0));
        // A second size that is absent, zero or negative gives a column vector of n ones instead
        // of a matrix. The last constructor argument is 1 for a column vector and 0 for a row
        // vector.
        nvMatrix* m = k != 0 ? static_cast<nvMatrix*>(new Matrix(k, n)) : new Vector(n, 0, 1);
        m->Fill(1);
        return FunctionValue::Owned(m);
    }
    default: break;
    }
    // Read for all the remaining functions, so @IDENTITY also stops on an error in a second
    // argument that it does not otherwise use.
    const double x = NumberArgument(args, 1, 0);
    if (ErrorPending()) return {};
    switch (id) {
    case kFunctionFilledsym: {
        auto* s = new TriangularMatrix(n);
        s->Fill(x);
        return FunctionValue::Owned(s);
    }
    case kFunctionFilledrowvector:
    case kFunctionFilledvector: {
        auto* v = new Vector(n, 0, id == kFunctionFilledvector ? 1 : 0);
        v->Fill(x);
        return FunctionValue::Owned(v);
    }
    case kFunctionIdentity: {
        auto* s = new TriangularMatrix(n);
        s->SetIdentity(n);
        return FunctionValue::Owned(s);
    }
    case kFunctionUnitvector: {
        // The same argument again, now cut to an integer. It stays 1-based, because MakeUnitVector
        // is given k as the user wrote it; with n = 3 the values 1 to 3 pass, and with n = 0 none
        // does.
        const int k = IntegerArgument(args, 1, 0);
        // The unit element must lie inside the vector.
        if (k < 1 || k > n) {
            SetError(kErrorIndexOutOfRange);
            return {};
        }
        auto* v = new Vector();
        v->MakeUnitVector(n, k);
        return FunctionValue::Owned(v);
    }
    default:
        SetErrorWithChars(kErrorNotProvided, "", "(invalid object passed to CreateFilled)");
        return {};
    }
}

// Turns CheckNoNA round, so that true means the operation may go on. On false the callers return
// the empty value and set no error of their own.
bool HoldsNoNA(nvMatrix* m) { return !static_cast<BaseMatrix*>(m)->CheckNoNA(); }

// Exact lower-case option letters, as the sort and rank options read them.
bool OptionIs(const FunctionArguments& args, int i, const char* letter) {
    // An absent option, one that is not a text and an unknown letter all compare as false, so the
    // caller's default applies without an error.
    return args.Has(i) && args[i].IsText() && args[i].text.EqualsChars(letter);
}

// Puts the elements of a vector on a diagonal. On the main diagonal the result is a symmetric
// matrix of order n; for an offset k it is a full square matrix, large enough to hold all n
// elements beside the main diagonal.
FunctionValue MakeDiagonal(FunctionArguments& args) {
    FunctionValue& x = args[0];
    nvMatrix* v = MatrixOf(x);
    if (!v || x.TypeCode() < kTypeVector) {
        SetError(kErrorVectorArgument);
        return {};
    }
    const int k = IntegerArgument(args, 1, 0);
    if (ErrorPending()) return {};
    const int n = v->GetLength();
    const double* values = v->Data();
    if (k == 0) {
        auto* s = new TriangularMatrix(n);
        for (int i = 0; i < n; ++i) *s->At(i, i) = values[i];
        return FunctionValue::Owned(s);
    }
    // Three elements with k = 1 or k = -1 give order 4.
    const int order = n + std::abs(k);
    auto* m = new Matrix(order, order);
    // The elements are not touched when creating the matrix raised an error.
    if (ErrorPending()) {
        delete m;
        return {};
    }
    for (int i = 0; i < n; ++i) {
        // For n = 3, k = 1 fills (1,0), (2,1), (3,2). With k = -1 the other branch fills (0,1),
        // (1,2), (2,3), where subtracting the negative k moves the second index on.
        if (k > 0) *m->ElementAt(i + k, i) = values[i];
        else *m->ElementAt(i, i - k) = values[i];
    }
    return FunctionValue::Owned(m);
}

FunctionValue Transpose(FunctionArguments& args) {
    FunctionValue& x = args[0];
    // Taken before the move below, after which x is empty and would report -1.
    const int type = x.TypeCode();
    if (!MatrixOf(x) || type < 41 || type > 43) {
        SetError(kErrorTransposeRequiresMatrix);
        return {};
    }
    // An owned temporary is turned round in place; a named object is copied.
    FunctionValue result;
    if (x.owned) result = std::move(x);
    else result = FunctionValue::Owned(CloneByType(*MatrixOf(x)));
    if (ErrorPending()) return {};
    nvMatrix* m = MatrixOf(result);
    // A vector keeps its elements and changes only its direction: TurnVector is asked for a row
    // exactly when the vector is a column now.
    if (type == 41) static_cast<Matrix*>(m)->TransposeInPlace();
    else TurnVector(*m, static_cast<Vector*>(m)->IsColumnVector());
    return result;
}

// The text form of @REPLACE, reached from MatrixUnary when the first argument is a text. The
// registered minimum of 3 ensures that the search and replacement arguments exist.
FunctionValue ReplaceInText(FunctionArguments& args) {
    if (args.count > 4) {
        SetError(kErrorTooManyArguments);
        return {};
    }
    if (!args[1].IsText() || !args[2].IsText()) {
        SetError(kErrorNumericToStringArgument);
        return {};
    }
    // The number of replacements when the fourth argument is absent or NA. A given number is
    // rounded down, so 2.7 allows 2.
    int count = 999999;
    if (args.Has(3)) {
        const double n = ToNumber(args[3]);
        if (ErrorPending()) return {};
        count = IsMissing(n) ? 999999 : static_cast<int>(std::floor(n));
    }
    // The replacement runs on a copy, so the argument keeps its text.
    vstring text = args[0].text;
    text.ReplaceCount(args[1].text.c_str(), args[2].text.c_str(), count);
    if (ErrorPending()) return {};
    return FunctionValue::Text(text);
}

// Common body of the functions of one matrix. The object and its type are looked up once, and m is
// null for a value that is no matrix object, so each case must test m before using it and sets the
// error that suits its function.
FunctionValue MatrixUnary(int id, FunctionArguments& args) {
    FunctionValue& x = args[0];
    const int type = x.TypeCode();
    nvMatrix* m = MatrixOf(x);
    switch (id) {
    case kFunctionInverse:
        if (!m) {
            SetError(kErrorInverseRequiresMatrix);
            return {};
        }
        // The decompositions and the inverse test for NA after the type, because the check itself
        // needs a matrix object.
        if (!HoldsNoNA(m)) return {};
        return FunctionValue::Owned(m->Inverse());
    case kFunctionCholesky:
        if (type != 40 || !m) {
            ReportOperandType(x, 40);
            return {};
        }
        if (!HoldsNoNA(m)) return {};
        return FunctionValue::Owned(CholeskyMatrix(*static_cast<TriangularMatrix*>(m), nullptr));
    case kFunctionEigenvalues:
    case kFunctionEigenvectors: {
        if (type != 40 || !m) {
            SetError(kErrorEigenRequiresSym);
            return {};
        }
        if (!HoldsNoNA(m)) return {};
        auto* s = static_cast<TriangularMatrix*>(m);
        if (id == kFunctionEigenvalues) return FunctionValue::Owned(EigenvaluesAscending(*s));
        return FunctionValue::Owned(EigenvectorsAscending(*s));
    }
    case kFunctionEinv:
        // @EINV is registered with a wide range, so this test is what limits it to one argument.
        if (args.count > 1) {
            SetError(kErrorTooManyArguments);
            return {};
        }
        if (!m || type < 41 || type > 43) {
            SetError(kErrorTransposeRequiresMatrix);
            return {};
        }
        return FunctionValue::Owned(Reciprocal(m, nullptr));
    case kFunctionTranspose: return Transpose(args);
    case kFunctionMakediagonal: return MakeDiagonal(args);
    case kFunctionSort:
    case kFunctionRanks: {
        // Codes 41 to 43 admit matrices and vectors, and keep out the symmetric matrix (40) and
        // the series (44).
        if (!m || type < 41 || type > 43) {
            SetError(kErrorTransposeRequiresMatrix);
            return {};
        }
        const int descending = OptionIs(args, 1, "d") ? 1 : 0;
        if (id == kFunctionSort) {
            // Sort takes the tie rule as a number: "s" gives 1, "r" gives 2, anything else 0.
            const int tie = OptionIs(args, 2, "s") ? 1 : OptionIs(args, 2, "r") ? 2 : 0;
            return FunctionValue::Owned(m->Sort(descending, tie, nullptr));
        }
        // Ranks numbers its tie rules differently from Sort: "r" is 4 here but 2 there, and 3
        // applies when no listed letter is given.
        int tie = 3;
        if (OptionIs(args, 2, "i")) tie = 0;
        else if (OptionIs(args, 2, "f")) tie = 1;
        else if (OptionIs(args, 2, "l")) tie = 2;
        else if (OptionIs(args, 2, "r")) tie = 4;
        return FunctionValue::Owned(m->Ranks(descending, tie, nullptr));
    }
    case kFunctionNan:
    case kFunctionReplace: {
        // Must come before the count check below, since the text form accepts a fourth argument
        // and the matrix form does not.
        if (id == kFunctionReplace && x.IsText()) return ReplaceInText(args);
        if (args.count > 3) {
            SetError(kErrorTooManyArguments);
            return {};
        }
        // @NAN is @REPLACE with NA as the value looked for, so its replacement is argument 1
        // instead of 2.
        const double from = id == kFunctionNan ? NA : ToNumber(args[1]);
        const double to = ToNumber(args[id == kFunctionNan ? 1 : 2]);
        if (ErrorPending()) return {};
        // The values are replaced in a copy, so a named object stays as it was. A null copy means
        // the kind was refused and already reported.
        std::unique_ptr<nvMatrix> copy(CopyForElementwise(x));
        if (!copy) return {};
        static_cast<BaseMatrix*>(copy.get())->ReplaceValue(from, to);
        return FunctionValue::Owned(copy.release());
    }
    default:
        SetErrorWithChars(kErrorInvalidParseNode, "", "node type(1)");
        return {};
    }
}

// The destination of @SVD for the singular values or the right vectors.
bool SvdDestination(const FunctionValue& value, bool allowVector, bool allowMatrix) {
    // An argument left out in the list and one of the wrong kind give different errors.
    if (!value.IsObject()) {
        SetError(value.IsNone() ? kErrorUndeclaredMatrixArgument : kErrorBadDecomposition);
        return false;
    }
    const int type = value.TypeCode();
    if ((type == 41 && allowMatrix) || (type == 42 && allowVector)) return true;
    SetError(kErrorBadDecomposition);
    return false;
}

// Gives the decomposed matrix u as the result and writes the singular values and the right vectors
// into the second and third arguments, which must therefore be existing objects.
FunctionValue Svd(int, FunctionArguments& args) {
    FunctionValue& x = args[0];
    const int type = x.TypeCode();
    nvMatrix* m = MatrixOf(x);
    if (!m || type < 40 || type > 42) {
        SetError(kErrorBadDecomposition);
        return {};
    }
    // Both destinations are checked before any work, so an unsuitable one leaves the other
    // unchanged. A vector is accepted as the third argument only when the first is itself of type
    // 42.
    if (args.count > 1 && !SvdDestination(args[1], true, true)) return {};
    if (args.count > 2 && !SvdDestination(args[2], type == 42, true)) return {};
    // The decomposition overwrites u, so it gets its own copy of the input; a symmetric matrix is
    // first expanded to a full one.
    std::unique_ptr<Matrix> u;
    if (type == 40) {
        u.reset(static_cast<TriangularMatrix*>(m)->ExpandToMatrix(nullptr));
    } else {
        u.reset(new Matrix(*m));
    }
    if (ErrorPending()) return {};
    if (!HoldsNoNA(u.get())) return {};
    // These receive the parts the caller gave no destination for, since the decomposition writes
    // all of its outputs.
    Vector valuesTemp;
    Matrix vectorsTemp;
    Vector* values = args.count > 1 ? static_cast<Vector*>(MatrixOf(args[1])) : &valuesTemp;
    Matrix* vectors = args.count > 2 ? static_cast<Matrix*>(MatrixOf(args[2])) : &vectorsTemp;
    SingularValueDecompositionOf(*u, *values, *vectors);
    if (ErrorPending()) return {};
    return FunctionValue::Owned(u.release());
}

// Solves with a symmetric or full matrix on the left and a vector on the right, each checked for
// kind and then for NA, the matrix first.
FunctionValue SolveSystemBody(int, FunctionArguments& args) {
    FunctionValue& a = args[0];
    FunctionValue& b = args[1];
    nvMatrix* ma = MatrixOf(a);
    if (!ma || (a.TypeCode() != kTypeSym && a.TypeCode() != kTypeMatrix)) {
        SetError(kErrorSolveRequiresMatrix);
        return {};
    }
    if (!HoldsNoNA(ma)) return {};
    nvMatrix* mb = MatrixOf(b);
    if (!mb || b.TypeCode() < kTypeVector) {
        SetError(kErrorSolveRequiresMatrix);
        return {};
    }
    if (!HoldsNoNA(mb)) return {};
    // A column vector with one element per row of the matrix. If SolveSystem sets an error,
    // CallFunction deletes x with the result.
    auto* x = new Vector(ma->GetRowCount(), 0, 1);
    ma->SolveSystem(*mb, *x);
    return FunctionValue::Owned(x);
}

FunctionValue PseudoInverseBody(int, FunctionArguments& args) {
    // The count errors name the operation.
    if (args.count == 0 || args.count > 2) {
        // The registration allows 0 to 20 arguments so that a wrong count reaches this body and
        // its error can carry the text below; CallFunction would report it without one.
        SetErrorWithChars(args.count == 0 ? kErrorMoreArguments : kErrorTooManyArguments, "",
                          "in Moore-Penrose inverse");
        return {};
    }
    FunctionValue& x = args[0];
    const int type = x.TypeCode();
    nvMatrix* m = MatrixOf(x);
    if (!m || type < 40 || type > 42) {
        vstring subject = x.Name();
        subject.QuotePlain();
        SetErrorWithText(kErrorIsNotA, subject, "valid object for computing a Moore-Penrose inverse.");
        return {};
    }
    bool haveTolerance = args.count > 1;
    double tolerance = 0;
    if (haveTolerance) {
        if (!IsScalarValue(args[1])) {
            vstring quoted = args[1].Name();
            // An unnamed value keeps its empty name, which would otherwise appear in the message
            // as an empty pair of quotes.
            if (!quoted.IsEmpty()) quoted.QuotePlain();
            ReportTypeMismatch(')', args[1].TypeCode(), 35, quoted.c_str(), "");
            return {};
        }
        tolerance = ToNumber(args[1]);
    }
    if (type == 40) {
        // The inverse is computed in place, with s as both source and destination, so it must
        // start from a copy. That copy has to be deleted by hand when it holds an NA.
        auto* s = new TriangularMatrix(*m);
        if (!HoldsNoNA(s)) {
            delete s;
            return {};
        }
        s->PseudoInverse(*s, haveTolerance ? tolerance : 2.220446049250313e-16, 0);
        return FunctionValue::Owned(s);
    }
    std::unique_ptr<Matrix> a(new Matrix(*m));
    if (!HoldsNoNA(a.get())) return {};
    if (haveTolerance && tolerance < 0) {
        SetError(kErrorPositiveArgumentExpected);
        return {};
    }
    auto* p = new Matrix();
    // The last argument tells PseudoInverse that no tolerance was given. The number alone could
    // not, because it is 0 both when absent and when the caller passes 0.
    PseudoInverse(*a, *p, tolerance, !haveTolerance);
    return FunctionValue::Owned(p);
}

}  // namespace

// Ties each identifier to its body. Functions that share a loop share one count range, so bodies
// such as Filled narrow it further where their functions differ.
void RegisterMatrixFunctions() {
    for (int id : {kFunctionColumnextract, kFunctionGetmaindiagonal, kFunctionVec, kFunctionVech, kFunctionRowextract,
                   kFunctionSubextract})
        RegisterFunctionBody(id, 1, 5, Extraction);
    for (int id : {kProcedureColplace, kProcedureRowplace, kProcedureMatplace, kFunctionOuter, kFunctionDot,
                   kFunctionEdiv, kFunctionEmult, kFunctionScale, kFunctionKronecker})
        RegisterFunctionBody(id, 2, 4, MatrixPair);
    // With a minimum of 0 the sizes may be left out; they then count as 0.
    for (int id : {kFunctionFilledmatrix, kFunctionFilledsym, kFunctionFilledrowvector, kFunctionFilledvector,
                   kFunctionIdentity, kFunctionOnes, kFunctionUnitvector})
        RegisterFunctionBody(id, 0, 3, Filled);
    for (int id : {kFunctionCholesky, kFunctionEigenvalues, kFunctionEigenvectors, kFunctionInverse})
        RegisterFunctionBody(id, 1, 1, MatrixUnary);
    RegisterFunctionBody(kFunctionEinv, 1, 20, MatrixUnary);
    RegisterFunctionBody(kFunctionTranspose, 1, 1, MatrixUnary);
    RegisterFunctionBody(kFunctionMakediagonal, 1, 2, MatrixUnary);
    RegisterFunctionBody(kFunctionSort, 1, 3, MatrixUnary);
    RegisterFunctionBody(kFunctionRanks, 1, 3, MatrixUnary);
    RegisterFunctionBody(kFunctionNan, 2, 2, MatrixUnary);
    // The maximum of 4 serves the text form; MatrixUnary limits the matrix form to 3.
    RegisterFunctionBody(kFunctionReplace, 3, 4, MatrixUnary);
    RegisterFunctionBody(kProcedureSvd, 1, 3, Svd);
    RegisterFunctionBody(kFunctionSolvesystem, 2, 2, SolveSystemBody);
    RegisterFunctionBody(kFunctionPinverse, 0, 20, PseudoInverseBody);
}
