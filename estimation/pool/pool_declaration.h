// The POOL declaration command.
#pragma once

// Puts the declaration into the command layer's hook.
void RegisterPoolDeclaration();
