// sample, the sample object: a workfile object and a sample range at once.
// On top of the range it keeps one inclusion byte per observation (its data
// block), the page it lives on with that page's structure, and its sample
// text. The text parser (sample_text.cpp) and the estimation-sample
// adjustments set the mask through the operations here; data loops read it
// through the range operations it overrides.
#pragma once

#include <string>
#include <vector>

#include "core/objects/nobject.h"
#include "core/text/command.h"
#include "data/samples/sample_page_access.h"
#include "data/samples/vsample.h"

class var_list;
class ARMAstruct;
class EstimationEquation;
class nvMatrix;

class sample : public nobject, public vsample {
public:
    // count < 0 takes the current page's observation count; the frequency
    // and calendar come from source, or without one from the page (a missing
    // page then meaning the current page). Every observation included.
    sample(viewObject* page, int observationCount, const basedate* source);
    // The calendar of the frequency starting at the date the text names.
    sample(viewObject* page, int newFrequency, const char* startText, int observationCount);
    sample(viewObject* page, int newFrequency, const DateValue& startDate, int observationCount);
    // A copy of a sample, or a sample of the current page with the range's
    // count, calendar and bounds and every observation between them included.
    explicit sample(const vsample& range);
    sample(const sample& other);
    // The page's calendar and count, set from the text (restored on error).
    sample(viewObject* page, const char* text);
    // Frees the cached text and a structure of its own; never the page's.
    ~sample() override;
    sample& operator=(const sample&) = delete;

    int GetTypeCode() const override;
    // Follows its page to a new range: the page's calendar and count, a
    // mask of the new length with every observation included. The text
    // stays; the page re-evaluates it once every object has followed.
    int ResizeToRange(series* scratch, const sample& oldRange) override;
    // "@OBS": the number included, as text; other members set error 105.
    vstring& EvaluateMember(const vstring& memberName) override;

    // --- range operations ----------------------------------------------------------
    DateValue GetPeriodDate(long long index, bool atEnd) const override { return structure_->GetObsDate(index, atEnd); }
    DateValue GetPeriodStart(long long index) const override { return structure_->GetObsDate(index, false); }
    bool IsIncluded(long long index) const override { return mask_[index] != 0; }
    const unsigned char* GetMask(long long index) const override { return mask_ + index; }
    bool IsValidLag(long long index, long long lag) const override {
        if (identifiers_) return structure_->IsSameCrossSection(index, lag);
        long long target = index + lag;
        return target >= 0 && target < structure_->count;
    }
    bool HasMask() const override { return true; }
    vsample* CopySpan(int section, bool allSections) const override;
    sample* MakeSpanSample(int section, bool allSections) const override;
    sample* MakeSectionSample(int section) const override;
    bool GetBounds(int section, int* firstObs, int* lastObs) const override;
    void SetObsCount(int) override {}
    long long ParseObsToken(vstring& token, int dateOrder, bool atEnd) override;

    // --- copying and comparing -------------------------------------------------------
    // Nothing while an error is pending. The COPY procedure of every object
    // (nobject::Copy) stays callable beside it.
    void Copy(const sample& source);
    using nobject::Copy;
    bool Equals(const sample& other) const;

    // --- setting the mask ---------------------------------------------------------------
    void SetAll();
    void SetAllTo(bool flag);
    void SetNone(int position);
    void SetRange(int a, int b);
    void FillFromBounds();
    void ExtendBounds(int a, int b);
    // Error 7 for an index outside the sample.
    void SetFromObsIndices(const std::vector<int>& indices);
    void SetFromObsIndicesWithRangeText(const std::vector<int>& indices);
    // Null entries are skipped; nothing while an error is pending.
    void UnionOfMasks(const std::vector<const sample*>& samples);
    void IntersectionOfMasks(const std::vector<const sample*>& samples);
    void CopySectionTo(sample& target, int section) const;
    // Error 1096 for an x that is NA or not above 0 (nothing stays included).
    void RandomSubsample(bool byCount, double x);
    void UpdateBounds();

    // --- queries -------------------------------------------------------------------------
    bool GetCrossSectionRange(int section, int* firstObs, int* lastObs) const {
        return structure_->GetCrossSectionRange(section, firstObs, lastObs);
    }
    int GetCrossSectionCount() const { return structure_->CrossSectionCount(); }
    int MaxIncludedPerSection() const;
    int LongestRun() const;
    vstring& FormatPageDate(const DateValue& date) const;
    const SampleStructure& Structure() const { return *structure_; }
    viewObject* Page() const { return page_; }
    unsigned char* Mask() const { return mask_; }

    // --- sample text (sample_text.cpp) -------------------------------------------------
    // warnMode 0 shows nothing, 1 shows warnings, 2 makes a clipped pair
    // error 59. Errors become 1054 "Error in Sample: " with the first error's
    // message as detail; with restoreOnError the previous sample stays.
    void SetFromText(const char* text, int warnMode, bool restoreOnError);
    void SetFromSampleObject(const sample* other, const char* rest);
    // The pairs of a text into the mask (untouched on error: 7, 39, 41, 59).
    void ParseDatePairs(const char* text, bool* clipped, vstring* normalized);
    void ResolveDateToken(DateValue* date, long long* offset, command& cmd, vstring& token, bool atStart);
    void ResolveDateKeyword(DateValue* date, const char* text, bool atStart, bool byPicture, bool panelMarkers);
    // True when the pair end lies outside the page (the index then -1 or count).
    bool ResolveDateToObs(long long* index, const DateValue& date, long long offset, bool atStart, int section,
                          bool* clipped) const;
    // Excludes the included observations where the condition is NA or 0;
    // the condition text becomes the compiler's normalised text.
    void ApplyCondition(vstring& condition, bool updateBounds);
    void ApplyDefinition(const char* text, int warnMode);
    void Reapply();
    bool Refresh();

