// The page combination commands: PAGEAPPEND, PAGECONTRACT, PAGECOPY and
// WFEXTRACT, PAGESTACK and PAGEUNSTACK.
#pragma once

void RegisterPageCombinationCommands();
