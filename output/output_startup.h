// Start-up of the output library: the output command handlers and the
// program echo into redirected output.
#pragma once

// Registers the output library's handlers and hooks; called by StartOstrel
// after the command library. Calling it again registers the same.
void StartOutput();
