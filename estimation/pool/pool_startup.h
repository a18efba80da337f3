// The pool library's registrations.
#pragma once

// The POOL declaration and the readers of record types 38 and 64.
void StartPool();
