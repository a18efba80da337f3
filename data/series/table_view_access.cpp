// The registration of the table views that the output layer builds.
#include "data/series/table_view_access.h"

namespace {

TableViewAccess& TableViews() {
    static TableViewAccess access;
    return access;
}

}  // namespace

void RegisterTableViewAccess(const TableViewAccess& access) { TableViews() = access; }
const TableViewAccess& GetTableViewAccess() { return TableViews(); }
