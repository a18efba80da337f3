// Start-up of the distributions library: the current random generator is
// seeded from the clock, and the layers below it that draw random numbers
// are given its draws.
#pragma once

// Called once from the program's start-up, after the core runtime.
void StartDistributions();
