// How bufferObjects get and resize their data blocks: the object
// allocator's block operations, declared with the allocator and defined in
// object_allocator.cpp beside the object classes.
#pragma once

#include "core/memory/object_allocator.h"
