// The table of filter and smoother outputs read from ss_outputs.def: each
// bit's member name, stored shape and entry count, shared by the engines
// and the data members.
#pragma once

#include <cstdint>

struct SSOutputInfo {
    uint32_t bit;
    const char* member;
    // 0 vector n, 1 vector m, 2 symmetric n, 3 symmetric m, 4 symmetric
    // m + n, 5 n x m.
    int shape;
    // 1 when entry T (beyond the last observation) exists.
    int extra;
};

// The row of a bit (smoother false: filter), or null.
const SSOutputInfo* FindSSOutput(bool smoother, uint32_t bit);
// The row of a member name (upper case), with which engine owns it; null
// when the name is no output.
const SSOutputInfo* FindSSOutputMember(const char* member, bool* smoother);
// Values per entry of a shape for n signals and m states.
int SSOutputStride(int shape, int n, int m);
// Bit position 0 .. 31 of a single bit.
int SSBitIndex(uint32_t bit);
