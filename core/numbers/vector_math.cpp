// The elementary functions over many values through glibc's libmvec, four
// doubles to an instruction with AVX2 or eight with AVX-512, chosen by the
// processor at run time.
#include "core/numbers/vector_math.h"

#include <dlfcn.h>
#include <immintrin.h>

#include <atomic>
#include <cfloat>
#include <cstring>
#include <string>

#include "core/numbers/na.h"

// The vector entry points as the vector function ABI names them,
// _ZGVdN4v_sin for AVX2 with four lanes in a ymm register, _ZGVeN8v_sin for
// AVX-512 with eight in a zmm one. libmvec is opened on the first call
// rather than linked, so that a run that never calls these pays nothing at
// start-up, and a system without it (or without one of its functions, which
// came in glibc 2.22 and 2.35) keeps the one-value road. The pointer types
// are declared under the targets whose registers they take, which keeps
// them free of warnings about the ABI of vector arguments.
#if defined(__clang__)
// Clang ties the vector ABI to the functions that make the calls (their
// target attributes below), not to the declaration of the pointer type.
using Vector4 = __m256d (*)(__m256d);
using Vector8 = __m512d (*)(__m512d);
#else
#pragma GCC push_options
#pragma GCC target("avx2")
using Vector4 = __m256d (*)(__m256d);
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f")
using Vector8 = __m512d (*)(__m512d);
#pragma GCC pop_options
#endif

namespace {

constexpr int kKinds = static_cast<int>(VectorMathKind::kLog10) + 1;

// Each kind's libmvec name and ordinary range: lowest <= x <= highest, and
// |x| >= smallest unless x is zero. The ranges keep out every argument at
// which the one-value function raises a flag that stands for an error (a
// domain error, a pole, an overflow, an underflow to zero) or meets a
// subnormal number: those go the one-value road.
struct VectorMathRow {
    const char* name;
    double lowest;
    double highest;
    double smallest;
};

// exp overflows above log(DBL_MAX) = 709.78271289338397 and its result is
// subnormal below log(DBL_MIN) = -708.39641853226408.
constexpr double kExpHighest = 709.78;
constexpr double kExpLowest = -708.39;

const VectorMathRow kRows[] = {
    {"sin", -DBL_MAX, DBL_MAX, DBL_MIN},
    {"cos", -DBL_MAX, DBL_MAX, DBL_MIN},
    {"tan", -DBL_MAX, DBL_MAX, DBL_MIN},
    {"asin", -1.0, 1.0, DBL_MIN},
    {"acos", -1.0, 1.0, DBL_MIN},
    {"atan", -DBL_MAX, DBL_MAX, DBL_MIN},
    {"exp", kExpLowest, kExpHighest, 0.0},
    {"log", DBL_MIN, DBL_MAX, 0.0},
    {"log10", DBL_MIN, DBL_MAX, 0.0},
};
static_assert(sizeof kRows / sizeof kRows[0] == kKinds, "a row for each kind, in the kinds' order");

// The entry points found, for the widths the processor has; widest is 1
// when there are none.
struct VectorForms {
    int widest = 1;
    Vector4 four[kKinds] = {};
    Vector8 eight[kKinds] = {};
};

// Every entry point of one width, false when one is missing.
template <typename Form>
bool FindForms(void* library, const char* prefix, Form* forms) {
    for (int k = 0; k < kKinds; ++k) {
        const std::string symbol = std::string(prefix) + kRows[k].name;
        forms[k] = reinterpret_cast<Form>(dlsym(library, symbol.c_str()));
        if (!forms[k]) return false;
    }
    return true;
}

VectorForms FindVectorForms() {
    VectorForms forms;
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    const bool avx512 = __builtin_cpu_supports("avx512f");
    if (!avx2 && !avx512) return forms;
    // Kept open for the life of the process.
    void* library = dlopen("libmvec.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return forms;
    if (avx2 && FindForms(library, "_ZGVdN4v_", forms.four)) forms.widest = 4;
    if (avx512 && forms.widest == 4 && FindForms(library, "_ZGVeN8v_", forms.eight)) forms.widest = 8;
    return forms;
}

const VectorForms& Forms() {
    static const VectorForms forms = FindVectorForms();
    return forms;
}

// Each width's pass: first the range test of every value (quiet
// comparisons, which raise no flag on NA; the last partial vector padded
// with NaN, which passes), and only when all pass the function itself. A
// NaN lane goes in as zero, which every function takes, and comes out as
// NA; the last partial vector is padded with zeros through a copy, so that
// a value's result never depends on where in the array it stands. The
// vector forms may raise flags of their own in lanes where the one-value
// function would not (an underflow inside a polynomial): they live in
// MXCSR alone, which is put back as it was, so that whoever tests the flags
// next sees only their own.
__attribute__((target("avx2"))) inline bool OrdinaryFour(const VectorMathRow& row, const double* from) {
    const __m256d v = _mm256_loadu_pd(from);
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
    const __m256d inside = _mm256_and_pd(
        _mm256_and_pd(_mm256_cmp_pd(v, _mm256_set1_pd(row.lowest), _CMP_GE_OQ),
                      _mm256_cmp_pd(v, _mm256_set1_pd(row.highest), _CMP_LE_OQ)),
        _mm256_or_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(row.smallest), _CMP_GE_OQ),
                     _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_EQ_OQ)));
    const __m256d passes = _mm256_or_pd(inside, _mm256_cmp_pd(v, v, _CMP_UNORD_Q));
    return _mm256_movemask_pd(passes) == 0xF;
}

