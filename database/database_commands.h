// The handlers of the database commands (DB, DBOPEN, DBCREATE, DBREBUILD,
// DBSELECT, DBPASSWORD, DBDELETE, DBCOPY, DBRENAME, DBPACK).
#pragma once

// Puts the handlers into their slots of the command processor, and registers
// the command layer's DatabaseCommandAccess (OPEN and CLOSE of databases,
// WFOPEN of a foreign database and COPY from one).
void RegisterDatabaseCommands();

// The database forms of COPY (into a database, between databases), DELETE
// and RENAME, put into the access record that RegisterDatabaseCommands
// registers.
struct DatabaseCommandAccess;
void FillDatabaseObjectCommands(DatabaseCommandAccess& access);
