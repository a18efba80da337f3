// Running the covariance analysis view: record, validation, engine, output
// and saved results.
#include "stats/covariance/covariance_view.h"

#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_window.h"
#include "output/table/dense_table.h"
#include "stats/covariance/covariance_dialog_records.h"
#include "stats/covariance/covariance_engine.h"
#include "stats/covariance/covariance_output.h"
#include "stats/covariance/covariance_spec.h"

namespace {

// The dialog over the record until it validates: a group's record is
// checked as a command (the error shown and cleared), a matrix's as a
// dialog (the status text). False on Cancel.
bool EditInDialog(CovarMultiSpecTran& spec, bool group) {
    // The record is built once, before the loop, so every reopening of the dialog works on the
    // same record. Validation below reads spec itself, not the record.
    CovarianceDialogRecord record(spec);
    for (;;) {
        if (RunDialog(group ? "STAT_COV_GROUP" : "STAT_COV_MATRIX", record) != kDialogOk) return false;
        if (spec.Validate(group)) return true;
        if (group) ShowError();
    }
}

// Both public views end here, and the order is fixed: options parsed, dialog, validation,
// computation, table, saved results. A null return hands nothing to the caller, and after Cancel
// no error is set here to explain it.
viewObject* RunView(nobject& data, const std::vector<std::string>& names, const char* arguments,
                    const OptionList& options, bool group) {
    CovarMultiSpecTran spec(arguments, &options);
    if (ErrorPending()) return nullptr;
    // Must be set before the dialog and the validation, which both work on this spec.
    spec.sampleMatters = group;
    // Blank arguments or an empty option list count as sparse: "COV" with no options opens the
    // dialog, "COV" with one option does not. The plain views add at least one option to a fixed
    // keyword, so they run without a dialog.
    const bool sparse = !arguments || vstring(arguments).Trimmed().IsEmpty() || options.count == 0;
    if (sparse && HasDialog(group ? "STAT_COV_GROUP" : "STAT_COV_MATRIX") && !IsProgramRunning() &&
        !EditInDialog(spec, group))
        return nullptr;
    // Validates as a command even for a matrix, whose dialog loop validated with false. When the
    // dialog was skipped this is the only validation.
    if (!spec.Validate(true)) return nullptr;
    CovarResults results;
    std::vector<std::string> lines;
    std::unique_ptr<CovarDataSet> dataSet(ComputeCovarianceAnalysis(results, &data, spec, group ? &lines : nullptr));
    if (!dataSet) {
        // Gives a failed computation an error to report, but leaves one that is already pending in
        // place.
        if (!ErrorPending()) SetError(kErrorInternal);
        return nullptr;
    }
    ActiveDenseTable* table = spec.layout == CovarMultiSpecTran::kLayoutSheet
                                  ? BuildCovarianceSheet(results, spec, names)
                                  : BuildCovarianceTable(results, spec, names, group ? &lines : nullptr);
    if (!table) return nullptr;
    // Saving comes last, so no results are saved for a view that could not be built. The table is
    // a raw pointer at this point, so a failed save has to delete it by hand.
    if (!SaveCovarianceResults(results, spec)) {
        delete table;
        return nullptr;
    }
    return table;
}

}  // namespace

viewObject* ViewCovarianceAnalysis(series_list& group, const char* arguments, const OptionList& options) {
    if (ErrorPending() || group.Count() < 1) return nullptr;
    std::vector<std::string> names;
    for (int g = 0; g < group.Count(); ++g) names.push_back(group.GetMemberName(g).c_str());
    return RunView(group, names, arguments, options, true);
}

viewObject* ViewMatrixCovarianceAnalysis(nvMatrix& matrix, const char* arguments, const OptionList& options) {
    if (ErrorPending() || matrix.GetColumnCount() < 1) return nullptr;
    std::vector<std::string> names;
    for (int c = 0; c < matrix.GetColumnCount(); ++c) names.push_back(MatrixColumnLabel(matrix, c, 0));
    return RunView(matrix, names, arguments, options, false);
}

viewObject* ViewCovarianceOrCorrelation(nobject& object, const OptionList& options, bool correlation) {
    if (ErrorPending()) return nullptr;
    // The caller's options are copied without "I", which becomes a single "pairwise" however often
    // it appears. For example "I,x" turns into "x", "pairwise", "outfmt=sheet".
    OptionList fixed;
    bool individual = false;
    for (int i = 0; i < options.count; ++i) {
        if (options.items[i].EqualsChars("I") || options.items[i].EqualsChars("i")) individual = true;
        else fixed.Add(options.items[i].c_str());
    }
    if (individual) fixed.Add("pairwise");
    fixed.Add("outfmt=sheet");
    const char* arguments = correlation ? "CORR" : "COV";
    // Groups and matrices share no view function, so the object's run-time type picks one; other
    // objects are named in the error.
    if (auto* group = dynamic_cast<series_list*>(&object)) return ViewCovarianceAnalysis(*group, arguments, fixed);
    if (auto* matrix = dynamic_cast<nvMatrix*>(&object)) return ViewMatrixCovarianceAnalysis(*matrix, arguments, fixed);
    SetErrorWithChars(kErrorInvalidObjectType, object.GetNameText().c_str(), "");
    return nullptr;
}

OptionList SplitOptionText(const char* options) {
    OptionList list;
    std::string text = options ? options : "";
    size_t start = 0;
    // start may equal the text's length after a trailing comma: "a," sets start to 2, yields an
    // empty last item and stops. An empty or null text skips the loop.
    while (start <= text.size() && !text.empty()) {
        const size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t first = item.find_first_not_of(' ');
        // Drops items that are empty or all spaces and trims spaces at both ends, keeping inner
        // ones: " a, ,b c " gives "a" and "b c".
        if (first != std::string::npos) list.Add(item.substr(first, item.find_last_not_of(' ') - first + 1).c_str());
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return list;
}

viewObject* MatrixCovarianceView(nvMatrix* object, int code, const char* options, const char* arguments) {
    if (!object || ErrorPending()) return nullptr;
    const OptionList list = SplitOptionText(options);
    // Code 91 means correlations and 92 covariances, but only without arguments. With any
    // non-blank argument the code no longer matters and the keywords decide.
    const bool plain = (code == 91 || code == 92) && (!arguments || vstring(arguments).Trimmed().IsEmpty());
    if (plain) return ViewCovarianceOrCorrelation(*object, list, code == 91);
    return ViewMatrixCovarianceAnalysis(*object, arguments ? arguments : "", list);
}
