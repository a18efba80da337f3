// Case-folding comparison of character strings.
#include "core/text/compare_no_case.h"

namespace {
inline int Fold(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
}  // namespace

int CompareNoCase(const char* a, const char* b, int n) {
    for (int i = 0; i < n; ++i) {
        int ca = Fold(static_cast<unsigned char>(a[i]));
        int cb = Fold(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
    return 0;
}
