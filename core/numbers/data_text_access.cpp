// Registration of the hook through which the core reads the data layer's
// texts.
#include "core/numbers/data_text_access.h"

namespace {

DataTextAccess& Access() {
    static DataTextAccess access;
    return access;
}

}  // namespace

void RegisterDataTextAccess(const DataTextAccess& access) { Access() = access; }
const DataTextAccess& GetDataTextAccess() { return Access(); }
