// The sorted observation index: observation numbers ordered by up to eight
// nested keys, with one break byte per position that says how many key
// levels end their group there. Every grouping of the system (sorting,
// ranks, distinct values, match merges, statistics by group) reads it.
//
// Levels: with k keys there are k + 1 levels. Level 0 is the finest (all k
// keys equal), level L groups positions whose outermost k - L keys agree,
// level k is the whole index. The byte b at position i ends the groups of
// levels 0 .. b - 1; the last position always holds k + 1. The first key
// added is the outermost.
//
// Key values stay with their owner (arrays indexed by observation number);
// the index keeps observation numbers only. Copies share nothing.
#pragma once

#include "matrix/dense/dense_views.h"

// Tie orders of the key-adding operations: how positions with equal keys
// stand afterwards.
enum KeyTieOrderCode {
    kTieOrderAsSorted = 0,     // as the unstable sort left them
    kTieOrderObservation = 1,  // ascending observation number: a stable sort
    kTieOrderShuffled = 2,     // a random permutation
};

// Tie rules of ranks.
enum RankTieRuleCode {
    kRankTieAppearance = 0,  // 1, 2, ... in observation order within a tie
    kRankTieLowest = 1,
    kRankTieHighest = 2,
    kRankTieAverage = 3,
    kRankTieRandom = 4,      // order of appearance after a shuffle of the tie
};

constexpr int kMaxSortKeys = 8;

// Scores at the distinct values: the quantile of the empirical probability
// under a distribution.
enum ScoreTypeCode {
    kScoreNormal = 0,
    kScoreProbability = 1,
    kScoreExponential = 2,
    kScoreExtremeValue = 3,         // minima: F(x) = 1 - exp(-e^x)
    kScoreExtremeValueUpper = 4,    // the same at 1 - p
    kScoreLogistic = 5,
};

// The score of a probability under a reference distribution (ScoreTypeCode):
// NA for NA; error 605 and NA outside [0, 1]; error 500 and NA for another
// code. Quantiles that are infinite give NA.
double DistributionScore(int distribution, double p);

// A classification of a page's observations into multi-way cells: the
// category count of every dimension and one cell number per observation
// (-1: none). The category of dimension d of cell c is (c / P) mod S, P the
// product of the counts of dimensions 0 .. d - 1 and S the count of d.
struct CellCoding {
    const int* categoryCounts = nullptr;
    int dimensionCount = 0;
    const int* cells = nullptr;
    int observationCount = 0;

    int Category(int cell, int dimension) const;
};

class KeyIndex {
public:
    KeyIndex() = default;
    KeyIndex(const KeyIndex& other);
    KeyIndex& operator=(const KeyIndex& other);
    ~KeyIndex() = default;

    // ---- construction ----
    // Positions 0 .. n - 1 in observation order. flag 0: no key, one group;
    // nonzero: one key under which every observation is its own group.
    // n <= 0 gives an empty index. False (error 1769 or the allocator's)
    // when the storage cannot be had; the index is then empty.
    bool Init(int n, int flag);
    // The observations first .. last whose include byte is 1 (a sample's
    // mask indexed by observation number), no key, one group.
    bool InitFromMask(const unsigned char* include, int first, int last);
    // The listed observations in list order, no key, one group.
    bool InitFromObsList(const IntVector& observations);
    // The positions of source whose observations are included (mask byte
    // nonzero within first .. last), or whose observations are, in turn,
    // the entries of the list (which must follow the source's order); the
    // keys and the group structure of the kept positions stay.
    bool SubsetByMask(const KeyIndex& source, const unsigned char* include, int first, int last);
    bool SubsetByObsList(const KeyIndex& source, const IntVector& observations);
    // An index ordered by the source's key at keyPosition (0: outermost)
    // alone, without sorting: within each group of the outer keys the
    // values of that key already ascend (NA first), so the groups' runs are
    // merged by value, equal values in group order. With keepRuns the
    // merged runs stay finest groups under a second key. values are the
    // key's numbers by observation.
    // The observations that have a cell, keyed by the category of one
    // dimension (observation order within a category), or by several, the
    // first listed the outermost.
    bool InitFromCellDimension(const CellCoding& coding, int dimension);
    bool InitFromCellDimensions(const CellCoding& coding, const int* dimensions, int count);
    // The observations whose cell number (cells[obs], -1 for none) is not
    // negative. Without sortByCell: in observation order, no key, one group.
    // With it: grouped by cell under one key, cells ascending, observation
    // order within a cell (a counting sort when there are at least as many
    // observations as cells, else a sort by the cell as an integer key).
    bool InitFromCellCodes(const int* cells, int observationCount, int cellCount, bool sortByCell);
    bool InitByMergingRuns(const KeyIndex& source, int keyPosition, const double* values, bool keepRuns);
    // This index's observations in Siegel-Tukey order into target (same
    // count): the first, then alternately two from the back and two from
    // the front; every position its own group.
    bool SiegelTukeyOrder(KeyIndex& target) const;

