// The VAR library's registrations.
#pragma once

// The VAR declaration and the reader of record type 36.
void StartVar();
