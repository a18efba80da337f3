// Start-up of the foreign-file library.
#pragma once

// Registers ForeignDataAccess (matrix/objects/foreign_data_access.h), the
// road by which READ, WRITE and the read and write procedures of matrix
// objects reach the readers and writers, and ForeignFormatAccess
// (core/files/foreign_format_access.h), through which the open and save
// commands know the dataset library's formats. Called by StartOstrel after
// StartDatabase.
void StartImport();
