// Start-up of the database library.
#pragma once

// Starts the database library with its status and warning callbacks, loads
// the registry from oxDB.ini, registers the database commands and gives the
// page its DatabaseLinkAccess (data/series). Called by StartOstrel after
// StartEquation; calling it again loads the registry again.
void StartDatabase();
