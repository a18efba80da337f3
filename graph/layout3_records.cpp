// The layout-3 graph record 22 with its settings record 24, the old legend 21 and the float block of its data, converted into the current graph.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// 256-bit vectors are chosen at run time, on processors that have them.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define OSTREL_WIDE_OLD_VALUES 1
#include <immintrin.h>
#endif

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "graph/graph.h"
#include "graph/graph_records.h"
#include "graph/graph_units.h"
#include "graph/legacy_records.h"
#include "graph/record_bytes.h"

using namespace graph_records;

namespace {

int Version(diskBuffer* cursor) { return cursor->File() ? cursor->File()->GetVersion() : kWorkfileVersion; }

// The ten series names of a graph, string records that a file writes side
// by side. When the ten headers lie in the prefix and the texts in one short
// run inside the file, the run is read once and cut into the texts; else
// each text is read on its own, as ReadStringRecord reads it, with the
// error that reading gives.
void ReadSeriesNames(diskBuffer* cursor, std::array<std::string, 10>* names) {
    constexpr int64_t kShortRun = 4096;
    workIOFile* file = cursor->File();
    constexpr size_t count = std::tuple_size_v<std::array<std::string, 10>>;
    if (!file || ErrorPending() || cursor->Remaining() < static_cast<int64_t>(count) * kRecordHeaderBytes) {
        for (std::string& name : *names) name = cursor->ReadStringRecord();
        return;
    }
    RecordHeader headers[count];
    int64_t first = INT64_MAX, end = 0;
    for (RecordHeader& header : headers) {
        header = cursor->ReadRecordHeader();
        if (header.total < 1) continue;
        const int64_t start = static_cast<uint32_t>(header.position);
        first = std::min(first, start);
        end = std::max(end, start + header.total);
    }
    if (ErrorPending()) return;
    if (end == 0) return;
    if (end > file->FileSize() || end - first > kShortRun) {
        for (size_t k = 0; k < count; ++k) (*names)[k] = ReadStringRecordText(file, headers[k]);
        return;
    }
    unsigned char run[kShortRun];
    if (!file->ReadAt(first, run, end - first)) return;
    for (size_t k = 0; k < count; ++k) {
        if (headers[k].total < 1) continue;
        // The terminator is dropped; a text stops at its first zero.
        const char* text = reinterpret_cast<const char*>(run + (static_cast<uint32_t>(headers[k].position) - first));
        (*names)[k].assign(text, strnlen(text, static_cast<size_t>(headers[k].total) - 1));
    }
}

// Consecutive 16-bit fields in file order: where the record holds them all
// they are taken in one read and converted from the file's byte order, else
// one by one, so that a short record stops with its error where a field
// reading alone stops.
template <size_t N>
void ReadShorts(diskBuffer* cursor, int16_t (&fields)[N]) {
    if (cursor->Remaining() < static_cast<int64_t>(2 * N)) {
        for (int16_t& field : fields) field = cursor->ReadShort();
        return;
    }
    unsigned char raw[2 * N];
    if (!cursor->ReadBytes(raw, static_cast<int>(2 * N))) {
        std::fill(fields, fields + N, int16_t{0});
        return;
    }
    const bool swapped = cursor->File() && cursor->File()->Swapped();
    for (size_t k = 0; k < N; ++k) {
        if (swapped) std::swap(raw[2 * k], raw[2 * k + 1]);
        fields[k] = GetLE16(raw + 2 * k);
    }
}

float ReadFloatValue(diskBuffer* cursor) {
    const uint32_t bits = cursor->ReadFloat();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double LimitOfText(const char (&text)[16]) {
    char terminated[17] = {};
    std::memcpy(terminated, text, 16);
    bool digits = false;
    for (const char* p = terminated; *p; ++p) digits = digits || (*p >= '0' && *p <= '9');
    return digits ? vstring(terminated).ParseNumber() : NA;
}

// An axis display triple: (spare, hide flag, no-ticks flag).
void ApplyAxisDisplay(GraphAxisAttributes* axis, int hide, int noTicks) {
    if (noTicks) {
        axis->tickMarks = 3;
        axis->flags |= 0x01;
    } else {
        axis->flags = static_cast<uint8_t>(hide ? axis->flags | 0x01 : axis->flags & ~0x01);
    }
}

}  // namespace

GraphTypePair TypePairFromLegacyCode(int code) {
    switch (code) {
    case 1: return {0x2010, 0};
    case 2: return {0x20, 0};
    case 3: return {0x2020, 0};
    case 4: return {0x1020, 0};
    case 5: return {0x20001, 0};
    case 6: return {0x10001, 0};
    case 7: return {0x80, 0};
    case 8: return {0x3, 0};
    case 9: return {0x30, 0};
    case 10: return {0x2030, 0};
    case 11: return {0x1030, 0};
    case 50: return {0x300000, 0};
    // A multiple graph of line graphs.
    case 99: return {0x10, 0x10};
    default: return {0x10, 0};
    }
}

std::unique_ptr<GraphSettings> GraphSettings::ConstructFromRecord(diskBuffer* cursor) {
    auto settings = std::make_unique<GraphSettings>();
    unsigned char flagBytes[4] = {};
    cursor->ReadBytes(flagBytes, 4);
    settings->flags = GetLE32u(flagBytes);
    for (auto& text : settings->limitTexts) cursor->ReadBytes(text, 16);
    // Range, type and stacked flags, five spares, tick flags, reference-line
    // mode, include-range flag, ten line patterns.
    int16_t fields[22];
    ReadShorts(cursor, fields);
    settings->userRange = fields[0];
    settings->typeCode = fields[1];
    settings->stacked = fields[2];
    settings->ticksIn = fields[8];
    settings->ticksBoth = fields[9];
    settings->referenceLineMode = fields[10];
    settings->includeRange = fields[11];
    std::copy(fields + 12, fields + 22, settings->linePatterns.begin());
    if (Version(cursor) > 800013) {
        settings->elementKindCode = cursor->ReadShort();
        settings->firstLineElement = cursor->ReadShort();
    }
    return settings;
}

GrAttributes* GrAttributes::ConstructFromSettings(const GraphSettings& settings, Graph* graph) {
    const uint32_t f = settings.flags;
    const GraphLayer* layer = graph->GetLayer(0);
    const int c = layer ? layer->SeriesCount() : 0;
    // A graph being read from a layout-3 record was given a new set of its
    // own for this, which differs from a new one only in its type pair and
    // element total, both set again; any other graph adopts a new set.
    GrAttributes* set = graph->legacyLayout == 3 ? graph->GetAttributes() : nullptr;
    if (!set) {
        set = new GrAttributes();
        graph->AdoptAttributes(set);
    }
    set->TruncateElements(0);
    // One allocation for the elements coded below, in their order.
    set->elements.reserve(static_cast<size_t>(c));
    set->ExtendElements(c);
    set->viewArrangement = 0;
    set->viewOptions = 0;
    set->categoryMethod = 18;
    set->categoryTolerance = 500;
    constexpr int kGrayOrder[] = {0, 2, 1, 3};
    for (int i = 0; i < c; ++i) {
        // The c elements exist: they were made just above.
        GraphElementStyle* element = &set->elements[static_cast<size_t>(i)];
        const int16_t entry = settings.linePatterns[static_cast<size_t>(i % 10)];
        element->linePattern = static_cast<uint8_t>(entry & 0xFF);
        element->color = entry < 0 ? 0 : Palette13(entry & 0xFF);
        element->symbolSize = 2;
        element->lineWidth = 2;
        element->symbol = static_cast<uint8_t>((i % 12) | 0x80);
        element->fillColor = Palette13(i);
        element->fillHatch = 0;
        element->requestedAxis = element->effectiveAxis = 0;
        const int g = kGrayOrder[i % 4];
        element->fillGray = static_cast<uint8_t>(i < 4 ? 4 * g + 3 : 4 * g);
    }
    set->attributeFlags |= 0x20;
    if ((f & 0x02) && !(f & 0x01)) set->scaleFlags |= 0x20;
    else set->scaleFlags &= static_cast<uint16_t>(~0x20u);
    const uint8_t scale = (f & 0x04) ? 1 : (f & 0x08) ? 2 : (f & 0x10) ? 3 : 0;
    const GraphFont* ownFont = graph->GetOwnFont();
    for (int k = 0; k < 4; ++k) {
        GraphAxisAttributes& axis = set->axes[static_cast<size_t>(k)];
        axis.textColor = 0;
        if (ownFont) {
            axis.labelFont.index = ownFont->index;
            axis.labelFont.height = ownFont->height;
        }
        axis.tickMarks = static_cast<uint8_t>(2 * (settings.ticksBoth & 0xFF) + (settings.ticksIn & 0xFF));
        axis.scale = scale;
        axis.rangeMode = static_cast<uint8_t>(2 * (settings.userRange & 0xFF));
        axis.upperLimit = k < 2 ? LimitOfText(settings.limitTexts[2 * k]) : NA;
        axis.lowerLimit = k < 2 ? LimitOfText(settings.limitTexts[2 * k + 1]) : NA;
    }
    set->frameCode = (f & 0x20) ? 1 : 0;
    set->horizontalIndent = (f & 0x8000) ? 1 : 0;
    set->verticalIndent = 0;
    set->SetLegendShown((f & 0x40) != 0);
    set->attributeFlags = static_cast<uint16_t>((f & 0x200) ? set->attributeFlags | 0x10 : set->attributeFlags & ~0x10u);
    set->axes[0].flags = static_cast<uint8_t>((f & 0x4000) ? set->axes[0].flags | 0x02 : set->axes[0].flags & ~0x02);
    set->axes[0].SetGrid((f & 0x100) != 0);
    set->axes[1].SetGrid((f & 0x100) != 0);
    set->axes[2].SetGrid((f & 0x80) != 0);
    set->solidLines = (f & 0x400) ? 1 : 0;
    set->patterns = !(f & 0x400) && (f & 0x800) ? 1 : 0;
    set->SetBarLabelsAbove((f & 0x40000) != 0);
    set->SetBarLabelsInside(!(f & 0x40000) && (f & 0x80000));
    set->SetBarSpace((f & 0x100000) != 0);
    set->SetPieLabels((f & 0x800000) != 0);
    GraphTypePair pair = TypePairFromLegacyCode(settings.typeCode);
    if (settings.stacked) pair.type |= 0x2000;
    if (settings.elementKindCode == 2 || settings.elementKindCode == 3) {
        pair.type |= 0x4000;
        for (int i = 0; i < c; ++i)
            set->GetElement(i, 1)->kind = static_cast<uint8_t>(settings.elementKindCode == 2 ? 17 : 18);
    }
    set->SetType(pair.type, pair.flags, 0);
    if (settings.typeCode == 5) {
        set->SetType(1, 0, 0);
        set->SetFrameSize(3, 3, -1);
        for (int i = 0; i < c; ++i) {
            GraphElementStyle* element = set->GetElement(i, 1);
            element->linePattern |= 0x80;
            element->symbol &= 0x7F;
        }
        if (settings.firstLineElement >= 0) {
            for (int i = std::max(settings.firstLineElement - 1, 0); i < c; ++i) {
                GraphElementStyle* element = set->GetElement(i, 1);
                element->linePattern = static_cast<uint8_t>(i);
                element->color = Palette13(i);
                element->symbol = 0x80;
            }
        }
    }
    const int w = settings.referenceLineMode;
    if (w == 1) {
        const float v = graph->storedValues[0];
        const bool overflow = !IsOldNA(v) && std::fabs(v) > 1e37f;
        if (!IsOldNA(v) && !overflow) {
            graph->AddLine(0, v, 0, 1, 0.25);
            graph->AddLine(0, -static_cast<double>(v), 0, 1, 0.25);
        }
        // The zero line goes on whatever the reference value.
        graph->AddLine(0, 0, 0, 0, 0.5);
        if (overflow) SetError(kErrorGraphicsOverflow);
    } else if (w != 0) {
        const uint32_t bits = w == 3 ? 0x300000u : w == 6 ? 0x500000u : 0x01000000u;
        const GraphTypePair now = set->Pair(0);
        set->SetType(now.type | bits, now.flags, 0);
    }
    if (f & 0x03)
        for (int i = 1; i < c; ++i) {
            GraphElementStyle* element = set->GetElement(i, 1);
            element->requestedAxis = element->effectiveAxis = 1;
        }
    set->attributeFlags |= 0x02;
    set->ClampFrameSize();
    if (settings.includeRange && !ErrorPending()) {
        const auto value = [](float v) { return IsOldNA(v) ? NA : static_cast<double>(v); };
        graph->SetAxisRange(0, 3, value(graph->storedValues[1]), value(graph->storedValues[0]));
    }
    set->legendFont = GlobalGraphDefaults().legendFont;
    return set;
}

// --- the float block ----------------------------------------------------------------

void ScaleOldData(OldDataBlock& block) {
    const int s = block.seriesCount, n = block.observationCount;
    for (int i = 0; i < s; ++i) {
        const double e = block.Offset(i), d = block.Scale(i);
        const auto scale = [e, d](float& v) {
            if (!IsOldNA(v)) v = static_cast<float>(e + d * static_cast<double>(v));
        };
        scale(block.Min(i));
        scale(block.Max(i));
        for (int j = 0; j < n; ++j) scale(block.Value(i, j));
    }
}

void ExpOldData(OldDataBlock& block) {
    const int s = block.seriesCount, n = block.observationCount;
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < n; ++j) {
            float& v = block.Value(i, j);
            if (!IsOldNA(v)) v = static_cast<float>(std::exp(static_cast<double>(v)));
        }
}

