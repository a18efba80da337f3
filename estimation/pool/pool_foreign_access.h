// The hook through which a pool's READ and WRITE reach the foreign-file
// readers and writers, which sit in a layer above the pools.
#pragma once

class PoolList;

// The hook of a pool's READ and WRITE: the foreign-file road over the pool
// list, options the comma-separated option words, arguments the file name
// followed by the names text. Errors go through the current error.
struct PoolForeignAccess {
    void (*ImportExport)(PoolList& list, int write, const char* options, const char* arguments) = nullptr;
};
void RegisterPoolForeignAccess(const PoolForeignAccess& access);
const PoolForeignAccess& GetPoolForeignAccess();
