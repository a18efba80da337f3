// The commands of the foreign sources read without a library.
#pragma once

// Puts TSDSAVE, TSDSTORE, TSDLOAD, TSDFETCH, CFETCH, CLABEL, CCOPY and
// DRICONVERT, HFETCH, HLABEL, HCONVERT and CBOC into their slots of the
// command processor.
void RegisterForeignSourceCommands();
