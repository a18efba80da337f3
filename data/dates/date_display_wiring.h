// Gives display formatting in the core the dates layer's picture writer and
// reader and the date options.
#pragma once

// Registers the core's date display hook whole (the dates layer is its one
// provider); called once at start-up, after the core runtime.
void RegisterDateDisplayServices();
