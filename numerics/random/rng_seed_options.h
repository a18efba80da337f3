// A random generator and seed choice inside option records: the generator
// keyword and the seed text read from and written as option items with a
// prefix ("BTRNG=", "PSEED=" ...), with the seed's validation.
#pragma once

#include <string>

class RngSeedOptions {
public:
    static constexpr int kNoSeed = -999;
    void Init(int defaultGenerator = 4);
    // Reads prefix + "seed" and prefix + "rng" (keys without regard to case)
    // from the first count items; empty items are skipped. Nothing changes
    // while an error is pending.
    void ParseOptions(const std::string* items, int count, const std::string& prefix);
    // The seed's absolute value; kNoSeed when the text is empty, and -1
    // when the text is no integer in the 32-bit range (refused by the
    // validator).
    long long GetSeed() const;
    // Draws a seed (0 to 2147483647) when none is given.
    void EnsureSeed(long long (*draw)());
    // Error 713 "Illegal specification" for a command (false), or the
    // status message for a dialog.
    bool ValidateSeed(bool command) const;
    // Writes prefix + "SEED=" (when a seed is set) and prefix + "RNG=" from
    // items[first] on, never past count; returns the next index.
    int FormatOptions(std::string* items, int count, const std::string& prefix, int first) const;
    // The generator's keyword in lower case ("kn4", "mt4", "le", "kn", "mt").
    const char* GeneratorKeyword() const;

    int generator = 4;
    std::string seedText;
};

// A uniform random integer from 0 to 2147483647 of the current generator.
long long DrawRandomSeed();
