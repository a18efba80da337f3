// Growth, removal and ownership of the pointer lists.
#include "core/lists/ptr_list.h"

#include <cassert>
#include <cstring>

#include "core/objects/object.h"
#include "core/text/current_error.h"

int List<void*>::AllocateSlots(int n) {
    if (!Allocate(n > 0 ? n : 0)) return n <= 0;
    return 1;
}

int List<void*>::EnsureCapacity(int n) {
    if (n <= Capacity()) return 1;
    int grown = n + 30;
    int byRatio = static_cast<int>(static_cast<long long>(n) * 4 / 3);
    if (byRatio > grown) grown = byRatio;
    int oldCapacity = Capacity();
    size_t bytes = static_cast<size_t>(grown) * sizeof(void*);
    void* block = OstrelObjectAllocator::ResizeBuffer(bytes, this);
    if (!block) return 0;
    std::memset(static_cast<void**>(block) + oldCapacity, 0, (grown - oldCapacity) * sizeof(void*));
    return 1;
}

int List<void*>::Grow() {
    if (!EnsureCapacity(count_ + 1)) return 0;
    return ++count_;
}

int List<void*>::Add(void* p) {
    if (!Grow()) return 0;
    Data()[count_ - 1] = p;
    return count_;
}

int List<void*>::SetCount(int n) {
    if (n < 0) n = 0;
    if (!EnsureCapacity(n)) return 0;
    count_ = n;
    return 1;
}

void List<void*>::RemoveAt(int index) {
    if (index < 0 || index >= count_) {
        SetError(kErrorInternal);
        return;
    }
    void** slots = Data();
    std::memmove(slots + index, slots + index + 1, (count_ - index - 1) * sizeof(void*));
    --count_;
    slots[count_] = nullptr;
}

PtrList<void>::PtrList(int n, int capacity, bool owns, ElementDeleter deleter) : owns_(owns), deleter_(deleter) {
    assert((!owns || deleter) && "an owning list must know how to destroy its elements");
    AllocateSlots(n > capacity ? n : capacity);
    count_ = 0;
}

PtrList<void>::~PtrList() {
    if (owns_) FreeAll();
}

void PtrList<void>::DestroyElement(void* element) {
    if (element && owns_ && deleter_) deleter_(element);
}

void PtrList<void>::FreeAll() {
    void** slots = Data();
    for (int index = count_ - 1; index >= 0; --index) {
        void* element = slots[index];
        slots[index] = nullptr;
        // An element's destructor may look at the list; it sees the count
        // that still covers the elements in front of it.
        count_ = index;
        DestroyElement(element);
    }
    count_ = 0;
}

void PtrList<void>::Clear() {
    if (owns_) {
        FreeAll();
        return;
    }
    if (Data()) std::memset(Data(), 0, Capacity() * sizeof(void*));
    count_ = 0;
}

void PtrList<void>::DeleteObjects() {
    void** slots = Data();
    for (int index = 0; index < count_; ++index) {
        object* element = static_cast<object*>(slots[index]);
        slots[index] = nullptr;
        delete element;
    }
    if (slots) std::memset(slots, 0, Capacity() * sizeof(void*));
    count_ = 0;
}

void PtrList<void>::Truncate(int start) {
    if (start < 0) start = 0;
    if (start >= count_) {
        SetCount(start);
        return;
    }
    void** slots = Data();
    for (int index = count_ - 1; index >= start; --index) {
        void* element = slots[index];
        slots[index] = nullptr;
        count_ = index;
        DestroyElement(element);
    }
    count_ = start;
}

void PtrList<void>::RemoveAt(int index) {
    if (index < 0 || index >= count_) {
        SetError(kErrorInternal);
        return;
    }
    void* element = Data()[index];
    List<void*>::RemoveAt(index);
    DestroyElement(element);
}

void DeleteOwnedPointer(object** pointer) {
    if (pointer && *pointer) delete *pointer;
}
