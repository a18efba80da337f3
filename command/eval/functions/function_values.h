// The plain value that @-functions and statement procedures take and give:
// nothing, a number, a text, or an object (a matrix-library object, a
// series, a table ...), with an ownership flag. The statement evaluator
// adapts its node values to it and back; failures go through CurrentError.
#pragma once

#include "core/numbers/na.h"
#include "core/text/vstring.h"

class nobject;

enum class FunctionValueKind {
    kNone,    // an absent argument, or the empty result of a failed call
    kNumber,  // a plain number (a ring scalar of the evaluator); NA allowed
    kText,    // a string value (type code 11) held in `text`
    kObject,  // `object`, whose GetTypeCode() tells its kind
};

// One argument or result.
//
// Ownership: an object value with `owned` set belongs to whoever holds the
// value; it is deleted by Release() (and so by the destructor). A borrowed
// object (a named object of the page, `owned` clear) is never deleted here.
// Values move; they do not copy, so an owned object has one holder.
//
// `offset` carries the observation offset of the form name(n) for the
// statistics and covariance functions (0 otherwise); matrix objects ignore
// it.
struct FunctionValue {
    FunctionValueKind kind = FunctionValueKind::kNone;
    double number = NA;
    vstring text;
    nobject* object = nullptr;
    bool owned = false;
    int offset = 0;

    FunctionValue() = default;
    FunctionValue(FunctionValue&& other) noexcept;
    FunctionValue& operator=(FunctionValue&& other) noexcept;
    FunctionValue(const FunctionValue&) = delete;
    FunctionValue& operator=(const FunctionValue&) = delete;
    ~FunctionValue() { Release(); }

    static FunctionValue None() { return FunctionValue(); }
    static FunctionValue Number(double x);
    static FunctionValue Text(const vstring& s);
    static FunctionValue Text(const char* s);
    // A new object handed to the receiver (deleted by it).
    static FunctionValue Owned(nobject* o);
    // An object that stays with its owner (a named object).
    static FunctionValue Borrowed(nobject* o);

    bool IsNone() const { return kind == FunctionValueKind::kNone; }
    bool IsNumber() const { return kind == FunctionValueKind::kNumber; }
    bool IsText() const { return kind == FunctionValueKind::kText; }
    bool IsObject() const { return kind == FunctionValueKind::kObject && object != nullptr; }

    // The type code as the evaluator sees it: 35 for a number (or a Scalar
    // object), 11 for a text, the object's code otherwise, -1 for nothing.
    int TypeCode() const;
    // The object's name, "" for numbers, texts, unnamed objects.
    const char* Name() const;

    // Deletes an owned object and empties the value.
    void Release();
    // Gives up ownership of the object to the caller (the value keeps
    // pointing at it, borrowed).
    nobject* TakeObject();
};

// The arguments of one call; `values[i]` for i < count. An argument that the
// user left out in the middle of a list is a kNone value.
struct FunctionArguments {
    FunctionValue* values = nullptr;
    int count = 0;

    FunctionValue& operator[](int i) const { return values[i]; }
    bool Has(int i) const { return i < count && !values[i].IsNone(); }
};