void DecumulateOldData(OldDataBlock& block) {
    const int s = block.seriesCount, n = block.observationCount;
    if (s < 2) return;
    for (int i = s - 1; i >= 1; --i) {
        float low = 1e20f, high = -1e20f;
        bool any = false;
        for (int j = 0; j < n; ++j) {
            float& v = block.Value(i, j);
            const float earlier = block.Value(i - 1, j);
            if (IsOldNA(v) || IsOldNA(earlier)) {
                v = kOldNA;
                continue;
            }
            v = static_cast<float>(static_cast<double>(v) - static_cast<double>(earlier));
            low = std::min(low, v);
            high = std::max(high, v);
            any = true;
        }
        if (any) {
            block.Min(i) = low;
            block.Max(i) = high;
        } else {
            block.Min(i) = block.Max(i) = kOldNA;
            if (!ErrorPending()) SetError(kErrorInsufficientObservationsForProcedure);
        }
    }
}

namespace {

// Whether any value is the old NA (1e-37) or not a number, tested on the
// bits four at a time with no branch inside a group.
bool HasOldNA(const float* row, int n) {
    uint32_t naBits;
    std::memcpy(&naBits, &kOldNA, sizeof naBits);
    const auto missing = [naBits](const float* p) {
        uint32_t bits;
        std::memcpy(&bits, p, sizeof bits);
        return static_cast<unsigned>(bits == naBits) | static_cast<unsigned>((bits & 0x7FFFFFFFu) > 0x7F800000u);
    };
    int j = 0;
    for (; j + 4 <= n; j += 4)
        if (missing(row + j) | missing(row + j + 1) | missing(row + j + 2) | missing(row + j + 3)) return true;
    for (; j < n; ++j)
        if (missing(row + j)) return true;
    return false;
}

// Sums of a row in eight lanes (lane k adds the values j with j mod 8 = k,
// a last group of four going to lanes 0 to 3), folded to four lanes
// (k and k + 4) before the values after the last group of four join lane 0;
// then ((0 + 1) + (2 + 3)). Each addition need not wait for the one before,
// and the vector passes below add in exactly this order, so that both give
// the same sums.
template <typename Term>
double LaneSum(int n, Term term) {
    double lane[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int j = 0;
    for (; j + 8 <= n; j += 8)
        for (int k = 0; k < 8; ++k) lane[k] += term(j + k);
    if (j + 4 <= n) {
        for (int k = 0; k < 4; ++k) lane[k] += term(j + k);
        j += 4;
    }
    for (int k = 0; k < 4; ++k) lane[k] += lane[k + 4];
    for (; j < n; ++j) lane[0] += term(j);
    return (lane[0] + lane[1]) + (lane[2] + lane[3]);
}

// A row without missing values (the extremes are the same in any order).
void LoadCompleteValues(GrSeries* series, const float* row, int n) {
    double low[4] = {row[0], row[0], row[0], row[0]};
    double high[4] = {row[0], row[0], row[0], row[0]};
    int j = 0;
    for (; j + 4 <= n; j += 4)
        for (int k = 0; k < 4; ++k) {
            const double x = row[j + k];
            low[k] = std::min(low[k], x);
            high[k] = std::max(high[k], x);
        }
    for (; j < n; ++j) {
        low[0] = std::min(low[0], static_cast<double>(row[j]));
        high[0] = std::max(high[0], static_cast<double>(row[j]));
    }
    const double minimum = std::min(std::min(low[0], low[1]), std::min(low[2], low[3]));
    const double maximum = std::max(std::max(high[0], high[1]), std::max(high[2], high[3]));
    const double mean = LaneSum(n, [row](int at) { return static_cast<double>(row[at]); }) / n;
    double step = (maximum - minimum) / kSeriesCodeMax;
    if (!(step > 0)) step = 1;
    uint16_t* codes = series->codes.data();
    const double total = LaneSum(n, [row, mean](int at) {
        const double d = row[at] - mean;
        return d * d;
    });
    // Not below the minimum, so truncation is the floor; the quotients of a
    // pair are independent, so their divisions overlap.
    const auto code = [&](int at) {
        const double q = (row[at] - minimum) / step;
        // An infinite value of a damaged file makes its own quotient NaN.
        if (!(q >= 0)) return uint16_t{0};
        return static_cast<uint16_t>(std::min(static_cast<int32_t>(std::min(q, 65535.0)), int32_t{kSeriesCodeMax}));
    };
    for (j = 0; j + 2 <= n; j += 2) {
        const uint16_t first = code(j), second = code(j + 1);
        codes[j] = first;
        codes[j + 1] = second;
    }
    if (j < n) codes[j] = code(j);
    series->minimum = minimum;
    series->maximum = maximum;
    series->mean = mean;
    series->standardDeviation = std::sqrt(total / (n > 1 ? n - 1 : 1));
}


#if defined(__SSE2__)
// What the first pass over a row found.
enum class RowCode { kComplete, kMissing, kInfinite };

// A row of 4-byte floats at any address: a row decoded where the mapped file
// holds it need not be aligned as floats are, so single values are copied
// out and groups are loaded unaligned.
struct OldRow {
    const unsigned char* bytes;
    float operator[](int j) const {
        float value;
        std::memcpy(&value, bytes + 4 * static_cast<ptrdiff_t>(j), sizeof value);
        return value;
    }
    // Only for the unaligned loads of the vector passes.
    const float* operator+(int j) const {
        return reinterpret_cast<const float*>(bytes + 4 * static_cast<ptrdiff_t>(j));
    }
};

// The code of one value: floor((x - minimum) / step) at most the highest code
// (the quotient of an infinite value is NaN and codes to 0).
inline uint16_t CodeOf(float x, double minimum, double step) {
    const double q = (x - minimum) / step;
    if (!(q >= 0)) return 0;
    return static_cast<uint16_t>(std::min(static_cast<int32_t>(std::min(q, 65535.0)), int32_t{kSeriesCodeMax}));
}

// The first pass, four values at a time: whether the row has a missing value
// (1e-37 or not a number) or an infinite one, and else its extremes and its
// sum, in the four lanes the scalar pass uses (lane k sums values j with
// j mod 4 = k), so that both give the same sums.
RowCode SummariseRow(OldRow row, int n, double* minimum, double* maximum, double* total) {
    uint32_t naBits;
    std::memcpy(&naBits, &kOldNA, sizeof naBits);
    const __m128i na = _mm_set1_epi32(static_cast<int32_t>(naBits));
    const __m128i magnitude = _mm_set1_epi32(0x7FFFFFFF);
    const __m128i infinity = _mm_set1_epi32(0x7F800000);
    __m128i missing = _mm_setzero_si128(), infinite = _mm_setzero_si128();
    __m128 low = _mm_set1_ps(row[0]), high = low;
    // Lanes 0-1, 2-3, 4-5 and 6-7 of the eight sums.
    __m128d sum01 = _mm_setzero_pd(), sum23 = _mm_setzero_pd(), sum45 = _mm_setzero_pd(), sum67 = _mm_setzero_pd();
    const auto look = [&](__m128 x) __attribute__((always_inline)) {
        const __m128i bits = _mm_castps_si128(x);
        const __m128i size = _mm_and_si128(bits, magnitude);
        missing = _mm_or_si128(missing, _mm_or_si128(_mm_cmpeq_epi32(bits, na), _mm_cmpgt_epi32(size, infinity)));
        infinite = _mm_or_si128(infinite, _mm_cmpeq_epi32(size, infinity));
        low = _mm_min_ps(low, x);
        high = _mm_max_ps(high, x);
    };
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m128 x = _mm_loadu_ps(row + j), y = _mm_loadu_ps(row + j + 4);
        look(x);
        look(y);
        sum01 = _mm_add_pd(sum01, _mm_cvtps_pd(x));
        sum23 = _mm_add_pd(sum23, _mm_cvtps_pd(_mm_movehl_ps(x, x)));
        sum45 = _mm_add_pd(sum45, _mm_cvtps_pd(y));
        sum67 = _mm_add_pd(sum67, _mm_cvtps_pd(_mm_movehl_ps(y, y)));
    }
    if (j + 4 <= n) {
        const __m128 x = _mm_loadu_ps(row + j);
        look(x);
        sum01 = _mm_add_pd(sum01, _mm_cvtps_pd(x));
        sum23 = _mm_add_pd(sum23, _mm_cvtps_pd(_mm_movehl_ps(x, x)));
        j += 4;
    }
    if (_mm_movemask_epi8(missing)) return RowCode::kMissing;
    float lows[4], highs[4];
    double sums[4];
    _mm_storeu_ps(lows, low);
    _mm_storeu_ps(highs, high);
    _mm_storeu_pd(sums, _mm_add_pd(sum01, sum45));
    _mm_storeu_pd(sums + 2, _mm_add_pd(sum23, sum67));
    bool anyInfinite = _mm_movemask_epi8(infinite) != 0;
    for (; j < n; ++j) {
        const float x = row[j];
        if (IsOldNA(x)) return RowCode::kMissing;
        anyInfinite = anyInfinite || std::isinf(x);
        lows[0] = std::min(lows[0], x);
        highs[0] = std::max(highs[0], x);
        sums[0] += x;
    }
    if (anyInfinite) return RowCode::kInfinite;
    *minimum = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
    *maximum = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
    *total = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    return RowCode::kComplete;
}

// A row of finite values, in two passes of four values at a time. The codes
// multiply by the reciprocal of the step; that product is within a few units
// of 1e-11 of the quotient, so its floor is the quotient's unless it lies
// within 1e-9 of a whole number, and such groups are coded by division.
bool LoadCompleteRow(GrSeries* series, OldRow row, int n) {
    double minimum, maximum, total;
    const RowCode found = SummariseRow(row, n, &minimum, &maximum, &total);
    if (found != RowCode::kComplete) return false;
    const double mean = total / n;
    double step = (maximum - minimum) / kSeriesCodeMax;
    if (!(step > 0)) step = 1;
    series->codes.resize(static_cast<size_t>(n));
    uint16_t* codes = series->codes.data();
    const __m128d vmean = _mm_set1_pd(mean), vlow = _mm_set1_pd(minimum), inverse = _mm_set1_pd(1 / step);
    const __m128d nearZero = _mm_set1_pd(1e-9), nearOne = _mm_set1_pd(1 - 1e-9), zero = _mm_setzero_pd();
    const __m128d vhigh = _mm_set1_pd(maximum);
    const __m128d topCode = _mm_set1_pd(CodeOf(static_cast<float>(maximum), minimum, step));
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    // Lanes 0-1, 2-3, 4-5 and 6-7 of the eight sums of squares.
    __m128d squares01 = _mm_setzero_pd(), squares23 = _mm_setzero_pd();
    __m128d squares45 = _mm_setzero_pd(), squares67 = _mm_setzero_pd();
    // Four values at j: their squares added to the two lanes, their codes stored.
    // Inlined by force: a call per four values would cost more than their work.
    const auto four = [&](int at, __m128d* squaresLow, __m128d* squaresHigh) __attribute__((always_inline)) {
        const __m128 x = _mm_loadu_ps(row + at);
        const __m128d xLow = _mm_cvtps_pd(x), xHigh = _mm_cvtps_pd(_mm_movehl_ps(x, x));
        const __m128d dLow = _mm_sub_pd(xLow, vmean), dHigh = _mm_sub_pd(xHigh, vmean);
        *squaresLow = _mm_add_pd(*squaresLow, _mm_mul_pd(dLow, dLow));
        *squaresHigh = _mm_add_pd(*squaresHigh, _mm_mul_pd(dHigh, dHigh));
        // The maximum takes its own code, worked out once by division.
        const __m128d topLow = _mm_cmpeq_pd(xLow, vhigh), topHigh = _mm_cmpeq_pd(xHigh, vhigh);
        const __m128d qLow = _mm_or_pd(_mm_and_pd(topLow, topCode),
                                       _mm_andnot_pd(topLow, _mm_mul_pd(_mm_sub_pd(xLow, vlow), inverse)));
        const __m128d qHigh = _mm_or_pd(_mm_and_pd(topHigh, topCode),
                                        _mm_andnot_pd(topHigh, _mm_mul_pd(_mm_sub_pd(xHigh, vlow), inverse)));
        const __m128i kLow = _mm_cvttpd_epi32(qLow), kHigh = _mm_cvttpd_epi32(qHigh);
        const __m128d fLow = _mm_sub_pd(qLow, _mm_cvtepi32_pd(kLow));
        const __m128d fHigh = _mm_sub_pd(qHigh, _mm_cvtepi32_pd(kHigh));
        // The minimum itself codes to 0 either way, and the maximum is done.
        const __m128d nearLow =
            _mm_andnot_pd(topLow, _mm_and_pd(_mm_cmpneq_pd(qLow, zero),
                                             _mm_or_pd(_mm_cmplt_pd(fLow, nearZero), _mm_cmpgt_pd(fLow, nearOne))));
        const __m128d nearHigh =
            _mm_andnot_pd(topHigh, _mm_and_pd(_mm_cmpneq_pd(qHigh, zero),
                                              _mm_or_pd(_mm_cmplt_pd(fHigh, nearZero), _mm_cmpgt_pd(fHigh, nearOne))));
        if (_mm_movemask_pd(_mm_or_pd(nearLow, nearHigh))) {
            for (int k = 0; k < 4; ++k) codes[at + k] = CodeOf(row[at + k], minimum, step);
            return;
        }
        // Codes are below 61440: biased into the signed 16-bit range to pack, then unbiased.
        const __m128i k4 = _mm_unpacklo_epi64(kLow, kHigh);
        const __m128i packed = _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(k4, bias), _mm_setzero_si128()), flip);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(codes + at), packed);
    };
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        four(j, &squares01, &squares23);
        four(j + 4, &squares45, &squares67);
    }
    if (j + 4 <= n) {
        four(j, &squares01, &squares23);
        j += 4;
    }
    double squares[4];
    _mm_storeu_pd(squares, _mm_add_pd(squares01, squares45));
    _mm_storeu_pd(squares + 2, _mm_add_pd(squares23, squares67));
    for (; j < n; ++j) {
        squares[0] += (row[j] - mean) * (row[j] - mean);
        codes[j] = CodeOf(row[j], minimum, step);
    }
    series->minimum = minimum;
    series->maximum = maximum;
    series->mean = mean;
    const double sum = (squares[0] + squares[1]) + (squares[2] + squares[3]);
    series->standardDeviation = std::sqrt(sum / (n > 1 ? n - 1 : 1));
    return true;
}
#endif

