// The factor record of categorical graphs: its option words, the statistic words and its validation.
#include "graph/categorical/by_create_opt.h"

#include <algorithm>
#include <cstdlib>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/objects/current_page.h"
#include "core/text/text_case.h"
#include "workfile/pages/workfile.h"

namespace {

// Items separated by commas outside parentheses.
std::vector<std::string> SplitItems(const std::string& text) {
    // The result has at least one item, since empty text gives one empty string; ParseByOptions
    // relies on this when it takes the front item. Example: "f(a,b), INCNA" gives "f(a,b)" and
    // "INCNA", as the inner comma is at depth 1.
    std::vector<std::string> items;
    std::string current;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            items.push_back(TrimmedBlanks(current, kSpacesAndTabs));
            current.clear();
            continue;
        }
        current += c;
    }
    items.push_back(TrimmedBlanks(current, kSpacesAndTabs));
    return items;
}

bool ParseInteger(const std::string& text, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "12x" fails and leaves *value untouched.
    if (*end != '\0') return false;
    *value = static_cast<int>(v);
    return true;
}

// Writes a three-bit field that starts at `shift`. UPPER at shift 20 clears 0x700000 and sets
// 0x100000; an unknown word leaves the field as it was.
void SetCase(uint32_t* flags, int shift, const std::string& value) {
    int code = -1;
    if (value == "UPPER") code = 1;
    else if (value == "LOWER") code = 2;
    else if (value == "TITLE") code = 4;
    if (code >= 0) *flags = (*flags & ~(7u << shift)) | (static_cast<uint32_t>(code) << shift);
}

// A factor's options after its name.
void ApplyFactorOption(ByFactor* factor, const std::string& item) {
    // Without an equals sign the whole item is the word and the value is empty. Words that match
    // nothing below are ignored without an error.
    const size_t equals = item.find('=');
    const std::string word = UpperAscii(TrimmedBlanks(item.substr(0, equals), kSpacesAndTabs));
    const std::string value = equals == std::string::npos ? std::string() : UpperAscii(TrimmedBlanks(item.substr(equals + 1), kSpacesAndTabs));
    uint32_t& flags = factor->flags;
    if (word == "INCNA") flags &= ~kFactorExcludeNA;
    else if (word == "INCTOT" || word == "INCTOTAL") flags |= kFactorTotal;
    else if (word == "ISCALE" || word == "ISCALEY") flags |= kFactorIndependentY;
    else if (word == "ISCALEX") flags |= kFactorIndependentX;
    else if (word == "CSCALE" || word == "CSCALEY") flags &= ~kFactorIndependentY;
    else if (word == "CSCALEX") flags &= ~kFactorIndependentX;
    else if (word == "DISPNAME") flags |= 0x40000;
    else if (word == "NODISPNAME") flags &= ~0x40000u;
    else if (word == "LABEL") {
        const int code = value == "AUTO" ? 0 : value == "BOTH" ? 1 : value == "VALUE" ? 2 : -1;
        // The label code fills bits 16 and 17, so BOTH gives 0x10000 and VALUE gives 0x20000. The
        // bits are cleared first so that a later LABEL replaces an earlier one.
        if (code >= 0) flags = (flags & ~0x30000u) | (static_cast<uint32_t>(code) << 16);
    } else if (word == "NCASE") {
        SetCase(&flags, 20, value);
    } else if (word == "VCASE") {
        SetCase(&flags, 23, value);
    } else if (word == "BINTYPE") {
        if (value == "QUANT" || value == "QUANTILE") factor->binType = 1;
        else if (value == "VAL" || value == "VALUE") factor->binType = 2;
        else if (value == "NONE") factor->binType = 3;
    } else if (word == "BINCOUNT") {
        int n = 0;
        // A count below 2 becomes 2, the same minimum that Validate applies; text that is not an
        // integer leaves the count alone.
        if (ParseInteger(value, &n)) factor->binCount = n > 1 ? n : 2;
    }
}

}  // namespace

// The index counts across factors first and then within factors, the order in which ParseByOptions
// fills the slots. The result is -1 without a series factor.
int ByCreateOpt::SeriesSlot() const {
    for (int i = 0; i < FactorCount(); ++i)
        if (UpperAscii(factors[i].name) == kSeriesFactorName) return i;
    return -1;
}