    // ---- keys (each refines the current finest groups) ----
    // Error 1605 at eight keys, with nothing changed. Numbers: NaN is NA,
    // equal to NA and below every number; ascending puts NA first,
    // descending last. Missing key data is internal error 503 (502 for
    // texts). The numeric, text and integer forms return with an error
    // pending or an empty index after the key-count test; the vector form
    // sorts regardless and only skips the tie order.
    bool AddNumericKey(const double* values, bool descending, int tieOrder);
    bool AddVectorKey(const RealVector& values, bool descending, int tieOrder);
    // Fixed-width texts (cell i at texts + i * width, ending at a NUL or
    // the width) in the user's collation; the empty text stands where NA
    // stands.
    bool AddTextKey(const char* texts, int width, bool descending, int tieOrder);
    bool AddIntegerKey(const int* values, bool descending, int tieOrder);
    // A key by the categories of a cell dimension, kept in the present
    // order within a category (a counting sort); every indexed observation
    // must have a cell.
    bool AddCellDimensionKey(const CellCoding& coding, int dimension);
    // A last key under which every observation is its own group.
    bool AddObsOrderKey();

    // ---- reordering within the finest groups (nothing with an error pending) ----
    void RestoreObsOrderInGroups();
    void ReverseWithinGroups();
    void ShuffleWithinGroups();
    // Keeps the outermost k' keys.
    void DropKeys(int keepCount);

    // ---- navigation (positions; -1 when there is none) ----
    int FindGroupEnd(int level, int g) const;
    int NextGroupEnd(int position, int level, int m) const;
    // For g equal to the group count: n.
    int FindGroupStart(int level, int g) const;
    int NextGroupStart(int position, int level, int m) const;
    // The observation at the last position of every finest group.
    bool GetGroupEnds(IntVector& out) const;
    // The size of every group of the level, in order.
    bool GetGroupSizes(IntVector& out, int level) const;

    // ---- statistics over groups ----
    // The sum over finest groups of t^3 - t, t the group size or the sum of
    // the integer parts of its observations' frequency weights.
    double TieCorrection(const double* weights) const;
    // One contraction (ContractionCode) per finest group of the values of
    // its observations into out[0 .. groups - 1]; probability for the
    // quantile. The contraction's errors (1068 for NONE with two values)
    // stop the walk with the error pending.
    bool StatisticByGroup(RealVector& out, const double* values, int code, double probability, bool propagate) const;

    // This index and source hold the same keys, source a subset of this
    // one's observations in the same order (typically this one over the
    // page, source over a sample). The contraction of every finest group of
    // source is written to every observation of the finest group of this
    // index that holds it (NumberGroups: the group's number from 0, or 1
    // with fromOne); groups without a source observation are not written.
    bool FillGroupStatistic(double* out, const double* values, const KeyIndex& source, int code, double probability,
                            bool propagate) const;
    bool NumberGroups(double* out, const KeyIndex& source, bool fromOne) const;

