// Value lists read in two passes: the count of values first, so that the
// output is sized once, then the values themselves.
#include "stats/binning/value_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "expr/eval/one_shot_evaluation.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

// The page's matrix object of the name, or null. Series and groups lie in
// the same type range but are no lists of values.
nvMatrix* MatrixItem(const char* word) {
    nobject* found = FindPageObject(word, kTypeAnyMatrix);
    if (ErrorPending()) ClearError();
    if (!found) return nullptr;
    const int type = found->GetTypeCode();
    if (type != kTypeMatrix && type != kTypeVector && type != kTypeSym && type != kTypeCoef) return nullptr;
    return dynamic_cast<nvMatrix*>(found);
}

bool NamesSeriesOrGroup(const char* word) {
    nobject* found = FindPageObject(word, kTypeAnyMatrix);
    if (ErrorPending()) ClearError();
    return found && (found->GetTypeCode() == kTypeSeries || found->GetTypeCode() == kTypeGroup);
}

void RefuseWord(const char* context, const std::string& word) {
    ClearErrorExceptBreak();
    if (ErrorPending()) return;
    const std::string detail =
        std::string(context ? context : "") + ": '" + word +
        "' is not a number, nor is it a matrix, vector, or scalar in the workfile";
    SetErrorWithChars(kErrorIllegalSpecification, "", detail.c_str());
}

// The value of a word that is no matrix: a scalar object's value or the
// word as an expression; NA with the error set when it is neither.
double WordValue(const char* context, const std::string& word) {
    if (NamesSeriesOrGroup(word.c_str())) {
        RefuseWord(context, word);
        return NA;
    }
    if (auto* scalar = dynamic_cast<Scalar*>(FindPageObject(word.c_str(), kTypeScalar))) return scalar->GetValue();
    if (ErrorPending()) ClearError();
    const double value = EvaluateTextAsNumber(word.c_str());
    if (ErrorPending() || IsNA(value)) {
        RefuseWord(context, word);
        return NA;
    }
    return value;
}

std::vector<std::string> Words(const char* text) {
    vstring upper(text ? text : "");
    upper.MakeUpperAll();
    command reader(upper);
    std::vector<std::string> words;
    while (!ErrorPending() && !reader.AtEnd()) {
        vstring word = reader.NextWord();
        if (word.IsEmpty()) break;
        if (std::string(word.c_str()) == "@") break;
        words.emplace_back(word.c_str());
    }
    return words;
}

}  // namespace

bool ParseValueList(RealVector& output, const char* text, const char* context, int order) {
    if (ErrorPending()) return false;
    const std::vector<std::string> words = Words(text);
    if (ErrorPending()) return false;
    int64_t count = 0;
    for (const std::string& word : words) {
        if (nvMatrix* matrix = MatrixItem(word.c_str())) {
            count += static_cast<int64_t>(matrix->GetRowCount()) * matrix->GetColumnCount();
            continue;
        }
        WordValue(context, word);
        if (ErrorPending()) return false;
        ++count;
    }
    std::vector<double> values;
    values.reserve(static_cast<size_t>(count));
    for (const std::string& word : words) {
        if (nvMatrix* matrix = MatrixItem(word.c_str())) {
            const int rows = matrix->GetRowCount(), columns = matrix->GetColumnCount();
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c) values.push_back(matrix->GetElementValue(c, r));
            continue;
        }
        values.push_back(WordValue(context, word));
        if (ErrorPending()) return false;
    }
    // NA elements of a matrix sort below every number.
    const auto below = [](double a, double b) { return IsNA(b) ? false : IsNA(a) || a < b; };
    if (order > 0) std::stable_sort(values.begin(), values.end(), below);
    if (order < 0) std::stable_sort(values.begin(), values.end(), [&](double a, double b) { return below(b, a); });
    if (!output.ResizeDiscard(static_cast<int64_t>(values.size()))) return false;
    for (size_t i = 0; i < values.size(); ++i) output[static_cast<int>(i)] = values[i];
    return true;
}
