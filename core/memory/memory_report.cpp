// The memory report: a summary of the address space and of the blocks of
// each owner, then, when a snapshot of the block table fits at the top of
// the block space, one entry per block.
#include "core/memory/memory_report.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/address_space.h"
#include "core/memory/mem_block.h"
#include "core/memory/memory_globals.h"
#include "core/memory/object_allocator.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/text/compare_no_case.h"
#include "core/text/vstring.h"

namespace {

// Turns the state of an address space into report text in two passes. BuildMemoryReport first
// copies each block's figures and reads the space's totals, then sums the copies by owner and
// writes the lines through ReportWriter. The summary always comes out; the listing by block
// follows only when the room measured at the start suffices. ShowMemoryReport creates the text,
// has it filled, and either hands it to a window or prints it and deletes it.
constexpr int kRuleWidth = 52;
constexpr uint64_t kPageSize = 4096;
// The snapshot of one block's descriptor fields takes 44 bytes; the listing
// is made only when the snapshot fits at the top with this much to spare.
constexpr uint64_t kSnapshotBytesPerBlock = 44;
// With 1000 blocks the snapshot takes 44000 bytes, rounded up to 45056, so the listing needs more
// than 176128 untouched bytes at the top.
constexpr uint64_t kSnapshotSpare = 131072;

// Holds plain values and its own copy of the owner's name, so nothing here refers back to a
// descriptor once the copying loop is done.
struct BlockCopy {
    const char* start = nullptr;
    int64_t size = 0;
    int64_t committed = 0;
    // The value -1 marks a block array, which has no cells to count; test for it before using this
    // as a byte count.
    int64_t used = 0;
    int64_t freeBytes = 0;
    int32_t cells = 0;
    int32_t freeCells = 0;
    std::string ownerName;
    // False for a free block, whose ownerName stays empty.
    bool owned = false;
};

// Sums of one group of owned blocks.
struct BlockTotals {
    int blocks = 0;
    int64_t size = 0;
    int64_t committed = 0;
    int64_t used = 0;  // block arrays count their committed size
    int64_t freeBytes = 0;
    int64_t cells = 0;
    int64_t freeCells = 0;

    // A block array counts as one used cell that fills its committed bytes. One with 65536 bytes
    // of space, 8192 committed and used at -1 adds 8192 to used, 1 to cells and nothing to the
    // free sums, so the -1 never reaches a total.
    void Add(const BlockCopy& block) {
        bool isArray = block.used == -1;
        ++blocks;
        size += block.size;
        committed += block.committed;
        used += isArray ? block.committed : block.used;
        freeBytes += isArray ? 0 : block.freeBytes;
        cells += isArray ? 1 : block.cells;
        freeCells += isArray ? 0 : block.freeCells;
    }
};

// Division drops the remainder, so 1535 bytes show as 1k and printed parts may not add up to a
// printed sum. Callers therefore add and subtract in bytes and convert last.
std::string K(int64_t bytes) { return std::to_string(bytes / 1024) + "k"; }
std::string N(int64_t count) { return std::to_string(count); }

// Matches by the first six letters, which brings "Object" and the size classes such as "Object
// Small (128-16)" into one group. The length test keeps shorter names from being compared over six
// characters.
bool OwnerIsObject(const std::string& name) {
    if (name.size() < 6) return false;
    return CompareNoCase(name.c_str(), "Object", 6) == 0;
}

// Keeps a reference only, so the text object must outlive the writer.
class ReportWriter {
public:
    explicit ReportWriter(TextObject& text) : text_(text) {}
    void Line(const std::string& line) { text_.AppendLine(vstring(line.c_str()), true); }
    void Rule() { Line(std::string(kRuleWidth, '=')); }

private:
    TextObject& text_;
};

// Used figures are derived here as allocated less free; the totals carry only those two.
void WriteGroupLines(ReportWriter& out, const BlockTotals& totals) {
    out.Line("        Address Space: " + K(totals.size) + ",  Committed: " + K(totals.committed));
    out.Line("        Memory  -  Allocated : " + K(totals.used) + ",  Used: " + K(totals.used - totals.freeBytes) +
             ",  Free: " + K(totals.freeBytes));
    out.Line("        Objects  -  Allocated: " + N(totals.cells) + ",  Used: " + N(totals.cells - totals.freeCells) +
             ",  Free: " + N(totals.freeCells));
}

// Always sixteen digits without a prefix, so 0x7ff612340000 gives 00007ff612340000 and the
// addresses line up.
std::string Hex(const void* address) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%016llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    return buffer;
}

}  // namespace


