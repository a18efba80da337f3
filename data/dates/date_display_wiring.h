// Gives display formatting in the core the dates layer's picture writer and
// reader and the date options.
#pragma once

struct DataTextAccess;

// Puts the dates layer's picture writer and reader and the date options
// into the core's data text hook, which StartData registers whole.
void SetDateDisplayServices(DataTextAccess& access);
