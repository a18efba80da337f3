// Loop helpers shared by the kernel sources: 64-bit element offsets and a
// loop unrolled by four (a main loop over groups of four and a tail).
#pragma once

#include <cmath>
#include <cstddef>

namespace kernel_detail {

// Offset of element k of a vector with increment inc, in 64 bits so that no
// product of a position and a stride can wrap.
inline ptrdiff_t Offset(int k, int inc) { return static_cast<ptrdiff_t>(k) * inc; }

template <class Body>
inline void Unrolled4(int n, Body body) {
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        body(k);
        body(k + 1);
        body(k + 2);
        body(k + 3);
    }
    for (; k < n; ++k) body(k);
}

inline bool IsTransposed(const char* flag) { return *flag == 'T' || *flag == 't'; }

// x^p with the powers 1, 2, 0.5, -1, -2 and -0.5 computed directly.
inline double SpecialPower(double x, double p) {
    if (p == 1.0) return x;
    if (p == 2.0) return x * x;
    if (p == 0.5) return std::sqrt(x);
    if (p == -1.0) return 1.0 / x;
    if (p == -2.0) return 1.0 / (x * x);
    if (p == -0.5) return 1.0 / std::sqrt(x);
    return std::pow(x, p);
}

}  // namespace kernel_detail
