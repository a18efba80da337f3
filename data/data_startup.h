// Start-up of the data library: the date services that display formatting
// in the core calls.
#pragma once

// Called by StartOstrel after the libraries below data; calling it again
// registers the same.
void StartData();
