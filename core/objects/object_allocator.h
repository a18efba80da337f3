// How bufferObjects get and resize their data blocks: the object
// allocator's block operations, declared with the allocator and defined in
// object_allocator.cpp beside the object classes.
#pragma once

#include "core/memory/object_allocator.h"

// Fills count doubles from values, which lie in the object's block, with
// the value. The whole pages of a long run are shared pages of the value
// that cost no memory until they are written (platform::MapRepeatedValue):
// for blocks that may stay as they were made, such as a page's residuals
// and constant. A short run, or a build on the system's malloc, is filled
// as usual.
void FillSharedUntilWritten(bufferObject* owner, double* values, size_t count, double value);
// Before a block is given back or moved: its shared pages become private
// pages again, holding what they held when keepValues is set.
void ReleaseSharedPages(void* block, bool keepValues);
