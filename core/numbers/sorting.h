// In-place sorting, selection, medians and quantiles of doubles, integers and
// index arrays, the separation of missing values before them, gathers and
// scatters by index, shuffles and small ordered (value, id) lists.
//
// None of these routines orders missing values: callers move them aside
// first (PartitionMissing, PartitionEmptyText). None allocates. Order among
// equal keys is not defined.
#pragma once

class object;

// Fixed-width text slots: slot i is the width bytes from chars + i * width,
// ending early at a NUL. Compare is the user's collation of two slots.
struct FixedText {
    const char* chars = nullptr;
    int width = 0;

    const char* Slot(int i) const { return chars + static_cast<long>(i) * width; }
    int Compare(int i, int j) const;
};

// ---- sorting and selection ----
void SortDoubles(int n, double* values, bool descending);
// Reorders index so that data[index[i]] ascends (descends).
void SortIndexByDouble(int n, int* index, const double* data, bool descending);
void SortIndexByFixedText(int n, int* index, const FixedText& texts, bool descending);
void SortInts(int n, int* values, bool descending);
// Puts the (k+1)-th smallest at position k, everything before it not larger
// and everything after it not smaller.
void SelectDouble(int n, double* values, int k);
void SelectIndexByDouble(int n, int* index, const double* data, int k);

// Moves the indexes of NaN values (infinities are numbers) to the front or
// the back and returns their number.
int PartitionMissing(int n, int* index, const double* data, bool toFront);
// The same for empty texts (first byte NUL); without texts every one is empty.
int PartitionEmptyText(int n, int* index, const FixedText* texts, bool toFront);

// ---- quantiles ----
// Quantile definitions: the fractional rank of probability p is b p + a.
enum QuantileDefinitionCode {
    kQuantileRankit = 0,          // n p + 1/2
    kQuantileOrdinary = 1,        // n p
    kQuantileVanDerWaerden = 2,   // (n + 1) p
    kQuantileBlom = 3,            // (n + 1/4) p + 3/8
    kQuantileTukey = 4,           // (n + 1/3) p + 1/3
    kQuantileGumbel = 5,          // (n - 1) p + 1
};
// The name a quantile-quantile graph shows for a definition; "" for others.
const char* QuantileDefinitionName(int c);
// (a, b) of definition c for n values; NA for an unknown definition.
void PlottingPosition(double* a, double* b, int c, int n);
double RankOfProbability(int c, int n, double p);

// The quantile of probability p: NA for n <= 0, an unknown definition, or a
// rank outside [1, n]; otherwise x(k) + f (x(k+1) - x(k)) with k and f the
// integer part and fraction of the rank, x(k+1) when the two are equal.
// Without sorted the values are reordered by selection. rank (optional)
// receives k (0 when the result is NA).
double QuantileOfDoubles(int n, double* values, double p, int c, bool sorted, int* rank);
double QuantileOfIndexed(int n, int* index, const double* data, double p, int c, bool sorted);
// The middle value, or the mean of the two middle ones (the upper one when
// they are equal); NA for n <= 0.
double MedianOfIndexed(int n, int* index, const double* data, bool sorted);
// The same over the values themselves, which are reordered.
double MedianOfDoubles(int n, double* values);
// k quantiles at once into out[j * stride], with the same values as k
// single calls.
void QuantilesOfIndexed(int k, double* out, int stride, int n, int* index, const double* data,
                        const double* probabilities, int c, bool sorted);
// The same over the values themselves, which are reordered: no index is
// read, so large arrays stay in cache order.
void QuantilesOfDoubles(int k, double* out, int stride, int n, double* values, const double* probabilities, int c,
                        bool sorted);
// The same over the values that are not NaN: the NaN indexes are moved to
// the front first and their number goes to missing (optional).
double MedianSkippingNA(int n, int* index, const double* data, int* missing);
double QuantileSkippingNA(int n, int* index, const double* data, double p, int c, int* missing);
void QuantilesSkippingNA(int k, double* out, int stride, int n, int* index, const double* data,
                         const double* probabilities, int c, int* missing);

// ---- texts ----
// The user's collation of two texts, each ending at its first NUL or its
// length limit: -1, 0 or 1.
int CompareTextLocale(const char* a, int lengthA, const char* b, int lengthB);

// Elements i and j of an object: the fixed-width texts of an alphanumeric
// series (through DataTextAccess, data_text_access.h; until the series layer
// registers it such a series compares as equal texts) in the user's
// collation, else the values of its first column by CompareWithNA (NaN
// first). -1, 0 or 1.
int CompareElements(object* source, int i, int j);

// ---- ordered (value, id) lists ----
// Parallel arrays ordered by value, ties by id ascending, the smallest entry
// always first: below 10 entries a sorted array, from 10 a binary min-heap.
// SiftUp moves entry i towards the front, SiftDown towards the back.
struct ValueHeap {
    static void SiftUp(double* values, int* ids, int n, int i);
    static void SiftDown(double* values, int* ids, int n, int i);
};
// The same with texts of at most width bytes in the user's collation.
struct TextHeap {
    static void SiftUp(const char** texts, int width, int* ids, int n, int i);
    static void SiftDown(const char** texts, int width, int* ids, int n, int i);
};

// ---- gathers, scatters and small helpers ----
void GatherDoublesByIndex(double* dst, const double* src, const int* index, int n);
void ScatterDoublesByIndex(double* dst, const double* src, const int* index, int n);
// Slot i of dst := slot index[i] of texts, copied as a C string of at most
// width bytes (stopping at a NUL, padding with NULs).
void GatherTextsByIndex(char* dst, const char* texts, const int* index, int n, int width);
// Slot index[i] of texts := slot i of src, width bytes exactly.
void ScatterTextsByIndex(char* texts, const char* src, const int* index, int n, int width);

// Random permutation: element i (from n - 1 down to 1) swapped with a draw
// from 0 .. i of the current random generator.
void ShuffleInts(int* values, int n);
// Reverses values[0], values[stride], ..., values[(n - 1) stride].
void ReverseStrided(int n, double* values, int stride);
// Bin of x over ascending edges: 0 for a missing x, n + 1 when n = 0 or
// x >= edges[n - 1], else 1 plus the position of the first edge above x.
int FindBin(double x, const double* edges, int n);

// The current random generator's integer draws, registered by the random
// number library at start-up. Until then ShuffleInts leaves the order alone.
struct RandomIntegerAccess {
    // A draw uniform over 0 .. upper.
    int (*RandomInteger)(int upper) = nullptr;
};
void RegisterRandomIntegerAccess(const RandomIntegerAccess& access);
const RandomIntegerAccess& GetRandomIntegerAccess();
