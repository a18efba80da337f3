// Choosing how much address space the allocators reserve: the rules that
// leave a fixed amount (the user's "reserve_mem" setting) to the system and
// the libraries, as a pure function over a map of free regions, and the
// setting itself.
#pragma once

#include <cstdint>
#include <vector>

struct AddressRegion {
    uint64_t start = 0;
    uint64_t size = 0;
};

struct RegionChoice {
    // The regions the allocators reserve, in descending order of size.
    std::vector<AddressRegion> kept;
    // The contiguous piece set aside for the system; size 0 when none.
    AddressRegion outsidePiece;
    uint64_t totalFree = 0;   // free regions larger than 2 MB, added up
    uint64_t leave = 0;       // address space to leave to the system
    uint64_t leftOver = 0;    // address space that does stay with the system
    uint64_t pieceLimit = 0;
    uint64_t minimum = 0;     // no kept region is smaller
};

// The address space left to the system for a reserve_mem value (0 to 20;
// any other value counts as the default 4): (reserve_mem x 25 + 100) x 2 MB,
// unless less than 200 MB would then remain of totalFree, in which case all
// but 200 MB is left, but never less than 100 MB.
uint64_t AddressSpaceToLeave(uint64_t totalFree, int reserveMem);

// Picks the regions to reserve from the free regions of an address space
// (given in address order).
RegionChoice ChooseRegions(const std::vector<AddressRegion>& freeRegions, int reserveMem);

// The sizes to reserve for the chosen regions: each region's start rounded up
// to 64 KB, less 61,440 bytes, rounded down to whole pages; regions with less
// than 65,535 bytes after the rounding are dropped.
std::vector<uint64_t> ReservationSizes(const std::vector<AddressRegion>& kept);

constexpr int kDefaultReserveMemory = 4;

// The registry value "reserve_mem" as a decimal integer; 4 when it is
// missing, unreadable or outside 0 to 20.
int GetReserveMemorySetting();
// Writes n (0 to 20) as decimal text to "reserve_mem"; other values are
// ignored. It takes effect at the next start.
void SetReserveMemorySetting(int n);
