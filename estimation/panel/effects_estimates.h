// The effects estimates a panel or pool equation keeps beside its ordinary
// estimates: the weighting results, the effects with the identifier values
// that name them, and their workfile records (73, 76 and 77).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "estimation/equation/core/effects_estimates_base.h"
#include "estimation/panel/panel_transform_spec.h"
#include "matrix/dense/dense_views.h"

class diskBuffer;
class sample;
class series;
class viewObject;
class workIOFile;
class workfile;
struct RecordHeader;

// The values of one identifier series for every effect: numbers (8 bytes
// each) or zero-terminated texts of at most width - 1 characters.
class ANVector : public object {
public:
    // n entries, wide enough for the longest text of an alphanumeric
    // source (numbers otherwise); entries start as NA or empty text.
    ANVector(int n, series& source);
    ANVector(bool alpha, int width, std::vector<unsigned char> block);
    ANVector(const ANVector& other) = default;

    bool IsAlpha() const { return alpha_; }
    int Width() const { return width_; }
    int Count() const { return width_ > 0 ? static_cast<int>(block_.size() / static_cast<size_t>(width_)) : 0; }
    double Number(int entry) const;
    // The stored text (always terminated inside the block).
    const char* Text(int entry) const;
    // The value of the series at the observation becomes the entry; a text
    // is cut to width - 1 characters.
    void Set(int entry, series& source, int observation);
    // Three-way comparison of the series value at the observation with the
    // entry: numbers with NA before every number (two NAs equal), texts by
    // the user's collation. A series of the other kind compares as above.
    int Compare(series& source, int observation, int entry) const;

    // Record 76: alphanumeric flag (int16) and width (int32), the block as
    // bulk. 0 with the error pending.
    int Write(diskBuffer* stream, void* context) override;

private:
    bool alpha_ = false;
    int width_ = 8;
    std::vector<unsigned char> block_;
};

// The estimated effects of one dimension with up to 8 identifier series
// naming each, kept in ascending order of the identifier values.
class FixedEffectSpec : public object {
public:
    static constexpr int kMaxIdentifiers = 8;
    // n effects (NA) named by the series (at most 8: more is an assertion).
    FixedEffectSpec(bool random, const std::vector<series*>& identifiers, int n);
    // An empty spec for the record reader to fill.
    FixedEffectSpec() = default;
    FixedEffectSpec(const FixedEffectSpec& other);

    bool IsRandom() const { return random_; }
    int EffectCount() const { return static_cast<int>(values_.size()); }
    int IdentifierCount() const { return static_cast<int>(names_.size()); }
    const std::string& IdentifierName(int i) const { return names_[static_cast<size_t>(i)]; }
    const ANVector& IdentifierValues(int i) const { return *ids_[static_cast<size_t>(i)]; }
    double Value(int entry) const { return values_[static_cast<size_t>(entry)]; }
    const std::vector<double>& Values() const { return values_; }

    // Entry a takes each identifier's value at the observation and the
    // effect value.
    void SetEntry(int entry, const std::vector<series*>& identifiers, int observation, double value);
    // Binary search by the identifiers' values at the observation: true and
    // the effect when found, else false and NA.
    bool Lookup(const std::vector<series*>& identifiers, int observation, double& value) const;
    // y = b y + a e (y = a e when b is 0) over the included observations of
    // the sample (every observation without one), e the looked-up effect or
    // the default; the series' dependents follow. A series of the wrong
    // kind is error 1737 ("NAME is of the wrong type") with y unchanged.
    bool Apply(series& target, const std::vector<series*>& identifiers, const sample* range, double defaultValue,
               double a, double b) const;
    // The same with the identifiers found by their stored names in the
    // page: a missing one (or one that is no series) is error 1737
    // ("NAME not found").
    bool ApplyByName(workfile& page, series& target, const sample* range, double defaultValue, double a,
                     double b) const;
    // The effects view: "Cross-section " or "Period " and "Fixed Effects" or
    // "Random Effects", a row per effect with its identifier values (read
    // through the page's series when they are there) and the effect. A new
    // table owned by the caller; null with the error pending.
    viewObject* MakeTable(bool period, workfile* page) const;

    // Record 77: random flag (int16), m (int16), n (int32), a name and an
    // ANVector header per identifier, the header of the effect values.
    int Write(diskBuffer* stream, void* context) override;

private:
    friend object* ReadFixedEffectSpecRecord(workIOFile* file, const RecordHeader& header);
    bool random_ = false;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<ANVector>> ids_;
    std::vector<double> values_;
};

// What a panel or pool estimation produced beside its coefficients: the
// estimated effects (fixed effects first, then random ones), the panel
// counts, the period labels, the weighting results, the instrument
// weighting matrix and the effects of each dimension with their names.
class TsCxEqEstimates : public EffectsEstimatesBase {
public:
    // Bytes of detail and instrument weighting beyond which the weights
    // are dropped unless they are kept on request.
    static constexpr int64_t kKeptWeightBytes = 51200;

    explicit TsCxEqEstimates(int length);
    TsCxEqEstimates(const TsCxEqEstimates& other);

    std::unique_ptr<EffectsEstimatesBase> Clone() const override;
    int CrossSectionCount() const override { return crossSections; }
    int PeriodCount() const override { return periods; }
    std::string MethodTitle(const Equation& equation) const override;
    const std::vector<double>& EffectsVector() const override { return effects; }
    viewObject* MakeEffectsTable(bool period) const override;
    std::vector<EffectsSpecRow> EffectsSpecRows(const Equation& equation) const override;

    // Drops the detail members and the instrument weighting when together
    // they pass kKeptWeightBytes; whether they were dropped.
    bool TrimWeights();
    // The series becomes the sum of the cross-section and period effects
    // of each observation (the default where an identifier is not found);
    // an error of one spec is put aside while the other applies and is
    // pending afterwards.
    bool AddFixedEffects(workfile& page, series& target, const sample* range, double defaultValue) const;

    // Record 73 (prefix of 138 bytes, 228 with the detail members; the
    // effects as bulk). 0 with the error pending.
    int Write(diskBuffer* stream, void* context) override;

    std::vector<double> effects;
    int crossSections = 0, periods = 0;
    std::unique_ptr<std::string> crossLabels, periodLabels;
    RandomEffectsComponents weights;
    PackedSymMatrix instrumentWeighting;
    std::unique_ptr<FixedEffectSpec> crossSpec, periodSpec;
};

// The factory readers of records 73, 76 and 77: a new object or null with
// the error pending (502 for a count the record cannot hold).
object* ReadEffectsEstimatesRecord(workIOFile* file, const RecordHeader& header);
object* ReadANVectorRecord(workIOFile* file, const RecordHeader& header);
object* ReadFixedEffectSpecRecord(workIOFile* file, const RecordHeader& header);
void RegisterEffectsEstimatesRecords();
