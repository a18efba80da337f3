// COPY of workfile objects within a page and between pages.
#pragma once

// Puts its implementation into the command processor's slot.
void RegisterCopyCommands();
