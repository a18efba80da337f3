// What the numeric objects need from the series, groups, samples, pages and
// the command language above them: the upper layers register these at
// start-up. Until then there is no page (no sample, no series), copies
// are unnamed, nothing is protected and type errors of operators read
// "Type mismatch".
#pragma once

#include <cstddef>
#include <vector>

class nobject;
class nvMatrix;
class Matrix;
class Vector;

// The observations a conversion works over: the first and last included
// observation of the page and the number included; the mask (one byte per
// page observation, 1 included) is empty for a plain range.
struct ObservationSample {
    int first = 0;
    int last = -1;
    int included = 0;
    std::vector<unsigned char> mask;

    bool IsIncluded(int observation) const {
        if (observation < first || observation > last) return false;
        return mask.empty() || mask[static_cast<size_t>(observation)] != 0;
    }
};

struct MatrixObjectServices {
    // The current page's sample; false without a page.
    bool (*CurrentSample)(ObservationSample* sample) = nullptr;
    // A series' values at the included observations as a new Vector
    // (missing observations left out with dropMissing); null on error.
    Vector* (*SeriesToVector)(nobject* series, const ObservationSample& sample, bool dropMissing, int option) = nullptr;
    // A new series over the current page, every value NA; a Vector whose
    // rows are the page's observations.
    Vector* (*NewSeries)() = nullptr;
    // Column i of the matrix into member series i of the group at the
    // included observations.
    void (*AssignGroupFromMatrix)(nobject* group, Matrix& matrix, const ObservationSample& sample) = nullptr;
    // A group's (or a series') members: the count, and member i's value at
    // an observation (its lag applied; NA outside the page).
    int (*MemberCount)(nobject* groupOrSeries) = nullptr;
    double (*MemberValue)(nobject* groupOrSeries, int member, int observation) = nullptr;
    // Removes from the sample every observation where a member is missing.
    void (*ExcludeMissing)(nobject* groupOrSeries, ObservationSample* sample) = nullptr;
    // Adds a history line to the series, or to every member of the group.
    void (*RecordHistory)(nobject* seriesOrGroup, const char* line, const ObservationSample& sample) = nullptr;
    // The type error of an operator with the two type codes.
    void (*ReportOperatorTypeError)(char op, int leftType, int rightType) = nullptr;
    // Whether the page protects the object from resizing and renaming.
    bool (*IsProtected)(nobject* object) = nullptr;
    // Recalculates what depends on the object.
    void (*RecalculateDependents)(nobject* object) = nullptr;
    // Names a new object in the current page; false with the error pending.
    bool (*RenameInWorkfile)(nobject* object, const char* name, int renameFlag, int askFlag) = nullptr;
    // Hands a copy to the page under the name (null: unnamed); returns it.
    nobject* (*StoreResultAs)(nobject* copy, const char* name) = nullptr;
    // A series copy of a matrix-like object (the copy by type for 44).
    nvMatrix* (*CopySeries)(nvMatrix& source) = nullptr;
};
void RegisterMatrixObjectServices(const MatrixObjectServices& services);
const MatrixObjectServices& GetMatrixObjectServices();

// The current page's sample, or an empty one.
ObservationSample CurrentPageSample();
void ReportOperatorTypeError(char op, int leftType, int rightType);

// The copy of a matrix or vector object into a double block, for the
// specification text operations of the core (registered at start-up into
// their services).
void CopyMatrixObjectToDoubles(nobject* source, double* block, int n, int exact);
