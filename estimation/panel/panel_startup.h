// The panel estimation library's registrations.
#pragma once

// Registers the panel handler of equations on panel pages
// (PanelHandlerAccess).
void StartPanel();
