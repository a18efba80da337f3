// The pool estimation handler: from the pool's stored specification,
// options and sample to its estimates, through the panel kernel's linear
// estimator over the stacked cross-sections.
#include "estimation/pool/pool_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ctime>
#include <string>
#include <utility>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_driver.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_options.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_expand.h"
#include "estimation/pool/pool_options.h"
#include "estimation/pool/pool_series_lists.h"
#include "estimation/pool/pool_spec_parts.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

bool IsC(const std::string& word) { return word == "C"; }

bool HoldsC(const std::vector<std::string>& words) { return std::any_of(words.begin(), words.end(), IsC); }

void RemoveC(std::vector<std::string>& words) { words.erase(std::remove_if(words.begin(), words.end(), IsC), words.end()); }

std::vector<std::string> UpperSpecificationWords(const std::string& text) {
    std::vector<std::string> words = SpecificationWords(text);
    for (std::string& word : words) word = UpperAscii(word);
    return words;
}

bool IsArWord(const std::string& word) { return word.substr(0, word.find('(')) == "AR"; }

bool HoldsAr(const std::vector<std::string>& words) { return std::any_of(words.begin(), words.end(), IsArWord); }

// Moves the AR(n) words of a regressor part into their orders, as a pool
// list reads them: error 430 for an order that is not positive, 30 past
// 24 terms, 85 for MA, SAR and SMA terms.
bool TakeArTerms(const Pool& pool, std::vector<std::string>& words, std::vector<int>& orders) {
    std::vector<std::string> kept, terms;
    for (const std::string& word : words) {
        const std::string name = word.substr(0, word.find('('));
        if (IsArWord(word) || name == "MA" || name == "SAR" || name == "SMA") terms.push_back(word);
        else kept.push_back(word);
    }
    if (terms.empty()) return true;
    std::string joined;
    for (const std::string& term : terms) joined += term + " ";
    PoolListWords read;
    if (!ParsePoolListWords(pool, joined, false, read)) return false;
    for (int order : read.arLags)
        if (order > 100000) {
            SetErrorWithChars(kErrorIllegalSpecification, "", ". AR order too large");
            return false;
        } else if (std::find(orders.begin(), orders.end(), order) == orders.end()) {
            orders.push_back(order);
        }
    words = kept;
    return true;
}

// The @EXPAND words of a regressor part replaced by their dummies, whose
// categories come from the observations the estimation can use.
bool ExpandCategoricalWords(const Pool& pool, std::vector<std::string>& words, const std::string& sampleText,
                            const std::vector<std::string>& estimationWords, int maxLag) {
    std::vector<std::string> expanded;
    for (const std::string& word : words) {
        if (word.find("@EXPAND") == std::string::npos) {
            expanded.push_back(word);
            continue;
        }
        std::vector<PoolExpandCategory> categories;
        if (!PoolExpandCategories(pool, word, sampleText, estimationWords, maxLag, categories)) return false;
        for (const PoolExpandCategory& category : categories) expanded.push_back(category.expression);
    }
    words = expanded;
    return true;
}

bool HasCrossSectionEffect(int effectsCase) { return effectsCase == 1 || effectsCase == 2 || effectsCase >= 5; }
bool HasPeriodEffect(int effectsCase) { return effectsCase >= 3 && effectsCase <= 8; }

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

std::string ReplacePlaceholder(std::string text, const std::string& identifier) {
    for (size_t at = text.find('?'); at != std::string::npos; at = text.find('?', at + identifier.size()))
        text.replace(at, 1, identifier);
    return text;
}

// A copy owning its own vectors (copies of the record share them).
std::shared_ptr<RandomEffectsComponents> DeepCopy(const RandomEffectsComponents& source) {
    auto copy = std::make_shared<RandomEffectsComponents>(source);
    copy->crossThetas = source.crossThetas.Clone();
    copy->periodThetas = source.periodThetas.Clone();
    copy->weights = source.weights.Clone();
    copy->groupVariances = source.groupVariances.Clone();
    copy->surCovariance = source.surCovariance.Clone();
    return copy;
}

// Whether kept weights fit the weight type over n cross-sections and t
// periods.
bool WeightsFit(const RandomEffectsComponents& kept, int weightType, int n, int t) {
    if (kept.status != 0) return false;
    switch (weightType) {
        case kWeightCrossDiagonal: return kept.weights.length == n && kept.groupVariances.length == n;
        case kWeightPeriodDiagonal: return kept.weights.length == t && kept.groupVariances.length == t;
        case kWeightCrossSur: return kept.surCovariance.order == n;
        case kWeightPeriodSur: return kept.surCovariance.order == t;
        default: return true;
    }
}

}  // namespace

PoolHandler::PoolHandler(Pool& pool, bool useEstimationIdentifiers)
    : pool_(pool), useEstimationIdentifiers_(useEstimationIdentifiers) {}

PoolHandler::~PoolHandler() = default;

bool PoolHandler::ParseSpecification() {
    method_ = pool_.coarseMethod;
    if (method_ != kMethodLS && method_ != kMethodTSLS && method_ != kMethodPoolToSystem) {
        SetError(kErrorNotSupported);
        return false;
    }
    tsls_ = method_ == kMethodTSLS;
    // A pool being made a system keeps its instruments as written, for the
    // equations it gives; it is never estimated.
    const bool instruments = tsls_ || method_ == kMethodPoolToSystem;
    PoolEqTran record(pool_);
    record.ParseOptions(&pool_.options);
    if (ErrorPending()) return false;
    effectsCase_ = record.GetEffectsCase();
    weightType_ = record.GetWeightType();
    if (ErrorPending()) return false;
    balancedOption_ = false;
    for (const std::string& item : pool_.options.items)
        if (UpperAscii(item) == "B") balancedOption_ = true;

    PoolSpecParts parts;
    parts.Parse(pool_.specification, instruments, false);
    if (ErrorPending()) return false;
    PoolWordLists& w = words_;
    w.dependent = UpperAscii(TrimmedBlanks(parts.dependent));
    w.common = UpperSpecificationWords(parts.commonRegressors);
    w.crossSection = UpperSpecificationWords(parts.crossSectionRegressors);
    w.period = UpperSpecificationWords(parts.periodRegressors);
    if (instruments) {
        w.commonInstruments = UpperSpecificationWords(parts.commonInstruments);
        w.crossSectionInstruments = UpperSpecificationWords(parts.crossSectionInstruments);
        w.periodInstruments = UpperSpecificationWords(parts.periodInstruments);
    }
    if (w.dependent.empty() || (w.common.empty() && w.crossSection.empty() && w.period.empty())) {
        SetError(kErrorIncompleteSpecification);
        return false;
    }
    // The constant: effects absorb the specific intercepts of their
    // dimension, and need a common one to take the overall level.
    if (HasCrossSectionEffect(effectsCase_)) RemoveC(w.crossSection);
    if (HasPeriodEffect(effectsCase_)) RemoveC(w.period);
    if (effectsCase_ != 0 && !HoldsC(w.common) && !HoldsC(w.crossSection) && !HoldsC(w.period))
        w.common.insert(w.common.begin(), "C");
    if (tsls_) {
        if (w.commonInstruments.empty() && w.crossSectionInstruments.empty() && w.periodInstruments.empty()) {
            SetError(kErrorNoInstrumentList);
            return false;
        }
        if (!HoldsC(w.commonInstruments) && !HoldsC(w.crossSectionInstruments) && !HoldsC(w.periodInstruments))
            w.commonInstruments.insert(w.commonInstruments.begin(), "C");
    }
    hasConstant_ = HoldsC(w.common) || HoldsC(w.crossSection) || HoldsC(w.period);
    if (HoldsAr(w.period)) {
        SetErrorWithChars(kErrorIllegalSpecification, "", ". Period-specific AR terms are not allowed");
        return false;
    }
    if (HoldsAr(w.commonInstruments) || HoldsAr(w.crossSectionInstruments) || HoldsAr(w.periodInstruments)) {
        SetErrorWithChars(kErrorArmaNotAllowed, "", "in instrument lists");
        return false;
    }
    for (const std::string& dropped : droppedCommon_) {
        const auto at = std::find(w.common.begin(), w.common.end(), dropped);
        if (at != w.common.end()) w.common.erase(at);
    }
    // AR terms leave the regressors for their orders.
    w.commonAr.clear();
    w.crossSectionAr.clear();
    if (!TakeArTerms(pool_, w.common, w.commonAr) || !TakeArTerms(pool_, w.crossSection, w.crossSectionAr)) return false;
    {
        // @EXPAND dummies: categories over the estimation sample, where the
        // dependent variable and the other regressors are present back to
        // the AR order.
        std::vector<std::string> estimationWords{w.dependent};
        for (const auto* part : {&w.common, &w.crossSection, &w.period})
            for (const std::string& word : *part)
                if (word.find("@EXPAND") == std::string::npos) estimationWords.push_back(word);
        const int order = ArOrder();
        for (auto* part : {&w.common, &w.crossSection, &w.period, &w.commonInstruments, &w.crossSectionInstruments,
                           &w.periodInstruments})
            if (!ExpandCategoricalWords(pool_, *part, pool_.sampleText, estimationWords, order)) return false;
    }
    // Pools of old files with cross-section fixed effects carry no constant
    // beside their intercepts: the effects are the cross-sections' levels.
    // The fixed-effects sweep still needs a constant, so the fit takes one
    // and folds it into the effects afterwards. The AR iterations keep it
    // as a coefficient.
    foldedConstant_ = false;
    if (effectsCase_ == 1 && pool_.optionFormatStamp < Pool::kLegacyFormatLimit && !HasArTerms()) {
        RemoveC(w.common);
        RemoveC(w.crossSection);
        foldedConstant_ = !HoldsC(w.period);
        hasConstant_ = !foldedConstant_;
    }
    noExtraInstruments_ = false;
    for (const std::string& item : pool_.options.items)
        if (UpperAscii(TrimmedBlanks(item)) == "NOEXINST") noExtraInstruments_ = true;
    return true;
}

