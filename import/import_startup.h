// Start-up of the foreign-file library.
#pragma once

// Registers ForeignDataAccess (matrix/objects/foreign_data_access.h), the
// road by which READ, WRITE and the read and write procedures of matrix
// objects reach the readers and writers. Called by StartOstrel after
// StartDatabase.
void StartImport();
