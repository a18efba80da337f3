// The VAR declaration command (VAR name.LS ..., VAR name.EC ...).
#pragma once

// Puts the declaration into the declaration command's VAR slot.
void RegisterVarDeclaration();
