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

}  // namespace

void RegisterSpecificationServices(const SpecificationServices& services) { Services() = services; }
const SpecificationServices& GetSpecificationServices() { return Services(); }

void RegisterNumericObjectCopyAccess(const NumericObjectCopyAccess& access) { NumericCopy() = access; }
const NumericObjectCopyAccess& GetNumericObjectCopyAccess() { return NumericCopy(); }

double EvaluateAsNumber(const char* text) {
    if (!IsNumericText(text)) {
        SetErrorWithChars(kErrorSyntax, "", text);
        return NA;
    }
    return ToNumber(vstring(text));
}
