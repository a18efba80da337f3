// The hook through which the vendor data services reach the kit's dialogs.
#include "database/foreign/vendor_dialog_access.h"

namespace {

VendorDialogAccess& Access() {
    static VendorDialogAccess access;
    return access;
}

}  // namespace

void RegisterVendorDialogAccess(const VendorDialogAccess& access) { Access() = access; }
const VendorDialogAccess& GetVendorDialogAccess() { return Access(); }