#if defined(OSTREL_WIDE_OLD_VALUES)
#pragma GCC push_options
// No fused multiply-add: the sums must round as the narrow passes round.
#pragma GCC target("avx2")

// The longest row whose values the first wide pass keeps as doubles for the
// second (on the stack); longer rows are converted again by the second pass.
constexpr int kConvertedRow = 1024;

// The first pass eight values at a time, in the same eight lanes of sums as
// SummariseRow (the last group of four adding to lanes 0 to 3), so that its
// sums are SummariseRow's to the bit. The extremes are those of any order,
// except which zero a row holding both +0 and -0 reports: that depends on
// the order of comparison, so a row with a -0 is summarised by SummariseRow.
// Where `converted` is not null (a row of at most kConvertedRow values), the
// values of the groups of eight and four are stored there as doubles, and
// `*convertedKept` says whether they were (not when SummariseRow took over).
RowCode SummariseRowWide(OldRow row, int n, double* minimum, double* maximum, double* total, double* converted,
                         bool* convertedKept) {
    *convertedKept = false;
    uint32_t naBits;
    std::memcpy(&naBits, &kOldNA, sizeof naBits);
    const __m256i na = _mm256_set1_epi32(static_cast<int32_t>(naBits));
    const __m256i minusZero = _mm256_set1_epi32(static_cast<int32_t>(0x80000000u));
    // Lanes holding an NA or a -0; a value that is not finite makes the sum
    // not finite (finite floats cannot overflow a double sum). Such a row is
    // left to SummariseRow, which tells them apart.
    __m256i unusual = _mm256_setzero_si256();
    __m256 low = _mm256_set1_ps(row[0]), high = low;
    __m256d sum0123 = _mm256_setzero_pd(), sum4567 = _mm256_setzero_pd();
    const auto look = [&](__m256 x) __attribute__((always_inline)) {
        const __m256i bits = _mm256_castps_si256(x);
        unusual = _mm256_or_si256(unusual,
                                  _mm256_or_si256(_mm256_cmpeq_epi32(bits, na), _mm256_cmpeq_epi32(bits, minusZero)));
        low = _mm256_min_ps(low, x);
        high = _mm256_max_ps(high, x);
    };
    // The two loops differ only in keeping the doubles; each is its own
    // loop so that neither tests the choice per group.
    const auto eights = [&](auto keep) __attribute__((always_inline)) {
        int j = 0;
        for (; j + 8 <= n; j += 8) {
            const __m256 x = _mm256_loadu_ps(row + j);
            look(x);
            const __m256d first = _mm256_cvtps_pd(_mm256_castps256_ps128(x));
            const __m256d second = _mm256_cvtps_pd(_mm256_extractf128_ps(x, 1));
            if constexpr (decltype(keep)::value) {
                _mm256_storeu_pd(converted + j, first);
                _mm256_storeu_pd(converted + j + 4, second);
            }
            sum0123 = _mm256_add_pd(sum0123, first);
            sum4567 = _mm256_add_pd(sum4567, second);
        }
        return j;
    };
    int j = converted ? eights(std::true_type{}) : eights(std::false_type{});
    if (j + 4 <= n) {
        // The four go to lanes 0 to 3 and leave lanes 4 to 7 as they are.
        const __m128 four = _mm_loadu_ps(row + j);
        const __m256 x = _mm256_insertf128_ps(_mm256_set1_ps(row[0]), four, 0);
        look(x);
        const __m256d values = _mm256_cvtps_pd(four);
        if (converted) _mm256_storeu_pd(converted + j, values);
        sum0123 = _mm256_add_pd(sum0123, values);
        j += 4;
    }
    bool odd = !_mm256_testz_si256(unusual, unusual);
    for (int k = j; k < n && !odd; ++k) odd = IsOldNA(row[k]) || std::isinf(row[k]) || (row[k] == 0 && std::signbit(row[k]));
    if (odd) return SummariseRow(row, n, minimum, maximum, total);
    float lows[8], highs[8];
    double sums[4];
    _mm256_storeu_ps(lows, low);
    _mm256_storeu_ps(highs, high);
    _mm256_storeu_pd(sums, _mm256_add_pd(sum0123, sum4567));
    for (; j < n; ++j) {
        lows[0] = std::min(lows[0], row[j]);
        highs[0] = std::max(highs[0], row[j]);
        sums[0] += row[j];
    }
    float lowest = lows[0], highest = highs[0];
    for (int k = 1; k < 8; ++k) {
        lowest = std::min(lowest, lows[k]);
        highest = std::max(highest, highs[k]);
    }
    const double sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    if (!std::isfinite(sum)) return SummariseRow(row, n, minimum, maximum, total);
    *minimum = lowest;
    *maximum = highest;
    *total = sum;
    *convertedKept = converted != nullptr;
    return RowCode::kComplete;
}

