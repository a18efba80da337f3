// The numeric @-functions: the parameter-free draws, the element-wise
// mathematical and distribution functions of one to four arguments, and the
// random-fill statement procedures (RNORM, RUNIF ...) that give a scalar or
// every element of a matrix object its own draw.
#include <cmath>
#include <initializer_list>
#include <memory>

#include "command/eval/functions/argument_checks.h"
#include "command/eval/functions/function_families.h"
#include "command/eval/functions/function_table.h"
#include "command/eval/functions/number_functions.h"
#include "command/keyword_tables.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "matrix/functions/distribution_functions.h"
#include "matrix/objects/matrix_object_elements.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "numerics/continuous/closed_form_distributions.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/special/normal_family.h"

namespace {

// A draw of the distribution that the @-function or the fill procedure
// names, from the current generator; parameters the distribution does not
// take are ignored. Each identifier pair (function, procedure) is one
// distribution.
double DrawByCode(int id, double a, double b) {
    // The first five pairs use neither parameter, the next six read a, and the rest read a and b.
    // An id outside the list gives NA without setting an error here.
    switch (id) {
    case kFunctionRnd:
    case kProcedureRnd: return CurrentRndGen().Uniform();
    case kFunctionNrnd:
    case kProcedureNrnd: return CurrentRndGen().Normal();
    case kFunctionRextreme:
    case kProcedureRextreme: return ExtremeDraw();
    case kFunctionRlaplace:
    case kProcedureRlaplace: return LaplaceDraw();
    case kFunctionRlogistic:
    case kProcedureRlogistic: return LogisticDraw();
    case kFunctionRchisq:
    case kProcedureRchisq: return ChiSquareDraw(a);
    case kFunctionRexp:
    case kProcedureRexp: return ExponentialDraw(a);
    case kFunctionRged:
    case kProcedureRged: return GEDDraw(a);
    case kFunctionRpoisson:
    case kProcedureRpoisson: return PoissonDraw(a);
    case kFunctionRndint:
    case kProcedureRndint: return RandomInteger(a);
    case kFunctionRtdist:
    case kProcedureRtdist: return TDistDraw(a);
    case kFunctionRbeta:
    case kProcedureRbeta: return BetaDraw(a, b);
    case kFunctionRbinom:
    case kProcedureRbinom: return BinomialDraw(a, b);
    case kFunctionRfdist:
    case kProcedureRfdist: return FDistDraw(a, b);
    case kFunctionRgamma:
    case kProcedureRgamma: return GammaDraw(a, b);
    case kFunctionRlognorm:
    case kProcedureRlognorm: return LognormalDraw(a, b);
    case kFunctionRnegbin:
    case kProcedureRnegbin: return NegBinomialDraw(a, b);
    case kFunctionRpareto:
    case kProcedureRpareto: return ParetoDraw(a, b);
    case kFunctionRunif:
    case kProcedureRunif: return UniformDraw(a, b);
    case kFunctionRweib:
    case kProcedureRweib: return WeibullDraw(a, b);
    default: return NA;
    }
}

// Relies on the draw @-functions having ids in this one block. A draw numbered outside it would be
// sent to the distribution functions by EvaluateAt and would pass for repeatable in
// NumberFunctionArity.
bool IsDrawCode(int id) { return id >= 1301 && id <= 1320; }

FunctionValue ParameterFreeDraw(int id, FunctionArguments&) {
    // The error count shares this body because it takes no arguments either; it must be caught
    // first, since DrawByCode has no case for it and would give NA.
    if (id == kFunctionErrorcount) return FunctionValue::Number(ErrorLog::Count());
    return FunctionValue::Number(DrawByCode(id, NA, NA));
}

// The number of arguments of an element-wise function.
int ArityOf(int id) {
    // A new element-wise function with more than one argument must be listed here. Left to the
    // default, it would be registered with one argument, and ElementWise would refuse the second
    // as one too many. The draws with a single parameter, such as kFunctionRchisq, rely on that
    // default.
    switch (id) {
    case kFunctionBetaincder: return 4;
    case kFunctionBesseli: case kFunctionBesselk: case kFunctionBetader: case kFunctionBetalogder:
    case kFunctionBetainc: case kFunctionBetaincinv: case kFunctionCbinom: case kFunctionCbeta:
    case kFunctionCbvnorm: case kFunctionDbvnorm: case kFunctionCfdist: case kFunctionCgamma:
    case kFunctionClognorm: case kFunctionCnegbin: case kFunctionCpareto: case kFunctionCunif:
    case kFunctionCweib: case kFunctionDbeta: case kFunctionDbinom: case kFunctionDfdist: case kFunctionDgamma:
    case kFunctionDlognorm: case kFunctionDnegbin: case kFunctionDpareto: case kFunctionDunif:
    case kFunctionDweib: case kFunctionFdist: case kFunctionGammaincder: case kFunctionQbeta:
    case kFunctionQbinom: case kFunctionQfdist: case kFunctionQgamma: case kFunctionQlognorm:
    case kFunctionQnegbin: case kFunctionQpareto: case kFunctionQunif: case kFunctionQweib: return 3;
    case kFunctionBeta: case kFunctionBetalog: case kFunctionBinom: case kFunctionBinomlog: case kFunctionChisq:
    case kFunctionCchisq: case kFunctionCexp: case kFunctionCged: case kFunctionCpoisson: case kFunctionCtdist:
    case kFunctionDchisq: case kFunctionDexp: case kFunctionDged: case kFunctionDlogged: case kFunctionDpoisson:
    case kFunctionDtdist: case kFunctionGammainc: case kFunctionGammaincinv: case kFunctionLogx: case kFunctionMod:
    case kFunctionEpow: case kFunctionQchisq: case kFunctionQexp: case kFunctionQged: case kFunctionQpoisson:
    case kFunctionQtdist: case kFunctionTdist: case kFunctionRbeta: case kFunctionRbinom: case kFunctionRfdist:
    case kFunctionRgamma: case kFunctionRlognorm: case kFunctionRnegbin: case kFunctionRpareto:
    case kFunctionRunif: case kFunctionRweib: return 2;
    default: return 1;
    }
}

// The value of the function at numbers: draws straight from the
// generators, everything else through the engine's function table.
double EvaluateAt(int id, int arity, const double* x) {
    // x[1] is read even when the draw has one parameter, so a caller passing a draw id must supply
    // at least two entries; ElementWise and ApplyToElements pass four, with NA in the unused ones.
    if (IsDrawCode(id)) return DrawByCode(id, x[0], x[1]);
    switch (arity) {
    case 1: return EvalDistFunction1(id, x[0]);
    case 2: return EvalDistFunction2(id, x[0], x[1]);
    case 3: return EvalDistFunction3(id, x[0], x[1], x[2]);
    // The fourth argument is cut to a whole number towards zero: 2.9 becomes 2 and -2.9 becomes
    // -2.
    default: return EvalDistFunction4(id, x[0], x[1], x[2], std::trunc(x[3]));
    }
}

// Every element of the target gets the function's value. With
// elementIsFirst the element is the first argument and the parameters the
// other arguments (the element-wise functions); without, the element is
// replaced by a draw of the parameters alone (the fill procedures). A
// parameter of the target's own type gives the element at the same place;
// the first number and every parameter after it are shared.
void ApplyToElements(nvMatrix& target, int id, int arity, const FunctionValue* parameters, int parameterCount,
                     bool elementIsFirst) {
    // All parameters are sorted and checked before the first element is written, so a bad
    // parameter leaves the target as it was. That matters for the fill procedures, which work on
    // the caller's own object and not on a copy.
    const int typeCode = target.GetTypeCode();
    nvMatrix* perElement[3] = {nullptr, nullptr, nullptr};
    double shared[3] = {NA, NA, NA};
    bool numbersStarted = false;
    for (int i = 0; i < parameterCount && i < 3; ++i) {
        const FunctionValue& value = parameters[i];
        // The fill procedures take a parameter from any matrix object of the
        // target's shape; the element-wise functions only from one of the
        // first argument's own type.
        const bool perElementKind = elementIsFirst ? value.TypeCode() == typeCode : MatrixOf(value) != nullptr;
        // Once a number has been met, later parameters skip this branch. With a matrix, then 2,
        // the matrix is read element by element and the 2 is shared; with 2, then a matrix, the
        // matrix goes to ToNumber below.
        if (!numbersStarted && value.IsObject() && perElementKind) {
            nvMatrix* m = MatrixOf(value);
            // Rows and columns must both agree, not just the length: a 2 by 3 and a 3 by 2 object
            // both hold 6 elements, yet index k would not mean the same place in them.
            if (m->GetRowCount() != target.GetRowCount() || m->GetColumnCount() != target.GetColumnCount()) {
                SetError(kErrorSizesDoNotMatch);
                return;
            }
            perElement[i] = m;
            continue;
        }
        // Applies to the first parameter that is not taken per element. For later ones ToNumber
        // decides, and its failure is caught by the pending-error test.
        if (!numbersStarted && !IsScalarValue(value)) {
            ReportTypeMismatch('(', value.TypeCode(), typeCode, "", "");
            return;
        }
        numbersStarted = true;
        shared[i] = ToNumber(value);
        if (ErrorPending()) return;
    }
    double* data = target.Data();
    const int64_t count = target.GetLength();
    // An error set while evaluating does not stop the loop; the callers test for it after the
    // return.
    for (int64_t k = 0; k < count; ++k) {
        double p[3];
        // The parameters are read before data[k] is overwritten, so a parameter that is the target
        // itself still supplies its old element.
        for (int i = 0; i < 3; ++i) p[i] = perElement[i] ? perElement[i]->Data()[k] : shared[i];
        if (elementIsFirst) {
            // For @MOD of a matrix and 3, x is the element, 3, NA, NA, and the arity of 2 keeps
            // the NA entries from being used.
            const double x[4] = {data[k], p[0], p[1], p[2]};
            data[k] = EvaluateAt(id, arity, x);
        } else {
            data[k] = DrawByCode(id, p[0], p[1]);
        }
    }
    // The elements were changed through the raw data pointer, so the object has to be told
    // separately.
    target.MarkModified();
}

// The first argument picks the path: a scalar gives a number, anything else is copied and the copy
// is changed element by element. The draws with parameters come through here too, so a matrix as
// first argument of @RCHISQ supplies a separate parameter for each draw.
FunctionValue ElementWise(int id, FunctionArguments& args) {
    const int arity = ArityOf(id);
    if (args.count > arity) {
        SetError(kErrorTooManyArguments);
        return {};
    }
    // A gap in the middle is caught as well as a short list. The reported position counts from 1,
    // so a missing args[1] is named as argument 2.
    for (int i = 0; i < arity; ++i)
        if (!args.Has(i)) {
            vstring subject("Required argument ");
            subject.AppendIndex(i + 1);
            SetErrorWithText(kErrorArgumentMissing, subject, vstring());
            return {};
        }
    if (IsScalarValue(args[0])) {
        // Entries beyond the arity stay NA; a draw with one parameter hands x[1] to DrawByCode,
        // which ignores it for that id.
        double x[4] = {NA, NA, NA, NA};
        for (int i = 0; i < arity; ++i) x[i] = ToNumber(args[i]);
        if (ErrorPending()) return {};
        // A draw with parameters reads them from the arguments.
        return FunctionValue::Number(EvaluateAt(id, arity, x));
    }
    // The unique_ptr frees the copy on the error return below; release passes it to the returned
    // value on success.
    std::unique_ptr<nvMatrix> copy(CopyForElementwise(args[0]));
    if (!copy) return {};
    ApplyToElements(*copy, id, arity, args.values + 1, arity - 1, true);
    if (ErrorPending()) return {};
    return FunctionValue::Owned(copy.release());
}

// RNORM(t), RCHISQ(t, v), RUNIF(t, a, b) and their kind.
FunctionValue FillStatement(int id, FunctionArguments& args) {
    // The target is changed in place and then moved out as the result, so args[0] must not be used
    // after a successful return. The count has to be at least 1 for the parameter count to make
    // sense, which the registered minimum provides for.
    FunctionValue& target = args[0];
    const int parameters = args.count - 1;
    if (target.IsObject() && target.TypeCode() == kTypeScalar) {
        auto* scalar = static_cast<Scalar*>(target.object);
        double a = NA, b = NA;
        if (parameters >= 1) {
            // Just the single-parameter call is tested for type here; with two parameters the
            // conversion by ToNumber has to report what it cannot take.
            if (parameters == 1 && !IsScalarValue(args[1])) {
                ReportTypeMismatch('(', 41, 35, "", "");
                return {};
            }
            a = ToNumber(args[1]);
        }
        if (parameters >= 2) b = ToNumber(args[2]);
        // Tested before SetValue, so a failed conversion leaves the scalar's old value and uses up
        // no draw.
        if (ErrorPending()) return {};
        scalar->SetValue(DrawByCode(id, a, b));
        return std::move(target);
    }
    nvMatrix* m = MatrixOf(target);
    if (!m) {
        SetError(kErrorIllegalFunction);
        return {};
    }
    // Refuses a first parameter of the target's type followed by one of another type, such as
    // RUNIF(m, lows, 5) with two matrices and a number. ApplyToElements alone would accept that
    // mix. The reverse order passes this test and is settled there.
    if (parameters == 2 && args[1].IsObject() && args[1].TypeCode() == target.TypeCode() &&
        !(args[2].IsObject() && args[2].TypeCode() == target.TypeCode())) {
        ReportTypeMismatch('(', args[2].TypeCode(), target.TypeCode(), "", "");
        return {};
    }
    // The arity passed here has no effect, because ApplyToElements uses it just when the element
    // is the first argument.
    ApplyToElements(*m, id, parameters, args.values + 1, parameters, false);
    if (ErrorPending()) return {};
    return std::move(target);
}

}  // namespace

