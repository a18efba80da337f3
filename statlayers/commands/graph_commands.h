// The graph commands (LINE, BAR, XY, SCAT, PIE, BOXPLOT, SEASPLOT, QUICKGRAPH, MERGE and the others) through the MakeGraph handler slot.
#pragma once

// Registers the MakeGraph command handler.
void RegisterGraphCommands();