// LoadCompleteRow eight values at a time: the same codes and the squares in
// the same eight lanes, so that the two agree to the bit. A product lies
// within a few units of 1e-11 of the quotient, so its truncation is the
// quotient's floor wherever the truncations of product - 1e-9 and product
// + 1e-9 agree (at 0 both are 0); a value where they differ is coded by
// division. So is the maximum: its quotient is within 1e-11 of the highest
// code, and the highest code is where the division's code is capped.
bool LoadCompleteRowWide(GrSeries* series, OldRow row, int n) {
    double minimum, maximum, total;
    alignas(32) double convertedValues[kConvertedRow];
    bool kept = false;
    const RowCode found =
        SummariseRowWide(row, n, &minimum, &maximum, &total, n <= kConvertedRow ? convertedValues : nullptr, &kept);
    if (found != RowCode::kComplete) return false;
    const double mean = total / n;
    double step = (maximum - minimum) / kSeriesCodeMax;
    if (!(step > 0)) step = 1;
    series->codes.resize(static_cast<size_t>(n));
    uint16_t* codes = series->codes.data();
    const __m256d vmean = _mm256_set1_pd(mean), vlow = _mm256_set1_pd(minimum), inverse = _mm256_set1_pd(1 / step);
    const __m256d margin = _mm256_set1_pd(1e-9);
    // Lanes 0-3 and 4-7 of the eight sums of squares.
    __m256d squares0123 = _mm256_setzero_pd(), squares4567 = _mm256_setzero_pd();
    // The values of the four from `at` whose lanes are clear in `hold`,
    // coded again by division.
    const auto divide = [&](int at, __m128i hold) {
        for (unsigned missed = ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(hold))) & 0xF; missed;
             missed &= missed - 1) {
            const int k = std::countr_zero(missed);
            codes[at + k] = CodeOf(row[at + k], minimum, step);
        }
    };
    const auto pass = [&](auto load) __attribute__((always_inline)) {
        // Four values from `at`: their squares added to the lanes, their codes,
        // and a mask of the lanes whose codes hold (all ones) or need a division.
        const auto four = [&](int at, __m256d* squares, __m128i* whole) __attribute__((always_inline)) {
            const __m256d x = load(at);
            const __m256d d = _mm256_sub_pd(x, vmean);
            *squares = _mm256_add_pd(*squares, _mm256_mul_pd(d, d));
            const __m256d q = _mm256_mul_pd(_mm256_sub_pd(x, vlow), inverse);
            *whole = _mm256_cvttpd_epi32(_mm256_add_pd(q, margin));
            return _mm_cmpeq_epi32(*whole, _mm256_cvttpd_epi32(_mm256_sub_pd(q, margin)));
        };
        int j = 0;
        // Eight at a time, the squares joining their lanes in the order of
        // the values (each call is a statement of its own, so no order of
        // evaluation can change the sums); more at a time would run out of
        // vector registers. Codes lie in 0 to 61439 where they hold, so the
        // unsigned packing never saturates them; a lane that does not hold
        // is overwritten after the store.
        for (; j + 8 <= n; j += 8) {
            __m128i first, second;
            const __m128i holdFirst = four(j, &squares0123, &first);
            const __m128i holdSecond = four(j + 4, &squares4567, &second);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(codes + j), _mm_packus_epi32(first, second));
            if (_mm_movemask_epi8(_mm_and_si128(holdFirst, holdSecond)) != 0xFFFF) {
                divide(j, holdFirst);
                divide(j + 4, holdSecond);
            }
        }
        if (j + 4 <= n) {
            __m128i whole;
            const __m128i hold = four(j, &squares0123, &whole);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(codes + j), _mm_packus_epi32(whole, whole));
            if (_mm_movemask_epi8(hold) != 0xFFFF) divide(j, hold);
            j += 4;
        }
        return j;
    };
    // The doubles of the first pass where it kept them, else the floats again.
    const int j = kept ? pass([&](int at) __attribute__((always_inline)) { return _mm256_load_pd(convertedValues + at); })
                       : pass([&](int at) __attribute__((always_inline)) {
                             return _mm256_cvtps_pd(_mm_loadu_ps(row + at));
                         });
    double squares[4];
    _mm256_storeu_pd(squares, _mm256_add_pd(squares0123, squares4567));
    for (int k = j; k < n; ++k) {
        squares[0] += (row[k] - mean) * (row[k] - mean);
        codes[k] = CodeOf(row[k], minimum, step);
    }
    series->minimum = minimum;
    series->maximum = maximum;
    series->mean = mean;
    const double sum = (squares[0] + squares[1]) + (squares[2] + squares[3]);
    series->standardDeviation = std::sqrt(sum / (n > 1 ? n - 1 : 1));
    return true;
}

