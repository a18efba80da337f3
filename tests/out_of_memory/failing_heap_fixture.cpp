// The replaced global allocation functions of the out-of-memory tests:
// malloc and free underneath (so the sanitizers still see every block),
// failing while FailingHeap is started.
#include "failing_heap.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> failing{false};
std::atomic<int> requests{0};
// With a budget: the bytes held since it was set (blocks taken before and
// given back since make this smaller, never the peak larger) and the most
// held at once.
std::atomic<bool> budgeted{false};
std::atomic<long long> budget{0};
std::atomic<long long> held{0};
std::atomic<long long> peak{0};

void* Take(std::size_t size, std::size_t alignment) {
    if (failing.load()) {
        ++requests;
        return nullptr;
    }
    if (size == 0) size = 1;
    void* block = alignment <= alignof(std::max_align_t)
                      ? std::malloc(size)
                      // aligned_alloc wants a multiple of the alignment.
                      : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (block && budgeted.load()) {
        const long long bytes = static_cast<long long>(malloc_usable_size(block));
        if (held.load() + bytes > budget.load()) {
            std::free(block);
            ++requests;
            return nullptr;
        }
        const long long now = held += bytes;
        for (long long most = peak.load(); now > most && !peak.compare_exchange_weak(most, now);) {
        }
    }
    return block;
}

void Give(void* block) {
    if (block && budgeted.load()) held -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

void* TakeOrThrow(std::size_t size, std::size_t alignment) {
    void* block = Take(size, alignment);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

namespace FailingHeap {
void Start() {
    requests = 0;
    failing = true;
}
void StartBudget(std::size_t bytes) {
    requests = 0;
    held = 0;
    peak = 0;
    budget = static_cast<long long>(bytes);
    budgeted = true;
}
void Stop() {
    failing = false;
    budgeted = false;
}
int Requests() { return requests.load(); }
std::size_t PeakBytes() { return static_cast<std::size_t>(peak.load()); }
}  // namespace FailingHeap

void* operator new(std::size_t size) { return TakeOrThrow(size, 0); }
void* operator new[](std::size_t size) { return TakeOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Take(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Take(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return TakeOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return TakeOrThrow(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* block) noexcept { Give(block); }
void operator delete[](void* block) noexcept { Give(block); }
void operator delete(void* block, std::size_t) noexcept { Give(block); }
void operator delete[](void* block, std::size_t) noexcept { Give(block); }
void operator delete(void* block, std::align_val_t) noexcept { Give(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Give(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Give(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Give(block); }
