// Start-up of the categorical statistics and key matching library.
#pragma once

// Registers the library's side of the command layer's hooks (the copy of
// series between pages).
void StartStats();