#pragma GCC pop_options

bool wideDecodingAllowed = true;

bool UseWideDecoding() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available && wideDecodingAllowed;
}
#endif

// A row of n > 0 values at any address coded by the vector passes when it
// is complete (no NA, nothing infinite); false, with the series untouched,
// where the general pass must code it.
bool LoadCompleteRowAnywhere(GrSeries* series, const unsigned char* row, int n) {
#if defined(OSTREL_WIDE_OLD_VALUES)
    if (UseWideDecoding()) return LoadCompleteRowWide(series, OldRow{row}, n);
    return LoadCompleteRow(series, OldRow{row}, n);
#elif defined(__SSE2__)
    return LoadCompleteRow(series, OldRow{row}, n);
#else
    (void)series;
    (void)row;
    (void)n;
    return false;
#endif
}

}  // namespace

void AllowWideOldValueDecoding(bool allowed) {
#if defined(OSTREL_WIDE_OLD_VALUES)
    wideDecodingAllowed = allowed;
#else
    (void)allowed;
#endif
}

void LoadOldValues(GrSeries* series, OldDataBlock& block, int i) {
    const int n = block.observationCount;
    if (ErrorPending() || i < 0 || i >= block.seriesCount) {
        series->observations = series->codeCount = 1;
        series->codes.assign(1, kSeriesCodeNA);
        return;
    }
    series->observations = series->codeCount = n;
    const float* row = n > 0 ? &block.Value(i, 0) : nullptr;
    if (n > 0 && LoadCompleteRowAnywhere(series, reinterpret_cast<const unsigned char*>(row), n)) return;
    series->codes.assign(static_cast<size_t>(n), kSeriesCodeNA);
    if (n > 0 && !HasOldNA(row, n)) {
        LoadCompleteValues(series, row, n);
        return;
    }
    double low = 0, high = 0, sum = 0;
    int count = 0;
    for (int j = 0; j < n; ++j) {
        const float v = row[j];
        if (IsOldNA(v)) continue;
        const double x = v;
        if (count == 0 || x < low) low = x;
        if (count == 0 || x > high) high = x;
        sum += x;
        ++count;
    }
    if (count == 0) {
        series->minimum = -1;
        series->maximum = 1;
        series->mean = 0;
        series->standardDeviation = 1;
        return;
    }
    const double mean = sum / count;
    double squares = 0;
    double step = (high - low) / kSeriesCodeMax;
    if (!(step > 0)) step = 1;
    uint16_t* codes = series->codes.data();
    for (int j = 0; j < n; ++j) {
        const float v = row[j];
        if (IsOldNA(v)) continue;
        squares += (v - mean) * (v - mean);
        // v is at least the minimum, so the quotient is not negative and
        // truncation is its floor.
        const double code = (v - low) / step;
        codes[j] = static_cast<uint16_t>(code < kSeriesCodeMax ? static_cast<int32_t>(code) : kSeriesCodeMax);
    }
    series->minimum = low;
    series->maximum = high;
    series->mean = mean;
    series->standardDeviation = std::sqrt(squares / (count > 1 ? count - 1 : 1));
}

