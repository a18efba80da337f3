// The statistics @-functions of matrix objects and series: descriptive
// statistics of all elements, column statistics, the matrix
// characteristics, inner products and covariances.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "command/eval/functions/argument_checks.h"
#include "command/eval/functions/function_families.h"
#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "core/numbers/number_values.h"
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_services.h"
#include "matrix/objects/matrix_object_elements.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

// Refuses what no statistic takes: a text, a number, a scalar or any
// object below the group types, reported as sent to a matrix function.
bool AcceptsStatistic(const FunctionValue& value) {
    // A group passes this test although it may have no matrix behind it, so a caller must still
    // check MatrixOf for null before it computes anything.
    if (value.TypeCode() >= kTypeGroup && value.IsObject()) return true;
    ReportOperandType(value, 41);
    return false;
}

// Runs in three steps: the operand is checked, a series with an offset is replaced by a shifted
// one, and the function id picks the statistic. Failures return an empty value with the error set.
FunctionValue DescriptiveStatistic(int id, FunctionArguments& args) {
    FunctionValue& x = args[0];
    // Only the quantile takes further arguments. The other statistics are registered with a wide
    // limit of 20, so it is this test that refuses a second argument.
    if (id != kFunctionQuantile && args.count > 1) {
        SetError(kErrorTooManyArguments);
        return {};
    }
    if (!AcceptsStatistic(x)) return {};
    nvMatrix* m = MatrixOf(x);
    if (!m) {
        // A group or a list of matrix objects has a shape (observations by
        // members) but no statistic of its elements.
        auto* list = static_cast<nvMatrix*>(x.object);
        if (id == kFunctionRows) return FunctionValue::Number(list->GetRowCount());
        if (id == kFunctionColumns) return FunctionValue::Number(list->GetColumnCount());
        SetError(kErrorBadArgument);
        return {};
    }
    const int offset = x.offset;
    // A series read with an offset, name(n), is the series shifted by n
    // observations (NA where t + n leaves the page or the cross-section).
    std::unique_ptr<series> shifted;
    // From here on m may point at the shifted series, which the unique_ptr keeps alive until the
    // function returns. The type code of x stays that of a series, so the later casts of m to
    // series hold for both.
    if (offset != 0 && x.TypeCode() == kTypeSeries) {
        shifted.reset(new series(*static_cast<series*>(m), offset));
        // The shifted series is built by a constructor, which has no return value to test, so a
        // failure shows only in the pending error.
        if (ErrorPending()) return {};
        m = shifted.get();
    }
    double value = NA;
    switch (id) {
    // The codes 6 to 11 passed here have the same meaning as in ColumnStatistic, so the two lists
    // must stay in step.
    case kFunctionFirst: value = m->GetStatisticByCode(8, offset); break;
    case kFunctionLast: value = m->GetStatisticByCode(9, offset); break;
    case kFunctionIfirst: value = m->GetStatisticByCode(10, offset); break;
    case kFunctionIlast: value = m->GetStatisticByCode(11, offset); break;
    case kFunctionImax: value = m->GetStatisticByCode(7, offset); break;
    case kFunctionImin: value = m->GetStatisticByCode(6, offset); break;
    case kFunctionMax: value = m->GetMax(); break;
    case kFunctionMin: value = m->GetMin(); break;
    case kFunctionMean: value = m->GetMean(); break;
    case kFunctionMed: value = m->GetMedian(); break;
    case kFunctionSum: value = m->GetSum(); break;
    case kFunctionSumsq: value = m->GetSumSq(); break;
    case kFunctionProd: value = m->GetProduct(); break;
    case kFunctionGmean: value = m->GetGeometricMean(); break;
    case kFunctionSkew: value = m->GetSkewness(); break;
    case kFunctionKurt: value = m->GetKurtosis(); break;
    // The flag does not follow the names: Var and Stdevp pass 1, Vars and Stdev pass 0. Stdevp is
    // therefore the partner of Var, and Stdev the partner of Vars.
    case kFunctionVar: value = m->GetVariance(1); break;
    case kFunctionVars: value = m->GetVariance(0); break;
    case kFunctionStdev: value = m->GetStdev(0); break;
    case kFunctionStdevp: value = m->GetStdev(1); break;
    case kFunctionObs: value = m->CountValid(); break;
    case kFunctionRows: value = m->GetRowCount(); break;
    case kFunctionColumns: value = m->GetColumnCount(); break;
    case kFunctionNas: {
        // Missing values are found by subtraction. A 3 by 4 matrix with 10 valid elements gives 12
        // - 10 = 2. The row count is made a double before the multiplication, so a large matrix
        // cannot overflow int.
        const double valid = m->CountValid();
        // A series counts the observations its sample includes, not the
        // span of the sample's bounds: under an IF condition the excluded
        // ones are not missing values.
        if (x.TypeCode() == kTypeSeries)
            value = static_cast<double>(static_cast<series*>(m)->ValuesOverSample(nullptr, 0, false).size()) - valid;
        else
            value = static_cast<double>(m->GetRowCount()) * m->GetColumnCount() - valid;
        break;
    }
    // The second argument is the probability and the optional third one the quantile type, either
    // a letter or a number. Both end as a code from 0 to 5, and 0 is used when no type is given.
    case kFunctionQuantile: {
        const double p = ToNumber(args[1]);
        int type = 0;
        if (args.Has(2)) {
            const FunctionValue& t = args[2];
            // A text that reads as a number, such as "3", takes the numeric branch below. Only
            // other texts are compared with the letters.
            if (t.IsText() && !IsNumericText(t.text.c_str())) {
                // The code is the position of the letter plus one: "b" stands at index 2 and gives
                // 3, the same code as the number 4. A text that matches no letter leaves the code
                // at 0.
                static const char kLetters[] = "ovbtg";
                if (t.text.Length() == 1)
                    for (int i = 0; kLetters[i]; ++i)
                        if (t.text[0] == kLetters[i]) type = i + 1;
            } else {
                const double number = ToNumber(t);
                if (ErrorPending()) return {};
                // A missing type counts as one not given and keeps code 0.
                if (!IsMissing(number)) {
                    // Types are numbered from 1 for the user and from 0 inside, so 1 to 6 become 0
                    // to 5. The tests run in order: 0.5 gives -0.5 and fails as not positive, 2.5
                    // gives 1.5 and fails as not an integer, 7 gives 6 and fails as out of range.
                    const double u = number - 1;
                    if (u < 0) {
                        SetError(kErrorPositiveArgumentExpected);
                        return {};
                    }
                    if (u != std::floor(u)) {
                        SetError(kErrorIntegerArgumentExpected);
                        return {};
                    }
                    if (u > 5) {
                        SetErrorWithChars(kErrorInvalidArgument, "", "value for quantile type");
                        return {};
                    }
                    // The cast is exact, as u is by now a whole number from 0 to 5.
                    type = static_cast<int>(u);
                }
            }
        }
        // Catches a failed conversion of the probability as well, which was read above without a
        // test of its own.
        if (ErrorPending()) return {};
        value = m->GetQuantile(p, type);
        break;
    }
    default: SetError(kErrorBadArgument); return {};
    }
    return FunctionValue::Number(value);
}

