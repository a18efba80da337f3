// The link object: its specification, the resolution of its sources and
// the evaluation cycle (series_link_views.cpp holds its reads and views).
#include "workfile/links/series_link.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/numbers/contraction.h"
#include "core/numbers/number_text.h"
#include "core/objects/class_info.h"
#include "core/objects/current_page.h"
#include "core/objects/keyword_table.h"
#include "core/objects/object_label.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "workfile/links/link_dependency.h"
#include "workfile/links/link_evaluation.h"
#include "workfile/matching/page_match.h"
#include "workfile/pages/page_range.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {


// Several words may stand for one code, as MED and MEDIAN both do for 1. The code is also the
// index into kContractionLabels, so a new code needs an entry at the same position there.
struct ContractionRow {
    const char* word;
    int code;
};
const ContractionRow kContractionWords[] = {
    {"MEAN", 0},  {"MED", 1},       {"MEDIAN", 1},   {"MAX", 2},    {"MIN", 3},        {"SUM", 4},
    {"SUMSQ", 5}, {"VAR", 6},       {"SD", 7},       {"SKEW", 8},   {"SKEWNESS", 8},   {"KURT", 9},
    {"KURTOSIS", 9}, {"QUANT", 10}, {"QUANTILE", 10}, {"OBS", 11},  {"NAS", 12},       {"FIRST", 13},
    {"LAST", 14}, {"UNIQUE", 15},   {"NONE", 16}};

// Indexed directly by contraction code, so the order must follow the codes of kContractionWords:
// code 7 (SD) gives "Std. Deviation (sample)". LinkContractionLabel has the last index, 16,
// written into its range check.
const char* const kContractionLabels[] = {"Mean",
                                          "Median",
                                          "Maximum",
                                          "Minimum",
                                          "Sum",
                                          "Sum of Squares",
                                          "Variance (population)",
                                          "Std. Deviation (sample)",
                                          "Skewness",
                                          "Kurtosis",
                                          "Quantile",
                                          "Number of obs",
                                          "Number of NAs",
                                          "First",
                                          "Last",
                                          "Unique values",
                                          "No contractions allowed"};

std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    command reader(text ? text : "");
    // An error pending at entry or raised while reading ends the loop, and the words read so far
    // are returned. An empty list may thus mean an error, so SetSpecification tests ErrorPending
    // before it treats the list as empty.
    while (!ErrorPending()) {
        std::string word = reader.NextWord().c_str();
        if (word.empty()) break;
        words.push_back(word);
    }
    return words;
}

// The value of a "KEY=VALUE" option (the key without regard to case),
// dequoted; empty when absent.
std::string OptionValue(const OptionList& options, const char* key, bool* present = nullptr) {
    // The flag lets a caller tell "SMPL=" with nothing behind it from an absent option, since both
    // return an empty string.
    if (present) *present = false;
    for (int i = 0; i < options.count; ++i) {
        const std::string item = options.items[i].c_str();
        const size_t equals = item.find('=');
        if (equals == std::string::npos) continue;
        // The item's key is raised to upper case but the wanted key is not, so callers must pass
        // it in capitals. The first item that matches wins.
        if (UpperAscii(TrimmedBlanks(item.substr(0, equals), kWhiteSpace)) != key) continue;
        if (present) *present = true;
        vstring value(TrimmedBlanks(item.substr(equals + 1), kWhiteSpace).c_str());
        value.Dequote();
        return value.c_str();
    }
    return std::string();
}

bool BeginsWith(const std::string& word, const char* prefix) {
    // A word shorter than the prefix compares unequal, so no length check is needed. Longer words
    // match too: "@DESTID" begins with "@DEST".
    return word.compare(0, std::strlen(prefix), prefix) == 0;
}

bool IsTextSeries(nobject* object) { return object && object->GetValueTypeCode() == kTypeAlpha; }

// The contraction that a conversion code's high-to-low part names.
int ContractionOfConversion(int code) { return ContractionStatCode(code & 0xF); }

}  // namespace


// Gives -1 for an unknown word, and for null, which is read as an empty word. The test is on the
// whole word in any case, so "median" gives 1 but "medi" gives -1.
int LinkContractionOfWord(const char* word) {
    const std::string wanted = UpperAscii(word ? word : "");
    for (const ContractionRow& row : kContractionWords)
        if (wanted == row.word) return row.code;
    return -1;
}

const char* LinkContractionLabel(int code) { return code >= 0 && code <= 16 ? kContractionLabels[code] : ""; }

// Letters of kLow fill bits 0-3 (the high-to-low method) and letters of kHigh bits 8-11 (the
// low-to-high method), as position plus one, so that 0 is left to mean "not chosen". "sq" gives 2
// for S and 3 for Q, together 0x302. Null or empty text gives 0, an unknown letter -1 with the
// error set.
int ParseLinkConversionLetters(const char* letters) {
    static const char kLow[] = "ASFLXM";
    static const char kHigh[] = "RDQTIC";
    int code = 0;
    for (const char* p = letters ? letters : ""; *p; ++p) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values other than EOF.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        if (c == ' ') continue;
        const char* low = std::strchr(kLow, c);
        const char* high = std::strchr(kHigh, c);
        // N stands in neither letter list and sets bit 7 without touching the methods, so "an"
        // gives 0x81. A second letter from the same list replaces the first, because its four bits
        // are cleared before the new value goes in.
        if (c == 'N') code |= 0x80;
        else if (low) code = (code & ~0xF) | static_cast<int>(low - kLow + 1);
        else if (high) code = (code & ~0xF00) | (static_cast<int>(high - kHigh + 1) << 8);
        else {
            SetErrorWithChars(kErrorBadConversionOption, "", letters);
            return -1;
        }
    }
    return code;
}