// --- records 21 and 22 ----------------------------------------------------------------

Legend* Legend::ConstructFromRecord(GraphObject* parent, diskBuffer* cursor, int keepFont, int depth) {
    auto* legend = new Legend(parent);
    legend->ReadCommon(cursor, depth);
    legend->rows = cursor->ReadShort();
    legend->columns = cursor->ReadShort();
    legend->keyWidth = cursor->ReadShort();
    if (Version(cursor) <= 800039) {
        constexpr uint8_t kPositions[] = {1, 2, 0, 3, 4, 5};
        auto settings = std::make_unique<OldSettings>();
        for (uint8_t position : kPositions)
            if (cursor->ReadShort() != 0) settings->position = position;
        settings->boxed = static_cast<uint8_t>(cursor->ReadShort() != 0);
        const int columns = cursor->ReadByte();
        settings->columns = static_cast<uint8_t>(columns >= '1' && columns <= '5' ? columns - '0' : 0);
        cursor->ReadByte();
        legend->oldSettings = std::move(settings);
    }
    if (!keepFont && legend->font) {
        delete legend->font;
        legend->font = nullptr;
    }
    return legend;
}

void Graph::MoveOldLegend() {
    const int32_t resolution = baseResolution > 0 ? baseResolution : 72;
    for (int n = 0; n <= kFixedChildCount && n < GetChildCount(); ++n) {
        GraphObject* child = GetChild(n);
        if (!child || child->GetKind() != kLegendKind) continue;
        auto* legend = static_cast<Legend*>(child);
        if (const GraphFont* own = legend->GetOwnFont()) {
            attributes->legendFont.index = own->index;
            attributes->legendFont.height = MulDiv(own->height, 72, resolution);
        }
        if (legend->oldSettings) {
            attributes->legendPosition = legend->oldSettings->position;
            attributes->legendBoxed = legend->oldSettings->boxed;
            attributes->legendColumns = legend->oldSettings->columns;
            const auto hundredths = [resolution](int32_t units) {
                const double value = std::floor(static_cast<double>(units) / (resolution * 100.0) * 100.0);
                return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
            };
            attributes->legendX = hundredths(legend->x);
            attributes->legendY = hundredths(legend->y);
        }
        SetChild(n, nullptr);
        delete legend;
    }
}

