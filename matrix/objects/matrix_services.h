// What the numeric objects need from the series, groups and the command
// language above them: the upper layers register these at start-up. Until
// then there are no series, copies are unnamed and type errors of
// operators read "Type mismatch". What they need of the page (its sample,
// protection and naming) goes through the page hook of the core
// (core/objects/current_page.h).
#pragma once

#include <cstddef>
#include <vector>

class nobject;
class nvMatrix;
class Matrix;
class Vector;

// The observations a conversion works over, as a value the conversion may
// narrow: the first and last included observation of the page and the
// number included; the mask (one byte per page observation up to the last
// included, 1 included) is empty for a plain range.
struct SampleSelection {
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
    // A series' values at the included observations as a new Vector
    // (missing observations left out with dropMissing); null on error.
    Vector* (*SeriesToVector)(nobject* series, const SampleSelection& sample, bool dropMissing, int option) = nullptr;
    // A new series over the current page, every value NA; a Vector whose
    // rows are the page's observations.
    Vector* (*NewSeries)() = nullptr;
    // Column i of the matrix into member series i of the group at the
    // included observations.
    void (*AssignGroupFromMatrix)(nobject* group, Matrix& matrix, const SampleSelection& sample) = nullptr;
    // A group's (or a series') members: the count, and member i's value at
    // an observation (its lag applied; NA outside the page).
    int (*MemberCount)(nobject* groupOrSeries) = nullptr;
    double (*MemberValue)(nobject* groupOrSeries, int member, int observation) = nullptr;
    // Removes from the sample every observation where a member is missing.
    void (*ExcludeMissing)(nobject* groupOrSeries, SampleSelection* sample) = nullptr;
    // Adds a history line to the series, or to every member of the group.
    void (*RecordHistory)(nobject* seriesOrGroup, const char* line, const SampleSelection& sample) = nullptr;
    // Recalculates what depends on the object.
    void (*RecalculateDependents)(nobject* object) = nullptr;
    // A series copy of a matrix-like object (the copy by type for 44).
    nvMatrix* (*CopySeries)(nvMatrix& source) = nullptr;
};
void RegisterMatrixObjectServices(const MatrixObjectServices& services);
const MatrixObjectServices& GetMatrixObjectServices();

// The calls of the services that several callers make. Without the data
// layer a series gives no vector (null, no error set), the sample is left
// whole, and no dependent is recalculated (false, for the caller to do its
// own).
inline Vector* SeriesAsVector(nobject* series, const SampleSelection& sample, bool dropMissing, int option) {
    auto convert = GetMatrixObjectServices().SeriesToVector;
    return convert ? convert(series, sample, dropMissing, option) : nullptr;
}
inline void ExcludeMissingObservations(nobject* groupOrSeries, SampleSelection* sample) {
    if (auto exclude = GetMatrixObjectServices().ExcludeMissing) exclude(groupOrSeries, sample);
}
inline bool RecalculateObjectDependents(nobject* object) {
    auto recalculate = GetMatrixObjectServices().RecalculateDependents;
    if (recalculate) recalculate(object);
    return recalculate != nullptr;
}

// The current page's sample (CurrentPageSample of the core) as a value, or
// an empty one without a page or a sample.
SampleSelection CurrentSampleSelection();
void ReportOperatorTypeError(char op, int leftType, int rightType);

// The copy of a matrix or vector object into a double block, for the
// specification text operations of the core (registered at start-up as
// their NumericObjectCopyAccess).
void CopyMatrixObjectToDoubles(nobject* source, double* block, int n, int exact);