// The table and the space's figures are read before the first line is appended, so the summary,
// the groups and the listing agree with each other even if growing the text changes the blocks. A
// null objectAllocator just omits the line on kept blocks.
void BuildMemoryReport(const AddressSpace& space, TextObject& text, const OstrelObjectAllocator* objectAllocator) {
    const BlockArray& table = space.Blocks();
    std::vector<BlockCopy> blocks;
    blocks.reserve(table.Count());
    int freeBlocks = 0;
    for (int index = 0; index < table.Count(); ++index) {
        const MemBlock* block = table[index];
        BlockCopy copy;
        copy.start = block->base;
        copy.size = block->size;
        copy.committed = block->committed;
        copy.used = block->used;
        copy.freeBytes = block->freeBytes;
        copy.cells = block->cells;
        copy.freeCells = block->freeCells;
        copy.owned = block->owner != nullptr;
        if (copy.owned) copy.ownerName = block->owner->Name();
        else ++freeBlocks;
        blocks.push_back(copy);
    }

    // Rounds the snapshot up to whole pages; an empty table gives 0.
    uint64_t snapshotBytes = (blocks.size() * kSnapshotBytesPerBlock + kPageSize - 1) / kPageSize * kPageSize;
    bool listBlocks = space.UntouchedTop() > snapshotBytes + kSnapshotSpare;

    BlockTotals all, strings, objectTotals, holes, arrays;
    int64_t freeCellBytes = 0;
    for (const BlockCopy& block : blocks) {
        // Free blocks count in the block total and in freeBlocks but in no owner's group.
        if (!block.owned) continue;
        all.Add(block);
        // Tested before the names, because a block array carries the name of the allocator it
        // serves and would otherwise be summed with that allocator's cells. Arrays still count in
        // the overall totals.
        if (block.used == -1) {
            arrays.Add(block);
            continue;
        }
        freeCellBytes += block.freeBytes;
        // Blocks of other owners fall through and appear only in the overall totals. Blocks kept
        // for reuse are still owned by "Object" with used at 0, so they add address space and
        // committed bytes there but no used memory.
        if (block.ownerName == "String") strings.Add(block);
        else if (OwnerIsObject(block.ownerName)) objectTotals.Add(block);
        else if (block.ownerName == "Windows OS") holes.Add(block);
    }

    const int64_t blockSpace = static_cast<int64_t>(space.BlockSpaceSize());
    const int64_t handedOut = static_cast<int64_t>(space.HandedOut());
    const int64_t freeBlockBytes = static_cast<int64_t>(space.FreeBlockBytes());
    const uint64_t outsideStart = space.OutsidePieceStart();
    const int64_t outsideSize = static_cast<int64_t>(space.OutsidePieceSize());
    // An outside piece joins the total address space only when it lies below the block space. With
    // 176 MB outside below 1000 MB of block space the first line shows 1204224k.
    const bool outsideBelow =
        outsideSize > 0 && outsideStart < reinterpret_cast<uintptr_t>(space.BlockSpaceStart());

    ReportWriter out(text);
    out.Line("Total Address Space: \t" + K((outsideBelow ? outsideSize : 0) + blockSpace));
    out.Line("VMEM Block Space: \t" + K(blockSpace));
    // Handed-out space still includes blocks that were given back, so their bytes are taken off.
    out.Line("VMEM Space In Use: \t" + K(handedOut - freeBlockBytes));
    out.Line("");
    out.Line("Ostrel Address Space: \t" + K(blockSpace - holes.used));
    out.Line("OX Add Space In Use: \t" + K(handedOut - holes.used - freeBlockBytes));
    out.Line("OX Committed Memory:  \t" + K(all.committed - holes.committed));
    out.Line("OX Commit Mem In Use: \t" + K(all.used - freeCellBytes - holes.committed));
    out.Rule();
    out.Line("Block Allocation");
    out.Line("        Blocks    -  Allocated: " + N(static_cast<int64_t>(blocks.size())) + ",  Free: " + N(freeBlocks));
    out.Line("        AdSpace - Allocated: " + K(handedOut) + ",  Free: " + K(freeBlockBytes));
    out.Rule();
    out.Line("Allocation within " + N(all.blocks) + " Blocks");
    WriteGroupLines(out, all);
    out.Line("   String Allocation within " + N(strings.blocks) + " Blocks");
    WriteGroupLines(out, strings);
    out.Line("   Object Allocation within " + N(objectTotals.blocks) + " Blocks");
    WriteGroupLines(out, objectTotals);
    if (objectAllocator)
        out.Line("        Kept for Reuse: " + N(objectAllocator->KeptBlockCount()) + " Blocks, " +
                 K(objectAllocator->KeptBlockBytes()) + ",  Limit: " + K(objectAllocator->KeepLimit()));
    out.Line("   Windows OS Allocation within " + N(holes.blocks) + " Blocks");
    out.Line("        Address Space: " + K(holes.size));
    out.Line("        Memory  -  Allocated : " + K(holes.used) + ",  Used: " + K(holes.used - holes.freeBytes) +
             ",  Free: " + K(holes.freeBytes));
    if (outsideSize > 0) out.Line("        Allocated outside of Blocks: " + K(outsideSize));
    out.Line("   Allocator Overhead within " + N(arrays.blocks) + " Blocks");
    out.Line("        Address Space: " + K(arrays.size) + ",  Committed: " + K(arrays.committed));
    out.Line("        Block Arrays : " + N(arrays.blocks));
    out.Rule();

    if (!listBlocks) return;
    for (size_t index = 0; index < blocks.size(); ++index) {
        const BlockCopy& block = blocks[index];
        // Ownership is tested too, so a free block is not labelled an array because of its used
        // value.
        bool isArray = block.owned && block.used == -1;
        out.Line("");
        std::string owner = block.owned ? block.ownerName : "Free";
        if (isArray) owner += " (Block Array)";
        out.Line("Block " + N(static_cast<int64_t>(index)) + " : " + owner);
        // The second address is the block's last byte, not the one after it.
        out.Line("        Location: " + Hex(block.start) + " - " + Hex(block.start + block.size - 1));
        out.Line("        Address Space: " + K(block.size) + ", Committed " + K(block.committed));
        if (isArray) continue;
        out.Line("        Memory - Allocated: " + K(block.used) + ",  Free " + K(block.freeBytes));
        out.Line("        Objects - Allocated: " + N(block.cells) + ",  Free: " + N(block.freeCells));
    }
}

