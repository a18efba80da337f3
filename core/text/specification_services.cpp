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

}  // namespace

void RegisterSpecificationServices(const SpecificationServices& services) { Services() = services; }
const SpecificationServices& GetSpecificationServices() { return Services(); }

int CheckWorkfileAvailable(int needDataPages) {
    if (Services().CheckWorkfileAvailable) return Services().CheckWorkfileAvailable(needDataPages);
    SetError(kErrorNoWorkfile);
    return 1;
}

nobject* FindPageObject(const char* name, int typeCode) {
    return Services().FindObject ? Services().FindObject(name, typeCode) : nullptr;
}

double EvaluateAsNumber(const char* text) {
    if (Services().EvaluateAsNumber) return Services().EvaluateAsNumber(text);
    if (!IsNumericText(text)) {
        SetErrorWithChars(kErrorSyntax, "", text);
        return NA;
    }
    return ToNumber(vstring(text));
}
