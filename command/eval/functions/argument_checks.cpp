// Argument readers and type-mismatch messages of the function bodies.
#include "command/eval/functions/argument_checks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/number_values.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_services.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

// Lowers the whole name and then overwrites its first character, so a name such as MATRIX would
// become Matrix. An empty name is returned as it is, without reading its first character.
vstring Capitalised(int type) {
    vstring text = TypeNameOfCode(type);
    text.MakeLower();
    if (!text.IsEmpty()) {
        vstring first;
        first.AssignChar(text[0]);
        first.ToUpper();
        text.OverwriteAt(first, 0);
    }
    return text;
}

vstring Lowered(int type) {
    vstring text = TypeNameOfCode(type);
    text.MakeLower();
    return text;
}

// The op is either a character or a numeric token or node code. The result 0 means that no message
// exists for it.
int MismatchCode(int op) {
    switch (op) {
    case '+': return kErrorAddedTo;
    case '-': return kErrorSubtractedFrom;
    case '*':
    case 1300: return kErrorMultipliedBy;
    case '/': return kErrorDividedBy;
    case '=': return kErrorAssignedTo;
    case '^': return kErrorRaisedTo;
    case 604: return kErrorConvertedTo;
    case '(': return kErrorSentToFunction;
    case ')': return kErrorExpectingType;
    default: return op >= 269 && op <= 276 ? kErrorComparedWith : 0;
    }
}

}  // namespace

vstring CapitalisedTypeName(int type) { return Capitalised(type); }

void ReportTypeMismatch(int op, int typeA, int typeB, const char* nameA, const char* nameB) {
    const int code = MismatchCode(op);
    // No error is set in this case, so a caller that relies on ErrorPending afterwards must pass
    // an op that MismatchCode knows.
    if (code == 0) return;
    vstring subject = Capitalised(typeA);
    if (nameA && *nameA) {
        subject.AppendChar(' ');
        subject.AppendChars(nameA);
    }
    vstring detail;
    // A negative type, such as the -1 of an empty EvalResult, means there is no second operand to
    // describe, and the detail stays empty.
    if (typeB >= 0) {
        detail = Lowered(typeB);
        if (nameB && *nameB) {
            detail.AppendChar(' ');
            detail.AppendChars(nameB);
        }
    }
    if (op == '-') {
        // The right operand is named first: "B subtracted from a".
        vstring right = Capitalised(typeB);
        if (nameB && *nameB) {
            right.AppendChar(' ');
            right.AppendChars(nameB);
        }
        vstring left = Lowered(typeA);
        if (nameA && *nameA) {
            left.AppendChar(' ');
            left.AppendChars(nameA);
        }
        SetErrorWithText(code, right, left);
        return;
    }
    SetErrorWithText(code, subject, detail);
}

void ReportWrongArgument(const FunctionValue& value, int shown) {
    vstring quoted;
    // Texts and unnamed values are described by their type alone, while other names are put in
    // quotes.
    if (!value.IsText() && *value.Name()) {
        quoted = value.Name();
        quoted.QuotePlain();
    }
    ReportTypeMismatch(')', value.TypeCode(), shown, quoted.c_str(), "");
}

// Returns 1 on a match, and 0 with the error already set otherwise. The message can name a type
// other than the one tested: shown replaces expected there, unless it is 199.
int RequireType(const FunctionValue& value, int expected, int shown) {
    if (value.TypeCode() == expected) return 1;
    ReportWrongArgument(value, shown == 199 ? expected : shown);
    return 0;
}

void ReportOperandType(const FunctionValue& value, int functionType) {
    const int type = value.TypeCode();
    // The name is left out for type codes of 11 and below.
    ReportTypeMismatch('(', type, functionType, type > 11 ? value.Name() : "", "");
}

// A number can arrive in two forms, as a plain value or as a Scalar object, and both count.
bool IsScalarValue(const FunctionValue& value) {
    return value.IsNumber() || (value.IsObject() && value.object->GetTypeCode() == kTypeScalar);
}

// NA comes back both for a value that is missing and for a failed conversion. Only the latter sets
// an error, so ErrorPending tells them apart.
double ToNumber(const FunctionValue& value) {
    switch (value.kind) {
    case FunctionValueKind::kNumber: return value.number;
    case FunctionValueKind::kText:
        if (IsNumericText(value.text.c_str())) return ::ToNumber(value.text);
        SetError(kErrorNonNumericArgument);
        return NA;
    case FunctionValueKind::kObject:
        if (value.object && value.object->GetTypeCode() == kTypeScalar)
            return static_cast<Scalar*>(value.object)->GetValue();
        SetErrorWithChars(kErrorNonNumericArgument, "", value.Name());
        return NA;
    default:
        SetErrorWithChars(kErrorNotProvided, "", "(no value for a number)");
        return NA;
    }
}

