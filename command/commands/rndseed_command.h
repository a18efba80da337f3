// RNDSEED: chooses the current random generator and restarts its sequence.
#pragma once

// Puts the implementation into the command processor's slot.
void RegisterRndSeedCommand();