bool FindSeriesInPage(workfile* page, const char* name, nobject** found) {
    *found = nullptr;
    if (!page || !name || !*name) return false;
    // An error that was pending before the lookup belongs to the caller and must survive. The one
    // cleared below is an error the lookup itself raised, since a missing name is an ordinary
    // answer here.
    const bool pending = ErrorPending();
    nobject* candidate = page->FindObject(name, 0, false);
    if (!pending && ErrorPending()) ClearError();
    if (!candidate || !candidate->IsSeries()) return false;
    *found = candidate;
    return true;
}

namespace {

// As FindSeriesInPage; a link found stands only when it resolves itself.
bool FindIndexSeries(workfile* page, const char* name, nobject** found) {
    if (!FindSeriesInPage(page, name, found)) return false;
    // Resolve answers true when it is already running, so links that name each other end the walk
    // here instead of recursing. When a link does not resolve, *found still points at it, so
    // callers must go by the return value.
    if ((*found)->GetTypeCode() == kTypeLink) return static_cast<seriesLink*>(*found)->Resolve();
    return true;
}

}  // namespace

// --- construction ---------------------------------------------------------------------

seriesLink::seriesLink() : seriesAlpha(OfKind{}, kSeriesDerived) { InitialiseLink(); }

seriesLink::seriesLink(const char* name, int replaceFlag, int checkFlag) : seriesAlpha(OfKind{}, kSeriesDerived) {
    InitialiseLink();
    if (!ErrorPending()) Rename(name, replaceFlag, checkFlag);
}

// The link computes for the page that is active when it is made. Evaluation later makes this page
// current for a while, whatever page the user has moved to.
void seriesLink::InitialiseLink() { destination_ = ActivePageOf(GetCurrentWorkfile()); }

seriesLink::~seriesLink() {
    // The sources on other pages must not keep the link among their
    // dependents, whether or not a page is current now.
    if (auto* spec = dynamic_cast<linkDependencySpec*>(GetDependency())) spec->DetachFromSources(true);
    DropValues();
    DeleteEvaluated();
}

void seriesLink::DeleteEvaluated() {
    // A view may have given it the link's name; it is in no list of a page.
    if (evaluated_) evaluated_->ClearName();
    // Deleting a null pointer does nothing, so this also serves a link that has not been evaluated
    // yet.
    delete evaluated_;
    evaluated_ = nullptr;
}

// --- specification -----------------------------------------------------------------------

