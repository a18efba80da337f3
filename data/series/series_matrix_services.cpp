// What the matrix objects ask of series (matrix_services.h): a series'
// values over a sample as a Vector, a new page-length series, the copy of
// a series, and a series as a one-member list. The group parts of the same
// hook belong here too once groups exist.
#include "data/series/series_matrix_services.h"

#include "core/text/current_error.h"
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

int MemberCount(nobject* candidate) { return AsSeries(candidate) ? 1 : 0; }

double MemberValue(nobject* candidate, int, int observation) {
    series* from = AsSeries(candidate);
    return from ? from->Value(observation) : NA;
}

void ExcludeMissing(nobject* candidate, SampleSelection* sample) {
    series* from = AsSeries(candidate);
    if (!from) return;
    if (sample->mask.empty()) sample->mask.assign(static_cast<size_t>(from->Count()), 1);
    int included = 0;
    for (int obs = sample->first; obs <= sample->last; ++obs) {
        if (!sample->IsIncluded(obs)) continue;
        if (IsNA(from->Value(obs))) sample->mask[static_cast<size_t>(obs)] = 0;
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
