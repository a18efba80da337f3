// Contraction of a group of values (numbers or fixed-width texts) to one
// value by a statistic, as match-merges, links and frequency conversion do
// when several source observations meet one destination. Texts compare in
// the user's collation (CompareTextLocale).
#pragma once

// Statistic codes of contraction.
enum ContractionCode {
    kContractMean = 0,
    kContractMedian = 1,
    kContractMax = 2,
    kContractMin = 3,
    kContractSum = 4,
    kContractSumSquares = 5,
    kContractVariance = 6,       // divisor n
    kContractStdDev = 7,         // divisor n - 1
    kContractSkewness = 8,
    kContractKurtosis = 9,       // 3 not subtracted
    kContractQuantile = 10,      // rankit (Cleveland) definition
    kContractValidCount = 11,
    kContractMissingCount = 12,
    kContractFirst = 13,
    kContractLast = 14,
    kContractUnique = 15,        // the common value, else NA
    kContractNone = 16,          // the single value; more is error 1068
};

// The statistic of a match-merge option (1 mean, 2 sum, 3 first, 4 last,
// 5 maximum, 6 minimum, 7 none; the low four bits count). Any other option
// sets error 1765 and is returned unchanged.
int ContractionStatCode(int option);

// One value for n numbers (data[index[i]] for the indexed form). Missing
// values (all exponent bits set) are skipped, or with propagate make every
// statistic over all values NA. scratch holds n integers for the median and
// the quantile. Errors: 1068 (code 16 with more than one value) and 505 (an
// unknown code); the result is then NA.
double ContractNumbers(const double* values, int n, int code, bool propagate, double probability, int* scratch);
double ContractIndexedNumbers(const double* data, const int* index, int n, int code, bool propagate,
                              double probability, int* scratch);

// One text of n slots of width bytes (texts[index[i]] for the indexed form);
// a text is empty when its first byte is NUL. The result points into the
// texts or at the shared empty text "" (counts for codes 11 and 12 go to
// *count, the result being the empty text). Codes that need numbers give
// error 1069 as soon as the group holds more than one text, code 16 error
// 1068.
const char* ContractTexts(const char* texts, int width, int n, int code, bool propagate, int* count);
const char* ContractIndexedTexts(const char* texts, int width, const int* index, int n, int code, bool propagate,
                                 int* count);