int seriesLink::SetSpecification(const vstring& arguments, const OptionList& options) {
    // Everything is parsed into locals first, so a return of 0 before the members are assigned
    // leaves the old specification as it was. After that point the new one stays whatever is
    // returned: 1 when all went well, 2 when the link is stored but cannot be performed, with the
    // error set.
    if (ErrorPending()) return 0;
    std::vector<std::string> words = Words(arguments.c_str());
    if (ErrorPending()) return 0;
    if (words.empty()) {
        SetError(kErrorNoLinkSource);
        return 0;
    }
    // The source: PAGE::SERIES, or PAGE\SERIES.
    const std::string source = words[0];
    // The double colon is looked for first and the backslash only when there is none. "q::gdp"
    // splits at 1 with skip 2, "q\gdp" at 1 with skip 1, and both give page Q and series GDP.
    size_t split = source.find("::");
    size_t skip = 2;
    if (split == std::string::npos) {
        split = source.find('\\');
        skip = 1;
    }
    // Both halves must hold something other than blanks, so "::GDP" and "Q::" are refused here.
    if (split == std::string::npos || TrimmedBlanks(source.substr(split + skip), kWhiteSpace).empty() ||
        TrimmedBlanks(source.substr(0, split), kWhiteSpace).empty()) {
        SetError(kErrorBadLinkSource);
        return 0;
    }
    const std::string pageName = UpperAscii(TrimmedBlanks(source.substr(0, split), kWhiteSpace));
    const std::string seriesName = UpperAscii(TrimmedBlanks(source.substr(split + skip), kWhiteSpace));

    // Identifier words: the first half source, the second destination,
    // unless @SRC and @DEST mark the halves.
    std::vector<std::string> ids(words.begin() + 1, words.end());
    // The cut cannot turn a list that is too long into a valid one: 20 words leave at least 18
    // identifiers after two markers, and the limit below is 16.
    if (ids.size() > 20) ids.resize(20);
    for (std::string& word : ids) word = UpperAscii(word);
    std::vector<std::string> sourceIds, destinationIds;
    if (!ids.empty()) {
        // Both halves must be equally long, and the two markers add one word to each, so the total
        // is even with or without them.
        if (ids.size() % 2 != 0) {
            SetError(kErrorBadIdList);
            return 0;
        }
        const size_t half = ids.size() / 2;
        const bool sourceFirst = BeginsWith(ids[0], "@SRC");
        const bool destinationFirst = BeginsWith(ids[0], "@DEST");
        if (sourceFirst || destinationFirst) {
            // The second marker has to open the second half. "@SRC A B @DEST X Y" has 6 words and
            // half 3, so word 3 must be @DEST, the sources are A and B and the destinations X and
            // Y. The size test refuses the two markers with nothing between them.
            if (ids.size() < 3 || !BeginsWith(ids[half], sourceFirst ? "@DEST" : "@SRC")) {
                SetError(kErrorBadIdList);
                return 0;
            }
            std::vector<std::string> first(ids.begin() + 1, ids.begin() + static_cast<long>(half));
            std::vector<std::string> second(ids.begin() + static_cast<long>(half) + 1, ids.end());
            // The markers may come in either order, so the halves are assigned by which marker
            // came first.
            sourceIds = sourceFirst ? first : second;
            destinationIds = sourceFirst ? second : first;
        } else {
            sourceIds.assign(ids.begin(), ids.begin() + static_cast<long>(half));
            destinationIds.assign(ids.begin() + static_cast<long>(half), ids.end());
        }
        // Sixteen identifiers in all, which is eight pairs.
        if (sourceIds.size() + destinationIds.size() > 16 || sourceIds.empty() ||
            sourceIds.size() != destinationIds.size()) {
            SetError(kErrorBadIdList);
            return 0;
        }
    }

    // The method word.
    std::string word = OptionValue(options, "CONTRACT");
    // CONTRACT goes before CONVERT and CONVERT before C; a later name is looked at only when the
    // earlier ones gave nothing.
    if (word.empty()) word = OptionValue(options, "CONVERT");
    if (word.empty()) word = OptionValue(options, "C");
    // A leading @ is dropped, so @MEAN and MEAN name the same contraction.
    if (!word.empty() && word[0] == '@') word.erase(0, 1);
    word = UpperAscii(word);
    bool samplePresent = false;
    const std::string sampleOption = OptionValue(options, "SMPL", &samplePresent);
    std::string quantileText = OptionValue(options, "QUANTILE");
    if (quantileText.empty()) quantileText = OptionValue(options, "QUANT");
    const bool hasIds = !sourceIds.empty();
    int newContraction = kContractMean;
    int newConversion = 0;
    bool byDates = false;          // a match merge by @DATE / @DATE
    bool deriveFromSource = false;  // the contraction follows the source's conversion
    // The length decides how the word is read: three letters or more name a contraction, one or
    // two are conversion letters. SD is the exception, taken as the standard deviation and not as
    // the letters S and D.
    if (word.size() >= 3 || word == "SD") {
        newContraction = LinkContractionOfWord(word.c_str());
        if (newContraction < 0) {
            SetError(kErrorBadContraction);
            return 0;
        }
        // A contraction word without identifiers still needs something to match by, so the dates
        // of both pages serve as the one pair.
        byDates = !hasIds;
    } else if (!word.empty()) {
        newConversion = ParseLinkConversionLetters(word.c_str());
        if (newConversion < 0) return 0;
        if (hasIds) {
            // With identifiers there is no conversion by dates, so the high-to-low letter is
            // translated into the contraction of the match. ContractionStatCode may leave an
            // error, hence the test that follows.
            newContraction = ContractionOfConversion(newConversion);
            if (ErrorPending()) return 0;
        }
    } else if (samplePresent && !hasIds) {
        // A sample is applied by the match merge and not by the conversion by dates, so giving one
        // without identifiers or method turns the link into a match on the dates.
        byDates = true;
        deriveFromSource = true;
    }
    if (ErrorPending()) return 0;

    // Nothing failed: the link takes the specification.
    contraction = newContraction;
    conversionCode = newConversion;
    if (byDates) {
        sourceIds.assign(1, "@DATE");
        destinationIds.assign(1, "@DATE");
    }
    // The method follows from the identifiers alone, so this must come after @DATE has been put
    // into the lists.
    method = sourceIds.empty() ? kLinkByDate : kLinkByMatchMerge;
    std::string joined;
    // Joined with single blanks, the form in which Resolve splits the text into words again.
    for (const std::string& id : sourceIds) joined += (joined.empty() ? "" : " ") + id;
    sourceIdentifiers = command(joined.c_str());
    joined.clear();
    for (const std::string& id : destinationIds) joined += (joined.empty() ? "" : " ") + id;
    destinationIdentifiers = command(joined.c_str());
    // The comparison must come before the names are overwritten. A new source makes the next
    // successful evaluation take over its label and format; giving the same source again leaves
    // those of the link alone.
    if (sourcePageName.c_str() != pageName || sourceSeriesName.c_str() != seriesName) firstEvaluation = 1;
    sourcePageName = pageName.c_str();
    sourceSeriesName = seriesName.c_str();
    naCategory = options.Has("NACAT") ? 1 : 0;
    sampleText = sampleOption.empty() ? "@ALL" : UpperAscii(sampleOption).c_str();
    if (!quantileText.empty()) {
        char* end = nullptr;
        const double q = std::strtod(quantileText.c_str(), &end);
        // The whole text must be a number: "0.9" is taken, "0.9x" gives NA. Without the option the
        // quantile stays as it was.
        quantile = (end && *end == '\0') ? q : NA;
    }
    MarkModified();
    // The values held were computed under the former specification and must not be read under the
    // new one.
    DropValues();
    if (deriveFromSource) {
        // The contraction follows the source's own conversion method, or
        // the global default when the source cannot be found yet.
        Resolve();
        // A source that was not found counts as a conversion word of 0, and
        // ResolveFrequencyConversion then falls back to the global setting. With own word 0x002
        // the high-to-low part is 2, whatever the setting says.
        const int own = source_ && source_->IsSeries() ? static_cast<series*>(source_)->ConversionWord() : 0;
        contraction = ContractionOfConversion(ResolveFrequencyConversion(0, own));
        if (ErrorPending()) return 0;
        MarkModified();
    }
    // Evaluated once now, so that a link that cannot be performed says so.
    TakeReference();
    Recalculate();
    // Gives back the reference taken for the trial run. If nobody else holds one, the trial values
    // are dropped and what remains is the diagnosis or failure message.
    Release();
    if (ErrorPending()) return 0;
    // A source that cannot be found or used is the command's error too: the
    // link keeps its specification (and, in its views, the diagnosis), so
    // that it computes once the source appears.
    std::vector<std::string> reasons = Diagnose();
    // When the last reason is just the message kept from computing, it is taken off, so that the
    // remaining reasons decide whether the command reports an error.
    if (!failure_.empty() && !reasons.empty() && reasons.back() == failure_) reasons.pop_back();
    // A source on the link's own page is no error of the command: the link
    // is made and holds no values, and its views say why.
    workbook* book = destination_ ? destination_->parent : nullptr;
    const bool ownPage = book && destination_ && book->FindPage(sourcePageName.c_str(), false) == destination_;
    if (ErrorPending()) return 0;
    if (!reasons.empty() && !ownPage) {
        const std::string subject = HasName() ? std::string("Link ") + GetNameChars() : std::string("Link");
        SetErrorWithChars(kErrorLinkNotPerformed, subject.c_str(), reasons.front().c_str());
        // Tells the caller that the link exists with its new specification although an error is
        // pending.
        return 2;
    }
    return 1;
}