// Computes one number from the matrix as a whole. Groups pass AcceptsStatistic but are refused
// here when they have no matrix, since not even their shape is of use to these functions.
FunctionValue MatrixCharacteristic(int id, FunctionArguments& args) {
    FunctionValue& x = args[0];
    if (!AcceptsStatistic(x)) return {};
    nvMatrix* m = MatrixOf(x);
    if (!m) {
        SetError(kErrorBadArgument);
        return {};
    }
    // Comes before the switch so that a matrix refused by the check reaches none of the
    // computations.
    if (static_cast<BaseMatrix*>(m)->CheckNoNA()) return {};
    double value = NA;
    switch (id) {
    // Cond, Norm and Rank read an optional second argument, with -1 standing for one not given.
    // Rank reads it as a real number, the other two as an integer.
    case kFunctionCond: value = m->GetCondition(IntegerArgument(args, 1, -1)); break;
    case kFunctionDet: value = m->GetDeterminant(); break;
    case kFunctionNorm: value = m->GetNorm(IntegerArgument(args, 1, -1)); break;
    case kFunctionRank: value = m->GetRank(NumberArgument(args, 1, -1)); break;
    case kFunctionIssingular: value = m->IsSingular(); break;
    case kFunctionTrace: value = m->GetTrace(); break;
    default: SetError(kErrorBadArgument); return {};
    }
    return FunctionValue::Number(value);
}

