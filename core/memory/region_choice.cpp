// The rules for choosing the reserved regions, and the reserve_mem setting.
#include "core/memory/region_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/memory/product_registry_access.h"
#include "platform/registry.h"

namespace {

// Decides which free regions of the address space to keep for blocks and how much to leave to the
// system. A setting from 0 to 20, read from the registry, is turned into an amount to leave;
// ChooseRegions then drops small and surplus regions, sets one contiguous piece aside and trims
// the rest until that amount is reached. ReservationSizes converts the kept regions into sizes to
// reserve. The region functions only compute on the lists they are given and reserve nothing
// themselves.
constexpr uint64_t kMB = 1048576;
constexpr int kMaxKeptRegions = 24;

bool ValidReserveMemory(int n) { return n >= 0 && n <= 20; }

// ChooseRegions relies on this order: the largest region is at the front and the smallest at the
// back. Regions of equal size keep their relative order.
void SortBySizeDescending(std::vector<AddressRegion>& regions) {
    std::stable_sort(regions.begin(), regions.end(),
                     [](const AddressRegion& a, const AddressRegion& b) { return a.size > b.size; });
}

}  // namespace

// --- the product's registry key ---------------------------------------------------

bool ReadProductRegistryValue(const char* valueName, char* buffer, int bufferSize) {
    if (bufferSize <= 0) return false;
    // Emptied first, so the buffer holds a string even if the read stores nothing.
    buffer[0] = 0;
    unsigned long size = static_cast<unsigned long>(bufferSize);
    return platform::ReadRegistryString(kProductRegistryKey, valueName, buffer, &size) != 0;
}

bool WriteProductRegistryValue(const char* valueName, const char* text) {
    if (!text) return false;
    // The length passed on does not count the terminator.
    unsigned long length = 0;
    while (text[length]) ++length;
    return platform::WriteRegistryString(kProductRegistryKey, valueName, text, length) != 0;
}

// Blanks around the number are accepted, so " 12 " gives 12. An empty value, "12x", "21" or a
// number too long for strtol, which then returns its limit, gives the default.
int GetReserveMemorySetting() {
    char text[64];
    if (!ReadProductRegistryValue("reserve_mem", text, sizeof text)) return kDefaultReserveMemory;
    const char* at = text;
    while (*at == ' ' || *at == '\t') ++at;
    char* end = nullptr;
    long value = std::strtol(at, &end, 10);
    if (end == at) return kDefaultReserveMemory;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != 0 || value < 0 || value > 20) return kDefaultReserveMemory;
    return static_cast<int>(value);
}

// A value out of range is dropped and the stored one stays.
void SetReserveMemorySetting(int n) {
    if (!ValidReserveMemory(n)) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    WriteProductRegistryValue("reserve_mem", text);
}

// --- choosing the regions --------------------------------------------------------------

uint64_t AddressSpaceToLeave(uint64_t totalFree, int reserveMem) {
    if (!ValidReserveMemory(reserveMem)) reserveMem = kDefaultReserveMemory;
    int64_t leave = (static_cast<int64_t>(reserveMem) * 25 + 100) * 2 * static_cast<int64_t>(kMB);
    // Signed, because the differences below may be negative.
    int64_t total = static_cast<int64_t>(totalFree);
    if (total - leave < static_cast<int64_t>(200 * kMB)) {
        leave = std::max(total - static_cast<int64_t>(200 * kMB), static_cast<int64_t>(100 * kMB));
    }
    return static_cast<uint64_t>(leave);
}