// --- resolution --------------------------------------------------------------------------

bool seriesLink::FindSource(nobject** source, workfile** page, bool datedOnly) {
    *source = nullptr;
    *page = nullptr;
    workbook* book = destination_ ? destination_->parent : nullptr;
    workfile* found = book ? book->FindPage(sourcePageName.c_str(), false) : nullptr;
    // From here on *page is set even when the result is false, so a caller can tell a missing page
    // from a missing series.
    if (!found) return false;
    *page = found;
    if (!FindIndexSeries(found, sourceSeriesName.c_str(), source)) return false;
    if (!datedOnly) return true;
    // Dated, and identified by its dates alone (a structure of one key).
    const WFStructure* structure = found->structure;
    // A page without a structure, without identifiers or without an identifier list counts as
    // having one key. Two or more identifier dimensions fail the test even when the page has
    // dates.
    const bool oneKey = !structure || !structure->HasIdentifiers() || !structure->ids || structure->ids->dimCount <= 1;
    return found->HasDates() && oneKey;
}

// Turns the stored names into pointers for the current evaluation and collects in diagnosis_ what
// stands in the way. True means that the source was found and nothing was diagnosed. The pointers
// hold until ForgetResolution, and the reasons stay behind for the views.
bool seriesLink::Resolve() {
    if (ErrorPending()) return false;
    // Reached when a chain of links leads back here. Answering true ends the walk; Recalculate
    // finds the circle afterwards through SourcesDependOnThis.
    if (resolving_) return true;
    resolving_ = true;
    // Lowers the flag on each way out, including the early returns below. A flag left up would
    // stop later resolutions and evaluations.
    struct Lower {
        bool& flag;
        ~Lower() { flag = false; }
    } lower{resolving_};
    diagnosis_.clear();
    source_ = nullptr;
    sourcePage_ = nullptr;
    sourceKeys_.clear();
    destinationKeys_.clear();
    pairCount_ = 0;
    sourceUsesDates_ = destinationUsesDates_ = false;

    int newType = kLinkValueUnknown;
    workbook* book = destination_ ? destination_->parent : nullptr;
    workfile* page = book ? book->FindPage(sourcePageName.c_str(), false) : nullptr;
    if (!page) {
        diagnosis_.push_back(std::string("Workfile page \"") + sourcePageName.c_str() + "\" not found");
    } else if (page == destination_) {
        // sourcePage_ and source_ stay null in this case, so the link fails without looking any
        // further.
        diagnosis_.push_back("Source and Destination workfile page are the same");
    } else {
        sourcePage_ = page;
        nobject* found = nullptr;
        if (FindIndexSeries(page, sourceSeriesName.c_str(), &found)) {
            source_ = found;
            const int type = found->GetValueTypeCode();
            newType = type == kTypeAlpha ? kLinkValueAlpha : type == kTypeSeries ? kLinkValueNumeric : kLinkValueUnknown;
            // Counts of observations or of NAs are numbers whatever the source.
            const bool counts = contraction == kContractValidCount || contraction == kContractMissingCount;
            if (newType == kLinkValueAlpha && method == kLinkByMatchMerge && counts) newType = kLinkValueNumeric;
        } else {
            // The second lookup serves only to word the reason: an object that is not a series is
            // named as such. A link that exists but does not resolve itself is reported as not
            // found.
            CurrentPageScope scope(page);
            nobject* other = page->FindObject(sourceSeriesName.c_str(), 0, false);
            if (ErrorPending()) ClearError();
            if (other && !other->IsSeries())
                diagnosis_.push_back(std::string(sourceSeriesName.c_str()) + " is not a series");
            else
                diagnosis_.push_back(std::string("Source series \"") + sourceSeriesName.c_str() + "\" not found");
        }
    }
    // While pages are read or resized a source may be missing for the moment. The unknown type is
    // then not recorded, so the link keeps its former type and is not marked as modified.
    if (newType != valueType && (newType != kLinkValueUnknown || !(IsResizingPage() || IsReadingPage()))) {
        valueType = newType;
        MarkModified();
    }
    // A link by date is finished here. A match merge goes on even when its source series is
    // missing, so that wrong identifiers are diagnosed in the same pass.
    if (!sourcePage_ || method != kLinkByMatchMerge) return source_ != nullptr && diagnosis_.empty();

    const std::vector<std::string> sourceWords = Words(UpperAscii(sourceIdentifiers.c_str()).c_str());
    const std::vector<std::string> destinationWords = Words(UpperAscii(destinationIdentifiers.c_str()).c_str());
    if (sourceWords.empty() || destinationWords.empty()) {
        diagnosis_.push_back("Invalid index specification");
        return false;
    }
    nobject* sourceDates = nullptr;
    nobject* destinationDates = nullptr;
    // Used for the side that gives a series of day numbers against @DATE on the other side. Such a
    // series must be numeric; otherwise the reason is noted and *out is null, so the series does
    // not reach the key lists.
    auto numericIn = [&](workfile* side, const std::string& word, const char* invalid, nobject** out) {
        if (!FindSeriesInPage(side, word.c_str(), out)) {
            diagnosis_.push_back(std::string(invalid) + word);
            return false;
        }
        if ((*out)->GetValueTypeCode() != kTypeSeries) {
            diagnosis_.push_back(word + " is not a date");
            *out = nullptr;
            return false;
        }
        return true;
    };
    // Going to the longer list brings out a source word that has no partner, which is reported
    // below. Surplus destination words end the loop.
    const size_t n = std::max(sourceWords.size(), destinationWords.size());
    for (size_t k = 0; k < n; ++k) {
        const std::string s = k < sourceWords.size() ? sourceWords[k] : std::string();
        const std::string d = k < destinationWords.size() ? destinationWords[k] : std::string();
        if (s.empty()) break;
        if (d.empty()) {
            diagnosis_.push_back("No destinaton index specified to match " + s);
            break;
        }
        // A pair with @DATE does not enter the paired keys. It raises the flag of the side that
        // uses its page's dates, and a day number series of the other side is kept apart until the
        // loop is done.
        if (s == "@DATE" || d == "@DATE") {
            if (s == "@DATE" && d == "@DATE") {
                sourceUsesDates_ = destinationUsesDates_ = true;
            } else if (s == "@DATE") {
                sourceUsesDates_ = true;
                numericIn(destination_, d, "Invalid destination index - ", &destinationDates);
            } else {
                destinationUsesDates_ = true;
                numericIn(sourcePage_, s, "Invalid source index - ", &sourceDates);
            }
            continue;
        }
        nobject* sourceKey = nullptr;
        nobject* destinationKey = nullptr;
        if (!FindSeriesInPage(sourcePage_, s.c_str(), &sourceKey)) {
            diagnosis_.push_back("Invalid source index - " + s);
            continue;
        }
        if (!FindSeriesInPage(destination_, d.c_str(), &destinationKey)) {
            diagnosis_.push_back("Invalid destination index - " + d);
            continue;
        }
        // Text can be matched only with text and numbers only with numbers.
        if (IsTextSeries(sourceKey) != IsTextSeries(destinationKey)) {
            diagnosis_.push_back(s + " and " + d + " are of different types");
            continue;
        }
        // Both lists grow together, so that equal positions form a pair, and pairCount_ counts
        // just these.
        sourceKeys_.push_back(sourceKey);
        destinationKeys_.push_back(destinationKey);
        ++pairCount_;
    }
    // The day number series takes a slot too, so it counts toward the limit of its side.
    if (sourceKeys_.size() + (sourceDates ? 1 : 0) > static_cast<size_t>(kLinkIdentifierSlots) ||
        destinationKeys_.size() + (destinationDates ? 1 : 0) > static_cast<size_t>(kLinkIdentifierSlots))
        diagnosis_.push_back("Too many index series");
    // The day numbers must come last, behind the pairs, where SourceObjects and the match expect
    // them. "ID @DATE" against "ID DAY" gives source keys {ID}, destination keys {ID, DAY},
    // pairCount_ 1 and sourceUsesDates_ true.
    if (sourceDates) sourceKeys_.push_back(sourceDates);
    if (destinationDates) destinationKeys_.push_back(destinationDates);
    return source_ != nullptr && diagnosis_.empty();
}

