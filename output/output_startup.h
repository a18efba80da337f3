// Start-up of the output library: the table statement procedures in the
// command language's function table, the output command handlers and the
// command layer's CommandOutputAccess (the program echo into redirected
// output, freezing and printing, and stored tables).
#pragma once

// Called by StartOstrel after StartCommand; calling it again registers the
// same.
void StartOutput();
