// The hook through which matrix objects and groups reach the readers and
// writers of foreign files, which sit in a layer above the matrices.
#pragma once

class nvMatrix;

struct ForeignDataAccess {
    // The whole READ (write 0) or WRITE (write 1) of the target: options is
    // the option list as comma-separated words, arguments the file name
    // followed by the names or a count of series. Errors go through the
    // current error; nothing is thrown.
    void (*ImportExport)(nvMatrix& target, int write, const char* options, const char* arguments) = nullptr;
};
void RegisterForeignDataAccess(const ForeignDataAccess& access);
const ForeignDataAccess& GetForeignDataAccess();
