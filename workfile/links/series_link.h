// seriesLink, a series of one page whose values come from a series of
// another page of the same workfile: by date with frequency conversion, or
// by a match merge on identifier series with a contraction of the source
// values that meet one destination observation. The link computes its
// values when it is read and its sources changed since it last computed
// them; it holds numbers for a numeric source and texts for an alpha one.
//
// Ownership: the link owns its evaluated series (an unnamed series of the
// destination page holding the computed values), empties it when a source
// changes or the last reference is released, fills it again at the next
// read, and deletes it with itself. The link's own storage stays empty.
// The conversion and the match are those of the page matching
// (workfile/matching/page_match.h).
#pragma once

#include <string>
#include <vector>

#include "core/files/record_types.h"
#include "core/objects/modification_stamp.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/vstring.h"
#include "data/series/alpha_series.h"

class TextObject;
class workfile;
struct OptionList;

// Link methods.
constexpr int kLinkByDate = 1;
constexpr int kLinkByMatchMerge = 2;
// Value types of a link: numeric, alpha, not yet known.
constexpr int kLinkValueNumeric = 45;
constexpr int kLinkValueAlpha = 207;
constexpr int kLinkValueUnknown = 208;
// The procedure code of LINKTO, and the views the link answers itself.
constexpr int kLinkProcLinkTo = 300;
constexpr int kLinkViewProperties = 17;
constexpr int kLinkViewUnlink = 34;
// The record type of a link, and its body size in files after 8.459.
constexpr int kLinkRecordBytes = 110;
constexpr int kLinkRecordOldBytes = 96;
constexpr int kLinkRecordLastShortVersion = 800459;
// Identifier slots of each side.
constexpr int kLinkIdentifierSlots = 8;

class seriesLink : public seriesAlpha {
public:
    // An empty link on the current page with the defaults.
    seriesLink();
    // The same, then named through Rename with the two flags.
    seriesLink(const char* name, int replaceFlag, int checkFlag);
    ~seriesLink() override;

    // --- the specification (stored) ---------------------------------------------------
    int method = kLinkByDate;
    vstring sourcePageName;
    vstring sourceSeriesName;
    command sourceIdentifiers;       // names separated by blanks, or @DATE
    command destinationIdentifiers;
    vstring sampleText{"@ALL"};      // match merges only
    int conversionCode = 0;          // high-to-low bits 0-3, bit 7, low-to-high bits 8-11
    int contraction = 0;             // ContractionCode
    int naCategory = 0;
    int valueType = kLinkValueUnknown;
    int firstEvaluation = 1;         // the next evaluation copies the source's label
    double quantile = 0.25;

    // LINKTO: "page::series" (or "page\series") and up to 16 identifier
    // words, with the options CONTRACT=, CONVERT= or C= (a contraction word
    // or conversion letters), NACAT, SMPL= and QUANT(ILE)=. Errors 1084,
    // 1085, 1086, 1087, 1765 and the conversion letters' 806 leave the link
    // as it was. Then the link is evaluated once. 1 on success; 2 when the
    // specification was taken but the source cannot be found or used (a
    // missing page or series, bad identifiers, a circular chain): error
    // 9870 is then pending with the first line of the diagnosis, and the
    // link holds no values (reads give NA) until the source appears. A
    // source series on the link's own page is taken with 1 and no error:
    // such a link holds no values, and its views say why.
    int SetSpecification(const vstring& arguments, const OptionList& options);

    // Finds the source page and series and, for a match merge, the
    // identifier series of both pages. True when everything was found and
    // fits; the reason otherwise goes into the description's diagnosis.
    bool Resolve();
    // Whether no source changed since the values were computed.
    bool IsUpToDate();
    // The evaluation cycle: recomputes the values when the link is not up
    // to date (or drops them when it cannot be resolved). 1 when the values
    // changed (new ones, or held ones dropped); the link is then stamped,
    // and with notify the objects that depend on it are recalculated. A
    // failure is kept as the link's message, never left on the error
    // channel.
    int Recalculate(bool notify = true);
    // Drops the computed values; the next read computes them again.
    void DropValues();
    // The computed values, brought up to date first (null when the link has
    // none).
    series* Evaluated();
    // Whether values are held now (nothing is computed).
    bool HasValues() const { return holding_; }
    // A source told the link it changed (link_dependency.h): held values
    // are computed again; without values, and with formulas reading the
    // link (readers), the values are computed once for them and let go
    // again. Either way the dependents are recalculated when the values
    // changed.
    void SourceChanged(bool readers);
    // A source was deleted: the values go, and the link's stamp tells the
    // formulas over it at their next read.
    void SourceGone();

    // The source page (of the destination's workbook) and series, by name.
    // With datedOnly, also whether the source page is dated.
    bool FindSource(nobject** source, workfile** page, bool datedOnly);
    // "Series Link", the source, the method and, while there are no values,
    // why the link cannot be performed. Owned by the caller.
    TextObject* Describe();
    // The diagnosis lines of Describe (empty when the link resolves).
    std::vector<std::string> Diagnose();
    // The message of the last failed evaluation.
    const std::string& FailureMessage() const { return failure_; }

