// series, the numeric series of a workfile page: a column Vector with one
// double per page observation (observation i of the page is element i),
// with a storage kind, a value-map name, a spreadsheet sort order and the
// statistics that it answers over the page's current sample.
//
// Lifetime: a series is made unnamed and joins its page when it is named
// (nobject::StoreUnderName); the page owns it from then on. Its length is
// the page's observation count when it was made and follows the page
// through ResizeToRange. Every operation returns at once (NA, 0 or null)
// while an error is pending.
#pragma once

#include <vector>

#include "core/files/record_types.h"
#include "core/objects/type_codes.h"
#include "core/text/vstring.h"
#include "data/series/series_view_codes.h"
#include "matrix/objects/matrix_objects.h"

class vsample;
class sample;
class object;
class ValMap;
struct DisplayFormat;
struct SampleMoments;
struct OptionList;
struct ObjectClassInfo;

// The storage kinds. Kinds 1, 3 and 4 hold no values of their own.
enum SeriesKind {
    kSeriesStored = 0,
    kSeriesAlphaPart = 1,  // the numeric part of an alphanumeric series
    kSeriesFormula = 2,
    kSeriesModelProxy = 3,
    kSeriesDerived = 4,  // derived without storage
    kSeriesDatabaseLink = 5
};

// The frequency-conversion word of a SETCONVERT text, read letter by letter
// (blanks skipped; a later letter of a group replaces an earlier one):
// A S F L X M set the high-to-low method 1 to 6, R D Q T I C the low-to-high
// method 1 to 6 (bits 8-11), N adds 128. Any other character: error 806
// with the text as detail, and 0.
int ParseConversionOptions(const char* text);

// The page's constant regressor: every value 1.0, printed as C.
inline constexpr const char kConstantSeriesName[] = "&&Const";

class series : public Vector {
public:
    // The named form: the kind, then the name through Rename with the two
    // flags. A series named kConstantSeriesName holds 1.0 everywhere, any
    // other starts all NA.
    series(const char* name, int renameCheck, int renameState, int kind);
    // Unnamed, of the kind; a model proxy (kind 3) has one element, any
    // other kind the page's length.
    explicit series(int kind);
    // The same with the values left unwritten (not even NA), for a reader
    // that fills every one of them at once; a kind that keeps no values
    // still gets its block of NA.
    struct ValuesFollow {};
    series(ValuesFollow, int kind);
    // Kind 0: the values of a matrix, vector or series copied over the
    // page's current sample (the rest NA), with its conversion word and
    // display format.
    struct FromMatrix {};
    series(FromMatrix, nvMatrix& source);
    // Kind 0: value i = source value i + shift wherever observation i +
    // shift lies in the page and in i's cross-section, NA elsewhere.
    series(const series& source, int shift);
    // An unnamed series computed from a formula text, deleted with its last
    // reference. The formula layer (formula_series.h) fills it.
    struct FromFormula {};
    series(FromFormula, int updateMode, const char* formulaText);
    ~series() override;

    series(const series&) = delete;
    series& operator=(const series&) = delete;

