// The SORT, SETOBSLABEL and ALIGN procedures of a graph.
#include <algorithm>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/commands/graph_proc_words.h"
#include "graph/graph.h"
#include "graph/graph_templates.h"

// Sorts a graph's observations, replaces its observation labels and arranges its members, from
// typed options or from the sort dialog. Both ways of sorting pass CheckSortable first, which sets
// an error for more than one layer, or for over 500 observations without labels. They then run
// SortObservations, Relayout and NotifyChanged in that order. The typed procedures leave by an
// early return when an option is unusable, so a sort with one bad key moves nothing.
int Graph::CheckSortable() {
    const GraphLayer* first = GetLayer(0);
    if (LayerCount() > 1) {
        SetError(kErrorGraphNotSortable);
        return 0;
    }
    if (first && first->sample.included.size() > 500 && !obsLabels) {
        SetError(kErrorGraphTooLongToSort);
        return 0;
    }
    return 1;
}

int Graph::SortInteractive() {
    if (ErrorPending() || !CheckSortable()) return 0;
    if (!HasDialog("GROUP_SORT")) {
        SetErrorWithChars(kErrorNotAvailableYet, "The sort order dialog", "");
        return 0;
    }
    GraphSortRecord record;
    record.graph = this;
    // A dialog that is not confirmed returns 0 with no error set here, so 0 alone does not mean
    // that an error is pending.
    if (RunDialog("GROUP_SORT", record) != kDialogOk || ErrorPending()) return 0;
    SortObservations(record.keys, record.orders, 3);
    Relayout();
    NotifyChanged(0);
    return 1;
}

void Graph::ExecuteSortProc(const OptionList& options) {
    if (!CheckSortable()) return;
    if (ErrorPending()) return;
    const bool box = ((attributes->Pair(0).type >> 20) & 0xFF) == 5;
    // A key is a zero-based series index, and -1 stands for the observation label.
    int keys[3] = {-1, -1, -1};
    int descending[3] = {0, 0, 0};
    int keyCount = 0;
    // The first empty option ends the list, so a key typed after a gap is not read.
    for (int k = 0; k < 3 && k < options.count && !options.items[k].IsEmpty(); ++k) {
        std::string key = options.items[k].c_str();
        if (!key.empty() && (key[0] == '-' || key[0] == '+')) {
            descending[k] = key[0] == '-';
            key.erase(0, 1);
        }
        if (key.find('"', 1) != std::string::npos) {
            SetError(kErrorSyntax);
            return;
        }
        if (key.size() >= 2 && key.front() == '"' && key.back() == '"') key = key.substr(1, key.size() - 2);
        // A lone sign such as "-" is empty once the sign is taken off.
        if (key.empty()) {
            SetError(kErrorNoSortKey);
            return;
        }
        const double number = NumberOfText(vstring(key.c_str()));
        if (!IsNA(number)) {
            // Numbers count series from 1, and 0 is the observation label. With three series and
            // no box layer, 0 to 3 are accepted and become keys -1 to 2; "-2" gives key 1,
            // descending.
            const int elements = seriesTotal - (box ? 1 : 0);
            if (number < 0 || number > elements) {
                SetErrorWithChars(kErrorSortKeyRange, key.c_str(), "");
                return;
            }
            keys[k] = ClampToInt32(number) - 1;
        } else {
            vstring lower(key.c_str());
            lower.MakeLower();
            // -2 means not found yet, because -1 is already a valid key.
            int found = -2;
            if (lower.EqualsChars("obs label") || lower.EqualsChars("obs labels")) found = -1;
            // The first series whose name matches wins when names repeat, and a series named "obs
            // label" is reachable by number only.
            for (int n = 0; n < seriesTotal && found == -2 && !box; ++n) {
                vstring name(attributes->GetElement(n, 1)->name.c_str());
                name.MakeLower();
                if (!name.IsEmpty() && name.Equals(lower)) found = n;
            }
            // A box graph takes keys by number only, so here even "obs label" is an error.
            if (box || found == -2) {
                SetErrorWithChars(kErrorInvalidGraphSortKey, key.c_str(), "");
                return;
            }
            keys[k] = found;
        }
        keyCount = k + 1;
    }
    if (keyCount >= 2 && keys[0] == keys[1]) {
        keys[2] = keys[0];
        descending[2] = descending[0];
        keyCount = 3;
    }
    SortObservations(keys, descending, keyCount);
    Relayout();
    NotifyChanged(0);
}