int PoolHandler::ArOrder() const {
    int order = 0;
    for (int lag : words_.commonAr) order = std::max(order, lag);
    for (int lag : words_.crossSectionAr) order = std::max(order, lag);
    return order;
}

namespace {

// Upper-case letters, digits, "_" and "$", not beginning with a digit.
bool IsPlainName(const std::string& word) {
    if (word.empty() || (word[0] >= '0' && word[0] <= '9')) return false;
    for (char c : word)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$')) return false;
    return true;
}

// The stored series of plain names, found in walks of the page's sorted
// list in name order: a binary search per name costs a cache miss per step
// on a page of many series. names[i * itemCount + k] is item k of
// cross-section i. The names of one item over the cross-sections are
// walked together: they mostly sort as the cross-sections do under the
// first item, so one sort of the cross-sections serves every item that
// keeps that order (checked; another item sorts its own). Only stored
// series of at least length observations are taken, their values noted
// beside them while the object is at hand (the caller reads them in
// another order). Entries stay null for names not found this way (an
// alias, another type or kind, too short, not sorted), which the caller
// looks up as usual.
struct StoredSeriesFound {
    std::vector<series*> found;
    std::vector<const double*> values;
};

StoredSeriesFound FindStoredSeries(workfile& page, const std::vector<std::string>& names, size_t itemCount,
                                   int length) {
    constexpr int kLookAhead = 8;
    StoredSeriesFound result;
    std::vector<series*>& found = result.found;
    found.assign(names.size(), nullptr);
    result.values.assign(names.size(), nullptr);
    objectList* list = page.objects;
    if (!list || !list->IsSorted() || itemCount == 0) return result;
    const size_t crossSections = names.size() / itemCount;
    // Plain names hold no lower-case letter; with their letters lowered
    // their bytes sort as the object names compare (the characters between
    // "Z" and "a" come before letters), so one byte compare serves. An
    // empty key marks a name that is not looked up here.
    std::vector<std::string> keys(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        if (names[k] == "C" || !IsPlainName(names[k])) continue;
        std::string& key = keys[k];
        key = names[k];
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    std::vector<size_t> crossOrder(crossSections);
    for (size_t i = 0; i < crossSections; ++i) crossOrder[i] = i;
    std::sort(crossOrder.begin(), crossOrder.end(),
              [&keys, itemCount](size_t a, size_t b) { return keys[a * itemCount] < keys[b * itemCount]; });
    const int count = list->Count();
    auto before = [list](int position, const std::string& name) {
        return CompareObjectNames(list->At(position)->GetNameChars(), name.c_str()) < 0;
    };
    std::vector<size_t> run;
    run.reserve(crossSections);
    for (size_t item = 0; item < itemCount; ++item) {
        run.clear();
        for (size_t i : crossOrder)
            if (!keys[i * itemCount + item].empty()) run.push_back(i * itemCount + item);
        const bool sorted = std::is_sorted(run.begin(), run.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
        if (!sorted) std::sort(run.begin(), run.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
        int low = 0;
        size_t previous = names.size();
        for (size_t k : run) {
            const std::string& name = names[k];
            // A name without the cross-section in it is the same for all.
            if (previous < names.size() && keys[previous] == keys[k]) {
                found[k] = found[previous];
                result.values[k] = result.values[previous];
                continue;
            }
            previous = k;
            // The walk mostly moves to the next entry, and each entry costs
            // a wait for its object (whose fields span two cache lines)
            // and then for its name block: ask for the objects some entries
            // ahead and for the names of those asked for before, so that
            // the waits overlap.
            if (low + 2 * kLookAhead < count) {
                const char* ahead = reinterpret_cast<const char*>(list->At(low + 2 * kLookAhead));
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            if (low + kLookAhead < count) __builtin_prefetch(list->At(low + kLookAhead)->GetNameChars());
            // Gallop from the last position, then halve: the first entry
            // not before the name.
            int step = 1, high = low;
            while (high < count && before(high, name)) {
                low = high + 1;
                high += step;
                step *= 2;
            }
            if (high > count) high = count;
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (before(middle, name)) low = middle + 1;
                else high = middle;
            }
            if (low >= count) break;
            object* candidate = list->At(low);
            if (CompareObjectNames(candidate->GetNameChars(), name.c_str()) != 0) continue;
            // The next name of the run comes after this entry.
            ++low;
            series* stored = candidate->IsSeries() ? dynamic_cast<series*>(candidate) : nullptr;
            if (stored && stored->Kind() == kSeriesStored && stored->Count() >= length) {
                found[k] = stored;
                result.values[k] = stored->Data();
            }
        }
    }
    return result;
}

// False when none of the n values is NA, so that a column without gaps
// needs no test per value: an NA survives every addition, so the four
// running sums end NA when a value is. Opposite infinities (or sums that
// overflow to them) also end NA: true then asks the caller for its exact
// test, which finds no gap.
bool MayHoldNA(const double* x, size_t n) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    size_t r = 0;
    for (; r + 4 <= n; r += 4) {
        s0 += x[r];
        s1 += x[r + 1];
        s2 += x[r + 2];
        s3 += x[r + 3];
    }
    for (; r < n; ++r) s0 += x[r];
    return IsNA((s0 + s1) + (s2 + s3));
}

}  // namespace

bool PoolHandler::ReadData() {
    const PoolWordLists& w = words_;
    std::vector<std::string> items{w.dependent};
    for (const auto* part : {&w.common, &w.crossSection, &w.period, &w.commonInstruments, &w.crossSectionInstruments,
                             &w.periodInstruments})
        items.insert(items.end(), part->begin(), part->end());
    const int length = page_->ObservationCount();
    columns_.clear();
    ownedColumns_.clear();
    // Every cross-section's words, then their series in one look-up.
    // A word without "@" (no @INGRP to substitute) is its pieces between
    // the "?"s, split once, with the identifier between them.
    std::vector<std::vector<std::string>> pieces(items.size());
    for (size_t k = 0; k < items.size(); ++k) {
        const std::string& item = items[k];
        if (item.find('@') != std::string::npos) continue;
        size_t from = 0;
        for (size_t at = item.find('?'); at != std::string::npos; from = at + 1, at = item.find('?', from))
            pieces[k].push_back(item.substr(from, at - from));
        pieces[k].push_back(item.substr(from));
    }
    std::vector<std::string> names;
    names.reserve(identifiers_.size() * items.size());
    for (const std::string& identifier : identifiers_)
        for (size_t k = 0; k < items.size(); ++k) {
            std::string name;
            if (!pieces[k].empty()) {
                name = pieces[k].front();
                for (size_t p = 1; p < pieces[k].size(); ++p) name += identifier + pieces[k][p];
            } else {
                name = items[k];
                SubstituteCrossSection(pool_, name, identifier, true, true);
                if (ErrorPending()) return false;
            }
            for (char& c : name) c = UpperAscii(c);
            names.push_back(std::move(name));
        }
    const StoredSeriesFound stored = FindStoredSeries(*page_, names, items.size(), length);
    columns_.reserve(identifiers_.size());
    for (size_t i = 0; i < identifiers_.size(); ++i) {
        const size_t first = i * items.size();
        if (ReadStoredSeries(names.data() + first, items.size(), length, stored.found.data() + first,
                             stored.values.data() + first))
            continue;
        // The list reads the words as substituted, before upper-casing.
        std::vector<std::string> substituted = items;
        for (std::string& item : substituted) SubstituteCrossSection(pool_, item, identifiers_[i], true, true);
        if (ErrorPending()) return false;
        std::unique_ptr<series_list> list = ListOfWords(substituted);
        if (ErrorPending()) return false;
        if (page_->resid)
            for (int k = 0; k < list->Count(); ++k)
                if (list->Entry(k).object == page_->resid) {
                    SetError(kErrorResidNotAllowed);
                    return false;
                }
        int constantIndex = -1;
        std::vector<std::vector<double>> evaluated = ListColumns(*list, length, constantIndex);
        if (ErrorPending()) return false;
        std::vector<const double*> pointers;
        for (std::vector<double>& column : evaluated) {
            ownedColumns_.push_back(std::move(column));
            pointers.push_back(ownedColumns_.back().data());
        }
        columns_.push_back(std::move(pointers));
    }
    return true;
}

bool PoolHandler::ReadStoredSeries(const std::string* words, size_t count, int length, series* const* prefound,
                                   const double* const* prefoundValues) {
    // The common case of plain names of stored series (and C) is read
    // without building a list; anything else goes through the list.
    std::vector<const double*> values;
    values.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        const std::string& word = words[k];
        if (word == "C") {
            // One column of ones serves every cross-section.
            if (pageOnes_.size() != static_cast<size_t>(length)) pageOnes_.assign(static_cast<size_t>(length), 1.0);
            values.push_back(pageOnes_.data());
            continue;
        }
        series* found = prefound ? prefound[k] : nullptr;
        if (found) {
            // Its kind and length were checked where it was found.
            if (found == page_->resid) {
                SetError(kErrorResidNotAllowed);
                return false;
            }
            values.push_back(prefoundValues[k]);
            continue;
        }
        if (!IsPlainName(word)) return false;
        found = page_->FindSeries(word.c_str(), false, false);
        if (!found || found->Kind() != kSeriesStored || found->Count() < length) {
            if (ErrorPending()) ClearError();
            return false;
        }
        if (found == page_->resid) {
            SetError(kErrorResidNotAllowed);
            return false;
        }
        // A stored series holds its values in one block, read in place.
        values.push_back(found->Data());
    }
    columns_.push_back(std::move(values));
    return true;
}

bool PoolHandler::BuildSample() {
    const int n = CrossSectionCount();
    const int length = page_->ObservationCount();
    sampleText_ = TrimmedBlanks(pool_.sampleText);
    if (sampleText_.empty()) sampleText_ = CurrentPageSampleText();
    sample range(page_, sampleText_.c_str());
    if (ErrorPending()) return false;
    std::vector<int> rows;
    for (int t = 0; t < length; ++t)
        if (range.IsIncluded(t)) rows.push_back(t);
    if (rows.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    // A cell is valid when every item of its cross-section is there and,
    // with AR terms, the dependent variable and regressors at every lag up
    // to the largest AR order.
    const int order = ArOrder();
    const size_t regressionItems =
        1 + words_.common.size() + words_.crossSection.size() + words_.period.size();
    // cell[i R + r]: cross-section i at sample row r, R rows.
    const size_t rowCount = rows.size();
    const bool consecutive = rows.back() - rows.front() + 1 == static_cast<int>(rowCount);
    std::vector<unsigned char> cell(static_cast<size_t>(n) * rowCount, 1);
    // The values are gathered on the way, item v of cross-section i at
    // row r into gathered_[v n R + i R + r]: when every sample row stays
    // a period, this is the stacked block and the series are read once.
    const size_t itemCount = columns_.empty() ? 0 : columns_.front().size();
    gathered_.reset(new double[itemCount * static_cast<size_t>(n) * rowCount]);
    gatheredRows_ = rowCount;
    // Item by item, each along its values. Each series holds its values
    // in a block of its own, and the gathered block is fresh memory that
    // each store must first fetch: while an item of one cross-section is
    // copied, the same item's rows two cross-sections on and the place
    // they go to are asked for (into the outer cache, which holds more
    // requests at once), so that the waits for them overlap the copying.
    constexpr int kCrossSectionsAhead = 2;
    const size_t rowBytes = rowCount * sizeof(double);
    for (int i = 0; i < n; ++i) {
        unsigned char* present = cell.data() + static_cast<size_t>(i) * rowCount;
        const std::vector<const double*>& items = columns_[static_cast<size_t>(i)];
        const std::vector<const double*>* next =
            i + kCrossSectionsAhead < n ? &columns_[static_cast<size_t>(i + kCrossSectionsAhead)] : nullptr;
        for (size_t v = 0; v < items.size(); ++v) {
            const int deepest = v < regressionItems ? order : 0;
            const double* x = items[v];
            if (next && consecutive && v < next->size()) {
                const char* ahead = reinterpret_cast<const char*>((*next)[v] + rows.front());
                const char* target = reinterpret_cast<const char*>(
                    gathered_.get() + (v * static_cast<size_t>(n) + static_cast<size_t>(i + kCrossSectionsAhead)) * rowCount);
                for (size_t b = 0; b < rowBytes; b += 64) {
                    __builtin_prefetch(ahead + b, 0, 1);
                    __builtin_prefetch(target + b, 1, 1);
                }
            }
            double* out = gathered_.get() + (v * static_cast<size_t>(n) + static_cast<size_t>(i)) * rowCount;
            if (consecutive) std::copy(x + rows.front(), x + rows.front() + rowCount, out);
            else
                for (size_t r = 0; r < rowCount; ++r) out[r] = x[rows[r]];
            if (deepest == 0) {
                if (MayHoldNA(out, rowCount))
                    for (size_t r = 0; r < rowCount; ++r) present[r] &= static_cast<unsigned char>(!IsNA(out[r]));
                continue;
            }
            for (size_t r = 0; r < rowCount; ++r) {
                if (!present[r]) continue;
                for (int lag = 0; lag <= deepest; ++lag)
                    if (rows[r] - lag < 0 || IsNA(x[rows[r] - lag])) {
                        present[r] = 0;
                        break;
                    }
            }
        }
    }
    // Whether each sample row has a valid cross-section.
    std::vector<unsigned char> anyValid(rowCount, 0);
    for (int i = 0; i < n; ++i) {
        const unsigned char* present = cell.data() + static_cast<size_t>(i) * rowCount;
        for (size_t r = 0; r < rowCount; ++r) anyValid[r] |= present[r];
    }
    if (balancedOption_) {
        std::vector<unsigned char> all(rowCount, 1);
        for (int i = 0; i < n; ++i) {
            const unsigned char* present = cell.data() + static_cast<size_t>(i) * rowCount;
            for (size_t r = 0; r < rowCount; ++r) all[r] &= present[r];
        }
        if (std::find(all.begin(), all.end(), 1) == all.end()) {
            SetErrorWithChars(kErrorNoValidObservations, "", "in balanced sample");
            return false;
        }
        for (int i = 0; i < n; ++i) std::copy(all.begin(), all.end(), cell.begin() + static_cast<ptrdiff_t>(i * rowCount));
        anyValid = all;
    } else {
        std::string kept;
        bool dropped = false;
        for (int i = 0; i < n; ++i) {
            const auto first = cell.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(i) * rowCount);
            if (std::find(first, first + static_cast<ptrdiff_t>(rowCount), 1) != first + static_cast<ptrdiff_t>(rowCount))
                kept += identifiers_[static_cast<size_t>(i)] + " ";
            else dropped = true;
        }
        if (dropped) {
            // Empty when no cross-section is left: the estimate operation
            // then reports too few observations.
            pool_.estimationIdentifierText = kept;
            SetError(kErrorNoValidObservations);
            return false;
        }
    }
    // The periods of the common sample: those where some cross-section is
    // valid.
    periodRows_.clear();
    std::vector<size_t> periodIndex;
    for (size_t r = 0; r < rowCount; ++r)
        if (anyValid[r]) {
            periodRows_.push_back(rows[r]);
            periodIndex.push_back(r);
        }
    const int periods = PeriodCount();
    valid_.assign(static_cast<size_t>(n) * periods, 0);
    cells_.clear();
    cells_.reserve(valid_.size());
    for (int i = 0; i < n; ++i) {
        const unsigned char* present = cell.data() + static_cast<size_t>(i) * rowCount;
        unsigned char* out = valid_.data() + static_cast<size_t>(i) * periods;
        for (int t = 0; t < periods; ++t)
            if (present[periodIndex[static_cast<size_t>(t)]]) {
                out[t] = 1;
                cells_.push_back(i * periods + t);
            }
    }
    return true;
}

bool PoolHandler::PrepareSpecification() {
    if (ErrorPending()) return false;
    page_ = ActivePageOf(GetCurrentWorkfile());
    if (!page_) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    identifiers_ = useEstimationIdentifiers_ ? pool_.EstimationIdentifierList() : std::vector<std::string>();
    if (identifiers_.empty()) identifiers_ = pool_.IdentifierList();
    for (std::string& identifier : identifiers_) identifier = UpperAscii(identifier);
    if (identifiers_.empty()) {
        SetError(kErrorNoPoolIdentifiers);
        return false;
    }
    return ParseSpecification() && ReadData() && BuildSample();
}

bool PoolHandler::Prepare() {
    if (!PrepareSpecification()) return false;
    if (method_ == kMethodPoolToSystem) {
        SetErrorWithChars(kErrorInternal, "", "- a pool being made a system is not estimated");
        return false;
    }

    // The stacked data: cell i T + t holds cross-section i at period t;
    // one row per item, common items as they are, cross-section and period
    // specific ones expanded by the kernel into a column per group.
    const int n = CrossSectionCount(), periods = PeriodCount();
    const size_t cellCount = static_cast<size_t>(n) * periods;
    const size_t itemCount = columns_.front().size();
    cellCount_ = cellCount;
    std::vector<int> crossKeys(cellCount), periodKeys(cellCount);
    for (int i = 0; i < n; ++i) {
        const size_t first = static_cast<size_t>(i) * periods;
        for (int t = 0; t < periods; ++t) {
            crossKeys[first + t] = i;
            periodKeys[first + t] = t;
        }
    }
    if (gathered_ && gatheredRows_ == static_cast<size_t>(periods)) {
        // Every sample row is a period: the values gathered with the
        // sample are the rows, made 0 at the invalid cells.
        stackedValues_ = std::move(gathered_);
        if (cells_.size() != cellCount)
            for (size_t v = 0; v < itemCount; ++v) {
                double* row = stackedValues_.get() + v * cellCount;
                for (size_t c = 0; c < cellCount; ++c)
                    if (!valid_[c]) row[c] = 0.0;
            }
    } else {
        // The rows share one block, each cell written once (0 where
        // invalid): no zero fill ahead of the values. Periods of
        // consecutive page rows are read as a run.
        gathered_.reset();
        stackedValues_.reset(new double[itemCount * cellCount]);
        const int firstRow = periodRows_.front();
        const bool consecutive = periodRows_.back() - firstRow + 1 == periods;
        for (int i = 0; i < n; ++i) {
            const size_t first = static_cast<size_t>(i) * periods;
            const unsigned char* valid = valid_.data() + first;
            for (size_t v = 0; v < itemCount; ++v) {
                const double* x = columns_[static_cast<size_t>(i)][v];
                double* out = stackedValues_.get() + v * cellCount + first;
                if (consecutive) {
                    const double* run = x + firstRow;
                    for (int t = 0; t < periods; ++t) out[t] = valid[t] ? run[t] : 0.0;
                } else {
                    for (int t = 0; t < periods; ++t) out[t] = valid[t] ? x[periodRows_[static_cast<size_t>(t)]] : 0.0;
                }
            }
        }
    }
    gathered_.reset();
    stacked_.resize(itemCount);
    for (size_t v = 0; v < itemCount; ++v) stacked_[v] = stackedValues_.get() + v * cellCount;
    structure_.reset(
        PanelSampleStructure::BuildFromKeys(static_cast<int>(cellCount), cells_, crossKeys.data(), periodKeys.data()));
    if (!structure_) return false;

    const PoolWordLists& w = words_;
    const int kc = static_cast<int>(w.common.size()), ks = static_cast<int>(w.crossSection.size()),
              kp = static_cast<int>(w.period.size());
    k_ = kc + n * ks + periods * kp;
    // A folded constant is the kernel's first variable.
    const int folded = foldedConstant_ ? 1 : 0;
    data_ = std::make_unique<PanelEstData>();
    std::vector<const double*> x;
    ones_.clear();
    if (folded) {
        ones_.assign(cellCount, 0.0);
        for (int c : cells_) ones_[static_cast<size_t>(c)] = 1.0;
        x.push_back(ones_.data());
    }
    for (int v = 1; v <= kc + ks + kp; ++v) x.push_back(stacked_[static_cast<size_t>(v)]);
    data_->CreateDataMatrices(stacked_[0], x, structure_.get());
    for (int v = kc; v < kc + ks; ++v) data_->regressors->SetVariable(v + folded, kColumnCrossSection, 0, 0);
    for (int v = kc + ks; v < kc + ks + kp; ++v) data_->regressors->SetVariable(v + folded, kColumnPeriod, 0, 0);
    if (tsls_) {
        BuildInstruments();
        instrumentRows_.assign(instruments_.size(), std::vector<double>(cellCount, 0.0));
        for (size_t z = 0; z < instruments_.size(); ++z)
            for (int c : cells_) {
                const int row = periodRows_[static_cast<size_t>(c % periods)] - instruments_[z].lag;
                instrumentRows_[z][static_cast<size_t>(c)] =
                    columns_[static_cast<size_t>(c / periods)][static_cast<size_t>(instruments_[z].column)][row];
            }
        std::vector<const double*> z;
        for (const std::vector<double>& row : instrumentRows_) z.push_back(row.data());
        data_->CreateInstrumentMatrix(z, structure_.get());
        for (size_t v = 0; v < instruments_.size(); ++v)
            if (instruments_[v].kind != 0)
                data_->instruments->SetVariable(static_cast<int>(v),
                                                instruments_[v].kind == 1 ? kColumnCrossSection : kColumnPeriod, 0, 0);
    }
    data_->SetDifferenceMode(0);
    if (ErrorPending()) return false;
    if (data_->regressors->ColumnCount() != k_ + folded) {
        SetErrorWithChars(kErrorInternal, "", "- pool coefficient count");
        return false;
    }
    // The pool's order: by item, then by cross-section or period.
    data_->regressors->ColumnOrderByVariable(order_);
    constantColumn_ = -1;
    if (folded) {
        constantColumn_ = order_.front();
        order_.erase(order_.begin());
    }

    settings_.Reset();
    settings_.SetFromOptionText(static_cast<int>(cells_.size()) == n * periods, n, periods, effectsCase_, weightType_, 0,
                                pool_.options);
    if (ErrorPending()) return false;
    return CheckSupported();
}

void PoolHandler::BuildInstruments() {
    // Item columns: the dependent variable, the common, cross-section and
    // period regressors, then the listed instruments.
    const PoolWordLists& w = words_;
    const int kc = static_cast<int>(w.common.size()), ks = static_cast<int>(w.crossSection.size()),
              kp = static_cast<int>(w.period.size());
    const int zc = static_cast<int>(w.commonInstruments.size()),
              zs = static_cast<int>(w.crossSectionInstruments.size()), zp = static_cast<int>(w.periodInstruments.size());
    instruments_.clear();
    const int first = 1 + kc + ks + kp;
    for (int v = 0; v < zc + zs + zp; ++v)
        instruments_.push_back({first + v, 0, v < zc ? 0 : v < zc + zs ? 1 : 2});
    if (noExtraInstruments_ || !HasArTerms()) return;
    // The lags the AR terms reach of the dependent variable and the
    // regressors instrument for the lagged residuals, each pair once.
    auto add = [this](int column, int lag, int kind) {
        for (const PoolArInstrument& z : instruments_)
            if (z.column == column && z.lag == lag) return;
        instruments_.push_back({column, lag, kind});
    };
    // A lagged constant is the constant again.
    std::vector<std::string> items{w.dependent};
    for (const auto* part : {&w.common, &w.crossSection, &w.period}) items.insert(items.end(), part->begin(), part->end());
    for (const std::vector<int>* lags : {&w.commonAr, &w.crossSectionAr})
        for (int lag : *lags)
            for (int v = 0; v < first; ++v)
                if (!IsC(items[static_cast<size_t>(v)])) add(v, lag, v <= kc ? 0 : v <= kc + ks ? 1 : 2);
}

bool PoolHandler::CheckSupported() {
    const int n = CrossSectionCount(), periods = PeriodCount();
    if (!settings_.Validate(true)) return false;
    const bool ar = HasArTerms();
    if (ar && settings_.randomBits != 0) {
        SetErrorWithChars(kErrorRandomEffectsNotEstimable, "", "with specifications containing AR terms");
        return false;
    }
    // A SUR covariance needs at least as many observations of each pair as
    // there are equations.
    if (settings_.weightType == kWeightCrossSur && periods < n) {
        SetErrorWithChars(kErrorInsufficientObservations, "",
                          "for cross-section SUR estimation (number of periods must equal or exceed number of Pool "
                          "cross-section members)");
        return false;
    }
    if (settings_.weightType == kWeightPeriodSur && n < periods) {
        SetErrorWithChars(kErrorInsufficientObservations, "",
                          "for period SUR estimation (number of Pool cross-section members must equal or exceed number "
                          "of periods)");
        return false;
    }
    if (tsls_) {
        int instruments = 0;
        for (const PoolArInstrument& z : instruments_) instruments += z.kind == 0 ? 1 : z.kind == 1 ? n : periods;
        if (instruments < CoefficientCount()) {
            SetError(kErrorOrderCondition);
            return false;
        }
    }
    if (ar) {
        // Only the last feature found is named.
        const char* feature = nullptr;
        if (settings_.HasPeriodWeights()) feature = "period weights";
        if (settings_.fixedBits & 2) feature = "period fixed effects";
        if (!words_.period.empty()) feature = "period specific regressors";
        if (feature) {
            SetErrorWithChars(kErrorNotAllowed, "AR terms", (std::string("with ") + feature + ".").c_str());
            return false;
        }
    }
    PanelSpecificationFlags flags;
    flags.hasConstant = hasConstant_ || foldedConstant_;
    if (!CheckPanelSpecification(settings_, *structure_, flags, true)) return false;
    const int fixed = (settings_.fixedBits & 1 ? n : 0) + (settings_.fixedBits & 2 ? periods : 0);
    const int random = (settings_.randomBits & 1 ? n : 0) + (settings_.randomBits & 2 ? periods : 0);
    if (CoefficientCount() + fixed + random <= 0) {
        SetError(kErrorNoCoefficients);
        return false;
    }
    return true;
}

bool PoolHandler::Fit() {
    if (!Prepare()) return false;
    PoolEqTran record(pool_);
    record.ParseOptions(&pool_.options);
    if (ErrorPending()) return false;
    IterationSettings iteration;
    iteration.maxIterations = std::max(1, std::atoi(record.maxIterationsText.c_str()));
    iteration.tolerance = std::strtod(record.convergenceText.c_str(), nullptr);
    if (!(iteration.tolerance > 0)) iteration.tolerance = IterationSettings().tolerance;
    if (pool_.dropCollinear && settings_.fixedBits != 0 && !HasArTerms() && droppedCommon_.empty() &&
        FindCollinearCommon() && !Prepare())
        return false;
    weights_ = std::make_unique<RandomEffectsComponents>();
    // Pre-specified weights are those the last estimation kept, when they
    // fit this one; otherwise the estimators refuse an empty record.
    if (settings_.noIteration && pool_.keptWeights &&
        WeightsFit(*pool_.keptWeights, settings_.weightType, CrossSectionCount(), PeriodCount()))
        *weights_ = *DeepCopy(*pool_.keptWeights);
    if (HasArTerms()) return FitAr(iteration);
    PackedSymMatrix instrumentWeighting;
    const bool weighted = settings_.weightType != kWeightNone;
    // Regressors collinear with others (after those the fixed effects
    // absorb are gone) come out NA rather than failing the solve.
    // Which of a collinear set goes is decided in the pool's order: the
    // constant, then the coefficients as listed.
    data_->dropCollinear = pool_.dropCollinear;
    data_->pivotOrder.clear();
    if (constantColumn_ >= 0) data_->pivotOrder.push_back(constantColumn_);
    data_->pivotOrder.insert(data_->pivotOrder.end(), order_.begin(), order_.end());
    return EstimateLinearPanel(*data_, settings_, iteration, *weights_, instrumentWeighting, results_,
                               weighted ? &unweighted_ : nullptr, nullptr);
}

bool PoolHandler::FitAr(const IterationSettings& iteration) {
    const int n = CrossSectionCount(), periods = PeriodCount(), total = CoefficientCount();
    std::vector<double> start(static_cast<size_t>(total), 0.0);
    const std::string startText = TrimmedBlanks(pool_.options.Value("START"));
    if (UpperAscii(startText) == "U") {
        // The coefficient vector's current values.
        std::string coefName = UpperAscii(pool_.options.Value("COEF"));
        if (coefName.empty()) coefName = "C";
        const auto* current = dynamic_cast<const coefficient*>(FindPageObject(coefName.c_str(), 0));
        for (int j = 0; current && j < total && j < current->GetLength(); ++j)
            start[static_cast<size_t>(j)] = current->Data()[j];
    } else {
        char* end = nullptr;
        double scale = std::strtod(startText.c_str(), &end);
        if (startText.empty() || *end != '\0' || !(scale >= 0.0) || scale > 1.0) scale = 1.0;
        if (scale != 0.0 && k_ > 0) {
            // Least squares without the AR terms, unweighted unless the
            // weights are iterated.
            const std::string iterate = UpperAscii(TrimmedBlanks(pool_.options.Value("ITER")));
            TsCxEstimatorSettings local;
            local.SetFromOptionText(settings_.balanced != 0, n, periods, effectsCase_,
                                    !iterate.empty() && iterate != "NONE" ? weightType_ : 0, 0, pool_.options);
            local.noIteration = 0;
            RandomEffectsComponents startWeights;
            PackedSymMatrix instrumentWeighting;
            PanelFitResults fit;
            if (!EstimateLinearPanel(*data_, local, iteration, startWeights, instrumentWeighting, fit, nullptr, nullptr))
                return false;
            for (int j = 0; j < k_; ++j)
                start[static_cast<size_t>(j)] = scale * fit.coefficients[order_[static_cast<size_t>(j)]];
        }
    }
    // With SHOWOPTS the notes name the tolerance and the start values.
    settingsNotes_.clear();
    bool show = false;
    for (const std::string& item : pool_.options.items) {
        const std::string word = UpperAscii(TrimmedBlanks(item));
        if (word == "SHOWOPTS" || word == "+SHOWOPTS") show = true;
    }
    if (show) {
        char value[40];
        std::snprintf(value, sizeof value, "%g", iteration.tolerance);
        settingsNotes_.push_back(std::string("Estimation settings: tol=") + value);
        std::string coefName = UpperAscii(pool_.options.Value("COEF"));
        if (coefName.empty()) coefName = "C";
        std::string initial = "Initial Values: ";
        for (int j = 0; j < total; ++j) {
            std::snprintf(value, sizeof value, "%g", start[static_cast<size_t>(j)]);
            initial += (j > 0 ? ", " : "") + coefName + "(" + std::to_string(j + 1) + ")=" + value;
        }
        settingsNotes_.push_back(initial);
    }
    PoolArProblem problem;
    problem.structure = structure_.get();
    problem.crossSections = n;
    problem.periods = periods;
    problem.periodRows = &periodRows_;
    problem.cells = &cells_;
    problem.columns = &columns_;
    problem.commonCount = static_cast<int>(words_.common.size());
    problem.crossCount = static_cast<int>(words_.crossSection.size());
    problem.commonLags = words_.commonAr;
    problem.crossLags = words_.crossSectionAr;
    problem.instruments = instruments_;
    const bool weighted = settings_.weightType != kWeightNone;
    return EstimatePoolAr(problem, settings_, iteration, start, *weights_, results_, weighted ? &unweighted_ : nullptr);
}

bool PoolHandler::FindCollinearCommon() {
    if (ErrorPending()) return false;
    const size_t cellCount = stacked_.empty() ? 0 : cellCount_;
    // Each common regressor net of the fixed effects, less its projection
    // on the kept ones before it: what is left of a collinear one is
    // rounding.
    std::vector<std::vector<double>> kept;
    for (size_t j = 0; j < words_.common.size(); ++j) {
        if (IsC(words_.common[j])) continue;
        std::vector<double> column(cellCount, 0.0);
        for (int c : cells_) column[static_cast<size_t>(c)] = stacked_[1 + j][static_cast<size_t>(c)];
        double before = 0.0;
        for (int c : cells_) before += column[static_cast<size_t>(c)] * column[static_cast<size_t>(c)];
        if (!SweepFixedEffects(*structure_, settings_.fixedBits, column)) return false;
        for (const std::vector<double>& q : kept) {
            double dot = 0.0;
            for (int c : cells_) dot += q[static_cast<size_t>(c)] * column[static_cast<size_t>(c)];
            for (int c : cells_) column[static_cast<size_t>(c)] -= dot * q[static_cast<size_t>(c)];
        }
        double after = 0.0;
        for (int c : cells_) after += column[static_cast<size_t>(c)] * column[static_cast<size_t>(c)];
        if (!(after > 1e-9 * before)) {
            droppedCommon_.push_back(words_.common[j]);
            continue;
        }
        const double norm = std::sqrt(after);
        for (int c : cells_) column[static_cast<size_t>(c)] /= norm;
        kept.push_back(std::move(column));
    }
    return !droppedCommon_.empty();
}

std::string PoolHandler::CoefficientLabels() const {
    const PoolWordLists& w = words_;
    std::string labels;
    auto add = [&labels](const std::string& word) { labels += word + " "; };
    for (const std::string& word : w.common) add(word);
    for (const std::string& word : w.crossSection)
        for (const std::string& identifier : identifiers_) add(identifier + "--" + ReplacePlaceholder(word, identifier));
    for (const std::string& word : w.period)
        for (int row : periodRows_) add(word + "--" + page_->FormatObsLabel(row));
    for (int lag : w.commonAr) add("AR(" + std::to_string(lag) + ")");
    for (const std::string& identifier : identifiers_)
        for (int lag : w.crossSectionAr) add(identifier + "--AR(" + std::to_string(lag) + ")");
    if (effectsCase_ != 0) {
        add("@");
        if (HasCrossSectionEffect(effectsCase_)) {
            for (const std::string& identifier : identifiers_) add(identifier + "--C");
            add("@");
        }
        if (HasPeriodEffect(effectsCase_))
            for (int row : periodRows_) add(page_->FormatObsLabel(row) + "--C");
    }
    return TrimmedBlanks(labels);
}

void PoolHandler::WriteNotes(EqEstimates& estimates) const {
    sample span(page_, sampleText_.c_str());
    span.SetFromObsIndices(periodRows_);
    std::vector<std::string> lines;
    span.DescribeForOutput(&lines, false);
    if (ErrorPending()) return;
    for (size_t line = 0; line < lines.size() && line < EqEstimates::kFirstNote; ++line)
        estimates.SetSampleLine(static_cast<int>(line), lines[line]);
    estimates.AddNote("Cross-sections included: " + std::to_string(CrossSectionCount()));
    const bool balanced = static_cast<int>(cells_.size()) == CrossSectionCount() * PeriodCount();
    estimates.AddNote("Total pool (" + std::string(balanced ? "balanced" : "unbalanced") +
                      ") observations: " + std::to_string(cells_.size()));
    const TsCxEstimatorSettings& s = settings_;
    if (s.HasGlsWeights() && !s.noIteration) {
        static const char* const kArLines[] = {"Iterate coefficients after one-step weighting matrix",
                                               "Simultaneous weighting matrix & coefficient iteration",
                                               "Sequential weighting matrix & coefficient iteration",
                                               "One-step final coefficients after one-step weighting matrix"};
        const int mode = s.iterationMode >= 0 && s.iterationMode <= 3 ? s.iterationMode : 0;
        if (HasArTerms()) estimates.AddNote(kArLines[mode]);
        else if (mode == 1 || mode == 2) estimates.AddNote("Iterate weights to convergence");
        else estimates.AddNote("Linear estimation after one-step weighting matrix");
    }
    if (s.noIteration) {
        if (HasRandomEffects(s)) estimates.AddNote("Use pre-specified random component estimates");
        else if (s.HasGlsWeights()) estimates.AddNote("Use pre-specified GLS weights");
    }
    if (tsls_) {
        const PoolWordLists& w = words_;
        std::string text = "Instrument list: " + Joined(w.commonInstruments);
        if (!w.crossSectionInstruments.empty()) text += " @CXINST " + Joined(w.crossSectionInstruments);
        if (!w.periodInstruments.empty()) text += " @PERINST " + Joined(w.periodInstruments);
        estimates.AddNote(TrimmedBlanks(text));
        if (HasArTerms())
            estimates.AddNote(std::string("Lagged dependent variable & regressors ") +
                              (noExtraInstruments_ ? "not " : "") + "added to instrument list");
    }
    if (HasRandomEffects(s))
        estimates.AddNote(TsCxEstimatorSettings::RandomMethodName(s.randomMethod) + " estimator of component variances");
    if (s.covarianceMethod != 0)
        estimates.AddNote(TsCxEstimatorSettings::CovarianceMethodName(s.covarianceMethod) +
                          " standard errors & covariance" +
                          (s.dfCorrection ? " (d.f. corrected)" : " (no d.f. correction)"));
}

void PoolHandler::StoreEstimates() {
    const PanelFitResults& r = results_;
    const int effectCount = r.effects.length;
    const int coefficients = CoefficientCount();
    const int total = coefficients + effectCount;
    // The AR estimator gives the pool's order; the linear kernel its own.
    const bool ar = HasArTerms();
    auto at = [this, ar](int j) { return ar ? j : order_[static_cast<size_t>(j)]; };
    std::string coefName = UpperAscii(pool_.options.Value("COEF"));
    if (coefName.empty()) coefName = "C";
    {
        series_list binding(total + 1);
        BindCoefficientVector(binding, coefName, total);
        if (ErrorPending()) return;
    }
    auto estimates = std::make_unique<EqEstimates>(&pool_, total);
    for (int j = 0; j < coefficients; ++j) estimates->coefficients[static_cast<size_t>(j)] = r.coefficients[at(j)];
    // A folded constant goes into the cross-section effects: their levels.
    const double level = constantColumn_ >= 0 ? r.coefficients[constantColumn_] : 0.0;
    for (int j = 0; j < effectCount; ++j)
        estimates->coefficients[static_cast<size_t>(coefficients + j)] = r.effects[j] + level;
    if (!estimates->covariance.Allocate(coefficients)) return;
    for (int a = 0; a < coefficients; ++a)
        for (int b = 0; b <= a; ++b) estimates->covariance(a, b) = r.covariance(at(a), at(b));
    r.StoreSummaryStats(estimates->statistics, method_, hasConstant_, true);
    if (settings_.weightType != kWeightNone) {
        estimates->unweighted = std::make_unique<SummaryStatList>();
        unweighted_.StoreSummaryStats(*estimates->unweighted, method_, hasConstant_, false);
    }
    WriteNotes(*estimates);
    for (const std::string& note : settingsNotes_) estimates->AddNote(note);
    if (!r.message.empty()) estimates->AddNote(r.message);
    if (ErrorPending()) return;
    // A covariance of reduced rank is kept, with a warning.
    {
        PackedSymMatrix factor = estimates->covariance.Clone();
        if (coefficients > 0 && PackedCholeskyWithTolerance(factor, 0, false, 1e-12) != 0) {
            ClearError();
            estimates->AddNote("WARNING: estimated coefficient covariance matrix is of reduced rank");
        }
    }
    static const char* const kWeighting[] = {" Least Squares",
                                             " EGLS (Cross-section weights)",
                                             " EGLS (Cross-section SUR)",
                                             " EGLS (Period weights)",
                                             " EGLS (Period SUR)",
                                             " EGLS (Cross-section random effects)",
                                             " EGLS (Period random effects)",
                                             " EGLS (Two-way random effects)"};
    estimates->panelMethodTitle = std::string(tsls_ ? "Pooled IV/Two-stage" : "Pooled") +
                                  kWeighting[settings_.weightType >= 0 && settings_.weightType <= 7 ? settings_.weightType : 0];
    // The sample used: from the first to the last period of the common
    // sample, so that test pools estimate over the same observations.
    estimates->sampleText = periodRows_.empty() ? sampleText_
                                                : page_->FormatObsLabel(periodRows_.front()) + " " +
                                                      page_->FormatObsLabel(periodRows_.back());
    estimates->estimationTime = std::time(nullptr);

    pool_.ClearParsedSpec();
    pool_.dependentText = std::make_unique<std::string>(words_.dependent);
    std::string names;
    for (int j = 1; j <= total; ++j) names += (j > 1 ? " " : "") + coefName + "(" + std::to_string(j) + ")";
    pool_.SetCoefficientList(names);
    pool_.labelText = std::make_unique<std::string>(CoefficientLabels());
    pool_.estimationEquation = TrimmedBlanks(pool_.specification);
    pool_.estimates = std::move(estimates);
    pool_.estimated = 1;
    pool_.keptWeights.reset();
    if (settings_.weightType != kWeightNone && weights_) {
        std::shared_ptr<RandomEffectsComponents> kept = DeepCopy(*weights_);
        bool keepAll = false;
        for (const std::string& item : pool_.options.items) {
            const std::string word = UpperAscii(TrimmedBlanks(item));
            keepAll = keepAll || word == "KEEPWGTS" || word == "KEEPWGT";
        }
        PackedSymMatrix noInstrumentWeighting;
        if (!keepAll) TrimPanelWeights(*kept, noInstrumentWeighting);
        pool_.keptWeights = kept;
    }
    pool_.estimationIdentifierText.clear();
    for (const std::string& identifier : identifiers_) pool_.estimationIdentifierText += identifier + " ";
    pool_.effectsCase = effectsCase_;
    pool_.weightingType = weightType_;
    pool_.effectsCrossSections = CrossSectionCount();
    pool_.effectsPeriods = PeriodCount();
    for (int i = 0; i < 3; ++i) pool_.randomComponents[i] = HasRandomEffects(settings_) ? weights_->components[i] : 0.0;
    pool_.sampleCount = PeriodCount();
    pool_.balanced = static_cast<int>(cells_.size()) == CrossSectionCount() * PeriodCount();
    pool_.UpdateCoefs(0);
}

bool PoolHandler::RunEstimation() {
    if (ErrorPending()) return false;
    pool_.estimated = 0;
    if (!Fit()) return false;
    StoreEstimates();
    if (ErrorPending()) {
        pool_.estimated = 0;
        pool_.estimates.reset();
        return false;
    }
    return true;
}

bool PoolHandler::ComputeResiduals(const std::vector<double>& coefficients, std::vector<double>& residuals) {
    residuals.clear();
    if (ErrorPending()) return false;
    if (!data_ && !Prepare()) return false;
    if (static_cast<int>(coefficients.size()) < CoefficientCount()) {
        SetErrorWithChars(kErrorInternal, "", "- pool residual coefficients");
        return false;
    }
    const int n = CrossSectionCount(), periods = PeriodCount();
    const size_t cellCount = static_cast<size_t>(n) * periods;
    std::vector<double> e(cellCount, 0.0);
    if (HasArTerms()) ArInnovations(coefficients, e);
    else LinearResiduals(coefficients, e);
    residuals.assign(cellCount, NA);
    // The fixed effects leave as the within sweep of their case.
    const int bits = settings_.fixedBits;
    if (bits != 0 && !SweepFixedEffects(*structure_, bits, e)) return false;
    for (int c : cells_) residuals[static_cast<size_t>(c)] = e[static_cast<size_t>(c)];
    return true;
}

void PoolHandler::ArInnovations(const std::vector<double>& b, std::vector<double>& e) const {
    const int n = CrossSectionCount(), periods = PeriodCount();
    const int kc = static_cast<int>(words_.common.size()), ks = static_cast<int>(words_.crossSection.size());
    const int p = static_cast<int>(words_.commonAr.size()), q = static_cast<int>(words_.crossSectionAr.size());
    const int arStart = kc + ks * n;
    auto structural = [&](int i, int r) {
        if (r < 0) return NA;
        const std::vector<const double*>& items = columns_[static_cast<size_t>(i)];
        double u = items[0][r];
        for (int v = 0; v < kc; ++v) u -= b[static_cast<size_t>(v)] * items[static_cast<size_t>(1 + v)][r];
        for (int v = 0; v < ks; ++v) u -= b[static_cast<size_t>(kc + v * n + i)] * items[static_cast<size_t>(1 + kc + v)][r];
        return u;
    };
    for (int c : cells_) {
        const int i = c / periods, r = periodRows_[static_cast<size_t>(c % periods)];
        double value = structural(i, r);
        for (int m = 0; m < p; ++m)
            value -= b[static_cast<size_t>(arStart + m)] * structural(i, r - words_.commonAr[static_cast<size_t>(m)]);
        for (int m = 0; m < q; ++m)
            value -= b[static_cast<size_t>(arStart + p + i * q + m)] *
                     structural(i, r - words_.crossSectionAr[static_cast<size_t>(m)]);
        e[static_cast<size_t>(c)] = value;
    }
}

void PoolHandler::LinearResiduals(const std::vector<double>& coefficients, std::vector<double>& e) const {
    const int periods = PeriodCount();
    const PanelDataMatrix& x = *data_->regressors;
    // Kernel column order_[j] holds pool coefficient j.
    // A folded constant (column constantColumn_, no item of its own) is
    // left at 0: the fixed-effects sweep of the residuals takes any level.
    const int columns = x.ColumnCount(), folded = constantColumn_ >= 0 ? 1 : 0;
    std::vector<double> b(static_cast<size_t>(columns), 0.0);
    for (int j = 0; j < k_; ++j) b[static_cast<size_t>(order_[static_cast<size_t>(j)])] = coefficients[static_cast<size_t>(j)];
    const int periodStart = x.ColumnStart(kColumnPeriod), commonStart = x.ColumnStart(kColumnDynamic);
    for (int c : cells_) {
        double value = stacked_[0][static_cast<size_t>(c)];
        for (int col = 0; col < columns; ++col) {
            if (col == constantColumn_) continue;
            // A specific column reads only its own cross-section or period.
            const int group = x.ColumnGroup(col);
            if (col < periodStart ? group != c / periods : col < commonStart && group != c % periods) continue;
            value -= b[static_cast<size_t>(col)] *
                     stacked_[static_cast<size_t>(x.ColumnVariable(col) - folded) + 1][static_cast<size_t>(c)];
        }
        e[static_cast<size_t>(c)] = value;
    }
}

void EstimatePool(Pool& pool) {
    if (ErrorPending()) return;
    pool.CommitOpenScreen();
    pool.estimationIdentifierText = pool.identifierText;
    {
        PoolHandler handler(pool, false);
        if (handler.RunEstimation()) return;
    }
    // Cross-sections without observations were left out of the estimation
    // identifiers: once more on the others. A balanced sample that is
    // empty keeps every identifier and fails again with its own detail.
    if (ErrorCode() != kErrorNoValidObservations) return;
    ClearError();
    if (PoolWords(pool.estimationIdentifierText).empty()) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    PoolHandler handler(pool, true);
    if (!handler.RunEstimation()) return;
    pool.estimates->AddNote("Cross sections without valid observations dropped");
}

namespace {

void EstimatePoolOverCommand(Pool& pool, bool tsls, const OptionList& options, const std::string& text);

}  // namespace

void EstimatePoolCommand(Pool& pool, bool tsls, const OptionList& options, const std::string& text) {
    if (ErrorPending()) return;
    // A command that fails leaves the estimates it found in place: the
    // whole estimated state is kept and moved back, error and all.
    std::unique_ptr<Pool> kept(pool.estimated ? pool.DuplicatePool(nullptr) : nullptr);
    EstimatePoolOverCommand(pool, tsls, options, text);
    if (!ErrorPending() || !kept) return;
    SavedError saved;
    kept->DuplicatePool(&pool);
}

namespace {

void EstimatePoolOverCommand(Pool& pool, bool tsls, const OptionList& options, const std::string& text) {
    pool.fineMethod = pool.coarseMethod = tsls ? kMethodTSLS : kMethodLS;
    // Effects and weights come from the options of this command alone.
    pool.effectsCase = 0;
    pool.weightingType = 0;
    const std::string typed = TrimmedBlanks(text);
    if (!typed.empty()) {
        PoolSpecParts parts;
        parts.Parse(typed, true, false);
        if (ErrorPending()) return;
        BuildPoolSpecification(pool, parts);
    }
    EquationOptions items;
    for (int i = 0; i < options.count && i < kEquationOptionCount; ++i) items.items[i] = options.items[i].c_str();
    PoolEqTran record(pool);
    record.ParseOptions(&items);
    if (ErrorPending()) return;
    record.sampleText = CurrentPageSampleText();
    // Items the record does not own (B, KEEPWGTS ...) stay with the pool.
    pool.options = items;
    StoreEstimationOptions(pool, record, false);
    if (ErrorPending()) return;
    // The option text of the record leaves out ITER=NONE, which asks for
    // the weights kept from the last estimation.
    bool preSpecified = false, stored = false;
    for (int i = 0; i < options.count; ++i)
        preSpecified = preSpecified || UpperAscii(TrimmedBlanks(options.items[i].c_str())) == "ITER=NONE";
    for (const std::string& item : pool.options.items) stored = stored || UpperAscii(TrimmedBlanks(item)) == "ITER=NONE";
    if (preSpecified && !stored)
        for (std::string& item : pool.options.items)
            if (TrimmedBlanks(item).empty()) {
                item = "ITER=NONE";
                break;
            }
    EstimatePool(pool);
}

}  // namespace
