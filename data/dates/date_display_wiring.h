// Gives display formatting in the core the dates layer's picture writer and
// reader and the date options.
#pragma once

// Called once at start-up, after the core runtime.
void RegisterDateDisplayServices();
