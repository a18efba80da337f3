// The handlers of the database commands (DB, DBOPEN, DBCREATE, DBREBUILD,
// DBSELECT, DBPASSWORD, DBDELETE, DBCOPY, DBRENAME, DBPACK).
#pragma once

// Puts the handlers into their slots of the command processor.
void RegisterDatabaseCommands();
