// Blocks from the C heap kept on a singly linked chain.
#include "core/memory/chain_allocator.h"

#include <cstdlib>

void* ChainAllocator::Allocate(size_t n) {
    // The body follows the link, aligned as malloc aligns.
    constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(Link) ? alignof(std::max_align_t) : sizeof(Link);
    if (n > static_cast<size_t>(-1) - kHeader) return nullptr;
    auto* block = static_cast<char*>(std::malloc(kHeader + n));
    if (!block) return nullptr;
    auto* link = reinterpret_cast<Link*>(block);
    link->next = head_;
    head_ = link;
    return block + kHeader;
}

void ChainAllocator::FreeAll() {
    while (head_) {
        Link* next = head_->next;
        std::free(head_);
        head_ = next;
    }
}
