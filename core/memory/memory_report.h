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

// Shows the report of the process's address space in a new untitled text
// window that belongs to no workfile page.
void ShowMemoryReport();

// How the report's text window is shown; the window framework registers
// its own. The default prints the text to standard output. The display does
// not take ownership of the text object.
struct MemoryReportDisplay {
    void (*ShowTextWindow)(TextObject* text) = nullptr;
};
void RegisterMemoryReportDisplay(const MemoryReportDisplay& display);
