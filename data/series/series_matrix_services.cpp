// What the matrix objects ask of series and groups (matrix_services.h): a
// series' values over a sample as a Vector, a new page-length series, the
// copy of a series, a series as a one-member list, a group's members, and
// the columns of a matrix into a group's series.
#include "data/series/series_matrix_services.h"

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/lists/var_list.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_services.h"

namespace {

series* AsSeries(nobject* candidate) {
    return candidate && candidate->GetTypeCode() == kTypeSeries ? static_cast<series*>(candidate) : nullptr;
}

Vector* SeriesToVector(nobject* source, const SampleSelection& sample, bool dropMissing, int) {
    series* from = AsSeries(source);
    if (!from || ErrorPending()) return nullptr;
    std::vector<double> values;
    for (int obs = sample.first; obs <= sample.last && obs < from->Count(); ++obs) {
        if (obs < 0 || !sample.IsIncluded(obs)) continue;
        double x = from->Value(obs);
        if (dropMissing && IsNA(x)) continue;
        values.push_back(x);
    }
    return MakeColumnVector(values);
}

Vector* NewSeries() { return new series(kSeriesStored); }

nvMatrix* CopySeries(nvMatrix& source) { return new series(series::FromMatrix{}, source); }

// A group, or another list of series, answers through its members.
var_list* AsGroup(nobject* candidate) {
    if (!candidate) return nullptr;
    const int type = candidate->GetTypeCode();
    return type == kTypeGroup || type == kTypeMatVecList ? static_cast<var_list*>(candidate) : nullptr;
}

int MemberCount(nobject* candidate) {
    if (var_list* group = AsGroup(candidate)) return group->Count();
    return AsSeries(candidate) ? 1 : 0;
}

// Member i's value at the observation, its lag applied; NA outside the
// page and for members that are not numeric series.
double MemberValue(nobject* candidate, int member, int observation) {
    if (var_list* group = AsGroup(candidate)) {
        if (member < 0 || member >= group->Count()) return NA;
        series* from = group->GetMemberSeries(member);
        if (!from) return NA;
        const int at = observation + group->Entry(member).shift;
        return at >= 0 && at < from->Count() ? from->Value(at) : NA;
    }
    series* from = AsSeries(candidate);
    return from ? from->Value(observation) : NA;
}

void ExcludeMissing(nobject* candidate, SampleSelection* sample) {
    const int members = MemberCount(candidate);
    if (members == 0) return;
    int included = 0;
    for (int obs = sample->first; obs <= sample->last; ++obs) {
        if (!sample->IsIncluded(obs)) continue;
        bool missing = false;
        for (int m = 0; m < members && !missing; ++m) missing = IsNA(MemberValue(candidate, m, obs));
        if (missing) {
            if (sample->mask.empty()) sample->mask.assign(static_cast<size_t>(sample->last + 1), 1);
            sample->mask[static_cast<size_t>(obs)] = 0;
        } else {
            ++included;
        }
    }
    sample->included = included;
}

// Column j of the matrix into member series j at the included
// observations, in order; error 134 when the counts of columns and
// members differ.
void AssignGroupFromMatrix(nobject* target, Matrix& matrix, const SampleSelection& sample) {
    var_list* group = AsGroup(target);
    if (!group || ErrorPending()) return;
    const int rows = matrix.GetRowCount();
    const int columns = matrix.GetColumnCount();
    if (columns != group->Count()) {
        SetError(kErrorMatrixSize);
        return;
    }
    for (int j = 0; j < columns; ++j) {
        series* to = group->GetMemberSeries(j);
        if (!to) continue;
        const double* column = matrix.Data() + static_cast<int64_t>(j) * rows;
        int next = 0;
        for (int t = sample.first; t <= sample.last && next < rows; ++t)
            if (sample.IsIncluded(t) && t < to->Count()) to->SetValue(t, column[next++]);
        to->MarkModified();
    }
}

void RecordHistory(nobject* target, const char* line, const SampleSelection&) {
    if (AsSeries(target)) target->AddHistoryLine(line);
    if (var_list* group = AsGroup(target))
        for (int m = 0; m < group->Count(); ++m)
            if (series* member = group->GetMemberSeries(m)) member->AddHistoryLine(line);
}

void RecalculateDependents(nobject* target) {
    if (target) target->RecalculateDependents(-1, true);
}

}  // namespace

void RegisterSeriesMatrixServices() {
    MatrixObjectServices services;
    services.SeriesToVector = SeriesToVector;
    services.NewSeries = NewSeries;
    services.CopySeries = CopySeries;
    services.MemberCount = MemberCount;
    services.MemberValue = MemberValue;
    services.ExcludeMissing = ExcludeMissing;
    services.AssignGroupFromMatrix = AssignGroupFromMatrix;
    services.RecordHistory = RecordHistory;
    services.RecalculateDependents = RecalculateDependents;
    RegisterMatrixObjectServices(services);
}