FunctionValue ColumnStatistic(int id, FunctionArguments& args) {
    FunctionValue& x = args[0];
    // Unlike the statistics of all elements, this one refuses kTypeSym itself and every type code
    // below it.
    if (x.TypeCode() <= kTypeSym || !MatrixOf(x)) {
        ReportOperandType(x, 41);
        return {};
    }
    int code = 0;
    switch (id) {
    case kFunctionCsum: code = 0; break;
    case kFunctionCmean: code = 1; break;
    case kFunctionCobs: code = 2; break;
    case kFunctionCnas: code = 3; break;
    case kFunctionCmin: code = 4; break;
    case kFunctionCmax: code = 5; break;
    case kFunctionCimin: code = 6; break;
    case kFunctionCimax: code = 7; break;
    case kFunctionCfirst: code = 8; break;
    case kFunctionClast: code = 9; break;
    case kFunctionCifirst: code = 10; break;
    case kFunctionCilast: code = 11; break;
    default: SetError(kErrorBadArgument); return {};
    }
    // The result is a new vector that this function owns until FunctionValue::Owned takes it over.
    // A null result returns the empty value before TurnVector would dereference it.
    Vector* result = static_cast<BaseMatrix*>(MatrixOf(x))->ColumnStatistic(code, x.offset, nullptr);
    if (!result) return {};
    // One value per column, as a row.
    TurnVector(*result, true);
    return FunctionValue::Owned(result);
}

// Covariance tests both operands with this, so the two may be of different types within the set,
// for example 42 with 44.
bool IsVectorLike(int type) { return type == 42 || type == 43 || type == 44; }

// IsObject is asked as well as the type code because callers go on to use the object pointer of a
// value that passes.
bool IsSample(const FunctionValue& value) { return value.IsObject() && value.TypeCode() == kTypeSample; }
bool IsGroup(const FunctionValue& value) { return value.IsObject() && value.TypeCode() == kTypeGroup; }

// The sample argument i when given (it must be a sample), else the page's
// current sample. False with the error set for another kind.
bool SampleArgument(const FunctionArguments& args, int i, int errorCode, SampleSelection* selection) {
    if (!args.Has(i)) {
        *selection = CurrentSampleSelection();
        return true;
    }
    if (!IsSample(args[i])) {
        // A nonzero errorCode lets the caller choose the error. With 0 the report is left to
        // RequireType, which is called for that effect alone; the result is false either way.
        if (errorCode) SetError(errorCode);
        else RequireType(args[i], 1, 199);
        return false;
    }
    *selection = SampleSelectionOf(args[i].object);
    return true;
}

// The sum of the products of two series over the observations of the
// sample; observations where either is missing add nothing.
double SeriesInnerProduct(series& a, series& b, const SampleSelection& over) {
    // The two series may differ in length, so the loop ends at the shorter one even if the sample
    // reaches further. The sample's last observation is itself included.
    const int n = std::min(a.Count(), b.Count());
    double sum = 0;
    for (int t = std::max(over.first, 0); t <= over.last && t < n; ++t) {
        if (!over.IsIncluded(t)) continue;
        const double x = a.Value(t), y = b.Value(t);
        // A pair counts only when both values are present: 1, NA, 3 with 2, 5, 4 gives 1*2 + 3*4 =
        // 14. With no complete pair the result is 0, not NA.
        if (IsMissing(x) || IsMissing(y)) continue;
        sum += x * y;
    }
    return sum;
}

// A new symmetric matrix of the cross-products X'X of the group's members
// over the sample's observations where no member is missing.
TriangularMatrix* GroupMoments(nobject* group, SampleSelection over) {
    // Must come before the moments are formed, so that every cross-product is taken over the same
    // observations.
    ExcludeMissingObservations(group, &over);
    // The matrix is made of its order; the moments fill it.
    std::unique_ptr<TriangularMatrix> moments(new TriangularMatrix(static_cast<series_list*>(group)->Count()));
    moments->MomentsOfGroup(group, over);
    // On an error the unique_ptr frees the partly filled matrix; otherwise release hands it to the
    // caller.
    if (ErrorPending()) return nullptr;
    return moments.release();
}

