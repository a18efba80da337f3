// The memory report of the command FREMEM: what the allocators hold in the
// address space, by owner, and one entry per block when room allows.
#pragma once

class AddressSpace;
class OstrelObjectAllocator;
class TextObject;

// Writes the report lines (CR LF line ends) into the text object. With the
// object allocator its freed blocks kept for reuse and their limit are
// shown under the object allocation.
void BuildMemoryReport(const AddressSpace& space, TextObject& text, const OstrelObjectAllocator* objects = nullptr);

// Shows the report of the process's address space in an untitled text
// object's window that belongs to no page (the terminal prints it as it
// prints every text window); without windows, as text on standard output
// (LF line ends).
void ShowMemoryReport();
