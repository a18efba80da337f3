// Parsing, validation and printing of the generator and seed choice.
#include "numerics/random/rng_seed_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "numerics/random/rnd_gen.h"

namespace {

// Keeps the generator as an index into this table and the seed as text, which GetSeed converts
// anew on each call. ParseOptions fills both from key=value items and FormatOptions writes them
// back in that form. ValidateSeed reports text that GetSeed refuses, and EnsureSeed replaces an
// empty text with a drawn number. The table's order fixes the meaning of the stored index.
const char* const kGeneratorKeywords[] = {"kn4", "mt4", "le", "kn", "mt"};

// The value of the first item whose key is the name: true when found.
bool FindValue(const std::string* items, int count, const std::string& name, std::string* value) {
    for (int i = 0; i < count; ++i) {
        const std::string& item = items[i];
        if (item.empty()) continue;
        // Without an '=' the position is npos, so the whole item is compared as the key and its
        // value comes out empty.
        const size_t eq = item.find('=');
        if (UpperAscii(item.substr(0, eq)) != UpperAscii(name)) continue;
        *value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        return true;
    }
    return false;
}

// The index advances even when the item does not fit, so a result above count means that items
// were dropped.
int Put(std::string* items, int count, int index, const std::string& item) {
    if (index < count) items[index] = item;
    return index + 1;
}

}  // namespace

void RngSeedOptions::Init(int defaultGenerator) {
    generator = defaultGenerator;
    seedText.clear();
}

void RngSeedOptions::ParseOptions(const std::string* items, int count, const std::string& prefix) {
    if (ErrorPending()) return;
    std::string value;
    if (FindValue(items, count, prefix + "seed", &value) && !value.empty()) seedText = LowerAscii(value).substr(0, 10);
    if (FindValue(items, count, prefix + "rng", &value)) {
        const std::string keyword = LowerAscii(value);
        // An unknown keyword matches nothing and leaves the generator as it was.
        for (int i = 0; i < 5; ++i)
            if (keyword == kGeneratorKeywords[i]) generator = i;
    }
}

// The text is read in full: a value outside the 32-bit range is refused
// (-1) rather than wrapped into some other seed.
long long RngSeedOptions::GetSeed() const {
    if (seedText.empty()) return kNoSeed;
    // strtoll sets errno only on failure, so a value left from an earlier call would look like a
    // range error.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(seedText.c_str(), &end, 10);
    if (errno == ERANGE || end == seedText.c_str() || *end != '\0' || value > 2147483647LL || value < -2147483647LL)
        return -1;
    // Dropping the sign (-5 gives 5) keeps valid seeds apart from the negative results -1 and
    // kNoSeed.
    return value < 0 ? -value : value;
}

void RngSeedOptions::EnsureSeed(long long (*draw)()) {
    // Unreadable text gives -1, not kNoSeed, so it stays in place for ValidateSeed to refuse.
    if (GetSeed() == kNoSeed) seedText = std::to_string(draw());
}

bool RngSeedOptions::ValidateSeed(bool command) const {
    // No seed is a valid choice, but kNoSeed is negative and would fail the test below.
    if (seedText.empty()) return true;
    const long long seed = GetSeed();
    if (seed >= 0) return true;
    if (command) SetErrorWithChars(kErrorIllegalSpecification, "", "for the random number seed.");
    return false;
}

int RngSeedOptions::FormatOptions(std::string* items, int count, const std::string& prefix, int index) const {
    if (!seedText.empty() && GetSeed() >= 0) index = Put(items, count, index, UpperAscii(prefix) + "SEED=" + UpperAscii(seedText));
    return Put(items, count, index, UpperAscii(prefix) + "RNG=" + UpperAscii(GeneratorKeyword()));
}

const char* RngSeedOptions::GeneratorKeyword() const {
    return generator >= 0 && generator < 5 ? kGeneratorKeywords[generator] : kGeneratorKeywords[4];
}

long long DrawRandomSeed() {
    const double u = CurrentRndGen().Uniform();
    long long value = static_cast<long long>(std::floor(u * 2147483648.0));
    // A uniform of exactly 1 would give 2147483648, one above the range; 0.5 gives 1073741824.
    if (value > 2147483647LL) value = 2147483647LL;
    return value < 0 ? 0 : value;
}
