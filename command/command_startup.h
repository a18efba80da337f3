// Start-up of the command library: the program state that the error
// channel asks for.
#pragma once

// Registers the command library's hooks; called by StartOstrel after the
// libraries below it. Calling it again registers the same hooks.
void StartCommand();
