// Reading a graph view command: its type and flag words from the view code
// and options, and its statistical layer and factor words.
#include "statlayers/graph_view_spec.h"

#include <memory>
#include <string>
#include <vector>

#include "command/option_lists.h"
#include "core/objects/nobject.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "core/objects/vmatrix.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "data/series/series_view_codes.h"
#include "graph/categorical/by_create_opt.h"
#include "graph/graph_attributes.h"
#include "statlayers/layer_lists.h"
#include "statlayers/layer_records.h"
#include "statlayers/option_words.h"
#include "matrix/objects/matrix_window.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

namespace {

// Which option groups a view code reads; a minimum series count of 0 means
// the group applies whatever the count, -1 that it does not apply.
struct ViewRow {
    int code;
    uint32_t type;
    uint32_t flags;
    int minSeries;  // fewer series: error 1767
    // For this and the other minimum fields, Applies weighs the value against the series count. A
    // row with 3 here ignores MULT for two series, which make a single pair.
    int multMin;
    bool multPairs;  // the M, L, P letters of MULT mean matrices and pairs
    int stackMin;
    int mixedMin;
    bool borders, contract, rotate, factors;
    char stat;  // 'D' distribution, 'Q' quantile-quantile, 'F' scatter fits
};

// Must be negative: 0 is a real minimum, under which a group applies to every count.
constexpr int kNo = -1;

// clang-format off
const ViewRow kViewRows[] = {
    {70, 0x10,       0, 0, 2, false, 2, kNo, true, true, true, true, 0},
    {71, 0x20,       0, 0, 2, false, 2, 2, true, true, true, true, 0},
    {72, 0x40,       0, 0, 2, false, kNo, 2, true, true, true, true, 0},
    {73, 0x30,       0, 0, 2, false, 2, 2, true, true, true, true, 0},
    {74, 0x60,       0, 0, kNo, false, kNo, kNo, false, false, true, false, 0},
    {75, 0x80,       0, 0, kNo, false, kNo, kNo, true, false, true, false, 0},
    {76, 0x3,        0, 0, kNo, false, kNo, kNo, false, true, false, false, 0},
    {77, 0x20001,    0, 2, 3, true, 3, kNo, true, true, false, true, 'F'},
    {78, 0x20020001, 0, 4, 0, true, kNo, kNo, true, false, false, false, 'F'},
    {79, 0x10001,    0, 0, 3, true, 3, kNo, true, true, false, true, 'F'},
    {80, 0x20010001, 0, 4, 0, true, kNo, kNo, true, false, false, false, 'F'},
    {81, 0x10000001, 0, 3, kNo, false, kNo, kNo, false, false, false, false, 0},
    {82, 0x40000001, 0, 2, 3, false, 3, kNo, true, false, false, false, 0},
    {83, 0,          0x20000, 0, kNo, false, kNo, kNo, false, false, false, true, 'D'},
    {84, 0,          0x30000, 0, 3, true, kNo, kNo, false, false, false, true, 'Q'},
    {86, 0x500000,   0, 0, 2, false, kNo, kNo, false, false, true, true, 0},
    {87, 0x20001,    0, 2, kNo, false, kNo, kNo, true, false, false, false, 'F'},
    {88, 0x50,       0, 0, 2, false, 2, kNo, true, true, true, true, 0},
    {89, 0x70,       0, 0, kNo, false, kNo, 0, false, false, true, false, 0},
};
// clang-format on

// The graph view codes are the same in the view tables of series, groups
// and matrices; the matrices' names stand for all three.
constexpr int kSeasonalView = kSeriesViewSeasonalPlot;
constexpr int kScatterView = kMatrixViewScatter;
constexpr int kScatterPairsView = kMatrixViewScatterPairs;
constexpr int kXYLineView = kMatrixViewXYLine;
constexpr int kXYPairsView = kMatrixViewXYPairs;
constexpr int kScatterMatrixView = kMatrixViewScatterMatrix;

// Returns null for a code without a row. The seasonal view never gets here, since the parse hands
// it to ParseSeasonal first.
const ViewRow* FindRow(int code) {
    for (const ViewRow& row : kViewRows)
        if (row.code == code) return &row;
    return nullptr;
}

// The test for kNo has to be explicit, because any count is at least -1 and the comparison alone
// would switch on a group that the row rules out.
bool Applies(int minimum, int n) { return minimum != kNo && n >= minimum; }

// Borrows the option list, so it must not outlive the call that received the list.
struct Options {
    const OptionList& list;
    bool Has(const char* word) const { return IsOptionInList(word, list.items, list.count) != 0; }
    std::string Value(const char* key) const { return GetOptionValueInList(key, list.items, list.count).c_str(); }
    // The value of the first key, or of the second when the first has none.
    std::string ValueOf(const char* key, const char* fallback) const {
        std::string value = Value(key);
        return value.empty() ? Value(fallback) : value;
    }
};

// Returns the 0 that stands for a failed parse, so a caller can set the error and leave in one
// statement.
int Fail1767() {
    SetError(kErrorGraphTypeNotForObject);
    return 0;
}

// Packs the flags into the high 32 bits and the type into the low 32. The cast comes first because
// shifting a 32-bit value by 32 is undefined. Type 0x4000000 with flags 0x10 gives 0x1004000000.
uint64_t Words(uint32_t type, uint32_t flags) { return static_cast<uint64_t>(flags) << 32 | type; }

// Needs no row of the table and reads no argument words: the overlay choice and the series count
// settle both words.
uint64_t ParseSeasonal(const Options& options, const GraphViewSubject& subject) {
    if (!subject.holdsObservations || subject.panelPage || subject.identifierPage) return Fail1767();
    const int f = subject.pageFrequency;
    // Quarterly, monthly and semiannual pages pass. Annual (0) and undated (6) pages have no
    // seasons within the year to compare and are refused.
    if (f != 1 && f != 2 && f != 7) {
        SetError(kErrorSeasonalGraphFrequency);
        return 0;
    }
    // M (multiple lines in one frame) or S (the seasons stacked, as the
    // SEASPLOT command has long called it) overlays the seasons.
    const uint32_t type = options.Has("M") || options.Has("S") ? 0x4000000u : 0x3000000u;
    return Words(type, subject.seriesCount >= 2 ? 0x10u : 0u);
}

// The argument text's top-level words: blanks inside brackets do not split.
std::vector<std::string> TopLevelWords(const std::string& text) {
    // The brackets stay in the words for SplitWord to find. "HIST KERNEL(A B)" gives "HIST" and
    // "KERNEL(A B)".
    std::vector<std::string> words;
    std::string current;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        // A closing bracket without an opening one leaves the depth at 0; a negative depth would
        // stop later blanks from splitting.
        if (c == ')' && depth > 0) --depth;
        if ((c == ' ' || c == '\t') && depth == 0) {
            if (!current.empty()) words.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last word has no blank after it to push it. An unclosed bracket also ends here, with the
    // rest of the text in one word.
    if (!current.empty()) words.push_back(current);
    return words;
}

// A word's name (before its brackets) and the text inside them.
void SplitWord(const std::string& word, std::string* name, std::string* inner) {
    const size_t open = word.find('(');
    *name = word.substr(0, open);
    inner->clear();
    if (open == std::string::npos) return;
    // The last closing bracket is taken, so nested brackets stay whole in the inner text:
    // "ACROSS(F(X))" gives "F(X)". Without a closing bracket the inner text runs to the end of the
    // word.
    const size_t close = word.rfind(')');
    *inner = word.substr(open + 1, (close == std::string::npos || close < open ? word.size() : close) - open - 1);
}

// The position in the word table is the kind number handed to AddElement, so the order of the
// tables below is part of their meaning. The count must match the table's length.
int KindOf(const std::string& name, const char* const* words, int count) {
    for (int k = 0; k < count; ++k)
        if (name == words[k]) return k;
    return -1;
}

const char* const kDistributionWords[] = {"HIST", "FREQPOLY", "EDGEFREQPOLY", "ASH", "KERNEL",
                                          "THEORY", "CDF", "SURVIVOR", "LOGSURVIVOR", "QUANTILE"};
const char* const kFitWords[] = {"LINEFIT", "KERNFIT", "NNFIT", "ORTHREG", "CELLIPSE"};

// The three working lists of the parse; the attributes receive copies.
struct WorkingLists {
    DistribLayerList distribution;
    QuantileLayerList quantile;
    ScatplotLayerList fits;
};
// Built on first use and shared by every later parse. The contents outlive a parse, so each one
// has to reset the lists before adding to them.
WorkingLists& Working() {
    static WorkingLists lists;
    return lists;
}

// Without attributes there is nowhere to store a list; the parse still returns its type and flag
// words.
void StoreList(GrAttributes* attributes, const StatGraphLayerList& list) {
    if (attributes) attributes->statLayers = ListToStored(list);
}

}  // namespace

// Finds the row of the view code, adds the bits the options ask for, then reads the argument words
// into layers and factors if the row takes them. The layers and factors go to the subject's
// attributes, which may be null; the return value carries only type and flags, or 0 on failure.
uint64_t ParseGraphViewSpec(int viewCode, const OptionList& list, const vstring& arguments,
                            const GraphViewSubject& subject) {
    // The checks further down take a pending error as their own failure, so an earlier one must
    // end the parse here.
    if (ErrorPending()) return 0;
    const Options options{list};
    const int n = subject.seriesCount;
    if (viewCode == kSeasonalView) return ParseSeasonal(options, subject);
    int code = viewCode;
    // Pairs of fewer than four series are the plain scatter or XY line.
    if (code == kScatterPairsView && n < 4) code = kScatterView;
    if (code == kXYPairsView && n < 4) code = kXYLineView;
    const ViewRow* row = FindRow(code);
    if (!row) return Fail1767();
    // Judged by the row finally chosen: a pairs view of three series has already become the plain
    // view and meets that row's minimum.
    if (n < row->minSeries) return Fail1767();
    uint32_t type = row->type;
    uint32_t flags = row->flags;
    if (code == kMatrixViewDistributionPlot && n >= 2) flags |= 0x10;
    // Several series are plotted as pairs unless the options say otherwise. The choice between
    // empirical and theoretical comes later and may take back the flag.
    if (code == kMatrixViewQuantilePlot && n >= 2) {
        type |= 0x20000000;
        flags |= 0x10;
    }
    if (code == kScatterMatrixView && n >= 3) flags |= options.Has("L") ? 0x210u : 0x110u;

    // Multiple graphs.
    if (Applies(row->multMin, n)) {
        // Only the first letter of the value counts. Where the row has no pairs, M and L both mean
        // plain multiple graphs and P does nothing.
        const std::string mult = options.ValueOf("MULT", "M");
        const char letter = mult.empty() ? 0 : mult[0];
        if (letter == 'M') flags |= row->multPairs ? 0x110u : 0x10u;
        else if (letter == 'L') flags |= row->multPairs ? 0x210u : 0x10u;
        else if (letter == 'P' && row->multPairs) {
            type |= 0x20000000;
            flags |= 0x10;
        }
        // The bare word, without a value, also asks for multiple graphs.
        if (options.Has("M") || options.Has("MULT")) flags |= 0x10;
    }
    // Has to follow the multiple-graph options, whose 0x10 rules out both mixing and stacking.
    // Mixing is tried first and wins: code 71 with L and S on three series gives type 0x1020, not
    // stacked.
    if (Applies(row->mixedMin, n) && options.Has("L") && !(flags & 0x10)) type |= 0x1000;
    if (Applies(row->stackMin, n) && (options.Has("S") || options.Has("STACK")) && !(type & 0x1000) && !(flags & 0x10))
        type |= 0x2000;
    // Here S means one shared frame, not stacking, so it takes back the 0x10 that several series
    // or MULT set above. It must therefore come after them.
    if ((code == kMatrixViewDistributionPlot || code == kMatrixViewQuantilePlot) && options.Has("S")) {
        flags &= ~0x10u;
        flags |= 0x400000;
    }
    // Linked series on a dated page that is no panel: at the workfile's
    // frequency with WF, else at their native frequency.
    if ((type & 0xFF) == 0x10 && subject.holdsLinkedSeries && subject.pageFrequency != 6 && !subject.panelPage) {
        if (options.Has("WF")) flags |= 0x400000;
        else type |= 0x2000000;
    }
    if (row->borders) {
        // The border is a two-bit field: 0x300000 is a value of its own, not a histogram and a
        // boxplot together. A word that matches none leaves the field 0.
        const std::string border = options.ValueOf("AE", "AB");
        if (border == "H" || border == "HIST" || border == "HISTOGRAM") flags |= 0x200000;
        else if (border == "B" || border == "BP" || border == "BOXPLOT") flags |= 0x100000;
        else if (border == "K" || border == "KERN" || border == "KERNEL") flags |= 0x300000;
    }
    int statistic = kStatisticRawData;
    int quantile = 500;
    if (row->contract) {
        const std::string word = options.ValueOf("CONTRACT", "DATA");
        if (!ParseStatisticWord(word, &statistic, &quantile)) return 0;
    }
    if (row->rotate && options.Has("ROTATE")) flags |= 0x800000;

    // Views with neither layers nor factors end here, before the working lists or the attributes
    // are touched.
    if (!row->stat && !row->factors) return Words(type, flags);

    // The argument words: factors, then the layers of the type's kind.
    WorkingLists& working = Working();
    working.distribution.Reset();
    working.quantile.Reset();
    working.fits.Reset();
    std::vector<std::string> acrossWords, withinWords;
    // Factor words and skipped layer words are not counted, so a count of 0 means that no layer
    // was added and the default applies.
    int counted = 0, fitsCounted = 0;
    int quantileKind = -1;
    for (const std::string& word : TopLevelWords(arguments.c_str())) {
        if (ErrorPending()) return 0;
        std::string name, inner;
        SplitWord(word, &name, &inner);
        // Words come as typed; the keywords are upper-case.
        name = UpperOptionText(name);
        if (row->factors && (name == "ACROSS" || name == "WITHIN")) {
            const OptionWordList items(inner.c_str());
            // For a single series, a factor word naming the series factor goes to the front of the
            // across list, even when it was written as WITHIN.
            if (n <= 1 && UpperOptionText(OptionWordAt(items.Words(), 0)) == kSeriesFactorName) acrossWords.insert(acrossWords.begin(), word);
            else (name == "ACROSS" ? acrossWords : withinWords).push_back(word);
            continue;
        }
        // A row that takes only factors passes over any other word without an error.
        if (!row->stat) continue;
        const OptionWordList words(inner.c_str());
        const vstring* optionWords = inner.empty() ? nullptr : words.Words();
        if (row->stat == 'D') {
            const int kind = KindOf(name, kDistributionWords, 10);
            if (kind < 0) {
                SetErrorWithChars(kErrorIllegalGraphLayer, "", name.c_str());
                return 0;
            }
            working.distribution.AddElement(kind, optionWords, 0);
        } else if (row->stat == 'Q') {
            const int kind = name == "THEORY" ? 0 : name == "EMPIRICAL" ? 1 : -1;
            if (kind < 0) {
                SetErrorWithChars(kErrorIllegalGraphLayer, "", name.c_str());
                return 0;
            }
            // The first of the two kinds decides; an empirical plot needs pairs.
            if (quantileKind >= 0 && kind != quantileKind) continue;
            // Skipped before the kind is recorded, so for one series "EMPIRICAL THEORY" still
            // gives the theoretical plot, and "EMPIRICAL" alone falls back to the default.
            if (kind == 1 && n < 2) continue;
            quantileKind = kind;
            working.quantile.AddElement(kind, optionWords, 0);
        } else {
            const int kind = KindOf(name, kFitWords, 5);
            if (kind < 0) {
                SetErrorWithChars(kErrorIllegalGraphLayer, "", name.c_str());
                return 0;
            }
            working.fits.AddElement(kind, optionWords);
            ++fitsCounted;
        }
        if (ErrorPending()) return 0;
        ++counted;
    }
    if (ErrorPending()) return 0;

    GrAttributes* attributes = subject.attributes;
    if (row->stat) {
        // Kind 0 is the histogram for distributions and the theoretical plot for quantiles. The
        // fits stay empty, so a scatter without layer words has no fit.
        if (counted == 0) {
            working.distribution.SetSingle(0, 0);
            working.quantile.ResetToKind(0, 0);
        }
        // Dropped before validation, so a list that fails, or a scatter without fits, does not
        // leave the previous command's layers behind.
        if (attributes) attributes->statLayers.reset();
        if (row->stat == 'D') {
            if (working.distribution.ValidateAll(1, nullptr)) StoreList(attributes, working.distribution);
        } else if (row->stat == 'Q') {
            if (working.quantile.ValidateAll(1, nullptr)) StoreList(attributes, working.quantile);
            // Two series make one pair, so the multiple and matrix bits are cleared: flags 0x30010
            // become 0x30000. With more series they stay.
            if (working.quantile.Count() > 0 && working.quantile.GetCommonKind() == 1) {
                type |= 0x1;
                if (n <= 2) flags &= ~0x310u;
            } else {
                // A theoretical plot takes one series at a time, so the matrix bits mean nothing
                // and go, while 0x10 stays: 0x30110 becomes 0x30010.
                flags &= ~0x300u;
            }
        } else if (fitsCounted > 0) {
            if (working.fits.ValidateAll(1, nullptr)) StoreList(attributes, working.fits);
            flags |= 0x10000;
        }
    }

    // Creation options: the statistic, and the factors when there are any.
    if (attributes) {
        // Cleared even when this command has no factors, or those of an earlier command would
        // remain.
        attributes->factorOptions.reset();
        attributes->categoryMethod = static_cast<uint8_t>(statistic);
        attributes->categoryTolerance = static_cast<int16_t>(quantile);
    }
    if (acrossWords.empty() && withinWords.empty()) {
        // Marks a contraction without factors. With factors 0x80000 is set instead, and the
        // statistic is found in the attributes.
        if (statistic != kStatisticRawData) flags |= 0x40000;
        return Words(type, flags);
    }
    ByCreateOpt factors;
    bool seriesSeen = false;
    int index = 0;
    // The index and the series flag run on through both loops, so the across words must be parsed
    // before the within words.
    for (const std::string& word : acrossWords) ParseFactorWord(word, &seriesSeen, &index, &factors, true);
    for (const std::string& word : withinWords) ParseFactorWord(word, &seriesSeen, &index, &factors, false);
    if (!seriesSeen) {
        // Makes room at the front for the series factor, working from the end so that no factor is
        // overwritten before it is copied. Factors a, b become series, a, b.
        for (int k = kMaxFactors - 1; k > 0; --k) factors.factors[k] = factors.factors[k - 1];
        factors.factors[0] = ByFactor();
        factors.factors[0].name = kSeriesFactorName;
        factors.factors[0].flags |= kFactorIndependentX | kFactorIndependentY;
        ++factors.acrossCount;
        factors.seriesPosition = 0;
    }
    flags |= 0x80000;
    factors.favorLegend = options.Has("FAVORLEGEND");
    if (statistic != kStatisticRawData) {
        const std::string rowWithin = options.ValueOf("ROWWITHIN", "ELEMUNIQUE");
        const int w = factors.withinCount;
        if (!rowWithin.empty() && EvaluatesToIntegerIn(rowWithin, 0, w)) factors.uniqueCount = EvaluateOptionInteger(rowWithin);
        // The complement of the unique count, read second so that it wins over ROWWITHIN. With
        // three within factors, ELEMCOMMON=1 gives a unique count of 2. The range check keeps the
        // difference from going negative.
        const std::string common = options.Value("ELEMCOMMON");
        if (!common.empty() && EvaluatesToIntegerIn(common, 0, w)) factors.uniqueCount = w - EvaluateOptionInteger(common);
    }
    // The attributes own this copy. Without attributes the factors are lost, though the flags
    // still report them.
    if (attributes) attributes->factorOptions = std::make_unique<ByCreateOpt>(factors);
    return Words(type, flags);
}

// Not a pure query: an object without attributes is given a set. A null object yields the default
// subject.
GraphViewSubject DescribeGraphViewSubject(nobject* object) {
    GraphViewSubject subject;
    if (!object) return subject;
    const int typeCode = object->GetTypeCode();
    if (typeCode == kTypeGroup) {
        auto* group = static_cast<series_list*>(object);
        subject.seriesCount = group->Count();
        for (int i = 0; i < group->Count(); ++i)
            // The member as written: reading a link's series gives its values.
            if (nobject* member = group->GetMember(i); member && member->GetTypeCode() == kTypeLink)
                subject.holdsLinkedSeries = true;
        // Errors raised while the members were looked up are dropped, since a pending one would
        // make the parse give up.
        ClearError();
    } else if (typeCode == kTypeSeries || typeCode == kTypeLink) {
        subject.seriesCount = 1;
    } else if (auto* matrix = dynamic_cast<vmatrix*>(object)) {
        // Each column counts as a series. A matrix has no dated observations, so the seasonal view
        // is refused for it.
        subject.seriesCount = matrix->GetColumnCount();
        subject.holdsObservations = false;
    }
    if (workfile* page = ActivePageOf(GetCurrentWorkfile())) {
        subject.pageFrequency = page->GetFrequency();
        subject.panelPage = page->IsPanel() != 0;
        subject.identifierPage = page->structure && page->structure->HasIdentifiers();
    }
    GrAttributes* attributes = object->GetAttributes(1);
    if (!attributes) {
        attributes = new GrAttributes();
        GlobalGraphDefaults().CopyTo(1, attributes);
        // The object takes the set together with the function that destroys it. The pointer is
        // then read back from the object, and the subject only borrows it.
        object->SetAttributes(attributes, DestroyGrAttributes);
        attributes = object->GetAttributes(1);
    }
    subject.attributes = attributes;
    return subject;
}

uint64_t ParseGraphViewSpec(int viewCode, const OptionList& options, const vstring& arguments, nobject* object) {
    // Checked before the subject is described, because describing a group clears the error and
    // would hide one already pending.
    if (ErrorPending()) return 0;
    return ParseGraphViewSpec(viewCode, options, arguments, DescribeGraphViewSubject(object));
}
