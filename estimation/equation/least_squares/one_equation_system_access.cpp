// The registered road of single-equation GMM through a one-equation system.
#include "estimation/equation/least_squares/one_equation_system_access.h"

namespace {

OneEquationSystemAccess& Access() {
    static OneEquationSystemAccess access;
    return access;
}

}  // namespace

void RegisterOneEquationSystemAccess(const OneEquationSystemAccess& access) { Access() = access; }

const OneEquationSystemAccess& GetOneEquationSystemAccess() { return Access(); }
