// The hooks of the numeric objects and their defaults.
#include "matrix/objects/matrix_services.h"

#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"

namespace {

MatrixObjectServices& Services() {
    static MatrixObjectServices services;
    return services;
}

}  // namespace

void RegisterMatrixObjectServices(const MatrixObjectServices& services) { Services() = services; }
const MatrixObjectServices& GetMatrixObjectServices() { return Services(); }

ObservationSample CurrentPageSample() {
    ObservationSample sample;
    if (Services().CurrentSample) Services().CurrentSample(&sample);
    return sample;
}

void ReportOperatorTypeError(char op, int leftType, int rightType) {
    if (Services().ReportOperatorTypeError) {
        Services().ReportOperatorTypeError(op, leftType, rightType);
        return;
    }
    SetError(kErrorTypeMismatch);
}

void CopyMatrixObjectToDoubles(nobject* source, double* block, int n, int exact) {
    auto* matrix = dynamic_cast<nvMatrix*>(source);
    if (!matrix) {
        SetError(kErrorTypeMismatch);
        return;
    }
    matrix->CopyToDoubleBlock(block, n, exact);
}