    // ---- results written at observation numbers ----
    // The rank of every indexed observation by the innermost key, with a
    // tie rule; weights (optional) count by their integer parts. Error 16
    // when a result is shorter than an indexed observation needs.
    bool AssignRanks(RealVector& result, int tieRule, const double* weights) const;
    // The number of the finest group of every observation, from 0, or from
    // 1 with fromOne; error 16 for a result shorter than the index.
    bool AssignGroupNumbers(RealVector& result, bool fromOne) const;
    // Quantile groups 1 .. g: ceil(g (rank - a) / d(N)) with (a, d) of the
    // quantile definition, N the count or the weight total; nothing for
    // g < 2 or g above n; error 29 with an all-NA result when d(N) <= 0.
    bool AssignQuantileGroups(RealVector& result, int groupCount, int quantileDefinition, int tieRule,
                              const double* weights) const;
    // (cumulative count - a) / d(N) per finest group, into result[0 .. groups - 1].
    bool AssignEmpiricalCdf(RealVector& result, int quantileDefinition, const double* weights) const;

    // The empirical distribution function per finest group transformed by
    // a score type (ScoreTypeCode); a probability that is NA or outside
    // [0, 1] gives NA, another type error 500 with an all-NA result.
    bool AssignScores(RealVector& result, int quantileDefinition, int scoreType, const double* weights) const;
    // The plotting position (rank - a) / d(n) of every indexed observation,
    // its rank the highest of its tie group; n the count, or with weights
    // the total when it is not NA, else the sum of the weights' integer
    // parts. An all-NA result without an error when d(n) <= 0; a position
    // outside [0, 1] stops the walk with error 605.
    bool AssignPlottingPositions(RealVector& result, int quantileDefinition, const double* weights,
                                 double total) const;
    // Ranks in Siegel-Tukey order (1 at the first position, 2 and 3 at the
    // last two, 4 and 5 at the next two from the front ...), every finest
    // group of this index given the average of its members' ranks weighted
    // by the integer parts of the weights. Error 16 for a short result,
    // error 29 ("in one or more tie groups") for a group of zero weight.
    bool AssignSiegelTukeyRanks(RealVector& result, const double* weights) const;

    // ---- reading ----
    int Count() const { return count_; }
    int KeyCount() const { return keyCount_; }
    int GroupCount(int level) const { return level >= 0 && level <= kMaxSortKeys ? groupCounts_[level] : 0; }
    int Observation(int position) const { return index_[position]; }
    int Break(int position) const { return breaks_[position]; }
    const int* Observations() const { return index_.data; }
    const unsigned char* Breaks() const { return breaks_.data; }

private:
    bool Allocate(int n);
    bool BeginKey();
    // The start of the numeric, text and integer keys: false when the key
    // cannot be added (the error set) or there is nothing to sort.
    bool ReadyForKey(const void* data, int missingCode);
    void FinishKey(int newGroups, int tieOrder);
    void ApplyTieOrder(int tieOrder);
    template <class Body>
    void ForEachFinestGroup(Body body) const;

    int count_ = 0;
    int keyCount_ = 0;
    int groupCounts_[kMaxSortKeys + 1] = {};
    IntVector index_;
    ByteVector breaks_;
};

// One identifier column of a page for comparing key rows of two pages:
// numbers (values[obs], NaN is NA) or fixed-width texts.
struct KeyColumn {
    const double* values = nullptr;
    const char* texts = nullptr;
    int width = 0;

    bool IsText() const { return texts != nullptr; }
};

// -1, 0 or 1 by the first of count keys that differs between observation a
// of one page and observation b of another; the kind of each key comes from
// the first side; texts compare in the user's collation, each cut at its
// own width, numbers with NA below every number and equal to NA.
int CompareKeyRows(int count, const KeyColumn* keysA, int a, const KeyColumn* keysB, int b);
// True when any key of the observation is NA or an empty text.
bool KeyRowHasMissing(int count, const KeyColumn* keys, int observation);