// The order is fixed: the source, the pairs with the source key first, then a day number series.
// IsUpToDate compares the list with seen_ by position, so it must be built the same way each time.
// Two pairs and a destination day number series give 1 + 4 + 1 = 6 entries.
std::vector<nobject*> seriesLink::SourceObjects() {
    std::vector<nobject*> objects;
    objects.push_back(source_);
    for (size_t k = 0; k < static_cast<size_t>(pairCount_); ++k) {
        objects.push_back(k < sourceKeys_.size() ? sourceKeys_[k] : nullptr);
        objects.push_back(k < destinationKeys_.size() ? destinationKeys_[k] : nullptr);
    }
    if (sourceKeys_.size() > static_cast<size_t>(pairCount_)) objects.push_back(sourceKeys_.back());
    if (destinationKeys_.size() > static_cast<size_t>(pairCount_)) objects.push_back(destinationKeys_.back());
    return objects;
}

bool seriesLink::SourcesDependOnThis() {
    // A key can lead back here as well as the source, for instance a destination identifier that
    // is a formula over this link.
    auto reaches = [this](nobject* candidate) {
        return candidate && (candidate == this || candidate->DependsOn(this));
    };
    if (reaches(source_)) return true;
    for (nobject* key : sourceKeys_)
        if (reaches(key)) return true;
    for (nobject* key : destinationKeys_)
        if (reaches(key)) return true;
    return false;
}

