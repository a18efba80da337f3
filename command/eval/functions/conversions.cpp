// @CONVERT of series and groups through the matrix objects' own
// conversions from the page's data.
#include "command/eval/functions/conversions.h"

#include <memory>

#include "command/eval/functions/argument_checks.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_services.h"

nvMatrix* ConvertSeriesOrGroup(nobject* source, int offset, nobject* over) {
    if (ErrorPending()) return nullptr;
    // A series is read through what holds its values, brought up to date:
    // a link's computed series, a formula series recomputed when a source
    // changed since.
    if (source && (source->GetTypeCode() == kTypeSeries || source->GetTypeCode() == kTypeLink) && source->IsSeries())
        if (series* values = static_cast<series*>(source)->GetSeries()) source = values;
    const int type = source ? source->GetTypeCode() : -1;
    if (type != 44 && type != 38) {
        SetErrorWithChars(kErrorNotValidForConvert, TypeNameOfCode(type), "");
        return nullptr;
    }
    const SampleSelection selection = SampleSelectionOf(over);
    if (type == 38) {
        std::unique_ptr<Matrix> made(new Matrix());
        made->AssignFrom(static_cast<nvMatrix*>(source), true, &selection, 0, false, false);
        return ErrorPending() ? nullptr : made.release();
    }
    // A series read n observations on is the series shifted by n.
    std::unique_ptr<series> shifted;
    nobject* values = source;
    if (offset != 0) {
        shifted.reset(new series(*static_cast<series*>(source), offset));
        if (ErrorPending()) return nullptr;
        values = shifted.get();
    }
    const MatrixObjectServices& services = GetMatrixObjectServices();
    if (!services.SeriesToVector) {
        SetError(kErrorInternal);
        return nullptr;
    }
    Vector* made = services.SeriesToVector(values, selection, false, 0);
    if (ErrorPending()) {
        delete made;
        return nullptr;
    }
    return made;
}