int NumberFunctionArity(int functionId) {
    const FunctionEntry* row = FindFunction(functionId);
    // The comparison with ElementWise holds only after RegisterScalarFunctions has run. It is what
    // separates these functions from ids that have a row in the table but another body, for which
    // ArityOf would still answer 1.
    if (!row || row->body != ElementWise || IsDrawCode(functionId)) return 0;
    return ArityOf(functionId);
}

// Does no checks of its own: the caller must first have a nonzero answer from NumberFunctionArity.
// With a draw id, EvaluateAt could read x[1] past a one-element array.
double NumberFunctionValue(int functionId, const double* x) {
    return EvaluateAt(functionId, ArityOf(functionId), x);
}

void RegisterScalarFunctions() {
    for (int id : {kFunctionRextreme, kFunctionRlaplace, kFunctionRlogistic, kFunctionNrnd, kFunctionRnd,
                   kFunctionErrorcount})
        RegisterFunctionBody(id, 0, 0, ParameterFreeDraw);
    // Ids in the range without a table row are skipped, and kFunctionToc is left out. The minimum
    // stays 1 even for functions of several arguments, so that ElementWise can name the missing
    // one itself.
    for (int id = 700; id <= 800; ++id)
        if (FindFunction(id) && id != kFunctionToc) RegisterFunctionBody(id, 1, ArityOf(id), ElementWise);
    for (int id : {kFunctionRchisq, kFunctionRexp, kFunctionRged, kFunctionRpoisson, kFunctionRndint,
                   kFunctionRtdist, kFunctionRbeta, kFunctionRbinom, kFunctionRfdist, kFunctionRgamma,
                   kFunctionRlognorm, kFunctionRnegbin, kFunctionRpareto, kFunctionRunif, kFunctionRweib})
        RegisterFunctionBody(id, 1, ArityOf(id), ElementWise);
    // The counts for the fill procedures include the target: RNORM(t) has 1, RCHISQ(t, v) has 2
    // and RUNIF(t, a, b) has 3. Minimum and maximum are equal, so FillStatement can take the
    // parameter count straight from args.count.
    for (int id : {kProcedureRextreme, kProcedureRlaplace, kProcedureRlogistic, kProcedureNrnd, kProcedureRnd})
        RegisterFunctionBody(id, 1, 1, FillStatement);
    for (int id : {kProcedureRchisq, kProcedureRexp, kProcedureRged, kProcedureRpoisson, kProcedureRndint,
                   kProcedureRtdist})
        RegisterFunctionBody(id, 2, 2, FillStatement);
    for (int id : {kProcedureRbeta, kProcedureRbinom, kProcedureRfdist, kProcedureRgamma, kProcedureRlognorm,
                   kProcedureRnegbin, kProcedureRpareto, kProcedureRunif, kProcedureRweib})
        RegisterFunctionBody(id, 3, 3, FillStatement);
}