bool ByCreateOpt::Equals(const ByCreateOpt& other) const {
    if (withinCount != other.withinCount || acrossCount != other.acrossCount || uniqueCount != other.uniqueCount ||
        favorLegend != other.favorLegend || seriesPosition != other.seriesPosition)
        return false;
    for (int i = 0; i < FactorCount(); ++i) {
        const ByFactor &a = factors[i], &b = other.factors[i];
        // Names are compared exactly here, so "region" and "REGION" make two records differ,
        // although Validate treats them as the same factor.
        if (a.name != b.name || a.flags != b.flags || a.binType != b.binType || a.binCount != b.binCount) return false;
    }
    return true;
}

// Returns 1 when the record is usable and 0 at the first bad factor. It also corrects as it goes:
// bin counts rise to at least 2 and the unique count is clamped, so a call can change the record.
int ByCreateOpt::Validate(bool report, bool checkExpressions) {
    workfile* page = checkExpressions ? ActivePageOf(GetCurrentWorkfile()) : nullptr;
    for (int i = 0; i < FactorCount(); ++i) {
        for (int j = 0; j < i; ++j)
            if (UpperAscii(factors[j].name) == UpperAscii(factors[i].name)) {
                if (report) SetErrorWithChars(kErrorFactorListedTwice, factors[i].name.c_str(), nullptr);
                return 0;
            }
        // The series factor stands for the graph's own series, so no workfile lookup is made for
        // it. The duplicate test above still covers it.
        if (UpperAscii(factors[i].name) == kSeriesFactorName) continue;
        factors[i].binCount = std::max(factors[i].binCount, 2);
        if (page && !page->FindSeries(factors[i].name.c_str(), true, report)) {
            // The lookup may have left an error behind, which a caller that asked for no report
            // must not find later.
            if (!report) ClearError();
            return 0;
        }
    }
    // The value -1 means the count is chosen by GetUniqueWithin, so it must not be clamped to 0.
    if (uniqueCount != -1) uniqueCount = std::clamp(uniqueCount, 0, withinCount);
    return 1;
}

int ByCreateOpt::GetUniqueWithin(bool pie) const {
    if (pie) return withinCount;
    // With the automatic setting, one within factor is unique when there are two or more, and none
    // otherwise.
    if (uniqueCount == -1) return withinCount > 1 ? 1 : 0;
    return uniqueCount;
}

void ByCreateOpt::ConstructForGraph(uint32_t type, uint32_t flags, int seriesCount) {
    Reset();
    const bool pie = (type & 0xF) == 3;
    // Pies put the series within. Other graphs put it across when one of the tested flag bits is
    // set or there is at most one series.
    const bool across = !pie && ((flags & 0x310) != 0 || seriesCount <= 1);
    ByFactor& factor = factors[0];
    factor.name = kSeriesFactorName;
    factor.flags = kFactorIndependentX | kFactorIndependentY;
    if (across) {
        acrossCount = 1;
        seriesPosition = 0;
    } else {
        withinCount = 1;
        // Position codes: 0 is first across, 1 later across, 2 first within and 3 later within.
        seriesPosition = 2;
    }
}

void ByCreateOpt::ConstructForGraph(uint32_t type, uint32_t flags, int seriesCount,
                                    const std::vector<std::string>& identifiers, int* statistic) {
    // The basic form leaves the series factor alone in slot 0, so slots 1 and 2 are free for the
    // identifiers. With fewer than two identifiers that basic record stands.
    ConstructForGraph(type, flags, seriesCount);
    if (identifiers.size() < 2) return;
    const bool xy = (type & 0xF) == 1;
    const bool raw = *statistic == kStatisticRawData;
    const std::string& first = identifiers[0];
    const std::string& second = identifiers[1];
    if (xy && withinCount == 1) {
        // The identifier's categories are the elements, the series after it.
        withinCount = 2;
        // The series factor is copied up before slot 0 is overwritten, which puts the identifier
        // ahead of it.
        factors[1] = factors[0];
        factors[0] = ByFactor();
        factors[0].name = raw ? second : first;
        seriesPosition = 3;
        uniqueCount = 1;
        return;
    }
    factors[1] = ByFactor();
    factors[1].name = xy && raw ? second : first;
    ++withinCount;
    // The mask ignores bits 8 to 19 and 24 to 27 of the type. Thus 0x10020 reduces to 0x20 and
    // matches, while 0x100020 keeps its bit 20 and does not.
    const uint32_t kind = type & 0xF0F000FF;
    const bool barLike = (flags & 0xF) == 0 && (kind == 0x20 || kind == 0x30 || kind == 0x40 || kind == 0x50);
    if (!barLike) return;
    factors[2] = ByFactor();
    factors[2].name = second;
    ++withinCount;
    // Both identifiers are now within factors. The statistic becomes 16, the code that
    // ParseStatisticWord gives for NONE.
    uniqueCount = 1;
    *statistic = 16;
    favorLegend = true;
}

