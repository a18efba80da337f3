// The state-space library's registrations.
#pragma once

// The SSPACE declaration and the readers of record types 42 and 49.
void StartStateSpace();
