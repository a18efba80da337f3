// The factor list of a categorical graph: across and within factors with their binning and label options, the statistic, and the words that fill them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Factor flag bits beyond the dimension flags they share (data/categories).
enum ByFactorFlag : uint32_t {
    kFactorExcludeNA = 0x200,       // observations with NA in the factor are left out
    kFactorTotal = 0x400,           // a total category over all categories
    kFactorIndependentX = 0x4000000,
    kFactorIndependentY = 0x8000000,
};

// One factor: a series expression of the page, or "@SERIES" (the data's own
// series). Bin types: 0 automatic, 1 quantiles, 2 value ranges, 3 none
// (every distinct value).
struct ByFactor {
    std::string name;
    uint32_t flags = kFactorExcludeNA;
    uint8_t binType = 0;
    // Wider than a byte: a count above 255 is kept.
    int binCount = 5;
};

inline constexpr int kMaxFactors = 8;
inline constexpr char kSeriesFactorName[] = "@SERIES";

// The statistic code of a graph that draws its data as they are.
inline constexpr int kStatisticRawData = 18;

// The factor record: the across factors in the first slots in their order,
// then the within factors.
struct ByCreateOpt {
    ByFactor factors[kMaxFactors];
    int withinCount = 0;
    int acrossCount = 0;
    // How many within factors, counted from the last listed, give each of
    // their categories an element of its own; -1 automatic.
    int uniqueCount = -1;
    bool favorLegend = false;
    // Where "@SERIES" stands: 0 first across, 1 a later across, 2 first
    // within, 3 a later within factor.
    int seriesPosition = 0;

    void Reset() { *this = ByCreateOpt(); }
    int FactorCount() const { return withinCount + acrossCount; }
    // The slot of "@SERIES", or -1.
    int SeriesSlot() const;
    bool Equals(const ByCreateOpt& other) const;
    // 1 when valid. A name listed twice is error 1779 with the name as
    // subject when `report` is set (0 without an error otherwise); with
    // `checkExpressions`, a name that is no series expression of the current
    // page is 0 with its error left only under `report`. Bin counts become at
    // least 2 and the unique count is clamped.
    int Validate(bool report, bool checkExpressions = true);
    // The within factors whose categories get elements of their own.
    int GetUniqueWithin(bool pie) const;
    // The factors of a graph given none: "@SERIES" within for pies and for
    // graphs of several series, across for one series or a graph whose
    // flag word has any of the bits 0x310.
    void ConstructForGraph(uint32_t type, uint32_t flags, int seriesCount);
    // The same on a panel page, whose identifier names are given (the
    // period's first, then the cross-section's; fewer than two: no panel,
    // the defaults above). An XY graph of several series shows them by the
    // cross-sections when drawn raw (by the periods when contracted) as
    // elements; other graphs add the period (a raw XY graph the cross-section)
    // within, and bars, areas, spikes and dots the cross-section too as
    // elements with every value drawn: `*statistic` becomes 16 (NONE).
    void ConstructForGraph(uint32_t type, uint32_t flags, int seriesCount, const std::vector<std::string>& identifiers,
                           int* statistic);
    // "@SERIES" as the first across factor, the others moving up a slot
    // (the last of eight falls off), with independent scales and NA kept.
    void InsertSeriesFactor();
};

// The categorical words of a command. `factorWords` are its ACROSS(...) and
// WITHIN(...) words, each the keyword and the text between its parentheses;
// `options` answers the option words (null for absent). On a graph of one
// series, "@SERIES" goes first among the across factors; without it, it is
// inserted as the first across factor with independent scales. Returns
// whether any factor was given.
struct ByOptionWords {
    std::vector<std::pair<bool, std::string>> factorWords;  // (across, inner text)
    std::string rowWithin;  // ROWWITHIN=n, taken before ELEMUNIQUE=n
    bool favorLegend = false;
    bool rotate = false;
    std::string elemUnique;
    std::string elemCommon;
};
bool ParseByOptions(ByCreateOpt* options, const ByOptionWords& words, int seriesCount, int statistic);

// One ACROSS(...) or WITHIN(...) word of a graph view command (the keyword
// and its bracketed items) into the record: the first item names the
// factor ("@SERIES" for the object's own series), the others are its
// options. "@SERIES" is taken once (seriesSeen) and marks its position; a
// named factor is taken while the factor index is below 7, or below 8 once
// "@SERIES" is in, so that "@SERIES" always has a slot. Returns 1 when a
// factor was recorded, 0 when the word was ignored (an empty first item, a
// second "@SERIES", no slot left).
int ParseFactorWord(const std::string& word, bool* seriesSeen, int* factorIndex, ByCreateOpt* options, bool across);

// The statistic of a CONTRACT (or DATA) word: MEAN 0, MED or MEDIAN 1, MAX 2,
// MIN 3, SUM 4, SUMSQ 5, VAR 6, SD 7, SKEW(NESS) 8, KURT(OSIS) 9, a word
// beginning QUANT with an optional (p) 10, OBS 11, NAS 12, FIRST 13, LAST 14,
// UNIQUE 15, NONE 16; an empty word 18. The quantile parameter is p x 10000
// (default 500). Any other word: error 1775 and false.
bool ParseStatisticWord(const std::string& word, int* code, int* parameter);

// Splits a command's argument text into its top-level words (blanks outside
// parentheses separate them) and sets the ACROSS and WITHIN words apart;
// the other words are returned.
std::vector<std::string> SplitFactorWords(const std::string& arguments, ByOptionWords* words);
