// Registration of the hook through which the core reaches the expression
// engine.
#include "core/text/expression_engine_access.h"

namespace {

ExpressionEngineAccess& Engine() {
    static ExpressionEngineAccess access;
    return access;
}

}  // namespace

void RegisterExpressionEngineAccess(const ExpressionEngineAccess& access) { Engine() = access; }
const ExpressionEngineAccess& GetExpressionEngineAccess() { return Engine(); }
