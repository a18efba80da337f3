// What the matrix objects ask of series (matrix_services.h): a series'
// values over a sample as a Vector, a new page-length series, the copy of
// a series, and a series or a group as a list of members.
#include "data/series/series_matrix_services.h"

#include "core/text/current_error.h"
#include "data/lists/var_list.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_services.h"

namespace {

series* AsSeries(nobject* candidate) {
    return candidate && candidate->GetTypeCode() == 44 ? static_cast<series*>(candidate) : nullptr;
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

// A group (or another list of series) answers through its members.
var_list* AsList(nobject* candidate) {
    if (!candidate) return nullptr;
    const int type = candidate->GetTypeCode();
    return type == 38 || type == 39 ? static_cast<var_list*>(candidate) : nullptr;
}

int MemberCount(nobject* candidate) {
    if (AsSeries(candidate)) return 1;
    if (var_list* list = AsList(candidate)) return list->Count();
    return 0;
}

double MemberValue(nobject* candidate, int member, int observation) {
    if (series* from = AsSeries(candidate)) return from->Value(observation);
    if (var_list* list = AsList(candidate)) {
        if (member < 0 || member >= list->Count()) return NA;
        const double* value = list->ElementAt(member, observation);
        return value ? *value : NA;
    }
    return NA;
}

void ExcludeMissing(nobject* candidate, SampleSelection* sample) {
    const int members = MemberCount(candidate);
    if (members == 0) return;
    if (sample->mask.empty() && sample->last >= 0) sample->mask.assign(static_cast<size_t>(sample->last) + 1, 1);
    int included = 0;
    for (int obs = sample->first; obs <= sample->last; ++obs) {
        if (!sample->IsIncluded(obs)) continue;
        bool missing = false;
        for (int member = 0; member < members && !missing; ++member)
            missing = IsNA(MemberValue(candidate, member, obs));
        if (missing) sample->mask[static_cast<size_t>(obs)] = 0;
        else ++included;
    }
    sample->included = included;
}

void RecordHistory(nobject* target, const char* line, const SampleSelection&) {
    if (AsSeries(target)) target->AddHistoryLine(line);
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
    services.RecordHistory = RecordHistory;
    services.RecalculateDependents = RecalculateDependents;
    RegisterMatrixObjectServices(services);
}
