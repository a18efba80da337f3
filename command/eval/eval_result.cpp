// Evaluation results, the scalar ring and the operand-type messages.
#include "command/eval/eval_result.h"

#include "command/parser/parse_allocation.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

Scalar* ring[ScalarRing::kSize] = {};
int ringPosition = 0;

// "Matrix" from "MATRIX", or "matrix" when lower, and the name after it.
vstring OperandText(int typeCode, const char* name, bool capitalise) {
    vstring text(TypeNameOfCode(typeCode));
    text.MakeLower();
    if (capitalise && !text.IsEmpty()) {
        char* chars = text.TextPointer();
        if (chars[0] >= 'a' && chars[0] <= 'z') chars[0] = static_cast<char>(chars[0] - 'a' + 'A');
    }
    if (name && *name) {
        text.AppendChar(' ');
        text.AppendChars(name);
    }
    return text;
}

}  // namespace

void EvalResult::Release() {
    if (owned) delete value;
    value = nullptr;
    owned = false;
}

int EvalResult::TypeCode() const { return value ? value->GetTypeCode() : -1; }

Scalar* EvalResult::AsScalar() const { return TypeCode() == 35 ? static_cast<Scalar*>(value) : nullptr; }

vstring* EvalResult::AsString() const { return TypeCode() == 11 ? static_cast<vstring*>(value) : nullptr; }

nvMatrix* EvalResult::AsMatrix() const { return TypeCode() >= 40 ? dynamic_cast<nvMatrix*>(value) : nullptr; }

const char* EvalResult::Name() const {
    if (!value || TypeCode() == 11) return "";
    return value->GetNameChars();
}

bool EvalResult::IsNumeric() const {
    if (ErrorPending() || !value) return false;
    if (AsScalar()) return true;
    vstring* text = AsString();
    return text && IsNumericText(text->c_str());
}

double EvalResult::ToNumber() const {
    if (!value) {
        SetError(kErrorNotProvided);
        return NA;
    }
    if (Scalar* scalar = AsScalar()) return scalar->GetValue();
    if (vstring* text = AsString()) {
        if (IsNumericText(text->c_str())) {
            vstring trimmed(text->Trimmed());
            return ::ToNumber(trimmed);
        }
        SetError(kErrorNonNumericArgument);
        return NA;
    }
    SetErrorWithChars(kErrorNonNumericArgument, "", Name());
    return NA;
}

Scalar* ScalarRing::Next(double x) {
    Scalar*& slot = ring[ringPosition];
    if (!slot) {
        if (ParseAllocationShouldFail()) {
            SetError(kErrorOutOfMemory);
            return nullptr;
        }
        slot = Scalar::ConstructValue(0);
    }
    slot->SetValue(x);
    ringPosition = (ringPosition + 1) % kSize;
    return slot;
}

bool ScalarRing::Contains(const object* o) {
    for (Scalar* s : ring)
        if (s && s == o) return true;
    return false;
}

void ReportTypeMismatch(int op, int typeA, int typeB, const char* nameA, const char* nameB) {
    int code = 0;
    switch (op) {
        case '+': code = kErrorAddedTo; break;
        case '-': code = kErrorSubtractedFrom; break;
        case '*': case 1300: code = kErrorMultipliedBy; break;
        case '/': code = kErrorDividedBy; break;
        case '=': code = kErrorAssignedTo; break;
        case '^': code = kErrorRaisedTo; break;
        case 604: code = kErrorConvertedTo; break;
        case '(': code = kErrorSentToFunction; break;
        case ')': code = kErrorExpectingType; break;
        default:
            if (op >= 269 && op <= 276) code = kErrorComparedWith;
            break;
    }
    if (code == 0) return;
    vstring subject = OperandText(typeA, nameA, true);
    vstring detail = typeB >= 0 ? OperandText(typeB, nameB, false) : vstring();
    if (op == '-') {
        subject = OperandText(typeB, nameB, true);
        detail = OperandText(typeA, nameA, false);
    }
    SetErrorWithText(code, subject, detail);
}
