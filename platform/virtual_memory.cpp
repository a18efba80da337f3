// Virtual memory over mmap, mprotect and madvise: a reservation is an
// inaccessible anonymous mapping that is not charged against the system's
// commit limit; committing turns pages readable and writable.
#include "platform/virtual_memory.h"

#include <cstdio>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

void* ReserveAddressSpace(size_t size) {
    if (size == 0) return nullptr;
    void* start = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return start == MAP_FAILED ? nullptr : start;
}

namespace {

void AdviseHugePages(void* start, size_t size) {
#ifdef MADV_HUGEPAGE
    if (size >= kHugePageAdviceFrom) madvise(start, size, MADV_HUGEPAGE);
#else
    (void)start;
    (void)size;
#endif
}

}  // namespace

bool CommitPages(void* start, size_t size) {
    if (size == 0) return true;
    if (mprotect(start, size, PROT_READ | PROT_WRITE) != 0) return false;
    AdviseHugePages(start, size);
    return true;
}

bool DecommitPages(void* start, size_t size) {
    if (size == 0) return true;
    // Dropping the pages first means a later commit sees zeros again and the
    // memory goes back to the system at once.
    bool dropped = madvise(start, size, MADV_DONTNEED) == 0;
    return mprotect(start, size, PROT_NONE) == 0 && dropped;
}

void ReleaseAddressSpace(void* start, size_t size) {
    if (start && size) munmap(start, size);
}

void* AllocateScratchBlock(size_t size) {
    if (size == 0) return nullptr;
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    AdviseHugePages(block, size);
    return block;
}

void FreeScratchBlock(void* block, size_t size) {
    if (block && size) munmap(block, size);
}

uint64_t AddressSpaceLeftUnderLimit() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kNoAddressSpaceLimit;
    // The first number of statm is the size of every mapping, in pages.
    unsigned long long mappedPages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%llu", &mappedPages) != 1) mappedPages = 0;
        std::fclose(statm);
    }
    const long pageSize = sysconf(_SC_PAGESIZE);
    const uint64_t mapped = static_cast<uint64_t>(mappedPages) * static_cast<uint64_t>(pageSize > 0 ? pageSize : 4096);
    const uint64_t cap = static_cast<uint64_t>(limit.rlim_cur);
    return cap > mapped ? cap - mapped : 0;
}

uint64_t PhysicalMemoryBytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

}  // namespace platform
