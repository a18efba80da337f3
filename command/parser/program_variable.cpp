// Symbol records and their hashed tables.
#include "command/parser/program_variable.h"

#include <cstring>

#include "command/parser/parse_allocation.h"
#include "core/text/temp_strings.h"
#include "matrix/objects/scalar.h"

namespace {

int failCountdown = 0;

}  // namespace

void FailParseAllocationsAfter(int count) { failCountdown = count; }

bool ParseAllocationShouldFail() {
    if (failCountdown <= 0) return false;
    if (failCountdown == 1) return true;
    --failCountdown;
    return false;
}

ProgramVariable::~ProgramVariable() {
    Unbind();
    if (!(flags & kValueNotOwned)) delete value;
}

bool ProgramVariable::InitValue() {
    if (kind == kKindControlVariable) {
        if (ParseAllocationShouldFail()) {
            SetError(kErrorOutOfMemory);
            return false;
        }
        value = Scalar::ConstructValue(0);
    } else if (kind == kKindStringVariable) {
        value = NewParseObject<vstring>();
    }
    return !ErrorPending();
}

void ProgramVariable::Bind(nobject* target, const viewObject* onPage) {
    boundObject = target;
    page = target ? onPage : nullptr;
}

void ProgramVariable::Unbind() {
    boundObject = nullptr;
    page = nullptr;
}

Scalar* ProgramVariable::ScalarValue() const {
    return kind == kKindControlVariable ? static_cast<Scalar*>(value) : nullptr;
}

vstring* ProgramVariable::TextValue() const {
    return kind == kKindStringVariable ? static_cast<vstring*>(value) : nullptr;
}

vstring& NormaliseVariableName(const char* name) {
    vstring& out = NextTempString();
    int end = static_cast<int>(std::strlen(name));
    while (end > 0 && static_cast<unsigned char>(name[end - 1]) <= 32) --end;
    int start = 0;
    if (end > 0 && static_cast<unsigned char>(name[end - 1]) < 128) {
        while (start < end) {
            unsigned char c = static_cast<unsigned char>(name[start]);
            if (c > 32 && c < 128) break;
            ++start;
        }
    }
    out.AssignFromBytes(name + start, end - start);
    bool literal = out.Length() >= 10 && std::strncmp(out.c_str(), "SLITERAL*", 9) == 0;
    if (!literal) {
        char* text = out.TextPointer();
        for (int i = 0; text && text[i]; ++i)
            if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
    return out;
}

unsigned HashVariableName(const char* name) {
    unsigned h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        h = h * 16 + *p;
        if (h >= 0x10000000u) h = (h ^ ((h >> 28) * 16)) & 0x0FFFFFFFu;
    }
    return h;
}

namespace {

unsigned long long tableChanges = 0;

}  // namespace

unsigned long long ProgramVariableTable::Changes() { return tableChanges; }

ProgramVariableTable::ProgramVariableTable(int slots) { Init(slots); }

ProgramVariableTable::~ProgramVariableTable() {
    Clear();
    delete[] heads_;
}

void ProgramVariableTable::Init(int slots) {
    Clear();
    delete[] heads_;
    heads_ = nullptr;
    slotCount_ = 0;
    if (slots < 1) slots = 1;
    heads_ = NewParseArray<ProgramVariable*>(static_cast<size_t>(slots));
    if (heads_) slotCount_ = static_cast<unsigned>(slots);
}

ProgramVariable* ProgramVariableTable::Find(const char* normalisedName) const {
    if (slotCount_ == 0) return nullptr;
    for (ProgramVariable* v = heads_[HashVariableName(normalisedName) % slotCount_]; v; v = v->next)
        if (std::strcmp(v->name.c_str(), normalisedName) == 0) return v;
    return nullptr;
}

ProgramVariable* ProgramVariableTable::FindName(const char* name) const { return Find(NormaliseVariableName(name)); }

ProgramVariable* ProgramVariableTable::Create(const char* name, int kind) {
    if (slotCount_ == 0) {
        SetError(kErrorOutOfMemory);
        return nullptr;
    }
    ProgramVariable* record = NewParseObject<ProgramVariable>();
    if (!record) return nullptr;
    ++tableChanges;
    record->name.Assign(NormaliseVariableName(name));
    record->kind = kind;
    if (!record->InitValue()) {
        delete record;
        return nullptr;
    }
    ProgramVariable*& head = heads_[HashVariableName(record->name.c_str()) % slotCount_];
    record->next = head;
    head = record;
    return record;
}

void ProgramVariableTable::Clear() {
    ++tableChanges;
    for (unsigned i = 0; i < slotCount_; ++i) {
        ProgramVariable* v = heads_[i];
        while (v) {
            ProgramVariable* next = v->next;
            delete v;
            v = next;
        }
        heads_[i] = nullptr;
    }
}

void ProgramVariableTable::ForgetObject(const nobject* target) {
    ForEach([target](ProgramVariable& v) {
        if (v.boundObject == target) v.Unbind();
    });
}
