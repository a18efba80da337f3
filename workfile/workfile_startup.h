// Start-up of the workfile library: the page becomes the provider of the
// page hooks of the layers below it.
#pragma once

// Called by StartOstrel after StartData; calling it again registers the same.
void StartWorkfile();
