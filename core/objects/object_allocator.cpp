// The block operations of bufferObjects over the object allocator.
#include "core/objects/object_allocator.h"

#include <cassert>

#include "core/memory/allocators.h"
#include "core/objects/buffer_object.h"
#include "core/objects/object_header.h"

size_t OstrelObjectAllocator::HeaderBytes(const bufferObject* object) {
    return object->IsNamedObject() ? kObjectHeaderSize : 0;
}

void* OstrelObjectAllocator::AllocateBuffer(size_t n, bufferObject* object) {
    ObjectMemoryFree(object->block_);
    object->block_ = nullptr;
    object->classData_ = nullptr;
    if (n == 0) return nullptr;

    size_t headerBytes = HeaderBytes(object);
    assert(n >= headerBytes && "a named object's block holds at least its header");
    void* block = ObjectMemoryAllocate(n);
    if (!block) return nullptr;
    object->block_ = block;
    object->classData_ = static_cast<char*>(block) + headerBytes;
    return block;
}

void* OstrelObjectAllocator::ResizeBuffer(size_t n, bufferObject* object) {
    if (!object->block_ || n == 0) return AllocateBuffer(n, object);

    size_t headerBytes = HeaderBytes(object);
    assert(n >= headerBytes && "a named object's block holds at least its header");
    void* block = ObjectMemoryReallocate(object->block_, n);
    // The old block is still valid then: dropping it would lose a named
    // object's name while its page lists it, and everything its header owns.
    if (!block) return nullptr;
    object->block_ = block;
    object->classData_ = static_cast<char*>(block) + headerBytes;
    return block;
}