// Meant for a record without a series factor, as a second one would fail the duplicate test in
// Validate. The loop runs downward so that each slot is read before it is overwritten.
void ByCreateOpt::InsertSeriesFactor() {
    for (int k = kMaxFactors - 1; k > 0; --k) factors[k] = factors[k - 1];
    factors[0] = ByFactor();
    factors[0].name = kSeriesFactorName;
    factors[0].flags = kFactorIndependentX | kFactorIndependentY;
    acrossCount = std::min(acrossCount + 1, kMaxFactors);
    // A full record loses its last factor. With eight slots, 2 across and 6 within become 3 across
    // and 5 within.
    withinCount = std::min(withinCount, kMaxFactors - acrossCount);
    seriesPosition = 0;
}

// Parses one word into the next free slot and returns 0, with the record unchanged, when the word
// is refused. Across words must come before within words, because the slots fill in call order
// while the counts assume across factors first.
int ParseFactorWord(const std::string& word, bool* seriesSeen, int* factorIndex, ByCreateOpt* options, bool across) {
    const size_t open = word.find('(');
    const size_t close = word.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return 0;
    const std::vector<std::string> items = SplitItems(word.substr(open + 1, close - open - 1));
    if (items.empty() || items.front().empty()) return 0;
    const bool isSeries = UpperAscii(items.front()) == kSeriesFactorName;
    if (isSeries && *seriesSeen) return 0;
    // Until the series factor has been seen, the last slot is held back for it.
    const int limit = *seriesSeen || isSeries ? kMaxFactors : kMaxFactors - 1;
    if (*factorIndex >= limit) return 0;
    ByFactor& factor = options->factors[*factorIndex];
    factor = ByFactor();
    factor.name = isSeries ? std::string(kSeriesFactorName) : items.front();
    for (size_t i = 1; i < items.size(); ++i) ApplyFactorOption(&factor, items[i]);
    if (isSeries) {
        *seriesSeen = true;
        // Tested before the counts go up, so a count of 0 means that this factor opens its list.
        const bool first = across ? options->acrossCount == 0 : options->withinCount == 0;
        options->seriesPosition = (across ? 0 : 2) + (first ? 0 : 1);
        // Set after the options, so a CSCALE or BINTYPE given with the series factor has no effect
        // here.
        factor.flags |= kFactorIndependentX | kFactorIndependentY;
        factor.binType = 0;
    }
    ++*factorIndex;
    if (across) ++options->acrossCount;
    else ++options->withinCount;
    return 1;
}

bool ParseStatisticWord(const std::string& text, int* code, int* parameter) {
    *parameter = 500;
    const std::string word = UpperAscii(TrimmedBlanks(text, kSpacesAndTabs));
    // Empty text is not an error: it selects raw data.
    if (word.empty()) {
        *code = kStatisticRawData;
        return true;
    }
    static const struct {
        const char* word;
        int code;
    } kWords[] = {{"MEAN", 0}, {"MED", 1},      {"MEDIAN", 1},  {"MAX", 2},       {"MIN", 3},   {"SUM", 4},
                  {"SUMSQ", 5}, {"VAR", 6},     {"SD", 7},      {"SKEW", 8},      {"SKEWNESS", 8}, {"KURT", 9},
                  {"KURTOSIS", 9}, {"OBS", 11}, {"NAS", 12},    {"FIRST", 13},    {"LAST", 14}, {"UNIQUE", 15},
                  {"NONE", 16}};
    for (const auto& entry : kWords)
        if (word == entry.word) {
            *code = entry.code;
            return true;
        }
    // Matched by prefix, so QUANT and QUANTILE both work, with or without a parameter.
    if (word.rfind("QUANT", 0) == 0) {
        *code = 10;
        const size_t open = word.find('(');
        if (open != std::string::npos) {
            const double p = std::atof(word.c_str() + open + 1);
            // The quantile is stored in ten-thousandths: QUANT(0.25) gives 2500. A value outside
            // the open range 0.001 to 0.999 leaves the default from above.
            if (p > 0.001 && p < 0.999 && p > 0.0001 && p < 0.9999) *parameter = static_cast<int>(p * 10000);
        }
        return true;
    }
    SetError(kErrorUndefinedContraction);
    return false;
}

