// The SYSTEM declaration command.
#pragma once

// Puts the declaration into the command layer's hook.
void RegisterSystemDeclaration();
