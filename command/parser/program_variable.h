// The symbol records of statements: every name, string literal and program
// variable that the scanner meets is one ProgramVariable in a hashed
// ProgramVariableTable, and parse-tree leaves point at these records.
#pragma once

#include "core/objects/type_codes.h"
#include "core/text/vstring.h"

class nobject;
class object;
class Scalar;
class viewObject;

// The kinds a name may have besides an object declaration code.
enum ProgramVariableKind : int {
    kKindNumericText = 257,
    kKindStringLiteral = 260,
    kKindControlVariable = 1400,
    kKindUndecidedName = 1408,
    kKindReplacementName = 1412,
    kKindStringVariable = kDeclarationString,
};

struct ProgramVariable {
    // A control variable that has been given a number (also a FOR counter).
    static constexpr unsigned kHoldsNumber = 1u << 8;
    // The name (one without replacement parts) passed the object-name rule,
    // which reads nothing but the text: it need not be checked again.
    static constexpr unsigned kLegalObjectName = 1u << 9;
    // `value` belongs to someone else (a caller's object bound to a
    // parameter) and is never freed here.
    static constexpr unsigned kValueNotOwned = 1u << 16;

    ProgramVariable() = default;
    ~ProgramVariable();
    ProgramVariable(const ProgramVariable&) = delete;
    ProgramVariable& operator=(const ProgramVariable&) = delete;

    // The object the name was last found as, and the page it was found on.
    // No reference is held: lookups check it against the page (no hook yet
    // tells the tables when an object leaves its page).
    nobject* boundObject = nullptr;
    const viewObject* page = nullptr;
    // A Scalar for a control variable, a vstring for a string variable.
    object* value = nullptr;
    ProgramVariable* next = nullptr;
    int kind = 0;
    int declaredType = 0;
    unsigned flags = 0;
    vstring name;

    // Gives a control variable a Scalar of 0 and a string variable an empty
    // text; other kinds get no value. False when the allocation failed
    // (error 4 is then pending).
    bool InitValue();
    void Bind(nobject* target, const viewObject* onPage);
    void Unbind();

    Scalar* ScalarValue() const;
    vstring* TextValue() const;
    bool HoldsNumber() const { return (flags & kHoldsNumber) != 0; }
};

// The normalised form of a name, as tables compare it: trailing control
// characters and blanks dropped, leading ones (and leading bytes of 128 and
// above, unless the name ends in such a byte) dropped, a to z upper-cased,
// except for string literals ("SLITERAL*...", at least 10 characters),
// which keep their case. A temporary.
vstring& NormaliseVariableName(const char* name);

// The ELF hash of a normalised name.
unsigned HashVariableName(const char* name);

class ProgramVariableTable {
public:
    explicit ProgramVariableTable(int slots = 1);
    ~ProgramVariableTable();
    ProgramVariableTable(const ProgramVariableTable&) = delete;
    ProgramVariableTable& operator=(const ProgramVariableTable&) = delete;

    // Drops every record and makes the table slots wide.
    void Init(int slots);
    // The record of a normalised name, null when none.
    ProgramVariable* Find(const char* normalisedName) const;
    // Normalises first.
    ProgramVariable* FindName(const char* name) const;
    // A new record at the head of its chain, with its initial value. Null
    // with error 4 when memory runs out.
    ProgramVariable* Create(const char* name, int kind);
    void Clear();
    // Every record bound to the object forgets the binding.
    void ForgetObject(const nobject* target);
    int SlotCount() const { return static_cast<int>(slotCount_); }
    // A count that grows whenever any table makes or drops a record: a name
    // resolved while it stays the same still resolves to the same record.
    static unsigned long long Changes();
    // Calls the visitor for every record.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (unsigned i = 0; i < slotCount_; ++i)
            for (ProgramVariable* v = heads_[i]; v; v = v->next) visit(*v);
    }

private:
    unsigned slotCount_ = 0;
    ProgramVariable** heads_ = nullptr;
};
