// The encoders and decoders of compressed numeric and text blocks and the
// code-stream packing they share.
#include "core/numbers/compressed_blocks.h"

#include <cmath>
#include <cstring>

#include "core/memory/allocators.h"
#include "core/numbers/chained_hash_table.h"
#include "core/numbers/na.h"
#include "core/numbers/powers_of_ten.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"

namespace {

// Also the size of the encoders' stack arrays of entries, so their limit on distinct values must
// not exceed it.
constexpr int kDictionaryLimit = 1000;
// Runs of 1 to 62 further repeats have a class each; 63 and more share the last. PackCodes needs
// at most 16 digits for a run, so its threshold stays at 18 or below and the shared class is
// folded as a whole.
constexpr int kRunClasses = 64;

// Low byte first whatever the machine's own order, and byte by byte, so p needs no alignment:
// 0x01020304 is stored as 04 03 02 01.
void Store32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

uint32_t Load32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void StoreDouble(unsigned char* p, double x) {
    uint64_t bits = DoubleBits(x);
    Store32(p, static_cast<uint32_t>(bits));
    Store32(p + 4, static_cast<uint32_t>(bits >> 32));
}

double LoadDouble(const unsigned char* p) {
    uint64_t bits = static_cast<uint64_t>(Load32(p)) | static_cast<uint64_t>(Load32(p + 4)) << 32;
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// (B + v) 10^E as the decimal form stores it: multiplied for E >= 0,
// divided by the exact power otherwise.
double ScaledDecimal(int64_t integer, int exponent) {
    // Negative powers of ten have no exact double, so multiplying by them would round twice: 3 /
    // 10 gives the double 0.3, while 3 * 0.1 gives 0.30000000000000004. Encoder and decoder both
    // come through here, which is why the encoder's bit comparison foretells what decoding
    // returns.
    const double value = static_cast<double>(integer);
    return exponent >= 0 ? value * PowerOfTen(exponent) : value / PowerOfTen(-exponent);
}

// Runs of equal neighbours for the choice of form: every missing value
// equals every other.
bool SameForRuns(double a, double b) {
    const bool aMissing = IsMissing(a), bMissing = IsMissing(b);
    // Tested before ==, because a NaN does not equal itself.
    if (aMissing || bMissing) return aMissing && bMissing;
    return a == b;
}

// Code workspace for the encoders, from the object allocator.
class CodeBuffer {
public:
    // An empty block still asks for one word, so a null pointer means failure and not n = 0. The
    // encoders test codes before using it.
    explicit CodeBuffer(int n) {
        codes = static_cast<uint32_t*>(ObjectMemoryAllocate(n > 0 ? static_cast<size_t>(n) * 4 : 4));
    }
    ~CodeBuffer() { ObjectMemoryFree(codes); }
    CodeBuffer(const CodeBuffer&) = delete;
    CodeBuffer& operator=(const CodeBuffer&) = delete;
    uint32_t* codes;
};

// Accumulates fields of w bits and flushes whole words; used in place over
// the code array, which is safe because no field is written ahead of the
// code it replaces.
class BitWriter {
public:
    BitWriter(uint32_t* words, int width) : words_(words), width_(width) {}
    void Put(uint32_t value) {
        // At most 31 bits wait here between calls, so a field of up to 32 bits fits the 64-bit
        // accumulator. The value is not masked: it must be below 2^width or it would spill into
        // the next field. With width 3, codes 5 and 1 give 5 + 1 * 8 = 13.
        accumulator_ |= static_cast<uint64_t>(value) << bits_;
        bits_ += width_;
        while (bits_ >= 32) {
            words_[written_++] = static_cast<uint32_t>(accumulator_);
            accumulator_ >>= 32;
            bits_ -= 32;
        }
    }
    int64_t Finish() {
        // The last partial word goes out with zeros above its fields: 11 fields of 3 bits are 33
        // bits and take two words.
        if (bits_ > 0) words_[written_++] = static_cast<uint32_t>(accumulator_);
        bits_ = 0;
        accumulator_ = 0;
        return written_;
    }

private:
    uint32_t* words_;
    int width_;
    uint64_t accumulator_ = 0;
    int bits_ = 0;
    int64_t written_ = 0;
};

// Reads fields of w bits from a little-endian stream of a known number of
// words; false once a field would reach past the end.
class BitReader {
public:
    BitReader(const unsigned char* stream, int64_t words, int width)
        : stream_(stream), totalBits_(words * 32), width_(width) {}
    bool Next(uint32_t* value) {
        if (position_ + width_ > totalBits_) return false;
        const int64_t word = position_ / 32;
        const int shift = static_cast<int>(position_ % 32);
        uint64_t bits = Load32(stream_ + word * 4);
        // The next word is loaded only when the field crosses into it, so the last field never
        // reads beyond the stream. With width 5 at bit 30, two bits come from one word and three
        // from the next.
        if (shift + width_ > 32) bits |= static_cast<uint64_t>(Load32(stream_ + (word + 1) * 4)) << 32;
        bits >>= shift;
        *value = width_ == 32 ? static_cast<uint32_t>(bits)
                              : static_cast<uint32_t>(bits & ((uint64_t{1} << width_) - 1));
        position_ += width_;
        return true;
    }

private:
    const unsigned char* stream_;
    int64_t totalBits_;
    int width_;
    int64_t position_ = 0;
};

void SetDamagedBlockError() { SetErrorWithChars(kErrorRecordOverrun, "", "compressed block"); }

// Walks a code stream of n values, handing each value's code to emit with
// the number of copies it stands for. False on a damaged stream.
template <class Emit>
bool WalkCodes(const unsigned char* stream, int64_t streamWords, int width, int runFields, int n, Emit emit) {
    BitReader reader(stream, streamWords, width);
    const uint32_t escape = width == 32 ? 0xFFFFFFFFu : (uint32_t{1} << width) - 1;
    int produced = 0;
    uint32_t previous = 0;
    while (produced < n) {
        uint32_t code;
        if (!reader.Next(&code)) return false;
        // All ones announces a run only if the block has run fields; otherwise it is an ordinary
        // code.
        if (runFields > 0 && code == escape) {
            uint64_t repeats = 0;
            for (int digit = 0; digit < runFields; ++digit) {
                uint32_t part;
                if (!reader.Next(&part)) return false;
                const int64_t shift = static_cast<int64_t>(digit) * width;
                // High digits of zero are skipped before the shift is tested, since a short run in
                // a block with many run fields is padded with them. Digits come lowest first: with
                // width 3, a 5 and then a 1 mean 5 + 1 * 8 = 13 repeats.
                if (part == 0) continue;
                if (shift >= 63) return false;
                repeats += static_cast<uint64_t>(part) << shift;
                if (repeats > static_cast<uint64_t>(n)) return false;
            }
            if (repeats == 0) continue;
            // A run needs an earlier code to repeat, and it must end within the n values: emit
            // writes that many copies without a check of its own.
            if (produced == 0 || repeats > static_cast<uint64_t>(n - produced)) return false;
            if (!emit(produced, previous, static_cast<int>(repeats))) return false;
            produced += static_cast<int>(repeats);
            continue;
        }
        if (!emit(produced, code, 1)) return false;
        // Set by plain codes only, so a second run straight after a first repeats the same code.
        previous = code;
        ++produced;
    }
    return true;
}

}  // namespace

// Zero has length 0, which is what lets a block whose codes are all zero do without a stream; 7
// gives 3 and 8 gives 4.
int BitLength(uint64_t v) {
    int bits = 0;
    while (v) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

// Replaces field k and keeps its neighbours, for b from 1 to 32. With b = 5 and k = 6 the field
// starts at bit 30 and spans two words; the second word is read and written only in such a case,
// so the last field touches nothing beyond its own words.
void PutBitField(uint32_t* words, int b, int64_t k, uint32_t value) {
    const int64_t bit = k * b;
    const int64_t word = bit / 32;
    const int shift = static_cast<int>(bit % 32);
    const uint64_t mask = b == 32 ? 0xFFFFFFFFull : (uint64_t{1} << b) - 1;
    uint64_t both = words[word];
    const bool crosses = shift + b > 32;
    if (crosses) both |= static_cast<uint64_t>(words[word + 1]) << 32;
    both = (both & ~(mask << shift)) | ((static_cast<uint64_t>(value) & mask) << shift);
    words[word] = static_cast<uint32_t>(both);
    if (crosses) words[word + 1] = static_cast<uint32_t>(both >> 32);
}

// Packs in place: on return the front of codes holds the stream and the codes themselves are gone.
// The result is the number of words. The first pass only counts, to choose the width and whether
// to fold runs; the second writes. Width 0 and no words result when all codes are zero, all are
// the marker, or n is 0.
int PackCodes(int* runFields, int* fieldWidth, uint32_t* codes, int n, bool withMarker) {
    // One pass: the largest code, whether the marker occurs, and the runs of
    // equal neighbours by their number of further repeats.
    uint32_t largest = 0;
    bool markerSeen = false, anyCode = false;
    int64_t longestRun = 0;
    int64_t runCount[kRunClasses] = {};
    int64_t runRepeats[kRunClasses] = {};
    for (int i = 0; i < n;) {
        const uint32_t code = codes[i];
        if (withMarker && code == kMissingCodeMarker) markerSeen = true;
        else {
            anyCode = true;
            if (code > largest) largest = code;
        }
        int j = i + 1;
        while (j < n && codes[j] == code) ++j;
        const int64_t repeats = j - i - 1;
        if (repeats >= 1) {
            const int64_t cls = repeats < kRunClasses - 1 ? repeats : kRunClasses - 1;
            ++runCount[cls];
            runRepeats[cls] += repeats;
            if (repeats > longestRun) longestRun = repeats;
        }
        i = j;
    }
    // The marker takes one code above the largest: largest 6 with missing values gives range 7 and
    // width 3, but largest 7 gives range 8 and width 4. The sum is 64-bit, and the numeric encoder
    // gives up the decimal form where it would need 33 bits.
    const uint64_t range = anyCode ? static_cast<uint64_t>(largest) + (markerSeen ? 1 : 0) : 0;
    int width = BitLength(range);
    int digits = 0;
    if (width > 0 && range < 0xFFFFFFFFull) {
        // Folding needs one more code for the escape, which may widen every field: range 7 fits 3
        // bits, range 8 needs 4. runDigits is the number of such fields that hold the longest
        // run's repeat count, rounded up.
        const int runWidth = BitLength(range + 1);
        const int runDigits = (BitLength(static_cast<uint64_t>(longestRun)) + runWidth - 1) / runWidth;
        // A folded run takes its code, the escape and the digits, runDigits + 2 fields, against
        // repeats + 1 written out. From this many repeats on, folding saves at least one field.
        const int threshold = runDigits + 2;
        int64_t folded = 0, foldedRepeats = 0;
        for (int cls = threshold; cls < kRunClasses; ++cls) {
            folded += runCount[cls];
            foldedRepeats += runRepeats[cls];
        }
        // Both sides are in bits, and a tie keeps the plain form. For 100 codes of range 3 with
        // one run of 60 repeats, runWidth is 3, runDigits 2 and threshold 4: 3 * (100 + 4 - 60) =
        // 132 is below 2 * 100, so runs are folded.
        if (static_cast<int64_t>(runWidth) * (n + static_cast<int64_t>(threshold) * folded - foldedRepeats) <
            static_cast<int64_t>(width) * n) {
            width = runWidth;
            digits = runDigits;
        }
    }
    *fieldWidth = width;
    *runFields = digits;
    if (width == 0) return 0;

    const uint32_t escape = width == 32 ? 0xFFFFFFFFu : (uint32_t{1} << width) - 1;
    // The escape has the top code, so missing values move one below it when runs are folded.
    // DecodeNumericBlock derives both codes the same way from the header; change them together.
    const uint32_t missingCode = digits > 0 ? escape - 1 : escape;
    BitWriter writer(codes, width);
    for (int i = 0; i < n;) {
        const uint32_t code = codes[i];
        const uint32_t stored = withMarker && code == kMissingCodeMarker ? missingCode : code;
        int j = i + 1;
        while (j < n && codes[j] == code) ++j;
        const int64_t repeats = j - i - 1;
        // Must match the threshold used for counting. With width 3 and two digits, 60 repeats are
        // written as the code, 7, 4, 7, since 60 = 4 + 7 * 8. A digit may equal the escape,
        // because the reader takes a fixed number of digits after it.
        if (digits > 0 && repeats >= digits + 2) {
            writer.Put(stored);
            writer.Put(escape);
            for (int digit = 0; digit < digits; ++digit) {
                const int64_t shift = static_cast<int64_t>(digit) * width;
                const uint64_t part = shift >= 63 ? 0 : (static_cast<uint64_t>(repeats) >> shift);
                writer.Put(static_cast<uint32_t>(width == 32 ? part : part & escape));
            }
        } else {
            // Writes the saved value rather than codes[k], which the writer may already have
            // overwritten.
            for (int k = i; k < j; ++k) writer.Put(stored);
        }
        i = j;
    }
    return static_cast<int>(writer.Finish());
}

// ---- decimal arithmetic --------------------------------------------------------

double DecimalMantissa(int32_t* mantissa, int* exponent, double x) {
    *mantissa = 0;
    *exponent = 0;
    // HUGE_VAL as the residual says that x has no such form; AddToDecimalRange then rejects it
    // through its tolerance test.
    if (!std::isfinite(x)) return HUGE_VAL;
    // Whole numbers in the 32-bit range are split exactly, keeping up to ten digits: 1200 becomes
    // 12 with exponent 2, and 0 becomes 0 with exponent 0.
    if (x == std::floor(x) && x >= -2147483648.0 && x <= 2147483647.0) {
        int64_t m = static_cast<int64_t>(x);
        int e = 0;
        while (m != 0 && m % 10 == 0) {
            m /= 10;
            ++e;
        }
        *mantissa = static_cast<int32_t>(m);
        *exponent = e;
        return 0.0;
    }
    const double magnitude = std::fabs(x);
    const int k = DecimalExponent(magnitude);
    const int scale = 8 - k;
    const double scaled = scale >= 0 ? magnitude * PowerOfTen(scale) : magnitude / PowerOfTen(-scale);
    const double digits = std::floor(scaled + 0.5);
    // Nine significant digits lie in [10^8, 10^9]; anything else (a value
    // too small for the powers of ten) cannot be split.
    if (!(digits >= 1.0 && digits <= 2e9)) return HUGE_VAL;
    int64_t d = static_cast<int64_t>(digits);
    int stripped = 0;
    // Dropping trailing zeros keeps the mantissa short, which leaves room for rescaling when
    // ranges are merged. For 0.25, k is -1 and the digits are 250000000; seven zeros go, leaving
    // 25 with exponent -1 - 8 + 7 = -2.
    while (stripped < 9 && d % 10 == 0) {
        d /= 10;
        ++stripped;
    }
    const int64_t m = x < 0 ? -d : d;
    const int e = k - 8 + stripped;
    *mantissa = static_cast<int32_t>(m);
    *exponent = e;
    return x - ScaledDecimal(m, e);
}

bool MergeDecimalRange(int32_t* min, int32_t* max, int* exponent, int32_t m, int e) {
    static constexpr int64_t kPowers[10] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};
    auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    // Min and max both 0 mean that no nonzero value has come yet. Exponent 1 then records that a
    // zero was seen, so that the first nonzero value widens the range to include 0; the caller
    // must start with all three at 0.
    if (*min == 0 && *max == 0) {
        if (m == 0) {
            *exponent = 1;
            return true;
        }
        const bool zeroSeen = *exponent == 1;
        *exponent = e;
        *min = zeroSeen && m > 0 ? 0 : m;
        *max = zeroSeen && m < 0 ? 0 : m;
        return true;
    }
    int64_t merged = m;
    // A finer value rescales the range: 3 to 12 at exponent 0 meeting 25 at exponent -2 becomes
    // 300 to 1200, then 25 to 1200. Zero fits any exponent and skips this. Every refusal comes
    // before the range is changed.
    if (m != 0 && e < *exponent) {
        const int difference = *exponent - e;
        // Keeps the index inside kPowers; a 32-bit number times 10^9 still fits 64 bits, so the
        // products below cannot overflow before they are tested.
        if (difference > 9) return false;
        const int64_t low = static_cast<int64_t>(*min) * kPowers[difference];
        const int64_t high = static_cast<int64_t>(*max) * kPowers[difference];
        if (!fits(low) || !fits(high)) return false;
        *min = static_cast<int32_t>(low);
        *max = static_cast<int32_t>(high);
        *exponent = e;
    } else if (m != 0 && e > *exponent) {
        const int difference = e - *exponent;
        if (difference > 9) return false;
        merged = static_cast<int64_t>(m) * kPowers[difference];
        if (!fits(merged)) return false;
    }
    if (merged < *min) *min = static_cast<int32_t>(merged);
    if (merged > *max) *max = static_cast<int32_t>(merged);
    return true;
}

bool AddToDecimalRange(bool* missingSeen, int32_t* min, int32_t* max, int* exponent, double x, double tolerance) {
    if (IsMissing(x)) {
        *missingSeen = true;
        return true;
    }
    int32_t m;
    int e;
    const double residual = DecimalMantissa(&m, &e, x);
    const double relative = x == 0.0 ? 0.0 : std::fabs(residual / x);
    // Written as a negated comparison so that NaN fails too: an infinite x gives HUGE_VAL / x,
    // which is NaN.
    if (!(relative < tolerance)) return false;
    return MergeDecimalRange(min, max, exponent, m, e);
}

// Prefers the seven-digit decimal a float was probably rounded from to its exact widening. The
// float nearest 0.1 widens to 0.10000000149; seven digits give 0.1, which is within 2^-24 of it in
// relative terms, so 0.1 is returned. Otherwise the widened value stands.
double WidenStoredFloat(uint32_t bits) {
    float single;
    std::memcpy(&single, &bits, sizeof single);
    const double x = single;
    if (!std::isfinite(x) || x == 0.0) return x;
    const double magnitude = std::fabs(x);
    const int scale = 6 - static_cast<int>(std::floor(std::log10(magnitude)));
    double digits = scale >= 0 ? magnitude * PowerOfTen(scale) : magnitude / PowerOfTen(-scale);
    digits = std::floor(digits + 0.5);
    const double decimal = scale >= 0 ? digits / PowerOfTen(scale) : digits * PowerOfTen(-scale);
    if (std::fabs(decimal - magnitude) < magnitude * 0x1p-24) return std::copysign(decimal, x);
    return x;
}

// ---- numeric blocks --------------------------------------------------------------

int EncodeNumericBlock(unsigned char* block, const double* values, int n) {
    if (n < 0) return -1;
    // A dictionary is tried only while values occur twice or more on average. One value gives
    // limit 0, leaving just the decimal form.
    const int limit = n / 2 < kDictionaryLimit ? n / 2 : kDictionaryLimit;
    CodeBuffer buffer(n);
    if (!buffer.codes) return -1;
    uint32_t* codes = buffer.codes;
    ChainedHashTable table;
    if (!table.Init(limit)) return -1;
    double dictionary[kDictionaryLimit];

    bool dictionaryKept = true, decimalPossible = true, missingSeen = false;
    int distinct = 0;
    int32_t low = 0, high = 0;
    int exponent = 0;
    int64_t runs = 0;
    for (int i = 0; i < n; ++i) {
        const double x = values[i];
        if (i == 0 || !SameForRuns(x, values[i - 1])) ++runs;
        if (dictionaryKept) {
            const uint32_t hash = HashDouble(x);
            // Entries match by bit pattern, so 0.0 and -0.0 stay apart and decoding returns the
            // exact bits.
            if (ChainedHashNode* node = table.FindDouble(x, hash)) {
                codes[i] = node->index;
            } else if (distinct + 1 > limit) {
                // From here on codes is incomplete; that does no harm, as the decimal form fills
                // the whole array anew.
                dictionaryKept = false;
            } else {
                ChainedHashNode* added = table.Insert(hash);
                if (!added) return -1;
                added->value = x;
                added->index = static_cast<uint32_t>(distinct);
                dictionary[distinct] = x;
                codes[i] = static_cast<uint32_t>(distinct++);
            }
        }
        if (decimalPossible)
            decimalPossible = AddToDecimalRange(&missingSeen, &low, &high, &exponent, x, kDecimalTolerance);
        if (!dictionaryKept && !decimalPossible) return -1;
    }
    // Codes of missing values need room beside a full 32-bit range.
    if (decimalPossible && missingSeen && low == INT32_MIN && high == INT32_MAX) decimalPossible = false;

    // The decimal form must give every value back bit for bit (missing
    // values as NA); a value within rounding of a short decimal but not
    // equal to it keeps the dictionary or is stored plainly.
    const double factor = exponent <= 0 ? PowerOfTen(-exponent) : 1.0 / PowerOfTen(exponent);
    const int64_t span = static_cast<int64_t>(high) - low;
    auto decimalCode = [&](double x, int64_t* code) {
        *code = static_cast<int64_t>(std::floor(x * factor + 0.5)) - low;
        // A code outside the range would not fit the width chosen from it. The bit comparison
        // below also turns away -0.0, which would come back as 0.0.
        if (*code < 0 || *code > span) return false;
        return DoubleBits(ScaledDecimal(low + *code, exponent)) == DoubleBits(x);
    };
    for (int i = 0; decimalPossible && i < n; ++i) {
        int64_t code;
        if (!IsMissing(values[i]) && !decimalCode(values[i], &code)) decimalPossible = false;
    }

    // With both forms open, 64 bits for each dictionary entry are weighed against the bits its
    // shorter codes save per run. Three values over a span of 100000 need codes of 2 bits instead
    // of 17: 192 < 15 * runs holds from 13 runs on.
    bool useDictionary;
    if (dictionaryKept && !decimalPossible) useDictionary = true;
    else if (dictionaryKept)
        useDictionary = int64_t{64} * distinct <
                        (BitLength(static_cast<uint32_t>(span)) - BitLength(static_cast<uint32_t>(distinct - 1))) * runs;
    else if (decimalPossible) useDictionary = false;
    else return -1;

    int runFields = 0, width = 0;
    if (useDictionary) {
        const int words = PackCodes(&runFields, &width, codes, n, false);
        // Header: exponent in bits 0 to 15, field width from 16, number of run fields from 22,
        // dictionary form in bit 30, missing values in bit 31. The decoder reads the same places.
        Store32(block, uint32_t{1} << 30 | static_cast<uint32_t>(width) << 16 | static_cast<uint32_t>(runFields) << 22);
        Store32(block + 4, static_cast<uint32_t>(words));
        for (int w = 0; w < words; ++w) Store32(block + 8 + 4 * static_cast<int64_t>(w), codes[w]);
        unsigned char* values8 = block + 8 + 4 * static_cast<int64_t>(words);
        for (int k = 0; k < distinct; ++k) StoreDouble(values8 + 8 * k, dictionary[k]);
        return 8 + 4 * words + 8 * distinct;
    }
    for (int i = 0; i < n; ++i) {
        int64_t code = 0;
        if (IsMissing(values[i])) codes[i] = kMissingCodeMarker;
        else {
            // The result can be ignored: the check above has already passed every value that is
            // not missing.
            decimalCode(values[i], &code);
            codes[i] = static_cast<uint32_t>(code);
        }
    }
    const int words = PackCodes(&runFields, &width, codes, n, missingSeen);
    Store32(block, static_cast<uint32_t>(static_cast<uint16_t>(exponent)) | static_cast<uint32_t>(width) << 16 |
                       static_cast<uint32_t>(runFields) << 22 | (missingSeen ? uint32_t{1} << 31 : 0));
    Store32(block + 4, static_cast<uint32_t>(low));
    for (int w = 0; w < words; ++w) Store32(block + 8 + 4 * static_cast<int64_t>(w), codes[w]);
    return 8 + 4 * words;
}

bool DecodeNumericBlock(const unsigned char* block, int64_t blockBytes, double* out, int n) {
    int filled = 0;
    // Values decoded before the damage are kept; the rest become NA, so out is filled on failure
    // as well.
    auto fail = [&]() {
        for (int i = filled; i < n; ++i) out[i] = NA;
        SetDamagedBlockError();
        return false;
    };
    if (n < 0) n = 0;
    if (blockBytes < 8) return fail();
    const uint32_t header = Load32(block);
    const int exponent = static_cast<int16_t>(header & 0xFFFF);
    const int width = static_cast<int>((header >> 16) & 63);
    const int runFields = static_cast<int>((header >> 22) & 63);
    const bool dictionaryForm = (header >> 30) & 1;
    const bool missingCoded = (header >> 31) & 1;
    // The six-bit field can hold up to 63, but the reader and the masks work for at most 32 bits.
    if (width > 32) return fail();
    const uint32_t second = Load32(block + 4);
    int64_t streamWords, entries = 0;
    if (dictionaryForm) {
        streamWords = second;
        if (8 + 4 * streamWords > blockBytes) return fail();
        entries = (blockBytes - 8 - 4 * streamWords) / 8;
    } else {
        // The decimal form stores its base where the dictionary form has its word count, so the
        // stream's length comes from the block's size.
        streamWords = (blockBytes - 8) / 4;
    }
    const unsigned char* dictionary = block + 8 + 4 * streamWords;
    const int32_t base = static_cast<int32_t>(second);
    const uint32_t escape = width == 32 ? 0xFFFFFFFFu : (uint32_t{1} << width) - 1;
    const uint32_t missingCode = runFields > 0 ? escape - 1 : escape;
    auto valueOf = [&](uint32_t code, double* value) {
        if (dictionaryForm) {
            if (code >= entries) return false;
            *value = LoadDouble(dictionary + 8 * static_cast<int64_t>(code));
        } else if (missingCoded && code == missingCode) {
            *value = NA;
        } else {
            // The sum is unsigned because a code may exceed the signed range: base -2147483648
            // with code 4294967295 wraps to 2147483647.
            const int32_t integer = static_cast<int32_t>(static_cast<uint32_t>(base) + code);
            *value = ScaledDecimal(integer, exponent);
        }
        return true;
    };
    if (width == 0) {
        double value = NA;
        if (n > 0) {
            if (dictionaryForm) {
                if (!valueOf(0, &value)) return fail();
            } else {
                // Width 0 with the missing flag means that all values are missing: a single other
                // value beside the marker would have made the range at least 1.
                value = missingCoded ? NA : ScaledDecimal(base, exponent);
            }
        }
        for (int i = 0; i < n; ++i) out[i] = value;
        return true;
    }
    const bool ok = WalkCodes(block + 8, streamWords, width, runFields, n, [&](int at, uint32_t code, int copies) {
        double value;
        if (!valueOf(code, &value)) return false;
        for (int c = 0; c < copies; ++c) out[at + c] = value;
        // Moved on only after the copies are written, so fail() overwrites none of them.
        filled = at + copies;
        return true;
    });
    return ok ? true : fail();
}

// ---- text blocks -----------------------------------------------------------------

int EncodeTextBlock(unsigned char* block, const char* texts, int width, int n) {
    if (n < 0 || width < 1) return -1;
    const int limit = n / 2 < kDictionaryLimit ? n / 2 : kDictionaryLimit;
    CodeBuffer buffer(n);
    if (!buffer.codes) return -1;
    uint32_t* codes = buffer.codes;
    ChainedHashTable table;
    if (!table.Init(limit)) return -1;
    const char* entryText[kDictionaryLimit];
    int entryLength[kDictionaryLimit];
    int distinct = 0;
    for (int i = 0; i < n; ++i) {
        const char* text = texts + static_cast<int64_t>(i) * width;
        // A text ends at its first zero byte or at the full width, so a slot without a terminator
        // is read no further; bytes after the zero are not kept.
        const int length = static_cast<int>(strnlen(text, static_cast<size_t>(width)));
        const uint32_t hash = HashBytes(text, length, 0);
        if (ChainedHashNode* node = table.FindText(text, length, hash)) {
            codes[i] = node->index;
            continue;
        }
        // Text has no second form to fall back on: more distinct texts than the limit end the
        // encoding with -1.
        if (distinct + 1 > limit) return -1;
        ChainedHashNode* added = table.Insert(hash);
        if (!added) return -1;
        // The table and entryText point into the caller's texts, which must stay unchanged until
        // the entries have been copied below.
        added->text = text;
        added->length = length;
        added->index = static_cast<uint32_t>(distinct);
        entryText[distinct] = text;
        entryLength[distinct] = length;
        codes[i] = static_cast<uint32_t>(distinct++);
    }
    int runFields = 0, fieldWidth = 0;
    const int words = PackCodes(&runFields, &fieldWidth, codes, n, false);
    Store32(block, static_cast<uint32_t>(fieldWidth) << 16 | static_cast<uint32_t>(runFields) << 22);
    Store32(block + 4, static_cast<uint32_t>(words));
    for (int w = 0; w < words; ++w) Store32(block + 8 + 4 * static_cast<int64_t>(w), codes[w]);
    unsigned char* entries = block + 8 + 4 * static_cast<int64_t>(words);
    for (int k = 0; k < distinct; ++k) {
        unsigned char* slot = entries + static_cast<int64_t>(k) * width;
        // Entries are padded with zeros to the full width, so entry k lies at k * width and the
        // decoder finds its length again with strnlen.
        std::memset(slot, 0, static_cast<size_t>(width));
        std::memcpy(slot, entryText[k], static_cast<size_t>(entryLength[k]));
    }
    return 8 + 4 * words + width * distinct;
}

bool DecodeTextBlock(const unsigned char* block, int64_t blockBytes, char* out, int width, int n) {
    if (n < 0) n = 0;
    if (width < 1) return true;
    int filled = 0;
    auto fail = [&]() {
        // The remaining slots become empty texts, the counterpart of NA in numeric blocks.
        std::memset(out + static_cast<int64_t>(filled) * width, 0, static_cast<size_t>(n - filled) * width);
        SetDamagedBlockError();
        return false;
    };
    if (blockBytes < 8) return fail();
    const uint32_t header = Load32(block);
    const int fieldWidth = static_cast<int>((header >> 16) & 63);
    const int runFields = static_cast<int>((header >> 22) & 63);
    if (fieldWidth > 32) return fail();
    const int64_t streamWords = Load32(block + 4);
    if (8 + 4 * streamWords > blockBytes) return fail();
    // Rounds down, so a partly present last entry cannot be reached by any code.
    const int64_t entries = (blockBytes - 8 - 4 * streamWords) / width;
    const unsigned char* dictionary = block + 8 + 4 * streamWords;
    auto place = [&](int at, uint32_t code, int copies) {
        if (code >= entries) return false;
        const char* text = reinterpret_cast<const char*>(dictionary) + static_cast<int64_t>(code) * width;
        const size_t length = strnlen(text, static_cast<size_t>(width));
        for (int c = 0; c < copies; ++c) {
            char* slot = out + static_cast<int64_t>(at + c) * width;
            std::memcpy(slot, text, length);
            std::memset(slot + length, 0, static_cast<size_t>(width) - length);
        }
        filled = at + copies;
        return true;
    };
    if (fieldWidth == 0) {
        // Returns before place, because a block of no texts has no entry 0 and would be reported
        // as damaged.
        if (n == 0) return true;
        return place(0, 0, n) ? true : fail();
    }
    return WalkCodes(block + 8, streamWords, fieldWidth, runFields, n, place) ? true : fail();
}
