// Virtual memory over mmap, mprotect and madvise: a reservation is an
// inaccessible anonymous mapping that is not charged against the system's
// commit limit; committing turns pages readable and writable.
#include "platform/virtual_memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

void* ReserveAddressSpace(size_t size) {
    if (size == 0) return nullptr;
    void* start = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return start == MAP_FAILED ? nullptr : start;
}

bool CommitPages(void* start, size_t size) {
    if (size == 0) return true;
    return mprotect(start, size, PROT_READ | PROT_WRITE) == 0;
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

uint64_t PhysicalMemoryBytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

}  // namespace platform
