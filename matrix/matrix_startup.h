// Start-up of the matrix library: its constants and the services of the
// numeric objects that the core calls through its hooks.
#pragma once

// Called by StartOstrel after the core; calling it again sets the same.
void StartMatrix();