    // --- object interface ------------------------------------------------------
    int GetTypeCode() const override { return kTypeSeries; }
    int GetValueTypeCode() const override { return 44; }
    int IsSeries() const override { return 1; }
    // The name; an unnamed series with a definition answers its expression.
    vstring& GetNameText() override;
    // The reference text with lag 0 and no difference (series_reference.h).
    vstring& GetDisplayNameOrName() override;
    // The named object's entry, with the list picture 209 for a formula
    // series and 211 for a database link (210 and 212 for alpha series).
    void FormatListEntry(char* nameBuffer, int* typeCodeOut, char* textBuffer, int textWidth) override;
    // The base flags, plus 4 for formula, derived and database-link kinds;
    // 0 while a page sort runs (SeriesPageSortScope).
    int GetDisplayFlags() const override;
    int GetViewMenuIndex() const override { return 1; }
    int GetProcMenuIndex() const override { return 2; }
    int IsDatabaseSeries() const override { return kind_ == kSeriesDatabaseLink; }
    int IsFormulaSeries() const override { return kind_ == kSeriesFormula; }
    int IsUnnamedDerivedSeries() const override;
    int HasPageObservations() const override { return 1; }
    // Follows a change of the page's range: every value keeps its date, the
    // observations new to the page are NA (series_realign.cpp).
    int ResizeToRange(series* scratch, const sample& oldRange) override;
    // An unnamed derived series lists the objects its formula refers to;
    // any other series lists itself.
    int ListReferencedObjects(objectList& list, object* target, int flag) override;
    // --- views and procedures (series_views.cpp) -----------------------------------
    // The series' keyword table (series_views.def).
    const ObjectClassInfo* GetClassInfo() const override;
    // The view of a code (a negative code: the view shown last): the
    // spreadsheet through TableViewAccess, the statistical views through
    // StatisticalViewAccess, the graphs through GraphViewAccess, the seasonal
    // adjustments through SeasonalProcedureAccess, the property sheet through
    // SeriesWindowAccess. A view whose library does not build it yet is
    // error 9800; codes without a view make none.
    viewObject* MakeView(int viewCode, int flag) override;
    // The spreadsheet (its display letters and SORT words) and the
    // correlogram (its lag count and difference order, kept in flag bytes 1
    // and 2) read the options of their command.
    int ViewReadsOptions(int viewCode) const override;
    // The unit-root, tabulation, hypothesis, classification, EDF and BDS
    // views are made by RunProc with their options and arguments.
    int ViewTakesArguments(int viewCode) const override;
    // The base rename; then a value-map name without its map tries the map
    // again (quietly, as BindValueMapName), so that a map made after the
    // name attaches.
    int Rename(const char* name, int check, int state) override;
    // The series' keyword table, then the words of every object.
    int ViewCodeFromWord(const char* word) override;
    // A view word or procedure by code; views made with options set the code
    // to 0 so that the window does not rebuild them.
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    // Formula and link definitions (formula_series.cpp).
    void MakeDependencySpec(const char* text, int mode, viewObject* page) override;
    void ResetDependency() override;

    // --- matrix interface --------------------------------------------------------
    // The record type of the save in progress (10 single, 11 double).
    int GetRecordType() override;
    // The values over the page's current sample, a new Vector owned by the
    // caller.
    Vector* ToVector() override;
    // Statistics over the page's current sample at lag 0 (the ...AtLag forms
    // below take the lag).
    double GetMax() override { return MaxAtLag(0); }
    double GetMin() override { return MinAtLag(0); }
    double GetMean() override { return MeanAtLag(0); }
    double GetMedian() override { return MedianAtLag(0); }
    double CountValid() override { return CountValidAtLag(0); }
    double GetStdev(int divisorKind) override { return StdevAtLag(0, divisorKind); }
    double GetSum() override { return SumAtLag(0); }
    double GetSumSq() override { return SumSqAtLag(0); }
    double GetVariance(int divisorKind) override { return VarianceAtLag(0, divisorKind); }
    double GetQuantile(double p, int method) override;
    double GetSkewness() override { return SkewnessAtLag(0); }
    double GetKurtosis() override { return KurtosisAtLag(0); }
    double GetProduct() override { return ProductAtLag(0); }
    double GetGeometricMean() override { return GeometricMeanAtLag(0); }
    // Against another series: over the current sample where both are
    // present at their lags; error 29 (too few observations) is cleared and
    // gives NA. Against any other object the Vector operation answers.
    Scalar* CovarianceWith(nvMatrix& other, int lag, int otherLag, const SampleSelection* sampleSelection,
                           int correlationFlag, int divisorFlag) override;

