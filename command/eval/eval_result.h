// The value of every evaluation of a statement's tree (EvalResult: an
// object and whether the receiver owns it) and the ring of scalars that
// numeric results are written into. Operands of the wrong kind are reported
// by ReportTypeMismatch (command/eval/functions/argument_checks.h), the one
// message builder of the evaluator and the function bodies.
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
// valid until sixteen more have been taken. A handler that keeps one
// operand while it evaluates others holds it (ScalarHold), since any
// operand may take more than sixteen ring values.
class ScalarRing {
public:
    static constexpr int kSize = 16;
    // The next scalar, holding x; null with error 4 when the ring cannot be
    // made.
    static Scalar* Next(double x);
    // A ring scalar or a held one: a receiver that keeps the value beyond
    // the statement copies it first.
    static bool Contains(const object* o);
};

// Keeps an operand's number while the handler that holds it evaluates the
// rest of its operands. A ring scalar's value moves to a scalar of a stack
// of held scalars, one per hold still open, which nothing writes until the
// hold ends, and the result points there; any other result is left as it
// is. Holds end in the reverse order of their making (they live on the
// handlers' stack frames), and the result must not be passed on beyond the
// handler. Each level of the stack is made once and kept, so holding
// allocates only when evaluation first nests that deep; when it cannot,
// error 4 is set and the result is left pointing at the ring.
class ScalarHold {
public:
    explicit ScalarHold(EvalResult& result);
    ~ScalarHold();
    ScalarHold(const ScalarHold&) = delete;
    ScalarHold& operator=(const ScalarHold&) = delete;

private:
    bool held_ = false;
};
