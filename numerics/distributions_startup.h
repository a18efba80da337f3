// Start-up of the distributions library: the current random generator is
// seeded from the clock, and the core, below this library, is given the
// random integers its shuffles draw.
#pragma once

// Called once from the program's start-up, after the core runtime.
void StartDistributions();
