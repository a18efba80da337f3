// The system library's registrations.
#pragma once

// The SYSTEM declaration and the readers of record types 37 and 108.
void StartSystem();
