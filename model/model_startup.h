// The model library's registrations.
#pragma once

// The MODEL declaration and the reader of record type 35.
void StartModel();
