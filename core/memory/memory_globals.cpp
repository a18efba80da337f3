// Making the process's memory arrangement.
#include "core/memory/memory_globals.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "core/memory/address_space.h"
#include "core/memory/allocator_lock.h"
#include "core/memory/multi_block_list_allocator.h"
#include "core/memory/object_allocator.h"
#include "core/memory/region_choice.h"
#include "platform/virtual_memory.h"

namespace {

constexpr uint64_t kGiB = 1024ull * 1024 * 1024;
constexpr uint64_t kMiB = 1024ull * 1024;

// The threads OpenBLAS starts: OPENBLAS_NUM_THREADS when set to a positive
// number, else one for each processor.
int LibraryThreadCount() {
    if (const char* text = std::getenv("OPENBLAS_NUM_THREADS")) {
        const int n = std::atoi(text);
        if (n > 0) return std::min(n, 1024);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

struct MemoryArrangement {
    AddressSpace* space;
    MultiBlockListAllocator* strings;
    OstrelObjectAllocator* objects;
};

AddressSpace* ReserveProcessAddressSpace() {
    // On a 64-bit process "all that is free" would be terabytes: one region
    // the size of the machine's memory stands for the free address space,
    // and the usual rules leave the system its share of it.
    std::vector<AddressRegion> freeRegions = {{0, AddressSpaceToChooseFrom()}};
    RegionChoice choice = ChooseRegions(freeRegions, GetReserveMemorySetting());
    auto* space = new AddressSpace(ReservationSizes(choice.kept), AddressSpace::kDefaultMaxDescriptors);
    space->SetOutsidePiece(choice.outsidePiece.start, choice.outsidePiece.size);
    return space;
}

// The lock first, then the address space, then the allocators on it. None
// is ever destroyed: strings and objects held by statics are released by
// destructors that may run after any other static's, and the system takes
// the reservation back when the process ends.
MemoryArrangement& Arrangement() {
    static MemoryArrangement arrangement = [] {
        AllocatorLock();
        MemoryArrangement made;
        made.space = ReserveProcessAddressSpace();
        made.strings = new MultiBlockListAllocator(*made.space, "String", 65536, 4, 12288, 16);
        made.strings->Start();
        made.objects = new OstrelObjectAllocator(*made.space);
        made.objects->Start();
        // Freed large blocks stay committed for reuse, up to 1 GB or a
        // sixteenth of the block space when that is less: enough for the
        // series of a large page, which a reopened or rebuilt page then
        // takes without faulting in fresh pages.
        made.objects->SetKeepLimit(std::min<int64_t>(OstrelObjectAllocator::kProcessKeepLimit,
                                                     static_cast<int64_t>(made.space->BlockSpaceSize() / 16)));
        return made;
    }();
    return arrangement;
}

}  // namespace

uint64_t AddressSpaceToChooseFrom() {
    uint64_t chosen = std::max<uint64_t>(platform::PhysicalMemoryBytes(), 4 * kGiB);
    if (const char* text = std::getenv("OSTREL_ADDRESS_SPACE_MB")) {
        char* end = nullptr;
        unsigned long long megabytes = std::strtoull(text, &end, 10);
        if (end != text && *end == 0 && megabytes > 0) chosen = megabytes * 1048576ull;
    }
    // Under an address-space limit the libraries map their own memory
    // outside the reservation, after it is made, and OpenBLAS retries a
    // refused mapping for ever: each of its threads maps a 128 MB buffer,
    // has malloc reserve an arena of up to 128 MB and takes a stack of 8 MB,
    // and Qt and the rest want some 512 MB. The reservation leaves them
    // that, but takes at least a quarter of what the limit leaves.
    const uint64_t left = platform::AddressSpaceLeftUnderLimit();
    if (left != platform::kNoAddressSpaceLimit) {
        const uint64_t room = 512 * kMiB + static_cast<uint64_t>(LibraryThreadCount()) * 272 * kMiB;
        chosen = std::min(chosen, left > room + left / 4 ? left - room : left / 4);
    }
    return chosen;
}

AddressSpace& GlobalAddressSpace() { return *Arrangement().space; }
MultiBlockListAllocator& StringAllocator() { return *Arrangement().strings; }
OstrelObjectAllocator& ObjectAllocator() { return *Arrangement().objects; }
void StartMemoryAllocators() {
#ifndef OSTREL_SYSTEM_MALLOC
    Arrangement();
#endif
}