    // --- series interface, in its fixed order ----------------------------------------
    // The series a reader takes the values from, brought up to date first:
    // a formula series recomputes when a source changed since it last did
    // (a link, whose values follow a series of another page).
    virtual series* GetSeries() {
        BringUpToDate();
        return this;
    }
    virtual series* GetValueHolder() { return this; }
    virtual vstring& GetReferenceName() { return GetNameText(); }
    // Numeric series hold no text: 0 (alphanumeric series store it).
    virtual int SetText(int index, const char* text, int widen);
    // 1 when both are NA or both present and equal.
    virtual int ValuesEqual(int i, int j);
    // From a link (type 45): its values over the current sample; other
    // objects copy nothing.
    virtual void CopyValuesFrom(object* source);
    // 1 unless a value map is attached or the display format is a date or
    // time format.
    virtual int IsPlainNumeric();
    virtual void ClearValues();
    // 0 observations ascending, 1 descending, 2 values ascending, 3 values
    // descending; other codes are ignored.
    virtual void SetSortOrder(int order);
    // The SORT word of a spreadsheet's arguments: its first key
    // (SetSortOrderFromKey).
    void SetSortKeys(const vstring* keys, int count) override;
    // FILL: the comma-separated values (each a scalar expression) from the
    // start observation on. Options: L repeats the values to the end, S=name
    // fills only the observations of that sample (empty: the current
    // sample), O=date starts at that observation. Errors: 481 for a formula,
    // derived or linked series or one holding text, 285 for the option B,
    // 286 for an empty O, 33 for a start outside the series, 282 for no
    // values or (without L) values left over.
    void FillFromOptions(const OptionList& options, const vstring& values);
    // SETCONVERT: the conversion word from its letters
    // (ParseConversionOptions), stored when they are valid.
    void SetConversionOptions(const char* text);
    // The text of observation i; the empty text for numeric series (a
    // temporary).
    virtual vstring& GetText(int index);
    virtual int IsTextValued() const { return 0; }
    // Sorting and moving rows of the page: value k := value index[k]; error
    // 19 for an index list of another length than the series.
    virtual int ApplyPermutation(const std::vector<int>& index);
    // Value to[k] := the value that from[k] held; error 500 for lists of
    // different lengths.
    virtual int MoveElements(const std::vector<int>& from, const std::vector<int>& to);

    // --- values ----------------------------------------------------------------------
    int Kind() const { return kind_; }
    // Stores the kind. Kinds 1, 3 and 4 keep no values (every read is NA);
    // any other kind starts all NA. Flag byte 0 takes the "Series Table"
    // setting.
    void SetKind(int kind);
    int Count() { return GetLength(); }
    // Observation i, NA outside the series.
    double Value(int index);
    // Nothing while an error is pending or outside the series. An alpha
    // series stores the empty text, its missing value.
    virtual void SetValue(int index, double value);
    void SetNA(int index) { SetValue(index, NA); }
    // A missing value that comes with a text (a cell of a file): numeric
    // series store NA, alpha series the text, widened to fit.
    virtual void SetNA(int index, const char* text);
    // A number read with a digit specification (FormatNumberText's spec):
    // numeric series store the value, alpha series its text under the spec
    // (" NA" for a missing value), widened to fit.
    virtual void SetNumber(int index, double value, double digitSpec);
    // A cell read as both a number and its text: numeric series store the
    // number, alpha series the text, widened to fit.
    virtual void SetValuePair(int index, double value, const char* text);
    // A text for observation i: the number it reads as (an expression such as
    // 1/4 included); a text that gives no number leaves the observation as
    // it was, answers 0 and leaves no error. Alpha series store the text,
    // widened to fit. 1 when stored.
    int SetValueFromText(int index, const char* text) override;
    void CopyObservation(int destination, int source);

    // --- attributes ----------------------------------------------------------------
    uint16_t ConversionWord() const { return conversionWord_; }
    void SetConversionWord(uint16_t word) { conversionWord_ = word; }
    const vstring& ValueMapName() const { return valueMapName_; }
    void SetValueMapName(const char* name) { valueMapName_ = name ? name : ""; }