void Graph::ExecuteSetObsLabelProc(const vstring& arguments, const OptionList& options) {
    if (IsMultiple()) {
        SetError(kErrorMultipleGraphObsLabels);
        return;
    }
    Relayout();
    int start = 0, step = 1;
    if (options.count > 0) {
        // Counts the leading numeric options, so the mode word may come first, second or third:
        // (CURRENT), (3,CURRENT) and (3,2,CURRENT) all work. The last gives start 2 and step 2.
        int looked = 0;
        double number = NumberOfText(options.items[0]);
        if (!IsNA(number)) {
            start = std::max(ClampToInt32(number) - 1, 0);
            looked = 1;
            number = options.count > 1 ? NumberOfText(options.items[1]) : NA;
            if (!IsNA(number)) {
                step = std::max(ClampToInt32(number), 1);
                looked = 2;
            }
        }
        const vstring mode = looked < options.count ? options.items[looked] : vstring();
        if (!mode.IsEmpty() && !IsNumberText(mode)) {
            if (mode.EqualsChars("BLANK")) {
                ResetObsLabels(1);
            } else if (mode.EqualsChars("CURRENT")) {
                if (!HasOwnObsLabels()) ResetObsLabels(0);
            } else if (mode.EqualsChars("CLEAR")) {
                ClearObsLabels();
                NotifyChanged(0);
                return;
            } else {
                SetErrorWithChars(kErrorInvalidGraphOption, "", mode.c_str());
                return;
            }
        }
    }
    if (ErrorPending()) return;
    // Labels are written in place below, so the graph needs its own list first.
    if (!HasOwnObsLabels()) ResetObsLabels(1);
    const int count = obsLabels ? static_cast<int>(obsLabels->size()) : 0;
    // This also covers a missing list, where count is 0, and so guards the dereference in the
    // loop.
    if (start >= count) {
        SetErrorWithChars(kErrorInvalidGraphOption, "", std::to_string(static_cast<long long>(start) + 1).c_str());
        return;
    }
    command words(arguments);
    // Held in 64 bits because a large step, added word after word, would overflow an int.
    long long at = start;
    while (!words.AtEnd() && !ErrorPending()) {
        vstring word(words.NextWord());
        if (word.IsEmpty()) continue;
        word.Dequote();
        // Words that fall past the last label are read and dropped. With six labels, start 2 and
        // step 2, the words A B C set indexes 2 and 4, and C is dropped.
        if (at < count) (*obsLabels)[static_cast<size_t>(at)] = word.c_str();
        at += step;
    }
    NotifyChanged(0);
}

void Graph::ExecuteAlignProc(const OptionList& options) {
    if (options.count < 3) return;
    const double columns = NumberOfText(options.items[0]);
    const double horizontal = NumberOfText(options.items[1]);
    const double vertical = NumberOfText(options.items[2]);
    if (IsNA(horizontal) || IsNA(vertical)) return;
    // Spacings in hundredths of an inch, held within 1,000 inches (frames
    // are at most 30): the arrangement adds them up in graph units, 7,200 a
    // inch, which must stay within 32 bits.
    static constexpr int32_t kLargest = 100000;
    auto hundredths = [](double inches) { return std::clamp(InchesToHundredths(inches), -1000, kLargest); };
    // A column count that is not a number is passed as 0, while a spacing that is not one has
    // already ended the procedure.
    Align(this, IsNA(columns) ? 0 : ClampToInt32(columns), hundredths(horizontal), hundredths(vertical));
    NotifyChanged(0);
}
