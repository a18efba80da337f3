// The hooks of the specification text operations and their defaults.
#include "core/text/specification_services.h"

#include <cstdlib>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/text/current_error.h"

namespace {

SpecificationServices& Services() {
    static SpecificationServices services;
    return services;
}

NumericObjectCopyAccess& NumericCopy() {
    static NumericObjectCopyAccess access;
    return access;
}

ExpressionTextAccess& ExpressionText() {
    static ExpressionTextAccess access;
    return access;
}

}  // namespace

void RegisterSpecificationServices(const SpecificationServices& services) { Services() = services; }
const SpecificationServices& GetSpecificationServices() { return Services(); }

void RegisterNumericObjectCopyAccess(const NumericObjectCopyAccess& access) { NumericCopy() = access; }
const NumericObjectCopyAccess& GetNumericObjectCopyAccess() { return NumericCopy(); }

void RegisterExpressionTextAccess(const ExpressionTextAccess& access) { ExpressionText() = access; }
const ExpressionTextAccess& GetExpressionTextAccess() { return ExpressionText(); }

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
    if (ExpressionText().EvaluateNumber) return ExpressionText().EvaluateNumber(text);
    return EvaluateAsNumber(text);
}
