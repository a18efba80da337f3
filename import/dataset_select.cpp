// Observation selection by an @SELECTIF condition: the table read once
// through a window of rows held in a temporary page, the compiled condition
// evaluated at the window's current row, one keep byte per row, and the
// table opened again for the data reading.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/math_expr.h"
#include "import/dataset_read.h"
#include "workfile/pages/helper_wf.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr size_t kMaskStep = 10000;

// The symbol table and the expressions of one selection, destroyed on every
// way out.
struct SymbolicScope {
    mathsymtable table = nullptr;
    std::vector<mathexpr> expressions;
    mathexpr Keep(mathexpr e) {
        if (e) expressions.push_back(e);
        return e;
    }
    ~SymbolicScope() {
        for (auto it = expressions.rbegin(); it != expressions.rend(); ++it) mathexpr_destroy(*it);
        if (table) mathsymtable_destroy(table);
    }
};


// The syntax error of a faulty condition, its text as the detail: a text
// of the form <"..."> is cut to the part between, and a leading "syntax
// error" is dropped.
void SetConditionError(mathexpr expression, const std::string& condition) {
    std::string text;
    MathExprTextOf(expression, text);
    // An error expression without a message of its own names the condition.
    if (text.empty() || text == "NA") text = condition;
    if (text.size() > 4 && text.compare(0, 2, "<\"") == 0 && text.compare(text.size() - 2, 2, "\">") == 0) {
        text = text.substr(2, text.size() - 4);
        if (text.compare(0, 12, "syntax error") == 0) text = text.substr(12);
    }
    SetErrorWithChars(kErrorSyntax, "", text.c_str());
}

// Splits "NAME(k)" into its name and integer argument; false for no integer.
bool SplitLag(const std::string& word, std::string* name, int* lag) {
    *lag = 0;
    const size_t open = word.find('(');
    *name = word.substr(0, open);
    if (open == std::string::npos) return true;
    const size_t close = word.rfind(')');
    if (close == std::string::npos || close <= open + 1) return false;
    const std::string argument = word.substr(open + 1, close - open - 1);
    char* end = nullptr;
    const long value = std::strtol(argument.c_str(), &end, 10);
    if (!end || *end) return false;
    *lag = static_cast<int>(value);
    return true;
}

}  // namespace

