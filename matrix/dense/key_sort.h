// Ordering lists of observation numbers by one key after another. Each pass
// sorts within the groups left by the previous keys and marks where the new
// key changes in the break bytes (one per position; a non-zero byte ends a
// group and counts the key levels that end there), so that after k passes
// the list is ordered by k nested keys.
//
// Flags: bit 0 descending; bit 1 missing keys first (clear: last); bit 7
// refine the groups given by the break bytes (clear: the whole list is one
// group and its last position is marked as its end). The break array must
// have n bytes and the keys must cover every index.
#pragma once

class ByteVector;
class IntVector;
class ObservationData;
class ObservationPage;
class SeriesView;

constexpr int kKeyDescending = 1;
constexpr int kKeyMissingFirst = 2;
constexpr int kKeyRefineGroups = 128;

// Fixed-width texts: a text ends at its first NUL or after its width.
// Equal when they agree up to the shorter end and the longer ends there too.
bool FixedTextEquals(const char* a, int widthA, const char* b, int widthB);
// -1, 0 or 1 in the user's text order.
int FixedTextCompare(const char* a, int widthA, const char* b, int widthB);

// Fixed-width text records of a series viewed at a shift: record i is the
// width bytes at data + i x width, the value at observation i + offset.
struct TextSeriesView {
    const char* data = nullptr;
    int width = 0;
    int length = 0;
    int offset = 0;
    const ObservationPage* page = nullptr;

    const char* Record(int i) const { return data + static_cast<long>(i) * width; }
    bool IsShiftValid(int d) const;
};

// Moves the indices whose shifted observation does not exist or whose value
// is exactly the NA pattern (texts: empty) to the front or the back; returns
// their number.
int PartitionInvalidObs(int n, int* indices, const SeriesView& view, bool toFront);
int PartitionInvalidTextObs(int n, int* indices, const TextSeriesView& view, bool toFront);
// Quicksorts of indices by the view's values or by texts (bit 0: the
// ascending result reversed).
void SortIndexByView(int n, int* indices, const SeriesView& view, int flags);
void SortIndexByText(int n, int* indices, const char* texts, int width, int flags);

// One pass each; the result is the number of groups after the pass. The NA
// forms gather missing keys (NaN; empty texts; shifts that do not exist) in
// a group of their own at the front or back of each group and report their
// total number.
int RefineGroupsByDouble(int n, int* indices, unsigned char* breaks, const double* keys, int flags);
int RefineGroupsByText(int n, int* indices, unsigned char* breaks, const char* texts, int width, int flags);
int RefineGroupsByDoubleNA(int n, int* indices, unsigned char* breaks, const double* keys, int flags, int* missing);
int RefineGroupsByViewNA(int n, int* indices, unsigned char* breaks, const SeriesView& view, int flags,
                         int* missing);
int RefineGroupsByTextNA(int n, int* indices, unsigned char* breaks, const char* texts, int width, int flags,
                         int* missing);
int RefineGroupsByTextViewNA(int n, int* indices, unsigned char* breaks, const TextSeriesView& view, int flags,
                             int* missing);

// One pass by a series key: the view form when the view is shifted, else
// the plain keys of its data.
struct SeriesKeyRequest {
    IntVector* indices;
    ByteVector* breaks;
    const SeriesView* key;
    int flags;
    int* missing;
};
int RefineGroupsBySeries(const SeriesKeyRequest& request);
// One refinement step by a series at shift a on the current page (text
// series by their records); the number of groups.
int SelectObsForSeries(IntVector& observations, ByteVector& breaks, ObservationData& series, int shift, int flags,
                       int* missing);