// The type of the first argument decides the form: series give a sum over a sample, a scalar its
// square, a group or a type 40 or 41 object a matrix, and other vectors a dot product.
FunctionValue Inner(int, FunctionArguments& args) {
    if (CheckWorkfileAvailable(0)) return {};
    FunctionValue& x = args[0];
    const int type = x.TypeCode();
    if (type == 44 && x.IsObject()) {
        // @INNER(x[, y or sample[, sample]]): a sample in second place
        // multiplies the series by itself.
        SampleSelection over;
        // Decides where the sample is looked for: at index 1 in @INNER(x, s), at index 2 in
        // @INNER(x, y, s). When it is absent, SampleArgument falls back to the current sample.
        const bool secondIsSample = args.Has(1) && IsSample(args[1]);
        if (!SampleArgument(args, secondIsSample ? 1 : 2, 0, &over)) return {};
        // With the sample in second place nothing may follow it, so @INNER(x, s, s) is refused.
        if (secondIsSample && args.Has(2)) {
            SetError(kErrorTooManyArguments);
            return {};
        }
        const FunctionValue& other = args.Has(1) && !secondIsSample ? args[1] : x;
        if (!RequireType(other, 44, 199)) return {};
        return FunctionValue::Number(
            SeriesInnerProduct(*static_cast<series*>(x.object), *static_cast<series*>(other.object), over));
    }
    // Three arguments are registered for the series form alone, which has returned by now.
    if (args.count > 2) {
        SetError(kErrorTooManyArguments);
        return {};
    }
    if (IsScalarValue(x)) {
        const double v = ToNumber(x);
        return FunctionValue::Number(IsMissing(v) ? NA : v * v);
    }
    if (IsGroup(x)) {
        SampleSelection over;
        if (!SampleArgument(args, 1, kErrorIllegalSample, &over)) return {};
        return FunctionValue::Owned(GroupMoments(x.object, over));
    }
    // Must follow the scalar and group branches, which accept values that this limit could
    // otherwise turn away.
    if (type < 40) {
        SetError(kErrorInnerProductArgument);
        return {};
    }
    nvMatrix* m = MatrixOf(x);
    if (type == 40 || type == 41) return FunctionValue::Owned(m->CrossProduct(nullptr));
    // Without a second argument the vector is multiplied by itself, which gives its sum of
    // squares.
    const FunctionValue& second = args.Has(1) ? args[1] : x;
    if (!RequireType(second, 42, 199)) return {};
    return FunctionValue::Number(static_cast<Vector*>(m)->Dot(*MatrixOf(second)));
}

