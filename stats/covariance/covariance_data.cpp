// Building the data set of a covariance computation from a group of series
// (over the record's sample, members at their lags) or from the columns of
// a matrix object, and running the engine on it.
#include <memory>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_window.h"
#include "stats/covariance/covariance_engine.h"
#include "stats/covariance/covariance_spec.h"
#include "stats/observation_span.h"
#include "stats/view_tables.h"

namespace {

// The members of a list text as a group; error 713 with the detail when it
// names nothing.
std::unique_ptr<series_list> ListOf(const std::string& text, const char* detail) {
    auto list = std::make_unique<series_list>(30);
    // The text is upper-cased in a copy, so the name in the specification keeps its case.
    vstring upper(text.c_str());
    upper.ToUpper();
    list->AddItems(upper.c_str(), false, true, kItemExpressions, false, nullptr);
    if (ErrorPending()) return nullptr;
    // An empty list must stop here, because the weight code later takes the first loaded column
    // without testing that there is one.
    if (list->Count() < 1) {
        SetErrorWithChars(kErrorIllegalSpecification, "", detail);
        return nullptr;
    }
    if (!list->RequireNumericSeries(true, false)) return nullptr;
    return list;
}

// Every member of the group at its lag over the sample, by page observation.
bool LoadMembers(series_list& group, const sample& range, std::vector<std::vector<double>>& columns) {
    for (int g = 0; g < group.Count(); ++g) {
        // A null member fails the whole load. The internal error is set only when no error is
        // pending, so an earlier and more exact message survives.
        series* member = group.GetMemberSeries(g);
        if (!member) {
            if (!ErrorPending()) SetError(kErrorInternal);
            return false;
        }
        ObservationSpan span;
        span.Load(*member, group.GetMemberLag(g), range);
        // Columns are appended in member order and keep their full length, so the row numbers of
        // the sample list index analysis, weight and conditioning columns alike.
        columns.push_back(std::move(span.values));
    }
    return true;
}

// The engine run shared by groups and matrices once the data set holds its
// columns and sample list.
CovarDataSet* Run(CovarResults& results, std::unique_ptr<CovarDataSet> data, CovarBaseSpecTran& spec,
                  const std::vector<int>& sampleList) {
    // Prepare has to come first, since Compute works on the row list it builds. The data set is
    // freed on each failing return; on success release passes it to the caller, who must delete
    // it.
    if (!data->Prepare(sampleList)) return nullptr;
    const uint32_t mask = spec.GetStatisticCode();
    if (ErrorPending()) return nullptr;
    if (!data->Compute(mask, spec.balanced == 0, results, true)) return nullptr;
    return data.release();
}

}  // namespace

CovarDataSet* ComputeCovarianceOfGroup(CovarResults& results, series_list& group, CovarBaseSpecTran& spec,
                                       std::vector<std::string>* sampleLines) {
    if (ErrorPending()) return nullptr;
    if (sampleLines) sampleLines->clear();
    // The computation works on its own copy of the current sample, so a sample text in the
    // specification changes only that copy. The text is applied only when it differs from the
    // copy's own text.
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return nullptr;
    if (!spec.sampleText.empty() && vstring(spec.sampleText.c_str()).Differs(SampleTextOf(*range)))
        range->SetFromText(spec.sampleText.c_str(), 0, false);
    if (ErrorPending()) return nullptr;
    auto data = std::make_unique<CovarDataSet>();
    data->observationCount = range->count;
    data->weightType = spec.weighting;
    if (!group.RequireNumericSeries(true, false)) return nullptr;
    if (!LoadMembers(group, *range, data->analysis)) return nullptr;
    // Names are added in the same member order as the columns, so a name and its column share an
    // index.
    for (int g = 0; g < group.Count(); ++g) data->analysisNames.push_back(group.GetMemberName(g).c_str());
    if (!spec.weightName.empty()) {
        std::unique_ptr<series_list> weight = ListOf(spec.weightName, "for weighting.");
        if (!weight) return nullptr;
        std::vector<std::vector<double>> columns;
        if (!LoadMembers(*weight, *range, columns)) return nullptr;
        // Only the first series of the weight text is used; ListOf has already refused a text that
        // names none.
        data->weights = std::move(columns[0]);
    }
    if (spec.HasConditioning()) {
        std::unique_ptr<series_list> conditioning = ListOf(spec.conditioningText, "for conditioning.");
        if (!conditioning || !LoadMembers(*conditioning, *range, data->conditioning)) return nullptr;
    }
    std::vector<int> sampleList;
    // The bounds are clamped to the columns: first -1, last 120 and count 100 walk observations 0
    // to 99.
    for (int t = range->first < 0 ? 0 : range->first; t <= range->last && t < range->count; ++t)
        if (range->IsIncluded(t)) sampleList.push_back(t);
    CovarDataSet* computed = Run(results, std::move(data), spec, sampleList);
    if (computed && sampleLines) {
        // The lines describe the rows left in computed->common, not the sample asked for, so they
        // can be written only after the run. In a pairwise run those rows may still miss some
        // analysis values.
        sample described(*range);
        described.SetFromObsIndices(computed->common);
        if (!ErrorPending()) described.DescribeForOutput(sampleLines, spec.weighting == kCovarWeightFrequency);
        if (ErrorPending()) {
            // computed is a plain pointer by now, so this error path has to delete it itself.
            delete computed;
            return nullptr;
        }
    }
    return computed;
}

