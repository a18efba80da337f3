// The smoothing kernels and the quantile-definition choice.
#include "numerics/kernels/kernel_functions.h"

#include <cmath>
#include <numbers>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"

namespace {

// Indexed by KernelCode, as are the two tables below, so all three must keep the enum's order. An
// entry left out at the end would be a null pointer.
const char* const kKernelNames[kKernelCount] = {"Epanechnikov", "Uniform",   "Triangular", "Biweight",
                                                "Triweight",    "Normal",    "Cosinus"};
const char* const kKernelShortNames[kKernelCount] = {"Epanech.",  "Uniform", "Triang.", "Biweight",
                                                     "Triweight", "Normal",  "Cosinus"};
// Lower case, because KernelFromKey lowers its input before comparing. Keys must be distinct,
// since the first match wins; "t" belongs to Triweight, so Triangular has "r".
const char* const kKernelKeys[kKernelCount] = {"e", "u", "r", "b", "t", "n", "c"};

// The position is the stored choice. Adding an entry also means changing the literal 6 in Parse
// and GetName.
const char* const kQuantileMethodNames[] = {"Rankit (Cleveland)", "Ordinary", "Van der Waerden",
                                            "Blom",               "Tukey",    "Gumbel"};
const char* const kQuantileMethodKeys[] = {"r", "o", "v", "b", "t", "g"};

}  // namespace

const char* KernelName(int kernel, bool shortName) {
    if (kernel < 0 || kernel >= kKernelCount) return "";
    return shortName ? kKernelShortNames[kernel] : kKernelNames[kernel];
}

const char* KernelKey(int kernel) { return kernel < 0 || kernel >= kKernelCount ? "" : kKernelKeys[kernel]; }

// The whole text must equal a key: "E" gives 0, "epan" gives -1.
int KernelFromKey(const std::string& key) {
    const std::string lower = LowerAscii(key);
    for (int k = 0; k < kKernelCount; ++k)
        if (lower == kKernelKeys[k]) return k;
    return -1;
}

double KernelValue(int kernel, double u) {
    if (IsMissing(u)) return NA;
    // Handled before the cutoff at 1 because the normal kernel has no bounded support.
    if (kernel == kKernelNormal) return std::exp(-0.5 * u * u) / std::sqrt(2.0 * std::numbers::pi);
    const double a = std::fabs(u);
    // Tested before the cutoff, so an unknown code gives NA even where u lies outside [-1, 1].
    if (kernel < 0 || kernel >= kKernelCount) return NA;
    if (a > 1.0) return 0.0;
    // At u = 0.5, v is 0.75, so Epanechnikov gives 0.5625 and Biweight about 0.527.
    const double v = 1.0 - u * u;
    switch (kernel) {
        case kKernelEpanechnikov: return 0.75 * v;
        case kKernelUniform: return 0.5;
        case kKernelTriangular: return 1.0 - a;
        case kKernelBiweight: return 15.0 / 16.0 * v * v;
        case kKernelTriweight: return 35.0 / 32.0 * v * v * v;
        // Only Cosinus can arrive here.
        default: return std::numbers::pi / 4.0 * std::cos(std::numbers::pi / 2.0 * u);
    }
}

bool ComputeKernelWeights(int kernel, const double* x, int n, double h, double* out) {
    if (kernel < 0 || kernel >= kKernelCount) {
        SetError(kErrorInternal);
        return false;
    }
    // h must be positive. The second division keeps the integral over x at one: Epanechnikov with
    // x = 1, h = 2 gives 0.5625 / 2 = 0.28125.
    for (int i = 0; i < n; ++i) out[i] = KernelValue(kernel, x[i] / h) / h;
    return true;
}

void QuantileMethodSpec::Parse(const std::string& value) {
    const std::string lower = LowerAscii(value);
    for (int k = 0; k < 6; ++k)
        if (lower == kQuantileMethodKeys[k]) choice = k;
}

// Indexes without a range test, so choice must stay within 0 to 5; Parse stores nothing else.
std::string QuantileMethodSpec::GetCode() const { return std::string("q=") + kQuantileMethodKeys[choice]; }

const char* QuantileMethodSpec::GetName(int index) { return index < 0 || index >= 6 ? "" : kQuantileMethodNames[index]; }

void QuantileMethodSpec::AppendSummary(std::vector<std::string>& lines) const {
    lines.push_back(std::string("Quantile method: ") + GetName(choice));
}