// One body serves three functions. Two flags tell them apart: correlation is set for Cor, divisorN
// for Cov, and Covs has neither.
FunctionValue Covariance(int id, FunctionArguments& args) {
    if (CheckWorkfileAvailable(0)) return {};
    FunctionValue& x = args[0];
    const int type = x.TypeCode();
    const int correlation = id == kFunctionCor;
    const int divisorN = id == kFunctionCov;
    if (IsVectorLike(type) && x.IsObject()) {
        // Only type 44 can take a sample as third argument; the other vector types stop at two.
        if (args.count > (type == 44 ? 3 : 2)) {
            SetError(kErrorTooManyArguments);
            return {};
        }
        if (args.count < 2) {
            SetError(kErrorMoreArguments);
            return {};
        }
        FunctionValue& y = args[1];
        if (!IsVectorLike(y.TypeCode()) || !y.IsObject()) {
            RequireType(y, type, 199);
            return {};
        }
        SampleSelection over;
        // Without an explicit sample a null pointer is passed on, not the current sample as Inner
        // does.
        const bool sampled = type == 44 && args.Has(2);
        if (sampled && !SampleArgument(args, 2, 0, &over)) return {};
        Scalar* s = static_cast<Vector*>(MatrixOf(x))->CovarianceWith(*MatrixOf(y), x.offset, y.offset,
                                                                     sampled ? &over : nullptr, correlation, divisorN);
        if (!s) return {};
        // The result arrives as a Scalar owned here, so its number is read before it is deleted.
        const double value = s->GetValue();
        delete s;
        return FunctionValue::Number(value);
    }
    if (IsGroup(x)) {
        if (args.count > 2) {
            SetError(kErrorTooManyArguments);
            return {};
        }
        if (args.Has(1) && !RequireType(args[1], 1, 199)) return {};
        const sample* over = args.Has(1) ? static_cast<sample*>(args[1].object) : nullptr;
        // Listwise: the observations where every member is present.
        auto* group = static_cast<series_list*>(x.object);
        std::unique_ptr<TriangularMatrix> covariance(group->GetCovarianceMatrix(over, divisorN != 0));
        if (!covariance || ErrorPending()) return {};
        // The correlation is made from the covariance matrix, which the unique_ptr frees on
        // return. Without it the covariance itself is released to the result.
        if (correlation) return FunctionValue::Owned(series_list::CorrelationFromCovariance(*covariance));
        return FunctionValue::Owned(covariance.release());
    }
    if ((type == 40 || type == 41) && x.IsObject()) {
        if (args.count > 1) {
            SetError(kErrorTooManyArguments);
            return {};
        }
        nvMatrix* m = MatrixOf(x);
        return FunctionValue::Owned(correlation ? CorrelationOf(*m) : m->GetCovariance(nullptr, divisorN));
    }
    // Reached when no form fits. The message names the type, followed by a space and the object's
    // name if it has one.
    vstring subject = CapitalisedTypeName(type);
    if (!x.IsText() && *x.Name()) {
        subject.AppendChar(' ');
        subject.AppendChars(x.Name());
    }
    SetErrorWithText(kErrorInvalidObjectType, subject, vstring());
    return {};
}

// The statistics of all elements, whose argument may be written name(n).
constexpr int kDescriptive[] = {kFunctionFirst, kFunctionLast,  kFunctionIfirst, kFunctionIlast,  kFunctionImax,
                                kFunctionImin,  kFunctionMax,   kFunctionMin,    kFunctionMean,   kFunctionMed,
                                kFunctionSum,   kFunctionSumsq, kFunctionProd,   kFunctionGmean,  kFunctionSkew,
                                kFunctionKurt,  kFunctionVar,   kFunctionVars,   kFunctionStdev,  kFunctionStdevp,
                                kFunctionObs,   kFunctionRows,  kFunctionColumns, kFunctionNas};

}  // namespace

// Tells how many arguments may carry an offset. Covariance reads the offsets of both its operands,
// hence 2; DescriptiveStatistic reads that of its first argument alone, hence 1.
int OffsetArgumentCount(int functionId) {
    if (functionId == kFunctionCor || functionId == kFunctionCov || functionId == kFunctionCovs) return 2;
    if (functionId == kFunctionQuantile) return 1;
    for (int id : kDescriptive)
        if (id == functionId) return 1;
    return 0;
}

// The two numbers are the least and the most arguments. The bodies read args[0], and the quantile
// args[1], without asking whether they are there, so the lower limits must not be reduced. Limits
// that depend on the operand's type are tested in the bodies.
void RegisterStatisticsFunctions() {
    for (int id : kDescriptive) RegisterFunctionBody(id, 1, 20, DescriptiveStatistic);
    RegisterFunctionBody(kFunctionQuantile, 2, 3, DescriptiveStatistic);
    for (int id : {kFunctionCond, kFunctionDet, kFunctionNorm, kFunctionRank, kFunctionIssingular, kFunctionTrace})
        RegisterFunctionBody(id, 1, 2, MatrixCharacteristic);
    for (int id : {kFunctionCsum, kFunctionCmean, kFunctionCobs, kFunctionCnas, kFunctionCmin, kFunctionCmax,
                   kFunctionCimin, kFunctionCimax, kFunctionCfirst, kFunctionClast, kFunctionCifirst,
                   kFunctionCilast})
        RegisterFunctionBody(id, 1, 1, ColumnStatistic);
    RegisterFunctionBody(kFunctionInner, 1, 3, Inner);
    for (int id : {kFunctionCor, kFunctionCov, kFunctionCovs}) RegisterFunctionBody(id, 1, 3, Covariance);
}