// The fallback stands in only for an absent argument. One that is present but missing comes back
// as NA, whereas IntegerArgument replaces that with its fallback too.
double NumberArgument(const FunctionArguments& args, int i, double fallback) {
    if (!args.Has(i)) return fallback;
    return ToNumber(args[i]);
}

int IntegerArgument(const FunctionArguments& args, int i, int fallback) {
    if (!args.Has(i)) return fallback;
    const double x = ToNumber(args[i]);
    if (IsMissing(x)) return fallback;
    // Values outside the int range are clamped first, because casting them would be undefined: 3e9
    // gives 2147483647. Inside the range the fraction is cut towards zero, so -2.7 gives -2.
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(std::trunc(x));
}

// Only a text value passes. A number is not formatted as text but reported as an error, and each
// failure returns an empty string.
vstring TextOf(const FunctionValue& value) {
    if (value.IsText()) return value.text;
    if (value.IsObject()) {
        const char* name = value.Name();
        SetErrorWithChars(kErrorNotConvertibleToString, *name ? name : "An unnamed object", "");
        return vstring();
    }
    if (value.IsNumber()) {
        SetErrorWithChars(kErrorNotConvertibleToString, "An unnamed object", "");
        return vstring();
    }
    SetError(kErrorNoStringArgument);
    return vstring();
}

nvMatrix* MatrixOf(const FunctionValue& value) {
    if (!value.IsObject()) return nullptr;
    const int type = value.object->GetTypeCode();
    // Type 45 lies outside the range accepted below, so it has to be handled before that check.
    if (type == 45) {
        // A numeric link is read through the series that holds its values
        // (itself, all missing, while it has none).
        auto* link = static_cast<series*>(value.object);
        return link->IsTextValued() ? nullptr : link->GetSeries();
    }
    // A formula series is brought up to date first: a source that computes
    // on read (a link) may have changed since it last computed.
    if (type == kTypeSeries && value.object->IsSeries()) return static_cast<series*>(value.object)->GetSeries();
    // This range check is what justifies the cast that follows.
    if (type < 40 || type > 44) return nullptr;
    return static_cast<nvMatrix*>(value.object);
}

// Gives the caller a copy of its own to change in place, so the argument itself is left untouched.
// Null means that an error has been reported.
nvMatrix* CopyForElementwise(const FunctionValue& value) {
    const int type = value.TypeCode();
    nvMatrix* m = MatrixOf(value);
    if (!m || type == 43) {
        ReportTypeMismatch('(', type, 41, "", "");
        return nullptr;
    }
    nvMatrix* copy = CloneByType(*m);
    // CloneByType can set an error and still return an object, which is then deleted here.
    if (ErrorPending()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void TurnVector(nvMatrix& vector, bool toRow) {
    const int n = vector.GetLength();
    // The elements are saved first because Resize may not preserve them. If it fails, the method
    // returns without writing them back or changing the orientation.
    std::vector<double> values(vector.Data(), vector.Data() + n);
    if (!vector.Resize(toRow ? n : 1, toRow ? 1 : n, 0, false)) return;
    std::copy(values.begin(), values.end(), vector.Data());
    // The cast requires that the caller passed a Vector. Orientation 0 marks a row and 1 a column.
    static_cast<Vector&>(vector).SetOrientation(toRow ? 0 : 1);
}

SampleSelection SampleSelectionOf(nobject* over) {
    // No sample given means the current one. Any other object passed must be a sample, since the
    // cast does not check it.
    if (!over) return CurrentSampleSelection();
    auto* s = static_cast<sample*>(over);
    SampleSelection selection;
    selection.first = s->first;
    selection.last = s->last;
    // An empty range returns before a mask is built.
    if (s->last < s->first) return selection;
    // The mask is indexed by the observation number itself, not by its distance from first: a
    // range of 3 to 5 needs six entries, of which 0 to 2 stay 0.
    selection.mask.assign(static_cast<size_t>(s->last) + 1, 0);
    for (int t = s->first; t <= s->last; ++t)
        if (s->IsIncluded(t)) {
            selection.mask[static_cast<size_t>(t)] = 1;
            ++selection.included;
        }
    return selection;
}