void Graph::ReadLayout3Record(diskBuffer* cursor, int depth) {
    (void)depth;
    workIOFile* file = cursor->File();
    const int version = Version(cursor);
    baseResolution = 72;
    layers.clear();
    GraphLayer* layer = AddLayer(0, 0, 0);
    const RecordHeader settingsHeader = cursor->ReadRecordHeader();
    if (ErrorPending()) return;
    if (settingsHeader.type != kRecordGraphSettings) {
        SetErrorWithChars(kErrorRecordLength, "", "- a graph's settings are not a settings record");
        return;
    }
    std::unique_ptr<GraphSettings> settings;
    {
        diskBuffer settingsCursor(settingsHeader, file);
        if (ErrorPending()) return;
        settings = GraphSettings::ConstructFromRecord(&settingsCursor);
        if (ErrorPending()) return;
    }
    std::array<std::string, 10> names;
    int seriesCount = 0, observations = 0;
    int cumulated = 0, exponent = 0, scaled = 0;
    if (settings->typeCode != 99) {
        // The sample's range is the observation count; its dates are not kept.
        cursor->ReadRecordHeader();
        ReadSeriesNames(cursor, &names);
        // Series and display counts, observations, the cumulated, exponent
        // and scaling flags, a spare.
        int16_t counts[7];
        ReadShorts(cursor, counts);
        seriesCount = counts[0];
        layer->displayCount = counts[1];
        observations = counts[2];
        cumulated = counts[3];
        exponent = counts[4];
        scaled = counts[5];
        storedValues[0] = ReadFloatValue(cursor);
        storedValues[1] = ReadFloatValue(cursor);
        if (ErrorPending()) return;
        if (seriesCount < 0 || seriesCount > kMaxLayerSeries || observations < 0) {
            SetErrorWithChars(kErrorRecordLength, "", "- an old graph record's counts are out of range");
            return;
        }
    }
    layer->series.reserve(static_cast<size_t>(seriesCount));
    for (int i = 0; i < seriesCount; ++i) layer->series.push_back(std::make_unique<GrSeries>());
    IndexLayers();
    GrAttributes::ConstructFromSettings(*settings, this);
    settings.reset();
    IndexLayers();
    if (ErrorPending()) return;
    // The names are moved into the elements (seriesTotal is seriesCount here).
    for (int i = 0; i < std::min(seriesCount, 10); ++i)
        if (!names[static_cast<size_t>(i)].empty())
            if (GraphElementStyle* style = attributes->GetElement(i, 1))
                style->name = std::move(names[static_cast<size_t>(i)]);
    const bool single = !IsMultiple();
    // A multiple graph's members are its children.
    if (!single) {
        layers.clear();
        IndexLayers();
    }
    const auto readDisplay = [&](int axis) {
        cursor->ReadShort();
        const int hide = cursor->ReadShort();
        const int noTicks = cursor->ReadShort();
        if (!ErrorPending()) ApplyAxisDisplay(&attributes->axes[static_cast<size_t>(axis)], hide, noTicks);
    };
    if (single) {
        readDisplay(0);
        readDisplay(1);
    }
    if (version >= 800003) baseResolution = cursor->ReadShort();
    if (ErrorPending()) return;
    if (baseResolution <= 0) {
        SetErrorWithChars(kErrorRecordLength, "", "- an old graph record has no resolution");
        return;
    }
    if (version >= 800011) {
        if (!single) {
            float values[6];
            for (float& value : values) value = ReadFloatValue(cursor);
            storedValues[0] = values[0];
            storedValues[1] = values[1];
            const auto truncated = [](double v) {
                return std::isfinite(v) ? static_cast<int32_t>(std::clamp(std::trunc(v), -32768.0, 32767.0)) : 0;
            };
            columns = truncated(values[0]);
            horizontalSpacing = truncated(static_cast<double>(values[1]) * 100);
            verticalSpacing = truncated(static_cast<double>(values[2]) * 100);
        } else {
            readDisplay(2);
        }
    }
    if (single) {
        if (version >= 800021) observations = cursor->ReadInt();
        if (ErrorPending()) return;
        const int64_t bulk = cursor->Header().bulk;
        if (seriesCount == 0) {
            if (bulk != 0) {
                SetErrorWithChars(kErrorRecordLength, "", "- an old graph record holds data but no series");
                return;
            }
        } else {
            if (version < 800021) {
                const int64_t perObservation = 4 * static_cast<int64_t>(seriesCount);
                const int64_t count = bulk / perObservation - 4;
                if (count < 0) {
                    SetErrorWithChars(kErrorRecordLength, "", "- an old graph record's data block is too short");
                    return;
                }
                observations = static_cast<int>(std::min<int64_t>(count, INT32_MAX));
            }
            const int64_t needed = (static_cast<int64_t>(observations) + 4) * seriesCount * 4;
            if (observations < 0 || needed > bulk) {
                SetErrorWithChars(kErrorRecordLength, "", "- an old graph record's data block is shorter than its counts");
                return;
            }
            OldDataBlock block;
            block.seriesCount = seriesCount;
            block.observationCount = observations;
            // The floats of the last block read on this thread are kept for
            // the next one, so that a file of many graphs neither allocates
            // nor zero-fills a block per graph (every float is read over).
            thread_local std::vector<float> spareValues;
            block.values.swap(spareValues);
            const bool swapped = file->Swapped();
            // Unchanged floats in the file's own order are coded where the
            // mapped file holds them; the block is filled only for a row the
            // vector passes leave to the general one.
            const unsigned char* inPlace = nullptr;
            if (!swapped && std::endian::native == std::endian::little) {
                // The floats are the file's bytes: coded where they lie, or
                // read straight into the block.
                const int64_t start =
                    static_cast<int64_t>(static_cast<uint32_t>(cursor->Header().position)) + cursor->Header().PrefixLength();
                if (needed > file->FileSize() - start) {
                    SetErrorWithChars(kErrorRecordLength, "", "- impossible record length");
                    return;
                }
                if (!scaled && !exponent && !cumulated) inPlace = file->BytesAt(start, needed);
                if (!inPlace) {
                    block.values.resize(static_cast<size_t>(needed / 4));
                    if (!file->ReadAt(start, block.values.data(), needed)) return;
                }
            } else {
                std::vector<unsigned char> bytes;
                if (!LoadRecordBytes(file, cursor->Header(), cursor->Header().PrefixLength(), needed, &bytes)) return;
                block.values.resize(static_cast<size_t>(needed / 4));
                for (size_t k = 0; k < block.values.size(); ++k) {
                    unsigned char* p = bytes.data() + 4 * k;
                    if (swapped) {
                        std::swap(p[0], p[3]);
                        std::swap(p[1], p[2]);
                    }
                    const uint32_t bits = GetLE32u(p);
                    std::memcpy(&block.values[k], &bits, sizeof bits);
                }
            }
            if (scaled) ScaleOldData(block);
            if (exponent) ExpOldData(block);
            if (cumulated) DecumulateOldData(block);
            layer->sample.included.assign(static_cast<size_t>(observations), 1);
            bool filled = inPlace == nullptr;
            // Coding a row sets no error, so the state before the rows holds for all of them.
            const bool failed = ErrorPending();
            for (int i = 0; i < seriesCount; ++i) {
                GrSeries* series = layer->series[static_cast<size_t>(i)].get();
                const int64_t rowStart =
                    4 * (4 * static_cast<int64_t>(seriesCount) + static_cast<int64_t>(i) * observations);
                series->observations = series->codeCount = observations;
                if (!inPlace || observations == 0 || failed ||
                    !LoadCompleteRowAnywhere(series, inPlace + rowStart, observations)) {
                    if (!filled) {
                        block.values.resize(static_cast<size_t>(needed / 4));
                        std::memcpy(block.values.data(), inPlace, static_cast<size_t>(needed));
                        filled = true;
                    }
                    LoadOldValues(series, block, i);
                }
                if (series->codeCount == observations) series->Rebind(&layer->sample);
            }
            constexpr size_t kLargestSpare = size_t{1} << 20;
            if (block.values.capacity() <= kLargestSpare) spareValues.swap(block.values);
        }
    }
    MoveOldLegend();
}