bool Datatable_rdata::EvaluateSelection(const std::string& condition) {
    if (ErrorPending()) return false;
    SymbolicScope symbols;
    symbols.table = mathsymtable_create(nullptr, 0);
    const int n = ColumnCount();
    if (n < 0) return false;
    ShowStatusText("Analyzing table: reading column description ");
    for (int i = 0; i < n; ++i) {
        std::string name;
        if (!ColumnInfo(i, &name, nullptr, nullptr, nullptr)) return false;
        mathsymtable_add(symbols.table, name.c_str(), 44);
    }
    mathexpr expression = symbols.Keep(mathexpr_create(symbols.table, condition.c_str()));
    if (mathexpr_is_error(expression)) {
        SetConditionError(expression, condition);
        return false;
    }
    mathexpr list = symbols.Keep(mathexpr_symlist(expression));
    mathexpr distinct = symbols.Keep(mathexpr_distinct(list));
    if (!distinct || mathexpr_is_error(distinct)) {
        SetConditionError(distinct, condition);
        return false;
    }
    int largestLag = 0, largestLead = 0;
    std::string names;
    for (mathexpr child = mathexpr_first_child(distinct); child; mathexpr_next_child(&child)) {
        std::string word, name;
        MathExprTextOf(child, word);
        int lag = 0;
        if (!SplitLag(word, &name, &lag)) continue;
        if (lag > 0) largestLead = std::max(largestLead, lag);
        if (lag < 0) largestLag = std::max(largestLag, -lag);
        names += name + " ";
    }
    if (mathexpr_child_count(distinct) == 0 && mathexpr_is_symbol(distinct)) {
        std::string word, name;
        MathExprTextOf(distinct, word);
        int lag = 0;
        if (SplitLag(word, &name, &lag)) names += name + " ";
    }

    // The columns the condition names, apart from the columns of the read.
    const std::vector<unsigned char> readSelection = selected;
    const std::vector<OXColumnInfo> readColumns = columns;
    selected.assign(static_cast<size_t>(n), 0);
    MarkColumnsByName(names.c_str(), "", 0);
    const bool named = !ErrorPending() && BuildColumnInfo();
    std::vector<OXColumnInfo> windowColumns = columns;
    selected = readSelection;
    columns = readColumns;
    if (!named) return false;
    // Window texts never widen, so that the compiled formula's bindings stay.
    for (OXColumnInfo& info : windowColumns)
        if (info.type == kDsTypeText) info.width = GlobalMaximumAlphaLength();

    const int window = largestLag + largestLead + 1;
    // The window: a helper page of W undated observations, in no workbook,
    // that goes when the selection ends.
    HelperWF helper(kFrequencyUndated, "1", std::to_string(window).c_str());
    if (!helper.Valid()) return false;
    std::vector<series*> made;
    mask.clear();
    int64_t evaluated = 0;
    int64_t kept = 0;
    {
        CurrentPageScope current(&helper);
        std::swap(columns, windowColumns);
        made = CreateSeries("", false);
        std::swap(columns, windowColumns);
        if (made.empty()) return false;
        RPNequation formula;
        formula.Compile(condition.c_str(), 0);
        if (!ErrorPending()) formula.PrepareEvaluation(true);
        if (ErrorPending()) return false;
        formula.SelectEvaluator(true);

        mask.assign(static_cast<size_t>(window) + kMaskStep, 0);
        std::swap(columns, windowColumns);
        bool cut = false;
        bool delivered = true;
        for (int position = 0; position < window && delivered; ++position) {
            int more = 0;
            if (DsReadRow(handle, &more) != 0) {
                std::swap(columns, windowColumns);
                ReportDatasetError(-1);
                return false;
            }
            delivered = more != 0;
            if (delivered && !ReadRowElements(made, position, &cut)) break;
        }
        evaluated = largestLag;
        while (delivered && !ErrorPending()) {
            if ((evaluated & 0x3FFF) == 0) {
                ShowStatusText(("Selecting obs: analyzing row " + std::to_string(evaluated) + " (obs " +
                                std::to_string(kept) + ")")
                                   .c_str());
                if (PumpMessages() == kErrorUserBreak) break;
            }
            const double value = formula.Evaluate(largestLag);
            if (ErrorPending() && ErrorCode() != kErrorUserBreak) ClearError();
            const bool keep = !IsNA(value) && value != 0;
            if (static_cast<size_t>(evaluated) >= mask.size()) mask.resize(mask.size() + kMaskStep, 0);
            mask[static_cast<size_t>(evaluated)] = keep ? 1 : 0;
            if (keep) ++kept;
            ++evaluated;
            int more = 0;
            const int status = DsReadRow(handle, &more);
            if (status) {
                ReportDatasetError(status);
                break;
            }
            delivered = more != 0;
            if (!delivered) break;
            for (size_t k = 0; k < made.size(); ++k) {
                series* s = made[k];
                if (s->IsTextValued()) {
                    auto* alpha = static_cast<seriesAlpha*>(s);
                    for (int j = 0; j + 1 < window; ++j) {
                        const std::string next = alpha->GetText(j + 1).c_str();
                        alpha->SetText(j, next.c_str(), 0);
                    }
                } else if (window > 1) {
                    std::memmove(s->Data(), s->Data() + 1, sizeof(double) * static_cast<size_t>(window - 1));
                }
            }
            ReadRowElements(made, window - 1, &cut);
        }
        std::swap(columns, windowColumns);
    }
    if (ErrorPending()) return false;
    if (evaluated == 0) {
        SetErrorWithChars(kErrorDatasetLibrary, "",
                          "No valid observation matching selection condition available in source.");
        return false;
    }
    mask.resize(static_cast<size_t>(evaluated));
    rowCount = evaluated;
    keptRows = kept;
    // The data reading starts again from the first row.
    const std::string tableText = text;
    Close();
    const int reopened = Open(tableText, 0, 0);
    rowCount = evaluated;
    return reopened != 0;
}
