// @EXPAND across a pool's cross-sections and the reading of AR, MA and
// @EXPAND words of pool lists.
#include "estimation/pool/pool_expand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/lists/expand_item.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/information_criteria.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_series_lists.h"
#include "workfile/pages/workfile.h"

namespace {

// Cap handed to SplitTopLevel for the arguments of one @EXPAND call, counting keys, the quoted
// sample and drop options together.
constexpr int kMaxArguments = 40;
constexpr int kMaxDropValues = 20;
// ParsePoolListWords takes 24 AR words; the 25th raises the error, even when it repeats a lag
// already read.
constexpr int kMaxArLags = 24;

// The arguments of a call's parenthesised text, split at the commas
// outside parentheses and quotes, each trimmed.
std::vector<std::string> SplitTopLevel(const std::string& inside, size_t limit) {
    // One pass that tracks parenthesis depth and quoting, so only commas at depth 0 outside quotes
    // split. For example G?,@DROP(1,2),"1 50" gives three parts: the comma between 1 and 2 is met
    // at depth 1.
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (char c : inside) {
        if (c == '"') quoted = !quoted;
        if (!quoted) {
            if (c == '(') ++depth;
            else if (c == ')') --depth;
            else if (c == ',' && depth == 0) {
                parts.push_back(TrimmedBlanks(current));
                current.clear();
                // The part that reaches the limit ends the split, and the text after its comma is
                // not returned.
                if (parts.size() == limit) return parts;
                continue;
            }
        }
        current += c;
    }
    // The last part is added even when empty, so an empty text gives one empty part and not none.
    // The test for an empty @DROP() relies on this.
    parts.push_back(TrimmedBlanks(current));
    return parts;
}

// The text inside the outermost parentheses of a call ("@DROP(1, 2)").
std::string CallArguments(const std::string& call) {
    // Pairing the first "(" with the last ")" keeps nested calls whole: @EXPAND(G?,@DROP(1)) gives
    // G?,@DROP(1). A bare word such as AR gives an empty text.
    const size_t open = call.find('('), close = call.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::string();
    return call.substr(open + 1, close - open - 1);
}

std::string Unquoted(const std::string& text) {
    // The length test keeps a lone quote mark from counting as both the opening and the closing
    // one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// A key's values at the page rows: numbers, or texts for a text series.
struct KeyColumn {
    // Says which source ValueAt reads: alpha when text is true, otherwise values when computed is
    // true, otherwise numeric. The two series pointers belong to the page, not to this struct.
    bool text = false;
    series* numeric = nullptr;
    seriesAlpha* alpha = nullptr;
    // The values of a key that names no series, computed as a formula.
    bool computed = false;
    // Indexed by page row, like the stored series, and not by position among the usable rows.
    std::vector<double> values;
};

// text tells which of the other two fields counts; the other keeps its default.
struct CategoryValue {
    bool text = false;
    double number = NA;
    std::string chars;
};

// Only a's kind is looked at, so both values must be of the same kind. The check of firstKinds in
// PoolExpandCategories ensures that for values of the same key.
bool SameValue(const CategoryValue& a, const CategoryValue& b) {
    if (a.text) return a.chars == b.chars;
    return a.number == b.number || (IsNA(a.number) && IsNA(b.number));
}

CategoryValue ValueAt(const KeyColumn& key, int row) {
    CategoryValue value;
    value.text = key.text;
    if (key.text) value.chars = key.alpha->GetText(row).c_str();
    else if (key.computed) value.number = key.values[static_cast<size_t>(row)];
    else value.number = key.numeric->Value(row);
    return value;
}

// Orders values as a key index does: numbers ascending with missing
// values last, texts by their bytes.
bool Before(const CategoryValue& a, const CategoryValue& b) {
    if (a.text) return a.chars < b.chars;
    // A missing value is before nothing, not even another missing one. Two missing values are thus
    // equivalent, which the sort needs for a consistent order.
    if (IsNA(a.number)) return false;
    if (IsNA(b.number)) return true;
    return a.number < b.number;
}

// Expects upper-case text, so the caller converts first. A word such as X(-1) or LOG(X) fails on
// its parentheses and then places no condition on the observations.
bool IsPlainSeriesName(const std::string& word) {
    return !word.empty() && !std::isdigit(static_cast<unsigned char>(word[0])) &&
           word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$") == std::string::npos;
}

}  // namespace

// Works in three stages: collect the distinct key combinations, mark the dropped ones, then write
// an expression and a display name for each one left. The list is cleared at the start, and a
// failure in the last stage can leave it partly filled, so it is meaningful only when the result
// is true.
bool PoolExpandCategories(const Pool& pool, const std::string& item, const std::string& sampleText,
                          const std::vector<std::string>& estimationWords, int maxLag,
                          std::vector<PoolExpandCategory>& categories) {
    categories.clear();
    if (ErrorPending()) return false;
    const std::vector<std::string> identifiers = pool.IdentifierList();
    if (identifiers.empty()) {
        SetError(kErrorNoPoolIdentifiers);
        return false;
    }
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    std::string specification, prefix, suffix;
    if (!SplitExpandItem(item, &specification, &prefix, &suffix)) return false;
    std::vector<std::string> arguments = SplitTopLevel(CallArguments(specification), kMaxArguments);
    // The keys come before the first @DROP; a quoted argument is the
    // sample the categories are taken over.
    std::vector<std::string> keys;
    std::string sampleOver = sampleText;
    // Stays at the argument count when there is no drop option, which makes the option loop
    // further down run zero times.
    size_t firstDrop = arguments.size();
    for (size_t a = 0; a < arguments.size(); ++a)
        if (UpperAscii(arguments[a]).rfind("@DROP", 0) == 0) {
            firstDrop = a;
            break;
        }
    bool sampleTaken = false;
    for (size_t a = 0; a < arguments.size(); ++a) {
        // Only the first quoted argument is taken as the sample, and it may stand before or after
        // the drop options.
        if (!sampleTaken && !arguments[a].empty() && arguments[a][0] == '"') {
            sampleOver = Unquoted(arguments[a]);
            sampleTaken = true;
            continue;
        }
        if (a < firstDrop && !arguments[a].empty()) keys.push_back(UpperAscii(arguments[a]));
    }
    if (keys.empty()) {
        SetErrorWithChars(kErrorExpandArguments, "", ("in " + item).c_str());
        return false;
    }
    if (TrimmedBlanks(sampleOver).empty()) sampleOver = CurrentPageSampleText();
    sample over(page, sampleOver.c_str());
    if (ErrorPending()) return false;
    const int length = page->ObservationCount();

    // Keys without "?" name the same series everywhere: one pass.
    std::string probe = item;
    SubstituteCrossSection(pool, probe, identifiers.front(), true, false);
    // Substituting an identifier that leaves the text unchanged shows that the item does not
    // depend on the cross-section.
    const size_t passes = probe == item ? 1 : identifiers.size();

    // A category, with the key series and observation it was first met
    // at, whose value maps give its display name.
    struct Found {
        std::vector<CategoryValue> values;
        std::vector<series*> keys;
        // A page row, passed later to the key series to look up the label of the value.
        int row = 0;
    };
    std::vector<Found> found;
    // Whether each key was text in the first pass; later passes must agree, because the
    // comparisons read only one side's kind.
    std::vector<bool> firstKinds;
    for (size_t k = 0; k < passes && !ErrorPending(); ++k) {
        const std::string& identifier = identifiers[k];
        std::vector<KeyColumn> columns;
        for (size_t j = 0; j < keys.size(); ++j) {
            std::string name = keys[j];
            SubstituteCrossSection(pool, name, identifier, true, true);
            if (ErrorPending()) return false;
            object* named = page->FindObject(name.c_str(), 0, false);
            KeyColumn key;
            // The text type is tried first because a seriesAlpha is itself a series, so the
            // numeric cast would accept it too.
            key.alpha = dynamic_cast<seriesAlpha*>(named);
            key.numeric = key.alpha ? nullptr : dynamic_cast<series*>(named);
            key.text = key.alpha != nullptr;
            if (!key.alpha && !key.numeric) {
                // A formula of numbers (a name of nothing is error 6 there).
                std::unique_ptr<series_list> list = ListOfWords({name});
                if (ErrorPending()) return false;
                int constantIndex = -1;
                std::vector<std::vector<double>> columnValues = ListColumns(*list, length, constantIndex);
                if (ErrorPending()) return false;
                // A key must give a single value per observation, so a word that yields several
                // columns, or none, is refused.
                if (columnValues.size() != 1) {
                    SetErrorWithChars(kErrorExpandArguments, "", ("in " + item).c_str());
                    return false;
                }
                key.computed = true;
                key.values = std::move(columnValues.front());
            }
            if (k == 0) firstKinds.push_back(key.text);
            else if (firstKinds[j] != key.text) {
                SetErrorWithChars(kErrorInternal, "", ("- " + name + " is not of the kind of its series in the first cross-section").c_str());
                return false;
            }
            columns.push_back(key);
        }
        // The observations the estimation can use in this cross-section.
        std::vector<series*> required;
        for (const std::string& word : estimationWords) {
            std::string name = word;
            SubstituteCrossSection(pool, name, identifier, true, true);
            if (ErrorPending()) return false;
            name = UpperAscii(name);
            // The constant and words that are not plain names are passed over. A plain name that
            // finds no numeric series is also left out of the presence test, without an error
            // here.
            if (name == "C" || !IsPlainSeriesName(name)) continue;
            if (auto* s = dynamic_cast<series*>(page->FindObject(name.c_str(), 0, false)))
                if (!dynamic_cast<seriesAlpha*>(s)) required.push_back(s);
        }
        std::vector<int> rows;
        for (int r = 0; r < length; ++r) {
            if (!over.IsIncluded(r)) continue;
            bool present = true;
            // With maxLag 2, row 5 needs values at rows 5, 4 and 3, and rows 0 and 1 fail whenever
            // a series is required. Only row r itself has to be in the sample; its lags may lie
            // before it.
            for (series* s : required)
                for (int lag = 0; lag <= maxLag && present; ++lag)
                    present = r - lag >= 0 && !IsNA(s->Value(r - lag));
            if (present) rows.push_back(r);
        }
        std::vector<std::vector<CategoryValue>> values;
        values.reserve(rows.size());
        for (int r : rows) {
            std::vector<CategoryValue> tuple;
            // Key values are not tested for being present, so a missing key value makes a category
            // of its own.
            for (const KeyColumn& key : columns) tuple.push_back(ValueAt(key, r));
            values.push_back(std::move(tuple));
        }
        std::vector<size_t> order(values.size());
        std::iota(order.begin(), order.end(), 0);
        // Sorts row positions by the first key, then the second, and so on. Being stable, it
        // leaves equal combinations in row order, so the row kept for a new category is the
        // earliest one in this cross-section.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            for (size_t j = 0; j < keys.size(); ++j) {
                if (Before(values[a][j], values[b][j])) return true;
                if (Before(values[b][j], values[a][j])) return false;
            }
            return false;
        });
        for (size_t position = 0; position < order.size(); ++position) {
            const std::vector<CategoryValue>& tuple = values[order[position]];
            auto same = [&](const Found& f) {
                for (size_t j = 0; j < keys.size(); ++j)
                    if (!SameValue(f.values[j], tuple[j])) return false;
                return true;
            };
            // Compares with the categories of earlier cross-sections too, and new ones go at the
            // end. If the first cross-section holds 1 and 3 and the second 2 and 3, the order is
            // 1, 3, 2, not a sorted list.
            if (std::any_of(found.begin(), found.end(), same)) continue;
            Found category{tuple, {}, rows[order[position]]};
            // A computed key has no series, so its entry is null and no label is looked up for it.
            for (const KeyColumn& key : columns)
                category.keys.push_back(key.alpha ? static_cast<series*>(key.alpha) : key.computed ? nullptr : key.numeric);
            found.push_back(std::move(category));
        }
    }
    if (ErrorPending()) return false;

    // The drop options.
    std::vector<bool> dropped(found.size(), false);
    for (size_t a = firstDrop; a < arguments.size(); ++a) {
        const std::string option = UpperAscii(arguments[a]);
        if (option == "@DROPFIRST") {
            if (!found.empty()) dropped.front() = true;
        } else if (option == "@DROPLAST") {
            // The last one in the order met, which need not be the largest: for 1, 3, 2 this drops
            // 2.
            if (!found.empty()) dropped.back() = true;
        } else if (option.rfind("@DROP(", 0) == 0) {
            // Reads the argument as given, not its upper-case copy, because text values are
            // compared by exact case.
            const std::vector<std::string> wanted = SplitTopLevel(CallArguments(arguments[a]), kMaxDropValues);
            // The second test catches @DROP() with a single key, where the one empty part would
            // pass the count.
            if (wanted.size() < keys.size() || (wanted.size() == 1 && wanted[0].empty())) {
                SetErrorWithChars(kErrorDropArguments, "", ("in " + item).c_str());
                return false;
            }
            for (size_t c = 0; c < found.size(); ++c) {
                bool all = true;
                // Every key has to match. With two keys, @DROP(1,*) marks (1,1) and (1,2) but
                // leaves (2,1).
                for (size_t j = 0; j < keys.size() && all; ++j) {
                    const std::string& v = wanted[j];
                    if (v == "*") continue;
                    const CategoryValue& have = found[c].values[j];
                    if (have.text) {
                        all = have.chars == Unquoted(v);
                    } else {
                        char* end = nullptr;
                        const double number = UpperAscii(v) == "NA" ? NA : std::strtod(v.c_str(), &end);
                        // end stays null when NA was written, so only the missing-value test can
                        // then succeed. Otherwise the number must reach the end of the text: 1X
                        // does not match 1.
                        all = (IsNA(number) && IsNA(have.number)) || (end && *end == '\0' && number == have.number);
                    }
                }
                if (all) dropped[c] = true;
            }
        }
    }

    for (size_t c = 0; c < found.size(); ++c) {
        // Dropped categories are skipped before the integer test, so a value such as 2.5 raises no
        // error once it is dropped.
        if (dropped[c]) continue;
        std::string condition, display;
        for (size_t j = 0; j < keys.size(); ++j) {
            const CategoryValue& v = found[c].values[j];
            std::string valueText;
            if (v.text) {
                valueText = "\"" + v.chars + "\"";
            } else if (IsNA(v.number)) {
                valueText = "NA";
            } else {
                // The size bound keeps the conversion to long long within range and exact, and
                // also turns away infinities, which equal their own floor.
                if (v.number != std::floor(v.number) || std::fabs(v.number) > 1e15) {
                    SetErrorWithChars(kErrorExpandNonInteger, keys[j].c_str(), "");
                    return false;
                }
                valueText = std::to_string(static_cast<long long>(v.number));
            }
            // A value map's label names the value where the key has one.
            int mapped = 0;
            vstring label;
            // Asked of the series and row where the category was first met. The label changes the
            // display name only; the condition keeps the value itself.
            if (series* key = found[c].keys[j]) label = key->GetMappedText(&mapped, found[c].row, DisplayFormat());
            std::string shown = mapped == 1 ? std::string(label.c_str())
                                : v.text    ? v.chars
                                            : valueText;
            if (shown.empty()) shown = "<blank>";
            const std::string part = keys[j] + "=" + valueText;
            // A single key stands bare. With more, each comparison gets parentheses and they are
            // multiplied, so the product is 1 only where all of them hold.
            condition += keys.size() == 1 ? part : (j ? "*(" : "(") + part + ")";
            display += (j ? "," : "") + keys[j] + "=" + shown;
        }
        // Inside a longer expression the split put the parentheses around
        // the dummy's place.
        categories.push_back({prefix + condition + suffix, display});
    }
    return true;
}

