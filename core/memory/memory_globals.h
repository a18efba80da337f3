// The process's one memory arrangement: the address space reserved at start
// and the "String" and object allocators on it, made on first use (or by
// StartCore, whichever comes first) and kept for the life of the
// process.
#pragma once

#include <cstdint>

class AddressSpace;
class MultiBlockListAllocator;
class OstrelObjectAllocator;

AddressSpace& GlobalAddressSpace();
MultiBlockListAllocator& StringAllocator();
OstrelObjectAllocator& ObjectAllocator();
// Makes the arrangement now if it does not exist yet (a build that serves
// memory from malloc makes it only when something asks for it).
void StartMemoryAllocators();

// The size of the one free region that stands for the process's address
// space when the regions to reserve are chosen: the environment variable
// OSTREL_ADDRESS_SPACE_MB when set to a positive number, else the machine's
// physical memory, at least 4 GiB; under an address-space limit what the
// limit leaves less the libraries' room (see the definition).
uint64_t AddressSpaceToChooseFrom();