RegionChoice ChooseRegions(const std::vector<AddressRegion>& freeRegions, int reserveMem) {
    RegionChoice choice;
    for (const AddressRegion& region : freeRegions) {
        if (region.size > 2 * kMB) choice.totalFree += region.size;
    }
    choice.leave = AddressSpaceToLeave(choice.totalFree, reserveMem);
    // Leaving 400 MB gives the cap of 176 MB, leaving 300 MB gives 150.
    choice.pieceLimit = std::min(choice.leave / 2, 176 * kMB);

    // The 24 largest regions above 2 MB are candidates; the rest stays with
    // the system.
    std::vector<AddressRegion> candidates;
    for (const AddressRegion& region : freeRegions) {
        if (region.size > 2 * kMB) {
            candidates.push_back(region);
        } else {
            choice.leftOver += region.size;
        }
    }
    SortBySizeDescending(candidates);
    bool largePushedOut = false;
    for (size_t index = kMaxKeptRegions; index < candidates.size(); ++index) {
        choice.leftOver += candidates[index].size;
        // The pushed-out region stays with the system whole, so no other piece has to be cut.
        if (candidates[index].size > choice.pieceLimit) largePushedOut = true;
    }
    if (candidates.size() > kMaxKeptRegions) candidates.resize(kMaxKeptRegions);

    uint64_t keptTotal = 0;
    for (const AddressRegion& region : candidates) keptTotal += region.size;
    // With more than 80 MB in the candidates, regions under 8 MB are not worth keeping; otherwise
    // the bound is 2 MB.
    choice.minimum = keptTotal > 80 * kMB ? 8 * kMB : 2 * kMB;
    std::vector<AddressRegion>& kept = choice.kept;
    for (const AddressRegion& region : candidates) {
        if (region.size < choice.minimum) {
            choice.leftOver += region.size;
        } else {
            kept.push_back(region);
        }
    }

    // One contiguous piece for the system, unless a region pushed out of the
    // list is already large enough to serve as one.
    if (!largePushedOut && !kept.empty()) {
        auto lowest = std::min_element(kept.begin(), kept.end(), [](const AddressRegion& a, const AddressRegion& b) {
            return a.start < b.start;
        });
        auto chosen = kept.end();
        // The region at the lowest address is preferred when it is larger than the limit; failing
        // that, the smallest region that reaches the limit is cut.
        if (lowest->size > choice.pieceLimit) {
            chosen = lowest;
        } else {
            for (auto it = kept.begin(); it != kept.end(); ++it) {
                if (it->size >= choice.pieceLimit && (chosen == kept.end() || it->size < chosen->size)) chosen = it;
            }
        }
        if (chosen == kept.end()) {
            // kept is sorted by size: the first is the largest.
            choice.leftOver += kept.front().size;
            // No region reaches the limit, so the largest goes to the system whole and
            // outsidePiece stays as it was initialised.
            kept.erase(kept.begin());
        } else {
            // With 400 MB to leave, 10 MB left over and a limit of 176 MB, 390 MB are missing, and
            // a chosen region of 1000 MB gives up 390 and keeps 610. When less than the limit is
            // missing, the piece still has the limit's size.
            uint64_t missing = choice.leave > choice.leftOver ? choice.leave - choice.leftOver : 0;
            uint64_t piece = choice.pieceLimit;
            if (missing > choice.pieceLimit) piece = std::min(missing, chosen->size);
            // Cutting would leave a rest below the minimum, so the whole region becomes the piece.
            if (chosen->size < piece + choice.minimum) {
                choice.outsidePiece = *chosen;
                kept.erase(chosen);
            } else {
                choice.outsidePiece = {chosen->start, piece};
                chosen->start += piece;
                chosen->size -= piece;
            }
            choice.leftOver += choice.outsidePiece.size;
            // The cut region may no longer be in its place, and the loop below takes the smallest
            // from the back.
            SortBySizeDescending(kept);
        }
    }

    // Give up regions from the smallest until enough is left to the system.
    while (choice.leftOver < choice.leave && !kept.empty()) {
        AddressRegion& smallest = kept.back();
        uint64_t missing = choice.leave - choice.leftOver;
        // With 10 MB missing and a minimum of 8, a region of 15 MB goes whole because only 5 would
        // remain, while one of 30 MB is trimmed to 20 and ends the loop.
        if (smallest.size < missing || smallest.size - missing < choice.minimum) {
            choice.leftOver += smallest.size;
            kept.pop_back();
        } else {
            smallest.start += missing;
            smallest.size -= missing;
            choice.leftOver += missing;
        }
        SortBySizeDescending(kept);
    }
    return choice;
}

// The start is rounded up to 64 KB and 61440 bytes are held back before rounding down to pages. A
// region of 1048576 bytes at 69632 starts at 131072, leaving 987136 bytes and a reservation of
// 925696. Regions too short after rounding are skipped, so the result may have fewer entries than
// kept.
std::vector<uint64_t> ReservationSizes(const std::vector<AddressRegion>& kept) {
    std::vector<uint64_t> sizes;
    for (const AddressRegion& region : kept) {
        uint64_t start = (region.start + 65535) / 65536 * 65536;
        uint64_t end = region.start + region.size;
        if (end <= start || end - start < 65535) continue;
        sizes.push_back((end - start - 61440) / 4096 * 4096);
    }
    return sizes;
}
