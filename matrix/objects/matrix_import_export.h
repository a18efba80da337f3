// The reading and writing of a matrix object's columns in foreign files,
// and the start-up registration of the numeric objects' hook of the core.
#pragma once

class nvMatrix;

// Error 1324 ("Not available for this type of object"): no foreign file
// format can be read or written yet.
void MatrixImportExport(nvMatrix& matrix, int direction, const char* options, const char* arguments);

// Registers the numeric objects' own hook of the core whole (the copy of
// matrix objects into double blocks); called at start-up.
void InstallMatrixObjectServices();
