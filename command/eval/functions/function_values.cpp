// The function value: construction, moves and release of owned objects.
#include "command/eval/functions/function_values.h"

#include <utility>

#include "core/objects/nobject.h"

// The new text starts empty, so the swap leaves the source without text. The source must also drop
// `object` and `owned`, or both destructors would delete the same object.
FunctionValue::FunctionValue(FunctionValue&& other) noexcept
    : kind(other.kind), number(other.number), object(other.object), owned(other.owned), offset(other.offset) {
    text.Swap(other.text);
    other.kind = FunctionValueKind::kNone;
    other.object = nullptr;
    other.owned = false;
}

// Without the self test, Release would destroy the value about to be moved. Releasing first
// deletes the object held so far and clears the text, so the swap hands the source an empty one.
FunctionValue& FunctionValue::operator=(FunctionValue&& other) noexcept {
    if (this != &other) {
        Release();
        kind = other.kind;
        number = other.number;
        object = other.object;
        owned = other.owned;
        offset = other.offset;
        text.Swap(other.text);
        other.kind = FunctionValueKind::kNone;
        other.object = nullptr;
        other.owned = false;
    }
    return *this;
}

FunctionValue FunctionValue::Number(double x) {
    FunctionValue v;
    v.kind = FunctionValueKind::kNumber;
    v.number = x;
    return v;
}

FunctionValue FunctionValue::Text(const vstring& s) {
    FunctionValue v;
    v.kind = FunctionValueKind::kText;
    v.text = s;
    return v;
}

FunctionValue FunctionValue::Text(const char* s) { return Text(vstring(s)); }

// Null gives the empty value, not an object value, so the result of an operation that may fail can
// be wrapped directly.
FunctionValue FunctionValue::Owned(nobject* o) {
    FunctionValue v;
    if (!o) return v;
    v.kind = FunctionValueKind::kObject;
    v.object = o;
    v.owned = true;
    return v;
}

// `owned` keeps its default of false, so Release forgets the pointer without deleting the object.
FunctionValue FunctionValue::Borrowed(nobject* o) {
    FunctionValue v;
    if (!o) return v;
    v.kind = FunctionValueKind::kObject;
    v.object = o;
    return v;
}

int FunctionValue::TypeCode() const {
    switch (kind) {
    case FunctionValueKind::kNumber: return 35;
    case FunctionValueKind::kText: return 11;
    case FunctionValueKind::kObject: return object ? object->GetTypeCode() : -1;
    default: return -1;
    }
}

const char* FunctionValue::Name() const {
    if (kind != FunctionValueKind::kObject || !object) return "";
    return object->GetNameChars();
}

// Clearing the pointer and the flag after the delete makes a second call harmless, which matters
// because the destructor calls Release again after an explicit one.
void FunctionValue::Release() {
    if (owned && object) delete object;
    object = nullptr;
    owned = false;
    kind = FunctionValueKind::kNone;
    number = NA;
    text.Clear();
    offset = 0;
}

// Does not test the kind: a value without an object gives null. The pointer kept in the value is
// good only as long as the new owner keeps the object.
nobject* FunctionValue::TakeObject() {
    owned = false;
    return object;
}
