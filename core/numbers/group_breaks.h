// Ordered indexes with break bytes: building and refining the breaks by
// further keys, reordering within groups, counts and stable placement by
// category codes, group numbering, round bin widths and per-cell statistics.
//
// Break bytes run parallel to an index of observation numbers; a non-zero
// byte at position p ends a group there, and its value counts the key
// levels whose groups end at p (the last position always carries one).
#pragma once

#include <cstdint>

// The part of an ordered index that these routines read (the full index,
// KeyIndex, belongs to the categorical layer above): the observation
// numbers, their break bytes and the key information that follows them.
struct KeyIndexView {
    int* index = nullptr;
    int stride = 1;
    int count = 0;
    unsigned char* breaks = nullptr;
    // The key count and key fields, whose meaning belongs to the key
    // matching code; copied whole by CopyKeyInfo.
    int32_t keyInfo[9] = {};

    // The positions whose mask byte is 1, ascending from start (n must be
    // their number), or 0 .. n - 1 without a mask; every break 0 but the
    // last, which is 1. Nothing for n = 0.
    static void InitBreaks(int* index, unsigned char* breaks, int n, const unsigned char* mask, int maskLength,
                           int start);
    // Reverse (shuffle, by the current random generator) the positions of
    // each group; a trailing run without a break is left alone.
    static void ReverseGroups(int* index, const unsigned char* breaks, int n);
    static void ShuffleGroups(int* index, const unsigned char* breaks, int n);
    // Each observation number one more than the one before (true for 0 or 1).
    bool IsIdentityOrder() const;
    // The key information of another index (the index storage stays shared).
    void CopyKeyInfo(const KeyIndexView& other);
};

// For each of the m pairs (p, p + 1): a break gains one level; elsewhere a
// break of 1 is set when the keys of index[p] and index[p + 1] differ.
// Returns the number of new breaks. Doubles differ by the three-way
// comparison that orders NaN first (all NaNs equal); texts by the user's
// text order over width bytes; codes by inequality.
int MarkDoubleKeyBreaks(const int* index, unsigned char* breaks, int m, const double* keys);
int MarkTextKeyBreaks(const int* index, unsigned char* breaks, int m, const char* texts, int width);
int MarkCodeKeyBreaks(const int* index, unsigned char* breaks, int m, const int* codes);

// counts[c] for c < k of the codes (codes[index[j]] with an index); k = 1
// gives counts[0] = n; k <= 0 gives 0. Returns k (0 when k <= 0).
int CountByCode(int k, int* counts, int n, const int* codes, const int* index);
// A stable counting sort: out receives values[j] (or j without values)
// grouped by code in increasing order, in the order of j within a code.
// counts (k entries, as CountByCode leaves them) are restored on return.
// With k <= 1 the values (or 0 .. n - 1) are copied unchanged.
int* PlaceByCode(int n, int* out, const int* values, const int* codes, const int* index, int k, int* counts);

// Every position of group g gets first step + g step, advancing after each
// group end (a break byte above level, or after sizes[i] positions). factor 0
// writes, 1 adds, anything else writes g + factor old. The target is
// out[outIndex[index[i]]], out[index[i]] or out[i] as the arrays are given.
void NumberGroupsByBreaks(int n, int* out, const int* outIndex, const unsigned char* breaks, const int* index,
                          int first, int step, int factor, int level);
void NumberGroupsBySizes(int groups, int* out, const int* outIndex, const int* sizes, const int* index, int first,
                         int step, int factor);

// Bins of width multiplier x 10^exponent covering [low, high] with at most
// maxBins bins (widths 1, 0.5, 0.25 or 0.2 times a power of ten; 0.2 is
// reported as multiplier 2 with the exponent one lower). Returns the bin
// count; first is the index of the first bin, floor(low / width).
int NiceBinWidth(int* count, double* multiplier, int* exponent, double* first, int maxBins, double low, double high);

// A cell number for every element (negative: none) and the number of cells.
struct Classifier {
    const int* cells = nullptr;
    int elementCount = 0;
    int cellCount = 0;
};

// Per-cell statistics of n values (missing: all exponent bits set). Counts
// are cleared first; sums, minima and maxima start at NA and stay NA for a
// cell without valid values.
void CountValidByCell(double* counts, const double* values, const Classifier& classifier);
void CountMissingByCell(double* counts, const double* values, const Classifier& classifier);
void SumByCell(double* sums, const double* values, const Classifier& classifier);
void MinByCell(double* result, const double* values, const Classifier& classifier);
void MaxByCell(double* result, const double* values, const Classifier& classifier);