    // --- estimation samples (estimation_sample.cpp) ------------------------------------
    // Each narrows this sample to the observations an estimator can use and
    // returns how many it excluded; nothing (0) while an error is pending.
    // None reports an empty result: callers test `included` and raise
    // error 52 themselves.
    //
    // Excludes each observation t where a member of the list (at its lag)
    // is NA at t, t-1, ..., t-arOrder, after trimming the ends where a lag,
    // a lead or the AR window leaves the page (or, on a panel page, the
    // cross-section). An ARMA specification's largest AR lag replaces
    // arOrder.
    int ExcludeMissing(var_list& list, ARMAstruct* arma, int arOrder);
    // The same for lists that may hold alphanumeric series (an empty text is
    // missing); members of other types are not looked at.
    int ExcludeMissingWithText(var_list& list, int arOrder);
    // For one series or matrix column at a lag.
    int ExcludeMissingForSeries(nobject* member, int lag);
    // Excludes an observation only when every member is missing somewhere
    // in its AR window; an empty list excludes everything.
    int ExcludeAllMissing(var_list& list, int arOrder);
    // The exclusion for an equation's formula: where it or the dependent
    // variable is NA, or with AR terms where a residual it needs is.
    int AdjustForEquation(EstimationEquation& equation, bool withAR);
    int ExcludeEquationNA(EstimationEquation& equation);
    // Drops the ends where the lag (<= 0) or the lead (>= 0) leaves the page.
    int TrimToRange(int lag, int lead);
    // Includes the n observations before each included one, then excludes
    // what is missing (the equation when given, else the list's numeric
    // members).
    int ExtendForLags(int n, var_list* list, EstimationEquation* equation);
    // Keeps only the last continuous run (on panels, per cross-section);
    // true when it had gaps.
    bool MakeContinuous(bool report);
    // Excludes observations whose value is neither NA, 0 nor 1.
    int ExcludeNonBinary(nvMatrix& values);
    // Rewrites the text to the bounds actually used; with lines the two
    // header lines of estimation output ("Sample (adjusted): 1982 2000",
    // "Included observations: 19 after adjustments"). True when adjusted.
    bool DescribeForOutput(std::vector<std::string>* lines, bool casesLabel);
    bool DescribeDatedPanelPairs(const char* expanded, std::string* rewritten, bool* adjusted);

    // --- forecast samples (forecast_sample.cpp) -------------------------------------------
    // Cuts this forecast sample to the observations whose regressors exist;
    // the dependent variable and (beyond the first observation with
    // firstOnly) its AR lags need not. Error 52 when nothing is left.
    int AdjustForForecast(EstimationEquation& equation, bool firstOnly, bool ignoreArma);
    // The presample (and with MA terms the backcast sample) that start the
    // ARMA recursions before this forecast sample. Null samples are created
    // and belong to the caller.
    void BuildArmaForecastSamples(EstimationEquation& equation, sample** backcast, sample** presample, int* initEnd,
                                  bool firstOnly);
    // Aligns the ARCH variance samples with this forecast sample.
    void AlignArchForecastSamples(sample& estimation, sample* presample, sample* output, bool firstOnly);

    // --- printing (sample_print.cpp) --------------------------------------------------------
    // The stored text, or the expanded text (cached until the mask or text
    // changes).
    const vstring& GetText(bool expand);
    vstring& FormatDatePair(const DateValue& date, long long offset, bool atStart) const;
    // The display form: letters or ':' between the digits of dates, the
    // condition in lower or upper case. The sample's own text when empty.
    vstring& FormatText(bool lowerCondition, const char* text, bool expand);
    // Each day-month date of the text re-read under the other day order and
    // written back under the current one (for text saved under the other
    // "DateFormat" order); years, periods and keywords stay as they are.
    vstring& NormalizeText(const char* text);
    vstring& NormalizeDateToken(vstring& token, command& cmd, bool atStart);
    // A text with '+', '-' or '@' as the label of the observation it names;
    // any other text unchanged.
    vstring& ResolveDateExpression(const char* text, bool atStart);
    // Drops the expanded text and rewrites the stored text in the current
    // day order.
    void DropCache() override;

    command text;               // the normalised sample text
    bool liveCondition = false; // the IF condition lives on as a dependency
    int parseDepth = 0;         // nesting of text parsing

private:
    void Attach(viewObject* page);  // page and structure, the mask sized to count
    void SetStructure(const SampleStructure* structure);
    void AllocateMask(int bytes);
    void SetStoredText(const char* chars);
    void DropExpandedText();
    bool IsPageCurrentSample() const;
    void CombineMasks(const std::vector<const sample*>& samples, bool unite);
    bool ParseRegularPairs(command& cmd, bool* clipped, vstring* normalized);
    bool ParsePanelPairs(command& cmd, vstring* normalized);
    vstring& EarliestLatestText(bool latest) const;

    unsigned char* mask_ = nullptr;          // count bytes in the data block
    viewObject* page_ = nullptr;
    const SampleStructure* structure_ = nullptr;
    SampleStructure* ownStructure_ = nullptr;  // when there is no page
    bool identifiers_ = false;                  // the structure's HasIdentifiers, read per lag
    vstring* expandedText_ = nullptr;           // owned
};

// A trimmed text in the display case; an empty one gives the display form
// of the current page's sample.
vstring& FormatSampleTextForDisplay(const char* text, bool lowerCase);