// Needs a fresh Resolve: after ForgetResolution sourcePage_ is null and the answer is false. The
// cheap tests of counts and structure stamps come first, then the objects one by one.
bool seriesLink::IsUpToDate() {
    if (!upToDate_ || !sourcePage_ || !destination_) return false;
    if (sourcePage_->ObservationCount() != seenSourceCount_ ||
        destination_->ObservationCount() != seenDestinationCount_)
        return false;
    // A page restructured since (new identifiers, dates or range).
    auto same = [](const workfile* page, const ModificationStamp& seen) {
        const ModificationStamp now = page->structure ? page->structure->stamp : ModificationStamp();
        return now.time == seen.time && now.sequence == seen.sequence;
    };
    if (!same(sourcePage_, seenSourceStructure_) || !same(destination_, seenDestinationStructure_)) return false;
    const std::vector<nobject*> objects = SourceObjects();
    if (objects.size() != seen_.size()) return false;
    for (size_t k = 0; k < objects.size(); ++k) {
        const nobject* object = objects[k];
        // The pointer is compared as well as the stamp, so a series that was deleted and made
        // again under the same name counts as a change.
        if (object != seen_[k].object || !object) return false;
        ModificationStamp stamp = object->GetModificationStamp();
        if (object->GetTypeCode() == kTypeLink) {
            // A link stands for its sources: it is current only when they are.
            auto* link = const_cast<seriesLink*>(static_cast<const seriesLink*>(object));
            // A link that is being evaluated at this moment lies further up the same chain, and
            // asking for its state would not settle anything, so it is not counted as stale.
            if (!link->IsUpToDate() && !link->evaluating_) return false;
        }
        if (stamp.time != seen_[k].stamp.time || stamp.sequence != seen_[k].stamp.sequence) return false;
    }
    return true;
}

int seriesLink::DependsOn(object* other) {
    if (other == this) return 1;
    // A link already on the path answers no, which ends the walk in a circle. The identity test
    // above comes first, so the object asked for is still recognised.
    if (resolving_ || evaluating_) return 0;
    // Outside an evaluation the names are not resolved, so they are looked up for this question
    // and forgotten again below; pointers must not be kept between evaluations.
    const bool resolvedHere = source_ == nullptr;
    if (resolvedHere) Resolve();
    int depends = 0;
    const bool saved = evaluating_;
    evaluating_ = true;  // guards the walk through chains of links
    auto check = [&](nobject* candidate) {
        // Stops asking once a dependence is found and skips this link itself, which would
        // otherwise be walked again.
        if (!depends && candidate && candidate != this) depends = candidate->DependsOn(other);
        if (candidate == other) depends = 1;
    };
    check(source_);
    for (nobject* key : sourceKeys_) check(key);
    for (nobject* key : destinationKeys_) {
        if (key == this) depends = 1;
        check(key);
    }
    evaluating_ = saved;
    if (resolvedHere) ForgetResolution();
    return depends;
}

// --- evaluation ----------------------------------------------------------------------

void seriesLink::DropValues() {
    // The series itself stays, emptied, so that a view shown over it keeps
    // a live series; it goes with the link.
    if (evaluated_ && holding_) evaluated_->ClearValues();
    // The specification and the diagnosis stay, so the next evaluation can compute the values
    // anew.
    holding_ = false;
    upToDate_ = false;
    seen_.clear();
}

// Gives 1 when the values were computed anew or when values held until now were lost, and 0 when
// nothing changed for readers. A link that had no values and still gets none gives 0.
int seriesLink::Recalculate(bool notify) {
    // Nothing while pages are read or restructured: the sources may not be
    // all there yet.
    if (!destination_ || evaluating_ || resolving_ || IsResizingPage() || IsReadingPage() || ErrorPending()) return 0;
    evaluating_ = true;
    int result = 0;
    const bool held = holding_;
    if (Resolve()) {
        // Current values are kept and dependents hear nothing, so repeated reads cost one
        // resolution and one comparison.
        if (holding_ && IsUpToDate()) {
            result = 0;
        } else {
            // The circularity test walks the sources with this link marked
            // as evaluating, so it must run with the flag lowered.
            evaluating_ = false;
            // Must run before Evaluate, which would otherwise compute from sources that themselves
            // wait for this link.
            const bool circular = SourcesDependOnThis();
            evaluating_ = true;
            if (circular) {
                // A chain that comes back here is not watched, so that a
                // change cannot go round it for ever.
                WatchSources(false);
                diagnosis_.push_back("Circular reference");
                DropValues();
                result = held ? 1 : 0;
            } else if (Evaluate()) {
                // Sources are watched after a success, when it is known which objects were used.
                // After a failed Evaluate the former watch is left as it is.
                WatchSources(true);
                result = 1;
            } else {
                DropValues();
                result = held ? 1 : 0;
            }
        }
    } else {
        WatchSources(false);
        // The failure of an earlier computation no longer applies; the reasons are now in
        // diagnosis_.
        failure_.clear();
        DropValues();
        result = held ? 1 : 0;
    }
    // The names are looked up again at the next evaluation: a source may be
    // deleted or replaced in between.
    ForgetResolution();
    evaluating_ = false;
    if (result == 1) {
        // Formula series over the link see a newer source; a read inside a
        // formula's own binding leaves them to their next use, since
        // formula evaluations must not nest. Computing is no change of the
        // page: the stamp is the link's alone.
        if (ObjectHeader* header = Header()) SetModificationStamp(header->modified);
        // The argument -1 stands for no single observation, as all values may have changed.
        if (notify) RecalculateDependents(-1, false);
    }
    return result;
}

