// The registered panel handler road of equations on panel pages.
#include "estimation/equation/core/panel_handler_access.h"

namespace {

PanelHandlerAccess& Access() {
    static PanelHandlerAccess access;
    return access;
}

}  // namespace

void RegisterPanelHandlerAccess(const PanelHandlerAccess& access) { Access() = access; }

const PanelHandlerAccess& GetPanelHandlerAccess() { return Access(); }