    // Breaking the link: an ordinary series (or alpha series) of the link's
    // values takes its name, label and window; the link is deleted. With
    // deleteOnly the link is only deleted. The new series, or null.
    series* Unlink(bool deleteOnly);

    // The page that holds the link.
    workfile* DestinationPage() const { return destination_; }
    void SetDestinationPage(workfile* page) { destination_ = page; }

    // --- object interface --------------------------------------------------------------
    int GetTypeCode() const override { return kTypeLink; }
    // The evaluated series' value type, else 44 numeric, 15 alpha, 199
    // while the type is unknown.
    int GetValueTypeCode() const override;
    void FormatListEntry(char* nameBuffer, int* typeCodeOut, char* textBuffer, int textWidth) override;
    // Record 67 (link_record.cpp).
    int Write(diskBuffer* stream, void* context) override;
    int AddRef() override;
    // Drops a reference; the last one drops the values.
    int Release() override;
    int BringUpToDate() override { return Recalculate(true); }
    // Whatever asks for a specification of a link gets the one that
    // watches its sources (link_dependency.h); the text and kind are not
    // used.
    void MakeDependencySpec(const char* text, int kind, viewObject* page) override;
    const ObjectClassInfo* GetClassInfo() const override;
    int GetViewMenuIndex() const override;
    int GetProcMenuIndex() const override;
    int IsTextValued() const override;
    int IsPlainNumeric() override { return 0; }
    // Views: 17 runs the property sheet and 34 unlinks after the question,
    // both making no view; any other goes to the evaluated series, or shows
    // the description without values.
    viewObject* MakeView(int viewCode, int flag) override;
    // 300 LINKTO; 281, 282 and 1000 the common procedures; others go to the
    // evaluated series, or return the description.
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    // A new link of the current page with the same specification, stored
    // under the name.
    nobject* Copy(const vstring& nameCommand) override;
    // The link depends on other when it is other, or when its source or an
    // identifier series depends on it.
    int DependsOn(object* other) override;
    // The values go; they are computed again over the new range or order.
    int ResizeToRange(series* scratch, const sample& oldRange) override;
    int ApplyPermutation(const std::vector<int>& index) override;
    int MoveElements(const std::vector<int>& from, const std::vector<int>& to) override;

    // --- series interface: reads go to the evaluated series -------------------------------
    // The series holding the values (the link itself while it has none).
    // A reader's GetSeries also recalculates what depends on the link when
    // the values changed; GetValueHolder, which formulas bind while they
    // evaluate, leaves that to the dependents' next use.
    series* GetSeries() override;
    series* GetValueHolder() override;
    vstring& GetText(int index) override;
    // A link's values come from its source: storing into it is refused.
    int SetText(int index, const char* text, int widen) override;
    void SetValue(int index, double value) override;

private:
    // Whether the source or a key series is this link or depends on it.
    bool SourcesDependOnThis();
    struct SourceStamp {
        const nobject* object = nullptr;
        ModificationStamp stamp;
    };
    void InitialiseLink();
    // Enters the link among the dependents of the objects the resolution
    // found (none when resolved is false), and leaves the others.
    void WatchSources(bool resolved);
    void DeleteEvaluated();
    void ForgetResolution();
    // The objects whose stamps decide staleness, in a fixed order.
    std::vector<nobject*> SourceObjects();
    bool Evaluate();
    void TakeFailure();
    void ResolveConversionCode(series& source);
    void WriteHistory();
    // The source as page\series, lower-cased.
    std::string OriginText() const;

    workfile* destination_ = nullptr;
    // Resolved for one evaluation and forgotten afterwards.
    workfile* sourcePage_ = nullptr;
    nobject* source_ = nullptr;
    std::vector<nobject*> sourceKeys_, destinationKeys_;
    int pairCount_ = 0;
    bool sourceUsesDates_ = false, destinationUsesDates_ = false;
    std::vector<std::string> diagnosis_;

    series* evaluated_ = nullptr;
    bool holding_ = false;  // evaluated_ holds the current values
    std::vector<SourceStamp> seen_;
    int seenSourceCount_ = -1, seenDestinationCount_ = -1;
    ModificationStamp seenSourceStructure_, seenDestinationStructure_;
    bool upToDate_ = false;
    bool evaluating_ = false;
    bool resolving_ = false;
    bool notifying_ = false;  // a source's change is being passed on
    std::string failure_;
};

// The object of the page with the name that is series-like; false for an
// empty name.
bool FindSeriesInPage(workfile* page, const char* name, nobject** found);
// The contraction code of a specification keyword ("MEAN", "MED" ...), -1
// when the word is none.
int LinkContractionOfWord(const char* word);
// The dialog's label of a contraction code ("Mean" ...), empty outside 0-16.
const char* LinkContractionLabel(int code);
// The frequency-conversion code of conversion letters (A S F L X M for the
// high-to-low method, R D Q T I C for the low-to-high one, N for no
// conversion of partial periods); -1 with error 806 for another letter.
int ParseLinkConversionLetters(const char* letters);