bool ParsePoolListWords(const Pool& pool, const std::string& text, bool estimationMode, PoolListWords& out) {
    // Items and display grow together and stay the same length. A failure part way leaves the
    // words read so far in out, so check the result before using it.
    out = PoolListWords();
    if (ErrorPending()) return false;
    if (pool.IdentifierList().empty()) {
        SetError(kErrorNoPoolIdentifiers);
        return false;
    }
    for (const std::string& typed : PoolWords(text)) {
        // Quoted text keeps its case, since text key values are matched byte by byte.
        const std::string word = UpperAsciiOutsideQuotes(typed);
        // The text before the first parenthesis, or the whole word when there is none, so ARX is
        // not taken for an AR term.
        const std::string name = word.substr(0, word.find('('));
        if (name == "AR") {
            if (estimationMode) continue;
            if (static_cast<int>(out.arLags.size()) >= kMaxArLags) {
                SetTooManyArmaTermsError(kMaxArLags);
                return false;
            }
            const int lag = ParsePositiveCount(CallArguments(word).c_str());
            if (ErrorPending()) return false;
            // Repeated lags are kept as written; TakeArTerms in the pool handler skips the
            // repeats.
            out.arLags.push_back(lag);
            continue;
        }
        // Not conditional on the mode, so these terms are refused in estimation mode as well.
        if (name == "MA" || name == "SAR" || name == "SMA") {
            SetError(kErrorSystemArmaTerms);
            return false;
        }
        // Searched anywhere in the word, because the call may sit inside a longer expression such
        // as X?*@EXPAND(G?).
        if (word.find("@EXPAND") != std::string::npos) {
            if (estimationMode) continue;
            std::vector<PoolExpandCategory> categories;
            // The empty sample text selects the current sample unless the item quotes its own.
            // With no estimation words, no included observation is left out for missing data.
            if (!PoolExpandCategories(pool, word, std::string(), {}, 0, categories)) return false;
            for (const PoolExpandCategory& category : categories) {
                out.items.push_back(category.expression);
                out.display.push_back(category.display);
            }
            continue;
        }
        out.items.push_back(word);
        out.display.push_back(word);
    }
    return true;
}
