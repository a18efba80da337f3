// Scratch blocks of the platform's with a small per-thread reuse list.
#include "core/memory/scratch_block.h"

#include "platform/virtual_memory.h"

namespace {

struct KeptBlock {
    void* block = nullptr;
    size_t bytes = 0;
};
// Plain data, so that no destructor runs at exit: the kept blocks are
// mappings of at most kKeptBytes each, which the system takes back with the
// process; the sorts that use them run on the thread that runs commands.
struct KeptBlocks {
    KeptBlock blocks[2];
};
thread_local KeptBlocks kept;

}  // namespace

ScratchBlock::ScratchBlock(size_t bytes) : bytes_(bytes) {
    if (bytes == 0) return;
    // The smallest kept block that is large enough.
    KeptBlock* best = nullptr;
    for (KeptBlock& b : kept.blocks)
        if (b.block && b.bytes >= bytes && (!best || b.bytes < best->bytes)) best = &b;
    if (best) {
        block_ = best->block;
        bytes_ = best->bytes;
        *best = KeptBlock();
        return;
    }
    block_ = platform::AllocateScratchBlock(bytes);
}

ScratchBlock::~ScratchBlock() {
    if (!block_) return;
    if (bytes_ > kKeptBytes) {
        platform::FreeScratchBlock(block_, bytes_);
        return;
    }
    // Into an empty place, else in place of the smaller kept block when
    // this one is larger.
    KeptBlock* place = &kept.blocks[0];
    for (KeptBlock& b : kept.blocks)
        if (!b.block || (place->block && b.bytes < place->bytes)) place = &b;
    if (place->block && place->bytes >= bytes_) {
        platform::FreeScratchBlock(block_, bytes_);
        return;
    }
    platform::FreeScratchBlock(place->block, place->bytes);
    *place = {block_, bytes_};
}