    // --- value maps (series_valmap.cpp) ----------------------------------------------
    // The attached map, null when none is named or the named one is not on
    // the page; not owned.
    ValMap* GetValueMap() const { return valueMap_; }
    // Blanks removed and upper-cased, the name is kept; a name that is no
    // object name is refused. A non-empty name attaches the page's value map
    // of that name; when there is none, error 6 ("The ValMap " and the
    // name) is shown and the name stays without a map. An empty name
    // detaches. Errors are shown, never left pending: 0 on success, 1 when
    // an error was shown.
    int SetValueMap(const char* name, int lookupFlags);
    // The name as a file or a copy gives it: the map of that name attaches
    // when the page holds one, else the name waits (the map's rename binds
    // it). No error.
    void BindValueMapName(const char* name);
    // Only the pointer (the map rebinding its series).
    void AttachValueMap(ValMap* map);
    void DetachValueMap();
    // The text of observation obs through the map: the label of the value
    // (or of the text, for alpha series) when the map has one, mapped then
    // 1; otherwise the text itself, or the value under the format (NA
    // outside the series).
    vstring GetMappedText(int* mapped, int obs, const DisplayFormat& format);
    // The same under the series' own first format word.
    vstring GetMappedText(int obs);
    int SortOrder() const { return sortOrder_; }
    // The conversion word, value-map name, display format and expression
    // text of the source; with withLabel its label as well. Marks modified.
    void CopyAttributesFrom(series& source, bool withLabel);

    // --- formula and database-link definitions (formula_series.cpp) ------------------
    // FORMULA: a text (upper-cased) becomes the definition and the values
    // follow it; empty or "@CLEAR" freezes the values. A formula that fails
    // (a compile error, 1055 for a cycle) leaves the previous one in place
    // and reports its error; a name not yet defined keeps the formula and
    // reports error 6 for the name.
    void SetFormula(const char* text);
    // The values stay and the series becomes stored; the formula goes into
    // the history.
    void FreezeFormula();
    int HasLinkSpecification();
    // The history holds "Formula: " or "DB Link: " and the definition,
    // lower-cased outside double quotes.
    void RefreshDescription();
    // Applies the definition again (not for a link without text).
    void RefreshDefinition();
    // DATABASE::NAME(index) into the series through DatabaseLinkAccess (its
    // FetchLinkedSeries says what comes); without the database layer error
    // 9801 with the specification as detail. On an error nothing changes.
    void FetchFromDatabase(const char* specification, int conversionWord);
    // After a workfile load: a link that fails to refresh is noted (its
    // error is cleared). 1 when no error is pending afterwards.
    int RefreshLinkOnLoad();
    // A named copy of an unnamed derived series that keeps its expression as
    // a formula; when the formula fails the name still gets the current
    // values. Null when the derived series has no expression or an error
    // remains.
    static series* NameDerived(series& derived, const char* name, const char* displayName);

    // --- sample operations (series_statistics.cpp) -------------------------------------
    // The values of the included observations of the sample (the page's
    // current sample when null) taken at the lag; an observation whose lag
    // leaves the page or its cross-section gives NA, and with dropMissing
    // every NA is left out.
    std::vector<double> ValuesOverSample(const vsample* sampleRange, int lag, bool dropMissing);
    // A new Vector of those values (NA kept), owned by the caller.
    Vector* GetValuesOverSample(const vsample* sampleRange, int lag);
    // 1 when every included value at the lag is integral; NA values are
    // skipped unless includeMissing, which counts them as not integral. On
    // the first offender 0, its observation in firstOffender.
    int AllIntegerValued(const vsample* sampleRange, int lag, bool includeMissing, int* firstOffender);
    // Error 41 without a sample; NA for p missing or outside [0, 1] (error
    // 605); else the quantile of the non-missing values by the method.
    double GetQuantileOverSample(double p, const vsample* sampleRange, int lag, int method);
    // The moments of the non-missing values at the lag over the sample.
    void ComputeMoments(SampleMoments& moments, const vsample* sampleRange, int lag);
    // The moment family over the sample (the page's current sample when
    // null) at the offset; the column is ignored (matrix_objects.h).
    void AccumulateSums(SampleMoments& moments, const vsample* sampleRange, int offset, int column,
                        bool noMissing) override;
    void AccumulateMoments(SampleMoments& moments, const vsample* sampleRange, int offset, int column,
                           bool noMissing) override;
    void AccumulateHigherMoments(SampleMoments& moments, const vsample* sampleRange, int offset, int column,
                                 bool noMissing) override;
    // With no observation in the sample the whole record is cleared.
    void AccumulateMedian(SampleMoments& moments, const vsample* sampleRange, int offset, int column,
                          bool noMissing) override;
    void GetRange(double* minimum, double* maximum, const vsample* sampleRange, int offset, int column,
                  bool noMissing) override;

