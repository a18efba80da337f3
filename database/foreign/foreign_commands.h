// The commands of the foreign sources read without a library.
#pragma once

// Puts TSDSAVE, TSDSTORE, TSDLOAD, TSDFETCH, CFETCH, CLABEL, CCOPY and
// DRICONVERT into their slots of the command processor.
void RegisterForeignSourceCommands();
