// The object declaration command: NEW and the type keywords.
#pragma once

// Puts its implementation into the command processor's slot.
void RegisterDeclarationCommands();
