// The option, name and sample-text steps shared by the VAR's views.
#include "estimation/var/var_view_helpers.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/series/series.h"
#include "estimation/var/var.h"
#include "estimation/var/var_text.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workfile.h"

// Reads option words, checks names and turns results into workfile objects. Keyed options pass
// through UpperVarText before they are compared, so the key names given by callers must be upper
// case, and an empty result means either no match or no value. Failures travel through the current
// error, which FindOrMakeSeries tests between its steps.
std::string KeyedOptionValue(const vstring& option, const char* first, const char* second) {
    const std::string text = UpperVarText(option.c_str());
    const size_t sign = text.find('=');
    if (sign == std::string::npos) return std::string();
    std::string key = text.substr(0, sign), value = text.substr(sign + 1);
    key.erase(key.find_last_not_of(' ') + 1);
    value.erase(0, value.find_first_not_of(' ') == std::string::npos ? value.size() : value.find_first_not_of(' '));
    return key == first || key == second ? value : std::string();
}

bool NumericOptionWord(const vstring& option, int* value) {
    const char* text = option.c_str();
    // Empty text is refused here because strtod would stop at the terminator and the word would
    // pass as 0.
    if (!text || !*text) return false;
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    if (*end != '\0') return false;
    *value = static_cast<int>(number);
    return true;
}

bool NameIsFree(workfile* page, const std::string& name) {
    // An empty name or a null page counts as free, without a lookup.
    if (name.empty() || !page || !page->FindObject(name.c_str(), 0, false)) return true;
    SetErrorWithChars(kErrorExists, name.c_str(), "");
    return false;
}

void StoreVarMatrix(const VarMatrix& values, const std::string& name, const std::string& remark) {
    // Matrix takes the column before the row, here and in ElementAt, while VarMatrix is indexed
    // row first.
    auto* made = new Matrix(values.columns, values.rows);
    for (int i = 0; i < values.rows; ++i)
        for (int j = 0; j < values.columns; ++j) *made->ElementAt(j, i) = values(i, j);
    FinishNewObject(made, name.c_str(), false, false, remark.c_str(), nullptr, false);
}

std::string LowerObjectName(VAR& var) {
    std::string name = var.GetNameChars();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Only the first and last entries are read, so rows 3, 4 and 9 give the labels of 3 and 9; the
// rows must be in ascending order.
std::string RowSpanText(workfile& page, const std::vector<int>& rows) {
    if (rows.empty()) return std::string();
    return page.FormatObsLabel(rows.front()) + " " + page.FormatObsLabel(rows.back());
}

series* FindOrMakeSeries(workfile& page, const std::string& name) {
    if (ErrorPending()) return nullptr;
    series* target = dynamic_cast<series*>(page.FindObject(name.c_str(), 44, false));
    if (target) return target;
    auto made = std::make_unique<series>(kSeriesStored);
    // The unique_ptr still owns the series on this return and frees it; ownership passes on only
    // at release.
    if (ErrorPending()) return nullptr;
    target = dynamic_cast<series*>(FinishNewObject(made.release(), name.c_str(), false, false, nullptr, nullptr, false));
    return ErrorPending() ? nullptr : target;
}

std::string GroupNameOption(const OptionList& options) {
    for (int i = 0; i < options.count && i < OptionList::kMaxOptions; ++i) {
        const std::string option = UpperVarText(options.items[i].c_str());
        const size_t sign = option.find('=');
        // Only the first letter is tested, so "n=g1" and "name=g1" both give G1, and the first
        // match wins.
        if (!option.empty() && option[0] == 'N' && sign != std::string::npos) return option.substr(sign + 1);
    }
    return std::string();
}
