// Reserving, committing, decommitting and releasing ranges of the process's
// virtual address space, and the size of the machine's physical memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr size_t kPageSize = 4096;

// Reserves size bytes of address space (a multiple of the page size) without
// committing them: the range is inaccessible until committed. Null when the
// system has no room for it.
void* ReserveAddressSpace(size_t size);
// Makes whole pages of a reserved range readable and writable (never
// executable). Pages read as zero the first time. False when the system
// refuses; the range is then unchanged.
bool CommitPages(void* start, size_t size);
// Gives the pages' contents back to the system and makes them inaccessible
// again; the range stays reserved.
bool DecommitPages(void* start, size_t size);
// Ranges from this size on are committed with transparent huge pages
// advised, so that their first touch faults in 2 MB at a time instead of
// 4 KiB (a hint only: the system may decline it).
constexpr size_t kHugePageAdviceFrom = size_t{2} << 20;
// While one lives, the ranges its thread commits are left to small pages:
// for large blocks about to be filled at once from memory the process
// already holds in like amount (a large table read into its series). The
// system then has to find that much again in 2 MB pieces, which it often
// compacts or brings in afresh before it can clear them; small pages cost
// an even and lower price.
class SmallPagesScope {
public:
    SmallPagesScope();
    ~SmallPagesScope();
    SmallPagesScope(const SmallPagesScope&) = delete;
    SmallPagesScope& operator=(const SmallPagesScope&) = delete;
};
// Gives a reserved range back to the system.
void ReleaseAddressSpace(void* start, size_t size);

// Faults in the pages of a committed range of at least kPrefaultFrom bytes
// on a helper thread, from its end down, once the caller has begun to write
// it from its start (its first few MB in): the first touch of fresh pages,
// most of the cost of filling a large new block, is then shared by two
// cores. A range not written from its start soon is left alone.
// Decommitting, mapping over or releasing pages waits for the helper to
// leave them. A smaller range, or a system that cannot, is left to fault as
// it is written.
constexpr size_t kPrefaultFrom = size_t{4} << 20;
void PrefaultInBackground(void* start, size_t size);

// A private block of size bytes for scratch work, reading as zero, with
// huge pages advised when it is large; null when the system has no room.
// Freed with FreeScratchBlock and the same size.
void* AllocateScratchBlock(size_t size);
void FreeScratchBlock(void* block, size_t size);

// Whole pages of committed memory that read as one 8-byte value repeated
// (its bits), shared with every other range of the same value until a page
// is written, when that page alone becomes the range's own: a long block
// that may never be written (a page's residuals, its constant) then costs
// no memory until it is. Start and size are multiples of the page size.
// False when the system cannot, the range then unchanged.
bool MapRepeatedValue(void* start, size_t size, uint64_t bits);
// Makes such a range private zero pages again, as committed pages are
// (what it held is lost), before its memory is given back or reused.
void UnmapRepeatedValue(void* start, size_t size);

// Makes the C heap grow, and keep what is freed at its top, kHeapPad bytes
// at a time: a program that makes and drops many small objects then reuses
// pages it has already touched instead of giving them back and taking
// fresh ones (opening a CSV of 30,000 columns took a twelfth less time).
// Called once, at start-up, before the heap is busy.
constexpr size_t kHeapPad = size_t{16} << 20;
void PadHeapGrowth();

// Bytes of physical memory of the machine; 0 when the system does not say.
uint64_t PhysicalMemoryBytes();

// Bytes of address space the process may still map under its limit
// (RLIMIT_AS, as `ulimit -v` sets it): the limit less what is mapped now.
// kNoAddressSpaceLimit when there is no limit or the system does not say.
constexpr uint64_t kNoAddressSpaceLimit = UINT64_MAX;
uint64_t AddressSpaceLeftUnderLimit();

}  // namespace platform
