// The road of one READ or WRITE of a foreign file: options, the file and
// its kind, the dialog when the command does not say enough, the target's
// columns, and the reader or writer of the kind.
#pragma once

class nvMatrix;
class PoolList;

// The whole transfer of a matrix object or group (ForeignDataAccess's
// ImportExport); every failure is the current error.
void ForeignImportExport(nvMatrix& target, int write, const char* options, const char* arguments);
// The same road for a pool's series (PoolForeignAccess's ImportExport).
void ForeignPoolImportExport(PoolList& list, int write, const char* options, const char* arguments);
