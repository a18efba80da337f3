// The built-in Osterwald-Lenum tables, the reader of johtab.bin and the
// critical values and p-values evaluated from it.
#include "estimation/var/johansen/cointegration_tables.h"

#include <fstream>
#include <vector>

#include "core/numbers/na.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "estimation/var/var.h"
#include "numerics/special/normal_family.h"
#include "stats/unit_root/urc_table.h"

namespace {

// [case 0-4][n - r - 1]: maximum eigenvalue 1%, trace 1%, maximum eigenvalue
// 5%, trace 5%.
constexpr float kMax1[5][11] = {
    {6.65f, 18.63f, 25.52f, 32.24f, 38.77f, 45.10f, 51.57f, 57.69f, 62.80f, 69.09f, 75.95f},
    {16.26f, 23.65f, 30.34f, 36.65f, 42.36f, 49.51f, 54.71f, 62.46f, 67.88f, 73.73f, 79.23f},
    {6.40f, 21.47f, 28.83f, 35.68f, 41.58f, 48.17f, 54.48f, 60.81f, 66.91f, 72.96f, 78.51f},
    {6.51f, 15.69f, 22.99f, 28.82f, 35.17f, 41.00f, 47.15f, 53.90f, 59.78f, 65.21f, 72.36f},
    {12.97f, 20.20f, 26.81f, 33.24f, 39.79f, 46.82f, 51.91f, 57.95f, 63.71f, 69.94f, 76.63f}};
// The first column equals that of the maximum eigenvalue table in each case, since with n - r = 1
// the two tests have the same alternative and the same statistic.
constexpr float kTrace1[5][11] = {
    {6.65f, 20.04f, 35.65f, 54.46f, 76.07f, 103.18f, 133.57f, 168.36f, 204.95f, 247.18f, 293.44f},
    {16.26f, 30.45f, 48.45f, 70.05f, 96.58f, 124.75f, 158.49f, 196.08f, 234.41f, 279.07f, 327.45f},
    {6.40f, 23.46f, 40.49f, 61.24f, 85.78f, 114.36f, 146.99f, 182.51f, 222.46f, 263.94f, 312.58f},
    {6.51f, 16.31f, 29.75f, 45.58f, 66.52f, 90.45f, 119.80f, 152.32f, 187.31f, 226.40f, 269.81f},
    {12.97f, 24.60f, 41.07f, 60.16f, 84.45f, 111.01f, 143.09f, 177.20f, 215.74f, 257.68f, 307.64f}};
constexpr float kMax5[5][11] = {
    {3.76f, 14.07f, 20.97f, 27.07f, 33.46f, 39.37f, 45.28f, 51.42f, 57.12f, 62.81f, 68.83f},
    {12.25f, 18.96f, 25.54f, 31.46f, 37.52f, 43.97f, 49.42f, 55.50f, 61.29f, 66.23f, 72.72f},
    {3.74f, 16.87f, 23.78f, 30.33f, 36.41f, 42.48f, 48.45f, 54.25f, 60.29f, 66.10f, 71.68f},
    {3.84f, 11.44f, 17.89f, 23.80f, 30.04f, 36.36f, 41.51f, 47.99f, 53.69f, 59.06f, 65.30f},
    {9.24f, 15.67f, 22.00f, 28.14f, 34.40f, 40.30f, 46.45f, 52.00f, 57.42f, 63.57f, 69.74f}};
constexpr float kTrace5[5][11] = {
    {3.76f, 15.41f, 29.68f, 47.21f, 68.52f, 94.15f, 124.24f, 156.00f, 192.89f, 233.13f, 277.71f},
    {12.25f, 25.32f, 42.44f, 62.99f, 87.31f, 114.90f, 146.76f, 182.82f, 222.21f, 263.42f, 310.81f},
    {3.74f, 18.17f, 34.55f, 54.64f, 77.74f, 104.94f, 136.61f, 170.80f, 208.97f, 250.84f, 295.99f},
    {3.84f, 12.53f, 24.31f, 39.89f, 59.46f, 82.49f, 109.99f, 141.20f, 175.77f, 212.67f, 255.27f},
    {9.24f, 19.96f, 34.91f, 53.12f, 76.07f, 102.14f, 131.70f, 165.58f, 202.92f, 244.15f, 291.40f}};

// The string is created on first use and not destroyed, so the returned reference stays valid
// until the process ends. An empty string means that no override is set.
std::string& FolderOverride() {
    static std::string* folder = new std::string;
    return *folder;
}

// Builds the bits from the last byte down, as b[7] holds the highest eight. Bytes 00 00 00 00 00
// 00 F0 3F give 1.0. The copy through memcpy avoids reading the integer as a double through a cast
// pointer, which the language does not allow.
double LittleDouble(const unsigned char* b) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
    double value;
    static_assert(sizeof value == sizeof bits);
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

// The second index is n - r less one: case 2 with n - r = 2 at level 5 reads kTrace5[2][1], which
// is 18.17, for the trace test.
double OsterwaldLenumValue(int trendCase, int nMinusR, int level, bool trace) {
    if (trendCase < 0 || trendCase > 4 || nMinusR < 1 || nMinusR > 11) return NA;
    const int j = nMinusR - 1;
    if (level == 1) return trace ? kTrace1[trendCase][j] : kMax1[trendCase][j];
    if (level == 5) return trace ? kTrace5[trendCase][j] : kMax5[trendCase][j];
    return NA;
}

// The five valid codes map one to one onto 0-4, the innermost index of JohansenTableBlock.
// Changing one entry makes the p-values of that trend case come from another case's block without
// any error.
int JohansenTableCase(int trendCase) {
    switch (trendCase) {
        case 3: return 0;
        case 0: return 1;
        case 2: return 2;
        case 4: return 3;
        case 1: return 4;
        default: return 1;
    }
}

// Blocks run by table case first, then by kind, then by n - r. For n - r = 2, kind 2 and case 3
// this is (1 * 2 + 1) * 5 + 3 = 18; the largest arguments, 12, 2 and 4, give 119, the last of the
// 120 blocks.
int JohansenTableBlock(int nMinusR, int kind, int tableCase) { return ((nMinusR - 1) * 2 + (kind - 1)) * 5 + tableCase; }

void SetJohansenTableFolder(const std::string& folder) { FolderOverride() = folder; }

// The folder that was set wins over the program's. If both are empty, the bare file name is
// returned, which opens relative to the current directory.
std::string JohansenTablePath() {
    std::string folder = FolderOverride();
    if (folder.empty()) {
        const vstring& directory = GetProgramSettings().ProgramDirectory();
        folder = directory.c_str() ? directory.c_str() : "";
    }
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "johtab.bin";
}

bool ReadCointegrationBlock(int nMinusR, int kind, int tableCase, double* quantiles, double* errors) {
    if (nMinusR < 1 || nMinusR > 12 || kind < 1 || kind > 2 || tableCase < 0 || tableCase > 4) {
        SetErrorWithChars(kErrorInternal, "input error!", "");
        return false;
    }
    const std::string path = JohansenTablePath();
    std::ifstream in(path, std::ios::binary);
    // A file of another size is not ours: its numbers are not read at all.
    if (in) in.seekg(0, std::ios::end);
    // A file that did not open fails the same test, since the stream is then false and tellg is
    // not reached. The size must match exactly: 120 blocks of 3536 bytes, or 424320.
    if (!in || static_cast<long>(in.tellg()) != kJohansenTableFileSize) {
        SetErrorWithChars(kErrorFileOpen, "", path.c_str());
        return false;
    }
    // The block index times the block size gives the byte offset: block 18 starts at byte 63648.
    in.seekg(static_cast<std::streamoff>(JohansenTableBlock(nMinusR, kind, tableCase)) * kJohansenTableBlockBytes);
    std::vector<unsigned char> bytes(static_cast<size_t>(kJohansenTableBlockBytes));
    in.read(reinterpret_cast<char*>(bytes.data()), kJohansenTableBlockBytes);
    if (!in) {
        SetErrorWithChars(kErrorFileOpen, "", path.c_str());
        return false;
    }
    // Stored last element first.
    for (int i = 0; i < kJohansenTableRows; ++i) {
        // Element 0 is read from the last pair, at byte 3520 of the block, and element 220 from
        // byte 0. Each pair holds the quantile and then its standard error, eight bytes each.
        const unsigned char* pair = bytes.data() + static_cast<size_t>(kJohansenTableRows - 1 - i) * 16;
        quantiles[i] = LittleDouble(pair);
        errors[i] = LittleDouble(pair + 8);
    }
    return true;
}

double JohansenPValue(int nMinusR, int kind, int trendCase, int mode, double x) {
    if (ErrorPending()) return NA;
    if (mode == 1 && (IsMissing(x) || x < 0.0001 || x > 0.9999)) {
        SetErrorWithChars(kErrorMessageInSubject, "size of test must be between .0001 and .9999", "");
        return NA;
    }
    if (mode != 1 && mode != 2) {
        SetErrorWithChars(kErrorInternal, "input error!", "");
        return NA;
    }
    // A missing statistic gives a missing p-value without raising an error. A missing size was
    // already refused above.
    if (IsMissing(x)) return NA;
    double quantiles[kJohansenTableRows], errors[kJohansenTableRows];
    if (!ReadCointegrationBlock(nMinusR, kind, JohansenTableCase(trendCase), quantiles, errors)) return NA;
    const UrcTable* grid = SharedUrcTable();
    if (!grid) return NA;
    // The statistics reject in the upper tail: the critical value of size x
    // is the quantile at 1 - x, and the p-value the upper-tail probability.
    const auto local = [&](double at) {
        return MacKinnonLocalValue(grid->Probabilities(), grid->NormalQuantiles(), quantiles, errors, mode, at);
    };
    // For mode 1 a size of 0.05 looks up the quantile at 0.95. For mode 2 the result is still the
    // lower-tail probability, which the code below may replace and the return turns round.
    double value = local(mode == 1 ? 1.0 - x : x);
    const double top = quantiles[kJohansenTableRows - 1], bottom = quantiles[0];
    if (mode == 2 && !IsMissing(value) && (x > top || x < bottom)) {
        // Beyond either end of the table the local cubic can turn back and
        // read a statistic far in the tail as no evidence at all. There the
        // probability goes on along the straight line, in normal quantiles,
        // through the fits at the table's end and five rows in.
        const bool above = x > top;
        const double end = above ? top : bottom;
        const double inside = above ? quantiles[kJohansenTableRows - 6] : quantiles[5];
        const double atEnd = local(end), atInside = local(inside);
        // Both fits must lie strictly between 0 and 1, because the normal quantile is not finite
        // at the ends, and the two points must differ for the slope to exist.
        if (!IsMissing(atEnd) && !IsMissing(atInside) && atEnd > 0 && atEnd < 1 && atInside > 0 && atInside < 1 &&
            end != inside) {
            const double zEnd = NormalQuantile(atEnd), zInside = NormalQuantile(atInside);
            const double slope = (zEnd - zInside) / (end - inside);
            // A line that does not rise would make the probability fall as the statistic grows, so
            // the fit at the table's end is used as it stands.
            value = slope > 0 ? NormalCdf(zEnd + slope * (x - end), 0) : atEnd;
        } else if (!IsMissing(atEnd)) {
            value = atEnd;
        }
    }
    // Only a p-value is turned into the upper tail: a lower-tail probability of 0.97 is returned
    // as 0.03. A critical value is already in units of the statistic.
    return mode == 2 && !IsMissing(value) ? 1.0 - value : value;
}

int CountRankOL(const VarMatrix& statistics, int n, int trendCase, int level, bool trace) {
    if (ErrorPending()) return 0;
    for (int r = 0; r < n; ++r) {
        // Statistics are stored by n - r, so the hypothesis of rank r is in column n - 1 - r: with
        // n = 3, r = 0 reads column 2. Row 1 holds the trace statistics and row 0 the maximum
        // eigenvalue ones.
        const double value = statistics(trace ? 1 : 0, n - 1 - r);
        const double critical = trendCase >= 5 ? NA : OsterwaldLenumValue(trendCase, n - r, level, trace);
        // A statistic equal to its critical value counts as rejected, and the count goes on to the
        // next rank.
        if (IsMissing(critical) || value < critical) return r;
    }
    return n;
}
