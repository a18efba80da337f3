// The hooks of the specification text operations and their defaults.
#include "core/text/specification_services.h"

#include <cstdlib>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/text/current_error.h"
#include "core/text/expression_engine_access.h"

namespace {

NumericObjectCopyAccess& NumericCopy() {
    static NumericObjectCopyAccess access;
    return access;
}

}  // namespace

void RegisterNumericObjectCopyAccess(const NumericObjectCopyAccess& access) { NumericCopy() = access; }
const NumericObjectCopyAccess& GetNumericObjectCopyAccess() { return NumericCopy(); }

double EvaluateAsNumber(const char* text) {
    if (!IsNumericText(text)) {
        SetErrorWithChars(kErrorSyntax, "", text);
        return NA;
    }
    // IsNumericText takes NA in any case and with blanks around it, which
    // ToNumber (the exact text "NA" only) would read as 0.
    vstring trimmed(vstring(text).Trimmed());
    trimmed.MakeUpperAll();
    return ToNumber(trimmed);
}

double EvaluateExpressionAsNumber(const char* text) {
    const ExpressionEngineAccess& engine = GetExpressionEngineAccess();
    if (engine.EvaluateNumber) return engine.EvaluateNumber(text);
    return EvaluateAsNumber(text);
}
