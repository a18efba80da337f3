// Value maps made from the texts of an alpha series: each distinct text
// becomes a numbered entry.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"

namespace {

constexpr int kAnswerYes = 6;

// The order of MAKEMAP's alphabetical numbering: the bytes compared as
// signed characters, case-sensitive, a prefix first. So upper case comes
// before lower case, and a text whose first byte is 128 or more (an
// accented letter) before both.
bool BytesBefore(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<signed char>(a[i]);
        const auto y = static_cast<signed char>(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

}  // namespace

bool ValMap::MakeFromAlpha(series& texts, bool alphabetical, int threshold) {
    if (ErrorPending()) return false;
    // Only a user at the keyboard is asked; a program goes on.
    const bool interactive = !IsProgramRunning();
    const int n = texts.Count();
    if (n <= 0) {
        SetError(kErrorAlphaNoData);
        return false;
    }
    std::unordered_map<std::string, int> seen;
    seen.reserve(static_cast<size_t>(std::min(n, 200)));
    std::vector<std::string> distinct;
    for (int obs = 0; obs < n; ++obs) {
        std::string text = texts.GetText(obs).c_str();
        if (seen.count(text)) continue;
        const int sequence = static_cast<int>(distinct.size());
        if (interactive && sequence == threshold) {
            const std::string question = "Series contains more than " + std::to_string(threshold) +
                                         " unique values.\n Are you sure you wish to make a value map?";
            if (AskWindowQuestion("MSG_QUESTION_YN", question.c_str(), kAnswerYes) != kAnswerYes)
                return false;
        }
        seen.emplace(text, sequence);
        distinct.push_back(std::move(text));
    }
    distinct.erase(std::remove(distinct.begin(), distinct.end(), std::string()), distinct.end());
    if (distinct.empty()) {
        SetError(kErrorAlphaNoData);
        return false;
    }
    if (alphabetical) std::sort(distinct.begin(), distinct.end(), BytesBefore);
    int code = distinct.size() > 2 ? 1 : 0;
    for (const std::string& text : distinct) {
        ValLabel entry;
        entry.valueText = std::to_string(code).c_str();
        entry.low = entry.high = code;
        entry.kind = kValSingle;
        entry.label = text.c_str();
        entries_.push_back(entry);
        ++code;
    }
    Reindex();
    RecalculateUsers();
    MarkModified();
    return true;
}