void ShowMemoryReport() {
    const AddressSpace& space = GlobalAddressSpace();
    int blockCount = space.Blocks().Count();
    // The argument grows with the block count because the listing adds six lines for a block with
    // cells and four for a free-standing block array.
    auto* text = new TextObject(1024 + 200 * blockCount);
    BuildMemoryReport(space, *text, &ObjectAllocator());
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    // A null function pointer means there are no windows, and the report goes to standard output
    // below.
    if (windows.ShowObjectWindow) {
        // The report belongs to no workfile page: the page is set aside
        // while its window opens. The untitled window owns the report.
        viewObject* page = GetCurrentPage();
        SetCurrentPage(nullptr);
        TBaseWindow* window = windows.ShowObjectWindow(text, nullptr, 1);
        // The page is put back before the result is tested, so it returns whether or not the
        // window opened.
        SetCurrentPage(page);
        // Without a window nobody has taken over the text, so it is deleted here.
        if (!window) delete text;
        return;
    }
    std::string shown;
    // Dropping the carriage returns leaves LF line ends. The characters are copied, which lets the
    // text object go before printing.
    for (const char* p = text->Text(); p && *p; ++p)
        if (*p != '\r') shown.push_back(*p);
    delete text;
    std::fputs(shown.c_str(), stdout);
    std::fflush(stdout);
}
