// Evaluation results and the scalar ring.
#include "command/eval/eval_result.h"

#include <vector>

#include "command/parser/parse_allocation.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

// Slots start null, are made by Next on first use and are then reused.
Scalar* ring[ScalarRing::kSize] = {};
int ringPosition = 0;

// The held scalars: levels below heldDepth belong to open holds; those
// above it are kept for the next holds. The list is never destroyed, like
// the ring, so its scalars stay reachable until the process ends.
std::vector<Scalar*>& held = *new std::vector<Scalar*>();
size_t heldDepth = 0;

bool InRing(const object* o) {
    for (Scalar* s : ring)
        if (s && s == o) return true;
    return false;
}

}  // namespace

void EvalResult::Release() {
    if (owned) delete value;
    value = nullptr;
    owned = false;
}

int EvalResult::TypeCode() const { return value ? value->GetTypeCode() : -1; }

// An empty result has type code -1, so this method and the two below give null for it without
// testing value themselves.
Scalar* EvalResult::AsScalar() const { return TypeCode() == kTypeScalar ? static_cast<Scalar*>(value) : nullptr; }

vstring* EvalResult::AsString() const { return TypeCode() == kTypeString ? static_cast<vstring*>(value) : nullptr; }

nvMatrix* EvalResult::AsMatrix() const { return TypeCode() >= kTypeSym ? dynamic_cast<nvMatrix*>(value) : nullptr; }

const char* EvalResult::Name() const {
    if (!value || TypeCode() == kTypeString) return "";
    return value->GetNameChars();
}

bool EvalResult::IsNumeric() const {
    // A pending error makes even a Scalar count as not numeric, so callers should test for errors
    // before reading false as a wrong type.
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
            // The qualifier is needed because the member ToNumber hides the global function.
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
    // The position moves only after the slot is filled, so a failed allocation leaves it where it
    // was. After slot 15 it returns to 0.
    ringPosition = (ringPosition + 1) % kSize;
    return slot;
}

bool ScalarRing::Contains(const object* o) {
    if (!o) return false;
    if (InRing(o)) return true;
    // Levels from heldDepth upwards belong to no hold and are not counted.
    for (size_t i = 0; i < heldDepth; ++i)
        if (held[i] == o) return true;
    return false;
}

ScalarHold::ScalarHold(EvalResult& result) {
    // Named objects, owned temporaries and scalars already held need no hold. held_ then stays
    // false, and the destructor leaves the depth alone.
    if (!result.value || result.owned || !InRing(result.value)) return;
    // A new level is made only when all existing ones are in use: with two levels and depth 2, a
    // third is added.
    if (heldDepth == held.size()) {
        Scalar* level = ParseAllocationShouldFail() ? nullptr : Scalar::ConstructValue(0);
        if (!level) {
            SetError(kErrorOutOfMemory);
            return;
        }
        held.push_back(level);
    }
    Scalar* level = held[heldDepth++];
    // The number is copied before the result is redirected. The cast is valid because InRing has
    // shown the value to be a ring Scalar.
    level->SetValue(static_cast<Scalar*>(result.value)->GetValue());
    result.value = level;
    held_ = true;
}

ScalarHold::~ScalarHold() {
    // Only the depth drops, and the scalar stays in the list for reuse. This is why holds must end
    // in reverse order.
    if (held_) --heldDepth;
}
