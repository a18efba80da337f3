// The statistic codes of the covariance analysis (one bit each) and the
// masks that group them by method.
#pragma once

#include <cstdint>

enum CovarStatCode : uint32_t {
#define COVAR_STATISTIC(code, name, ...) name = code,
#include "stats/covariance/covariance_statistics.def"
    kCovarUncentered = 0x80000000u,  // a flag of the mask, not a statistic
};

constexpr uint32_t kCovarPearsonMask = 0x1F;
constexpr uint32_t kCovarSpearmanMask = 0x3E0;
constexpr uint32_t kCovarKendallMask = 0x1FC00;
constexpr uint32_t kCovarCountMask = 0xE0000;
// Every statistic bit (the uncentered flag left out).
constexpr uint32_t kCovarStatisticBits = 0xFFFFF;

// The number of statistics and the codes in output order.
int CovarStatisticCount();
uint32_t CovarStatisticAt(int position);
// The number format and diagonal flag of a statistic code.
double CovarStatisticFormat(uint32_t code);
bool CovarStatisticHasDiagonal(uint32_t code);