// Splits at blanks outside parentheses, files the ACROSS and WITHIN words in `words` and returns
// the rest in order. "across(region, INCTOT) x" files "region, INCTOT" as across and returns "x".
// A blank before the parenthesis makes two ordinary words instead.
std::vector<std::string> SplitFactorWords(const std::string& arguments, ByOptionWords* words) {
    std::vector<std::string> others;
    std::string current;
    int depth = 0;
    const auto flush = [&]() {
        const std::string word = TrimmedBlanks(current, kSpacesAndTabs);
        current.clear();
        if (word.empty()) return;
        const std::string upper = UpperAscii(word);
        for (const char* key : {"ACROSS(", "WITHIN("})
            if (upper.rfind(key, 0) == 0 && upper.back() == ')') {
                const size_t start = std::char_traits<char>::length(key);
                // The text is cut from the original word, not from the upper-case copy used for
                // matching, so factor names keep their case.
                words->factorWords.emplace_back(key[0] == 'A', word.substr(start, word.size() - start - 1));
                return;
            }
        others.push_back(word);
    };
    for (char c : arguments) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if ((c == ' ' || c == '\t') && depth == 0) {
            flush();
            continue;
        }
        current += c;
    }
    // The last word has no blank after it to trigger the flush.
    flush();
    return others;
}

bool ParseByOptions(ByCreateOpt* options, const ByOptionWords& words, int seriesCount, int statistic) {
    options->Reset();
    std::vector<ByFactor> across, within;
    bool seriesGiven = false;
    int seriesPosition = 0;
    // Across words are read first whatever their order in the command, so they also have first
    // claim on the limited slots.
    for (bool acrossPass : {true, false})
        for (const auto& [isAcross, text] : words.factorWords) {
            if (isAcross != acrossPass) continue;
            const std::vector<std::string> items = SplitItems(text);
            ByFactor factor;
            factor.name = items.front();
            const bool isSeries = UpperAscii(factor.name) == kSeriesFactorName;
            if (isSeries) {
                if (seriesGiven) continue;
                seriesGiven = true;
                factor.name = kSeriesFactorName;
                // Set before the options are applied, so unlike in ParseFactorWord an option such
                // as CSCALE can still change it.
                factor.flags |= kFactorIndependentX | kFactorIndependentY;
                factor.binType = 0;
            } else if (factor.name.empty()) {
                continue;
            }
            for (size_t i = 1; i < items.size(); ++i) ApplyFactorOption(&factor, items[i]);
            // "@SERIES" always takes a slot: seven others at most.
            if (!isSeries && static_cast<int>(across.size() + within.size()) >= kMaxFactors - 1) continue;
            std::vector<ByFactor>& list = isAcross ? across : within;
            if (isSeries) {
                if (isAcross || seriesCount == 1) {
                    // A lone series given as within is moved to the front of the across list. With
                    // ACROSS(region) and WITHIN(@SERIES) the across list becomes "@SERIES",
                    // region, and the position is 0.
                    seriesPosition = across.empty() || (!isAcross && seriesCount == 1) ? 0 : 1;
                    if (!isAcross) across.insert(across.begin(), factor);
                    else list.push_back(factor);
                } else {
                    seriesPosition = within.empty() ? 2 : 3;
                    list.push_back(factor);
                }
            } else {
                list.push_back(factor);
            }
        }
    const bool any = !across.empty() || !within.empty();
    // Factors without a series factor get one at the front of the across list, so WITHIN(region)
    // alone yields one across and one within factor.
    if (any && !seriesGiven) {
        ByFactor factor;
        factor.name = kSeriesFactorName;
        factor.flags = kFactorIndependentX | kFactorIndependentY;
        across.insert(across.begin(), factor);
        seriesPosition = 0;
    }
    options->acrossCount = static_cast<int>(across.size());
    options->withinCount = static_cast<int>(within.size());
    int slot = 0;
    for (const ByFactor& f : across) options->factors[slot++] = f;
    for (const ByFactor& f : within) options->factors[slot++] = f;
    options->seriesPosition = seriesPosition;
    options->favorLegend = words.favorLegend;
    if (statistic != kStatisticRawData) {
        int n = 0;
        // The row setting wins over the element one, and the common count is tried only when the
        // chosen text is not an integer. With 3 within factors, a common count of 1 makes 2
        // unique.
        const std::string& unique = words.rowWithin.empty() ? words.elemUnique : words.rowWithin;
        if (ParseInteger(unique, &n)) {
            if (n >= 0 && n <= options->withinCount) options->uniqueCount = n;
        } else if (ParseInteger(words.elemCommon, &n)) {
            if (options->withinCount - n >= 0) options->uniqueCount = options->withinCount - n;
        }
    }
    // False means that no factor was given and the record holds none.
    return any;
}