void seriesLink::MakeDependencySpec(const char*, int, viewObject* page) {
    // Without a header there is nothing to own the specification, and an existing one is kept, so
    // calling this twice does no harm.
    if (!Header() || GetDependency()) return;
    SetDependency(new linkDependencySpec(this, page ? page : destination_));
}

void seriesLink::WatchSources(bool resolved) {
    auto* spec = dynamic_cast<linkDependencySpec*>(GetDependency());
    if (!spec) {
        // Nothing is watched yet and nothing shall be, so no specification is made just to be
        // empty.
        if (!resolved || !destination_) return;
        MakeDependencySpec("", 0, destination_);
        spec = dynamic_cast<linkDependencySpec*>(GetDependency());
        if (!spec) return;
    }
    std::vector<nobject*> objects;
    std::vector<workfile*> pages;
    if (resolved) {
        objects = SourceObjects();
        for (nobject* object : objects) {
            // Destination keys live on the link's own page, the source and its keys on the other.
            // A page is pushed for null entries too, so both lists keep the same length and Watch
            // can pair them by position.
            const bool here = std::find(destinationKeys_.begin(), destinationKeys_.end(), object) != destinationKeys_.end();
            pages.push_back(here ? destination_ : sourcePage_);
        }
    }
    // With resolved false both lists are empty, which takes the link out of all its sources.
    spec->Watch(objects, pages);
    if (!resolved && spec->IsIdle()) DeleteDependencySpec();
}

void seriesLink::SourceChanged(bool readers) {
    // A change that travels round through dependents arrives here again while the first notice is
    // still being handled, and is dropped.
    if (notifying_ || evaluating_ || !destination_) return;
    const bool held = holding_;
    // Without values and without formulas reading them there is nobody to tell; the next read
    // computes.
    if (!held && !readers) return;
    notifying_ = true;
    {
        CurrentPageScope scope(destination_);
        // Forces a new computation even if counts and stamps look the same as those recorded.
        upToDate_ = false;
        // A link that held no values cannot tell whether they changed: the
        // formulas over it are recalculated whatever the outcome.
        if (Recalculate(true) == 0 && !held) {
            if (ObjectHeader* header = Header()) SetModificationStamp(header->modified);
            RecalculateDependents(-1, false);
        }
        // Values computed just for the formulas are let go when no view or other holder has a
        // reference.
        if (!held && ReferenceCount() == 0) DropValues();
    }
    notifying_ = false;
}

void seriesLink::SourceGone() {
    DropValues();
    // The newer stamp makes formulas over the link see a change, although nothing is computed
    // here.
    if (ObjectHeader* header = Header()) SetModificationStamp(header->modified);
}

// Clears the pointers but keeps diagnosis_, failure_ and seen_, which views and the next
// comparison still need.
void seriesLink::ForgetResolution() {
    source_ = nullptr;
    sourcePage_ = nullptr;
    sourceKeys_.clear();
    destinationKeys_.clear();
}

series* seriesLink::Evaluated() {
    // Called from reads, possibly inside a formula's evaluation, so dependents are not
    // recalculated. The series returned stays the property of the link, and a later evaluation may
    // replace it.
    Recalculate(false);
    return holding_ ? evaluated_ : nullptr;
}

void seriesLink::TakeFailure() {
    vstring message;
    TakeErrorMessage(message);
    // The error becomes the link's own message, so that a failed evaluation is shown in the status
    // text and the views rather than stopping the command.
    failure_ = message.c_str();
    if (!failure_.empty()) ShowStatusText(failure_.c_str());
}

