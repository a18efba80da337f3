// The defaults of the element-access interface and the plain double array.
#include "core/objects/vmatrix.h"

#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/object_allocator.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"

// Supplies fallback element access for matrix-like classes, and a one-column array of doubles
// whose pointer table sits inside its own data block. The interface's fallbacks raise
// kErrorNotProvided and answer null or 0, so a class overrides just what it supports. Element
// lookups in the interface go through cachedTable_ or, without one, a table built for shift 0. The
// array works straight from its block: its count and the address of its values are derived from
// the block on each call, and Resize drops cachedTable_ before it asks for a new block.
double** vmatrix::GetDataPointers(int) {
    SetError(kErrorNotProvided);
    return nullptr;
}

double** vmatrix::BuildPointerTable(int) {
    SetError(kErrorNotProvided);
    return nullptr;
}

int vmatrix::GetColumnCount() {
    SetError(kErrorNotProvided);
    return 0;
}

int vmatrix::GetRowCount() {
    SetError(kErrorNotProvided);
    return 0;
}

bool vmatrix::CheckIndex(int column, int row, bool report) {
    if (column >= 0 && column < GetColumnCount() && row >= 0 && row < GetRowCount()) return true;
    if (report) SetError(kErrorIndexOutOfRange);
    return false;
}

vstring& vmatrix::GetColumnName(int i, bool) {
    vstring& name = NextTempString();
    name.AssignChar('C');
    name.Append(IntToString(i + 1));
    return name;
}

double* vmatrix::ElementAt(int column, int row) {
    double** table = cachedTable_ ? cachedTable_ : BuildPointerTable(0);
    return table ? table[column] + row : nullptr;
}

dblArray::dblArray(int n) {
    if (Resize(n)) Fill(0.0);
}

dblArray::~dblArray() { cachedTable_ = nullptr; }

int dblArray::Resize(int n) {
    cachedTable_ = nullptr;
    // A negative n counts as 0. For n = 3 this asks for 8 + 3 * 8 = 32 bytes.
    size_t bytes = sizeof(double*) + (n > 0 ? static_cast<size_t>(n) : 0) * sizeof(double);
    return OstrelObjectAllocator::AllocateBuffer(bytes, this) != nullptr;
}

int dblArray::Count() const {
    size_t bytes = DataBlockSize();
    // The reverse of the size computed in Resize: 32 bytes give (32 - 8) / 8 = 3. A block no
    // larger than the leading word gives 0, which also keeps the unsigned subtraction from
    // wrapping.
    return bytes > sizeof(double*) ? static_cast<int>((bytes - sizeof(double*)) / sizeof(double)) : 0;
}

double* dblArray::Values() const {
    return DataBlock() ? reinterpret_cast<double*>(static_cast<char*>(DataBlock()) + sizeof(double*)) : nullptr;
}

int dblArray::Fill(double value) {
    double* values = Values();
    int n = Count();
    for (int index = 0; index < n; ++index) values[index] = value;
    return n;
}

void dblArray::NAToStored() {
    double* values = Values();
    for (int index = 0, n = Count(); index < n; ++index)
        if (IsMissing(values[index])) values[index] = kStoredNA;
}

// Undoes NAToStored. The marker is found by equality, so data must not use kStoredNA as an
// ordinary value.
void dblArray::StoredToNA() {
    double* values = Values();
    for (int index = 0, n = Count(); index < n; ++index)
        if (values[index] == kStoredNA) values[index] = NA;
}

dblArray* dblArray::Clone() const {
    auto* copy = new dblArray(Count());
    // A copy that got no memory has a different count; it is then returned without elements
    // instead of being written past its end.
    if (copy->Count() == Count() && Count() > 0) std::memcpy(copy->Values(), Values(), Count() * sizeof(double));
    return copy;
}

double** dblArray::GetDataPointers(int shift) { return cachedTable_ ? cachedTable_ : BuildPointerTable(shift); }

double** dblArray::BuildPointerTable(int shift) {
    if (!DataBlock()) return nullptr;
    double** table = static_cast<double**>(DataBlock());
    *table = Values() + shift;
    // A shifted table is not cached, because later lookups reuse the cached one and expect row 0
    // at the first value.
    if (shift == 0) cachedTable_ = table;
    return table;
}

double* dblArray::ElementAt(int column, int row) {
    double* values = Values();
    if (!values) return nullptr;
    // ElementAt(3, 7) is number 3, the row being ignored; ElementAt(0, 7) is number 7. The index
    // is not checked against Count.
    return column > 0 ? values + column : values + row;
}
