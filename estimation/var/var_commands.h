// The VAR declaration command (VAR name.LS ..., VAR name.EC ...) and
// VAREST.
#pragma once

// Puts the declaration into the declaration command's VAR slot.
void RegisterVarDeclaration();
// Puts VAREST into the command processor's EstimateVar slot.
void RegisterVarEstimationCommand();