    double MaxAtLag(int lag);
    double MinAtLag(int lag);
    double MeanAtLag(int lag);
    double MedianAtLag(int lag);
    double CountValidAtLag(int lag);
    double StdevAtLag(int lag, int divisorKind);
    double SumAtLag(int lag);
    double SumSqAtLag(int lag);
    // Divisor n with a nonzero kind, n - 1 with kind 0 (NA for n <= 1).
    double VarianceAtLag(int lag, int divisorKind);
    double SkewnessAtLag(int lag);
    double KurtosisAtLag(int lag);
    // NA when no value is present.
    double ProductAtLag(int lag);
    // NA when any value is negative, else 0 when any is 0, else exp of the
    // mean of the logarithms.
    double GeometricMeanAtLag(int lag);
    // The sum of products over the current sample where both are present;
    // error 247 when the other object is not a series (0).
    double DotWith(nvMatrix& other);

protected:
    // The values of kinds that own storage; null for kinds 1, 3 and 4.
    double* Storage();
    // SetKind with every value set to fill, in shared pages when asked
    // (FillSharedUntilWritten).
    void SetKind(int kind, double fill, bool shared);
    void InitialiseDefaults();
    // The storage made n doubles long, every one NA (the page's range
    // changed; the matrix part refuses to resize a series). 0 on failure
    // (error 4), the old storage kept.
    int ResizeStorage(int n);

    int kind_ = kSeriesStored;
    vstring valueMapName_;
    ValMap* valueMap_ = nullptr;  // the resolved map, not owned
    int sortOrder_ = 0;
    uint16_t conversionWord_ = 0;
};

// The scope of a page sorting its rows: while one lives every series
// answers no display flags, so that no window redraws a half-sorted page.
class SeriesPageSortScope {
public:
    SeriesPageSortScope();
    ~SeriesPageSortScope();
    SeriesPageSortScope(const SeriesPageSortScope&) = delete;
    SeriesPageSortScope& operator=(const SeriesPageSortScope&) = delete;
    static bool Active();
};

// A new column Vector holding the values, owned by the caller; null with
// error 4 when it cannot be made.
Vector* MakeColumnVector(const std::vector<double>& values);

// 1 for an object whose value type is numeric series (44); otherwise 0,
// and with report set error 1719 for a text-valued object (value type 15;
// with hint the detail adds the @EXPAND remark) or 1720 for others, the
// detail "- " and the object's name.
int RequireNumericSeries(object* candidate, int report, int hint);

// --- save precision -------------------------------------------------------------------------
// Decides the record type and compression of the save in progress from the
// workfile-save settings word and the save's options ("1" single, "2"
// double, "C" compressed; none: the settings alone). Runs once per save
// until EndSeriesSave. Asking the user is the save command's dialog, which
// the workfile layer shows; here the settings word decides. 1.
int PrepareSeriesSaveFormat(const OptionList* options);
void EndSeriesSave();
int SeriesSaveRecordType();
int SeriesSaveCompression();
// The value as the save in progress stores it: rounded to the nearest
// single-precision number for record type 10, unchanged for 11; NA stays NA.
double SeriesValueAsSaved(double value);
