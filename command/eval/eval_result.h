// The value of every evaluation of a statement's tree (EvalResult: an
// object and whether the receiver owns it), the ring of scalars that
// numeric results are written into, and the message for operands of the
// wrong kind.
#pragma once

class object;
class Scalar;
class vstring;
class nvMatrix;

struct EvalResult {
    // A named object of the page or the program, a ring scalar (borrowed),
    // or a temporary made by the evaluation (owned: the receiver releases
    // it). Null is the empty result.
    object* value = nullptr;
    bool owned = false;

    static EvalResult Borrowed(object* o) { return EvalResult{o, false}; }
    static EvalResult Owned(object* o) { return EvalResult{o, o != nullptr}; }

    // Deletes an owned value and empties the result; nothing for a
    // borrowed one.
    void Release();
    bool IsEmpty() const { return value == nullptr; }
    // The value's object type code; -1 for the empty result.
    int TypeCode() const;
    // A Scalar, or a string whose text is a number or NA.
    bool IsNumeric() const;
    // The value as a number: a Scalar's value, a numeric string's number;
    // any other value error 193 (a null one error 200), and NA.
    double ToNumber() const;
    Scalar* AsScalar() const;
    vstring* AsString() const;
    // A matrix-like value (type 40 and up), null otherwise.
    nvMatrix* AsMatrix() const;
    // The value's name, "" for unnamed values.
    const char* Name() const;
};

// Sixteen process-wide scalars that numeric results are written into in
// turn, so that scalar arithmetic allocates nothing: a ring value stays
// valid until sixteen more have been taken.
class ScalarRing {
public:
    static constexpr int kSize = 16;
    // The next scalar, holding x; null with error 4 when the ring cannot be
    // made.
    static Scalar* Next(double x);
    static bool Contains(const object* o);
};

// Sets the error of an operator met with operands of kinds it does not
// take: "Matrix added to string" and the like (codes 170 to 174, 115, 217,
// 151, 247, 601 by operator; '-' names the right operand first). An
// operator without a message sets nothing.
void ReportTypeMismatch(int op, int typeA, int typeB, const char* nameA, const char* nameB);
