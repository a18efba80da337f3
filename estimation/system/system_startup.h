// The system library's registrations.
#pragma once

// The SYSTEM declaration, the readers of record types 37 and 108 and the
// maker of the system a VAR writes itself out as.
void StartSystem();
