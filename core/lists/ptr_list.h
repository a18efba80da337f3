// The pointer lists of the core: List<void*> (slots and a count that grow by
// a fixed rule), PtrList<void> (a list that may own its elements), ptrArray,
// the typed PtrList<T>, and DeleteOwnedPointer.
#pragma once

#include "core/lists/array.h"

class object;

template <typename T>
class List;

// Slots on the block of an Array<void*>; the capacity is the block's size
// over the size of a slot. When a new count exceeds the capacity, the
// storage grows to the larger of count + 30 and count * 4 / 3 slots, keeping
// the slots and zeroing the new ones; storage never shrinks.
template <>
class List<void*> : public Array<void*> {
public:
    List() = default;

    int Count() const { return count_; }
    int Capacity() const { return GetCount(); }
    void* At(int index) const { return Data()[index]; }
    void** Slots() const { return Data(); }

    // count + 1, growing the storage when needed; 0 when it cannot grow
    // (error 4, the count unchanged).
    int Grow();
    // Grows and stores p in the new last slot; the new count, or 0 when the
    // storage could not grow.
    int Add(void* p);
    // count := n, growing the storage when needed; 0 when it cannot grow.
    int SetCount(int n);
    // Takes the element out: later elements move down one slot and the slot
    // after the last becomes null. Error 500 for an index outside the list.
    virtual void RemoveAt(int index);

protected:
    // Makes room for at least n slots by the growth rule. 0 on failure.
    int EnsureCapacity(int n);
    // Room for exactly n slots, all null.
    int AllocateSlots(int n);

    int count_ = 0;
};

template <typename T>
class PtrList;

// How an owning list destroys one of its elements.
using ElementDeleter = void (*)(void* element);

// A pointer list that may own its elements. An owning list destroys an
// element when it leaves the list (RemoveAt, Truncate, Clear, FreeAll) and
// when the list itself is destroyed, through its element deleter, so the
// element's destructor runs. Typed lists (PtrList<T>) supply the deleter;
// an untyped owning list must be given one.
template <>
class PtrList<void> : public List<void*> {
public:
    // Storage for max(n, capacity) slots, all null, count 0.
    PtrList(int n, int capacity, bool owns, ElementDeleter deleter = nullptr);
    ~PtrList() override;

    bool OwnsElements() const { return owns_; }

    // From the last element to the first, every non-null element is
    // destroyed and its slot set to null; count 0. Only an owning list
    // destroys; a list that does not own only forgets.
    void FreeAll();
    // FreeAll when owning; otherwise every slot of the storage becomes null.
    // Count 0 either way.
    void Clear();
    // Every non-null element, first to last, is deleted through its own
    // virtual destructor whatever the owns flag says; the elements must be
    // objects. Then every slot is null and the count 0.
    void DeleteObjects();
    // The elements from start on are destroyed when owned and their slots
    // set to null; count := start (growing the storage when start exceeds
    // the capacity).
    void Truncate(int start);
    // As List::RemoveAt, destroying the element when the list owns it.
    void RemoveAt(int index) override;
    // Whether the list is an object list; plain pointer lists answer 0.
    virtual int IsObjectList() const { return 0; }

protected:
    void DestroyElement(void* element);

private:
    bool owns_;
    ElementDeleter deleter_;
};

// A PtrList<void> of its own class name, the base of the registry lists, the
// object table of a page and the node arrays.
class ptrArray : public PtrList<void> {
public:
    explicit ptrArray(int capacity = 10, bool owns = false, ElementDeleter deleter = nullptr)
        : PtrList<void>(0, capacity, owns, deleter) {}
};

// A pointer list of one element type; an owning list deletes its elements as
// T (through T's destructor, virtual or not).
template <typename T>
class PtrList : public PtrList<void> {
public:
    explicit PtrList(int capacity = 10, bool owns = false) : PtrList<void>(0, capacity, owns, &DeleteAsT) {}
    T* At(int index) const { return static_cast<T*>(PtrList<void>::At(index)); }
    int Add(T* p) { return PtrList<void>::Add(p); }

private:
    static void DeleteAsT(void* element) { delete static_cast<T*>(element); }
};

// Deletes the object through its virtual destructor when the pointer is not
// null; the pointer itself is not cleared.
void DeleteOwnedPointer(object** pointer);