namespace {

// The columns of a numeric object (a vector or matrix), one per column.
void ColumnsOf(nvMatrix& object, std::vector<std::vector<double>>& columns) {
    const int rows = object.GetRowCount(), count = object.GetColumnCount();
    for (int c = 0; c < count; ++c) {
        std::vector<double> column(static_cast<size_t>(rows));
        // GetElementValue takes the column before the row. The values are copied, so the data set
        // does not depend on the object afterwards.
        for (int r = 0; r < rows; ++r) column[static_cast<size_t>(r)] = object.GetElementValue(c, r);
        columns.push_back(std::move(column));
    }
}

nvMatrix* NamedMatrix(const std::string& name, bool vectorOnly) {
    vstring upper(name.c_str());
    upper.ToUpper();
    nobject* found = FindPageObject(upper.c_str(), 0);
    if (!found) {
        SetErrorWithChars(kErrorNotDefined, upper.c_str(), "");
        return nullptr;
    }
    const int type = found->GetTypeCode();
    // An unknown name sets an error, but an object of the wrong type returns null without one. The
    // callers therefore test the pending error first and report a remaining null as a size
    // mismatch.
    const bool ok = vectorOnly ? type == kTypeVector : (type == kTypeVector || type == kTypeMatrix);
    return ok ? dynamic_cast<nvMatrix*>(found) : nullptr;
}

}  // namespace

CovarDataSet* ComputeCovarianceOfMatrix(CovarResults& results, nvMatrix& matrix, CovarBaseSpecTran& spec) {
    if (ErrorPending()) return nullptr;
    auto data = std::make_unique<CovarDataSet>();
    const int rows = matrix.GetRowCount();
    // Matrix rows play the part of page observations, numbered from 0, so weights and conditioning
    // columns must have exactly this many rows.
    data->observationCount = rows;
    data->weightType = spec.weighting;
    ColumnsOf(matrix, data->analysis);
    for (int c = 0; c < matrix.GetColumnCount(); ++c) data->analysisNames.push_back(MatrixColumnLabel(matrix, c, 0));
    if (!spec.weightName.empty()) {
        nvMatrix* weight = NamedMatrix(spec.weightName, true);
        if (ErrorPending()) return nullptr;
        if (!weight || weight->GetRowCount() != rows) {
            SetErrorWithChars(kErrorSizeMismatch, "", "between data matrix and weight vector");
            return nullptr;
        }
        std::vector<std::vector<double>> columns;
        ColumnsOf(*weight, columns);
        data->weights = std::move(columns[0]);
    }
    if (spec.HasConditioning()) {
        nvMatrix* conditioning = NamedMatrix(spec.conditioningText, false);
        if (ErrorPending()) return nullptr;
        if (!conditioning || conditioning->GetRowCount() != rows) {
            SetErrorWithChars(kErrorSizeMismatch, "", "between (rows of) data matrix and conditioning vector or matrix");
            return nullptr;
        }
        ColumnsOf(*conditioning, data->conditioning);
    }
    // Each row is offered to the engine; Prepare drops those with an unusable weight or a missing
    // conditioning value.
    std::vector<int> sampleList(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) sampleList[static_cast<size_t>(r)] = r;
    return Run(results, std::move(data), spec, sampleList);
}

CovarDataSet* ComputeCovarianceAnalysis(CovarResults& results, nobject* data, CovarBaseSpecTran& spec,
                                        std::vector<std::string>* sampleLines) {
    if (ErrorPending() || !data) return nullptr;
    // Groups are tried first, and only they fill sampleLines; the matrix branches leave the
    // caller's lines as they were.
    if (auto* group = dynamic_cast<series_list*>(data)) return ComputeCovarianceOfGroup(results, *group, spec, sampleLines);
    if (data->GetTypeCode() == kTypeSym) {
        // A symmetric matrix is analysed as the full square matrix it stands for.
        auto& sym = static_cast<nvMatrix&>(*data);
        const int n = sym.GetRowCount();
        // This temporary may end with the branch because ColumnsOf copies its values into the data
        // set. The symmetric case has to precede the general matrix test below.
        Matrix full(n, n);
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) *full.ElementAt(c, r) = sym.GetElementValue(c, r);
        return ComputeCovarianceOfMatrix(results, full, spec);
    }
    if (auto* matrix = dynamic_cast<nvMatrix*>(data)) return ComputeCovarianceOfMatrix(results, *matrix, spec);
    // An object that is neither a group nor a matrix gives null with no error set.
    return nullptr;
}
