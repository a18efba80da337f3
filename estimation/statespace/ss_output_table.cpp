// The rows of the filter and smoother output table.
#include "estimation/statespace/ss_output_table.h"

#include <cstring>

namespace {

// Builds one table per engine from a single definition list, by including it twice with the other
// engine's row macro left empty. The lookups scan these constant tables and return pointers into
// them, which callers must not free. The enumerators name the shape numbers that SSOutputStride
// turns into entry sizes.
enum Shape { VN = 0, VM = 1, SN = 2, SM = 3, SMN = 4, NM = 5 };

constexpr SSOutputInfo kFilterOutputs[] = {
#define FILTER_OUTPUT(bit, member, shape, extra) {bit, member, shape, extra},
#define SMOOTHER_OUTPUT(bit, member, shape, extra)
#include "estimation/statespace/ss_outputs.def"
};

constexpr SSOutputInfo kSmootherOutputs[] = {
#define FILTER_OUTPUT(bit, member, shape, extra)
#define SMOOTHER_OUTPUT(bit, member, shape, extra) {bit, member, shape, extra},
#include "estimation/statespace/ss_outputs.def"
};

}  // namespace

const SSOutputInfo* FindSSOutput(bool smoother, uint32_t bit) {
    if (smoother) {
        for (const SSOutputInfo& row : kSmootherOutputs)
            if (row.bit == bit) return &row;
        return nullptr;
    }
    for (const SSOutputInfo& row : kFilterOutputs)
        if (row.bit == bit) return &row;
    return nullptr;
}

// The filter table is searched first, and *smoother is left as it was when no row matches.
const SSOutputInfo* FindSSOutputMember(const char* member, bool* smoother) {
    for (const SSOutputInfo& row : kFilterOutputs)
        if (std::strcmp(row.member, member) == 0) {
            *smoother = false;
            return &row;
        }
    for (const SSOutputInfo& row : kSmootherOutputs)
        if (std::strcmp(row.member, member) == 0) {
            *smoother = true;
            return &row;
        }
    return nullptr;
}

// Symmetric shapes count one triangle with its diagonal: n = 2 and m = 3 give 3 for SN, 6 for SM
// and 5 * 6 / 2 = 15 for SMN.
int SSOutputStride(int shape, int n, int m) {
    switch (shape) {
        case VN: return n;
        case VM: return m;
        case SN: return n * (n + 1) / 2;
        case SM: return m * (m + 1) / 2;
        case SMN: return (m + n) * (m + n + 1) / 2;
        default: return n * m;
    }
}

// 0x400 takes ten shifts and gives 10; an input of 0 gives 0, just as bit 1 does.
int SSBitIndex(uint32_t bit) {
    int index = 0;
    while (bit > 1) {
        bit >>= 1;
        ++index;
    }
    return index;
}
