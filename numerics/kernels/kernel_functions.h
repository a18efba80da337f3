// The smoothing kernels shared by kernel densities, kernel regressions and
// the kernel sparsity of quantile regression, with their names and keys,
// and the choice of empirical quantile definition read from option words.
#pragma once

#include <string>
#include <vector>

// Kernel codes, in the order of the names and keys below.
enum KernelCode {
    kKernelEpanechnikov = 0,
    kKernelUniform = 1,
    kKernelTriangular = 2,
    kKernelBiweight = 3,
    kKernelTriweight = 4,
    kKernelNormal = 5,
    kKernelCosinus = 6,
    kKernelCount = 7,
};

// The kernel's name ("Epanechnikov" ... "Cosinus"), or with shortName its
// abbreviation ("Epanech.", "Triang.", ...); "" for a code outside 0-6.
const char* KernelName(int kernel, bool shortName = false);
// The option key of a kernel ("e", "u", "r", "b", "t", "n", "c"); -1 from
// KernelFromKey for a text that is none of them (compared without case).
const char* KernelKey(int kernel);
int KernelFromKey(const std::string& key);

// K(u) of the kernel: every kernel but the normal is zero outside
// [-1, 1]; each integrates to one. NA for a code outside 0-6 or NA u.
double KernelValue(int kernel, double u);

// out[i] = K(x[i] / h) / h for i < n, the kernel density weights of the
// values at bandwidth h. False with error 500 pending for a kernel code
// outside 0-6 (out is then untouched); an NA value gives an NA weight.
bool ComputeKernelWeights(int kernel, const double* x, int n, double h, double* out);

// The empirical quantile definition chosen by the option "q": the codes of
// the core's quantile definitions (0 Rankit ... 5 Gumbel) with the keys "r",
// "o", "v", "b", "t", "g". Parse leaves the choice as it was for a value
// that is none of the keys.
struct QuantileMethodSpec {
    int choice = 0;
    void Parse(const std::string& value);
    // "q=" followed by the key of the choice.
    std::string GetCode() const;
    static const char* GetName(int index);
    // Appends "Quantile method: " and the name of the choice.
    void AppendSummary(std::vector<std::string>& lines) const;
    void Assign(const QuantileMethodSpec& other) { choice = other.choice; }
};
