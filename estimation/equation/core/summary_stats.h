// The summary statistics of an estimation: a list of (statistic code,
// value) pairs with a fixed catalogue of labels and display kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One entry of a statistics list. The display code names the catalogue
// entry whose label and format are used (normally the code itself).
struct SummaryStat {
    int16_t code = 0;
    int16_t displayCode = 0;
    // 1: always shown; 0: shown when the catalogue shows the code and the
    // value is not NA; any other value: never shown.
    uint8_t flag = 0;
    double value = 0.0;

    // A display code of 236 stores the code itself.
    void Set(double value, int code, int displayCode, int flag);
    // Fills value, format and label and returns 1 when the entry is shown
    // with this many digits; 0 when it is not shown.
    int GetDisplay(double* valueOut, double* formatOut, const char** labelOut, int digits) const;
};

// One catalogue entry: kind 0 significant digits, 1 fixed decimals, 2 a
// whole number; flag 1 shows the code by default.
struct SummaryStatInfo {
    int16_t code = 0;
    uint8_t kind = 0;
    uint8_t flag = 0;
    const char* label = "";

    void Set(int code, const char* label, int kind, int flag);
    // The table number format of a value of this kind with the digit count:
    // positive w.d gives d decimals, negative gives that many significant
    // digits.
    double GetFormat(int digits) const;
};

constexpr int kStatUnknown = 235;
constexpr int kStatDisplaySelf = 236;
constexpr int kStatBasicCount = 19;

// The catalogue entry of a code (direct for codes below 19), null when the
// catalogue has none.
const SummaryStatInfo* LookupSummaryStatInfo(int code);
// The data members of an estimated equation's statistics ("@R2" ...):
// rows of token 263 and the statistic code, ended by an empty row.
struct KeywordEntry;
const KeywordEntry* SummaryStatMemberKeywords();
// The code of a catalogue label, searched from "Hannan-Quinn criter." on,
// or of a data-member name ("@AIC", without regard to case); two older
// labels are recognised by their first 13 characters; 235 when nothing
// matches.
int FindSummaryStatCode(const char* name);

class SummaryStatList {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    const SummaryStat& At(int index) const { return entries_[static_cast<size_t>(index)]; }

    // The value of the first entry with the code; NA when there is none.
    double GetStat(int code) const;
    // An NA value with a flag other than 1 removes the code; otherwise the
    // first entry with the code is overwritten, or a new one appended.
    void SetStat(double value, int code, int displayCode = kStatDisplaySelf, int flag = 0);
    void AddStat(double value, int code, int displayCode = kStatDisplaySelf, int flag = 0);
    void AppendEntry(const SummaryStat& entry) { entries_.push_back(entry); }
    // Before the index; appended when the index is at or past the end.
    void InsertEntry(int index, const SummaryStat& entry);
    void RemoveStat(int code);
    void InsertStatAt(int index, double value, int code, int displayCode, int flag);
    // Error 500 for an index outside the list.
    void RemoveAt(int index);
    // Entry i = (value i, code i) for each non-NA value below min(n, length).
    void SetFromArray(const double* values, int n);
    // The 19-double block of older records: codes 0-8 at 0-8, 10-13 at 9-12,
    // 14-18 at 14-18; code 9 has no place.
    void SetFromLegacyBlock(const double block[kStatBasicCount]);
    void ToArray(double* values, int n) const;
    void ToLegacyArray(double block[kStatBasicCount]) const;
    int CountExtraStats() const;
    int GetExtraStat(int index, double* valueOut, const char** labelOut) const;
    void SetStatByName(double value, const char* name);
    // Codes 0-18 in code order (NA dropped), then codes from 20 up in their
    // previous order; code 19 is dropped.
    void SortByCode();
    void Clear() { entries_.clear(); }

private:
    std::vector<SummaryStat> entries_;
};