__attribute__((target("avx2"))) inline void OneFour(Vector4 function, const double* from, double* to) {
    const __m256d v = _mm256_loadu_pd(from);
    const __m256d missing = _mm256_cmp_pd(v, v, _CMP_UNORD_Q);
    const __m256d r = function(_mm256_blendv_pd(v, _mm256_setzero_pd(), missing));
    _mm256_storeu_pd(to, _mm256_blendv_pd(r, _mm256_set1_pd(NA), missing));
}

__attribute__((target("avx2"))) bool RunFour(const VectorMathRow& row, Vector4 function, const double* x, double* out,
                                             int n) {
    const int whole = n / 4 * 4;
    const size_t rest = static_cast<size_t>(n - whole);
    bool ordinary = true;
    for (int i = 0; i < whole; i += 4) ordinary &= OrdinaryFour(row, x + i);
    if (rest) {
        double padded[4] = {NA, NA, NA, NA};
        std::memcpy(padded, x + whole, sizeof(double) * rest);
        ordinary &= OrdinaryFour(row, padded);
    }
    if (!ordinary) return false;
    const unsigned int status = _mm_getcsr();
    for (int i = 0; i < whole; i += 4) OneFour(function, x + i, out + i);
    if (rest) {
        double in[4] = {0.0, 0.0, 0.0, 0.0}, result[4];
        std::memcpy(in, x + whole, sizeof(double) * rest);
        OneFour(function, in, result);
        std::memcpy(out + whole, result, sizeof(double) * rest);
    }
    _mm_setcsr(status);
    return true;
}

__attribute__((target("avx512f"))) inline __mmask8 OrdinaryEight(const VectorMathRow& row, __m512d v) {
    const __m512d magnitude = _mm512_abs_pd(v);
    const __mmask8 inside = _mm512_cmp_pd_mask(v, _mm512_set1_pd(row.lowest), _CMP_GE_OQ) &
                            _mm512_cmp_pd_mask(v, _mm512_set1_pd(row.highest), _CMP_LE_OQ) &
                            (_mm512_cmp_pd_mask(magnitude, _mm512_set1_pd(row.smallest), _CMP_GE_OQ) |
                             _mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_EQ_OQ));
    return inside | _mm512_cmp_pd_mask(v, v, _CMP_UNORD_Q);
}

__attribute__((target("avx512f"))) inline void OneEight(Vector8 function, __m512d v, double* to, __mmask8 lanes) {
    const __mmask8 missing = _mm512_cmp_pd_mask(v, v, _CMP_UNORD_Q);
    const __m512d r = function(_mm512_mask_blend_pd(missing, v, _mm512_setzero_pd()));
    _mm512_mask_storeu_pd(to, lanes, _mm512_mask_blend_pd(missing, r, _mm512_set1_pd(NA)));
}

__attribute__((target("avx512f"))) bool RunEight(const VectorMathRow& row, Vector8 function, const double* x,
                                                 double* out, int n) {
    const int whole = n / 8 * 8;
    const __mmask8 rest = static_cast<__mmask8>((1u << (n - whole)) - 1);
    const __m512d na = _mm512_set1_pd(NA);
    __mmask8 ordinary = 0xFF;
    for (int i = 0; i < whole; i += 8) ordinary &= OrdinaryEight(row, _mm512_loadu_pd(x + i));
    if (rest) ordinary &= OrdinaryEight(row, _mm512_mask_loadu_pd(na, rest, x + whole));
    if (ordinary != 0xFF) return false;
    const unsigned int status = _mm_getcsr();
    for (int i = 0; i < whole; i += 8) OneEight(function, _mm512_loadu_pd(x + i), out + i, 0xFF);
    if (rest) OneEight(function, _mm512_maskz_loadu_pd(rest, x + whole), out + whole, rest);
    _mm_setcsr(status);
    return true;
}

std::atomic<int>& WidthCap() {
    static std::atomic<int> cap{8};
    return cap;
}

}  // namespace

int VectorMathWidth() {
    const int widest = Forms().widest;
    const int cap = WidthCap().load(std::memory_order_relaxed);
    return widest < cap ? widest : cap;
}

bool VectorMathOrdinary(VectorMathKind kind, const double* x, double* out, int n) {
    const int width = VectorMathWidth();
    if (width < 4 || n <= 0) return width >= 4;
    const int k = static_cast<int>(kind);
    if (width == 8) return RunEight(kRows[k], Forms().eight[k], x, out, n);
    return RunFour(kRows[k], Forms().four[k], x, out, n);
}

int LimitVectorMathWidth(int widest) {
    return WidthCap().exchange(widest, std::memory_order_relaxed);
}
