// The reading and writing of a matrix object's columns in foreign files,
// and the start-up registration of the numeric objects' hook of the core.
#pragma once

class nvMatrix;

// The foreign-file transfer of the object through ForeignDataAccess
// (foreign_data_access.h); without a registered reader error 1324 ("Not
// available for this type of object").
void MatrixImportExport(nvMatrix& matrix, int direction, const char* options, const char* arguments);

// Registers the numeric objects' own hook of the core whole (the copy of
// matrix objects into double blocks); called at start-up.
void InstallMatrixObjectServices();
