// Start-up of the core runtime: what must exist before any object or text
// (the allocators and their address space, the error channel's defaults),
// then the settings store.
#pragma once

// Called by StartOstrel before anything else; later calls do nothing.
void StartCore();