bool seriesLink::Evaluate() {
    nobject* values = source_;
    // A source that is itself a link is evaluated first, so a chain is computed from its far end.
    // Null means that it has no values to give.
    if (values && values->GetTypeCode() == kTypeLink) values = static_cast<seriesLink*>(values)->Evaluated();
    if (!values) {
        failure_ = std::string("Source series \"") + sourceSeriesName.c_str() + "\" has no values";
        return false;
    }
    const bool text = IsTextSeries(values);
    // A text series needs a width of at least 1, even when all source texts are empty. The 0 for
    // numbers is not used.
    const int width = text ? std::max(1, dynamic_cast<seriesAlpha*>(values) ? static_cast<seriesAlpha*>(values)->MaxLength() : 1) : 0;
    series* made = nullptr;
    bool ok = false;
    if (method == kLinkByDate) {
        {
            CurrentPageScope scope(destination_);
            made = text ? static_cast<series*>(new seriesAlpha(width)) : new series(kSeriesStored);
        }
        // Parts of the code that are 0 are filled from the source's own word: code 0x002 with own
        // word 0x301 gives 0x302, the method 2 from the link and the method 3 from the source.
        const int own = static_cast<series*>(values)->ConversionWord();
        if (!ErrorPending())
            ok = ConvertLinkByDate(*made, *destination_, *values, *sourcePage_,
                                   ResolveFrequencyConversion(conversionCode, own));
    } else {
        // Declared out here because the options hold a plain pointer to it, so it must live until
        // MatchPagesByKeys returns. It stays null for a blank sample or @ALL, which means all
        // source observations.
        std::unique_ptr<sample> sourceSample;
        const std::string text_ = TrimmedBlanks(sampleText.c_str(), kWhiteSpace);
        if (!text_.empty() && UpperAscii(text_) != "@ALL") {
            CurrentPageScope scope(sourcePage_);
            sourceSample.reset(new sample(sourcePage_, text_.c_str()));
        }
        const bool counts = contraction == kContractValidCount || contraction == kContractMissingCount;
        if (!ErrorPending()) {
            CurrentPageScope scope(destination_);
            // Counts of observations or NAs are numbers, so they go into a numeric series even
            // when the source holds text.
            made = text && !counts ? static_cast<series*>(new seriesAlpha(width)) : new series(kSeriesStored);
        }
        if (!ErrorPending()) {
            PageMatchSide sourceSide, destinationSide;
            sourceSide.page = sourcePage_;
            sourceSide.identifiers = sourceKeys_;
            sourceSide.byDate = sourceUsesDates_;
            destinationSide.page = destination_;
            destinationSide.identifiers = destinationKeys_;
            destinationSide.byDate = destinationUsesDates_;
            PageMatchOptions options;
            options.method = contraction;
            options.naCategory = naCategory != 0;
            options.sourceSample = sourceSample.get();
            options.probability = quantile;
            int matched = 0;
            // pairCount_ tells the match how many keys form pairs; a key behind them is the day
            // number series.
            ok = MatchPagesByKeys(*made, destinationSide, *values, sourceSide, pairCount_, options, &matched);
        }
    }
    // An error left pending counts as failure even when the match returned true, and what was made
    // is deleted before anything of the link changes.
    if (!ok || ErrorPending()) {
        delete made;
        if (!ErrorPending()) SetErrorWithChars(kErrorInternal, "", "- the link could not be computed");
        TakeFailure();
        return false;
    }
    failure_.clear();
    if (firstEvaluation) {
        // Done once for a new source, so later label or format changes of the link are not
        // overwritten. For a link by date the resolved conversion code is stored, and a later
        // change of the global setting then no longer alters the method.
        firstEvaluation = 0;
        if (source_->IsSeries()) {
            auto* from = static_cast<series*>(source_);
            SetLabel(from->GetLabel(0));
            cellFormat = from->cellFormat;
            if (method == kLinkByDate)
                conversionCode = ResolveFrequencyConversion(conversionCode, from->ConversionWord());
        }
    }
    WriteHistory();
    // New values go into the series that held the old ones when it fits, so
    // that what shows it keeps a live series.
    const bool fits = evaluated_ && evaluated_->IsTextValued() == made->IsTextValued() &&
                      evaluated_->Count() == made->Count();
    // The copy needs equal type and equal count, which fits has established. Otherwise the new
    // series replaces the old one and the link owns it.
    if (fits && !made->IsTextValued()) {
        std::copy(made->Data(), made->Data() + made->Count(), evaluated_->Data());
        delete made;
    } else if (fits) {
        static_cast<seriesAlpha*>(evaluated_)->CopyFrom(*static_cast<seriesAlpha*>(made));
        delete made;
    } else {
        DeleteEvaluated();
        evaluated_ = made;
    }
    holding_ = true;
    // The stamps are recorded after the computation, because evaluating a source link gives it a
    // newer stamp; one taken earlier would make these values look stale at once.
    seen_.clear();
    for (nobject* object : SourceObjects()) {
        SourceStamp entry;
        entry.object = object;
        if (object) entry.stamp = object->GetModificationStamp();
        seen_.push_back(entry);
    }
    seenSourceCount_ = sourcePage_->ObservationCount();
    seenDestinationCount_ = destination_->ObservationCount();
    seenSourceStructure_ = sourcePage_->structure ? sourcePage_->structure->stamp : ModificationStamp();
    seenDestinationStructure_ = destination_->structure ? destination_->structure->stamp : ModificationStamp();
    upToDate_ = true;
    return true;
}

std::string seriesLink::OriginText() const {
    // The names are stored in capitals and shown in small letters: page Q and series GDP give
    // "q\gdp".
    return LowerAscii(std::string(sourcePageName.c_str()) + "\\" + sourceSeriesName.c_str());
}

void seriesLink::WriteHistory() {
    const std::string line = "Page Link: " + OriginText();
    // Repeated evaluations of the same source leave the history alone; a new origin replaces the
    // old lines.
    if (LastHistoryLine().EqualsChars(line.c_str())) return;
    ClearHistory();
    AddHistoryLine(line.c_str());
}

// --- references ---------------------------------------------------------------------------

int seriesLink::AddRef() {
    // The reference is taken before computing, so that a change arriving meanwhile finds a holder
    // and does not drop the values.
    const int count = TakeReference();
    Recalculate();
    return count;
}

int seriesLink::Release() {
    // While others still hold references the values must stay.
    if (DropReference() > 0) return 0;
    DropValues();
    if (!IsAutoDelete()) return 0;
    ClearFlags();
    // After a return of 1 the object is gone and the caller must not touch it again.
    delete this;
    return 1;
}

